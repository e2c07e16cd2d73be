/*
 * Tells the type registry which UI components, values and enums templates can use, and decodes the
 * handlers bound to UI events. RegisterUITypes is the entry point and hands the two decoders to
 * the registry. An event field such as a button's onClick is read by DecodeUIEvent, which passes
 * the list on to the context to be decoded as HandlerBindings, the type DecodeBinding is
 * registered for. Problems are reported through the DecodeContext, which tracks the path of the
 * value being read.
 */
#include "platform/ui/ui_types.h"

#include <string>

#include "platform/content/type_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_list_view.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_event.h"

namespace vt {

namespace {

using nlohmann::json;

// Appended to the error messages so that they show the accepted keys.
constexpr const char* kBindingForm = "{\"target\", \"component\", \"methodName\", \"argument\"}";

// Fails with `problem` at `name` below the current value path.
bool FailAt(DecodeContext& ctx, std::string_view name, std::string problem) {
  // The name has to be on the path while Fail runs and off it afterwards, or later messages would
  // be reported below the wrong key.
  const size_t mark = ctx.PushName(name);
  ctx.Fail(std::move(problem));
  ctx.PopTo(mark);
  return false;
}

// One handler of a UI event: {"target": "#menu", "component": "UIController", "methodName":
// "OnPlayButtonClick", "argument": 2}. Without "component" the target is the object itself;
// with it, the first component of exactly that registered type on the object. "argument" is
// optional: a string, number or bool, kept as text.
bool DecodeBinding(const json& j, HandlerBinding& out, DecodeContext& ctx) {
  if (!j.is_object()) return ctx.Fail(std::string("expected a handler ") + kBindingForm);
  // Decoding the target needs the component type, so the loop only notes where the target is and
  // the work is done after it, whatever the order of the keys. The pointer refers into j and is
  // not kept past this call.
  const json* target = nullptr;
  const TypeInfo* component = nullptr;
  bool hasMethod = false;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    const json& v = it.value();
    if (key == "target") {
      target = &v;
    } else if (key == "component") {
      // A null component counts as left out, so the target is the object itself.
      if (v.is_null()) continue;
      if (!v.is_string()) return FailAt(ctx, key, "expected the name of a component type");
      component = ctx.registry().FindComponent(v.get_ref<const std::string&>());
      if (component == nullptr) {
        return FailAt(ctx, key, "no component type is named \"" + v.get<std::string>() + "\"");
      }
    } else if (key == "methodName") {
      // Unlike the component and the argument, a null method name is refused, as is an empty one.
      if (!v.is_string() || v.get_ref<const std::string&>().empty()) return FailAt(ctx, key, "expected a method name");
      out.methodName = v.get<std::string>();
      hasMethod = true;
    } else if (key == "argument") {
      if (v.is_string()) {
        // Strings are taken without their JSON quotes, which dump() would add. So 2 and "2" both
        // end up as the text 2, and true becomes the text true; the handler can't tell them apart.
        out.argument = v.get<std::string>();
      } else if (v.is_number() || v.is_boolean()) {
        out.argument = v.dump();
      } else if (v.is_null()) {
        out.argument.clear();
      } else {
        return FailAt(ctx, key, "expected a string, number or bool");
      }
    } else {
      // Unknown keys are errors, so a misspelt optional key such as "argumnet" is reported and not
      // silently dropped.
      return ctx.Fail("unknown handler key \"" + key + "\" " + kBindingForm);
    }
  }
  if (target == nullptr || target->is_null()) return ctx.Fail(std::string("a handler needs a \"target\" ") + kBindingForm);
  if (!hasMethod) return ctx.Fail(std::string("a handler needs a \"methodName\" ") + kBindingForm);
  const size_t mark = ctx.PushName("target");
  // A null component here asks for the object itself. The path is restored on success and failure
  // alike.
  const bool ok = DecodeObjectRef(*target, out.target, ctx, component);
  ctx.PopTo(mark);
  return ok;
}

// A UI event's template data: the list of its handlers (null or [] for none).
bool DecodeUIEvent(const json& j, UIEvent& out, DecodeContext& ctx) {
  // Clearing first makes null mean "no handlers" even if the event already held some. Listeners
  // added by code are left alone.
  out.bindings.clear();
  if (j.is_null()) return true;
  if (!j.is_array()) return ctx.Fail(std::string("expected a list of handlers ") + kBindingForm);
  return ctx.Decode(j, out.bindings);
}

// Adds the fields that graphics have in common, then returns the builder so that the caller can
// chain the type's own fields after them.
template <typename T>
TypeBuilder<T> GraphicFields(TypeBuilder<T> b) {
  b.Field("color", &T::color).Field("raycastTarget", &T::raycastTarget);
  return b;
}

}  // namespace

void RegisterUITypes(TypeRegistry& registry) {
  // Graphic only gets a name here; its color and raycastTarget are registered on Image and Text
  // through GraphicFields.
  registry.NameType<Graphic>("Graphic");
  // A binding needs its own decoder because "component" has no member in the struct; it only
  // decides what the target refers to.
  registry.RegisterFieldType<HandlerBinding>("HandlerBinding", DecodeBinding);
  registry.RegisterFieldType<UIEvent>("UIEvent", DecodeUIEvent);
  // The strings are the spelling templates use, independent of the C++ names: an enumerator can be
  // renamed freely, but changing its string breaks templates that contain it.
  registry.RegisterEnum<RenderMode>(
      "RenderMode", {{"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay}, {"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera}});
  registry.RegisterEnum<ScaleMode>(
      "ScaleMode", {{"ConstantPixelSize", ScaleMode::ConstantPixelSize}, {"ScaleWithScreenSize", ScaleMode::ScaleWithScreenSize}});
  registry.RegisterEnum<ScreenMatchMode>("ScreenMatchMode", {{"MatchWidthOrHeight", ScreenMatchMode::MatchWidthOrHeight},
                                                             {"Expand", ScreenMatchMode::Expand},
                                                             {"Shrink", ScreenMatchMode::Shrink}});
  registry.RegisterEnum<HorizontalWrapMode>(
      "HorizontalWrapMode", {{"Wrap", HorizontalWrapMode::Wrap}, {"Overflow", HorizontalWrapMode::Overflow}});
  registry.RegisterEnum<ButtonTransition>(
      "ButtonTransition", {{"None", ButtonTransition::None}, {"ColorTint", ButtonTransition::ColorTint}});
  // ColorBlock is registered as a value, not a component; it appears as the colors field of Button
  // below.
  registry.RegisterValue<ColorBlock>("ColorBlock")
      .Field("normalColor", &ColorBlock::normalColor)
      .Field("pressedColor", &ColorBlock::pressedColor)
      .Field("disabledColor", &ColorBlock::disabledColor);

  registry.Register<Canvas>("Canvas")
      .Field("renderMode", &Canvas::renderMode)
      .Field("sortingOrder", &Canvas::sortingOrder)
      .Field("worldCamera", &Canvas::worldCamera)
      .Field("scaleFactor", &Canvas::scaleFactor)
      .Field("referencePixelsPerUnit", &Canvas::referencePixelsPerUnit);
  registry.Register<CanvasScaler>("CanvasScaler")
      .Field("uiScaleMode", &CanvasScaler::uiScaleMode)
      .Field("referenceResolution", &CanvasScaler::referenceResolution)
      .Field("screenMatchMode", &CanvasScaler::screenMatchMode)
      .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
      .Field("scaleFactor", &CanvasScaler::scaleFactor)
      .Field("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit);
  registry.Register<CanvasGroup>("CanvasGroup")
      .Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
  // On a root canvas these five fields have no lasting effect, since UISystem::LayoutCanvas
  // overwrites all of them at each layout.
  registry.Register<RectTransform>("RectTransform")
      .Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("anchoredPosition", &RectTransform::anchoredPosition)
      .Field("sizeDelta", &RectTransform::sizeDelta)
      .Field("pivot", &RectTransform::pivot);
  GraphicFields(registry.Register<Image>("Image"))
      .Field("sprite", &Image::sprite)
      .Field("preserveAspect", &Image::preserveAspect);
  // A fontSize of zero or less is not refused here; Text::DrawGraphic then draws nothing.
  GraphicFields(registry.Register<Text>("Text"))
      .Field("text", &Text::text)
      .Field("font", &Text::font)
      .Field("fontSize", &Text::fontSize)
      .Field("fontStyle", &Text::fontStyle)
      .Field("alignment", &Text::alignment)
      .Field("horizontalOverflow", &Text::horizontalOverflow);
  registry.Register<Button>("Button")
      .Field("interactable", &Button::interactable)
      .Field("onClick", &Button::onClick)
      .Field("transition", &Button::transition)
      .Field("colors", &Button::colors)
      .Field("targetGraphic", &Button::targetGraphic);
  // The mask has no fields to set: UISystem looks for an enabled one on the object and takes the
  // area from its RectTransform.
  registry.Register<RectMask2D>("RectMask2D");
  // The data source is not a template field; code has to pass it to SetDataSource.
  registry.Register<ScrollListView>("ScrollListView")
      .Field("container", &ScrollListView::container)
      .Field("spacing", &ScrollListView::spacing)
      .Field("paddingTop", &ScrollListView::paddingTop)
      .Field("paddingBottom", &ScrollListView::paddingBottom)
      .Field("inertia", &ScrollListView::inertia)
      .Field("decelerationRate", &ScrollListView::decelerationRate)
      .Field("onBeginDrag", &ScrollListView::onBeginDrag);
  // The base of the game's list cells (registered with Register<Cell, ListCellView>).
  registry.Register<ListCellView>("ListCellView").Field("cellIdentifier", &ListCellView::cellIdentifier);
}

}  // namespace vt
