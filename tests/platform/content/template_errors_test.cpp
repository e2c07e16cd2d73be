// Broken templates: each gives exactly one error line naming the file and the object, component,
// field or key at fault, returns nullptr, and leaves the scene as it was (no object added, no
// Awake run).
#include <gtest/gtest.h>

#include <ostream>

#include <utility>

#include "content_test_support.h"

namespace vt::test {
namespace {

// One broken template setup and what its error line must say. The files are written in the order
// given, and an empty list means that the resource is looked up in a folder without it.
struct BrokenCase {
  // Becomes part of the gtest name, so it must be unique in the list and use only letters, digits
  // and underscores.
  std::string name;
  std::vector<std::pair<std::string, std::string>> files;  // content-relative path, text
  std::string resource;                                   // what is instantiated
  // The fragments are searched for separately, so a case can check the start and the end of a
  // message without fixing the text in between, as MalformedReference does.
  std::vector<std::string> fragments;                     // each must be in the line; {root} = content folder
};

// Test names carry the case; this keeps gtest from printing the struct as bytes.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

// A valid hook prefab: Hook with a recording Point child.
const std::pair<std::string, std::string> kHook{
    "prefabs/Hook.json",
    R"({"name": "Hook", "components": [{"Recorder": {"label": "hook"}}],
        "children": [{"name": "Point", "components": [{"Point": {}}, {"Recorder": {"label": "point"}}]}]})"};

// A level whose root records and holds `child`.
std::pair<std::string, std::string> Level(const std::string& child) {
  // The argument is pasted between the brackets of the children list, so it may hold several
  // objects separated by commas; DuplicateId passes two. The root's Recorder would write to the
  // journal if a refused level still came alive.
  return {"levels/Level_3.json",
          R"({"name": "Level_3", "components": [{"Recorder": {"label": "level"}}], "children": [)" + child + "]}"};
}

// A level with one Linker on a child named Links, next to a hook "Hook" (id "hook").
std::pair<std::string, std::string> Links(const std::string& fields) {
  // The fields are a complete JSON object for the Linker. The prefab instance brings its child
  // Point along, so "#hook/Point" and "path:Hook/Point" have something to find, but the case must
  // also write kHook or a prefab of its own at that path.
  return Level(R"({"prefab": "Prefabs/Hook", "id": "hook"},
                  {"name": "Links", "components": [{"Linker": )" + fields + "}]}");
}

class ContentBrokenTemplateTest : public ContentTest, public ::testing::WithParamInterface<BrokenCase> {};

// Instantiates under a parent that already exists, then checks the result from three sides: the
// log, the object tree and the journal of callbacks.
TEST_P(ContentBrokenTemplateTest, OneErrorLineAndNothingLeftInTheScene) {
  QuietLog quiet;
  for (const auto& [path, text] : GetParam().files) Write(path, text);
  // A real parent is used so that a half-built tree left attached to it would show up in its child
  // count.
  GameObject& parent = scene.CreateObject("LevelParent");
  // Taken after LevelParent is created, so the parent is part of the baseline and only leftovers
  // of the template can change the count.
  const size_t before = scene.objectCount();

  EXPECT_EQ(library.Instantiate(scene, GetParam().resource, &parent.transform()), nullptr);

  std::vector<std::string> errors = Errors();
  // ASSERT, because errors[0] is read in the loop below.
  ASSERT_EQ(errors.size(), 1u);
  // Errors() covers the error level alone; this also rules out a warning or info line next to the
  // error.
  EXPECT_EQ(log.Lines().size(), 1u);
  // The generic form has forward slashes on every platform, matching the slashes written in the
  // fragments.
  const std::string root = dir.path().generic_string();
  // Copied by value because the placeholder is replaced in place, while the test parameter is
  // const.
  for (std::string fragment : GetParam().fragments) {
    // Replaces each {root} in turn, searching from the start again after a replacement. With a
    // root of /tmp/x, "template {root}/levels/Level_3.json" becomes "template
    // /tmp/x/levels/Level_3.json". The loop ends because the folder's path does not itself contain
    // {root}.
    for (size_t at = fragment.find("{root}"); at != std::string::npos; at = fragment.find("{root}")) {
      // The 6 is the length of "{root}" and has to change along with the placeholder.
      fragment.replace(at, 6, root);
    }
    EXPECT_NE(errors[0].find(fragment), std::string::npos) << "missing: " << fragment << "\nline: " << errors[0];
  }
  EXPECT_EQ(scene.objectCount(), before);
  EXPECT_EQ(parent.transform().childCount(), 0);
  // An object could still be waiting for its first callbacks after Instantiate returns, so one
  // frame is run before the journal is checked; otherwise a late Awake would go unnoticed.
  scene.Frame(1.0f / 60.0f);
  EXPECT_TRUE(journal().empty());
}

// An error is blamed on the file that holds the bad text: a wrong override names the level, a
// wrong value inside a prefab names the prefab, and a cycle names B.json, whose child leads back
// to A. Object paths leave out the root of that file, so Point under Hook in Level_3 is
// "Hook/Point". A child whose own entry is at fault before it has a usable name is given by its
// parent and index, as in object "Level_3" child 0. List indexes also count from 0, so the second
// entry of listObj is listObj[1].
INSTANTIATE_TEST_SUITE_P(
    Cases, ContentBrokenTemplateTest,
    ::testing::Values(
        BrokenCase{"MissingFile", {}, "Levels/Level_3", {"template {root}/levels/Level_3.json: no such file"}},
        BrokenCase{"MalformedResourcePath", {}, "Levels/../secret", {"\"Levels/../secret\": malformed resource path"}},
        BrokenCase{"BrokenJson",
                   {{"levels/Level_3.json", "{\"name\": \"Level_3\",\n  \"children\": [}"}},
                   "Levels/Level_3",
                   {"template {root}/levels/Level_3.json: invalid JSON at line 2, column"}},
        BrokenCase{"TopLevelNotAnObject", {{"levels/Level_3.json", "[1, 2]"}}, "Levels/Level_3",
                   {"Level_3.json: the top level must be an object"}},
        BrokenCase{"EnumValueNotListed",
                   {Level(R"({"name": "Hook", "children": [{"name": "Point", "components": [
                              {"Point": {"linkedPointType": "Sideways"}}]}]})")},
                   "Levels/Level_3",
                   {"template {root}/levels/Level_3.json: object \"Hook/Point\" component \"Point\" field "
                    "\"linkedPointType\": expected one of Static, Dynamic"}},
        BrokenCase{"EnumNumberNotListed",
                   {Level(R"({"name": "Point", "components": [{"Point": {"linkedPointType": 7}}]})")},
                   "Levels/Level_3",
                   {"object \"Point\" component \"Point\" field \"linkedPointType\": expected one of Static, Dynamic"}},
        BrokenCase{"OverrideValueInTheLevelNamesTheLevelFile",
                   {kHook, Level(R"({"prefab": "Prefabs/Hook", "overrides": {"children": {
                                    "Point": {"components": {"Point": {"linkedPointType": "Loose"}}}}}})")},
                   "Levels/Level_3",
                   {"template {root}/levels/Level_3.json: object \"Hook/Point\" component \"Point\" field "
                    "\"linkedPointType\": expected one of Static, Dynamic"}},
        BrokenCase{"ValueInsideAPrefabNamesThePrefabFile",
                   {{"prefabs/Bad.json", R"({"name": "Bad", "children": [{"name": "Gauge", "components": [
                                             {"Probe": {"count": "three"}}]}]})"},
                    Level(R"({"prefab": "Prefabs/Bad"})")},
                   "Levels/Level_3",
                   {"template {root}/prefabs/Bad.json: object \"Gauge\" component \"Probe\" field \"count\": "
                    "expected an integer, got a string"}},
        BrokenCase{"UnknownComponentType",
                   {Level(R"({"name": "Hook", "components": [{"type": "LinkdPoint"}]})")},
                   "Levels/Level_3",
                   {"Level_3.json: object \"Hook\" component \"LinkdPoint\": unknown component type"}},
        BrokenCase{"TransformIsNotAComponentEntry",
                   {Level(R"({"name": "Hook", "components": [{"Transform": {}}]})")},
                   "Levels/Level_3",
                   {"object \"Hook\" component \"Transform\": every object has its Transform"}},
        BrokenCase{"UnknownField",
                   {Level(R"({"name": "Hook", "components": [{"Point": {"linkedPointTyp": 0}}]})")},
                   "Levels/Level_3",
                   {"object \"Hook\" component \"Point\" field \"linkedPointTyp\": unknown field (Point has "
                    "linkedPointType)"}},
        BrokenCase{"UnknownFieldInAStructInAList",
                   {kHook, Links(R"({"listPair": [{"linkedPoint1": "#hook/Point", "linkedPoint3": null}]})")},
                   "Levels/Level_3",
                   {"object \"Links\" component \"Linker\" field \"listPair[0].linkedPoint3\": unknown field"}},
        BrokenCase{"WrongKindInsideAList",
                   {Level(R"({"name": "P", "components": [{"Probe": {"path": [[0, 0], [1, "x"]]}}]})")},
                   "Levels/Level_3",
                   {"field \"path[1]\": expected [x, y]"}},
        BrokenCase{"NotAList", {Level(R"({"name": "P", "components": [{"Probe": {"numbers": 5}}]})")},
                   "Levels/Level_3", {"field \"numbers\": expected a list, got an integer"}},
        BrokenCase{"IntegerOutOfRange", {Level(R"({"name": "P", "components": [{"Probe": {"small": 256}}]})")},
                   "Levels/Level_3", {"field \"small\": integer out of range"}},
        BrokenCase{"ColorOutOfRange", {Level(R"({"name": "P", "components": [{"Probe": {"tint": [255, 0, 0]}}]})")},
                   "Levels/Level_3", {"field \"tint\": expected \"#rrggbb\""}},
        BrokenCase{"CustomDecoderRefuses",
                   {Level(R"({"name": "P", "components": [{"Gauge": {"percent": 150}}]})")},
                   "Levels/Level_3", {"component \"Gauge\" field \"percent\": expected 0..100"}},
        BrokenCase{"CustomTypePartRefuses",
                   {Level(R"({"name": "P", "components": [{"Probe": {"clip": {"clip": "Audio/Win", "volume": "loud"}}}]})")},
                   "Levels/Level_3", {"field \"clip.volume\": expected a number, got a string"}},
        BrokenCase{"FieldTypeWithoutDecoder",
                   {Level(R"({"name": "P", "components": [{"Odd": {"unlisted": "A"}}]})")},
                   "Levels/Level_3",
                   {"field \"unlisted\": the C++ type vt::test::Unlisted has no template decoder"}},
        BrokenCase{"DanglingId", {kHook, Links(R"({"target": "#nope"})")}, "Levels/Level_3",
                   {"object \"Links\" component \"Linker\" field \"target\": reference \"#nope\": no object has the "
                    "id \"nope\""}},
        BrokenCase{"DanglingPath", {kHook, Links(R"({"listObj": ["path:Hook", "path:Hook/Pointt"]})")},
                   "Levels/Level_3",
                   {"field \"listObj[1]\": reference \"path:Hook/Pointt\": object \"Hook\" has no child \"Pointt\""}},
        BrokenCase{"ReferenceToAMissingComponent", {kHook, Links(R"({"point": "#hook"})")}, "Levels/Level_3",
                   {"field \"point\": reference \"#hook\": object \"Hook\" has no Point"}},
        BrokenCase{"ReferenceInAStructToAMissingComponent",
                   {kHook, Links(R"({"listPair": [{"linkedPoint1": "#hook/Point", "linkedPoint2": "path:Links"}]})")},
                   "Levels/Level_3",
                   {"field \"listPair[0].linkedPoint2\": reference \"path:Links\": object \"Links\" has no Point"}},
        BrokenCase{"MalformedReference", {kHook, Links(R"({"target": "Hook"})")}, "Levels/Level_3",
                   {"field \"target\": expected a reference \"#id\"", "got \"Hook\""}},
        BrokenCase{"PrefabIdsAreNotVisibleFromTheLevel",
                   {{"prefabs/Hook.json", R"({"name": "Hook", "children": [{"name": "Point", "id": "inner"}]})"},
                    Links(R"({"target": "#inner"})")},
                   "Levels/Level_3", {"reference \"#inner\": no object has the id \"inner\""}},
        BrokenCase{"MissingPrefab", {Level(R"({"name": "Wall", "children": [{"prefab": "Prefabs/Nope"}]})")},
                   "Levels/Level_3",
                   {"template {root}/levels/Level_3.json: object \"Wall\" child 0 prefab \"Prefabs/Nope\": no such "
                    "file {root}/prefabs/Nope.json"}},
        BrokenCase{"PrefabCycle",
                   {{"prefabs/A.json", R"({"name": "A", "children": [{"prefab": "Prefabs/B"}]})"},
                    {"prefabs/B.json", R"({"name": "B", "children": [{"prefab": "Prefabs/A"}]})"},
                    Level(R"({"prefab": "Prefabs/A"})")},
                   "Levels/Level_3",
                   {"template {root}/prefabs/B.json: object \"B\" child 0 prefab \"Prefabs/A\": prefab cycle "
                    "Prefabs/A -> Prefabs/B -> Prefabs/A"}},
        BrokenCase{"PrefabIncludingItself",
                   {{"prefabs/Self.json", R"({"name": "S", "children": [{"prefab": "Prefabs/Self"}]})"}},
                   "Prefabs/Self", {"prefab cycle Prefabs/Self -> Prefabs/Self"}},
        BrokenCase{"UnknownObjectKey", {Level(R"({"name": "Hook", "postion": [1, 2]})")}, "Levels/Level_3",
                   {"object \"Level_3\" child 0 key \"postion\": unknown key"}},
        BrokenCase{"RootDataKeysOnlyAtTheRoot", {Level(R"({"name": "Hook", "solution": {}})")}, "Levels/Level_3",
                   {"key \"solution\": unknown key"}},
        BrokenCase{"MissingName", {Level(R"({"tag": "Wall"})")}, "Levels/Level_3",
                   {"object \"Level_3\" child 0: \"name\" must be a non-empty string"}},
        BrokenCase{"BadPosition", {Level(R"({"name": "Hook", "position": [1, "2"]})")}, "Levels/Level_3",
                   {"object \"Hook\" key \"position\": expected [x, y]"}},
        BrokenCase{"ZeroQuaternion", {Level(R"({"name": "Hook", "rotation": {"x": 0, "y": 0, "z": 0, "w": 0}})")},
                   "Levels/Level_3", {"object \"Hook\" key \"rotation\": a quaternion of length 0"}},
        BrokenCase{"BadActive", {Level(R"({"name": "Hook", "active": "no"})")}, "Levels/Level_3",
                   {"object \"Hook\" key \"active\": expected true or false"}},
        BrokenCase{"DuplicateId", {Level(R"({"name": "A", "id": "x"}, {"name": "B", "id": "x"})")}, "Levels/Level_3",
                   {"object \"B\" key \"id\": \"x\" is already the id of object \"A\""}},
        BrokenCase{"OverrideOfAMissingChild",
                   {kHook, Level(R"({"prefab": "Prefabs/Hook", "overrides": {"children": {"Sprite/Glow": {"active": false}}}})")},
                   "Levels/Level_3", {"object \"Hook\" override child \"Sprite/Glow\": no such object"}},
        BrokenCase{"OverrideOfAMissingComponent",
                   {kHook, Level(R"({"prefab": "Prefabs/Hook", "overrides": {"components": {"Probe": {"count": 1}}}})")},
                   "Levels/Level_3", {"object \"Hook\" override component \"Probe\": the object has no such component"}},
        BrokenCase{"OverrideOfAnUnknownField",
                   {kHook, Level(R"({"prefab": "Prefabs/Hook", "overrides": {"components": {"Recorder": {"lable": "x"}}}})")},
                   "Levels/Level_3", {"object \"Hook\" component \"Recorder\" field \"lable\": unknown field"}},
        BrokenCase{"BadComponentEntry", {Level(R"({"name": "Hook", "components": [{"Point": {}, "Probe": {}}]})")},
                   "Levels/Level_3", {"object \"Hook\" component 0: expected {\"type\""}}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) { return info.param.name; });

// Guards against remembering a failure: someone who corrects a template while the program runs
// must get the new text on the next try.
TEST_F(ContentTest, AFileThatFailedToParseIsReadAgainNextTime) {
  QuietLog quiet;
  // The text stops after a comma, so the JSON parser fails before any object is described.
  Write("levels/Level_3.json", R"({"name": "Level_3",)");
  EXPECT_EQ(library.Instantiate(scene, "Levels/Level_3"), nullptr);
  // Nothing is cached for the failed file. If an entry were kept, the corrected text written below
  // would never be read.
  EXPECT_EQ(library.cachedCount(), 0u);
  Write("levels/Level_3.json", R"({"name": "Level_3"})");
  EXPECT_NE(library.Instantiate(scene, "Levels/Level_3"), nullptr);
  // The count covers both attempts, so the single error is the one from the first and the second
  // added none.
  EXPECT_EQ(Errors().size(), 1u);
}

// Covers the route without a file, where parsing and instantiating are separate calls and could
// each report the same problem.
TEST_F(ContentTest, InstantiatingAParsedTemplateThatFailsAlsoLogsOnce) {
  QuietLog quiet;
  // The second argument is the label that stands where a file path would in the error line.
  // Parsing succeeds although "#gone" has no target, because references are resolved only when the
  // template is instantiated.
  auto parsed = library.Parse(R"({"name": "Inline", "components": [{"Linker": {"target": "#gone"}}]})", "inline");
  // Must stop the test on failure, since parsed is dereferenced on the next line.
  ASSERT_NE(parsed, nullptr);
  EXPECT_EQ(library.Instantiate(scene, *parsed), nullptr);
  ASSERT_EQ(Errors().size(), 1u);
  // Compares the whole line rather than fragments, which is possible because the label is fixed
  // and no temporary folder appears in it.
  EXPECT_EQ(Errors()[0], "template inline: object \"Inline\" component \"Linker\" field \"target\": reference \"#gone\": "
                         "no object has the id \"gone\" in this file");
  // The object Inline had a valid name and component, so this shows that a failure at the
  // reference step also removes what the template had described.
  EXPECT_EQ(scene.objectCount(), 0u);
}

}  // namespace
}  // namespace vt::test
