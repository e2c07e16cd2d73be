/*
 * Builds a SkeletonData from a JSON document and samples its key lists. Parse reads bones, then
 * slots, then animations, because each part turns names into indices of the parts before it. The
 * first error ends the parse with a message and a null result. The SampleKeys overloads find their
 * key with KeyIndex, which relies on the ascending times that Reader::Keys enforces.
 */
#include "platform/anim/skeleton_data.h"

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>

namespace vt {

namespace {

using nlohmann::json;

// Reading helpers: each returns false and fills `error` with the field's place on bad input.
struct Reader {
  // The string passed to Parse. It is written only on failure, so success shows in the non-null
  // result and not in this text.
  std::string& error;

  bool Fail(const std::string& where, const std::string& what) {
    error = where + ": " + what;
    return false;
  }
  // A missing key counts as success and leaves `out` alone, so whatever the caller put there is
  // the default. A JSON null is present and fails the type test. Text and Colour follow the same
  // rule.
  bool Number(const json& obj, const char* key, float& out, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (!it->is_number()) return Fail(where, std::string("'") + key + "' must be a number");
    out = it->get<float>();
    return true;
  }
  bool Text(const json& obj, const char* key, std::string& out, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (!it->is_string()) return Fail(where, std::string("'") + key + "' must be a string");
    out = it->get<std::string>();
    return true;
  }
  bool Colour(const json& obj, const char* key, Color& out, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    // The type test has to come first, since get_ref throws on a value that is not a string.
    if (!it->is_string() || !Color::FromHex(it->get_ref<const std::string&>().c_str(), out)) {
      return Fail(where, std::string("'") + key + "' must be a colour like \"#rrggbb\" or \"#rrggbbaa\"");
    }
    return true;
  }
  bool Curve(const json& key, KeyCurve& out, const std::string& where) {
    std::string name;
    if (!Text(key, "curve", name, where)) return false;
    // Leaves `out` as passed in, so a linear curve is whatever a fresh KeyCurve holds.
    if (name.empty() || name == "linear") return true;
    if (name == "stepped") {
      out.stepped = true;
      return true;
    }
    if (!ParseEase(name, out.ease)) return Fail(where, "unknown curve '" + name + "'");
    return true;
  }
  // A key list: an array of objects with ascending "time".
  bool Keys(const json& obj, const char* key, const std::string& where, const std::function<bool(const json&, float, const std::string&)>& each) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (!it->is_array()) return Fail(where, std::string("'") + key + "' must be an array of keys");
    float last = -1.0f;
    for (size_t i = 0; i < it->size(); ++i) {
      const json& k = (*it)[i];
      std::string at = where + " " + key + "[" + std::to_string(i) + "]";
      if (!k.is_object()) return Fail(at, "a key must be an object");
      float time = 0.0f;
      if (!Number(k, "time", time, at)) return false;
      // Equal times are allowed and make a jump: of two keys at 0.5, KeyIndex picks the later from
      // 0.5 on. A key without a time counts as 0, so it is accepted only at the start of a list or
      // after other keys at 0.
      if (time < 0.0f || time < last) return Fail(at, "key times must be >= 0 and ascending");
      last = time;
      if (!each(k, time, at)) return false;
    }
    return true;
  }
};

// The last key is the latest because times ascend; an empty list gives 0 and so never lengthens an
// animation.
template <typename Key>
float LastTime(const std::vector<Key>& keys) {
  return keys.empty() ? 0.0f : keys.back().time;
}

// Index of the last key at or before `time` (0 when time is before the first key).
template <typename Key>
size_t KeyIndex(const std::vector<Key>& keys, float time) {
  // Finds the first key after `time` and steps back one. For times 0, 1, 1, 2 and time 1 it finds
  // index 3 and returns 2. An empty list also returns 0, so callers check for that first.
  auto it = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
  return it == keys.begin() ? 0 : static_cast<size_t>(it - keys.begin()) - 1;
}

// Eased fraction between key i and i + 1, or -1 to hold key i.
template <typename Key>
float Fraction(const std::vector<Key>& keys, size_t i, float time) {
  // Holds on the last key, on a stepped key, and before the first key. The first test also keeps
  // callers from reading keys[i + 1] past the end, as they do so only when the result is not
  // negative.
  if (i + 1 >= keys.size() || keys[i].curve.stepped || time <= keys[i].time) return -1.0f;
  float span = keys[i + 1].time - keys[i].time;
  if (span <= 0.0f) return 1.0f;
  // Keys at 1 and 3 sampled at 1.5 give 0.25 before easing.
  return ApplyEase(keys[i].curve.ease, Clamp01((time - keys[i].time) / span));
}

}  // namespace

// Fields that are not looked up here are ignored without an error. The object is handed out only
// after everything has been read, so a caller never gets a half-filled skeleton.
std::shared_ptr<const SkeletonData> SkeletonData::Parse(const json& doc, std::string name, std::string& error) {
  Reader r{error};
  auto data = std::make_shared<SkeletonData>();
  data->name_ = std::move(name);
  if (!doc.is_object()) {
    r.Fail("document", "must be a JSON object");
    return nullptr;
  }
  if (!r.Number(doc, "mix", data->defaultMix_, "document")) return nullptr;
  data->defaultMix_ = std::max(0.0f, data->defaultMix_);

  auto bones = doc.find("bones");
  if (bones == doc.end() || !bones->is_array() || bones->empty()) {
    r.Fail("document", "'bones' must be a non-empty array");
    return nullptr;
  }
  for (size_t i = 0; i < bones->size(); ++i) {
    const json& b = (*bones)[i];
    std::string where = "bone " + std::to_string(i);
    if (!b.is_object()) {
      r.Fail(where, "must be an object");
      return nullptr;
    }
    BoneData bone;
    if (!r.Text(b, "name", bone.name, where)) return nullptr;
    // A missing name and an empty one both end up here, since Text leaves the string empty when
    // the key is absent.
    if (bone.name.empty()) {
      r.Fail(where, "needs a 'name'");
      return nullptr;
    }
    where = "bone '" + bone.name + "'";
    // Names must be unique because slots, parents and timelines refer to bones by name, and
    // FindBone returns the first match.
    if (data->FindBone(bone.name) >= 0) {
      r.Fail(where, "name used twice");
      return nullptr;
    }
    std::string parent;
    if (!r.Text(b, "parent", parent, where)) return nullptr;
    if (!parent.empty()) {
      // Searches only the bones added so far, so a parent has a lower index than its child, and
      // self-parenting and loops are impossible. UpdateWorldTransforms depends on this to finish
      // in one pass.
      bone.parent = data->FindBone(parent);
      if (bone.parent < 0) {
        r.Fail(where, "parent '" + parent + "' must be listed before it");
        return nullptr;
      }
    }
    if (!r.Number(b, "x", bone.position.x, where) || !r.Number(b, "y", bone.position.y, where) ||
        !r.Number(b, "rotation", bone.rotation, where) || !r.Number(b, "scaleX", bone.scale.x, where) ||
        !r.Number(b, "scaleY", bone.scale.y, where)) {
      return nullptr;
    }
    data->bones_.push_back(std::move(bone));
  }

  // Slots are optional, but a present value must be an array. Its order is the draw order, as
  // DrawList walks the slots from first to last.
  if (auto slots = doc.find("slots"); slots != doc.end()) {
    if (!slots->is_array()) {
      r.Fail("document", "'slots' must be an array");
      return nullptr;
    }
    for (size_t i = 0; i < slots->size(); ++i) {
      const json& s = (*slots)[i];
      std::string where = "slot " + std::to_string(i);
      if (!s.is_object()) {
        r.Fail(where, "must be an object");
        return nullptr;
      }
      SlotData slot;
      if (!r.Text(s, "name", slot.name, where)) return nullptr;
      if (slot.name.empty()) {
        r.Fail(where, "needs a 'name'");
        return nullptr;
      }
      where = "slot '" + slot.name + "'";
      if (data->FindSlot(slot.name) >= 0) {
        r.Fail(where, "name used twice");
        return nullptr;
      }
      std::string bone;
      if (!r.Text(s, "bone", bone, where)) return nullptr;
      // A slot without a bone searches for the empty name, which no bone can have, and so fails
      // here as well.
      slot.bone = data->FindBone(bone);
      if (slot.bone < 0) {
        r.Fail(where, "unknown bone '" + bone + "'");
        return nullptr;
      }
      // Width and height may be left out; SkeletonAnimation::Render uses the sprite's own size
      // when either is not positive.
      if (!r.Text(s, "sprite", slot.sprite, where) || !r.Colour(s, "color", slot.color, where) ||
          !r.Number(s, "width", slot.size.x, where) || !r.Number(s, "height", slot.size.y, where)) {
        return nullptr;
      }
      data->slots_.push_back(std::move(slot));
    }
  }

  if (auto anims = doc.find("animations"); anims != doc.end()) {
    if (!anims->is_object()) {
      r.Fail("document", "'animations' must be an object of named animations");
      return nullptr;
    }
    // The json type keeps object members sorted by key, so animations are stored in name order and
    // not in file order.
    for (auto it = anims->begin(); it != anims->end(); ++it) {
      AnimationData anim;
      anim.name = it.key();
      std::string where = "animation '" + anim.name + "'";
      const json& a = it.value();
      if (!a.is_object()) {
        r.Fail(where, "must be an object");
        return nullptr;
      }
      // Latest key time over all timelines of this animation, used as its duration unless the file
      // gives one.
      float lastKey = 0.0f;
      if (auto bt = a.find("bones"); bt != a.end()) {
        if (!bt->is_object()) {
          r.Fail(where, "'bones' must be an object keyed by bone name");
          return nullptr;
        }
        for (auto b = bt->begin(); b != bt->end(); ++b) {
          std::string at = where + " bone '" + b.key() + "'";
          BoneTimeline tl;
          tl.bone = data->FindBone(b.key());
          if (tl.bone < 0) {
            r.Fail(at, "unknown bone");
            return nullptr;
          }
          if (!b.value().is_object()) {
            r.Fail(at, "must be an object");
            return nullptr;
          }
          // Makes the key reader for translate and scale, where `def` fills a missing axis: a key
          // with only x = 5 becomes (5, 0) for translate and (5, 1) for scale. The inner lambda
          // copies `def`, a parameter that is gone by the time it runs, and refers to the target
          // list, which must outlive it.
          auto vec2 = [&](std::vector<Vec2Key>& out, float def) {
            return [&out, &r, def](const json& k, float time, const std::string& kat) {
              Vec2Key key{time, {def, def}, {}};
              if (!r.Number(k, "x", key.value.x, kat) || !r.Number(k, "y", key.value.y, kat) || !r.Curve(k, key.curve, kat)) {
                return false;
              }
              out.push_back(key);
              return true;
            };
          };
          // The chain stops at the first bad list, so `error` keeps the message for that one.
          bool ok = r.Keys(b.value(), "translate", at, vec2(tl.translate, 0.0f)) &&
                    r.Keys(b.value(), "scale", at, vec2(tl.scale, 1.0f)) &&
                    r.Keys(b.value(), "rotate", at, [&](const json& k, float time, const std::string& kat) {
                      FloatKey key{time, 0.0f, {}};
                      if (!r.Number(k, "angle", key.value, kat) || !r.Curve(k, key.curve, kat)) return false;
                      tl.rotate.push_back(key);
                      return true;
                    });
          if (!ok) return nullptr;
          // Has to come before the move below, which takes the key lists out of `tl`.
          lastKey = std::max({lastKey, LastTime(tl.translate), LastTime(tl.rotate), LastTime(tl.scale)});
          anim.bones.push_back(std::move(tl));
        }
      }
      if (auto st = a.find("slots"); st != a.end()) {
        if (!st->is_object()) {
          r.Fail(where, "'slots' must be an object keyed by slot name");
          return nullptr;
        }
        for (auto s = st->begin(); s != st->end(); ++s) {
          std::string at = where + " slot '" + s.key() + "'";
          SlotTimeline tl;
          tl.slot = data->FindSlot(s.key());
          if (tl.slot < 0) {
            r.Fail(at, "unknown slot");
            return nullptr;
          }
          if (!s.value().is_object()) {
            r.Fail(at, "must be an object");
            return nullptr;
          }
          bool ok = r.Keys(s.value(), "color", at, [&](const json& k, float time, const std::string& kat) {
                      // A key without a colour means white, so it does not keep the previous key's
                      // colour.
                      ColorKey key{time, Color::White(), {}};
                      if (!r.Colour(k, "color", key.value, kat) || !r.Curve(k, key.curve, kat)) return false;
                      tl.color.push_back(key);
                      return true;
                    }) &&
                    r.Keys(s.value(), "sprite", at, [&](const json& k, float time, const std::string& kat) {
                      // Sprite keys have no curve, as names cannot be blended. A missing name
                      // stays empty, which makes the slot draw nothing.
                      SpriteKey key{time, {}};
                      if (!r.Text(k, "name", key.name, kat)) return false;
                      tl.sprite.push_back(std::move(key));
                      return true;
                    });
          if (!ok) return nullptr;
          lastKey = std::max({lastKey, LastTime(tl.color), LastTime(tl.sprite)});
          anim.slots.push_back(std::move(tl));
        }
      }
      // Only a default: with the last key at 1.5, a "duration" of 2 replaces it with 2, and a
      // shorter one is accepted too. An animation without keys gets 0, which is valid.
      anim.duration = lastKey;
      if (!r.Number(a, "duration", anim.duration, where)) return nullptr;
      // Written as a negated test so that a NaN is refused as well.
      if (!(anim.duration >= 0.0f)) {
        r.Fail(where, "'duration' must be >= 0");
        return nullptr;
      }
      data->animations_.push_back(std::move(anim));
    }
  }
  return data;
}

// Parse also calls this while the list is still growing, and there it sees only the bones read so
// far.
int SkeletonData::FindBone(std::string_view name) const {
  for (size_t i = 0; i < bones_.size(); ++i) {
    if (bones_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

int SkeletonData::FindSlot(std::string_view name) const {
  for (size_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

// The result points into animations_, so the caller must keep the SkeletonData alive while using
// it.
const AnimationData* SkeletonData::FindAnimation(std::string_view name) const {
  for (const AnimationData& a : animations_) {
    if (a.name == name) return &a;
  }
  return nullptr;
}

// An empty list gives the same default value for translate and scale, so a caller wanting 1 for a
// scale without keys has to check for that itself.
Vec2 SampleKeys(const std::vector<Vec2Key>& keys, float time) {
  if (keys.empty()) return {};
  size_t i = KeyIndex(keys, time);
  float f = Fraction(keys, i, time);
  return f < 0.0f ? keys[i].value : Vec2::Lerp(keys[i].value, keys[i + 1].value, f);
}

float SampleKeys(const std::vector<FloatKey>& keys, float time) {
  if (keys.empty()) return 0.0f;
  size_t i = KeyIndex(keys, time);
  float f = Fraction(keys, i, time);
  // Angles blend as plain numbers: halfway from 350 to 10 is 180. A short turn through 0 needs
  // keys such as 350 and 370.
  return f < 0.0f ? keys[i].value : Lerp(keys[i].value, keys[i + 1].value, f);
}

Color SampleKeys(const std::vector<ColorKey>& keys, float time) {
  if (keys.empty()) return Color::White();
  size_t i = KeyIndex(keys, time);
  float f = Fraction(keys, i, time);
  return f < 0.0f ? keys[i].value : Color::Lerp(keys[i].value, keys[i + 1].value, f);
}

const std::string& SampleKeys(const std::vector<SpriteKey>& keys, float time) {
  // Static because the function returns a reference, which must stay valid after the call. Other
  // results refer into `keys` and last only as long as that list is unchanged.
  static const std::string kNone;
  if (keys.empty()) return kNone;
  // No fraction is needed: a name holds until the next key's time, and before the first key the
  // first name already applies.
  return keys[KeyIndex(keys, time)].name;
}

}  // namespace vt
