/*
 * Checks an address, starts the opener program on it and remembers the child's pid. Children that
 * have ended are collected without blocking, at the next spawn and in the destructor, so they do
 * not pile up as zombies. mutex_ guards the pid list.
 */
#include "platform/services/browser.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <system_error>

#include "platform/core/log.h"
#include "platform/net/web_url.h"

extern char** environ;

namespace vt {

Browser::Browser(std::string openerCommand) : opener_(std::move(openerCommand)) {}

Browser::~Browser() {
  std::lock_guard lock(mutex_);
  ReapLocked();
}

bool Browser::Open(std::string_view url) {
  const WebUrlCheck check = CheckWebUrl(url);
  if (!check.ok) {
    Log::Warning("browser: refused to open \"" + PrintableForLog(url) + "\": " + check.reason);
    return false;
  }
  if (opener_.empty()) {
    Log::Warning("browser: no opener command set; cannot open " + std::string(url));
    return false;
  }

  // argv needs writable, null-terminated text, which a string_view does not promise, hence the
  // copies.
  std::string address(url);
  std::string program = opener_;
  char* argv[] = {program.data(), address.data(), nullptr};

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  pid_t pid = 0;
  // posix_spawnp returns the error number itself, which is why rc and not errno goes into the
  // message.
  const int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);

  {
    std::lock_guard lock(mutex_);
    ReapLocked();
    if (rc == 0) children_.push_back(pid);
  }
  if (rc != 0) {
    Log::Warning("browser: cannot start " + opener_ + " for " + address + ": " + std::generic_category().message(rc));
    return false;
  }
  Log::Info("browser: opening " + address);
  return true;
}

void Browser::ReapLocked() {
  // WNOHANG gives 0 for a child still running, which stays listed; ECHILD means there is nothing
  // left to wait for.
  std::erase_if(children_, [](pid_t child) {
    int status = 0;
    const pid_t done = waitpid(child, &status, WNOHANG);
    return done == child || (done < 0 && errno == ECHILD);
  });
}

}  // namespace vt
