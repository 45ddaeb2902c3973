#include "service/Rc4.h"

#include <algorithm>
#include <cstring>

namespace lumbrix {

Rc4::Rc4(std::string_view key) {
  // On a local box, with the key laid out over all 256 positions first
  // instead of stepped and wrapped at each one: the schedule runs twice per
  // request of the service.
  std::array<std::uint32_t, 256> box;
  for (std::uint32_t i = 0; i < 256; ++i) box[i] = i;
  std::array<std::uint8_t, 256> keyBytes{};
  for (std::size_t at = 0; !key.empty() && at < keyBytes.size(); at += key.size())
    std::memcpy(keyBytes.data() + at, key.data(), std::min(key.size(), keyBytes.size() - at));
  std::uint32_t j = 0;
  for (std::size_t i = 0; i < 256; ++i) {
    const std::uint32_t x = box[i];
    j = (j + x + keyBytes[i]) & 0xFF;
    box[i] = box[j];
    box[j] = x;
  }
  box_ = box;
}

void Rc4::Apply(std::string& data) {
  // Work on local copies: the output bytes may alias any byte array, and
  // locals keep the compiler from reloading the state after every write.
  std::array<std::uint32_t, 256> box = box_;
  std::uint32_t a = a_, j = j_;
  for (char& byte : data) {
    a = (a + 1) & 0xFF;
    const std::uint32_t x = box[a];
    j = (j + x) & 0xFF;
    const std::uint32_t y = box[j];
    box[a] = y;
    box[j] = x;
    byte = char(static_cast<unsigned char>(byte) ^ box[(x + y) & 0xFF]);
  }
  box_ = box;
  a_ = a;
  j_ = j;
}

}  // namespace lumbrix
