// The debug log: three levels, lines go to stderr (or stdout with --log) and to any capture that
// tests install. Thread-safe; there is no log file.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace vt {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }
  static void Write(LogLevel level, std::string_view text);

  // Where lines go besides captures: Console prints warnings and errors to stderr; Verbose
  // prints every line, exactly as written, to stdout; Silent prints nothing.
  enum class Echo { Silent, Console, Verbose };
  static void SetEcho(Echo echo);
  static Echo GetEcho();
};

// Collects every line written while it lives (nested captures each see every line).
// Used by tests to check the exact texts the game writes.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogLine> Lines() const;
  bool Contains(std::string_view fragment) const;
  int Count(std::string_view fragment) const;
  int CountLevel(LogLevel level) const;
  void Clear();

 private:
  friend class Log;
  void Add(LogLevel level, std::string_view text);
  mutable std::mutex mutex_;
  std::vector<LogLine> lines_;
};

}  // namespace vt
