// The reference service's store: one SQLite table of applications.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace lumbrix::server {

// All texts in UTF-8.
struct Application {
  std::string id;
  std::string key;
  std::string notice;
  std::string version;
  std::string updateData;
  std::string softwareState;
  std::string staticData;
};

// The fields an edit changes; the others keep their stored values.
struct ApplicationEdit {
  std::string id;
  std::optional<std::string> key, notice, version, updateData, softwareState, staticData;
};

// For a serving process, before its first database is opened: SQLite keeps
// no memory statistics, whose one process-wide lock every worker thread would
// otherwise take on each of its allocations.
void PrepareDatabaseLibraryForServing();

class AppDatabase {
 public:
  enum class Open {
    CreateIfMissing,  // only `admin init` makes a new file
    ExistingOnly,
  };
  // Opens the database file; Ok() tells whether it worked.
  AppDatabase(const std::string& path, Open mode);
  ~AppDatabase();
  AppDatabase(const AppDatabase&) = delete;
  AppDatabase& operator=(const AppDatabase&) = delete;

  bool Ok() const { return db_ != nullptr; }
  const std::string& Error() const { return error_; }

  // Whether the file is an SQLite database holding the applications table;
  // Error() tells what is wrong when it is not.
  bool HasSchema();
  // Creates the table, and the given applications with it, in one
  // transaction; refuses a database that already has the table.
  bool CreateSchema(const std::vector<ApplicationEdit>& initial = {});
  // Reads the application as stored now, so an edit shows at the next request.
  std::optional<Application> Find(const std::string& id);
  std::vector<Application> List();
  // Between the two, every Find reads one snapshot, taken at the first of
  // them: a batch of requests costs one read transaction instead of one each
  // (with its file-size check and lock calls).
  void BeginReads();
  void EndReads();
  // Adds or edits in one transaction; a new application needs a key.
  bool Apply(const ApplicationEdit& edit);
  // False with Error() when there is no such application.
  bool Delete(const std::string& id);

 private:
  bool Exec(const char* sql);
  bool Fail();
  bool ApplyInTransaction(const ApplicationEdit& edit);
  // Runs `change` between BEGIN IMMEDIATE and COMMIT, or rolls back.
  template <class Change>
  bool InTransaction(Change change);

  sqlite3* db_ = nullptr;
  sqlite3_stmt* find_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  std::string error_;
};

}  // namespace lumbrix::server
