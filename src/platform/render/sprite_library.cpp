/*
 * Turns sprite paths into files and measures them, keeping one cache entry per path string.
 * Resolve, IsVector and NativeSize go through Lookup, which searches the disk once for a path and
 * remembers a miss as well as a hit. Sizes are read later, on the first NativeSize call: an SVG by
 * probing the start of its text, another file by decoding it with SDL_image. The cache is changed
 * without a lock, so callers on several threads must synchronise themselves.
 */
#include "platform/render/sprite_library.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "platform/core/log.h"
#include "platform/render/render_texture.h"
#include "platform/render/svg_size.h"

namespace vt {

namespace {

bool IsFile(const std::filesystem::path& p) {
  std::error_code ec;
  // With an error_code this overload returns false instead of throwing, so a path that cannot be
  // examined counts as no file.
  return std::filesystem::is_regular_file(p, ec);
}

bool HasSvgExtension(const std::filesystem::path& p) {
  std::string ext = p.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext == ".svg";
}

// The size an SVG file declares, in whole pixels as SDL_image draws it at its own size; (0, 0),
// with one warning naming the file, for a file too large, unreadable or without a usable size,
// which is then never drawn.
Vec2 ProbeSvgFile(const std::filesystem::path& file) {
  std::error_code ec;
  const std::uintmax_t bytes = std::filesystem::file_size(file, ec);
  if (!ec && bytes > kMaxSvgFileBytes) {
    Log::Warning("Sprite file " + file.string() + " is " + std::to_string(bytes) + " bytes, more than the " +
                 std::to_string(kMaxSvgFileBytes) + " an SVG picture may have; it is not drawn");
    return {};
  }
  std::ifstream in(file, std::ios::binary);
  std::string head(kSvgProbeBytes, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  // Reading a file shorter than the buffer puts the stream in a failed state, so gcount gives the
  // true length: a 300-byte file leaves a 300-byte head.
  head.resize(in ? head.size() : static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
  // A failed file_size above also ends here, since `ec` is still set.
  if (ec || head.empty()) {
    Log::Warning("Sprite file " + file.string() + " cannot be read");
    return {};
  }
  const SvgSize size = ProbeSvgSize(head);
  if (!size.error.empty()) {
    Log::Warning("Sprite file " + file.string() + " " + size.error + "; it is not drawn");
    return {};
  }
  return {std::ceil(size.width), std::ceil(size.height)};
}

}  // namespace

SpriteLibrary::SpriteLibrary(std::filesystem::path contentRoot) : root_(std::move(contentRoot)) {}

void SpriteLibrary::SetContentRoot(std::filesystem::path root) {
  root_ = std::move(root);
  // Entries hold files, sizes and misses found under the old root, so every path must be searched
  // again.
  entries_.clear();
}

// The returned reference survives later insertions, as unordered_map never moves its elements, but
// not SetContentRoot, which clears them.
SpriteLibrary::Entry& SpriteLibrary::Lookup(const std::string& path) {
  auto it = entries_.find(path);
  if (it != entries_.end()) return it->second;
  Entry e;
  const std::filesystem::path given(path);
  std::vector<std::filesystem::path> candidates;
  if (given.is_absolute()) {
    candidates.push_back(given);
  } else if (!path.empty()) {
    candidates.push_back(root_ / given);
    candidates.push_back(root_ / (path + ".svg"));
    const size_t slash = path.find('/');
    if (slash != std::string::npos) {
      std::string first = path.substr(0, slash);
      // Only the first folder changes case: "Sprites/UI/Logo" gives sprites/UI/Logo. The unsigned
      // char parameter keeps tolower defined for non-ASCII bytes.
      std::transform(first.begin(), first.end(), first.begin(), [](unsigned char c) { return std::tolower(c); });
      const std::string rest = path.substr(slash + 1);
      candidates.push_back(root_ / first / rest);
      candidates.push_back(root_ / first / (rest + ".svg"));
    }
    candidates.push_back(root_ / "sprites" / given);
    candidates.push_back(root_ / "sprites" / (path + ".svg"));
  }
  for (const auto& c : candidates) {
    if (IsFile(c)) {
      e.file = c;
      break;
    }
  }
  if (e.file.empty()) {
    Log::Warning("Sprite '" + path + "' not found under " + root_.string());
  }
  e.vector = !e.file.empty() && HasSvgExtension(e.file);
  return entries_.emplace(path, std::move(e)).first->second;
}

std::filesystem::path SpriteLibrary::Resolve(const std::string& path) { return Lookup(path).file; }

bool SpriteLibrary::IsVector(const std::string& path) { return Lookup(path).vector; }

Vec2 SpriteLibrary::NativeSize(const Sprite& sprite) {
  if (sprite.renderTexture != nullptr) {
    return {static_cast<float>(sprite.renderTexture->width()), static_cast<float>(sprite.renderTexture->height())};
  }
  if (sprite.path.empty()) return {};
  Entry& e = Lookup(sprite.path);
  if (e.sized || e.file.empty()) return e.native;
  // Set before reading, so a file that fails keeps size (0, 0) and is neither opened nor warned
  // about again.
  e.sized = true;
  if (e.vector) {
    e.native = ProbeSvgFile(e.file);
    return e.native;
  }
  SDL_RWops* rw = SDL_RWFromFile(e.file.string().c_str(), "rb");
  SDL_Surface* s = nullptr;
  if (rw != nullptr) {
    // The 0 tells SDL_image not to close the stream, which the next line does whether or not
    // decoding worked.
    s = IMG_Load_RW(rw, 0);
    SDL_RWclose(rw);
  }
  if (s == nullptr) {
    Log::Warning("Sprite file " + e.file.string() + " cannot be read: " + IMG_GetError());
    return e.native;
  }
  e.native = {static_cast<float>(s->w), static_cast<float>(s->h)};
  SDL_FreeSurface(s);
  return e.native;
}

Vec2 SpriteLibrary::WorldSize(const Sprite& sprite) {
  // Guards the division against zero or negative values set in code; a 200-pixel side at 100 is 2
  // units.
  const float ppu = sprite.pixelsPerUnit > 0.0f ? sprite.pixelsPerUnit : 100.0f;
  return NativeSize(sprite) / ppu;
}

}  // namespace vt
