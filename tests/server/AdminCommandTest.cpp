// lumbrix-service admin as a vendor runs it: what it accepts, and that a
// refused command names the problem, exits non-zero and leaves the
// database as it was, byte for byte.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <sstream>

#include "lumbrix/BuildConstants.h"
#include "tests/support/ReferenceService.h"

namespace lumbrix {
namespace {

using testing::CapturedRun;
using testing::ReferenceService;
using testing::RunCaptured;

// 40 letters and digits, so it passes the --key check that set-app enforces.
const std::string kKey = "Vk3Vk3Vk3Vk3Vk3Vk3Vk3Vk3Vk3Vk3Vk3Vk3Vk3V";

// Reads the whole file as raw bytes, so before-and-after comparisons catch any change. A missing
// or unreadable file gives an empty string.
std::string Bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class Admin : public ::testing::Test {
 protected:
  // Every call uses the same database in service_, so a test sees the changes made by its earlier
  // calls.
  CapturedRun Run(const std::vector<std::string>& arguments) { return service_.Admin(arguments); }

  testing::TempDir dir_;
  // Declared after dir_, so it is built once the temporary directory exists and is destroyed
  // before the directory is.
  ReferenceService service_{dir_.Path()};
};

struct Refusal {
  std::vector<std::string> arguments;  // after "admin --db DB"
  // In the table, 1 marks a refused value or state and 2 marks a usage error: unknown option or
  // command, missing value, or no --id.
  int status;
  // Matched as a substring, so the table gives only the part of the message that names the
  // problem.
  const char* message;  // a part of the one line on standard error
};

TEST_F(Admin, RefusedCommandsNameTheProblemAndChangeNothing) {
  const Refusal refusals[] = {
      {{"init"}, 1, "already holds applications"},
      {{"init", "--demo"}, 1, "already holds applications"},
      {{"set-app", "--id", "3", "--key", "short"}, 1, "--key must be 40 ASCII letters and digits"},
      {{"set-app", "--id", "3", "--key", std::string(39, 'a') + "-"}, 1, "--key must be 40 ASCII letters and digits"},
      {{"set-app", "--id", "", "--state", "1"}, 1, "--id must be"},
      {{"set-app", "--id", "a b", "--key", kKey}, 1, "--id must be"},
      {{"set-app", "--id", "3", "--state", "9"}, 1, "--state must be 1, 2, 3 or empty"},
      {{"set-app", "--id", "3", "--notice", "snow ☃"}, 1, "--notice holds a character that the launcher cannot show"},
      {{"set-app", "--id", "3", "--static-data", "\xff\xfe"}, 1, "--static-data is not UTF-8 text"},
      {{"set-app", "--id", "new", "--notice", "no key"}, 1, "a new application needs --key"},
      {{"set-app", "--id", "3", "--verison", "2.2"}, 2, "unknown option --verison"},
      {{"set-app", "--id", "3", "--notice"}, 2, "option --notice needs a value"},
      {{"set-app", "--version", "2.2"}, 2, "needs --id"},
      {{"list", "--id", "3"}, 2, "unknown option --id"},
      {{"rename", "--id", "3"}, 2, "unknown command"},
      {{"show", "--id", "404"}, 1, "no application with id \"404\""},
      {{"delete", "--id", "404"}, 1, "no application with id \"404\""},
  };
  // Taken once before any command runs. An empty read would make every byte comparison below pass
  // without checking anything.
  const std::string before = Bytes(service_.Database());
  ASSERT_FALSE(before.empty());
  for (const Refusal& r : refusals) {
    const CapturedRun run = Run(r.arguments);
    // Labels a failure with the command and, when there is one, the third argument, for example
    // "set-app 3" or "init ".
    SCOPED_TRACE(r.arguments[0] + " " + (r.arguments.size() > 2 ? r.arguments[2] : ""));
    EXPECT_EQ(run.status, r.status);
    EXPECT_NE(run.err.find(r.message), std::string::npos) << run.err;
    // Compared after each command, not once at the end, so the trace points to the refused command
    // that changed the file.
    EXPECT_EQ(Bytes(service_.Database()), before);
    // A refused command writes nothing to standard output.
    EXPECT_EQ(run.out, "");
  }
}

TEST_F(Admin, CommandsOtherThanInitNeedAnInitialisedDatabase) {
  const auto missing = dir_.Path() / "missing.db", text = dir_.Path() / "notes.txt", empty = dir_.Path() / "empty.db";
  std::ofstream(text) << "not a database\n";
  // init on a path with no file succeeds. The file it creates is then removed, so only the
  // missing-file and text-file cases remain for the other commands.
  ASSERT_EQ(RunCaptured(ReferenceService::Binary(), {"admin", "--db", empty.string(), "init"}).status, 0);
  std::filesystem::remove(empty);
  const std::pair<std::filesystem::path, const char*> cases[] = {
      {missing, "no database at"},
      {text, "not an SQLite database"},
  };
  // Each of list, set-app, delete and show must fail in both cases with a message that names the
  // problem.
  for (const auto& [path, message] : cases) {
    const std::vector<std::vector<std::string>> commands = {
        {"list"}, {"set-app", "--id", "3", "--key", kKey}, {"delete", "--id", "3"}, {"show", "--id", "3"}};
    for (const auto& command : commands) {
      std::vector<std::string> arguments{"admin", "--db", path.string()};
      arguments.insert(arguments.end(), command.begin(), command.end());
      const CapturedRun run = RunCaptured(ReferenceService::Binary(), arguments);
      SCOPED_TRACE(path.filename().string() + " " + command[0]);
      EXPECT_NE(run.status, 0);
      EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
    }
  }
  // Commands other than init do not create a database where there was none.
  EXPECT_FALSE(std::filesystem::exists(missing));
  // A file that is not a database is left exactly as it was.
  EXPECT_EQ(Bytes(text), "not a database\n");
}

TEST(AdminInit, RefusesAFileThatHoldsSomethingElse) {
  testing::TempDir dir;
  const auto text = dir.Path() / "notes.txt", other = dir.Path() / "other.db";
  std::ofstream(text) << "not a database\n";
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(other.c_str(), &db), SQLITE_OK);
  // A valid SQLite file (sqlite3_open creates it) whose only table belongs to something else.
  ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE accounts (name TEXT)", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  const std::pair<std::filesystem::path, const char*> cases[] = {
      {text, "not an SQLite database"},
      {other, "holds other tables"},
  };
  for (const auto& [path, message] : cases) {
    const std::string before = Bytes(path);
    const CapturedRun run = RunCaptured(ReferenceService::Binary(), {"admin", "--db", path.string(), "init"});
    EXPECT_EQ(run.status, 1) << path;
    EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
    // init refuses both files without changing a byte of either.
    EXPECT_EQ(Bytes(path), before);
  }
}

TEST_F(Admin, InitTwiceKeepsTheFirstApplicationsData) {
  // The notice is stored and shown as the same UTF-8 text, and the refused init runs below do not
  // overwrite it or the version.
  ASSERT_EQ(Run({"set-app", "--id", "3", "--version", "7.1", "--notice", "厂商公告"}).status, 0);
  EXPECT_NE(Run({"init"}).status, 0);
  EXPECT_NE(Run({"init", "--demo"}).status, 0);
  const CapturedRun shown = Run({"show", "--id", "3"});
  EXPECT_NE(shown.out.find("version: 7.1\n"), std::string::npos) << shown.out;
  EXPECT_NE(shown.out.find("notice: 厂商公告\n"), std::string::npos) << shown.out;
}

TEST_F(Admin, PlainInitHasNoApplicationsAndDemoDataComesOnlyWithDemo) {
  testing::TempDir other;
  // Built with the demo flag off; its list prints nothing at all.
  ReferenceService plain(other.Path(), /*demo=*/false);
  EXPECT_EQ(plain.Admin({"list"}).out, "");
  // The fixture's service lists build::kAppId at the start of its output, followed by the
  // two-space separator used between list fields.
  EXPECT_EQ(Run({"list"}).out.substr(0, std::string(build::kAppId).size() + 2), std::string(build::kAppId) + "  ");
}

TEST_F(Admin, ShowListAndDeleteAnApplication) {
  // An id with a hyphen and an underscore is accepted, and an empty --state is allowed and listed
  // as "-".
  ASSERT_EQ(Run({"set-app", "--id", "vendor-app_2", "--key", kKey, "--version", "2.0", "--state", ""}).status, 0);
  const CapturedRun listed = Run({"list"});
  EXPECT_EQ(listed.status, 0);
  // The list shows only the key's first four characters, followed by asterisks.
  EXPECT_NE(listed.out.find("vendor-app_2  key Vk3V************************************  version 2.0  state -"),
            std::string::npos)
      << listed.out;
  EXPECT_EQ(listed.out.find(kKey), std::string::npos);  // the key is masked
  // Two lines: the application the fixture started with and the one just added.
  EXPECT_EQ(std::count(listed.out.begin(), listed.out.end(), '\n'), 2);

  const CapturedRun shown = Run({"show", "--id", "vendor-app_2"});
  EXPECT_NE(shown.out.find("id: vendor-app_2\nkey: Vk3V****"), std::string::npos) << shown.out;
  EXPECT_EQ(shown.out.find(kKey), std::string::npos);

  EXPECT_EQ(Run({"delete", "--id", "vendor-app_2"}).status, 0);
  EXPECT_NE(Run({"show", "--id", "vendor-app_2"}).status, 0);
  const std::string remaining = Run({"list"}).out;
  // After the delete, only the fixture's original application is left.
  EXPECT_EQ(std::count(remaining.begin(), remaining.end(), '\n'), 1);
}

TEST(AdminHelp, HelpGoesToStandardOutputWithExitZero) {
  // Both spellings print usage to standard output with exit 0 and nothing on standard error.
  for (const char* flag : {"--help", "-h"}) {
    const CapturedRun run = RunCaptured(ReferenceService::Binary(), {flag});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("usage: lumbrix-service admin --db FILE init [--demo]"), std::string::npos);
    EXPECT_EQ(run.err, "");
  }
  // No arguments at all is a usage error: exit 2, with usage printed on standard error.
  const CapturedRun bare = RunCaptured(ReferenceService::Binary(), {});
  EXPECT_EQ(bare.status, 2);
  EXPECT_NE(bare.err.find("usage:"), std::string::npos);
}

}  // namespace
}  // namespace lumbrix
