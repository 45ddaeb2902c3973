// The operations every native image offers: saving and encoding, size and
// resolution, frames, properties, palettes and thumbnails. Bitmaps (and the
// canvas) inherit them; an image wrapper is never made on its own.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/GdipConventions.h"
#include "graphics/GdipEncoders.h"
#include "graphics/GdipObject.h"

namespace lumbrix {

struct PropertyRecord {
  std::uint32_t Id = 0;      // the property tag
  std::uint32_t Length = 0;  // bytes of the value
  std::uint32_t Type = 0;    // the tag type (low 16 bits)
  std::vector<std::uint8_t> Value;
};

class GdipImage : public GdipObject {
 public:
  // Clones the image into `target`, which releases what it held.
  bool Clone(GdipImage& target);
  // An empty format means PNG.
  bool SaveToFile(std::string_view fileName, std::string_view format = {},
                  const std::optional<EncoderParams>& params = std::nullopt);
  bool SaveToFileW(const std::u16string& fileName, std::string_view format = {},
                   const std::optional<EncoderParams>& params = std::nullopt);
  // "" gives the BMP pixel rows (bottom-up, each padded to 4 bytes);
  // "OpenGL" gives 24-bit rows in red-green-blue order; any other mode
  // gives nothing.
  std::vector<std::uint8_t> GetPixelBytes(std::string_view mode);
  // Swaps the first and third byte of every whole group of three; a
  // remainder of one or two bytes stays as it is.
  static void SwapRedBlue(std::span<std::uint8_t> bytes);
  std::vector<std::uint8_t> SaveToBytes(std::string_view format = {},
                                        const std::optional<EncoderParams>& params = std::nullopt);
  bool SaveAdd(const EncoderParams& params);
  bool SaveAddImage(const GdipImage& image, const EncoderParams& params);
  bool GetEncoderParameterList(std::string_view format, EncoderParams& params);
  std::string GetRawFormat();
  RectF GetBounds(win::GpUnit& unit);
  SizeF GetDimension();
  std::uint32_t GetType();
  std::uint32_t GetWidth();
  std::uint32_t GetHeight();
  virtual float GetHorizontalResolution();
  virtual float GetVerticalResolution();
  std::uint32_t GetFlags();
  std::uint32_t GetPixelFormat();
  bool GetThumbnail(std::uint32_t width, std::uint32_t height, GdipImage& target);
  std::uint32_t GetFrameCount(std::string_view dimension);
  bool GetFrameDimensionsList(std::vector<std::string>& dimensions);
  bool SelectActiveFrame(std::string_view dimension, std::uint32_t index);
  // Hundredths of a second per frame.
  bool GetFrameDelays(std::vector<std::uint32_t>& delays);
  bool GetPropertyItem(std::uint32_t id, PropertyRecord& item);
  bool SetPropertyItem(PropertyRecord& item);
  bool RemovePropertyItem(std::uint32_t id);
  // The number of properties (0 when it cannot be read).
  std::uint32_t GetPropertyIdList(std::vector<std::uint32_t>& ids);
  bool RotateFlip(win::RotateFlipType type);
  bool GetPalette(PaletteRecord& palette);
  bool SetPalette(PaletteRecord& palette);
  virtual bool IsValid() const { return GetHandle() != nullptr; }

 protected:
  win::GpImage* Image() const { return HandleAs<win::GpImage>(); }
  // The handle hook: keeps the image; with 0 while a replace is under way it
  // releases the image held (and whatever the class keeps with it).
  virtual void SetImageHandle(GdipHandle handle);
  // What a replace releases besides the image; bitmaps free their source
  // memory here.
  virtual void ReleaseImageCompanions() {}
  win::GpImage* ImageField() const { return image_; }

 private:
  void OnNativeHandle(GdipHandle handle) final { SetImageHandle(handle); }
  bool SaveToFileName(const std::u16string& fileName, std::string_view format,
                      const std::optional<EncoderParams>& params);
  std::vector<std::uint8_t> OpenGlPixelRows();

  win::GpImage* image_ = nullptr;  // the image as the hook last saw it
};

}  // namespace lumbrix
