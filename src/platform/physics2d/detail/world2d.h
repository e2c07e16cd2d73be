// The Box2D side of the 2D world: one record per body, collider and joint, the contact ledger
// and the transform sync. Internal to platform/physics2d; nothing outside it includes this.
#pragma once

#include <box2d/box2d.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/physics2d/collider2d.h"
#include "platform/physics2d/collision2d.h"
#include "platform/physics2d/joint2d.h"
#include "platform/physics2d/rigidbody2d.h"

namespace vt {

class Scene;
class Transform;

namespace detail {

struct ColliderRec;

// x' = a x + c y + tx, y' = b x + d y + ty: collider-local to body-local.
struct Affine2 {
  float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;
  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  float Determinant() const { return a * d - b * c; }
  bool Near(const Affine2& o, float tol) const;
};

// What shapes on a body's own object depend on besides its pose: the world scale and the tilt
// (world rotation with its turn about z taken out, sign fixed so w >= 0).
struct Basis {
  Vec3 scale{1.0f, 1.0f, 1.0f};
  Quat tilt;
  bool Near(const Basis& o) const;
  static Basis Of(const Transform& t);
};

// A 2D pose: position and angle in radians.
struct Pose2 {
  Vec2 p;
  float angle = 0.0f;
};

struct BodyRec {
  b2Body* body = nullptr;
  Rigidbody2D* rigidbody = nullptr;  // null: the private static body of `lone`
  Collider2D* lone = nullptr;
  Transform* transform = nullptr;    // the pose this body follows or writes
  uint64_t order = 0;
  uint64_t syncedVersion = 0;        // transform chain version at the last sync
  int depth = 0;
  bool chainMoved = false;           // transform moved by someone else since the last step
  Basis basis;                       // of the transform, refreshed when chainMoved
  std::vector<ColliderRec*> colliders;
  b2Joint* lock = nullptr;           // freeze-position joint to the ground
  uint32_t lockFlags = 0;            // kFreezePosition bits the lock holds
  Vec2 lockOrigin;                   // where the lock holds the body's origin
  bool lockDirty = true;
  // Rigidbody2D fields as last seen, to apply each change once (and log bad values once).
  bool settingsKnown = false;
  RigidbodyType2D seenType = RigidbodyType2D::Static;
  float seenGravityScale = 0.0f, seenMass = 0.0f, seenLinearDrag = 0.0f, seenAngularDrag = 0.0f;
  bool seenUseAutoMass = false;
  uint32_t seenConstraints = 0;
  bool seenSimulated = true;
  CollisionDetectionMode2D seenDetection = CollisionDetectionMode2D::Discrete;
  float mass = 1.0f;  // last valid mass, kg
  bool massDirty = true;
  // Kinematic and scripted moves.
  bool hasMovePosition = false;
  Vec2 movePosition;
  bool hasMoveRotation = false;
  float moveAngle = 0.0f;
  bool tracking = false;      // velocity was set to reach a pose this step
  bool userVelocity = false;  // a kinematic body moving by a velocity set from code
  bool writeBack = false;     // write the pose to the transform after this step
  bool awakeBefore = false;
  // Pose last written to the transform.
  bool written = false;
  Vec2 writtenPos;
  float writtenAngle = 0.0f;
};

struct ColliderRec {
  Collider2D* collider = nullptr;
  BodyRec* body = nullptr;
  std::vector<b2Fixture*> fixtures;
  std::vector<ColliderShape2D> local;  // last built local shapes (empty after refused input)
  bool built = false;                  // local shapes computed for the current fields
  bool pendingBuild = true;            // fixtures wanted on the body at the next sync
  Affine2 map;                         // collider-local to body-local at the last build
  Basis basis;                         // the body's basis at the last build
  uint64_t relVersion = 0;             // versions between collider and body objects
  bool isTrigger = false;              // as built
  float density = 1.0f;                // last valid density
  float seenDensity = NAN;             // the field as last read
  float friction = 0.4f;               // material values as last read

  float bounciness = 0.0f;
  bool warnedScale = false;
};

struct JointRec {
  Joint2D* joint = nullptr;
  b2Joint* joint2 = nullptr;
  b2Body* anchorBody = nullptr;  // static body at the world anchor of a joint without a body
  // Fields as built.
  Rigidbody2D* connected = nullptr;
  Rigidbody2D* own = nullptr;
  Vec2 anchor, connectedAnchor;
  bool enableCollision = false;
  bool useMotor = false, useLimits = false;
  JointMotor2D motor;
  JointAngleLimits2D limits;
  float dampingRatio = 0.0f, frequency = 0.0f, distance = 0.0f;
  std::string waitingFor;  // the reason last logged for not building, to log it once
};

// One pair of colliders that touch (collision) or overlap (trigger); a is the older collider.
struct PairKey {
  uint64_t a = 0;
  uint64_t b = 0;
  bool trigger = false;
  bool operator<(const PairKey& o) const {
    if (a != o.a) return a < o.a;
    if (b != o.b) return b < o.b;
    return trigger < o.trigger;
  }
  bool operator==(const PairKey& o) const = default;
};

struct PairState {
  ColliderRec* a = nullptr;
  ColliderRec* b = nullptr;
  int engineContacts = 0;  // Box2D contacts touching between the two colliders' shapes
  bool manual = false;     // overlap found by our own test (pairs Box2D does not track)
  bool reported = false;   // an enter was delivered and no exit yet
  bool dirty = false;
  // Collision start data, from a's side: normal from a to b, velocity of b minus a.
  std::vector<ContactPoint2D> points;
  Vec2 normal;
  Vec2 relativeVelocity;
};

class World2D : public b2ContactListener, public b2DestructionListener {
 public:
  explicit World2D(Scene& scene);
  ~World2D() override;
  World2D(const World2D&) = delete;
  World2D& operator=(const World2D&) = delete;

  // Components entering and leaving the world.
  void AddBody(Rigidbody2D& rb);
  void RemoveBody(Rigidbody2D& rb);
  // Brings a body's type and mass up to its component now, so a force added in the same call
  // that made it dynamic acts on the body it now is (not only from the next step on).
  void SyncBodyNow(BodyRec& br);
  void AddCollider(Collider2D& c);
  void RemoveCollider(Collider2D& c);
  void AddJoint(Joint2D& j);
  void RemoveJoint(Joint2D& j);

  // One fixed step: PreStep (sync from transforms), Box2D, PostStep (write back, own trigger
  // tests). Deliver runs the contact callbacks.
  void Step(float dt, int velocityIterations, int positionIterations);
  void Deliver();

  std::vector<Collider2D*> OverlapPoint(Vec2 point, uint32_t layerMask);
  bool ColliderContains(const ColliderRec& c, Vec2 point);

  b2World& world() { return world_; }
  int bodyCount() const { return static_cast<int>(bodies_.size()); }
  int shapeCount() const;
  int jointCount() const;

  // Body pose as its transform says.
  static Pose2 TransformPose(const Transform& t);

  // b2ContactListener / b2DestructionListener.
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;
  void SayGoodbye(b2Joint* joint) override;
  void SayGoodbye(b2Fixture* fixture) override;

 private:
  // Bodies (world2d_bodies.cpp).
  BodyRec& NewBodyRec(Transform& follow);
  void DestroyBodyRec(BodyRec& br);
  BodyRec* FindBodyFor(Collider2D& c, const Rigidbody2D* skip);
  void Attach(ColliderRec& cr, BodyRec& br);
  void Detach(ColliderRec& cr);
  void Rehome(ColliderRec& cr, const Rigidbody2D* skip);
  void ApplyBodySettings(BodyRec& br);
  void ApplyMass(BodyRec& br);
  void UpdateLock(BodyRec& br);
  void SortBodies();
  void SyncHierarchy();
  void SyncBodiesBeforeStep(float dt);
  void SyncStaticForQuery();
  void WriteBack();
  void WakeTouching(b2Body* body);

  // Colliders (world2d_shapes.cpp).
  void BuildFixtures(ColliderRec& cr);
  bool TakeDensity(ColliderRec& cr);  // true when a new valid density was taken
  void DestroyFixtures(ColliderRec& cr);
  void SyncCollider(ColliderRec& cr);
  Affine2 ComputeMap(const ColliderRec& cr) const;
  uint64_t RelativeVersion(const ColliderRec& cr) const;

  // Joints (world2d_joints.cpp).
  void BuildJoint(JointRec& jr);
  void DestroyJoint(JointRec& jr);
  void SyncJoint(JointRec& jr);

  // Contacts (world2d_contacts.cpp).
  PairState& Pair(ColliderRec* x, ColliderRec* y, bool trigger, PairKey* keyOut);
  void MarkDirty(const PairKey& key, PairState& p);
  void DropPairsOf(ColliderRec& cr);
  void ManualOverlapPass();

  Scene& scene_;
  b2World world_;
  b2Body* ground_ = nullptr;
  std::vector<std::unique_ptr<BodyRec>> bodies_;         // by depth, then order
  std::vector<std::unique_ptr<ColliderRec>> colliders_;  // by creation order
  std::vector<std::unique_ptr<JointRec>> joints_;
  std::vector<ColliderRec*> orphans_;  // colliders waiting for a body (left during a walk)
  std::map<PairKey, PairState> pairs_;
  std::vector<PairKey> dirty_;
  std::vector<PairKey> manualKeys_;  // pairs whose overlap our own test found last time
  // Scratch buffers kept between steps (no allocation per step).
  struct Found {
    PairKey key;
    ColliderRec* a;
    ColliderRec* b;
  };
  std::vector<Found> found_;
  std::vector<ColliderRec*> resting_;  // colliders on enabled bodies that are not dynamic
  std::vector<b2AABB> wakeBoxes_;      // the shapes' boxes of a placed body (WakeTouching)
  std::vector<PairKey> delivering_;
  uint64_t nextBodyOrder_ = 1;
  uint64_t nextColliderOrder_ = 1;
  uint64_t hierarchyVersion_ = 0;
  bool bodiesUnsorted_ = false;
  bool manualDirty_ = true;  // something moved or changed that our own trigger test must see
  bool structureChanged_ = false;  // types or poses changed: let Box2D find new pairs now
  float stepDt_ = 0.02f;
  bool stepping_ = false;
};

// Sum of the versions of a transform and its ancestors: changes whenever its world pose may
// have changed (with a fixed chain; parent changes are seen through the scene's counter).
uint64_t ChainVersion(const Transform& t, int* depth = nullptr);

// The collider's class name for log lines.
const char* ColliderKind(const Collider2D& c);
const char* JointKind(const Joint2D& j);

inline b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }

}  // namespace detail
}  // namespace vt
