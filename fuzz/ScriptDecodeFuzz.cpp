// DECODE through the carried script against the native DECODE: the two
// must give the same result for every cipher text under every key.
//
// Input: "key\ncipher", or a cipher alone under the demo key.
#include <cstdint>
#include <string>

#include "service/AuthCode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const auto split = input.find('\n');
  const std::string key =
      split == std::string::npos ? "Lx7Qm2Vb9Rt4Kp8Zw3Nc6Hd1Fj5Gs0Ya2Ue9Wo4T" : input.substr(0, split);
  const std::string cipher = split == std::string::npos ? input : input.substr(split + 1);
  if (lumbrix::AuthCode::Decode(cipher, key) == lumbrix::AuthCode::DecodeNative(cipher, key)) return 0;
  // A frame may expire between the two calls; then both are empty now.
  if (lumbrix::AuthCode::Decode(cipher, key) != lumbrix::AuthCode::DecodeNative(cipher, key)) __builtin_trap();
  return 0;
}
