#include "platform/render/render_types.h"

#include <memory>
#include <string>

#include "platform/render/camera.h"
#include "platform/render/font.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_texture.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"

namespace vt {

namespace {

using nlohmann::json;

// A sprite by its content path ("Sprites/Hook": content/sprites/Hook.svg), or
// {"path", "pixelsPerUnit", "pivot"} to size or place it differently; null or "" for none.
// The file is looked up at once, so a missing one is reported (one warning line naming it)
// when the template loads; the path is kept and draws nothing.
bool DecodeSprite(const json& j, Sprite& out, DecodeContext& ctx) {
  out = Sprite();
  if (j.is_null()) return true;
  if (j.is_string()) {
    out.path = j.get<std::string>();
  } else if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      bool ok;
      if (it.key() == "path") {
        ok = ctx.DecodeMember(it.value(), "path", out.path);
      } else if (it.key() == "pixelsPerUnit") {
        ok = ctx.DecodeMember(it.value(), "pixelsPerUnit", out.pixelsPerUnit);
        if (ok && out.pixelsPerUnit <= 0.0f) {
          const size_t mark = ctx.PushName("pixelsPerUnit");
          ctx.Fail("expected a number > 0");
          ctx.PopTo(mark);
          return false;
        }
      } else if (it.key() == "pivot") {
        ok = ctx.DecodeMember(it.value(), "pivot", out.pivot);
      } else if (it.key() == "renderTexture") {
        // A picture written at run time (a video player's target), by resource path.
        std::string name;
        ok = ctx.DecodeMember(it.value(), "renderTexture", name);
        if (ok) out.renderTexture = RenderSystem::Of(ctx.scene()).LoadRenderTexture(name);
      } else {
        return ctx.Fail("unknown sprite key \"" + it.key() + "\" (path, pixelsPerUnit, pivot, renderTexture)");
      }
      if (!ok) return false;
    }
  } else {
    return ctx.Fail("expected a sprite path such as \"Sprites/Hook\", {\"path\", \"pixelsPerUnit\", \"pivot\"} or null");
  }
  if (!out.path.empty()) RenderSystem::Of(ctx.scene()).sprites().Resolve(out.path);
  return true;
}

// A shared material by name, found through the scene's MaterialLibrary ("Sprites/Default", a
// registered material or content/materials/<name>.json); null for the default. A name with no
// material leaves the field empty (drawn with the default) after the library's one error line.
bool DecodeMaterial(const json& j, std::shared_ptr<Material>& out, DecodeContext& ctx) {
  out.reset();
  if (j.is_null()) return true;
  if (!j.is_string() || j.get_ref<const std::string&>().empty()) {
    return ctx.Fail("expected a material name such as \"Sprites/Default\", or null for the default");
  }
  out = RenderSystem::Of(ctx.scene()).materials().Find(j.get_ref<const std::string&>());
  return true;
}

// A mesh written out in full: {"vertices": [[x, y, z], …], "triangles": [0, 1, 2, …], "colors",
// "uv", "normals", "name"}; null for none. It must be drawable (indices in range, one colour,
// coordinate and normal per vertex where given).
bool DecodeMesh(const json& j, std::shared_ptr<Mesh>& out, DecodeContext& ctx) {
  out.reset();
  if (j.is_null()) return true;
  auto mesh = std::make_shared<Mesh>();
  if (!ctx.Decode(j, *mesh)) return false;
  if (std::string problem = mesh->Validate(); !problem.empty()) return ctx.Fail("mesh: " + problem);
  out = std::move(mesh);
  return true;
}

// A TrueType font: a resource path ("Fonts/Title": content/fonts/Title.ttf) or an absolute
// file; null or "" for the game's default font. A missing file is reported once when drawn.
bool DecodeFont(const json& j, Font& out, DecodeContext& ctx) {
  out = Font();
  if (j.is_null()) return true;
  if (!j.is_string()) return ctx.Fail("expected a font path such as \"Fonts/Title\", or null for the default font");
  const std::string& text = j.get_ref<const std::string&>();
  if (text.empty()) return true;
  const std::filesystem::path given(text);
  if (given.is_absolute()) {
    out.path = text;
    return true;
  }
  const std::filesystem::path file = ctx.ResourceFile(text, ".ttf");
  if (file.empty()) return ctx.Fail("\"" + text + "\" is not a resource path such as \"Fonts/Title\"");
  out.path = file.string();
  return true;
}

}  // namespace

void RegisterRenderTypes(TypeRegistry& registry) {
  registry.NameType<Renderer>("Renderer");
  registry.RegisterFieldType<Sprite>("Sprite", DecodeSprite);
  registry.RegisterFieldType<std::shared_ptr<Material>>("Material", DecodeMaterial);
  registry.RegisterValue<Mesh>("Mesh")
      .Field("name", &Mesh::name)
      .Field("vertices", &Mesh::vertices)
      .Field("triangles", &Mesh::triangles)
      .Field("colors", &Mesh::colors)
      .Field("uv", &Mesh::uv)
      .Field("normals", &Mesh::normals);
  registry.RegisterFieldType<std::shared_ptr<Mesh>>("Mesh", DecodeMesh);
  registry.RegisterFieldType<Font>("Font", DecodeFont);
  registry.RegisterEnum<FontStyle>("FontStyle", {{"Normal", FontStyle::Normal},
                                                 {"Bold", FontStyle::Bold},
                                                 {"Italic", FontStyle::Italic},
                                                 {"BoldAndItalic", FontStyle::BoldAndItalic}});
  registry.RegisterEnum<TextAnchor>("TextAnchor", {{"UpperLeft", TextAnchor::UpperLeft},
                                                   {"UpperCenter", TextAnchor::UpperCenter},
                                                   {"UpperRight", TextAnchor::UpperRight},
                                                   {"MiddleLeft", TextAnchor::MiddleLeft},
                                                   {"MiddleCenter", TextAnchor::MiddleCenter},
                                                   {"MiddleRight", TextAnchor::MiddleRight},
                                                   {"LowerLeft", TextAnchor::LowerLeft},
                                                   {"LowerCenter", TextAnchor::LowerCenter},
                                                   {"LowerRight", TextAnchor::LowerRight}});

  registry.Register<Camera>("Camera")
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("depth", &Camera::depth);
  RendererFields(registry.Register<SpriteRenderer>("SpriteRenderer"))
      .Field("sprite", &SpriteRenderer::sprite)
      .Field("color", &SpriteRenderer::color)
      .Field("flipX", &SpriteRenderer::flipX)
      .Field("flipY", &SpriteRenderer::flipY)
      .Field("size", &SpriteRenderer::size);
  registry.Register<MeshFilter>("MeshFilter").Field("sharedMesh", &MeshFilter::sharedMesh);
  RendererFields(registry.Register<MeshRenderer>("MeshRenderer"));
  RendererFields(registry.Register<LineRenderer>("LineRenderer"))
      .Field("positions", &LineRenderer::positions)
      .Field("startWidth", &LineRenderer::startWidth)
      .Field("endWidth", &LineRenderer::endWidth)
      .Field("widthMultiplier", &LineRenderer::widthMultiplier)
      .Field("startColor", &LineRenderer::startColor)
      .Field("endColor", &LineRenderer::endColor)
      .Field("useWorldSpace", &LineRenderer::useWorldSpace)
      .Field("loop", &LineRenderer::loop);
}

}  // namespace vt
