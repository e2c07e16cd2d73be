// The drawing library's side of a RenderDevice: window, renderer, target picture and the texture
// caches (sprite pictures by file and drawn size, render textures, rendered text). Only the
// render module's own files include this.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "platform/core/math.h"
#include "platform/render/detail/picture_raster.h"
#include "platform/render/detail/span_copy.h"
#include "platform/render/font.h"
#include "platform/render/sprite.h"

namespace vt {

class SpriteLibrary;
class RenderTexture;

namespace detail {

struct TextEntry {
  SDL_Texture* texture = nullptr;
  int width = 0;
  int height = 0;
  uint64_t lastUsed = 0;
};

class DeviceImpl {
 public:
  ~DeviceImpl();

  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Surface* surface = nullptr;  // headless target
  bool headless = true;
  bool smooth = false;  // linear filtering of turned and scaled pictures (hardware renderers)
  bool videoStarted = false;
  bool fastCopyWanted = false;  // headless: upright copies by SpanPicture (see CopyUpright)
  bool ttfStarted = false;
  bool ttfTried = false;  // TTF_Init was called (on the first font asked for)
  uint64_t frame = 0;

  // The texture showing `sprite` drawn at least `neededPixels` large (SVG pictures are drawn
  // at a size step of half an octave at or above it, then kept; with `exact`, the first size a
  // file is shown at, and a size asked for in two frames running, get a picture of exactly that
  // size), or null when it cannot be made.
  SDL_Texture* SpriteTexture(SpriteLibrary& library, const Sprite& sprite, Vec2 neededPixels, bool exact = false);
  // Only the part `part` (pixels from the top-left corner) of an SVG sprite drawn upright at
  // exactly `width` x `height`: for pictures larger than what the screen shows of them. Drawn as
  // the exact sizes are (the first time a file is shown, or when asked for in two frames
  // running) and kept while used; its top-left `part.w` x `part.h` pixels are the part. Null
  // when it is not to be drawn now or the file cannot be narrowed: the caller draws the whole.
  SDL_Texture* SvgPart(SpriteLibrary& library, const Sprite& sprite, int width, int height, const SDL_Rect& part);
  // True when every pixel of `texture` (a sprite picture made here) is fully opaque, so that
  // drawing it unblended hides all that is under it.
  // A picture still waiting in a batch counts as opaque: what it may hide is asked for only if
  // the frame's drawing, done again with it, finds that it hides nothing.
  bool IsOpaque(SDL_Texture* texture) const {
    return opaque_.count(texture) > 0 || (batch_ != nullptr && batch_->IsStandIn(texture));
  }
  // True when the last picture drawn from `sprite`'s file had a pixel that is not fully opaque:
  // no need to draw it again to learn that it hides nothing.
  bool KnownSeeThrough(SpriteLibrary& library, const Sprite& sprite);
  // The software renderer only: `texture` (a sprite picture) turned by `degrees` (clockwise on
  // screen, as SDL counts) and scaled to `width` x `height` pixels before the turn, with its
  // flips, as a texture to copy upright centred where the turned one goes; its size in `outW`,
  // `outH`. Made once per turn step of half a degree and kept while it is drawn, so a still
  // turned sprite costs an upright copy. Null when the renderer turns pictures well itself, or
  // for pictures it does not know (text).
  SDL_Texture* Turned(SDL_Texture* texture, int width, int height, double degrees, bool flipX, bool flipY, int& outW,
                      int& outH);
  // Copies the part `src` (the whole when null) of `texture` upright and unscaled to `dst`
  // (same size) with the span copy, when the texture is a picture made here and the span copy
  // gives the renderer's own pixels; false when the caller is to draw it through the renderer.
  // No colour or alpha modulation: the caller checks it draws the picture as it is.
  bool CopyUpright(SDL_Texture* texture, const SDL_Rect* src, const SDL_Rect& dst);
  // Fills `rect` with the translucent `colour` (0 < alpha < 255) by FillBlended where it gives
  // the renderer's own pixels; false when the caller is to fill it through the renderer.
  bool FillUpright(const SDL_Rect& rect, SDL_Color colour);
  // White text with alpha, ready for colour modulation; null for empty text or a missing font.
  const TextEntry* Text(const std::string& fontPath, int pixelSize, FontStyle style, int wrapWidth, int align,
                        std::string_view text);
  // From here on, SVG pictures asked for and not made yet are gathered (each draw gets a stand-in
  // that shows nothing) instead of being drawn one by one, from the first large one on.
  void BeginPictureBatch();
  // Rasterises the gathered pictures side by side on a few threads and keeps them as if drawn
  // when asked for; true when there were any, so the frame is to be drawn again with them.
  bool FinishPictureBatch();
  // Drops cached textures that were not used for a while.
  void EndFrame();
  // Reports a problem once per key (file, font).
  void ReportOnce(const std::string& key, const std::string& line);

 private:
  struct CachedTexture {
    SDL_Texture* texture = nullptr;
    uint64_t lastUsed = 0;
  };
  struct TurnedTexture {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    uint64_t lastUsed = 0;
  };
  struct TurnedSet {
    std::filesystem::path file;     // what the file texture was drawn from, and at what size
    bool vector = false;
    int width = 0;
    int height = 0;
    SDL_Surface* source = nullptr;  // its pixels (ARGB8888), drawn again on the first turn
    std::unordered_map<std::string, TurnedTexture> turns;  // by size, turn step and flips
  };
  void DestroyFileTexture(SDL_Texture* texture);
  // A texture of the picture `s` (kept as a SpanPicture too when copies may use it).
  SDL_Texture* NewTexture(SDL_Surface* s);
  void DestroyTexture(SDL_Texture* texture);
  // The clip of a plain headless target (no scale, the whole picture for a viewport) in
  // `clip`, with what the renderer has queued drawn; false when the target is not plain.
  bool DirectTarget(SDL_Rect& clip);
  struct RenderTextureEntry {
    std::weak_ptr<RenderTexture> source;
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    uint64_t version = 0;
  };
  SDL_Texture* FileTexture(SpriteLibrary& library, const std::string& path, Vec2 neededPixels, bool exact);
  // The picture of `file` at `w` x `h` (to its own shape); `native`, its own size, when known.
  SDL_Texture* CacheFile(const std::string& key, const std::filesystem::path& file, bool vector, int w, int h,
                         Vec2 native = {});
  // Queues `job` in the open batch (giving its stand-in), or else rasterises it now and keeps it.
  SDL_Texture* MakePicture(PictureJob job);
  // The texture of a rasterised job (its pixels dropped unless kept for turning).
  void MakeTexture(PictureJob& job);
  // Files a job's texture under its key, with what is known of the picture; null when it failed.
  SDL_Texture* KeepPicture(PictureJob& job);
  // The stand-in of a picture of `key` waiting in the open batch, else null.
  SDL_Texture* Waiting(const std::string& key) const {
    return batch_ != nullptr ? batch_->StandInFor(key) : nullptr;
  }
  SDL_Texture* LiveTexture(const std::shared_ptr<RenderTexture>& rt);
  TTF_Font* FontAt(const std::string& path, int pixelSize);

  std::unordered_map<std::string, CachedTexture> files_;
  std::unordered_map<std::string, uint64_t> exactSeen_;  // exact sizes asked for: last frame
  std::unordered_set<std::string> filesShown_;             // SVG files asked for at any size
  std::unordered_map<std::string, std::unordered_set<std::string>> partSizes_;  // SvgPart's first sizes, by file
  std::unordered_map<SDL_Texture*, TurnedSet> turned_;     // by the file texture they turn
  std::unordered_map<SDL_Texture*, std::unique_ptr<SpanPicture>> spans_;  // pictures for CopyUpright
  int fastCopyState_ = -1;  // whether the span copy matches the renderer: -1 not checked yet
  int fastFillState_ = -1;  // the same for FillBlended
  std::unordered_set<SDL_Texture*> opaque_;                // file textures with no see-through pixel
  std::unordered_map<std::string, bool> fileOpaque_;       // by file: was its last picture opaque
  bool batchOpen_ = false;                                 // between Begin/FinishPictureBatch
  unsigned rasterThreads_ = 0;                             // a batch's threads, once known
  std::unique_ptr<PictureBatch> batch_;                    // the open batch's pictures, once it has one
  std::unordered_map<const RenderTexture*, RenderTextureEntry> live_;
  std::unordered_map<std::string, TTF_Font*> fonts_;
  std::unordered_map<std::string, TextEntry> texts_;
  std::unordered_set<std::string> reported_;
};

}  // namespace detail
}  // namespace vt
