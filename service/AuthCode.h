// The AuthCode cipher: a symmetric cipher with an integrity check that
// enciphers every request and answer of the service protocol.
//
// Cipher text: keyc (4 hex characters taken from the clock) followed by the
// unpadded Base64 of the RC4-enciphered frame "expiry(10) check(16) plain".
// ENCODE runs natively. DECODE has two implementations with the same result
// for every input: Decode runs the carried cipher script in a script host
// (bounded by the engine's time-out and memory cap), DecodeNative computes it
// without an engine, in linear time, and serves the service client and the
// reference service.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lumbrix::AuthCode {

// The two keys every call derives from the application key (keya, keyb: each
// the MD5 of one half of md5(key)). Deriving them costs three digests; a
// caller that enciphers often for one key derives them once and passes them.
struct DerivedKeys {
  std::string keya;
  std::string keyb;
};
DerivedKeys DeriveKeys(std::string_view key);

// Enciphers the bytes of `plain` with no expiry.
std::string Encode(std::string_view plain, std::string_view key);
std::string Encode(std::string_view plain, const DerivedKeys& keys);
// As Encode, with the frame valid until `expiresAt` (seconds since 1970, UTC;
// 0 for no expiry) and the given 4-character key variation.
std::string EncodeFrame(std::string_view plain, std::string_view key, std::string_view keyc, std::uint64_t expiresAt);
std::string EncodeFrame(std::string_view plain, const DerivedKeys& keys, std::string_view keyc,
                        std::uint64_t expiresAt);
// A plain text with its integrity check for one key: what every ENCODE of
// that text with those keys would compute, computed once for a text that is
// sent again and again. Valid only with the keys it was prepared for.
struct PreparedPlain {
  std::string plain;
  std::string check;
};
PreparedPlain Prepare(std::string_view plain, const DerivedKeys& keys);
// The same cipher text as Encode / EncodeFrame of the plain text itself.
std::string Encode(const PreparedPlain& prepared, const DerivedKeys& keys);
std::string EncodeFrame(const PreparedPlain& prepared, const DerivedKeys& keys, std::string_view keyc,
                        std::uint64_t expiresAt);
// Deciphers through the carried script: a new script host per call.
// Empty when the text does not decipher, fails its check or has expired.
std::string Decode(std::string_view cipher, std::string_view key);
// The same result as Decode for every input, computed natively.
std::string DecodeNative(std::string_view cipher, std::string_view key);
std::string DecodeNative(std::string_view cipher, const DerivedKeys& keys);

}  // namespace lumbrix::AuthCode
