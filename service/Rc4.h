// The RC4 stream cipher: its key schedule and output step as published.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace lumbrix {

class Rc4 {
 public:
  // `key` must not be empty; its bytes are used cyclically.
  explicit Rc4(std::string_view key);
  // XORs `data` with the next bytes of the keystream.
  void Apply(std::string& data);

 private:
  // Word-sized entries: byte-sized ones cost the processor a partial store
  // and reload at every swap, which the schedule and the stream are made of.
  std::array<std::uint32_t, 256> box_{};
  std::uint32_t a_ = 0;
  std::uint32_t j_ = 0;
};

}  // namespace lumbrix
