// The picture box: a still or animated picture, fitted to cover the box.
// Each frame is drawn to the box's size the first time it is shown and kept
// so (KeptFrames: the first whole, later ones as what changed). A GIF is
// read one frame at a time (GifFrames): showing the first frame decodes only
// that frame, and each later one is decoded when its timer first fires.
// Other pictures, and GIFs that reader does not take, load through GDI+;
// once every frame is kept the full-size picture is released. Either way a
// large animation costs only its small frames.
#include <algorithm>
#include <cstring>
#include <optional>
#include <span>

#include "platform/comctl/ControlState.h"
#include "platform/comctl/GifFrames.h"
#include "platform/comctl/KeptFrames.h"
#include "platform/gdi/GdiHandles.h"
#include "platform/gdi/GdiInternal.h"
#include "platform/gdiplus/GdiPlus.h"
#include "platform/gdiplus/GdiPlusHandles.h"
#include "platform/kernel/KernelHandles.h"

namespace win::comctl {

namespace {

constexpr UINT_PTR kFrameTimer = 1;
constexpr UINT kDefaultDelayMs = 100;

struct PictureState {
  std::vector<unsigned char> bytes;
  std::optional<GifFrames> gif;  // read frame by frame, while frames are still to draw
  UniqueGpImage image;           // the full-size picture through GDI+, likewise
  const GUID* dimension = nullptr;
  std::vector<UINT> delaysMs;  // one a frame
  KeptFrames frames;           // each kept from when it is first shown
  bool decoded = false;
  std::size_t shown = 0;
  SIZE decodedFor{};
  void Drop() {
    delaysMs.clear();
    frames.Reset(0);
    ReleaseImage();
    decoded = false;
  }
  void ReleaseImage() {
    gif.reset();
    image.reset();
  }
  bool Loaded() const { return gif || image; }
};

UniqueGpImage Load(const std::vector<unsigned char>& bytes) {
  UniqueHglobal block(GlobalAlloc(GMEM_MOVEABLE, bytes.size()));
  void* target = block ? GlobalLock(block.get()) : nullptr;
  if (!target) return {};
  std::memcpy(target, bytes.data(), bytes.size());
  GlobalUnlock(block.get());
  UniqueStream stream;
  UniqueGpImage image;
  // The stream frees the block when it goes.
  if (CreateStreamOnHGlobal(block.get(), TRUE, stream.put()) != S_OK) return {};
  static_cast<void>(block.release());
  GdipCreateBitmapFromStream(stream.get(), image.put_as<GpBitmap*>());
  return image;
}

// The delays in hundredths of a second: one item may list every frame's
// (as Windows gives it), or each frame carries its own (as libgdiplus does).
std::vector<std::int32_t> DelayItem(GpImage* image) {
  UINT size = 0;
  if (GdipGetPropertyItemSize(image, PropertyTagFrameDelay, &size) != Ok || size < sizeof(PropertyItem)) return {};
  std::vector<unsigned char> buffer(size);
  auto* item = reinterpret_cast<PropertyItem*>(buffer.data());
  if (GdipGetPropertyItem(image, PropertyTagFrameDelay, size, item) != Ok) return {};
  const auto* values = static_cast<const std::int32_t*>(item->value);
  return std::vector<std::int32_t>(values, values + item->length / 4);
}

UINT DelayMs(std::int32_t hundredths) { return hundredths > 0 ? UINT(hundredths) * 10 : kDefaultDelayMs; }

// Animated frames are times on Windows and pages in libgdiplus when the
// file has no loop block.
const GUID* FrameDimensionOf(GpImage* image, UINT& count) {
  count = 0;
  if (GdipImageGetFrameCount(image, &FrameDimensionTime, &count) == Ok && count > 0) return &FrameDimensionTime;
  if (GdipImageGetFrameCount(image, &FrameDimensionPage, &count) == Ok && count > 0) return &FrameDimensionPage;
  count = 1;
  return nullptr;
}

// Loads the picture and learns its frames and their delays.
void Decode(HWND window, PictureState& s) {
  s.Drop();
  s.decoded = true;
  RECT box;
  GetClientRect(window, &box);
  s.decodedFor = SIZE{box.right, box.bottom};
  s.gif = GifFrames::Open(s.bytes);
  if (!s.gif && !s.bytes.empty()) s.image = Load(s.bytes);
  if (!s.Loaded() || box.right <= 0 || box.bottom <= 0) {
    s.ReleaseImage();
    return;
  }
  if (s.gif) {
    for (std::size_t i = 0; i < s.gif->Count(); ++i) s.delaysMs.push_back(DelayMs(s.gif->DelayHundredths(i)));
    s.frames.Reset(s.delaysMs.size());
    return;
  }
  UINT count = 1;
  s.dimension = FrameDimensionOf(s.image.get(), count);
  for (UINT i = 0; i < count; ++i) {
    if (s.dimension) GdipImageSelectActiveFrame(s.image.get(), s.dimension, i);
    const std::vector<std::int32_t> delays = DelayItem(s.image.get());
    s.delaysMs.push_back(DelayMs(delays.size() == count ? delays[i] : delays.empty() ? 0 : delays[0]));
  }
  s.frames.Reset(count);
}

// An indexed frame (a GIF's) scaled straight from its palette indices: each
// box pixel averages the picture pixels under it. This spares the
// full-size colour copy of the frame that drawing it through a graphics
// would make.
bool DrawIndexedFrame(GpImage* image, UINT w, UINT h, HBITMAP target, int boxWidth, int boxHeight, double dw,
                      double dh) {
  PixelFormat format = 0;
  if (GdipGetImagePixelFormat(image, &format) != Ok || format != PixelFormat8bppIndexed) return false;
  INT paletteSize = 0;
  if (GdipGetImagePaletteSize(image, &paletteSize) != Ok || paletteSize < INT(sizeof(ColorPalette))) return false;
  std::vector<unsigned char> paletteBytes(static_cast<std::size_t>(paletteSize));
  auto* palette = reinterpret_cast<ColorPalette*>(paletteBytes.data());
  if (GdipGetImagePalette(image, palette, paletteSize) != Ok) return false;
  const GpRect all{0, 0, INT(w), INT(h)};
  BitmapData data{};
  if (GdipBitmapLockBits(reinterpret_cast<GpBitmap*>(image), &all, ImageLockModeRead, PixelFormat8bppIndexed, &data) !=
      Ok)
    return false;
  const auto* indices = static_cast<const std::uint8_t*>(data.Scan0);
  ARGB premultiplied[256] = {};
  for (UINT i = 0; i < std::min<UINT>(palette->Count, 256); ++i) {
    const ARGB c = palette->Entries[i];
    const unsigned ca = c >> 24;
    premultiplied[i] = ARGB(ca) << 24 | (((c >> 16) & 0xFF) * ca / 255) << 16 | (((c >> 8) & 0xFF) * ca / 255) << 8 |
                       ((c & 0xFF) * ca / 255);
  }
  const gdi::PixelView out = gdi::PixelsOf(target);
  const double ox = (boxWidth - dw) / 2, oy = (boxHeight - dh) / 2, sx = w / dw, sy = h / dh;
  for (int y = 0; y < boxHeight; ++y) {
    const int y0 = std::clamp(int((y - oy) * sy), 0, int(h) - 1),
              y1 = std::clamp(int((y + 1 - oy) * sy), y0 + 1, int(h));
    auto* row = reinterpret_cast<std::uint32_t*>(out.data + std::size_t(y) * out.stride);
    for (int x = 0; x < boxWidth; ++x) {
      const int x0 = std::clamp(int((x - ox) * sx), 0, int(w) - 1),
                x1 = std::clamp(int((x + 1 - ox) * sx), x0 + 1, int(w));
      unsigned a = 0, r = 0, g = 0, b = 0, n = 0;
      for (int py = y0; py < y1; ++py)
        for (int px = x0; px < x1; ++px) {
          const std::uint8_t i = indices[std::size_t(py) * std::size_t(data.Stride) + std::size_t(px)];
          const ARGB c = premultiplied[i];
          a += c >> 24;
          r += (c >> 16) & 0xFF;
          g += (c >> 8) & 0xFF;
          b += c & 0xFF;
          ++n;
        }
      row[x] = (a / n) << 24 | (r / n) << 16 | (g / n) << 8 | (b / n);
    }
  }
  GdipBitmapUnlockBits(reinterpret_cast<GpBitmap*>(image), &data);
  gdi::MarkBitmapDirty(target);
  return true;
}

// The frame drawn whole to cover the box: scaled to fill it, centred,
// cropped; null when its data does not decode.
UniqueHbitmap DrawWholeFrame(PictureState& s, std::size_t index, const RECT& box) {
  UniqueHbitmap pixels(CreateCompatibleBitmap(nullptr, box.right, box.bottom));
  if (s.gif) {
    const gdi::PixelView out = gdi::PixelsOf(pixels.get());
    if (!out.data || !s.gif->Draw(index, out.data, out.width, out.height, out.stride)) return {};
    gdi::MarkBitmapDirty(pixels.get());
    return pixels;
  }
  if (s.dimension) GdipImageSelectActiveFrame(s.image.get(), s.dimension, UINT(index));
  UINT w = 0, h = 0;
  GdipGetImageWidth(s.image.get(), &w);
  GdipGetImageHeight(s.image.get(), &h);
  const double scale = std::max(double(box.right) / std::max(1u, w), double(box.bottom) / std::max(1u, h));
  const REAL dw = REAL(w * scale), dh = REAL(h * scale);
  if (!DrawIndexedFrame(s.image.get(), w, h, pixels.get(), box.right, box.bottom, dw, dh)) {
    const UniqueHdc dc(CreateCompatibleDC(nullptr));
    const ScopedSelectObject selected(dc.get(), pixels.get());
    UniqueGpGraphics g;
    if (GdipCreateFromHDC(dc.get(), g.put()) == Ok)
      GdipDrawImageRectRect(g.get(), s.image.get(), (box.right - dw) / 2, (box.bottom - dh) / 2, dw, dh, 0, 0, REAL(w),
                            REAL(h), UnitPixel, nullptr, nullptr, nullptr);
  }
  return pixels;
}

// Decodes and keeps the frame the first time it is to be shown. A later
// frame is kept as its change from the frame before, so the first one is
// kept by then too.
void DrawFrame(HWND window, PictureState& s, std::size_t index) {
  if (s.frames.Drawn(index) || !s.Loaded()) return;
  if (index > 0 && !s.frames.Drawn(0)) DrawFrame(window, s, 0);
  RECT box;
  GetClientRect(window, &box);
  if (UniqueHbitmap whole = DrawWholeFrame(s, index, box)) s.frames.Keep(index, std::move(whole));
  else s.frames.MarkBroken(index);
  if (s.frames.AllDrawn()) s.ReleaseImage();
}

// A GIF's first frame is drawn straight into the box's own pixels, without
// a copy, until a second frame is due and needs it kept (a still GIF never
// keeps one): the same pixels, decoded again at each paint that shows it.
bool DrawFirstGifFrameInto(HDC dc, PictureState& s) {
  const gdi::PixelView out = gdi::PixelsOfDC(dc);
  if (!out.data || !s.gif->Draw(0, out.data, out.width, out.height, out.stride)) return false;
  gdi::MarkBitmapDirty(gdi::BitmapOfDC(dc));
  return true;
}

void ScheduleNext(HWND window, const PictureState& s) {
  KillTimer(window, kFrameTimer);
  if (s.delaysMs.size() > 1) SetTimer(window, kFrameTimer, s.delaysMs[s.shown], nullptr);
}

void Paint(HWND window) {
  PictureState* s = StateOf<PictureState>(window);
  RECT box;
  GetClientRect(window, &box);
  if (s->decoded && (s->decodedFor.cx != box.right || s->decodedFor.cy != box.bottom)) {
    Decode(window, *s);  // a new size: the kept frames no longer fit
    s->shown = 0;
    ScheduleNext(window, *s);
  }
  const bool any = s->frames.Count() > 0;
  const bool firstUnkept = any && s->shown == 0 && s->gif && !s->frames.Drawn(0);
  if (any && !firstUnkept) DrawFrame(window, *s, s->shown);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  if (firstUnkept) {
    if (!DrawFirstGifFrameInto(dc, *s)) {
      s->frames.MarkBroken(0);
      FillRect(dc, &box, GetSysColorBrush(COLOR_BTNFACE));
    }
  } else if (!any || !s->frames.Drawn(s->shown) || s->frames.Broken(s->shown)) {
    FillRect(dc, &box, GetSysColorBrush(COLOR_BTNFACE));
  } else {
    s->frames.DrawOnto(dc, s->shown);
  }
  EndPaint(window, &ps);
}

LRESULT PictureProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ManageState<PictureState>(window, message);
  PictureState* s = StateOf<PictureState>(window);
  switch (message) {
    case PBM_SETIMAGE: {
      // Loaded once here; the frames are drawn as they are first shown.
      std::span<const unsigned char> bytes(reinterpret_cast<const unsigned char*>(lParam), lParam ? wParam : 0);
      // A GIF is kept without whatever follows its end.
      if (const auto gif = GifFrames::Open(bytes)) bytes = bytes.first(gif->Length());
      s->Drop();
      s->bytes.assign(bytes.begin(), bytes.end());
      Decode(window, *s);
      s->shown = 0;
      ScheduleNext(window, *s);
      InvalidateRect(window, nullptr, FALSE);
      return s->Loaded();
    }
    case PBM_GETFRAME: return LRESULT(s->shown);
    case PBM_GETFRAMECOUNT: return LRESULT(s->delaysMs.size());
    case WM_TIMER:
      if (wParam == kFrameTimer && !s->delaysMs.empty()) {
        s->shown = (s->shown + 1) % s->delaysMs.size();  // the animation repeats
        ScheduleNext(window, *s);
        InvalidateRect(window, nullptr, FALSE);
      }
      return 0;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: Paint(window); return 0;
    default: return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace

void RegisterPictureBox() { RegisterControlClass(kPictureBoxClass, PictureProc, LoadCursorA(nullptr, IDC_ARROW)); }

}  // namespace win::comctl
