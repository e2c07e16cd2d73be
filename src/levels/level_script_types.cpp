/*
 * Tells the type registry which level scripts there are, the name each goes by, and which of its
 * members can be filled in by name. One public function passes the registry to two helpers, split
 * by whether a script mainly reacts to contacts or waits for something. An entry is a chain:
 * Register gives the type its name, Field pairs a name with a member pointer, and Required names a
 * field listed earlier in the same chain. The names are plain strings, so renaming a member in C++
 * leaves its registered name unchanged.
 */
#include "levels/level_script_types.h"

#include "game/pose.h"
#include "gears/gear.h"
#include "items/item_roll.h"
#include "items/item_anchor.h"
#include "items/obj_move_right_left.h"
#include "levels/active_trap_laze_level99.h"
#include "levels/arrow_level42.h"
#include "levels/arrow_level44.h"
#include "levels/ball_machine_level78.h"
#include "levels/boom_level24.h"
#include "levels/bowstring_level44.h"
#include "levels/cage_level43.h"
#include "levels/char_level25.h"
#include "levels/char_level26.h"
#include "levels/char_level46.h"
#include "levels/control_box_level54.h"
#include "levels/control_level61.h"
#include "levels/cordage_level44.h"
#include "levels/door_level39.h"
#include "levels/fire_level27.h"
#include "levels/item_ball_level78.h"
#include "levels/item_falling_level14.h"
#include "levels/item_level28.h"
#include "levels/item_level30.h"
#include "levels/item_level34.h"
#include "levels/item_level50.h"
#include "levels/item_pan_level66.h"
#include "levels/item_rock_level46.h"
#include "levels/item_tnt_level16.h"
#include "levels/manhole_cover_level40.h"
#include "levels/other_rock_level65.h"
#include "levels/rock_level37.h"
#include "levels/rock_level65.h"
#include "levels/spider_level51.h"
#include "levels/switch_level48.h"
#include "levels/trap_laze_level99.h"
#include "levels/trap_pearl_level53.h"
#include "levels/water_balloon_level23.h"
#include "levels/wood_level41.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/content/template_asset.h"
#include "platform/content/type_registry.h"
#include "platform/core/game_object.h"
#include "platform/physics2d/rigidbody2d.h"
#include "platform/physics3d/collider.h"
#include "platform/physics3d/rigidbody.h"
#include "platform/tween/tween_preset.h"
#include "linking/linked_point.h"
#include "sound/sound_clip.h"

namespace vantrel {

namespace {

// Scripts that react to contacts, presses and their own timers.
void RegisterContactScripts(vt::TypeRegistry& registry) {
  // Press to drop.
  registry.Register<ItemRockLevel46>("ItemRockLevel46").Field("poseLose", &ItemRockLevel46::poseLose);
  registry.Register<SpiderLevel51>("SpiderLevel51")
      .Field("poseLose", &SpiderLevel51::poseLose)
      .Field("poseLose2", &SpiderLevel51::poseLose2);
  // poseLose answers a kBoxLose collision and poseLose2 a kBoxLose2 collision, so swapping the two
  // member pointers would show the wrong picture.
  registry.Register<DoorLevel39>("DoorLevel39")
      .Field("poseLose", &DoorLevel39::poseLose)
      .Field("poseLose2", &DoorLevel39::poseLose2);
  registry.Register<OtherRockLevel65>("OtherRockLevel65")
      .Field("poseLose", &OtherRockLevel65::poseLose)
      .Field("rootPoint", &OtherRockLevel65::rootPoint)
      .Field("leftLimited", &OtherRockLevel65::leftLimited)
      .Field("rightLimited", &OtherRockLevel65::rightLimited);

  // Plain outcomes.
  registry.Register<BoomLevel24>("BoomLevel24")
      .Field("poseLose", &BoomLevel24::poseLose)
      .Field("audioClip", &BoomLevel24::audioClip);
  // Neither picture is marked required, in keeping with the header, which lets both be empty.
  registry.Register<CharLevel26>("CharLevel26")
      .Field("poseLose", &CharLevel26::poseLose)
      .Field("before", &CharLevel26::before)
      .Field("win", &CharLevel26::win);
  // A ball's pose can come from this field or later through SetPoseLose, so it is not marked
  // required.
  registry.Register<ItemBallLevel78>("ItemBallLevel78").Field("poseLose", &ItemBallLevel78::poseLose);

  // See-saw launches.
  registry.Register<CharLevel46>("CharLevel46")
      .Field("rb", &CharLevel46::rb)
      .Field("mc", &CharLevel46::mc)
      .Field("audioClip", &CharLevel46::audioClip)
      .Required("rb");
  registry.Register<RockLevel65>("RockLevel65")
      .Field("rb", &RockLevel65::rb)
      .Field("audioClip", &RockLevel65::audioClip)
      .Required("rb");

  // Cages and charges: each needs its partner.
  registry.Register<CageLevel43>("CageLevel43")
      .Field("poseLose", &CageLevel43::poseLose)
      .Field("cagePartner", &CageLevel43::cagePartner)
      .Field("backend", &CageLevel43::backend)
      .Required("cagePartner");
  // A charge with no partner leaves its trigger handler before anything happens, hence the
  // required partner; boom may stay empty.
  registry.Register<ItemTNTLevel16>("ItemTNTLevel16")
      .Field("partner", &ItemTNTLevel16::partner)
      .Field("boom", &ItemTNTLevel16::boom)
      .Field("audioClip", &ItemTNTLevel16::audioClip)
      .Required("partner");

  // Traps and machines.
  registry.Register<TrapLazeLevel99>("TrapLazeLevel99")
      .Field("parent", &TrapLazeLevel99::parent)
      .Field("audioClip", &TrapLazeLevel99::audioClip)
      .Required("parent");
  registry.Register<ActiveTrapLazeLevel99>("ActiveTrapLazeLevel99")
      .Field("lazeLevel99", &ActiveTrapLazeLevel99::lazeLevel99)
      .Required("lazeLevel99");
  registry.Register<TrapPearlLevel53>("TrapPearlLevel53")
      .Field("open", &TrapPearlLevel53::open)
      .Field("close", &TrapPearlLevel53::close);
  // The machine has a poseLose of its own because it hands that pose to the balls it fires.
  registry.Register<BallMachineLevel78>("BallMachineLevel78")
      .Field("ballTemplate", &BallMachineLevel78::ballTemplate)
      .Field("poseLose", &BallMachineLevel78::poseLose)
      .Required("ballTemplate");
  // Machines with gears, stopped after the outcome.
  registry.Register<RockLevel37>("RockLevel37")
      .Field("poseLose", &RockLevel37::poseLose)
      .Field("listGear", &RockLevel37::listGear)
      .Required("listGear");
  // Required takes one name at a time, so two calls are chained to cover both fields.
  registry.Register<ManholeCoverLevel40>("ManholeCoverLevel40")
      .Field("listGear", &ManholeCoverLevel40::listGear)
      .Field("water", &ManholeCoverLevel40::water)
      .Required("listGear")
      .Required("water");
  // isCheck is left out because it is runtime state: an item that began with it true would ignore
  // its first contact and never start the check.
  registry.Register<ItemLevel28>("ItemLevel28")
      .Field("before", &ItemLevel28::before)
      .Field("after", &ItemLevel28::after);
  // Registered without fields, so only the type's name is made known.
  registry.Register<WoodLevel41>("WoodLevel41");
}

// Scripts that wait for the rope check or for another item.
void RegisterWaitingScripts(vt::TypeRegistry& registry) {
  // CheckPair returns false for a null point, so each missing point rules out two of the three
  // pairs. Without linkedPoint1, for example, neither the win nor the poseLose2 loss could occur.
  registry.Register<ControlLevel61>("ControlLevel61")
      .Field("poseLose2", &ControlLevel61::poseLose2)
      .Field("poseLose3", &ControlLevel61::poseLose3)
      .Field("linkedPoint1", &ControlLevel61::linkedPoint1)
      .Field("linkedPoint2", &ControlLevel61::linkedPoint2)
      .Field("linkedPoint3", &ControlLevel61::linkedPoint3)
      .Required("linkedPoint1")
      .Required("linkedPoint2")
      .Required("linkedPoint3");
  registry.Register<SwitchLevel48>("SwitchLevel48");
  // The two poses belong to different losses, poseLose to the zone and poseLose2 to the timed rope
  // check.
  registry.Register<FireLevel27>("FireLevel27")
      .Field("poseLose", &FireLevel27::poseLose)
      .Field("poseLose2", &FireLevel27::poseLose2);
  // rb is not listed because Start fetches it from the script's own object and would overwrite a
  // value given here.
  registry.Register<CharLevel25>("CharLevel25")
      .Field("poseLose", &CharLevel25::poseLose)
      .Field("partner", &CharLevel25::partner);

  // Bodies thrown after the check take their own body and collider.
  registry.Register<ArrowLevel42>("ArrowLevel42").Field("audioClip", &ArrowLevel42::audioClip);
  registry.Register<ItemPanLevel66>("ItemPanLevel66").Field("poseLose", &ItemPanLevel66::poseLose);
  registry.Register<WaterBalloonLevel23>("WaterBalloonLevel23")
      .Field("poseLose1", &WaterBalloonLevel23::poseLose1)
      .Field("poseLose2", &WaterBalloonLevel23::poseLose2)
      .Field("partner", &WaterBalloonLevel23::partner)
      .Required("partner");

  // rbBoxes is a vector, yet it goes through the same Field call as a single ref. It is not marked
  // required: with no boxes, Ready() depends on the rope check alone.
  registry.Register<ControlBoxLevel54>("ControlBoxLevel54").Field("rbBoxes", &ControlBoxLevel54::rbBoxes);
  // Neither part is marked required, since the script tests each ref before using it.
  registry.Register<ItemLevel34>("ItemLevel34")
      .Field("propeller", &ItemLevel34::propeller)
      .Field("colPropeller", &ItemLevel34::colPropeller);
  // Without extraCodition the coroutine ends right after the drop and objWin is never shown, so it
  // is required along with the body and collider. The string repeats the member's spelling, and
  // data that names this field has to use the same spelling.
  registry.Register<ItemFallingLevel14>("ItemFallingLevel14")
      .Field("poseLose", &ItemFallingLevel14::poseLose)
      .Field("rb", &ItemFallingLevel14::rb)
      .Field("col", &ItemFallingLevel14::col)
      .Field("objBe", &ItemFallingLevel14::objBe)
      .Field("objWin", &ItemFallingLevel14::objWin)
      .Field("objLose", &ItemFallingLevel14::objLose)
      .Field("extraCodition", &ItemFallingLevel14::extraCodition)
      .Required("rb")
      .Required("col")
      .Required("extraCodition");

  // Level 44: the arrow shot once the rolling item is done, and its helpers.
  registry.Register<ArrowLevel44>("ArrowLevel44")
      .Field("itemRoll", &ArrowLevel44::itemRoll)
      .Field("bowstring", &ArrowLevel44::bowstring)
      .Field("force", &ArrowLevel44::force)
      .Required("itemRoll");
  registry.Register<BowstringLevel44>("BowstringLevel44")
      .Field("audioClip", &BowstringLevel44::audioClip)
      .Field("before", &BowstringLevel44::before)
      .Field("win", &BowstringLevel44::win);
  // None of the three is marked required: ShowWin tests the clip before playing it, and either
  // picture may be empty.
  registry.Register<CordageLevel44>("CordageLevel44")
      .Field("before", &CordageLevel44::before)
      .Field("win", &CordageLevel44::win)
      .Field("audioClip", &CordageLevel44::audioClip);

  // Level 50: the rolling items, one of which is the right one.
  registry.Register<ItemLevel50>("ItemLevel50")
      .Field("poseLose", &ItemLevel50::poseLose)
      .Field("isItemWin", &ItemLevel50::isItemWin)
      .Field("itemRoll", &ItemLevel50::itemRoll)
      .Field("rb", &ItemLevel50::rb)
      .Required("itemRoll")
      .Required("rb");

  // Without objMove the wait in ItemLevel30::Run never ends and that script declares no outcome,
  // so the mover is required. triggerWin is runtime state and stays out.
  registry.Register<ItemLevel30>("ItemLevel30")
      .Field("poseLose", &ItemLevel30::poseLose)
      .Field("objMove", &ItemLevel30::objMove)
      .Required("objMove");
}

}  // namespace

// Writes into the caller's registry and keeps nothing itself. A new level script needs its entry
// in one of the two helpers to be registered from here.
void RegisterLevelScriptTypes(vt::TypeRegistry& registry) {
  // The helpers have no type in common and share only the registry, so neither relies on entries
  // made by the other.
  RegisterContactScripts(registry);
  RegisterWaitingScripts(registry);
}

}  // namespace vantrel
