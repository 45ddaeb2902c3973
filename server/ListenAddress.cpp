/*
 * Parses a `--listen` text into host and port, then opens a nonblocking, close-on-exec TCP
 * listener for it and reports the address it got. ParseListenAddress checks only the form of the
 * text. BindListeningSocket resolves a named host and tries each address in turn until one binds.
 * With an empty host it first tries an IPv6 any-address socket that also accepts IPv4, then falls
 * back to plain IPv4. DescribeAddress formats whatever getsockname reports.
 */
#include "server/ListenAddress.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace lumbrix::server {

namespace {

std::optional<int> ParsePort(const std::string& text) {
  // Five digits at most keeps the running value well inside int; the largest, 99999, is then
  // refused by the range check, while "08080" gives 8080.
  if (text.empty() || text.size() > 5) return std::nullopt;
  int port = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    port = port * 10 + (c - '0');
  }
  if (port < 1 || port > 65535) return std::nullopt;
  return port;
}

// Returns the listening descriptor, or -1 with `error` set and the socket closed; `dualStack`
// matters only for an IPv6 address.
int TryBind(const sockaddr* address, socklen_t length, bool dualStack, std::string& error) {
  const int fd = socket(address->sa_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) {
    error = std::strerror(errno);
    return -1;
  }
  // SO_REUSEADDR only lets a restarted service bind past connections in
  // TIME_WAIT; on Linux it never lets two listeners share a port.
  const int yes = 1, no = 0;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  // IPV6_V6ONLY is set explicitly either way, so the result does not depend on the system's
  // default.
  if (address->sa_family == AF_INET6) setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, dualStack ? &no : &yes, sizeof yes);
  if (bind(fd, address, length) != 0 || listen(fd, SOMAXCONN) != 0) {
    // BindListeningSocket compares against this exact text to skip its IPv4 retry, so the two must
    // change together.
    error = errno == EADDRINUSE ? "the port is in use by another process" : std::strerror(errno);
    close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

std::optional<ListenAddress> ParseListenAddress(const std::string& text, std::string& error) {
  ListenAddress address;
  std::string portText;
  if (text.starts_with("[")) {
    const auto close = text.find("]:");
    in6_addr v6{};
    // `close - 1` is the length between the brackets: for "[::1]:80", close is 4 and the address
    // is "::1". A bracketed address without ":PORT" is refused.
    if (close == std::string::npos || inet_pton(AF_INET6, text.substr(1, close - 1).c_str(), &v6) != 1) {
      error = "--listen \"" + text + "\": [IPV6]:PORT needs an IPv6 address in the brackets";
      return std::nullopt;
    }
    address.host = text.substr(1, close - 1);
    portText = text.substr(close + 2);
  } else {
    const auto colon = text.find(':');
    // A second colon means an unbracketed IPv6 address, which is refused; ":8080" leaves the host
    // empty, meaning all interfaces.
    if (colon == std::string::npos || text.find(':', colon + 1) != std::string::npos) {
      error = "--listen \"" + text + "\" must be HOST:PORT, [IPV6]:PORT or :PORT";
      return std::nullopt;
    }
    address.host = text.substr(0, colon);
    portText = text.substr(colon + 1);
  }
  const auto port = ParsePort(portText);
  if (!port) {
    error = "--listen \"" + text + "\": the port must be a number from 1 to 65535";
    return std::nullopt;
  }
  address.port = *port;
  return address;
}

int BindListeningSocket(const ListenAddress& address, std::string& bound, std::string& error) {
  int fd = -1;
  if (address.host.empty()) {
    // All interfaces: one dual-stack socket, or IPv4 alone where the system has no IPv6.
    sockaddr_in6 any6{};
    any6.sin6_family = AF_INET6;
    any6.sin6_addr = in6addr_any;
    any6.sin6_port = htons(std::uint16_t(address.port));
    fd = TryBind(reinterpret_cast<const sockaddr*>(&any6), sizeof any6, true, error);
    // An IPv4 retry would meet the same taken port, so only other failures fall back, such as a
    // system without IPv6.
    if (fd < 0 && error != "the port is in use by another process") {
      sockaddr_in any4{};
      any4.sin_family = AF_INET;
      any4.sin_addr.s_addr = htonl(INADDR_ANY);
      any4.sin_port = htons(std::uint16_t(address.port));
      fd = TryBind(reinterpret_cast<const sockaddr*>(&any4), sizeof any4, false, error);
    }
  } else {
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const int status = getaddrinfo(address.host.c_str(), std::to_string(address.port).c_str(), &hints, &found);
    if (status != 0) {
      error = "cannot resolve \"" + address.host + "\": " + gai_strerror(status);
      return -1;
    }
    // When no address binds, `error` holds the last attempt's message.
    for (const addrinfo* a = found; a && fd < 0; a = a->ai_next) fd = TryBind(a->ai_addr, a->ai_addrlen, false, error);
    freeaddrinfo(found);
  }
  if (fd < 0) return -1;
  sockaddr_storage actual{};
  socklen_t length = sizeof actual;
  // The system is asked again so the log shows the address it actually assigned.
  getsockname(fd, reinterpret_cast<sockaddr*>(&actual), &length);
  bound = DescribeAddress(actual);
  return fd;
}

std::string DescribeAddress(const sockaddr_storage& address) {
  char host[INET6_ADDRSTRLEN] = "?";
  if (address.ss_family == AF_INET6) {
    // Only an IPv6 family is read as sockaddr_in6; every other family is formatted as IPv4.
    const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
    inet_ntop(AF_INET6, &v6.sin6_addr, host, sizeof host);
    return "[" + std::string(host) + "]:" + std::to_string(ntohs(v6.sin6_port));
  }
  const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
  inet_ntop(AF_INET, &v4.sin_addr, host, sizeof host);
  return std::string(host) + ":" + std::to_string(ntohs(v4.sin_port));
}

}  // namespace lumbrix::server
