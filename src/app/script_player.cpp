/*
 * Turns a timed action list into pointer and key input, one frame at a time. The constructor
 * splits the script into screenshots and all other actions, each played through its own index.
 * BeforeFrame handles a due capture first, then a pending click release, a running wait, a running
 * drag and last the newly due actions. Waits add to a shared shift that delays later script
 * actions and script screenshots, but not those from AddScreenshot. The drag and wait in progress
 * are pointers into the action list, so its storage must not change while playing.
 */
#include "app/script_player.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/ui/rect_transform.h"

namespace vantrel {

namespace {

// The point `t` seconds into a drag along its polyline, at constant speed.
vt::Vec2 AlongPolyline(const std::vector<vt::Vec2>& points, double fraction) {
  float total = 0.0f;
  for (size_t i = 1; i < points.size(); ++i) total += vt::Vec2::Distance(points[i - 1], points[i]);
  if (total <= 0.0f) return points.back();
  // For (0,0), (3,0), (3,4) the total is 7, so a fraction of 0.5 wants 3.5: the first segment uses
  // up 3, and the remaining 0.5 of 4 gives (3, 0.5).
  float want = static_cast<float>(std::clamp(fraction, 0.0, 1.0)) * total;
  for (size_t i = 1; i < points.size(); ++i) {
    float len = vt::Vec2::Distance(points[i - 1], points[i]);
    if (want <= len && len > 0.0f) return vt::Vec2::Lerp(points[i - 1], points[i], want / len);
    want -= len;
  }
  return points.back();
}

}  // namespace

ScriptPlayer::ScriptPlayer(vt::Scene& scene, PointerFeed& feed, PlayScript script)
    : scene_(scene), feed_(feed), script_(std::move(script)) {
  // Screenshots keep their own queue so pointer actions due in the same frame never delay them.
  auto& actions = script_.actions;
  for (const auto& a : actions) {
    if (a.kind == ScriptAction::Kind::Screenshot) shots_.push_back({a.time, a.file, true});
  }
  actions.erase(std::remove_if(actions.begin(), actions.end(),
                               [](const ScriptAction& a) { return a.kind == ScriptAction::Kind::Screenshot; }),
                actions.end());
}

void ScriptPlayer::AddScreenshot(double time, std::string file) {
  // The search starts at nextShot_ so captured shots stay before the index, even when the new time
  // is earlier. On equal times the new shot goes last.
  auto at = std::upper_bound(shots_.begin() + static_cast<std::ptrdiff_t>(nextShot_), shots_.end(), time,
                             [](double t, const Shot& s) { return t < s.time; });
  shots_.insert(at, {time, std::move(file), false});
}

vt::Vec2 ScriptPlayer::ToScreen(const ScriptAction& a, vt::Vec2 p) const {
  if (a.screenSpace) return p;
  vt::Camera* cam = vt::Camera::Main(scene_);
  if (cam == nullptr) {
    vt::Log::Warning("script: no main camera to place a world point; using it as screen pixels");
    return p;
  }
  vt::Vec3 s = cam->WorldToScreenPoint({p.x, p.y, 0.0f});
  return {s.x, s.y};
}

std::optional<vt::Vec2> ScriptPlayer::PointOf(const ScriptAction& a, vt::Vec2 p, const std::string& ref) const {
  if (ref.empty()) return p;
  std::optional<vt::Vec2> found = resolver_ ? resolver_(ref) : std::nullopt;
  if (!found) {
    vt::Log::Warning("script: action at " + std::to_string(a.time) + " s: the level has no object \"" + ref +
                     "\"; the action is skipped");
  }
  return found;
}

void ScriptPlayer::StartClick(const ScriptAction& a) {
  vt::GameObject* target = scene_.Find(a.path);
  if (target == nullptr || !target->activeInHierarchy()) {
    vt::Log::Warning("script: click at " + std::to_string(a.time) + " s: no active object at \"" + a.path + "\"");
    return;
  }
  auto* rect = target->GetComponent<vt::RectTransform>();
  if (rect == nullptr) {
    vt::Log::Warning("script: click on \"" + a.path + "\": not a UI element");
    return;
  }
  auto corners = rect->WorldCorners();
  vt::Vec2 centre = (corners[0].xy() + corners[2].xy()) * 0.5f;
  // A real press and release at the element's centre: whatever covers it gets the click, as a
  // player's finger would.
  feed_.Pointer(centre, true);
  releaseAfterClick_ = true;
}

std::vector<std::string> ScriptPlayer::pendingScreenshots() const {
  std::vector<std::string> files;
  for (size_t i = nextShot_; i < shots_.size(); ++i) files.push_back(shots_[i].file);
  return files;
}

void ScriptPlayer::BeforeFrame(double frameTime) {
  // One capture per drawn frame: the frame about to be drawn is the first at or after the time.
  const bool shotHeldByWait = nextShot_ < shots_.size() && wait_ != nullptr && shots_[nextShot_].shifted &&
                              shots_[nextShot_].time > wait_->time;
  // Only one shot goes out per call, so two due together land on successive frames. A script shot
  // timed after the running wait is held because shift_ grows only when that wait ends. The 1e-9
  // absorbs rounding in the summed times.
  if (nextShot_ < shots_.size() && !shotHeldByWait &&
      shots_[nextShot_].time + (shots_[nextShot_].shifted ? shift_ : 0.0) <= frameTime + 1e-9) {
    vt::RenderSystem::Of(scene_).CaptureNextFrame(shots_[nextShot_].file);
    written_.push_back(shots_[nextShot_].file);
    ++nextShot_;
  }
  if (releaseAfterClick_) {
    feed_.Pointer(feed_.position(), false);
    releaseAfterClick_ = false;
    return;  // one pointer change per frame keeps presses and releases in separate frames
  }
  // An unfinished wait blocks everything below; once it is over, actions now due play in this same
  // frame.
  if (wait_ != nullptr && !WaitOver(frameTime)) return;
  if (drag_ != nullptr) {
    // With a start of 2, a shift of 1.5 and a duration of 0.5, a frame at 3.75 gives 0.5.
    double f = (frameTime - (drag_->time + shift_)) / drag_->duration;
    // World points are projected again each frame, so the drag follows a moving camera, while
    // "#id" points stay where they were found at its start.
    vt::Vec2 p = ToScreen(*drag_, AlongPolyline(dragPoints_, f));
    if (f >= 1.0) {
      // A frame may overshoot the end, so the pointer is first moved to the last point while still
      // down and only then let go.
      feed_.Pointer(p, true);
      feed_.Pointer(p, false);
      drag_ = nullptr;
    } else {
      feed_.Pointer(p, true);
    }
    return;
  }
  // The index advances before the action plays, so one that cannot be carried out is not retried.
  // A press, release, click or started drag ends the frame, while a move, a key or a wait already
  // over lets the loop go on. Such a wait may change shift_, which is why it is read afresh each
  // time.
  while (next_ < script_.actions.size() && script_.actions[next_].time + shift_ <= frameTime + 1e-9) {
    const ScriptAction& a = script_.actions[next_++];
    switch (a.kind) {
      case ScriptAction::Kind::Press: {
        std::optional<vt::Vec2> p = PointOf(a, a.point, a.pointRef);
        if (!p) break;
        feed_.Pointer(ToScreen(a, *p), true);
        return;
      }
      case ScriptAction::Kind::Move: {
        std::optional<vt::Vec2> p = PointOf(a, a.point, a.pointRef);
        if (p) feed_.Pointer(ToScreen(a, *p), feed_.down());
        break;
      }
      case ScriptAction::Kind::Release: {
        std::optional<vt::Vec2> p = a.hasPoint ? PointOf(a, a.point, a.pointRef) : std::nullopt;
        // An id that cannot be found still releases, at the current position, so the pointer is
        // not left down.
        feed_.Pointer(p ? ToScreen(a, *p) : feed_.position(), false);
        return;
      }
      case ScriptAction::Kind::Drag: {
        dragPoints_.clear();
        bool resolved = true;
        for (size_t i = 0; i < a.points.size() && resolved; ++i) {
          std::optional<vt::Vec2> p = PointOf(a, a.points[i], i < a.pointRefs.size() ? a.pointRefs[i] : std::string());
          if (p) dragPoints_.push_back(*p);
          resolved = p.has_value();
        }
        // One unresolved point drops the whole drag before the pointer goes down.
        if (!resolved) break;
        drag_ = &a;
        feed_.Pointer(ToScreen(a, dragPoints_.front()), true);
        return;
      }
      case ScriptAction::Kind::Click: StartClick(a); return;
      case ScriptAction::Kind::Key: {
        vt::Key key = vt::KeyFromName(a.key);
        if (key == vt::Key::Unknown) {
          vt::Log::Warning("script: unknown key \"" + a.key + "\"");
          break;
        }
        feed_.Key(key, true);
        feed_.Key(key, false);
        break;
      }
      case ScriptAction::Kind::Wait:
        wait_ = &a;
        waitStarted_ = frameTime;
        if (!WaitOver(frameTime)) return;
        break;
      case ScriptAction::Kind::Screenshot: break;  // kept in shots_
    }
  }
}

// Has side effects when the wait ends: it clears wait_ and grows shift_, so call it only while
// wait_ is set. A wait written at 2 that ends at 3.5 with no earlier shift adds 1.5, and an action
// written at 3 is then due at 4.5.
bool ScriptPlayer::WaitOver(double frameTime) {
  vt::GameObject* target = scene_.Find(wait_->path);
  bool present = target != nullptr && target->activeInHierarchy();
  bool timedOut = frameTime - waitStarted_ >= wait_->duration - 1e-9;
  if (!present && !timedOut) return false;
  if (!present) {
    vt::Log::Warning("script: wait at " + std::to_string(wait_->time) + " s: \"" + wait_->path + "\" still not active after " +
                     std::to_string(wait_->duration) + " s; going on");
  }
  // Later actions keep their spacing from the moment the wait ended.
  shift_ += std::max(0.0, frameTime - (wait_->time + shift_));
  wait_ = nullptr;
  return true;
}

bool ScriptPlayer::finished() const {
  return next_ >= script_.actions.size() && wait_ == nullptr && drag_ == nullptr && !releaseAfterClick_ && nextShot_ >= shots_.size();
}

double ScriptPlayer::endTime() const {
  double t = 0.0;
  for (const auto& a : script_.actions) t = std::max(t, a.time + (a.kind == ScriptAction::Kind::Drag ? a.duration : 0.0));
  for (const auto& s : shots_) t = std::max(t, s.time);
  return t;
}

// Each wait can delay the script by up to its duration, so an end of 10 with waits of 3 and 2
// gives 15.
double ScriptPlayer::latestEndTime() const {
  double waits = 0.0;
  for (const auto& a : script_.actions) waits += a.kind == ScriptAction::Kind::Wait ? a.duration : 0.0;
  return endTime() + waits;
}

double ScriptPlayer::firstActionTime() const {
  return script_.actions.empty() ? endTime() : script_.actions.front().time;
}

}  // namespace vantrel
