// The persistent key-value store: integers and strings by key, kept in one SQLite file in the
// user data folder. Every write is saved when the call returns (inside a batch: when the batch
// ends, all of its writes together or none of them): a killed or crashed game keeps it. It
// reaches the device itself (safe from a power cut) at Flush, at close, or when the log is
// checkpointed on its own; a damaged file is set aside. (OpenInMemory
// makes a throw-away store with the same behaviour that never touches the disk.)
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vt {

namespace detail {
struct KeyValueStoreImpl;
}

class KeyValueStore {
 public:
  // Opens (or creates, with its folders) the store in `file`. Never throws and never fails: a
  // damaged file (or one of a format SQLite does not know) is moved aside to
  // "<name>.corrupt-<timestamp>" with one warning and a fresh store takes its place; an empty
  // file starts a fresh store with one warning; a store that cannot be written (read-only
  // folder, full disk) is read into memory with one warning, so saved progress still shows; a
  // `file` that is a symbolic link is never followed. If the file cannot be used at all, one
  // error is logged and the store keeps its values in memory for this run so the game goes on.
  static std::unique_ptr<KeyValueStore> Open(const std::filesystem::path& file);
  // A fresh, empty store with the same table, kept in memory only: for throw-away installs (the
  // level tools replay thousands of attempts, each from a fresh install) that must behave like a
  // first start but never need their values after the store is gone. Nothing touches the disk;
  // `name` is only what messages call it. Batches work as on a file store.
  static std::unique_ptr<KeyValueStore> OpenInMemory(const std::filesystem::path& name);
  // The same as OpenInMemory, made from `spent`, a store from OpenInMemory that is done with
  // (every key deleted, its table and prepared statements kept): for installs made one after
  // another. A `spent` store that is not an in-memory one, or is inside a batch, is closed and a
  // new one made.
  static std::unique_ptr<KeyValueStore> OpenInMemory(const std::filesystem::path& name,
                                                     std::unique_ptr<KeyValueStore> spent);

  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  // A key holds one value, an int or a string; a write of either kind replaces what was there.
  // Reading a key that is absent or holds the other kind returns the default.
  int GetInt(std::string_view key, int defaultValue) const;
  void SetInt(std::string_view key, int value);
  std::string GetString(std::string_view key, std::string_view defaultValue) const;
  void SetString(std::string_view key, std::string_view value);

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Groups the writes of one event (a win, a loss) into one transaction: one durable commit
  // instead of one per key, and after a crash either all of them are there or none. Batches
  // nest; the outermost EndBatch commits. Reads inside a batch see its writes. Writes made from
  // other threads meanwhile join the batch. Prefer PrefsBatch, which cannot be left open.
  void BeginBatch();
  void EndBatch();

  // Syncs every saved write to the device, so that a power cut cannot take it back: for when
  // the game is paused or sent to the background. Does nothing inside a batch or in memory.
  void Flush();
  // Every key with its value as text (ints in decimal), sorted by key (byte order).
  std::vector<std::pair<std::string, std::string>> Entries() const;

  // The file asked for at Open, also when the store fell back to memory.
  const std::filesystem::path& path() const { return path_; }

 private:
  struct PrivateTag {
    explicit PrivateTag() = default;
  };

 public:
  // Use Open; public only so that Open can build it with make_unique.
  KeyValueStore(PrivateTag, std::filesystem::path file, std::unique_ptr<detail::KeyValueStoreImpl> impl);

 private:
  std::filesystem::path path_;
  std::unique_ptr<detail::KeyValueStoreImpl> impl_;  // never null
};

}  // namespace vt
