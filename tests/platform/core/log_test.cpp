// The log echo on stdout (--log) is read line by line by tools and tests, while service threads
// log at any moment: every line must come out whole, never with another thread's text inside it.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/log.h"

namespace vt {
namespace {

TEST(LogTest, VerboseEchoKeepsEveryLineWholeWhileThreadsLogAtOnce) {
  constexpr int kThreads = 8;
  constexpr int kLines = 400;
  const Log::Echo before = Log::GetEcho();
  Log::SetEcho(Log::Echo::Verbose);
  testing::internal::CaptureStdout();
  {
    std::vector<std::jthread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([t] {
        for (int i = 0; i < kLines; ++i) Log::Info("thread " + std::to_string(t) + " line " + std::to_string(i));
      });
    }
  }
  const std::string out = testing::internal::GetCapturedStdout();
  Log::SetEcho(before);

  std::set<std::string> expected;
  for (int t = 0; t < kThreads; ++t) {
    for (int i = 0; i < kLines; ++i) expected.insert("thread " + std::to_string(t) + " line " + std::to_string(i));
  }
  std::istringstream lines(out);
  std::set<std::string> seen;
  int torn = 0;
  for (std::string line; std::getline(lines, line);) {
    if (expected.count(line) == 0) {
      if (torn++ < 5) ADD_FAILURE() << "a line not written whole: \"" << line << "\"";
    } else {
      seen.insert(line);
    }
  }
  EXPECT_EQ(torn, 0);
  EXPECT_EQ(seen.size(), expected.size());
}

}  // namespace
}  // namespace vt
