/*
 * Turns JSON values into C++ values, checking kind and range, and keeps the state that one
 * decoding run shares. BeginField sets the position and path, nested decoders lengthen and restore
 * that path, and a decoder that cannot use a value reports it through Fail, whose false result
 * travels back up the calls. References are not looked up here: their text is checked for shape
 * and queued with a function that can write the slot once a target object is known.
 */
#include "platform/content/field_decoding.h"

#include <cmath>

#include "platform/content/detail/value_readers.h"
#include "platform/content/template_library.h"
#include "platform/content/type_registry.h"

namespace vt {

using nlohmann::json;

namespace {

// "a string", "a number", … for "expected X, got Y" messages.
const char* KindOf(const json& j) {
  switch (j.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return "a bool";
    case json::value_t::string: return "a string";
    case json::value_t::array: return "a list";
    case json::value_t::object: return "an object";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned: return "an integer";
    case json::value_t::number_float: return "a number";
    default: return "an unsupported value";
  }
}

// Names the kind found, not the value, so 2.5 given for an integer reads "expected an integer, got
// a number".
bool Expected(DecodeContext& ctx, const char* what, const json& j) {
  return ctx.Fail(std::string("expected ") + what + ", got " + KindOf(j));
}

// Adapts the value readers, where an empty string means success, to the true/false convention used
// here; Fail runs only when there is a problem.
bool ReadProblem(DecodeContext& ctx, const std::string& problem) {
  return problem.empty() || ctx.Fail(problem);
}

// True when a reference text is "#id", "#id/A/B" or "path:" followed by "A/B" (or nothing).
bool WellFormedReference(std::string_view text) {
  std::string_view rest;
  if (text.starts_with('#')) {
    size_t slash = text.find('/');
    // Refuses an empty id, as in "#" or "#/A".
    if (slash == 1 || text.size() == 1) return false;
    if (slash == std::string_view::npos) return true;
    rest = text.substr(slash + 1);
    if (rest.empty()) return false;
  } else if (text.starts_with("path:")) {
    rest = text.substr(5);
    if (rest.empty()) return true;
  } else {
    return false;
  }
  // Every path segment must be non-empty. "A/B" passes: the slash at 1 moves start to 2, and no
  // further slash is found. "A//B" fails because the next slash is at start, and "A/" because
  // start reaches the end; that test must come before the one for no slash, which would accept it.
  size_t start = 0;
  for (;;) {
    size_t slash = rest.find('/', start);
    if (slash == start || start == rest.size()) return false;
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

bool FailReference(DecodeContext& ctx, const json& value) {
  std::string problem = "expected a reference \"#id\", \"#id/Child\" or \"path:Child/Grandchild\" (or null)";
  // A string is quoted in full, since its kind alone would not show what is malformed.
  if (value.is_string()) return ctx.Fail(problem + ", got \"" + value.get<std::string>() + "\"");
  return ctx.Fail(problem + ", got " + KindOf(value));
}

}  // namespace

DecodeContext::DecodeContext(const TypeRegistry& registry, Scene& scene, const TemplateLibrary* library)
    : registry_(&registry), scene_(&scene), library_(library) {}

bool DecodeContext::Fail(std::string problem) {
  // The path is copied at once because callers shorten path_ again while unwinding. Later failures
  // return false too but leave the first message in place.
  if (!failed_) {
    failed_ = true;
    errorPath_ = path_;
    errorProblem_ = std::move(problem);
  }
  return false;
}

std::filesystem::path DecodeContext::ResourceFile(std::string_view resourcePath, std::string_view extension) const {
  if (library_ == nullptr) return {};
  return library_->ResourceFile(resourcePath, extension);
}

const SortingLayers* DecodeContext::sortingLayers() const {
  return library_ != nullptr ? &library_->sortingLayers() : nullptr;
}

// The mark is the length before appending, so PopTo can cut back to it. From "listPairWin", index
// 2 returns 11 and gives "listPairWin[2]"; the name "linkedPoint1" then returns 14 and is joined
// with a dot.
size_t DecodeContext::PushName(std::string_view name) {
  size_t mark = path_.size();
  if (!path_.empty()) path_ += '.';
  path_ += name;
  return mark;
}

size_t DecodeContext::PushIndex(size_t index) {
  size_t mark = path_.size();
  path_ += '[';
  path_ += std::to_string(index);
  path_ += ']';
  return mark;
}

bool DecodeContext::DecodeRegistered(std::type_index type, const json& value, void* out) {
  return registry_->Decode(type, value, out, *this);
}

// Only the shape is checked here. The current path and position are copied into the entry because
// the next BeginField overwrites them.
bool DecodeContext::AddReference(const json& value, detail::PendingRef ref) {
  if (!value.is_string() || !WellFormedReference(value.get_ref<const std::string&>())) {
    return FailReference(*this, value);
  }
  ref.text = value.get<std::string>();
  ref.valuePath = path_;
  ref.scope = scope_;
  ref.node = node_;
  ref.component = component_;
  refs_.push_back(std::move(ref));
  return true;
}

// Replaces the whole path, dropping any left from the field before. A recorded failure and the
// queued references are kept.
void DecodeContext::BeginField(int node, int component, int scope, std::string_view fieldName) {
  node_ = node;
  component_ = component;
  scope_ = scope;
  path_.assign(fieldName);
}

bool DecodeObjectRef(const json& j, Ref<Object>& out, DecodeContext& ctx, const TypeInfo* component) {
  // Cleared first, so null, or a reference that is refused, leaves the field empty.
  out.Reset();
  if (j.is_null()) return true;
  detail::PendingRef ref;
  // The address is kept until the reference is written, so the Ref must not move or be destroyed
  // before then.
  ref.slot = &out;
  if (component == nullptr) {
    ref.onTransform = true;
    ref.target = typeid(GameObject);
    ref.assign = [](void* slot, GameObject& target) { static_cast<Ref<Object>*>(slot)->Reset(&target); };
  } else {
    const std::type_index type = component->type();
    ref.target = type;
    // Compares the exact runtime type, so a component derived from the registered type does not
    // match. The type is captured by value because these functions run after this call has
    // returned.
    ref.matches = [type](const Component& c) { return std::type_index(typeid(c)) == type; };
    ref.assign = [type](void* slot, GameObject& target) {
      for (const auto& c : target.components()) {
        const Component& candidate = *c;
        if (std::type_index(typeid(candidate)) == type) {
          static_cast<Ref<Object>*>(slot)->Reset(c.get());
          // Stops at the first match; with no match the slot stays empty.
          return;
        }
      }
    };
  }
  return ctx.AddReference(j, std::move(ref));
}

namespace detail {

bool DecodeBool(const json& j, bool& out, DecodeContext& ctx) {
  if (!j.is_boolean()) return Expected(ctx, "true or false", j);
  out = j.get<bool>();
  return true;
}

bool DecodeSigned(const json& j, int64_t min, int64_t max, int64_t& out, DecodeContext& ctx) {
  // The JSON library also answers true to is_number_integer for unsigned values, and its parser
  // stores non-negative integers as unsigned. So -5 is read here and 5 in the next branch.
  if (j.is_number_integer() && !j.is_number_unsigned()) {
    out = j.get<int64_t>();
  } else if (j.is_number_unsigned()) {
    uint64_t u = j.get<uint64_t>();
    // Compared while still unsigned, since a value above the int64_t range would turn negative in
    // the cast. With an int32_t maximum, 3000000000 stops here.
    if (u > static_cast<uint64_t>(max)) return ctx.Fail("integer out of range");
    out = static_cast<int64_t>(u);
  } else if (j.is_number_float()) {
    double d = j.get<double>();
    // Whole numbers written as floats are accepted: 3.0 gives 3, while 2.5 is refused.
    if (!std::isfinite(d) || std::trunc(d) != d) return Expected(ctx, "an integer", j);
    if (d < static_cast<double>(min) || d > static_cast<double>(max)) return ctx.Fail("integer out of range");
    out = static_cast<int64_t>(d);
  } else {
    return Expected(ctx, "an integer", j);
  }
  // Needed for the signed branch, which has not compared with the limits yet: -200 for an int8_t
  // field is below -128 and fails here.
  if (out < min || out > max) return ctx.Fail("integer out of range");
  return true;
}

bool DecodeUnsigned(const json& j, uint64_t max, uint64_t& out, DecodeContext& ctx) {
  if (j.is_number_unsigned()) {
    out = j.get<uint64_t>();
  } else if (j.is_number_integer()) {
    // Parsed non-negative integers took the branch above, so an integer that arrives here was
    // written with a minus sign.
    return ctx.Fail("expected a non-negative integer");
  } else if (j.is_number_float()) {
    double d = j.get<double>();
    if (!std::isfinite(d) || std::trunc(d) != d) return Expected(ctx, "an integer", j);
    if (d < 0.0) return ctx.Fail("expected a non-negative integer");
    if (d > static_cast<double>(max)) return ctx.Fail("integer out of range");
    out = static_cast<uint64_t>(d);
  } else {
    return Expected(ctx, "an integer", j);
  }
  if (out > max) return ctx.Fail("integer out of range");
  return true;
}

bool DecodeDouble(const json& j, double& out, DecodeContext& ctx) {
  if (!j.is_number()) return Expected(ctx, "a number", j);
  double d = j.get<double>();
  // Tested before out is written, so a refused value leaves the field as it was.
  if (!std::isfinite(d)) return ctx.Fail("expected a finite number");
  out = d;
  return true;
}

bool DecodeFloat(const json& j, float& out, DecodeContext& ctx) {
  if (!j.is_number()) return Expected(ctx, "a number", j);
  // The kind was checked above, so a failure here concerns the size: 1e39 is a valid double but
  // too large for a float.
  if (!ReadFloat(j, out)) return ctx.Fail("expected a finite number within float range");
  return true;
}

bool DecodeString(const json& j, std::string& out, DecodeContext& ctx) {
  if (!j.is_string()) return Expected(ctx, "a string", j);
  out = j.get<std::string>();
  return true;
}

bool DecodeVec2(const json& j, Vec2& out, DecodeContext& ctx) { return ReadProblem(ctx, ReadVec2(j, out)); }
bool DecodeVec3(const json& j, Vec3& out, DecodeContext& ctx) { return ReadProblem(ctx, ReadVec3(j, out)); }
bool DecodeQuat(const json& j, Quat& out, DecodeContext& ctx) { return ReadProblem(ctx, ReadQuat(j, out)); }
bool DecodeColor(const json& j, Color& out, DecodeContext& ctx) { return ReadProblem(ctx, ReadColor(j, out)); }

// Checks the kind only; the vector codec decodes the elements itself, so each one gets its own
// index in the path.
bool ExpectList(const json& j, DecodeContext& ctx) { return j.is_array() || Expected(ctx, "a list", j); }

}  // namespace detail

}  // namespace vt
