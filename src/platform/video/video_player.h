// VideoPlayer: plays a video file into an RGBA frame buffer that a renderer (or a UI image)
// shows. Decoding runs on a worker thread (VideoDecoder); every event is delivered on the main
// thread, from Update. The clock is the unscaled frame time; when the decoder falls behind, the
// clock waits for it rather than skipping pictures, and when several pictures fall due in one
// frame only the newest is shown.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/signal.h"
#include "platform/video/video_decoder.h"

namespace vt {

class RenderTexture;

// Where the sound of a video would go. Only the picture is decoded for now: every mode is
// silent, the field is kept so scenes can say what they want.
enum class VideoAudioOutputMode { None, AudioSource, Direct };

class VideoPlayer : public Component {
 public:
  // Template fields.
  std::string url;                   // file path, or "file://" + path
  bool isLooping = false;            // start again at the end (loopPointReached fires each time)
  bool playOnAwake = false;          // play whenever the component is enabled
  std::string targetTexture;         // resource path of the render texture the frames go to
  VideoAudioOutputMode audioOutputMode = VideoAudioOutputMode::None;

  // Where the pictures are written; set from `targetTexture` when the component wakes, or by
  // code. Null: the pictures stay in frameBuffer() only.
  std::shared_ptr<RenderTexture> renderTexture;

  // Opens `url` and decodes ahead without playing; prepareCompleted fires once the first
  // picture is ready.
  void Prepare();
  // Plays from the start, or resumes after Pause, or starts again after the end.
  void Play();
  void Pause();
  // Stops decoding, drops the picture and rewinds.
  void Stop();

  bool isPrepared() const { return prepared_; }
  bool isPlaying() const { return playing_ && !paused_; }
  bool isPaused() const { return playing_ && paused_; }
  double time() const { return clock_; }   // seconds played since Play, loops included
  int64_t frame() const { return shown_; }  // pictures shown since Play; -1 before the first
  int width() const { return width_; }
  int height() const { return height_; }
  // The picture on show: width() * height() * 4 bytes of RGBA, rows top to bottom.
  const std::vector<uint8_t>& frameBuffer() const { return pixels_; }

  Signal<VideoPlayer&> prepareCompleted;
  Signal<VideoPlayer&, int64_t> frameReady;          // a new picture is in frameBuffer()
  Signal<VideoPlayer&> loopPointReached;             // the end of the video was reached
  Signal<VideoPlayer&, const std::string&> errorReceived;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Open();
  void Present(VideoFrame frame);
  bool ReachEnd(const VideoFrame& marker);  // true to keep playing

  VideoDecoder decoder_;
  std::string openedPath_;
  bool opened_ = false;
  bool prepared_ = false;
  bool playing_ = false;
  bool paused_ = false;
  bool ended_ = false;
  bool freshStart_ = false;  // the clock does not move in the first Update after Play
  double clock_ = 0.0;
  double passStart_ = 0.0;   // clock time at which the current pass began
  double lastShown_ = 0.0;   // clock time of the picture on show
  int64_t shown_ = -1;
  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> pixels_;
};

}  // namespace vt
