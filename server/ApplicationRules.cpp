/*
 * Checks an application edit before the admin command stores it, and masks keys for listings.
 * CheckApplicationEdit tests the id first, then the key if one is set, then the state, then each
 * set text field through CheckText. It returns the first problem as one line, or an empty string
 * when every check passes.
 */
#include "server/ApplicationRules.h"

#include <cstdio>

#include "platform/kernel/CodePage.h"

namespace lumbrix::server {

namespace {

constexpr std::size_t kKeyLength = 40;
constexpr std::size_t kMaxIdLength = 64;

bool IsAsciiAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Length is checked before characters, so a 39-character key reports its length even if it also
// holds other characters.
std::string CheckKey(const std::string& key) {
  // The key is a secret: the message tells what is wrong, never the key.
  if (key.size() != kKeyLength)
    return "--key must be 40 ASCII letters and digits (it has " + std::to_string(key.size()) + " characters)";
  for (char c : key)
    if (!IsAsciiAlnum(c)) return "--key must be 40 ASCII letters and digits (it holds other characters)";
  return {};
}

// The launcher shows texts in GBK: each character must have a GBK form.
std::string CheckText(const char* option, const std::string& utf8) {
  // Decoding to UTF-16 and encoding back must give the same bytes; input that does not survive
  // this round trip is refused as not UTF-8.
  const std::u16string wide = win::WideFromMultiByte(win::CP_UTF8, utf8);
  if (win::MultiByteFromWide(win::CP_UTF8, wide) != utf8) return std::string(option) + " is not UTF-8 text";
  for (std::size_t i = 0; i < wide.size(); ++i) {
    // A high surrogate followed by another unit is converted together with that unit, so a
    // character outside the Basic Multilingual Plane is tested whole.
    const bool pair = i + 1 < wide.size() && wide[i] >= 0xD800 && wide[i] < 0xDC00;
    const std::u16string_view character(wide.data() + i, pair ? 2 : 1);
    win::BOOL usedDefault = 0;
    char gbk[8];
    const int written = win::WideCharToMultiByte(win::CP_GBK, 0, character.data(), int(character.size()), gbk,
                                                 sizeof gbk, nullptr, &usedDefault);
    // usedDefault means the converter put its default character in place of this one, so the
    // character has no GBK form even when bytes were written.
    if (written <= 0 || usedDefault) {
      // Rebuilds the code point from a surrogate pair for the message: 0xD83D then 0xDE00 gives
      // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, printed as U+1F600.
      const char32_t code = pair ? 0x10000 + ((char32_t(wide[i]) - 0xD800) << 10) + (wide[i + 1] - 0xDC00) : wide[i];
      char name[16];
      std::snprintf(name, sizeof name, "U+%04X", unsigned(code));
      return std::string(option) + " holds a character that the launcher cannot show (" + name + ", no GBK form)";
    }
    if (pair) ++i;
  }
  return {};
}

}  // namespace

bool IsValidApplicationId(const std::string& id) {
  if (id.empty() || id.size() > kMaxIdLength) return false;
  for (char c : id)
    if (!IsAsciiAlnum(c) && c != '-' && c != '_') return false;
  return true;
}

std::string CheckApplicationEdit(const ApplicationEdit& edit) {
  if (!IsValidApplicationId(edit.id))
    return "--id must be 1 to 64 letters, digits, \"-\" or \"_\" (got \"" + edit.id + "\")";
  if (edit.key) {
    if (std::string problem = CheckKey(*edit.key); !problem.empty()) return problem;
  }
  if (edit.softwareState && !edit.softwareState->empty() && *edit.softwareState != "1" && *edit.softwareState != "2" &&
      *edit.softwareState != "3")
    return "--state must be 1, 2, 3 or empty (got \"" + *edit.softwareState + "\")";
  const std::pair<const char*, const std::optional<std::string>*> texts[] = {
      {"--notice", &edit.notice},
      {"--version", &edit.version},
      {"--update-data", &edit.updateData},
      {"--static-data", &edit.staticData},
  };
  for (const auto& [option, value] : texts) {
    if (!*value) continue;
    if (std::string problem = CheckText(option, **value); !problem.empty()) return problem;
  }
  return {};
}

std::string MaskedKey(const std::string& key) {
  // A 40-character key gives its first 4 characters and 36 stars; a key of four or fewer
  // characters comes back unchanged.
  return key.substr(0, 4) + std::string(key.size() > 4 ? key.size() - 4 : 0, '*');
}

}  // namespace lumbrix::server
