// Video playback of small MP4 files written by the test itself: every frame in order with its
// colour, looping, pausing, and the report for a file that cannot be opened.
#include "platform/video/video_player.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "mp4_writer.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "support/temp_dir.h"

namespace vt {
namespace {

// Each test writes a small clip, points a player at it and steps the scene by hand while a
// Recorder notes what the player reports. Game time advances by a fixed step per scene frame, but
// decoding runs on its own thread in real time, so the tests wait for a condition and not for an
// exact number of frames. A frame limit ends a wait whose condition does not come.
constexpr float kFrame = 1.0f / 60.0f;
using test::Rgb;

// No two of these colours pass as equal in Near, so a skipped, repeated or swapped frame shows up
// as a wrong colour. The closest neighbours in hue, yellow and orange, still differ by 80 in
// green.
const std::vector<Rgb> kTen = {{230, 30, 30},  {30, 200, 40},  {40, 60, 220},  {240, 240, 240}, {20, 20, 20},
                               {230, 220, 40}, {40, 210, 220}, {210, 40, 200}, {128, 128, 128}, {240, 140, 30}};

bool Near(Rgb a, Rgb b) {
  constexpr int kTolerance = 20;  // YUV 4:2:0 round trip
  // The bytes are promoted to int before subtracting, so a negative difference is handled
  // correctly by abs.
  return std::abs(a.r - b.r) <= kTolerance && std::abs(a.g - b.g) <= kTolerance && std::abs(a.b - b.b) <= kTolerance;
}

std::string Text(Rgb c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

// Everything the player reported, in order.
struct Recorder {
  std::vector<std::string> events;
  std::vector<Rgb> colours;  // centre pixel of each new picture
  int loops = 0;
  int errors = 0;

  void Attach(VideoPlayer& player) {
    player.prepareCompleted.Subscribe([this](VideoPlayer&) { events.push_back("prepared"); });
    player.frameReady.Subscribe([this](VideoPlayer& p, int64_t index) {
      events.push_back("frame " + std::to_string(index));
      const auto& px = p.frameBuffer();
      // Four bytes per pixel, rows from the top. For 64 by 48 this is row 24, column 32: (24 * 64
      // + 32) * 4 = 6272.
      size_t at = (static_cast<size_t>(p.height() / 2) * static_cast<size_t>(p.width()) + static_cast<size_t>(p.width() / 2)) * 4;
      colours.push_back({px[at], px[at + 1], px[at + 2]});
    });
    player.loopPointReached.Subscribe([this](VideoPlayer&) {
      events.push_back("loop point");
      ++loops;
    });
    // Errors are counted but not added to events.
    player.errorReceived.Subscribe([this](VideoPlayer&, const std::string&) { ++errors; });
  }
};

struct Fixture {
  test::TempDir dir;
  Scene scene;
  // Uses scene, which therefore has to be declared above it.
  VideoPlayer& player = scene.CreateObject("TV").AddComponent<VideoPlayer>();
  Recorder seen;

  Fixture() { seen.Attach(player); }
  // Returns a plain path even if writing failed; that failure is recorded by the expectation. A
  // second call in the same fixture replaces the first clip.
  std::string Video(const std::vector<Rgb>& colours) {
    std::filesystem::path path = dir / "promo.mp4";
    std::string error = test::WriteSolidColourMp4(path, colours);
    EXPECT_EQ(error, "");
    return path.string();
  }
  // Runs frames until `done`; the decoder works on its own thread, so frames where it is still
  // busy give it a moment. Returns the number of frames run.
  int RunUntil(const std::function<bool()>& done, int maxFrames = 20000) {
    int frames = 0;
    // The condition is tested before each frame, so nothing runs if it already holds. The default
    // limit is about 333 s of game time and at least 4 s of real time.
    while (!done() && frames < maxFrames) {
      scene.Frame(kFrame);
      ++frames;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return frames;
  }
};

TEST(VideoPlayerTest, ShowsEveryFrameInOrderWithItsColourThenStopsAtTheEnd) {
  Fixture f;
  // Uses the URL form of the path; the other tests pass the bare path, so both forms are covered.
  f.player.url = "file://" + f.Video(kTen);
  f.player.Play();
  int frames = f.RunUntil([&] { return f.seen.loops > 0 || f.seen.errors > 0; });
  ASSERT_EQ(f.seen.errors, 0);
  ASSERT_EQ(f.seen.loops, 1);
  // One second is 60 steps, and one step of slack is allowed. There is no upper bound, because
  // waiting for the decoder adds frames.
  EXPECT_GE(frames, 59);  // ten pictures at 10 per second take a second of game time
  ASSERT_EQ(f.seen.colours.size(), kTen.size());
  for (size_t i = 0; i < kTen.size(); ++i) {
    EXPECT_TRUE(Near(f.seen.colours[i], kTen[i])) << "frame " << i << ": " << Text(f.seen.colours[i]) << " for "
                                                  << Text(kTen[i]);
  }
  ASSERT_GE(f.seen.events.size(), 3u);
  EXPECT_EQ(f.seen.events.front(), "prepared");
  EXPECT_EQ(f.seen.events[1], "frame 0");
  EXPECT_EQ(f.seen.events.back(), "loop point");
  EXPECT_FALSE(f.player.isPlaying());
  EXPECT_EQ(f.player.width(), 64);
  EXPECT_EQ(f.player.height(), 48);
  EXPECT_EQ(f.player.frameBuffer().size(), 64u * 48u * 4u);  // the last picture stays
  // The condition is never true, so exactly 30 frames run, and no further picture may appear in
  // them.
  f.RunUntil([] { return false; }, 30);
  EXPECT_EQ(f.seen.colours.size(), kTen.size());

  f.player.Play();  // from the start again
  f.RunUntil([&] { return f.seen.loops > 1 || f.seen.errors > 0; });
  // The recorder is not reset, so the second showing starts at index 10.
  ASSERT_EQ(f.seen.colours.size(), 2 * kTen.size());
  EXPECT_TRUE(Near(f.seen.colours[kTen.size()], kTen[0]));
}

TEST(VideoPlayerTest, LoopingPlaysOnFromTheFirstFrame) {
  Fixture f;
  std::vector<Rgb> three(kTen.begin(), kTen.begin() + 3);
  f.player.url = f.Video(three);
  f.player.isLooping = true;
  f.player.Play();
  // Seven pictures are two full passes of three and the first of the next.
  f.RunUntil([&] { return f.seen.colours.size() >= 7 || f.seen.errors > 0; });
  ASSERT_EQ(f.seen.errors, 0);
  EXPECT_TRUE(f.player.isPlaying());
  EXPECT_EQ(f.seen.loops, 2);  // the third pass began with its first picture
  ASSERT_EQ(f.seen.colours.size(), 7u);
  for (size_t i = 0; i < 7; ++i) EXPECT_TRUE(Near(f.seen.colours[i], three[i % 3])) << "picture " << i;

  f.player.Stop();
  EXPECT_FALSE(f.player.isPlaying());
  // Stop discards the picture, unlike reaching the end, which keeps the last one.
  EXPECT_TRUE(f.player.frameBuffer().empty());
}

TEST(VideoPlayerTest, PauseHoldsThePicture) {
  Fixture f;
  f.player.url = f.Video(kTen);
  f.player.Play();
  f.RunUntil([&] { return f.seen.colours.size() >= 3; });
  f.player.Pause();
  EXPECT_TRUE(f.player.isPaused());
  double at = f.player.time();
  // Two seconds of game time, longer than the whole clip, so a clock that kept running would show.
  f.RunUntil([] { return false; }, 120);
  EXPECT_EQ(f.seen.colours.size(), 3u);
  EXPECT_EQ(f.player.time(), at);
  f.player.Play();
  f.RunUntil([&] { return f.seen.loops > 0 || f.seen.errors > 0; });
  // Ten in total, not thirteen: Play after Pause carries on from the held picture.
  EXPECT_EQ(f.seen.colours.size(), kTen.size());
}

TEST(VideoPlayerTest, MissingFileIsReportedOnceOnTheMainThread) {
  Fixture f;
  LogCapture log;
  Log::Echo echo = Log::GetEcho();
  // The error is expected, so it is kept out of the test output; the capture still receives it.
  // The old setting is put back below, before the expectations run.
  Log::SetEcho(Log::Echo::Silent);
  f.player.url = (f.dir / "cache7.mp4").string();
  f.player.Play();
  f.RunUntil([&] { return f.seen.errors > 0; }, 2000);
  // Ten more frames give a second report the chance to appear.
  f.RunUntil([] { return false; }, 10);
  Log::SetEcho(echo);
  EXPECT_EQ(f.seen.errors, 1);
  EXPECT_FALSE(f.player.isPlaying());
  EXPECT_EQ(f.seen.colours.size(), 0u);
  ASSERT_EQ(log.CountLevel(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains("cache7.mp4"));
}

}  // namespace
}  // namespace vt
