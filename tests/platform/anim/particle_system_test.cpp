// Particle systems: playing and stopping with children, bursts and cycles, motion, and the
// repeatability of a seeded run.
#include "platform/anim/particle_system.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace vt {
namespace {

// Drives particle systems with a fixed time step and compares particle counts, positions and play
// state with values worked out from the frame count. Each test owns its Scene, so nothing carries
// over between them. Most take a silent system from AddSystem, override its fields, call Play and
// then run frames; the order matters because playback should start with the final settings.
constexpr float kFrame = 1.0f / 60.0f;

void RunFrames(Scene& scene, int frames) {
  for (int i = 0; i < frames; ++i) scene.Frame(kFrame);
}

// The defaults of 60 particles per second and a 0.5 s lifetime give about one new particle per
// frame and about 30 alive once steady. The scene must outlive the returned reference.
ParticleSystem& AddSystem(Scene& scene, const char* name, Transform* parent = nullptr) {
  GameObject& go = scene.CreateObject(name, parent);
  auto& ps = go.AddComponent<ParticleSystem>();
  ps.playOnAwake = false;
  ps.Stop(false);  // enabled before the field was set
  ps.startLifetime = 0.5f;
  ps.rateOverTime = 60.0f;
  return ps;
}

// The first 10 frames are 0.17 s, well inside the 0.5 s lifetime, so particles are still alive
// just after Stop. The 41 frames that follow are 0.68 s, long enough for the last of them to die.
// Clear also reaches the child, but removes particles without ending playback.
TEST(ParticleSystemTest, PlayAndStopReachChildrenOnlyWhenAsked) {
  Scene scene;
  ParticleSystem& parent = AddSystem(scene, "Fx");
  ParticleSystem& child = AddSystem(scene, "Sparks", &parent.transform());

  parent.Play(false);
  EXPECT_TRUE(parent.isPlaying());
  EXPECT_FALSE(child.isPlaying());
  parent.Stop(false);

  parent.Play();
  EXPECT_TRUE(parent.isPlaying());
  EXPECT_TRUE(child.isPlaying());
  RunFrames(scene, 10);
  EXPECT_GT(parent.particleCount(), 0);
  EXPECT_GT(child.particleCount(), 0);

  parent.Stop();
  EXPECT_FALSE(parent.isPlaying());
  EXPECT_FALSE(child.isEmitting());
  int left = child.particleCount();
  RunFrames(scene, 1);
  EXPECT_GT(child.particleCount(), 0);  // stopping lets live particles finish their lives
  EXPECT_LE(child.particleCount(), left);
  RunFrames(scene, 40);
  EXPECT_EQ(parent.particleCount(), 0);
  EXPECT_EQ(child.particleCount(), 0);

  parent.Play();
  RunFrames(scene, 5);
  parent.Clear();
  EXPECT_EQ(parent.particleCount(), 0);
  EXPECT_EQ(child.particleCount(), 0);
  EXPECT_TRUE(child.isPlaying());
}

// The second burst appears at 0.5 s and lives 0.8 s, so it dies at 1.3 s. The final check comes
// after 91 frames, about 1.52 s, when emission has ended and nothing is left alive.
TEST(ParticleSystemTest, NonLoopingBurstPlaysOneCycleThenEnds) {
  Scene scene;
  ParticleSystem& ps = AddSystem(scene, "Confetti");
  ps.looping = false;
  ps.duration = 1.0f;
  ps.rateOverTime = 0.0f;
  ps.bursts = {{0.0f, 12}, {0.5f, 3}};
  ps.startLifetime = 0.8f;
  ps.Play();
  RunFrames(scene, 1);
  EXPECT_EQ(ps.particleCount(), 12);
  RunFrames(scene, 30);  // 0.52 s: the second burst
  EXPECT_EQ(ps.particleCount(), 15);
  RunFrames(scene, 30);  // 1.02 s: the first burst has died, the cycle is over
  EXPECT_EQ(ps.particleCount(), 3);
  EXPECT_FALSE(ps.isEmitting());
  EXPECT_TRUE(ps.isPlaying());  // until its last particle dies
  RunFrames(scene, 30);
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_FALSE(ps.isPlaying());
}

// Four 0.25 s cycles add one burst particle each to the 30 from the rate, and the 10 s lifetime
// keeps them all. The tolerance of 1 covers rounding at 1 s, where a cycle boundary and a rate
// emission fall together.
TEST(ParticleSystemTest, LoopingSystemEmitsAtItsRateAcrossCycles) {
  Scene scene;
  ParticleSystem& ps = AddSystem(scene, "Smoke");
  ps.duration = 0.25f;
  ps.rateOverTime = 30.0f;
  ps.startLifetime = 10.0f;
  ps.bursts = {{0.0f, 1}};
  ps.Play();
  RunFrames(scene, 60);  // 1 s: 30 from the rate, one burst per 0.25 s cycle
  EXPECT_NEAR(ps.particleCount(), 34, 1);
  EXPECT_TRUE(ps.isEmitting());
}

// After 0.1 s the steepest path has moved 4 * 0.1 * sin 20, about 0.14, sideways, and has climbed
// about 0.38 less 0.05 for gravity, giving y near 1.33. World space makes the positions comparable
// with the object's place at (3, 1). After 1 s even a particle fired straight up has a velocity of
// 4 - 9.81 = -5.81.
TEST(ParticleSystemTest, ParticlesFlyOutOfTheConeAndFallWithGravity) {
  Scene scene;
  ParticleSystem& ps = AddSystem(scene, "Fountain");
  ps.transform().SetPosition({3.0f, 1.0f, 0.0f});
  ps.shapeAngle = 20.0f;
  ps.shapeRadius = 0.0f;
  ps.startSpeed = 4.0f;
  ps.startLifetime = 2.0f;
  ps.gravityModifier = 1.0f;
  ps.simulationSpace = SimulationSpace::World;
  ps.rateOverTime = 0.0f;
  ps.Play();
  ps.Emit(20);
  RunFrames(scene, 6);  // 0.1 s: still rising
  for (const ParticleView& p : ps.LiveParticles()) {
    EXPECT_GT(p.position.y, 1.2f);
    EXPECT_NEAR(p.position.x, 3.0f, 0.4f * 0.35f + 1e-3f);  // within the 20 degree fan
  }
  RunFrames(scene, 54);  // 1 s: gravity has turned them round (4 m/s against 9.81 m/s^2)
  for (const Particle& p : ps.particles()) EXPECT_LT(p.velocity.y, 0.0f);
}

// Each call builds a fresh scene from the seed, so the two runs with 7 share no state. The speed
// range lets random draws show in the positions, and the run with 8 proves that the seed is really
// used.
TEST(ParticleSystemTest, SameSeedSameParticles) {
  auto positions = [](uint64_t seed) {
    Scene scene(seed);
    ParticleSystem& ps = AddSystem(scene, "Fx");
    ps.shape = ParticleShape::Circle;
    ps.startSpeed = MinMax(1.0f, 3.0f);
    ps.Play();
    RunFrames(scene, 20);
    std::vector<float> out;
    for (const ParticleView& p : ps.LiveParticles()) {
      out.push_back(p.position.x);
      out.push_back(p.position.y);
    }
    return out;
  };
  EXPECT_EQ(positions(7), positions(7));
  EXPECT_NE(positions(7), positions(8));
}

// Does not use AddSystem, because that helper turns playOnAwake off. The checks after SetActive
// run without a frame in between, so both stopping and restarting must take effect inside the
// call.
TEST(ParticleSystemTest, DeactivatingTheObjectClearsItAndPlayOnAwakeRestartsIt) {
  Scene scene;
  GameObject& go = scene.CreateObject("Fx");
  auto& ps = go.AddComponent<ParticleSystem>();  // plays on awake by default
  RunFrames(scene, 10);
  EXPECT_TRUE(ps.isPlaying());
  EXPECT_GT(ps.particleCount(), 0);
  go.SetActive(false);
  EXPECT_FALSE(ps.isPlaying());
  EXPECT_EQ(ps.particleCount(), 0);
  go.SetActive(true);
  EXPECT_TRUE(ps.isPlaying());
}

}  // namespace
}  // namespace vt
