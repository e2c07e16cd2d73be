// Writes small MP4 files of solid-colour frames with FFmpeg's own mpeg4 encoder, so the
// video tests need no media files.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vt::test {

// Turns a list of colours into a video by filling an RGB buffer per colour, converting it to YUV
// 4:2:0, encoding it and passing the finished packets to the muxer. Set-up is a chain in which the
// first failure fills one error string and skips the rest. Once the encoder context exists,
// success and failure both leave through the same release code at the end.
struct Rgb {
  uint8_t r, g, b;
};

// Encodes one frame per colour at `fps`; returns an empty string or what went wrong.
inline std::string WriteSolidColourMp4(const std::filesystem::path& path, const std::vector<Rgb>& colours,
                                       int fps = 10, int width = 64, int height = 48) {
  std::string file = path.string();
  AVFormatContext* format = nullptr;
  if (avformat_alloc_output_context2(&format, nullptr, "mp4", file.c_str()) < 0) return "no mp4 muxer";
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
  if (codec == nullptr) {
    // Only the format context exists so far, so it is all that has to be released here.
    avformat_free_context(format);
    return "no mpeg4 encoder";
  }
  AVStream* stream = avformat_new_stream(format, nullptr);
  AVCodecContext* enc = avcodec_alloc_context3(codec);
  enc->width = width;
  enc->height = height;
  // One tick is one frame, so a frame's index serves as its timestamp: at 10 fps, frame 7 is shown
  // at 0.7 s.
  enc->time_base = {1, fps};
  enc->framerate = {fps, 1};
  enc->pix_fmt = AV_PIX_FMT_YUV420P;
  enc->gop_size = 4;
  // Without B-frames, packets leave the encoder in display order.
  enc->max_b_frames = 0;
  // Makes the encoder work to the fixed quality below instead of a bit rate.
  enc->flags |= AV_CODEC_FLAG_QSCALE;
  enc->global_quality = FF_QP2LAMBDA * 2;  // near-lossless: the colours must survive
  // Such a container stores the codec headers once, in its own header. The flag has to be set
  // before the encoder is opened.
  if (format->oformat->flags & AVFMT_GLOBALHEADER) enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  std::string error;
  AVFrame* frame = nullptr;
  AVPacket* packet = av_packet_alloc();
  SwsContext* sws = nullptr;
  // Takes packets until the encoder has none ready, which may be zero or several per frame sent.
  auto writePackets = [&]() {
    while (avcodec_receive_packet(enc, packet) == 0) {
      packet->duration = 1;  // one frame; without it the muxer trims the last frame off
      // Writing the header may change the stream's time base, so it is read here for each packet.
      av_packet_rescale_ts(packet, enc->time_base, stream->time_base);
      packet->stream_index = stream->index;
      if (av_interleaved_write_frame(format, packet) < 0) error = "cannot write a packet";
    }
  };
  if (avcodec_open2(enc, codec, nullptr) < 0) {
    error = "cannot open the encoder";
  } else if (avcodec_parameters_from_context(stream->codecpar, enc) < 0) {
    error = "cannot copy encoder parameters";
  } else if (stream->time_base = enc->time_base; avio_open(&format->pb, file.c_str(), AVIO_FLAG_WRITE) < 0) {
    error = "cannot create " + file;
  } else if (avformat_write_header(format, nullptr) < 0) {
    error = "cannot write the header";
  } else {
    frame = av_frame_alloc();
    frame->format = enc->pix_fmt;
    frame->width = width;
    frame->height = height;
    av_frame_get_buffer(frame, 0);
    sws = sws_getContext(width, height, AV_PIX_FMT_RGB24, width, height, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr,
                         nullptr, nullptr);
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    for (size_t i = 0; i < colours.size() && error.empty(); ++i) {
      for (size_t p = 0; p < rgb.size(); p += 3) {
        rgb[p] = colours[i].r;
        rgb[p + 1] = colours[i].g;
        rgb[p + 2] = colours[i].b;
      }
      // The encoder may still hold the previous picture's buffer; this gives the frame its own
      // copy before it is overwritten.
      av_frame_make_writable(frame);
      const uint8_t* src[1] = {rgb.data()};
      int stride[1] = {width * 3};
      sws_scale(sws, src, stride, 0, height, frame->data, frame->linesize);
      frame->pts = static_cast<int64_t>(i);
      if (avcodec_send_frame(enc, frame) < 0) error = "cannot encode a frame";
      writePackets();
    }
    // A null frame tells the encoder that the input has ended, so the second drain gets the
    // packets it was holding back.
    avcodec_send_frame(enc, nullptr);
    writePackets();
    av_write_trailer(format);
  }
  // After a failed set-up the scaler and the frame are still null, which these calls accept.
  sws_freeContext(sws);
  av_frame_free(&frame);
  av_packet_free(&packet);
  avcodec_free_context(&enc);
  if (format->pb != nullptr) avio_closep(&format->pb);
  avformat_free_context(format);
  return error;
}

}  // namespace vt::test
