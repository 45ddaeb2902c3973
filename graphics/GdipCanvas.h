// A bitmap that carries a graphics context of its own: one object that is
// both an image (decoded, saved, drawn elsewhere, read pixel by pixel) and a
// drawing target. Every image and bitmap operation comes from GdipBitmap,
// every drawing operation from GdipDrawing, drawn on the canvas's context
// alone (no mirror, render hook or gradient check). Every way of making the
// bitmap also opens the context; captures copy a window, a device context
// or the screen into the canvas; its visible pixels turn into a path or a
// region.
//
// While the canvas holds an image it holds a context opened on it, unless
// the platform refused the context (IsValid then answers false and drawing
// calls fail with the platform's status).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "graphics/GdipBitmap.h"
#include "graphics/GdipDrawing.h"
#include "graphics/GdipPath.h"
#include "graphics/GdipRegion.h"
#include "platform/user/User.h"

namespace lumbrix {

class GdipCanvas : public GdipBitmap, public GdipDrawing {
 public:
  GdipCanvas() = default;
  ~GdipCanvas() override;

  // The DPI of the canvas's graphics context.
  float GetHorizontalResolution() override;
  float GetVerticalResolution() override;
  // False when no image is held; otherwise frees the source memory, the
  // context and the image.
  bool Dispose() override;

  // --- Captures ---------------------------------------------------------
  // A missing destination size is the source size; a given one below 1 is
  // 1. The canvas holds the picture the source shows, opaque.
  //
  // The window's client area (or its whole rectangle with `wholeWindow`)
  // from (x, y); a missing width or height is the area's.
  bool CaptureWindow(win::HWND window, std::int32_t x, std::int32_t y, std::optional<std::int32_t> width = std::nullopt,
                     std::optional<std::int32_t> height = std::nullopt, bool wholeWindow = false,
                     std::optional<std::int32_t> destinationWidth = std::nullopt,
                     std::optional<std::int32_t> destinationHeight = std::nullopt);
  // The device context is the caller's and stays so.
  bool CaptureDC(win::HDC dc, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                 std::optional<std::int32_t> destinationWidth = std::nullopt,
                 std::optional<std::int32_t> destinationHeight = std::nullopt);
  // The virtual screen as the windows on it show it; a missing width or
  // height is the screen's.
  bool CaptureScreen(std::int32_t x = 0, std::int32_t y = 0, std::optional<std::int32_t> width = std::nullopt,
                     std::optional<std::int32_t> height = std::nullopt,
                     std::optional<std::int32_t> destinationWidth = std::nullopt,
                     std::optional<std::int32_t> destinationHeight = std::nullopt);

  // --- The context ------------------------------------------------------
  win::HDC GetDC();
  bool ReleaseDC(win::HDC dc);
  win::GpGraphics* GetGraphicsHandle() const { return graphics_; }
  // Both the image and its context are held.
  bool IsValid() const override { return GetHandle() != nullptr && graphics_ != nullptr; }
  win::GpGraphics* DrawingGraphics() const override { return graphics_; }

  // --- Pixel masks ------------------------------------------------------
  // A pixel qualifies when it is visible (not fully transparent) and passes
  // the colour filter: with no colours every visible pixel passes; with
  // `match` set a pixel passes when its ARGB value is in `colors`, with it
  // clear when it is not.
  //
  // The path is made anew (alternate fill) and receives one unit rectangle
  // per qualifying pixel, column by column. False without an image.
  bool PathFromPixels(GdipPath& path, bool match = false, std::span<const win::ARGB> colors = {});
  // The region is made anew over the image's rectangle: with mode 1 it
  // covers the pixels that do not qualify, with any other mode those that
  // do.
  bool RegionFromPixels(GdipRegion& region, int mode = 0, bool match = false, std::span<const win::ARGB> colors = {});

 protected:
  // A new image opens a context on it; the image already held changes
  // nothing; 0 closes the context (and, during a replace, frees the image).
  void SetImageHandle(GdipHandle handle) override;

 private:
  // Deletes the context, when there is one, recording the status.
  void CloseContext();
  // The row-major qualification of every pixel (1 qualifies).
  std::vector<std::uint8_t> QualifyingPixels(bool match, std::span<const win::ARGB> colors);

  win::GpGraphics* graphics_ = nullptr;
  // Set by Dispose, which every creation calls first: the context a
  // creation opens does not touch LastStatus, which keeps the creation's.
  bool creating_ = false;
};

}  // namespace lumbrix
