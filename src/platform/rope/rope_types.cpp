#include "platform/rope/rope_types.h"

#include <string>

#include "platform/content/type_registry.h"
#include "platform/core/scene.h"
#include "platform/render/render_types.h"
#include "platform/rope/rope.h"
#include "platform/rope/rope_renderer.h"

namespace vt {

namespace {

// The layers a rope wraps: a bit mask as a number, or a list of layer names (["Default",
// "Walls"]; a name the scene does not know yet takes a free layer, as an object's "layer" does).
bool DecodeWrapLayerMask(const nlohmann::json& j, Rope& rope, DecodeContext& ctx) {
  if (j.is_array()) {
    uint32_t mask = 0;
    for (const nlohmann::json& item : j) {
      if (!item.is_string() || item.get_ref<const std::string&>().empty()) {
        return ctx.Fail("expected a list of layer names or a layer bit mask");
      }
      const int layer = ctx.scene().LayerFromName(item.get_ref<const std::string&>());
      mask |= 1u << static_cast<uint32_t>(layer);
    }
    rope.wrapLayerMask = mask;
    return true;
  }
  if (!j.is_number_integer()) return ctx.Fail("expected a list of layer names or a layer bit mask");
  return ctx.Decode(j, rope.wrapLayerMask);
}

}  // namespace

void RegisterRopeTypes(TypeRegistry& registry) {
  registry.RegisterEnum<RopeAnchoring>(
      "RopeAnchoring",
      {{"None", RopeAnchoring::None}, {"FrontEnd", RopeAnchoring::FrontEnd}, {"BackEnd", RopeAnchoring::BackEnd}});
  registry.Register<Rope>("Rope")
      .Field("frontEnd", &Rope::frontEnd)
      .Field("backEnd", &Rope::backEnd)
      .Field("anchoring", &Rope::anchoring)
      .Field("elasticModulus", &Rope::elasticModulus)
      .Field("elasticDamping", &Rope::elasticDamping)
      .Field("wrapDistance", &Rope::wrapDistance)
      .Field("width", &Rope::width)
      .CustomField("wrapLayerMask", DecodeWrapLayerMask)
      .Field("crossLayers", &Rope::crossLayers);
  RendererFields(registry.Register<RopeRenderer>("RopeRenderer"));
}

}  // namespace vt
