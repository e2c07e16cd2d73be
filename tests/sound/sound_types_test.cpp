// Sound fields in templates: clips by name through the scene's audio system, lists of clips,
// the engine's AudioSource and the sound manager wired by references, and the errors for a
// missing file (one line, the template still loads) and for a value that is not a clip name.
#include "sound/sound_types.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/audio/audio_types.h"
#include "platform/content/core_types.h"
#include "platform/content/template_library.h"
#include "platform/content/type_registry.h"
#include "sound/level_sound.h"
#include "sound_test_support.h"

namespace vantrel::test {
namespace {

// Clips and templates share one temporary folder, and the manager comes from template text instead
// of MakeManager.
class SoundTypesTest : public SoundTest {
 public:
  SoundTypesTest() : library(dir.path(), registry) {
    // All three sets of types are registered before any test parses a template that uses them.
    vt::RegisterCoreTypes(registry);
    vt::RegisterAudioTypes(registry);
    RegisterSoundTypes(registry);
  }

  // A main scene holding a sound manager with three sources; `managerFields` is spliced into
  // the SoundManager entry.
  vt::GameObject* Instantiate(const std::string& managerFields) {
    // The text before the splice ends without a comma, so managerFields must begin with one, as in
    // , "trap": null. The # values refer to the ids of the children further down.
    std::string text = R"({
      "name": "Main",
      "children": [{
        "name": "SoundManager",
        "components": [{"SoundManager": {
          "audioSource": "#fx", "backgroundSound": "#music", "nextPageLevelAudioSource": "#page")" +
                       managerFields + R"(}}],
        "children": [
          {"name": "Effects", "id": "fx", "components": [{"AudioSource": {}}]},
          {"name": "Music", "id": "music", "components": [{"AudioSource": {"loop": true, "volume": 0.5}}]},
          {"name": "Page", "id": "page", "components": [{"AudioSource": {"clip": "Audio/page", "mute": false}}]}
        ]
      }]
    })";
    auto parsed = library.Parse(text, "main_scene");
    // Text that is refused gives null before anything is created in the scene, which the bad value
    // tests rely on.
    if (parsed == nullptr) return nullptr;
    return library.Instantiate(scene, *parsed);
  }

  // Declared ahead of the library, so it is built before the library that is given it and
  // destroyed after it.
  vt::TypeRegistry registry;
  vt::TemplateLibrary library;
};

TEST_F(SoundTypesTest, ClipsListsAndSourcesComeFromTheTemplate) {
  vt::LogCapture log;
  vt::GameObject* root = Instantiate(R"(,
      "mainButton": "Audio/effect", "hintButton": "effect", "trap": null,
      "listMusicMainMenu": ["Audio/menu", "play"], "listDialogWin": ["jingle"])");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(log.CountLevel(vt::LogLevel::Error), 0);

  auto* m = root->GetComponentInChildren<SoundManager>();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(SoundManager::instance.Get(), m);
  ASSERT_NE(m->mainButton, nullptr);
  EXPECT_EQ(m->mainButton, m->hintButton) << "both spellings name the same cached clip";
  EXPECT_EQ(m->mainButton, audio->LoadClip("effect"));
  // An explicit null is accepted without an error and leaves the clip empty, unlike an empty
  // string.
  EXPECT_EQ(m->trap, nullptr);
  ASSERT_EQ(m->listMusicMainMenu.size(), 2u);
  EXPECT_EQ(m->listMusicMainMenu[1], audio->LoadClip("play"));
  EXPECT_EQ(m->listDialogWin.size(), 1u);

  ASSERT_TRUE(m->backgroundSound);
  EXPECT_EQ(m->backgroundSound->gameObject().name(), "Music");
  EXPECT_TRUE(m->backgroundSound->loop);
  EXPECT_EQ(m->nextPageLevelAudioSource->clip, audio->LoadClip("page"));
  EXPECT_NE(m->audioSource.Get(), m->backgroundSound.Get());

  Run(1);
  // The template set this source to 0.5, so a volume of 1 must come from the manager.
  EXPECT_FLOAT_EQ(m->backgroundSound->volume, 1.0f) << "the first frame sets the music to full volume";
  m->PlayBackgroundSound(m->listMusicMainMenu);
  EXPECT_TRUE(m->backgroundSound->isPlaying());
}

TEST_F(SoundTypesTest, MissingClipLogsOneErrorAndLeavesTheFieldEmpty) {
  vt::LogCapture log;
  // This only silences the console; the capture above still counts the errors.
  QuietLog quiet;
  vt::GameObject* root = Instantiate(R"(, "ropePoint": "Audio/nope", "listDialogLose": ["nope", "effect"])");
  ASSERT_NE(root, nullptr) << "the template still loads";
  // The missing clip is named in two fields, yet it is reported once.
  EXPECT_EQ(log.CountLevel(vt::LogLevel::Error), 1);
  EXPECT_EQ(log.Count("nope"), 1);
  auto* m = root->GetComponentInChildren<SoundManager>();
  EXPECT_EQ(m->ropePoint, nullptr);
  // The missing entry keeps its place as null, so the clips after it do not move to other indexes.
  ASSERT_EQ(m->listDialogLose.size(), 2u);
  EXPECT_EQ(m->listDialogLose[0], nullptr);
  EXPECT_NE(m->listDialogLose[1], nullptr);
  m->PlayRopePoint();
  EXPECT_EQ(audio->voiceCount(), 0) << "the missing sound is silent";
}

struct BadValue {
  const char* name;
  // Raw JSON text that becomes the second list element, so Number gives ["play", 5] and the error
  // must name index 1.
  const char* json;
};

// Failures show the JSON itself, while the suite uses the name, since quotes and braces are not
// allowed in test names.
std::ostream& operator<<(std::ostream& out, const BadValue& v) { return out << v.json; }

class BadClipValueTest : public SoundTypesTest, public ::testing::WithParamInterface<BadValue> {};

TEST_P(BadClipValueTest, RefusesTheTemplateNamingTheField) {
  vt::LogCapture log;
  QuietLog quiet;
  EXPECT_EQ(Instantiate(std::string(R"(, "listMusicGamePlay": ["play", )") + GetParam().json + "]"), nullptr);
  // An ASSERT, because the messages below read the first captured line and need it to exist.
  ASSERT_EQ(log.CountLevel(vt::LogLevel::Error), 1);
  EXPECT_EQ(log.Count("listMusicGamePlay[1]"), 1) << log.Lines()[0].text;
  EXPECT_EQ(log.Count("expected a clip name"), 1) << log.Lines()[0].text;
  EXPECT_FALSE(SoundManager::instance) << "nothing was created";
}

INSTANTIATE_TEST_SUITE_P(Values, BadClipValueTest,
                         ::testing::Values(BadValue{"Number", "5"}, BadValue{"Empty", "\"\""},
                                           BadValue{"FolderOnly", "\"Audio/\""},
                                           BadValue{"Object", "{\"name\": \"play\"}"}, BadValue{"Bool", "true"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundTypesTest, LevelSoundIsATemplateComponent) {
  auto parsed = library.Parse(R"({"name": "Level_1", "children": [
      {"name": "Sound", "components": [{"AudioSource": {}}, {"LevelSound": {}}]}]})",
                              "Level_1");
  ASSERT_NE(parsed, nullptr);
  vt::GameObject* level = library.Instantiate(scene, *parsed);
  ASSERT_NE(level, nullptr);
  auto* levelSound = level->GetComponentInChildren<LevelSound>();
  ASSERT_NE(levelSound, nullptr);
  // The source is looked up on the first frame, so it cannot be checked right after Instantiate.
  Run(1);
  EXPECT_EQ(levelSound->audioSource.Get(), levelSound->GetComponent<vt::AudioSource>());
}

}  // namespace
}  // namespace vantrel::test
