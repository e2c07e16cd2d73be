#include "platform/video/video_decoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <memory>

namespace vt {

namespace {

// Owners for FFmpeg's C objects.
struct FormatCloser {
  void operator()(AVFormatContext* f) const { avformat_close_input(&f); }
};
struct CodecFreer {
  void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct PacketFreer {
  void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct FrameFreer {
  void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct ScaleFreer {
  void operator()(SwsContext* s) const { sws_freeContext(s); }
};

std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof(text));
  return text;
}

}  // namespace

VideoDecoder::~VideoDecoder() { Stop(); }

void VideoDecoder::Start(std::string path, bool loop, size_t queueFrames) {
  Stop();
  {
    std::lock_guard lock(mutex_);
    queue_.clear();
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
  if (status_ == Status::Running) status_ = Status::Idle;
}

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
  av_log_set_level(AV_LOG_ERROR);  // our own error line names the file; keep FFmpeg's chatter out
  AVFormatContext* rawFormat = nullptr;
  if (int rc = avformat_open_input(&rawFormat, path.c_str(), nullptr, nullptr); rc < 0) {
    Fail("cannot open " + path + ": " + AvError(rc));
    return;
  }
  std::unique_ptr<AVFormatContext, FormatCloser> format(rawFormat);
  if (int rc = avformat_find_stream_info(format.get(), nullptr); rc < 0) {
    Fail("cannot read " + path + ": " + AvError(rc));
    return;
  }
  const AVCodec* codec = nullptr;
  int streamIndex = av_find_best_stream(format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
  if (streamIndex < 0 || codec == nullptr) {
    Fail(path + " has no picture track that can be decoded");
    return;
  }
  AVStream* stream = format->streams[streamIndex];
  std::unique_ptr<AVCodecContext, CodecFreer> decoder(avcodec_alloc_context3(codec));
  if (decoder == nullptr || avcodec_parameters_to_context(decoder.get(), stream->codecpar) < 0) {
    Fail("cannot set up the decoder for " + path);
    return;
  }
  if (int rc = avcodec_open2(decoder.get(), codec, nullptr); rc < 0) {
    Fail("cannot open the " + std::string(codec->name) + " decoder for " + path + ": " + AvError(rc));
    return;
  }

  double timeBase = av_q2d(stream->time_base);
  AVRational rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
  double frameDuration = rate.num > 0 && rate.den > 0 ? av_q2d(av_inv_q(rate)) : 0.04;
  {
    std::lock_guard lock(mutex_);
    frameDuration_ = frameDuration;
  }
  int64_t startPts = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;

  std::unique_ptr<AVPacket, PacketFreer> packet(av_packet_alloc());
  std::unique_ptr<AVFrame, FrameFreer> picture(av_frame_alloc());
  std::unique_ptr<SwsContext, ScaleFreer> scaler;
  int pass = 0;
  int index = 0;
  double lastTime = -frameDuration;

  // Converts and queues every frame the decoder has ready; false to end the run.
  auto drain = [&]() -> bool {
    while (true) {
      int rc = avcodec_receive_frame(decoder.get(), picture.get());
      if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
      if (rc < 0) {
        Fail("cannot decode " + path + ": " + AvError(rc));
        return false;
      }
      VideoFrame out;
      out.width = picture->width;
      out.height = picture->height;
      out.pass = pass;
      out.index = index;
      int64_t pts = picture->best_effort_timestamp;
      out.time = pts != AV_NOPTS_VALUE ? static_cast<double>(pts - startPts) * timeBase : index * frameDuration;
      if (out.time <= lastTime) out.time = lastTime + frameDuration;  // keep times rising
      lastTime = out.time;
      scaler.reset(sws_getCachedContext(scaler.release(), out.width, out.height,
                                        static_cast<AVPixelFormat>(picture->format), out.width, out.height,
                                        AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr));
      if (scaler == nullptr) {
        Fail("cannot convert the pictures of " + path + " to RGBA");
        return false;
      }
      out.rgba.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4);
      uint8_t* planes[4] = {out.rgba.data(), nullptr, nullptr, nullptr};
      int strides[4] = {out.width * 4, 0, 0, 0};
      sws_scale(scaler.get(), picture->data, picture->linesize, 0, out.height, planes, strides);
      av_frame_unref(picture.get());
      ++index;
      if (!Push(std::move(out))) return false;
    }
  };

  while (!stop_.load()) {
    int rc = av_read_frame(format.get(), packet.get());
    if (rc >= 0) {
      bool ours = packet->stream_index == streamIndex;
      if (ours) rc = avcodec_send_packet(decoder.get(), packet.get());
      av_packet_unref(packet.get());
      if (ours && rc < 0 && rc != AVERROR(EAGAIN)) {
        Fail("cannot decode " + path + ": " + AvError(rc));
        return;
      }
      if (ours && !drain()) return;
      continue;
    }
    if (rc != AVERROR_EOF) {
      Fail("cannot read " + path + ": " + AvError(rc));
      return;
    }
    // End of the file: flush the decoder's last pictures, mark the pass end, loop or finish.
    avcodec_send_packet(decoder.get(), nullptr);
    if (!drain()) return;
    if (index == 0) {
      Fail(path + " holds no pictures");
      return;
    }
    bool loop = loop_.load();
    VideoFrame marker;
    marker.endOfPass = true;
    marker.looped = loop;
    marker.pass = pass;
    marker.index = index;
    marker.time = lastTime + frameDuration;
    if (!Push(std::move(marker))) return;
    if (!loop) break;
    if (int seek = av_seek_frame(format.get(), streamIndex, startPts, AVSEEK_FLAG_BACKWARD); seek < 0) {
      Fail("cannot loop " + path + ": " + AvError(seek));
      return;
    }
    avcodec_flush_buffers(decoder.get());
    ++pass;
    index = 0;
    lastTime = -frameDuration;
  }
  std::lock_guard lock(mutex_);
  if (status_ == Status::Running) status_ = stop_.load() ? Status::Idle : Status::Finished;
}

}  // namespace vt
