// GdipImage: frames, property items and palettes.
#include <algorithm>
#include <cstring>

#include "graphics/GdipImage.h"

namespace lumbrix {

namespace {

// Buffers the platform fills with records that hold pointers.
std::vector<std::uint64_t> AlignedBuffer(std::size_t bytes) {
  // Rounds down to whole 8-byte words and adds one, so the buffer is 8-byte aligned for the
  // pointer inside PropertyItem and holds at least `bytes`. For example, 20 bytes give 3 words (24
  // bytes), and 24 bytes give 4 words (32 bytes).
  return std::vector<std::uint64_t>(bytes / sizeof(std::uint64_t) + 1);
}

}  // namespace

std::uint32_t GdipImage::GetFrameCount(std::string_view dimension) {
  const win::GUID guid = GuidFromText(dimension);
  win::UINT count = 0;
  // A failed call answers 0, the same as no frames; only LastStatus tells the two apart.
  return RecordStatus(win::GdipImageGetFrameCount(Image(), &guid, &count)) ? count : 0;
}

bool GdipImage::GetFrameDimensionsList(std::vector<std::string>& dimensions) {
  win::UINT count = 0;
  if (!RecordStatus(win::GdipImageGetFrameDimensionsCount(Image(), &count))) return false;
  std::vector<win::GUID> guids(count);
  const bool ok = RecordStatus(win::GdipImageGetFrameDimensionsList(Image(), guids.data(), count));
  // The list is refilled from the buffer even when the read failed; only the return value says
  // whether the entries are the image's dimensions.
  dimensions.clear();
  for (const win::GUID& guid : guids) dimensions.push_back(GuidText(guid));
  return ok;
}

bool GdipImage::SelectActiveFrame(std::string_view dimension, std::uint32_t index) {
  const win::GUID guid = GuidFromText(dimension);
  return RecordStatus(win::GdipImageSelectActiveFrame(Image(), &guid, index));
}

bool GdipImage::GetFrameDelays(std::vector<std::uint32_t>& delays) {
  PropertyRecord item;
  if (!GetPropertyItem(win::PropertyTagFrameDelay, item)) return false;
  // The delay value is an array of 32-bit numbers, so Length 40 gives 10 delays. The copy never
  // exceeds Value's size, so a short Value leaves the trailing delays at 0.
  delays.assign(item.Length / 4, 0);
  std::memcpy(delays.data(), item.Value.data(), std::min<std::size_t>(delays.size() * 4, item.Value.size()));
  return true;
}

bool GdipImage::GetPropertyItem(std::uint32_t id, PropertyRecord& item) {
  win::UINT size = 0;
  if (!RecordStatus(win::GdipGetPropertyItemSize(Image(), id, &size))) return false;
  // A reported size of 0 still yields a one-word buffer, so `native` can be read below.
  std::vector<std::uint64_t> buffer = AlignedBuffer(size);
  auto* native = reinterpret_cast<win::PropertyItem*>(buffer.data());
  const bool ok = RecordStatus(win::GdipGetPropertyItem(Image(), id, size, native));
  // The header is copied even when GdipGetPropertyItem failed; only the return value says whether
  // it is meaningful.
  item.Id = native->id;
  item.Length = native->length;
  item.Type = native->type;
  // The value lies inside the buffer, right after the item header; never
  // copy more than the buffer holds.
  const auto* first = static_cast<const std::uint8_t*>(native->value);
  const auto* end = reinterpret_cast<const std::uint8_t*>(buffer.data()) + size;
  // Only a value pointer within [buffer, buffer + size] is copied from; null or any other pointer
  // gives an empty Value. For example, with size 28, a value at offset 16 and length 20, end -
  // first is 12, so 12 bytes are copied.
  const bool inside = first != nullptr && first >= reinterpret_cast<const std::uint8_t*>(buffer.data()) && first <= end;
  item.Value.assign(first, inside ? first + std::min<std::ptrdiff_t>(native->length, end - first) : first);
  return ok;
}

bool GdipImage::SetPropertyItem(PropertyRecord& item) {
  // The platform reads Length bytes: give it at least that many.
  std::vector<std::uint8_t> value = item.Value;
  // A Value shorter than Length is padded with zeros; a longer one is passed whole, but the
  // platform is told only Length.
  value.resize(std::max<std::size_t>(value.size(), item.Length));
  win::PropertyItem native{};
  native.id = item.Id;
  native.length = item.Length;
  native.type = win::WORD(item.Type);
  native.value = value.empty() ? nullptr : value.data();
  const bool ok = RecordStatus(win::GdipSetPropertyItem(Image(), &native));
  item.Id = native.id;
  item.Length = native.length;
  // Type comes back through the 16-bit native field, so a Type of 0x10002 returns as 2.
  item.Type = native.type;
  return ok;
}

bool GdipImage::RemovePropertyItem(std::uint32_t id) { return RecordStatus(win::GdipRemovePropertyItem(Image(), id)); }

std::uint32_t GdipImage::GetPropertyIdList(std::vector<std::uint32_t>& ids) {
  win::UINT count = 0;
  if (!RecordStatus(win::GdipGetPropertyCount(Image(), &count))) return 0;
  // If the id-list read fails, ids holds count zeros and count is still returned; LastStatus shows
  // the failure.
  ids.assign(count, 0);
  RecordStatus(win::GdipGetPropertyIdList(Image(), count, ids.data()));
  return count;
}

bool GdipImage::GetPalette(PaletteRecord& palette) {
  win::INT size = 0;
  if (!RecordStatus(win::GdipGetImagePaletteSize(Image(), &size))) return false;
  // At least two words are kept for Flags and Count even when the platform reports less or a
  // negative size; the native call is still told the reported size.
  const std::size_t bytes = std::max<std::size_t>(std::size_t(std::max(size, 0)), 2 * sizeof(std::uint32_t));
  std::vector<std::uint32_t> words(bytes / sizeof(std::uint32_t), 0);
  if (!RecordStatus(win::GdipGetImagePalette(Image(), reinterpret_cast<win::ColorPalette*>(words.data()), size)))
    return false;
  palette.Flags = words[0];
  palette.Count = words[1];
  palette.Entries.assign(palette.Count, 0);
  // The copy is bounded by the buffer. For example, a 16-byte buffer holds 4 words, so a Count of
  // 5 copies 2 entries and leaves 3 zeros.
  std::copy_n(words.begin() + 2, std::min<std::size_t>(palette.Count, words.size() - 2), palette.Entries.begin());
  return true;
}

bool GdipImage::SetPalette(PaletteRecord& palette) {
  NativePalette native(palette);
  const bool ok = RecordStatus(win::GdipSetImagePalette(Image(), native.Get()));
  native.CopyTo(palette);
  return ok;
}

}  // namespace lumbrix
