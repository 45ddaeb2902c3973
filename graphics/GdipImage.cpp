/*
 * Wraps a platform image: saving to a file, a memory block or bytes, reading pixel rows, and
 * querying properties. An encoder is chosen from a format GUID text, with PNG when the text is
 * empty. Optional encoder parameters become a NativeEncoderParams that lives until the save call
 * returns, or a null block when absent. Pixel rows come from a BMP encoding with the headers cut
 * off, and for OpenGL mode red and blue are swapped. Each getter records the status and answers
 * zero or empty when the call fails.
 */
#include "graphics/GdipImage.h"

#include <utility>

#include "graphics/GdipCanvas.h"
#include "graphics/HGlobalStream.h"

namespace lumbrix {

namespace {

// The BMP file and information headers ahead of the pixel rows.
constexpr std::size_t kBmpHeaderBytes = 54;

win::CLSID EncoderFor(std::string_view format) {
  return GuidFromText(EncoderClsidText(format.empty() ? kPngFormat : format));
}

// The parameter block to pass, or none; lives as long as the optional.
std::optional<NativeEncoderParams> NativeBlock(const std::optional<EncoderParams>& params) {
  // No record means the save gets a null block pointer, unlike an empty record, which gives a
  // block with Count 0.
  if (!params) return std::nullopt;
  return NativeEncoderParams(*params);
}

const win::EncoderParameters* BlockOrNone(const std::optional<NativeEncoderParams>& block) {
  return block ? block->Get() : nullptr;
}

// Encodes `image` into a fresh memory block and returns the block's bytes
// (empty when the save failed); the status is recorded.
std::vector<std::uint8_t> Encode(win::GpImage* image, std::string_view format,
                                 const std::optional<EncoderParams>& params) {
  const win::CLSID encoder = EncoderFor(format);
  // The block lives in this frame until after the save call, as its entries' pointers require.
  const std::optional<NativeEncoderParams> block = NativeBlock(params);
  HGlobalStream stream;
  // The stream is loaded with no bytes, so ToBytes reads back only what the encoder writes.
  stream.LoadFromBytes({});
  // A save that failed part-way may have written some bytes: never hand
  // those out as a picture.
  if (!RecordStatus(win::GdipSaveImageToStream(image, stream.GetStream(), &encoder, BlockOrNone(block)))) return {};
  std::vector<std::uint8_t> bytes = stream.ToBytes();
  stream.Release();
  return bytes;
}

// The pixel rows of `image` as BMP stores them: bottom-up, padded to 4 bytes.
std::vector<std::uint8_t> BmpPixelRows(win::GpImage* image) {
  // Encodes with an empty parameter record rather than none. For example, a 2x2 24-bit image has
  // 6-byte rows padded to 8, so the file is 54 + 16 = 70 bytes and 16 are returned.
  std::vector<std::uint8_t> bytes = Encode(image, kBmpFormat, EncoderParams{});
  // A failed encode gives no bytes. A file no longer than the headers has no pixel rows to return.
  if (bytes.size() <= kBmpHeaderBytes) return {};
  bytes.erase(bytes.begin(), bytes.begin() + kBmpHeaderBytes);
  return bytes;
}

}  // namespace

void GdipImage::SetImageHandle(GdipHandle handle) {
  // Only a detach (a null handle) that ConsumeReleaseOnDetach approves disposes the held image and
  // its companions. Any other call just overwrites the pointer.
  if (handle == nullptr && ConsumeReleaseOnDetach()) {
    ReleaseImageCompanions();
    // std::exchange clears image_ before the dispose call receives the old pointer.
    if (image_ != nullptr) win::GdipDisposeImage(std::exchange(image_, nullptr));
  }
  image_ = static_cast<win::GpImage*>(handle);
}

bool GdipImage::Clone(GdipImage& target) {
  win::GpImage* clone = nullptr;
  const win::GpStatus status = win::GdipCloneImage(Image(), &clone);
  return ReplaceWith(target, status, clone);
}

bool GdipImage::SaveToFile(std::string_view fileName, std::string_view format,
                           const std::optional<EncoderParams>& params) {
  return SaveToFileName(WideFromAnsi(fileName), format, params);
}

bool GdipImage::SaveToFileW(const std::u16string& fileName, std::string_view format,
                            const std::optional<EncoderParams>& params) {
  return SaveToFileName(fileName, format, params);
}

bool GdipImage::SaveToFileName(const std::u16string& fileName, std::string_view format,
                               const std::optional<EncoderParams>& params) {
  const win::CLSID encoder = EncoderFor(format);
  const std::optional<NativeEncoderParams> block = NativeBlock(params);
  return RecordStatus(win::GdipSaveImageToFile(Image(), fileName.c_str(), &encoder, BlockOrNone(block)));
}

std::vector<std::uint8_t> GdipImage::GetPixelBytes(std::string_view mode) {
  // An empty mode gives the rows in BMP byte order. A mode other than "OpenGL" gives no bytes.
  if (mode.empty()) return BmpPixelRows(Image());
  if (mode == "OpenGL") return OpenGlPixelRows();
  return {};
}

std::vector<std::uint8_t> GdipImage::OpenGlPixelRows() {
  const std::uint32_t format = GetPixelFormat();
  // The 24- and 48-bit RGB formats are encoded directly, then swapped into red-first order.
  if (format == std::uint32_t(win::PixelFormat24bppRGB) || format == std::uint32_t(win::PixelFormat48bppRGB)) {
    std::vector<std::uint8_t> rows = BmpPixelRows(Image());
    SwapRedBlue(rows);
    return rows;
  }
  // Any other format is first drawn onto a temporary 48-bit RGB canvas; the
  // image stays with this wrapper.
  const auto width = static_cast<std::int32_t>(GetWidth());
  const auto height = static_cast<std::int32_t>(GetHeight());
  GdipCanvas plain;
  if (!plain.Create(width, height, win::PixelFormat48bppRGB)) {
    // The platform offers no 48-bit bitmaps; BMP stores 24 bits of either,
    // so a 24-bit canvas gives the same bytes.
    if (LastStatus() != win::NotImplemented || !plain.Create(width, height, win::PixelFormat24bppRGB)) return {};
  }
  // Draws the whole image at its own pixel size, so the canvas rows line up with the image's.
  if (!plain.DrawImageRect(*this, 0, 0, float(width), float(height), win::UnitPixel)) return {};
  std::vector<std::uint8_t> rows = BmpPixelRows(plain.HandleAs<win::GpImage>());
  SwapRedBlue(rows);
  return rows;
}

void GdipImage::SwapRedBlue(std::span<std::uint8_t> bytes) {
  // Swaps the first and third byte of each 3-byte group from the start of the span. A trailing 1
  // or 2 bytes are left as they are: with 7 bytes, the groups at 0 and 3 swap and byte 6 stays.
  for (std::size_t i = 0; i + 3 <= bytes.size(); i += 3) std::swap(bytes[i], bytes[i + 2]);
}

std::vector<std::uint8_t> GdipImage::SaveToBytes(std::string_view format, const std::optional<EncoderParams>& params) {
  return Encode(Image(), format, params);
}

bool GdipImage::SaveAdd(const EncoderParams& params) {
  // Here a block is always passed, built from the given record even when it is empty.
  const NativeEncoderParams block(params);
  return RecordStatus(win::GdipSaveAdd(Image(), block.Get()));
}

bool GdipImage::SaveAddImage(const GdipImage& image, const EncoderParams& params) {
  const NativeEncoderParams block(params);
  return RecordStatus(win::GdipSaveAddImage(Image(), image.Image(), block.Get()));
}

bool GdipImage::GetEncoderParameterList(std::string_view format, EncoderParams& params) {
  const win::CLSID encoder = GuidFromText(EncoderClsidText(format));
  win::UINT size = 0;
  if (!RecordStatus(win::GdipGetEncoderParameterListSize(Image(), &encoder, &size))) return false;
  // Rounds the size down to 8-byte words and adds one, so the buffer is never shorter than `size`.
  // For example, 20 bytes become 3 words, 24 bytes.
  std::vector<std::uint64_t> buffer(size / sizeof(std::uint64_t) + 1);  // aligned for the entries' pointers
  auto* block = reinterpret_cast<win::EncoderParameters*>(buffer.data());
  if (!RecordStatus(win::GdipGetEncoderParameterList(Image(), &encoder, size, block))) return false;
  // Passing `size` lets the conversion leave empty any entries that would lie past the block.
  params = EncoderParamsFromNative(*block, size);
  return true;
}

std::string GdipImage::GetRawFormat() {
  win::GUID format{};
  if (!RecordStatus(win::GdipGetImageRawFormat(Image(), &format))) return {};
  return GuidText(format);
}

RectF GdipImage::GetBounds(win::GpUnit& unit) {
  win::GpRectF bounds{};
  // `unit` is written by the platform call. On failure the answer is a default RectF.
  if (!RecordStatus(win::GdipGetImageBounds(Image(), &bounds, &unit))) return {};
  return {bounds.X, bounds.Y, bounds.Width, bounds.Height};
}

SizeF GdipImage::GetDimension() {
  win::REAL width = 0;
  win::REAL height = 0;
  if (!RecordStatus(win::GdipGetImageDimension(Image(), &width, &height))) return {};
  return {width, height};
}

std::uint32_t GdipImage::GetType() {
  win::ImageType type = win::ImageTypeUnknown;
  // A failed call answers 0 instead of the type the platform wrote.
  return RecordStatus(win::GdipGetImageType(Image(), &type)) ? std::uint32_t(type) : 0;
}

std::uint32_t GdipImage::GetWidth() {
  win::UINT width = 0;
  return RecordStatus(win::GdipGetImageWidth(Image(), &width)) ? width : 0;
}

std::uint32_t GdipImage::GetHeight() {
  win::UINT height = 0;
  return RecordStatus(win::GdipGetImageHeight(Image(), &height)) ? height : 0;
}

float GdipImage::GetHorizontalResolution() {
  win::REAL dpi = 0;
  return RecordStatus(win::GdipGetImageHorizontalResolution(Image(), &dpi)) ? dpi : 0;
}

float GdipImage::GetVerticalResolution() {
  win::REAL dpi = 0;
  return RecordStatus(win::GdipGetImageVerticalResolution(Image(), &dpi)) ? dpi : 0;
}

std::uint32_t GdipImage::GetFlags() {
  win::UINT flags = 0;
  return RecordStatus(win::GdipGetImageFlags(Image(), &flags)) ? flags : 0;
}

std::uint32_t GdipImage::GetPixelFormat() {
  win::PixelFormat format = 0;
  return RecordStatus(win::GdipGetImagePixelFormat(Image(), &format)) ? std::uint32_t(format) : 0;
}

bool GdipImage::GetThumbnail(std::uint32_t width, std::uint32_t height, GdipImage& target) {
  win::GpImage* thumbnail = nullptr;
  const win::GpStatus status =
      win::GdipGetImageThumbnail(Image(), win::UINT(width), win::UINT(height), &thumbnail, nullptr, nullptr);
  return ReplaceWith(target, status, thumbnail);
}

bool GdipImage::RotateFlip(win::RotateFlipType type) { return RecordStatus(win::GdipImageRotateFlip(Image(), type)); }

}  // namespace lumbrix
