// Clip, visibility, saved states and containers, and comments.
#include "graphics/GdipDrawing.h"
#include "graphics/GdipDrawingNative.h"
#include "graphics/GdipReads.h"

namespace lumbrix {

using drawing::NativeRect;
using drawing::RectFrom;

namespace {

// The cast has no range check, so callers must pass a valid GDI+ combine mode: replace, intersect,
// union, xor, exclude or complement.
win::CombineMode Combine(int mode) { return static_cast<win::CombineMode>(mode); }

}  // namespace

// The clip is read from other's DrawingGraphics and combined into the graphics that Draw hands to
// the lambda. other is captured by reference, so it must stay alive for the call.
bool GdipDrawing::SetClipGraphics(GdipDrawing& other, int combineMode) {
  return Draw([&](win::GpGraphics* graphics) {
    return win::GdipSetClipGraphics(graphics, other.DrawingGraphics(), Combine(combineMode));
  });
}

bool GdipDrawing::SetClipPath(const GdipPath& path, int combineMode) {
  return Draw(
      [&](win::GpGraphics* graphics) { return win::GdipSetClipPath(graphics, path.Path(), Combine(combineMode)); });
}

bool GdipDrawing::SetClipRegion(const GdipRegion& region, int combineMode) {
  return Draw([&](win::GpGraphics* graphics) {
    return win::GdipSetClipRegion(graphics, region.Region(), Combine(combineMode));
  });
}

// The rectangle is in world coordinates of the current transform. The lambda reads the parameters
// by reference, so nothing is copied before Draw runs it.
bool GdipDrawing::SetClipRect(float x, float y, float width, float height, int combineMode) {
  return Draw([&](win::GpGraphics* graphics) {
    return win::GdipSetClipRect(graphics, x, y, width, height, Combine(combineMode));
  });
}

bool GdipDrawing::SetClipRectI(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                               int combineMode) {
  return Draw([&](win::GpGraphics* graphics) {
    return win::GdipSetClipRectI(graphics, x, y, width, height, Combine(combineMode));
  });
}

// Nothing here frees region, so the handle stays the caller's to release.
bool GdipDrawing::SetClipHrgn(win::HRGN region, int combineMode) {
  return Draw([&](win::GpGraphics* graphics) { return win::GdipSetClipHrgn(graphics, region, Combine(combineMode)); });
}

// The clip becomes infinite, so drawing is bounded only by the device.
bool GdipDrawing::ResetClip() {
  return Draw([&](win::GpGraphics* graphics) { return win::GdipResetClip(graphics); });
}

bool GdipDrawing::TranslateClip(float dx, float dy) {
  return Draw([&](win::GpGraphics* graphics) { return win::GdipTranslateClip(graphics, dx, dy); });
}

bool GdipDrawing::TranslateClipI(std::int32_t dx, std::int32_t dy) {
  return Draw([&](win::GpGraphics* graphics) { return win::GdipTranslateClipI(graphics, dx, dy); });
}

// The clip is read from DrawingGraphics alone, not through Draw, into a region made here. If
// creation fails, target is untouched and the result is false. If the read fails, the region is
// freed and Replace gets null along with the failing status.
bool GdipDrawing::GetClip(GdipRegion& target) {
  win::GpRegion* made = nullptr;
  if (!RecordStatus(win::GdipCreateRegion(&made))) return false;
  const win::GpStatus status = win::GdipGetClip(DrawingGraphics(), made);
  if (status != win::Ok) {
    win::GdipDeleteRegion(made);
    made = nullptr;
  }
  return GdipRegion::Replace(target, status, made);
}

// bounds starts zeroed, and ReadOrZero gets the call's status with it. Queries in this file go to
// DrawingGraphics directly rather than through Draw.
RectF GdipDrawing::GetClipBounds() {
  win::GpRectF bounds{};
  return RectFrom(ReadOrZero(win::GdipGetClipBounds(DrawingGraphics(), &bounds), bounds));
}

Rect GdipDrawing::GetClipBoundsI() {
  win::GpRect bounds{};
  return RectFrom(ReadOrZero(win::GdipGetClipBoundsI(DrawingGraphics(), &bounds), bounds));
}

// The visible clip is the clip intersected with the device's visible area, so these bounds can be
// smaller than GetClipBounds.
RectF GdipDrawing::GetVisibleClipBounds() {
  win::GpRectF bounds{};
  return RectFrom(ReadOrZero(win::GdipGetVisibleClipBounds(DrawingGraphics(), &bounds), bounds));
}

Rect GdipDrawing::GetVisibleClipBoundsI() {
  win::GpRect bounds{};
  return RectFrom(ReadOrZero(win::GdipGetVisibleClipBoundsI(DrawingGraphics(), &bounds), bounds));
}

// Any nonzero BOOL counts as true.
bool GdipDrawing::IsClipEmpty() {
  win::BOOL empty = win::FALSE;
  return ReadOrZero(win::GdipIsClipEmpty(DrawingGraphics(), &empty), empty) != win::FALSE;
}

bool GdipDrawing::IsVisibleClipEmpty() {
  win::BOOL empty = win::FALSE;
  return ReadOrZero(win::GdipIsVisibleClipEmpty(DrawingGraphics(), &empty), empty) != win::FALSE;
}

// The point is in world coordinates and is tested against the visible clip.
bool GdipDrawing::IsVisiblePoint(float x, float y) {
  win::BOOL visible = win::FALSE;
  return ReadOrZero(win::GdipIsVisiblePoint(DrawingGraphics(), x, y, &visible), visible) != win::FALSE;
}

bool GdipDrawing::IsVisiblePointI(std::int32_t x, std::int32_t y) {
  win::BOOL visible = win::FALSE;
  return ReadOrZero(win::GdipIsVisiblePointI(DrawingGraphics(), x, y, &visible), visible) != win::FALSE;
}

// The result is true when any part of the rectangle intersects the visible clip.
bool GdipDrawing::IsVisibleRect(float x, float y, float width, float height) {
  win::BOOL visible = win::FALSE;
  return ReadOrZero(win::GdipIsVisibleRect(DrawingGraphics(), x, y, width, height, &visible), visible) != win::FALSE;
}

bool GdipDrawing::IsVisibleRectI(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
  win::BOOL visible = win::FALSE;
  return ReadOrZero(win::GdipIsVisibleRectI(DrawingGraphics(), x, y, width, height, &visible), visible) != win::FALSE;
}

// Saving and containers are state calls: a mirror keeps its own stack in
// step with the main one. The main graphics' state comes back (0 on
// failure).
win::GraphicsState GdipDrawing::Save() {
  // state starts at 0, so a Draw that fails yields 0 even if the lambda never ran.
  win::GraphicsState state = 0;
  const bool saved = Draw([&](win::GpGraphics* graphics) { return win::GdipSaveGraphics(graphics, &state); });
  return saved ? state : 0;
}

// state should be a value returned by Save. Restoring it also drops any states saved or containers
// begun after it.
bool GdipDrawing::Restore(win::GraphicsState state) {
  return Draw([&](win::GpGraphics* graphics) { return win::GdipRestoreGraphics(graphics, state); });
}

// Both rectangles are converted once, outside the lambda. Inside the container, source maps onto
// destination: with destination 0,0,200,200 and source 0,0,100,100, everything drawn comes out
// doubled. unit is cast to GpUnit without a check.
win::GraphicsContainer GdipDrawing::BeginContainer(RectF destination, RectF source, int unit) {
  const win::GpRectF to = NativeRect(destination);
  const win::GpRectF from = NativeRect(source);
  win::GraphicsContainer state = 0;
  const bool begun = Draw([&](win::GpGraphics* graphics) {
    return win::GdipBeginContainer(graphics, &to, &from, static_cast<win::GpUnit>(unit), &state);
  });
  return begun ? state : 0;
}

win::GraphicsContainer GdipDrawing::BeginContainerI(Rect destination, Rect source, int unit) {
  const win::GpRect to = NativeRect(destination);
  const win::GpRect from = NativeRect(source);
  win::GraphicsContainer state = 0;
  const bool begun = Draw([&](win::GpGraphics* graphics) {
    return win::GdipBeginContainerI(graphics, &to, &from, static_cast<win::GpUnit>(unit), &state);
  });
  return begun ? state : 0;
}

// Opens a container with no mapping. Drawing state inside starts from the current one, and
// EndContainer brings back what was in effect before.
win::GraphicsContainer GdipDrawing::BeginContainer2() {
  win::GraphicsContainer state = 0;
  const bool begun = Draw([&](win::GpGraphics* graphics) { return win::GdipBeginContainer2(graphics, &state); });
  return begun ? state : 0;
}

// state should come from one of the BeginContainer calls, which return 0 on failure.
bool GdipDrawing::EndContainer(win::GraphicsContainer state) {
  return Draw([&](win::GpGraphics* graphics) { return win::GdipEndContainer(graphics, state); });
}

// The length is passed as UINT, and the bytes are read straight from the span. An empty span
// passes a size of 0.
bool GdipDrawing::AddComment(std::span<const std::uint8_t> data) {
  return Draw([&](win::GpGraphics* graphics) {
    return win::GdipComment(graphics, static_cast<win::UINT>(data.size()), data.data());
  });
}

}  // namespace lumbrix
