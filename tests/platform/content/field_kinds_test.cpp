// Every supported field kind arrives in its member exactly as the template wrote it; inherited
// and custom fields; the two component entry forms.
#include <gtest/gtest.h>

#include <ostream>

#include <functional>

#include "content_test_support.h"

namespace vt::test {
namespace {

// Runs single JSON field values through template loading and inspects the component that comes
// out. Each FieldCase pairs a fragment with a check; the parameterised test splices the fragment
// into a level with one Probe, instantiates it and hands that Probe to the check. The plain
// fixture tests further down cover inherited and replaced fields, a field written through a
// function, the component entry forms and the registry's handling of names. They share the
// fixture's library, scene, registry and Errors(), and a level has to be written before it is
// instantiated by name.
struct FieldCase {
  // Becomes the last part of the gtest test name, so it must be unique within the suite and made
  // of letters and digits.
  std::string name;
  // Spliced into the level text verbatim, so it carries its own braces; "{}" is the way to write
  // no fields.
  std::string fields;  // a JSON object of Probe fields
  // Returns void so that a check may use ASSERT macros; a failed one leaves only the check, and
  // the test body then goes on to look at Errors().
  std::function<void(const Probe&)> check;
};

// Test names carry the case; this keeps gtest from printing the struct as bytes.
void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

// Compares rotations through the absolute dot product, which for unit quaternions is the cosine of
// half the angle between them. The 1e-5 tolerance therefore accepts about half a degree of
// difference. Length matters too: an unnormalised (0, 0, 2, 2) against the unit 90 degree turn
// gives about 2.83 and fails.
void ExpectQuatNear(Quat a, Quat b) {
  // q and -q are the same rotation.
  EXPECT_NEAR(std::fabs(Quat::Dot(a, b)), 1.0f, 1e-5f) << a.x << " " << a.y << " " << a.z << " " << a.w;
}

// WithParamInterface is mixed in instead of using TestWithParam, because ContentTest already
// brings in the gtest Test base and a second one would be ambiguous.
class ContentFieldKindTest : public ContentTest, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(ContentFieldKindTest, TemplateValueArrivesInTheMember) {
  // The file is written under a lower-case folder with its extension, while Instantiate is given
  // "Levels/Level_1"; the library does the mapping between the two.
  Write("levels/Level_1.json",
        R"({"name": "Root", "components": [{"type": "Probe", "fields": )" + GetParam().fields + "}]}");
  GameObject* root = library.Instantiate(scene, "Levels/Level_1");
  // The first error is added to the failure message only when there is one, since front() on an
  // empty list is undefined.
  ASSERT_NE(root, nullptr) << (Errors().empty() ? std::string() : Errors().front());
  Probe* probe = root->GetComponent<Probe>();
  ASSERT_NE(probe, nullptr);
  GetParam().check(*probe);
  // The right value is not enough: a conversion that delivers it but also reports an error fails
  // here.
  EXPECT_TRUE(Errors().empty());
}

// Hex colour bytes are expected to be divided by 255: 0x80 is 128 and gives about 0.502, not 0.5.
const float k255 = 255.0f;

// Several values are picked so that a lossy path shows. 9007199254740993 is 2^53 + 1, which a
// double rounds to ...992, so the integer must never pass through one. The double 0.1 is compared
// exactly and would not survive a trip through float. The quaternion (0, 0, 2, 2) has to be scaled
// to (0, 0, 0.7071, 0.7071) to equal 90 degrees about z. The lambda at the end turns each case's
// name into its test name.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ContentFieldKindTest,
    ::testing::Values(
        FieldCase{"Bool", R"({"flag": true})", [](const Probe& p) { EXPECT_TRUE(p.flag); }},
        FieldCase{"Int", R"({"count": -42})", [](const Probe& p) { EXPECT_EQ(p.count, -42); }},
        FieldCase{"IntWrittenAsWholeFloat", R"({"count": 7.0})", [](const Probe& p) { EXPECT_EQ(p.count, 7); }},
        FieldCase{"SmallUnsigned", R"({"small": 255})", [](const Probe& p) { EXPECT_EQ(p.small, 255); }},
        FieldCase{"Int64BeyondDoublePrecision", R"({"big": 9007199254740993})",
                  [](const Probe& p) { EXPECT_EQ(p.big, 9007199254740993LL); }},
        FieldCase{"Float", R"({"speed": 2.5})", [](const Probe& p) { EXPECT_FLOAT_EQ(p.speed, 2.5f); }},
        FieldCase{"FloatFromInteger", R"({"speed": 3})", [](const Probe& p) { EXPECT_FLOAT_EQ(p.speed, 3.0f); }},
        FieldCase{"Double", R"({"weight": 0.1})", [](const Probe& p) { EXPECT_EQ(p.weight, 0.1); }},
        FieldCase{"String", R"({"label": "Hook \u2713 \"x\""})",
                  [](const Probe& p) { EXPECT_EQ(p.label, "Hook \xE2\x9C\x93 \"x\""); }},
        FieldCase{"EnumByName", R"({"mode": "Dynamic"})", [](const Probe& p) { EXPECT_EQ(p.mode, Mode::Dynamic); }},
        FieldCase{"EnumByNumber", R"({"mode": 1})", [](const Probe& p) { EXPECT_EQ(p.mode, Mode::Dynamic); }},
        FieldCase{"Vec2List", R"({"offset": [1.5, -2]})",
                  [](const Probe& p) { EXPECT_EQ(p.offset, Vec2(1.5f, -2.0f)); }},
        FieldCase{"Vec2Object", R"({"offset": {"x": 3, "y": 4}})",
                  [](const Probe& p) { EXPECT_EQ(p.offset, Vec2(3.0f, 4.0f)); }},
        FieldCase{"Vec3FromTwo", R"({"anchor": [1, 2]})",
                  [](const Probe& p) { EXPECT_EQ(p.anchor, Vec3(1.0f, 2.0f, 0.0f)); }},
        FieldCase{"Vec3FromThree", R"({"anchor": [1, 2, 3]})",
                  [](const Probe& p) { EXPECT_EQ(p.anchor, Vec3(1.0f, 2.0f, 3.0f)); }},
        FieldCase{"Vec3Object", R"({"anchor": {"x": 1, "y": 2, "z": -3}})",
                  [](const Probe& p) { EXPECT_EQ(p.anchor, Vec3(1.0f, 2.0f, -3.0f)); }},
        FieldCase{"QuatFromZDegrees", R"({"turn": 90})",
                  [](const Probe& p) { ExpectQuatNear(p.turn, Quat::AngleAxis(90.0f, {0, 0, 1})); }},
        FieldCase{"QuatFromEuler", R"({"turn": [10, 20, 30]})",
                  [](const Probe& p) {
                    // Applied z first, then x, then y.
                    ExpectQuatNear(p.turn, Quat::AngleAxis(20.0f, {0, 1, 0}) * Quat::AngleAxis(10.0f, {1, 0, 0}) *
                                               Quat::AngleAxis(30.0f, {0, 0, 1}));
                  }},
        FieldCase{"QuatFromComponentsNormalised", R"({"turn": {"x": 0, "y": 0, "z": 2, "w": 2}})",
                  [](const Probe& p) { ExpectQuatNear(p.turn, Quat::AngleAxis(90.0f, {0, 0, 1})); }},
        FieldCase{"ColorHex", R"({"tint": "#ff8000"})",
                  [](const Probe& p) { EXPECT_EQ(p.tint, Color(1.0f, 128.0f / k255, 0.0f, 1.0f)); }},
        FieldCase{"ColorHexWithAlpha", R"({"tint": "#FF800080"})",
                  [](const Probe& p) { EXPECT_EQ(p.tint, Color(1.0f, 128.0f / k255, 0.0f, 128.0f / k255)); }},
        FieldCase{"ColorList", R"({"tint": [0.25, 0.5, 0.75]})",
                  [](const Probe& p) { EXPECT_EQ(p.tint, Color(0.25f, 0.5f, 0.75f, 1.0f)); }},
        FieldCase{"ColorListWithAlpha", R"({"tint": [0.25, 0.5, 0.75, 0]})",
                  [](const Probe& p) { EXPECT_EQ(p.tint, Color(0.25f, 0.5f, 0.75f, 0.0f)); }},
        FieldCase{"CustomTypeShortForm", R"({"clip": "Audio/Win"})",
                  [](const Probe& p) {
                    // A bare string supplies only the clip; the volume is expected at 1, its value
                    // when nothing is written.
                    EXPECT_EQ(p.clip.file, "Win.wav");
                    EXPECT_FLOAT_EQ(p.clip.volume, 1.0f);
                  }},
        FieldCase{"CustomTypeWithParts", R"({"clip": {"clip": "Audio/Lose", "volume": 0.25}})",
                  [](const Probe& p) {
                    // The object form names the clip under a key of its own and can set the volume
                    // beside it.
                    EXPECT_EQ(p.clip.file, "Lose.wav");
                    EXPECT_FLOAT_EQ(p.clip.volume, 0.25f);
                  }},
        FieldCase{"Struct", R"({"inner": {"a": 1.5, "b": [1, 2]}})",
                  [](const Probe& p) {
                    EXPECT_FLOAT_EQ(p.inner.a, 1.5f);
                    EXPECT_EQ(p.inner.b, (std::vector<int>{1, 2}));
                  }},
        FieldCase{"ListOfInts", R"({"numbers": [3, 1, 2]})",
                  [](const Probe& p) { EXPECT_EQ(p.numbers, (std::vector<int>{3, 1, 2})); }},
        FieldCase{"ListOfBools", R"({"switches": [true, false, true]})",
                  [](const Probe& p) { EXPECT_EQ(p.switches, (std::vector<bool>{true, false, true})); }},
        FieldCase{"ListOfStrings", R"({"words": ["a", "", "c"]})",
                  [](const Probe& p) { EXPECT_EQ(p.words, (std::vector<std::string>{"a", "", "c"})); }},
        FieldCase{"ListOfVectors", R"({"path": [[0, 0], {"x": 1, "y": 2}]})",
                  [](const Probe& p) { EXPECT_EQ(p.path, (std::vector<Vec2>{{0, 0}, {1, 2}})); }},
        FieldCase{"ListOfEnums", R"({"modes": ["Dynamic", 0]})",
                  [](const Probe& p) { EXPECT_EQ(p.modes, (std::vector<Mode>{Mode::Dynamic, Mode::Static})); }},
        FieldCase{"ListOfStructs", R"({"inners": [{"a": 1}, {"b": [3]}]})",
                  [](const Probe& p) {
                    // Has to be an ASSERT, because the lines below index both elements.
                    ASSERT_EQ(p.inners.size(), 2u);
                    // Each element writes a different member, so a struct in a list may be partial
                    // just as a single one may.
                    EXPECT_FLOAT_EQ(p.inners[0].a, 1.0f);
                    EXPECT_EQ(p.inners[1].b, (std::vector<int>{3}));
                  }},
        FieldCase{"ListOfLists", R"({"grid": [[1], [2, 3], []]})",
                  [](const Probe& p) { EXPECT_EQ(p.grid, (std::vector<std::vector<int>>{{1}, {2, 3}, {}})); }},
        FieldCase{"UnlistedFieldsKeepDefaults", R"({})",
                  [](const Probe& p) {
                    // An empty field object must load without an error and leave the members as
                    // the component was constructed.
                    EXPECT_FALSE(p.flag);
                    EXPECT_EQ(p.mode, Mode::Static);
                    EXPECT_EQ(p.tint, Color::White());
                    EXPECT_TRUE(p.numbers.empty());
                  }}),
    [](const ::testing::TestParamInfo<FieldCase>& info) { return info.param.name; });

// HeavyItem's own "level" is bound to level2, so the same JSON key lands in different members
// depending on the registered type: 7 goes to level2 on the HeavyItem, 2 goes to level on the
// BaseItem.
TEST_F(ContentTest, DerivedTypeInheritsBaseFieldsAndMayReplaceOne) {
  Write("levels/Level_1.json", R"({"name": "Root", "components": [
      {"HeavyItem": {"mass": 4.5, "isHeavy": true, "level": 7}},
      {"BaseItem": {"mass": 1, "level": 2}}]})");
  GameObject* root = library.Instantiate(scene, "Levels/Level_1");
  ASSERT_NE(root, nullptr);
  auto* heavy = root->GetComponent<HeavyItem>();
  ASSERT_NE(heavy, nullptr);
  EXPECT_FLOAT_EQ(heavy->mass, 4.5f);
  EXPECT_TRUE(heavy->isHeavy);
  EXPECT_EQ(heavy->level2, 7);  // the derived registration's "level"
  // The replacement must take over the key completely; writing to both members would leave 7 here.
  EXPECT_EQ(heavy->level, 0);
  // The lookup by base type also returns the HeavyItem, hence two results in the order the
  // template lists them, with the plain BaseItem at index 1.
  auto items = root->GetComponents<BaseItem>();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[1]->level, 2);
  EXPECT_EQ(items[1]->typeName(), "BaseItem");
}

// The template says percent and the component exposes a fraction, so the value has to be converted
// on the way in: 50 becomes 0.5. A plain copy into a member would give 50.
TEST_F(ContentTest, CustomFieldGoesThroughItsFunction) {
  Write("levels/Level_1.json", R"({"name": "Root", "components": [{"Gauge": {"percent": 50}}]})");
  GameObject* root = library.Instantiate(scene, "Levels/Level_1");
  ASSERT_NE(root, nullptr);
  EXPECT_FLOAT_EQ(root->GetComponent<Gauge>()->fraction(), 0.5f);
}

// The count values identify the entries, which shows that mixing the long and the compact form on
// one object keeps the written order.
TEST_F(ContentTest, FullAndCompactComponentFormsAndTheEnabledSwitch) {
  Write("levels/Level_1.json", R"({"name": "Root", "components": [
      {"type": "Probe", "fields": {"count": 1}},
      {"type": "Probe", "fields": {"count": 2}, "enabled": false},
      {"type": "Probe"},
      {"Probe": {"count": 4}}]})");
  GameObject* root = library.Instantiate(scene, "Levels/Level_1");
  ASSERT_NE(root, nullptr);
  auto probes = root->GetComponents<Probe>();
  ASSERT_EQ(probes.size(), 4u);
  EXPECT_EQ(probes[0]->count, 1);
  EXPECT_EQ(probes[1]->count, 2);
  // Switching a component off does not stop its fields from being written: this one still has its
  // count of 2.
  EXPECT_FALSE(probes[1]->enabled());
  EXPECT_TRUE(probes[0]->enabled());
  // An entry without "fields" is valid and yields a component with its defaults.
  EXPECT_EQ(probes[2]->count, 0);
  EXPECT_EQ(probes[3]->count, 4);
  EXPECT_EQ(probes[3]->typeName(), "Probe");
}

// A component unrelated to Point, used to claim a name that is already taken. Its one member gives
// the refused registration a field to bind.
class Stray : public Component {
 public:
  float mass = 0.0f;
};

TEST_F(ContentTest, RegisteringANameTwiceForAnotherTypeIsRefusedWithOneLine) {
  QuietLog quiet;
  // Field() is chained onto a registration that is refused, so Register must still return
  // something usable.
  registry.Register<Stray>("Point").Field("mass", &Stray::mass);
  // Exactly one error: the chained Field() call must not add a second one about the same mistake.
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_NE(Errors()[0].find("'Point' is already used"), std::string::npos) << Errors()[0];
  // The first registration wins; the name must still lead to Point and not to Stray.
  const TypeInfo* point = registry.FindComponent("Point");
  ASSERT_NE(point, nullptr);
  EXPECT_EQ(point->type(), std::type_index(typeid(Point)));
}

TEST_F(ContentTest, TypeNamesForMessagesAreTheRegisteredOnes) {
  EXPECT_EQ(registry.TypeName(typeid(Transform)), "Transform");
  EXPECT_EQ(registry.TypeName(typeid(Point)), "Point");
  EXPECT_EQ(registry.TypeName(typeid(Mode)), "Mode");
  // The names above come back in their short registered form, while this type is reported by its
  // qualified C++ name. The raw typeid name would not do, since GCC and Clang leave it mangled.
  EXPECT_EQ(registry.TypeName(typeid(Unlisted)), "vt::test::Unlisted");
}

}  // namespace
}  // namespace vt::test
