/*
 * Runs programs as child processes for tests and holds the reference service. RunCaptured sends a
 * program's output and error into files in a temporary directory, polls the child until a deadline
 * and reads both files back. A ReferenceService creates its database with the admin command in its
 * constructor. Start spawns `serve` on a port from ClosedPort and watches the log file for the
 * ready line, retrying when the port was taken. Stop, which the destructor also calls, ends the
 * process with SIGTERM; Admin and StoreUnchecked act on the same database file.
 */
#include "tests/support/ReferenceService.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "server/AppDatabase.h"

namespace lumbrix::testing {

namespace {

// Reads the file whole as bytes, so Log and the captured runs see everything written so far, not
// one line.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Starts `program` with its standard output and error in the given files.
int Spawn(const std::string& program, const std::vector<std::string>& arguments, const std::filesystem::path& out,
          const std::filesystem::path& err) {
  // execvp takes non-const char pointers but does not write through them; the list must end with
  // the null pointer pushed below.
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = fork();
  // In the child, standard input becomes /dev/null so the program never waits on input, and
  // descriptors 1 and 2 become the truncated capture files before exec.
  if (pid == 0) {
    const int in = open("/dev/null", O_RDONLY);
    const int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(in, 0);
    dup2(outFd, 1);
    dup2(errFd, 2);
    execvp(argv[0], argv.data());
    // Reached only when execvp fails; _exit skips the stdio buffers and exit handlers copied from
    // the parent, and 127 is the shell's code for a command that could not run.
    _exit(127);
  }
  return pid;
}

}  // namespace

CapturedRun RunCaptured(const std::string& program, const std::vector<std::string>& arguments, int timeoutMs) {
  TempDir dir;
  const auto out = dir.Path() / "out", err = dir.Path() / "err";
  const int pid = Spawn(program, arguments, out, err);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  int status = 0;
  // WNOHANG makes waitpid return 0 while the child still runs, so this polls every 2 ms; with the
  // default 30000 ms, a child still alive after 30 s is killed and reported with status -1 and
  // whatever it printed.
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      // Reaps the killed child so it does not stay behind as a zombie.
      waitpid(pid, &status, 0);
      return CapturedRun{-1, ReadFile(out), ReadFile(err)};
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // A normal exit gives its code; death by a signal gives -1, the same value as a timeout.
  return CapturedRun{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(out), ReadFile(err)};
}

ReferenceService::ReferenceService(const std::filesystem::path& dir, bool demo)
    : dir_(dir), database_((dir / "service.db").string()), log_(dir / "service.log") {
  std::vector<std::string> init{"admin", "--db", database_, "init"};
  if (demo) init.push_back("--demo");
  RunCaptured(Binary(), init);
}

ReferenceService::~ReferenceService() { Stop(); }

const std::string& ReferenceService::Binary() {
  static const std::string binary = LUMBRIX_SERVICE_BINARY;
  return binary;
}

bool ReferenceService::Start(const std::string& host) {
  // Another test may take the free port first: then try another.
  for (int attempt = 0; attempt < 5; ++attempt) {
    // Each attempt asks for a fresh port, since a port found free can be bound by another process
    // before the service binds it.
    port_ = ClosedPort();
    const std::vector<std::string> arguments{"serve", "--db", database_, "--listen",
                                             host + ":" + std::to_string(port_)};
    // Standard output is discarded and standard error goes to log_, which Spawn truncates, so the
    // ready check sees only this attempt's output.
    pid_ = Spawn(Binary(), arguments, "/dev/null", log_);
    // Ready once it says so: no probe request shows in its log.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      if (Log().find("listening on") != std::string::npos) return true;
      int status = 0;
      // An exited child sets pid_ to -1, so the checks below can tell an early exit from a
      // timeout.
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Still running after 10 seconds without the ready line: fail without retrying and leave the
    // process for Stop.
    if (pid_ > 0) return false;
    // The child has exited. Only a log mentioning a port in use leads to another attempt; after
    // five such attempts Start returns false.
    if (Log().find("in use") == std::string::npos) return false;
  }
  return false;
}

int ReferenceService::Stop() {
  // With no running child (never started, already stopped, or exited during Start) this returns -1
  // and sends no signal, so the destructor's call does nothing after an explicit Stop.
  if (pid_ <= 0) return -1;
  kill(pid_, SIGTERM);
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
  // The raw waitpid status, not decoded: WIFEXITED and WEXITSTATUS read it.
  return status;
}

int ReferenceService::Pid() const { return pid_; }

// Always the IPv4 loopback, whatever host Start was given.
std::string ReferenceService::BaseAddress() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

std::string ReferenceService::GetInfoUrl() const { return BaseAddress() + "index.php/api/Software/getInfo"; }

std::string ReferenceService::Log() const { return ReadFile(log_); }

// Only these three field names are accepted; any other returns false before the database is
// opened.
bool ReferenceService::StoreUnchecked(const std::string& id, const std::string& field, const std::string& value) const {
  server::ApplicationEdit edit;
  edit.id = id;
  if (field == "software_state") edit.softwareState = value;
  else if (field == "version") edit.version = value;
  else if (field == "notice") edit.notice = value;
  else return false;
  // Writes through AppDatabase directly, skipping the admin command's checks; the database must
  // already exist.
  server::AppDatabase db(database_, server::AppDatabase::Open::ExistingOnly);
  return db.Ok() && db.Apply(edit);
}

CapturedRun ReferenceService::Admin(const std::vector<std::string>& arguments) const {
  // For example, Admin({"init"}) runs `BINARY admin --db DIR/service.db init`.
  std::vector<std::string> all{"admin", "--db", database_};
  all.insert(all.end(), arguments.begin(), arguments.end());
  return RunCaptured(Binary(), all);
}

}  // namespace lumbrix::testing
