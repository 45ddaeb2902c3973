/*
 * Carries out one lumbrix-service admin command. init creates a database, optionally seeded with a
 * demo application. Every other command opens an existing database, checks its table, and then
 * edits, shows, lists or deletes an application, or prints an encoded request body. Failures print
 * one "lumbrix-service:" line on stderr and yield exit status 1, while success yields 0.
 */
#include "server/AdminCommands.h"

#include <cstdio>
#include <functional>
#include <map>

#include "lumbrix/BuildConstants.h"
#include "server/AppDatabase.h"
#include "server/ApplicationRules.h"
#include "service/AuthCode.h"
#include "service/ServiceClient.h"

namespace lumbrix::server {

namespace {

// Returns 1 so that each command can return the result directly as its exit status.
int Fail(const std::string& message) {
  std::fprintf(stderr, "lumbrix-service: %s\n", message.c_str());
  return 1;
}

int FailOn(const std::string& path, const std::string& message) { return Fail(path + ": " + message); }

// The application that `make demo` and the tests start from.
ApplicationEdit DemoApplication() {
  // The id, key and version come from build constants, so the demo row matches what this build was
  // compiled with.
  ApplicationEdit demo;
  demo.id = std::string(build::kAppId);
  demo.key = std::string(build::kAppKey);
  demo.notice = "欢迎使用 Lumbrix 启动器！本公告由本地参考服务提供，内容可随时用 set-app 修改。";
  demo.version = std::string(build::kVersion);
  demo.updateData = "http://127.0.0.1:" + std::to_string(build::kServicePort) + "/download/lumbrix-latest.zip";
  demo.softwareState = "1";
  demo.staticData = "静态数据：演示用数据库";
  return demo;
}

int Init(const CommandLine& line, const std::string& path) {
  // This is the only place that may create a new file; all other commands open with ExistingOnly.
  AppDatabase db(path, AppDatabase::Open::CreateIfMissing);
  if (!db.Ok()) return FailOn(path, db.Error());
  std::vector<ApplicationEdit> initial;
  // Without the demo flag, the table is created empty.
  if (line.Has("demo")) initial.push_back(DemoApplication());
  return db.CreateSchema(initial) ? 0 : FailOn(path, db.Error());
}

int SetApp(const CommandLine& line, AppDatabase& db, const std::string& path) {
  ApplicationEdit edit;
  // The line is taken as well-formed, so id is present. The options below stay unset when absent,
  // and unset fields keep their stored values on an update.
  edit.id = *line.Get("id");
  edit.key = line.Get("key");
  edit.notice = line.Get("notice");
  edit.version = line.Get("version");
  edit.updateData = line.Get("update-data");
  edit.softwareState = line.Get("state");
  edit.staticData = line.Get("static-data");
  // An empty string from the check means the edit is accepted; otherwise nothing is written.
  if (const std::string problem = CheckApplicationEdit(edit); !problem.empty()) return Fail(problem);
  return db.Apply(edit) ? 0 : FailOn(path, db.Error());
}

int Show(const CommandLine& line, AppDatabase& db, const std::string& path) {
  const auto application = db.Find(*line.Get("id"));
  if (!application) return FailOn(path, "no application with id \"" + *line.Get("id") + "\"");
  // The key is printed only in masked form.
  std::printf("id: %s\nkey: %s\nnotice: %s\nversion: %s\nupdate-data: %s\nstate: %s\nstatic-data: %s\n",
              application->id.c_str(), MaskedKey(application->key).c_str(), application->notice.c_str(),
              application->version.c_str(), application->updateData.c_str(), application->softwareState.c_str(),
              application->staticData.c_str());
  return 0;
}

int List(AppDatabase& db) {
  for (const Application& a : db.List()) {
    // An empty version or state prints as "-" so that the columns stay readable.
    std::printf("%s  key %s  version %s  state %s  notice %s\n", a.id.c_str(), MaskedKey(a.key).c_str(),
                a.version.empty() ? "-" : a.version.c_str(), a.softwareState.empty() ? "-" : a.softwareState.c_str(),
                a.notice.c_str());
  }
  return 0;
}

int Delete(const CommandLine& line, AppDatabase& db, const std::string& path) {
  return db.Delete(*line.Get("id")) ? 0 : FailOn(path, db.Error());
}

// A request body as the launcher would post it, for load generators.
int RequestBody(const CommandLine& line, AppDatabase& db, const std::string& path) {
  const std::string id = *line.Get("id");
  const auto application = db.Find(id);
  if (!application) return FailOn(path, "no application with id \"" + id + "\"");
  // Params default to "1" and are encoded with the stored key of that application. The cipher text
  // is escaped because it goes into a form-style body.
  const std::string cipher = AuthCode::Encode(line.Get("params").value_or("1"), application->key);
  std::printf("id=%s&data=%s\n", id.c_str(), EscapeCipherText(cipher).c_str());
  return 0;
}

}  // namespace

int RunAdminCommand(const CommandLine& line) {
  // words[1] is the command name; at() throws if it is absent.
  const std::string& command = line.words.at(1);
  const std::string path = *line.Get("db");
  // init is handled before the database is opened, because it alone may create the file.
  if (command == "init") return Init(line, path);

  // Every other command works on a database that init made.
  AppDatabase db(path, AppDatabase::Open::ExistingOnly);
  // No path prefix is added here, because the open error already names the path where it needs to.
  if (!db.Ok()) return Fail(db.Error());
  if (!db.HasSchema()) return FailOn(path, db.Error());
  if (command == "set-app") return SetApp(line, db, path);
  if (command == "show") return Show(line, db, path);
  if (command == "list") return List(db);
  if (command == "delete") return Delete(line, db, path);
  // Any command not matched above runs RequestBody.
  return RequestBody(line, db, path);
}

}  // namespace lumbrix::server
