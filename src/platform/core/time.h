// Game time of one scene. Durations are seconds of scaled game time unless named unscaled.
#pragma once

#include <cstdint>

namespace vt {

struct Time {
  double time = 0.0;             // scaled game time since the scene started, seconds
  float deltaTime = 0.0f;        // scaled time of the current frame, seconds
  float timeScale = 1.0f;        // 0 pauses simulation, routines and tweens
  double unscaledTime = 0.0;     // wall-clock-like time fed by the frame loop, seconds
  float unscaledDeltaTime = 0.0f;
  float fixedDeltaTime = 0.02f;  // physics step, seconds (> 0)
  double fixedTime = 0.0;        // game time of the last physics step
  float maximumDeltaTime = 0.25f;  // a longer frame (a stall) is cut to this
  int maxStepsPerFrame = 8;      // physics steps at most per frame, against a spiral of death
  uint64_t frameCount = 0;       // frames run so far; the current frame's number during a frame
  bool inFixedStep = false;      // true while FixedUpdate and the physics step run
  int targetFrameRate = 0;       // frames per second the windowed loop paces itself to; 0: no cap
  bool quitRequested = false;    // the game asked to close: the app's loop ends after this frame
};

}  // namespace vt
