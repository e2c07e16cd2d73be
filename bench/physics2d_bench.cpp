// Cost of one 2D physics step for a typical level (40 bodies, a motor hinge and a spring) through
// our layer (transform sync, own trigger tests, contact ledger and callbacks), next to the same
// bodies in a bare Box2D world stepped alone. Goal: the layer adds at most 30 % (ratio <= 1.3).
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cfloat>
#include <chrono>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics2d/collider2d.h"
#include "platform/physics2d/convex_decomposition.h"
#include "platform/physics2d/joint2d.h"
#include "platform/physics2d/physics2d_world.h"
#include "platform/physics2d/rigidbody2d.h"

namespace {

using vt::Vec2;

// Simulated seconds per step, used by both worlds; BareLevel also divides by it to turn a carried
// body's distance to its target into a velocity.
constexpr float kStep = 0.02f;
constexpr int kPile = 25;         // dynamic crates and balls
constexpr int kLinkedPoints = 4;  // static Rigidbody2D bodies
constexpr int kWarmup = 50;       // steps before timing: the pile has landed

// The layout shared by both worlds.
struct Layout {
  // `at` is the box's centre and `size` its full width and height; Box2D takes half extents, so
  // BareLevel halves `size`. A trigger box reports overlaps but pushes nothing.
  struct Box {
    Vec2 at, size;
    bool trigger;
  };
  // Floor and two side walls, then four trigger zones. The floor is 1 high and centred at y = -1,
  // so its top is at -0.5.
  std::vector<Box> statics{{{0, -1}, {12, 1}, false},  {{-6, 4}, {0.5f, 10}, false}, {{6, 4}, {0.5f, 10}, false},
                           {{-4, 0}, {2, 1}, true},    {{4, 0}, {2, 1}, true},       {{0, 8}, {3, 1}, true},
                           {{0, 3}, {1, 1}, true}};
  std::vector<Vec2> linkedPoints{{-3, 7}, {3, 7}, {-2, 9}, {2, 9}};
  Vec2 gearAt{0, 5};
  Vec2 pendulumAnchor{-3, 9};
  Vec2 pendulumAt{-3, 7};
  Vec2 carriedA{-2, 2}, carriedB{2, 2};

  // Fills rows of 12 from the left, using integer division for the row: crate 13 is in column 1 of
  // row 1, at (-3.3, 1.8). Spacing of 0.7 by 0.8 keeps the 0.6-wide items from overlapping each
  // other at the start.
  Vec2 PileAt(int i) const { return {-4.0f + 0.7f * static_cast<float>(i % 12), 1.0f + 0.8f * static_cast<float>(i / 12)}; }
  static bool PileIsBall(int i) { return i % 3 == 0; }
  // The carried items swing left and right, as a tween would move their parents.
  static Vec2 CarriedOffset(int step) { return {1.5f * std::sin(0.05f * static_cast<float>(step)), 0.0f}; }
};

// Builds one closed path from two rings: 24 points around the hole at radius 0.3 plus a repeat of
// the first, then six points for each of 12 teeth plus a repeat of the first of those. The rings
// join along angle 0, from (0.3, 0) to (1, 0), so hole and rim fit in a single point list.
std::vector<Vec2> GearOutline() {
  const int teeth = 12;
  std::vector<Vec2> path;
  for (int i = 0; i < 2 * teeth; ++i) {
    float a = vt::kPi * static_cast<float>(i) / static_cast<float>(teeth);
    path.push_back({0.3f * std::cos(a), 0.3f * std::sin(a)});
  }
  path.push_back(path.front());
  // Index of the first rim point, 25 here, kept so that the rim can be closed on its own start and
  // not on the hole's.
  size_t outer = path.size();
  for (int j = 0; j < teeth; ++j) {
    float a0 = 2.0f * vt::kPi * static_cast<float>(j) / static_cast<float>(teeth);
    float step = 2.0f * vt::kPi / static_cast<float>(teeth);
    // Places a point at radius `r` and fraction `f` of this tooth's 30 degree pitch: for tooth 1,
    // f = 0.2 gives 36 degrees. The profile ends at f = 0.5, so the rest of the pitch is one
    // straight edge to the next tooth's root.
    auto at = [&](float r, float f) { return Vec2{r * std::cos(a0 + f * step), r * std::sin(a0 + f * step)}; };
    for (auto [r, f] : {std::pair{1.0f, 0.0f}, {1.1f, 0.15f}, {1.3f, 0.2f}, {1.3f, 0.3f}, {1.1f, 0.35f}, {1.0f, 0.5f}}) {
      path.push_back(at(r, f));
    }
  }
  path.push_back(path[outer]);
  return path;
}

// ---- our layer ----

class LayerLevel {
 public:
  // Builds the level through scene components, then runs the warm-up, so a constructed level is
  // ready to be timed. Sizes, densities and joint values have to stay in step with BareLevel, or
  // the ratio compares two different levels.
  explicit LayerLevel(const Layout& l) {
    using namespace vt;
    auto box = [&](GameObject& go, Vec2 size, bool trigger) {
      auto& b = go.AddComponent<BoxCollider2D>();
      b.size = size;
      b.isTrigger = trigger;
    };
    for (const auto& s : l.statics) {
      GameObject& go = scene_.CreateObject(s.trigger ? "Zone" : "Wall");
      go.transform().SetPosition({s.at.x, s.at.y, 0});
      box(go, s.size, s.trigger);
    }
    for (Vec2 p : l.linkedPoints) {
      GameObject& go = scene_.CreateObject("LinkedPoint");
      go.transform().SetPosition({p.x, p.y, 0});
      go.AddComponent<Rigidbody2D>().bodyType = RigidbodyType2D::Static;
      go.AddComponent<CircleCollider2D>().radius = 0.3f;
    }
    GameObject& gear = scene_.CreateObject("Gear");
    gear.transform().SetPosition({l.gearAt.x, l.gearAt.y, 0});
    gear.AddComponent<Rigidbody2D>().useAutoMass = true;
    gear.AddComponent<PolygonCollider2D>().SetPath(GearOutline());
    auto& hinge = gear.AddComponent<HingeJoint2D>();
    hinge.useMotor = true;
    // Speed, then torque limit. The speed is in degrees per second; BareLevel converts the same 60
    // to about 1.05 radians per second.
    hinge.motor = {60.0f, 500.0f};
    GameObject& bob = scene_.CreateObject("Pendulum");
    bob.transform().SetPosition({l.pendulumAt.x, l.pendulumAt.y, 0});
    bob.AddComponent<Rigidbody2D>().useAutoMass = true;
    box(bob, {0.5f, 0.5f}, false);
    auto& spring = bob.AddComponent<SpringJoint2D>();
    spring.autoConfigureConnectedAnchor = false;
    spring.connectedAnchor = l.pendulumAnchor;
    spring.frequency = 3.0f;
    spring.dampingRatio = 0.3f;
    // Each kinematic item hangs under a parent without a body, and Step moves only the parent. The
    // layer therefore has to carry a transform change down to the body, which is part of the cost
    // being measured.
    for (Vec2 at : {l.carriedA, l.carriedB}) {
      GameObject& parent = scene_.CreateObject("Carrier");
      parent.transform().SetPosition({at.x, at.y, 0});
      GameObject& item = scene_.CreateObject("Item", &parent.transform());
      item.AddComponent<Rigidbody2D>().bodyType = RigidbodyType2D::Kinematic;
      box(item, {0.6f, 0.6f}, false);
      carriers_.push_back(&parent.transform());
      carrierHome_.push_back(at);
    }
    for (int i = 0; i < kPile; ++i) {
      GameObject& go = scene_.CreateObject("Crate");
      Vec2 p = l.PileAt(i);
      go.transform().SetPosition({p.x, p.y, 0});
      go.AddComponent<Rigidbody2D>().useAutoMass = true;  // mass from density 1, as below
      if (Layout::PileIsBall(i)) {
        go.AddComponent<CircleCollider2D>().radius = 0.3f;
      } else {
        box(go, {0.6f, 0.6f}, false);
      }
    }
    // `world_` must be set before the warm-up, because Step uses it.
    world_ = &Physics2DWorld::Of(scene_);
    for (int i = 0; i < kWarmup; ++i) Step();
  }

  // Moves the carriers first so that this step sees their new places, then steps, then delivers
  // the contacts the step gathered. Delivery has no counterpart in BareLevel::Step, so it counts
  // as layer cost.
  void Step() {
    Vec2 off = Layout::CarriedOffset(step_++);
    for (size_t i = 0; i < carriers_.size(); ++i) {
      carriers_[i]->SetPosition({carrierHome_[i].x + off.x, carrierHome_[i].y + off.y, 0});
    }
    world_->OnPhysicsStep(kStep);
    world_->OnDeliverContacts();
  }

  int bodies() const { return world_->bodyCount(); }
  int joints() const { return world_->jointCount(); }

 private:
  vt::Scene scene_;
  vt::Physics2DWorld* world_ = nullptr;
  // Paired by index with `carrierHome_`; each frame's position is home plus offset, so rounding
  // errors don't build up.
  std::vector<vt::Transform*> carriers_;
  std::vector<Vec2> carrierHome_;
  int step_ = 0;
};

// ---- the same level in Box2D alone ----

class BareLevel {
 public:
  // Rebuilds the layout with direct Box2D calls. Its body count is 42: 7 statics, 4 linked points,
  // the gear, the ground, the bob, its anchor, 2 carried items and 25 in the pile.
  explicit BareLevel(const Layout& l) : world_(b2Vec2(0.0f, -9.81f)) {
    auto body = [&](b2BodyType type, Vec2 at) {
      b2BodyDef def;
      def.type = type;
      def.position.Set(at.x, at.y);
      def.angularDamping = type == b2_dynamicBody ? 0.05f : 0.0f;
      return world_.CreateBody(&def);
    };
    // Shape and definition can be locals because CreateFixture clones the shape. Callers pass
    // density 0 for static and kinematic bodies, whose mass plays no part.
    auto boxFixture = [](b2Body* b, Vec2 size, bool trigger, float density) {
      b2PolygonShape s;
      s.SetAsBox(size.x * 0.5f, size.y * 0.5f);
      b2FixtureDef fd;
      fd.shape = &s;
      fd.isSensor = trigger;
      fd.density = density;
      fd.friction = 0.4f;
      b->CreateFixture(&fd);
    };
    auto circleFixture = [](b2Body* b, float r, float density) {
      b2CircleShape s;
      s.m_radius = r;
      b2FixtureDef fd;
      fd.shape = &s;
      fd.density = density;
      fd.friction = 0.4f;
      b->CreateFixture(&fd);
    };
    for (const auto& s : l.statics) boxFixture(body(b2_staticBody, s.at), s.size, s.trigger, 0.0f);
    for (Vec2 p : l.linkedPoints) circleFixture(body(b2_staticBody, p), 0.3f, 0.0f);
    b2Body* gear = body(b2_dynamicBody, l.gearAt);
    // The loop may range over the temporary's `pieces` because it is a data member, which keeps
    // the whole result alive; a getter returning a reference would not.
    for (const auto& piece : vt::DecomposeConvex(GearOutline(), 8).pieces) {
      std::vector<b2Vec2> pts;
      for (Vec2 v : piece) pts.emplace_back(v.x, v.y);
      b2PolygonShape s;
      // Set accepts at least 3 and at most b2_maxPolygonVertices points, so the decomposition has
      // to keep its pieces within that limit.
      s.Set(pts.data(), static_cast<int32>(pts.size()));
      b2FixtureDef fd;
      fd.shape = &s;
      fd.density = 1.0f;
      fd.friction = 0.4f;
      gear->CreateFixture(&fd);
    }
    // A joint needs two bodies, so an empty static one stands in for the world and the gear turns
    // about its own centre.
    b2BodyDef groundDef;
    b2Body* ground = world_.CreateBody(&groundDef);
    b2RevoluteJointDef hinge;
    hinge.Initialize(ground, gear, gear->GetPosition());
    hinge.enableMotor = true;
    hinge.motorSpeed = 60.0f * vt::kDegToRad;
    hinge.maxMotorTorque = 500.0f;
    world_.CreateJoint(&hinge);
    b2Body* bob = body(b2_dynamicBody, l.pendulumAt);
    boxFixture(bob, {0.5f, 0.5f}, false, 1.0f);
    b2Body* anchor = body(b2_staticBody, l.pendulumAnchor);
    b2DistanceJointDef spring;
    spring.Initialize(anchor, bob, anchor->GetPosition(), bob->GetPosition());
    // Initialize sets the length and both limits to the current distance, 2 here. Equal limits
    // make a rigid rod, so they are opened afterwards to let the spring work.
    spring.minLength = 0.0f;
    spring.maxLength = FLT_MAX;
    // Turns 3 Hz and damping ratio 0.3 into stiffness and damping using the bodies' masses, so the
    // bob needs its fixture first. At mass 0.25 (0.5 x 0.5 at density 1) that gives a stiffness of
    // about 88.8 and damping of about 2.83.
    b2LinearStiffness(spring.stiffness, spring.damping, 3.0f, 0.3f, anchor, bob);
    world_.CreateJoint(&spring);
    for (Vec2 at : {l.carriedA, l.carriedB}) {
      b2Body* k = body(b2_kinematicBody, at);
      boxFixture(k, {0.6f, 0.6f}, false, 0.0f);
      carried_.push_back(k);
      home_.push_back(at);
    }
    for (int i = 0; i < kPile; ++i) {
      b2Body* b = body(b2_dynamicBody, l.PileAt(i));
      if (Layout::PileIsBall(i)) {
        circleFixture(b, 0.3f, 1.0f);
      } else {
        boxFixture(b, {0.6f, 0.6f}, false, 1.0f);
      }
    }
    for (int i = 0; i < kWarmup; ++i) Step();
  }

  void Step() {
    // What game code would do without the layer: drive the kinematic bodies by velocity.
    Vec2 off = Layout::CarriedOffset(step_++);
    for (size_t i = 0; i < carried_.size(); ++i) {
      b2Vec2 target(home_[i].x + off.x, home_[i].y + off.y);
      // The speed that covers the remaining distance in exactly one step. From offset 0 to 0.075
      // in 0.02 s is about 3.75 units per second; aiming from the actual position corrects any
      // drift.
      carried_[i]->SetLinearVelocity((1.0f / kStep) * (target - carried_[i]->GetPosition()));
    }
    world_.Step(kStep, 8, 3);
  }

  int bodies() const { return world_.GetBodyCount(); }

 private:
  b2World world_;
  // Raw pointers to bodies that `world_` owns; `home_` holds their start positions at the same
  // indices.
  std::vector<b2Body*> carried_;
  std::vector<Vec2> home_;
  int step_ = 0;
};

// Built once on first use and const, so every level in every run starts from the same numbers.
const Layout& TheLayout() {
  static const Layout layout;
  return layout;
}

// The level and its warm-up are built outside the timed loop, so only steps are measured.
void BM_Physics2DStep_Layer(benchmark::State& state) {
  LayerLevel level(TheLayout());
  for (auto _ : state) level.Step();
  state.counters["bodies"] = level.bodies();
  state.counters["joints"] = level.joints();
}

void BM_Physics2DStep_BareBox2D(benchmark::State& state) {
  BareLevel level(TheLayout());
  for (auto _ : state) level.Step();
  state.counters["bodies"] = level.bodies();
}

// Both worlds stepped in turn, so they age alike (bodies falling asleep), each timed apart.
void BM_Physics2DStep_LayerOverBare(benchmark::State& state) {
  LayerLevel layer(TheLayout());
  BareLevel bare(TheLayout());
  using Clock = std::chrono::steady_clock;
  double layerSeconds = 0.0;
  double bareSeconds = 0.0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    layer.Step();
    auto t1 = Clock::now();
    bare.Step();
    auto t2 = Clock::now();
    // Summed by hand because the benchmark's own time covers both steps together; read the
    // counters for this one, not the time column.
    layerSeconds += std::chrono::duration<double>(t1 - t0).count();
    bareSeconds += std::chrono::duration<double>(t2 - t1).count();
  }
  double n = static_cast<double>(state.iterations());
  state.counters["layer_us"] = 1e6 * layerSeconds / n;
  state.counters["bare_us"] = 1e6 * bareSeconds / n;
  state.counters["ratio"] = bareSeconds > 0.0 ? layerSeconds / bareSeconds : 0.0;
}

// A fixed number of steps for all three: long enough for sleeping piles to matter alike.
// Splitting a gear outline (a ring of teeth around an axle hole, 99 points) into convex pieces:
// paid for each polygon collider when it is first built, in the first physics step of a level.
void BM_DecomposeGearOutline(benchmark::State& state) {
  const std::vector<Vec2> outline = GearOutline();
  size_t pieces = 0;
  for (auto _ : state) pieces = vt::DecomposeConvex(outline, 8).pieces.size();
  state.counters["pieces"] = static_cast<double>(pieces);
}
BENCHMARK(BM_DecomposeGearOutline)->Unit(benchmark::kMicrosecond);

// 3000 steps are 60 simulated seconds, after the 1 second of warm-up.
BENCHMARK(BM_Physics2DStep_Layer)->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Physics2DStep_BareBox2D)->Iterations(3000)->Unit(benchmark::kMicrosecond);
// Each repetition calls the function again, with two newly built worlds.
BENCHMARK(BM_Physics2DStep_LayerOverBare)->Iterations(3000)->Repetitions(3)->Unit(benchmark::kMicrosecond);

}  // namespace
