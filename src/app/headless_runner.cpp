#include "app/headless_runner.h"

#include <cmath>

#include "app/game_app.h"
#include "platform/core/log.h"

namespace vantrel {

int RunHeadless(const AppOptions& options) {
  if (options.log) vt::Log::SetEcho(vt::Log::Echo::Verbose);
  GameApp app(options);
  if (!app.LoadMainScene()) return 1;
  constexpr float kFrame = 1.0f / 60.0f;
  auto frames = static_cast<long>(std::ceil(options.seconds / kFrame - 1e-6));
  for (long i = 0; i < frames; ++i) app.scene().Frame(kFrame);
  return 0;
}

}  // namespace vantrel
