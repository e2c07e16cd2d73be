// Shared set-up of the template tests: a few component types covering every field kind, a
// journal of lifecycle calls kept in a scene system (no globals), and a fixture with a content
// folder in a TempDir, a registry, a library and a scene.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/content/core_types.h"
#include "platform/content/template_library.h"
#include "platform/content/type_registry.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "support/temp_dir.h"

namespace vt::test {

// Lifecycle calls in the order they happened, as "label:Callback".
class Journal : public SceneSystem {
 public:
  explicit Journal(Scene& /*scene*/) {}
  std::vector<std::string> lines;
};

enum class Mode { Static = 0, Dynamic = 1 };
enum class Unlisted { A, B };  // never registered: fields of this type cannot be decoded

// A resource-backed value with a custom decoder, as materials and sound clips will have.
struct Clip {
  std::string file;
  float volume = 1.0f;
};

// Records its lifecycle; `peer` lets tests check that references are written before Awake.
class Recorder : public Component {
 public:
  std::string label;
  Ref<GameObject> peer;

  void Awake() override {
    Note("Awake");
    if (peer) Note("Awake sees " + peer->name());
  }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }

 private:
  void Note(const std::string& what) { scene().GetOrAddSystem<Journal>().lines.push_back(label + ":" + what); }
};

class Point : public Component {
 public:
  Mode linkedPointType = Mode::Static;
};

struct Inner {
  float a = 0.0f;
  std::vector<int> b;
};

struct Pair {
  Ref<Point> linkedPoint1;
  Ref<Point> linkedPoint2;
};

// One field of every kind.
class Probe : public Component {
 public:
  bool flag = false;
  int count = 0;
  uint8_t small = 0;
  int64_t big = 0;
  float speed = 0.0f;
  double weight = 0.0;
  std::string label;
  Mode mode = Mode::Static;
  Vec2 offset;
  Vec3 anchor;
  Quat turn;
  Color tint;
  Clip clip;
  Inner inner;
  std::vector<int> numbers;
  std::vector<bool> switches;
  std::vector<std::string> words;
  std::vector<Vec2> path;
  std::vector<Mode> modes;
  std::vector<Inner> inners;
  std::vector<std::vector<int>> grid;
};

class BaseItem : public Component {
 public:
  float mass = 0.0f;
  int level = 0;
};

class HeavyItem : public BaseItem {
 public:
  bool isHeavy = false;
  int level2 = 0;
};

// Reference fields of every shape.
class Linker : public Component {
 public:
  Ref<GameObject> target;
  Ref<BaseItem> item;
  Ref<Point> point;
  Ref<Transform> where;
  Ref<Component> any;
  std::vector<Ref<GameObject>> listObj;
  std::vector<Pair> listPair;
};

// A field whose value goes through a setter rather than straight into a member.
class Gauge : public Component {
 public:
  void SetPercent(float p) { fraction_ = p / 100.0f; }
  float fraction() const { return fraction_; }

 private:
  float fraction_ = 0.0f;
};

class Odd : public Component {
 public:
  Unlisted unlisted = Unlisted::A;
};

inline void RegisterTestTypes(TypeRegistry& r) {
  RegisterCoreTypes(r);
  r.RegisterEnum<Mode>("Mode", {{"Static", Mode::Static}, {"Dynamic", Mode::Dynamic}});
  r.RegisterFieldType<Clip>("Clip", [](const nlohmann::json& j, Clip& out, DecodeContext& ctx) {
    // "Audio/Win" or {"clip": "Audio/Win", "volume": 0.5}
    const nlohmann::json& path = j.is_object() && j.contains("clip") ? j["clip"] : j;
    if (!path.is_string()) return ctx.Fail("expected a sound resource path such as \"Audio/Win\"");
    std::filesystem::path file = ctx.ResourceFile(path.get<std::string>(), ".wav");
    if (file.empty()) return ctx.Fail("malformed resource path");
    out.file = file.filename().string();
    return !j.is_object() || !j.contains("volume") || ctx.DecodeMember(j["volume"], "volume", out.volume);
  });
  r.RegisterValue<Inner>("Inner").Field("a", &Inner::a).Field("b", &Inner::b);
  r.RegisterValue<Pair>("Pair").Field("linkedPoint1", &Pair::linkedPoint1).Field("linkedPoint2", &Pair::linkedPoint2);
  r.Register<Recorder>("Recorder").Field("label", &Recorder::label).Field("peer", &Recorder::peer);
  r.Register<Point>("Point").Field("linkedPointType", &Point::linkedPointType);
  r.Register<Probe>("Probe")
      .Field("flag", &Probe::flag)
      .Field("count", &Probe::count)
      .Field("small", &Probe::small)
      .Field("big", &Probe::big)
      .Field("speed", &Probe::speed)
      .Field("weight", &Probe::weight)
      .Field("label", &Probe::label)
      .Field("mode", &Probe::mode)
      .Field("offset", &Probe::offset)
      .Field("anchor", &Probe::anchor)
      .Field("turn", &Probe::turn)
      .Field("tint", &Probe::tint)
      .Field("clip", &Probe::clip)
      .Field("inner", &Probe::inner)
      .Field("numbers", &Probe::numbers)
      .Field("switches", &Probe::switches)
      .Field("words", &Probe::words)
      .Field("path", &Probe::path)
      .Field("modes", &Probe::modes)
      .Field("inners", &Probe::inners)
      .Field("grid", &Probe::grid);
  r.Register<Linker>("Linker")
      .Field("target", &Linker::target)
      .Field("item", &Linker::item)
      .Field("point", &Linker::point)
      .Field("where", &Linker::where)
      .Field("any", &Linker::any)
      .Field("listObj", &Linker::listObj)
      .Field("listPair", &Linker::listPair);
  r.Register<BaseItem>("BaseItem").Field("mass", &BaseItem::mass).Field("level", &BaseItem::level);
  // The derived type re-registers "level" onto its own member: the base field is replaced.
  r.Register<HeavyItem, BaseItem>("HeavyItem").Field("isHeavy", &HeavyItem::isHeavy).Field("level", &HeavyItem::level2);
  r.Register<Gauge>("Gauge").CustomField("percent", [](const nlohmann::json& j, Gauge& g, DecodeContext& ctx) {
    float p = 0.0f;
    if (!ctx.Decode(j, p)) return false;
    if (p < 0.0f || p > 100.0f) return ctx.Fail("expected 0..100");
    g.SetPercent(p);
    return true;
  });
  r.Register<Odd>("Odd").Field("unlisted", &Odd::unlisted);
}

// Keeps expected error lines off the console while a test provokes them (captures still see them).
class QuietLog {
 public:
  QuietLog() : saved_(Log::GetEcho()) { Log::SetEcho(Log::Echo::Silent); }
  ~QuietLog() { Log::SetEcho(saved_); }
  QuietLog(const QuietLog&) = delete;
  QuietLog& operator=(const QuietLog&) = delete;

 private:
  Log::Echo saved_;
};

class ContentTest : public ::testing::Test {
 protected:
  ContentTest() : library(dir.path(), registry) { RegisterTestTypes(registry); }

  // Writes a file under the content folder, creating its folders.
  void Write(const std::string& relative, const std::string& text) {
    std::filesystem::path file = dir.path() / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }
  std::string File(const std::string& relative) const { return (dir.path() / relative).generic_string(); }
  std::vector<std::string>& journal() { return scene.GetOrAddSystem<Journal>().lines; }
  std::vector<std::string> Errors() const {
    std::vector<std::string> out;
    for (const LogLine& l : log.Lines()) {
      if (l.level == LogLevel::Error) out.push_back(l.text);
    }
    return out;
  }

  TempDir dir;
  TypeRegistry registry;
  TemplateLibrary library;
  LogCapture log;
  Scene scene;  // last: destroyed first, while the journal's owner still lives
};

}  // namespace vt::test
