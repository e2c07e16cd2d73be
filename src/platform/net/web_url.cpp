/*
 * Decides whether a text is an http or https address with a host, and turns arbitrary text into
 * printable ASCII for a log line. The address check goes from byte tests through its own reading
 * of the scheme to libcurl's URL parser, and the first failure returns with its reason. Reading
 * the scheme by hand lets a refused scheme be told apart from a malformed address.
 */
#include "platform/net/web_url.h"

#include <curl/curl.h>

#include <cctype>
#include <cstdio>
#include <memory>

namespace vt {

namespace {

struct UrlDeleter {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

struct CurlStringDeleter {
  void operator()(char* text) const { curl_free(text); }
};

WebUrlCheck Refuse(std::string reason, bool schemeRefused = false) {
  WebUrlCheck check;
  check.schemeRefused = schemeRefused;
  check.reason = std::move(reason);
  return check;
}

bool IsSchemeChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '+' || c == '-' || c == '.';
}

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

WebUrlCheck CheckWebUrl(std::string_view url) {
  if (url.empty()) return Refuse("empty address");
  for (char c : url) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte >= 0x7f) {
      return Refuse(byte == ' ' ? "address contains a space" : "address contains a control or non-ASCII character");
    }
  }

  // The scheme is the leading run of scheme characters up to the first ':' (RFC 3986).
  const size_t colon = url.find(':');
  // "localhost:80" passes this test with the scheme "localhost", so it is refused below for its
  // scheme and not as a relative address.
  bool hasScheme = colon != std::string_view::npos && colon > 0 &&
                   std::isalpha(static_cast<unsigned char>(url[0])) != 0;
  for (size_t i = 0; hasScheme && i < colon; ++i) hasScheme = IsSchemeChar(url[i]);
  if (!hasScheme) return Refuse("not an absolute address (no scheme)");
  const std::string scheme = Lower(url.substr(0, colon));
  if (scheme != "http" && scheme != "https") {
    return Refuse("scheme \"" + scheme + "\" is not allowed (only http and https)", true);
  }
  // colon + 1 is at most the size, so substr cannot throw: "http:" gives an empty piece and is
  // refused. Passing also makes colon + 3 a valid start below.
  if (url.substr(colon + 1, 2) != "//") return Refuse("no host after \"" + scheme + ":\"");
  // The parser reads "http:///x" as host "x"; an empty authority is no host.
  const std::string_view rest = url.substr(colon + 3);
  if (rest.empty() || rest[0] == '/' || rest[0] == '?' || rest[0] == '#') return Refuse("address has no host");

  std::unique_ptr<CURLU, UrlDeleter> parsed(curl_url());
  if (!parsed) return Refuse("out of memory while parsing the address");
  // A string_view need not end in a zero byte, which the C parser relies on.
  const std::string copy(url);
  if (CURLUcode rc = curl_url_set(parsed.get(), CURLUPART_URL, copy.c_str(), 0); rc != CURLUE_OK) {
    return Refuse(std::string("malformed address (") + curl_url_strerror(rc) + ")");
  }
  char* hostRaw = nullptr;
  CURLUcode rc = curl_url_get(parsed.get(), CURLUPART_HOST, &hostRaw, 0);
  std::unique_ptr<char, CurlStringDeleter> host(hostRaw);
  if (rc != CURLUE_OK || host == nullptr || *host == '\0') return Refuse("address has no host");

  WebUrlCheck ok;
  ok.ok = true;
  return ok;
}

std::string PrintableForLog(std::string_view text, size_t maxLength) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // The limit counts output characters, of which an escaped byte takes four (a newline becomes
    // \x0A). A text that ends exactly at the limit gets no dots.
    if (out.size() >= maxLength) {
      out += "...";
      break;
    }
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x20 || byte >= 0x7f) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\x%02X", byte);
      out += buffer;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace vt
