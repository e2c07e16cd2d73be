/*
 * Plays the decoder's frames against a clock that advances in Update. Play calls Prepare, which
 * opens the decoder when needed; Update then reports errors, announces the first queued picture,
 * advances the clock and takes whatever is due. Frame times count from the start of their pass, so
 * passStart_ is added to place them on the clock. Event handlers may call back into the player, so
 * the state is checked again after events before playback goes on.
 */
#include "platform/video/video_player.h"

#include <algorithm>
#include <optional>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/render/render_system.h"
#include "platform/render/render_texture.h"

namespace vt {

namespace {

constexpr double kDueSlack = 1e-9;  // float frame times add up a hair short

std::string PathOf(const std::string& url) {
  constexpr std::string_view kFileScheme = "file://";
  if (url.compare(0, kFileScheme.size(), kFileScheme) == 0) return url.substr(kFileScheme.size());
  return url;
}

}  // namespace

void VideoPlayer::Open() {
  decoder_.Start(PathOf(url), isLooping);
  openedPath_ = url;
  opened_ = true;
  prepared_ = false;
  ended_ = false;
  clock_ = 0.0;
  passStart_ = 0.0;
  lastShown_ = 0.0;
  shown_ = -1;
}

void VideoPlayer::Prepare() {
  if (url.empty()) {
    Log::Error("VideoPlayer on '" + gameObject().name() + "': no url to play");
    errorReceived.Invoke(*this, "no url");
    return;
  }
  // After the end the player still counts as opened, but its decoder has stopped, so ended_ forces
  // a new start.
  if (!opened_ || openedPath_ != url || ended_) Open();
}

void VideoPlayer::Play() {
  if (playing_) {
    paused_ = false;
    return;
  }
  // Taken before Prepare, because Open resets the fields it looks at.
  bool wasOpen = opened_ && openedPath_ == url && !ended_;
  Prepare();
  if (!opened_) return;
  playing_ = true;
  paused_ = false;
  // A freshly opened video starts its clock with its first picture.
  freshStart_ = !wasOpen || shown_ < 0;
}

void VideoPlayer::Pause() {
  if (playing_) paused_ = true;
}

// Does not touch renderTexture, which keeps the last picture written to it.
void VideoPlayer::Stop() {
  decoder_.Stop();
  opened_ = false;
  prepared_ = false;
  playing_ = false;
  paused_ = false;
  ended_ = false;
  clock_ = 0.0;
  shown_ = -1;
  width_ = 0;
  height_ = 0;
  pixels_.clear();
}

void VideoPlayer::Present(VideoFrame frame) {
  width_ = frame.width;
  height_ = frame.height;
  pixels_ = std::move(frame.rgba);
  if (renderTexture != nullptr && width_ > 0 && height_ > 0) renderTexture->Write(pixels_.data(), width_, height_);
  lastShown_ = passStart_ + frame.time;
  ++shown_;
  frameReady.Invoke(*this, shown_);
}

bool VideoPlayer::ReachEnd(const VideoFrame& marker) {
  double end = passStart_ + marker.time;
  loopPointReached.Invoke(*this);
  if (!opened_ || !playing_) return false;  // a handler stopped or paused it for good
  // Both must agree: if looping was switched off after the decoder had gone on, the pictures
  // already queued for the next pass are dropped by the Stop below.
  if (marker.looped && isLooping) {
    passStart_ = end;
    return true;
  }
  // The end: the last picture stays on show; Play starts the video again.
  playing_ = false;
  paused_ = false;
  ended_ = true;
  decoder_.Stop();
  return false;
}

void VideoPlayer::Update() {
  if (!opened_) return;
  decoder_.SetLooping(isLooping);
  if (decoder_.status() == VideoDecoder::Status::Failed) {
    std::string message = decoder_.error();
    Log::Error("video '" + url + "': " + message);
    // Stopping first makes the error appear once and lets a handler call Play again on a reset
    // player.
    Stop();
    errorReceived.Invoke(*this, message);
    return;
  }
  if (!prepared_) {
    if (!decoder_.HasQueued()) return;
    decoder_.TakeIf([this](const VideoFrame& f) {
      width_ = f.width;
      height_ = f.height;
      return false;  // only a look at the first picture's size
    });
    prepared_ = true;
    prepareCompleted.Invoke(*this);
    if (!opened_) return;
  }
  if (!playing_ || paused_) return;
  if (freshStart_) {
    freshStart_ = false;
  } else {
    clock_ += scene().time().unscaledDeltaTime;
  }
  std::optional<VideoFrame> newest;
  while (true) {
    auto f = decoder_.TakeIf([this](const VideoFrame& fr) { return passStart_ + fr.time <= clock_ + kDueSlack; });
    if (!f) break;
    if (f->endOfPass) {
      // The last due picture goes out before its pass is reported as ended.
      if (newest) {
        Present(std::move(*newest));
        // A moved-from optional still holds a value, so without this the picture would be
        // presented again after the loop.
        newest.reset();
        if (!playing_) return;
      }
      if (!ReachEnd(*f)) return;
      continue;
    }
    newest = std::move(f);  // an older due picture is skipped
  }
  if (newest) {
    Present(std::move(*newest));
    if (!playing_) return;
  }
  // The decoder is behind: hold the clock at the next picture's time instead of running ahead.
  if (!decoder_.HasQueued() && decoder_.status() == VideoDecoder::Status::Running) {
    // With the last picture at 0.40, a frame duration of 0.04 and the clock at 0.50, the clock
    // goes back to 0.44.
    double next = shown_ < 0 ? passStart_ : lastShown_ + decoder_.frameDuration();
    clock_ = std::min(clock_, std::max(next, passStart_));
  }
}

// A texture already set by code wins over the resource path.
void VideoPlayer::Awake() {
  if (renderTexture == nullptr && !targetTexture.empty()) {
    renderTexture = RenderSystem::Of(scene()).LoadRenderTexture(targetTexture);
  }
}

void VideoPlayer::OnEnable() {
  if (playOnAwake) Play();
}

void VideoPlayer::OnDisable() { Stop(); }

}  // namespace vt
