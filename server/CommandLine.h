// The command line of lumbrix-service: command words, "--name value"
// options (or "--name=value"), and the one flag, --demo. Every command
// accepts only its own options.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace lumbrix::server {

struct CommandLine {
  std::vector<std::string> words;  // "admin", "set-app" ...
  std::map<std::string, std::string> options;
  bool help = false;
  std::string error;  // empty when the line is well formed

  std::optional<std::string> Get(const std::string& name) const;
  bool Has(const std::string& name) const { return options.count(name) != 0; }
};

// Reads the arguments after the program name and checks them against the
// command they name: unknown commands and options, missing values and
// missing required options set `error`.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// The usage text, for --help (standard output) and for errors.
const char* UsageText();

}  // namespace lumbrix::server
