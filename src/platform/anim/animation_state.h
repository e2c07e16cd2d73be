// AnimationState: which animations play on a skeleton. Animations play on numbered tracks
// (higher tracks are applied over lower ones); each track has a current entry, an optional entry
// it is cross-fading from, and a queue of entries that follow it. Events:
//   Start     an entry became the current one of its track;
//   Complete  a non-looping entry reached its end (once per play), or a looping one finished a
//             loop (once per loop);
//   End       an entry is no longer applied (replaced and faded out, cleared, or an empty
//             animation finished its fade to the setup pose).
// Events are delivered on the main thread after the state has changed, so handlers may set and
// add animations and subscribe or unsubscribe freely (even themselves).
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/skeleton.h"
#include "platform/anim/skeleton_data.h"
#include "platform/core/signal.h"

namespace vt {

class TrackEntry;
using TrackEntryPtr = std::shared_ptr<TrackEntry>;

// The name an empty animation entry reports.
inline constexpr std::string_view kEmptyAnimationName = "<empty>";

class TrackEntry {
 public:
  int trackIndex = 0;
  std::string animationName;    // the animation's name, or "<empty>"
  bool loop = false;
  float timeScale = 1.0f;       // speed of this entry, multiplies the state's; >= 0
  float mixDuration = 0.0f;     // seconds of cross-fade from the entry it replaces
  float delay = 0.0f;           // seconds, for a queued entry: when it starts, measured on the
                                // previous entry's clock from that entry's start

  const AnimationData* animation() const { return animation_; }  // null for an empty animation
  bool isEmptyAnimation() const { return animation_ == nullptr; }
  float duration() const { return animation_ != nullptr ? animation_->duration : 0.0f; }
  // Seconds this entry has played (its own clock, grows past the duration).
  float trackTime() const { return trackTime_; }
  // Position inside the animation: wrapped for looping entries, held at the end otherwise.
  float animationTime() const;
  // Completions fired so far (plays for non-looping entries, loops for looping ones).
  int completedLoops() const { return completed_; }
  bool isComplete() const { return completed_ > 0; }
  float mixTime() const { return mixTime_; }
  const TrackEntryPtr& mixingFrom() const { return mixingFrom_; }

 private:
  friend class AnimationState;
  const AnimationData* animation_ = nullptr;
  float trackTime_ = 0.0f;
  float mixTime_ = 0.0f;
  int completed_ = 0;
  bool started_ = false;        // Start was queued
  bool ended_ = false;          // End was queued
  TrackEntryPtr mixingFrom_;
};

class AnimationState {
 public:
  // `data` may be null (a skeleton that failed to load): every call is then a quiet no-op
  // returning null, since the load already reported the problem.
  explicit AnimationState(std::shared_ptr<const SkeletonData> data);

  // Replaces the track's current entry (cross-fading over the entry's mixDuration, which
  // starts at the skeleton's default mix and may be changed on the returned entry; the old
  // entry's End comes with the next update at the earliest) and drops what was queued after
  // it. Null, with an error line, for an unknown animation name.
  TrackEntryPtr SetAnimation(int track, std::string_view name, bool loop);
  // Queues an animation after the last entry of the track (or starts it when the track is
  // empty). delay > 0: seconds after the previous entry started; delay <= 0: when the previous
  // entry ends (its duration, or the end of its current loop), moved earlier by the mix
  // duration and by -delay.
  TrackEntryPtr AddAnimation(int track, std::string_view name, bool loop, float delay = 0.0f);
  // Fades the track back to the setup pose over mixDuration seconds, after which the track is
  // empty (End fires for the entries on it).
  TrackEntryPtr SetEmptyAnimation(int track, float mixDuration);
  TrackEntryPtr AddEmptyAnimation(int track, float mixDuration, float delay = 0.0f);
  void ClearTrack(int track);
  void ClearTracks();

  TrackEntryPtr GetCurrent(int track) const;
  int trackCount() const { return static_cast<int>(tracks_.size()); }

  // Advances every track by dt seconds (times the state's and each entry's time scale), then
  // delivers the events this caused.
  void Update(float dt);
  // Poses the skeleton: setup pose, then every track in order, then world transforms.
  void Apply(Skeleton& skeleton) const;

  const std::shared_ptr<const SkeletonData>& data() const { return data_; }

  float timeScale = 1.0f;       // speed of every track; 0 freezes the animation
  Signal<TrackEntry&> Start;
  Signal<TrackEntry&> Complete;
  Signal<TrackEntry&> End;

 private:
  enum class EventKind { Start, Complete, End };
  struct Track {
    TrackEntryPtr current;
    std::deque<TrackEntryPtr> queue;  // entries waiting to follow `current`
  };

  TrackEntryPtr NewEntry(int track, std::string_view name, bool loop, bool empty);
  Track* TrackAt(int track, bool create);
  void SetCurrent(Track& t, TrackEntryPtr entry);
  void EndEntry(const TrackEntryPtr& entry);
  void CountCompletions(const TrackEntryPtr& entry);
  float QueueStart(const Track& t, const TrackEntry& last, const TrackEntry& next, float delay) const;
  void Queue(EventKind kind, const TrackEntryPtr& entry);
  void Drain();

  std::shared_ptr<const SkeletonData> data_;
  std::vector<Track> tracks_;
  std::deque<std::pair<EventKind, TrackEntryPtr>> events_;
  bool draining_ = false;
};

}  // namespace vt
