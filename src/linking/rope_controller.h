// RopeController: the player's one action in a level. It turns a press on a linked point and a
// drag into a rope, snaps the rope onto a second point, classifies the joined pair into a rope
// kind (normal, anchor, elastic, hang, pull, roll) and applies it, and checks while dragging
// whether the rope crosses a trap. Items and level scripts read the flags it leaves behind.
// One rope per level: once a pair is linked and classified the controller is done.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/callback.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "linking/linked_point.h"
#include "linking/pair.h"

namespace vt {
class Collider2D;
class GameObject;
class Input;
class Material;
class MeshRenderer;
class Rope;
class RopePiece;
class Renderer;
class SkeletonAnimation;
class TrackEntry;
enum class RopeAnchoring;
}  // namespace vt

namespace vantrel {

class RopeController : public vt::Component {
 public:
  // ---- template fields ----
  vt::Ref<vt::Rope> ropeInit;               // the level's rope
  vt::Ref<vt::GameObject> frontEndInit;     // the rope's front end: sits on the start point
  vt::Ref<vt::GameObject> backEndInit;      // the back end: follows the pointer, then the end point
  std::vector<Pair> listPairAnchor;
  std::vector<Pair> listPairElastic;
  std::vector<Pair> listPairHang;
  std::vector<Pair> listPairPull;
  std::vector<Pair> listPairRoll;
  std::vector<Pair> listPairWin;            // pairs that count as the level's solution
  std::shared_ptr<vt::Material> spritesDefault;    // normal look of points and wrapped objects
  std::shared_ptr<vt::Material> spritesHighlight;  // highlighted look

  // ---- state read by items and level scripts ----
  vt::Ref<LinkedPoint> startLinkedPoint;    // where the current or last drag began
  vt::Ref<LinkedPoint> endLinkedPoint;      // where the rope was linked; empty until then
  std::vector<vt::Ref<vt::RopePiece>> pieceSave;  // the rope's pieces in order (until linked)
  Pair tempPair;                            // the pair being classified
  bool correctPairing = false;              // the linked pair is the level's solution
  bool isCheckedRope = false;               // a link has been made and classified
  bool isNormalRope = false;
  bool isAnchorRope = false;
  bool isElasticRope = false;
  bool isHangRope = false;
  bool isPullRope = false;
  bool isRollRope = false;
  bool isAnchorByFrontEnd = false;          // anchored at its front end (the static end is the front)
  bool fallingFail = false;                 // a hang or pull rope was made straight

  // Tap-to-draw: world units per second at which the rope's back end travels to each tapped
  // point (about as fast as a brisk drag). A press that moves no more than kTapSlopPixels
  // before its release is a tap.
  static constexpr float kTapLaySpeed = 10.0f;
  static constexpr float kTapSlopPixels = 12.0f;
  // Large hit radius: world units around the pointer within which a linked point is found.
  static constexpr float kLargeHitRadius = 0.5f;

  // Casts the rope's pieces against the "Trap" layer (every frame while dragging).
  void CheckTrap();
  // Forgets a highlighted object (called by the wrap highlight when it is removed).
  void DeleteAnchor(vt::GameObject* anchor);

  void Start() override;
  void Update() override;

 private:
  LinkedPoint* GetStartLinkedPoint(vt::Vec2 pos);
  LinkedPoint* GetEndLinkedPoint(vt::Vec2 pos);
  void ResetRope();
  void CheckPairing(LinkedPoint* linkedPoint1, LinkedPoint* linkedPoint2);
  static bool ComparePair(const std::vector<Pair>& pairs, const Pair& pair);
  bool AnchorByFrontEnd() const;
  void SavePiece();
  void ShowEffectTrap(vt::Vec3 position);
  void CompleteEffectTrap(const vt::TrackEntry& entry);

  // The steps of a frame and of a link.
  void Press();
  void Drag();
  void Release();
  // Tap-to-draw: after a tap on the start point the rope stays, and each later tap adds a point
  // the back end travels to, by the drag path (Drag), until it lands on an end point. A tap on
  // the start point takes the rope back.
  void BeginTapPath();
  void LayTapPath(const vt::Input& input);
  void EndTapPath();
  // Colliders at `pos`, then (with the large hit radius) those around it, nearest ring first.
  std::vector<vt::Collider2D*> CollidersNear(vt::Vec2 pos);
  void OnBackEndArrived();  // the 0.1 s snap onto the end point has finished
  // The LinkedPoint of a collider tagged "LinkedPoint"; null for any other collider.
  LinkedPoint* LinkedPointAt(vt::Collider2D& collider);
  // The rope bends around something: it has two pieces or more.
  bool RopeBends() const;
  // Sets correctPairing when the pair being classified is in listPairWin.
  void WinTest();
  void SetAnchoring(vt::RopeAnchoring anchoring);
  void ApplyAnchor(LinkedPoint* start, LinkedPoint* end);
  void ApplyElastic();
  void ApplyHang(LinkedPoint* start, LinkedPoint* end);
  void ApplyPull(LinkedPoint* start, LinkedPoint* end);
  void ApplyRoll(LinkedPoint* start, LinkedPoint* end);

  bool isMousePressed = false;
  vt::Vec2 mousePos{};
  vt::Ref<vt::Renderer> meshRope;
  int countPiece = 0;
  bool checkAnchor = false;
  std::vector<vt::Ref<vt::GameObject>> anchorSave;
  bool isCheckedTrap = false;

  // Settings read when the level starts.
  bool tapToDraw_ = false;
  bool largeHitRadius_ = false;
  // Tap-to-draw: a press on the start point that may still turn out to be a tap; the back end
  // being laid along tapped points, its position and the points still to reach.
  bool tapPending_ = false;
  vt::Vec2 tapPressScreen_{};
  bool tapLaying_ = false;
  vt::Vec2 tapCursor_{};
  std::vector<vt::Vec2> tapTargets_;

  vt::Ref<vt::SkeletonAnimation> effectTrap_;  // the trap-hit effect being listened to
  uint64_t effectListener_ = 0;                // its completion subscription; 0 for none
  bool warnedNoCamera_ = false;
  bool warnedUntyped_ = false;
};

}  // namespace vantrel
