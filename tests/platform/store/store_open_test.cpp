// What the store does with the file it finds at start: the saved progress is never hidden or
// lost without a line. Each case opens the store in a child process (so that one can lose the
// right to write, as a read-only folder or a full disk does) and reports what it saw.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/store/key_value_store.h"
#include "support/temp_dir.h"

namespace vt {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A store in `file` holding the player's progress at level 7.
void SavedProgress(const fs::path& file) {
  auto store = KeyValueStore::Open(file);
  store->SetInt("BiggestPlayLevelKey", 7);
}

enum class Restriction { None, ReadOnlyFolder, FullDisk };

struct OpenCase {
  const char* name;
  // Makes the data folder's contents; returns the store file to open.
  fs::path (*make)(const fs::path& saves);
  Restriction restriction;
  LogLevel level;          // of the one line
  const char* fragment;    // in the one line
  int progressRead;        // BiggestPlayLevelKey as read after the open (-1: absent)
  size_t asideFiles;       // "<name>.corrupt-*" files beside it afterwards
};
void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }

struct Seen {
  int lines = -1;
  int level = -1;
  std::string text;
  int progress = -2;
  int afterWrite = -2;
};

// Runs the open in a child under `restriction`: the child reports its log and values on a pipe.
Seen OpenInChild(const fs::path& file, Restriction restriction) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    if (restriction == Restriction::ReadOnlyFolder) {
      fs::permissions(file.parent_path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
      // Root writes anywhere: the child gives that up (as nobody), as a player would not have it.
      if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
    } else if (restriction == Restriction::FullDisk) {
      // No file may grow by a byte: every write fails as it does on a full disk.
      signal(SIGXFSZ, SIG_IGN);
      rlimit limit{0, 0};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    Log::SetEcho(Log::Echo::Silent);
    std::ostringstream out;
    {
      LogCapture log;
      auto store = KeyValueStore::Open(file);
      const std::vector<LogLine> lines = log.Lines();
      out << lines.size() << "\n"
          << (lines.empty() ? -1 : static_cast<int>(lines[0].level)) << "\n"
          << (lines.empty() ? "" : lines[0].text) << "\n"
          << store->GetInt("BiggestPlayLevelKey", -1) << "\n";
      store->SetInt("BiggestPlayLevelKey", 8);  // the run goes on with its progress
      out << store->GetInt("BiggestPlayLevelKey", -1) << "\n";
    }
    const std::string text = out.str();
    if (write(fds[1], text.data(), text.size()) != static_cast<ssize_t>(text.size())) _exit(2);
    _exit(0);
  }
  close(fds[1]);
  std::string text;
  char buffer[4096];
  ssize_t n;
  while ((n = read(fds[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  Seen seen;
  std::istringstream in(text);
  std::string line;
  if (std::getline(in, line)) seen.lines = std::stoi(line);
  if (std::getline(in, line)) seen.level = std::stoi(line);
  std::getline(in, seen.text);
  if (std::getline(in, line)) seen.progress = std::stoi(line);
  if (std::getline(in, line)) seen.afterWrite = std::stoi(line);
  return seen;
}

size_t AsideFiles(const fs::path& file) {
  size_t found = 0;
  for (const auto& entry : fs::directory_iterator(file.parent_path())) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(file.filename().string() + ".corrupt-", 0) == 0 && name.find("-wal") == std::string::npos) ++found;
  }
  return found;
}

const OpenCase kOpenCases[] = {
    // A header SQLite calls "unsupported file format" was never moved aside, so nothing was
    // ever saved again.
    {"UnsupportedFileFormat",
     [](const fs::path& saves) {
       SavedProgress(saves / "vantrel.db");
       std::string bytes = ReadBytes(saves / "vantrel.db");
       bytes[44 + 3] = 9;  // schema format number 9: newer than any SQLite knows
       WriteBytes(saves / "vantrel.db", bytes);
       return saves / "vantrel.db";
     },
     Restriction::None, LogLevel::Warning, "unsupported file format", -1, 1},
    // A 0-byte store was taken as new without a line.
    {"EmptyFile",
     [](const fs::path& saves) {
       WriteBytes(saves / "vantrel.db", "");
       return saves / "vantrel.db";
     },
     Restriction::None, LogLevel::Warning, "is empty (0 bytes)", -1, 0},
    // A symlinked store was followed (as root it created a file in /dev).
    {"SymbolicLink",
     [](const fs::path& saves) {
       SavedProgress(saves / "elsewhere.db");
       fs::create_symlink(saves / "elsewhere.db", saves / "vantrel.db");
       return saves / "vantrel.db";
     },
     Restriction::None, LogLevel::Error, "symbolic link", -1, 0},
    {"DanglingSymbolicLink",
     [](const fs::path& saves) {
       fs::create_symlink(saves / "made-by-the-game.db", saves / "vantrel.db");
       return saves / "vantrel.db";
     },
     Restriction::None, LogLevel::Error, "symbolic link", -1, 0},
    // A read-only folder or a full disk at start hid the progress behind a fresh game.
    {"ReadOnlyFolder", [](const fs::path& saves) {
       SavedProgress(saves / "vantrel.db");
       return saves / "vantrel.db";
     },
     Restriction::ReadOnlyFolder, LogLevel::Warning, "opened it read-only", 7, 0},
    {"FullDisk", [](const fs::path& saves) {
       SavedProgress(saves / "vantrel.db");
       return saves / "vantrel.db";
     },
     Restriction::FullDisk, LogLevel::Warning, "opened it read-only", 7, 0},
};

class StoreOpenTest : public ::testing::TestWithParam<OpenCase> {};

TEST_P(StoreOpenTest, OneLineAndNothingHiddenOrLost) {
  test::TempDir dir;
  const fs::path saves = dir / "saves";
  fs::create_directories(saves);
  fs::permissions(dir.path(), fs::perms::all);  // the unprivileged child must reach the folder
  const fs::path file = GetParam().make(saves);
  std::vector<std::pair<std::string, std::string>> before;
  for (const auto& e : fs::directory_iterator(saves)) {
    if (!fs::is_symlink(fs::symlink_status(e.path()))) before.emplace_back(e.path().string(), ReadBytes(e.path()));
  }

  const Seen seen = OpenInChild(file, GetParam().restriction);
  fs::permissions(saves, fs::perms::owner_all);

  ASSERT_EQ(seen.lines, 1) << seen.text;
  EXPECT_EQ(seen.level, static_cast<int>(GetParam().level)) << seen.text;
  EXPECT_NE(seen.text.find(file.string()), std::string::npos) << seen.text;
  EXPECT_NE(seen.text.find(GetParam().fragment), std::string::npos) << seen.text;
  EXPECT_EQ(seen.progress, GetParam().progressRead);
  EXPECT_EQ(seen.afterWrite, 8) << "the run keeps its changes while it lasts";
  EXPECT_EQ(AsideFiles(file), GetParam().asideFiles);
  if (GetParam().restriction != Restriction::None || std::string(GetParam().name).find("Symbolic") != std::string::npos) {
    // What was there is as it was: a link is not followed, a store that cannot be written is
    // only read.
    for (const auto& [path, bytes] : before) {
      EXPECT_EQ(ReadBytes(path), bytes) << path;
    }
    EXPECT_FALSE(fs::exists(saves / "made-by-the-game.db"));
  }
}

INSTANTIATE_TEST_SUITE_P(Files, StoreOpenTest, ::testing::ValuesIn(kOpenCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vt
