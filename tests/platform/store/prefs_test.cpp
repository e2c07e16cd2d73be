// The installed store: forwarding, scoped installation for tests, and the behaviour with none.
#include "platform/store/prefs.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/store/key_value_store.h"
#include "support/temp_dir.h"

namespace vt {
namespace {

// Checks that the static Prefs calls act on whichever KeyValueStore a ScopedPrefs has installed,
// and what they do when there is none. Values written on one side are read back on the other, so
// both must see one store. The installed pointer is shared by the whole process, so the later
// tests assert that they begin with none, and scopes put the previous one back.
TEST(PrefsTest, ForwardsToTheInstalledStore) {
  test::TempDir dir;
  auto store = KeyValueStore::Open(dir / "store.db");
  ScopedPrefs scoped(store.get());
  EXPECT_EQ(Prefs::Store(), store.get());

  Prefs::SetInt("i", 4);
  Prefs::SetString("s", "text");
  EXPECT_EQ(store->GetInt("i", 0), 4);
  EXPECT_EQ(store->GetString("s", ""), "text");

  // This write bypasses Prefs, so reading 9 below shows that Prefs asks the store itself.
  store->SetInt("direct", 9);
  EXPECT_EQ(Prefs::GetInt("direct", 0), 9);
  EXPECT_EQ(Prefs::GetString("s", ""), "text");
  EXPECT_TRUE(Prefs::HasKey("i"));
  Prefs::DeleteKey("i");
  EXPECT_FALSE(store->HasKey("i"));
  EXPECT_EQ(Prefs::GetInt("i", -1), -1);
}

TEST(PrefsTest, ScopedPrefsNestAndRestore) {
  test::TempDir dir;
  auto outer = KeyValueStore::Open(dir / "outer.db");
  auto inner = KeyValueStore::Open(dir / "inner.db");
  ASSERT_EQ(Prefs::Store(), nullptr);
  {
    ScopedPrefs a(outer.get());
    {
      ScopedPrefs b(inner.get());
      Prefs::SetInt("k", 2);
      EXPECT_EQ(Prefs::Store(), inner.get());
    }
    EXPECT_EQ(Prefs::Store(), outer.get());
    Prefs::SetInt("k", 1);
    {
      // A null scope hides the outer store instead of leaving it in place.
      ScopedPrefs none(nullptr);
      EXPECT_EQ(Prefs::Store(), nullptr);
    }
    EXPECT_EQ(Prefs::Store(), outer.get());
  }
  EXPECT_EQ(Prefs::Store(), nullptr);
  // Both files got the same key, so 1 and 2 show that each write reached the innermost scope's
  // store.
  EXPECT_EQ(outer->GetInt("k", 0), 1);
  EXPECT_EQ(inner->GetInt("k", 0), 2);
}

// The only test in this program that writes with no store, so the one warning of the run is its.
TEST(PrefsTest, WithoutAStoreReadsGiveDefaultsAndWritesWarnOnce) {
  ASSERT_EQ(Prefs::Store(), nullptr);
  LogCapture log;
  Prefs::SetInt("FirstKey", 1);
  Prefs::SetString("SecondKey", "x");
  Prefs::DeleteKey("ThirdKey");
  EXPECT_EQ(Prefs::GetInt("FirstKey", 5), 5);
  EXPECT_EQ(Prefs::GetString("SecondKey", "d"), "d");
  EXPECT_FALSE(Prefs::HasKey("FirstKey"));

  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
  EXPECT_EQ(log.Lines()[0].text, "prefs: no store installed; FirstKey not saved");
}

}  // namespace
}  // namespace vt
