/*
 * Parses the service's arguments into command words and named options, then checks them against a
 * fixed table of commands. ParseCommandLine reads the arguments in order and stops at the first
 * malformed one or at --help. Only a line that parses completely reaches CheckAgainstCommand,
 * which looks up the exact word sequence and reports the first option not allowed or the first
 * required one absent.
 */
#include "server/CommandLine.h"

#include <algorithm>

namespace lumbrix::server {

namespace {

// A rule matches only when its words equal the command words exactly and in order; required is
// meant as a subset of allowed.
struct CommandRule {
  std::vector<std::string> words;
  std::vector<std::string> allowed;
  std::vector<std::string> required;
};

const std::vector<CommandRule>& Commands() {
  static const std::vector<CommandRule> commands = {
      {{"admin", "init"}, {"db", "demo"}, {"db"}},
      {{"admin", "set-app"},
       {"db", "id", "key", "notice", "version", "update-data", "state", "static-data"},
       {"db", "id"}},
      {{"admin", "show"}, {"db", "id"}, {"db", "id"}},
      {{"admin", "list"}, {"db"}, {"db"}},
      {{"admin", "delete"}, {"db", "id"}, {"db", "id"}},
      {{"admin", "request-body"}, {"db", "id", "params"}, {"db", "id"}},
      {{"serve"}, {"db", "listen"}, {"db", "listen"}},
  };
  return commands;
}

// Options that stand alone; every other option takes the next argument.
bool IsFlag(const std::string& name) { return name == "demo"; }

std::string Joined(const std::vector<std::string>& words) {
  std::string text;
  for (const auto& w : words) text += (text.empty() ? "" : " ") + w;
  return text;
}

void CheckAgainstCommand(CommandLine& line) {
  const auto& commands = Commands();
  const auto rule =
      std::find_if(commands.begin(), commands.end(), [&](const CommandRule& c) { return c.words == line.words; });
  if (rule == commands.end()) {
    line.error = line.words.empty() ? "no command given" : "unknown command \"" + Joined(line.words) + "\"";
    return;
  }
  // options is a std::map, so the unknown option reported is the alphabetically first, not the
  // first typed.
  for (const auto& [name, value] : line.options) {
    if (std::find(rule->allowed.begin(), rule->allowed.end(), name) == rule->allowed.end()) {
      line.error = "unknown option --" + name + " for " + Joined(line.words);
      return;
    }
  }
  for (const auto& name : rule->required) {
    if (!line.Has(name)) {
      line.error = Joined(line.words) + " needs --" + name;
      return;
    }
  }
}

}  // namespace

std::optional<std::string> CommandLine::Get(const std::string& name) const {
  const auto it = options.find(name);
  return it == options.end() ? std::nullopt : std::optional(it->second);
}

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& arg = arguments[i];
    // --help ends parsing at once, and the line it returns is not checked against any command.
    if (arg == "--help" || arg == "-h") {
      line.help = true;
      return line;
    }
    if (!arg.starts_with("-")) {
      line.words.push_back(arg);
      continue;
    }
    // A single-dash argument such as "-x" and a bare "--" are both refused.
    if (!arg.starts_with("--") || arg.size() == 2) {
      line.error = "unknown option " + arg;
      return line;
    }
    std::string name = arg.substr(2), value;
    // With "=" the value comes from the same argument, even for --demo; without it every option
    // but a flag takes the next argument whatever it is, so "--id --key" makes "--key" the id.
    if (const auto eq = name.find('='); eq != std::string::npos) {
      value = name.substr(eq + 1);
      name.resize(eq);
    } else if (!IsFlag(name)) {
      if (i + 1 >= arguments.size()) {
        line.error = "option --" + name + " needs a value";
        return line;
      }
      value = arguments[++i];
    }
    // emplace fails when the name is already present, so a repeated option is an error rather than
    // the later value winning.
    if (!line.options.emplace(name, value).second) {
      line.error = "option --" + name + " is given twice";
      return line;
    }
  }
  CheckAgainstCommand(line);
  return line;
}

const char* UsageText() {
  return "usage: lumbrix-service admin --db FILE init [--demo]\n"
         "       lumbrix-service admin --db FILE set-app --id ID [--key KEY] [--notice TEXT] [--version TEXT]\n"
         "                                       [--update-data URL] [--state 1|2|3] [--static-data TEXT]\n"
         "       lumbrix-service admin --db FILE show --id ID\n"
         "       lumbrix-service admin --db FILE list\n"
         "       lumbrix-service admin --db FILE delete --id ID\n"
         "       lumbrix-service admin --db FILE request-body --id ID [--params TEXT]\n"
         "       lumbrix-service serve --db FILE --listen HOST:PORT | [IPV6]:PORT | :PORT\n"
         "\n"
         "init creates the database (--demo adds the demo application) and refuses one that exists;\n"
         "set-app adds an application (--key needed) or changes the fields given; serve answers\n"
         "POST index.php/api/Software/getInfo until SIGTERM or SIGINT.\n";
}

}  // namespace lumbrix::server
