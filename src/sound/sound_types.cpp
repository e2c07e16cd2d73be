#include "sound/sound_types.h"

#include "platform/audio/audio_source.h"
#include "platform/content/type_registry.h"
#include "sound/level_sound.h"
#include "sound/sound_manager.h"

namespace vantrel {

void RegisterSoundTypes(vt::TypeRegistry& registry) {
  // Clips (SoundClip is the engine's clip handle) and AudioSource are registered by the engine's
  // audio module (vt::RegisterAudioTypes); registering them here again would shadow it.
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
