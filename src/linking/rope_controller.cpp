#include "linking/rope_controller.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "game/game_controller.h"
#include "game/level.h"
#include "base/section_settings.h"
#include "base/task_util.h"
#include "items/init_outline.h"
#include "items/item_pull.h"
#include "items/tags.h"
#include "items/trap.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/physics2d/collider2d.h"
#include "platform/physics2d/joint2d.h"
#include "platform/physics2d/physics2d_world.h"
#include "platform/physics3d/collider.h"
#include "platform/physics3d/physics3d_world.h"
#include "platform/physics3d/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/rope/rope.h"
#include "platform/rope/rope_piece.h"
#include "platform/tween/tween_manager.h"
#include "linking/input_util.h"
#include "sound/sound_manager.h"

namespace vantrel {

namespace {

// Mouse button 0: the single pointer.
constexpr int kPointer = 0;
// Seconds after a drag ends on no point before the rope is taken back.
constexpr float kResetSeconds = 0.01f;
// Seconds the back end takes to snap onto the end point.
constexpr float kSnapSeconds = 0.1f;
// Seconds from the link to the step that frees a rope end and anchors the rope.
constexpr float kAnchorDelaySeconds = 0.15f;
// Pieces this short (x-y plane, world units) are not cast against traps.
constexpr float kMinTrapPieceLength = 0.05f;
// Elastic rope: its modulus, and its wrap distance as a share of its width.
constexpr float kElasticModulus = 2.1f;
constexpr float kElasticWrapShare = 0.5f;
// The animation of the trap-hit effect.
constexpr const char* kEffectAnimation = "animation";

constexpr vt::Color kRopeIdleColor{0.0f, 0.0f, 0.0f, 1.0f};
constexpr vt::Color kRopeLinkedColor{0.0f, 1.0f, 1.0f, 1.0f};

Level* CurrentLevel() {
  GameController* gc = GameController::instance.Get();
  return gc != nullptr ? gc->currentLevel.Get() : nullptr;
}

vt::Rigidbody* BodyOf(const vt::Ref<vt::GameObject>& end) {
  return end ? end->GetComponent<vt::Rigidbody>() : nullptr;
}

vt::Collider* ColliderOf(const vt::Ref<vt::GameObject>& end) {
  return end ? end->GetComponent<vt::Collider>() : nullptr;
}

void SetKinematic(const vt::Ref<vt::GameObject>& end, bool kinematic) {
  if (vt::Rigidbody* body = BodyOf(end)) body->isKinematic = kinematic;
}

void SetTrigger(const vt::Ref<vt::GameObject>& end, bool trigger) {
  if (vt::Collider* collider = ColliderOf(end)) collider->isTrigger = trigger;
}

// Puts `child` under `parent`, keeping its world pose; either may be gone.
void ParentUnder(vt::GameObject* child, vt::GameObject* parent) {
  if (child != nullptr && parent != nullptr) child->transform().SetParent(&parent->transform());
}

// The renderer that shows whether a linked point is highlighted.
vt::Renderer* RendererOf(const LinkedPoint* point) {
  if (point == nullptr) return nullptr;
  if (auto* r = point->GetComponent<vt::Renderer>()) return r;
  return point->GetComponentInChildren<vt::Renderer>();
}

void SetPointMaterial(const LinkedPoint* point, const std::shared_ptr<vt::Material>& material) {
  if (vt::Renderer* r = RendererOf(point)) r->material = material;
}

// The pulled item a rope end carries: an ItemPull on its first child or below it.
ItemPull* CarriedItemPull(const vt::Ref<vt::GameObject>& end) {
  if (!end || end->transform().childCount() == 0) return nullptr;
  return end->transform().GetChild(0)->gameObject().GetComponentInChildren<ItemPull>();
}

}  // namespace

// ---- lifecycle ----

void RopeController::Start() {
  if (vt::Rope* rope = ropeInit.Get()) {
    rope->gameObject().SetActive(false);
    vt::Renderer* renderer = rope->GetComponent<vt::Renderer>();
    meshRope = renderer;
    if (renderer != nullptr) renderer->OwnMaterial().color = kRopeIdleColor;
  } else {
    vt::Log::Warning("RopeController '" + transform().Path() + "': no rope (ropeInit) is set; no rope can be made");
  }
  pieceSave.clear();
  countPiece = 0;
  tapToDraw_ = SectionSettings::TapToDraw();
  largeHitRadius_ = SectionSettings::LargeHitRadius();
}

void RopeController::Update() {
  if (Level* level = CurrentLevel(); level != nullptr && (level->isWin || level->isLose)) return;
  if (isCheckedRope) return;

  const vt::Camera* camera = vt::Camera::Main(scene());
  if (camera == nullptr) {
    if (!warnedNoCamera_) vt::Log::Warning("RopeController '" + transform().Path() + "': no main camera; the pointer is ignored");
    warnedNoCamera_ = true;
    return;
  }
  vt::Input& input = scene().GetOrAddSystem<vt::Input>();
  const vt::Vec2 screen = input.mousePosition();
  mousePos = camera->ScreenToWorldPoint({screen.x, screen.y, 0.0f}).xy();

  if (tapLaying_) {
    LayTapPath(input);
  } else if (input.GetMouseButtonDown(kPointer) && !isMousePressed && !InputUtil::CheckTouchUI(scene())) {
    Press();
    if (tapToDraw_ && isMousePressed) {
      tapPending_ = true;
      tapPressScreen_ = screen;
    }
  } else if (input.GetMouseButton(kPointer) && isMousePressed) {
    // With tap-to-draw a press that has not moved yet may still be a tap; once it moves it is a
    // drag like any other.
    if (!tapPending_ || vt::Vec2::Distance(screen, tapPressScreen_) > kTapSlopPixels) {
      tapPending_ = false;
      Drag();
    }
  } else if (input.GetMouseButtonUp(kPointer) && isMousePressed) {
    if (tapPending_) {
      BeginTapPath();
    } else {
      Release();
    }
  }

  SavePiece();
  CheckTrap();
}

void RopeController::Press() {
  LinkedPoint* start = GetStartLinkedPoint(mousePos);
  if (start == nullptr) return;
  isMousePressed = true;
  if (vt::Rope* rope = ropeInit.Get()) rope->gameObject().SetActive(true);
  if (frontEndInit) frontEndInit->transform().SetPosition(start->transform().position());
  if (backEndInit && frontEndInit) backEndInit->transform().SetPosition(frontEndInit->transform().position());
  SetPointMaterial(start, spritesHighlight);
}

void RopeController::Release() {
  isMousePressed = false;
  if (!endLinkedPoint) {
    ResetRope();
    SetPointMaterial(startLinkedPoint.Get(), spritesDefault);
  }
}

// ---- tap-to-draw ----

void RopeController::BeginTapPath() {
  tapPending_ = false;
  tapLaying_ = true;
  tapTargets_.clear();
  const vt::GameObject* back = backEndInit.Get();
  tapCursor_ = back != nullptr ? back->transform().position().xy() : mousePos;
}

void RopeController::EndTapPath() {
  tapLaying_ = false;
  tapTargets_.clear();
}

void RopeController::LayTapPath(const vt::Input& input) {
  // Linked, or stopped by a trap: the path is over.
  if (!isMousePressed) {
    EndTapPath();
    return;
  }
  if (input.GetMouseButtonDown(kPointer) && !InputUtil::CheckTouchUI(scene())) {
    const LinkedPoint* start = startLinkedPoint.Get();
    const vt::Collider2D* startCollider = start != nullptr ? start->GetComponent<vt::Collider2D>() : nullptr;
    bool onStart = false;
    for (vt::Collider2D* collider : CollidersNear(mousePos)) onStart = onStart || collider == startCollider;
    if (onStart) {
      // A tap on the start point takes the rope back, as a release in empty space would.
      EndTapPath();
      Release();
      return;
    }
    tapTargets_.push_back(mousePos);
  }
  if (tapTargets_.empty()) return;
  // The back end travels along the tapped points as a drag would carry it, frame by frame.
  float step = kTapLaySpeed * scene().time().deltaTime;
  while (step > 0.0f && !tapTargets_.empty()) {
    const vt::Vec2 target = tapTargets_.front();
    const float left = vt::Vec2::Distance(tapCursor_, target);
    if (left <= step) {
      tapCursor_ = target;
      tapTargets_.erase(tapTargets_.begin());
      break;  // one target reached per frame, so every tapped point is visited by the drag
    }
    tapCursor_ = tapCursor_ + (target - tapCursor_) * (step / left);
    step = 0.0f;
  }
  mousePos = tapCursor_;
  Drag();
  if (!isMousePressed) EndTapPath();
}

void RopeController::Drag() {
  vt::GameObject* back = backEndInit.Get();
  if (back == nullptr) return;
  back->transform().SetPosition({mousePos.x, mousePos.y, 0.0f});
  if (SoundManager* sound = SoundManager::instance.Get()) sound->PlayDragRope();
  LinkedPoint* end = GetEndLinkedPoint(back->transform().position().xy());
  if (end == nullptr) return;
  isMousePressed = false;
  endLinkedPoint = end;
  vt::TweenDef def;
  def.link = vt::Ref<vt::Object>(this);  // the snap dies with the controller
  def.onComplete = [this] { OnBackEndArrived(); };
  scene().GetOrAddSystem<vt::TweenManager>().Move(back->transform(), end->transform().position(), kSnapSeconds, def);
}

void RopeController::OnBackEndArrived() {
  // One rope per level: a second snap that lands after the first link changes nothing.
  if (isCheckedRope) return;
  CheckPairing(startLinkedPoint.Get(), endLinkedPoint.Get());
  if (vt::Renderer* renderer = meshRope.Get()) renderer->OwnMaterial().color = kRopeLinkedColor;
  SetPointMaterial(endLinkedPoint.Get(), spritesHighlight);
}

// ---- pointer queries ----

LinkedPoint* RopeController::LinkedPointAt(vt::Collider2D& collider) {
  vt::GameObject& object = collider.gameObject();
  if (!object.CompareTag(Tags::kLinkedPoint)) return nullptr;
  LinkedPoint* point = object.GetComponent<LinkedPoint>();
  if (point == nullptr && !warnedUntyped_) {
    vt::Log::Warning("RopeController: '" + object.transform().Path() + "' is tagged \"" + Tags::kLinkedPoint +
                     "\" but has no LinkedPoint; it is skipped");
    warnedUntyped_ = true;
  }
  return point;
}

std::vector<vt::Collider2D*> RopeController::CollidersNear(vt::Vec2 pos) {
  vt::Physics2DWorld& world = vt::Physics2DWorld::Of(scene());
  std::vector<vt::Collider2D*> found = world.OverlapPoint(pos);
  if (!largeHitRadius_) return found;
  // Two rings of eight samples, the inner one first: the nearest point around the pointer wins.
  constexpr int kDirections = 8;
  for (float radius : {kLargeHitRadius * 0.5f, kLargeHitRadius}) {
    for (int i = 0; i < kDirections; ++i) {
      const float angle = static_cast<float>(i) * 2.0f * vt::kPi / static_cast<float>(kDirections);
      for (vt::Collider2D* c : world.OverlapPoint(pos + vt::Vec2{std::cos(angle), std::sin(angle)} * radius)) {
        if (std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
      }
    }
  }
  return found;
}

LinkedPoint* RopeController::GetStartLinkedPoint(vt::Vec2 pos) {
  for (vt::Collider2D* collider : CollidersNear(pos)) {
    LinkedPoint* point = LinkedPointAt(*collider);
    if (point == nullptr) continue;
    startLinkedPoint = point;
    if (SoundManager* sound = SoundManager::instance.Get()) sound->PlayAudioClip(sound->ropePoint);
    return point;
  }
  return nullptr;
}

LinkedPoint* RopeController::GetEndLinkedPoint(vt::Vec2 pos) {
  const LinkedPoint* start = startLinkedPoint.Get();
  const vt::Collider2D* startCollider = start != nullptr ? start->GetComponent<vt::Collider2D>() : nullptr;
  for (vt::Collider2D* collider : CollidersNear(pos)) {
    if (collider == startCollider) continue;  // a drag never ends on its own start point
    LinkedPoint* point = LinkedPointAt(*collider);
    if (point == nullptr) continue;
    if (SoundManager* sound = SoundManager::instance.Get()) sound->PlayAudioClip(sound->ropePoint);
    return point;
  }
  return nullptr;
}

// ---- taking the rope back ----

void RopeController::ResetRope() {
  TaskUtil::Delay(
      *this,
      [this] {
        if (vt::Rope* rope = ropeInit.Get()) {
          std::vector<vt::RopePiece*> pieces = rope->Pieces();
          for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) scene().DestroyImmediate((*it)->gameObject());
          rope->gameObject().SetActive(false);
        }
        if (backEndInit && frontEndInit) backEndInit->transform().SetPosition(frontEndInit->transform().position());
      },
      kResetSeconds);
}

// ---- classifying the link ----

bool RopeController::ComparePair(const std::vector<Pair>& pairs, const Pair& pair) {
  for (const Pair& p : pairs) {
    if ((p.linkedPoint1 == pair.linkedPoint1 && p.linkedPoint2 == pair.linkedPoint2) ||
        (p.linkedPoint1 == pair.linkedPoint2 && p.linkedPoint2 == pair.linkedPoint1)) {
      return true;
    }
  }
  return false;
}

bool RopeController::AnchorByFrontEnd() const {
  const LinkedPoint* start = startLinkedPoint.Get();
  return start != nullptr && start->linkedPointType == LinkedPointType::Static;
}

bool RopeController::RopeBends() const {
  const vt::Rope* rope = ropeInit.Get();
  return rope != nullptr && rope->pieceCount() >= 2;
}

void RopeController::WinTest() {
  if (ComparePair(listPairWin, tempPair)) correctPairing = true;
}

void RopeController::SetAnchoring(vt::RopeAnchoring anchoring) {
  if (vt::Rope* rope = ropeInit.Get()) rope->anchoring = anchoring;
}

void RopeController::CheckPairing(LinkedPoint* linkedPoint1, LinkedPoint* linkedPoint2) {
  if (Level* level = CurrentLevel()) {
    level->HideHint();
    level->HideTutorial();
  }
  tempPair = Pair(linkedPoint1, linkedPoint2);
  isAnchorRope = ComparePair(listPairAnchor, tempPair);
  isElasticRope = ComparePair(listPairElastic, tempPair);
  isHangRope = ComparePair(listPairHang, tempPair);
  isPullRope = ComparePair(listPairPull, tempPair);
  isRollRope = ComparePair(listPairRoll, tempPair);

  if (!isAnchorRope && !isElasticRope && !isHangRope && !isPullRope && !isRollRope) {
    // A normal rope stays where it was dragged, both ends as they were.
    isNormalRope = true;
    isCheckedRope = true;
    return;
  }
  // Only the first kind in this order is applied; the later flags stay set for the items.
  if (isAnchorRope) {
    if (isCheckedRope) return;
    ApplyAnchor(linkedPoint1, linkedPoint2);
  }
  if (isElasticRope) {
    if (isCheckedRope) return;
    ApplyElastic();
  }
  if (isHangRope) {
    if (isCheckedRope) return;
    ApplyHang(linkedPoint1, linkedPoint2);
  }
  if (isPullRope) {
    if (isCheckedRope) return;
    ApplyPull(linkedPoint1, linkedPoint2);
  }
  if (isRollRope) {
    if (isCheckedRope) return;
    ApplyRoll(linkedPoint1, linkedPoint2);
  }
}

void RopeController::ApplyAnchor(LinkedPoint* start, LinkedPoint* end) {
  isCheckedRope = true;
  WinTest();
  isAnchorByFrontEnd = AnchorByFrontEnd();
  const bool fromDynamic = !isAnchorByFrontEnd;
  LinkedPoint* moved = fromDynamic ? start : end;
  if (moved != nullptr) ParentUnder(&moved->gameObject(), fromDynamic ? frontEndInit.Get() : backEndInit.Get());

  // The item the moved point holds now hangs from the rope alone: every other point holding
  // the same body lets go of it.
  const vt::HingeJoint2D* movedHinge = moved != nullptr ? moved->hingeJoint2D.Get() : nullptr;
  const vt::Rigidbody2D* held = movedHinge != nullptr ? movedHinge->connectedBody.Get() : nullptr;
  if (held != nullptr) {
    for (LinkedPoint* other : scene().FindObjectsOfType<LinkedPoint>()) {
      if (other == moved || !other->isActiveAndEnabled()) continue;
      vt::HingeJoint2D* hinge = other->hingeJoint2D.Get();
      if (hinge != nullptr && hinge->connectedBody.Get() == held) hinge->SetEnabled(false);
    }
  }

  TaskUtil::Delay(
      *this,
      [this, fromDynamic] {
        if (fromDynamic) {
          SetAnchoring(vt::RopeAnchoring::BackEnd);
          SetKinematic(frontEndInit, false);
        } else {
          SetAnchoring(vt::RopeAnchoring::FrontEnd);
          SetKinematic(backEndInit, false);
        }
      },
      kAnchorDelaySeconds);
}

void RopeController::ApplyElastic() {
  isCheckedRope = true;
  WinTest();
  if (vt::Rope* rope = ropeInit.Get()) {
    rope->elasticModulus = kElasticModulus;
    rope->wrapDistance = rope->width * kElasticWrapShare;
  }
}

void RopeController::ApplyHang(LinkedPoint* start, LinkedPoint* end) {
  isCheckedRope = true;
  if (RopeBends()) {
    WinTest();
    SetAnchoring(vt::RopeAnchoring::BackEnd);
    SetTrigger(frontEndInit, false);
    SetTrigger(backEndInit, false);
    ParentUnder(start != nullptr ? &start->gameObject() : nullptr, frontEndInit.Get());
    ParentUnder(end != nullptr ? &end->gameObject() : nullptr, backEndInit.Get());
    // The hanging item takes over; the hidden rope still reports the pieces it had.
    if (vt::Rope* rope = ropeInit.Get()) rope->gameObject().SetActive(false);
  } else {
    fallingFail = true;
    ParentUnder(start != nullptr ? &start->gameObject() : nullptr, frontEndInit.Get());
    ParentUnder(end != nullptr ? &end->gameObject() : nullptr, backEndInit.Get());
  }
}

void RopeController::ApplyPull(LinkedPoint* start, LinkedPoint* end) {
  isCheckedRope = true;
  if (!RopeBends()) {
    fallingFail = true;
    return;
  }
  WinTest();
  ParentUnder(start != nullptr ? &start->gameObject() : nullptr, frontEndInit.Get());
  ParentUnder(end != nullptr ? &end->gameObject() : nullptr, backEndInit.Get());

  // An end that carries an item still to be pulled becomes a falling body; the rope is then
  // anchored at that end and the other end is freed. With items on both ends both steps run,
  // front first, so the back end's settings remain.
  if (const ItemPull* item = CarriedItemPull(frontEndInit); item != nullptr && !item->isPulled) {
    SetKinematic(frontEndInit, false);
    SetTrigger(frontEndInit, false);
    TaskUtil::Delay(
        *this,
        [this] {
          SetAnchoring(vt::RopeAnchoring::FrontEnd);
          isAnchorByFrontEnd = true;
          SetKinematic(backEndInit, false);
        },
        kAnchorDelaySeconds);
  }
  if (const ItemPull* item = CarriedItemPull(backEndInit); item != nullptr && !item->isPulled) {
    SetKinematic(backEndInit, false);
    SetTrigger(backEndInit, false);
    TaskUtil::Delay(
        *this,
        [this] {
          SetAnchoring(vt::RopeAnchoring::BackEnd);
          isAnchorByFrontEnd = false;
          SetKinematic(frontEndInit, false);
        },
        kAnchorDelaySeconds);
  }
}

void RopeController::ApplyRoll(LinkedPoint* start, LinkedPoint* end) {
  isCheckedRope = true;
  WinTest();
  isAnchorByFrontEnd = AnchorByFrontEnd();
  if (isAnchorByFrontEnd) {
    TaskUtil::Delay(
        *this,
        [this] {
          SetAnchoring(vt::RopeAnchoring::FrontEnd);
          SetTrigger(backEndInit, false);
          SetKinematic(backEndInit, false);
        },
        kAnchorDelaySeconds);
    ParentUnder(frontEndInit.Get(), start != nullptr ? &start->gameObject() : nullptr);
    ParentUnder(end != nullptr ? &end->gameObject() : nullptr, backEndInit.Get());
  } else {
    TaskUtil::Delay(
        *this,
        [this] {
          SetAnchoring(vt::RopeAnchoring::BackEnd);
          SetTrigger(frontEndInit, false);
          SetKinematic(frontEndInit, false);
        },
        kAnchorDelaySeconds);
    ParentUnder(backEndInit.Get(), end != nullptr ? &end->gameObject() : nullptr);
    ParentUnder(start != nullptr ? &start->gameObject() : nullptr, frontEndInit.Get());
  }
}

// ---- pieces and wrap highlights ----

void RopeController::SavePiece() {
  if (isCheckedRope) return;
  const vt::Rope* rope = ropeInit.Get();
  if (rope == nullptr) return;
  const std::vector<vt::RopePiece*> pieces = rope->Pieces();
  const int n = static_cast<int>(pieces.size());

  // The rope adds and removes pieces at its back while the back end is dragged; an entry that
  // no longer matches the rope's piece at its place (one removed or added in the middle)
  // counts as removed from there on, so the list always equals the rope's pieces.
  int kept = std::min(countPiece, static_cast<int>(pieceSave.size()));
  for (int i = 0; i < kept; ++i) {
    if (i >= n || pieceSave[static_cast<size_t>(i)].Get() != pieces[static_cast<size_t>(i)]) {
      kept = i;
      break;
    }
  }
  for (int i = static_cast<int>(pieceSave.size()) - 1; i >= kept; --i) {
    pieceSave.erase(pieceSave.begin() + i);
  }

  for (int i = kept; i < n; ++i) {
    vt::RopePiece* piece = pieces[static_cast<size_t>(i)];
    pieceSave.emplace_back(piece);
    vt::GameObject* wrapped = piece->frontBandPoint().object.Get();
    vt::Transform* anchorTransform = wrapped != nullptr ? wrapped->transform().parent() : nullptr;
    if (anchorTransform == nullptr) continue;
    vt::GameObject* anchor = &anchorTransform->gameObject();
    checkAnchor = std::none_of(anchorSave.begin(), anchorSave.end(),
                               [anchor](const vt::Ref<vt::GameObject>& a) { return a.Get() == anchor; });
    if (!checkAnchor) continue;
    anchorSave.emplace_back(anchor);
    piece->gameObject().AddComponent<InitOutline>().Active(piece, this);
  }
  countPiece = n;
}

void RopeController::DeleteAnchor(vt::GameObject* anchor) {
  anchorSave.erase(std::remove_if(anchorSave.begin(), anchorSave.end(),
                                  [anchor](const vt::Ref<vt::GameObject>& a) { return !a || a.Get() == anchor; }),
                   anchorSave.end());
}

// ---- traps ----

void RopeController::CheckTrap() {
  if (isCheckedTrap) return;
  // A hidden rope (before the first drag, or taken back) crosses nothing: the pieces it still
  // reports lie where it was, not where the player sees a rope.
  const vt::Rope* rope = ropeInit.Get();
  if (rope == nullptr || !rope->gameObject().activeInHierarchy()) return;
  const int trapLayer = scene().NameToLayer(Layers::kTrap);
  if (trapLayer < 0) return;  // no object of the scene is on the trap layer
  const uint32_t mask = 1u << static_cast<uint32_t>(trapLayer);
  vt::Physics3DWorld& world = vt::Physics3DWorld::Of(scene());
  for (auto it = pieceSave.rbegin(); it != pieceSave.rend(); ++it) {
    const vt::RopePiece* piece = it->Get();
    if (piece == nullptr) continue;
    const vt::Vec3 from = piece->frontBandPoint().position;
    const vt::Vec3 to = piece->backBandPoint().position;
    if (vt::Vec2::Distance(from.xy(), to.xy()) <= kMinTrapPieceLength) continue;
    std::optional<vt::RaycastHit> hit = world.Linecast(from, to, mask);
    if (!hit) continue;
    isCheckedTrap = true;
    vt::Collider* collider = hit->collider.Get();
    if (Trap* trap = collider != nullptr ? collider->GetComponent<Trap>() : nullptr) {
      isMousePressed = false;
      trap->Attacked();
    }
    ShowEffectTrap(hit->point);
    return;
  }
}

void RopeController::ShowEffectTrap(vt::Vec3 position) {
  GameController* gc = GameController::instance.Get();
  vt::SkeletonAnimation* effect = gc != nullptr ? gc->effectTrap.Get() : nullptr;
  if (effect == nullptr) return;
  effect->transform().SetPosition({position.x, position.y, 0.0f});
  effect->gameObject().SetActive(true);
  vt::AnimationState& state = effect->state();
  state.SetEmptyAnimation(0, 0.0f);
  state.SetAnimation(0, kEffectAnimation, false);
  // Listens until the hit animation completes; the subscription is dropped with the controller.
  if (vt::SkeletonAnimation* previous = effectTrap_.Get(); previous != nullptr && effectListener_ != 0) {
    previous->state().Complete.Unsubscribe(effectListener_);
  }
  effectTrap_ = effect;
  effectListener_ = state.Complete.Subscribe([this](vt::TrackEntry& entry) { CompleteEffectTrap(entry); }, this);
}

void RopeController::CompleteEffectTrap(const vt::TrackEntry& entry) {
  if (entry.animationName != kEffectAnimation) return;
  vt::SkeletonAnimation* effect = effectTrap_.Get();
  if (effect == nullptr) return;
  effect->state().Complete.Unsubscribe(effectListener_);
  effectListener_ = 0;
  effect->gameObject().SetActive(false);
}

}  // namespace vantrel
