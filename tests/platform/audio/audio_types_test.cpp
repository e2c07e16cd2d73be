// Audio sources written in a template: clips by name through the scene's audio system, the
// source's switches, and a value that is not a clip name as one error naming the field.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "support/wav_file.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/content/template_library.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/engine_types.h"
#include "support/temp_dir.h"

namespace vt {
namespace {

using test::WriteWav;

// Loads AudioSource components from template text and checks the resulting source and the log.
// SetUp registers the engine types, writes one clip and points the scene's audio system at the
// temporary folder. Each test then passes its own fields to Instantiate, which parses them and
// builds the object in the shared scene.
class AudioTypesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterEngineTypes(registry);
    WriteWav(dir / "audio/click.wav", 0.5);
    {
      // Echo is a process-wide setting, so the old value is put back once the system exists.
      const Log::Echo saved = Log::GetEcho();
      Log::SetEcho(Log::Echo::Silent);  // a machine without a sound card warns once here
      audio = &scene.GetOrAddSystem<AudioSystem>();
      Log::SetEcho(saved);
    }
    audio->contentRoot = dir.path();
  }

  // Takes the component's fields as a JSON object and wraps them in a one-object template. Returns
  // null when parsing fails, so tests expecting success assert on the result first.
  GameObject* Instantiate(const std::string& fields) {
    auto parsed = library.Parse(R"({"name": "Speaker", "components": [{"AudioSource": )" + fields + "}]}", "speaker.json");
    return parsed != nullptr ? library.Instantiate(scene, *parsed) : nullptr;
  }

  test::TempDir dir;
  TypeRegistry registry;
  // Declared after the registry it is given, since members are built in declaration order.
  // Templates here come from strings, so the folder need not exist.
  TemplateLibrary library{"/nonexistent", registry};
  Scene scene;
  AudioSystem* audio = nullptr;
};

TEST_F(AudioTypesTest, SourcePlaysTheClipItNames) {
  GameObject* root =
      Instantiate(R"({"clip": "Audio/click", "volume": 0.25, "loop": true, "mute": true, "playOnAwake": true})");
  ASSERT_NE(root, nullptr);
  auto* source = root->GetComponent<AudioSource>();
  EXPECT_EQ(source->clip, audio->LoadClip("click")) << "both spellings name the same cached clip";
  ASSERT_NE(source->clip, nullptr);
  EXPECT_FLOAT_EQ(source->volume, 0.25f);
  EXPECT_TRUE(source->loop);
  EXPECT_TRUE(source->mute);
  EXPECT_TRUE(source->isPlaying()) << "played on awake";
}

TEST_F(AudioTypesTest, MissingFileIsOneLineAndAMuteSource) {
  // Captures lines even while the echo is silent, so the expected error is counted without
  // reaching the console.
  LogCapture log;
  const Log::Echo saved = Log::GetEcho();
  Log::SetEcho(Log::Echo::Silent);
  GameObject* root = Instantiate(R"({"clip": "Audio/clack"})");
  Log::SetEcho(saved);
  ASSERT_NE(root, nullptr) << "the template still loads";
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
  EXPECT_EQ(log.Count("clack"), 1);
  EXPECT_EQ(root->GetComponent<AudioSource>()->clip, nullptr);
}

TEST_F(AudioTypesTest, ClipThatIsNotANameIsOneErrorNamingTheField) {
  LogCapture log;
  EXPECT_EQ(Instantiate(R"({"clip": 7})"), nullptr);
  ASSERT_EQ(log.CountLevel(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains("field \"clip\": expected a clip name")) << log.Lines()[0].text;
  // A refused template must leave no half-built object in the scene.
  EXPECT_EQ(scene.objectCount(), 0u);
}

}  // namespace
}  // namespace vt
