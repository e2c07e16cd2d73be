// ParticleSystem: a 2D particle emitter component (celebration effects and the like). It emits
// at a rate and in bursts over a cycle of `duration` seconds, from a cone or a circle in its
// object's x-y plane, and moves its particles under gravity. Simulated in Update with the scaled
// frame time and the scene's random source, so a seeded run repeats exactly. It is a Renderer:
// LiveParticles() are drawn as `sprite` (or as round dots) among the other renderers, by
// sortingOrder.
#pragma once

#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/renderer.h"

namespace vt {

// A value drawn uniformly from [min, max] for every new particle.
struct MinMax {
  float min = 0.0f;
  float max = 0.0f;
  constexpr MinMax() = default;
  constexpr MinMax(float value) : min(value), max(value) {}
  constexpr MinMax(float lo, float hi) : min(lo), max(hi) {}
};

struct ParticleBurst {
  float time = 0.0f;  // seconds into the cycle, 0 .. duration
  int count = 0;      // particles emitted at once, >= 0
};

enum class ParticleShape {
  Cone,    // from a segment of width 2 * shapeRadius across the object's up axis, fanned out to
           // +-shapeAngle (the edges fan the most)
  Circle,  // from a random point of a disc of shapeRadius, moving away from its centre
};

enum class SimulationSpace {
  Local,  // particles move with the emitter's object
  World,  // particles stay where they were emitted
};

struct Particle {
  Vec2 position;      // in the simulation space
  Vec2 velocity;      // units per second, same space
  float age = 0.0f;   // seconds
  float lifetime = 1.0f;
  float startSize = 1.0f;
  Color startColor;
};

// What a renderer needs of one live particle.
struct ParticleView {
  Vec3 position;      // world
  float size;         // world units (diameter)
  Color color;
};

class ParticleSystem : public Renderer {
 public:
  // Template fields.
  float duration = 5.0f;            // seconds of one emission cycle, > 0
  bool looping = true;              // start a new cycle after each one
  bool playOnAwake = true;          // play (this system only) whenever it is enabled
  float startDelay = 0.0f;          // seconds between Play and the first emission, >= 0
  MinMax startLifetime{5.0f};       // seconds, > 0
  MinMax startSpeed{5.0f};          // units per second
  MinMax startSize{1.0f};           // units (diameter), >= 0
  Color startColor = Color::White();
  bool colorOverLifetime = false;   // fade the colour from startColor to endColor over a life
  Color endColor = Color::White();
  float endSizeScale = 1.0f;        // size at the end of a life, as a multiple of its start size
  float gravityModifier = 0.0f;     // multiples of 9.81 units/s^2 pulling down the world y axis
  float rateOverTime = 10.0f;       // particles per second while emitting, >= 0
  std::vector<ParticleBurst> bursts;
  int maxParticles = 1000;          // emission pauses while this many are alive
  ParticleShape shape = ParticleShape::Cone;
  float shapeAngle = 25.0f;         // cone half-angle, degrees, 0 .. 90
  float shapeRadius = 1.0f;         // units, >= 0
  SimulationSpace simulationSpace = SimulationSpace::Local;
  std::string sprite;               // sprite path drawn at each particle's size; empty: a round dot
  // (material, sortingLayerName and sortingOrder come from Renderer.)

  // Starts emitting from the beginning of a cycle (no effect on a system already playing).
  // withChildren: the same for every particle system on active objects below this one.
  void Play(bool withChildren = true);
  // Stops emitting; live particles play out their lives.
  void Stop(bool withChildren = true);
  // Removes every live particle.
  void Clear(bool withChildren = true);
  // Emits `count` particles at once, whether playing or not.
  void Emit(int count);

  // From Play until Stop, or until a non-looping cycle ended and its last particle died.
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return playing_ && emitting_; }
  // Seconds into the current cycle.
  float time() const { return cycleTime_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  std::vector<ParticleView> LiveParticles() const;

  // Draws LiveParticles(), each a square of its size showing `sprite`, or a disc.
  void Render(DrawContext& ctx, const CameraView& view) override;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void PlaySelf();
  void Simulate(float dt);
  void EmitNow(int count);
  std::vector<ParticleSystem*> Family(bool withChildren);

  std::vector<Particle> particles_;
  bool playing_ = false;
  bool emitting_ = false;
  float delayLeft_ = 0.0f;
  float cycleTime_ = 0.0f;
  float rateDebt_ = 0.0f;           // fractional particles owed by the rate
  std::vector<bool> burstDone_;
};

}  // namespace vt
