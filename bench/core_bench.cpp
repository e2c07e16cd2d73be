// Frame-loop overhead of the engine core: per-object Update cost and routine resumption rate.
#include <benchmark/benchmark.h>

#include "platform/core/scene.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class Spinner : public vt::Component {
 public:
  void Update() override { angle += scene().time().deltaTime; }
  float angle = 0.0f;
};

// One frame of a scene with N objects, each with one component that has an Update.
void BM_FrameWithUpdates(benchmark::State& state) {
  vt::Scene scene;
  for (int64_t i = 0; i < state.range(0); ++i) scene.CreateObject("o").AddComponent<Spinner>();
  scene.Frame(kFrame);
  for (auto _ : state) scene.Frame(kFrame);
  state.counters["objects"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_FrameWithUpdates)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

class Waiter : public vt::Component {
 public:
  vt::Routine Loop() {
    for (;;) co_await vt::NextFrame();
  }
};

// Routines resumed per second: N routines that wait one frame each, forever.
void BM_RoutinesResumed(benchmark::State& state) {
  vt::Scene scene;
  for (int64_t i = 0; i < state.range(0); ++i) {
    Waiter& w = scene.CreateObject("w").AddComponent<Waiter>();
    w.StartRoutine(w.Loop());
  }
  scene.Frame(kFrame);
  for (auto _ : state) scene.Frame(kFrame);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RoutinesResumed)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Creating and destroying a 200-object tree through the scene (no templates).
void BM_CreateDestroyTree(benchmark::State& state) {
  vt::Scene scene;
  for (auto _ : state) {
    vt::GameObject& root = scene.CreateObjectUnderConstruction("root");
    for (int i = 0; i < 199; ++i) scene.CreateObjectUnderConstruction("c", &root.transform()).AddComponent<Spinner>();
    scene.FinishConstruction(root);
    scene.DestroyImmediate(root);
  }
}
BENCHMARK(BM_CreateDestroyTree)->Unit(benchmark::kMicrosecond);

}  // namespace
