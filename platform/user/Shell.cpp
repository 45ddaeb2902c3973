// Shell open: only web addresses are opened, each going to xdg-open as its
// one argument, never through a shell. Anything else (a path, a file:
// address, a text that the handler would read as an option) is refused
// with one line on standard error.
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <thread>

#include "platform/kernel/CodePage.h"
#include "platform/user/UserInternal.h"

extern char** environ;

namespace win::user {

namespace {

bool OpenWithXdgOpen(const std::string&, const std::string& file) {
  const std::string utf8 = Utf8FromAnsi(file);
  char program[] = "xdg-open";
  std::vector<char*> argv{program, const_cast<char*>(utf8.c_str()), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", 1, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", 1, 0);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, program, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return false;
  // Reap it when it ends, without holding the caller.
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  return true;
}

// "http://" or "https://" in any letter case, with something after it.
bool IsWebAddress(const std::string& file) {
  const std::string lower = Lower(file);
  for (std::string_view scheme : {"http://", "https://"})
    if (lower.starts_with(scheme) && lower.size() > scheme.size()) return true;
  return false;
}

void ReportRefused(const std::string& file) {
  std::string shown = Utf8FromAnsi(file.substr(0, 200));
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';  // one line, whatever the text holds
  const std::string line = "shell open: not an http or https address, not opened: " + shown + "\n";
  std::fputs(line.c_str(), stderr);
}

ShellOpenHandler& Handler() {
  static ShellOpenHandler handler = OpenWithXdgOpen;
  return handler;
}

}  // namespace

void SetShellOpenHandler(ShellOpenHandler handler) { Handler() = handler ? std::move(handler) : OpenWithXdgOpen; }

}  // namespace win::user

namespace win {

HINSTANCE ShellExecuteA(HWND, LPCSTR verb, LPCSTR file, LPCSTR, LPCSTR, int) {
  constexpr ULONG_PTR kFileNotFound = 2, kAccessDenied = 5, kNoAssociation = 31, kDone = 42;
  const std::string action = verb ? user::Lower(verb) : "open";
  if (!file || !*file) return reinterpret_cast<HINSTANCE>(kFileNotFound);
  if (action != "open") return reinterpret_cast<HINSTANCE>(kNoAssociation);
  if (!user::IsWebAddress(file)) {
    user::ReportRefused(file);
    return reinterpret_cast<HINSTANCE>(kAccessDenied);
  }
  const bool ok = user::Handler()(verb ? verb : "open", file);
  return reinterpret_cast<HINSTANCE>(ok ? kDone : kNoAssociation);
}

}  // namespace win
