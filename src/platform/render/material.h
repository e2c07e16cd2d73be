// Material: how a renderer colours what it draws — a shader name, a colour and a main texture —
// and MaterialLibrary, the scene's materials by name (built-in shaders, level materials such as a
// default and a highlight material, loaded from content/materials/<name>.json on first use).
//
// Shaders (names as level data writes them):
//   "Sprites/Default"  unlit: texture x vertex colour x material colour, alpha blended;
//   "Standard"         flat-shaded by a fixed light from the viewer's upper left (3D meshes);
//                      faces turned away from the camera are not drawn;
//   "Unlit/Color"      the material colour only, texture ignored;
//   "Unlit/Texture"    texture x material colour, vertex colours ignored.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/core/math.h"
#include "platform/render/sprite.h"

namespace vt {

enum class ShaderKind { SpritesDefault, Standard, UnlitColor, UnlitTexture };

class Material {
 public:
  Material() = default;
  explicit Material(std::string shaderName) : shader(std::move(shaderName)) {}

  std::string name;
  std::string shader = "Sprites/Default";
  Color color = Color::White();
  Sprite mainTexture;  // empty: untextured

  // The drawing path for `shader`; unknown names draw as "Sprites/Default".
  ShaderKind kind() const;
};

// True for the shader names listed above.
bool IsKnownShader(std::string_view shaderName);

class MaterialLibrary {
 public:
  explicit MaterialLibrary(std::filesystem::path contentRoot = {});

  void SetContentRoot(std::filesystem::path root) { contentRoot_ = std::move(root); }

  // A new material on a shader; an unknown shader logs a warning and gives "Sprites/Default".
  std::shared_ptr<Material> Create(std::string_view shaderName) const;
  // The shared material renderers without one draw with ("Sprites/Default", white).
  const std::shared_ptr<Material>& Default() const { return default_; }

  // Registers a named material (replacing one of the same name).
  void Add(std::string name, std::shared_ptr<Material> material);
  // A named material: registered, or loaded once from content/materials/<name>.json:
  //   { "shader": "Sprites/Default", "color": "#ffcc00ff", "mainTexture": "sprites/dot.svg" }
  // (every key optional). Null, with one error line naming the file, when it is missing or bad.
  std::shared_ptr<Material> Find(std::string_view name);

 private:
  std::filesystem::path contentRoot_;
  std::shared_ptr<Material> default_;
  std::unordered_map<std::string, std::shared_ptr<Material>> named_;
};

}  // namespace vt
