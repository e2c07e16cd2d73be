// The process's installed key-value store, through which game code reads and writes its saved
// progress and settings. The app installs the store it opened; tests install their own.
#pragma once

#include <string>
#include <string_view>

namespace vt {

class KeyValueStore;

class Prefs {
 public:
  // Installs `store` (not owned; it must outlive its installation), nullptr uninstalls. Install
  // and uninstall on the main thread while no worker is writing.
  static void Install(KeyValueStore* store);
  static KeyValueStore* Store();  // null when none is installed

  // Forward to the installed store. With none, reads return the default and writes are dropped
  // with one warning for the whole run.
  static int GetInt(std::string_view key, int defaultValue);
  static void SetInt(std::string_view key, int value);
  static std::string GetString(std::string_view key, std::string_view defaultValue);
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
};

// The writes made through Prefs during its lifetime are saved in one commit when it ends (see
// KeyValueStore::BeginBatch): one event, one commit. Does nothing without a store.
class PrefsBatch {
 public:
  PrefsBatch();
  ~PrefsBatch();
  PrefsBatch(const PrefsBatch&) = delete;
  PrefsBatch& operator=(const PrefsBatch&) = delete;

 private:
  KeyValueStore* store_;
};

// Installs a store for its lifetime and puts the previous one back on destruction.
class ScopedPrefs {
 public:
  explicit ScopedPrefs(KeyValueStore* store);
  ~ScopedPrefs();
  ScopedPrefs(const ScopedPrefs&) = delete;
  ScopedPrefs& operator=(const ScopedPrefs&) = delete;

 private:
  KeyValueStore* previous_;
};

}  // namespace vt
