// Checks that a text is a web address the game may fetch or open: an absolute http:// or https://
// URL with a host, printable ASCII only. Shared by the HTTP client and the browser opener.
#pragma once

#include <string>
#include <string_view>

namespace vt {

struct WebUrlCheck {
  bool ok = false;
  bool schemeRefused = false;  // well formed, but its scheme is not http or https
  std::string reason;          // why it was refused; empty when ok
};

// Refuses: empty text, any byte that is a control character, a space or non-ASCII (addresses
// must arrive percent-encoded), a scheme other than http/https, a missing host, and anything the
// URL parser does not take.
WebUrlCheck CheckWebUrl(std::string_view url);

// `text` made safe for one log line: control characters and non-ASCII bytes as \xNN, cut to
// `maxLength` bytes with "..." after it.
std::string PrintableForLog(std::string_view text, size_t maxLength = 200);

}  // namespace vt
