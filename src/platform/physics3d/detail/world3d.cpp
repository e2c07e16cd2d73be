// Records, shapes, compounds and the fixed step of the 3D world.
#include "platform/physics3d/detail/world3d.h"

#include <BulletCollision/CollisionShapes/btShapeHull.h>

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace vt::detail {

namespace {

// Shape sizes must be positive, so a mirrored object with scale (-2, 1, 1) is built with (2, 1,
// 1). The sign still counts in ColliderWorldPose, which places the centre with the signed scale.
Vec3 AbsScale(Vec3 s) { return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}; }

// Exact comparison works because the remembered pose is read back from the transform after
// writing, so an untouched transform gives the same bits. A quaternion and its negation count as
// different here, which merely places the body again at the same pose.
bool SamePose(Vec3 p, Quat q, Vec3 p2, Quat q2) { return p == p2 && q == q2; }

// Bullet damping is the fraction of velocity lost per second; the fields are rates (1/s).
float DampingFromRate(float rate) { return rate <= 0.0f ? 0.0f : 1.0f - std::exp(-rate); }

}  // namespace

World3D::World3D(Scene& scene) : scene_(scene) {
  // Bullet's defaults preallocate (and clear) 4096 contact manifolds and collision algorithms,
  // several megabytes for every scene; a level has a few dozen 3D bodies, and both pools go on
  // to the heap when they run out.
  btDefaultCollisionConstructionInfo pools;
  pools.m_defaultMaxPersistentManifoldPoolSize = 256;
  pools.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  config_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  dynamics_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
  dynamics_->setGravity(ToBt(gravity_));
  // Mass 0 makes the anchor immovable for the solver. It is created here without being added to
  // the dynamics world.
  anchorShape_ = std::make_unique<btSphereShape>(0.01f);
  btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, anchorShape_.get());
  worldAnchor_ = std::make_unique<btRigidBody>(info);
}

// Constraints refer to bodies, so joints go first. Clearing every rec_ makes a later Remove from a
// component return at once instead of touching a freed record.
World3D::~World3D() {
  // Components normally leave first; whatever is left goes in dependency order.
  for (auto& j : joints_) {
    DestroyConstraint(*j);
    j->joint->rec_ = nullptr;
  }
  for (auto& b : bodies_) {
    RemoveFromWorld(*b);
    b->rb->rec_ = nullptr;
  }
  for (auto& c : colliders_) {
    if (c->staticBody) dynamics_->removeRigidBody(c->staticBody.get());
    c->collider->rec_ = nullptr;
  }
}

void World3D::SetGravity(Vec3 g) {
  if (!IsFinite(g)) {
    Log::Warning("Physics3DWorld: non-finite gravity ignored");
    return;
  }
  gravity_ = g;
  dynamics_->setGravity(ToBt(g));
  for (auto& b : bodies_) {
    // Tests the settings last applied, not the component's fields: a useGravity change still
    // waiting is handled by ApplySettings, which reads gravity_ itself. Bodies outside the world
    // are skipped because they pick gravity up when they are configured or added.
    if (b->inWorld && b->applied.useGravity && !b->applied.kinematic) b->body->setGravity(ToBt(g));
  }
}

// ---- registration ----

void World3D::Add(Rigidbody& rb) {
  if (rb.rec_ != nullptr) return;
  // One record per object keeps FindBody unambiguous. The refused component keeps a null rec_, so
  // Remove does nothing for it.
  if (bodyByObject_.count(&rb.gameObject()) != 0) {
    Log::Warning("Rigidbody on '" + rb.gameObject().name() + "': the object already has one; this one is ignored");
    return;
  }
  auto rec = std::make_unique<BodyRec3D>();
  rec->id = nextId_++;
  rec->rb = &rb;
  rec->placeholder = std::make_unique<btSphereShape>(0.05f);
  btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, rec->placeholder.get());
  rec->body = std::make_unique<btRigidBody>(info);
  rec->body->setUserPointer(rec.get());
  // Bodies never go to sleep, so a force, a velocity or a moved support takes effect without
  // anyone having to wake them.
  rec->body->setActivationState(DISABLE_DEACTIVATION);
  // Records live on the heap, so this raw pointer and the map's stay valid when bodies_ grows.
  rb.rec_ = rec.get();
  bodyByObject_[&rb.gameObject()] = rec.get();
  bodies_.push_back(std::move(rec));
  // Colliders that were static until now find this body at the next sync.
}

void World3D::Remove(Rigidbody& rb) {
  BodyRec3D* rec = rb.rec_;
  if (rec == nullptr) return;
  // Keep the last velocity so a body switched off and on again carries on.
  rb.pendingVelocity_ = FromBt(rec->body->getLinearVelocity());
  // ApplySettings hands both velocities to the next record's body when it is first configured,
  // provided the body is not kinematic by then.
  rb.pendingAngularVelocity_ = FromBt(rec->body->getAngularVelocity());
  // Bullet constraints hold references to their bodies, so joints have to go before the body
  // leaves the world and is destroyed.
  DropJointsOf(*rec);
  RemoveFromWorld(*rec);
  for (ColliderRec3D* child : rec->children) child->childIndex = -1;
  // Its colliders become static (or join another body) at the next sync.
  for (auto& c : colliders_) {
    if (c->body == rec) c->body = nullptr;
  }
  bodyByObject_.erase(&rb.gameObject());
  rb.rec_ = nullptr;
  // Destroys the record along with its body, compound and placeholder, so it comes last:
  // everything above still reads through rec.
  bodies_.erase(std::remove_if(bodies_.begin(), bodies_.end(), [&](const auto& b) { return b.get() == rec; }),
                bodies_.end());
}

void World3D::Add(Collider& c) {
  if (c.rec_ != nullptr) return;
  auto rec = std::make_unique<ColliderRec3D>();
  // Bodies and colliders draw from one counter. triggerPairs_ is keyed by these ids, so a pair can
  // be matched without following record pointers.
  rec->id = nextId_++;
  rec->collider = &c;
  // Lets code that gets hold of the query object find its way back to the record. The object has
  // no shape until BuildShape gives it one.
  rec->query.setUserPointer(rec.get());
  c.rec_ = rec.get();
  colliders_.push_back(std::move(rec));
  colliderList_.push_back(&c);
}

void World3D::Remove(Collider& c) {
  ColliderRec3D* rec = c.rec_;
  if (rec == nullptr) return;
  // Must run while the record still owns its shape, because a static body or a compound may be
  // pointing at it.
  DetachCollider(*rec);
  // Pairs that include this collider are dropped silently: no exit callback is made here.
  for (auto it = triggerPairs_.begin(); it != triggerPairs_.end();) {
    if (it->first.first == rec->id || it->first.second == rec->id) {
      it = triggerPairs_.erase(it);
    } else {
      ++it;
    }
  }
  c.rec_ = nullptr;
  colliderList_.erase(std::remove(colliderList_.begin(), colliderList_.end(), &c), colliderList_.end());
  colliders_.erase(std::remove_if(colliders_.begin(), colliders_.end(), [&](const auto& r) { return r.get() == rec; }),
                   colliders_.end());
}

// ---- structure ----

Rigidbody* World3D::FindBody(const Collider& c) const {
  // The search starts at the collider's own object and climbs, so the nearest body wins: with
  // bodies on both parent and grandparent, the parent's is returned. Objects without a registered
  // body are passed over.
  for (const Transform* t = &c.transform(); t != nullptr; t = t->parent()) {
    auto it = bodyByObject_.find(&t->gameObject());
    if (it != bodyByObject_.end()) return it->second->rb;
  }
  return nullptr;
}

void World3D::DetachCollider(ColliderRec3D& c) {
  if (c.staticBody) {
    // The dynamics world holds a raw pointer, so the body is taken out before it is freed.
    dynamics_->removeRigidBody(c.staticBody.get());
    c.staticBody.reset();
  }
  if (c.body != nullptr) {
    BodyRec3D& b = *c.body;
    // Bullet fills the gap left by a removed child with the last one, so the childIndex of the
    // remaining children can be wrong from here on. The flag makes SyncStructure skip its child
    // updates and rebuild the compound, which numbers them afresh.
    b.compoundDirty = true;
    b.children.erase(std::remove(b.children.begin(), b.children.end(), &c), b.children.end());
    // The compound still points at this shape: take it out now, before the shape can go. The
    // body gets its new compound (and mass properties) at the next sync.
    if (b.compound && c.shape) b.compound->removeChildShape(c.shape.get());
    // With no solid child left, the body falls back to the placeholder. Leaving and re-entering
    // the world is needed because the collision group and mask are chosen in AddToWorld.
    if (b.inWorld && b.children.empty()) {
      RemoveFromWorld(b);
      b.body->setCollisionShape(b.placeholder.get());
      AddToWorld(b);
    }
    c.body = nullptr;
  }
  c.childIndex = -1;
}

// Compares against the inputs stored by the last BuildShape, whether or not that build gave a
// shape. Equality is exact, so any change in scale or size, however small, causes a rebuild.
bool World3D::GeometryDiffers(const ColliderRec3D& c, const ColliderGeometry3D& g, Vec3 scale, bool dynamicOwner) const {
  if (!c.built) return true;
  if (g.kind != c.builtKind || g.center != c.builtCenter || scale != c.builtScale) return true;
  switch (g.kind) {
    case ColliderGeometry3D::Kind::Box:
      return g.halfExtents != c.builtHalfExtents;
    case ColliderGeometry3D::Kind::Sphere:
      return g.radius != c.builtRadius;
    case ColliderGeometry3D::Kind::Capsule:
      return g.radius != c.builtRadius || g.height != c.builtHeight || g.direction != c.builtDirection;
    case ColliderGeometry3D::Kind::ConvexMesh:
      // Compares contents, so a vertex edited in place is noticed. The price is a pass over the
      // whole mesh at every step.
      return g.vertices == nullptr || *g.vertices != c.builtVertices;
    case ColliderGeometry3D::Kind::TriangleMesh:
      // The last test catches a body switching between kinematic and dynamic, since that decides
      // between the triangle mesh and its hull.
      return g.vertices == nullptr || g.triangles == nullptr || *g.vertices != c.builtVertices ||
             *g.triangles != c.builtTriangles || dynamicOwner != c.builtAsHull;
  }
  return true;
}

void World3D::BuildShape(ColliderRec3D& c, const ColliderGeometry3D& g, Vec3 scale, bool dynamicOwner) {
  // Released from user to used: the query drops its pointer, then the shape goes, then the index
  // array the shape reads, then the vectors the array points into. DetachCollider must already
  // have taken the old shape out of the world and the compound.
  c.query.setCollisionShape(nullptr);
  c.shape.reset();
  c.meshArray.reset();
  c.meshVertices.clear();
  c.meshIndices.clear();
  // Inputs are recorded before they are checked, so a refused collider still has something for
  // GeometryDiffers to compare with.
  c.built = true;
  c.builtKind = g.kind;
  c.builtCenter = g.center;
  c.builtHalfExtents = g.halfExtents;
  c.builtRadius = g.radius;
  c.builtHeight = g.height;
  c.builtDirection = g.direction;
  c.builtVertices = g.vertices ? *g.vertices : std::vector<Vec3>{};
  c.builtTriangles = g.triangles ? *g.triangles : std::vector<int>{};
  c.builtAsHull = false;
  c.builtScale = scale;

  const std::string& name = c.collider->gameObject().name();
  // Logs when the reason differs from the last one, so a collider that stays bad for the same
  // reason does not fill the log. Returning through it leaves c.shape null, and SyncStructure then
  // adds nothing to the world.
  auto refuse = [&](const std::string& why) {
    if (c.badInput != why) Log::Warning("Collider on '" + name + "': " + why + "; it has no shape");
    c.badInput = why;
  };
  float maxScale = std::max({scale.x, scale.y, scale.z});
  switch (g.kind) {
    case ColliderGeometry3D::Kind::Box: {
      Vec3 h = Vec3::Scale(AbsScale(g.halfExtents), scale);
      // Written as a negated "greater than" so that NaN is refused as well as zero and negative
      // sizes.
      if (!(h.x > 0.0f && h.y > 0.0f && h.z > 0.0f) || !IsFinite(h)) return refuse("size must be > 0 on every axis");
      // The margin set below comes to 0.04 when the smallest half extent is 0.2 or more, and to
      // 0.01 for a half extent of 0.05.
      auto box = std::make_unique<btBoxShape>(ToBt(h));
      // The margin lies inside a box; keep it small for small boxes.
      box->setMargin(std::min(0.04f, 0.2f * std::min({h.x, h.y, h.z})));
      c.shape = std::move(box);
      break;
    }
    case ColliderGeometry3D::Kind::Sphere: {
      // A sphere cannot be stretched, so the largest axis decides: radius 0.5 under scale (1, 3,
      // 2) becomes 1.5.
      float r = g.radius * maxScale;
      if (!(r > 0.0f) || !std::isfinite(r)) return refuse("radius must be > 0");
      c.shape = std::make_unique<btSphereShape>(r);
      break;
    }
    case ColliderGeometry3D::Kind::Capsule: {
      // Out-of-range directions are pulled to the nearest axis: -1 acts as x, 5 as z.
      int d = std::clamp(g.direction, 0, 2);
      float axisScale = d == 0 ? scale.x : (d == 1 ? scale.y : scale.z);
      // The radius follows the larger of the two scales across the axis, while the height follows
      // the scale along it.
      float across = d == 0 ? std::max(scale.y, scale.z) : (d == 1 ? std::max(scale.x, scale.z) : std::max(scale.x, scale.y));
      float r = g.radius * across;
      if (!(r > 0.0f) || !std::isfinite(r)) return refuse("radius must be > 0");
      // Bullet's capsule height runs between the cap centres, so both caps are subtracted. Height
      // 2 and radius 0.5 at scale 1 leave 1. With a y scale of 0.4 the sum is 0.8 - 1, which is
      // clamped to 0 and gives a plain sphere.
      float straight = std::max(0.0f, g.height * axisScale - 2.0f * r);
      if (straight <= 0.0f) {
        c.shape = std::make_unique<btSphereShape>(r);
      } else if (d == 0) {
        c.shape = std::make_unique<btCapsuleShapeX>(r, straight);
      } else if (d == 1) {
        c.shape = std::make_unique<btCapsuleShape>(r, straight);
      } else {
        c.shape = std::make_unique<btCapsuleShapeZ>(r, straight);
      }
      break;
    }
    case ColliderGeometry3D::Kind::ConvexMesh:
    case ColliderGeometry3D::Kind::TriangleMesh: {
      // Works on the stored copy, so the shape does not depend on the component's vectors after
      // this call.
      const auto& verts = c.builtVertices;
      if (verts.size() < 4) return refuse("a mesh needs at least 4 vertices");
      for (const Vec3& v : verts) {
        if (!IsFinite(v)) return refuse("mesh vertices must be finite");
      }
      bool triangleMesh = g.kind == ColliderGeometry3D::Kind::TriangleMesh;
      if (triangleMesh && dynamicOwner) {
        // Here badInput serves as a "warning given" mark, not as a refusal: the collider does get
        // a shape.
        if (c.badInput != "hull") {
          Log::Warning("MeshCollider on '" + name +
                       "': a dynamic body cannot carry a triangle mesh; its convex hull is used instead");
        }
        c.badInput = "hull";
        c.builtAsHull = true;
        triangleMesh = false;
      }
      if (!triangleMesh) {
        auto hull = std::make_unique<btConvexHullShape>();
        // The centre is added before scaling, so x = 1 with centre 0.5 and scale 2 ends up at 3.
        // Passing false puts off the bounds update, which is done once after the loop.
        for (const Vec3& v : verts) hull->addPoint(ToBt(Vec3::Scale(v + g.center, scale)), false);
        hull->recalcLocalAabb();
        hull->setMargin(0.01f);
        c.shape = std::move(hull);
        break;
      }
      const auto& tris = c.builtTriangles;
      if (tris.size() < 3 || tris.size() % 3 != 0) return refuse("triangles must hold three indices per triangle");
      // Bullet reads vertices through these indices without checking them, so a bad one has to be
      // caught here.
      for (int i : tris) {
        if (i < 0 || static_cast<size_t>(i) >= verts.size()) return refuse("a triangle index is out of range");
      }
      c.meshVertices.reserve(verts.size() * 3);
      for (const Vec3& v : verts) {
        Vec3 s = Vec3::Scale(v + g.center, scale);
        c.meshVertices.insert(c.meshVertices.end(), {s.x, s.y, s.z});
      }
      c.meshIndices = tris;
      // The array keeps pointers into meshIndices and meshVertices rather than copies. Neither
      // vector may be resized or freed while the shape exists.
      c.meshArray = std::make_unique<btTriangleIndexVertexArray>(
          static_cast<int>(tris.size() / 3), c.meshIndices.data(), static_cast<int>(3 * sizeof(int)),
          static_cast<int>(verts.size()), c.meshVertices.data(), static_cast<int>(3 * sizeof(btScalar)));
      c.shape = std::make_unique<btBvhTriangleMeshShape>(c.meshArray.get(), true);
      break;
    }
  }
  // A past refusal is forgotten once a shape is built, so the same mistake made later is logged
  // again. The hull mark stays, so later rebuilds do not repeat that warning.
  if (c.badInput != "hull") c.badInput.clear();
  c.shape->setUserPointer(&c);
  c.query.setCollisionShape(c.shape.get());
}

btTransform World3D::ColliderWorldPose(const Collider& c) const {
  const Transform& t = c.transform();
  Quat q = t.rotation();
  Vec3 p = t.position();
  // Meshes carry their centre inside the shape; the other shapes are placed at it.
  bool mesh = c.rec_ != nullptr && (c.rec_->builtKind == ColliderGeometry3D::Kind::ConvexMesh ||
                                    c.rec_->builtKind == ColliderGeometry3D::Kind::TriangleMesh);
  // The centre is scaled, then rotated: centre (0.5, 0, 0) under scale (2, 1, 1) shifts the shape
  // by 1 along the object's own x axis.
  if (!mesh) p += q * Vec3::Scale(t.lossyScale(), c.center);
  return btTransform(ToBt(q), ToBt(p));
}

// Colliders are settled first, each joining or leaving its body's child list and marking the body
// dirty. Bodies follow, so that a compound is rebuilt once from the final list however many
// children changed.
void World3D::SyncStructure() {
  for (auto& cp : colliders_) {
    ColliderRec3D& c = *cp;
    Collider& col = *c.collider;
    Rigidbody* rb = FindBody(col);
    BodyRec3D* body = rb != nullptr ? rb->rec_ : nullptr;
    bool trigger = col.isTrigger;
    bool dynamicOwner = body != nullptr && !rb->isKinematic;
    ColliderGeometry3D g = col.geometry();
    Vec3 scale = AbsScale(col.transform().lossyScale());
    bool geometryChanged = GeometryDiffers(c, g, scale, dynamicOwner);
    int layer = col.gameObject().layer();
    if (geometryChanged || body != c.body || trigger != c.trigger) {
      // Detaching comes before building because it needs the old shape to remove it from the
      // compound.
      DetachCollider(c);
      if (geometryChanged) BuildShape(c, g, scale, dynamicOwner);
      c.trigger = trigger;
      c.body = body;
      // A trigger keeps its shape and query object but gets no place in a compound or in the
      // dynamics world, which is why it never pushes anything.
      if (c.shape && !trigger) {
        if (body != nullptr) {
          body->children.push_back(&c);
          body->compoundDirty = true;
        } else {
          btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, c.shape.get());
          c.staticBody = std::make_unique<btRigidBody>(info);
          // Moving bodies carry their BodyRec3D in this pointer, so null marks a static shape.
          c.staticBody->setUserPointer(nullptr);
          c.staticBody->setWorldTransform(ColliderWorldPose(col));
          c.staticBody->setFriction(col.friction);
          c.staticBody->setRestitution(col.bounciness);
          c.staticFriction = col.friction;
          c.staticBounciness = col.bounciness;
          dynamics_->addRigidBody(c.staticBody.get());
        }
      }
    }
    c.layer = layer;
    // Friction and bounciness can change on a live static body without rebuilding it. Colliders on
    // a Rigidbody get theirs through ApplySettings.
    if (c.staticBody && (c.staticFriction != col.friction || c.staticBounciness != col.bounciness)) {
      c.staticBody->setFriction(col.friction);
      c.staticBody->setRestitution(col.bounciness);
      c.staticFriction = col.friction;
      c.staticBounciness = col.bounciness;
    }
  }
  // Children that moved relative to their body's origin.
  for (auto& bp : bodies_) {
    BodyRec3D& b = *bp;
    // Dirty bodies are skipped because RebuildCompound works out every child's local pose anyway.
    if (!b.compoundDirty && b.compound) {
      btTransform inv = btTransform(ToBt(b.rb->transform().rotation()), ToBt(b.rb->transform().position())).inverse();
      for (ColliderRec3D* child : b.children) {
        btTransform local = inv * ColliderWorldPose(*child->collider);
        // Local poses are recomputed from world poses and carry rounding noise, so shifts up to
        // about 0.00001 units are ignored. The absolute value is there because a quaternion and
        // its negation are the same rotation.
        bool moved = (local.getOrigin() - child->childLocal.getOrigin()).length2() > 1e-10f ||
                     std::fabs(local.getRotation().dot(child->childLocal.getRotation())) < 1.0f - 1e-7f;
        if (moved && child->childIndex >= 0) {
          child->childLocal = local;
          b.compound->updateChildTransform(child->childIndex, local, true);
          if (b.inWorld) dynamics_->updateSingleAabb(b.body.get());
        }
      }
    }
    // Rebuilding clears configured, so the ApplySettings call right after it recomputes the
    // inertia for the new shape. The order matters.
    if (b.compoundDirty) RebuildCompound(b);
    ApplySettings(b);
  }
}

void World3D::RebuildCompound(BodyRec3D& b) {
  // The shape is swapped outside the world so that no contacts or broadphase entry made for the
  // old one survive, and so that AddToWorld can choose the collision filter again.
  RemoveFromWorld(b);
  b.compoundDirty = false;
  auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.children.size()));
  btTransform inv = btTransform(ToBt(b.rb->transform().rotation()), ToBt(b.rb->transform().position())).inverse();
  int index = 0;
  for (ColliderRec3D* child : b.children) {
    child->childLocal = inv * ColliderWorldPose(*child->collider);
    compound->addChildShape(child->childLocal, child->shape.get());
    // Children are appended to an empty compound, so the running count matches Bullet's own index,
    // which updateChildTransform needs later.
    child->childIndex = index++;
  }
  // The body is switched to its new shape before the next line frees the old compound it was
  // using.
  b.body->setCollisionShape(b.children.empty() ? static_cast<btCollisionShape*>(b.placeholder.get()) : compound.get());
  b.compound = std::move(compound);
  b.configured = false;  // mass properties follow the new shape
  AddToWorld(b);
}

void World3D::AddToWorld(BodyRec3D& b) {
  if (b.inWorld) return;
  if (b.children.empty()) {
    // A body with no solid collider still moves (and carries triggers) but touches nothing.
    dynamics_->addRigidBody(b.body.get(), 0, 0);
  } else {
    // Bullet picks the default collision group and mask from the body's static and kinematic flags
    // at this moment.
    dynamics_->addRigidBody(b.body.get());
  }
  b.inWorld = true;
}

void World3D::RemoveFromWorld(BodyRec3D& b) {
  if (!b.inWorld) return;
  dynamics_->removeRigidBody(b.body.get());
  b.inWorld = false;
}

void World3D::ApplySettings(BodyRec3D& b) {
  Rigidbody& rb = *b.rb;
  BodySettings s;
  s.kinematic = rb.isKinematic;
  s.mass = rb.mass;
  s.useGravity = rb.useGravity;
  s.drag = rb.drag;
  s.angularDrag = rb.angularDrag;
  s.constraints = rb.constraints;
  s.ccd = rb.collisionDetectionMode;
  // A body has a single friction and bounciness, taken from the child that joined first.
  if (!b.children.empty()) {
    s.friction = b.children.front()->collider->friction;
    s.bounciness = b.children.front()->collider->bounciness;
  }
  // Runs for each body at every step, so unchanged settings end here unless a rebuilt compound has
  // cleared configured.
  if (b.configured && s == b.applied) return;
  bool first = !b.everConfigured;
  if (!(s.mass > 0.0f) || !std::isfinite(s.mass)) {
    if (first || b.applied.mass != s.mass) {
      Log::Warning("Rigidbody on '" + rb.gameObject().name() + "': mass must be > 0; 1 is used");
    }
  }
  float mass = (s.mass > 0.0f && std::isfinite(s.mass)) ? s.mass : 1.0f;
  bool kinematicChanged = first || s.kinematic != b.applied.kinematic;
  bool wasInWorld = b.inWorld;
  // The collision filter is fixed on entering the world, so a kinematic switch takes the body out
  // now and puts it back at the end with its new flags.
  if (kinematicChanged && wasInWorld) RemoveFromWorld(b);
  btRigidBody& body = *b.body;
  if (s.kinematic) {
    // setMassProps(0) marks a body static; the kinematic flag replaces that mark.
    body.setMassProps(0.0f, btVector3(0, 0, 0));
    body.setCollisionFlags((body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT) &
                           ~btCollisionObject::CF_STATIC_OBJECT);
    if (kinematicChanged) {
      body.setLinearVelocity(btVector3(0, 0, 0));
      body.setAngularVelocity(btVector3(0, 0, 0));
    }
  } else {
    body.setCollisionFlags(body.getCollisionFlags() &
                           ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT));
    btVector3 inertia(0, 0, 0);
    if (b.children.empty()) {
      // A solid ball has inertia 0.4 * m * r * r. For mass 1 and radius 0.05 that is 0.001, and
      // times 100 it is 0.1, the value for radius 0.5.
      b.placeholder->calculateLocalInertia(mass, inertia);
      inertia *= 100.0f;  // as a 0.5-radius ball, so a shapeless body still turns sensibly
    } else {
      b.compound->calculateLocalInertia(mass, inertia);
    }
    body.setMassProps(mass, inertia);
    // Refreshes the world-space inertia, which would otherwise still reflect the previous mass
    // properties.
    body.updateInertiaTensor();
    if (first) {
      body.setLinearVelocity(ToBt(rb.pendingVelocity_));
      body.setAngularVelocity(ToBt(rb.pendingAngularVelocity_));
    } else if (kinematicChanged) {
      // A body let go starts at rest.
      body.setLinearVelocity(btVector3(0, 0, 0));
      body.setAngularVelocity(btVector3(0, 0, 0));
    }
  }
  if (s.useGravity && !s.kinematic) {
    // With the disable flag set, Bullet leaves the body's gravity alone when the body is added or
    // the world's gravity changes. It therefore has to be right before AddToWorld below.
    body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(ToBt(gravity_));
  } else {
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(btVector3(0, 0, 0));
  }
  // Bullet scales velocity by (1 - damping) to the power dt, so the conversion gives a decay of
  // exp(-rate * dt). A drag of 1 becomes about 0.632, leaving 37% of the speed after one second.
  body.setDamping(DampingFromRate(s.drag), DampingFromRate(s.angularDrag));
  // A factor of 0 cancels motion on that axis and 1 leaves it free.
  auto lock = [&](RigidbodyConstraints f) { return HasConstraints(s.constraints, f) ? 0.0f : 1.0f; };
  body.setLinearFactor(btVector3(lock(RigidbodyConstraints::FreezePositionX), lock(RigidbodyConstraints::FreezePositionY),
                                 lock(RigidbodyConstraints::FreezePositionZ)));
  body.setAngularFactor(btVector3(lock(RigidbodyConstraints::FreezeRotationX), lock(RigidbodyConstraints::FreezeRotationY),
                                  lock(RigidbodyConstraints::FreezeRotationZ)));
  body.setFriction(s.friction);
  body.setRestitution(s.bounciness);
  if (s.ccd == CollisionDetectionMode::Continuous && !s.kinematic) {
    btVector3 mn, mx;
    // Measured in an unrotated pose so the result does not depend on how the body is turned. A
    // smallest half extent of 0.5 gives a motion threshold of 0.25 and a swept radius of 0.4.
    body.getCollisionShape()->getAabb(btTransform::getIdentity(), mn, mx);
    btVector3 half = (mx - mn) * 0.5f;
    float smallest = std::max(0.001f, std::min({half.x(), half.y(), half.z()}));
    body.setCcdMotionThreshold(smallest * 0.5f);
    body.setCcdSweptSphereRadius(smallest * 0.8f);
  } else {
    // A threshold of 0 turns continuous detection off.
    body.setCcdMotionThreshold(0.0f);
  }
  body.setActivationState(DISABLE_DEACTIVATION);
  // Between syncs the other methods read applied rather than the component, so they agree with
  // what Bullet was really given.
  b.applied = s;
  b.configured = true;
  b.everConfigured = true;
  if (!b.inWorld) AddToWorld(b);
}

// ---- step ----

void World3D::Teleport(BodyRec3D& b, Vec3 position, Quat rotation) {
  Transform& t = b.rb->transform();
  t.SetPositionAndRotation(position, rotation);
  // Reads the pose back from the transform, so that the remembered values equal what
  // SyncPosesBeforeStep will see and the move is not taken for one made by other code.
  btTransform pose(ToBt(t.rotation()), ToBt(t.position()));
  b.body->setWorldTransform(pose);
  // A kinematic body keeps its old interpolation pose, from which Bullet derives the velocity of
  // the move in the next step.
  if (!b.applied.kinematic) {
    b.body->setInterpolationWorldTransform(pose);
    b.writtenPosition = t.position();
    b.writtenRotation = t.rotation();
  }
  if (b.inWorld) dynamics_->updateSingleAabb(b.body.get());
}

void World3D::ApplyImpulse(BodyRec3D& b, Vec3 impulse, Vec3 relativePoint, bool atPoint) {
  if (atPoint) {
    // The point is an offset from the body's centre of mass along world axes, not a world
    // position.
    b.body->applyImpulse(ToBt(impulse), ToBt(relativePoint));
  } else {
    b.body->applyCentralImpulse(ToBt(impulse));
  }
}

void World3D::SyncPosesBeforeStep() {
  for (auto& cp : colliders_) {
    ColliderRec3D& c = *cp;
    if (!c.staticBody) continue;
    btTransform pose = ColliderWorldPose(*c.collider);
    const btTransform& cur = c.staticBody->getWorldTransform();
    // Static shapes that have not moved are left alone, which spares the broadphase an update for
    // each.
    if (!(pose.getOrigin() == cur.getOrigin()) || !(pose.getRotation() == cur.getRotation())) {
      c.staticBody->setWorldTransform(pose);
      c.staticBody->setInterpolationWorldTransform(pose);
      dynamics_->updateSingleAabb(c.staticBody.get());
    }
  }
  for (auto& bp : bodies_) {
    BodyRec3D& b = *bp;
    Transform& t = b.rb->transform();
    Vec3 p = t.position();
    Quat q = t.rotation();
    btTransform target(ToBt(q), ToBt(p));
    // The first placement also sets the interpolation pose, so the jump from the origin to the
    // starting point is not read as velocity.
    if (!b.placed) {
      b.body->setWorldTransform(target);
      b.body->setInterpolationWorldTransform(target);
      b.placed = true;
      b.writtenPosition = p;
      b.writtenRotation = q;
    } else if (b.applied.kinematic) {
      // Bullet turns the move from the last pose into this step's velocity.
      b.body->setWorldTransform(target);
    } else if (!SamePose(p, q, b.writtenPosition, b.writtenRotation)) {
      // Moved by code or by a parent: placed there, velocity kept.
      b.body->setWorldTransform(target);
      b.body->setInterpolationWorldTransform(target);
      b.writtenPosition = p;
      b.writtenRotation = q;
    }
    if (b.inWorld) dynamics_->updateSingleAabb(b.body.get());
    if (!b.applied.kinematic) {
      if (b.pendingForce != Vec3{}) b.body->applyCentralForce(ToBt(b.pendingForce));
      if (b.pendingTorque != Vec3{}) b.body->applyTorque(ToBt(b.pendingTorque));
    }
    // Forces last for one step. Those queued on a kinematic body are dropped here, not saved for
    // when it turns dynamic.
    b.pendingForce = {};
    b.pendingTorque = {};
  }
}

void World3D::WriteBack(const std::vector<std::pair<BodyRec3D*, Vec3>>& frozen) {
  for (auto& bp : bodies_) {
    BodyRec3D& b = *bp;
    // For kinematic bodies the transform is the source of the pose, so nothing is written back.
    if (b.applied.kinematic) continue;
    const btTransform& pose = b.body->getWorldTransform();
    Transform& t = b.rb->transform();
    t.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
    // Reads back what the transform holds, since conversion through a parent may round the pose.
    // Storing Bullet's values could make the next step see a move that nobody made.
    b.writtenPosition = t.position();
    b.writtenRotation = t.rotation();
  }
  // Locked axes stay exactly where they were (the solver's position fix-up may nudge them).
  for (const auto& [b, before] : frozen) {
    Transform& t = b->rb->transform();
    Vec3 p = t.position();
    btVector3 v = b->body->getLinearVelocity();
    RigidbodyConstraints k = b->applied.constraints;
    // Takes the saved coordinate and clears the velocity on that axis: a body locked at y = 2 that
    // ended at 2.0003 returns to 2 with no vertical speed.
    if (HasConstraints(k, RigidbodyConstraints::FreezePositionX)) { p.x = before.x; v.setX(0); }
    if (HasConstraints(k, RigidbodyConstraints::FreezePositionY)) { p.y = before.y; v.setY(0); }
    if (HasConstraints(k, RigidbodyConstraints::FreezePositionZ)) { p.z = before.z; v.setZ(0); }
    b->body->setLinearVelocity(v);
    if (p != t.position()) Teleport(*b, p, t.rotation());
  }
}

void World3D::UpdateQueries() {
  for (auto& cp : colliders_) {
    ColliderRec3D& c = *cp;
    // Triggers are refreshed here like solid colliders. A refused collider has no shape and is
    // passed over.
    if (!c.shape) continue;
    c.pose = ColliderWorldPose(*c.collider);
    c.query.setWorldTransform(c.pose);
    c.shape->getAabb(c.pose, c.aabbMin, c.aabbMax);
  }
}

void World3D::Step(float dt) {
  lastDt_ = dt;
  // Structure comes first because the pose and joint passes rely on bodies that are already built
  // and configured.
  SyncStructure();
  SyncPosesBeforeStep();
  SyncJoints(dt);
  std::vector<std::pair<BodyRec3D*, Vec3>> frozen;
  for (auto& bp : bodies_) {
    if (!bp->applied.kinematic &&
        (bp->applied.constraints & RigidbodyConstraints::FreezePosition) != RigidbodyConstraints::None) {
      // Saved after the pose pass, so a locked body that code has moved is held at its new place,
      // not its old one.
      frozen.emplace_back(bp.get(), bp->rb->transform().position());
    }
  }
  // Zero substeps makes Bullet advance by exactly dt in one go, with no time carried over to the
  // next call.
  dynamics_->stepSimulation(dt, 0, dt);
  WriteBack(frozen);
  // Queries are updated after the write-back, so trigger overlaps are judged on the poses this
  // step ended with.
  UpdateQueries();
  FindTriggerOverlaps();
}

}  // namespace vt::detail
