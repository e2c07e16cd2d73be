// Reads how long a sound file plays without decoding it: WAV from its format and data chunks,
// Ogg Vorbis and Ogg Opus from the stream's first header and its last page's sample position.
// Clips know their length from this before (and without) any sound device.
#pragma once

#include <filesystem>
#include <string>

namespace vt {

struct AudioHeader {
  double length = 0.0;  // seconds, >= 0
  int sampleRate = 0;   // sample frames per second of the file, > 0
  int channels = 0;     // > 0
};

// False with `error` saying what is wrong ("not a WAV or Ogg file", "no Vorbis header", ...).
bool ReadAudioHeader(const std::filesystem::path& file, AudioHeader& out, std::string& error);

}  // namespace vt
