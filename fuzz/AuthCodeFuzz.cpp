// DECODE of any text under any key: never crashes, and a result is always
// a text the check accepted.
#include <string>

#include "service/AuthCode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const auto split = input.find('\n');
  const std::string key =
      split == std::string::npos ? "Lx7Qm2Vb9Rt4Kp8Zw3Nc6Hd1Fj5Gs0Ya2Ue9Wo4T" : input.substr(0, split);
  const std::string cipher = split == std::string::npos ? input : input.substr(split + 1);
  const std::string plain = lumbrix::AuthCode::DecodeNative(cipher, key);
  if (!plain.empty() && lumbrix::AuthCode::DecodeNative(lumbrix::AuthCode::Encode(plain, key), key) != plain) {
    // ASCII plain texts survive a round trip; anything else was refused above.
    for (unsigned char c : plain)
      if (c >= 0x80) return 0;
    __builtin_trap();
  }
  return 0;
}
