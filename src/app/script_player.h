// ScriptPlayer: plays a PlayScript into a running scene — before each frame it feeds the pointer
// positions, clicks and keys due by that frame's game time, and asks the renderer to capture
// the frame when a screenshot is due.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/play_script.h"
#include "app/pointer_feed.h"

namespace vt {
class Scene;
}

namespace vantrel {

class ScriptPlayer {
 public:
  ScriptPlayer(vt::Scene& scene, PointerFeed& feed, PlayScript script);

  // Finds the world position of a "#id" point of the level being played; without one (or when
  // it finds nothing) an action naming an id is skipped with a warning.
  using PointResolver = std::function<std::optional<vt::Vec2>(const std::string& ref)>;
  void SetPointResolver(PointResolver resolver) { resolver_ = std::move(resolver); }

  // Call before Scene::Frame with the game time the frame is about to reach.
  void BeforeFrame(double frameTime);
  // A screenshot of the first frame at or after `time` (game seconds).
  void AddScreenshot(double time, std::string file);
  // A wait that asked for real time is holding the script: the caller should keep each frame
  // to its real length.
  bool waitingInRealTime() const { return wait_ != nullptr && wait_->realTime; }
  // Every action has been played (pending drags and clicks included).
  bool finished() const;
  // Game time of the last action as written, seconds (waits may push it later: see
  // latestEndTime).
  double endTime() const;
  // Game time by which the script is over even if every wait runs to its timeout.
  double latestEndTime() const;
  // Game time of the first pointer, click or key action (endTime() when there is none).
  double firstActionTime() const;
  // Screenshots asked of the renderer so far (paths).
  const std::vector<std::string>& screenshots() const { return written_; }
  // Screenshots whose time has not come yet (paths), in time order.
  std::vector<std::string> pendingScreenshots() const;

 private:
  vt::Vec2 ToScreen(const ScriptAction& a, vt::Vec2 p) const;
  void StartClick(const ScriptAction& a);

  vt::Scene& scene_;
  PointerFeed& feed_;
  PlayScript script_;
  size_t next_ = 0;
  // The point an action names: its own, or where its "#id" is now; nullopt after a warning.
  std::optional<vt::Vec2> PointOf(const ScriptAction& a, vt::Vec2 p, const std::string& ref) const;

  PointResolver resolver_;
  // The drag in progress, if any, and its points with every "#id" resolved.
  const ScriptAction* drag_ = nullptr;
  std::vector<vt::Vec2> dragPoints_;
  bool releaseAfterClick_ = false;  // a click pressed last frame releases this frame
  // Seconds every later action has been pushed back by the waits so far.
  double shift_ = 0.0;
  // The wait in progress, if any, and the game time it began.
  const ScriptAction* wait_ = nullptr;
  double waitStarted_ = 0.0;
  bool WaitOver(double frameTime);
  struct Shot {
    double time;
    std::string file;
    bool shifted;  // part of the script: moves with its waits (--screenshot times do not)
  };
  std::vector<Shot> shots_;  // by time
  size_t nextShot_ = 0;
  std::vector<std::string> written_;
};

}  // namespace vantrel
