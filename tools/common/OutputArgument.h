// The command line of the asset generators: one argument, the file to
// write. "--help" prints the usage on standard output; anything else that is
// not one file name prints it on standard error.
#pragma once

#include <cstdio>
#include <cstring>
#include <optional>

namespace lumbrix::tools {

// The exit status to end with now, or nothing when argv[1] names the output.
inline std::optional<int> CheckOutputArgument(int argc, char** argv, const char* usage) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(usage, stdout);
    return 0;
  }
  if (argc != 2 || argv[1][0] == '-') {
    std::fputs(usage, stderr);
    return 2;
  }
  return std::nullopt;
}

}  // namespace lumbrix::tools
