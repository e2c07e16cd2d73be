// The rating prompt: when it is offered after a win, how the popup opens and closes, and the
// rate button's store page (through a real browser opener that records the address).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "list_scene.h"
#include "platform/services/browser.h"
#include "platform/store/prefs.h"
#include "platform/ui/image.h"

namespace vantrel::test {
namespace {

constexpr const char* kStore = "https://vantrel.example/store/rate-me";

class RateTest : public ListSceneTest {
 public:
  void SetUp() override {
    BootList();
    vt::GameObject& dim = vt::RectTransform::Create(scene, "Panel", &ui->transform()).gameObject();
    ui->panelPopup = &dim.AddComponent<vt::Image>();
    dim.SetActive(false);
  }
  // The win popup's check after the win of level `won` (the current level is the next one).
  void CheckAfterWinOf(int won) {
    controller->currentLevelID = won + 1;
    rate->CheckRateStatus();
  }
  bool PopupOpen() const { return popup->gameObject().activeSelf(); }
  void ClosePopup() {
    RunSeconds(1.1);
    popup->OnClose();
    ASSERT_FALSE(PopupOpen());
  }
};

TEST_F(RateTest, OfferedOnceEachAfterLevels5_15And50) {
  CheckAfterWinOf(5);
  EXPECT_EQ(RateController::RateLevel(), 6);  // stored at once
  Run(1);
  EXPECT_FALSE(PopupOpen());                  // opens half a second later
  RunSeconds(0.5);
  EXPECT_TRUE(PopupOpen());
  EXPECT_TRUE(ui->panelPopup->gameObject().activeSelf());
  ClosePopup();

  CheckAfterWinOf(5);  // winning level 5 again
  RunSeconds(1.0);
  EXPECT_FALSE(PopupOpen());

  for (int won : {15, 50}) {
    SCOPED_TRACE(won);
    CheckAfterWinOf(won);
    RunSeconds(0.6);
    EXPECT_TRUE(PopupOpen());
    EXPECT_EQ(RateController::RateLevel(), won + 1);
    ClosePopup();
  }
}

TEST_F(RateTest, NeverOfferedForOtherLevels) {
  for (int won : {1, 4, 6, 14, 16, 49, 51, 99, 100}) {
    CheckAfterWinOf(won);
  }
  RunSeconds(1.0);
  EXPECT_FALSE(PopupOpen());
  EXPECT_EQ(RateController::RateLevel(), 0);
}

struct DueCase {
  int currentLevel;
  int rateLevel;
  bool hasRate;
  bool due;
};
class RateDueTest : public ::testing::TestWithParam<DueCase> {
 protected:
  vt::test::TempDir dir;
  std::unique_ptr<vt::KeyValueStore> store = vt::KeyValueStore::Open(dir / "store.db");
  vt::ScopedPrefs prefs{store.get()};
};

TEST_P(RateDueTest, DueRulesReadTheSavedValues) {
  vt::Prefs::SetInt(RateController::RateLevelKey, GetParam().rateLevel);
  vt::Prefs::SetInt(RateController::HasRateKey, GetParam().hasRate ? 1 : 0);
  EXPECT_EQ(RateController::IsDue(GetParam().currentLevel), GetParam().due);
}

INSTANTIATE_TEST_SUITE_P(Saved, RateDueTest,
                         ::testing::Values(DueCase{6, 0, false, true}, DueCase{6, 6, false, false},
                                           DueCase{16, 6, false, true},  // after the offer at 6
                                           DueCase{16, 0, false, true},  // level 5 was skipped
                                           DueCase{51, 16, false, true}, DueCase{51, 51, false, false},
                                           DueCase{16, 51, false, false}, DueCase{6, 0, true, false},
                                           DueCase{51, 16, true, false}, DueCase{7, 0, false, false}));

TEST_F(RateTest, RateButtonOpensTheStoreAndStopsLaterOffers) {
  const std::filesystem::path opened = dir / "opened.txt";
  const std::filesystem::path opener = dir / "opener.sh";
  {
    std::ofstream script(opener);
    script << "#!/bin/sh\nprintf '%s' \"$1\" > '" << opened.string() << ".tmp' && mv '" << opened.string() << ".tmp' '"
           << opened.string() << "'\n";
  }
  std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  vt::Browser browser(opener.string());
  auto& services = scene.GetOrAddSystem<vt::ServiceSystem>();
  services.browser = &browser;
  services.storeUrl = kStore;

  CheckAfterWinOf(5);
  RunSeconds(0.6);
  ASSERT_TRUE(PopupOpen());
  {
    QuietLog quiet;  // the "Rate" line
    vt::LogCapture log;
    popup->OnRateButtonClick();  // within the first second: recorded, but the popup stays
    // Every press used to log an error line; it is an information line.
    EXPECT_EQ(log.CountLevel(vt::LogLevel::Error), 0);
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_EQ(log.Lines()[0].text, "Rate");
    EXPECT_EQ(log.Lines()[0].level, vt::LogLevel::Info);
  }
  EXPECT_TRUE(RateController::HasRate());
  EXPECT_TRUE(PopupOpen());
  RunSeconds(1.0);
  popup->OnClose();
  EXPECT_FALSE(PopupOpen());
  EXPECT_EQ(popup->container->transform().localScale().x, 0.0f);

  // Waits (wall clock, only against a hang) for the opener to have written the address.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!std::filesystem::exists(opened) && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  std::ifstream in(opened);
  std::string url;
  std::getline(in, url);
  EXPECT_EQ(url, kStore);

  CheckAfterWinOf(15);
  RunSeconds(1.0);
  EXPECT_FALSE(PopupOpen());
  services.browser = nullptr;
}

TEST_F(RateTest, ClosableOnlyAfterTheFirstSecond) {
  popup->OnOpen();
  RunSeconds(0.9);
  popup->OnClose();
  EXPECT_TRUE(PopupOpen());
  EXPECT_NEAR(popup->container->transform().localScale().x, 1.0f, 1e-4f);
  RunSeconds(0.2);
  popup->OnClose();
  EXPECT_FALSE(PopupOpen());
}

}  // namespace
}  // namespace vantrel::test
