// The reference service (lumbrix-service) as a real process for tests and
// benchmarks: a database made by its admin command, and `serve` on a free
// loopback port, stopped when the object goes out of scope.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/LocalServers.h"

namespace lumbrix::testing {

// A program's exit status and what it printed.
struct CapturedRun {
  int status = -1;  // the exit code, or -1 when it did not exit normally
  std::string out, err;
};
// A program still running after `timeoutMs` is killed (status -1).
CapturedRun RunCaptured(const std::string& program, const std::vector<std::string>& arguments, int timeoutMs = 30000);

class ReferenceService {
 public:
  // The database is `dir`/service.db, made with `admin init --demo`, or with
  // `admin init` alone when `demo` is false.
  explicit ReferenceService(const std::filesystem::path& dir, bool demo = true);
  ~ReferenceService();
  ReferenceService(const ReferenceService&) = delete;
  ReferenceService& operator=(const ReferenceService&) = delete;

  static const std::string& Binary();

  // Serves on a free port of `host` ("127.0.0.1", "[::1]", "" for all
  // interfaces); true once the service says it listens.
  bool Start(const std::string& host = "127.0.0.1");
  // SIGTERM and wait; the exit status as waitpid gives it.
  int Stop();
  int Pid() const;

  int Port() const { return port_; }
  std::string BaseAddress() const;  // "http://127.0.0.1:PORT/"
  std::string GetInfoUrl() const;
  const std::string& Database() const { return database_; }
  std::string Log() const;  // what the service wrote to standard error so far

  // Stores a field of application `id` as given, past the admin command's
  // rules: for what a database edited by other means may hold.
  bool StoreUnchecked(const std::string& id, const std::string& field, const std::string& value) const;

  // `admin --db DATABASE` followed by the arguments.
  CapturedRun Admin(const std::vector<std::string>& arguments) const;

 private:
  std::filesystem::path dir_;
  std::string database_;
  std::filesystem::path log_;
  int port_ = 0;
  int pid_ = -1;
};

}  // namespace lumbrix::testing
