/*
 * Fills one registry by calling the registration function of each engine area included here, core
 * types first and video last. The registry is only passed through; what gets registered is decided
 * in those functions, so a new area needs its include and one more call.
 */
#include "platform/engine_types.h"

#include "platform/anim/anim_types.h"
#include "platform/audio/audio_types.h"
#include "platform/content/core_types.h"
#include "platform/physics2d/physics2d_types.h"
#include "platform/physics3d/physics3d_types.h"
#include "platform/render/render_types.h"
#include "platform/rope/rope_types.h"
#include "platform/tween/tween_types.h"
#include "platform/ui/ui_types.h"
#include "platform/video/video_types.h"

namespace vt {

void RegisterEngineTypes(TypeRegistry& registry) {
  RegisterCoreTypes(registry);
  RegisterPhysics2DTypes(registry);
  RegisterPhysics3DTypes(registry);
  RegisterRopeTypes(registry);
  RegisterRenderTypes(registry);
  RegisterUITypes(registry);
  RegisterAnimTypes(registry);
  RegisterAudioTypes(registry);
  RegisterTweenTypes(registry);
  RegisterVideoTypes(registry);
}

}  // namespace vt
