/*
 * Parses the lumbrix-skin command line into Options. Parse takes the command from argv[1] and the
 * image from argv[2], then reads flag-value pairs. Each flag is checked against what OptionsOf
 * allows for the command, repeats are refused, and Apply validates and stores each value. Missing
 * required flags are reported only after every pair is read. Number and ParseSize enforce the
 * ranges.
 */
#include "tools/skin/SkinToolOptions.h"

#include <charconv>
#include <cstring>
#include <map>
#include <set>

namespace lumbrix::skintool {

namespace {

// Sides up to 8192 keep a shadow picture (W + 2S) within what a window
// size message carries.
constexpr std::int32_t kMaxSide = 8192;
// 1024 keeps a shadow picture within the bound above: 8192 + 2 x 1024 = 10240.
constexpr std::int32_t kMaxShadow = 1024;
constexpr std::int32_t kMaxBorder = 4096;
constexpr std::int32_t kMaxCorner = 100000;

// A whole decimal number in [low, high] that is the whole text, or nothing.
std::optional<std::int32_t> Number(const std::string& text, std::int32_t low, std::int32_t high) {
  std::int32_t value = 0;
  // from_chars accepts a leading minus but no plus or spaces. Trailing text such as "12px" leaves
  // end short, and out-of-range text sets error, so both are refused.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value < low || value > high) return std::nullopt;
  return value;
}

std::optional<Command> CommandNamed(const std::string& name) {
  if (name == "slices") return Command::Slices;
  if (name == "render") return Command::Render;
  if (name == "shadow") return Command::Shadow;
  return std::nullopt;
}

// The options a command takes; true for the ones it needs.
std::map<std::string, bool> OptionsOf(Command command) {
  // Help and Slices get an empty map, so any flag after a slices IMAGE is refused.
  switch (command) {
    case Command::Render: return {{"--size", true}, {"--mode", false}, {"--border", false}, {"--out", true}};
    case Command::Shadow: return {{"--owner", true}, {"--shadow", true}, {"--corner", false}, {"--out", true}};
    default: return {};
  }
}

// Parse calls this only with a flag OptionsOf allows. An empty result means the value was stored.
std::string Apply(const std::string& flag, const std::string& value, Options& options) {
  // Both flags fill options.size, since each command takes only one of them.
  if (flag == "--size" || flag == "--owner") {
    const auto size = ParseSize(value);
    if (!size) return flag + " needs WxH with whole numbers from 1 to 8192 (got \"" + value + "\")";
    options.size = *size;
  } else if (flag == "--mode") {
    if (value != "frame" && value != "nine-grid") return "--mode is frame or nine-grid (got \"" + value + "\")";
    options.frameMode = value == "frame";
  } else if (flag == "--border") {
    const auto border = Number(value, 0, kMaxBorder);
    if (!border) return "--border needs a whole number from 0 to 4096 (got \"" + value + "\")";
    options.border = *border;
  } else if (flag == "--shadow") {
    const auto shadow = Number(value, 0, kMaxShadow);
    if (!shadow) return "--shadow needs a whole number from 0 to 1024 (got \"" + value + "\")";
    options.shadow = *shadow;
  } else if (flag == "--corner") {
    const auto corner = Number(value, -kMaxCorner, kMaxCorner);
    if (!corner) return "--corner needs a whole number (got \"" + value + "\")";
    options.corner = *corner;
  } else if (flag == "--out") {
    if (value.empty()) return "--out needs a file name";
    options.out = value;
  }
  return {};
}

}  // namespace

std::optional<Size> ParseSize(const std::string& text) {
  // Splits at the first 'x': "640x480" gives 640 by 480. "640x480x2" fails on "480x2", and "0x10"
  // fails because width 0 is below 1.
  const auto cross = text.find('x');
  if (cross == std::string::npos) return std::nullopt;
  const auto width = Number(text.substr(0, cross), 1, kMaxSide);
  const auto height = Number(text.substr(cross + 1), 1, kMaxSide);
  if (!width || !height) return std::nullopt;
  return Size{*width, *height};
}

std::string Parse(int argc, char** argv, Options& options) {
  if (argc < 2) return "a command is needed";
  const std::string name = argv[1];
  if (name == "--help" || name == "-h") {
    options.command = Command::Help;
    return {};
  }
  const auto command = CommandNamed(name);
  if (!command) return "unknown command \"" + name + "\"";
  options.command = *command;
  // An IMAGE that begins with "--" counts as missing.
  if (argc < 3 || std::strncmp(argv[2], "--", 2) == 0) return name + " needs an IMAGE";
  options.image = argv[2];
  const std::map<std::string, bool> allowed = OptionsOf(*command);
  std::set<std::string> given;
  // Flags and values come in pairs from argv[3] on, so a value is never checked as a flag.
  for (int i = 3; i < argc; i += 2) {
    const std::string flag = argv[i];
    if (!allowed.contains(flag)) return flag.starts_with("--") ? "unknown option " + flag : "unexpected " + flag;
    if (!given.insert(flag).second) return "option " + flag + " is given twice";
    if (i + 1 >= argc) return "option " + flag + " needs a value";
    if (std::string problem = Apply(flag, argv[i + 1], options); !problem.empty()) return problem;
  }
  // The map iterates in sorted order, so render given neither --out nor --size reports "--out is
  // needed".
  for (const auto& [flag, needed] : allowed)
    if (needed && !given.contains(flag)) return flag + " is needed";
  return {};
}

}  // namespace lumbrix::skintool
