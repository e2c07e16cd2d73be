// Component lookups by type: the remembered answers of Component::As stay the answers of
// dynamic_cast, for a base that does not sit at the start of the object, for more types than
// are remembered at once, and for lookups that find nothing.
#include <gtest/gtest.h>

#include "platform/core/scene.h"

namespace vt {
namespace {

// Interfaces a component may also be; the second one lives at an offset inside the object.
class Pushable {
 public:
  virtual ~Pushable() = default;
  virtual int pushes() const { return 1; }
  int weight = 7;
};
class Glowing {
 public:
  virtual ~Glowing() = default;
  float glow = 0.5f;
};

class Lamp : public Component, public Pushable, public Glowing {};
class Crate : public Component, public Pushable {
 public:
  int pushes() const override { return 2; }
};
class Marker : public Component {};
class Other1 : public Component {};
class Other2 : public Component {};
class Other3 : public Component {};
class Other4 : public Component {};
class Other5 : public Component {};
class Other6 : public Component {};

template <typename T>
void ExpectSameAsCast(Component& c) {
  EXPECT_EQ(c.As<T>(), dynamic_cast<T*>(&c)) << typeid(T).name();
}

TEST(ComponentLookupTest, RememberedCastsAnswerAsDynamicCastDoes) {
  Scene scene;
  GameObject& go = scene.CreateObject("Thing");
  Lamp& lamp = go.AddComponent<Lamp>();
  Crate& crate = go.AddComponent<Crate>();
  // A few types asked again and again (answers reused), then more types than are remembered
  // (answers replaced), then the few again.
  auto few = [](Component& c) {
    ExpectSameAsCast<Pushable>(c);
    ExpectSameAsCast<Glowing>(c);
    ExpectSameAsCast<Lamp>(c);
    ExpectSameAsCast<Marker>(c);
  };
  auto many = [&](Component& c) {
    few(c);
    ExpectSameAsCast<Crate>(c);
    ExpectSameAsCast<Other1>(c);
    ExpectSameAsCast<Other2>(c);
    ExpectSameAsCast<Other3>(c);
    ExpectSameAsCast<Other4>(c);
    ExpectSameAsCast<Other5>(c);
    ExpectSameAsCast<Other6>(c);
    ExpectSameAsCast<Component>(c);
  };
  for (Component* c : {static_cast<Component*>(&lamp), static_cast<Component*>(&crate)}) {
    for (int i = 0; i < 3; ++i) few(*c);
    many(*c);
    for (int i = 0; i < 3; ++i) few(*c);
  }
  // The base found at an offset is the object's own: its fields and overrides are reached.
  Glowing* glowing = lamp.As<Glowing>();
  ASSERT_NE(glowing, nullptr);
  EXPECT_NE(static_cast<void*>(glowing), static_cast<void*>(&lamp));
  EXPECT_FLOAT_EQ(glowing->glow, 0.5f);
  EXPECT_EQ(crate.As<Pushable>()->pushes(), 2);
  EXPECT_EQ(lamp.As<Pushable>()->weight, 7);
  // The object's lookups go through the same answers.
  EXPECT_EQ(go.GetComponent<Glowing>(), static_cast<Glowing*>(&lamp));
  EXPECT_EQ(go.GetComponents<Pushable>(), (std::vector<Pushable*>{&lamp, &crate}));
  EXPECT_EQ(go.GetComponent<Marker>(), nullptr);
  Marker& marker = go.AddComponent<Marker>();
  EXPECT_EQ(go.GetComponent<Marker>(), &marker);
}

}  // namespace
}  // namespace vt
