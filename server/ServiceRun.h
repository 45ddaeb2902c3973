// Runs the set-up service until SIGTERM or SIGINT.
#pragma once

#include "server/ServeOptions.h"
#include "server/ServiceSetup.h"

namespace lumbrix::server {

// Returns the exit status. The stop signals must be blocked in every thread
// (BlockStopSignals before any thread starts).
int RunService(const ServeOptions& options, ServiceSetup& setup);

// Blocks SIGTERM and SIGINT for this thread and the threads it starts; they
// are taken from a signalfd instead.
void BlockStopSignals();

}  // namespace lumbrix::server
