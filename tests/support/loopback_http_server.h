// A real HTTP server on 127.0.0.1 and a free port for the network tests (cpp-httplib). Register
// the handlers on server(), then Start(). Programs that include this link the cpp-httplib library.
#pragma once

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

namespace vt::test {

// The loopback server of the network tests, over plain HTTP (httplib::Server) or HTTPS
// (httplib::SSLServer, see loopback_https_server.h): one request per connection, so that
// stopping never waits for an idle keep-alive connection.
template <class ServerT>
class LoopbackServerBase {
 public:
  template <class... Args>
  explicit LoopbackServerBase(const char* scheme, Args&&... serverArgs)
      : scheme_(scheme), server_(std::forward<Args>(serverArgs)...) {
    server_.set_keep_alive_max_count(1);
    server_.set_keep_alive_timeout(1);
  }

  ~LoopbackServerBase() { Stop(); }

  LoopbackServerBase(const LoopbackServerBase&) = delete;
  LoopbackServerBase& operator=(const LoopbackServerBase&) = delete;

  // Ends every handler (held ones are released first) and the server; nothing runs after this.
  void Stop() {
    Release();
    if (thread_.joinable()) {
      server_.stop();
      thread_.join();
    }
  }

  ServerT& server() { return server_; }

  void Start() {
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("could not bind a loopback port");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    for (int i = 0; i < 1000 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }

  int port() const { return port_; }
  std::string Url(std::string_view path) const {
    return std::string(scheme_) + "://127.0.0.1:" + std::to_string(port_) + std::string(path);
  }

  // For handlers that must hang: returns once Release() is called, or after `limit`.
  void HoldUntilReleased(std::chrono::milliseconds limit = std::chrono::milliseconds(10000)) const {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!released_.load() && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  void Release() { released_.store(true); }
  bool released() const { return released_.load(); }

 private:
  const char* scheme_;
  ServerT server_;
  std::thread thread_;
  int port_ = 0;
  std::atomic<bool> released_{false};
};

class LoopbackHttpServer : public LoopbackServerBase<httplib::Server> {
 public:
  LoopbackHttpServer() : LoopbackServerBase("http") {}
};

// A loopback port with nothing listening on it: bound to learn a free number, then closed.
inline int ClosedLoopbackPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t length = sizeof address;
  int port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  ::close(fd);
  return port;
}

}  // namespace vt::test
