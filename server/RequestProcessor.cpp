#include "server/RequestProcessor.h"

#include "server/InfoService.h"
#include "server/PlainGetInfo.h"

namespace lumbrix::server {

namespace {

// One request's bytes in, the response's bytes out.
class ExchangeStream : public httplib::Stream {
 public:
  ExchangeStream(const std::string& request, std::string& response, const std::string& peer)
      : request_(request), response_(response), peer_(peer) {}
  bool is_readable() const override { return true; }
  bool is_writable() const override { return true; }
  ssize_t read(char* ptr, size_t size) override {
    const std::size_t n = std::min(size, request_.size() - position_);
    request_.copy(ptr, n, position_);
    position_ += n;
    return ssize_t(n);
  }
  ssize_t write(const char* ptr, size_t size) override {
    response_.append(ptr, size);
    return ssize_t(size);
  }
  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    const auto colon = peer_.rfind(':');
    ip = peer_.substr(0, colon);
    port = std::atoi(peer_.c_str() + colon + 1);
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    ip.clear();
    port = 0;
  }
  socket_t socket() const override { return INVALID_SOCKET; }

 private:
  const std::string& request_;
  std::string& response_;
  const std::string& peer_;
  std::size_t position_ = 0;
};

// The outcome of the request this worker thread is answering, for its log line.
thread_local std::optional<ServiceAnswer> currentAnswer;

// Names the application and the outcome; never a key, never a plain text.
std::string LogLineText(const std::string& address, int port, const std::string& method, const std::string& path,
                        int status, const ServiceAnswer* answer) {
  const std::string id = answer ? LoggableText(answer->appId) : "-";
  const char* outcome = answer ? OutcomeText(answer->outcome) : "bad request";
  // Appended into one reserved text: this runs for every request.
  std::string line;
  line.reserve(address.size() + id.size() + path.size() + 64);
  line.append(address).append(":").append(std::to_string(port)).append(" ");
  line.append(LoggableText(method, 16)).append(" ").append(LoggableText(path, 128)).append(" ");
  line.append(std::to_string(status)).append(" id=").append(id).append(" ").append(outcome);
  return line;
}

}  // namespace

RequestProcessor::RequestProcessor(Lookup lookup, RequestLog& log, std::size_t maxBodyBytes)
    : lookup_(std::move(lookup)), log_(log) {
  set_payload_max_length(maxBodyBytes);
  // The connection loop decides how long a connection lives.
  set_keep_alive_max_count(kKeepAliveMaxCount);
  set_keep_alive_timeout(kKeepAliveSeconds);
  // A handler that reads the body itself is not subject to the library's
  // own 8 KiB limit for form bodies: the limit in force is maxBodyBytes.
  Post(kGetInfoPath, [this](const httplib::Request& request, httplib::Response& response,
                            const httplib::ContentReader& body) { AnswerGetInfo(request, response, body); });
  const auto wrongMethod = [](const httplib::Request&, httplib::Response& response) {
    response.status = 405;
    response.set_header("Allow", "POST");
    response.set_content("use POST\n", "text/plain");
  };
  Get(kGetInfoPath, wrongMethod);
  Put(kGetInfoPath, wrongMethod);
  Delete(kGetInfoPath, wrongMethod);
  set_logger(
      [this](const httplib::Request& request, const httplib::Response& response) { LogLine(request, response); });
}

void RequestProcessor::Process(Exchange& exchange) {
  if (const auto form = PlainGetInfoBody(exchange.request)) {
    const ServiceAnswer answer = server::AnswerGetInfo(*form, lookup_, keys_);
    std::string response = PlainResponse(answer);
    if (!response.empty()) {
      exchange.response = std::move(response);
      exchange.close = false;
      // The address and port as the general server takes them from the peer.
      const auto colon = exchange.peer.rfind(':');
      log_.Write(LogLineText(exchange.peer.substr(0, colon), std::atoi(exchange.peer.c_str() + colon + 1), "POST",
                             kGetInfoPath, answer.status, &answer));
      return;
    }
  }
  ProcessGenerally(exchange);
}

void RequestProcessor::ProcessGenerally(Exchange& exchange) {
  ExchangeStream stream(exchange.request, exchange.response, exchange.peer);
  currentAnswer.reset();
  bool closed = false;
  process_request(stream, false, closed, nullptr);
  exchange.close = closed || exchange.response.empty();
}

void RequestProcessor::AnswerGetInfo(const httplib::Request&, httplib::Response& response,
                                     const httplib::ContentReader& body) {
  std::string form;
  body([&](const char* data, std::size_t length) {
    form.append(data, length);
    return true;
  });
  currentAnswer = server::AnswerGetInfo(form, lookup_, keys_);
  response.status = currentAnswer->status;
  response.set_content(currentAnswer->body, currentAnswer->contentType.c_str());
}

void RequestProcessor::LogLine(const httplib::Request& request, const httplib::Response& response) {
  log_.Write(LogLineText(request.remote_addr, request.remote_port, request.method, request.path, response.status,
                         currentAnswer ? &*currentAnswer : nullptr));
}

}  // namespace lumbrix::server
