// The one table of tags and layer names that the game compares. Zones, linked points and
// special bodies carry these tags in the level templates; every item and level script names
// them through these constants, so a tag is spelled in exactly one place.
#pragma once

namespace vantrel::Tags {

// Win zone: a body of the level reaching it wins (with a correct pairing where the item asks).
inline constexpr const char* kBoxWin = "BoxWin";
// Lose zone: the level is lost with the reacting component's `poseLose` (a couple item with
// `loseToWin` wins there instead while its partner holds).
inline constexpr const char* kBoxLose = "BoxLose";
// Second kind of lose zone: lost with the component's `poseLose2`.
inline constexpr const char* kBoxLose2 = "BoxLose2";
// End of a rolling track: the rolling is over.
inline constexpr const char* kStopRoll = "StopRoll";
// A point where a rope may start or end (found by the rope controller's pointer queries).
inline constexpr const char* kLinkedPoint = "LinkedPoint";
// A gear the player may move.
inline constexpr const char* kGearMove = "GearMove";
// The see-saw of levels 46 and 65: a body on it is thrown off with a fixed force.
inline constexpr const char* kSeeSaw = "SeeSaw";
// The body that sets off the sliding trap of level 99.
inline constexpr const char* kPlayer = "Player";
// The two charges of level 16, which blow up together.
inline constexpr const char* kTNT16 = "TNT16";
// A check zone of level 28: its picture changes (with a correct pairing).
inline constexpr const char* kLevel28Check = "Level28Check";
// The starter of level 78's ball machine.
inline constexpr const char* kLevel78ActiveBallMachine = "Level78ActiveBallMachine";
// The target zone of level 50: the right rolling item wins there, any other loses.
inline constexpr const char* kBoxLevel50 = "BoxLevel50";

}  // namespace vantrel::Tags

namespace vantrel::Layers {

// Layer of the 3D colliders of trap objects; the rope crosses it and the trap check casts the
// rope's pieces against it.
inline constexpr const char* kTrap = "Trap";
// Layer of UI elements that keep the pointer from starting a rope.
inline constexpr const char* kDontDraw = "DontDraw";

}  // namespace vantrel::Layers
