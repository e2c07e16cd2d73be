/*
 * Binds the names used in templates to the C++ members of the linking components, so that template
 * data can fill in the level's rope, its two ends and the lists of pairs the controller compares
 * against.
 */
#include "linking/rope_types.h"

#include "platform/content/type_registry.h"
#include "platform/render/material.h"
#include "platform/rope/rope.h"
#include "linking/linked_point.h"
#include "linking/pair.h"
#include "linking/rope_controller.h"

namespace vantrel {

// The quoted strings are the template's side of each binding: renaming a C++ member is harmless
// while its string stays, but changing a string breaks the templates that use it.
void RegisterRopeTypes(vt::TypeRegistry& registry) {
  registry.RegisterEnum<LinkedPointType>("LinkedPointType",
                                         {{"Static", LinkedPointType::Static}, {"Dynamic", LinkedPointType::Dynamic}});
  // hingeJoint2D is looked up on the point's first frame.
  registry.Register<LinkedPoint>("LinkedPoint").Field("linkedPointType", &LinkedPoint::linkedPointType);
  // Registered as a value, not a component: the controller stores pairs directly inside its lists.
  registry.RegisterValue<Pair>("Pair").Field("linkedPoint1", &Pair::linkedPoint1).Field("linkedPoint2", &Pair::linkedPoint2);
  // The rest of the controller's state is the game's own.
  registry.Register<RopeController>("RopeController")
      .Field("ropeInit", &RopeController::ropeInit)
      .Field("frontEndInit", &RopeController::frontEndInit)
      .Field("backEndInit", &RopeController::backEndInit)
      .Field("listPairAnchor", &RopeController::listPairAnchor)
      .Field("listPairElastic", &RopeController::listPairElastic)
      .Field("listPairHang", &RopeController::listPairHang)
      .Field("listPairPull", &RopeController::listPairPull)
      .Field("listPairRoll", &RopeController::listPairRoll)
      .Field("listPairWin", &RopeController::listPairWin)
      .Field("spritesDefault", &RopeController::spritesDefault)
      .Field("spritesHighlight", &RopeController::spritesHighlight);
}

}  // namespace vantrel
