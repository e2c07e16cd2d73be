/*
 * Makes the video player and its audio mode enum known to the template registry, under the names
 * used in code. Only the plain settings are registered; renderTexture and the signals are not, so
 * they are set and connected from code.
 */
#include "platform/video/video_types.h"

#include "platform/content/type_registry.h"
#include "platform/video/video_player.h"

namespace vt {

void RegisterVideoTypes(TypeRegistry& registry) {
  registry.RegisterEnum<VideoAudioOutputMode>("VideoAudioOutputMode", {{"None", VideoAudioOutputMode::None},
                                                                       {"AudioSource", VideoAudioOutputMode::AudioSource},
                                                                       {"Direct", VideoAudioOutputMode::Direct}});
  registry.Register<VideoPlayer>("VideoPlayer")
      .Field("url", &VideoPlayer::url)
      .Field("isLooping", &VideoPlayer::isLooping)
      .Field("playOnAwake", &VideoPlayer::playOnAwake)
      .Field("targetTexture", &VideoPlayer::targetTexture)
      .Field("audioOutputMode", &VideoPlayer::audioOutputMode);
}

}  // namespace vt
