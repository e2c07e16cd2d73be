/*
 * Teaches the template registry how to read tween data: the easing type, three enums and the
 * TweenPreset component. Decoding runs through the callbacks and member pointers given here, and a
 * bad easing name is reported through the DecodeContext. The strings are the names templates use,
 * so changing one breaks the templates that contain it.
 */
#include "platform/tween/tween_types.h"

#include <string>

#include "platform/content/type_registry.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween_def.h"
#include "platform/tween/tween_preset.h"

namespace vt {

void RegisterTweenTypes(TypeRegistry& registry) {
  // An easing curve as template data, by its standard name ("out-back", "InOutQuad").
  registry.RegisterFieldType<Ease>("Ease", [](const nlohmann::json& j, Ease& out, DecodeContext& ctx) {
    std::string name;
    // The value has to decode as a string first; anything else ends here, before the name is
    // parsed.
    if (!ctx.Decode(j, name)) return false;
    if (!ParseEase(name, out)) return ctx.Fail("unknown easing \"" + name + "\" (linear, in-quad, out-back, in-out-sine, …)");
    return true;
  });
  // This list is separate from the name table behind ParseTweenPresetType. A new preset type needs
  // an entry in both, as well as a case in TweenPreset::Launch.
  registry.RegisterEnum<TweenPresetType>("TweenPresetType", {{"Move", TweenPresetType::Move},
                                                             {"LocalMove", TweenPresetType::LocalMove},
                                                             {"MoveX", TweenPresetType::MoveX},
                                                             {"MoveY", TweenPresetType::MoveY},
                                                             {"MoveZ", TweenPresetType::MoveZ},
                                                             {"LocalMoveX", TweenPresetType::LocalMoveX},
                                                             {"LocalMoveY", TweenPresetType::LocalMoveY},
                                                             {"LocalMoveZ", TweenPresetType::LocalMoveZ},
                                                             {"Rotate", TweenPresetType::Rotate},
                                                             {"LocalRotate", TweenPresetType::LocalRotate},
                                                             {"Scale", TweenPresetType::Scale},
                                                             {"Color", TweenPresetType::Color},
                                                             {"Fade", TweenPresetType::Fade}});
  registry.RegisterEnum<LoopType>(
      "LoopType", {{"Restart", LoopType::Restart}, {"Yoyo", LoopType::Yoyo}, {"Incremental", LoopType::Incremental}});
  registry.RegisterEnum<RotateMode>("RotateMode", {{"Shortest", RotateMode::Shortest}, {"Euler", RotateMode::Euler}});

  // Each key is tied to a member by pointer, so a member added to TweenPreset cannot be set from a
  // template until it gets a line here.
  registry.Register<TweenPreset>("TweenPreset")
      .Field("type", &TweenPreset::type)
      .Field("endValue", &TweenPreset::endValue)
      .Field("endFloat", &TweenPreset::endFloat)
      .Field("endColor", &TweenPreset::endColor)
      .Field("duration", &TweenPreset::duration)
      .Field("delay", &TweenPreset::delay)
      // An easing name as the tweens read it ("out-back", "InOutQuad"); "" for the default.
      // A name no curve has is refused here rather than warned about when the tween starts.
      .CustomField("ease",
                   [](const nlohmann::json& j, TweenPreset& preset, DecodeContext& ctx) {
                     std::string name;
                     if (!ctx.Decode(j, name)) return false;
                     // This local only receives the parsed result and is then dropped. The preset
                     // keeps the text, and Launch parses it again when a tween starts. For
                     // example, "out-back" passes and is stored as written, "" skips the parse and
                     // is stored empty, and "out-bakc" fails the decode.
                     Ease ease = kDefaultEase;
                     if (!name.empty() && !ParseEase(name, ease)) {
                       return ctx.Fail("unknown easing \"" + name + "\" (linear, in-quad, out-back, in-out-sine, …)");
                     }
                     // Assigned only after both checks, so a refused value leaves the preset's
                     // ease as it was.
                     preset.ease = std::move(name);
                     return true;
                   })
      .Field("loops", &TweenPreset::loops)
      .Field("loopType", &TweenPreset::loopType)
      .Field("id", &TweenPreset::id)
      .Field("autoplay", &TweenPreset::autoplay)
      .Field("relative", &TweenPreset::relative)
      .Field("snapping", &TweenPreset::snapping)
      .Field("ignoreTimeScale", &TweenPreset::ignoreTimeScale)
      .Field("rotateMode", &TweenPreset::rotateMode);
}

}  // namespace vt
