// What the service needs before it answers anyone: a database that admin
// init made, and its listening socket.
#pragma once

#include <optional>
#include <string>

#include "server/ServeOptions.h"

namespace lumbrix::server {

// The listening socket, closed when the set-up goes out of scope unless taken.
class ServiceSetup {
 public:
  ServiceSetup(int listener, std::string bound) : listener_(listener), bound_(std::move(bound)) {}
  ~ServiceSetup();
  ServiceSetup(ServiceSetup&& other) noexcept;
  ServiceSetup& operator=(ServiceSetup&&) = delete;

  const std::string& Bound() const { return bound_; }  // "127.0.0.1:18803", "[::]:8080"
  int TakeListener();

 private:
  int listener_;
  std::string bound_;
};

// nullopt with one line in `error` when the database is missing, is not a
// database, has no applications table, or the address cannot be bound.
std::optional<ServiceSetup> SetUpService(const ServeOptions& options, std::string& error);

}  // namespace lumbrix::server
