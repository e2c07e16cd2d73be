/*
 * Plays the tween that a preset's fields describe. Launch is the one place that copies the fields
 * into a TweenDef and asks the TweenManager for a tween; Start, Play and Restart all end there
 * when a new one is needed. The handle tween_ and the flag heldByDisable_ carry the state between
 * calls: the flag means the tween is paused only because the preset is disabled, so OnEnable
 * should resume it.
 */
#include "platform/tween/tween_preset.h"

#include <array>
#include <cctype>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/tween/color_target.h"
#include "platform/tween/tween_manager.h"

namespace vt {

namespace {

struct PresetName {
  TweenPresetType type;
  std::string_view compact;  // lower case without separators
};

// Entries must be lower case without separators, because ParseTweenPresetType reduces its input to
// that form before comparing.
constexpr std::array<PresetName, 13> kPresetNames{{
    {TweenPresetType::Move, "move"},
    {TweenPresetType::LocalMove, "localmove"},
    {TweenPresetType::MoveX, "movex"},
    {TweenPresetType::MoveY, "movey"},
    {TweenPresetType::MoveZ, "movez"},
    {TweenPresetType::LocalMoveX, "localmovex"},
    {TweenPresetType::LocalMoveY, "localmovey"},
    {TweenPresetType::LocalMoveZ, "localmovez"},
    {TweenPresetType::Rotate, "rotate"},
    {TweenPresetType::LocalRotate, "localrotate"},
    {TweenPresetType::Scale, "scale"},
    {TweenPresetType::Color, "color"},
    {TweenPresetType::Fade, "fade"},
}};

ColorTarget* FindColorTarget(const GameObject& go) {
  for (const auto& c : go.components()) {
    // ColorTarget is an interface beside Component, so a dynamic cast finds it; with several on
    // one object, the first in component order wins.
    if (auto* t = dynamic_cast<ColorTarget*>(c.get())) return t;
  }
  return nullptr;
}

}  // namespace

bool ParseTweenPresetType(std::string_view name, TweenPresetType& out) {
  std::string key;
  for (char c : name) {
    if (c == '-' || c == '_' || c == ' ') continue;
    // The cast to unsigned char matters: std::tolower is undefined for negative char values.
    // "Local-Move_X" becomes "localmovex".
    key.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  for (const PresetName& p : kPresetNames) {
    if (p.compact == key) {
      out = p.type;
      return true;
    }
  }
  // On an unknown name, out keeps the value it had.
  return false;
}

void TweenPreset::Start() {
  // A tween that Play started before this point is kept rather than launched a second time.
  if (autoplay && !tween_.IsActive()) Launch();
}

void TweenPreset::OnEnable() {
  // A tween paused through Pause does not have the flag set, so enabling the preset leaves it
  // paused.
  if (heldByDisable_) {
    heldByDisable_ = false;
    tween_.Play();
  }
}

void TweenPreset::OnDisable() {
  // Testing IsPlaying, not IsActive, keeps a tween that was already paused from being marked for
  // resumption.
  if (tween_.IsPlaying()) {
    tween_.Pause();
    heldByDisable_ = true;
  }
}

void TweenPreset::Play() {
  if (tween_.IsActive()) {
    if (isActiveAndEnabled()) {
      tween_.Play();
    } else {
      // While disabled, the request is only remembered; OnEnable carries it out.
      heldByDisable_ = true;
    }
    return;
  }
  Launch();
}

void TweenPreset::Pause() {
  // Clearing the flag makes an explicit pause outlast a disable and enable cycle.
  heldByDisable_ = false;
  tween_.Pause();
}

void TweenPreset::Restart() {
  // The old tween has to go first: Launch overwrites the handle, and the old tween would go on
  // writing the same value beside the new one. Passing false leaves the object where it is instead
  // of jumping to the end.
  tween_.Kill(false);
  Launch();
}

void TweenPreset::Kill(bool complete) {
  heldByDisable_ = false;
  tween_.Kill(complete);
}

void TweenPreset::Launch() {
  TweenDef def;
  // An empty name skips parsing and keeps the default ease of TweenDef without a warning.
  if (!ease.empty() && !ParseEase(ease, def.ease)) {
    Log::Warning("TweenPreset on '" + transform().Path() + "': unknown ease '" + ease + "'; using " +
                 std::string(EaseName(kDefaultEase)));
  }
  def.delay = delay;
  def.loops = loops;
  def.loopType = loopType;
  def.relative = relative;
  def.snapping = snapping;
  def.ignoreTimeScale = ignoreTimeScale;
  def.id = id;
  def.rotateMode = rotateMode;
  def.link = Ref<Object>(this);  // removing the preset ends its tween

  TweenManager& tweens = scene().GetOrAddSystem<TweenManager>();
  Transform& t = transform();
  switch (type) {
    case TweenPresetType::Move: tween_ = tweens.Move(t, endValue, duration, std::move(def)); break;
    case TweenPresetType::LocalMove: tween_ = tweens.MoveLocal(t, endValue, duration, std::move(def)); break;
    case TweenPresetType::MoveX: tween_ = tweens.MoveAxis(t, Axis::X, endFloat, duration, std::move(def)); break;
    case TweenPresetType::MoveY: tween_ = tweens.MoveAxis(t, Axis::Y, endFloat, duration, std::move(def)); break;
    case TweenPresetType::MoveZ: tween_ = tweens.MoveAxis(t, Axis::Z, endFloat, duration, std::move(def)); break;
    case TweenPresetType::LocalMoveX:
      tween_ = tweens.MoveLocalAxis(t, Axis::X, endFloat, duration, std::move(def));
      break;
    case TweenPresetType::LocalMoveY:
      tween_ = tweens.MoveLocalAxis(t, Axis::Y, endFloat, duration, std::move(def));
      break;
    case TweenPresetType::LocalMoveZ:
      tween_ = tweens.MoveLocalAxis(t, Axis::Z, endFloat, duration, std::move(def));
      break;
    case TweenPresetType::Rotate: tween_ = tweens.Rotate(t, endValue, duration, std::move(def)); break;
    case TweenPresetType::LocalRotate: tween_ = tweens.RotateLocal(t, endValue, duration, std::move(def)); break;
    case TweenPresetType::Scale: tween_ = tweens.Scale(t, endValue, duration, std::move(def)); break;
    case TweenPresetType::Color:
    case TweenPresetType::Fade: {
      ColorTarget* target = FindColorTarget(gameObject());
      if (target == nullptr) {
        Log::Warning("TweenPreset on '" + t.Path() + "': type needs a colour target (sprite, image, text) on the object");
        // Emptying the handle makes tween() inert, so a later Play tries to launch again.
        tween_ = {};
        return;
      }
      tween_ = type == TweenPresetType::Color ? tweens.ColorTo(*target, endColor, duration, std::move(def))
                                              : tweens.Fade(*target, endFloat, duration, std::move(def));
      break;
    }
  }
  heldByDisable_ = false;
  // A launch on a disabled preset still creates the tween, but holds it at once so that it starts
  // moving on enable.
  if (!isActiveAndEnabled()) {
    tween_.Pause();
    heldByDisable_ = true;
  }
}

int RestartById(Scene& scene, std::string_view id) {
  int count = 0;
  for (TweenPreset* p : scene.FindObjectsOfType<TweenPreset>()) {
    // Presets that are disabled or on inactive objects are neither restarted nor counted. An empty
    // id matches the presets whose id is empty.
    if (p->id != id || !p->isActiveAndEnabled()) continue;
    p->Restart();
    ++count;
  }
  return count;
}

int RestartById(GameObject& object, std::string_view id) {
  int count = 0;
  for (TweenPreset* p : object.GetComponents<TweenPreset>()) {
    if (p->id != id || !p->isActiveAndEnabled()) continue;
    p->Restart();
    ++count;
  }
  return count;
}

}  // namespace vt
