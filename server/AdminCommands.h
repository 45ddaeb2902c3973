// lumbrix-service admin: creates the database and reads and edits its
// applications. A refused command prints one line and changes nothing.
#pragma once

#include "server/CommandLine.h"

namespace lumbrix::server {

// Runs a well-formed admin command line; returns the exit status.
int RunAdminCommand(const CommandLine& line);

}  // namespace lumbrix::server
