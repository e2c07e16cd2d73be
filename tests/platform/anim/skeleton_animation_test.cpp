// Skeletal animation: loading from content, tracks, completion events, queueing, fading back to
// the setup pose, and the transforms a renderer draws with.
#include "platform/anim/skeleton_animation.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/anim/skeleton_library.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "support/temp_dir.h"

namespace vt {
namespace {

// Plays animations on a small skeleton and checks what comes out: events collected in vectors, the
// x of one bone, the draw list, or error lines. Fixture writes the skeleton file and sets the
// content root, Make wakes a component that loads it, and Run advances the scene, which moves the
// tracks and fires their events. Expected values follow from the frame count at 1/60 s, so
// changing a key time in the skeleton text means recalculating the frame counts.
constexpr float kFrame = 1.0f / 60.0f;

// A logo on a child bone: "in" slides it from x = 10 back to its place in 0.5 s and fades it
// in; "idle" bobs it for 0.25 s per loop; "hold" moves it to x = 10 and keeps it there.
constexpr const char* kLogo = R"({
  "bones": [ { "name": "root" },
             { "name": "logo", "parent": "root", "x": 1, "rotation": 90 } ],
  "slots": [ { "name": "logo", "bone": "logo", "sprite": "ui/logo", "width": 4, "height": 2 },
             { "name": "shine", "bone": "logo" } ],
  "animations": {
    "in":   { "bones": { "logo": { "translate": [ { "time": 0, "x": 10, "y": 0 }, { "time": 0.5, "x": 0, "y": 0 } ] } },
              "slots": { "logo": { "color": [ { "time": 0, "color": "#ffffff00" }, { "time": 0.5, "color": "#ffffffff" } ] } } },
    "idle": { "duration": 0.25,
              "bones": { "logo": { "translate": [ { "time": 0, "x": 0, "y": 0 }, { "time": 0.125, "x": 0, "y": 1, "curve": "in-out-sine" } ] } } },
    "hold": { "bones": { "logo": { "translate": [ { "time": 0, "x": 10, "y": 0 } ] } } }
  }
})";

// The stream is a temporary that closes at the end of the statement, so the whole file is on disk
// before a load. Binary mode keeps the text byte for byte.
void WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// Expected error lines are captured and kept off the console.
struct QuietLog {
  // The old echo mode is stored before silencing, and the destructor restores it even when a fatal
  // assertion leaves the test early.
  QuietLog() : saved(Log::GetEcho()) { Log::SetEcho(Log::Echo::Silent); }
  ~QuietLog() { Log::SetEcho(saved); }
  Log::Echo saved;
  LogCapture lines;
};

// Members are destroyed in reverse order, so the scene goes before the directory its content was
// loaded from.
struct Fixture {
  test::TempDir dir;
  Scene scene;
  Fixture() {
    WriteFile(dir / "anim/Logo.json", kLogo);
    scene.GetOrAddSystem<SkeletonLibrary>().contentRoot = dir.path();
  }
  // Setting the asset between creation and FinishConstruction matters, because waking the
  // component is what loads the skeleton. Each call makes a separate object, so several components
  // can share one asset.
  SkeletonAnimation& Make(const std::string& asset = "Anim/Logo") {
    GameObject& go = scene.CreateObjectUnderConstruction("Logo");
    auto& anim = go.AddComponent<SkeletonAnimation>();
    anim.skeletonDataAsset = asset;
    scene.FinishConstruction(go);  // wakes it with its fields set, as a template would
    return anim;
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) scene.Frame(kFrame);
  }
};

// Index 1 is "logo", the second bone listed in kLogo. Its x is the setup value 1 plus the
// translate key, so "hold" gives 11 and a finished "in" gives 1. The skeleton must have loaded.
float LogoX(const SkeletonAnimation& anim) { return anim.skeleton()->bonePoses()[1].position.x; }

// The number of completions expected after so many frames of 1/60 s.
struct CompletionCase {
  const char* animation;
  bool loop;
  int frames;
  int completions;
};

class SkeletonCompletionTest : public ::testing::TestWithParam<CompletionCase> {};

// The handler is subscribed before the animation is set, so no event can be missed. The last check
// compares entry pointers: looping keeps the same entry rather than making one per pass, and a
// finished single play stays current.
TEST_P(SkeletonCompletionTest, CompleteFiresOncePerPlayOrPerLoop) {
  const CompletionCase& c = GetParam();
  Fixture f;
  SkeletonAnimation& anim = f.Make();
  std::vector<std::string> completed;
  anim.state().Complete.Subscribe([&](TrackEntry& e) { completed.push_back(e.animationName); });
  TrackEntryPtr entry = anim.state().SetAnimation(0, c.animation, c.loop);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->animationName, c.animation);
  f.Run(c.frames);
  EXPECT_EQ(static_cast<int>(completed.size()), c.completions);
  for (const std::string& name : completed) EXPECT_EQ(name, c.animation);
  EXPECT_EQ(anim.state().GetCurrent(0), entry);  // a finished non-looping entry holds its end
}

// Whole loops are counted: 70 frames are 1.17 s, which holds 4 loops of 0.25 s or 2 of 0.5 s. The
// frame counts stay away from loop boundaries, so rounding cannot change a result.
INSTANTIATE_TEST_SUITE_P(Plays, SkeletonCompletionTest,
                         ::testing::Values(CompletionCase{"in", false, 20, 0},     // 0.33 s of 0.5
                                           CompletionCase{"in", false, 180, 1},    // 3 s: still once
                                           CompletionCase{"idle", true, 70, 4},    // 1.17 s of 0.25 loops
                                           CompletionCase{"in", true, 70, 2},      // 1.17 s of 0.5 loops
                                           CompletionCase{"idle", false, 70, 1}));

// The main menu's logo: "in" once, then on its completion "idle" looping, the handler
// unsubscribing itself from inside the event.
TEST(SkeletonAnimationTest, HandlerMaySetTheNextAnimationAndUnsubscribeItself) {
  Fixture f;
  SkeletonAnimation& anim = f.Make();
  int calls = 0;
  // Lives outside the lambda and is captured by reference, because Subscribe returns the id only
  // after the handler has been built. A copy taken then would not hold the new id.
  SubscriptionId id = 0;
  auto setup = [&] {
    // On the second setup "idle" is still looping; a mix of zero asks for a cut instead of a fade.
    anim.state().SetEmptyAnimation(0, 0.0f);
    anim.state().SetAnimation(0, "in", false);
    id = anim.state().Complete.Subscribe([&](TrackEntry& e) {
      ++calls;
      if (e.animationName != "in") return;
      anim.state().SetAnimation(0, "idle", true);
      // Comes last, so the handler uses none of its captures once it has been removed.
      anim.state().Complete.Unsubscribe(id);
    });
  };
  setup();
  f.Run(120);
  // 120 frames are 2 s: "in" completes at 0.5 s and "idle" then loops several times. A count still
  // at 1 shows that the handler really was gone for those loops.
  EXPECT_EQ(calls, 1);
  ASSERT_NE(anim.state().GetCurrent(0), nullptr);
  EXPECT_EQ(anim.state().GetCurrent(0)->animationName, "idle");
  EXPECT_TRUE(anim.state().GetCurrent(0)->loop);
  EXPECT_EQ(anim.state().Complete.count(), 0u);

  setup();  // back to the menu: the logo starts from "in" again
  EXPECT_EQ(anim.state().GetCurrent(0)->animationName, "in");
  f.Run(120);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(anim.state().GetCurrent(0)->animationName, "idle");
}

// Unsubscribe reports whether it removed something, so the second call with the same id returns
// false. 20 frames are 0.33 s and contain a single 0.25 s loop, hence one call to the handler that
// was kept.
TEST(SkeletonAnimationTest, UnsubscribedHandlersAreNotCalled) {
  Fixture f;
  SkeletonAnimation& anim = f.Make();
  int kept = 0;
  int dropped = 0;
  anim.state().Complete.Subscribe([&](TrackEntry&) { ++kept; });
  SubscriptionId id = anim.state().Complete.Subscribe([&](TrackEntry&) { ++dropped; });
  EXPECT_TRUE(anim.state().Complete.Unsubscribe(id));
  EXPECT_FALSE(anim.state().Complete.Unsubscribe(id));
  anim.state().SetAnimation(0, "idle", true);
  f.Run(20);
  EXPECT_EQ(kept, 1);
  EXPECT_EQ(dropped, 0);
}

// Passing an owner ties the subscription to that object's life. The loop ending at 0.5 s falls in
// the second run of 20 frames, after the listener is destroyed, so it must not be counted, and the
// subscription itself must be gone.
TEST(SkeletonAnimationTest, HandlerOfADestroyedOwnerIsDropped) {
  Fixture f;
  SkeletonAnimation& anim = f.Make();
  GameObject& listener = f.scene.CreateObject("Listener");
  int calls = 0;
  anim.state().Complete.Subscribe([&](TrackEntry&) { ++calls; }, &listener);
  anim.state().SetAnimation(0, "idle", true);
  f.Run(20);
  EXPECT_EQ(calls, 1);
  f.scene.DestroyImmediate(listener);
  f.Run(20);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(anim.state().Complete.count(), 0u);
}

TEST(SkeletonAnimationTest, EmptyAnimationFadesBackToTheSetupPoseThenFreesTheTrack) {
  Fixture f;
  SkeletonAnimation& anim = f.Make();
  std::vector<std::string> ended;
  anim.state().End.Subscribe([&](TrackEntry& e) { ended.push_back(e.animationName); });
  anim.state().SetAnimation(0, "hold", false);
  f.Run(2);
  EXPECT_NEAR(LogoX(anim), 11.0f, 1e-4f);  // setup x 1 + key 10

  anim.state().SetEmptyAnimation(0, 0.5f);
  f.Run(15);  // half the fade
  EXPECT_NEAR(LogoX(anim), 6.0f, 0.4f);
  EXPECT_TRUE(ended.empty());
  f.Run(16);
  EXPECT_NEAR(LogoX(anim), 1.0f, 1e-4f);
  EXPECT_EQ(anim.state().GetCurrent(0), nullptr);
  EXPECT_EQ(ended, (std::vector<std::string>{"hold", "<empty>"}));
}

// The mix time is set after SetAnimation has returned but before the next frame, and must still
// apply. At 0.25 s "in" has slid half-way to 6 while "hold" stays at 11, and equal weights give
// 8.5. "in" itself gets no End event, since it remains the current entry.
TEST(SkeletonAnimationTest, MixDurationSetOnTheReturnedEntryCrossFades) {
  Fixture f;
  SkeletonAnimation& anim = f.Make();
  std::vector<std::string> ended;
  anim.state().End.Subscribe([&](TrackEntry& e) { ended.push_back(e.animationName); });
  anim.state().SetAnimation(0, "hold", false);
  f.Run(2);
  anim.state().SetAnimation(0, "in", false)->mixDuration = 0.5f;
  f.Run(15);  // 0.25 s: "hold" at 11 and "in" at 6, half-way blended
  EXPECT_NEAR(LogoX(anim), 8.5f, 0.4f);
  EXPECT_TRUE(ended.empty());
  f.Run(16);
  EXPECT_NEAR(LogoX(anim), 1.0f, 0.05f);
  EXPECT_EQ(ended, (std::vector<std::string>{"hold"}));
}

// With no mix a single frame is enough to bring the bone back to its setup x of 1 and free the
// track.
TEST(SkeletonAnimationTest, EmptyAnimationWithoutMixClearsAtOnce) {
  Fixture f;
  SkeletonAnimation& anim = f.Make();
  anim.state().SetAnimation(0, "hold", false);
  f.Run(2);
  anim.state().SetEmptyAnimation(0, 0.0f);
  f.Run(1);
  EXPECT_NEAR(LogoX(anim), 1.0f, 1e-4f);
  EXPECT_EQ(anim.state().GetCurrent(0), nullptr);
}

// A delay of 0 makes "idle" start when "in" completes at 0.5 s, between the checks at 0.4 s and
// 0.6 s. The old entry's End comes after the new one's Start, so handlers must not expect the
// reverse. Only about 0.1 s of "idle" has played, too little for a completion of its own.
TEST(SkeletonAnimationTest, QueuedAnimationStartsWhenThePreviousEnds) {
  Fixture f;
  SkeletonAnimation& anim = f.Make();
  std::vector<std::string> events;
  anim.state().Start.Subscribe([&](TrackEntry& e) { events.push_back("start " + e.animationName); });
  anim.state().Complete.Subscribe([&](TrackEntry& e) { events.push_back("complete " + e.animationName); });
  anim.state().End.Subscribe([&](TrackEntry& e) { events.push_back("end " + e.animationName); });
  anim.state().SetAnimation(0, "in", false);
  anim.state().AddAnimation(0, "idle", true, 0.0f);
  f.Run(24);  // 0.4 s
  EXPECT_EQ(anim.state().GetCurrent(0)->animationName, "in");
  f.Run(12);  // 0.6 s
  EXPECT_EQ(anim.state().GetCurrent(0)->animationName, "idle");
  EXPECT_EQ(events, (std::vector<std::string>{"start in", "complete in", "start idle", "end in"}));
}

TEST(SkeletonAnimationTest, SlotsAreDrawnOnTheirBonesInWorldSpace) {
  Fixture f;
  SkeletonAnimation& anim = f.Make();
  anim.transform().SetPosition({5.0f, 2.0f, 0.0f});
  anim.state().SetAnimation(0, "in", false);
  f.Run(1);
  std::vector<SlotDraw> draws = anim.DrawList();
  ASSERT_EQ(draws.size(), 1u);  // "shine" has no sprite
  EXPECT_EQ(draws[0].sprite, "ui/logo");
  EXPECT_EQ(draws[0].size, Vec2(4.0f, 2.0f));
  EXPECT_LT(draws[0].color.a, 0.1f);  // fading in
  // The bone is rotated 90 degrees; its origin sits at the object plus its slid-in offset.
  Vec2 origin = draws[0].world.translation();
  EXPECT_NEAR(origin.y, 2.0f, 1e-4f);
  EXPECT_GT(origin.x, 5.0f + 1.0f);
  EXPECT_NEAR(draws[0].world.rotation(), 90.0f, 1e-3f);
  // Subtracting the origin leaves only the direction of the slot's local x axis; turned by 90
  // degrees, (1, 0) becomes (0, 1).
  Vec2 alongX = draws[0].world.Apply({1.0f, 0.0f}) - origin;
  EXPECT_NEAR(alongX.x, 0.0f, 1e-4f);
  EXPECT_NEAR(alongX.y, 1.0f, 1e-4f);
  // Now 41 frames, 0.68 s, so "in" has finished: full alpha, and x is the object's 5 plus the
  // bone's setup offset of 1.
  f.Run(40);
  EXPECT_NEAR(anim.DrawList()[0].color.a, 1.0f, 1e-4f);
  EXPECT_NEAR(anim.DrawList()[0].world.translation().x, 6.0f, 1e-4f);
}

// A wrong name on a valid skeleton gives null and one error, and leaves the track empty. Callers
// that use the returned entry directly depend on the name existing.
TEST(SkeletonAnimationTest, UnknownAnimationIsReportedAndIgnored) {
  Fixture f;
  SkeletonAnimation& anim = f.Make();
  QuietLog log;
  EXPECT_EQ(anim.state().SetAnimation(0, "outro", false), nullptr);
  EXPECT_EQ(log.lines.CountLevel(LogLevel::Error), 1);
  EXPECT_TRUE(log.lines.Contains("outro"));
  EXPECT_EQ(anim.state().GetCurrent(0), nullptr);
}

// One unusable skeleton file; name also becomes the gtest suffix, so it must be unique and
// alphanumeric.
struct BadFileCase {
  const char* name;
  const char* contents;  // null: no file at all
  const char* fragment;  // expected in the error line besides the file name
};

class SkeletonBadFileTest : public ::testing::TestWithParam<BadFileCase> {};

// Two components share the broken asset, yet only one error may be logged in total. Both must stay
// usable as empty components: not valid, nothing to draw, and null from SetAnimation.
TEST_P(SkeletonBadFileTest, OneErrorNamingTheFileAndAnEmptyComponent) {
  const BadFileCase& c = GetParam();
  Fixture f;
  if (c.contents != nullptr) WriteFile(f.dir / "anim/Broken.json", c.contents);
  // Must exist before Make, because the load, and with it the error, happens while the component
  // is being woken.
  QuietLog log;
  SkeletonAnimation& a = f.Make("Anim/Broken");
  SkeletonAnimation& b = f.Make("Anim/Broken");  // the second load is served from the cache
  f.Run(3);
  // Fatal, because a message below reads Lines()[0], which needs a captured line.
  ASSERT_EQ(log.lines.CountLevel(LogLevel::Error), 1);
  EXPECT_TRUE(log.lines.Contains("Broken.json"));
  EXPECT_TRUE(log.lines.Contains(c.fragment)) << log.lines.Lines()[0].text;
  for (SkeletonAnimation* anim : {&a, &b}) {
    EXPECT_FALSE(anim->isValid());
    EXPECT_EQ(anim->state().SetAnimation(0, "in", false), nullptr);
    EXPECT_TRUE(anim->DrawList().empty());
  }
  // Counted again after the loop: SetAnimation on a component without a skeleton stays silent,
  // unlike an unknown name on a loaded one.
  EXPECT_EQ(log.lines.CountLevel(LogLevel::Error), 1);
}

// Each fragment ties the error to its cause, so a file rejected for another reason fails the test.
// For example, the keys at 1 and then 0.5 must be refused for not ascending, and parent 'b'
// because no bone of that name is listed.
INSTANTIATE_TEST_SUITE_P(Files, SkeletonBadFileTest,
                         ::testing::Values(BadFileCase{"Missing", nullptr, "cannot open"},
                                           BadFileCase{"NotJson", "{ bones: ", "not valid JSON"},
                                           BadFileCase{"NoBones", R"({ "bones": [] })", "'bones'"},
                                           BadFileCase{"UnknownParent",
                                                       R"({ "bones": [ { "name": "a", "parent": "b" } ] })",
                                                       "parent 'b'"},
                                           BadFileCase{"BadCurve",
                                                       R"({ "bones": [ { "name": "a" } ], "animations": { "x": { "bones": { "a": { "rotate": [ { "time": 0, "angle": 1, "curve": "wobbly" } ] } } } } })",
                                                       "wobbly"},
                                           BadFileCase{"KeysOutOfOrder",
                                                       R"({ "bones": [ { "name": "a" } ], "animations": { "x": { "bones": { "a": { "rotate": [ { "time": 1, "angle": 1 }, { "time": 0.5, "angle": 2 } ] } } } } })",
                                                       "ascending"}),
                         [](const ::testing::TestParamInfo<BadFileCase>& info) { return info.param.name; });

}  // namespace
}  // namespace vt
