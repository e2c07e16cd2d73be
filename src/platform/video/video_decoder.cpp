/*
 * Demuxes, decodes and converts a video on a worker thread and passes the pictures to the caller
 * through a bounded queue. Start launches Run, which reads packets, drains the decoder after each
 * one and queues the RGBA frames with Push; Push blocks while the queue is full, and TakeIf makes
 * room. The end of each pass travels through the same queue as a marker frame, so it arrives in
 * order behind the pictures. mutex_ guards the queue, status, error text and frame duration, while
 * the loop and stop flags are atomics.
 */
#include "platform/video/video_decoder.h"

#include <algorithm>
#include <memory>

#include "platform/video/detail/ffmpeg_api.h"

namespace vt {

namespace {

using detail::FfmpegApi;

// Owners for FFmpeg's C objects.
struct FormatCloser {
  // The deleters carry the function table because FFmpeg is not linked in. FFmpeg's own free
  // functions mostly take a pointer to the pointer and null it, hence the address of the local
  // parameter.
  const FfmpegApi* ff;
  void operator()(AVFormatContext* f) const { ff->closeInput(&f); }
};
struct CodecFreer {
  const FfmpegApi* ff;
  void operator()(AVCodecContext* c) const { ff->freeContext(&c); }
};
struct PacketFreer {
  const FfmpegApi* ff;
  void operator()(AVPacket* p) const { ff->packetFree(&p); }
};
struct FrameFreer {
  const FfmpegApi* ff;
  void operator()(AVFrame* f) const { ff->frameFree(&f); }
};
struct ScaleFreer {
  const FfmpegApi* ff;
  void operator()(SwsContext* s) const { ff->freeScaler(s); }
};

std::string AvError(const FfmpegApi& ff, int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  ff.strerror(code, text, sizeof(text));
  return text;
}

}  // namespace

VideoDecoder::~VideoDecoder() { Stop(); }

void VideoDecoder::Start(std::string path, bool loop, size_t queueFrames) {
  // The old thread must be joined before worker_ is assigned below: assigning over a joinable
  // std::thread terminates the process.
  Stop();
  {
    std::lock_guard lock(mutex_);
    queue_.clear();
    // At least one slot, since with a capacity of 0 the wait in Push would never find room.
    capacity_ = std::max<size_t>(1, queueFrames);
    status_ = Status::Running;
    error_.clear();
  }
  loop_.store(loop);
  stop_.store(false);
  worker_ = std::thread([this, p = std::move(path)]() mutable { Run(std::move(p)); });
}

void VideoDecoder::Stop() {
  stop_.store(true);
  room_.notify_all();
  if (worker_.joinable()) worker_.join();
  std::lock_guard lock(mutex_);
  queue_.clear();
  // Still Running here means Run left early because Push was refused. A Finished or Failed result
  // is kept.
  if (status_ == Status::Running) status_ = Status::Idle;
}

// `take` runs with mutex_ held, so it must not call back into the decoder, whose methods lock the
// same non-recursive mutex. Returning false makes this a peek: the frame stays queued.
std::optional<VideoFrame> VideoDecoder::TakeIf(const std::function<bool(const VideoFrame&)>& take) {
  std::optional<VideoFrame> out;
  {
    std::lock_guard lock(mutex_);
    if (queue_.empty() || !take(queue_.front())) return out;
    out = std::move(queue_.front());
    queue_.pop_front();
  }
  room_.notify_all();
  return out;
}

bool VideoDecoder::HasQueued() const {
  std::lock_guard lock(mutex_);
  return !queue_.empty();
}

VideoDecoder::Status VideoDecoder::status() const {
  std::lock_guard lock(mutex_);
  return status_;
}

std::string VideoDecoder::error() const {
  std::lock_guard lock(mutex_);
  return error_;
}

double VideoDecoder::frameDuration() const {
  std::lock_guard lock(mutex_);
  return frameDuration_;
}

bool VideoDecoder::Push(VideoFrame frame) {
  std::unique_lock lock(mutex_);
  room_.wait(lock, [this] { return stop_.load() || queue_.size() < capacity_; });
  if (stop_.load()) return false;
  queue_.push_back(std::move(frame));
  return true;
}

void VideoDecoder::Fail(std::string message) {
  std::lock_guard lock(mutex_);
  status_ = Status::Failed;
  error_ = std::move(message);
}

void VideoDecoder::Run(std::string path) {
  std::string missing;
  const FfmpegApi* ff = detail::LoadFfmpeg(missing);
  if (ff == nullptr) {
    Fail("cannot open " + path + ": " + missing);
    return;
  }
  ff->logSetLevel(AV_LOG_ERROR);  // our own error line names the file; keep FFmpeg's chatter out
  AVFormatContext* rawFormat = nullptr;
  if (int rc = ff->openInput(&rawFormat, path.c_str(), nullptr, nullptr); rc < 0) {
    Fail("cannot open " + path + ": " + AvError(*ff, rc));
    return;
  }
  // Owned only from here on; when opening fails, FFmpeg leaves no context to close.
  std::unique_ptr<AVFormatContext, FormatCloser> format(rawFormat, FormatCloser{ff});
  if (int rc = ff->findStreamInfo(format.get(), nullptr); rc < 0) {
    Fail("cannot read " + path + ": " + AvError(*ff, rc));
    return;
  }
  const AVCodec* codec = nullptr;
  int streamIndex = ff->findBestStream(format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
  if (streamIndex < 0 || codec == nullptr) {
    Fail(path + " has no picture track that can be decoded");
    return;
  }
  AVStream* stream = format->streams[streamIndex];
  std::unique_ptr<AVCodecContext, CodecFreer> decoder(ff->allocContext(codec), CodecFreer{ff});
  if (decoder == nullptr || ff->parametersToContext(decoder.get(), stream->codecpar) < 0) {
    Fail("cannot set up the decoder for " + path);
    return;
  }
  if (int rc = ff->open(decoder.get(), codec, nullptr); rc < 0) {
    Fail("cannot open the " + std::string(codec->name) + " decoder for " + path + ": " + AvError(*ff, rc));
    return;
  }

  double timeBase = av_q2d(stream->time_base);
  // Falls back to the stream's base rate when no average is known. The frame duration is the
  // inverse: 25/1 gives 0.04 s, 30000/1001 about 0.0334 s.
  AVRational rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
  double frameDuration = rate.num > 0 && rate.den > 0 ? av_q2d(av_inv_q(rate)) : 0.04;
  {
    std::lock_guard lock(mutex_);
    frameDuration_ = frameDuration;
  }
  // Subtracted from the timestamps so that a pass starts near 0: with a time base of 1/12800 and a
  // start of 1024, a pts of 1536 becomes 512/12800 = 0.04 s.
  int64_t startPts = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;

  std::unique_ptr<AVPacket, PacketFreer> packet(ff->packetAlloc(), PacketFreer{ff});
  std::unique_ptr<AVFrame, FrameFreer> picture(ff->frameAlloc(), FrameFreer{ff});
  std::unique_ptr<SwsContext, ScaleFreer> scaler(nullptr, ScaleFreer{ff});
  int pass = 0;
  int index = 0;
  // One frame before zero, so that a first picture at time 0 passes the rising-time check in
  // drain.
  double lastTime = -frameDuration;

  // Converts and queues every frame the decoder has ready; false to end the run.
  auto drain = [&]() -> bool {
    while (true) {
      int rc = ff->receiveFrame(decoder.get(), picture.get());
      // EAGAIN means the decoder wants another packet, EOF that its flush is complete; neither is
      // an error.
      if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
      if (rc < 0) {
        Fail("cannot decode " + path + ": " + AvError(*ff, rc));
        return false;
      }
      VideoFrame out;
      out.width = picture->width;
      out.height = picture->height;
      out.pass = pass;
      out.index = index;
      int64_t pts = picture->best_effort_timestamp;
      out.time = pts != AV_NOPTS_VALUE ? static_cast<double>(pts - startPts) * timeBase : index * frameDuration;
      // With a last time of 0.08 and a duration of 0.04, a second picture stamped 0.08 moves to
      // 0.12.
      if (out.time <= lastTime) out.time = lastTime + frameDuration;  // keep times rising
      lastTime = out.time;
      // sws_getCachedContext reuses the old context or frees it when size or format changed, so
      // ownership is released first; otherwise reset would free it a second time.
      scaler.reset(ff->getCachedContext(scaler.release(), out.width, out.height,
                                        static_cast<AVPixelFormat>(picture->format), out.width, out.height,
                                        AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr));
      if (scaler == nullptr) {
        Fail("cannot convert the pictures of " + path + " to RGBA");
        return false;
      }
      out.rgba.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4);
      uint8_t* planes[4] = {out.rgba.data(), nullptr, nullptr, nullptr};
      // Rows are packed without padding, which matches the buffer size above.
      int strides[4] = {out.width * 4, 0, 0, 0};
      ff->scale(scaler.get(), picture->data, picture->linesize, 0, out.height, planes, strides);
      // Gives the decoder's buffers back before Push, which may wait a long time for room.
      ff->frameUnref(picture.get());
      ++index;
      if (!Push(std::move(out))) return false;
    }
  };

  while (!stop_.load()) {
    int rc = ff->readFrame(format.get(), packet.get());
    if (rc >= 0) {
      bool ours = packet->stream_index == streamIndex;
      if (ours) rc = ff->sendPacket(decoder.get(), packet.get());
      // Done for packets of other streams too, and before the error return, because each read
      // hands over a new reference.
      ff->packetUnref(packet.get());
      if (ours && rc < 0 && rc != AVERROR(EAGAIN)) {
        Fail("cannot decode " + path + ": " + AvError(*ff, rc));
        return;
      }
      // Emptying the decoder after each packet leaves it able to accept the next one.
      if (ours && !drain()) return;
      continue;
    }
    if (rc != AVERROR_EOF) {
      Fail("cannot read " + path + ": " + AvError(*ff, rc));
      return;
    }
    // End of the file: flush the decoder's last pictures, mark the pass end, loop or finish.
    ff->sendPacket(decoder.get(), nullptr);
    if (!drain()) return;
    if (index == 0) {
      Fail(path + " holds no pictures");
      return;
    }
    // Read once, so that the marker and the choice below agree even if SetLooping is called in
    // between.
    bool loop = loop_.load();
    VideoFrame marker;
    marker.endOfPass = true;
    marker.looped = loop;
    marker.pass = pass;
    marker.index = index;
    // Pictures at 0, 0.04 and 0.08 put the end at 0.12, which is where the player starts the next
    // pass.
    marker.time = lastTime + frameDuration;
    if (!Push(std::move(marker))) return;
    if (!loop) break;
    if (int seek = ff->seekFrame(format.get(), streamIndex, startPts, AVSEEK_FLAG_BACKWARD); seek < 0) {
      Fail("cannot loop " + path + ": " + AvError(*ff, seek));
      return;
    }
    // After the end-of-stream flush the decoder refuses new packets until its buffers are reset.
    ff->flushBuffers(decoder.get());
    ++pass;
    index = 0;
    lastTime = -frameDuration;
  }
  std::lock_guard lock(mutex_);
  // Finished says only that decoding is over; pictures and the last marker may still be queued.
  if (status_ == Status::Running) status_ = stop_.load() ? Status::Idle : Status::Finished;
}

}  // namespace vt
