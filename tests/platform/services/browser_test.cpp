// Opening web pages: only clean http/https addresses reach the opener, which gets the address
// as a single argument with no shell in between (a recording script stands in for xdg-open).
#include "platform/services/browser.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <thread>

#include "platform/core/log.h"
#include "service_test_support.h"
#include "support/temp_dir.h"

namespace vt {
namespace {

namespace fs = std::filesystem;

class BrowserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    script_ = dir_ / "record-open.sh";
    record_ = dir_ / "opened.txt";
    std::ofstream out(script_);
    // Argument count, then each argument on its own line; renamed into place so a reader never
    // sees half a record.
    out << "#!/bin/sh\n"
        << "printf '%s\\n' \"$#\" \"$@\" > '" << record_.string() << ".tmp'\n"
        << "mv '" << record_.string() << ".tmp' '" << record_.string() << "'\n";
    out.close();
    fs::permissions(script_, fs::perms::owner_all);
  }

  // The opener's record, once it has written one.
  std::string WaitForRecord() const {
    const auto deadline = std::chrono::steady_clock::now() + test::kPatience;
    while (!fs::exists(record_) && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::ifstream in(record_);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  test::TempDir dir_;
  test::QuietLog quiet_;
  fs::path script_;
  fs::path record_;
};

TEST_F(BrowserTest, OpensTheAddressAsOneArgumentWithoutAShell) {
  Browser browser(script_.string());
  // Shell syntax in an address must arrive untouched and do nothing.
  const std::string url = "https://vantrel.example/store?a=1&b=$(touch${IFS}pwned);c='d'|e`f`";
  LogCapture log;
  ASSERT_TRUE(browser.Open(url));
  EXPECT_EQ(WaitForRecord(), "1\n" + url + "\n");
  EXPECT_FALSE(fs::exists("pwned"));
  EXPECT_FALSE(fs::exists(dir_ / "pwned"));
  EXPECT_EQ(log.CountLevel(LogLevel::Warning), 0);
}

struct RefusedCase {
  const char* name;
  const char* url;
  // Readable in test listings (the default would dump the raw bytes).
  friend void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }
};

class BrowserRefusalTest : public BrowserTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(BrowserRefusalTest, RefusesWithOneWarningAndStartsNothing) {
  Browser browser(script_.string());
  LogCapture log;
  EXPECT_FALSE(browser.Open(GetParam().url));
  EXPECT_EQ(log.CountLevel(LogLevel::Warning), 1);
  EXPECT_EQ(log.Count("browser: refused to open"), 1);
  // A control character in the address is escaped in the log line, never written raw.
  for (const LogLine& line : log.Lines()) EXPECT_EQ(line.text.find('\n'), std::string::npos);
  // The refusal is decided before any process starts: an accepted address opened afterwards is
  // the only one the opener records.
  ASSERT_TRUE(browser.Open("https://vantrel.example/privacy"));
  EXPECT_EQ(WaitForRecord(), "1\nhttps://vantrel.example/privacy\n");
}

INSTANTIATE_TEST_SUITE_P(Cases, BrowserRefusalTest,
                         ::testing::Values(RefusedCase{"JavaScript", "javascript:alert(1)"},
                                           RefusedCase{"File", "file:///etc/passwd"},
                                           RefusedCase{"Ftp", "ftp://vantrel.example/game"},
                                           RefusedCase{"Space", "https://vantrel.example/a b"},
                                           RefusedCase{"Newline", "https://vantrel.example/a\nhttps://x.example"},
                                           RefusedCase{"Empty", ""},
                                           RefusedCase{"OptionLike", "--help"},
                                           RefusedCase{"NoHost", "https://"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BrowserTest, MissingOpenerIsAWarningNotACrash) {
  Browser browser((dir_ / "no-such-opener").string());
  LogCapture log;
  EXPECT_FALSE(browser.Open("https://vantrel.example/store"));
  EXPECT_EQ(log.Count("browser: cannot start"), 1);
}

}  // namespace
}  // namespace vt
