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

#include "support/loopback_http_server.h"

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

class LoopbackHttpsServer : public LoopbackServerBase<httplib::SSLServer> {
 public:
  explicit LoopbackHttpsServer(const TestCertificate& certificate)
      : LoopbackServerBase("https", certificate.cert.c_str(), certificate.key.c_str()), certificate_(certificate) {
    if (!server().is_valid()) throw std::runtime_error("the HTTPS test server did not take its certificate");
  }

  const TestCertificate& certificate() const { return certificate_; }

 private:
  TestCertificate certificate_;
};

}  // namespace vt::test
