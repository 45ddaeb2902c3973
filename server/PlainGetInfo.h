// The service's usual request answered without the general HTTP server: a
// form POSTed to the getInfo path over HTTP/1.1 carrying only the headers a
// launcher or a browser sends. The general server spends a third of a
// request's time on such a request; every other request still goes its way,
// and it answers a plain request byte for byte as PlainResponse does.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "server/InfoService.h"

namespace lumbrix::server {

inline constexpr const char* kGetInfoPath = "/index.php/api/Software/getInfo";
// How long a kept-alive connection may wait for its next request, and the
// request count the answers announce: the connection loop decides when a
// connection ends, and ends none after a number of requests.
inline constexpr int kKeepAliveSeconds = 5;
inline constexpr int kKeepAliveMaxCount = 1000000;

// The form body of `request` (one whole request, as framed) when it is a
// plain getInfo request; nullopt for anything the general server must see.
std::optional<std::string_view> PlainGetInfoBody(std::string_view request);

// The whole response to a plain request, kept alive; empty for a status a
// plain answer does not use.
std::string PlainResponse(const ServiceAnswer& answer);

}  // namespace lumbrix::server
