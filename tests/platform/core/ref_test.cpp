// Weak handles: a destroyed target reads as empty.
#include <gtest/gtest.h>

#include "platform/core/scene.h"

namespace vt {
namespace {

class Thing : public Component {};

TEST(RefTest, EmptyAfterDestroyEqualAcrossCopies) {
  Scene scene;
  GameObject& go = scene.CreateObject("A");
  Thing& t = go.AddComponent<Thing>();
  Ref<Thing> a(t);
  // A handle to the derived type converts to one of its base, still compares equal, and can be
  // cast back with As.
  Ref<Component> asBase = a;
  Ref<Thing> copy = a;
  EXPECT_TRUE(a == copy);
  EXPECT_TRUE(asBase == a);
  EXPECT_EQ(asBase.As<Thing>().Get(), &t);
  // Destroying only the component empties each handle to it, while the object it sat on lives on
  // and no longer finds it.
  scene.DestroyImmediate(t);
  EXPECT_FALSE(a);
  EXPECT_FALSE(copy.IsValid());
  EXPECT_EQ(a.Get(), nullptr);
  EXPECT_TRUE(a == nullptr);
  EXPECT_TRUE(go.GetComponent<Thing>() == nullptr);
  Ref<Thing> none;
  EXPECT_TRUE(none == a);  // empty equals empty
}

TEST(RefTest, TransformCannotBeDestroyedAlone) {
  Scene scene;
  GameObject& go = scene.CreateObject("A");
  // The request is ignored: both the object and its transform must survive it.
  scene.DestroyImmediate(go.transform());
  EXPECT_TRUE(Ref<GameObject>(go).IsValid());
  EXPECT_NE(go.GetComponent<Transform>(), nullptr);
}

}  // namespace
}  // namespace vt
