// Cross-promotion against the real store, real files and an HTTPS server on loopback: the list's
// edge cases (two games stored and cached, the same list again, a changed ID, a shorter list),
// the slot before any video, the install button (one page per press, offline, other schemes),
// and malformed input refused with one line and nothing lost.
#include <gtest/gtest.h>

#include <string>

#include "cross_promotion_scene.h"
#include "platform/core/log.h"
#include "platform/services/service_test_support.h"
#include "platform/net/reachability.h"
#include "platform/store/prefs.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"
#include "platform/video/video_player.h"
#include "services/cross_ads_display.h"
#include "support/loopback_http_server.h"

namespace vantrel {
namespace {

using test::CrossPromotionScene;

std::string Record(int id) { return vt::Prefs::GetString(Ombrelcrossinstall::CROSS_INFO + std::to_string(id), ""); }

// Shows the slot and runs the frames of its delay and the TV's pop-in.
void ShowAndSettle(CrossPromotionScene& s) {
  s.slot->ShowCrossAds();
  s.Frames(60);
}

TEST(CrossPromotionTest, TwoGamesAreStoredAndCachedAndTheSameListAgainDownloadsNothing) {
  CrossPromotionScene s;
  const std::string value = s.Entry(3, "/v/3.mp4") + ";" + s.Entry(7, "/v/7.mp4");
  s.Apply(value);
  EXPECT_EQ(Ombrelcrossinstall::CrossAdsTotal(), 2);
  EXPECT_EQ(Record(0), R"({"ID":3,"GameUrl":"https://games.example/3","videoUrl":")" + s.server.Url("/v/3.mp4") +
                           R"(","NameGame":"Game 3"})");
  EXPECT_EQ(AdsInforFromJson(Record(1))->ID, 7);
  EXPECT_EQ(test::ReadBytes(s.Cache(3)), s.video);
  EXPECT_EQ(test::ReadBytes(s.Cache(7)), s.video);
  EXPECT_EQ(s.AllRequests(), 2);

  s.Apply(value);  // as on a later start: records and files are there
  EXPECT_EQ(s.AllRequests(), 2);
  EXPECT_EQ(Ombrelcrossinstall::CrossAdsTotal(), 2);
}

TEST(CrossPromotionTest, AChangedIdKeepsTheOldRecordUntilItsVideoHasArrived) {
  CrossPromotionScene s;
  s.Apply(s.Entry(3, "/v/3.mp4"));
  s.cross->InitCrossAds(s.Entry(9, "/hold/9.mp4"));
  ASSERT_TRUE(s.FramesUntil([&] { return s.Requests("/hold/9.mp4") == 1; }));
  s.Frames(5);
  EXPECT_EQ(AdsInforFromJson(Record(0))->ID, 3);
  ShowAndSettle(s);  // meanwhile the old game still shows
  ASSERT_TRUE(s.cross->input);
  EXPECT_EQ(s.cross->input->ID, 3);
  EXPECT_TRUE(s.cross->tv->activeSelf());
  s.server.Release();
  ASSERT_TRUE(s.FramesUntil([&] { return s.cross->downloadsRunning() == 0; }));
  EXPECT_EQ(AdsInforFromJson(Record(0))->ID, 9);
  EXPECT_TRUE(std::filesystem::exists(s.Cache(9)));
}

TEST(CrossPromotionTest, AShorterListShrinksTheTotalAndLeavesHigherRecords) {
  CrossPromotionScene s;
  s.Apply(s.Entry(3, "/v/3.mp4") + ";" + s.Entry(7, "/v/7.mp4"));
  s.Apply(s.Entry(3, "/v/3.mp4"));
  EXPECT_EQ(Ombrelcrossinstall::CrossAdsTotal(), 1);
  EXPECT_EQ(AdsInforFromJson(Record(1))->ID, 7);
  for (int i = 0; i < 10; ++i) {  // only position 0 is a candidate now
    ShowAndSettle(s);
    ASSERT_TRUE(s.cross->input);
    EXPECT_EQ(s.cross->input->ID, 3);
  }
}

TEST(CrossPromotionTest, ASlotShownBeforeAnyDownloadIsActiveAndEmpty) {
  CrossPromotionScene s;
  ShowAndSettle(s);
  ASSERT_TRUE(s.cross->crossAdsDisplay);
  EXPECT_TRUE(s.cross->crossAdsDisplay->gameObject().activeSelf());
  EXPECT_EQ(s.cross->crossAdsDisplay->transform().parent(), &s.slot->transform());
  EXPECT_FALSE(s.cross->tv->activeSelf());
  EXPECT_FALSE(s.cross->obcrossinstall->activeSelf());
  EXPECT_EQ(s.slot->gameObject().GetComponent<vt::Image>(), nullptr);  // the placeholder is gone
}

TEST(CrossPromotionTest, TheTvPopsInWithTheVideoPlayingAndHidesAgain) {
  CrossPromotionScene s;
  s.Apply(s.Entry(3, "/v/3.mp4"));
  ShowAndSettle(s);
  EXPECT_TRUE(s.cross->tv->activeSelf());
  EXPECT_FLOAT_EQ(s.cross->tv->transform().localScale().x, 1.0f);
  EXPECT_FLOAT_EQ(s.cross->tvcg->alpha, 1.0f);
  EXPECT_EQ(s.cross->txtShowName->text, "Game 3");
  ASSERT_TRUE(s.cross->videoPlayer);
  EXPECT_TRUE(s.cross->videoPlayer->isPlaying());
  EXPECT_TRUE(s.cross->videoPlayer->isLooping);
  EXPECT_TRUE(s.FramesUntil([&] { return s.cross->videoPlayer->frame() >= 0; }));
  s.bridge->HideCrossAds();
  EXPECT_FALSE(s.cross->crossAdsDisplay->gameObject().activeSelf());
}

TEST(CrossPromotionTest, ManyShowsThenOnePressOpensTheStorePageOnce) {
  CrossPromotionScene s;
  s.Apply(s.Entry(3, "/v/3.mp4"));
  for (int i = 0; i < 5; ++i) ShowAndSettle(s);
  s.cross->crossAdsDisplay->ClickCross();
  ASSERT_TRUE(s.FramesUntil([&] { return !s.Opened().empty(); }));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // a second opener would have written by now
  EXPECT_EQ(s.Opened(), std::vector<std::string>{"https://games.example/3"});
}

TEST(CrossPromotionTest, OfflineThePressAsksForTheInternetAndOpensNothing) {
  vt::test::QuietLog quiet;
  CrossPromotionScene s;
  s.Apply(s.Entry(3, "/v/3.mp4"));
  // A probe that nobody answers: the device counts as offline.
  vt::Reachability offline(*s.client, "https://127.0.0.1:" + std::to_string(vt::test::ClosedLoopbackPort()) + "/");
  vt::test::Mailbox<vt::NetworkReachability> answer;
  offline.Refresh([&](vt::NetworkReachability r) { answer.Put(r); });
  ASSERT_TRUE(answer.WaitFor(1));
  s.scene.GetOrAddSystem<vt::ServiceSystem>().reachability = &offline;
  ShowAndSettle(s);
  s.cross->crossAdsDisplay->ClickCross();
  EXPECT_EQ(s.cross->txtShowName->text, "Connect Internet!");
  s.cross->crossAdsDisplay->ClickCross();  // it can be pressed again
  EXPECT_EQ(s.cross->txtShowName->text, "Connect Internet!");
  s.scene.GetOrAddSystem<vt::ServiceSystem>().reachability = nullptr;
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_TRUE(s.Opened().empty());
}

TEST(CrossPromotionTest, AStorePageWithAnotherSchemeIsRefused) {
  vt::test::QuietLog quiet;
  CrossPromotionScene s;
  s.Apply("3-" + s.server.Url("/v/3.mp4") + "-ftp://games.example/3-Game 3");
  ShowAndSettle(s);
  vt::LogCapture log;
  s.cross->crossAdsDisplay->ClickCross();
  EXPECT_EQ(log.CountLevel(vt::LogLevel::Warning), 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_TRUE(s.Opened().empty());
}

// Each malformed list is refused whole, with one error line: nothing downloaded, the total and
// the stored record of an earlier run unchanged.
class MalformedListTest : public ::testing::TestWithParam<const char*> {};

TEST_P(MalformedListTest, IsRefusedWithOneLineAndNothingLost) {
  vt::test::QuietLog quiet;
  CrossPromotionScene s;
  s.Apply(s.Entry(5, "/v/5.mp4"));
  const std::string before = Record(0);
  std::string value = GetParam();
  const std::string marker = "URL";
  if (auto at = value.find(marker); at != std::string::npos) value.replace(at, marker.size(), s.server.Url("/v/8.mp4"));
  vt::LogCapture log;
  s.Apply(value);
  EXPECT_EQ(log.CountLevel(vt::LogLevel::Error), 1);
  EXPECT_EQ(log.Count("InitCrossAds: \"ad_inhouse\" refused"), 1);
  EXPECT_EQ(Ombrelcrossinstall::CrossAdsTotal(), 1);
  EXPECT_EQ(Record(0), before);
  EXPECT_EQ(s.AllRequests(), 1);
}

INSTANTIATE_TEST_SUITE_P(Entries, MalformedListTest,
                         ::testing::Values("8-URL-https://g.example/8",         // three fields
                                           "eight-URL-https://g.example/8-N",   // ID not a number
                                           "8-URL-https://g.example/8-N;",      // empty entry at the end
                                           ";8-URL-https://g.example/8-N",      // empty entry first
                                           "99999999999-URL-https://g.example/8-N",  // ID past 32 bits
                                           "+8-URL-https://g.example/8-N"));    // a sign is not a digit

TEST(CrossPromotionTest, AVideoOverTheSizeCapIsStoppedAndNothingStored) {
  vt::test::QuietLog quiet;
  vt::HttpSettings small;
  small.maxDownloadBytes = 1000;
  CrossPromotionScene s(small);
  vt::LogCapture log;
  s.Apply(s.Entry(3, "/v/3.mp4"));
  EXPECT_EQ(log.Count("download error"), 1);
  EXPECT_FALSE(std::filesystem::exists(s.Cache(3)));
  EXPECT_EQ(Record(0), "");
  EXPECT_TRUE(std::filesystem::is_empty(s.dir / "data") || !std::filesystem::exists(s.dir / "data"));
}

TEST(CrossPromotionTest, ACorruptVideoIsNotShownAndTheGameGoesOn) {
  vt::test::QuietLog quiet;
  CrossPromotionScene s;
  s.Apply("3-" + s.server.Url("/corrupt.mp4") + "-https://games.example/3-Game 3");
  ASSERT_TRUE(std::filesystem::exists(s.Cache(3)));
  vt::LogCapture log;
  s.slot->ShowCrossAds();
  ASSERT_TRUE(s.FramesUntil([&] { return log.CountLevel(vt::LogLevel::Error) > 0; }));
  s.Frames(30);
  EXPECT_FALSE(s.cross->tv->activeSelf());
  EXPECT_FALSE(s.cross->obcrossinstall->activeSelf());
  EXPECT_EQ(log.CountLevel(vt::LogLevel::Error), 1);
}

TEST(CrossPromotionTest, ADamagedStoredRecordIsTreatedAsMissing) {
  vt::test::QuietLog quiet;
  CrossPromotionScene s;
  s.Apply(s.Entry(3, "/v/3.mp4"));
  vt::Prefs::SetString("adsInfor0", "{broken");
  vt::LogCapture log;
  ShowAndSettle(s);
  EXPECT_EQ(log.Count("cant load Ads infor"), 1);
  EXPECT_FALSE(s.cross->tv->activeSelf());
  s.Apply(s.Entry(3, "/v/3.mp4"));  // the next list mends it
  EXPECT_EQ(AdsInforFromJson(Record(0))->ID, 3);
}

}  // namespace
}  // namespace vantrel
