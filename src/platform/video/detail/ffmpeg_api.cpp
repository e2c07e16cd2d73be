/*
 * Resolves FFmpeg at run time: opens four shared libraries with dlopen, fills a table of function
 * pointers from them, and hands out that table or an error text. LoadFfmpeg runs LoadOnce a single
 * time behind a static, and LoadOnce passes one error string through its Open and Find calls. Both
 * write to it only while it is empty, so the text names the first failure, not the last.
 */
#include "platform/video/detail/ffmpeg_api.h"

#include <dlfcn.h>

#include <libavutil/avutil.h>

namespace vt::detail {

namespace {

// AV_STRINGIFY expands its argument before quoting it, so a major of 60 gives "libavcodec.so.60"
// rather than the version macro's name.
#define VT_SONAME(name, major) "lib" name ".so." AV_STRINGIFY(major)

struct Loaded {
  FfmpegApi api;
  std::string error;  // empty when every function was found
};

// Opens one library by its soname; the handle is kept for the life of the process.
void* Open(const char* soname, std::string& error) {
  void* handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr && error.empty()) {
    const char* why = dlerror();
    error = std::string("FFmpeg is not available (") + (why != nullptr ? why : soname) + ")";
  }
  return handle;
}

// F is deduced from the table field, so the address gets the type that FFmpeg's header declares
// for that function.
template <typename F>
void Find(void* library, const char* symbol, F& out, std::string& error) {
  // Open has already recorded why this library is absent.
  if (library == nullptr) return;
  out = reinterpret_cast<F>(dlsym(library, symbol));
  if (out == nullptr && error.empty()) error = std::string("FFmpeg is not usable (no ") + symbol + ")";
}

Loaded LoadOnce() {
  Loaded l;
  FfmpegApi& a = l.api;
  std::string& e = l.error;
  void* util = Open(VT_SONAME("avutil", LIBAVUTIL_VERSION_MAJOR), e);
  void* codec = Open(VT_SONAME("avcodec", LIBAVCODEC_VERSION_MAJOR), e);
  void* format = Open(VT_SONAME("avformat", LIBAVFORMAT_VERSION_MAJOR), e);
  void* scale = Open(VT_SONAME("swscale", LIBSWSCALE_VERSION_MAJOR), e);

  Find(format, "avformat_version", a.formatVersion, e);
  Find(codec, "avcodec_version", a.codecVersion, e);
  Find(scale, "swscale_version", a.scaleVersion, e);

  Find(util, "av_log_set_level", a.logSetLevel, e);
  Find(util, "av_strerror", a.strerror, e);
  Find(util, "av_frame_alloc", a.frameAlloc, e);
  Find(util, "av_frame_free", a.frameFree, e);
  Find(util, "av_frame_unref", a.frameUnref, e);

  Find(format, "avformat_open_input", a.openInput, e);
  Find(format, "avformat_find_stream_info", a.findStreamInfo, e);
  Find(format, "avformat_close_input", a.closeInput, e);
  Find(format, "av_find_best_stream", a.findBestStream, e);
  Find(format, "av_read_frame", a.readFrame, e);
  Find(format, "av_seek_frame", a.seekFrame, e);

  Find(codec, "avcodec_alloc_context3", a.allocContext, e);
  Find(codec, "avcodec_free_context", a.freeContext, e);
  Find(codec, "avcodec_parameters_to_context", a.parametersToContext, e);
  Find(codec, "avcodec_open2", a.open, e);
  Find(codec, "avcodec_send_packet", a.sendPacket, e);
  Find(codec, "avcodec_receive_frame", a.receiveFrame, e);
  Find(codec, "avcodec_flush_buffers", a.flushBuffers, e);
  Find(codec, "av_packet_alloc", a.packetAlloc, e);
  Find(codec, "av_packet_free", a.packetFree, e);
  Find(codec, "av_packet_unref", a.packetUnref, e);

  Find(scale, "sws_getCachedContext", a.getCachedContext, e);
  Find(scale, "sws_scale", a.scale, e);
  Find(scale, "sws_freeContext", a.freeScaler, e);
  return l;
}

#undef VT_SONAME

}  // namespace

// A failure is cached like a success: later calls return null with the same text and do not try
// the libraries again. On success `error` is left untouched.
const FfmpegApi* LoadFfmpeg(std::string& error) {
  static const Loaded loaded = LoadOnce();  // thread-safe through the static's initialisation
  if (!loaded.error.empty()) {
    error = loaded.error;
    return nullptr;
  }
  return &loaded.api;
}

}  // namespace vt::detail
