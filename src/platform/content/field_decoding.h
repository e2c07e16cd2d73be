// Reading template values into C++ fields. DecodeContext is what a decoder sees while a template's
// values are written into new components (the registry, the scene, resource files, where the
// value sits for messages, the references to resolve once the tree exists); FieldCodec<T> says
// how each supported C++ type is read. Built-in kinds are decoded here; enums, value structs
// and custom types are looked up in the TypeRegistry at decode time, so registration order
// does not matter.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace vt {

class Scene;
class SortingLayers;
class TemplateLibrary;
class TypeInfo;
class TypeRegistry;

namespace detail {
// A reference field waiting for its target; written after every object of the tree exists.
struct PendingRef {
  void* slot = nullptr;                                  // the Ref<T> to write (inside a new component)
  std::function<void(void* slot, GameObject& target)> assign;
  std::function<bool(const Component& c)> matches;       // empty: the target is the object itself
  bool onTransform = false;                              // T is Transform or a base of it
  std::type_index target = typeid(void);                 // T, for messages
  std::string text;                                      // as written: "#id/Child" or "path:A/B"
  std::string valuePath;                                 // "listPairWin[2].linkedPoint1"
  int scope = 0;                                         // file instance the value was written in
  int node = 0;
  int component = 0;
};
}  // namespace detail

class DecodeContext {
 public:
  DecodeContext(const TypeRegistry& registry, Scene& scene, const TemplateLibrary* library);
  DecodeContext(const DecodeContext&) = delete;
  DecodeContext& operator=(const DecodeContext&) = delete;

  // Records why the value at the current path cannot be used and returns false. The first
  // failure is kept; the loader turns it into the one error line of the instantiation.
  bool Fail(std::string problem);
  bool failed() const { return failed_; }
  const std::string& errorPath() const { return errorPath_; }
  const std::string& errorProblem() const { return errorProblem_; }

  // Decodes a value of any supported type in place (custom decoders use these for their parts;
  // references are recorded by address, so decode them straight into their final place).
  template <typename T> bool Decode(const nlohmann::json& value, T& out);
  // The same, with `name` appended to the path shown in messages ("clip.volume").
  template <typename T> bool DecodeMember(const nlohmann::json& value, std::string_view name, T& out);

  const TypeRegistry& registry() const { return *registry_; }
  Scene& scene() const { return *scene_; }
  // The file a resource path names in the content folder ("Sprites/Hook", ".svg" ->
  // <content>/sprites/Hook.svg); empty when the path is malformed or there is no library.
  std::filesystem::path ResourceFile(std::string_view resourcePath, std::string_view extension) const;
  // The content folder's named sorting layers; nullptr without a library.
  const SortingLayers* sortingLayers() const;

  // Path of the value being decoded, starting with the field name ("listPairWin[2].linkedPoint1").
  const std::string& valuePath() const { return path_; }
  size_t PushName(std::string_view name);   // returns a mark for PopTo
  size_t PushIndex(size_t index);
  void PopTo(size_t mark) { path_.resize(mark); }

  // Used by the built-in decoders and the instantiator.
  bool DecodeRegistered(std::type_index type, const nlohmann::json& value, void* out);
  bool AddReference(const nlohmann::json& value, detail::PendingRef ref);
  void BeginField(int node, int component, int scope, std::string_view fieldName);
  std::vector<detail::PendingRef>& references() { return refs_; }

 private:
  const TypeRegistry* registry_;
  Scene* scene_;
  const TemplateLibrary* library_;
  std::string path_;
  bool failed_ = false;
  std::string errorPath_;
  std::string errorProblem_;
  int node_ = 0;
  int component_ = 0;
  int scope_ = 0;
  std::vector<detail::PendingRef> refs_;
};

namespace detail {
bool DecodeBool(const nlohmann::json& j, bool& out, DecodeContext& ctx);
bool DecodeSigned(const nlohmann::json& j, int64_t min, int64_t max, int64_t& out, DecodeContext& ctx);
bool DecodeUnsigned(const nlohmann::json& j, uint64_t max, uint64_t& out, DecodeContext& ctx);
bool DecodeDouble(const nlohmann::json& j, double& out, DecodeContext& ctx);
bool DecodeFloat(const nlohmann::json& j, float& out, DecodeContext& ctx);
bool DecodeString(const nlohmann::json& j, std::string& out, DecodeContext& ctx);
bool DecodeVec2(const nlohmann::json& j, Vec2& out, DecodeContext& ctx);
bool DecodeVec3(const nlohmann::json& j, Vec3& out, DecodeContext& ctx);
bool DecodeQuat(const nlohmann::json& j, Quat& out, DecodeContext& ctx);
bool DecodeColor(const nlohmann::json& j, Color& out, DecodeContext& ctx);
bool ExpectList(const nlohmann::json& j, DecodeContext& ctx);
}  // namespace detail

// Default: a type registered at run time (enum, value struct, custom field type).
template <typename T, typename Enable = void>
struct FieldCodec {
  static bool Decode(const nlohmann::json& j, T& out, DecodeContext& ctx) {
    return ctx.DecodeRegistered(typeid(T), j, &out);
  }
};

template <>
struct FieldCodec<bool> {
  static bool Decode(const nlohmann::json& j, bool& out, DecodeContext& ctx) { return detail::DecodeBool(j, out, ctx); }
};

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static bool Decode(const nlohmann::json& j, T& out, DecodeContext& ctx) {
    if constexpr (std::is_signed_v<T>) {
      int64_t v = 0;
      if (!detail::DecodeSigned(j, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), v, ctx)) return false;
      out = static_cast<T>(v);
    } else {
      uint64_t v = 0;
      if (!detail::DecodeUnsigned(j, std::numeric_limits<T>::max(), v, ctx)) return false;
      out = static_cast<T>(v);
    }
    return true;
  }
};

template <>
struct FieldCodec<float> {
  static bool Decode(const nlohmann::json& j, float& out, DecodeContext& ctx) { return detail::DecodeFloat(j, out, ctx); }
};
template <>
struct FieldCodec<double> {
  static bool Decode(const nlohmann::json& j, double& out, DecodeContext& ctx) { return detail::DecodeDouble(j, out, ctx); }
};
template <>
struct FieldCodec<std::string> {
  static bool Decode(const nlohmann::json& j, std::string& out, DecodeContext& ctx) {
    return detail::DecodeString(j, out, ctx);
  }
};
template <>
struct FieldCodec<Vec2> {
  static bool Decode(const nlohmann::json& j, Vec2& out, DecodeContext& ctx) { return detail::DecodeVec2(j, out, ctx); }
};
template <>
struct FieldCodec<Vec3> {
  static bool Decode(const nlohmann::json& j, Vec3& out, DecodeContext& ctx) { return detail::DecodeVec3(j, out, ctx); }
};
template <>
struct FieldCodec<Quat> {
  static bool Decode(const nlohmann::json& j, Quat& out, DecodeContext& ctx) { return detail::DecodeQuat(j, out, ctx); }
};
template <>
struct FieldCodec<Color> {
  static bool Decode(const nlohmann::json& j, Color& out, DecodeContext& ctx) { return detail::DecodeColor(j, out, ctx); }
};

// Ref<GameObject> targets the object; Ref<T> for a component type T targets the first T on it
// (Ref<Transform> is the object's transform). Written after the whole tree exists.
template <typename T>
struct FieldCodec<Ref<T>> {
  static_assert(std::is_same_v<T, GameObject> || std::is_base_of_v<Component, T>,
                "template references are Ref<GameObject> or Ref<T> of a Component type");

  static bool Decode(const nlohmann::json& j, Ref<T>& out, DecodeContext& ctx) {
    out.Reset();
    if (j.is_null()) return true;
    detail::PendingRef ref;
    ref.slot = &out;
    ref.assign = &Assign;
    ref.target = typeid(T);
    if constexpr (std::is_same_v<T, GameObject>) {
      ref.onTransform = true;
    } else {
      ref.matches = &Matches;
      ref.onTransform = std::is_base_of_v<T, Transform>;
    }
    return ctx.AddReference(j, std::move(ref));
  }

 private:
  static bool Matches(const Component& c) {
    if constexpr (std::is_same_v<T, GameObject>) {
      return true;
    } else {
      return dynamic_cast<const T*>(&c) != nullptr;
    }
  }
  static void Assign(void* slot, GameObject& target) {
    auto* ref = static_cast<Ref<T>*>(slot);
    if constexpr (std::is_same_v<T, GameObject>) {
      ref->Reset(&target);
    } else {
      ref->Reset(target.GetComponent<T>());
    }
  }
};

// Ref<Object> (what a UI handler binding calls into): the object a reference names, or, with
// `component` (a registered component type), the first component of exactly that type on it.
// Written after the whole tree exists, like every reference.
bool DecodeObjectRef(const nlohmann::json& j, Ref<Object>& out, DecodeContext& ctx, const TypeInfo* component = nullptr);

template <>
struct FieldCodec<Ref<Object>> {
  static bool Decode(const nlohmann::json& j, Ref<Object>& out, DecodeContext& ctx) {
    return DecodeObjectRef(j, out, ctx);
  }
};

// A list of any supported kind. Elements are decoded in place after one resize, so references
// inside them keep their addresses until they are written.
template <typename X, typename A>
struct FieldCodec<std::vector<X, A>> {
  static bool Decode(const nlohmann::json& j, std::vector<X, A>& out, DecodeContext& ctx) {
    if (!detail::ExpectList(j, ctx)) return false;
    out.clear();
    out.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      size_t mark = ctx.PushIndex(i);
      bool ok;
      if constexpr (std::is_same_v<X, bool>) {
        bool b = false;
        ok = FieldCodec<bool>::Decode(j[i], b, ctx);
        out[i] = b;
      } else {
        ok = FieldCodec<X>::Decode(j[i], out[i], ctx);
      }
      ctx.PopTo(mark);
      if (!ok) return false;
    }
    return true;
  }
};

template <typename T>
bool DecodeContext::Decode(const nlohmann::json& value, T& out) {
  return FieldCodec<T>::Decode(value, out, *this);
}

template <typename T>
bool DecodeContext::DecodeMember(const nlohmann::json& value, std::string_view name, T& out) {
  size_t mark = PushName(name);
  bool ok = FieldCodec<T>::Decode(value, out, *this);
  PopTo(mark);
  return ok;
}

}  // namespace vt
