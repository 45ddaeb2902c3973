#include "service/AuthCode.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <limits>
#include <optional>

#include "platform/kernel/Clock.h"
#include "platform/kernel/CodePage.h"
#include "script/ScriptHost.h"
#include "script/carried/CarriedScripts.h"
#include "service/Base64.h"
#include "service/Md5.h"
#include "service/Rc4.h"

namespace lumbrix::AuthCode {

namespace {

constexpr std::size_t kKeycLength = 4;
constexpr std::size_t kExpiryLength = 10;
constexpr std::size_t kCheckLength = 16;
constexpr std::size_t kFrameHeader = kExpiryLength + kCheckLength;

// The UTF-8 form the cipher script digests: surrogate pairs are combined,
// a lone surrogate is written as its own three bytes.
std::string ScriptUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c & 0x3FF) << 10) + (text[++i] & 0x3FF);
    }
    if (c < 0x80) {
      out.push_back(char(c));
    } else if (c < 0x800) {
      out.push_back(char(0xC0 | (c >> 6)));
      out.push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(char(0xE0 | (c >> 12)));
      out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(char(0x80 | (c & 0x3F)));
    } else {
      out.push_back(char(0xF0 | (c >> 18)));
      out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(char(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

bool IsAscii(std::string_view bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Bytes taken as the characters U+0000..U+00FF.
std::u16string CharactersOfBytes(std::string_view bytes) {
  std::u16string chars(bytes.size(), u'\0');
  std::transform(bytes.begin(), bytes.end(), chars.begin(),
                 [](char c) { return char16_t(static_cast<unsigned char>(c)); });
  return chars;
}

// ... in the script's UTF-8.
std::string ScriptUtf8OfBytes(std::string_view bytes) {
  return IsAscii(bytes) ? std::string(bytes) : ScriptUtf8(CharactersOfBytes(bytes));
}

std::string CryptKey(const DerivedKeys& keys, std::u16string_view keyc) {
  return keys.keya + Md5Hex(keys.keya + ScriptUtf8(keyc));
}

// The same for the key variation of an ENCODE, its bytes widened as char
// values are (a negative char becomes U+FF80..U+FFFF); an ASCII variation,
// as the clock gives, is digested as it is.
std::string CryptKeyOfVariation(const DerivedKeys& keys, std::string_view keyc) {
  if (!IsAscii(keyc)) return CryptKey(keys, std::u16string(keyc.begin(), keyc.end()));
  std::string seed;
  seed.reserve(keys.keya.size() + keyc.size());
  seed.append(keys.keya).append(keyc);
  std::string cryptKey;
  cryptKey.reserve(keys.keya.size() + 32);
  cryptKey.append(keys.keya).append(Md5Hex(seed));
  return cryptKey;
}

// The integrity check of a frame: the first 16 hex digits of md5(plain keyb).
std::string CheckOf(std::string_view plain, const DerivedKeys& keys) {
  std::string checked;
  checked.reserve(plain.size() + keys.keyb.size());
  checked.append(plain).append(keys.keyb);
  return Md5Hex(checked).substr(0, kCheckLength);
}

std::uint64_t UnixSeconds() {
  using namespace std::chrono;
  return std::uint64_t(duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
}

bool IsScriptSpace(char16_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0xA0 || c == 0x1680 || c == 0x180E ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000 ||
         c == 0xFEFF;
}

constexpr int kScriptExponentLimit = 10000000;

// A text read as a number by the script engine's own conversion, as the
// cipher script reads the expiry field: white space round it is dropped and
// an empty text reads 0; then a sign, "Infinity", or decimal digits with a
// fraction and an exponent, or a sign and an integer after "0x", "0o" or
// "0b". Anything else is NaN. A zero character ends the text. No value when
// the engine raises an error instead (an exponent past its limit).
std::optional<double> ScriptNumber(std::u16string_view text) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  while (!text.empty() && IsScriptSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsScriptSpace(text.back())) text.remove_suffix(1);
  if (text.empty()) return 0.0;
  std::size_t p = 0;
  auto at = [&](std::size_t i) { return i < text.size() ? text[i] : char16_t(0); };
  const bool negative = at(p) == u'-';
  if (at(p) == u'+' || at(p) == u'-') ++p;
  const auto sign = [&](double value) { return negative ? -value : value; };
  if (text.substr(p, 8) == u"Infinity" && at(p + 8) == 0) return sign(std::numeric_limits<double>::infinity());

  int radix = 10;
  if (at(p) == u'0') {
    const char16_t marker = char16_t(at(p + 1) | 0x20);
    radix = marker == u'x' ? 16 : marker == u'o' ? 8 : marker == u'b' ? 2 : 10;
    if (radix != 10) p += 2;
  }
  std::string whole, fraction;
  int fractionDigits = -1, exponentDigits = -1, exponent = 0;
  bool exponentNegative = false;
  for (;;) {
    const char16_t c = at(p++);
    int digit = 255;
    if (c >= u'0' && c <= u'9') {
      digit = c - u'0';
    } else if (c == u'.') {
      if (fractionDigits >= 0 || exponentDigits >= 0) return kNaN;
      fractionDigits = 0;
      continue;
    } else if (c == 0) {
      break;
    } else if (radix == 10 && exponentDigits < 0 && (c == u'e' || c == u'E')) {
      exponentNegative = at(p) == u'-';
      if (at(p) == u'-' || at(p) == u'+') ++p;
      exponentDigits = 0;
      continue;
    } else if (c >= u'a' && c <= u'z') {
      digit = c - u'a' + 10;
    } else if (c >= u'A' && c <= u'Z') {
      digit = c - u'A' + 10;
    }
    if (digit >= radix) return kNaN;
    if (exponentDigits >= 0) {
      exponent = exponent * 10 + digit;
      if (exponent > kScriptExponentLimit) return std::nullopt;
      ++exponentDigits;
    } else if (fractionDigits >= 0) {
      fraction.push_back(char(digit));
      ++fractionDigits;
    } else {
      whole.push_back(char(digit));
    }
  }
  const bool prefixed = radix != 10;
  if (whole.empty() && (fractionDigits == 0 || (fractionDigits > 0 && prefixed) || fractionDigits < 0)) return kNaN;
  if (!whole.empty() && fractionDigits == 0 && prefixed) return kNaN;
  if (exponentDigits == 0) return kNaN;

  if (prefixed) {
    double value = 0;
    for (char d : whole) value = value * radix + d;
    double scale = 1;
    for (char d : fraction) value += d * (scale /= radix);
    return sign(value);
  }
  std::string decimal;
  for (char d : whole) decimal.push_back(char('0' + d));
  decimal.push_back('.');
  for (char d : fraction) decimal.push_back(char('0' + d));
  decimal += "e" + std::string(exponentNegative ? "-" : "") + std::to_string(exponent);
  return sign(std::strtod(decimal.c_str(), nullptr));
}

std::string TenDigits(std::uint64_t value) {
  std::string digits = std::to_string(value);
  return std::string(digits.size() < kExpiryLength ? kExpiryLength - digits.size() : 0, '0') + digits;
}

std::string ClockKeyVariation() {
  win::FILETIME now;
  win::GetSystemTimeAsFileTime(&now);
  const std::uint64_t ticks = (std::uint64_t(now.dwHighDateTime) << 32) | now.dwLowDateTime;
  return Md5Hex(std::to_string(ticks)).substr(32 - kKeycLength);
}

// keyc and the unpadded Base64 of the enciphered "expiry check plain".
std::string SealFrame(std::string_view plain, std::string_view check, const DerivedKeys& keys, std::string_view keyc,
                      std::uint64_t expiresAt) {
  std::string frame;
  frame.reserve(kFrameHeader + plain.size());
  frame.append(TenDigits(expiresAt)).append(check).append(plain);
  Rc4(CryptKeyOfVariation(keys, keyc)).Apply(frame);
  std::string encoded = Base64Encode(frame);
  std::erase(encoded, '=');
  encoded.insert(0, keyc);
  return encoded;
}

}  // namespace

// The key is read as the script reads it: ANSI text, digested as UTF-8.
DerivedKeys DeriveKeys(std::string_view key) {
  const std::string k = Md5Hex(ScriptUtf8(win::WideFromMultiByte(win::CP_ACP, key)));
  return {Md5Hex(k.substr(0, 16)), Md5Hex(k.substr(16, 16))};
}

std::string EncodeFrame(std::string_view plain, std::string_view key, std::string_view keyc, std::uint64_t expiresAt) {
  return EncodeFrame(plain, DeriveKeys(key), keyc, expiresAt);
}

std::string EncodeFrame(std::string_view plain, const DerivedKeys& keys, std::string_view keyc,
                        std::uint64_t expiresAt) {
  return SealFrame(plain, CheckOf(plain, keys), keys, keyc, expiresAt);
}

PreparedPlain Prepare(std::string_view plain, const DerivedKeys& keys) {
  return {std::string(plain), CheckOf(plain, keys)};
}

std::string EncodeFrame(const PreparedPlain& prepared, const DerivedKeys& keys, std::string_view keyc,
                        std::uint64_t expiresAt) {
  return SealFrame(prepared.plain, prepared.check, keys, keyc, expiresAt);
}

std::string Encode(std::string_view plain, std::string_view key) {
  return EncodeFrame(plain, key, ClockKeyVariation(), 0);
}

std::string Encode(std::string_view plain, const DerivedKeys& keys) {
  return EncodeFrame(plain, keys, ClockKeyVariation(), 0);
}

std::string Encode(const PreparedPlain& prepared, const DerivedKeys& keys) {
  return EncodeFrame(prepared, keys, ClockKeyVariation(), 0);
}

std::string DecodeNative(std::string_view cipher, std::string_view key) {
  return DecodeNative(cipher, DeriveKeys(key));
}

std::string DecodeNative(std::string_view cipher, const DerivedKeys& keys) {
  // The script reads the cipher as UTF-16 converted from the ANSI text; an
  // ASCII text (every real cipher text) is the same read as bytes.
  std::u16string wide;
  std::u16string_view keyc;
  std::string frame;
  if (IsAscii(cipher)) {
    const std::string_view head = cipher.substr(0, kKeycLength);
    wide.assign(head.begin(), head.end());
    keyc = wide;
    frame = AuthCodeBase64Decode(cipher.substr(head.size()));
  } else {
    wide = win::WideFromMultiByte(win::CP_ACP, cipher);
    keyc = std::u16string_view(wide).substr(0, kKeycLength);
    frame = AuthCodeBase64Decode(std::u16string_view(wide).substr(keyc.size()));
  }
  Rc4(CryptKey(keys, keyc)).Apply(frame);

  if (frame.size() < kFrameHeader) return {};
  const auto expiry = ScriptNumber(CharactersOfBytes(std::string_view(frame).substr(0, kExpiryLength)));
  const bool fresh = expiry && (*expiry == 0 || *expiry - double(UnixSeconds()) > 0);
  if (!fresh) return {};
  const std::string_view plain = std::string_view(frame).substr(kFrameHeader);
  const std::string check = Md5Hex(ScriptUtf8OfBytes(plain) + keys.keyb).substr(0, kCheckLength);
  if (frame.compare(kExpiryLength, kCheckLength, check) != 0) return {};

  // The characters leave as ANSI text, as they leave the script host.
  return IsAscii(plain) ? std::string(plain) : win::MultiByteFromWide(win::CP_ACP, CharactersOfBytes(plain));
}

std::string Decode(std::string_view cipher, std::string_view key) {
  ScriptHost host;
  host.ExecuteStatement(kAuthCodeScript);
  return host.Run("uc_authcode", {std::string(cipher), "DECODE", std::string(key), "0"});
}

}  // namespace lumbrix::AuthCode
