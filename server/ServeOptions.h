// What `lumbrix-service serve` is asked to do, read from its command line.
#pragma once

#include <optional>
#include <string>

#include "server/CommandLine.h"
#include "server/ListenAddress.h"

namespace lumbrix::server {

struct ServeOptions {
  std::string database;
  ListenAddress listen;
};

// nullopt with `error` naming the option at fault.
std::optional<ServeOptions> ParseServeOptions(const CommandLine& line, std::string& error);

}  // namespace lumbrix::server
