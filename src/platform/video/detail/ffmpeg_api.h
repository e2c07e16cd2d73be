// FfmpegApi: the FFmpeg functions the video decoder calls, looked up when the first video is
// opened rather than linked into the game. FFmpeg and the seventy-odd libraries it pulls in
// cost every run their loading time and several megabytes of memory; a run that plays no video
// (every headless run, most game sessions) now pays nothing for them.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <string>

namespace vt::detail {

struct FfmpegApi {
  decltype(&::avformat_version) formatVersion = nullptr;
  decltype(&::avcodec_version) codecVersion = nullptr;
  decltype(&::swscale_version) scaleVersion = nullptr;

  decltype(&::av_log_set_level) logSetLevel = nullptr;
  decltype(&::av_strerror) strerror = nullptr;
  decltype(&::av_frame_alloc) frameAlloc = nullptr;
  decltype(&::av_frame_free) frameFree = nullptr;
  decltype(&::av_frame_unref) frameUnref = nullptr;

  decltype(&::avformat_open_input) openInput = nullptr;
  decltype(&::avformat_find_stream_info) findStreamInfo = nullptr;
  decltype(&::avformat_close_input) closeInput = nullptr;
  decltype(&::av_find_best_stream) findBestStream = nullptr;
  decltype(&::av_read_frame) readFrame = nullptr;
  decltype(&::av_seek_frame) seekFrame = nullptr;

  decltype(&::avcodec_alloc_context3) allocContext = nullptr;
  decltype(&::avcodec_free_context) freeContext = nullptr;
  decltype(&::avcodec_parameters_to_context) parametersToContext = nullptr;
  decltype(&::avcodec_open2) open = nullptr;
  decltype(&::avcodec_send_packet) sendPacket = nullptr;
  decltype(&::avcodec_receive_frame) receiveFrame = nullptr;
  decltype(&::avcodec_flush_buffers) flushBuffers = nullptr;
  decltype(&::av_packet_alloc) packetAlloc = nullptr;
  decltype(&::av_packet_free) packetFree = nullptr;
  decltype(&::av_packet_unref) packetUnref = nullptr;

  decltype(&::sws_getCachedContext) getCachedContext = nullptr;
  decltype(&::sws_scale) scale = nullptr;
  decltype(&::sws_freeContext) freeScaler = nullptr;
};

// The loaded functions, or null with `error` saying which library or symbol is missing. The
// libraries are opened once per process (thread-safe) by the major versions the game was built
// against, and stay loaded until exit.
const FfmpegApi* LoadFfmpeg(std::string& error);

}  // namespace vt::detail
