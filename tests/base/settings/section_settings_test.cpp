// Saved progress and settings over a real store file: defaults, keys, the bool convention and
// independence of the two level values.
#include "base/section_settings.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>

#include "platform/core/log.h"
#include "platform/store/key_value_store.h"
#include "platform/store/prefs.h"
#include "support/temp_dir.h"

namespace vantrel {
namespace {

// Runs the static getters and setters of SectionSettings over a store file in a temporary folder,
// and reads or plants the same keys directly through store_ to see what is really saved. Each test
// gets a new fixture and so starts with an empty store. The bool and stored-level suites derive
// from this fixture and add a table of cases. The last test uses no fixture, because it needs
// Prefs to have no store at all.
class SectionSettingsTest : public ::testing::Test {
 protected:
  SectionSettingsTest() : store_(vt::KeyValueStore::Open(dir_ / "store.db")), prefs_(store_.get()) {}

  // The order of these members matters: the store opens a file inside dir_, and prefs_ is built
  // from the store's pointer. Destruction runs the other way, so prefs_ goes first, then the
  // store, then the folder.
  vt::test::TempDir dir_;
  std::unique_ptr<vt::KeyValueStore> store_;
  vt::ScopedPrefs prefs_;
};

TEST_F(SectionSettingsTest, FreshInstall) {
  EXPECT_EQ(SectionSettings::TotalLevel, 100);
  EXPECT_EQ(SectionSettings::BiggestPlayLevel(), 1);
  EXPECT_EQ(SectionSettings::CurrentLevel(), 1);
  EXPECT_TRUE(SectionSettings::FirstOpen());
  EXPECT_FALSE(SectionSettings::IsWinAll());
  EXPECT_TRUE(SectionSettings::SoundEnable());
  EXPECT_TRUE(SectionSettings::MusicEnable());
  EXPECT_TRUE(store_->Entries().empty()) << "reading writes nothing";
}

// With no CurrentLevelKey stored, the current level reads as the biggest one, here 7. Once 3 is
// stored the two values part: raising the biggest to 9 no longer moves the current level.
TEST_F(SectionSettingsTest, CurrentLevelFollowsBiggestUntilStored) {
  store_->SetInt("BiggestPlayLevelKey", 7);
  EXPECT_EQ(SectionSettings::CurrentLevel(), 7);

  SectionSettings::SetCurrentLevel(3);
  EXPECT_EQ(store_->GetInt("CurrentLevelKey", -1), 3);
  EXPECT_EQ(SectionSettings::BiggestPlayLevel(), 7) << "setting current leaves biggest";

  SectionSettings::SetBiggestPlayLevel(9);
  EXPECT_EQ(store_->GetInt("BiggestPlayLevelKey", -1), 9);
  EXPECT_EQ(SectionSettings::CurrentLevel(), 3) << "setting biggest leaves a stored current";

  // Writers clamp; a stored level outside 1 ... TotalLevel reads as the nearest level (see
  // the hardening tests for the warning it gives).
  SectionSettings::SetCurrentLevel(0);
  {
    vt::LogCapture quiet;
    EXPECT_EQ(SectionSettings::CurrentLevel(), 1);
  }
}

// Every value written here differs from what a fresh install reads, and 54 differs from the
// fallback to 55, so a write that got lost would show.
TEST_F(SectionSettingsTest, ValuesPersistInTheFile) {
  SectionSettings::SetBiggestPlayLevel(55);
  SectionSettings::SetCurrentLevel(54);
  SectionSettings::SetFirstOpen(false);
  SectionSettings::SetIsWinAll(true);
  SectionSettings::SetSoundEnable(false);
  SectionSettings::SetMusicEnable(false);

  // A second store is opened on the same file and put in front of the fixture's, so the getters
  // below read what reached the file and not what the first store may hold in memory. It is
  // declared before prefs, which points to it, and so outlives it.
  auto reopened = vt::KeyValueStore::Open(store_->path());
  vt::ScopedPrefs prefs(reopened.get());
  EXPECT_EQ(SectionSettings::BiggestPlayLevel(), 55);
  EXPECT_EQ(SectionSettings::CurrentLevel(), 54);
  EXPECT_FALSE(SectionSettings::FirstOpen());
  EXPECT_TRUE(SectionSettings::IsWinAll());
  EXPECT_FALSE(SectionSettings::SoundEnable());
  EXPECT_FALSE(SectionSettings::MusicEnable());
}

// ---- Bool convention --------------------------------------------------------------------------

struct BoolSetting {
  const char* key;
  // What the getter returns while the key is absent; a stored value of any kind replaces it.
  bool defaultValue;
  bool (*get)();
  void (*set)(bool);
};
// GoogleTest finds this by argument-dependent lookup and prints the key for a case instead of the
// raw bytes of the struct.
void PrintTo(const BoolSetting& s, std::ostream* os) { *os << s.key; }

const BoolSetting kBoolSettings[] = {
    {"FirstOpenKey", true, SectionSettings::FirstOpen, SectionSettings::SetFirstOpen},
    {"WinAllKey", false, SectionSettings::IsWinAll, SectionSettings::SetIsWinAll},
    {"SoundKey", true, SectionSettings::SoundEnable, SectionSettings::SetSoundEnable},
    {"MusicKey", true, SectionSettings::MusicEnable, SectionSettings::SetMusicEnable},
};

// What the key holds before the read; nullopt: absent.
const std::optional<int> kStoredInts[] = {std::nullopt, 0, 1, 2, -1, 100};

class SectionSettingsBoolTest
    : public SectionSettingsTest,
      public ::testing::WithParamInterface<std::tuple<BoolSetting, std::optional<int>>> {};

TEST_P(SectionSettingsBoolTest, ReadsTrueOnlyForExactlyOne) {
  const auto& [setting, stored] = GetParam();
  if (stored) store_->SetInt(setting.key, *stored);
  // The default counts only for an absent key. A stored 2, -1 or 100 reads as false even for
  // SoundKey, whose default is true.
  const bool expected = stored ? *stored == 1 : setting.defaultValue;
  EXPECT_EQ(setting.get(), expected);
}

TEST_P(SectionSettingsBoolTest, WritesOneOrZeroUnderItsKey) {
  const auto& [setting, stored] = GetParam();
  if (stored) store_->SetInt(setting.key, *stored);
  setting.set(true);
  // The fallback -9 is neither 1 nor 0, so a key that was not written cannot pass for either
  // value.
  EXPECT_EQ(store_->GetInt(setting.key, -9), 1);
  EXPECT_TRUE(setting.get());
  setting.set(false);
  EXPECT_EQ(store_->GetInt(setting.key, -9), 0);
  EXPECT_FALSE(setting.get());
  EXPECT_EQ(store_->Entries().size(), 1u) << "one key per setting";
}

std::string BoolCaseName(const ::testing::TestParamInfo<SectionSettingsBoolTest::ParamType>& info) {
  const BoolSetting& setting = std::get<0>(info.param);
  const std::optional<int>& stored = std::get<1>(info.param);
  std::string name = setting.key;
  if (!stored) return name + "_Absent";
  // GoogleTest allows only letters, digits and underscores in a case name, so the minus sign is
  // spelled out: SoundKey with -1 becomes SoundKey_StoredMinus1.
  return name + "_Stored" + (*stored < 0 ? "Minus" + std::to_string(-*stored) : std::to_string(*stored));
}

// Four settings times six stored states give 24 cases for each of the two tests above.
INSTANTIATE_TEST_SUITE_P(Cases, SectionSettingsBoolTest,
                         ::testing::Combine(::testing::ValuesIn(kBoolSettings), ::testing::ValuesIn(kStoredInts)),
                         BoolCaseName);

// Stored progress outside 1 ... TotalLevel (one flipped bit made BiggestPlayLevelKey -122 and
// locked every level, level 1 included, without a line).
struct StoredLevelCase {
  const char* name;
  int biggest;
  int current;
  int biggestRead;
  int currentRead;
  // One for each of the two stored values that is out of range: -122 with 1 gives one, 5000 with
  // 101 gives two.
  int warnings;
};
void PrintTo(const StoredLevelCase& c, std::ostream* os) { *os << c.name; }

class SectionSettingsStoredLevelTest : public SectionSettingsTest,
                                       public ::testing::WithParamInterface<StoredLevelCase> {};

TEST_P(SectionSettingsStoredLevelTest, ReadsInRangeWithOneWarningAndRepairsTheStore) {
  const StoredLevelCase& c = GetParam();
  store_->SetInt("BiggestPlayLevelKey", c.biggest);
  store_->SetInt("CurrentLevelKey", c.current);
  const vt::Log::Echo saved = vt::Log::GetEcho();
  vt::Log::SetEcho(vt::Log::Echo::Silent);
  vt::LogCapture log;
  // Both values are read three times, so a warning given on every read would be counted three
  // times over.
  for (int read = 0; read < 3; ++read) {
    EXPECT_EQ(SectionSettings::BiggestPlayLevel(), c.biggestRead);
    EXPECT_EQ(SectionSettings::CurrentLevel(), c.currentRead);
  }
  // The echo mode is a static setting that outlives this test, so it is put back for the tests
  // that follow.
  vt::Log::SetEcho(saved);
  EXPECT_EQ(log.CountLevel(vt::LogLevel::Warning), c.warnings) << "once, not on every read";
  EXPECT_EQ(log.Count("saved progress: "), c.warnings);
  // Read past SectionSettings, straight from the store: the corrected value must have been written
  // back, not just returned. The fallback 0 is itself out of range, so a missing key fails too.
  EXPECT_EQ(store_->GetInt("BiggestPlayLevelKey", 0), c.biggestRead);
  EXPECT_EQ(store_->GetInt("CurrentLevelKey", 0), c.currentRead);
}

INSTANTIATE_TEST_SUITE_P(Cases, SectionSettingsStoredLevelTest,
                         ::testing::Values(StoredLevelCase{"InRange", 7, 5, 7, 5, 0},
                                           StoredLevelCase{"FlippedBitNegative", -122, 1, 1, 1, 1},
                                           StoredLevelCase{"Zero", 0, 0, 1, 1, 2},
                                           StoredLevelCase{"PastTheLast", 5000, 101, 100, 100, 2},
                                           StoredLevelCase{"Extremes", INT_MIN, INT_MAX, 1, 100, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SectionSettingsNoStoreTest, GettersNeverFail) {
  // The getters below would read a real store if an earlier test had left one installed, and the
  // defaults would then prove nothing.
  ASSERT_EQ(vt::Prefs::Store(), nullptr);
  EXPECT_EQ(SectionSettings::BiggestPlayLevel(), 1);
  EXPECT_EQ(SectionSettings::CurrentLevel(), 1);
  EXPECT_TRUE(SectionSettings::FirstOpen());
  EXPECT_FALSE(SectionSettings::IsWinAll());
  EXPECT_TRUE(SectionSettings::SoundEnable());
  EXPECT_TRUE(SectionSettings::MusicEnable());
}

}  // namespace
}  // namespace vantrel
