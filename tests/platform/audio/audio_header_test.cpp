// Sound lengths read from file headers: WAV layouts (rates, channels, sample sizes, extra and
// odd-sized chunks, a cut data chunk, compressed encodings) and broken files.
#include "platform/audio/audio_header.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace vt {
namespace {

// Builds small sound files byte by byte in a temporary folder and checks what ReadAudioHeader
// makes of them. Each WavCase row drives WriteWavFile, and the parameterised test then compares
// length, rate and channels with that row. BrokenCase rows hold raw bytes instead and must be
// refused with an error containing the given fragment. A last test covers a path that does not
// exist.
struct WavCase {
  const char* name;
  uint16_t format;      // 1 PCM, 3 float, 2 MS ADPCM
  uint16_t channels;
  uint32_t rate;
  uint16_t bits;
  uint32_t frames;      // written (PCM) or declared in a fact chunk (others)
  uint32_t extraBytes;  // a LIST chunk of this size before the data (0: none; odd sizes are padded)
  uint32_t cutBytes;    // bytes missing from the end of the data
  double expected;      // seconds
};

void WriteWavFile(const std::filesystem::path& path, const WavCase& c) {
  std::vector<uint8_t> out;
  // Appends the low bytes of v, least significant first, as RIFF numbers are stored.
  auto put = [&](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
  const uint32_t blockAlign = c.format == 2 ? 256u * c.channels : c.channels * c.bits / 8u;
  // ADPCM comes in whole blocks of 500 samples: 11025 frames give 22 + 1 = 23 blocks, or 11500
  // samples. Counting blocks would yield 0.52 s, so the expected 0.5 s depends on the fact chunk.
  const uint32_t dataBytes = c.format == 2 ? (c.frames / 500 + 1) * blockAlign : c.frames * blockAlign;
  tag("RIFF");
  put(0, 4);  // RIFF size: readers must not need it
  tag("WAVE");
  tag("fmt ");
  // The ADPCM format chunk has 4 more bytes, the two extension fields written after the bit depth.
  put(c.format == 2 ? 20 : 16, 4);
  put(c.format, 2);
  put(c.channels, 2);
  put(c.rate, 4);
  put(c.rate * blockAlign, 4);
  put(blockAlign, 2);
  put(c.bits, 2);
  if (c.format == 2) put(2, 2), put(500, 2);  // extension size, samples per block
  if (c.format != 1) tag("fact"), put(4, 4), put(c.frames, 4);
  if (c.extraBytes > 0) {
    tag("LIST");
    put(c.extraBytes, 4);
    // The declared size leaves out the pad byte: a size of 3 occupies 4 bytes, and a reader that
    // skips only 3 misses the data tag.
    out.resize(out.size() + c.extraBytes + (c.extraBytes & 1u), 'A');
  }
  tag("data");
  put(dataBytes, 4);
  // The chunk still declares its full size. DataCutShort declares 16000 bytes but holds 8000, so
  // 4000 frames at 8000 Hz last 0.5 s, not 1 s. cutBytes must not exceed dataBytes, or the header
  // is cut too.
  out.resize(out.size() + dataBytes - c.cutBytes, 0);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(out.data()),
                                              static_cast<std::streamsize>(out.size()));
}

class WavHeaderTest : public ::testing::TestWithParam<WavCase> {};

TEST_P(WavHeaderTest, LengthIsTheSampleCountOverTheRate) {
  const WavCase& c = GetParam();
  test::TempDir dir;
  const auto file = dir / "sound.wav";
  WriteWavFile(file, c);
  AudioHeader h;
  std::string error;
  ASSERT_TRUE(ReadAudioHeader(file, h, error)) << error;
  EXPECT_NEAR(h.length, c.expected, 1e-6);
  EXPECT_EQ(h.sampleRate, static_cast<int>(c.rate));
  EXPECT_EQ(h.channels, c.channels);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, WavHeaderTest,
    ::testing::Values(WavCase{"Mono16", 1, 1, 44100, 16, 11025, 0, 0, 0.25},
                      WavCase{"Stereo8At22k", 1, 2, 22050, 8, 22050, 0, 0, 1.0},
                      WavCase{"Float32", 3, 2, 48000, 32, 12000, 0, 0, 0.25},
                      WavCase{"OddChunkBeforeData", 1, 1, 8000, 16, 4000, 3, 0, 0.5},
                      WavCase{"LongChunkBeforeData", 1, 1, 8000, 16, 4000, 10001, 0, 0.5},
                      WavCase{"DataCutShort", 1, 1, 8000, 16, 8000, 0, 8000, 0.5},
                      WavCase{"AdpcmWithFact", 2, 1, 22050, 4, 11025, 0, 0, 0.5}),
    [](const ::testing::TestParamInfo<WavCase>& info) { return info.param.name; });

struct BrokenCase {
  const char* name;
  std::string bytes;
  const char* fragment;
};

class BrokenHeaderTest : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenHeaderTest, RefusedWithAReason) {
  test::TempDir dir;
  const auto file = dir / "sound.bin";
  // The temporary stream closes at the end of this statement, so the bytes are on disk before the
  // header is read.
  std::ofstream(file, std::ios::binary) << GetParam().bytes;
  AudioHeader h;
  std::string error;
  EXPECT_FALSE(ReadAudioHeader(file, h, error));
  EXPECT_NE(error.find(GetParam().fragment), std::string::npos) << error;
}

// Explicit lengths keep the embedded zero bytes, which would otherwise end the literals early. In
// the cut Ogg page, the segment count at byte 26 is 'x' (120), but only 9 bytes follow. The last
// case is a complete page with one 7-byte segment.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenHeaderTest,
    ::testing::Values(BrokenCase{"Text", "this is not a sound", "not a WAV or Ogg"},
                      BrokenCase{"WavWithoutData", std::string("RIFF\0\0\0\0WAVEfmt ", 16), "format or data"},
                      BrokenCase{"OggCutInItsFirstPage", std::string("OggS\0\2", 6) + std::string(30, 'x'),
                                 "first page"},
                      BrokenCase{"OggOfSomethingElse",
                                 std::string("OggS\0\2", 6) + std::string(20, '\0') + std::string("\1", 1) +
                                     std::string("\7", 1) + "\x03theora",
                                 "neither Vorbis nor Opus"}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) { return info.param.name; });

TEST(AudioHeaderTest, MissingFileCannotBeRead) {
  AudioHeader h;
  std::string error;
  EXPECT_FALSE(ReadAudioHeader("/nonexistent/sound.ogg", h, error));
  EXPECT_EQ(error, "cannot be read");
}

}  // namespace
}  // namespace vt
