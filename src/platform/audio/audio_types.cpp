#include "platform/audio/audio_types.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <string_view>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/content/type_registry.h"
#include "platform/core/scene.h"

namespace vt {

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
bool DecodeClip(const nlohmann::json& j, std::shared_ptr<AudioClip>& out, DecodeContext& ctx) {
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
  out = ctx.scene().GetOrAddSystem<AudioSystem>().LoadClip(name);
  return true;
}

}  // namespace

void RegisterAudioTypes(TypeRegistry& registry) {
  registry.RegisterFieldType<std::shared_ptr<AudioClip>>("AudioClip", DecodeClip);
  registry.Register<AudioSource>("AudioSource")
      .Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("loop", &AudioSource::loop)
      .Field("mute", &AudioSource::mute)
      .Field("playOnAwake", &AudioSource::playOnAwake);
}

}  // namespace vt
