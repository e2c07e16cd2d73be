// UI components written in a template: canvas, scaler, groups, rect transforms, images, text,
// buttons whose onClick handlers target an object or a component by reference, masks and list
// views; a bad value is one error naming the field.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/content/template_library.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/engine_types.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_list_view.h"
#include "platform/ui/text.h"

namespace vt {
namespace {

// A screen whose handlers the template binds by name.
class Screen : public Component {
 public:
  // Levels received by the handler, in call order, so a test can check both that a press arrived
  // and what argument it carried.
  std::vector<int> selected;
  void OnClickSelectLevel(int level) { selected.push_back(level); }
};

// A reference such as "#label" names an object by its "id". Play points at "#label" and "#banner",
// which stand after it in the text, and at "#menu", its own parent, so the targets can only be
// settled once the whole tree is known. Keep that order, because it is what exercises forward
// references.
constexpr const char* kTemplate = R"({
  "name": "Canvas",
  "components": [
    {"RectTransform": {}},
    {"Canvas": {"sortingOrder": 2, "scaleFactor": 2}},
    {"CanvasScaler": {"uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [360, 640],
                      "screenMatchMode": "Expand", "matchWidthOrHeight": 1}}
  ],
  "children": [
    {"name": "Menu", "id": "menu",
     "components": [
       {"RectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
       {"CanvasGroup": {"alpha": 0.5, "blocksRaycasts": false}},
       {"Screen": {}}
     ],
     "children": [
       {"name": "Play",
        "components": [
          {"RectTransform": {"anchoredPosition": [0, -200], "sizeDelta": [300, 120], "pivot": [0.5, 0]}},
          {"Image": {"color": "#ff8800", "raycastTarget": false, "preserveAspect": true}},
          {"Button": {"transition": "None", "colors": {"pressedColor": "#808080"}, "targetGraphic": "#label",
                      "onClick": [
                        {"target": "#menu", "component": "Screen", "methodName": "OnClickSelectLevel", "argument": 3},
                        {"target": "#banner", "methodName": "SetActive", "argument": false}
                      ]}}
        ]},
       {"name": "Label", "id": "label",
        "components": [{"Text": {"text": "Play", "fontSize": 40, "fontStyle": "Bold", "alignment": "MiddleCenter",
                                 "horizontalOverflow": "Overflow", "color": "#ffffff"}}]},
       {"name": "Banner", "id": "banner", "components": [{"Image": {}}]},
       {"name": "List",
        "components": [{"RectTransform": {}}, {"RectMask2D": {}},
                       {"ScrollListView": {"container": "#content", "spacing": 10, "paddingTop": 4,
                                           "inertia": false, "decelerationRate": 0.5, "onBeginDrag": []}}],
        "children": [{"name": "Content", "id": "content", "components": [{"RectTransform": {}}]}]}
     ]}
  ]
})";

class UITypesTest : public ::testing::Test {
 protected:
  // Templates name component types and handlers by string, so the registrations come before a test
  // parses one. Screen is not an engine type and has to be added by hand.
  void SetUp() override {
    RegisterEngineTypes(registry);
    registry.Register<Screen>("Screen");
    // This string has to match the "methodName" in kTemplate.
    registry.handlers().Add<Screen, int>("OnClickSelectLevel", &Screen::OnClickSelectLevel);
    // As the app does: bound handlers resolve through the registry's handler table.
    EventSystem::Of(scene).handlerResolver = [this](Object& target, const std::string& method,
                                                    const std::string& argument) {
      return registry.handlers().Resolve(target, method, argument);
    };
  }

  // Gives null when the text does not parse, so a caller can test one result without looking at
  // the parse step.
  GameObject* Instantiate(const std::string& text) {
    auto parsed = library.Parse(text, "canvas.json");
    return parsed != nullptr ? library.Instantiate(scene, *parsed) : nullptr;
  }

  // Members are built from top to bottom and destroyed in reverse. The registry must stay first:
  // the library is constructed from it, and the resolver set in SetUp reads it on behalf of the
  // scene.
  TypeRegistry registry;
  // Templates are handed over as text, so the library's directory does not have to exist.
  TemplateLibrary library{"/nonexistent", registry};
  Scene scene;
};

// The path is relative to root, with a slash between levels, as in "Menu/Play". It must exist,
// because the result of Find is dereferenced at once.
GameObject& Child(GameObject& root, const char* path) { return root.transform().Find(path)->gameObject(); }

// Loads the whole template once, compares fields object by object, then presses the button to show
// that the bindings work as well as resolve.
TEST_F(UITypesTest, TemplateFieldsReachTheComponents) {
  LogCapture log;
  GameObject* root = Instantiate(kTemplate);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);

  EXPECT_EQ(root->GetComponent<Canvas>()->sortingOrder, 2);
  auto* scaler = root->GetComponent<CanvasScaler>();
  EXPECT_EQ(scaler->referenceResolution, Vec2(360.0f, 640.0f));
  EXPECT_EQ(scaler->screenMatchMode, ScreenMatchMode::Expand);
  EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, 1.0f);

  GameObject& menu = Child(*root, "Menu");
  EXPECT_EQ(menu.GetComponent<RectTransform>()->anchorMax, Vec2(1.0f, 1.0f));
  EXPECT_FLOAT_EQ(menu.GetComponent<CanvasGroup>()->alpha, 0.5f);
  EXPECT_FALSE(menu.GetComponent<CanvasGroup>()->blocksRaycasts);

  GameObject& play = Child(*root, "Menu/Play");
  EXPECT_EQ(play.GetComponent<RectTransform>()->pivot, Vec2(0.5f, 0.0f));
  EXPECT_FALSE(play.GetComponent<Image>()->raycastTarget);
  EXPECT_TRUE(play.GetComponent<Image>()->preserveAspect);
  auto* button = play.GetComponent<Button>();
  EXPECT_EQ(button->transition, ButtonTransition::None);
  // The red byte of #808080 is 0x80, which is 128, and colours are held as fractions, so about
  // 0.502 is expected.
  EXPECT_NEAR(button->colors.pressedColor.r, 128.0f / 255.0f, 1e-6f);
  // "#label" names an object, but the field holds a graphic, so the reference must end at the Text
  // component on that object.
  EXPECT_EQ(button->targetGraphic.Get(), Child(*root, "Menu/Label").GetComponent<Text>());
  // An assertion that stops the test, since the next lines index both entries.
  ASSERT_EQ(button->onClick.bindings.size(), 2u);
  EXPECT_EQ(button->onClick.bindings[0].target.Get(), menu.GetComponent<Screen>()) << "a component target";
  EXPECT_EQ(button->onClick.bindings[1].target.Get(), &Child(*root, "Menu/Banner")) << "an object target";

  auto* text = Child(*root, "Menu/Label").GetComponent<Text>();
  EXPECT_EQ(text->text, "Play");
  EXPECT_EQ(text->fontSize, 40);
  EXPECT_EQ(text->fontStyle, FontStyle::Bold);
  EXPECT_EQ(text->alignment, TextAnchor::MiddleCenter);
  EXPECT_EQ(text->horizontalOverflow, HorizontalWrapMode::Overflow);
  EXPECT_EQ(text->color, Color::White());

  GameObject& list = Child(*root, "Menu/List");
  EXPECT_NE(list.GetComponent<RectMask2D>(), nullptr);
  auto* view = list.GetComponent<ScrollListView>();
  // As with targetGraphic, a reference to an object ends at the component type the field needs,
  // here its RectTransform.
  EXPECT_EQ(view->container.Get(), Child(*root, "Menu/List/Content").GetComponent<RectTransform>());
  EXPECT_FLOAT_EQ(view->spacing, 10.0f);
  EXPECT_FALSE(view->inertia);

  // A second capture, so that the warning count covers the press and not the loading above.
  LogCapture calls;
  // Press is called directly and no pointer is involved, so the raycast settings turned off in the
  // template play no part.
  button->Press();
  EXPECT_EQ(calls.CountLevel(LogLevel::Warning), 0) << "both handlers were bound";
  // The resolver receives the argument as a string, so the 3 in the template has to be converted
  // before the handler gets it as an int.
  EXPECT_EQ(menu.GetComponent<Screen>()->selected, std::vector<int>{3});
  EXPECT_FALSE(Child(*root, "Menu/Banner").activeSelf()) << "the argument reached the object's handler";
}

struct BadValue {
  // Becomes the end of the test's name, so it must be unique among the cases and use only letters,
  // digits and underscores.
  const char* name;
  const char* component;  // a component entry on an object with no Screen
  const char* field;      // what the error line names
  // A fragment that must occur somewhere in the error line, not the full message.
  const char* problem;
};

// GoogleTest prints the parameter with this operator, which shows the component's text where it
// would otherwise print raw bytes.
std::ostream& operator<<(std::ostream& out, const BadValue& v) { return out << v.component; }

class UIBadValueTest : public UITypesTest, public ::testing::WithParamInterface<BadValue> {};

TEST_P(UIBadValueTest, IsOneErrorNamingTheField) {
  LogCapture log;
  // Wraps the entry in the smallest object that can hold it, so the entry is the only possible
  // source of an error.
  EXPECT_EQ(Instantiate(std::string(R"({"name": "X", "components": [)") + GetParam().component + "]}"), nullptr);
  // Exactly one error is allowed. The assertion also stops the test before the first line of an
  // empty log is read.
  ASSERT_EQ(log.CountLevel(LogLevel::Error), 1);
  const std::string line = log.Lines()[0].text;
  // The closing quote is part of the search, so a case expecting "onClick" does not pass on a line
  // about "onClick[0]".
  EXPECT_NE(line.find(std::string("field \"") + GetParam().field + "\""), std::string::npos) << line;
  EXPECT_NE(line.find(GetParam().problem), std::string::npos) << line;
  // A refused template must leave no partly built object in the scene.
  EXPECT_EQ(scene.objectCount(), 0u);
}

// The expected field shows how deep the error lies. A value that is no list at all names onClick,
// an entry without a method names onClick[0], and a bad value inside an entry names
// onClick[0].target or onClick[0].component. The target "menu" fails because it lacks the leading
// mark that makes "#menu" a reference.
INSTANTIATE_TEST_SUITE_P(
    Values, UIBadValueTest,
    ::testing::Values(
        BadValue{"EventNotAList", R"({"Button": {"onClick": {"target": "path:", "methodName": "A"}}})", "onClick",
                 "expected a list of handlers"},
        BadValue{"UnknownComponent",
                 R"({"Button": {"onClick": [{"target": "path:", "component": "Nope", "methodName": "A"}]}})",
                 "onClick[0].component", "no component type is named \"Nope\""},
        BadValue{"NoMethod", R"({"Button": {"onClick": [{"target": "path:"}]}})", "onClick[0]", "methodName"},
        BadValue{"TargetWithoutTheComponent",
                 R"({"Button": {"onClick": [{"target": "path:", "component": "Screen", "methodName": "A"}]}})",
                 "onClick[0].target", "has no Screen"},
        BadValue{"TargetNotAReference", R"({"Button": {"onClick": [{"target": "menu", "methodName": "A"}]}})",
                 "onClick[0].target", "expected a reference"},
        BadValue{"UnknownFontStyle", R"({"Text": {"fontStyle": "Heavy"}})", "fontStyle", "expected one of"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vt
