// Encoders by format and the encoder-parameter records: how the image
// wrappers turn a format GUID text into an encoder and their parameter
// records into the platform's parameter block, and back.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdiplus/GdiPlus.h"

namespace lumbrix {

// The format GUID texts the library itself falls back on.
inline constexpr std::string_view kPngFormat = "{B96B3CAF-0728-11D3-9D7B-0000F81EF32E}";
inline constexpr std::string_view kBmpFormat = "{B96B3CAB-0728-11D3-9D7B-0000F81EF32E}";

struct EncoderParam {
  std::string Guid;  // the parameter category, as GUID text
  std::uint32_t NumberOfValues = 0;
  std::uint32_t Type = 0;  // an EncoderParameterValueType
  std::vector<std::uint8_t> Value;
};

struct EncoderParams {
  std::uint32_t Count = 0;
  std::vector<EncoderParam> Parameter;
};

// The class id text of the first encoder whose format id reads exactly
// `format` (case-sensitive), or empty text when none does.
std::string EncoderClsidText(std::string_view format);

// How many bytes `count` values of an EncoderParameterValueType take; 0 for
// a type the platform does not define.
std::size_t EncoderValueBytes(std::uint32_t type, std::uint32_t count);

// The platform's parameter block for a record: Count as the record says, and
// one entry per element of its list. The block has room for at least Count
// entries (missing ones are zero) and every value buffer holds at least the
// bytes its type and count promise, so the platform never reads past what
// the caller gave. Lives until the save call returns; moving it keeps the
// entries' pointers good, since the value buffers move along unchanged.
class NativeEncoderParams {
 public:
  explicit NativeEncoderParams(const EncoderParams& record);
  const win::EncoderParameters* Get() const { return reinterpret_cast<const win::EncoderParameters*>(block_.data()); }

 private:
  std::vector<std::vector<std::uint8_t>> values_;
  std::vector<std::uint64_t> block_;  // 8-byte aligned, as the entries' pointers need
};

// The record of a parameter block of `size` bytes that the platform filled
// (entries' values copied, sized by their type); entries that would lie past
// the block are left empty.
EncoderParams EncoderParamsFromNative(const win::EncoderParameters& block, std::size_t size);

}  // namespace lumbrix
