// The screens of the game driven end to end through the real headless executable: scripted
// clicks on the real buttons and the shipped first level's own winning and losing drags, judged
// by the state dump at exit (screens, loaded level, saved keys) and the game's log lines. Each
// run gets its own data folder, seeded with the progress it starts from, and a content folder
// whose levels are copies of the real first level under the numbers the run needs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/store/key_value_store.h"
#include "support/content_copy.h"
#include "support/run_app.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Seconds from pressing a button that changes the screen to the change: the fade's cover.
constexpr double kFadeCover = 0.45;
// Seconds from a popup opening to its last button having popped in to full size (1.25 s).
constexpr double kPopupButtons = 1.3;
// Seconds from a rate popup's opening to it having grown past half its size.
constexpr double kRatePopupGrown = 0.6;
// Game seconds a wait may hold the script; generous, a run that needs it has gone wrong anyway.
constexpr double kWaitTimeout = 20.0;

constexpr const char* kWinPopup = "Main/Canvas/WinPopup";
constexpr const char* kLosePopup = "Main/Canvas/LosePopup";
constexpr const char* kHouseAd = "Main/Canvas/HouseAd/Overlay";
constexpr const char* kFade = "Main/Canvas/FadeScreen";
constexpr const char* kListBack = "Main/Canvas/ListLevel/Container/Header/BackButton";
constexpr const char* kFirstListButton = "Main/Canvas/ListLevel/Container/Scroller/Container/Cell 0 to 2/Level0";

json RealLevel1() { return vt::test::ReadShippedLevel(1); }

// A content folder that is the game's own except for levels/: the real Level_1 copied under
// each of `numbers`.
class Content {
 public:
  explicit Content(const std::vector<int>& numbers) : copy_(Levels(numbers)) {}
  std::string path() const { return copy_.path(); }

 private:
  static std::map<int, json> Levels(const std::vector<int>& numbers) {
    std::map<int, json> levels;
    for (int n : numbers) levels[n] = RealLevel1();
    return levels;
  }
  vt::test::ContentCopy copy_;
};

// Builds a play script step by step. `now` is where the script has got to: after a level's
// load, the load time; after a popup opened, the time its buttons are all usable. Waits make
// every later time count from the moment the awaited object showed up, so the steps after a
// wait need not know how long the physics took.
class Script {
 public:
  // The level loaded at `now` is won with its own solution; ends when the win popup is usable.
  Script& Win() { return WinPopupOpen().After(kPopupButtons); }
  // The same, ending at the moment the win popup opens.
  Script& WinPopupOpen() { return Drag(level_["solution"]).WaitFor(kWinPopup); }
  // The same, ending when the level `name` shows its won picture: its end sequence has begun.
  Script& WinSequence(const std::string& name) {
    return Drag(level_["solution"]).WaitFor("Main/Levels/" + name + "/Friend/Win");
  }
  // The level loaded at `now` is lost with its first losing drag; ends when the lose popup is usable.
  Script& Lose() { return Drag(level_["meta"]["losingAttempts"][0]).WaitFor(kLosePopup).After(kPopupButtons); }
  Script& Click(const std::string& path) {
    actions_.push_back({{"t", now_}, {"action", "click"}, {"path", path}});
    return *this;
  }
  // A click on a button that changes the screen behind the fade; ends at the change.
  Script& ClickThroughFade(const std::string& path) {
    Click(path);
    now_ += kFadeCover;
    return *this;
  }
  // A key pressed and released (in the window: the keyboard).
  Script& Key(const std::string& key) {
    actions_.push_back({{"t", now_}, {"action", "key"}, {"key", key}});
    return *this;
  }
  // A key whose screen change goes behind the fade; ends at the change.
  Script& KeyThroughFade(const std::string& key) {
    Key(key);
    now_ += kFadeCover;
    return *this;
  }
  Script& WaitFor(const std::string& path) {
    actions_.push_back({{"t", now_}, {"action", "wait"}, {"path", path}, {"timeout", kWaitTimeout}});
    return *this;
  }
  // A wait on what the rewarded video does: it counts down in real seconds on its own thread,
  // so the game keeps real time while waiting.
  Script& WaitForTheVideo(const std::string& path) {
    actions_.push_back({{"t", now_}, {"action", "wait"}, {"path", path}, {"timeout", kWaitTimeout}, {"realTime", true}});
    return *this;
  }
  Script& After(double seconds) {
    now_ += seconds;
    return *this;
  }
  // The rewarded video that a skip button asked for: played to its end (it grants the reward
  // and the fade starts; ends at the change) or closed by its close button (nothing granted).
  Script& VideoWatched() {
    WaitForTheVideo(kFade);
    now_ += kFadeCover;
    return *this;
  }
  Script& VideoClosed() {
    WaitFor(kHouseAd);
    After(0.2);
    Click(std::string(kHouseAd) + "/Close");
    return *this;
  }
  bool empty() const { return actions_.empty(); }
  const json& actions() const { return actions_; }

 private:
  // Appends a level's drags (times from its load, at `now`); ends just after the last one, well
  // before the outcome's picture (which needs the physics) and its popup (1.5 s after that).
  Script& Drag(const json& drags) {
    double end = now_;
    for (json a : drags) {
      a["t"] = a["t"].get<double>() + now_;
      end = std::max(end, a["t"].get<double>() + a.value("duration", 0.0));
      actions_.push_back(a);
    }
    now_ = end + 0.1;
    return *this;
  }

  json level_ = RealLevel1();
  json actions_ = json::array();
  double now_ = 0.0;
};

using Keys = std::vector<std::pair<std::string, std::string>>;

// The hint at the end of a run: not checked; shown by the level (its button gone); or not shown
// with its button offered.
enum class Hint { Unchecked, Shown, Button };

// What a run must end with. Exactly one of the five screens is up; "" store values are keys
// that must not be stored.
struct Expect {
  const char* screen;
  const char* level = "";       // the loaded level's name; nullptr: none; "": not checked
  const char* state = nullptr;  // GameController state, when it matters
  Keys store = {};
  std::vector<const char*> log = {};  // lines that must appear, in this order
  int firstCell = 0;                  // > 0: the lowest level number the open list shows
  Keys cells = {};                    // level number -> "passed" / "current" / "locked"
  std::vector<const char*> hiddenCells = {};  // level numbers the open list must not show
  bool ratePopup = false;
  std::vector<const char*> analytics = {};  // event names sent, in this order
  Hint hint = Hint::Unchecked;
  bool quitPrompt = false;  // the main menu's quit question is up
  bool quit = false;        // the game asked to close
};

struct Flow {
  const char* name;
  std::vector<int> levels;  // level numbers in the content folder
  Keys seed;                // stored before the run, as integers
  std::vector<std::string> args;
  void (*script)(Script&);
  Expect expect;
};

void PrintTo(const Flow& flow, std::ostream* out) { *out << flow.name; }

struct Outcome {
  int exitCode = -1;
  std::vector<std::string> events;  // names of the analytics events, in the order sent
  std::string out;  // standard output as written
  std::string log;  // standard output without the state line
  std::string err;
  json state;
};

Outcome RunFlow(const Flow& flow) {
  Content content(flow.levels);
  vt::test::TempDir dir;
  const fs::path data = dir / "data";
  if (!flow.seed.empty()) {
    auto store = vt::KeyValueStore::Open(data / "vantrel.db");
    for (const auto& [key, value] : flow.seed) store->SetInt(key, std::stoi(value));
  }
  std::vector<std::string> args = {"--headless", "--content", content.path(), "--data-dir", data.string(),
                                   "--dump-state", "--log"};
  Script script;
  flow.script(script);
  if (script.empty()) {
    args.insert(args.end(), {"--seconds", "1"});
  } else {
    std::ofstream(dir / "script.json") << script.actions().dump(1);
    args.insert(args.end(), {"--script", (dir / "script.json").string()});
  }
  args.insert(args.end(), flow.args.begin(), flow.args.end());
  vt::test::AppRun run = vt::test::RunVantrel(args, 300);
  Outcome outcome;
  outcome.exitCode = run.exitCode;
  outcome.out = run.out;
  outcome.err = run.err;
  // The state is the last line of the output, whatever the service threads logged before it.
  const std::string out = run.out.substr(0, run.out.find_last_not_of('\n') + 1);
  const size_t line = out.rfind('\n');
  if (line == std::string::npos) return outcome;
  outcome.log = out.substr(0, line + 1);
  outcome.state = json::parse(out.substr(line + 1), nullptr, false);
  std::ifstream analytics(data / "analytics.jsonl");
  for (std::string event; std::getline(analytics, event);) {
    json e = json::parse(event, nullptr, false);
    if (e.is_object() && e.contains("event")) outcome.events.push_back(e["event"].get<std::string>());
  }
  return outcome;
}

std::string Stored(const json& state, const std::string& key) {
  const json& store = state["store"];
  return store.contains(key) ? store[key].get<std::string>() : std::string();
}

class ScreenFlow : public ::testing::TestWithParam<Flow> {};

TEST_P(ScreenFlow, EndsOnTheRightScreenWithTheRightProgress) {
  const Flow& flow = GetParam();
  const Expect& want = flow.expect;
  Outcome run = RunFlow(flow);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_TRUE(run.state.is_object() && run.state.contains("screens"))
      << "no state as the last line of the output:\n" << run.out << run.err;
  const json& state = run.state;
  const std::string dump = state.dump();

  // A click on nothing or a wait that ran out means the flow went elsewhere than planned.
  EXPECT_EQ(run.log.find("script: "), std::string::npos) << run.log;

  for (const char* screen : {"menu", "gamePlay", "levelList", "winPopup", "losePopup"}) {
    EXPECT_EQ(state["screens"][screen].get<bool>(), std::string(screen) == want.screen) << screen << " in " << dump;
  }
  EXPECT_EQ(state["screens"]["ratePopup"].get<bool>(), want.ratePopup) << dump;
  EXPECT_EQ(state["screens"]["quitPrompt"].get<bool>(), want.quitPrompt) << dump;
  EXPECT_EQ(state["screens"]["quit"].get<bool>(), want.quit) << dump;
  if (want.level == nullptr) {
    EXPECT_TRUE(state["level"].is_null()) << dump;
  } else if (*want.level != '\0') {
    EXPECT_TRUE(state["level"].is_object() && state["level"]["name"] == want.level) << dump;
  }
  if (want.hint != Hint::Unchecked) {
    const bool shown = want.hint == Hint::Shown;
    EXPECT_EQ(state["level"].value("hintShown", !shown), shown) << dump;
    EXPECT_EQ(state["screens"]["hintButton"].get<bool>(), !shown) << dump;
  }
  if (want.state != nullptr) {
    EXPECT_EQ(state["state"], want.state) << dump;
  }
  for (const auto& [key, value] : want.store) EXPECT_EQ(Stored(state, key), value) << key << " in " << dump;

  // Whole lines, as the game writes them.
  const std::string log = "\n" + run.log;
  size_t at = 0;
  for (const char* line : want.log) {
    const size_t found = log.find("\n" + std::string(line) + "\n", at);
    EXPECT_NE(found, std::string::npos) << "\"" << line << "\" missing or out of order in:\n" << run.log;
    if (found != std::string::npos) at = found + 1;
  }

  at = 0;
  for (const char* event : want.analytics) {
    auto found = std::find(run.events.begin() + static_cast<long>(at), run.events.end(), event);
    EXPECT_NE(found, run.events.end()) << "analytics event " << event << " missing or out of order";
    if (found != run.events.end()) at = static_cast<size_t>(found - run.events.begin()) + 1;
  }

  if (std::string(want.screen) == "levelList") {
    const json& cells = state["screens"]["levelCells"];
    ASSERT_TRUE(cells.is_object() && !cells.empty()) << dump;
    int lowest = 1000;
    for (const auto& [id, cellState] : cells.items()) lowest = std::min(lowest, std::stoi(id));
    if (want.firstCell > 0) {
      EXPECT_EQ(lowest, want.firstCell) << cells.dump();
    }
    for (const auto& [id, cellState] : want.cells) {
      EXPECT_TRUE(cells.contains(id) && cells[id] == cellState) << "level " << id << " should be " << cellState
                                                                << ": " << cells.dump();
    }
    for (const char* id : want.hiddenCells) EXPECT_FALSE(cells.contains(id)) << "level " << id << ": " << cells.dump();
  }
}

// Later starts: the first-open flag already cleared, with the progress given, and `more` keys.
Keys LaterStart(int current, int biggest, Keys more = {}) {
  Keys keys = {{"FirstOpenKey", "0"}, {"CurrentLevelKey", std::to_string(current)},
               {"BiggestPlayLevelKey", std::to_string(biggest)}};
  keys.insert(keys.end(), more.begin(), more.end());
  return keys;
}

const std::vector<std::string> kWatched = {"--set", "services.houseAdSeconds=0.2"};
const std::vector<std::string> kNeverEnds = {"--set", "services.houseAdSeconds=600"};

const Flow kStarts[] = {
    // The first start plays at once; the first-open flag is cleared so the next start differs.
    {"FreshInstallPlaysLevelOne", {1}, {}, {}, [](Script&) {},
     {.screen = "gamePlay", .level = "Level_1", .state = "Play", .store = {{"FirstOpenKey", "0"}},
      .log = {"Load Level 01", "Done SendEventLoadLevel 01"}, .analytics = {"LevelLoaded_01"}, .hint = Hint::Shown}},
    {"LaterStartShowsTheMenu", {1}, {{"FirstOpenKey", "0"}}, {}, [](Script&) {},
     {.screen = "menu", .level = nullptr, .state = "Menu"}},
    {"LaterStartAtLevel100OpensTheListAtTheFirstRow", {1, 100}, LaterStart(100, 100), {}, [](Script&) {},
     {.screen = "levelList", .level = nullptr, .state = "Menu", .firstCell = 1,
      .cells = {{"1", "passed"}, {"2", "passed"}, {"3", "passed"}}, .hiddenCells = {"100"}}},
};

const Flow kMenuAndList[] = {
    {"MenuPlayLoadsTheStoredLevel", {1, 2}, LaterStart(2, 2), {},
     [](Script& s) { s.After(0.5).ClickThroughFade("Main/Menu/MenuCanvas/Play"); },
     {.screen = "gamePlay", .level = "Level_2", .state = "Play", .log = {"Load Level 02"}}},
    // From the menu the list opens at the row of the highest unlocked level (50: row 17 of 34,
    // centred), not at the top.
    {"MenuLevelListOpensAtTheHighestUnlockedRow", {1}, LaterStart(3, 50), {},
     [](Script& s) { s.After(0.5).ClickThroughFade("Main/Menu/MenuCanvas/LevelList").After(0.5); },
     {.screen = "levelList", .level = nullptr, .state = "Menu",
      .cells = {{"49", "passed"}, {"50", "current"}, {"51", "locked"}}, .hiddenCells = {"1", "100"}}},
    // Near the end the list shows the last row at the bottom: 95 is current, 100 locked.
    {"MenuLevelListNearTheEndShowsTheLastRow", {1}, LaterStart(95, 95), {},
     [](Script& s) { s.After(0.5).ClickThroughFade("Main/Menu/MenuCanvas/LevelList").After(0.5); },
     {.screen = "levelList", .level = nullptr, .cells = {{"95", "current"}, {"96", "locked"}, {"100", "locked"}}}},
    {"LevelListBackReturnsToTheMenu", {1}, LaterStart(1, 1), {},
     [](Script& s) {
       s.After(0.5).ClickThroughFade("Main/Menu/MenuCanvas/LevelList").After(0.6);
       s.Click(kListBack).After(0.1 + kFadeCover + 0.5);  // its press animation, then the fade
     },
     {.screen = "menu", .level = nullptr, .state = "Menu"}},
    // A level button loads its level at once, without the fade.
    {"LevelListButtonLoadsItsLevel", {1}, LaterStart(2, 2), {},
     [](Script& s) { s.After(0.5).ClickThroughFade("Main/Menu/MenuCanvas/LevelList").After(0.6).Click(kFirstListButton); },
     {.screen = "gamePlay", .level = "Level_1", .state = "Play", .log = {"Load Level 01"}}},
    {"LevelListLockedButtonDoesNothing", {1, 2}, LaterStart(1, 1), {},
     [](Script& s) {
       s.After(0.5).ClickThroughFade("Main/Menu/MenuCanvas/LevelList").After(0.6);
       s.Click("Main/Canvas/ListLevel/Container/Scroller/Container/Cell 0 to 2/Level1").After(0.5);
     },
     {.screen = "levelList", .level = nullptr, .state = "Menu", .cells = {{"1", "current"}, {"2", "locked"}}}},
};

const Flow kInGameBar[] = {
    // The bar's list button opens the list at the played level's row (50), not at the highest
    // unlocked one (90), and drops the level.
    {"BarLevelListOpensAtThePlayedLevelsRow", {1, 50}, LaterStart(50, 90), {"--level", "50"},
     [](Script& s) { s.After(0.5).ClickThroughFade("Main/Canvas/GamePlay/LevelList").After(0.5); },
     {.screen = "levelList", .level = nullptr, .state = "Menu", .cells = {{"50", "passed"}},
      .hiddenCells = {"1", "90"}}},
    {"BarSkipWithTheVideoWatchedLoadsTheNextLevel", {1, 2}, {}, kWatched,
     [](Script& s) { s.After(0.5).Click("Main/Canvas/GamePlay/Skip").VideoWatched().After(0.5); },
     {.screen = "gamePlay", .level = "Level_2", .state = "Play",
      .store = {{"CurrentLevelKey", "2"}, {"BiggestPlayLevelKey", "2"}},
      .log = {"Load Level 01", "house ad: rewarded video for 'RewardedVideo' watched to the end; reward granted",
              "Load Level 02"},
      .analytics = {"LevelLoaded_01", "ad_impression", "LevelLoaded_02"}}},
    {"BarSkipWithTheVideoClosedKeepsTheLevel", {1, 2}, {}, kNeverEnds,
     [](Script& s) { s.After(0.5).Click("Main/Canvas/GamePlay/Skip").VideoClosed().After(1.0); },
     {.screen = "gamePlay", .level = "Level_1", .state = "Play", .store = {{"CurrentLevelKey", ""}, {"BiggestPlayLevelKey", ""}},
      .log = {"house ad: rewarded video closed early; no reward"}}},
    // From level 3 on the hint costs a video: watched, the level shows its hint and the button goes.
    {"HintButtonShowsTheHintAfterTheVideo", {1, 3}, LaterStart(3, 3), {"--level", "3", "--set", "services.houseAdSeconds=0.2"},
     [](Script& s) { s.After(0.5).Click("Main/Canvas/GamePlay/Hint").WaitForTheVideo("Main/Levels/Level_3/Hint").After(0.3); },
     {.screen = "gamePlay", .level = "Level_3", .state = "Play",
      .log = {"Load Level 03", "house ad: rewarded video for 'RewardedVideo' watched to the end; reward granted",
              "Watch Hint 03"},
      .hint = Hint::Shown}},
    {"HintButtonWithTheVideoClosedKeepsTheButton", {1, 3}, LaterStart(3, 3), {"--level", "3", "--set", "services.houseAdSeconds=600"},
     [](Script& s) { s.After(0.5).Click("Main/Canvas/GamePlay/Hint").VideoClosed().After(0.5); },
     {.screen = "gamePlay", .level = "Level_3", .state = "Play", .log = {"house ad: rewarded video closed early; no reward"},
      .hint = Hint::Button}},
    // Once the level is won the bar's buttons are dead until the popup takes over: no list, and
    // no skip on top of the win (the video would be granted at once).
    {"BarButtonsDoNothingWhileTheLevelEnds", {1, 2, 3}, {}, kWatched,
     [](Script& s) {
       s.WinSequence("Level_1").After(0.1).Click("Main/Canvas/GamePlay/LevelList");
       s.After(0.1).Click("Main/Canvas/GamePlay/Skip").WaitFor(kWinPopup).After(0.5);
     },
     {.screen = "winPopup", .level = "Level_1", .store = {{"CurrentLevelKey", "2"}, {"BiggestPlayLevelKey", "2"}},
      .log = {"Complete 01"}}},
    // Skipping the last level from the bar goes to the top of the list; the progress stays at 100.
    {"BarSkipAt100OpensTheListAtTheFirstRow", {1, 100}, LaterStart(100, 100),
     {"--level", "100", "--set", "services.houseAdSeconds=0.2"},
     [](Script& s) { s.After(0.5).Click("Main/Canvas/GamePlay/Skip").VideoWatched().After(0.5); },
     {.screen = "levelList", .state = "Menu", .store = {{"CurrentLevelKey", "100"}, {"BiggestPlayLevelKey", "100"}},
      .log = {"Load Level 100", "house ad: rewarded video for 'RewardedVideo' watched to the end; reward granted"},
      .firstCell = 1, .hiddenCells = {"100"}}},
};

const Flow kPopups[] = {
    {"WinNextLoadsTheNextLevel", {1, 2}, {}, {},
     [](Script& s) { s.Win().ClickThroughFade("Main/Canvas/WinPopup/Buttons/Next").After(0.5); },
     {.screen = "gamePlay", .level = "Level_2", .state = "Play",
      .store = {{"CurrentLevelKey", "2"}, {"BiggestPlayLevelKey", "2"}},
      .log = {"Load Level 01", "Complete 01", "Load Level 02"}}},
    // Replay goes back to the level just won; the progress stays moved on.
    {"WinReplayReloadsTheWonLevel", {1, 2}, {}, {},
     [](Script& s) { s.Win().ClickThroughFade("Main/Canvas/WinPopup/Buttons/Replay").After(0.5); },
     {.screen = "gamePlay", .level = "Level_1", .state = "Play", .store = {{"CurrentLevelKey", "2"}},
      .log = {"Complete 01", "Load Level 01"}}},
    {"WinSelectLevelOpensTheListAtTheCurrentRow", {1, 2}, {}, {},
     [](Script& s) { s.Win().ClickThroughFade("Main/Canvas/WinPopup/Buttons/SelectLevel").After(0.5); },
     {.screen = "levelList", .level = nullptr, .state = "Menu", .firstCell = 1,
      .cells = {{"1", "passed"}, {"2", "current"}, {"3", "locked"}}}},
    {"LoseReplayReloadsTheLostLevel", {1}, {}, {},
     [](Script& s) { s.Lose().ClickThroughFade("Main/Canvas/LosePopup/Buttons/Replay").After(0.5); },
     {.screen = "gamePlay", .level = "Level_1", .state = "Play", .store = {{"CurrentLevelKey", "1"}},
      .log = {"Fail 01", "Load Level 01"}}},
    {"LoseSelectLevelOpensTheList", {1}, {}, {},
     [](Script& s) { s.Lose().ClickThroughFade("Main/Canvas/LosePopup/Buttons/SelectLevel").After(0.5); },
     {.screen = "levelList", .level = nullptr, .state = "Menu", .firstCell = 1, .cells = {{"1", "current"}}}},
    {"LoseSkipWithTheVideoWatchedLoadsTheNextLevel", {1, 2}, {}, kWatched,
     [](Script& s) { s.Lose().Click("Main/Canvas/LosePopup/Buttons/Skip").VideoWatched().After(0.5); },
     {.screen = "gamePlay", .level = "Level_2", .state = "Play",
      .store = {{"CurrentLevelKey", "2"}, {"BiggestPlayLevelKey", "2"}},
      .log = {"Fail 01", "house ad: rewarded video for 'RewardedVideo' watched to the end; reward granted", "Load Level 02"}}},
    // Skipping a level below the highest unlocked one leaves the highest where it was.
    {"LoseSkipBelowTheHighestKeepsTheHighest", {1, 2}, LaterStart(1, 5), {"--level", "1", "--set", "services.houseAdSeconds=0.2"},
     [](Script& s) { s.Lose().Click("Main/Canvas/LosePopup/Buttons/Skip").VideoWatched().After(0.5); },
     {.screen = "gamePlay", .level = "Level_2", .state = "Play",
      .store = {{"CurrentLevelKey", "2"}, {"BiggestPlayLevelKey", "5"}}, .log = {"Fail 01", "Load Level 02"}}},
    {"LoseSkipWithTheVideoClosedKeepsThePopup", {1, 2}, {}, kNeverEnds,
     [](Script& s) { s.Lose().Click("Main/Canvas/LosePopup/Buttons/Skip").VideoClosed().After(1.0); },
     {.screen = "losePopup", .level = "Level_1", .store = {{"CurrentLevelKey", ""}, {"BiggestPlayLevelKey", ""}},
      .log = {"Fail 01", "house ad: rewarded video closed early; no reward"}}},
};

const Flow kLastLevels[] = {
    // Winning 99 moves on to 100 without reaching the end of the game.
    {"Win99NextLoads100WithoutWinningAll", {1, 99, 100}, LaterStart(99, 99), {"--level", "99"},
     [](Script& s) { s.Win().ClickThroughFade("Main/Canvas/WinPopup/Buttons/Next").After(0.5); },
     {.screen = "gamePlay", .level = "Level_100", .state = "Play",
      .store = {{"CurrentLevelKey", "100"}, {"BiggestPlayLevelKey", "100"}, {"WinAllKey", ""}},
      .log = {"Complete 99", "Load Level 100"}, .analytics = {"LevelLoaded_99", "LevelLoaded_100"}}},
    // After 99 the number is already on 100, but replay must go back to 99.
    {"Win99ReplayReloads99", {1, 99, 100}, LaterStart(99, 99), {"--level", "99"},
     [](Script& s) { s.Win().ClickThroughFade("Main/Canvas/WinPopup/Buttons/Replay").After(0.5); },
     {.screen = "gamePlay", .level = "Level_99", .state = "Play", .store = {{"CurrentLevelKey", "100"}},
      .log = {"Complete 99", "Load Level 99"}}},
    // The won level stays behind the list until the next load replaces it.
    {"Win100SetsWinAllAndNextOpensTheListAtTheFirstRow", {1, 100}, LaterStart(100, 100), {"--level", "100"},
     [](Script& s) { s.Win().ClickThroughFade("Main/Canvas/WinPopup/Buttons/Next").After(0.5); },
     {.screen = "levelList", .level = "Level_100", .state = "Menu",
      .store = {{"CurrentLevelKey", "100"}, {"BiggestPlayLevelKey", "100"}, {"WinAllKey", "1"}},
      .log = {"Complete 100"}, .firstCell = 1, .cells = {{"1", "passed"}}, .hiddenCells = {"100"}}},
    // The number stays on 100 after its win, so replay must not step back to 99.
    {"Win100ReplayReloads100", {1, 99, 100}, LaterStart(100, 100), {"--level", "100"},
     [](Script& s) { s.Win().ClickThroughFade("Main/Canvas/WinPopup/Buttons/Replay").After(0.5); },
     {.screen = "gamePlay", .level = "Level_100", .state = "Play", .store = {{"WinAllKey", "1"}},
      .log = {"Complete 100", "Load Level 100"}}},
    {"Lose100SetsWinAll", {1, 100}, LaterStart(100, 100), {"--level", "100"}, [](Script& s) { s.Lose(); },
     {.screen = "losePopup", .level = "Level_100", .store = {{"WinAllKey", "1"}, {"CurrentLevelKey", "100"}},
      .log = {"Fail 100"}}},
    // Skipping the last level starts the run over at level 1, from the top of the list.
    {"Lose100SkipGoesBackToLevelOneInTheList", {1, 100}, LaterStart(100, 100),
     {"--level", "100", "--set", "services.houseAdSeconds=0.2"},
     [](Script& s) { s.Lose().Click("Main/Canvas/LosePopup/Buttons/Skip").VideoWatched().After(0.5); },
     {.screen = "levelList", .level = nullptr, .state = "Menu",
      .store = {{"CurrentLevelKey", "1"}, {"BiggestPlayLevelKey", "100"}, {"WinAllKey", "1"}},
      .log = {"Fail 100", "house ad: rewarded video for 'RewardedVideo' watched to the end; reward granted"},
      .firstCell = 1, .cells = {{"1", "passed"}}}},
};

// The rate popup comes 1.5 s after the win popup of level 5, only when it is due.
void WinAndWaitForTheRatePopup(Script& s) { s.Win().WaitFor("Main/Canvas/RatePopup").After(kRatePopupGrown); }
void WinAndStay(Script& s) { s.Win().After(1.5); }

const Flow kRate[] = {
    {"Win5OffersTheRatePopup", {1, 5, 6}, LaterStart(5, 5), {"--level", "5"}, WinAndWaitForTheRatePopup,
     {.screen = "winPopup", .level = "Level_5", .store = {{"RateLevelKey", "6"}}, .log = {"Complete 05"},
      .ratePopup = true}},
    // Level 5 won again, after the offer of its first win.
    {"Win5AlreadyOfferedDoesNotAskAgain", {1, 5, 6}, LaterStart(5, 6, {{"RateLevelKey", "6"}}), {"--level", "5"}, WinAndStay,
     {.screen = "winPopup", .level = "Level_5", .store = {{"RateLevelKey", "6"}}, .log = {"Complete 05"}}},
    {"Win5AfterRatingDoesNotAsk", {1, 5, 6}, LaterStart(5, 5, {{"HasRateKey", "1"}}), {"--level", "5"}, WinAndStay,
     {.screen = "winPopup", .level = "Level_5", .store = {{"RateLevelKey", ""}}, .log = {"Complete 05"}}},
    // The check belongs to the win: leaving the popup at once still brings the rate popup, over the list.
    {"Win5LeftEarlyStillOffersTheRatePopup", {1, 5, 6}, LaterStart(5, 5), {"--level", "5"},
     [](Script& s) {
       s.WinPopupOpen().After(0.8).ClickThroughFade("Main/Canvas/WinPopup/Buttons/SelectLevel");
       s.WaitFor("Main/Canvas/RatePopup").After(kRatePopupGrown);
     },
     {.screen = "levelList", .store = {{"RateLevelKey", "6"}}, .ratePopup = true}},
    // Rating opens the store page, is remembered for good and closes the popup (after its first second).
    {"RateButtonOpensTheStoreAndIsRemembered", {1, 5, 6}, LaterStart(5, 5),
     {"--level", "5", "--set", "services.browserCommand=true"},
     [](Script& s) {
       WinAndWaitForTheRatePopup(s);
       s.After(0.6).Click("Main/Canvas/RatePopup/Panel/RateButton").After(0.6);
     },
     {.screen = "winPopup", .level = "Level_5", .store = {{"RateLevelKey", "6"}, {"HasRateKey", "1"}},
      .log = {"Complete 05", "Rate", "browser: opening https://vantrel.example/store"}}},
    // Within its first second the popup cannot be closed: rating still counts, closing is ignored.
    {"RateButtonInTheFirstSecondKeepsThePopupOpen", {1, 5, 6}, LaterStart(5, 5),
     {"--level", "5", "--set", "services.browserCommand=true"},
     [](Script& s) {
       WinAndWaitForTheRatePopup(s);
       s.Click("Main/Canvas/RatePopup/Panel/RateButton").After(0.5);
     },
     {.screen = "winPopup", .level = "Level_5", .store = {{"HasRateKey", "1"}},
      .log = {"Rate", "browser: opening https://vantrel.example/store"}, .ratePopup = true}},
    {"CloseInTheFirstSecondIsIgnored", {1, 5, 6}, LaterStart(5, 5), {"--level", "5"},
     [](Script& s) {
       WinAndWaitForTheRatePopup(s);
       s.Click("Main/Canvas/RatePopup/Panel/CloseButton").After(0.5);
     },
     {.screen = "winPopup", .level = "Level_5", .store = {{"HasRateKey", ""}}, .ratePopup = true}},
    {"Win6DoesNotAsk", {1, 6, 7}, LaterStart(6, 6), {"--level", "6"}, WinAndStay,
     {.screen = "winPopup", .level = "Level_6", .store = {{"RateLevelKey", ""}}, .log = {"Complete 06"}}},
};

std::string FlowName(const ::testing::TestParamInfo<Flow>& info) { return info.param.name; }

// The keyboard: each key does what its button does on the screen in front, and nothing where it
// means nothing.
const Flow kKeys[] = {
    {"EscInPlayOpensTheList", {1}, {}, {}, [](Script& s) { s.After(0.5).KeyThroughFade("escape").After(0.5); },
     {.screen = "levelList", .level = nullptr, .state = "Menu", .store = {{"KeyHelpShownKey", ""}}}},  // headless: no keyboard, no help line
    {"EscOnTheListGoesBackToTheMenu", {1}, LaterStart(1, 1), {},
     [](Script& s) {
       s.After(0.5).ClickThroughFade("Main/Menu/MenuCanvas/LevelList").After(0.6).KeyThroughFade("escape").After(0.5);
     },
     {.screen = "menu", .level = nullptr, .state = "Menu"}},
    {"EscOnTheMenuAsksBeforeQuitting", {1}, LaterStart(1, 1), {}, [](Script& s) { s.After(0.5).Key("escape").After(0.3); },
     {.screen = "menu", .level = nullptr, .quitPrompt = true}},
    {"EscAgainQuits", {1}, LaterStart(1, 1), {},
     [](Script& s) { s.After(0.5).Key("escape").After(0.3).Key("escape").After(0.5); },
     {.screen = "menu", .level = nullptr, .quitPrompt = true, .quit = true}},
    {"StayKeepsTheMenu", {1}, LaterStart(1, 1), {},
     [](Script& s) { s.After(0.5).Key("escape").After(0.3).Click("Main/Canvas/QuitPrompt/Panel/Stay").After(0.3); },
     {.screen = "menu", .level = nullptr}},
    {"EscOnTheWinPopupReplaysTheLevel", {1, 2}, {}, {},
     [](Script& s) { s.Win().KeyThroughFade("escape").After(0.5); },
     {.screen = "gamePlay", .level = "Level_1", .state = "Play", .log = {"Complete 01", "Load Level 01"}}},
    {"NOnTheWinPopupLoadsTheNextLevel", {1, 2}, {}, {}, [](Script& s) { s.Win().KeyThroughFade("n").After(0.5); },
     {.screen = "gamePlay", .level = "Level_2", .state = "Play", .log = {"Complete 01", "Load Level 02"}}},
    {"ROnTheWinPopupReplaysTheLevel", {1, 2}, {}, {}, [](Script& s) { s.Win().KeyThroughFade("r").After(0.5); },
     {.screen = "gamePlay", .level = "Level_1", .state = "Play", .log = {"Complete 01", "Load Level 01"}}},
    {"EscOnTheLosePopupReplaysTheLevel", {1}, {}, {}, [](Script& s) { s.Lose().KeyThroughFade("escape").After(0.5); },
     {.screen = "gamePlay", .level = "Level_1", .state = "Play", .log = {"Fail 01", "Load Level 01"}}},
    {"ROnTheLosePopupReplaysTheLevel", {1}, {}, {}, [](Script& s) { s.Lose().KeyThroughFade("r").After(0.5); },
     {.screen = "gamePlay", .level = "Level_1", .state = "Play", .log = {"Fail 01", "Load Level 01"}}},
    {"NOnTheLosePopupDoesNothing", {1, 2}, {}, {}, [](Script& s) { s.Lose().Key("n").After(1.0); },
     {.screen = "losePopup", .level = "Level_1"}},
    {"RInPlayReplaysTheLevel", {1}, {}, {}, [](Script& s) { s.After(0.5).KeyThroughFade("r").After(0.5); },
     {.screen = "gamePlay", .level = "Level_1", .state = "Play", .log = {"Load Level 01", "Load Level 01"}}},
    {"HShowsTheHintAfterTheVideo", {1, 3}, LaterStart(3, 3), {"--level", "3", "--set", "services.houseAdSeconds=0.2"},
     [](Script& s) { s.After(0.5).Key("h").WaitForTheVideo("Main/Levels/Level_3/Hint").After(0.3); },
     {.screen = "gamePlay", .level = "Level_3", .state = "Play",
      .log = {"house ad: rewarded video for 'RewardedVideo' watched to the end; reward granted", "Watch Hint 03"},
      .hint = Hint::Shown}},
    // While a won level plays its end the keys wait, as the bar's buttons do.
    {"EscWhileTheLevelEndsDoesNothing", {1, 2}, {}, {},
     [](Script& s) { s.WinSequence("Level_1").After(0.1).Key("escape").WaitFor(kWinPopup).After(0.5); },
     {.screen = "winPopup", .level = "Level_1"}},
};

// The accessibility toggles of the settings group are stored.
const Flow kAccessibility[] = {
    {"SettingsTogglesStoreTheAccessibilitySettings", {1}, LaterStart(1, 1), {},
     [](Script& s) {
       s.After(0.5).Click("Main/Menu/MenuCanvas/SettingGroup/Settings").After(0.6);
       s.Click("Main/Menu/MenuCanvas/SettingGroup/TapToDraw").After(0.2);
       s.Click("Main/Menu/MenuCanvas/SettingGroup/ReducedMotion").After(0.2);
       s.Click("Main/Menu/MenuCanvas/SettingGroup/LargeHitRadius").After(0.2);
       s.Click("Main/Menu/MenuCanvas/SettingGroup/LargeHitRadius").After(0.2);
     },
     {.screen = "menu", .level = nullptr,
      .store = {{"TapToDrawKey", "1"}, {"ReducedMotionKey", "1"}, {"LargeHitRadiusKey", "0"}}}},
};

INSTANTIATE_TEST_SUITE_P(Start, ScreenFlow, ::testing::ValuesIn(kStarts), FlowName);
INSTANTIATE_TEST_SUITE_P(MenuAndList, ScreenFlow, ::testing::ValuesIn(kMenuAndList), FlowName);
INSTANTIATE_TEST_SUITE_P(InGameBar, ScreenFlow, ::testing::ValuesIn(kInGameBar), FlowName);
INSTANTIATE_TEST_SUITE_P(Popups, ScreenFlow, ::testing::ValuesIn(kPopups), FlowName);
INSTANTIATE_TEST_SUITE_P(LastLevels, ScreenFlow, ::testing::ValuesIn(kLastLevels), FlowName);
INSTANTIATE_TEST_SUITE_P(Rate, ScreenFlow, ::testing::ValuesIn(kRate), FlowName);
INSTANTIATE_TEST_SUITE_P(Keys, ScreenFlow, ::testing::ValuesIn(kKeys), FlowName);
INSTANTIATE_TEST_SUITE_P(Accessibility, ScreenFlow, ::testing::ValuesIn(kAccessibility), FlowName);

}  // namespace
