// Writes a small mono 16-bit PCM WAV tone for audio tests (decoded lengths are exact at the
// device rate, 44100 Hz).
#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

namespace vt::test {

inline void WriteWav(const std::filesystem::path& path, double seconds, int rate = 44100) {
  auto samples = static_cast<uint32_t>(std::lround(seconds * rate));
  std::vector<int16_t> pcm(samples);
  for (uint32_t i = 0; i < samples; ++i) pcm[i] = static_cast<int16_t>(6000.0 * std::sin(i * 0.05));
  auto put32 = [](std::ofstream& out, uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto put16 = [](std::ofstream& out, uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  uint32_t dataBytes = samples * 2;
  out.write("RIFF", 4);
  put32(out, 36 + dataBytes);
  out.write("WAVEfmt ", 8);
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, 1);  // mono
  put32(out, static_cast<uint32_t>(rate));
  put32(out, static_cast<uint32_t>(rate) * 2);
  put16(out, 2);
  put16(out, 16);
  out.write("data", 4);
  put32(out, dataBytes);
  out.write(reinterpret_cast<const char*>(pcm.data()), static_cast<std::streamsize>(dataBytes));
}

}  // namespace vt::test
