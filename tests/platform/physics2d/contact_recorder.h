// Test helpers for the 2D physics tests: a component that writes down every contact callback
// it receives, and small scene builders.
#pragma once

#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/physics2d/collider2d.h"
#include "platform/physics2d/collision2d.h"
#include "platform/physics2d/physics2d_world.h"
#include "platform/physics2d/rigidbody2d.h"

namespace vt::test {

constexpr float kFrame = 1.0f / 60.0f;

// "enter:Other", "exit:Other", "hit:Other" in the order received.
class ContactRecorder : public Component {
 public:
  std::vector<std::string> events;
  std::vector<Collision2D> hits;

  void OnTriggerEnter2D(Collider2D& other) override { events.push_back("enter:" + other.gameObject().name()); }
  void OnTriggerExit2D(Collider2D& other) override { events.push_back("exit:" + other.gameObject().name()); }
  void OnCollisionEnter2D(const Collision2D& c) override {
    events.push_back("hit:" + (c.gameObject() != nullptr ? c.gameObject()->name() : std::string("?")));
    hits.push_back(c);
  }
  int Count(const std::string& e) const {
    int n = 0;
    for (const auto& x : events) n += x == e ? 1 : 0;
    return n;
  }
};

// Keeps expected warnings off the console while a test provokes them (a LogCapture still sees
// every line), so real ones stand out.
class QuietLog {
 public:
  QuietLog() : old_(Log::GetEcho()) { Log::SetEcho(Log::Echo::Silent); }
  ~QuietLog() { Log::SetEcho(old_); }
  QuietLog(const QuietLog&) = delete;
  QuietLog& operator=(const QuietLog&) = delete;

 private:
  Log::Echo old_;
};

inline void RunFrames(Scene& scene, int frames) {
  for (int i = 0; i < frames; ++i) scene.Frame(kFrame);
}

inline BoxCollider2D& AddBox(GameObject& go, Vec2 size, bool trigger = false) {
  auto& box = go.AddComponent<BoxCollider2D>();
  box.size = size;
  box.isTrigger = trigger;
  return box;
}

inline Rigidbody2D& AddBody(GameObject& go, RigidbodyType2D type) {
  auto& rb = go.AddComponent<Rigidbody2D>();
  rb.bodyType = type;
  return rb;
}

}  // namespace vt::test
