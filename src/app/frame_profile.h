// FrameProfile (--profile): what a run costs, printed at its end — the start-up phases, and frame
// time p50 / p99 / max with the logic (contact callbacks included), the physics (the worlds'
// steps) and the drawing apart, so a level designer sees what a level costs. Attach it to the scene before
// the main scene loads; the frames it counts are those after Attach's first frame.
#pragma once

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace vt {
class Scene;
}

namespace vantrel {

class FrameProfile {
 public:
  using Clock = std::chrono::steady_clock;

  // One frame's cost, milliseconds.
  struct FrameCost {
    double total = 0.0;
    double physics = 0.0;
    double drawing = 0.0;
    double logic() const { return total - physics - drawing; }
  };

  FrameProfile();  // the moment main began: the end of the "before main" phase

  // Ends the phase running now under `name` ("app set-up", "main scene").
  void EndPhase(const std::string& name);
  // Adds the timing hooks to `scene`; its first frame after this becomes the phase `firstFrame`.
  void Attach(vt::Scene& scene, std::string firstFrame = "first frame");

  // Called by the hooks.
  void FrameBegan();
  void PhysicsBegan();
  void PhysicsEnded();
  void DrawingBegan();
  void DrawingEnded();
  void FrameEnded(double gameTime);

  const std::vector<FrameCost>& frames() const { return frames_; }
  // The report, a few lines starting with "profile:".
  std::string Report() const;
  void Print(std::FILE* out = stdout) const;

 private:
  static double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

  struct Phase {
    std::string name;
    double ms = 0.0;
  };
  std::vector<Phase> phases_;
  Clock::time_point phaseStart_;
  std::string firstFrame_;
  bool firstFramePending_ = false;
  Clock::time_point frameStart_, physicsStart_, drawingStart_;
  FrameCost current_;
  std::vector<FrameCost> frames_;
  std::vector<double> frameTimes_;  // game time at each frame's end, seconds
};

}  // namespace vantrel
