/*
 * Finds an image encoder's class id from the id of its image format. It also converts encoder
 * parameter lists in both directions between the program's records, which hold GUIDs as text and
 * values as byte vectors, and the platform's packed parameter block. NativeEncoderParams owns both
 * the block and the value bytes its entries point into, so it must outlive any native call that
 * reads the block.
 */
#include "graphics/GdipEncoders.h"

#include <algorithm>
#include <cstring>

#include "graphics/GdipConventions.h"

namespace lumbrix {

std::string EncoderClsidText(std::string_view format) {
  win::UINT count = 0;
  win::UINT size = 0;
  if (win::GdipGetImageEncodersSize(&count, &size) != win::Ok) return {};
  // Records hold pointers: keep the buffer aligned for them.
  std::vector<std::uint64_t> buffer((size + sizeof(std::uint64_t) - 1) / sizeof(std::uint64_t) + 1);
  auto* codecs = reinterpret_cast<win::ImageCodecInfo*>(buffer.data());
  if (win::GdipGetImageEncoders(count, size, codecs) != win::Ok) return {};
  for (win::UINT i = 0; i < count; ++i) {
    // Formats are compared in the text form GuidText produces. No match, or a failed query, gives
    // an empty string.
    if (GuidText(codecs[i].FormatID) == format) return GuidText(codecs[i].Clsid);
  }
  return {};
}

// Bytes per value depend on the type. A rational is two longs, so 8 bytes, and a rational range is
// four longs, so 16. Three shorts take 6 bytes. Unknown types give 0.
std::size_t EncoderValueBytes(std::uint32_t type, std::uint32_t count) {
  switch (type) {
    case win::EncoderParameterValueTypeByte:
    case win::EncoderParameterValueTypeASCII:
    case win::EncoderParameterValueTypeUndefined: return count;
    case win::EncoderParameterValueTypeShort: return std::size_t(count) * 2;
    case win::EncoderParameterValueTypeLong: return std::size_t(count) * 4;
    case win::EncoderParameterValueTypeRational:
    case win::EncoderParameterValueTypeLongRange: return std::size_t(count) * 8;
    case win::EncoderParameterValueTypeRationalRange: return std::size_t(count) * 16;
    default: return 0;
  }
}

NativeEncoderParams::NativeEncoderParams(const EncoderParams& record) {
  // The block has room for every entry in the list even when Count claims fewer. It is zeroed, so
  // entries past the list stay empty.
  const std::size_t entries = std::max<std::size_t>(record.Count, record.Parameter.size());
  const std::size_t bytes = offsetof(win::EncoderParameters, Parameter) + entries * sizeof(win::EncoderParameter);
  block_.assign((bytes + sizeof(std::uint64_t) - 1) / sizeof(std::uint64_t) + 1, 0);
  auto* block = reinterpret_cast<win::EncoderParameters*>(block_.data());
  block->Count = record.Count;
  values_.reserve(record.Parameter.size());
  for (std::size_t i = 0; i < record.Parameter.size(); ++i) {
    const EncoderParam& param = record.Parameter[i];
    std::vector<std::uint8_t>& value = values_.emplace_back(param.Value);
    // Values shorter than their type and count call for are padded with zeros, so all the bytes
    // those require are present.
    value.resize(std::max(value.size(), EncoderValueBytes(param.Type, param.NumberOfValues)));
    win::EncoderParameter& entry = block->Parameter[i];
    entry.Guid = GuidFromText(param.Guid);
    entry.NumberOfValues = param.NumberOfValues;
    entry.Type = param.Type;
    entry.Value = value.empty() ? nullptr : value.data();
  }
}

EncoderParams EncoderParamsFromNative(const win::EncoderParameters& block, std::size_t size) {
  EncoderParams record;
  record.Count = block.Count;
  record.Parameter.resize(block.Count);
  // Only entries that fit in size bytes are read: with room for two and a Count of 5, three
  // entries stay default.
  const std::size_t room =
      (size - std::min(size, offsetof(win::EncoderParameters, Parameter))) / sizeof(win::EncoderParameter);
  const win::EncoderParameter* entries = block.Parameter;
  for (std::size_t i = 0; i < std::min<std::size_t>(block.Count, room); ++i) {
    const win::EncoderParameter& entry = entries[i];
    EncoderParam& param = record.Parameter[i];
    param.Guid = GuidText(entry.Guid);
    param.NumberOfValues = entry.NumberOfValues;
    param.Type = entry.Type;
    if (entry.Value != nullptr) {
      const auto* first = static_cast<const std::uint8_t*>(entry.Value);
      param.Value.assign(first, first + EncoderValueBytes(entry.Type, entry.NumberOfValues));
    }
  }
  return record;
}

}  // namespace lumbrix
