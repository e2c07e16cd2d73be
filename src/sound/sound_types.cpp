#include "sound/sound_types.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/content/type_registry.h"
#include "platform/core/scene.h"
#include "sound/level_sound.h"
#include "sound/sound_clip.h"
#include "sound/sound_manager.h"

namespace vantrel {

namespace {

constexpr std::string_view kAudioFolder = "audio/";

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// A clip is written by name: "Audio/click" or "click" (content/audio/click.ogg or .wav), or
// null for none. A name whose file is missing or broken leaves the field empty after the audio
// system's one error line naming the file; the template still loads, only that sound is mute.
bool DecodeSoundClip(const nlohmann::json& j, SoundClip& out, vt::DecodeContext& ctx) {
  out.reset();
  if (j.is_null()) return true;
  std::string_view name = j.is_string() ? std::string_view(j.get_ref<const std::string&>()) : std::string_view();
  // Both spellings are one clip: the audio system caches by the name it is given, so the
  // folder prefix goes before asking it (one decode and at most one error line per file).
  if (name.size() > kAudioFolder.size() && EqualsIgnoringCase(name.substr(0, kAudioFolder.size()), kAudioFolder)) {
    name.remove_prefix(kAudioFolder.size());
  }
  if (name.empty() || name.back() == '/') {
    return ctx.Fail("expected a clip name such as \"Audio/click\", or null for no clip");
  }
  out = ctx.scene().GetOrAddSystem<vt::AudioSystem>().LoadClip(name);
  return true;
}

}  // namespace

void RegisterSoundTypes(vt::TypeRegistry& registry) {
  registry.RegisterFieldType<SoundClip>("AudioClip", DecodeSoundClip);
  registry.NameType<SoundClip>("AudioClip");

  // The engine's source, registered here because the sound manager and levels are its users.
  registry.Register<vt::AudioSource>("AudioSource")
      .Field("clip", &vt::AudioSource::clip)
      .Field("volume", &vt::AudioSource::volume)
      .Field("loop", &vt::AudioSource::loop)
      .Field("mute", &vt::AudioSource::mute)
      .Field("playOnAwake", &vt::AudioSource::playOnAwake);

  registry.Register<SoundManager>("SoundManager")
      .Field("listMusicGamePlay", &SoundManager::listMusicGamePlay)
      .Field("listMusicMainMenu", &SoundManager::listMusicMainMenu)
      .Field("listMusicSelectLevel", &SoundManager::listMusicSelectLevel)
      .Field("listDialogWin", &SoundManager::listDialogWin)
      .Field("listDialogLose", &SoundManager::listDialogLose)
      .Field("audioSource", &SoundManager::audioSource)
      .Field("backgroundSound", &SoundManager::backgroundSound)
      .Field("nextPageLevelAudioSource", &SoundManager::nextPageLevelAudioSource)
      .Field("mainButton", &SoundManager::mainButton)
      .Field("hintButton", &SoundManager::hintButton)
      .Field("playButton", &SoundManager::playButton)
      .Field("choiceLevel", &SoundManager::choiceLevel)
      .Field("ropePoint", &SoundManager::ropePoint)
      .Field("dragRope", &SoundManager::dragRope)
      .Field("trap", &SoundManager::trap);

  // Its source is looked up on its own object on the first frame, so it has no template fields.
  registry.Register<LevelSound>("LevelSound");
}

}  // namespace vantrel
