#include "platform/core/log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

#include <stdio.h>  // flockfile: one line written whole while other threads log

namespace vt {

namespace {

// The process's log sinks: the echo mode and the installed captures. This is the one piece of
// process-wide state of the engine; it is guarded so that worker threads can log too.
struct LogSinks {
  std::mutex mutex;
  std::vector<LogCapture*> captures;
  std::atomic<Log::Echo> echo{Log::Echo::Console};
};

LogSinks& Sinks() {
  static LogSinks sinks;
  return sinks;
}

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
  LogSinks& s = Sinks();
  {
    std::lock_guard lock(s.mutex);
    for (LogCapture* c : s.captures) c->Add(level, text);
  }
  Echo echo = s.echo.load();
  if (echo == Echo::Verbose) {
    // The line and its end in one hold of the stream: a line logged by a service thread at the
    // same moment goes before or after this one, never into it.
    flockfile(stdout);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    funlockfile(stdout);
  } else if (echo == Echo::Console && level != LogLevel::Info) {
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
  }
}

void Log::SetEcho(Echo echo) { Sinks().echo.store(echo); }
Log::Echo Log::GetEcho() { return Sinks().echo.load(); }

LogCapture::LogCapture() {
  LogSinks& s = Sinks();
  std::lock_guard lock(s.mutex);
  s.captures.push_back(this);
}

LogCapture::~LogCapture() {
  LogSinks& s = Sinks();
  std::lock_guard lock(s.mutex);
  s.captures.erase(std::remove(s.captures.begin(), s.captures.end(), this), s.captures.end());
}

void LogCapture::Add(LogLevel level, std::string_view text) {
  std::lock_guard lock(mutex_);
  lines_.push_back({level, std::string(text)});
}

std::vector<LogLine> LogCapture::Lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

int LogCapture::Count(std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) {
    return l.text.find(fragment) != std::string::npos;
  }));
}

int LogCapture::CountLevel(LogLevel level) const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(
      std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.level == level; }));
}

void LogCapture::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

}  // namespace vt
