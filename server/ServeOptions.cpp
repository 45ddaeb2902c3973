/*
 * Copies the database path as given and fails only when the listen address does not parse.
 */
#include "server/ServeOptions.h"

namespace lumbrix::server {

std::optional<ServeOptions> ParseServeOptions(const CommandLine& line, std::string& error) {
  ServeOptions options;
  options.database = *line.Get("db");
  const auto listen = ParseListenAddress(*line.Get("listen"), error);
  // The message in error is whatever ParseListenAddress wrote; nothing is added here.
  if (!listen) return std::nullopt;
  options.listen = *listen;
  return options;
}

}  // namespace lumbrix::server
