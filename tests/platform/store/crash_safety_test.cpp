// Progress survives the game being killed at any moment: a child process saves progress the way
// the game does while it is killed with SIGKILL at random moments, again and again; on every
// reopen the store passes its integrity check and the progress never goes backwards.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>  // only for the integrity check of the file as it was left
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "platform/core/log.h"
#include "platform/store/key_value_store.h"
#include "support/temp_dir.h"

namespace vt {
namespace {

namespace fs = std::filesystem;

std::string IntegrityOf(const fs::path& file) {
  sqlite3* db = nullptr;
  std::string result = "cannot open";
  if (sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
      result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return result;
}

TEST(StoreCrashSafetyTest, KilledAtRandomMomentsWhileSavingProgress) {
  constexpr int kRounds = 20;  // bounded in count; each round lasts a few tens of milliseconds
  test::TempDir dir;
  const fs::path file = dir / "vantrel.db";
  const unsigned seed = std::random_device{}();
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> killAfterMs(1, 40);
  int lastAcked = 0;    // the highest level a writer saw saved (all three writes returned)
  int lastBiggest = 0;  // the biggest level read at the last reopen
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round) + ", seed " + std::to_string(seed));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      Log::SetEcho(Log::Echo::Silent);
      auto store = KeyValueStore::Open(file);
      // As a win does: the biggest level, the current level and a setting, each its own write.
      for (int level = store->GetInt("BiggestPlayLevelKey", 0) + 1;; ++level) {
        store->SetInt("BiggestPlayLevelKey", level);
        store->SetInt("CurrentLevelKey", level);
        store->SetString("note", "won " + std::to_string(level));
        if (write(fds[1], &level, sizeof level) != static_cast<ssize_t>(sizeof level)) _exit(2);
      }
    }
    close(fds[1]);
    std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs(random)));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer died on its own";
    int level = 0;
    while (read(fds[0], &level, sizeof level) == sizeof level) lastAcked = std::max(lastAcked, level);
    close(fds[0]);

    if (fs::exists(file)) {
      EXPECT_EQ(IntegrityOf(file), "ok");
    }
    LogCapture log;
    auto store = KeyValueStore::Open(file);
    // A writer killed while SQLite was still creating the file leaves it empty, which the next
    // open names in a line; nothing had been saved then. Any other line is damage.
    const bool emptyBeforeAnySave = lastAcked == 0 && log.Lines().size() == 1 && log.Count("is empty (0 bytes)") == 1;
    EXPECT_TRUE(log.Lines().empty() || emptyBeforeAnySave) << log.Lines()[0].text;
    const int biggest = store->GetInt("BiggestPlayLevelKey", 0);
    EXPECT_GE(biggest, lastAcked) << "an acknowledged save was lost";
    EXPECT_GE(biggest, lastBiggest) << "progress went backwards";
    EXPECT_LE(biggest, std::max(lastAcked, lastBiggest) + 1) << "at most the one save in flight landed";
    EXPECT_GE(store->GetInt("CurrentLevelKey", 0), lastAcked);
    lastBiggest = biggest;
  }
  EXPECT_GT(lastAcked, 0) << "the writer never got to save";
}

}  // namespace
}  // namespace vt
