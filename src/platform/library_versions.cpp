/*
 * Collects name and version pairs for the libraries in use, in a fixed order. The versions are
 * asked of the libraries at run time and brought to dotted text by small helpers; nlohmann-json
 * has no binary to ask, so its header macros supply the version it was built with. Where a lookup
 * can fail, the library still gets its row, with a question mark or a reason in place of the
 * number.
 */
#include "platform/library_versions.h"

#include <LinearMath/btScalar.h>
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <box2d/b2_common.h>
#include <curl/curl.h>
#include <sqlite3.h>
#include <nlohmann/json.hpp>

#include "platform/video/detail/ffmpeg_api.h"

namespace vt {

namespace {

std::string Dotted(int major, int minor, int patch) {
  return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
}

std::string FromSdl(const SDL_version* v) { return v != nullptr ? Dotted(v->major, v->minor, v->patch) : "?"; }

// FFmpeg packs major.minor.micro into one unsigned int.
std::string FromAv(unsigned v) { return Dotted(static_cast<int>(v >> 16), static_cast<int>((v >> 8) & 0xff), static_cast<int>(v & 0xff)); }

}  // namespace

std::vector<std::pair<std::string, std::string>> LibraryVersions() {
  std::vector<std::pair<std::string, std::string>> out;
  SDL_version sdl;
  SDL_GetVersion(&sdl);
  out.emplace_back("SDL2", FromSdl(&sdl));
  out.emplace_back("SDL2_image", FromSdl(IMG_Linked_Version()));
  out.emplace_back("SDL2_ttf", FromSdl(TTF_Linked_Version()));
  out.emplace_back("SDL2_mixer", FromSdl(Mix_Linked_Version()));
  out.emplace_back("Box2D", Dotted(b2_version.major, b2_version.minor, b2_version.revision));
  const int bullet = btGetVersion();  // 324 is 3.24
  out.emplace_back("Bullet", std::to_string(bullet / 100) + "." + std::to_string(bullet % 100));
  out.emplace_back("SQLite", sqlite3_libversion());
  const curl_version_info_data* curl = curl_version_info(CURLVERSION_NOW);
  out.emplace_back("libcurl", curl != nullptr && curl->version != nullptr ? curl->version : "?");
  // FFmpeg is loaded on first use (see ffmpeg_api.h): asking for its versions loads it.
  std::string missing;
  if (const detail::FfmpegApi* ff = detail::LoadFfmpeg(missing)) {
    // FromAv unpacks the number: 0x3B2564, for instance, holds 59, 37 and 100 and becomes
    // "59.37.100".
    out.emplace_back("libavformat", FromAv(ff->formatVersion()));
    out.emplace_back("libavcodec", FromAv(ff->codecVersion()));
    out.emplace_back("libswscale", FromAv(ff->scaleVersion()));
  } else {
    // Keeps the three rows, so the list has the same names in the same order whether or not FFmpeg
    // could be loaded.
    for (const char* name : {"libavformat", "libavcodec", "libswscale"}) out.emplace_back(name, "not loaded: " + missing);
  }
  out.emplace_back("nlohmann-json", Dotted(NLOHMANN_JSON_VERSION_MAJOR, NLOHMANN_JSON_VERSION_MINOR, NLOHMANN_JSON_VERSION_PATCH));
  return out;
}

}  // namespace vt
