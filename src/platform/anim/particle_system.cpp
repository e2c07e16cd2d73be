/*
 * Emits, moves and draws 2D particles. Each Update first ages and moves the live particles, then
 * walks the frame time through the emission cycle, where bursts and rate both end in EmitNow. Two
 * flags carry the state: emitting_ drops when a non-looping cycle ends, while playing_ stays set
 * until the last particle has died. Render takes its particles from LiveParticles, which converts
 * them to world space, and draws sprites or one batch of dots.
 */
#include "platform/anim/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/detail/sprite_draw.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"

namespace vt {

namespace {
constexpr float kGravity = 9.81f;      // units per second squared at gravityModifier 1
constexpr float kMinDuration = 0.01f;  // a shorter cycle would loop without end in one frame

// Corners of a round dot: enough that its outline looks round at its size on screen.
int DotSegments(float radiusPixels) { return std::clamp(static_cast<int>(radiusPixels), 8, 32); }
}  // namespace

std::vector<ParticleSystem*> ParticleSystem::Family(bool withChildren) {
  if (!withChildren) return {this};
  return gameObject().GetComponentsInChildren<ParticleSystem>(false);
}

void ParticleSystem::PlaySelf() {
  // A system whose cycle has ended but whose particles still live has emitting_ clear, so it
  // passes this test and restarts, keeping those particles.
  if (playing_ && emitting_) return;
  playing_ = true;
  emitting_ = true;
  delayLeft_ = std::max(0.0f, startDelay);
  cycleTime_ = 0.0f;
  rateDebt_ = 0.0f;
  burstDone_.assign(bursts.size(), false);
}

void ParticleSystem::Play(bool withChildren) {
  for (ParticleSystem* p : Family(withChildren)) p->PlaySelf();
}

void ParticleSystem::Stop(bool withChildren) {
  for (ParticleSystem* p : Family(withChildren)) {
    // Particles stay in the list: Update calls Simulate whatever the flags say, so they go on
    // moving and dying.
    p->playing_ = false;
    p->emitting_ = false;
  }
}

void ParticleSystem::Clear(bool withChildren) {
  for (ParticleSystem* p : Family(withChildren)) {
    p->particles_.clear();
    // With emission over, playing_ was only waiting for the particles just removed.
    if (p->playing_ && !p->emitting_) p->playing_ = false;
  }
}

void ParticleSystem::Emit(int count) { EmitNow(count); }

// Stops at maxParticles and drops the excess: with 995 alive and a limit of 1000, a count of 20
// adds 5. A count of zero or less adds nothing. The order of the random draws is part of what
// makes a seeded run repeat.
void ParticleSystem::EmitNow(int count) {
  Random& random = scene().random();
  const Transform& t = transform();
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    Vec2 pos;
    Vec2 dir;
    if (shape == ParticleShape::Circle) {
      // The square root spreads points evenly over the area: a draw of 0.25 gives half the radius,
      // and the inner half-radius disc holds a quarter of the area.
      float r = std::max(0.0f, shapeRadius) * std::sqrt(random.Value());
      float a = random.Range(0.0f, 360.0f) * kDegToRad;
      dir = {std::cos(a), std::sin(a)};
      pos = dir * r;
    } else {
      // One draw sets both place and angle: with radius 1 and angle 25, u = 1 starts at x = 1
      // leaning 25 degrees, and u = 0 goes straight up.
      float u = random.Range(-1.0f, 1.0f);
      float a = u * std::clamp(shapeAngle, 0.0f, 90.0f) * kDegToRad;
      pos = {u * std::max(0.0f, shapeRadius), 0.0f};
      dir = {std::sin(a), std::cos(a)};
    }
    Particle p;
    // Kept above zero because LiveParticles divides by it.
    p.lifetime = std::max(1e-3f, random.Range(startLifetime.min, startLifetime.max));
    float speed = random.Range(startSpeed.min, startSpeed.max);
    p.startSize = std::max(0.0f, random.Range(startSize.min, startSize.max));
    p.startColor = startColor;
    if (simulationSpace == SimulationSpace::World) {
      p.position = t.TransformPoint(Vec3(pos, 0.0f)).xy();
      p.velocity = t.TransformDirection(Vec3(dir, 0.0f)).xy() * speed;
    } else {
      p.position = pos;
      p.velocity = dir * speed;
    }
    particles_.push_back(p);
  }
}

void ParticleSystem::Simulate(float dt) {
  Vec2 gravity{0.0f, -kGravity * gravityModifier};
  if (simulationSpace == SimulationSpace::Local && gravityModifier != 0.0f) {
    // Local velocities are in the object's axes, so the world-down pull is turned into them.
    gravity = transform().InverseTransformDirection(Vec3(gravity, 0.0f)).xy();
  }
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                  [](const Particle& p) { return p.age >= p.lifetime; }),
                   particles_.end());
}

void ParticleSystem::Update() {
  float dt = scene().time().deltaTime;
  Simulate(dt);
  if (playing_ && emitting_) {
    float step = dt;
    if (delayLeft_ > 0.0f) {
      delayLeft_ -= step;
      // Only the time left after the delay reaches the cycle: a delay of 0.02 and a step of 0.05
      // leave 0.03. The -1 skips the loop while the delay still runs.
      step = delayLeft_ > 0.0f ? -1.0f : -delayLeft_;
      delayLeft_ = std::max(0.0f, delayLeft_);
    }
    float cycle = std::max(kMinDuration, duration);
    // The flags are indexed like bursts, so a changed number of bursts needs a new set; all of
    // them start cleared.
    if (burstDone_.size() != bursts.size()) burstDone_.assign(bursts.size(), false);
    // Walk the step through the cycle, wrapping for looping systems.
    while (step >= 0.0f) {
      // With a cycle of 1, cycleTime_ at 0.9 and a step of 0.3, this takes 0.1 and leaves 0.2 for
      // the next cycle.
      float part = std::min(step, cycle - cycleTime_);
      float end = cycleTime_ + part;
      for (size_t i = 0; i < bursts.size(); ++i) {
        if (!burstDone_[i] && bursts[i].time <= end) {
          burstDone_[i] = true;
          EmitNow(std::max(0, bursts[i].count));
        }
      }
      // The fraction carries over: 10 per second at 0.016 s adds 0.16 a frame, so a particle comes
      // every sixth or seventh frame. Particles refused by maxParticles are not owed later.
      rateDebt_ += std::max(0.0f, rateOverTime) * part;
      int n = static_cast<int>(std::floor(rateDebt_));
      rateDebt_ -= static_cast<float>(n);
      EmitNow(n);
      cycleTime_ = end;
      step -= part;
      if (cycleTime_ < cycle) break;
      if (!looping) {
        emitting_ = false;
        break;
      }
      cycleTime_ = 0.0f;
      burstDone_.assign(bursts.size(), false);
      if (step <= 0.0f) break;
    }
  }
  if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

std::vector<ParticleView> ParticleSystem::LiveParticles() const {
  std::vector<ParticleView> out;
  out.reserve(particles_.size());
  const Transform& t = transform();
  // The absolute value keeps sizes positive on a mirrored object; only the x scale counts.
  float scale = simulationSpace == SimulationSpace::Local ? std::fabs(t.lossyScale().x) : 1.0f;
  for (const Particle& p : particles_) {
    float life = Clamp01(p.age / p.lifetime);
    ParticleView v;
    v.position = simulationSpace == SimulationSpace::Local ? t.TransformPoint(Vec3(p.position, 0.0f))
                                                           : Vec3(p.position, t.position().z);
    v.size = p.startSize * Lerp(1.0f, endSizeScale, life) * scale;
    v.color = colorOverLifetime ? Color::Lerp(p.startColor, endColor, life) : p.startColor;
    out.push_back(v);
  }
  return out;
}

void ParticleSystem::Render(DrawContext& ctx, const CameraView& view) {
  if (particles_.empty()) return;
  const Material& m = EffectiveMaterial();
  const bool unlitColor = m.kind() == ShaderKind::UnlitColor;
  const std::vector<ParticleView> live = LiveParticles();
  if (!sprite.empty()) {
    const Sprite picture(sprite);
    for (const ParticleView& p : live) {
      const Vec2 c = view.ToScreen(p.position);
      const float r = p.size * 0.5f * view.pixelsPerUnit;
      const Quad q{{c.x - r, c.y + r}, {c.x + r, c.y + r}, {c.x + r, c.y - r}, {c.x - r, c.y - r}};
      if (r <= 0.0f || p.color.a <= 0.0f || !detail::QuadOnScreen(q, view.screenSize)) continue;
      detail::DrawSpriteWith(ctx, m, picture, q, p.color);
    }
    return;
  }
  // Dots: one batch of triangle fans.
  std::vector<DrawVertex> vertices;
  std::vector<int> indices;
  for (const ParticleView& p : live) {
    const Vec2 c = view.ToScreen(p.position);
    const float r = p.size * 0.5f * view.pixelsPerUnit;
    const Color color = unlitColor ? m.color : detail::TintBy(p.color, m.color);
    if (r <= 0.0f || color.a <= 0.0f) continue;
    if (c.x + r < 0.0f || c.y + r < 0.0f || c.x - r > view.screenSize.x || c.y - r > view.screenSize.y) continue;
    const int n = DotSegments(r);
    const int centre = static_cast<int>(vertices.size());
    vertices.push_back({c, color, {}});
    for (int i = 0; i < n; ++i) {
      const float a = static_cast<float>(i) * (2.0f * kPi / static_cast<float>(n));
      vertices.push_back({{c.x + r * std::cos(a), c.y + r * std::sin(a)}, color, {}});
      // The modulo closes the rim: with n = 8, the last triangle joins point 8 back to point 1.
      indices.insert(indices.end(), {centre, centre + 1 + i, centre + 1 + (i + 1) % n});
    }
  }
  if (!indices.empty()) ctx.DrawTriangles(vertices, indices);
}

void ParticleSystem::OnEnable() {
  Renderer::OnEnable();
  if (playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() {
  Renderer::OnDisable();
  // Clearing both flags lets PlaySelf start afresh on the next enable.
  playing_ = false;
  emitting_ = false;
  particles_.clear();
}

}  // namespace vt
