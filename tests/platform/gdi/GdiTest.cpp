/*
 * Checks the GDI layer pixel by pixel on memory DIBs: DIB sections, fills and outlines, clip
 * regions, blits, pixel access, invalid handles, DrawTextA and the owning handle wrappers. Dib
 * gives a device context with a selected bitmap whose bits the tests read and fill directly.
 * DrawTextTest selects the default GUI font, transparent background and red text before each test.
 * LongTextTest builds on that fixture for lines and texts much larger than the 200x60 surface.
 */
#include "platform/gdi/Gdi.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "platform/gdi/GdiHandles.h"
#include "platform/kernel/CodePage.h"
#include "tests/support/Dib.h"

namespace win {
namespace {

using Dib = lumbrix::testing::Dib;

TEST(Gdi, DibSectionsAreTopDownAndZeroed) {
  // The height is given both positive and negative. Both must report height 4, and pixel 11, the
  // last of 3 * 4, must start at 0.
  for (int height : {4, -4}) {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 3, height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(bitmap, nullptr);
    ASSERT_NE(bits, nullptr);
    EXPECT_EQ(static_cast<std::uint32_t*>(bits)[11], 0u);
    BITMAP record{};
    ASSERT_EQ(GetObjectA(bitmap, sizeof record, &record), int(sizeof record));
    EXPECT_EQ(record.bmWidth, 3);
    EXPECT_EQ(record.bmHeight, 4);
    EXPECT_EQ(record.bmBitsPixel, 32);
    EXPECT_EQ(record.bmBits, bits);
    DeleteObject(bitmap);
  }
  BITMAPINFO info{};
  // Only 32-bit sections are accepted here: a 24-bit request gives no bitmap.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), 3, 3, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  EXPECT_EQ(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, nullptr, nullptr, 0), nullptr);
}

TEST(Gdi, FillsAndRectanglesWriteColourWithAlphaZero) {
  Dib dib(8, 8);
  // Fills start from opaque black so the zero alpha the drawing writes is visible.
  dib.Fill(0xFF000000);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  const RECT area{2, 2, 5, 4};
  FillRect(dib.dc, &area, red);
  // The rectangle's right and bottom edges are excluded: {2, 2, 5, 4} covers 3 * 2 = 6 pixels, so
  // (5, 3) keeps its black.
  EXPECT_EQ(dib.At(2, 2), 0x00FF0000u);
  EXPECT_EQ(dib.At(4, 3), 0x00FF0000u);
  EXPECT_EQ(dib.At(5, 3), 0xFF000000u);
  EXPECT_EQ(dib.Count(0x00FF0000u), 6);

  HPEN bluePen = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
  HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
  SelectObject(dib.dc, bluePen);
  SelectObject(dib.dc, green);
  // The pen draws the outline on rows and columns 0..3, the brush fills 1..2 inside it, and (4, 4)
  // lies outside.
  Rectangle(dib.dc, 0, 0, 4, 4);
  EXPECT_EQ(dib.At(0, 0), 0x000000FFu);
  EXPECT_EQ(dib.At(3, 3), 0x000000FFu);
  EXPECT_EQ(dib.At(1, 1), 0x0000FF00u);
  EXPECT_EQ(dib.At(2, 2), 0x0000FF00u);
  EXPECT_EQ(dib.At(4, 4), 0xFF000000u);
  // Stock objects are selected back first, because a selected object cannot be deleted, as the
  // later test shows with the bitmap.
  SelectObject(dib.dc, GetStockObject(BLACK_PEN));
  SelectObject(dib.dc, GetStockObject(WHITE_BRUSH));
  for (HGDIOBJ o : {HGDIOBJ(red), HGDIOBJ(bluePen), HGDIOBJ(green)}) EXPECT_TRUE(DeleteObject(o));
}

TEST(Gdi, ClipRegionsLimitDrawing) {
  Dib dib(8, 8);
  HRGN left = CreateRectRgn(0, 0, 4, 8);
  HRGN top = CreateRectRgn(0, 0, 8, 2);
  // The union of a left 4x8 strip and a top 8x2 strip is an L shape. It counts as complex, and its
  // bounding box is the whole 8x8.
  EXPECT_EQ(SelectClipRgn(dib.dc, left), SIMPLEREGION);
  EXPECT_EQ(ExtSelectClipRgn(dib.dc, top, RGN_OR), COMPLEXREGION);
  RECT box;
  EXPECT_EQ(GetClipBox(dib.dc, &box), COMPLEXREGION);
  EXPECT_EQ(box, (RECT{0, 0, 8, 8}));
  const RECT all{0, 0, 8, 8};
  FillRect(dib.dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  // The union covers 4 * 8 pixels of the left strip plus the 4 * 2 the top strip adds on the
  // right.
  EXPECT_EQ(dib.Count(0x00FFFFFFu), 4 * 8 + 4 * 2);
  EXPECT_EQ(dib.At(6, 5), 0u);
  // GetPixel refuses pixels outside the clip and reads them again once the clip is removed.
  EXPECT_EQ(GetPixel(dib.dc, 6, 5), CLR_INVALID);  // outside the clip
  SelectClipRgn(dib.dc, nullptr);
  EXPECT_EQ(GetPixel(dib.dc, 6, 5), 0u);

  HRGN combined = CreateRectRgn(0, 0, 0, 0);
  // left minus top leaves the rectangle below the top strip, and a region XORed with itself is
  // empty.
  EXPECT_EQ(CombineRgn(combined, left, top, RGN_DIFF), SIMPLEREGION);
  EXPECT_EQ(GetRgnBox(combined, &box), SIMPLEREGION);
  EXPECT_EQ(box, (RECT{0, 2, 4, 8}));
  EXPECT_EQ(CombineRgn(combined, left, left, RGN_XOR), NULLREGION);
  for (HRGN r : {left, top, combined}) DeleteObject(r);
}

TEST(Gdi, BlitsCopyStretchBlendAndKey) {
  Dib src(4, 4), dst(8, 8);
  // Premultiplied pixels with alpha 128. BitBlt must copy them unchanged, alpha included.
  for (int i = 0; i < 16; ++i) src.bits[i] = 0x80000000u | std::uint32_t(i);  // premultiplied, alpha 128
  ASSERT_TRUE(BitBlt(dst.dc, 1, 1, 4, 4, src.dc, 0, 0, SRCCOPY));
  EXPECT_EQ(dst.At(1, 1), 0x80000000u);
  EXPECT_EQ(dst.At(4, 4), 0x8000000Fu);  // all four bytes copied
  EXPECT_EQ(dst.At(0, 0), 0u);

  // At 2x, destination (2, 0) samples source (1, 0), which holds 1. The CAPTUREBLT flag is
  // accepted alongside SRCCOPY.
  ASSERT_TRUE(StretchBlt(dst.dc, 0, 0, 8, 8, src.dc, 0, 0, 4, 4, SRCCOPY | CAPTUREBLT));
  EXPECT_EQ(dst.At(0, 0), 0x80000000u);
  EXPECT_EQ(dst.At(1, 1), 0x80000000u);
  EXPECT_EQ(dst.At(7, 7), 0x8000000Fu);
  EXPECT_EQ(dst.At(2, 0), 0x80000001u);

  // Per-pixel alpha: 50% white over opaque black.
  src.Fill(0x80808080u);
  dst.Fill(0xFF000000u);
  // Per-pixel alpha 128 keeps Mul(255, 127) = 127 of the black's alpha, giving 128 + 127 = 255.
  // Colour channels are 0x80 + 0.
  ASSERT_TRUE(AlphaBlend(dst.dc, 0, 0, 4, 4, src.dc, 0, 0, 4, 4, BLENDFUNCTION{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA}));
  EXPECT_EQ(dst.At(0, 0), 0xFF808080u);
  // Constant alpha over a per-pixel source.
  dst.Fill(0xFF000000u);
  src.Fill(0xFFFFFFFFu);
  // Constant alpha 64 over opaque white gives Mul(255, 64) = 64 = 0x40 per channel and alpha 64 +
  // 191 = 255. Only the 2x2 corner changes, so (2, 2) stays black.
  ASSERT_TRUE(GdiAlphaBlend(dst.dc, 0, 0, 2, 2, src.dc, 0, 0, 2, 2, BLENDFUNCTION{AC_SRC_OVER, 0, 64, AC_SRC_ALPHA}));
  EXPECT_EQ(dst.At(0, 0), 0xFF404040u);
  EXPECT_EQ(dst.At(2, 2), 0xFF000000u);

  // Every source pixel is the key except bits[5], pixel (1, 1). Only that pixel reaches the 8x8
  // destination, leaving 63 zeros.
  src.Fill(0x00FF00FFu);  // magenta key
  src.bits[5] = 0x00123456u;
  dst.Fill(0u);
  ASSERT_TRUE(TransparentBlt(dst.dc, 0, 0, 4, 4, src.dc, 0, 0, 4, 4, RGB(255, 0, 255)));
  EXPECT_EQ(dst.Count(0u), 63);
  EXPECT_EQ(dst.At(1, 1), 0x00123456u);
}

TEST(Gdi, PixelsAndInvalidHandles) {
  Dib dib(2, 2);
  // The DIB holds red in bits 16..23, so RGB(1, 2, 3) reads back as 0x00010203.
  EXPECT_EQ(SetPixel(dib.dc, 1, 1, RGB(1, 2, 3)), RGB(1, 2, 3));
  EXPECT_EQ(dib.At(1, 1), 0x00010203u);
  EXPECT_EQ(GetPixel(dib.dc, 1, 1), RGB(1, 2, 3));
  // Coordinates past either edge of the 2x2 bitmap read as CLR_INVALID.
  EXPECT_EQ(GetPixel(dib.dc, 2, 0), CLR_INVALID);
  EXPECT_EQ(GetPixel(dib.dc, -1, 0), CLR_INVALID);
  // The bitmap is still selected into the device context, so deletion is refused.
  EXPECT_FALSE(DeleteObject(dib.bitmap));  // selected: in use
  // A value that was never handed out must be rejected by each call rather than used.
  const HDC madeUp = reinterpret_cast<HDC>(0x4242);
  EXPECT_EQ(GetPixel(madeUp, 0, 0), CLR_INVALID);
  EXPECT_FALSE(BitBlt(madeUp, 0, 0, 1, 1, dib.dc, 0, 0, SRCCOPY));
  EXPECT_EQ(SelectObject(madeUp, GetStockObject(BLACK_BRUSH)), nullptr);
  // Deleting a stock object reports success, but the object stays valid, as the type check after
  // it shows.
  EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_BRUSH)));  // stock objects stay
  EXPECT_EQ(GetObjectType(GetStockObject(BLACK_BRUSH)), DWORD(OBJ_BRUSH));
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(240, 240, 240));
}

class DrawTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SelectObject(dib_.dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dib_.dc, TRANSPARENT);
    SetTextColor(dib_.dc, RGB(255, 0, 0));
  }
  // DT_CALCRECT only resizes r to the text's extent, without drawing. width limits the lines when
  // DT_WORDBREAK is set.
  RECT Measure(const std::string& text, UINT format, int width = 1000) {
    RECT r{0, 0, width, 1000};
    DrawTextA(dib_.dc, text.c_str(), -1, &r, format | DT_CALCRECT);
    return r;
  }
  Dib dib_{200, 60};
};

TEST_F(DrawTextTest, MeasuresLongerTextsWiderAndWrapsAtTheWidth) {
  const RECT short_ = Measure("Lumbrix", DT_SINGLELINE | DT_NOPREFIX);
  const RECT long_ = Measure("Lumbrix Lumbrix", DT_SINGLELINE | DT_NOPREFIX);
  EXPECT_GT(short_.right, 20);
  EXPECT_GT(long_.right, short_.right);
  // Bounds for one line, given the font's lfHeight of -12 checked below.
  EXPECT_GE(short_.bottom, 12);
  EXPECT_LE(short_.bottom, 20);
  const RECT wrapped = Measure("one two three four five six seven", DT_WORDBREAK | DT_NOPREFIX, 60);
  EXPECT_LE(wrapped.right, 60);
  // Wrapped at 60 pixels, the seven words take at least three lines.
  EXPECT_GE(wrapped.bottom, 3 * short_.bottom);
  LOGFONTA font{};
  ASSERT_EQ(GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font), int(sizeof font));
  EXPECT_EQ(font.lfHeight, -12);
}

TEST_F(DrawTextTest, DrawsWhereItMeasuredInTheTextColour) {
  RECT r{10, 10, 190, 50};
  const std::string text = AnsiText("服务器连接失败！");
  // Measuring first sets r to the text's extent, and the same r is then drawn into, so every inked
  // pixel must fall inside it.
  DrawTextA(dib_.dc, text.c_str(), -1, &r, DT_CALCRECT | DT_NOPREFIX | DT_SINGLELINE);
  DrawTextA(dib_.dc, text.c_str(), -1, &r, DT_NOPREFIX | DT_SINGLELINE);
  int inside = 0, outside = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 200; ++x) {
      const std::uint32_t p = dib_.At(x, y);
      if (p == 0) continue;
      // The mask keeps alpha, green and blue. Each inked pixel may only have red bits set.
      EXPECT_EQ(p & 0xFF00FFFFu, 0u) << "only red, alpha 0";
      (x >= r.left && x < r.right && y >= r.top && y < r.bottom ? inside : outside)++;
    }
  EXPECT_GT(inside, 100);
  EXPECT_EQ(outside, 0);
}

// Shaping and drawing share the font's file: after Chinese and Latin text
// are drawn, no font file is mapped more than once (a second mapping counts
// the pages both touch twice in the process's memory).
TEST_F(DrawTextTest, NoFontFileIsMappedTwice) {
  RECT r{0, 0, 200, 60};
  const std::string text = AnsiText("服务器 Lumbrix 连接");
  DrawTextA(dib_.dc, text.c_str(), -1, &r, DT_NOPREFIX | DT_SINGLELINE);
  std::map<std::string, int> mappings;
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);) {
    // In a /proc/self/maps line, the mapped file's path starts at the first '/'. Lines without one
    // map no file.
    const auto path = line.find('/');
    if (path == std::string::npos) continue;
    const std::string file = line.substr(path);
    if (file.ends_with(".ttf") || file.ends_with(".ttc") || file.ends_with(".otf")) ++mappings[file];
  }
  for (const auto& [file, count] : mappings) EXPECT_EQ(count, 1) << file;
  // Some ink must be on the surface, so the mapping check followed real shaping and drawing.
  EXPECT_LT(dib_.Count(0), 200 * 60) << "the text was drawn";
}

// White text on black gives each pixel's coverage in every channel; the
// same text in another colour over another background must be the rounded
// mix of the two by that coverage, channel by channel, with alpha 0 where
// the text touched and the background left as it was elsewhere.
TEST_F(DrawTextTest, BlendsEachPixelByItsCoverage) {
  const std::string text = AnsiText("服务器 Lumbrix 连接");
  RECT r{2, 2, 198, 58};
  dib_.Fill(0);
  SetTextColor(dib_.dc, RGB(255, 255, 255));
  DrawTextA(dib_.dc, text.c_str(), -1, &r, DT_NOPREFIX | DT_SINGLELINE);
  // Snapshot of the white-on-black drawing: each pixel is its coverage in all three channels.
  const std::vector<std::uint32_t> coverage(dib_.bits, dib_.bits + 200 * 60);

  const std::uint32_t background = 0x80336699u;
  dib_.Fill(background);
  SetTextColor(dib_.dc, RGB(200, 30, 120));
  DrawTextA(dib_.dc, text.c_str(), -1, &r, DT_NOPREFIX | DT_SINGLELINE);
  int partial = 0;
  for (int i = 0; i < 200 * 60; ++i) {
    const unsigned c = coverage[std::size_t(i)] & 0xFF;
    // White on black must give equal channels c * 0x010101 with alpha 0.
    ASSERT_EQ(coverage[std::size_t(i)], c * 0x010101u) << i;
    if (c == 0) {
      ASSERT_EQ(dib_.bits[i], background) << i;
      continue;
    }
    partial += c < 255;
    // Rounded mix by coverage c. For c = 128, ink 200 over 0x33: (25600 + 6477 + 127) / 255 = 126.
    const auto mix = [c](unsigned ink, unsigned under) { return (ink * c + under * (255 - c) + 127) / 255; };
    const std::uint32_t want = mix(200, 0x33) << 16 | mix(30, 0x66) << 8 | mix(120, 0x99);
    ASSERT_EQ(dib_.bits[i], want) << i << " coverage " << c;
  }
  EXPECT_GT(partial, 50);  // anti-aliased edges were checked, not only solid strokes
}

TEST_F(DrawTextTest, PrefixesUnderlineUnlessSwitchedOff) {
  // A prefixed "&" is not drawn, so the measured width shrinks. "a&&b" draws as "a&b".
  const RECT plain = Measure("&File", DT_SINGLELINE | DT_NOPREFIX);
  const RECT prefixed = Measure("&File", DT_SINGLELINE);
  EXPECT_GT(plain.right, prefixed.right);  // the "&" is not drawn
  EXPECT_EQ(Measure("a&&b", DT_SINGLELINE).right, Measure("a&b", DT_SINGLELINE | DT_NOPREFIX).right);
}

TEST_F(DrawTextTest, CentresAndClipsToTheRectangle) {
  // The rectangle spans x 50..150 and y 0..20, so the ink's middle must be within 3 pixels of x =
  // 100 and all of it above y = 20.
  RECT r{50, 0, 150, 20};
  DrawTextA(dib_.dc, "centred", -1, &r, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  int minX = 200, maxX = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 200; ++x)
      if (dib_.At(x, y)) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        EXPECT_LT(y, 20);
      }
  EXPECT_NEAR((minX + maxX) / 2.0, 100.0, 3.0);
  RECT narrow{0, 30, 10, 50};
  // Text much wider than its 10-pixel rectangle must leave rows 30..59 empty from x = 10 on.
  DrawTextA(dib_.dc, "clipped text", -1, &narrow, DT_SINGLELINE | DT_NOPREFIX);
  for (int y = 30; y < 60; ++y)
    for (int x = 10; x < 200; ++x) EXPECT_EQ(dib_.At(x, y), 0u);
}

// Lines far wider than a drawing surface may be: measured whole, drawn
// where the clip shows them.
class LongTextTest : public DrawTextTest {
 protected:
  // The pieces are joined as UTF-8 and passed through AnsiText once.
  static std::string Repeated(const char* utf8, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += utf8;
    return AnsiText(text);
  }
  // The ink of the DIB, row by row.
  std::vector<std::uint32_t> Drawn(const std::string& text, int left, UINT format) {
    // Each call starts from a blank surface. A negative left shifts the line leftward while the
    // right edge stays at 200.
    dib_.Fill(0);
    RECT r{left, 0, 200, 60};
    DrawTextA(dib_.dc, text.c_str(), -1, &r, format);
    return std::vector<std::uint32_t>(dib_.bits, dib_.bits + 200 * 60);
  }
};

TEST_F(LongTextTest, AFortyThousandPixelLineMeasuresAsItsCharactersAddUp) {
  const int one = Measure(Repeated("汉字", 1), DT_SINGLELINE | DT_NOPREFIX).right;
  ASSERT_GT(one, 10);
  // Enough pairs to pass 40000 pixels. With one = 24, that is 40000 / 24 + 1 = 1667 pairs, or
  // 40008 pixels.
  const int pairs = 40000 / one + 1;
  const RECT line = Measure(Repeated("汉字", pairs), DT_SINGLELINE | DT_NOPREFIX);
  EXPECT_GT(line.right, 40000);
  // The width must be exactly the sum of the pairs.
  EXPECT_EQ(line.right, pairs * one);
  EXPECT_EQ(line.bottom, Measure(Repeated("汉字", 1), DT_SINGLELINE | DT_NOPREFIX).bottom);
  // With two lines, the width is the wider line's and the height doubles.
  const RECT twoLines = Measure(Repeated("汉字", pairs) + "\r\n" + Repeated("汉字", pairs / 2), DT_NOPREFIX);
  EXPECT_EQ(twoLines.right, line.right);
  EXPECT_EQ(twoLines.bottom, 2 * line.bottom);
}

TEST_F(LongTextTest, ALongLineDrawsTheSamePixelsAsItsVisibleStretch) {
  const int one = Measure(Repeated("汉字", 1), DT_SINGLELINE | DT_NOPREFIX).right;
  const std::string line = Repeated("汉字", 40000 / one + 1);
  // Enough pairs to cover the 200-pixel width plus two spare.
  const std::string stretch = Repeated("汉字", 200 / one + 2);
  const std::vector<std::uint32_t> expected = Drawn(stretch, 0, DT_SINGLELINE | DT_NOPREFIX);
  EXPECT_GT(std::count_if(expected.begin(), expected.end(), [](std::uint32_t p) { return p != 0; }), 100);
  // Offsets in and across the places where a long line is cut.
  for (int pairs : {0, 40, 42, 43, 500, 40000 / one - 20}) {
    SCOPED_TRACE(pairs);
    // Shifting by whole pairs puts a pair boundary at x = 0, so the visible part must equal the
    // short stretch drawn from 0.
    EXPECT_EQ(Drawn(line, -pairs * one, DT_SINGLELINE | DT_NOPREFIX), expected);
  }
}

TEST_F(LongTextTest, AWrappedTextTallerThanASurfaceDrawsItsVisibleLines) {
  const std::string text = Repeated("汉字汉字 ", 3000);
  // The expected height of 3000 lines means each of the 3000 groups is wrapped onto its own line
  // at width 60.
  const RECT box = Measure(text, DT_WORDBREAK | DT_NOPREFIX, 60);
  const int lineHeight = Measure(Repeated("汉", 1), DT_SINGLELINE | DT_NOPREFIX).bottom;
  EXPECT_LE(box.right, 60);
  EXPECT_EQ(box.bottom, 3000 * lineHeight);
  dib_.Fill(0);
  // The rectangle starts 20000 pixels above the surface. Only the lines that land on rows 0..59
  // produce ink, and at least 500 pixels of it.
  RECT r{0, -20000, 60, 60};
  DrawTextA(dib_.dc, text.c_str(), -1, &r, DT_WORDBREAK | DT_NOPREFIX);
  EXPECT_GT(200 * 60 - dib_.Count(0u), 500);
  // x = 100 is right of the rectangle's edge at 60.
  EXPECT_EQ(dib_.At(100, 30), 0u);  // outside the rectangle
}

// Owning handles release exactly once, and a scoped selection puts the
// replaced object back.
TEST(GdiHandles, OwnersReleaseOnceAndSelectionsPutTheOldObjectBack) {
  Dib dib(4, 4);
  // The pen the device context holds before any selection.
  const HGDIOBJ firstPen = GetCurrentObject(dib.dc, OBJ_PEN);
  HPEN raw = nullptr;
  {
    UniqueHpen pen(CreatePen(PS_SOLID, 1, RGB(255, 0, 0)));
    raw = pen.get();
    {
      // Selects the pen and remembers the pen it replaced. Leaving the scope selects that pen
      // again.
      const ScopedSelectObject selected(dib.dc, pen.get());
      EXPECT_EQ(selected.replaced(), firstPen);
      EXPECT_EQ(GetCurrentObject(dib.dc, OBJ_PEN), HGDIOBJ(raw));
    }
    EXPECT_EQ(GetCurrentObject(dib.dc, OBJ_PEN), firstPen);
    // Moving leaves pen empty. The object itself stays alive, owned by moved.
    UniqueHpen moved = std::move(pen);
    EXPECT_FALSE(pen);
    EXPECT_EQ(GetObjectType(raw), DWORD(OBJ_PEN));  // still owned, by `moved`
  }
  // GetObjectType gives 0 once the pen has been deleted.
  EXPECT_EQ(GetObjectType(raw), 0u);  // released once, by its last owner

  UniqueHrgn region(CreateRectRgn(0, 0, 1, 1));
  // release gives up ownership without deleting. reset(given) takes it back, and reset() then
  // deletes it.
  HRGN given = region.release();
  EXPECT_FALSE(region);
  EXPECT_EQ(GetObjectType(given), DWORD(OBJ_REGION));
  region.reset(given);
  region.reset();
  EXPECT_EQ(GetObjectType(given), 0u);
}

}  // namespace
}  // namespace win
