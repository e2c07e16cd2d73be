#include "app/frame_loop.h"

#include <chrono>
#include <thread>

#include "platform/core/scene.h"

namespace vantrel {

double FrameLoop::NextFrameTime() const {
  return scene_.time().time + static_cast<double>(kFrame) * scene_.time().timeScale;
}

double FrameLoop::time() const { return scene_.time().time; }

void FrameLoop::Step() {
  auto frameStart = std::chrono::steady_clock::now();
  player_.BeforeFrame(NextFrameTime());
  scene_.Frame(kFrame);
  // An outside service counting down on its own clock (a rewarded video) needs real seconds.
  if (player_.waitingInRealTime()) {
    std::this_thread::sleep_until(frameStart + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                    std::chrono::duration<float>(kFrame)));
  }
}

}  // namespace vantrel
