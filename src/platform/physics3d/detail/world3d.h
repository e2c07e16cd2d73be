// The Bullet side of Physics3DWorld: records of bodies, colliders and joints, the dynamics world
// and the sync between transforms and simulation. Only physics3d's own .cpp files include this
// header (it brings in Bullet).
#pragma once

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/physics3d/collider.h"
#include "platform/physics3d/joint.h"
#include "platform/physics3d/raycast_hit.h"
#include "platform/physics3d/rigidbody.h"

namespace vt {

class Scene;
class GameObject;

namespace detail {

inline btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

struct BodyRec3D;

// Settings of a body as last applied to Bullet; a difference means "apply again".
struct BodySettings {
  bool kinematic = false;
  float mass = 1.0f;
  bool useGravity = true;
  float drag = 0.0f;
  float angularDrag = 0.05f;
  RigidbodyConstraints constraints = RigidbodyConstraints::None;
  CollisionDetectionMode ccd = CollisionDetectionMode::Continuous;
  float friction = 0.6f;
  float bounciness = 0.0f;
  bool operator==(const BodySettings&) const = default;
};

struct ColliderRec3D {
  uint64_t id = 0;
  Collider* collider = nullptr;
  BodyRec3D* body = nullptr;  // the body it moves with (null: static or a body-less trigger)
  bool trigger = false;       // as built
  int layer = 0;

  // Shape in world scale (the collider's centre is in the pose, not the shape).
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btTriangleIndexVertexArray> meshArray;
  std::vector<btScalar> meshVertices;
  std::vector<int> meshIndices;
  bool built = false;  // geometry below describes `shape` (which may be null after bad input)
  ColliderGeometry3D::Kind builtKind = ColliderGeometry3D::Kind::Box;
  Vec3 builtCenter;
  Vec3 builtHalfExtents;
  float builtRadius = 0.0f;
  float builtHeight = 0.0f;
  int builtDirection = 1;
  std::vector<Vec3> builtVertices;
  std::vector<int> builtTriangles;
  bool builtAsHull = false;  // a triangle mesh built as its hull (dynamic body)
  Vec3 builtScale;
  std::string badInput;      // last refused input, logged once

  // A solid collider with no body: a static body of its own.
  std::unique_ptr<btRigidBody> staticBody;
  float staticFriction = -1.0f;
  float staticBounciness = -1.0f;

  // The collider at its world pose, for line casts and trigger tests (not in the world).
  btCollisionObject query;
  btTransform pose = btTransform::getIdentity();
  btVector3 aabbMin{0, 0, 0};
  btVector3 aabbMax{0, 0, 0};
  // Pose relative to its body's origin while it is a child of the body's compound.
  btTransform childLocal = btTransform::getIdentity();
  int childIndex = -1;
};

struct JointRec3D;

struct BodyRec3D {
  uint64_t id = 0;
  Rigidbody* rb = nullptr;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btSphereShape> placeholder;  // used while the body has no solid collider
  std::vector<ColliderRec3D*> children;
  bool inWorld = false;
  bool compoundDirty = true;
  bool placed = false;  // pose taken from the transform at least once
  BodySettings applied;
  bool configured = false;      // `applied` matches Bullet (cleared when the shape changes)
  bool everConfigured = false;  // settings applied at least once
  // Pose last written to (or read from) the transform; a difference means the transform moved.
  Vec3 writtenPosition;
  Quat writtenRotation;
  Vec3 pendingForce;   // N, for the next step
  Vec3 pendingTorque;  // N*m, for the next step
};

struct JointRec3D {
  uint64_t id = 0;
  Joint* joint = nullptr;
  std::unique_ptr<btTypedConstraint> constraint;
  BodyRec3D* a = nullptr;
  BodyRec3D* b = nullptr;  // null: fixed to the world
  // Fields as built; a difference rebuilds the constraint.
  Vec3 builtAnchor;
  Vec3 builtAxis;
  Vec3 builtConnectedAnchor;
  bool builtAuto = true;
  bool builtCollision = false;
  bool builtLimits = false;
  JointLimits builtLimitValues;
  std::string badInput;
};

struct TriggerPair {
  Ref<Collider> a;
  Ref<Collider> b;
  bool seen = false;  // found overlapping in the current step
};

struct TriggerEvent {
  Ref<Collider> a;
  Ref<Collider> b;
  bool enter = true;
};

class World3D {
 public:
  explicit World3D(Scene& scene);
  ~World3D();
  World3D(const World3D&) = delete;
  World3D& operator=(const World3D&) = delete;

  void Add(Rigidbody& rb);
  void Remove(Rigidbody& rb);
  void Add(Collider& c);
  void Remove(Collider& c);
  void Add(Joint& j);
  void Remove(Joint& j);

  Vec3 gravity() const { return gravity_; }
  void SetGravity(Vec3 g);

  void Step(float dt);
  void DeliverContacts();
  std::optional<RaycastHit> Linecast(Vec3 from, Vec3 to, uint32_t layerMask, bool hitTriggers);

  // Makes shapes, compounds and body settings match the components (also before queries).
  void SyncStructure();

  // Body services for the components.
  void Teleport(BodyRec3D& b, Vec3 position, Quat rotation);
  void ApplyImpulse(BodyRec3D& b, Vec3 impulse, Vec3 relativePoint, bool atPoint);

  const std::vector<Collider*>& colliders() const { return colliderList_; }
  int bodyCount() const { return static_cast<int>(bodies_.size()); }
  int colliderCount() const { return static_cast<int>(colliders_.size()); }
  int jointCount() const;
  btDiscreteDynamicsWorld& dynamics() { return *dynamics_; }

 private:
  Rigidbody* FindBody(const Collider& c) const;
  void BuildShape(ColliderRec3D& c, const ColliderGeometry3D& g, Vec3 scale, bool dynamicOwner);
  bool GeometryDiffers(const ColliderRec3D& c, const ColliderGeometry3D& g, Vec3 scale, bool dynamicOwner) const;
  void DetachCollider(ColliderRec3D& c);
  void RebuildCompound(BodyRec3D& b);
  void ApplySettings(BodyRec3D& b);
  void AddToWorld(BodyRec3D& b);
  void RemoveFromWorld(BodyRec3D& b);
  btTransform ColliderWorldPose(const Collider& c) const;
  void SyncPosesBeforeStep();
  void WriteBack(const std::vector<std::pair<BodyRec3D*, Vec3>>& frozen);
  void UpdateQueries();
  void FindTriggerOverlaps();
  // Joints (world3d_joints.cpp).
  void SyncJoints(float dt);
  void DestroyConstraint(JointRec3D& j);
  void BuildConstraint(JointRec3D& j);
  void DropJointsOf(BodyRec3D& b);

  Scene& scene_;
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;
  std::unique_ptr<btRigidBody> worldAnchor_;  // static body joints hold on to without a connected body
  std::unique_ptr<btSphereShape> anchorShape_;
  Vec3 gravity_{0.0f, -9.81f, 0.0f};
  uint64_t nextId_ = 1;

  std::vector<std::unique_ptr<BodyRec3D>> bodies_;
  std::vector<std::unique_ptr<ColliderRec3D>> colliders_;
  std::vector<std::unique_ptr<JointRec3D>> joints_;
  std::vector<Collider*> colliderList_;
  std::unordered_map<const GameObject*, BodyRec3D*> bodyByObject_;
  std::map<std::pair<uint64_t, uint64_t>, TriggerPair> triggerPairs_;
  std::vector<TriggerEvent> events_;
  float lastDt_ = 0.02f;
};

}  // namespace detail
}  // namespace vt
