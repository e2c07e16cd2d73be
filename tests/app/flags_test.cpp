// Command-line flags of the vantrel executable: each bad value is refused before the game
// starts, with one line on stderr naming the flag and a non-zero exit; screenshots that are not
// taken fail the run; SIGTERM and SIGINT end a headless run promptly.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/store/key_value_store.h"
#include "support/run_app.h"
#include "support/temp_dir.h"

namespace vt::test {
namespace {

// Counts newline characters, not pieces of text: "a\nb" gives 1, and a message without a final
// newline gives 0.
size_t LineCount(const std::string& text) {
  size_t lines = 0;
  for (char c : text) lines += c == '\n' ? 1 : 0;
  return lines;
}

struct FlagCase {
  std::string name;
  std::vector<std::string> args;
  std::string fragment;  // the one stderr line names the flag
};

void PrintTo(const FlagCase& c, std::ostream* os) { *os << c.name; }

class BadFlagTest : public ::testing::TestWithParam<FlagCase> {};

TEST_P(BadFlagTest, OneLineNamingTheFlagAndANonZeroExit) {
  TempDir data;
  TempDir emptyContent;
  // The shared flags come first and the row's own follow. The data folder is fresh, so no earlier
  // run can have left a database in it.
  std::vector<std::string> args{"--headless", "--data-dir", data.path().string()};
  // Copied, not referenced, because the placeholder is replaced in place and the row must stay as
  // written.
  for (std::string a : GetParam().args) {
    // The 7 is the length of "{empty}". "{empty}/none.json" becomes a path inside a new, empty
    // folder, so the script is sure to be missing.
    if (size_t at = a.find("{empty}"); at != std::string::npos) a.replace(at, 7, emptyContent.path().string());
    args.push_back(a);
  }
  AppRun run = RunVantrel(args, 60);
  EXPECT_NE(run.exitCode, 0);
  // Exactly one newline: a usage text or a second message after the error would fail the row.
  EXPECT_EQ(LineCount(run.err), 1u) << run.err;
  EXPECT_NE(run.err.find(GetParam().fragment), std::string::npos) << run.err;
  // A run that starts creates this database, so its absence shows that the refusal came first.
  EXPECT_FALSE(std::filesystem::exists(data / "vantrel.db")) << "refused before the game started";
}

// "5s" and "720x1280junk" begin with a valid value, so the whole text has to be parsed, not just
// its start. ScreenshotPastTheEnd asks for a picture at 2 s in a 1 s run. LevelWithoutAFile uses a
// number within range but an empty content folder, and its longer fragment tells that refusal
// apart from the range error.
INSTANTIATE_TEST_SUITE_P(
    Flags, BadFlagTest,
    ::testing::Values(
        // nan and 1e300 ran no frame and exited 0; inf printed a 300-digit number.
        FlagCase{"SecondsNan", {"--seconds", "nan"}, "--seconds"},
        FlagCase{"SecondsInf", {"--seconds", "inf"}, "--seconds"},
        FlagCase{"SecondsHuge", {"--seconds", "1e300"}, "--seconds"},
        FlagCase{"SecondsNegative", {"--seconds", "-1"}, "--seconds"},
        FlagCase{"SecondsJunk", {"--seconds", "5s"}, "--seconds"},
        FlagCase{"ScreenshotTimeNan", {"--screenshot", "nan:a.png"}, "--screenshot"},
        FlagCase{"ScreenshotPastTheEnd", {"--seconds", "1", "--screenshot", "2:a.png"}, "--screenshot"},
        FlagCase{"SizeWithJunk", {"--size", "720x1280junk"}, "--size"},
        FlagCase{"SizeZero", {"--size", "0x0"}, "--size"},
        FlagCase{"SizeNegative", {"--size", "-720x1280"}, "--size"},
        FlagCase{"SizeHuge", {"--size", "99999x1280"}, "--size"},
        FlagCase{"LevelOutOfRange", {"--level", "101"}, "--level"},
        FlagCase{"LevelWithoutAFile", {"--content", "{empty}", "--level", "5"}, "--level 5: no level file"},
        FlagCase{"LevelNotANumber", {"--level", "three"}, "--level"},
        FlagCase{"ScriptMissing", {"--script", "{empty}/none.json"}, "--script"},
        FlagCase{"SeedNotANumber", {"--seed", "lucky"}, "--seed"},
        FlagCase{"UnknownFlag", {"--fast"}, "--fast"}),
    [](const ::testing::TestParamInfo<FlagCase>& info) { return info.param.name; });

TEST(ScreenshotFailureTest, AScreenshotThatCannotBeWrittenFailsTheRun) {
  TempDir data;
  // The picture is due at 0.1 s of a 0.3 s run, so its time is valid and only the missing folder
  // can make it fail.
  AppRun run = RunVantrel({"--headless", "--seconds", "0.3", "--data-dir", data.path().string(), "--screenshot",
                           "0.1:" + (data / "no-such-folder" / "a.png").string()});
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.err.find("could not be written"), std::string::npos) << run.err;
}

TEST(ScreenshotFailureTest, AScriptScreenshotPastTheEndOfTheRunFailsIt) {
  TempDir data;
  {
    // The stream is a temporary that closes at the end of the statement, so the script is complete
    // on disk before the run reads it. The path is written with forward slashes, which need no
    // escaping in JSON.
    std::ofstream(data / "script.json") << R"([{"t": 2.0, "action": "screenshot", "file": ")"
                                        << (data / "late.png").generic_string() << R"("}])";
  }
  // The run ends at 0.5 s and the script's picture is due at 2 s, so it is never reached.
  AppRun run = RunVantrel({"--headless", "--seconds", "0.5", "--data-dir", data.path().string(), "--script",
                           (data / "script.json").string()});
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.err.find("late.png was not taken"), std::string::npos) << run.err;
  EXPECT_FALSE(std::filesystem::exists(data / "late.png"));
}

TEST(DumpStateTest, StoredTextThatIsNotUtf8IsShownNotFatal) {
  TempDir data;
  {
    // The inner block releases the store before the executable opens the same database.
    auto store = KeyValueStore::Open(data / "vantrel.db");
    // The bytes 0xFF and 0xFE occur nowhere in valid UTF-8, so both the key and the value are
    // malformed.
    store->SetString("bad\xff" "key", "bad\xfe" "value");
    store->SetInt("BiggestPlayLevelKey", 4);
  }
  AppRun run = RunVantrel({"--headless", "--seconds", "0.1", "--dump-state", "--data-dir", data.path().string()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // EF BF BD is U+FFFD, the replacement character: each bad byte becomes one of these and the text
  // around it is kept.
  EXPECT_NE(run.out.find("\"bad\xEF\xBF\xBDkey\":\"bad\xEF\xBF\xBDvalue\""), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\"BiggestPlayLevelKey\":\"4\""), std::string::npos) << run.out;
}

// SDL's own handlers queued a quit event that a headless run never read, so neither `timeout`
// nor Ctrl-C could stop one.
class StopSignalTest : public ::testing::TestWithParam<int> {};

TEST_P(StopSignalTest, AHeadlessRunEndsByTheSignalWithinASecond) {
  TempDir data;
  const std::string dataDir = data.path().string();
  // Forks by hand because the test needs the process id to send the signal to.
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // Set in the child only, so the test process keeps its own environment. The dummy drivers need
    // no display or sound device.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The run is far longer than the test waits, so it can't end by itself and pass for a stopped
    // one.
    std::vector<std::string> all{VANTREL_BINARY, "--headless", "--seconds", "100000", "--data-dir", dataDir};
    std::vector<char*> argv;
    // The pointers lead into the strings of `all`, which must not change before execv; the array
    // has to end with a null pointer.
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // Reached only when execv fails. It leaves at once, without running the destructors or exit
    // handlers inherited from the test process.
    _exit(127);
  }
  // Once the store exists the game is running its frames (bounded wait, only against a hang).
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!std::filesystem::exists(data / "vantrel.db") && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // The store appears during start-up, so a little more time lets the run get into its frames
  // before the signal.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  kill(pid, GetParam());
  const auto sent = std::chrono::steady_clock::now();
  int status = 0;
  pid_t done = 0;
  // With WNOHANG the call returns 0 while the child runs and its id once it has ended. The loop
  // allows 10 s, so a slow stop is measured below and a hang is reported apart from it.
  while ((done = waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() - sent < std::chrono::seconds(10)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (done == 0) {
    // The child is killed and then waited for, so a failed test leaves neither a running process
    // nor a zombie.
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    FAIL() << "still running 10 s after the signal";
  }
  EXPECT_LT(std::chrono::steady_clock::now() - sent, std::chrono::seconds(1));
  // The process must die by the signal itself, not exit with a code of its own: a handler that
  // ended the run with exit(0) would fail here. The parent can then tell an interrupted run from a
  // finished one.
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << status;
  EXPECT_EQ(WTERMSIG(status), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignalTest, ::testing::Values(SIGTERM, SIGINT),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(info.param == SIGTERM ? "SIGTERM" : "SIGINT");
                         });

}  // namespace
}  // namespace vt::test
