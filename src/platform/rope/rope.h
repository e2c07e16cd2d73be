// Rope: a rope between a front-end and a back-end object (each normally carrying a Rigidbody
// and a collider) that wraps around the solid 3D colliders it meets in the x-y plane and splits
// into straight pieces, one child object per piece, in order from front to back.
//
// Wrapping: every physics step the rope's straight pieces are swept from where they were to
// where their ends and wrap points are now, against the corners of the colliders' x-y outlines
// pushed out by wrapDistance. A corner swept across a piece becomes a wrap point (stored in the
// collider's own frame, so it moves with the collider); a wrap point whose bend flips side is
// released. The sweep is continuous, so a fast end never passes through a collider. Colliders on
// the layers named in crossLayers are always crossed (a game's trap check casts the pieces
// against them), and so are triggers and the colliders of the end objects and their children.
//
// Physics: with an anchoring end, once the other (free) end's body is dynamic the free end hangs
// from the anchored end through the wrap points, with the length the rope had at that moment:
// inextensible (elasticModulus 0: the length is held exactly, the rope pulls but never pushes
// or adds energy) or as a spring. The rope never pulls the anchored end itself: if that end is
// dynamic it moves on its own and the free end follows. Without an anchoring end, while neither
// end is dynamic, the rope is a line
// between its ends: a dynamic body that falls onto it wraps it, and the rope holds it up (taut
// line) or catches it and throws it back (elastic band). Otherwise the rope is slack.
//
// The rope keeps its pieces, and reports them, while its object is inactive; it only moves
// while active, and once switched on starts from where its ends are at the end of that frame.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/rope/rope_mesh.h"
#include "platform/rope/rope_piece.h"

namespace vt {

class Collider;
class GameObject;
class Rigidbody;

enum class RopeAnchoring {
  None = 0,      // no end holds the rope
  FrontEnd = 1,  // the front end holds it; the back end hangs
  BackEnd = 2,   // the back end holds it; the front end hangs
};

class Rope : public Component {
 public:
  // Tension of an elastic rope at 100 % stretch per unit of elasticModulus, newtons. (2.1
  // makes a lively band for bodies of about 1 kg dropped from a few units up.)
  static constexpr float kTensionPerModulus = 1000.0f;

  // ---- template fields ----
  Ref<GameObject> frontEnd;
  Ref<GameObject> backEnd;
  RopeAnchoring anchoring = RopeAnchoring::None;
  float elasticModulus = 0.0f;  // 0: inextensible; > 0: tension (x 1000 N) per unit of stretch
  float elasticDamping = 0.05f; // damping ratio of an elastic rope, 0..1
  float wrapDistance = 0.05f;   // how far outside a corner the rope lies, world units, >= 0
  float width = 0.1f;           // drawn width, world units, > 0
  uint32_t wrapLayerMask = 0xffffffffu;  // layers whose colliders it wraps
  std::vector<std::string> crossLayers;  // layer names it always crosses, whatever the mask says

  // ---- runtime state ----
  // The pieces in order from front to back (child objects; also while the rope is inactive).
  std::vector<RopePiece*> Pieces() const;
  int pieceCount() const { return static_cast<int>(Pieces().size()); }
  // The rope's points as of its last step: front end, wrap points, back end (world space).
  std::vector<Vec3> Points() const;
  int wrapCount() const { return static_cast<int>(wraps_.size()); }
  // The most wrap points a rope holds: a body turning without end inside a bend would otherwise
  // wind it up for ever, each wrap adding to the cost of every later step.
  static constexpr int kMaxWrapPoints = 128;
  // Length along the points, in the x-y plane.
  float length() const;
  // The length the rope holds while hanging, or its length between fixed ends when nothing
  // deflects it; 0 while slack.
  float restLength() const { return restLength_; }
  // The layers actually wrapped: wrapLayerMask without the layers of crossLayers.
  uint32_t EffectiveWrapMask() const;

  // Drawing.
  const RopeMesh& mesh() const { return mesh_; }
  Color color() const { return mesh_.color; }
  void SetColor(Color c) { mesh_.color = c; }

  // One physics step (called by RopeSystem).
  void Step(float dt);

  // ---- lifecycle ----
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  // A wrap point: a corner of a collider's outline (pushed out by wrapDistance), kept in the
  // collider's frame.
  struct Wrap {
    Ref<Collider> collider;
    Vec3 local;    // in the collider's transform frame
    int side = 0;  // +1: the rope turns left (counter-clockwise) at it, -1: right
    Vec3 world;    // where it was at the last step (used once its collider is gone)
  };
  struct Pose {
    Vec3 position;
    Quat rotation;
    Vec3 scale{1, 1, 1};
  };

  bool EndsReady(GameObject*& front, GameObject*& back) const;
  void EnsurePieces();
  void ResetToStraight();
  void InsertPiece(int index);
  void RemovePiece(int index);
  void DestroyPieceObject(GameObject& piece);
  void UpdatePieces();
  std::vector<Vec3> CurrentPoints() const;
  Vec3 WrapWorld(const Wrap& w) const;
  void SolveTension(float dt);
  static Pose PoseOf(const Collider& c);

  std::vector<Wrap> wraps_;
  std::vector<Ref<GameObject>> pieces_;  // one per segment, front to back
  struct Seen {
    Ref<Collider> collider;
    Pose pose;          // at the end of the step it was last seen in
    uint64_t step = 0;  // that step's number
  };
  std::unordered_map<const Collider*, Seen> lastPoses_;
  uint64_t stepCount_ = 0;
  Vec2 lastFront_;
  Vec2 lastBack_;
  bool haveLast_ = false;
  float lastLength_ = -1.0f;
  float lastWrapDistance_ = 0.05f;
  float restLength_ = 0.0f;
  bool hanging_ = false;
  bool hangingFromFront_ = false;
  bool warnedEnds_ = false;
  bool warnedBudget_ = false;
  bool warnedFull_ = false;
  RopeMesh mesh_;
};

}  // namespace vt
