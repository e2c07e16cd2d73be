// Every level script can be placed by a level file: the game's registry knows it by its name.
#include <gtest/gtest.h>

#include "app/game_types.h"
#include "platform/content/type_registry.h"
#include "platform/engine_types.h"

namespace vantrel {
namespace {

// Fills a fresh registry with the engine's types and then the game's, and looks each listed script
// name up in it. The list is written by hand, so a new script is covered only once its name is
// added here.
TEST(LevelScriptTypes, EveryScriptIsRegisteredByItsName) {
  vt::TypeRegistry registry;
  vt::RegisterEngineTypes(registry);
  RegisterGameTypes(registry);
  for (const char* name :
       {"ItemRockLevel46", "SpiderLevel51", "DoorLevel39", "OtherRockLevel65", "BoomLevel24", "CharLevel26",
        "ItemBallLevel78", "CharLevel46", "RockLevel65", "CageLevel43", "ItemTNTLevel16", "TrapLazeLevel99",
        "ActiveTrapLazeLevel99", "TrapPearlLevel53", "BallMachineLevel78", "ItemLevel28", "WoodLevel41",
        "ControlLevel61", "SwitchLevel48", "FireLevel27", "CharLevel25", "ArrowLevel42", "ItemPanLevel66",
        "WaterBalloonLevel23", "ControlBoxLevel54", "ItemLevel34", "ItemFallingLevel14", "BowstringLevel44",
        "CordageLevel44", "ItemLevel30", "RockLevel37", "ManholeCoverLevel40", "ArrowLevel44", "ItemLevel50"}) {
    const vt::TypeInfo* type = registry.FindComponent(name);
    // A missing name ends the test, since the next check dereferences the pointer; a type that is
    // no component is reported and the loop goes on.
    ASSERT_NE(type, nullptr) << name;
    EXPECT_TRUE(type->isComponent()) << name;
  }
}

}  // namespace
}  // namespace vantrel
