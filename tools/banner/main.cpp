// make-banner OUT.gif: draws the launcher's banner from code, an animated
// GIF of 1920 x 642 pixels with seven frames of one second each.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/gdi/Gdi.h"
#include "platform/kernel/CodePage.h"
#include "tools/common/OutputArgument.h"
#include "tools/gif/GifWriter.h"

namespace {

using namespace win;
using lumbrix::tools::GifFrame;

constexpr int kWidth = 1920, kHeight = 642, kFrames = 7;

// A 32-bit top-down DIB section: the negative height puts row 0 at the top, so bits[y * kWidth +
// x] is pixel (x, y), the order Quantize reads.
struct Canvas {
  Canvas() {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), kWidth, -kHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
    dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, bitmap);
    // Transparent background mode keeps DrawText from painting a box behind the glyphs over the
    // sky.
    SetBkMode(dc, TRANSPARENT);
  }
  ~Canvas() {
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
  void Fill(int left, int top, int right, int bottom, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    const RECT r{left, top, right, bottom};
    FillRect(dc, &r, brush);
    DeleteObject(brush);
  }
  void Text(const char* utf8, int height, LONG weight, COLORREF colour, RECT area, UINT format) {
    LOGFONTA font{};
    // A negative height asks for a character height of `height` pixels, without internal leading.
    font.lfHeight = -height;
    font.lfWeight = weight;
    std::strcpy(font.lfFaceName, "WenQuanYi Micro Hei");
    HFONT f = CreateFontIndirectA(&font);
    HGDIOBJ previous = SelectObject(dc, f);
    SetTextColor(dc, colour);
    // DrawTextA takes text in the ANSI code page, so the UTF-8 literal is converted first;
    // DT_NOPREFIX keeps '&' from being read as an underline prefix.
    const std::string ansi = AnsiText(utf8);
    DrawTextA(dc, ansi.c_str(), -1, &area, format | DT_NOPREFIX);
    // The previous font is selected back before the new one is deleted, so the DC never holds a
    // deleted font.
    SelectObject(dc, previous);
    DeleteObject(f);
  }
  HBITMAP bitmap;
  HDC dc;
  std::uint32_t* bits = nullptr;
};

COLORREF Mix(COLORREF a, COLORREF b, double t) {
  // Per channel linear blend: t = 0 gives a, t = 1 gives b, and for t in that range each rounded
  // result stays within 0..255.
  auto lerp = [&](int x, int y) { return BYTE(std::lround(x + (y - x) * t)); };
  return RGB(lerp(GetRValue(a), GetRValue(b)), lerp(GetGValue(a), GetGValue(b)), lerp(GetBValue(a), GetBValue(b)));
}

// Bands of colour from top to bottom compress well and scale down smoothly.
void Sky(Canvas& c) {
  const COLORREF top = RGB(18, 32, 64), bottom = RGB(20, 120, 140);
  constexpr int kBands = 24;
  // Band edges come from integer division, so the 24 bands meet with no gap: band 0 covers rows
  // 0..25, band 23 covers 615..641. t runs from 0 to 1, so the last band is exactly the bottom
  // colour.
  for (int band = 0; band < kBands; ++band)
    c.Fill(0, band * kHeight / kBands, kWidth, (band + 1) * kHeight / kBands,
           Mix(top, bottom, band / double(kBands - 1)));
}

void Draw(Canvas& c, int frame) {
  Sky(c);
  // A light beam that sweeps across, one step a frame.
  const int beam = 160 + frame * 260;
  c.Fill(beam, 0, beam + 90, kHeight, RGB(70, 150, 190));
  c.Fill(beam + 30, 0, beam + 60, kHeight, RGB(120, 190, 220));
  c.Text("Lumbrix", 230, FW_BOLD, RGB(255, 255, 255), RECT{0, 90, kWidth, 380}, DT_CENTER | DT_SINGLELINE);
  c.Text("轻量 · 快速 · 可靠的启动器", 72, FW_NORMAL, RGB(255, 220, 120), RECT{0, 380, kWidth, 480},
         DT_CENTER | DT_SINGLELINE);
  for (int i = 0; i < kFrames; ++i) {
    // The slots are 70 pixels apart: 960 − 490 / 2 = 715 is the first dot's left edge, and the
    // last dot spans 1135..1175. The dot of the current frame is amber.
    const int x = kWidth / 2 - (kFrames * 70) / 2 + i * 70;
    c.Fill(x, 540, x + 40, 580, i == frame ? RGB(255, 220, 120) : RGB(60, 80, 110));
  }
}

std::vector<std::uint8_t> Quantize(const Canvas& c) {
  std::vector<std::uint8_t> indices(std::size_t(kWidth) * kHeight);
  for (std::size_t i = 0; i < indices.size(); ++i) {
    // As a 32-bit value a DIB pixel holds red in bits 16–23, green in 8–15 and blue in 0–7; the
    // top byte is not read.
    const std::uint32_t p = c.bits[i];
    // The indices refer to the palette that StandardPalette gives, which is also what EncodeGif
    // receives.
    indices[i] = lumbrix::tools::NearestIndex(std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p));
  }
  return indices;
}

}  // namespace

int main(int argc, char** argv) {
  constexpr const char* kUsage =
      "usage: make-banner OUT.gif\nDraws the launcher's banner, an animated GIF of 1920 x 642 pixels, into OUT.gif.\n";
  if (const auto exitCode = lumbrix::tools::CheckOutputArgument(argc, argv, kUsage)) return *exitCode;
  // The first frame whole; each later one only where it differs, over the
  // frame before it.
  std::vector<GifFrame> frames;
  std::vector<std::uint8_t> previous;
  for (int f = 0; f < kFrames; ++f) {
    // A fresh canvas for each frame, so every frame is drawn whole before it is compared with the
    // one before it.
    Canvas canvas;
    Draw(canvas, f);
    std::vector<std::uint8_t> picture = Quantize(canvas);
    if (f == 0) {
      GifFrame first;
      first.indices = picture;
      // GIF disposal 1 leaves the frame in place, so later frames drawn over it need only their
      // changed pixels.
      first.disposal = 1;
      frames.push_back(std::move(first));
    } else {
      // The transparent index is passed for the pixels that do not change, and 100 is the delay in
      // hundredths of a second: the one second each frame shows.
      frames.push_back(
          lumbrix::tools::ChangedPart(previous, picture, kWidth, kHeight, lumbrix::tools::kTransparentIndex, 100));
    }
    previous = std::move(picture);
  }
  const auto gif = lumbrix::tools::EncodeGif(kWidth, kHeight, lumbrix::tools::StandardPalette(), frames);
  FILE* out = std::fopen(argv[1], "wb");
  // A failed open or a short write is reported with the file name through perror.
  if (!out || std::fwrite(gif.data(), 1, gif.size(), out) != gif.size()) {
    std::perror(argv[1]);
    return 1;
  }
  std::fclose(out);
  return 0;
}
