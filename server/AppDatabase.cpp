/*
 * Keeps the applications table in one SQLite connection and records the last failure's message in
 * error_ for callers to print. Each write runs through InTransaction under BEGIN IMMEDIATE and is
 * rolled back on any failure. Find reuses one cached prepared statement, and BeginReads/EndReads
 * can wrap a run of Finds in a single read transaction. The cached statements are finalized before
 * the connection closes.
 */
#include "server/AppDatabase.h"

#include <sqlite3.h>

namespace lumbrix::server {

namespace {

// Every column is NOT NULL with an empty default, so a row never holds NULL.
constexpr const char* kSchema =
    "CREATE TABLE applications ("
    " id TEXT PRIMARY KEY,"
    " app_key TEXT NOT NULL,"
    " notice TEXT NOT NULL DEFAULT '',"
    " version TEXT NOT NULL DEFAULT '',"
    " update_data TEXT NOT NULL DEFAULT '',"
    " software_state TEXT NOT NULL DEFAULT '',"
    " static_data TEXT NOT NULL DEFAULT '')";

// The column order here fixes the indices RowOf reads, which must follow the field order of
// Application.
constexpr const char* kColumns = "id, app_key, notice, version, update_data, software_state, static_data";

// A NULL or failed column read comes back as an empty string.
std::string Column(sqlite3_stmt* statement, int column) {
  const auto* text = sqlite3_column_text(statement, column);
  return text ? reinterpret_cast<const char*>(text) : "";
}

Application RowOf(sqlite3_stmt* statement) {
  return Application{Column(statement, 0), Column(statement, 1), Column(statement, 2), Column(statement, 3),
                     Column(statement, 4), Column(statement, 5), Column(statement, 6)};
}

void Bind(sqlite3_stmt* statement, int index, const std::optional<std::string>& value) {
  // An unset field binds NULL, which the COALESCE calls in ApplyInTransaction turn into the stored
  // value, or into '' for an insert. SQLITE_TRANSIENT makes SQLite copy the text.
  if (value) sqlite3_bind_text(statement, index, value->c_str(), int(value->size()), SQLITE_TRANSIENT);
  else sqlite3_bind_null(statement, index);
}

// A prepared statement that finalizes itself.
class Statement {
 public:
  // A failed prepare leaves statement_ null, which operator bool reports; finalizing null does
  // nothing.
  Statement(sqlite3* db, const std::string& sql) { sqlite3_prepare_v2(db, sql.c_str(), -1, &statement_, nullptr); }
  ~Statement() { sqlite3_finalize(statement_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  explicit operator bool() const { return statement_ != nullptr; }
  sqlite3_stmt* get() const { return statement_; }

 private:
  sqlite3_stmt* statement_ = nullptr;
};

}  // namespace

// sqlite3_config works only before SQLite is initialised, so this must run before any connection
// is opened.
void PrepareDatabaseLibraryForServing() { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); }

AppDatabase::AppDatabase(const std::string& path, Open mode) {
  // NOMUTEX leaves the connection unserialised, so one connection must not be used by two threads
  // at once.
  const int flags =
      SQLITE_OPEN_READWRITE | (mode == Open::CreateIfMissing ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    // The message differs by mode. With a null handle, SQLite could not even allocate one, which
    // is reported as out of memory.
    error_ = mode == Open::ExistingOnly ? "no database at " + path + " (create one with admin init)"
                                        : std::string("cannot create or open the file (") +
                                              (db_ ? sqlite3_errmsg(db_) : "out of memory") + ")";
    // sqlite3_open_v2 can return a handle even on failure, so it is closed here; closing null is
    // harmless.
    sqlite3_close(db_);
    db_ = nullptr;
    return;
  }
  // Readers and the admin command may meet; let one wait for the other.
  sqlite3_busy_timeout(db_, 2000);
}

AppDatabase::~AppDatabase() {
  // Statements are finalized before the close, since SQLite refuses to close a connection that
  // still has statements outstanding.
  sqlite3_finalize(find_);
  sqlite3_finalize(begin_);
  sqlite3_finalize(commit_);
  sqlite3_close(db_);
}

// Returns false so that callers can write return Fail() or step == DONE || Fail().
bool AppDatabase::Fail() {
  error_ = sqlite3_errmsg(db_);
  return false;
}

bool AppDatabase::Exec(const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
    // The message SQLite allocates is copied, then freed.
    error_ = message ? message : "sqlite error";
    sqlite3_free(message);
    return false;
  }
  return true;
}

template <class Change>
bool AppDatabase::InTransaction(Change change) {
  // IMMEDIATE takes the write lock at once, so the checks made inside hold
  // until the commit.
  if (!Exec("BEGIN IMMEDIATE")) return false;
  if (change() && Exec("COMMIT")) return true;
  // The first failure's reason is kept, because a failing ROLLBACK would overwrite error_.
  const std::string reason = error_;
  Exec("ROLLBACK");
  error_ = reason;
  return false;
}

bool AppDatabase::HasSchema() {
  // LIMIT 0 reads no rows. The prepare alone proves the table and every column in kColumns exist.
  const Statement probe(db_, std::string("SELECT ") + kColumns + " FROM applications LIMIT 0");
  if (probe) return true;
  const int code = sqlite3_errcode(db_);
  if (code == SQLITE_NOTADB) error_ = "the file is not an SQLite database (run admin init first, on a new path)";
  else if (code == SQLITE_ERROR) error_ = "the database has no applications table (run admin init first)";
  else error_ = sqlite3_errmsg(db_);
  return false;
}

bool AppDatabase::CreateSchema(const std::vector<ApplicationEdit>& initial) {
  // Checked before anything is written: a refused init leaves the file as it was.
  // Only a new or empty file: never another program's database.
  const auto refuseExisting = [this] {
    // Sorting on name = 'applications' puts that table first if it exists. The single row
    // therefore tells both whether the schema is empty and, if not, whether it already holds
    // applications.
    const Statement existing(db_, "SELECT name FROM sqlite_master ORDER BY name = 'applications' DESC LIMIT 1");
    if (!existing) {
      if (sqlite3_errcode(db_) == SQLITE_NOTADB)
        error_ = "the file is not an SQLite database; init makes one only at a new path or in an empty file";
      else Fail();
      return true;
    }
    // No row means no tables at all, so the file may be initialised.
    if (sqlite3_step(existing.get()) != SQLITE_ROW) return false;
    error_ = Column(existing.get(), 0) == "applications"
                 ? "the database already holds applications; init leaves it as it is"
                 : "the database holds other tables; init makes one only at a new path or in an empty file";
    return true;
  };
  // Checked once before WAL is switched on, so a refused file is left untouched, and again under
  // the write lock in case another process created tables in between.
  if (refuseExisting()) return false;
  // WAL lets the service read while an edit is being written.
  if (!Exec("PRAGMA journal_mode=WAL")) return false;
  return InTransaction([&] {
    if (refuseExisting() || !Exec(kSchema)) return false;
    // One failing seed edit rolls back everything, the table included.
    for (const ApplicationEdit& edit : initial)
      if (!ApplyInTransaction(edit)) return false;
    return true;
  });
}

std::optional<Application> AppDatabase::Find(const std::string& id) {
  // Prepared on first use and kept in find_ until the destructor.
  if (!find_ &&
      sqlite3_prepare_v2(db_, (std::string("SELECT ") + kColumns + " FROM applications WHERE id = ?1").c_str(), -1,
                         &find_, nullptr) != SQLITE_OK) {
    Fail();
    return std::nullopt;
  }
  sqlite3_reset(find_);
  // Static: `id` outlives the statement's use of it, which ends at the reset.
  sqlite3_bind_text(find_, 1, id.c_str(), int(id.size()), SQLITE_STATIC);
  std::optional<Application> found;
  // id is the primary key, so one step finds the only possible row.
  if (sqlite3_step(find_) == SQLITE_ROW) found = RowOf(find_);
  // Resetting ends the statement's read, and outside BeginReads this also ends its implicit
  // transaction. Clearing the bindings drops the pointer into id.
  sqlite3_reset(find_);
  sqlite3_clear_bindings(find_);
  return found;
}

void AppDatabase::BeginReads() {
  // Deferred: nothing is read or locked until the first Find.
  if (!begin_ && sqlite3_prepare_v2(db_, "BEGIN", -1, &begin_, nullptr) != SQLITE_OK) return;
  // Failures are not reported here; EndReads checks whether a transaction is actually open.
  sqlite3_step(begin_);
  sqlite3_reset(begin_);
}

void AppDatabase::EndReads() {
  // A nonzero autocommit means no transaction is open, so there is nothing to commit.
  if (sqlite3_get_autocommit(db_)) return;  // BeginReads did not start one
  if (!commit_ && sqlite3_prepare_v2(db_, "COMMIT", -1, &commit_, nullptr) != SQLITE_OK) return;
  sqlite3_step(commit_);
  sqlite3_reset(commit_);
}

std::vector<Application> AppDatabase::List() {
  std::vector<Application> all;
  // Prepared anew on each call, unlike Find.
  const Statement list(db_, std::string("SELECT ") + kColumns + " FROM applications ORDER BY id");
  if (!list) {
    Fail();
    return all;
  }
  while (sqlite3_step(list.get()) == SQLITE_ROW) all.push_back(RowOf(list.get()));
  return all;
}

bool AppDatabase::Apply(const ApplicationEdit& edit) {
  return InTransaction([&] { return ApplyInTransaction(edit); });
}

bool AppDatabase::ApplyInTransaction(const ApplicationEdit& edit) {
  // This runs under the IMMEDIATE lock, so no other writer can add the same id between this check
  // and the write.
  const bool exists = Find(edit.id).has_value();
  // An existing application may omit the key; a new one may not.
  if (!exists && !edit.key) {
    error_ = "a new application needs --key";
    return false;
  }
  // A new application is inserted whole, so that no reader sees it with its
  // fields still empty; an edit changes only the fields that were given.
  const Statement statement(
      db_, exists ? "UPDATE applications SET app_key = COALESCE(?2, app_key), notice = COALESCE(?3, notice),"
                    " version = COALESCE(?4, version), update_data = COALESCE(?5, update_data),"
                    " software_state = COALESCE(?6, software_state), static_data = COALESCE(?7, static_data)"
                    " WHERE id = ?1"
                  : "INSERT INTO applications (id, app_key, notice, version, update_data, software_state, static_data)"
                    " VALUES (?1, ?2, COALESCE(?3, ''), COALESCE(?4, ''), COALESCE(?5, ''), COALESCE(?6, ''),"
                    " COALESCE(?7, ''))");
  // Example: an update that sets only notice binds ?3 to text and the rest to NULL, so COALESCE
  // keeps every other column. An insert with notice unset stores '' instead.
  if (!statement) return Fail();
  sqlite3_stmt* s = statement.get();
  sqlite3_bind_text(s, 1, edit.id.c_str(), int(edit.id.size()), SQLITE_TRANSIENT);
  Bind(s, 2, edit.key);
  Bind(s, 3, edit.notice);
  Bind(s, 4, edit.version);
  Bind(s, 5, edit.updateData);
  Bind(s, 6, edit.softwareState);
  Bind(s, 7, edit.staticData);
  return sqlite3_step(s) == SQLITE_DONE || Fail();
}

bool AppDatabase::Delete(const std::string& id) {
  return InTransaction([&] {
    const Statement statement(db_, "DELETE FROM applications WHERE id = ?1");
    if (!statement) return Fail();
    sqlite3_bind_text(statement.get(), 1, id.c_str(), int(id.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(statement.get()) != SQLITE_DONE) return Fail();
    // With id as the primary key, the count is 0 or 1. A count of 0 becomes an error, and
    // InTransaction then rolls back.
    if (sqlite3_changes(db_) == 1) return true;
    error_ = "no application with id \"" + id + "\"";
    return false;
  });
}

}  // namespace lumbrix::server
