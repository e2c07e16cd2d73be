// A rope between two end objects (kinematic bodies with small trigger spheres, as the game's
// rope ends are while dragged) and helpers to place pegs and drive the scene, for the rope tests.
#pragma once

#include <cmath>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/physics3d/collider.h"
#include "platform/physics3d/rigidbody.h"
#include "platform/rope/rope.h"

namespace vt::testing_rope {

constexpr float kFrame = 1.0f / 60.0f;

// Keeps expected warnings out of the test output (captures still see them).
struct QuietLog {
  QuietLog() : saved(Log::GetEcho()) { Log::SetEcho(Log::Echo::Silent); }
  ~QuietLog() { Log::SetEcho(saved); }
  Log::Echo saved;
};

struct RopeRig {
  Scene scene;
  GameObject* front = nullptr;
  GameObject* back = nullptr;
  GameObject* ropeObject = nullptr;
  Rope* rope = nullptr;

  RopeRig(Vec2 frontAt, Vec2 backAt) {
    front = &MakeEnd("FrontEnd", frontAt);
    back = &MakeEnd("BackEnd", backAt);
    ropeObject = &scene.CreateObject("Rope");
    ropeObject->SetActive(false);
    rope = &ropeObject->AddComponent<Rope>();
    rope->crossLayers = {"Trap"};  // the game's traps are crossed, as its levels set
    rope->frontEnd = front;
    rope->backEnd = back;
    ropeObject->SetActive(true);
    Frames(2);  // the rope takes its ends' places before anything moves
  }

  GameObject& MakeEnd(const std::string& name, Vec2 at) {
    GameObject& end = scene.CreateObject(name);
    end.transform().SetPosition({at, 0.0f});
    auto& ball = end.AddComponent<SphereCollider>();
    ball.radius = 0.1f;
    ball.isTrigger = true;
    end.AddComponent<Rigidbody>().isKinematic = true;
    return end;
  }

  // A static box collider (a peg) centred at `at`.
  GameObject& Peg(const std::string& name, Vec2 at, Vec2 size = {1.0f, 1.0f}) {
    GameObject& peg = scene.CreateObject(name);
    peg.transform().SetPosition({at, 0.0f});
    peg.AddComponent<BoxCollider>().size = {size.x, size.y, 1.0f};
    return peg;
  }

  Rigidbody& body(GameObject* end) { return *end->GetComponent<Rigidbody>(); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene.Frame(kFrame);
  }
  void Seconds(float s) { Frames(static_cast<int>(std::lround(s / kFrame))); }

  // Moves the back end to `to` in `steps` frames, in a straight line (a drag).
  void DragBack(Vec2 to, int steps) {
    Vec2 from = back->transform().position().xy();
    for (int i = 1; i <= steps; ++i) {
      back->transform().SetPosition({Vec2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)), 0.0f});
      scene.Frame(kFrame);
    }
    scene.Frame(kFrame);  // a frame may pass without a physics step: make sure one ran
    scene.Frame(kFrame);
  }

  // Names of the objects the band points of every piece lie on, "-" for a free point:
  // "-|peg peg|-" for a rope wrapped once around "peg".
  std::string BandObjects() const {
    std::string out;
    for (RopePiece* p : rope->Pieces()) {
      if (!out.empty()) out += " ";
      GameObject* f = p->frontBandPoint().object.Get();
      GameObject* b = p->backBandPoint().object.Get();
      out += (f ? f->name() : "-") + "|" + (b ? b->name() : "-");
    }
    return out;
  }
};

}  // namespace vt::testing_rope
