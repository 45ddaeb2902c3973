// The address that `serve --listen` takes: HOST:PORT, [IPV6]:PORT, or :PORT
// for all interfaces, with a port from 1 to 65535.
#pragma once

#include <sys/socket.h>

#include <optional>
#include <string>

namespace lumbrix::server {

struct ListenAddress {
  std::string host;  // empty for all interfaces; an IPv6 address without brackets
  int port = 0;
};

// nullopt with `error` naming what is wrong.
std::optional<ListenAddress> ParseListenAddress(const std::string& text, std::string& error);

// A listening TCP socket, bound without SO_REUSEPORT so that a second
// service on the same port fails instead of sharing it. -1 with `error`.
// `bound` receives the address as the system reports it ("127.0.0.1:8080",
// "[::]:8080").
int BindListeningSocket(const ListenAddress& address, std::string& bound, std::string& error);

// A socket address as "HOST:PORT" or "[IPV6]:PORT", for the log.
std::string DescribeAddress(const sockaddr_storage& address);

}  // namespace lumbrix::server
