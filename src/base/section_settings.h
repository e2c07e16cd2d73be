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

  // Accessibility, in the settings group. Tap-to-draw: the rope is also laid by tapping its
  // start point, the points it should pass and its end point. Reduced motion: no confetti,
  // shakes or pulsing, and shorter fades. Large hit radius: a press near a linked point counts
  // as on it.
  static bool TapToDraw();
  static void SetTapToDraw(bool value);
  static bool ReducedMotion();
  static void SetReducedMotion(bool value);
  static bool LargeHitRadius();
  static void SetLargeHitRadius(bool value);

  // The keyboard's help line has been shown once.
  static bool KeyHelpShown();
  static void SetKeyHelpShown(bool value);

  // Callers keep level values within 0 ... TotalLevel. A stored level outside 1 ... TotalLevel
  // (damage, an edited file) reads as the nearest level in range, with one warning.
  SectionSettings() = delete;
};

}  // namespace vantrel
