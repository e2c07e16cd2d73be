// TypeRegistry: the component types that templates may create, with their fields named exactly
// as the game names them, plus the enums, plain value structs and custom field types those
// fields use. The app owns one registry and fills it at start-up; after that it is read-only.
//
//   registry.Register<Level>("Level").Field("isWin", &Level::isWin).Field("poseLose", &Level::poseLose);
//   registry.RegisterValue<Pair>("Pair").Field("linkedPoint1", &Pair::linkedPoint1);
//   registry.RegisterEnum<LinkedPointType>("LinkedPointType", {{"Static", LinkedPointType::Static}, …});
//   registry.Register<ItemPullSingle, ItemPull>("ItemPullSingle");   // inherits ItemPull's fields
//   registry.RegisterFieldType<SoundClip>("SoundClip", [](const json& j, SoundClip& out, DecodeContext& ctx) {…});
//
// Built-in field kinds need no registration: bool, integers, float, double, std::string, Vec2,
// Vec3, Quat, Color, Ref<GameObject>, Ref<T> of a component type, std::vector of any kind.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/content/field_decoding.h"
#include "platform/content/handler_table.h"
#include "platform/core/component.h"
#include "platform/core/log.h"

namespace vt {

// One named field: how to read its template value into an object of the registered type.
struct FieldInfo {
  std::string name;
  // `object` points at the registered type (the derived type for inherited fields).
  std::function<bool(const nlohmann::json&, void* object, DecodeContext&)> decode;
  // The component cannot work without it: a template must set it (not null, and not an
  // empty list), or the load is refused naming the field.
  bool required = false;
};

// A registered component type or value struct.
class TypeInfo {
 public:
  const std::string& name() const { return name_; }
  std::type_index type() const { return type_; }
  bool isComponent() const { return create_ != nullptr; }
  // Own and inherited fields, in registration order (base fields first).
  const std::vector<FieldInfo>& fields() const { return fields_; }
  const FieldInfo* FindField(std::string_view name) const;
  // "isWin, isLose, …" for messages.
  std::string FieldList() const;

  // Components only: a new, unattached instance, and the address of its registered type.
  std::unique_ptr<Component> Create() const { return create_(); }
  void* Self(Component& c) const { return self_(c); }

 private:
  friend class TypeRegistry;
  template <typename T> friend class TypeBuilder;
  TypeInfo(std::string name, std::type_index type) : name_(std::move(name)), type_(type) {}
  void SetField(FieldInfo field);  // replaces a field of the same name (a base field)
  FieldInfo* MutableField(std::string_view name);

  std::string name_;
  std::type_index type_;
  std::vector<FieldInfo> fields_;
  std::unique_ptr<Component> (*create_)() = nullptr;
  void* (*self_)(Component&) = nullptr;
};

// Adds fields to a type being registered.
template <typename T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(&info) {}

  // A data member of T (or of a base of T), read with the decoder of its C++ type.
  template <typename M, typename C>
  TypeBuilder& Field(std::string name, M C::*member);
  // A field read by a function instead of a plain member.
  TypeBuilder& CustomField(std::string name, std::function<bool(const nlohmann::json&, T&, DecodeContext&)> decode);
  // Marks an already added field as one every template must set (see FieldInfo::required).
  TypeBuilder& Required(std::string_view name);

  const TypeInfo& info() const { return *info_; }

 private:
  TypeInfo* info_;
};

class TypeRegistry {
 public:
  TypeRegistry() = default;
  TypeRegistry(const TypeRegistry&) = delete;
  TypeRegistry& operator=(const TypeRegistry&) = delete;

  // A component type templates create by `name`. With Base (registered before), T starts with
  // Base's fields. Registering the same type under the same name again adds to it.
  template <typename T, typename Base = void>
  TypeBuilder<T> Register(std::string name);
  // A plain struct used as a field value: a JSON object of its fields.
  template <typename T, typename Base = void>
  TypeBuilder<T> RegisterValue(std::string name);
  // An enum read from one of the names or one of their integer values.
  template <typename E>
  void RegisterEnum(std::string name, std::vector<std::pair<std::string, E>> values);
  // Any other field type (materials, sprites, sound clips, …): a function from JSON to the value.
  template <typename T>
  void RegisterFieldType(std::string name, std::function<bool(const nlohmann::json&, T&, DecodeContext&)> decode);
  // A name for a C++ type in messages ("Transform" instead of "vt::Transform").
  template <typename T>
  void NameType(std::string name) {
    names_[typeid(T)] = std::move(name);
  }

  // Methods templates may bind to UI events by name.
  HandlerTable& handlers() { return handlers_; }
  const HandlerTable& handlers() const { return handlers_; }

  const TypeInfo* FindComponent(std::string_view name) const;
  const TypeInfo* FindType(std::type_index type) const;
  // The registered name of a C++ type, else its demangled C++ name.
  std::string TypeName(std::type_index type) const;
  // Decodes a value of a run-time registered type (enum, value struct, custom type).
  bool Decode(std::type_index type, const nlohmann::json& value, void* out, DecodeContext& ctx) const;

 private:
  using DecodeFn = std::function<bool(const nlohmann::json&, void*, DecodeContext&)>;

  TypeInfo& AddType(std::string name, std::type_index type, bool component);
  void Inherit(TypeInfo& derived, std::type_index base, void* (*upcast)(void*));
  void AddCodec(std::type_index type, std::string name, DecodeFn decode);
  static bool DecodeStruct(const TypeInfo& info, const nlohmann::json& value, void* out, DecodeContext& ctx);
  static bool DecodeEnum(const std::vector<std::pair<std::string, int64_t>>& values, const nlohmann::json& value,
                         int64_t& out, DecodeContext& ctx);

  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::unordered_map<std::string, TypeInfo*> components_;
  std::unordered_map<std::type_index, TypeInfo*> byType_;
  std::unordered_map<std::type_index, DecodeFn> codecs_;
  std::unordered_map<std::type_index, std::string> names_;
  HandlerTable handlers_;
};

// ---- template definitions ----

template <typename T>
template <typename M, typename C>
TypeBuilder<T>& TypeBuilder<T>::Field(std::string name, M C::*member) {
  static_assert(std::is_base_of_v<C, T>, "Field: the member must belong to the registered type or a base of it");
  static_assert(!std::is_function_v<M>, "Field: a data member is needed (use CustomField for setters)");
  static_assert(!std::is_const_v<M>, "Field: a const member cannot be set from a template");
  info_->SetField({std::move(name), [member](const nlohmann::json& j, void* object, DecodeContext& ctx) {
                     return FieldCodec<M>::Decode(j, static_cast<T*>(object)->*member, ctx);
                   }});
  return *this;
}

template <typename T>
TypeBuilder<T>& TypeBuilder<T>::CustomField(std::string name,
                                            std::function<bool(const nlohmann::json&, T&, DecodeContext&)> decode) {
  info_->SetField({std::move(name), [decode = std::move(decode)](const nlohmann::json& j, void* object,
                                                                 DecodeContext& ctx) {
                     return decode(j, *static_cast<T*>(object), ctx);
                   }});
  return *this;
}

template <typename T>
TypeBuilder<T>& TypeBuilder<T>::Required(std::string_view name) {
  FieldInfo* field = info_->MutableField(name);
  if (field == nullptr) {
    Log::Error("TypeRegistry: " + info_->name() + " has no field \"" + std::string(name) + "\" to make required");
  } else {
    field->required = true;
  }
  return *this;
}

template <typename T, typename Base>
TypeBuilder<T> TypeRegistry::Register(std::string name) {
  static_assert(std::is_base_of_v<Component, T>, "Register: T must be a Component (RegisterValue is for plain structs)");
  static_assert(std::is_default_constructible_v<T>, "Register: templates create components with T()");
  TypeInfo& info = AddType(std::move(name), typeid(T), true);
  info.create_ = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
  info.self_ = [](Component& c) -> void* { return static_cast<T*>(&c); };
  if constexpr (!std::is_void_v<Base>) {
    static_assert(std::is_base_of_v<Base, T>, "Register<T, Base>: Base must be a base of T");
    Inherit(info, typeid(Base), [](void* p) -> void* { return static_cast<Base*>(static_cast<T*>(p)); });
  }
  return TypeBuilder<T>(info);
}

template <typename T, typename Base>
TypeBuilder<T> TypeRegistry::RegisterValue(std::string name) {
  static_assert(!std::is_base_of_v<Component, T>, "RegisterValue is for plain structs; use Register for components");
  static_assert(std::is_default_constructible_v<T>, "RegisterValue: values are created with T()");
  TypeInfo& info = AddType(name, typeid(T), false);
  const TypeInfo* infoPtr = &info;
  AddCodec(typeid(T), std::move(name), [infoPtr](const nlohmann::json& j, void* out, DecodeContext& ctx) {
    return DecodeStruct(*infoPtr, j, out, ctx);
  });
  if constexpr (!std::is_void_v<Base>) {
    static_assert(std::is_base_of_v<Base, T>, "RegisterValue<T, Base>: Base must be a base of T");
    Inherit(info, typeid(Base), [](void* p) -> void* { return static_cast<Base*>(static_cast<T*>(p)); });
  }
  return TypeBuilder<T>(info);
}

template <typename E>
void TypeRegistry::RegisterEnum(std::string name, std::vector<std::pair<std::string, E>> values) {
  static_assert(std::is_enum_v<E>, "RegisterEnum needs an enum type");
  std::vector<std::pair<std::string, int64_t>> table;
  table.reserve(values.size());
  for (auto& [n, v] : values) table.emplace_back(std::move(n), static_cast<int64_t>(v));
  AddCodec(typeid(E), std::move(name), [table = std::move(table)](const nlohmann::json& j, void* out, DecodeContext& ctx) {
    int64_t v = 0;
    if (!DecodeEnum(table, j, v, ctx)) return false;
    *static_cast<E*>(out) = static_cast<E>(v);
    return true;
  });
}

template <typename T>
void TypeRegistry::RegisterFieldType(std::string name,
                                     std::function<bool(const nlohmann::json&, T&, DecodeContext&)> decode) {
  AddCodec(typeid(T), std::move(name), [decode = std::move(decode)](const nlohmann::json& j, void* out, DecodeContext& ctx) {
    return decode(j, *static_cast<T*>(out), ctx);
  });
}

}  // namespace vt
