// The command line of lumbrix-skin.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace lumbrix::skintool {

enum class Command { Help, Slices, Render, Shadow };

struct Size {
  std::int32_t width = 0;
  std::int32_t height = 0;
};

struct Options {
  Command command = Command::Help;
  std::string image;
  std::string out;
  Size size;  // render: --size; shadow: --owner
  bool frameMode = false;
  std::int32_t border = 3;
  std::int32_t shadow = 0;
  std::int32_t corner = 0;
};

inline constexpr const char* kUsage =
    "usage: lumbrix-skin slices IMAGE\n"
    "       lumbrix-skin render IMAGE --size WxH [--mode nine-grid|frame] [--border N] --out OUT.png\n"
    "       lumbrix-skin shadow IMAGE --owner WxH --shadow S [--corner C] --out OUT.png\n"
    "slices  prints the guides and the nine slices of a skin picture as JSON\n"
    "render  draws state 0 of the skin at (0, 0) into a transparent W x H picture\n"
    "        (frame mode: the target size is W x H, the border N pixels, 3 by default)\n"
    "shadow  makes a shadow window round an owner window of client size W x H with\n"
    "        shadow width S and corner size C, and writes what it shows\n";

// "WxH" with whole numbers from 1 to 8192, or nothing.
std::optional<Size> ParseSize(const std::string& text);

// Empty when the command line is good; otherwise what is wrong with it.
std::string Parse(int argc, char** argv, Options& options);

}  // namespace lumbrix::skintool
