// Sprite pictures rasterised away from the drawing thread: an SVG file (or the narrowed text of
// one) drawn at a size into ARGB8888 pixels, with whether those pixels hide what is under them.
// A job shares nothing with another, so the new pictures of one frame are drawn side by side on
// a few threads with exactly the pixels they get one by one. Only the render module's own files
// include this.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace vt::detail {

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

// One picture to rasterise, and what came of it.
struct PictureJob {
  std::string key;             // the cache key of the texture it becomes
  std::filesystem::path file;  // the picture's file (read unless `text` holds the picture)
  std::string text;            // a narrowed SVG (a part of the file's picture), else empty
  bool vector = true;          // SVG; false: a bitmap, decoded at its own size
  bool part = false;           // a visible part: the picture must be at least `checkW` x `checkH`
  int width = 0;               // pixels asked of the SVG rasteriser (it keeps the aspect)
  int height = 0;
  int checkW = 0;              // the top-left region whose pixels must all be opaque; 0: all
  int checkH = 0;
  bool keepPixels = false;     // the pixels are wanted after the texture is made (turned copies)

  bool drawn = false;          // rasterised: `pixels` hold it (until the texture is made)
  SurfacePtr pixels;           // ARGB8888; null when it failed
  SurfacePtr store;            // what owns `pixels`' memory when it is a view of another surface
  bool opaque = false;         // every pixel of the checked region has alpha 255
  std::string error;           // why it failed (the drawing library's words)
  SDL_Texture* texture = nullptr;  // made from `pixels` on the drawing thread
};

// Draws `job` (on any thread for SVG pictures; bitmaps only on the drawing thread, whose image
// decoders start on first use).
void RasterisePicture(PictureJob& job);

// Draws every job on up to `threads` threads besides the caller's, largest pictures first, and
// calls `done` on the caller's thread for each job as it is finished (so textures can be made
// while the rest are drawn); every job is done when it returns. Each job's result is the same
// as RasterisePicture alone gives it.
void RasterisePictures(std::vector<PictureJob>& jobs, unsigned threads, const std::function<void(PictureJob&)>& done);

// The SVG pictures one frame asks for that are not made yet, gathered to be drawn together. Each
// is lent a stand-in texture (one clear pixel) until then, so the frame's first pass can go on;
// from the first stand-in on, that pass draws on a one-pixel target, since it is drawn again.
class PictureBatch {
 public:
  explicit PictureBatch(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~PictureBatch();
  PictureBatch(const PictureBatch&) = delete;
  PictureBatch& operator=(const PictureBatch&) = delete;

  // The stand-in for the job of `key` when it is already queued, else null.
  SDL_Texture* StandInFor(const std::string& key) const;
  // Queues `job` (moved from) and returns its stand-in; null when none can be made, and then
  // `job` is left as it was.
  SDL_Texture* Queue(PictureJob& job);
  // The queued job a stand-in stands for, or null for any other texture.
  PictureJob* JobOf(SDL_Texture* texture);
  bool IsStandIn(SDL_Texture* texture) const { return byStandIn_.count(texture) > 0; }
  // Points the renderer back at the target the frame is drawn on.
  void EndStandInDrawing();
  std::vector<PictureJob>& jobs() { return jobs_; }

 private:
  SDL_Renderer* renderer_;
  SDL_Texture* scratch_ = nullptr;  // one-pixel target drawn on once the first stand-in is lent
  SDL_Texture* target_ = nullptr;   // the target before it
  std::vector<PictureJob> jobs_;
  std::vector<SDL_Texture*> standIns_;  // parallel to jobs_
  std::unordered_map<std::string, size_t> byKey_;
  std::unordered_map<SDL_Texture*, size_t> byStandIn_;
};

}  // namespace vt::detail
