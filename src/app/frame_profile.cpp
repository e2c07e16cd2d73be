/*
 * Times a run in two stretches: start-up as named phases laid end to end, then one cost record per
 * frame. Two scene systems at the extremes of the order call back into FrameProfile, which stamps
 * a start time at each opening hook and takes the difference at the closing one. The first frame
 * after Attach closes the start-up list; later frames go into the record that Report sorts and
 * prints. All frame stamps share single members, so the hooks must arrive in begin and end pairs.
 */
#include "app/frame_profile.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <ctime>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "platform/core/scene.h"
#include "platform/core/scene_system.h"

namespace vantrel {

namespace {

// Two scene systems bracket every phase of a frame: the first runs before every other system,
// the last after them all.
class ProfileFirst : public vt::SceneSystem {
 public:
  explicit ProfileFirst(vt::Scene& /*scene*/) {}
  // Null until Attach sets it; the hooks use it unchecked, so no frame may run before that.
  FrameProfile* profile = nullptr;
  int order() const override { return INT_MIN; }
  void OnInput() override { profile->FrameBegan(); }
  void OnPhysicsStep(float /*dt*/) override { profile->PhysicsBegan(); }
  void OnRender() override { profile->DrawingBegan(); }
};

class ProfileLast : public vt::SceneSystem {
 public:
  explicit ProfileLast(vt::Scene& scene) : scene_(scene) {}
  FrameProfile* profile = nullptr;
  int order() const override { return INT_MAX; }
  void OnPhysicsStep(float /*dt*/) override { profile->PhysicsEnded(); }
  void OnRender() override { profile->DrawingEnded(); }
  void OnEndFrame() override { profile->FrameEnded(scene_.time().time); }

 private:
  vt::Scene& scene_;
};

// Milliseconds since the process began (kernel accounting in clock ticks, so about 10 ms steps);
// negative when it cannot be read.
double ProcessAgeMs() {
  std::ifstream in("/proc/self/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The program name stands in parentheses and may itself hold spaces or brackets, so fields are
  // counted from the last closing one.
  const size_t close = text.rfind(')');
  if (close == std::string::npos) return -1.0;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  // Reading resumes at field 3, the process state; the loop discards fields 3 to 21 and leaves
  // field 22, the start time in ticks since boot.
  for (int i = 3; i < 22 && fields >> field; ++i) {
  }
  unsigned long long startTicks = 0;
  if (!(fields >> startTicks)) return -1.0;
  timespec now{};
  // The start time counts from boot with suspended time included, so the clock it is subtracted
  // from must do the same.
  clock_gettime(CLOCK_BOOTTIME, &now);
  const double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
  const double nowMs = static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
  return nowMs - static_cast<double>(startTicks) / ticks * 1e3;
}

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  // Nearest rank: the smallest value with at least p of the frames at or below it.
  const size_t rank = static_cast<size_t>(std::ceil(p * static_cast<double>(values.size())));
  // With 10 values, p = 0.5 gives rank 5 and index 4, and p = 0.99 gives rank 10 and index 9. The
  // lower clamp keeps p = 0 from wrapping below index 0.
  return values[std::clamp<size_t>(rank, 1, values.size()) - 1];
}

std::string Fixed(double v, int digits = 2) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", digits, v);
  return text;
}

}  // namespace

FrameProfile::FrameProfile() : phaseStart_(Clock::now()) {
  const double age = ProcessAgeMs();
  // An unreadable age is negative; the phase is then left out and the start-up total begins at
  // main.
  if (age >= 0.0) phases_.push_back({"before main", age});
}

void FrameProfile::EndPhase(const std::string& name) {
  const Clock::time_point now = Clock::now();
  phases_.push_back({name, Ms(now - phaseStart_)});
  phaseStart_ = now;
}

// The systems keep a bare pointer to this object, so it must stay alive and in place for as long
// as the scene runs frames.
void FrameProfile::Attach(vt::Scene& scene, std::string firstFrame) {
  scene.GetOrAddSystem<ProfileFirst>().profile = this;
  scene.GetOrAddSystem<ProfileLast>().profile = this;
  firstFrame_ = std::move(firstFrame);
  firstFramePending_ = true;
}

void FrameProfile::FrameBegan() {
  // Everything since the last EndPhase, the loading included, is booked here, before the frame's
  // own clock starts.
  if (firstFramePending_) EndPhase("main scene");
  frameStart_ = Clock::now();
  current_ = FrameCost{};
}

void FrameProfile::PhysicsBegan() { physicsStart_ = Clock::now(); }
// Added up rather than assigned, since a frame may hold several physics steps; FrameBegan sets the
// sum back to zero.
void FrameProfile::PhysicsEnded() { current_.physics += Ms(Clock::now() - physicsStart_); }
void FrameProfile::DrawingBegan() { drawingStart_ = Clock::now(); }
void FrameProfile::DrawingEnded() { current_.drawing += Ms(Clock::now() - drawingStart_); }

void FrameProfile::FrameEnded(double gameTime) {
  const Clock::time_point now = Clock::now();
  current_.total = Ms(now - frameStart_);
  if (firstFramePending_) {
    // The first frame builds the first screen (with --level, the level): start-up, not play.
    firstFramePending_ = false;
    phases_.push_back({firstFrame_, current_.total});
    // Moves the phase start past this frame, so a later EndPhase would not count it twice.
    phaseStart_ = now;
    return;
  }
  frames_.push_back(current_);
  // Kept in step with frames_: the same index in both lists means the same frame.
  frameTimes_.push_back(gameTime);
}

std::string FrameProfile::Report() const {
  std::string out = "profile: start-up";
  double total = 0.0;
  std::string parts;
  for (const Phase& p : phases_) {
    total += p.ms;
    if (!parts.empty()) parts += ", ";
    parts.append(p.name).append(" ").append(Fixed(p.ms, 1));
  }
  out.append(" ").append(Fixed(total, 1)).append(" ms (").append(parts).append(")\n");
  out.append("profile: ").append(std::to_string(frames_.size())).append(" frames, ms at p50 / p99 / max\n");
  // Each row ranks its own column, so the p99 values of logic, physics and drawing may come from
  // different frames and need not add up to the frame row.
  auto row = [&](const char* name, auto get) {
    std::vector<double> v;
    v.reserve(frames_.size());
    for (const FrameCost& f : frames_) v.push_back(get(f));
    const double max = v.empty() ? 0.0 : *std::max_element(v.begin(), v.end());
    char line[160];
    std::snprintf(line, sizeof line, "profile:   %-8s %8.3f %8.3f %8.3f\n", name, Percentile(v, 0.5),
                  Percentile(v, 0.99), max);
    out += line;
  };
  row("frame", [](const FrameCost& f) { return f.total; });
  row("logic", [](const FrameCost& f) { return f.logic(); });
  row("physics", [](const FrameCost& f) { return f.physics; });
  row("drawing", [](const FrameCost& f) { return f.drawing; });
  if (!frames_.empty()) {
    const auto worst = std::max_element(frames_.begin(), frames_.end(),
                                        [](const FrameCost& a, const FrameCost& b) { return a.total < b.total; });
    // The index also finds the frame's game time; it is printed plus one, so frame 1 is the first
    // one after the start-up frame.
    const size_t i = static_cast<size_t>(worst - frames_.begin());
    char line[200];
    std::snprintf(line, sizeof line,
                  "profile: slowest frame %zu (game time %.2f s): %.3f ms (logic %.3f, physics %.3f, drawing %.3f)\n",
                  i + 1, frameTimes_[i], worst->total, worst->logic(), worst->physics, worst->drawing);
    out += line;
  }
  return out;
}

void FrameProfile::Print(std::FILE* out) const {
  const std::string text = Report();
  std::fwrite(text.data(), 1, text.size(), out);
  std::fflush(out);
}

}  // namespace vantrel
