/*
 * Checks the native cipher and its parts (MD5, Base64 and RC4) against known vectors, and checks
 * that the cipher script run in a ScriptHost gives the same results. CipherScript loads the script
 * once per object and calls its functions by name. CipherWithExpiryField builds cipher texts by
 * hand from the same parts, so tests can plant any expiry field. Most cipher tests then run Decode
 * and DecodeNative on the same input and require identical results.
 */
#include "service/AuthCode.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <random>

#include "platform/kernel/CodePage.h"
#include "script/ScriptHost.h"
#include "script/carried/CarriedScripts.h"
#include "service/Base64.h"
#include "service/Md5.h"
#include "service/Rc4.h"

namespace lumbrix {
namespace {

// The fixed key most tests encipher and decipher with.
constexpr std::string_view kKey = "Lx7Qm2Vb9Rt4Kp8Zw3Nc6Hd1Fj5Gs0Ya2Ue9Wo4T";

// A host with the cipher script loaded, to reach its helper functions.
class CipherScript {
 public:
  // Runs the whole script text as one statement; a failure is reported but the object is still
  // made.
  CipherScript() { EXPECT_TRUE(host_.ExecuteStatement(kAuthCodeScript)); }
  // Passes up to four optional arguments, unset ones left empty, to the script function name and
  // returns its text result.
  std::string Call(std::string_view name, const OptionalText& a = {}, const OptionalText& b = {},
                   const OptionalText& c = {}, const OptionalText& d = {}) {
    return host_.Run(name, {a, b, c, d});
  }
  // Enciphers through the script with the mode text ENCODE.
  std::string Encode(const std::string& plain, const std::string& key) {
    return Call("uc_authcode", plain, "ENCODE", key, "0");
  }

 private:
  ScriptHost host_;
};

// A cipher text whose frame carries `field`, any bytes, as its expiry field,
// made from the cipher's building blocks with a valid check.
std::string CipherWithExpiryField(std::string_view field, std::string_view plain, std::string_view key) {
  // k is the MD5 hex of the key, and keya and keyb are the MD5 hex of its two 16-character halves.
  // The frame is field, then the first 16 hex characters of MD5(plain + keyb), then plain. It is
  // passed through RC4 keyed with keya + MD5(keya + keyc), Base64-encoded without padding, and
  // prefixed with keyc. For example, a 10-character field with plain "p" gives 27 bytes, then 36
  // characters, then 40 with the prefix.
  const std::string k = Md5Hex(key);
  const std::string keya = Md5Hex(k.substr(0, 16));
  const std::string keyb = Md5Hex(k.substr(16, 16));
  // A fixed keyc makes the output identical on each call, so tests can compare it byte for byte.
  const std::string keyc = "0a1b";
  std::string frame = std::string(field) + Md5Hex(std::string(plain) + keyb).substr(0, 16) + std::string(plain);
  Rc4(keya + Md5Hex(keya + keyc)).Apply(frame);
  std::string encoded = Base64Encode(frame);
  std::erase(encoded, '=');
  return keyc + encoded;
}

// Seconds since the epoch by the system clock, the unit the expiry tests below add to and subtract
// from.
std::uint64_t Now() {
  using namespace std::chrono;
  return std::uint64_t(duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
}

// Each digest must match both the native Md5Hex and the script's md5. md5_vm_test is the script's
// own self-check and must return "true".
TEST(Md5, Rfc1321TestSuiteNativeAndScripted) {
  const std::pair<const char*, const char*> suite[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  CipherScript script;
  for (const auto& [input, digest] : suite) {
    SCOPED_TRACE(input);
    EXPECT_EQ(Md5Hex(input), digest);
    EXPECT_EQ(script.Call("md5", input), digest);
  }
  EXPECT_EQ(script.Call("md5_vm_test"), "true");
  // HMAC-MD5, RFC 2104's second test case.
  EXPECT_EQ(script.Call("hex_hmac_md5", "Jefe", "what do ya want for nothing?"), "750c783e6ab0b503eaa86e310a5db738");
}

// The script is given the characters as ANSI text and must digest their UTF-8 bytes, the same
// bytes Md5Hex gets from the literal.
TEST(Md5, ScriptDigestsTheUtf8FormOfItsCharacters) {
  CipherScript script;
  EXPECT_EQ(script.Call("md5", win::AnsiText("数据")), Md5Hex("数据"));
}

// Each vector is checked four ways: native encode, scripted encode, native decode of a UTF-16
// copy, and scripted decode. The copy widens each ASCII byte to one char16_t.
TEST(Base64, Rfc4648VectorsNativeAndScripted) {
  const std::pair<const char*, const char*> vectors[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  CipherScript script;
  for (const auto& [plain, encoded] : vectors) {
    SCOPED_TRACE(plain);
    EXPECT_EQ(Base64Encode(plain), encoded);
    EXPECT_EQ(script.Call("base64_encode", plain), encoded);
    const std::u16string wide(encoded, encoded + std::strlen(encoded));
    EXPECT_EQ(AuthCodeBase64Decode(wide), plain);
    EXPECT_EQ(script.Call("base64_decode", encoded), plain);
  }
}

// Characters outside the alphabet are skipped. "=" ends the text once two values of a group are
// read, and a leading "=" is dropped. A lone trailing value adds nothing, and each UTF-16 unit is
// cut to its low byte before lookup.
TEST(Base64, LenientReadingRules) {
  const std::pair<std::u16string, std::string> cases[] = {
      {u"Zm9v YmFy", "foobar"},                                 // outside the alphabet: skipped
      {u"Zm9v\r\nYmFy", "foobar"}, {u"Zm8=Zm9v", "fo"},         // "=" as a fourth value ends the text
      {u"Zg==Zm9v", "f"},                                       // ... and as a third
      {u"=Zm9v", "foo"},                                        // "=" as a first value is skipped
      {u"Zm9vY", "foo"},                                        // a last group of one value gives nothing
      {u"Zm9vYmE", "fooba"},       {u"\u015A\u016D9v", "foo"},  // characters reduced to their low 8 bits
  };
  for (const auto& [text, bytes] : cases) {
    EXPECT_EQ(AuthCodeBase64Decode(text), bytes) << win::MultiByteFromWide(win::CP_UTF8, text);
  }
}

// Each byte is written as its high nibble then its low nibble in lowercase hex, so 0xbb gives
// "bb".
TEST(Rc4, PublishedKeystreamVectors) {
  const struct {
    std::string key, plain, cipherHex;
  } vectors[] = {
      {"Key", "Plaintext", "bbf316e8d940af0ad3"},
      {"Wiki", "pedia", "1021bf0420"},
      {"Secret", "Attack at dawn", "4543cb48deea40ac797757fb1333"},
      {"\x01\x02\x03\x04\x05", std::string(16, '\0'), "b2396305f03dc027ccc3524a0a1118a8"},
  };
  for (const auto& v : vectors) {
    std::string data = v.plain;
    Rc4(v.key).Apply(data);
    std::string hex;
    for (unsigned char c : data) {
      static const char digits[] = "0123456789abcdef";
      hex += digits[c >> 4];
      hex += digits[c & 15];
    }
    EXPECT_EQ(hex, v.cipherHex) << v.key;
  }
}

// Each length is a 26-byte header (10 for expiry, 16 for check) plus the plain text, in Base64
// without padding, plus 4 prefix characters. For 2 bytes: 28 bytes give 40 Base64 characters less
// two "=", so 38, plus 4 makes 42. For 100 bytes: 126 bytes give 168 characters, plus 4 makes 172.
TEST(AuthCode, CipherTextLengths) {
  const std::pair<std::size_t, std::size_t> lengths[] = {{1, 40}, {2, 42}, {3, 43}, {4, 44}, {100, 4 + 168}};
  for (const auto& [plainLength, cipherLength] : lengths) {
    const std::string cipher = AuthCode::Encode(std::string(plainLength, 'p'), kKey);
    EXPECT_EQ(cipher.size(), cipherLength) << plainLength;
    EXPECT_EQ(cipher.find('='), std::string::npos);
    EXPECT_EQ(cipher.substr(0, 4).find_first_not_of("0123456789abcdef"), std::string::npos);
  }
}

// ASCII texts must come back unchanged from both decoders. A high byte, UTF-8 Chinese, a different
// key, empty text, a bare prefix, a prefix with a too-short body, text outside the alphabet and a
// truncated cipher must all give empty text.
TEST(AuthCode, DecodeRestoresAsciiTextsAndRefusesEverythingElse) {
  for (const std::string& plain : std::vector<std::string>{"1", "{\"code\":1}", "a b\tc", std::string(1000, 'x')}) {
    const std::string cipher = AuthCode::Encode(plain, kKey);
    EXPECT_EQ(AuthCode::Decode(cipher, kKey), plain);
    EXPECT_EQ(AuthCode::DecodeNative(cipher, kKey), plain);
  }
  const std::string highByte = AuthCode::Encode("caf\xE9", kKey);
  const std::string chinese = AuthCode::Encode("数据", kKey);  // UTF-8 bytes, digested raw
  const std::string otherKey = AuthCode::Encode("hello", "another key");
  for (const std::string& refused : std::vector<std::string>{
           highByte, chinese, otherKey, std::string(), std::string("abcd"), std::string("abcdZm9v"),
           std::string("!!!!@@@@####$$$$"), AuthCode::Encode("hello", kKey).substr(0, 30)}) {
    EXPECT_EQ(AuthCode::Decode(refused, kKey), "") << refused;
    EXPECT_EQ(AuthCode::DecodeNative(refused, kKey), "") << refused;
  }
}

// Expiry is given in seconds since the epoch: ten seconds ago must be refused and an hour ahead
// accepted, by both decoders.
TEST(AuthCode, ExpiryInThePastRefusedInTheFutureAccepted) {
  const std::string past = AuthCode::EncodeFrame("plain", kKey, "0a1b", Now() - 10);
  const std::string future = AuthCode::EncodeFrame("plain", kKey, "0a1b", Now() + 3600);
  EXPECT_EQ(AuthCode::Decode(past, kKey), "");
  EXPECT_EQ(AuthCode::DecodeNative(past, kKey), "");
  EXPECT_EQ(AuthCode::Decode(future, kKey), "plain");
  EXPECT_EQ(AuthCode::DecodeNative(future, kKey), "plain");
}

// The expiry field is read as a number, as the script's arithmetic reads it:
// a frame is fresh when the number is 0 or lies in the future.
TEST(AuthCode, ExpiryFieldReadsAsANumber) {
  using namespace std::string_literals;
  // Every field is exactly 10 characters, so the check and the plain text follow at fixed offsets.
  // fresh says whether both decoders must return the plain text.
  const struct {
    std::string field;
    bool fresh;
  } cases[] = {
      {"0000000000", true},         {"          ", true},  // white space reads 0
      {"\t\n\v\f\r \xA0   ", true}, {"-0        ", true},
      {"0\0zzzzzzzz"s, true},                               // a zero character ends the number
      {"9999999999", true},         {"  99999999", false},  // 1973
      {"0000000001", false},        {"Infinity  ", true},
      {"-Infinity ", false},        {"0x7fffffff", true},
      {"0X00000001", false},        {"1e10      ", true},
      {"1.5e9     ", false},        {"1e99999999", false},  // past the engine's exponent limit: an error
      {"1e-999999 ", true},                                 // reads 0
      {"+         ", false},        {"12 34     ", false},
      {"abcdefghij", false},        {"\xB2\xB3\xB4\xB5\xB6\xB7\xB8\xB9\xBA\xBB", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    const std::string cipher = CipherWithExpiryField(c.field, "plain", kKey);
    EXPECT_EQ(AuthCode::DecodeNative(cipher, kKey), c.fresh ? "plain" : "");
    EXPECT_EQ(AuthCode::Decode(cipher, kKey), c.fresh ? "plain" : "");
  }
}

// Both DECODEs read any expiry field alike: fields made of the characters
// that a number can hold, and of some that it cannot.
TEST(AuthCode, NativeAndScriptedDecodeReadEveryExpiryFieldAlike) {
  using namespace std::string_literals;
  // Number characters come first, then NUL, "a" and a high byte. The first 14 are the digits,
  // space, "+", "-" and ".".
  const std::string alphabet = "0123456789 +-.eExXoObBInfity\t\xA0\0a\x80"s;
  // A fixed seed draws the same 1500 fields on each run, so a failure repeats.
  std::mt19937 random(15);
  for (int round = 0; round < 1500; ++round) {
    std::string field(10, ' ');
    // Every third round leaves 10 - used leading spaces before the drawn characters. Odd rounds
    // draw only from the first 14 characters.
    const int used = 1 + int(random() % 10);
    for (int i = 0; i < 10; ++i) {
      if (round % 3 == 0 && i < 10 - used) continue;  // leading spaces, then a number
      field[i] = alphabet[random() % (round % 2 ? 14 : alphabet.size())];
    }
    const std::string cipher = CipherWithExpiryField(field, "p", kKey);
    ASSERT_EQ(AuthCode::DecodeNative(cipher, kKey), AuthCode::Decode(cipher, kKey)) << "[" << field << "]";
  }
}

// Adds CRLF after each index divisible by 7 and a space after each divisible by 5, only past the
// 4-character prefix. Both decoders must skip them all.
TEST(AuthCode, Base64PartSplitBySpacesAndLineBreaks) {
  const std::string cipher = AuthCode::Encode("split me across lines", kKey);
  std::string split = cipher.substr(0, 4);
  for (std::size_t i = 4; i < cipher.size(); ++i) {
    split += cipher[i];
    if (i % 7 == 0) split += "\r\n";
    if (i % 5 == 0) split += ' ';
  }
  EXPECT_EQ(AuthCode::Decode(split, kKey), "split me across lines");
  EXPECT_EQ(AuthCode::DecodeNative(split, kKey), "split me across lines");
}

// Draws random keys of 1 to 60 and plain texts of 1 to 300 characters from the set below. A script
// cipher must open natively, and a native cipher must open with Decode. The fixed seed draws the
// same 40 cases each run.
TEST(AuthCode, ScriptAndNativeReadEachOther) {
  std::mt19937 random(20261211);
  auto text = [&](std::size_t length, std::string_view alphabet) {
    std::string s;
    for (std::size_t i = 0; i < length; ++i) s += alphabet[random() % alphabet.size()];
    return s;
  };
  const std::string printable =
      " !#$%()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[]^_`abcdefghijklmnopqrstuvwxyz{|}~";
  CipherScript script;
  for (int round = 0; round < 40; ++round) {
    const std::string key = text(1 + random() % 60, printable);
    const std::string plain = text(1 + random() % 300, printable);
    SCOPED_TRACE(key + " / " + plain);
    const std::string scripted = script.Encode(plain, key);
    EXPECT_EQ(AuthCode::DecodeNative(scripted, key), plain);
    EXPECT_EQ(AuthCode::Decode(AuthCode::Encode(plain, key), key), plain);
  }
}

// DECODE gives the same answer natively and scripted for any text at all:
// a valid cipher with bytes changed, and text with any characters.
TEST(AuthCode, NativeAndScriptedDecodeAgreeOnArbitraryInput) {
  std::mt19937 random(7);
  for (int round = 0; round < 60; ++round) {
    std::string cipher = AuthCode::Encode("payload " + std::to_string(round), kKey);
    const int changes = round % 4;
    // Sets up to three bytes after the 4-character prefix to random values, and every fifth round
    // prefixes ANSI Chinese text. Both decoders must agree on whatever they return.
    for (int i = 0; i < changes; ++i) cipher[4 + random() % (cipher.size() - 4)] = char(random() % 256);
    if (round % 5 == 0) cipher = win::AnsiText("中文") + cipher;
    EXPECT_EQ(AuthCode::DecodeNative(cipher, kKey), AuthCode::Decode(cipher, kKey)) << round;
  }
}

// The overloads that take derived keys give exactly the bytes of those that
// take the key, for keys the ANSI reading changes (GBK text) and ASCII ones.
TEST(AuthCode, DerivedKeysGiveTheSameResultsAsTheKey) {
  for (const std::string& key : {std::string(kKey), win::AnsiText("密钥 key"), std::string("k")}) {
    SCOPED_TRACE(key);
    const AuthCode::DerivedKeys keys = AuthCode::DeriveKeys(key);
    // Rebuilds keya and keyb from the key read in the ANSI code page and converted to UTF-8 before
    // digesting, which is the reading DeriveKeys must match.
    const std::string k = Md5Hex(win::MultiByteFromWide(win::CP_UTF8, win::WideFromMultiByte(win::CP_ACP, key)));
    EXPECT_EQ(keys.keya, Md5Hex(k.substr(0, 16)));
    EXPECT_EQ(keys.keyb, Md5Hex(k.substr(16, 16)));
    EXPECT_EQ(AuthCode::EncodeFrame("plain", keys, "0a1b", 0), AuthCode::EncodeFrame("plain", key, "0a1b", 0));
    const std::string cipher = AuthCode::Encode("plain", keys);
    EXPECT_EQ(AuthCode::DecodeNative(cipher, keys), "plain");
    EXPECT_EQ(AuthCode::DecodeNative(cipher, key), "plain");
    EXPECT_EQ(AuthCode::Decode(cipher, key), "plain");
    // Keys derived from a different text must give empty text.
    EXPECT_EQ(AuthCode::DecodeNative(cipher, AuthCode::DeriveKeys("other")), "");
  }
}

// A prepared plain text (its check digested once) enciphers to the very bytes
// of the text itself, and both to the frame built from the cipher's parts.
TEST(AuthCode, PreparedPlainGivesTheBytesOfThePlainText) {
  // Every cipher from a PreparedPlain must equal one built from the plain text and from the full
  // key. Expiry 0 must match a hand-built field of ten zeros. The keyc values cover hex, raw bytes
  // and empty text, with one fixed nonzero expiry.
  const AuthCode::DerivedKeys keys = AuthCode::DeriveKeys(kKey);
  for (const std::string& plain : {std::string("p"), std::string(R"({"code":1,"data":{}})"), std::string(700, 'x')}) {
    SCOPED_TRACE(plain.size());
    const AuthCode::PreparedPlain prepared = AuthCode::Prepare(plain, keys);
    EXPECT_EQ(prepared.plain, plain);
    EXPECT_EQ(AuthCode::EncodeFrame(prepared, keys, "0a1b", 0), CipherWithExpiryField("0000000000", plain, kKey));
    EXPECT_EQ(AuthCode::EncodeFrame(plain, keys, "0a1b", 0), CipherWithExpiryField("0000000000", plain, kKey));
    for (const std::string_view keyc : {"ffff",
                                        "\xe9\x01"
                                        "ab",
                                        ""})
      EXPECT_EQ(AuthCode::EncodeFrame(prepared, keys, keyc, 1234567890),
                AuthCode::EncodeFrame(plain, kKey, keyc, 1234567890));
    // A cipher made from the prepared text must open back to the plain text with the same derived
    // keys.
    EXPECT_EQ(AuthCode::DecodeNative(AuthCode::Encode(prepared, keys), keys), plain);
  }
}

}  // namespace
}  // namespace lumbrix
