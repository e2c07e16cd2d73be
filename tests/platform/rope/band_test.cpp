// A rope between two fixed ends as a line that bodies meet: a box dropped on an elastic rope is
// caught and thrown back up, on an inextensible one it comes to rest.
#include <gtest/gtest.h>

#include <algorithm>

#include "rope_rig.h"

namespace vt {
namespace {

using testing_rope::RopeRig;

struct Drop {
  float lowest = 1e9f;
  float highestAfterLowest = -1e9f;
  float fastestUp = 0.0f;
  int mostWraps = 0;
};

struct BandRig : RopeRig {
  GameObject* box;
  explicit BandRig(float modulus) : RopeRig({-3, 0}, {3, 0}) {
    rope->elasticModulus = modulus;
    Frames(2);
    box = &scene.CreateObject("box");
    box->transform().SetPosition({0, 2, 0});
    box->AddComponent<BoxCollider>().size = {0.6f, 0.6f, 0.6f};
    Rigidbody& rb = box->AddComponent<Rigidbody>();
    rb.constraints = RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotationX |
                     RigidbodyConstraints::FreezeRotationY;
  }
  Drop Run(float seconds) {
    Drop d;
    int frames = static_cast<int>(seconds * 60.0f);
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      float y = box->transform().position().y;
      if (y < d.lowest) {
        d.lowest = y;
        d.highestAfterLowest = y;
      }
      d.highestAfterLowest = std::max(d.highestAfterLowest, y);
      d.fastestUp = std::max(d.fastestUp, box->GetComponent<Rigidbody>()->velocity().y);
      d.mostWraps = std::max(d.mostWraps, rope->wrapCount());
    }
    return d;
  }
};

TEST(BandTest, ElasticRopeCatchesAFallingBoxAndThrowsItBackUp) {
  BandRig rig(2.1f);
  Drop d = rig.Run(1.5f);
  EXPECT_GE(d.mostWraps, 1) << "the box wrapped the rope";
  EXPECT_LT(d.lowest, -0.3f) << "the band gave way under it";
  EXPECT_GT(d.lowest, -2.5f) << "and caught it";
  EXPECT_GT(d.fastestUp, 2.0f) << "then threw it back up";
  EXPECT_GT(d.highestAfterLowest, 0.6f) << "clear of the line";
  EXPECT_NEAR(rig.rope->restLength(), 6.0f, 1e-3f);
}

TEST(BandTest, InextensibleRopeIsATautLineTheBoxComesToRestOn) {
  BandRig rig(0.0f);
  Drop d = rig.Run(3.0f);
  Vec3 p = rig.box->transform().position();
  // Its lower corners sit on the line, the rope a wrap distance below them.
  EXPECT_NEAR(p.y, 0.3f + rig.rope->wrapDistance, 0.03f);
  EXPECT_NEAR(p.x, 0.0f, 0.05f);
  EXPECT_LT(rig.box->GetComponent<Rigidbody>()->velocity().Length(), 0.05f);
  EXPECT_GT(d.lowest, 0.2f) << "it never sank into the line";
  EXPECT_EQ(rig.rope->wrapCount(), 2);
  EXPECT_NEAR(rig.rope->length(), 6.0f, 0.01f);
}

TEST(BandTest, BoxThatMissesTheRopeFallsPast) {
  BandRig rig(2.1f);
  rig.box->transform().SetPosition({5, 2, 0});
  Drop d = rig.Run(1.5f);
  EXPECT_EQ(d.mostWraps, 0);
  EXPECT_LT(d.lowest, -5.0f);
}

}  // namespace
}  // namespace vt
