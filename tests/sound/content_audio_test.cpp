// The generated clips in content/audio: every clip the sound manager is set up with is there and
// decodes, music tracks are long enough to loop pleasantly, effects are short, and the folder
// stays small.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>

#include "platform/audio/audio_system.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "sound_test_support.h"

namespace vantrel::test {
namespace {

struct ContentClip {
  const char* name;
  double minSeconds;
  double maxSeconds;
};

std::ostream& operator<<(std::ostream& out, const ContentClip& c) { return out << c.name; }

class ContentAudioTest : public ::testing::TestWithParam<ContentClip> {
 public:
  ContentAudioTest() {
    audio = &scene.GetOrAddSystem<vt::AudioSystem>();  // the game's content folder
    QuietLog quiet;  // a machine without a sound card warns once here
    audio->DecodedLength(vt::AudioClip("none", "", 0.0));  // opens the device
  }
  vt::Scene scene;
  vt::AudioSystem* audio = nullptr;
};

TEST_P(ContentAudioTest, DecodesWithAFittingLength) {
  vt::LogCapture log;
  auto clip = audio->LoadClip(std::string("Audio/") + GetParam().name);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(log.CountLevel(vt::LogLevel::Error), 0);
  EXPECT_GE(clip->length(), GetParam().minSeconds);
  EXPECT_LE(clip->length(), GetParam().maxSeconds);
  // The length read from the header is what the mixer decodes (a clip would otherwise stop
  // "playing" before or after its sound does).
  EXPECT_NEAR(audio->DecodedLength(*clip), clip->length(), 2e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Clips, ContentAudioTest,
    ::testing::Values(ContentClip{"click", 0.02, 0.5}, ContentClip{"play_button", 0.05, 1.0},
                      ContentClip{"choice_level", 0.05, 1.0}, ContentClip{"hint", 0.1, 1.5},
                      ContentClip{"rope_point", 0.05, 1.0}, ContentClip{"drag_rope", 0.2, 1.0},
                      ContentClip{"trap", 0.1, 1.5}, ContentClip{"next_page", 0.1, 1.0},
                      ContentClip{"win_1", 0.5, 3.0}, ContentClip{"win_2", 0.5, 3.0},
                      ContentClip{"lose_1", 0.5, 3.0}, ContentClip{"lose_2", 0.5, 3.0},
                      ContentClip{"level_win", 0.2, 2.0}, ContentClip{"level_lose", 0.2, 2.0},
                      ContentClip{"music_menu", 10.0, 30.0}, ContentClip{"music_select_level", 10.0, 30.0},
                      ContentClip{"music_gameplay_1", 10.0, 30.0}, ContentClip{"music_gameplay_2", 10.0, 30.0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ContentAudioFolderTest, EveryFileDecodesAndTheFolderStaysSmall) {
  vt::Scene scene;
  vt::AudioSystem* audio = nullptr;
  {
    QuietLog quiet;
    audio = &scene.GetOrAddSystem<vt::AudioSystem>();
  }
  vt::LogCapture log;
  uintmax_t bytes = 0;
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(audio->contentRoot / "audio")) {
    if (entry.path().extension() != ".ogg") continue;
    ++files;
    bytes += entry.file_size();
    EXPECT_NE(audio->LoadClip(entry.path().stem().string()), nullptr) << entry.path();
  }
  EXPECT_GE(files, 18);
  EXPECT_LT(bytes, 1500u * 1024u);
  EXPECT_EQ(log.CountLevel(vt::LogLevel::Error), 0);
}

}  // namespace
}  // namespace vantrel::test
