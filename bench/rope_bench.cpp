// Rope cost: one rope step against the number of wrap points (0, 4, 16), and one physics step of
// a typical level (walls, pegs, a few bodies resting on the floor, trigger zones) with its rope
// wrapped 0, 4 and 16 times.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics3d/collider.h"
#include "platform/physics3d/physics3d_world.h"
#include "platform/physics3d/rigidbody.h"
#include "platform/rope/rope.h"
#include "platform/rope/rope_system.h"

namespace {

using namespace vt;

constexpr float kStep = 0.02f;

struct Level {
  Scene scene;
  GameObject* front = nullptr;
  GameObject* back = nullptr;
  Rope* rope = nullptr;

  GameObject& Box(const std::string& name, Vec2 at, Vec2 size) {
    GameObject& go = scene.CreateObject(name);
    go.transform().SetPosition({at, 0.0f});
    go.AddComponent<BoxCollider>().size = {size.x, size.y, 1.0f};
    return go;
  }

  GameObject& End(const std::string& name, Vec2 at) {
    GameObject& end = scene.CreateObject(name);
    end.transform().SetPosition({at, 0.0f});
    auto& ball = end.AddComponent<SphereCollider>();
    ball.radius = 0.1f;
    ball.isTrigger = true;
    end.AddComponent<Rigidbody>().isKinematic = true;
    return end;
  }

  // A row of 0.2-unit pegs at x = 1 .. 20 (y = 0) and a rope whose front end is below the row's
  // start; furnished adds the rest of a level around them.
  explicit Level(bool furnished) {
    for (int i = 1; i <= 20; ++i) Box("peg" + std::to_string(i), {static_cast<float>(i), 0.0f}, {0.2f, 0.2f});
    if (furnished) {
      Box("floor", {10, -6}, {30, 1});
      Box("wallLeft", {-5, 0}, {1, 14});
      Box("wallRight", {25, 0}, {1, 14});
      for (int i = 0; i < 6; ++i) Box("ledge" + std::to_string(i), {static_cast<float>(i) * 4.0f, 4.0f}, {2.0f, 0.3f});
      for (int i = 0; i < 5; ++i) {
        GameObject& crate = Box("crate" + std::to_string(i), {static_cast<float>(i) * 3.0f + 2.0f, -5.2f}, {0.6f, 0.6f});
        crate.AddComponent<Rigidbody>().constraints =
            RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationY;
      }
      for (int i = 0; i < 4; ++i) {
        GameObject& zone = Box("zone" + std::to_string(i), {static_cast<float>(i) * 6.0f, -4.5f}, {2.0f, 2.0f});
        zone.GetComponent<BoxCollider>()->isTrigger = true;
      }
    }
    front = &End("front", {0.0f, -1.0f});
    back = &End("back", {0.0f, -1.0f});
    GameObject& ropeObject = scene.CreateObject("rope");
    ropeObject.SetActive(false);
    rope = &ropeObject.AddComponent<Rope>();
    rope->frontEnd = front;
    rope->backEnd = back;
    ropeObject.SetActive(true);
    for (int i = 0; i < 100; ++i) scene.Frame(kStep);  // let the crates settle
  }

  void MoveBack(Vec2 to) {
    back->transform().SetPosition({to, 0.0f});
    scene.Frame(kStep);
  }

  // Weaves the back end over and under the pegs until the rope has `wraps` wrap points.
  void Wrap(int wraps) {
    float x = 0.5f;
    bool up = true;
    MoveBack({x, -1.0f});
    while (rope->wrapCount() < wraps && x < 20.0f) {
      float y = up ? 1.0f : -1.0f;
      for (int k = 1; k <= 4 && rope->wrapCount() < wraps; ++k) MoveBack({x, Lerp(-y, y, k / 4.0f)});
      for (int k = 1; k <= 4 && rope->wrapCount() < wraps; ++k) MoveBack({x + k / 4.0f, y});
      x += 1.0f;
      up = !up;
    }
  }
};

// One rope step (the sweep, the pieces and the tension) with the back end trembling slightly.
void BM_RopeStep(benchmark::State& state) {
  Level level(false);
  level.Wrap(static_cast<int>(state.range(0)));
  Vec2 at = level.back->transform().position().xy();
  RopeSystem& ropes = *level.scene.GetSystem<RopeSystem>();
  float wiggle = 0.0005f;
  for (auto _ : state) {
    wiggle = -wiggle;
    level.back->transform().SetPosition({at.x + wiggle, at.y, 0.0f});
    ropes.OnPhysicsStep(kStep);
  }
  state.counters["wraps"] = static_cast<double>(level.rope->wrapCount());
  state.counters["colliders"] = static_cast<double>(Physics3DWorld::Of(level.scene).colliderCount());
}
BENCHMARK(BM_RopeStep)->Arg(0)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

// One physics step of a furnished level (3D world, rope, contacts) through the frame loop.
void BM_LevelPhysicsStep(benchmark::State& state) {
  Level level(true);
  level.Wrap(static_cast<int>(state.range(0)));
  Vec2 at = level.back->transform().position().xy();
  float wiggle = 0.0005f;
  for (auto _ : state) {
    wiggle = -wiggle;
    level.back->transform().SetPosition({at.x + wiggle, at.y, 0.0f});
    level.scene.Frame(kStep);
  }
  state.counters["wraps"] = static_cast<double>(level.rope->wrapCount());
  state.counters["colliders"] = static_cast<double>(Physics3DWorld::Of(level.scene).colliderCount());
  state.counters["bodies"] = static_cast<double>(Physics3DWorld::Of(level.scene).bodyCount());
}
BENCHMARK(BM_LevelPhysicsStep)->Arg(0)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

}  // namespace
