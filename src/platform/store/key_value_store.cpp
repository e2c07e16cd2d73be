#include "platform/store/key_value_store.h"

#include <sqlite3.h>

#include <climits>
#include <cstdio>
#include <ctime>
#include <limits>
#include <mutex>
#include <system_error>

#include "platform/core/log.h"

namespace vt {

namespace {

// The one table. `kind` says what `value` holds; `value` has no declared type so SQLite keeps
// integers as integers and text as text. user_version marks the file as ours.
constexpr int kSchemaVersion = 1;
constexpr const char* kCreateSchema =
    "CREATE TABLE entries ("
    " key TEXT NOT NULL PRIMARY KEY,"
    " kind INTEGER NOT NULL,"
    " value NOT NULL"
    ") WITHOUT ROWID;"
    "PRAGMA user_version = 1;";

constexpr int kKindInt = 1;
constexpr int kKindString = 2;

// How long a write waits for another process holding the file (a second copy of the game).
constexpr int kBusyTimeoutMs = 2000;

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using DbHandle = std::unique_ptr<sqlite3, DbCloser>;

struct StmtFinalizer {
  void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using StmtHandle = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

// Resets a cached statement and drops its bindings when a call is done with it, so the next call
// starts clean and no read transaction is left open.
class StmtUse {
 public:
  explicit StmtUse(sqlite3_stmt* stmt) : stmt_(stmt) {}
  ~StmtUse() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  StmtUse(const StmtUse&) = delete;
  StmtUse& operator=(const StmtUse&) = delete;
  sqlite3_stmt* get() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_;
};

std::string ErrorText(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

// SQLite reads a null pointer as SQL NULL, so an empty key always binds as a real empty text.
int BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
  if (text.size() > static_cast<size_t>(INT_MAX)) return SQLITE_TOOBIG;
  const char* data = text.data() ? text.data() : "";
  return sqlite3_bind_text(stmt, index, data, static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
  const unsigned char* text = sqlite3_column_text(stmt, column);
  int bytes = sqlite3_column_bytes(stmt, column);
  if (!text) return {};
  return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(bytes));
}

// SQLite's integrity report spans lines; the log line that carries it must stay one line.
std::string OneLine(std::string text) {
  constexpr size_t kMaxLength = 200;
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  if (text.size() > kMaxLength) text = text.substr(0, kMaxLength) + "...";
  return text;
}

// Damage is a file SQLite cannot read as a database: not one at all, corrupt, or a header from a
// format it does not know ("unsupported file format", a plain SQLITE_ERROR). Such a file is
// moved aside, never used and never deleted.
bool IsDamage(int rc, sqlite3* db) {
  int primary = rc & 0xff;
  if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) return true;
  return primary == SQLITE_ERROR && db != nullptr && std::string_view(sqlite3_errmsg(db)) == "unsupported file format";
}

}  // namespace

namespace detail {

// The connection and its cached statements, all used under `mutex`. The statements are declared
// after the connection so that they are finalized before it closes.
struct KeyValueStoreImpl {
  mutable std::mutex mutex;
  DbHandle db;  // null only if even the in-memory fallback could not be made
  StmtHandle get;
  StmtHandle put;
  StmtHandle has;
  StmtHandle remove;
  StmtHandle clear;
  StmtHandle list;
  bool inMemory = false;     // made by OpenInMemory (never a file)
  int batchDepth = 0;        // BeginBatch calls not yet ended
  bool batchOpen = false;    // the outermost batch holds an open transaction

  bool Prepare() {
    struct Item {
      StmtHandle* handle;
      const char* sql;
    };
    const Item items[] = {
        {&get, "SELECT kind, value FROM entries WHERE key = ?1"},
        {&put, "INSERT OR REPLACE INTO entries (key, kind, value) VALUES (?1, ?2, ?3)"},
        {&has, "SELECT 1 FROM entries WHERE key = ?1"},
        {&remove, "DELETE FROM entries WHERE key = ?1"},
        {&clear, "DELETE FROM entries"},
        {&list, "SELECT key, value FROM entries ORDER BY key"},
    };
    for (const Item& item : items) {
      sqlite3_stmt* stmt = nullptr;
      if (sqlite3_prepare_v3(db.get(), item.sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) !=
          SQLITE_OK) {
        return false;
      }
      item.handle->reset(stmt);
    }
    return true;
  }
};

}  // namespace detail

namespace {

using Impl = detail::KeyValueStoreImpl;

enum class Outcome { Ok, Damaged, Failed };

struct Attempt {
  Outcome outcome = Outcome::Failed;
  std::string reason;
  std::unique_ptr<Impl> impl;
};

Attempt Result(Outcome outcome, std::string reason) {
  Attempt a;
  a.outcome = outcome;
  a.reason = std::move(reason);
  return a;
}

// Runs SQL that returns at most one interesting row and hands back its first column as text.
// A statement error that shows the file is not a sound database reads as damage.
Attempt QueryFirst(sqlite3* db, const char* sql, std::string& result) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  StmtHandle stmt(raw);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(stmt.get());
    if (rc == SQLITE_ROW) {
      result = ColumnText(stmt.get(), 0);
      rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
      result.clear();
      rc = SQLITE_OK;
    }
  }
  if (rc == SQLITE_OK) return Result(Outcome::Ok, {});
  return Result(IsDamage(rc, db) ? Outcome::Damaged : Outcome::Failed, ErrorText(db));
}

Attempt Exec(sqlite3* db, const char* sql) {
  char* message = nullptr;
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
  std::string text = message ? message : ErrorText(db);
  sqlite3_free(message);
  if (rc == SQLITE_OK) return Result(Outcome::Ok, {});
  return Result(IsDamage(rc, db) ? Outcome::Damaged : Outcome::Failed, text);
}

// Empty: a new file (no tables yet). Ours: the table this store writes. Otherwise the file
// belongs to something else or to an older layout we cannot read.
enum class Schema { Empty, Ours, Other };

Attempt CheckSchema(sqlite3* db, Schema& schema) {
  std::string version;
  std::string objects;
  Attempt a = QueryFirst(db, "PRAGMA user_version", version);
  if (a.outcome != Outcome::Ok) return a;
  a = QueryFirst(db, "SELECT count(*) FROM sqlite_master", objects);
  if (a.outcome != Outcome::Ok) return a;
  if (version == "0" && objects == "0") {
    schema = Schema::Empty;
    return a;
  }
  schema = Schema::Other;
  if (version != std::to_string(kSchemaVersion)) return a;

  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT name, type, pk FROM pragma_table_info('entries') ORDER BY cid",
                         -1, &raw, nullptr) != SQLITE_OK) {
    return Result(Outcome::Failed, ErrorText(db));
  }
  StmtHandle stmt(raw);
  const std::string expected[][3] = {{"key", "TEXT", "1"}, {"kind", "INTEGER", "0"}, {"value", "", "0"}};
  size_t row = 0;
  int rc;
  bool same = true;
  while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    if (row >= std::size(expected)) {
      same = false;
      break;
    }
    for (int c = 0; c < 3; ++c) {
      if (ColumnText(stmt.get(), c) != expected[row][c]) same = false;
    }
    ++row;
  }
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
    return Result(IsDamage(rc, db) ? Outcome::Damaged : Outcome::Failed, ErrorText(db));
  }
  if (same && row == std::size(expected)) schema = Schema::Ours;
  return a;
}

// Opens `target` (a file path, or ":memory:") and makes it ready: checked, journaled, with the
// table and the statements in place. The file itself is never a symbolic link (SQLite refuses
// to follow one, so a link planted in the data folder cannot aim the writes elsewhere).
Attempt TryOpen(const std::string& target, bool inMemory) {
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(target.c_str(), &raw,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW,
                           nullptr);
  DbHandle db(raw);
  if (rc != SQLITE_OK) return Result(IsDamage(rc, db.get()) ? Outcome::Damaged : Outcome::Failed, ErrorText(db.get()));
  sqlite3_extended_result_codes(db.get(), 1);
  sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);

  // SQLite opens lazily: the integrity check is the first real read, so it is also where a file
  // that is not a database at all shows up (SQLITE_NOTADB). A new in-memory database is always
  // sound and empty.
  Attempt a = Result(Outcome::Ok, {});
  Schema schema = Schema::Empty;
  if (!inMemory) {
    std::string integrity;
    a = QueryFirst(db.get(), "PRAGMA integrity_check", integrity);
    if (a.outcome != Outcome::Ok) return a;
    if (integrity != "ok") return Result(Outcome::Damaged, "integrity check: " + OneLine(integrity));
    a = CheckSchema(db.get(), schema);
    if (a.outcome != Outcome::Ok) return a;
    if (schema == Schema::Other) return Result(Outcome::Damaged, "unexpected tables: not this game's store");
  }

  if (!inMemory) {
    // WAL with synchronous=NORMAL: a commit is one append to the log, handed to the system when
    // it returns, so a killed or crashed game loses nothing and never leaves a half-written file.
    // The log is synced to the device at each checkpoint (Flush, close, or every 1000 pages): a
    // power cut can take back only the commits since then, never damage the file. That keeps
    // the fsync off the frame that saves a win.
    std::string mode;
    a = QueryFirst(db.get(), "PRAGMA journal_mode = WAL", mode);
    if (a.outcome != Outcome::Ok) return a;
    a = Exec(db.get(), "PRAGMA synchronous = NORMAL");
    if (a.outcome != Outcome::Ok) return a;
  }
  if (schema == Schema::Empty) {
    a = Exec(db.get(), (std::string("BEGIN IMMEDIATE;") + kCreateSchema + "COMMIT;").c_str());
    if (a.outcome != Outcome::Ok) return a;
  }

  auto impl = std::make_unique<Impl>();
  impl->db = std::move(db);
  if (!impl->Prepare()) return Result(Outcome::Failed, ErrorText(impl->db.get()));
  Attempt ok;
  ok.outcome = Outcome::Ok;
  ok.impl = std::move(impl);
  return ok;
}

// The store in `file` read through a read-only connection and copied into memory: the player
// sees the saved progress, and this run's changes live until it ends. For a folder or disk that
// cannot be written to (read-only, full). Fails for a file that is damaged or not ours.
// `immutable` reads the file without locks or the write-ahead log's shared index, for when even
// that index cannot be made (a full disk); it misses what is still only in the log.
Attempt TryOpenReadOnlyCopy(const std::string& file, bool immutable) {
  sqlite3* raw = nullptr;
  std::string target = file;
  int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW;
  if (immutable) {
    target = "file:";
    for (char c : file) {
      // A URI path: only what would change its meaning is escaped.
      if (c == '%' || c == '?' || c == '#') {
        char escaped[4];
        std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
        target += escaped;
      } else {
        target += c;
      }
    }
    target += "?immutable=1";
    flags |= SQLITE_OPEN_URI;
  }
  int rc = sqlite3_open_v2(target.c_str(), &raw, flags, nullptr);
  DbHandle source(raw);
  if (rc != SQLITE_OK) return Result(Outcome::Failed, ErrorText(source.get()));
  sqlite3_extended_result_codes(source.get(), 1);
  std::string integrity;
  Attempt a = QueryFirst(source.get(), "PRAGMA integrity_check", integrity);
  if (a.outcome != Outcome::Ok) return a;
  if (integrity != "ok") return Result(Outcome::Damaged, "integrity check: " + OneLine(integrity));
  Schema schema = Schema::Other;
  a = CheckSchema(source.get(), schema);
  if (a.outcome != Outcome::Ok) return a;
  if (schema != Schema::Ours) return Result(Outcome::Failed, "not this game's store");

  Attempt copy = TryOpen(":memory:", true);
  if (copy.outcome != Outcome::Ok) return copy;
  // The statements are finalised around the copy: the backup replaces the whole database.
  Impl& impl = *copy.impl;
  impl.get.reset();
  impl.put.reset();
  impl.has.reset();
  impl.remove.reset();
  impl.clear.reset();
  impl.list.reset();
  sqlite3_backup* backup = sqlite3_backup_init(impl.db.get(), "main", source.get(), "main");
  if (backup == nullptr) return Result(Outcome::Failed, ErrorText(impl.db.get()));
  rc = sqlite3_backup_step(backup, -1);
  sqlite3_backup_finish(backup);
  if (rc != SQLITE_DONE) return Result(Outcome::Failed, ErrorText(impl.db.get()));
  if (!impl.Prepare()) return Result(Outcome::Failed, ErrorText(impl.db.get()));
  return copy;
}

std::string Timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

std::filesystem::path WithSuffix(const std::filesystem::path& file, const std::string& suffix) {
  std::filesystem::path p = file;
  p += suffix;
  return p;
}

// Moves the damaged file (and its write-ahead log or journal, which belong to it) out of the way
// under a name no earlier aside uses. The shared-memory index is rebuilt by SQLite, so it goes.
bool MoveAside(const std::filesystem::path& file, std::filesystem::path& aside, std::string& error) {
  const std::string base = ".corrupt-" + Timestamp();
  std::error_code ec;
  aside = WithSuffix(file, base);
  for (int n = 1; std::filesystem::exists(aside, ec) && n < 1000; ++n) {
    aside = WithSuffix(file, base + "-" + std::to_string(n));
  }
  std::filesystem::rename(file, aside, ec);
  if (ec) {
    error = ec.message();
    return false;
  }
  for (const char* companion : {"-wal", "-journal"}) {
    std::filesystem::path from = WithSuffix(file, companion);
    if (std::filesystem::exists(from, ec)) std::filesystem::rename(from, WithSuffix(aside, companion), ec);
  }
  std::filesystem::remove(WithSuffix(file, "-shm"), ec);
  return true;
}

// A store that exists but cannot be opened for writing is opened read-only instead (see
// TryOpenReadOnlyCopy); null when that fails too.
std::unique_ptr<Impl> OpenReadOnly(const std::filesystem::path& file, const std::string& why) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec) || std::filesystem::file_size(file, ec) == 0 || ec) return nullptr;
  Attempt copy = TryOpenReadOnlyCopy(file.string(), false);
  if (copy.outcome == Outcome::Failed) copy = TryOpenReadOnlyCopy(file.string(), true);
  if (copy.outcome != Outcome::Ok) return nullptr;
  Log::Warning("store file '" + file.string() + "' cannot be written (" + why +
               "); opened it read-only: saved progress is kept, changes in this run will not be saved");
  return std::move(copy.impl);
}

std::unique_ptr<Impl> OpenFile(const std::filesystem::path& file, std::string& failure) {
  if (file.empty()) {
    failure = "no file given";
    return nullptr;
  }
  std::error_code ec;
  if (std::filesystem::is_symlink(std::filesystem::symlink_status(file, ec))) {
    failure = "it is a symbolic link; the store is never followed through one";
    return nullptr;
  }
  if (file.has_parent_path()) {
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) {
      failure = "cannot create folder '" + file.parent_path().string() + "': " + ec.message();
      return OpenReadOnly(file, failure);
    }
  }
  if (std::filesystem::is_regular_file(file, ec) && std::filesystem::file_size(file, ec) == 0 && !ec) {
    Log::Warning("store file '" + file.string() + "' is empty (0 bytes); starting a fresh store in it");
  }
  Attempt a = TryOpen(file.string(), false);
  if (a.outcome == Outcome::Damaged) {
    std::filesystem::path aside;
    std::string moveError;
    if (!MoveAside(file, aside, moveError)) {
      failure = "file is damaged (" + a.reason + ") and could not be moved aside: " + moveError;
      return nullptr;
    }
    Log::Warning("store file '" + file.string() + "' is damaged (" + a.reason + "); moved it to '" +
                 aside.string() + "' and started a fresh store");
    a = TryOpen(file.string(), false);
  }
  if (a.outcome != Outcome::Ok) {
    failure = a.reason;
    return OpenReadOnly(file, failure);
  }
  return std::move(a.impl);
}

}  // namespace

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const std::filesystem::path& file) {
  std::string failure;
  std::unique_ptr<Impl> impl = OpenFile(file, failure);
  if (!impl) {
    Log::Error("store file '" + file.string() + "' cannot be used (" + failure +
               "); keeping values in memory for this run, they will not be saved");
    Attempt a = TryOpen(":memory:", true);
    impl = a.impl ? std::move(a.impl) : std::make_unique<Impl>();
  }
  return std::make_unique<KeyValueStore>(PrivateTag{}, file, std::move(impl));
}

std::unique_ptr<KeyValueStore> KeyValueStore::OpenInMemory(const std::filesystem::path& name) {
  Attempt a = TryOpen(":memory:", true);
  if (!a.impl) Log::Error("store '" + name.string() + "': cannot make an in-memory store: " + a.reason);
  std::unique_ptr<Impl> impl = a.impl ? std::move(a.impl) : std::make_unique<Impl>();
  impl->inMemory = impl->db != nullptr;
  return std::make_unique<KeyValueStore>(PrivateTag{}, name, std::move(impl));
}

std::unique_ptr<KeyValueStore> KeyValueStore::OpenInMemory(const std::filesystem::path& name,
                                                           std::unique_ptr<KeyValueStore> spent) {
  if (spent == nullptr) return OpenInMemory(name);
  {
    std::lock_guard lock(spent->impl_->mutex);
    if (!spent->impl_->inMemory || spent->impl_->batchDepth != 0) {
      spent.reset();
      return OpenInMemory(name);
    }
  }
  spent->DeleteAll();
  if (!spent->Entries().empty()) {
    spent.reset();
    return OpenInMemory(name);
  }
  return std::make_unique<KeyValueStore>(PrivateTag{}, name, std::move(spent->impl_));
}

KeyValueStore::KeyValueStore(PrivateTag, std::filesystem::path file,
                             std::unique_ptr<detail::KeyValueStoreImpl> impl)
    : path_(std::move(file)), impl_(std::move(impl)) {}

KeyValueStore::~KeyValueStore() = default;

namespace {

// Looks up one key; `found` tells whether a row exists. Errors are logged and read as absent.
template <typename OnRow>
void ReadKey(const Impl& impl, const std::filesystem::path& path, std::string_view key, OnRow onRow) {
  if (!impl.db) return;
  StmtUse use(impl.get.get());
  int rc = BindText(use.get(), 1, key);
  if (rc == SQLITE_OK) rc = sqlite3_step(use.get());
  if (rc == SQLITE_ROW) {
    onRow(use.get());
  } else if (rc != SQLITE_DONE) {
    Log::Error("store '" + path.string() + "': could not read '" + std::string(key) +
               "': " + ErrorText(impl.db.get()));
  }
}

// Steps a bound write statement (one autocommit transaction) and logs a failure naming the key.
void RunWrite(const Impl& impl, const std::filesystem::path& path, sqlite3_stmt* stmt, int rc,
              std::string_view verb, std::string_view key) {
  if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
  if (rc != SQLITE_DONE) {
    Log::Error("store '" + path.string() + "': could not " + std::string(verb) + " '" +
               std::string(key) + "': " + ErrorText(impl.db.get()));
  }
}

}  // namespace

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
  std::lock_guard lock(impl_->mutex);
  int result = defaultValue;
  ReadKey(*impl_, path_, key, [&](sqlite3_stmt* stmt) {
    if (sqlite3_column_int(stmt, 0) != kKindInt || sqlite3_column_type(stmt, 1) != SQLITE_INTEGER) return;
    sqlite3_int64 v = sqlite3_column_int64(stmt, 1);
    if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
      result = static_cast<int>(v);
    }
  });
  return result;
}

void KeyValueStore::SetInt(std::string_view key, int value) {
  std::lock_guard lock(impl_->mutex);
  if (!impl_->db) return;
  StmtUse use(impl_->put.get());
  int rc = BindText(use.get(), 1, key);
  if (rc == SQLITE_OK) rc = sqlite3_bind_int(use.get(), 2, kKindInt);
  if (rc == SQLITE_OK) rc = sqlite3_bind_int64(use.get(), 3, value);
  RunWrite(*impl_, path_, use.get(), rc, "save", key);
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
  std::lock_guard lock(impl_->mutex);
  std::string result(defaultValue);
  ReadKey(*impl_, path_, key, [&](sqlite3_stmt* stmt) {
    if (sqlite3_column_int(stmt, 0) != kKindString || sqlite3_column_type(stmt, 1) != SQLITE_TEXT) return;
    result = ColumnText(stmt, 1);
  });
  return result;
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
  std::lock_guard lock(impl_->mutex);
  if (!impl_->db) return;
  StmtUse use(impl_->put.get());
  int rc = BindText(use.get(), 1, key);
  if (rc == SQLITE_OK) rc = sqlite3_bind_int(use.get(), 2, kKindString);
  if (rc == SQLITE_OK) rc = BindText(use.get(), 3, value);
  RunWrite(*impl_, path_, use.get(), rc, "save", key);
}

bool KeyValueStore::HasKey(std::string_view key) const {
  std::lock_guard lock(impl_->mutex);
  if (!impl_->db) return false;
  StmtUse use(impl_->has.get());
  int rc = BindText(use.get(), 1, key);
  if (rc == SQLITE_OK) rc = sqlite3_step(use.get());
  if (rc == SQLITE_ROW) return true;
  if (rc != SQLITE_DONE) {
    Log::Error("store '" + path_.string() + "': could not read '" + std::string(key) +
               "': " + ErrorText(impl_->db.get()));
  }
  return false;
}

void KeyValueStore::DeleteKey(std::string_view key) {
  std::lock_guard lock(impl_->mutex);
  if (!impl_->db) return;
  StmtUse use(impl_->remove.get());
  int rc = BindText(use.get(), 1, key);
  RunWrite(*impl_, path_, use.get(), rc, "delete", key);
}

void KeyValueStore::DeleteAll() {
  std::lock_guard lock(impl_->mutex);
  if (!impl_->db) return;
  StmtUse use(impl_->clear.get());
  RunWrite(*impl_, path_, use.get(), SQLITE_OK, "delete", "every key");
}

void KeyValueStore::BeginBatch() {
  std::lock_guard lock(impl_->mutex);
  if (!impl_->db || impl_->batchDepth++ > 0) return;
  // IMMEDIATE takes the write lock now, so the commit at the end cannot find the file taken.
  char* message = nullptr;
  impl_->batchOpen = sqlite3_exec(impl_->db.get(), "BEGIN IMMEDIATE", nullptr, nullptr, &message) == SQLITE_OK;
  if (!impl_->batchOpen) {
    // Not fatal: the batch's writes then commit one by one, as outside a batch.
    Log::Warning("store '" + path_.string() + "': could not start a batch of writes: " +
                 (message ? message : ErrorText(impl_->db.get())));
  }
  sqlite3_free(message);
}

void KeyValueStore::EndBatch() {
  std::lock_guard lock(impl_->mutex);
  if (!impl_->db || impl_->batchDepth == 0 || --impl_->batchDepth > 0 || !impl_->batchOpen) return;
  impl_->batchOpen = false;
  char* message = nullptr;
  if (sqlite3_exec(impl_->db.get(), "COMMIT", nullptr, nullptr, &message) != SQLITE_OK) {
    Log::Error("store '" + path_.string() + "': could not save a batch of writes: " +
               (message ? message : ErrorText(impl_->db.get())));
    if (!sqlite3_get_autocommit(impl_->db.get())) sqlite3_exec(impl_->db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
  }
  sqlite3_free(message);
}

void KeyValueStore::Flush() {
  std::lock_guard lock(impl_->mutex);
  if (!impl_->db || impl_->batchDepth > 0) return;
  // A checkpoint syncs the log, copies it into the file and syncs the file. PASSIVE never waits
  // for a reader; with only this game's connection there is none, so everything is copied.
  int logFrames = 0, copied = 0;
  int rc = sqlite3_wal_checkpoint_v2(impl_->db.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copied);
  if (rc != SQLITE_OK) {
    Log::Warning("store '" + path_.string() + "': could not flush to disk: " + ErrorText(impl_->db.get()));
  }
}

std::vector<std::pair<std::string, std::string>> KeyValueStore::Entries() const {
  std::lock_guard lock(impl_->mutex);
  std::vector<std::pair<std::string, std::string>> entries;
  if (!impl_->db) return entries;
  StmtUse use(impl_->list.get());
  int rc;
  while ((rc = sqlite3_step(use.get())) == SQLITE_ROW) {
    // Text of an integer column is its decimal form, so both kinds read the same way.
    entries.emplace_back(ColumnText(use.get(), 0), ColumnText(use.get(), 1));
  }
  if (rc != SQLITE_DONE) {
    Log::Error("store '" + path_.string() + "': could not list keys: " + ErrorText(impl_->db.get()));
  }
  return entries;
}

}  // namespace vt
