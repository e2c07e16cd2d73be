// The game played from a fresh install as a new player would, through the real popups: the
// shipped levels one after another with their own solutions (level 1 lost once first and
// replayed), the next button between them, the rate popup after level 5 closed, and the level
// list once the last shipped level is won.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/content_copy.h"
#include "support/run_app.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Seconds from a popup button's press to the next level's load: the fade's cover.
constexpr double kFadeCover = 0.45;
// Seconds from a popup's first button showing to its buttons having grown to full size.
constexpr double kButtonsSettle = 1.2;
// Every shipped level from 1 on, up to the first number without a file (at most all 100).
constexpr int kFlowLevels = 100;

using vt::test::ReadShippedLevel;
using vt::test::ShippedLevelFile;

// Builds one script across levels: each level's actions are moved to start where that level is
// loaded, and the popups are waited for before they are pressed.
class FlowScript {
 public:
  // Appends `actions` (times from the level's load) for a level loaded at `levelStart`; returns
  // the time the last one ends.
  double Play(const json& actions, double levelStart) {
    double end = levelStart;
    for (json a : actions) {
      double t = a["t"].get<double>() + levelStart;
      a["t"] = t;
      end = std::max(end, t + a.value("duration", 0.0));
      script_.push_back(a);
    }
    return end;
  }
  // Waits for `path` after `after`, then clicks `button` once it has settled (`settle` seconds
  // after the wait); returns the time of the click.
  double WaitAndClick(double after, const std::string& path, const std::string& button, double settle = kButtonsSettle) {
    script_.push_back({{"t", after + 0.1}, {"action", "wait"}, {"path", path}, {"timeout", 15}});
    double click = after + 0.1 + settle;
    script_.push_back({{"t", click}, {"action", "click"}, {"path", button}});
    return click;
  }
  void Click(double t, const std::string& button) { script_.push_back({{"t", t}, {"action", "click"}, {"path", button}}); }
  const json& json_() const { return script_; }

 private:
  json script_ = json::array();
};

TEST(LevelFlow, ANewPlayerPlaysTheShippedLevelsInOrderThroughThePopups) {
  int shipped = 0;
  while (shipped < kFlowLevels && fs::exists(ShippedLevelFile(shipped + 1))) ++shipped;
  ASSERT_GE(shipped, 1) << "no level 1 in " << VANTREL_CONTENT_DIR;

  FlowScript flow;
  // A fresh install loads level 1 on its first frame.
  json level1 = ReadShippedLevel(1);
  double end = flow.Play(level1["meta"]["losingAttempts"][0], 0.0);
  double click = flow.WaitAndClick(end, "Main/Canvas/LosePopup/Buttons/Replay", "Main/Canvas/LosePopup/Buttons/Replay");
  for (int n = 1; n <= shipped; ++n) {
    json level = n == 1 ? level1 : ReadShippedLevel(n);
    end = flow.Play(level["solution"], click + kFadeCover);
    if (n == 5 || n == 15 || n == 50) {
      // After 5, 15 and 50 the rate popup asks 1.5 s after the win popup opened; "later" closes it.
      click = flow.WaitAndClick(end, "Main/Canvas/WinPopup/Buttons/Next", "Main/Canvas/RatePopup/Panel/CloseButton",
                                1.5 + kButtonsSettle);
      click += 0.8;
      flow.Click(click, "Main/Canvas/WinPopup/Buttons/Next");
    } else {
      click = flow.WaitAndClick(end, "Main/Canvas/WinPopup/Buttons/Next", "Main/Canvas/WinPopup/Buttons/Next");
    }
  }

  vt::test::TempDir dir;
  std::ofstream(dir / "flow.json") << flow.json_().dump(1);
  vt::test::AppRun run = vt::test::RunVantrel(
      {"--headless", "--data-dir", (dir / "data").string(), "--script", (dir / "flow.json").string(), "--dump-state", "--log"},
      600);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string& log = run.out;
  EXPECT_EQ(log.find("script: "), std::string::npos) << "a wait or click went wrong:\n" << log;

  // Level 1 lost once, replayed and won; every level after it won once, in order.
  EXPECT_NE(log.find("Fail 01"), std::string::npos);
  size_t at = log.find("Fail 01");
  for (int n = 1; n <= shipped; ++n) {
    char line[32];
    std::snprintf(line, sizeof line, "Complete %02d", n);
    size_t found = log.find(line, at == std::string::npos ? 0 : at);
    EXPECT_NE(found, std::string::npos) << line << " missing or out of order";
    if (found != std::string::npos) at = found;
  }
  EXPECT_EQ(log.find("Fail 0", log.find("Fail 01") + 1), std::string::npos) << "a solution lost";

  json state = json::parse(run.out.substr(run.out.rfind("\n{") + 1));
  // After the last level the numbers stay at it, the game is marked all won and the list opens
  // at its first row with every level passed.
  const bool allWon = shipped == kFlowLevels;
  const std::string next = std::to_string(allWon ? shipped : shipped + 1);
  EXPECT_EQ(state["store"]["CurrentLevelKey"], next);
  EXPECT_EQ(state["store"]["BiggestPlayLevelKey"], next);
  EXPECT_EQ(state["store"].value("WinAllKey", "0"), allWon ? "1" : "0");
  if (shipped >= 5) {
    // The popup is offered after 5, 15 and 50; the key holds the level after the last offer.
    const char* rateLevel = shipped >= 50 ? "51" : shipped >= 15 ? "16" : "6";
    EXPECT_EQ(state["store"]["RateLevelKey"], rateLevel) << "the rate popup was not offered after the last of 5, 15 and 50";
  }
  EXPECT_TRUE(state["screens"]["levelList"].get<bool>()) << state.dump();
  // The list opens at the next level's place: passed before it, current on it, locked after
  // (after the last level: at the first row, every level passed).
  const json& cells = state["screens"]["levelCells"];
  ASSERT_TRUE(cells.contains(allWon ? "1" : next)) << cells.dump();
  for (auto [id, cellState] : cells.items()) {
    int n = std::stoi(id);
    const char* want = allWon || n <= shipped ? "passed" : n == shipped + 1 ? "current" : "locked";
    EXPECT_EQ(cellState, want) << "level " << n;
  }
}

TEST(LevelFlow, AFreshInstallStartsLevelOneWithItsHintAndGamePlayMusicALaterStartTheMenu) {
  vt::test::TempDir dir;
  vt::test::AppRun run =
      vt::test::RunVantrel({"--headless", "--data-dir", (dir / "data").string(), "--seconds", "1", "--dump-state"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  json state = json::parse(run.out.substr(run.out.rfind('{', run.out.rfind("\"currentLevelID\""))));
  EXPECT_EQ(state["level"]["name"], "Level_1");
  EXPECT_TRUE(state["level"]["hintShown"].get<bool>());
  EXPECT_FALSE(state["screens"]["hintButton"].get<bool>());
  EXPECT_TRUE(state["screens"]["gamePlay"].get<bool>());
  EXPECT_EQ(state["screens"]["music"].get<std::string>().rfind("music_gameplay", 0), 0u) << state["screens"]["music"];

  // The next start is a returning player's: the menu, with its own music.
  run = vt::test::RunVantrel({"--headless", "--data-dir", (dir / "data").string(), "--seconds", "1", "--dump-state"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  state = json::parse(run.out.substr(run.out.rfind('{', run.out.rfind("\"currentLevelID\""))));
  EXPECT_TRUE(state["screens"]["menu"].get<bool>());
  EXPECT_EQ(state["screens"]["music"], "music_menu");
}

}  // namespace
