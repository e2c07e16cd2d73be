/*
 * Forwards preference calls to whichever KeyValueStore the process-wide atomic pointer holds. With
 * none installed, reads give the default and writes are dropped. The pointer does not own the
 * store, which must outlive its installation and every call or PrefsBatch still using it.
 */
#include "platform/store/prefs.h"

#include <atomic>

#include "platform/core/log.h"
#include "platform/store/key_value_store.h"

namespace vt {

namespace {

// The installed store and whether the "nothing installed" warning was given: the one piece of
// process-wide state of the store module. Atomic because service worker threads write too.
std::atomic<KeyValueStore*> gInstalled{nullptr};
std::atomic<bool> gWarnedMissing{false};

// The exchange returns the old flag, so when threads race only one logs. The flag is never
// cleared: later drops stay silent, whatever their key.
void WarnDropped(std::string_view key, std::string_view what) {
  if (!gWarnedMissing.exchange(true)) {
    Log::Warning("prefs: no store installed; " + std::string(key) + " not " + std::string(what));
  }
}

}  // namespace

void Prefs::Install(KeyValueStore* store) { gInstalled.store(store); }

KeyValueStore* Prefs::Store() { return gInstalled.load(); }

int Prefs::GetInt(std::string_view key, int defaultValue) {
  KeyValueStore* store = gInstalled.load();
  return store ? store->GetInt(key, defaultValue) : defaultValue;
}

void Prefs::SetInt(std::string_view key, int value) {
  if (KeyValueStore* store = gInstalled.load()) {
    store->SetInt(key, value);
  } else {
    WarnDropped(key, "saved");
  }
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
  KeyValueStore* store = gInstalled.load();
  return store ? store->GetString(key, defaultValue) : std::string(defaultValue);
}

void Prefs::SetString(std::string_view key, std::string_view value) {
  if (KeyValueStore* store = gInstalled.load()) {
    store->SetString(key, value);
  } else {
    WarnDropped(key, "saved");
  }
}

bool Prefs::HasKey(std::string_view key) {
  KeyValueStore* store = gInstalled.load();
  return store && store->HasKey(key);
}

void Prefs::DeleteKey(std::string_view key) {
  if (KeyValueStore* store = gInstalled.load()) {
    store->DeleteKey(key);
  } else {
    WarnDropped(key, "deleted");
  }
}

// Remembers the store it began on, so the destructor ends the batch there even if another store is
// installed meanwhile.
PrefsBatch::PrefsBatch() : store_(gInstalled.load()) {
  if (store_ != nullptr) store_->BeginBatch();
}

PrefsBatch::~PrefsBatch() {
  if (store_ != nullptr) store_->EndBatch();
}

// The old pointer is read before the new one replaces it. Nested scopes must end in reverse order,
// or a stale store gets reinstalled.
ScopedPrefs::ScopedPrefs(KeyValueStore* store) : previous_(Prefs::Store()) { Prefs::Install(store); }

ScopedPrefs::~ScopedPrefs() { Prefs::Install(previous_); }

}  // namespace vt
