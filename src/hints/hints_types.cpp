/*
 * Ties the type and field names of three components to their C++ classes and member pointers, in a
 * registry passed in by the caller.
 */
#include "hints/hints_types.h"

#include "hints/hint_advanced.h"
#include "hints/hint_tap.h"
#include "hints/tutorial.h"
#include "platform/content/type_registry.h"
#include "platform/core/game_object.h"
#include "platform/render/line_renderer.h"
#include "platform/render/sprite_renderer.h"

namespace vantrel {

void RegisterHintsTypes(vt::TypeRegistry& registry) {
  registry.Register<HintTap>("HintTap")
      .Field("hand", &HintTap::hand)
      .Field("handSprite", &HintTap::handSprite)
      .Field("sprites", &HintTap::sprites);
  registry.Register<HintAdvanced>("HintAdvanced");
  // completeCycle is runtime state, so it gets no field here, as with HintTap.
  registry.Register<Tutorial>("Tutorial")
      .Field("hand", &Tutorial::hand)
      .Field("handSprite", &Tutorial::handSprite)
      .Field("startPoint", &Tutorial::startPoint)
      .Field("line", &Tutorial::line);
}

}  // namespace vantrel
