// Opens web pages (store page, social pages, privacy policy, promoted games) in the system
// browser. No shell is involved: the opener program gets the address as one argument.
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

namespace vt {

class Browser {
 public:
  static constexpr const char* kDefaultOpener = "xdg-open";

  // `openerCommand`: the program to start (looked up on PATH unless it contains a '/'); it is
  // run as `openerCommand URL` with stdin from /dev/null.
  explicit Browser(std::string openerCommand = kDefaultOpener);
  ~Browser();  // reaps openers that have ended; ones still running are left to finish
  Browser(const Browser&) = delete;
  Browser& operator=(const Browser&) = delete;

  // Starts the opener for `url` and returns at once (it does not wait for the browser). Only
  // addresses that CheckWebUrl accepts (http/https, printable ASCII, with a host) are opened;
  // anything else is refused with one warning line. Returns whether the opener was started.
  // Any thread.
  bool Open(std::string_view url);

  const std::string& openerCommand() const { return opener_; }

 private:
  void ReapLocked();

  std::string opener_;
  std::mutex mutex_;
  std::vector<pid_t> children_;  // started openers not reaped yet
};

}  // namespace vt
