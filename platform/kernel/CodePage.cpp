/*
 * Converts between UTF-16 and narrow text in the two code pages accepted here: GBK (also reached
 * through CP_ACP) and UTF-8. Both entry points check their arguments, resolve the code page, and
 * copy pure-ASCII text straight into the caller's buffer. Other text goes to the hand-written
 * UTF-8 coder or to a per-thread pair of iconv descriptors for GBK, and the whole result is built
 * in a string before Deliver copies it out. Invalid input is replaced and flagged, and the flag
 * makes the call fail only when the caller's flags ask for it.
 */
#include "platform/kernel/CodePage.h"

#include <iconv.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>

#include "platform/kernel/MainThread.h"

namespace win {

namespace {

// The wide side is handed to iconv as "UTF-16LE" and read back as char16_t units, and the two
// match only on a little-endian host.
static_assert(std::endian::native == std::endian::little, "UTF-16LE is the host order");

constexpr char16_t kReplacement = 0xFFFD;  // what invalid UTF-8 becomes
constexpr char16_t kDbcsDefault = u'?';    // what an invalid GBK sequence becomes

// Any page other than these gives no value, and both entry points turn that into
// ERROR_INVALID_PARAMETER.
std::optional<UINT> Resolve(UINT codePage) {
  if (codePage == CP_ACP) return CP_GBK;
  if (codePage == CP_GBK || codePage == CP_UTF8) return codePage;
  return std::nullopt;
}

// One pair of iconv descriptors per thread, opened on first use.
class GbkConverter {
 public:
  GbkConverter() : toWide_(iconv_open("UTF-16LE", "CP936")), toNarrow_(iconv_open("CP936", "UTF-16LE")) {}
  ~GbkConverter() {
    if (toWide_ != kInvalid) iconv_close(toWide_);
    if (toNarrow_ != kInvalid) iconv_close(toNarrow_);
  }
  GbkConverter(const GbkConverter&) = delete;
  GbkConverter& operator=(const GbkConverter&) = delete;

  static GbkConverter& ForThisThread() {
    // The main thread's converter is never destroyed: texts are still
    // converted in exit handlers. Other threads free theirs when they end.
    thread_local std::unique_ptr<GbkConverter> owned;
    // The raw pointer is the cache each call checks; on other threads it points into `owned`,
    // whose thread_local destructor frees the converter when the thread ends.
    thread_local GbkConverter* converter = nullptr;
    if (!converter) {
      if (kernel::IsMainThread()) {
        converter = new GbkConverter();
      } else {
        owned = std::make_unique<GbkConverter>();
        converter = owned.get();
      }
    }
    return *converter;
  }

  // Decodes all of `in`; an invalid or cut-off sequence gives one default
  // character for its lead byte and decoding goes on after it.
  std::u16string Decode(std::string_view in, bool& invalid) const {
    std::u16string out;
    out.reserve(in.size());
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    // Resetting the descriptor first drops any shift state left over from an earlier call on this
    // thread.
    iconv(toWide_, nullptr, nullptr, nullptr, nullptr);
    char16_t buffer[512];
    while (srcLeft > 0) {
      char* dst = reinterpret_cast<char*>(buffer);
      size_t dstLeft = sizeof buffer;
      // iconv converts as much as fits and advances src and dst; an output-full stop (E2BIG) just
      // loops with the buffer emptied, while any other stop means the bytes at src could not be
      // decoded or were cut off at the end.
      const size_t rc = iconv(toWide_, &src, &srcLeft, &dst, &dstLeft);
      // What converted before the stop is kept, counted in UTF-16 units from how far dst moved.
      out.append(buffer, (sizeof buffer - dstLeft) / sizeof(char16_t));
      if (rc == static_cast<size_t>(-1) && errno != E2BIG) {
        invalid = true;
        out.push_back(kDbcsDefault);
        // Only the lead byte is skipped, so a lead byte followed by an ASCII letter gives '?' and
        // then the letter.
        ++src;
        --srcLeft;
        iconv(toWide_, nullptr, nullptr, nullptr, nullptr);
      }
    }
    return out;
  }

  // Encodes all of `in`; an unmappable character (or a lone surrogate)
  // becomes `defaultChar`.
  std::string Encode(std::u16string_view in, char defaultChar, bool& usedDefault) const {
    std::string out;
    out.reserve(in.size() * 2);
    char* src = reinterpret_cast<char*>(const_cast<char16_t*>(in.data()));
    size_t srcLeft = in.size() * sizeof(char16_t);
    iconv(toNarrow_, nullptr, nullptr, nullptr, nullptr);
    char buffer[1024];
    while (srcLeft > 0) {
      char* dst = buffer;
      size_t dstLeft = sizeof buffer;
      const size_t rc = iconv(toNarrow_, &src, &srcLeft, &dst, &dstLeft);
      out.append(buffer, sizeof buffer - dstLeft);
      if (rc == static_cast<size_t>(-1) && errno != E2BIG) {
        usedDefault = true;
        out.push_back(defaultChar);
        // At an unmappable point src sits on the offending unit; a valid high-low surrogate pair
        // is skipped as one character (four bytes) and gives one default, while a lone surrogate
        // is skipped as two bytes; the min keeps the skip from passing the end.
        const char16_t unit = *reinterpret_cast<const char16_t*>(src);
        const bool pair = unit >= 0xD800 && unit <= 0xDBFF && srcLeft >= 4 &&
                          (reinterpret_cast<const char16_t*>(src)[1] & 0xFC00) == 0xDC00;
        const size_t skip = (pair ? 2 : 1) * sizeof(char16_t);
        src += std::min(skip, srcLeft);
        srcLeft -= std::min(skip, srcLeft);
        iconv(toNarrow_, nullptr, nullptr, nullptr, nullptr);
      }
    }
    return out;
  }

  // iconv_open gives (iconv_t)-1 when the system lacks the conversion, and the GBK paths then fail
  // with ERROR_INVALID_PARAMETER.
  bool Usable() const { return toWide_ != kInvalid && toNarrow_ != kInvalid; }

 private:
  static inline const iconv_t kInvalid = reinterpret_cast<iconv_t>(-1);
  iconv_t toWide_;
  iconv_t toNarrow_;
};

// UTF-8 is decoded here rather than by iconv so that each ill-formed byte
// becomes exactly one U+FFFD, as the platform does.
std::u16string DecodeUtf8(std::string_view in, bool& invalid) {
  std::u16string out;
  out.reserve(in.size());
  const auto* p = reinterpret_cast<const unsigned char*>(in.data());
  const size_t n = in.size();
  size_t i = 0;
  while (i < n) {
    const unsigned char b = p[i];
    if (b < 0x80) {
      out.push_back(b);
      ++i;
      continue;
    }
    // The lead byte fixes the length, the payload bits and the smallest code point that length may
    // carry; 0x80 to 0xC1 and 0xF5 to 0xFF leave length 0 and are rejected.
    int length = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if (b >= 0xC2 && b <= 0xDF) {
      length = 2;
      cp = b & 0x1F;
      minimum = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
      length = 3;
      cp = b & 0x0F;
      minimum = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
      length = 4;
      cp = b & 0x07;
      minimum = 0x10000;
    }
    // Example: E4 B8 AD gives 0x04, then 0x138, then 0x4E2D, which is at least 0x800, so one unit
    // U+4E2D comes out and i moves on by 3.
    bool ok = length > 0 && i + length <= n;
    for (int k = 1; ok && k < length; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) ok = false;
      else cp = (cp << 6) | (p[i + k] & 0x3F);
    }
    // Rejects overlong forms (E0 80 80 gives 0, under 0x800), values past U+10FFFF and encoded
    // surrogates.
    if (ok && (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
    if (!ok) {
      invalid = true;
      out.push_back(kReplacement);
      // Only the lead byte is consumed, so each continuation byte of a broken sequence is seen
      // again and becomes its own U+FFFD; output never exceeds one unit per input byte.
      ++i;
      continue;
    }
    // A supplementary code point splits into a surrogate pair: U+1F600 less 0x10000 is 0xF600,
    // giving 0xD800+0x3D = 0xD83D and 0xDC00+0x200 = 0xDE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i += length;
  }
  return out;
}

std::string EncodeUtf8(std::u16string_view in, bool& invalid) {
  std::string out;
  out.reserve(in.size() * 3);
  for (size_t i = 0; i < in.size(); ++i) {
    char32_t cp = in[i];
    // A high surrogate followed by a low one is joined back into one code point, so D83D DE00
    // gives U+1F600; any other surrogate is lone and is written as U+FFFD with the invalid flag
    // set.
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < in.size() && (in[i + 1] & 0xFC00) == 0xDC00) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (in[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      invalid = true;
      cp = kReplacement;
    }
    // Example: U+4E2D takes the three-byte branch and comes out as E4 B8 AD.
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

// Every code page here is a superset of ASCII, and most texts are ASCII:
// those are widened or narrowed directly.
bool IsAscii(std::string_view in) {
  for (char c : in)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

bool IsAscii(std::u16string_view in) {
  for (char16_t c : in)
    if (c >= 0x80) return false;
  return true;
}

// Copies a converted text into the caller's buffer under the platform's
// size conventions.
template <typename Char>
int Deliver(const std::basic_string<Char>& converted, Char* target, int targetLength) {
  // A zero-size buffer asks for the size and gets it with nothing written; an empty result there
  // reads as failure, 0 with ERROR_INVALID_PARAMETER.
  if (targetLength == 0) {
    if (converted.empty()) SetLastError(ERROR_INVALID_PARAMETER);
    return static_cast<int>(converted.size());
  }
  // A buffer that is too small gets nothing written, not a cut-off prefix.
  if (converted.size() > static_cast<size_t>(targetLength)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(target, converted.data(), converted.size() * sizeof(Char));
  return static_cast<int>(converted.size());
}

// ASCII goes straight from the source into the caller's buffer.
template <typename To, typename From>
int DeliverWidened(std::basic_string_view<From> in, To* target, int targetLength) {
  // Like Deliver, but it reads straight from the source, and the size query sets no error.
  if (targetLength == 0) return static_cast<int>(in.size());
  if (in.size() > static_cast<size_t>(targetLength)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  // Each ASCII unit keeps its value at the other character width, so copying is the whole
  // conversion.
  std::copy(in.begin(), in.end(), target);
  return static_cast<int>(in.size());
}

}  // namespace

UINT GetACP() { return CP_GBK; }

// Any byte from 0x81 to 0xFE counts as a lead byte, whatever follows it.
BOOL IsDBCSLeadByte(BYTE byte) { return byte >= 0x81 && byte <= 0xFE; }

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR source, int sourceLength, LPWSTR target, int targetLength) {
  const auto resolved = Resolve(codePage);
  // Fails on an unknown page, a null source, a length of zero or below -1, a negative output size,
  // or a nonzero size with a null buffer.
  if (!resolved || source == nullptr || sourceLength == 0 || sourceLength < -1 || targetLength < 0 ||
      (targetLength > 0 && target == nullptr)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // With -1 the terminator is counted and converted, so the result ends in a zero unit too.
  const size_t length = sourceLength == -1 ? std::strlen(source) + 1 : size_t(sourceLength);
  const std::string_view in(source, length);
  bool invalid = false;
  // ASCII is never invalid, so the flags make no difference on this path.
  if (IsAscii(in)) return DeliverWidened<char16_t>(in, target, targetLength);
  std::u16string converted;
  if (*resolved == CP_UTF8) {
    converted = DecodeUtf8(in, invalid);
  } else {
    auto& gbk = GbkConverter::ForThisThread();
    if (!gbk.Usable()) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    converted = gbk.Decode(in, invalid);
  }
  if (invalid && (flags & MB_ERR_INVALID_CHARS)) {
    SetLastError(ERROR_NO_UNICODE_TRANSLATION);
    return 0;
  }
  return Deliver(converted, target, targetLength);
}

int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR source, int sourceLength, LPSTR target, int targetLength,
                        LPCSTR defaultChar, BOOL* usedDefaultChar) {
  const auto resolved = Resolve(codePage);
  const bool utf8 = resolved == CP_UTF8;
  // For UTF-8 a default character or a used-default report is not allowed and fails the call.
  if (!resolved || source == nullptr || sourceLength == 0 || sourceLength < -1 || targetLength < 0 ||
      (targetLength > 0 && target == nullptr) || (utf8 && (defaultChar != nullptr || usedDefaultChar != nullptr))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  size_t length = size_t(sourceLength);
  if (sourceLength == -1) length = std::char_traits<char16_t>::length(source) + 1;
  const std::u16string_view in(source, length);
  bool lossy = false;
  if (IsAscii(in)) {
    if (usedDefaultChar) *usedDefaultChar = FALSE;
    return DeliverWidened<char>(in, target, targetLength);
  }
  std::string converted;
  if (utf8) {
    converted = EncodeUtf8(in, lossy);
    if (lossy && (flags & WC_ERR_INVALID_CHARS)) {
      SetLastError(ERROR_NO_UNICODE_TRANSLATION);
      return 0;
    }
  } else {
    auto& gbk = GbkConverter::ForThisThread();
    if (!gbk.Usable()) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    // The default is the first byte of the caller's string, or '?' without one; usedDefaultChar is
    // filled in only on the ASCII and GBK paths.
    converted = gbk.Encode(in, defaultChar ? *defaultChar : '?', lossy);
    if (usedDefaultChar) *usedDefaultChar = lossy ? TRUE : FALSE;
  }
  return Deliver(converted, target, targetLength);
}

// The helpers convert in one pass: the first call learns the size from an
// output buffer large enough for any result (a byte never gives more than one
// UTF-16 unit, a unit never more than three bytes).
std::u16string WideFromMultiByte(UINT codePage, std::string_view text) {
  if (text.empty()) return {};
  // One unit per byte is the most any input needs; four GBK bytes forming two characters give n =
  // 2, and the resize trims to that; a failed call gives n = 0 and an empty result.
  std::u16string out(text.size(), u'\0');
  const int n = MultiByteToWideChar(codePage, 0, text.data(), int(text.size()), out.data(), int(out.size()));
  out.resize(size_t(n));
  return out;
}

std::string MultiByteFromWide(UINT codePage, std::u16string_view text) {
  if (text.empty()) return {};
  // Three bytes per unit covers the worst case: a surrogate pair is two units and needs four
  // bytes, under the six reserved.
  std::string out(text.size() * 3, '\0');
  const int n =
      WideCharToMultiByte(codePage, 0, text.data(), int(text.size()), out.data(), int(out.size()), nullptr, nullptr);
  out.resize(size_t(n));
  return out;
}

// Goes UTF-8 to UTF-16 to GBK; characters GBK cannot map become '?'.
std::string AnsiText(std::string_view utf8) { return MultiByteFromWide(CP_ACP, WideFromMultiByte(CP_UTF8, utf8)); }

// Invalid GBK sequences become '?' before the text reaches UTF-8.
std::string Utf8FromAnsi(std::string_view ansi) { return MultiByteFromWide(CP_UTF8, WideFromMultiByte(CP_ACP, ansi)); }

}  // namespace win
