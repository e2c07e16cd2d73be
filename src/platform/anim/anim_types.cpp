/*
 * Describes the skeleton animation and particle components to the template registry, pairing each
 * field name with a member pointer. Ranges are the one type here with a hand-written decoder:
 * DecodeMinMax turns three JSON shapes into a MinMax. The other types need just their lists of
 * names, with enum values written as strings.
 */
#include "platform/anim/anim_types.h"

#include "platform/anim/particle_system.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/content/type_registry.h"
#include "platform/render/render_types.h"

namespace vt {

namespace {

using nlohmann::json;

// A range written as one number (that value every time), [min, max] or {"min": …, "max": …}.
bool DecodeMinMax(const json& j, MinMax& out, DecodeContext& ctx) {
  constexpr const char* kForm = "expected a number, [min, max] or {\"min\": …, \"max\": …}";
  if (j.is_number()) {
    // Decoded into a local first, so a failure leaves the caller's range as it was.
    float v = 0.0f;
    if (!ctx.Decode(j, v)) return false;
    out = MinMax(v);
    return true;
  }
  MinMax r;
  if (j.is_array()) {
    // [1, 3] becomes min 1 and max 3; an array of one or three elements is refused, not padded or
    // cut.
    if (j.size() != 2) return ctx.Fail(kForm);
    if (!ctx.DecodeMember(j[0], "min", r.min) || !ctx.DecodeMember(j[1], "max", r.max)) return false;
  } else if (j.is_object()) {
    // Either key may be left out, in which case that bound keeps MinMax's default and still has to
    // pass the order check below. An empty object therefore yields the default range.
    for (auto it = j.begin(); it != j.end(); ++it) {
      bool ok;
      if (it.key() == "min") {
        ok = ctx.DecodeMember(it.value(), "min", r.min);
      } else if (it.key() == "max") {
        ok = ctx.DecodeMember(it.value(), "max", r.max);
      } else {
        // Refusing unknown keys turns a misspelt bound into an error; otherwise it would silently
        // leave the default in place.
        return ctx.Fail(std::string("unknown key \"") + it.key() + "\": " + kForm);
      }
      if (!ok) return false;
    }
  } else {
    return ctx.Fail(kForm);
  }
  // Equal bounds pass, so [2, 2] means the same as the plain number 2. The result is copied to out
  // only after this last check.
  if (r.min > r.max) return ctx.Fail("min is larger than max");
  out = r;
  return true;
}

}  // namespace

void RegisterAnimTypes(TypeRegistry& registry) {
  registry.RegisterFieldType<MinMax>("MinMax", DecodeMinMax);
  registry.RegisterValue<ParticleBurst>("ParticleBurst")
      .Field("time", &ParticleBurst::time)
      .Field("count", &ParticleBurst::count);
  registry.RegisterEnum<ParticleShape>("ParticleShape",
                                       {{"Cone", ParticleShape::Cone}, {"Circle", ParticleShape::Circle}});
  registry.RegisterEnum<SimulationSpace>("SimulationSpace",
                                         {{"Local", SimulationSpace::Local}, {"World", SimulationSpace::World}});

  // RendererFields adds to the registration it is given and returns it, so the component's own
  // fields can be chained after the shared renderer ones.
  RendererFields(registry.Register<SkeletonAnimation>("SkeletonAnimation"))
      .Field("skeletonDataAsset", &SkeletonAnimation::skeletonDataAsset)
      .Field("animationName", &SkeletonAnimation::animationName)
      .Field("loop", &SkeletonAnimation::loop)
      .Field("timeScale", &SkeletonAnimation::timeScale)
      .Field("color", &SkeletonAnimation::color);
  RendererFields(registry.Register<ParticleSystem>("ParticleSystem"))
      .Field("duration", &ParticleSystem::duration)
      .Field("looping", &ParticleSystem::looping)
      .Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("startDelay", &ParticleSystem::startDelay)
      .Field("startLifetime", &ParticleSystem::startLifetime)
      .Field("startSpeed", &ParticleSystem::startSpeed)
      .Field("startSize", &ParticleSystem::startSize)
      .Field("startColor", &ParticleSystem::startColor)
      .Field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
      .Field("endColor", &ParticleSystem::endColor)
      .Field("endSizeScale", &ParticleSystem::endSizeScale)
      .Field("gravityModifier", &ParticleSystem::gravityModifier)
      .Field("rateOverTime", &ParticleSystem::rateOverTime)
      .Field("bursts", &ParticleSystem::bursts)
      .Field("maxParticles", &ParticleSystem::maxParticles)
      .Field("shape", &ParticleSystem::shape)
      .Field("shapeAngle", &ParticleSystem::shapeAngle)
      .Field("shapeRadius", &ParticleSystem::shapeRadius)
      .Field("simulationSpace", &ParticleSystem::simulationSpace)
      .Field("sprite", &ParticleSystem::sprite);
}

}  // namespace vt
