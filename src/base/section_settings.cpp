#include "base/section_settings.h"

#include <string>
#include <string_view>

#include "platform/core/log.h"
#include "platform/store/prefs.h"

namespace vantrel {

namespace {

constexpr std::string_view kBiggestPlayLevelKey = "BiggestPlayLevelKey";
constexpr std::string_view kCurrentLevelKey = "CurrentLevelKey";
constexpr std::string_view kFirstOpenKey = "FirstOpenKey";
constexpr std::string_view kWinAllKey = "WinAllKey";
constexpr std::string_view kSoundKey = "SoundKey";
constexpr std::string_view kMusicKey = "MusicKey";
constexpr std::string_view kTapToDrawKey = "TapToDrawKey";
constexpr std::string_view kReducedMotionKey = "ReducedMotionKey";
constexpr std::string_view kLargeHitRadiusKey = "LargeHitRadiusKey";
constexpr std::string_view kKeyHelpShownKey = "KeyHelpShownKey";

// Bools are stored as the int 1 or 0; only an exact 1 reads as true, so a stray value (2, -1)
// reads as false rather than as "set".
bool GetBool(std::string_view key, bool defaultValue) {
  return vt::Prefs::GetInt(key, defaultValue ? 1 : 0) == 1;
}

void SetBool(std::string_view key, bool value) { vt::Prefs::SetInt(key, value ? 1 : 0); }

// A stored level number outside 1 ... TotalLevel (a flipped bit, an edited file) would lock every
// level or point past the last one. It reads as the nearest level in range and is written back
// that way, so the one warning line is not repeated on every read.
int GetLevel(std::string_view key, int defaultValue) {
  const int stored = vt::Prefs::GetInt(key, defaultValue);
  if (stored >= 1 && stored <= SectionSettings::TotalLevel) return stored;
  const int level = stored < 1 ? 1 : SectionSettings::TotalLevel;
  vt::Log::Warning("saved progress: " + std::string(key) + " holds " + std::to_string(stored) + ", outside 1 ... " +
                   std::to_string(SectionSettings::TotalLevel) + "; using level " + std::to_string(level));
  vt::Prefs::SetInt(key, level);
  return level;
}

}  // namespace

int SectionSettings::BiggestPlayLevel() { return GetLevel(kBiggestPlayLevelKey, 1); }
void SectionSettings::SetBiggestPlayLevel(int value) { vt::Prefs::SetInt(kBiggestPlayLevelKey, value); }

int SectionSettings::CurrentLevel() { return GetLevel(kCurrentLevelKey, BiggestPlayLevel()); }
void SectionSettings::SetCurrentLevel(int value) { vt::Prefs::SetInt(kCurrentLevelKey, value); }

bool SectionSettings::FirstOpen() { return GetBool(kFirstOpenKey, true); }
void SectionSettings::SetFirstOpen(bool value) { SetBool(kFirstOpenKey, value); }

bool SectionSettings::IsWinAll() { return GetBool(kWinAllKey, false); }
void SectionSettings::SetIsWinAll(bool value) { SetBool(kWinAllKey, value); }

bool SectionSettings::SoundEnable() { return GetBool(kSoundKey, true); }
void SectionSettings::SetSoundEnable(bool value) { SetBool(kSoundKey, value); }

bool SectionSettings::MusicEnable() { return GetBool(kMusicKey, true); }
void SectionSettings::SetMusicEnable(bool value) { SetBool(kMusicKey, value); }

bool SectionSettings::TapToDraw() { return GetBool(kTapToDrawKey, false); }
void SectionSettings::SetTapToDraw(bool value) { SetBool(kTapToDrawKey, value); }

bool SectionSettings::ReducedMotion() { return GetBool(kReducedMotionKey, false); }
void SectionSettings::SetReducedMotion(bool value) { SetBool(kReducedMotionKey, value); }

bool SectionSettings::LargeHitRadius() { return GetBool(kLargeHitRadiusKey, false); }
void SectionSettings::SetLargeHitRadius(bool value) { SetBool(kLargeHitRadiusKey, value); }

bool SectionSettings::KeyHelpShown() { return GetBool(kKeyHelpShownKey, false); }
void SectionSettings::SetKeyHelpShown(bool value) { SetBool(kKeyHelpShownKey, value); }

}  // namespace vantrel
