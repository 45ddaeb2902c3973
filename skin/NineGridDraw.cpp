// Drawing a state of the nine-grid skin: nine-grid mode (corners unscaled,
// edges and centre tiled into the destination) and frame mode (pieces
// stretched round a target size with a fixed border).
#include <cmath>
#include <cstdint>

#include "graphics/GdipBitmap.h"
#include "graphics/GdipBrush.h"
#include "graphics/GdipCanvas.h"
#include "graphics/GdipImageAttributes.h"
#include "skin/NineGridSkin.h"

namespace lumbrix {

namespace {

constexpr float kNonEmpty = 1e-7f;

bool HasArea(const RectF& piece) { return piece.width > kNonEmpty && piece.height > kNonEmpty; }

// A corner at its own size with its top-left at (x, y).
void DrawCorner(GdipDrawing& surface, GdipBitmap& bitmap, const RectF& piece, float x, float y) {
  if (!HasArea(piece)) return;
  surface.DrawImageRectRect(bitmap, RectF{x, y, piece.width, piece.height}, piece, win::UnitPixel, nullptr);
}

// An edge or the centre: the piece repeated over `area`, its first copy at
// the area's top-left. Areas of zero or negative size go to the fill as
// they are.
void DrawTiled(GdipDrawing& surface, GdipBitmap& bitmap, const RectF& piece, const RectF& area) {
  if (!HasArea(piece)) return;
  GdipTextureBrush brush;
  if (!brush.CreateRect(bitmap, piece, win::WrapModeTile)) return;
  brush.TranslateTransform(area.x, area.y);
  surface.FillRectangle(brush, area.x, area.y, area.width, area.height);
}

// Frame mode's integer coordinates: truncated toward zero.
std::int32_t Whole(float value) { return static_cast<std::int32_t>(std::trunc(value)); }

Rect WholeRect(const RectF& rect) { return {Whole(rect.x), Whole(rect.y), Whole(rect.width), Whole(rect.height)}; }

}  // namespace

void NineGridSkin::DrawStateRecord(GdipDrawing& surface, SkinStateRecord& state) {
  surface.SetSmoothingMode(win::SmoothingModeNone);
  if (state.imageBytes.empty()) return;
  if (state.mode == kFrameMode) {
    DrawFrame(surface, state);
  } else {
    DrawNineGrid(surface, state);
  }
}

void NineGridSkin::DrawNineGrid(GdipDrawing& surface, const SkinStateRecord& state) {
  GdipBitmap bitmap;
  if (!bitmap.CreateFromBytes(state.imageBytes)) return;
  const float X = float(destination_.x), Y = float(destination_.y);
  const float Wd = float(destination_.width), Hd = float(destination_.height);
  if (state.noGuides) {
    // Whole, at its natural size, whatever the destination's size.
    surface.DrawImageScaled(bitmap, X, Y, float(bitmap.GetWidth()), float(bitmap.GetHeight()));
    return;
  }
  if (state.slices.size() != 9) return;
  const auto& s = state.slices;
  DrawCorner(surface, bitmap, s[0], X, Y);
  DrawCorner(surface, bitmap, s[1], X, Y + Hd - s[1].height);
  DrawCorner(surface, bitmap, s[2], X + Wd - s[2].width, Y);
  DrawCorner(surface, bitmap, s[3], X + Wd - s[3].width, Y + Hd - s[3].height);
  DrawTiled(surface, bitmap, s[4], {X, Y + s[0].height, s[4].width, Hd - s[0].height - s[1].height});
  DrawTiled(surface, bitmap, s[5], {X + s[0].width, Y, Wd - s[0].width - s[2].width, s[5].height});
  DrawTiled(surface, bitmap, s[6], {X + Wd - s[6].width, Y + s[2].height, s[6].width, Hd - s[2].height - s[3].height});
  DrawTiled(surface, bitmap, s[7], {X + s[0].width, Y + Hd - s[7].height, Wd - s[1].width - s[3].width, s[7].height});
  DrawTiled(surface, bitmap, s[8],
            {X + s[0].width, Y + s[0].height, Wd - s[0].width - s[2].width, Hd - s[0].height - s[1].height});
}

void NineGridSkin::DrawFrame(GdipDrawing& surface, SkinStateRecord& state) {
  if (state.window != nullptr) {
    win::RECT window{};
    if (state.sizeCallbackIndex != 0) {
      state.targetRect = RectF{};
    } else if (win::GetWindowRect(state.window, &window)) {
      state.targetRect = RectF{0, 0, float(window.right - window.left), float(window.bottom - window.top)};
    }
  }
  if (state.slices.size() != 9) return;
  const float a = float(borderWidth_);
  const float tw = state.targetRect.width, th = state.targetRect.height;
  GdipCanvas picture;
  if (!picture.CreateFromBytes(state.imageBytes)) return;
  GdipImageAttributes tile;
  tile.Create();
  tile.SetWrapMode(win::WrapModeTile, 0);
  const auto& s = state.slices;
  auto corner = [&](const RectF& piece, float x, float y) {
    const Rect source = WholeRect(piece);
    surface.DrawImagePartI(picture, Whole(x), Whole(y), source.x, source.y, source.width, source.height, win::UnitPixel,
                           nullptr);
  };
  // Entry 1 (the bottom-left piece) goes top-right and entry 2 (top-right)
  // bottom-left: a guide-cut image shows those two corners exchanged here.
  corner(s[0], 0, 0);
  corner(s[1], tw - a, 0);
  corner(s[2], 0, th - a);
  corner(s[3], tw - a, th - a);
  auto stretched = [&](const RectF& piece, const RectF& area) {
    const Rect destination = WholeRect(area);
    // The tile wrap mode decides how the piece's edges are sampled; the
    // drawing itself stays inside the destination. The platform's image
    // drawing repeats a tiled piece beyond it, so the clip holds it there.
    const win::GraphicsState saved = surface.Save();
    surface.SetClipRectI(destination.x, destination.y, destination.width, destination.height,
                         win::CombineModeIntersect);
    surface.DrawImageRectRectI(picture, destination, WholeRect(piece), win::UnitPixel, &tile);
    surface.Restore(saved);
  };
  stretched(s[4], {0, a, a, th - 2 * a});
  stretched(s[5], {a, 0, tw - 2 * a, a});
  stretched(s[6], {tw - a, a, a, th - 2 * a});
  stretched(s[7], {a, th - a, tw - 2 * a, a});
  stretched(s[8], {a, a, tw - 2 * a, th - 2 * a});
}

}  // namespace lumbrix
