/*
 * Works out the playing time of a WAV or Ogg file from a few kilobytes at its start and end.
 * ReadAudioHeader tells the formats apart by their magic bytes, then runs ReadWav or ReadOgg with
 * a small window and, if that fails, once more with a large one. ReadWav walks the chunk list at
 * the start; ReadOgg takes the rate from the first page and the final sample position from the
 * last usable page. Both work on byte vectors filled by ReadRange, so offsets are checked against
 * what was really read.
 */
#include "platform/audio/audio_header.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

namespace vt {

namespace {

// How much of a file is read: first a little (headers and last pages are small), and only if
// that is not enough the most a header chunk before WAV data or a last Ogg page (at most 65 307
// bytes) can need.
struct Window {
  size_t head;
  // Used by ReadOgg alone, since a WAV's length follows from the chunks at its start.
  size_t tail;
};
constexpr Window kSmallWindow{4 * 1024, 8 * 1024};
constexpr Window kLargeWindow{64 * 1024, 70 * 1024};
constexpr uint64_t kNoGranule = ~uint64_t{0};
constexpr int kOpusRate = 48000;  // Opus granule positions always count 48 kHz samples

// Returns 32 bits although it reads two bytes, so that Le32 can shift the upper half left by 16
// without overflowing a signed int.
uint32_t Le16(const uint8_t* p) { return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8; }
uint32_t Le32(const uint8_t* p) { return Le16(p) | Le16(p + 2) << 16; }
uint64_t Le64(const uint8_t* p) { return static_cast<uint64_t>(Le32(p)) | static_cast<uint64_t>(Le32(p + 4)) << 32; }

std::vector<uint8_t> ReadRange(std::ifstream& in, uint64_t offset, size_t bytes) {
  std::vector<uint8_t> data(bytes);
  // An earlier read that ran into the end of the file leaves the stream in a failed state, and
  // seekg would then do nothing.
  in.clear();
  in.seekg(static_cast<std::streamoff>(offset));
  in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(bytes));
  // Shrinks the buffer to what arrived, so callers can trust size() as the bound for parsing even
  // after a short or failed read.
  data.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
  return data;
}

// Length of the Ogg page starting at `p` (header and body), 0 when it is not a whole page.
size_t OggPageLength(const std::vector<uint8_t>& d, size_t p) {
  if (p + 27 > d.size() || std::memcmp(&d[p], "OggS", 4) != 0 || d[p + 4] != 0) return 0;
  // Byte 26 counts the segments, and that many size bytes follow the fixed 27-byte header. One
  // segment of 30 bytes makes a page of 27 + 1 + 30 = 58 bytes.
  const size_t segments = d[p + 26];
  if (p + 27 + segments > d.size()) return 0;
  size_t body = 0;
  for (size_t i = 0; i < segments; ++i) body += d[p + 27 + i];
  const size_t length = 27 + segments + body;
  return p + length <= d.size() ? length : 0;
}

bool ReadWav(std::ifstream& in, uint64_t fileSize, Window window, AudioHeader& out, std::string& error) {
  const std::vector<uint8_t> d = ReadRange(in, 0, static_cast<size_t>(std::min<uint64_t>(fileSize, window.head)));
  uint32_t format = 0, blockAlign = 0, samplesPerBlock = 0;
  uint64_t factFrames = 0, dataBytes = 0;
  bool haveFormat = false, haveData = false;
  // Starts behind the 12 bytes of RIFF tag, size and WAVE tag. The walk ends at the data chunk, so
  // format and fact chunks count only when they come before it.
  for (size_t p = 12; p + 8 <= d.size() && !haveData;) {
    const uint32_t size = Le32(&d[p + 4]);
    const uint8_t* body = &d[p + 8];
    const size_t inBuffer = d.size() - (p + 8);
    if (std::memcmp(&d[p], "fmt ", 4) == 0 && size >= 16 && inBuffer >= 16) {
      format = Le16(body);
      out.channels = static_cast<int>(Le16(body + 2));
      out.sampleRate = static_cast<int>(Le32(body + 4));
      blockAlign = Le16(body + 12);
      if (size >= 20 && inBuffer >= 20) samplesPerBlock = Le16(body + 18);
      haveFormat = true;
    } else if (std::memcmp(&d[p], "fact", 4) == 0 && size >= 4 && inBuffer >= 4) {
      factFrames = Le32(body);
    } else if (std::memcmp(&d[p], "data", 4) == 0) {
      // A file cut short (or written as a stream, size 0xffffffff) holds what it holds.
      dataBytes = std::min<uint64_t>(size, fileSize - std::min<uint64_t>(fileSize, p + 8));
      haveData = true;
    }
    // Chunks are padded to an even length that their size field leaves out: a size of 5 advances
    // by 8 + 5 + 1 = 14 bytes.
    p += 8 + static_cast<size_t>(size) + (size & 1u);
  }
  if (!haveFormat || !haveData) {
    error = "a WAV file without its format or data chunk";
    return false;
  }
  if (out.channels <= 0 || out.sampleRate <= 0 || blockAlign == 0) {
    error = "a WAV file with an impossible format";
    return false;
  }
  double frames = 0.0;
  const bool pcm = format == 1 || format == 3 || format == 0xfffe;  // integer, float, extensible
  if (pcm) {
    // blockAlign is the bytes of one frame over all channels. 176400 bytes at 4 per frame are
    // 44100 frames, one second at 44100 Hz.
    frames = static_cast<double>(dataBytes / blockAlign);
  } else if (factFrames > 0) {
    frames = static_cast<double>(factFrames);
  } else if (samplesPerBlock > 0) {
    frames = static_cast<double>(dataBytes / blockAlign) * samplesPerBlock;  // ADPCM blocks
  } else {
    error = "a WAV file of encoding " + std::to_string(format) + " with no sample count";
    return false;
  }
  out.length = frames / out.sampleRate;
  return true;
}

bool ReadOgg(std::ifstream& in, uint64_t fileSize, Window window, AudioHeader& out, std::string& error) {
  const std::vector<uint8_t> head = ReadRange(in, 0, static_cast<size_t>(std::min<uint64_t>(fileSize, window.head)));
  const size_t first = OggPageLength(head, 0);
  if (first == 0) {
    error = "an Ogg file whose first page is broken";
    return false;
  }
  const uint32_t serial = Le32(&head[14]);
  // The first packet begins after the segment table, whose length is the segment count in byte 26.
  const size_t body = 27 + head[26];
  const uint8_t* packet = &head[body];
  const size_t packetBytes = first - body;
  uint64_t skip = 0;
  int granuleRate = 0;
  if (packetBytes >= 16 && packet[0] == 1 && std::memcmp(packet + 1, "vorbis", 6) == 0) {
    out.channels = packet[11];
    out.sampleRate = static_cast<int>(Le32(packet + 12));
    granuleRate = out.sampleRate;
  } else if (packetBytes >= 19 && std::memcmp(packet, "OpusHead", 8) == 0) {
    out.channels = packet[9];
    // Opus counts this many start-up samples in its positions although they are not meant to be
    // heard, so they come off the length below.
    skip = Le16(packet + 10);
    out.sampleRate = kOpusRate;
    granuleRate = kOpusRate;
  } else {
    error = "an Ogg file that holds neither Vorbis nor Opus";
    return false;
  }
  if (out.channels <= 0 || granuleRate <= 0) {
    error = "an Ogg file with an impossible stream header";
    return false;
  }
  const uint64_t tailStart = fileSize > window.tail ? fileSize - window.tail : 0;
  const std::vector<uint8_t> tail = ReadRange(in, tailStart, static_cast<size_t>(fileSize - tailStart));
  uint64_t granule = kNoGranule;
  // Scans backwards from the last offset where a page header could fit, so the first match is the
  // last page. The check for p == 0 at the bottom must come before the decrement, because the
  // unsigned index would wrap.
  for (size_t p = tail.size() >= 27 ? tail.size() - 27 : 0;; --p) {
    // Pages of another stream are passed over by serial number, as are pages with all position
    // bits set, which mark that no packet ends there.
    if (OggPageLength(tail, p) != 0 && Le32(&tail[p + 14]) == serial && Le64(&tail[p + 6]) != kNoGranule) {
      granule = Le64(&tail[p + 6]);
      break;
    }
    if (p == 0) break;
  }
  if (granule == kNoGranule) {
    error = "an Ogg file with no whole page at its end";
    return false;
  }
  // With Opus, a granule of 96312 and a skip of 312 give 96000 / 48000 = 2 seconds. The comparison
  // keeps the unsigned subtraction from wrapping on very short streams.
  out.length = granule > skip ? static_cast<double>(granule - skip) / granuleRate : 0.0;
  return true;
}

}  // namespace

bool ReadAudioHeader(const std::filesystem::path& file, AudioHeader& out, std::string& error) {
  out = AudioHeader{};
  std::error_code ec;
  const uint64_t size = std::filesystem::file_size(file, ec);
  std::ifstream in(file, std::ios::binary);
  if (ec || !in) {
    error = "cannot be read";
    return false;
  }
  const std::vector<uint8_t> magic = ReadRange(in, 0, 12);
  const bool wav =
      magic.size() >= 12 && std::memcmp(magic.data(), "RIFF", 4) == 0 && std::memcmp(&magic[8], "WAVE", 4) == 0;
  const bool ogg = magic.size() >= 4 && std::memcmp(magic.data(), "OggS", 4) == 0;
  if (!wav && !ogg) {
    error = "not a WAV or Ogg file";
    return false;
  }
  for (Window window : {kSmallWindow, kLargeWindow}) {
    // The small-window attempt may have filled in some fields before it failed, so the second one
    // starts from a clean header.
    out = AudioHeader{};
    if (wav ? ReadWav(in, size, window, out, error) : ReadOgg(in, size, window, out, error)) return true;
    if (size <= window.head && size <= window.tail) break;  // the whole file was read: it is broken
  }
  return false;
}

}  // namespace vt
