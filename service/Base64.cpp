/*
 * Encodes bytes as standard Base64 with '=' padding and decodes leniently. When decoding,
 * characters outside the alphabet are skipped, and decoding stops at an '=' that comes after at
 * least two values of a group. Two compile-time tables serve both directions: one maps a byte to
 * its 6-bit value (or -1), the other maps a 12-bit value to its two characters.
 */
#include "service/Base64.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace lumbrix {

namespace {
constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::int8_t kNotInAlphabet = -1;

constexpr std::array<std::int8_t, 256> MakeValueTable() {
  std::array<std::int8_t, 256> table{};
  table.fill(kNotInAlphabet);
  // The cast indexes by unsigned byte, so a char above 0x7F never gives a negative index.
  for (std::size_t i = 0; i < kAlphabet.size(); ++i) table[static_cast<unsigned char>(kAlphabet[i])] = std::int8_t(i);
  return table;
}
constexpr auto kValueOf = MakeValueTable();

// The two characters of every 12-bit value: half a group per look-up.
constexpr std::array<std::array<char, 2>, 4096> MakePairTable() {
  std::array<std::array<char, 2>, 4096> table{};
  for (std::size_t i = 0; i < table.size(); ++i) table[i] = {kAlphabet[i >> 6], kAlphabet[i & 63]};
  return table;
}
constexpr auto kPairOf = MakePairTable();
}  // namespace

std::string Base64Encode(std::string_view bytes) {
  const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t whole = bytes.size() / 3;
  const std::size_t rest = bytes.size() % 3;
  // The output is pre-filled with '=', so the padding needs no writes. For example, 5 bytes give
  // whole 1 and rest 2, so 8 characters, the last being '='.
  std::string out((whole + (rest ? 1 : 0)) * 4, '=');
  char* o = out.data();
  for (std::size_t g = 0; g < whole; ++g, in += 3, o += 4) {
    const std::uint32_t group = std::uint32_t(in[0]) << 16 | std::uint32_t(in[1]) << 8 | in[2];
    const auto& high = kPairOf[group >> 12];
    const auto& low = kPairOf[group & 4095];
    o[0] = high[0];
    o[1] = high[1];
    o[2] = low[0];
    o[3] = low[1];
  }
  if (rest) {
    // With rest 1, only two characters are written and "==" remains; with rest 2, three are
    // written and one '=' remains.
    const std::uint32_t group = std::uint32_t(in[0]) << 16 | (rest == 2 ? std::uint32_t(in[1]) << 8 : 0);
    o[0] = kAlphabet[group >> 18];
    o[1] = kAlphabet[(group >> 12) & 63];
    if (rest == 2) o[2] = kAlphabet[(group >> 6) & 63];
  }
  return out;
}

namespace {

template <typename Char>
std::string DecodeLeniently(std::basic_string_view<Char> text) {
  // Every 4 values yield 3 bytes and the leftover yields at most 2, so n*3/4 + 3 is always enough
  // room.
  std::string out(text.size() * 3 / 4 + 3, '\0');
  char* o = out.data();
  std::uint32_t values[4];
  std::size_t count = 0;
  const std::size_t n = text.size();
  std::size_t i = 0;
  // Only the low byte of each unit is looked up, so a UTF-16 unit is classed by its low 8 bits.
  auto valueOf = [&](std::size_t at) { return kValueOf[static_cast<unsigned char>(text[at] & 0xFF)]; };
  while (i < n) {
    // The common case first: four characters of the alphabet in a row.
    if (count == 0 && i + 4 <= n) {
      const std::int8_t a = valueOf(i), b = valueOf(i + 1), c = valueOf(i + 2), d = valueOf(i + 3);
      // Values are 0..63 or -1, so the OR is negative exactly when one of the four is outside the
      // alphabet.
      if ((a | b | c | d) >= 0) {
        const std::uint32_t group =
            std::uint32_t(a) << 18 | std::uint32_t(b) << 12 | std::uint32_t(c) << 6 | std::uint32_t(d);
        o[0] = char(group >> 16);
        o[1] = char(group >> 8);
        o[2] = char(group);
        o += 3;
        i += 4;
        continue;
      }
    }
    const auto ch = static_cast<unsigned char>(text[i++] & 0xFF);
    // An '=' seen with fewer than two values has table value -1 and is skipped like any other
    // stray character.
    if (ch == '=' && count >= 2) break;
    const std::int8_t value = kValueOf[ch];
    if (value == kNotInAlphabet) continue;
    values[count++] = std::uint32_t(value);
    if (count == 4) {
      const std::uint32_t group = values[0] << 18 | values[1] << 12 | values[2] << 6 | values[3];
      o[0] = char(group >> 16);
      o[1] = char(group >> 8);
      o[2] = char(group);
      o += 3;
      count = 0;
    }
  }
  // Two leftover values give one byte and three give two; a single leftover value yields nothing.
  if (count >= 2) *o++ = char((values[0] << 2) | (values[1] >> 4));
  if (count >= 3) *o++ = char(((values[1] & 15) << 4) | (values[2] >> 2));
  // Trims the output to the bytes actually written.
  out.resize(std::size_t(o - out.data()));
  return out;
}

}  // namespace

std::string AuthCodeBase64Decode(std::u16string_view text) { return DecodeLeniently(text); }
std::string AuthCodeBase64Decode(std::string_view text) { return DecodeLeniently(text); }

}  // namespace lumbrix
