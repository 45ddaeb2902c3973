// The window system's seams for hosts that drive it themselves: the
// snapshot tool on virtual time, tests that record shell opens, programs
// that pump messages between frames. A build on the real platform fills
// them with its own means.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace win::user {

// Virtual time: called when the message loop has nothing to do. It may
// advance a virtual clock (to NextDue()) and return true to look again, or
// return false to wait for real time and events.
void SetIdleHandler(std::function<bool()> handler);
// The earliest moment (clock milliseconds) something is scheduled: a timer,
// a hover check. Empty when nothing is.
std::optional<std::uint64_t> NextDue();

// Shell open: the handler receives the verb and the file; the default runs
// xdg-open with the file as its one argument, never through a shell.
using ShellOpenHandler = std::function<bool(const std::string& verb, const std::string& file)>;
void SetShellOpenHandler(ShellOpenHandler handler);

// Processes every pending message (posted, paints, due timers) and returns.
void PumpPendingMessages();

}  // namespace win::user
