// Sprite pictures rasterised away from the drawing thread: an SVG file (or the narrowed text of
// one) drawn at a size into ARGB8888 pixels, with whether those pixels hide what is under them.
// A job shares nothing with another, so the new pictures of one frame are drawn side by side on
// a few threads with exactly the pixels they get one by one. Only the render module's own files
// include this.
#pragma once

#include <SDL.h>

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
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
  std::vector<std::string> bands;  // a large picture: the SVG of each band of rows, top to bottom

  bool drawn = false;          // rasterised: `pixels` hold it (until the texture is made)
  SurfacePtr pixels;           // ARGB8888; null when it failed
  SurfacePtr store;            // what owns `pixels`' memory when it is a view of another surface
  bool opaque = false;         // every pixel of the checked region has alpha 255
  std::string error;           // why it failed (the drawing library's words)
  SDL_Texture* texture = nullptr;  // made from `pixels` on the drawing thread
};

// Pictures this large are drawn in kBands bands of rows side by side, each from the SVG narrowed
// to it (one backdrop would otherwise be the longest job of a level's first frame by far).
constexpr int64_t kBandPixels = 512 * 1024;
constexpr size_t kBands = 4;
// The first row of band `b` of `bands` over `height` rows (b == bands: the end).
int BandTop(int height, size_t bands, size_t b);
// Fills `job.bands` for a large SVG picture: `svg` is the file's text, and the job draws its part
// `x`, `y`, `width`, `height` (in the picture's own pixels) at `job.width` x `job.height`, to its
// own shape. Left empty for small pictures, or when the part cannot be narrowed into bands.
void SplitIntoBands(PictureJob& job, std::string_view svg, double x, double y, double width, double height);

// An SVG picture drawn to fit `w` x `h` pixels, the size asked for (see WithoutOverhang in the
// source); null with the drawing library's error when it cannot be drawn.
SDL_Surface* LoadSvgAt(SDL_RWops* rw, int w, int h);

// Draws `job` (on any thread for SVG pictures; bitmaps only on the drawing thread, whose image
// decoders start on first use).
void RasterisePicture(PictureJob& job);

// Rasterises jobs on a few threads of its own from the moment each is handed in, and hands them
// back, finished, on the thread that handed them in (where their textures are made). A job is
// only read and written by one thread at a time: its thread until it is finished, the caller
// after; the caller may still set `keepPixels` meanwhile, which the threads never read.
class RasterPool {
 public:
  explicit RasterPool(unsigned threads);
  ~RasterPool();  // draws the jobs still waiting, then ends its threads
  RasterPool(const RasterPool&) = delete;
  RasterPool& operator=(const RasterPool&) = delete;

  // Starts `job` as soon as a thread is free (at once, on this thread, when none can start).
  // The job must stay where it is until it is handed back.
  void Add(PictureJob& job);
  // Calls `done` on each job added as it is finished, until every one is.
  void Finish(const std::function<void(PictureJob&)>& done);

 private:
  void Work();
  void Close();

  unsigned wanted_;
  SDL_PixelFormat* formats_[2] = {nullptr, nullptr};
  std::mutex mutex_;
  std::condition_variable wake_;         // a job to draw, or closing
  std::condition_variable finishedOne_;  // a job in `finished_`
  std::deque<PictureJob*> waiting_;      // under `mutex_`, as are the two below
  std::vector<PictureJob*> finished_;
  bool closing_ = false;
  size_t added_ = 0;
  std::vector<std::thread> threads_;
};

// The SVG pictures one frame asks for that are not made yet, drawn together on a few threads
// from the moment each is asked for. Each is lent a stand-in texture (one clear pixel) until
// then, so the frame's first pass can go on; from the first stand-in on, that pass draws on a
// one-pixel target, since it is drawn again.
class PictureBatch {
 public:
  // `threads`: how many rasterise its pictures, besides the drawing thread.
  PictureBatch(SDL_Renderer* renderer, unsigned threads) : renderer_(renderer), threads_(threads) {}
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
  std::deque<PictureJob>& jobs() { return jobs_; }
  // Hands every job in on being drawn, as each is finished, to `done`; the jobs are drawn from
  // the moment they are queued.
  void Finish(const std::function<void(PictureJob&)>& done);

 private:
  SDL_Renderer* renderer_;
  SDL_Texture* scratch_ = nullptr;  // one-pixel target drawn on once the first stand-in is lent
  SDL_Texture* target_ = nullptr;   // the target before it
  unsigned threads_;
  std::deque<PictureJob> jobs_;         // stays put while its pictures are drawn
  std::vector<SDL_Texture*> standIns_;  // parallel to jobs_
  std::unordered_map<std::string, size_t> byKey_;
  std::unordered_map<SDL_Texture*, size_t> byStandIn_;
  std::unique_ptr<RasterPool> pool_;    // started with the first job; ends before the jobs go
};

}  // namespace vt::detail
