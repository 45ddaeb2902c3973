/*
 * Checks that the database exists and has its schema, then binds the listening socket. The
 * ServiceSetup that results owns that descriptor until TakeListener hands it to the caller.
 */
#include "server/ServiceSetup.h"

#include <unistd.h>

#include <utility>

#include "server/AppDatabase.h"

namespace lumbrix::server {

ServiceSetup::~ServiceSetup() {
  if (listener_ >= 0) close(listener_);
}

// The moved-from set-up keeps -1, so its destructor closes nothing.
ServiceSetup::ServiceSetup(ServiceSetup&& other) noexcept
    : listener_(std::exchange(other.listener_, -1)), bound_(std::move(other.bound_)) {}

// Once taken, the destructor leaves the socket open; the caller must close it.
int ServiceSetup::TakeListener() { return std::exchange(listener_, -1); }

std::optional<ServiceSetup> SetUpService(const ServeOptions& options, std::string& error) {
  {
    // The inner scope closes this probe connection before the socket is bound.
    AppDatabase db(options.database, AppDatabase::Open::ExistingOnly);
    if (!db.Ok()) {
      error = db.Error();
      return std::nullopt;
    }
    if (!db.HasSchema()) {
      error = options.database + ": " + db.Error();
      return std::nullopt;
    }
  }
  // A host containing ':' is an IPv6 literal and is bracketed: host "::1", port 80 gives
  // "[::1]:80".
  const std::string wanted = options.listen.host.find(':') != std::string::npos
                                 ? "[" + options.listen.host + "]:" + std::to_string(options.listen.port)
                                 : options.listen.host + ":" + std::to_string(options.listen.port);
  std::string bound, reason;
  const int listener = BindListeningSocket(options.listen, bound, reason);
  if (listener < 0) {
    error = "cannot listen on " + wanted + ": " + reason;
    return std::nullopt;
  }
  return ServiceSetup(listener, bound);
}

}  // namespace lumbrix::server
