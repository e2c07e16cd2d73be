// SkeletonData: the shared, read-only description of one skeletal animation file: the bone tree
// with its setup pose, the slots that carry sprites, and the named animations (keyframed bone and
// slot values). Loaded from our own JSON format; many SkeletonAnimation components share one.
//
// File format (content/anim/<Name>.json):
//   {
//     "mix": 0.2,                                   default cross-fade between animations, s (opt.)
//     "bones": [ { "name": "root" },
//                { "name": "logo", "parent": "root", "x": 0, "y": 1.5,
//                  "rotation": 0, "scaleX": 1, "scaleY": 1 } ],        parents before children
//     "slots": [ { "name": "logo", "bone": "logo", "sprite": "ui/logo",
//                  "color": "#ffffffff", "width": 4, "height": 2 } ],  in draw order, back first
//     "animations": {
//       "in": { "duration": 1.0,                    optional; default: the last key's time
//               "bones": { "logo": { "translate": [ { "time": 0, "x": 0, "y": -3, "curve": "out-back" } ],
//                                    "rotate":    [ { "time": 0, "angle": 0 } ],
//                                    "scale":     [ { "time": 0, "x": 0, "y": 0 } ] } },
//               "slots": { "logo": { "color":  [ { "time": 0, "color": "#ffffff00" } ],
//                                    "sprite": [ { "time": 0, "name": "ui/logo_blink" } ] } } } } }
// Bone keys are relative to the setup pose: translate adds to it, rotate adds degrees, scale
// multiplies. Slot colours and sprite names are absolute. A key's "curve" shapes the way to the
// next key: "linear" (default), "stepped" or any easing name ("out-quad", "in-back", ...).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/math.h"
#include "platform/tween/ease.h"

namespace vt {

struct BoneData {
  std::string name;
  int parent = -1;              // index of the parent bone, -1 for a root; always < own index
  Vec2 position{};              // setup offset from the parent, skeleton units
  float rotation = 0.0f;        // setup rotation, degrees counter-clockwise
  Vec2 scale{1.0f, 1.0f};       // setup scale
};

struct SlotData {
  std::string name;
  int bone = 0;                 // index of the bone it rides on
  std::string sprite;           // setup sprite name; empty draws nothing
  Color color = Color::White();  // setup tint (alpha included)
  Vec2 size{};                  // drawn size in skeleton units; 0 means the sprite's own size
};

// How a key moves towards the next one.
struct KeyCurve {
  bool stepped = false;         // hold the value until the next key
  Ease ease = Ease::Linear;
};

struct Vec2Key {
  float time = 0.0f;            // seconds from the animation start, ascending
  Vec2 value{};
  KeyCurve curve;
};
struct FloatKey {
  float time = 0.0f;
  float value = 0.0f;
  KeyCurve curve;
};
struct ColorKey {
  float time = 0.0f;
  Color value;
  KeyCurve curve;
};
struct SpriteKey {
  float time = 0.0f;
  std::string name;             // empty hides the slot's sprite
};

struct BoneTimeline {
  int bone = 0;
  std::vector<Vec2Key> translate;  // added to the setup position
  std::vector<FloatKey> rotate;    // degrees added to the setup rotation
  std::vector<Vec2Key> scale;      // multiplies the setup scale
};

struct SlotTimeline {
  int slot = 0;
  std::vector<ColorKey> color;
  std::vector<SpriteKey> sprite;
};

struct AnimationData {
  std::string name;
  float duration = 0.0f;        // seconds, >= 0
  std::vector<BoneTimeline> bones;
  std::vector<SlotTimeline> slots;
};

class SkeletonData {
 public:
  // Parses a skeleton document. On failure returns null and sets `error` to a short reason
  // naming the offending field ("slot 'logo': unknown bone 'lgo'").
  static std::shared_ptr<const SkeletonData> Parse(const nlohmann::json& doc, std::string name, std::string& error);

  const std::string& name() const { return name_; }  // resource path it was loaded from
  const std::vector<BoneData>& bones() const { return bones_; }
  const std::vector<SlotData>& slots() const { return slots_; }
  const std::vector<AnimationData>& animations() const { return animations_; }
  float defaultMix() const { return defaultMix_; }

  int FindBone(std::string_view name) const;  // -1 when unknown
  int FindSlot(std::string_view name) const;
  const AnimationData* FindAnimation(std::string_view name) const;

 private:
  std::string name_;
  std::vector<BoneData> bones_;
  std::vector<SlotData> slots_;
  std::vector<AnimationData> animations_;
  float defaultMix_ = 0.0f;
};

// Key sampling shared by the pose code: value of a timeline at `time` (clamped to its keys).
Vec2 SampleKeys(const std::vector<Vec2Key>& keys, float time);
float SampleKeys(const std::vector<FloatKey>& keys, float time);
Color SampleKeys(const std::vector<ColorKey>& keys, float time);
const std::string& SampleKeys(const std::vector<SpriteKey>& keys, float time);

}  // namespace vt
