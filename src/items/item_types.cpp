/*
 * Tells the type registry which item components exist and which of their fields can be set by
 * name. Each entry ties a string to a C++ type or to a member pointer, so renaming a member in the
 * code leaves its registered name as it was. A subclass names its base and lists just the fields
 * it adds. Each enum is registered directly ahead of the component it belongs to.
 */
#include "items/item_types.h"

#include "items/control_lose_extra.h"
#include "items/init_outline.h"
#include "items/item_anchor.h"
#include "items/item_detection.h"
#include "items/item_elastic.h"
#include "items/item_falling.h"
#include "items/item_hang.h"
#include "items/item_pull.h"
#include "items/item_pull_couple.h"
#include "items/item_pull_extra.h"
#include "items/item_pull_single.h"
#include "items/item_pulled_level52.h"
#include "items/item_roll.h"
#include "items/kill_tween_animation.h"
#include "items/kinenatic_obj.h"
#include "items/obj_move_right_left.h"
#include "items/obj_movement.h"
#include "items/rock.h"
#include "items/show_box.h"
#include "items/trap.h"
#include "game/pose.h"
#include "platform/content/type_registry.h"
#include "platform/core/game_object.h"
#include "platform/physics2d/collider2d.h"
#include "platform/physics2d/joint2d.h"
#include "platform/physics2d/rigidbody2d.h"
#include "platform/physics3d/collider.h"
#include "platform/physics3d/rigidbody.h"
#include "platform/render/renderer.h"
#include "sound/sound_clip.h"

namespace vantrel {

// One call fills the registry with all the types below. ItemPull's `falling` and `rb` are not
// listed, because the component sets them itself at run time.
void RegisterItemTypes(vt::TypeRegistry& registry) {
  // Pulled items: the base first, so the others start with its fields.
  registry.Register<ItemPull>("ItemPull")
      .Field("isPulled", &ItemPull::isPulled)
      .Field("poseLose", &ItemPull::poseLose)
      .Field("colliderElevate", &ItemPull::colliderElevate)
      .Field("allowFalling", &ItemPull::allowFalling)
      .Field("failingWithLinkedPoint", &ItemPull::failingWithLinkedPoint);
  // The second template argument names the base, so poseLose, allowFalling and the other ItemPull
  // fields are not repeated. byFrontEnd is listed although FallingWithLinkedPoint writes it too:
  // the template's value holds until that routine finds the end with the item.
  registry.Register<ItemPullSingle, ItemPull>("ItemPullSingle")
      .Field("poseLose2", &ItemPullSingle::poseLose2)
      .Field("posLinkedPointFalling", &ItemPullSingle::posLinkedPointFalling)
      .Field("byFrontEnd", &ItemPullSingle::byFrontEnd);
  // Each item of a pair has to name the other in `partner`. An item whose reference is empty
  // treats its partner as not falling, even when both have dropped.
  registry.Register<ItemPullCouple, ItemPull>("ItemPullCouple")
      .Field("partner", &ItemPullCouple::partner)
      .Field("objBe", &ItemPullCouple::objBe)
      .Field("objWin", &ItemPullCouple::objWin)
      .Field("poseLoseGeneral", &ItemPullCouple::poseLoseGeneral)
      .Field("poseLose2", &ItemPullCouple::poseLose2)
      .Field("loseToWin", &ItemPullCouple::loseToWin);
  // This poseLose2 is a separate member from those of ItemPullSingle and ItemPullCouple. The base
  // holds only poseLose, so each subclass registers its own.
  registry.Register<ItemPulledLevel52, ItemPull>("ItemPulledLevel52")
      .Field("poseLose2", &ItemPulledLevel52::poseLose2);
  // No base is named, since ItemPullExtra derives directly from vt::Component; its poseLose
  // therefore has to be listed here.
  registry.Register<ItemPullExtra>("ItemPullExtra")
      .Field("poseLose", &ItemPullExtra::poseLose)
      .Field("objBe", &ItemPullExtra::objBe)
      .Field("objAfter", &ItemPullExtra::objAfter)
      .Field("partnerBe", &ItemPullExtra::partnerBe)
      .Field("partnerAfter", &ItemPullExtra::partnerAfter);

  // The component tests ropeHangFake, colliderElevate and both hinges before using them, so a
  // template may leave these empty. Its delays are compile-time constants and cannot be set from a
  // template.
  registry.Register<ItemHang>("ItemHang")
      .Field("poseLose", &ItemHang::poseLose)
      .Field("ropeHangFake", &ItemHang::ropeHangFake)
      .Field("hingeJoint2D1", &ItemHang::hingeJoint2D1)
      .Field("hingeJoint2D2", &ItemHang::hingeJoint2D2)
      .Field("colliderElevate", &ItemHang::colliderElevate);

  registry.Register<ItemAnchor>("ItemAnchor")
      .Field("poseLose", &ItemAnchor::poseLose)
      .Field("poseLose2", &ItemAnchor::poseLose2)
      .Field("objBe", &ItemAnchor::objBe)
      .Field("objWin", &ItemAnchor::objWin)
      .Field("straightIsLose", &ItemAnchor::straightIsLose)
      .Field("checkBoxLose2", &ItemAnchor::checkBoxLose2);
  // runWin is set by the component itself.
  registry.Register<ItemAnchorExtraCodition>("ItemAnchorExtraCodition");
  // Here `rb` is a registered field that a template can fill, whereas ItemPull looks up its own
  // body in Start.
  registry.Register<ItemElastic>("ItemElastic")
      .Field("poseLose", &ItemElastic::poseLose)
      .Field("rb", &ItemElastic::rb)
      .Field("objBe", &ItemElastic::objBe)
      .Field("objWin", &ItemElastic::objWin)
      .Field("delayShowWin", &ItemElastic::delayShowWin)
      .Field("isRotate", &ItemElastic::isRotate)
      .Field("angle", &ItemElastic::angle)
      .Field("allowDetectBoxLose", &ItemElastic::allowDetectBoxLose);

  registry.Register<Trap>("Trap")
      .Field("trapBefore", &Trap::trapBefore)
      .Field("trapAfter", &Trap::trapAfter)
      .Field("poseLose", &Trap::poseLose)
      .Field("audioClip", &Trap::audioClip)
      .Field("hide", &Trap::hide)
      .Field("isLoseImmediate", &Trap::isLoseImmediate)
      .Field("rbAction", &Trap::rbAction);
  // The field list for ItemRoll is kept next to the class's own code, so changes to it belong
  // there.
  RegisterItemRollType(registry);
  registry.Register<ItemDetection>("ItemDetection")
      .Field("poseLose", &ItemDetection::poseLose)
      .Field("poseLose2", &ItemDetection::poseLose2);
  registry.Register<ItemFalling>("ItemFalling").Field("poseLose", &ItemFalling::poseLose);
  registry.Register<ControlLoseExtra>("ControlLoseExtra")
      .Field("poseLose", &ControlLoseExtra::poseLose)
      .Field("timeDelay", &ControlLoseExtra::timeDelay);

  // Each pair ties a written name to an enumerator. C++ does not provide these names at run time,
  // so a new MoveType value needs its own pair here before it can be chosen by name.
  registry.RegisterEnum<ObjMovement::MoveType>(
      "ObjMovement.MoveType",
      {{"Horizontal", ObjMovement::MoveType::Horizontal}, {"Vertical", ObjMovement::MoveType::Vertical}});
  registry.Register<ObjMovement>("ObjMovement")
      .Field("type", &ObjMovement::type)
      .Field("range", &ObjMovement::range)
      .Field("changeDirection", &ObjMovement::changeDirection);
  // The registered name includes the class, as with "ObjMovement.MoveType", which keeps nested
  // enums of different components apart.
  registry.RegisterEnum<ObjMoveRightLeft::DirectionRun>(
      "ObjMoveRightLeft.DirectionRun",
      {{"Right", ObjMoveRightLeft::DirectionRun::Right}, {"Left", ObjMoveRightLeft::DirectionRun::Left}});
  registry.Register<ObjMoveRightLeft>("ObjMoveRightLeft")
      .Field("directionRun", &ObjMoveRightLeft::directionRun)
      .Field("distance", &ObjMoveRightLeft::distance);
  // Field names belong to the Register call they are chained to, so `rb` and `poseLose` can recur
  // under several types without clashing.
  registry.Register<Rock>("Rock")
      .Field("rb", &Rock::rb)
      .Field("stopRoll", &Rock::stopRoll)
      .Field("poseLose", &Rock::poseLose);
  // These act on their own object's components and have no fields.
  registry.Register<KinenaticObj>("KinenaticObj");
  registry.Register<ShowBox>("ShowBox");
  registry.Register<KillTweenAnimation>("KillTweenAnimation");
  // Added at run time by the rope controller, never written in a template.
  registry.Register<InitOutline>("InitOutline");
}

}  // namespace vantrel
