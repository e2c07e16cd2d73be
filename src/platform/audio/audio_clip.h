// AudioClip: one sound (effect or music) of content/audio/. Shared by every source that plays
// it. Its length comes from the file's header, so it is known before anything is decoded and
// when no sound can be heard; the samples are decoded the first time it sounds on a device
// (long clips are streamed from the file instead).
#pragma once

#include <memory>
#include <string>

namespace vt {

class AudioClip {
 public:
  AudioClip(std::string name, std::string file, double length);
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& name() const { return name_; }  // the name it was loaded by
  const std::string& file() const { return file_; }  // the file it was decoded from
  double length() const { return length_; }          // seconds, >= 0
  // Played from the file as it sounds rather than decoded whole (music).
  bool streamed() const { return streamed_; }
  // True while decoded samples (or an open stream) are held: after its first play on a device,
  // until the audio system that made them is gone.
  bool hasSamples() const { return samples_ != nullptr; }

 private:
  friend class AudioSystem;
  struct Samples;  // the mixer's decoded buffer

  std::string name_;
  std::string file_;
  double length_ = 0.0;
  bool streamed_ = false;
  bool decodeFailed_ = false;  // reported once; the clip then plays silently
  std::unique_ptr<Samples> samples_;
};

}  // namespace vt
