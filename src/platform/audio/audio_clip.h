// AudioClip: one decoded sound (effect or music) loaded from content/audio/. Shared by every
// source that plays it; its length comes from the decoded sample count, so it is known even
// when no sound can be heard.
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
  // False once the audio system that decoded it is gone (it then plays silently).
  bool hasSamples() const { return samples_ != nullptr; }

 private:
  friend class AudioSystem;
  struct Samples;  // the mixer's decoded buffer

  std::string name_;
  std::string file_;
  double length_ = 0.0;
  std::unique_ptr<Samples> samples_;
};

}  // namespace vt
