// One request and its answer, as the connection loop hands them to the
// request processor.
#pragma once

#include <cstdint>
#include <string>

namespace lumbrix::server {

struct Exchange {
  std::uint64_t connection = 0;
  std::string peer;
  std::string request;   // one whole request
  std::string response;  // filled by the processor
  bool close = false;    // whether the connection ends after the response
};

}  // namespace lumbrix::server
