#include "service/Rc4.h"

#include <utility>

namespace lumbrix {

Rc4::Rc4(std::string_view key) {
  // On a local box, with the key position stepped instead of taken modulo
  // the key length: the schedule runs twice per request of the service.
  std::array<std::uint8_t, 256> box;
  for (int i = 0; i < 256; ++i) box[i] = std::uint8_t(i);
  const auto* k = reinterpret_cast<const unsigned char*>(key.data());
  const std::size_t length = key.size();
  std::uint8_t j = 0;
  std::size_t at = 0;
  for (std::size_t i = 0; i < 256; ++i) {
    j = std::uint8_t(j + box[i] + k[at]);
    if (++at == length) at = 0;
    std::swap(box[i], box[j]);
  }
  box_ = box;
}

void Rc4::Apply(std::string& data) {
  // Work on local copies: the output bytes may alias any byte array, and
  // locals keep the compiler from reloading the state after every write.
  std::array<std::uint8_t, 256> box = box_;
  std::uint8_t a = a_, j = j_;
  for (char& byte : data) {
    a = std::uint8_t(a + 1);
    j = std::uint8_t(j + box[a]);
    std::swap(box[a], box[j]);
    byte = char(static_cast<unsigned char>(byte) ^ box[std::uint8_t(box[a] + box[j])]);
  }
  box_ = box;
  a_ = a;
  j_ = j;
}

}  // namespace lumbrix
