// Lifecycle order, first-frame timing, activation rules and destruction of scene objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace vt {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Records every callback it receives into a shared journal as "name:Callback".
class Recorder : public Component {
 public:
  Recorder(std::vector<std::string>* journal, std::string tagName) : journal_(journal), tag_(std::move(tagName)) {}
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* what) { journal_->push_back(tag_ + ":" + what); }
  std::vector<std::string>* journal_;
  std::string tag_;
};

TEST(LifecycleTest, AwakeAndEnableRunInsideAddStartWaitsForNextFrame) {
  std::vector<std::string> j;  // outlives the scene: callbacks write to it on teardown
  Scene scene;
  GameObject& go = scene.CreateObject("A");
  go.AddComponent<Recorder>(&j, "a");
  EXPECT_EQ(j, (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
  j.clear();
  scene.Frame(kFrame);
  // Physics runs before Starts, and a component only updates once it has started.
  ASSERT_GE(j.size(), 3u);
  EXPECT_EQ(j[0], "a:Start");
  EXPECT_EQ(j[1], "a:Update");
  EXPECT_EQ(j[2], "a:LateUpdate");
  j.clear();
  scene.Frame(0.02f);
  EXPECT_EQ(j, (std::vector<std::string>{"a:FixedUpdate", "a:Update", "a:LateUpdate"}));
}

TEST(LifecycleTest, InactiveObjectDefersAwakeUntilFirstActivation) {
  std::vector<std::string> j;  // outlives the scene: callbacks write to it on teardown
  Scene scene;
  GameObject& parent = scene.CreateObject("P");
  parent.SetActive(false);
  GameObject& child = scene.CreateObject("C", &parent.transform());
  child.AddComponent<Recorder>(&j, "c");
  EXPECT_TRUE(j.empty());
  EXPECT_FALSE(child.activeInHierarchy());
  scene.Frame(kFrame);
  EXPECT_TRUE(j.empty());
  parent.SetActive(true);
  EXPECT_EQ(j, (std::vector<std::string>{"c:Awake", "c:OnEnable"}));
  parent.SetActive(false);
  parent.SetActive(true);
  EXPECT_EQ(j, (std::vector<std::string>{"c:Awake", "c:OnEnable", "c:OnDisable", "c:OnEnable"}));
  j.clear();
  scene.Frame(kFrame);
  EXPECT_EQ(j.front(), "c:Start");  // Start once, even after two enables
}

TEST(LifecycleTest, ConstructionRunsAwakeAndEnableInTreeOrderAfterTheWholeTreeExists) {
  std::vector<std::string> j;  // outlives the scene: callbacks write to it on teardown
  Scene scene;
  GameObject& root = scene.CreateObjectUnderConstruction("Root");
  GameObject& a = scene.CreateObjectUnderConstruction("A", &root.transform());
  GameObject& b = scene.CreateObjectUnderConstruction("B", &root.transform());
  GameObject& a1 = scene.CreateObjectUnderConstruction("A1", &a.transform());
  b.AddComponent<Recorder>(&j, "b");
  a1.AddComponent<Recorder>(&j, "a1");
  root.AddComponent<Recorder>(&j, "root");
  a.AddComponent<Recorder>(&j, "a");
  EXPECT_TRUE(j.empty());
  scene.FinishConstruction(root);
  EXPECT_EQ(j, (std::vector<std::string>{"root:Awake", "root:OnEnable", "a:Awake", "a:OnEnable", "a1:Awake",
                                         "a1:OnEnable", "b:Awake", "b:OnEnable"}));
}

TEST(LifecycleTest, DeferredDestroyTakesEffectAtFrameEndAndImmediateAtOnce) {
  std::vector<std::string> j;  // outlives the scene: callbacks write to it on teardown
  Scene scene;
  GameObject& a = scene.CreateObject("A");
  Recorder& ra = a.AddComponent<Recorder>(&j, "a");
  GameObject& child = scene.CreateObject("Child", &a.transform());
  child.AddComponent<Recorder>(&j, "child");
  Ref<GameObject> refA(a);
  Ref<Recorder> refRa(ra);
  Ref<GameObject> refChild(child);
  scene.Frame(kFrame);
  j.clear();

  scene.Destroy(a);
  EXPECT_TRUE(refA.IsValid());  // still there until the end of the frame
  scene.Frame(kFrame);
  EXPECT_FALSE(refA.IsValid());
  EXPECT_FALSE(refRa.IsValid());
  EXPECT_FALSE(refChild.IsValid());  // children go with their parent
  EXPECT_NE(std::find(j.begin(), j.end(), "a:OnDestroy"), j.end());
  EXPECT_NE(std::find(j.begin(), j.end(), "child:OnDestroy"), j.end());
  // The frame's Update still ran before the destroy took effect.
  EXPECT_NE(std::find(j.begin(), j.end(), "a:Update"), j.end());

  GameObject& b = scene.CreateObject("B");
  Ref<GameObject> refB(b);
  scene.DestroyImmediate(b);
  EXPECT_FALSE(refB.IsValid());
  EXPECT_EQ(scene.objectCount(), 0u);
}

TEST(LifecycleTest, NeverAwokenComponentsGetNoDestroyCallback) {
  std::vector<std::string> j;  // outlives the scene: callbacks write to it on teardown
  Scene scene;
  GameObject& a = scene.CreateObject("A");
  a.SetActive(false);
  a.AddComponent<Recorder>(&j, "a");
  scene.DestroyImmediate(a);
  EXPECT_TRUE(j.empty());
}

TEST(LifecycleTest, DisabledComponentGetsNoFrameCallbacks) {
  std::vector<std::string> j;  // outlives the scene: callbacks write to it on teardown
  Scene scene;
  GameObject& a = scene.CreateObject("A");
  Recorder& r = a.AddComponent<Recorder>(&j, "a");
  scene.Frame(kFrame);
  r.SetEnabled(false);
  j.clear();
  scene.Frame(kFrame);
  EXPECT_TRUE(j.empty());
  r.SetEnabled(true);
  EXPECT_EQ(j, (std::vector<std::string>{"a:OnEnable"}));
}

// Deactivates a sibling object from its own OnEnable, a common game pattern.
class DeactivateOther : public Component {
 public:
  GameObject* other = nullptr;
  void OnEnable() override {
    if (other) other->SetActive(false);
  }
};

TEST(LifecycleTest, ActivationChangedFromACallbackLeavesConsistentState) {
  std::vector<std::string> j;  // outlives the scene: callbacks write to it on teardown
  Scene scene;
  GameObject& root = scene.CreateObjectUnderConstruction("Root");
  GameObject& first = scene.CreateObjectUnderConstruction("First", &root.transform());
  GameObject& second = scene.CreateObjectUnderConstruction("Second", &root.transform());
  second.AddComponent<Recorder>(&j, "second");
  first.AddComponent<DeactivateOther>().other = &second;
  scene.FinishConstruction(root);
  EXPECT_FALSE(second.activeSelf());
  EXPECT_FALSE(second.activeInHierarchy());
  EXPECT_TRUE(j.empty());  // never activated, so never awoken
}

TEST(LifecycleTest, ReparentingKeepsWorldPoseAndFollowsActivation) {
  std::vector<std::string> j;
  Scene scene;
  GameObject& parent = scene.CreateObject("P");
  parent.transform().SetLocalPosition({10, 5, 0});
  parent.transform().SetLocalRotation(Quat::Euler(0, 0, 90));
  parent.transform().SetLocalScale({2, 2, 1});
  GameObject& child = scene.CreateObject("C");
  child.transform().SetPosition({11, 5, 0});
  ASSERT_TRUE(child.transform().SetParent(&parent.transform()));
  Vec3 p = child.transform().position();
  EXPECT_NEAR(p.x, 11.0f, 1e-4f);
  EXPECT_NEAR(p.y, 5.0f, 1e-4f);
  Vec3 local = child.transform().localPosition();
  EXPECT_NEAR(local.x, 0.0f, 1e-4f);  // (1,0) world offset = (0,-0.5) after 90° and scale 2
  EXPECT_NEAR(local.y, -0.5f, 1e-4f);
  EXPECT_EQ(scene.roots().size(), 1u);

  child.AddComponent<Recorder>(&j, "c");
  parent.SetActive(false);
  EXPECT_FALSE(child.activeInHierarchy());
  child.transform().SetParent(nullptr);
  EXPECT_TRUE(child.activeInHierarchy());
  EXPECT_EQ(j.back(), "c:OnEnable");

  // A cycle is refused.
  LogCapture log;
  child.transform().SetParent(&parent.transform());
  EXPECT_FALSE(parent.transform().SetParent(&child.transform()));
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
}

class Marker : public Component {};

TEST(LifecycleTest, FindByPathAndLookupsSkipInactiveUnlessAsked) {
  Scene scene;
  GameObject& canvas = scene.CreateObject("Canvas");
  GameObject& menu = scene.CreateObject("Menu", &canvas.transform());
  GameObject& play = scene.CreateObject("Play", &menu.transform());
  Marker& marker = play.AddComponent<Marker>();
  EXPECT_EQ(scene.Find("Canvas/Menu/Play"), &play);
  EXPECT_EQ(scene.Find("Canvas/Nope"), nullptr);
  EXPECT_EQ(play.transform().Path(), "Canvas/Menu/Play");
  EXPECT_EQ(canvas.GetComponentInChildren<Marker>(), &marker);
  EXPECT_EQ(play.GetComponentInParent<Transform>(), &play.transform());
  menu.SetActive(false);
  EXPECT_EQ(canvas.GetComponentInChildren<Marker>(), nullptr);
  EXPECT_EQ(canvas.GetComponentInChildren<Marker>(true), &marker);
  EXPECT_EQ(scene.FindObjectsOfType<Marker>().size(), 0u);
  EXPECT_EQ(scene.FindObjectsOfType<Marker>(true).size(), 1u);
}

}  // namespace
}  // namespace vt
