// A real HTTPS server on 127.0.0.1 for the network tests (cpp-httplib over OpenSSL), with a
// certificate made for the test by the openssl command. The client side trusts exactly that
// certificate (HttpSettings::caFile = certificate().cert), so nothing else is accepted.
#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

namespace vt::test {

struct TestCertificate {
  std::filesystem::path cert;  // PEM, self-signed: it is its own authority
  std::filesystem::path key;
};

// A fresh P-256 key and a self-signed certificate for `host` (an IP address or a DNS name), valid
// for two days, as <dir>/<name>.crt and <dir>/<name>.key.
inline TestCertificate MakeTestCertificate(const std::filesystem::path& dir, const std::string& name,
                                           const std::string& host = "127.0.0.1") {
  TestCertificate c{dir / (name + ".crt"), dir / (name + ".key")};
  const bool isIp = host.find_first_not_of("0123456789.") == std::string::npos;
  const std::string san = (isIp ? "IP:" : "DNS:") + host;
  const std::string command = "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj /CN=" +
                              host + " -addext subjectAltName=" + san + " -addext basicConstraints=critical,CA:TRUE" +
                              " -keyout '" + c.key.string() + "' -out '" + c.cert.string() + "' 2>/dev/null";
  if (std::system(command.c_str()) != 0) throw std::runtime_error("openssl could not make a test certificate");
  return c;
}

class LoopbackHttpsServer {
 public:
  explicit LoopbackHttpsServer(const TestCertificate& certificate)
      : certificate_(certificate), server_(certificate.cert.c_str(), certificate.key.c_str()) {
    if (!server_.is_valid()) throw std::runtime_error("the HTTPS test server did not take its certificate");
    server_.set_keep_alive_max_count(1);
    server_.set_keep_alive_timeout(1);
  }

  ~LoopbackHttpsServer() { Stop(); }

  // Ends every handler (held ones are released first) and the server; nothing runs after this.
  void Stop() {
    Release();
    if (thread_.joinable()) {
      server_.stop();
      thread_.join();
    }
  }

  LoopbackHttpsServer(const LoopbackHttpsServer&) = delete;
  LoopbackHttpsServer& operator=(const LoopbackHttpsServer&) = delete;

  httplib::SSLServer& server() { return server_; }
  const TestCertificate& certificate() const { return certificate_; }

  void Start() {
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("could not bind a loopback port");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    for (int i = 0; i < 1000 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }

  int port() const { return port_; }
  std::string Url(std::string_view path) const {
    return "https://127.0.0.1:" + std::to_string(port_) + std::string(path);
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
  TestCertificate certificate_;
  httplib::SSLServer server_;
  std::thread thread_;
  int port_ = 0;
  std::atomic<bool> released_{false};
};

}  // namespace vt::test
