#include "base/section_settings.h"

#include <string_view>

#include "platform/store/prefs.h"

namespace vantrel {

namespace {

constexpr std::string_view kBiggestPlayLevelKey = "BiggestPlayLevelKey";
constexpr std::string_view kCurrentLevelKey = "CurrentLevelKey";
constexpr std::string_view kFirstOpenKey = "FirstOpenKey";
constexpr std::string_view kWinAllKey = "WinAllKey";
constexpr std::string_view kSoundKey = "SoundKey";
constexpr std::string_view kMusicKey = "MusicKey";

// Bools are stored as the int 1 or 0; only an exact 1 reads as true, so a stray value (2, -1)
// reads as false rather than as "set".
bool GetBool(std::string_view key, bool defaultValue) {
  return vt::Prefs::GetInt(key, defaultValue ? 1 : 0) == 1;
}

void SetBool(std::string_view key, bool value) { vt::Prefs::SetInt(key, value ? 1 : 0); }

}  // namespace

int SectionSettings::BiggestPlayLevel() { return vt::Prefs::GetInt(kBiggestPlayLevelKey, 1); }
void SectionSettings::SetBiggestPlayLevel(int value) { vt::Prefs::SetInt(kBiggestPlayLevelKey, value); }

int SectionSettings::CurrentLevel() { return vt::Prefs::GetInt(kCurrentLevelKey, BiggestPlayLevel()); }
void SectionSettings::SetCurrentLevel(int value) { vt::Prefs::SetInt(kCurrentLevelKey, value); }

bool SectionSettings::FirstOpen() { return GetBool(kFirstOpenKey, true); }
void SectionSettings::SetFirstOpen(bool value) { SetBool(kFirstOpenKey, value); }

bool SectionSettings::IsWinAll() { return GetBool(kWinAllKey, false); }
void SectionSettings::SetIsWinAll(bool value) { SetBool(kWinAllKey, value); }

bool SectionSettings::SoundEnable() { return GetBool(kSoundKey, true); }
void SectionSettings::SetSoundEnable(bool value) { SetBool(kSoundKey, value); }

bool SectionSettings::MusicEnable() { return GetBool(kMusicKey, true); }
void SectionSettings::SetMusicEnable(bool value) { SetBool(kMusicKey, value); }

}  // namespace vantrel
