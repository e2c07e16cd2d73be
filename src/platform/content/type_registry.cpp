/*
 * Keeps the tables that turn JSON into C++ objects whose types are known only at run time.
 * Registration fills them: AddType creates or finds an entry, Inherit copies base fields into it,
 * and AddCodec stores a decoder under the type's index. Decoding then goes from Decode to a stored
 * codec; for value structs that leads to DecodeStruct, which calls each named field's own decoder.
 * Failures are reported through the DecodeContext and travel back as false.
 */
#include "platform/content/type_registry.h"

#include <cxxabi.h>  // demangled C++ names for types that were never given a template name

#include <cstdlib>

namespace vt {

using nlohmann::json;

// A linear search by exact, case-sensitive name. The pointer refers into the fields_ vector, so
// adding another field may invalidate it.
const FieldInfo* TypeInfo::FindField(std::string_view name) const {
  for (const FieldInfo& f : fields_) {
    if (f.name == name) return &f;
  }
  return nullptr;
}

std::string TypeInfo::FieldList() const {
  if (fields_.empty()) return "no fields";
  std::string out;
  for (const FieldInfo& f : fields_) {
    if (!out.empty()) out += ", ";
    out += f.name;
  }
  return out;
}

FieldInfo* TypeInfo::MutableField(std::string_view name) {
  for (FieldInfo& f : fields_) {
    if (f.name == name) return &f;
  }
  return nullptr;
}

// A replacement keeps the old field's position but takes over everything else, including the
// required flag. Redefining an inherited required field therefore makes it optional until Required
// is called again.
void TypeInfo::SetField(FieldInfo field) {
  for (FieldInfo& f : fields_) {
    if (f.name == field.name) {
      f = std::move(field);
      return;
    }
  }
  fields_.push_back(std::move(field));
}

// Returns the entry to fill in, whatever the outcome. The same type registered twice gets its
// existing entry back, so later Field calls extend it; a different name is logged and the first
// one stays.
TypeInfo& TypeRegistry::AddType(std::string name, std::type_index type, bool component) {
  auto byType = byType_.find(type);
  if (byType != byType_.end()) {
    if (byType->second->name() != name) {
      Log::Error("TypeRegistry: '" + name + "' is already registered as '" + byType->second->name() +
                 "'; one template name per type");
    }
    return *byType->second;
  }
  // The type is new; a clash is a name already taken by another type. The newcomer gets a
  // detached entry so the caller's chain of Field calls still compiles and runs harmlessly.
  bool clash = (component && components_.count(name) > 0);
  // Entries are held by unique_ptr so that their addresses stay fixed while types_ grows. The
  // lookup maps and the value struct codecs keep raw pointers to them.
  auto owned = std::unique_ptr<TypeInfo>(new TypeInfo(name, type));
  TypeInfo& info = *owned;
  types_.push_back(std::move(owned));
  // The rejected entry is already owned by types_, so the returned reference stays valid. It is
  // left out of the lookup maps, and the first holder of the name remains the one FindComponent
  // returns.
  if (clash) {
    Log::Error("TypeRegistry: component name '" + name + "' is already used by another type; ignored");
    return info;
  }
  byType_[type] = &info;
  names_[type] = name;
  if (component) components_[name] = &info;
  return info;
}

// Copies the base's fields as they are at this moment; fields added to the base later do not reach
// the derived type.
void TypeRegistry::Inherit(TypeInfo& derived, std::type_index base, void* (*upcast)(void*)) {
  const TypeInfo* baseInfo = FindType(base);
  if (baseInfo == nullptr) {
    Log::Error("TypeRegistry: register the base of '" + derived.name() + "' (" + TypeName(base) +
               ") before it, so its fields can be inherited");
    return;
  }
  for (const FieldInfo& f : baseInfo->fields()) {
    // The base decoder expects a pointer to the base, whose address inside the derived object may
    // differ, so the pointer is converted first. Wrappers nest: for C from B from A, a field of A
    // goes from C to B, then from B to A.
    derived.SetField({f.name, [inner = f.decode, upcast](const json& j, void* object, DecodeContext& ctx) {
                        return inner(j, upcast(object), ctx);
                      },
                      f.required});
  }
}

// A second codec for the same type replaces the first, along with its name in messages.
void TypeRegistry::AddCodec(std::type_index type, std::string name, DecodeFn decode) {
  codecs_[type] = std::move(decode);
  names_[type] = std::move(name);
}

const TypeInfo* TypeRegistry::FindComponent(std::string_view name) const {
  auto it = components_.find(std::string(name));
  return it == components_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::FindType(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

std::string TypeRegistry::TypeName(std::type_index type) const {
  auto it = names_.find(type);
  if (it != names_.end()) return it->second;
  int status = 0;
  // With a null buffer argument, the demangler allocates the result with malloc, so it must be
  // released with free after the copy into out. Freeing null is harmless when demangling fails.
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string out = (status == 0 && demangled != nullptr) ? demangled : type.name();
  std::free(demangled);
  return out;
}

// The type index must match the object behind out, because the codec casts the void pointer back
// to that type without a check.
bool TypeRegistry::Decode(std::type_index type, const json& value, void* out, DecodeContext& ctx) const {
  auto it = codecs_.find(type);
  if (it == codecs_.end()) {
    return ctx.Fail("the C++ type " + TypeName(type) +
                    " has no template decoder (register it with RegisterEnum, RegisterValue or RegisterFieldType)");
  }
  return it->second(value, out, ctx);
}

// Walks the keys of the JSON, not the registered fields, so a field missing from the JSON keeps
// the value it already had in out. Decoding stops at the first failure, and fields read before it
// stay written.
bool TypeRegistry::DecodeStruct(const TypeInfo& info, const json& value, void* out, DecodeContext& ctx) {
  if (!value.is_object()) return ctx.Fail("expected an object with fields of " + info.name() + " (" + info.FieldList() + ")");
  for (auto it = value.begin(); it != value.end(); ++it) {
    const std::string& key = it.key();
    if (key.starts_with('_')) continue;  // a note for the level designer
    // The key is on the context's path while its value is decoded or refused. PopTo runs before
    // the result is tested, so the path is restored on failure too.
    size_t mark = ctx.PushName(key);
    const FieldInfo* field = info.FindField(key);
    bool ok = field != nullptr ? field->decode(*it, out, ctx)
                               : ctx.Fail("unknown field (" + info.name() + " has " + info.FieldList() + ")");
    ctx.PopTo(mark);
    if (!ok) return false;
  }
  return true;
}

bool TypeRegistry::DecodeEnum(const std::vector<std::pair<std::string, int64_t>>& values, const json& value,
                              int64_t& out, DecodeContext& ctx) {
  if (value.is_string()) {
    const std::string& text = value.get_ref<const std::string&>();
    for (const auto& [n, v] : values) {
      if (n == text) {
        out = v;
        return true;
      }
    }
  } else if (value.is_number_integer()) {
    // The same numbers as the enum's declared values; anything else is a mistake.
    bool isUnsigned = value.is_number_unsigned();
    for (const auto& [n, v] : values) {
      // Unsigned JSON numbers are compared as uint64_t, because a huge one would wrap when read as
      // int64_t: 18446744073709551615 would become -1 and match an enumerator of that value.
      // Negative enumerators are ruled out first for the same reason.
      bool same = isUnsigned ? (v >= 0 && static_cast<uint64_t>(v) == value.get<uint64_t>()) : v == value.get<int64_t>();
      if (same) {
        out = v;
        return true;
      }
    }
  }
  // Reached by an unmatched string or integer and by any other JSON kind, so all of them get the
  // same list of accepted names.
  std::string list;
  for (const auto& [n, v] : values) {
    if (!list.empty()) list += ", ";
    list += n;
  }
  return ctx.Fail("expected one of " + list);
}

}  // namespace vt
