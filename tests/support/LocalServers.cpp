/*
 * Runs real network peers and child processes on loopback for tests, each torn down by its
 * destructor. RecordingServer sends every path to one httplib handler on a background thread. That
 * handler records the request under a mutex and answers from a route map. SilentServer,
 * StreamingServer and UnansweredPort use raw sockets on kernel-chosen ports from LoopbackSocket,
 * and StreamingServer gives each connection a thread that reads one request and streams a body.
 * ChildProcess wraps posix_spawnp and waitpid, and RunProgram, TestCertificates and Tinyproxy
 * build on it.
 */
#include "tests/support/LocalServers.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <random>
#include <stdexcept>

extern char** environ;

namespace lumbrix::testing {

namespace {

// Sizes are compared first so std::equal never reads past the end of b.
bool EqualsIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}

// Binding to port 0 lets the kernel pick a free ephemeral port, which getsockname reads back into
// `port`. The socket is not yet listening, so callers choose the backlog or close it. A failed
// bind throws, and so does a failed socket(), since bind then fails too.
int LoopbackSocket(int& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) throw std::runtime_error("bind");
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  port = ntohs(address.sin_port);
  return fd;
}

}  // namespace

// Scans in the order received; with duplicate names the first value wins.
std::string RecordedRequest::Header(const std::string& name) const {
  for (const auto& [key, value] : headers)
    if (EqualsIgnoringCase(key, name)) return value;
  return {};
}

// Tells an absent header apart from one sent with an empty value, which Header cannot.
bool RecordedRequest::HasHeader(const std::string& name) const {
  for (const auto& header : headers)
    if (EqualsIgnoringCase(header.first, name)) return true;
  return false;
}

// httplib::SSLServer derives from httplib::Server, so both constructors share server_ and Start;
// secure_ only changes the scheme BaseUrl reports.
RecordingServer::RecordingServer() : server_(std::make_unique<httplib::Server>()) { Start(); }

RecordingServer::RecordingServer(const std::filesystem::path& certificate, const std::filesystem::path& key)
    : server_(std::make_unique<httplib::SSLServer>(certificate.c_str(), key.c_str())), secure_(true) {
  Start();
}

// The regex /.* matches every path, so requests with these methods all reach Handle.
// listen_after_bind blocks, hence the thread, and WaitForPort holds the constructor until the
// listener accepts, so a test's first request cannot race the start.
void RecordingServer::Start() {
  auto handler = [this](const httplib::Request& request, httplib::Response& response) { Handle(request, response); };
  const std::string any = R"(/.*)";
  server_->Get(any, handler);
  server_->Post(any, handler);
  server_->Put(any, handler);
  server_->Delete(any, handler);
  server_->Options(any, handler);
  port_ = server_->bind_to_any_port("127.0.0.1");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  WaitForPort(port_);
}

RecordingServer::~RecordingServer() {
  server_->stop();
  if (thread_.joinable()) thread_.join();
}

std::string RecordingServer::BaseUrl() const {
  return std::string(secure_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_);
}

void RecordingServer::Route(const std::string& path, CannedResponse response) {
  Route(path, [response](const RecordedRequest&) { return response; });
}

// Locked because Handle reads routes_ on the server thread; routing the same path again replaces
// the earlier handler.
void RecordingServer::Route(const std::string& path, std::function<CannedResponse(const RecordedRequest&)> handler) {
  std::lock_guard lock(mutex_);
  routes_[path] = std::move(handler);
}

void RecordingServer::Handle(const httplib::Request& request, httplib::Response& response) {
  RecordedRequest recorded;
  recorded.method = request.method;
  // The recorded path is the target with its query, but routes are looked up by request.path
  // without it: /a?x=1 is recorded as /a?x=1 and answered by the route for /a.
  recorded.path = request.target;
  for (const auto& [name, value] : request.headers) {
    // httplib adds these for its own bookkeeping; they were not sent.
    if (name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT") continue;
    recorded.headers.emplace_back(name, value);
  }
  recorded.body = request.body;
  std::function<CannedResponse(const RecordedRequest&)> route;
  {
    std::lock_guard lock(mutex_);
    requests_.push_back(recorded);
    auto it = routes_.find(request.path);
    if (it != routes_.end()) route = it->second;
  }
  CannedResponse answer;
  if (route) answer = route(recorded);
  else answer.status = 404;
  response.status = answer.status;
  // Content-Type is taken out of the canned headers because set_content sets it itself; text/plain
  // applies when the route gives none.
  std::string contentType = "text/plain";
  for (const auto& [name, value] : answer.headers) {
    if (EqualsIgnoringCase(name, "Content-Type")) contentType = value;
    else response.headers.emplace(name, value);
  }
  if (request.method != "HEAD") response.set_content(answer.body, contentType.c_str());
}

std::vector<RecordedRequest> RecordingServer::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

RecordedRequest RecordingServer::LastRequest() const {
  std::lock_guard lock(mutex_);
  return requests_.empty() ? RecordedRequest{} : requests_.back();
}

// Accepted sockets stay open and are never read, so a client connects but never gets an answer.
SilentServer::SilentServer() {
  listener_ = LoopbackSocket(port_);
  ::listen(listener_, 16);
  thread_ = std::thread([this] {
    while (!stopping_) {
      const int fd = ::accept(listener_, nullptr, nullptr);
      if (fd < 0) break;
      accepted_.push_back(fd);
    }
  });
}

SilentServer::~SilentServer() {
  // Closing the listener makes the blocked accept fail and ends the loop; accepted_ is read only
  // after the join.
  stopping_ = true;
  ::shutdown(listener_, SHUT_RDWR);
  ::close(listener_);
  if (thread_.joinable()) thread_.join();
  for (int fd : accepted_) ::close(fd);
}

StreamingServer::StreamingServer(std::size_t chunkBytes, int intervalMs, std::optional<std::uint64_t> declaredLength)
    : chunkBytes_(chunkBytes), intervalMs_(intervalMs), declaredLength_(declaredLength) {
  listener_ = LoopbackSocket(port_);
  ::listen(listener_, 16);
  acceptor_ = std::thread([this] {
    while (!stopping_) {
      const int fd = ::accept(listener_, nullptr, nullptr);
      if (fd < 0) break;
      std::lock_guard lock(mutex_);
      connections_.push_back(fd);
      threads_.emplace_back([this, fd] { Serve(fd); });
    }
  });
}

StreamingServer::~StreamingServer() {
  // The acceptor is joined first so connections_ and threads_ stop growing before they are walked
  // without the lock. Shutdown also wakes threads blocked in recv, and descriptors are closed only
  // after every thread has ended.
  stopping_ = true;
  ::shutdown(listener_, SHUT_RDWR);
  ::close(listener_);
  if (acceptor_.joinable()) acceptor_.join();
  // Blocked sends end when their connections shut down.
  for (int fd : connections_) ::shutdown(fd, SHUT_RDWR);
  for (std::thread& t : threads_) t.join();
  for (int fd : connections_) ::close(fd);
}

std::string StreamingServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

std::vector<std::string> StreamingServer::RawRequests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

namespace {

// Reads one request: its header block and as many body bytes as it declares.
std::string ReadRequest(int connection) {
  // Returns empty when the peer closes or recv fails first. Headers are lowercased and matched
  // with their leading CRLF, so any spelling of Content-Length counts; 17 is the length of that
  // CRLF-prefixed key. A header block ending at offset 100 with a length of 10 stops reading once
  // 114 bytes are in.
  std::string request;
  char buffer[4096];
  std::size_t bodyStart = std::string::npos, expected = 0;
  while (bodyStart == std::string::npos || request.size() < bodyStart + expected) {
    const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
    if (n <= 0) return {};
    request.append(buffer, std::size_t(n));
    const std::size_t end = request.find("\r\n\r\n");
    if (bodyStart != std::string::npos || end == std::string::npos) continue;
    bodyStart = end + 4;
    std::string head = request.substr(0, end);
    for (char& c : head) c = char(std::tolower(static_cast<unsigned char>(c)));
    const std::size_t length = head.find("\r\ncontent-length:");
    if (length != std::string::npos) expected = std::stoul(head.substr(length + 17));
  }
  return request;
}

}  // namespace

void StreamingServer::Serve(int connection) {
  const std::string request = ReadRequest(connection);
  // A client that hung up before a full request is neither recorded nor answered.
  if (request.empty()) return;
  {
    std::lock_guard lock(mutex_);
    requests_.push_back(request);
  }
  std::string head = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n";
  // Without a declared length, Connection: close tells the client the body runs until the
  // connection ends, which here it never does by itself.
  head += declaredLength_ ? "Content-Length: " + std::to_string(*declaredLength_) + "\r\n" : "Connection: close\r\n";
  head += "\r\n";
  // MSG_NOSIGNAL turns a write to a closed client into an error instead of SIGPIPE in the test
  // process; a failed send ends this thread.
  if (::send(connection, head.data(), head.size(), MSG_NOSIGNAL) < 0) return;
  const std::string chunk(chunkBytes_, 'x');
  // A declared body ends where it said it would; an undeclared one never does.
  std::uint64_t left = declaredLength_.value_or(~std::uint64_t{0});
  while (!stopping_ && left > 0) {
    // The last chunk is cut to what is left: chunks of 4 with a declared 10 send 4, 4 and 2 bytes.
    const std::size_t n = std::size_t(std::min<std::uint64_t>(chunk.size(), left));
    if (::send(connection, chunk.data(), n, MSG_NOSIGNAL) < 0) return;
    left -= n;
    // Sleeping in 10 ms steps lets stopping_ end the wait early; an interval of 0 sends chunks
    // back to back.
    for (int waited = 0; waited < intervalMs_ && !stopping_; waited += 10)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

UnansweredPort::UnansweredPort() {
  listener_ = LoopbackSocket(port_);
  // With a backlog of 0 the queue holds one connection that is never
  // accepted; once it is full, the system drops further connection requests.
  ::listen(listener_, 0);
  // Whatever the two nonblocking connects return is ignored; the sleep after them gives the
  // handshakes time to fill the queue.
  for (int i = 0; i < 2; ++i) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(std::uint16_t(port_));
    ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    queued_.push_back(fd);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

UnansweredPort::~UnansweredPort() {
  for (int fd : queued_) ::close(fd);
  ::close(listener_);
}

// Nothing listens on the port after the close, so connections to it are refused.
int ClosedPort() {
  int port = 0;
  const int fd = LoopbackSocket(port);
  ::close(fd);
  return port;
}

TempDir::TempDir() {
  std::random_device random;
  path_ = std::filesystem::temp_directory_path() /
          ("lumbrix-test-" + std::to_string(random()) + std::to_string(::getpid()));
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  // Removal errors are ignored so the destructor does not throw.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

TestCertificates::TestCertificates(const std::filesystem::path& dir, const std::string& name) {
  caCertificate = dir / (name + "-ca.pem");
  serverCertificate = dir / (name + "-server.pem");
  serverKey = dir / (name + "-server.key");
  const auto caKey = dir / (name + "-ca.key");
  const auto request = dir / (name + "-server.csr");
  const auto extensions = dir / (name + "-server.ext");
  std::ofstream(extensions) << "subjectAltName=IP:127.0.0.1,DNS:localhost\n"
                               "basicConstraints=CA:FALSE\nkeyUsage=digitalSignature,keyEncipherment\n"
                               "extendedKeyUsage=serverAuth\n";
  auto run = [](const std::vector<std::string>& args) {
    if (RunProgram("openssl", args) != 0) throw std::runtime_error("openssl failed");
  };
  run({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", caKey, "-out", caCertificate, "-days", "2", "-subj",
       "/CN=Lumbrix " + name + " CA"});
  run({"req", "-newkey", "rsa:2048", "-nodes", "-keyout", serverKey, "-out", request, "-subj", "/CN=127.0.0.1"});
  run({"x509", "-req", "-in", request, "-CA", caCertificate, "-CAkey", caKey, "-CAcreateserial", "-out",
       serverCertificate, "-days", "2", "-extfile", extensions});
}

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments, bool quiet) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (quiet) {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  }
  // posix_spawnp searches PATH for `program`; pid_ stays -1 when spawning fails.
  if (posix_spawnp(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
}

// Returns the raw waitpid status, or -1 without a child; pid_ is reset so neither a second Wait
// nor the destructor touches a reaped process.
int ChildProcess::Wait() {
  if (pid_ <= 0) return -1;
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
  return status;
}

int ChildProcess::Stop() {
  if (pid_ <= 0) return -1;
  ::kill(pid_, SIGTERM);
  return Wait();
}

// A child still running is killed and reaped so it leaves no zombie.
ChildProcess::~ChildProcess() {
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
}

bool Tinyproxy::Available() { return ::access("/usr/bin/tinyproxy", X_OK) == 0; }

// A free port is found by binding and releasing a socket, then written into the config for
// tinyproxy to bind.
Tinyproxy::Tinyproxy() {
  int fd = LoopbackSocket(port_);
  ::close(fd);
  const auto config = dir_.Path() / "tinyproxy.conf";
  std::ofstream(config) << "Port " << port_ << "\nListen 127.0.0.1\nTimeout 30\nMaxClients 20\n"
                        << "Allow 127.0.0.1\nLogLevel Critical\n"
                        << "PidFile \"" << (dir_.Path() / "tinyproxy.pid").string() << "\"\n";
  // -d keeps it in the foreground, so it is our child to stop.
  process_ = std::make_unique<ChildProcess>("tinyproxy", std::vector<std::string>{"-d", "-c", config.string()});
  WaitForPort(port_);
}

// Each attempt uses a fresh socket, retrying every 10 ms until the deadline, then returns false.
bool WaitForPort(int port, int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < deadline) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(std::uint16_t(port));
    const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    if (connected) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// Output is discarded; -1 when the program could not start or ended by a signal.
int RunProgram(const std::string& program, const std::vector<std::string>& arguments) {
  ChildProcess child(program, arguments, /*quiet=*/true);
  if (child.Pid() <= 0) return -1;
  const int status = child.Wait();
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace lumbrix::testing
