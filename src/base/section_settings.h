// Saved progress and settings: typed access to the player's values in the persistent store.
// Holds nothing itself; every read goes to the store and every write goes straight to it.
#pragma once

namespace vantrel {

class SectionSettings {
 public:
  // Number of levels in the game; level numbers run from 1 to TotalLevel.
  static constexpr int TotalLevel = 100;

  // Highest level unlocked so far (levels below it are passed); 1 on a fresh install.
  static int BiggestPlayLevel();
  static void SetBiggestPlayLevel(int value);

  // The level the play button starts; while never stored it follows BiggestPlayLevel.
  static int CurrentLevel();
  static void SetCurrentLevel(int value);

  // True until the first start of the game has been handled.
  static bool FirstOpen();
  static void SetFirstOpen(bool value);

  // The end of the game has been reached.
  static bool IsWinAll();
  static void SetIsWinAll(bool value);

  // Sound effects and background music switched on.
  static bool SoundEnable();
  static void SetSoundEnable(bool value);
  static bool MusicEnable();
  static void SetMusicEnable(bool value);

  // Callers keep level values within 0 ... TotalLevel; nothing here checks ranges.
  SectionSettings() = delete;
};

}  // namespace vantrel
