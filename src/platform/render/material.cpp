/*
 * Maps shader names to drawing paths and hands out shared materials by name. One table serves both
 * the lookup of a kind and the check for known names. Find looks through the registered materials,
 * then the built-in default, then the JSON files, and stores what it loads, so later callers get
 * the same object and see changes made to it. Create returns a separate material that Find does
 * not know until it is passed to Add.
 */
#include "platform/render/material.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"

namespace vt {

namespace {

struct ShaderName {
  std::string_view name;
  ShaderKind kind;
};

// A shader missing from this table is rejected by Find and Create, and draws as SpritesDefault.
constexpr ShaderName kShaders[] = {
    {"Sprites/Default", ShaderKind::SpritesDefault},
    {"Standard", ShaderKind::Standard},
    {"Unlit/Color", ShaderKind::UnlitColor},
    {"Unlit/Texture", ShaderKind::UnlitTexture},
};

}  // namespace

ShaderKind Material::kind() const {
  for (const ShaderName& s : kShaders) {
    if (s.name == shader) return s.kind;
  }
  return ShaderKind::SpritesDefault;
}

bool IsKnownShader(std::string_view shaderName) {
  for (const ShaderName& s : kShaders) {
    if (s.name == shaderName) return true;
  }
  return false;
}

MaterialLibrary::MaterialLibrary(std::filesystem::path contentRoot)
    : contentRoot_(std::move(contentRoot)), default_(std::make_shared<Material>("Sprites/Default")) {
  default_->name = "Sprites/Default";
}

std::shared_ptr<Material> MaterialLibrary::Create(std::string_view shaderName) const {
  if (!IsKnownShader(shaderName)) {
    Log::Warning("Unknown shader '" + std::string(shaderName) + "': using Sprites/Default");
    return std::make_shared<Material>("Sprites/Default");
  }
  return std::make_shared<Material>(std::string(shaderName));
}

void MaterialLibrary::Add(std::string name, std::shared_ptr<Material> material) {
  if (material == nullptr) return;
  // Only an unnamed material takes the key as its name, so the two may differ. This has to happen
  // before the next statement moves the name away.
  if (material->name.empty()) material->name = name;
  named_[std::move(name)] = std::move(material);
}

std::shared_ptr<Material> MaterialLibrary::Find(std::string_view name) {
  auto it = named_.find(std::string(name));
  // Registered names win, so a material added as "Sprites/Default" is what Find returns, while
  // Default() still gives the built-in one.
  if (it != named_.end()) return it->second;
  if (name == "Sprites/Default") return default_;

  const std::filesystem::path file = contentRoot_ / "materials" / (std::string(name) + ".json");
  std::ifstream in(file);
  if (!in) {
    Log::Error("Material '" + std::string(name) + "' not found: " + file.string());
    return nullptr;
  }
  // With exceptions turned off, bad JSON comes back as a discarded value, which the next check
  // catches.
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    Log::Error("Material file " + file.string() + " is not a JSON object");
    return nullptr;
  }
  auto material = std::make_shared<Material>();
  material->name = std::string(name);
  if (auto s = j.find("shader"); s != j.end()) {
    if (!s->is_string() || !IsKnownShader(s->get<std::string>())) {
      Log::Error("Material file " + file.string() + ": field 'shader' names no known shader");
      return nullptr;
    }
    material->shader = s->get<std::string>();
  }
  if (auto c = j.find("color"); c != j.end()) {
    if (!c->is_string() || !Color::FromHex(c->get<std::string>().c_str(), material->color)) {
      Log::Error("Material file " + file.string() + ": field 'color' is not a #rrggbb or #rrggbbaa colour");
      return nullptr;
    }
  }
  if (auto t = j.find("mainTexture"); t != j.end()) {
    if (!t->is_string()) {
      Log::Error("Material file " + file.string() + ": field 'mainTexture' is not a sprite path");
      return nullptr;
    }
    material->mainTexture = Sprite(t->get<std::string>());
  }
  // Stored only once every field has passed. A failed load leaves no entry, so the next call reads
  // the file and logs again.
  named_[std::string(name)] = material;
  return material;
}

}  // namespace vt
