// A real scene for the rope linking tests: the game's types registered, the rope fixture levels
// of tests/fixtures loaded through a real template library, a game controller with the trap-hit
// effect, and the single pointer driven in world coordinates. The pointer goes in the way the
// app feeds it (PointerFeed): each sample both to Input and to the UI's EventSystem, in screen
// pixels of the main camera.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/game_controller.h"
#include "app/game_types.h"
#include "game/level.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/content/template_library.h"
#include "platform/content/template_system.h"
#include "platform/content/type_registry.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/engine_types.h"
#include "platform/input/input.h"
#include "platform/physics3d/collider.h"
#include "platform/physics3d/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/render/renderer.h"
#include "platform/rope/rope.h"
#include "platform/ui/event_system.h"
#include "linking/linked_point.h"
#include "linking/rope_controller.h"

namespace vantrel::rope_test {

constexpr float kFrame = 1.0f / 60.0f;
// World units the pointer moves per frame while dragging (a brisk but ordinary drag).
constexpr float kDragStep = 0.25f;

class RopeScene {
 public:
  RopeScene() {
    vt::RegisterEngineTypes(registry);
    RegisterGameTypes(registry);
    scene.GetOrAddSystem<vt::TemplateSystem>().Attach(&library);
    // The fixtures' highlight material lives beside them.
    vt::RenderSystem::Of(scene).materials().SetContentRoot(VANTREL_TEST_FIXTURES);

    vt::GameObject& effectObject = scene.CreateObject("EffectTrap");
    effectObject.SetActive(false);
    effect = &effectObject.AddComponent<vt::SkeletonAnimation>();
    effect->skeletonDataAsset = "Anim/TrapEffect";

    vt::GameObject& controllerObject = scene.CreateObject("GameController");
    controllerObject.SetActive(false);
    controller = &controllerObject.AddComponent<GameController>();
    controller->effectTrap = effect;
    controllerObject.SetActive(true);
  }

  // Instantiates tests/fixtures/levels/<name>.json as the current level and runs its first
  // frame. False (with the loader's error line) when the template is bad.
  bool Load(const std::string& name) {
    levelObject = library.Instantiate(scene, "Levels/" + name);
    if (levelObject == nullptr) return false;
    level = levelObject->GetComponent<Level>();
    if (level == nullptr) return false;
    controller->currentLevel = level;
    controller->currentState = GameController::State::Play;
    rope = level->ropeController.Get();
    if (rope == nullptr || !rope->ropeInit) return false;
    Frames(1);
    return true;
  }

  // ---- the level's objects ----
  // The level's object named `name`, wherever it is in the level now (points get re-parented).
  vt::GameObject* Object(const std::string& name) const { return FindNamed(levelObject->transform(), name); }
  LinkedPoint* Point(const std::string& name) const {
    vt::GameObject* o = Object(name);
    return o != nullptr ? o->GetComponent<LinkedPoint>() : nullptr;
  }
  vt::Rope& ropeComponent() const { return *rope->ropeInit; }
  vt::GameObject& ropeObject() const { return rope->ropeInit->gameObject(); }
  vt::GameObject& front() const { return *rope->frontEndInit; }
  vt::GameObject& back() const { return *rope->backEndInit; }
  static vt::Rigidbody& Body(vt::GameObject& end) { return *end.GetComponent<vt::Rigidbody>(); }
  static vt::Collider& Shape(vt::GameObject& end) { return *end.GetComponent<vt::Collider>(); }
  static const vt::Material* MaterialOf(const vt::GameObject& o) {
    const vt::Renderer* r = o.GetComponent<vt::Renderer>();
    return r != nullptr ? r->material.get() : nullptr;
  }
  vt::Vec2 Where(const std::string& name) const { return Object(name)->transform().position().xy(); }

  // ---- time ----
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene.Frame(kFrame);
  }
  void Seconds(double s) { Frames(static_cast<int>(std::lround(s / kFrame))); }
  double now() const { return scene.time().time; }

  // ---- the pointer (world coordinates) ----
  vt::Vec2 ScreenOf(vt::Vec2 world) const {
    const vt::Camera* camera = vt::Camera::Main(scene);
    return camera->WorldToScreenPoint({world, 0.0f}).xy();
  }
  // One pointer sample, applied in the next frame (which this runs).
  void Pointer(vt::Vec2 world, bool down) {
    const vt::Vec2 screen = ScreenOf(world);
    vt::PointerEvent e;
    e.position = screen;
    e.pressed = down && !down_;
    e.released = !down && down_;
    e.held = down;
    down_ = down;
    pointer_ = world;
    scene.GetOrAddSystem<vt::Input>().PushPointer(screen, down);
    vt::EventSystem::Of(scene).Feed(e);
    Frames(1);
  }
  void Press(vt::Vec2 world) { Pointer(world, true); }
  // Held, moving in a straight line to `world`, one sample per frame of at most kDragStep.
  void DragTo(vt::Vec2 world) {
    const vt::Vec2 from = pointer_;
    const int steps = std::max(1, static_cast<int>(std::ceil(vt::Vec2::Distance(from, world) / kDragStep)));
    for (int i = 1; i <= steps; ++i) Pointer(vt::Vec2::Lerp(from, world, static_cast<float>(i) / static_cast<float>(steps)), true);
  }
  void DragThrough(const std::vector<vt::Vec2>& path) {
    for (vt::Vec2 p : path) DragTo(p);
  }
  void Release() { Pointer(pointer_, false); }

  // Presses on `from`, drags through `path` and onto `to`, and waits for the 0.1 s snap.
  void Link(const std::string& from, const std::vector<vt::Vec2>& path, const std::string& to) {
    Press(Where(from));
    DragThrough(path);
    DragTo(Where(to));
    Release();
    for (int i = 0; i < 30 && !rope->isCheckedRope; ++i) Frames(1);
  }

  vt::TypeRegistry registry;
  vt::TemplateLibrary library{VANTREL_TEST_FIXTURES, registry};
  vt::Scene scene;  // after what it uses, so it is destroyed first

  vt::SkeletonAnimation* effect = nullptr;
  GameController* controller = nullptr;
  vt::GameObject* levelObject = nullptr;
  Level* level = nullptr;
  RopeController* rope = nullptr;

 private:
  static vt::GameObject* FindNamed(vt::Transform& t, const std::string& name) {
    if (t.gameObject().name() == name) return &t.gameObject();
    for (vt::Transform* child : t.children()) {
      if (vt::GameObject* found = FindNamed(*child, name)) return found;
    }
    return nullptr;
  }

  bool down_ = false;
  vt::Vec2 pointer_{};
};

}  // namespace vantrel::rope_test
