// SoundManager: the one component that plays the game's music and sound effects. It lives in the
// main scene outside the level parent, so it stays for the whole run while levels come and go,
// and is reached through `instance`. A second manager (a main scene built twice) destroys itself
// as soon as it is created.
//
// Three sources: effects (overlapping one-shots), music (one clip at a time, switched through a
// fade to silence and back) and the level list's page-turn sound. The player's two switches,
// effects and music, are read from saved settings when the manager is created and gate every
// play call; they are changed only through SetSoundEnable / SetMusicEnable, which store them.
//
// Fades and the ducking under the win and lose jingles are timed routines on this component,
// stepped once per frame with the scaled frame time, and write the music source's volume.
#pragma once

#include <functional>

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "sound/sound_clip.h"

namespace vantrel {

class SoundManager : public vt::Component {
 public:
  // The single sound manager; empty before the first one is created and after it is destroyed.
  static vt::Ref<SoundManager> instance;

  // ---- template fields (main scene) ----
  SoundClipList listMusicGamePlay;     // music while a level is played
  SoundClipList listMusicMainMenu;     // music of the main menu
  SoundClipList listMusicSelectLevel;  // music of the level list
  SoundClipList listDialogWin;         // win jingles, one picked at random when the win popup opens
  SoundClipList listDialogLose;        // lose jingles
  vt::Ref<vt::AudioSource> audioSource;               // effects source
  vt::Ref<vt::AudioSource> backgroundSound;           // music source (set to loop in the scene)
  vt::Ref<vt::AudioSource> nextPageLevelAudioSource;  // page-turn source; its clip is set in the scene
  SoundClip mainButton;   // click of ordinary buttons
  SoundClip hintButton;   // a hint was granted
  SoundClip playButton;   // the main menu's play button
  SoundClip choiceLevel;  // a level picked in the level list
  SoundClip ropePoint;    // a linked point found at the start or end of a drag
  SoundClip dragRope;     // the rope being dragged; replayed whenever the effects source fell silent
  SoundClip trap;         // default trap sound, for traps without a clip of their own

  // ---- settings ----
  // The getters answer the manager's own flags; the setters set them and store them in saved
  // settings ("SoundKey", "MusicKey"). Turning music on or off does not by itself start or stop
  // it: callers follow with UpdateSoundBG.
  bool SoundEnable() const { return soundEnable; }
  void SetSoundEnable(bool value);
  bool MusicEnable() const { return musicEnable; }
  void SetMusicEnable(bool value);

  // ---- effects ----
  // Plays `clip` once on the effects source at volSound, over whatever plays there. Nothing
  // when effects are off or the clip is empty.
  void PlayAudioClip(const SoundClip& clip);
  // One clip of `list`, picked uniformly at random, played as PlayAudioClip.
  void PlayRandomAudioClip(const SoundClipList& list);
  void PlayRopePoint();
  // Plays dragRope only while the effects source is silent: called every frame of a drag, it
  // chains the drag sound end to end and never stacks it.
  void PlayDragRope();
  void PlayAudioTrap();
  // Duck the music (ControlBGM) and play a random win / lose jingle.
  void PlayWin();
  void PlayLose();
  // The page-turn source's clip, when effects are on and it is not already playing.
  void PlayNextPageLevel();
  // Waits `seconds` of game time, then PlayAudioClip(clip). Dies with the manager.
  vt::RoutineHandle PlaySoundDelay(float seconds, SoundClip clip);

  // ---- music ----
  // Switches the music to a random clip of `list`: at once when no clip is loaded, otherwise
  // through a 2 s fade (1 s down to silence, the switch, 1 s back up) that replaces any fade
  // in progress. Nothing when music is off.
  void PlayBackgroundSound(const SoundClipList& list);
  // Fades the music out over 1 s, stops it and unloads its clip (the volume comes back up on
  // the silent source, so the next PlayBackgroundSound starts at once).
  void StopBackgroundSound();
  // Ducking under a jingle: the music falls to silence over 1 s, stays silent until 3 s after
  // the call and comes back over 1 s. Not cancelled by PlayBackgroundSound.
  void ControlBGM();
  // After the music switch was flipped: main-menu music when on, stop the music when off.
  void UpdateSoundBG();
  // Music source volume back to volSound.
  void UpdateVolume();
  void SoundBackground();

  // ---- state ----
  // A music fade (switch or stop) is running.
  bool IsFadingBackgroundSound() const;

  // ---- lifecycle ----
  // Takes the single instance (or destroys a duplicate) and reads the two settings.
  void Awake() override;
  // Sets volSound and the music source's volume.
  void Start() override;

 private:
  // Fade of `source`: volume from volSound to 0 over half of `duration`, then `action`, then
  // back up over the other half.
  vt::Routine IEFadeInSound(vt::Ref<vt::AudioSource> source, float duration, std::function<void()> action);
  vt::Routine VolumeDown();
  vt::Routine VolumeUp();
  vt::Routine DelayedClip(float seconds, SoundClip clip);
  // Picks a clip of `list`, loads it on the music source and plays it.
  void LoadAndPlayMusic(const SoundClipList& list);
  void StopFade();
  float FrameTime() const;

  float volSound = 1.0f;    // master volume, 0..1; 1 from the first frame on
  bool soundEnable = true;  // effects on
  bool musicEnable = true;  // music on
  bool haveSound = true;    // audio available; never changes
  bool isDuplicate = false; // a second manager, waiting for its destruction
  vt::RoutineHandle coFadeBackgroundSound;  // the running music fade, if any
};

}  // namespace vantrel
