// VideoDecoder: decodes the picture track of a video file (MP4 and whatever else FFmpeg reads)
// to RGBA frames on a worker thread, a few frames ahead, into a small queue the main thread
// takes them from. When looping, it starts the file again at its end by itself, so a loop has
// no gap. The audio track, if any, is not played.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace vt {

struct VideoFrame {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes, rows top to bottom, R G B A
  double time = 0.0;          // seconds from the start of its pass through the file
  int pass = 0;               // 0 on the first pass, one more per loop
  int index = 0;              // frame number within its pass
  // A marker with no picture: the pass ended at `time` (the last frame's time plus its
  // duration). `looped` says whether the decoder went on with the next pass.
  bool endOfPass = false;
  bool looped = false;
};

class VideoDecoder {
 public:
  enum class Status { Idle, Running, Finished, Failed };

  VideoDecoder() = default;
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  // Opens `path` and starts decoding on the worker (stopping any earlier run first).
  void Start(std::string path, bool loop, size_t queueFrames = 4);
  // Stops the worker and drops every queued frame.
  void Stop();
  // Read by the worker when it reaches the end of the file.
  void SetLooping(bool loop) { loop_.store(loop); }

  // Takes the oldest queued frame when `take(frame)` says so (main thread).
  std::optional<VideoFrame> TakeIf(const std::function<bool(const VideoFrame&)>& take);
  bool HasQueued() const;
  Status status() const;
  std::string error() const;
  // Seconds per frame as the file declares it (1/25 when it does not), known once running.
  double frameDuration() const;

 private:
  void Run(std::string path);
  bool Push(VideoFrame frame);  // waits for room; false when told to stop
  void Fail(std::string message);

  std::thread worker_;
  mutable std::mutex mutex_;
  std::condition_variable room_;
  std::deque<VideoFrame> queue_;
  size_t capacity_ = 4;
  Status status_ = Status::Idle;
  std::string error_;
  double frameDuration_ = 0.04;
  std::atomic<bool> loop_{false};
  std::atomic<bool> stop_{false};
};

}  // namespace vt
