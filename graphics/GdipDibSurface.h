// A drawing surface over a 32-bit DIB section held in a memory device
// context: every drawing operation of a surface, plus the GDI-level work
// the pixels allow (clearing, pixel access, blits from other device
// contexts, encoding, pushing itself onto a layered window). The canvas
// captures windows, device contexts and the screen through one.
//
// GDI failures are answered as GDI's own success value and never recorded;
// the GDI+ parts record their status as every wrapper does.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "graphics/GdipSurface.h"
#include "platform/gdi/GdiHandles.h"
#include "platform/user/User.h"

namespace lumbrix {

class GdipDibSurface : public GdipSurface {
 public:
  GdipDibSurface() = default;
  ~GdipDibSurface() override;

  // The surface releases its graphics only through Delete.
  void SetGraphicsHandle(GdipHandle handle) override { graphics_ = static_cast<win::GpGraphics*>(handle); }

  // False when no graphics is held; otherwise frees the DIB, the memory DC
  // and the graphics and answers whether the graphics went cleanly.
  bool Delete();
  // A new memory DC holding a new DIB of width x height (every pixel 0,
  // transparent black) and a graphics over it.
  bool Create(std::int32_t width, std::int32_t height);
  // Fills the whole DIB through GDI with black, outlined with a pen of
  // `penStyle`; GDI writes alpha 0, so the pixels end up 0.
  bool GdiClear(int penStyle);
  // Makes the rectangle transparent black; a failed blend records
  // GenericError.
  bool ClearRect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
  // A new DIB of the new size (every pixel 0) in the same memory DC; false
  // on a surface that holds no graphics.
  bool Resize(std::int32_t width, std::int32_t height);

  win::HBITMAP GetBitmap() const { return dib_.get(); }
  std::int32_t GetWidth() const { return width_; }
  std::int32_t GetHeight() const { return height_; }
  win::HDC GetDC() const { return memoryDC_.get(); }
  // The pixels encoded in `format` (empty: PNG); empty without a graphics.
  std::vector<std::uint8_t> SaveToBytes(std::string_view format = {});
  // Whether (x, y) lies on the surface and its pixel is not fully
  // transparent.
  bool IsPixelVisible(std::int32_t x, std::int32_t y);
  win::COLORREF GetPixel(std::int32_t x, std::int32_t y) const;
  bool SetPixel(std::int32_t x, std::int32_t y, win::COLORREF color);
  bool IsValid() const { return graphics_ != nullptr; }

  // Shows the surface's pixels from (sourceX, sourceY) on the layered
  // window at (x, y), width x height, with their per-pixel alpha scaled by
  // `alpha`.
  bool UpdateLayeredWindow(win::HWND window, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                           std::uint8_t alpha = 255, std::int32_t sourceX = 0, std::int32_t sourceY = 0);

  // Blits into the surface; every size not given is the surface's own.
  bool CopyFromDC(win::HDC source, std::int32_t sourceX, std::int32_t sourceY, std::int32_t x, std::int32_t y,
                  std::optional<std::int32_t> width = std::nullopt, std::optional<std::int32_t> height = std::nullopt,
                  win::DWORD rop = win::SRCCOPY);
  bool StretchFromDC(win::HDC source, std::int32_t sourceX, std::int32_t sourceY,
                     std::optional<std::int32_t> sourceWidth, std::optional<std::int32_t> sourceHeight, std::int32_t x,
                     std::int32_t y, std::optional<std::int32_t> width = std::nullopt,
                     std::optional<std::int32_t> height = std::nullopt, win::DWORD rop = win::SRCCOPY);
  // Source-over with the constant alpha (255 when not given) and no
  // per-pixel alpha.
  bool AlphaBlendFromDC(win::HDC source, std::int32_t sourceX, std::int32_t sourceY,
                        std::optional<std::int32_t> sourceWidth, std::optional<std::int32_t> sourceHeight,
                        std::optional<std::uint8_t> alpha, std::int32_t x, std::int32_t y,
                        std::optional<std::int32_t> width = std::nullopt,
                        std::optional<std::int32_t> height = std::nullopt);
  // Copies every source pixel whose colour is not `transparent`.
  bool TransparentBlitFromDC(win::HDC source, std::int32_t sourceX, std::int32_t sourceY,
                             std::optional<std::int32_t> sourceWidth, std::optional<std::int32_t> sourceHeight,
                             win::COLORREF transparent, std::int32_t x, std::int32_t y,
                             std::optional<std::int32_t> width = std::nullopt,
                             std::optional<std::int32_t> height = std::nullopt);

 private:
  // Makes the DIB in the memory DC, selects it and opens the graphics.
  bool MakeDib(std::int32_t width, std::int32_t height);
  // Deletes the graphics (status recorded) and then the DIB it draws on.
  win::GpStatus DeleteGraphicsAndDib();
  // Everything the surface holds, whatever state a failure left it in.
  void ReleaseAll();

  win::UniqueHdc memoryDC_;
  win::UniqueHbitmap dib_;
  win::HGDIOBJ previousBitmap_ = nullptr;
  win::GpGraphics* graphics_ = nullptr;
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
};

}  // namespace lumbrix
