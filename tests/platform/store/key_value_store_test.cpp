// The persistent key-value store against real SQLite files in a temp folder: values and kinds,
// reopening, hostile keys, damaged files, unusable paths, a killed writer and worker threads.
#include "platform/store/key_value_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>  // only to build foreign databases for the damaged-file cases
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/core/log.h"
#include "support/temp_dir.h"

namespace vt {
namespace {

using namespace std::string_literals;
namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Built with += rather than "lit" + string: g++ 12 warns falsely (-Wrestrict) on the latter at -O2.
std::string Concat(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (std::string_view p : parts) out += p;
  return out;
}

std::string Quoted(const fs::path& path) { return Concat({"'", path.string(), "'"}); }

// Files beside `file` whose names start with "<name>.corrupt-".
std::vector<fs::path> AsideFiles(const fs::path& file) {
  std::vector<fs::path> found;
  const std::string prefix = file.filename().string() + ".corrupt-";
  for (const auto& entry : fs::directory_iterator(file.parent_path())) {
    std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) == 0 && name.find("-wal") == std::string::npos) found.push_back(entry.path());
  }
  return found;
}

class KeyValueStoreTest : public ::testing::Test {
 protected:
  fs::path file() const { return dir_ / "saves" / "store.db"; }
  test::TempDir dir_;
};

TEST_F(KeyValueStoreTest, IntsAndStringsRoundTrip) {
  auto store = KeyValueStore::Open(file());
  EXPECT_EQ(store->path(), file());
  EXPECT_TRUE(fs::exists(file())) << "folders and file are created on open";

  store->SetInt("zero", 0);
  store->SetInt("min", INT_MIN);
  store->SetInt("max", INT_MAX);
  store->SetString("empty", "");
  store->SetString("text", "hello, world");
  store->SetString("utf8", "\xc3\xa9t\xc3\xa9 \xe2\x9c\x93");
  store->SetString("nul", "a\0b"s);
  const std::string longText(100000, 'x');
  store->SetString("long", longText);

  EXPECT_EQ(store->GetInt("zero", 7), 0);
  EXPECT_EQ(store->GetInt("min", 7), INT_MIN);
  EXPECT_EQ(store->GetInt("max", 7), INT_MAX);
  EXPECT_EQ(store->GetString("empty", "d"), "");
  EXPECT_EQ(store->GetString("text", "d"), "hello, world");
  EXPECT_EQ(store->GetString("utf8", "d"), "\xc3\xa9t\xc3\xa9 \xe2\x9c\x93");
  EXPECT_EQ(store->GetString("nul", "d"), "a\0b"s);
  EXPECT_EQ(store->GetString("long", "d"), longText);

  EXPECT_EQ(store->GetInt("absent", -5), -5);
  EXPECT_EQ(store->GetString("absent", "fallback"), "fallback");
  EXPECT_FALSE(store->HasKey("absent"));

  store->SetInt("zero", 12);
  EXPECT_EQ(store->GetInt("zero", 7), 12) << "a write overwrites";
}

TEST_F(KeyValueStoreTest, AKeyHoldsOneValueOfOneKind) {
  auto store = KeyValueStore::Open(file());
  store->SetString("k", "12");
  EXPECT_EQ(store->GetInt("k", -1), -1) << "a string never reads as an int, even one of digits";
  store->SetInt("k", 5);
  EXPECT_EQ(store->GetInt("k", -1), 5);
  EXPECT_EQ(store->GetString("k", "d"), "d") << "an int never reads as a string";
  store->SetString("k", "back");
  EXPECT_EQ(store->GetString("k", "d"), "back");
  EXPECT_EQ(store->GetInt("k", -1), -1);
  EXPECT_EQ(store->Entries().size(), 1u);
}

TEST_F(KeyValueStoreTest, DeletesAndEntries) {
  auto store = KeyValueStore::Open(file());
  store->SetInt("b", 2);
  store->SetString("a", "one");
  store->SetInt("c", -3);
  store->SetString("B", "upper");

  using Entries = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(store->Entries(), (Entries{{"B", "upper"}, {"a", "one"}, {"b", "2"}, {"c", "-3"}}));

  store->DeleteKey("b");
  store->DeleteKey("never there");
  EXPECT_FALSE(store->HasKey("b"));
  EXPECT_EQ(store->GetInt("b", 9), 9);
  EXPECT_TRUE(store->HasKey("a"));

  store->DeleteAll();
  EXPECT_TRUE(store->Entries().empty());
  EXPECT_FALSE(store->HasKey("a"));
  store->SetInt("after", 1);
  EXPECT_EQ(store->GetInt("after", 0), 1) << "the store stays usable after DeleteAll";
}

TEST_F(KeyValueStoreTest, ValuesAndDeletionsSurviveReopen) {
  {
    auto store = KeyValueStore::Open(file());
    store->SetInt("level", 42);
    store->SetString("name", "saved");
    store->SetInt("gone", 1);
    store->DeleteKey("gone");
    store->SetInt("kind", 3);
    store->SetString("kind", "now text");
  }
  LogCapture log;
  auto store = KeyValueStore::Open(file());
  EXPECT_EQ(store->GetInt("level", 0), 42);
  EXPECT_EQ(store->GetString("name", ""), "saved");
  EXPECT_FALSE(store->HasKey("gone"));
  EXPECT_EQ(store->GetString("kind", ""), "now text");
  EXPECT_EQ(log.Lines().size(), 0u) << "a healthy file opens without a word";
}

// Keys are data, never SQL: each of these must be its own key, match only itself, and leave the
// table intact.
TEST_F(KeyValueStoreTest, HostileKeysAreOrdinaryKeys) {
  const std::vector<std::string> keys = {
      "'",  "\"", ";", "a'; DROP TABLE entries; --", "\" OR \"1\"=\"1", "' OR '1'='1",
      "%",  "_",  "*", "?1", "k\0hidden"s, "k", "", "\\", "\xf0\x9f\x8e\xb2",
  };
  {
    auto store = KeyValueStore::Open(file());
    for (size_t i = 0; i < keys.size(); ++i) store->SetInt(keys[i], static_cast<int>(i));
    store->DeleteKey("%");  // a LIKE pattern would match everything
  }
  auto store = KeyValueStore::Open(file());
  EXPECT_EQ(store->Entries().size(), keys.size() - 1);
  for (size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] == "%") {
      EXPECT_FALSE(store->HasKey(keys[i]));
      continue;
    }
    EXPECT_EQ(store->GetInt(keys[i], -1), static_cast<int>(i)) << "key #" << i;
  }
}

TEST_F(KeyValueStoreTest, WorkerThreadsWriteConcurrently) {
  auto store = KeyValueStore::Open(file());
  constexpr int kThreads = 4;
  constexpr int kWritesEach = 50;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&store, t] {
      for (int i = 0; i < kWritesEach; ++i) {
        std::string key = Concat({"t", std::to_string(t), "-", std::to_string(i)});
        store->SetInt(key, i);
        store->SetString(Concat({key, "s"}), key);
        store->GetInt(key, -1);
        store->Entries();
      }
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(store->Entries().size(), static_cast<size_t>(kThreads * kWritesEach * 2));
  EXPECT_EQ(store->GetInt("t3-49", -1), 49);
  EXPECT_EQ(store->GetString("t2-7s", ""), "t2-7");
}

// ---- Damaged files ----------------------------------------------------------------------------

void ExecOrFail(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
  std::string message = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << message;
}

struct DamageCase {
  const char* name;
  void (*make)(const fs::path& file);
};
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

const DamageCase kDamageCases[] = {
    {"ShortText", [](const fs::path& f) { WriteBytes(f, "this is not a database"); }},
    {"Noise",
     [](const fs::path& f) {
       std::string bytes(8192, '\0');
       for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7919 + 13) % 251);
       WriteBytes(f, bytes);
     }},
    {"ForeignDatabase",
     [](const fs::path& f) {
       ExecOrFail(f, "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 1);");
     }},
    {"SameTableOtherColumns",
     [](const fs::path& f) {
       ExecOrFail(f, "CREATE TABLE entries (key TEXT PRIMARY KEY, value); PRAGMA user_version = 1;");
     }},
    {"ScribbledPages",
     [](const fs::path& f) {
       {
         auto store = KeyValueStore::Open(f);
         for (int i = 0; i < 400; ++i) store->SetString(Concat({"key", std::to_string(i)}), std::string(200, 'v'));
       }
       std::string bytes = ReadBytes(f);
       ASSERT_GT(bytes.size(), 4u * 4096u);
       for (size_t i = 2 * 4096; i < 4 * 4096; ++i) bytes[i] = static_cast<char>(0xA5);
       WriteBytes(f, bytes);
     }},
};

class KeyValueStoreDamageTest : public ::testing::TestWithParam<DamageCase> {
 protected:
  test::TempDir dir_;
};

TEST_P(KeyValueStoreDamageTest, DamagedFileIsSetAsideAndAFreshStoreUsed) {
  const fs::path file = dir_ / "store.db";
  GetParam().make(file);
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  const std::string damagedBytes = ReadBytes(file);

  {
    LogCapture log;
    auto store = KeyValueStore::Open(file);

    std::vector<fs::path> aside = AsideFiles(file);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadBytes(aside[0]), damagedBytes) << "the old file is kept as it was";

    const std::vector<LogLine> lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u);
    const LogLine& line = lines[0];
    EXPECT_EQ(line.level, LogLevel::Warning);
    EXPECT_EQ(line.text.find('\n'), std::string::npos) << "one line: " << line.text;
    EXPECT_NE(line.text.find(Quoted(file)), std::string::npos) << line.text;
    EXPECT_NE(line.text.find(Quoted(aside[0])), std::string::npos) << line.text;

    EXPECT_TRUE(store->Entries().empty());
    store->SetInt("fresh", 1);
  }

  LogCapture log;
  auto store = KeyValueStore::Open(file);
  EXPECT_EQ(store->GetInt("fresh", 0), 1) << "the fresh store is a real file";
  EXPECT_EQ(log.Lines().size(), 0u);
  EXPECT_EQ(AsideFiles(file).size(), 1u);
}

TEST_P(KeyValueStoreDamageTest, EachDamageGetsItsOwnAsideName) {
  const fs::path file = dir_ / "store.db";
  for (int round = 0; round < 2; ++round) {
    fs::remove(file);
    GetParam().make(file);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    KeyValueStore::Open(file);
  }
  EXPECT_EQ(AsideFiles(file).size(), 2u) << "a second damage within the same second keeps the first";
}

INSTANTIATE_TEST_SUITE_P(Files, KeyValueStoreDamageTest, ::testing::ValuesIn(kDamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Unusable paths ---------------------------------------------------------------------------

struct UnusableCase {
  const char* name;
  fs::path (*make)(const fs::path& dir);  // returns the store path to open
};
void PrintTo(const UnusableCase& c, std::ostream* os) { *os << c.name; }

const UnusableCase kUnusableCases[] = {
    {"PathIsAFolder",
     [](const fs::path& dir) {
       fs::create_directories(dir / "store.db");
       return dir / "store.db";
     }},
    {"ParentIsAFile",
     [](const fs::path& dir) {
       WriteBytes(dir / "blocker", "x");
       return dir / "blocker" / "store.db";
     }},
    {"EmptyPath", [](const fs::path&) { return fs::path(); }},
};

class KeyValueStoreUnusableTest : public ::testing::TestWithParam<UnusableCase> {
 protected:
  test::TempDir dir_;
};

TEST_P(KeyValueStoreUnusableTest, FallsBackToMemoryWithOneError) {
  const fs::path path = GetParam().make(dir_.path());
  LogCapture log;
  auto store = KeyValueStore::Open(path);
  ASSERT_NE(store, nullptr);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
  EXPECT_NE(log.Lines()[0].text.find(Quoted(path)), std::string::npos) << log.Lines()[0].text;
  EXPECT_EQ(store->path(), path);

  store->SetInt("level", 3);
  store->SetString("name", "n");
  EXPECT_EQ(store->GetInt("level", 0), 3) << "the game goes on with values in memory";
  EXPECT_EQ(store->GetString("name", ""), "n");
  EXPECT_EQ(store->Entries().size(), 2u);
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(AsideFiles(dir_ / "store.db").empty()) << "nothing is moved aside for a path problem";
}

INSTANTIATE_TEST_SUITE_P(Paths, KeyValueStoreUnusableTest, ::testing::ValuesIn(kUnusableCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Durability -------------------------------------------------------------------------------

// A child process writes keys 0, 1, 2, ... and reports each index on a pipe once SetInt has
// returned; it is killed in the middle of the burst. Every reported write must be in the file.
TEST(KeyValueStoreDurabilityTest, AcknowledgedWritesSurviveAKill) {
  test::TempDir dir;
  const fs::path file = dir / "store.db";
  constexpr int kWrites = 1000000;  // far more than happen before the kill
  constexpr size_t kKillAfter = 300;

  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(fds[0]);
    auto store = KeyValueStore::Open(file);
    for (int i = 0; i < kWrites; ++i) {
      store->SetInt(Concat({"k", std::to_string(i)}), i);
      if (write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(2);
    }
    for (;;) pause();
  }
  close(fds[1]);

  std::vector<int> acked;
  int index = 0;
  while (acked.size() < kKillAfter && read(fds[0], &index, sizeof index) == sizeof index) {
    acked.push_back(index);
  }
  kill(child, SIGKILL);
  // Acks already in the pipe were sent before the kill; they count too.
  while (read(fds[0], &index, sizeof index) == sizeof index) acked.push_back(index);
  close(fds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child died early";
  ASSERT_GE(acked.size(), kKillAfter);

  LogCapture log;
  auto store = KeyValueStore::Open(file);
  EXPECT_EQ(log.Lines().size(), 0u) << "a killed writer leaves a healthy file";
  int missing = 0;
  for (size_t i = 0; i < acked.size(); ++i) {
    ASSERT_EQ(acked[i], static_cast<int>(i));
    if (store->GetInt(Concat({"k", std::to_string(i)}), -1) != static_cast<int>(i)) ++missing;
  }
  EXPECT_EQ(missing, 0) << "of " << acked.size() << " acknowledged writes";
  // At most the one write in flight at the kill may have landed beyond the acknowledged ones.
  EXPECT_LE(store->Entries().size(), acked.size() + 1);
}

// ---- Batches ----------------------------------------------------------------------------------

TEST_F(KeyValueStoreTest, ABatchCommitsOnceAtItsOutermostEnd) {
  auto store = KeyValueStore::Open(file());
  store->SetInt("before", 1);
  store->BeginBatch();
  store->SetInt("a", 1);
  store->BeginBatch();  // nested: the inner end commits nothing
  store->SetString("b", "two");
  store->DeleteKey("before");
  store->EndBatch();
  EXPECT_EQ(store->GetString("b", ""), "two") << "reads inside a batch see its writes";
  {
    auto other = KeyValueStore::Open(file());  // a second connection sees only what is committed
    EXPECT_FALSE(other->HasKey("a"));
    EXPECT_EQ(other->GetInt("before", 0), 1);
  }
  store->EndBatch();
  store->EndBatch();  // an end without a begin is ignored
  auto other = KeyValueStore::Open(file());
  EXPECT_EQ(other->GetInt("a", 0), 1);
  EXPECT_EQ(other->GetString("b", ""), "two");
  EXPECT_FALSE(other->HasKey("before"));
  store->SetInt("after", 3);  // outside a batch: durable at once again
  EXPECT_EQ(other->GetInt("after", 0), 3);
}

// Saved writes sit in the write-ahead log until a flush, which copies them into the file itself:
// a copy of the file alone (as a power cut leaves it when the log's tail never reached the
// device) holds every write made before the flush, and the store goes on saving afterwards.
TEST_F(KeyValueStoreTest, FlushPutsEverySavedWriteInTheFileItself) {
  auto store = KeyValueStore::Open(file());
  store->SetInt("BiggestPlayLevelKey", 7);
  store->BeginBatch();
  store->SetString("note", "won 7");
  store->Flush();  // inside a batch: nothing to flush yet, and the batch stays open
  store->SetInt("CurrentLevelKey", 7);
  store->EndBatch();
  const fs::path early = dir_ / "early.db";
  fs::copy_file(file(), early);
  store->Flush();
  const fs::path copy = dir_ / "copy.db";
  fs::copy_file(file(), copy);
  store->SetInt("after", 1);
  EXPECT_EQ(KeyValueStore::Open(file())->GetInt("after", 0), 1) << "the store saves after a flush";

  EXPECT_FALSE(KeyValueStore::Open(early)->HasKey("CurrentLevelKey")) << "before the flush, only the log held it";
  auto flushed = KeyValueStore::Open(copy);
  EXPECT_EQ(flushed->GetInt("BiggestPlayLevelKey", 0), 7);
  EXPECT_EQ(flushed->GetInt("CurrentLevelKey", 0), 7);
  EXPECT_EQ(flushed->GetString("note", ""), "won 7");
  EXPECT_FALSE(flushed->HasKey("after"));
}

// A throw-away store starts empty like a first start, keeps both kinds and batches as a file
// store does, and never touches the disk: no file, no folder, nothing left for the next one.
TEST_F(KeyValueStoreTest, InMemoryStoreIsAFreshStoreThatWritesNoFile) {
  const fs::path name = file();
  {
    auto store = KeyValueStore::OpenInMemory(name);
    EXPECT_EQ(store->path(), name);
    EXPECT_TRUE(store->Entries().empty());
    store->SetInt("level", 4);
    store->BeginBatch();
    store->SetString("name", "x");
    store->DeleteKey("level");
    store->EndBatch();
    store->SetInt("kind", 1);
    store->SetString("kind", "now text");
    EXPECT_EQ(store->Entries(), (std::vector<std::pair<std::string, std::string>>{{"kind", "now text"}, {"name", "x"}}));
    EXPECT_EQ(store->GetInt("kind", -1), -1) << "a key holds one kind, as in a file store";
  }
  EXPECT_FALSE(fs::exists(name.parent_path())) << "nothing was written to disk";
  EXPECT_TRUE(KeyValueStore::OpenInMemory(name)->Entries().empty()) << "each store starts fresh";
}

// A store made from a spent in-memory one is as fresh as a new one (nothing of the old values,
// writes and batches working, its own name); a spent file store or one left inside a batch is
// not taken over, and the file keeps its values.
TEST_F(KeyValueStoreTest, InMemoryStoreMadeFromASpentOneStartsFresh) {
  auto first = KeyValueStore::OpenInMemory("first");
  first->SetInt("level", 7);
  first->SetString("name", "x");
  auto second = KeyValueStore::OpenInMemory("second", std::move(first));
  EXPECT_EQ(second->path(), fs::path("second"));
  EXPECT_TRUE(second->Entries().empty());
  EXPECT_EQ(second->GetInt("level", -1), -1);
  second->BeginBatch();
  second->SetInt("level", 2);
  second->EndBatch();
  EXPECT_EQ(second->GetInt("level", -1), 2);

  second->BeginBatch();  // left open: its writes are not the new store's
  second->SetInt("open", 1);
  auto third = KeyValueStore::OpenInMemory("third", std::move(second));
  EXPECT_TRUE(third->Entries().empty());
  third->SetInt("after", 3);
  EXPECT_EQ(third->GetInt("after", -1), 3);

  const fs::path name = file();
  {
    auto onDisk = KeyValueStore::Open(name);
    onDisk->SetInt("kept", 5);
    auto fresh = KeyValueStore::OpenInMemory("fourth", std::move(onDisk));
    EXPECT_TRUE(fresh->Entries().empty());
  }
  EXPECT_EQ(KeyValueStore::Open(name)->GetInt("kept", -1), 5);
}

// A child writes batches of three keys and acknowledges each batch once it has ended; it is
// killed in the middle. Every acknowledged batch is whole in the file, and no batch is half there.
TEST(KeyValueStoreDurabilityTest, BatchesSurviveAKillWholeOrNotAtAll) {
  test::TempDir dir;
  const fs::path file = dir / "store.db";
  constexpr int kBatches = 1000000;
  constexpr size_t kKillAfter = 100;
  const char* parts[] = {"x", "y", "z"};

  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(fds[0]);
    auto store = KeyValueStore::Open(file);
    for (int i = 0; i < kBatches; ++i) {
      store->BeginBatch();
      for (const char* p : parts) store->SetInt(Concat({"b", std::to_string(i), p}), i);
      store->EndBatch();
      if (write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(2);
    }
    for (;;) pause();
  }
  close(fds[1]);
  int acked = 0;
  int index = 0;
  while (static_cast<size_t>(acked) < kKillAfter && read(fds[0], &index, sizeof index) == sizeof index) ++acked;
  kill(child, SIGKILL);
  while (read(fds[0], &index, sizeof index) == sizeof index) ++acked;
  close(fds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child died early";

  LogCapture log;
  auto store = KeyValueStore::Open(file);
  EXPECT_EQ(log.Lines().size(), 0u) << "a killed writer leaves a healthy file";
  for (int i = 0; i <= acked; ++i) {  // the batch after the last acknowledged one may be either
    int present = 0;
    for (const char* p : parts) present += store->HasKey(Concat({"b", std::to_string(i), p})) ? 1 : 0;
    if (i < acked) {
      EXPECT_EQ(present, 3) << "acknowledged batch " << i;
    } else {
      EXPECT_TRUE(present == 0 || present == 3) << "batch " << i << " is half there";
    }
  }
}

}  // namespace
}  // namespace vt
