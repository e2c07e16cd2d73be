/*
 * Advances and poses the animations of one skeleton. The Set, Add and Clear calls change a track's
 * current entry and queue, while Update moves the clocks, ends finished fades and promotes queued
 * entries. These changes only queue events, which Drain delivers once the tracks are consistent
 * again. Apply reads the state without changing it, so a frame calls Update first and Apply after
 * it. Entries are shared because a track, a fade, the event queue and the caller can hold the same
 * one.
 */
#include "platform/anim/animation_state.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"

namespace vt {

namespace {

// TrackAt grows the track list up to the requested index, so this bound also limits how much one
// call can allocate.
constexpr int kMaxTracks = 32;
// Completions fired in one update at most, so a huge step over a tiny loop cannot flood.
constexpr int kMaxCompletionsPerUpdate = 64;

// Writes one entry's keyed channels over `bones` / `slots` (which hold the pose below it).
void ApplyEntry(const TrackEntry& entry, const SkeletonData& data, std::vector<BonePose>& bones,
                std::vector<SlotState>& slots) {
  const AnimationData* anim = entry.animation();
  // An empty entry writes nothing and so shows the pose below it, which is what a fade to an empty
  // animation blends towards.
  if (anim == nullptr) return;
  float t = entry.animationTime();
  for (const BoneTimeline& tl : anim->bones) {
    const BoneData& setup = data.bones()[static_cast<size_t>(tl.bone)];
    BonePose& p = bones[static_cast<size_t>(tl.bone)];
    // Keys are relative to the setup pose, not to the lower track: setup x 10 with key 3 gives 13,
    // whatever a lower track wrote. Channels without keys keep the lower track's value.
    if (!tl.translate.empty()) p.position = setup.position + SampleKeys(tl.translate, t);
    if (!tl.rotate.empty()) p.rotation = setup.rotation + SampleKeys(tl.rotate, t);
    if (!tl.scale.empty()) {
      Vec2 s = SampleKeys(tl.scale, t);
      p.scale = {setup.scale.x * s.x, setup.scale.y * s.y};
    }
  }
  for (const SlotTimeline& tl : anim->slots) {
    SlotState& s = slots[static_cast<size_t>(tl.slot)];
    if (!tl.color.empty()) s.color = SampleKeys(tl.color, t);
    if (!tl.sprite.empty()) s.sprite = SampleKeys(tl.sprite, t);
  }
}

float LerpDegrees(float a, float b, float t) {
  // From 350 to 10 the raw difference is -340, which becomes +20; halfway is then 360 and not 180.
  float diff = std::remainder(b - a, 360.0f);  // shortest way, in [-180, 180]
  return a + diff * t;
}

}  // namespace

float TrackEntry::animationTime() const {
  float d = duration();
  if (d <= 0.0f) return 0.0f;
  // With a duration of 2 and a track time of 5, a looping entry samples at 1 and a non-looping one
  // holds at 2.
  if (loop) return std::fmod(trackTime_, d);
  return std::min(trackTime_, d);
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}

// Callers create the entry before touching the track, so a bad track number or unknown name
// returns null and leaves what is playing undisturbed.
TrackEntryPtr AnimationState::NewEntry(int track, std::string_view name, bool loop, bool empty) {
  if (data_ == nullptr) return nullptr;
  if (track < 0 || track >= kMaxTracks) {
    Log::Error("skeleton '" + data_->name() + "': track " + std::to_string(track) + " is out of range 0.." +
               std::to_string(kMaxTracks - 1));
    return nullptr;
  }
  auto entry = std::make_shared<TrackEntry>();
  entry->trackIndex = track;
  entry->loop = loop;
  entry->mixDuration = data_->defaultMix();
  if (empty) {
    entry->animationName = std::string(kEmptyAnimationName);
    return entry;
  }
  entry->animation_ = data_->FindAnimation(name);
  if (entry->animation_ == nullptr) {
    Log::Error("skeleton '" + data_->name() + "': no animation named '" + std::string(name) + "'");
    return nullptr;
  }
  entry->animationName = std::string(name);
  return entry;
}

AnimationState::Track* AnimationState::TrackAt(int track, bool create) {
  if (track < 0) return nullptr;
  auto index = static_cast<size_t>(track);
  if (index >= tracks_.size()) {
    if (!create) return nullptr;
    // Resizing may move the tracks, so a Track pointer or reference must not be kept across a call
    // that can create one.
    tracks_.resize(index + 1);
  }
  return &tracks_[index];
}

void AnimationState::Queue(EventKind kind, const TrackEntryPtr& entry) { events_.emplace_back(kind, entry); }

void AnimationState::EndEntry(const TrackEntryPtr& entry) {
  // The ended_ flag keeps End to one per entry, even when an entry is reached both directly and
  // through a fade.
  if (entry == nullptr || entry->ended_) return;
  entry->ended_ = true;
  if (entry->mixingFrom_ != nullptr) {
    EndEntry(entry->mixingFrom_);
    entry->mixingFrom_.reset();
  }
  Queue(EventKind::End, entry);
}

void AnimationState::SetCurrent(Track& t, TrackEntryPtr entry) {
  TrackEntryPtr old = std::move(t.current);
  if (old != nullptr) {
    // Only one level of cross-fade is kept: what the old entry was fading from stops now.
    if (old->mixingFrom_ != nullptr) {
      EndEntry(old->mixingFrom_);
      old->mixingFrom_.reset();
    }
    // Kept even without a mix, so a mixDuration set on the returned entry still fades; it
    // ends in the next update once its mix time is over.
    if (old->delay <= 0.0f) {
      entry->mixingFrom_ = old;
    } else {
      EndEntry(old);  // it never started to show
    }
  }
  entry->mixTime_ = 0.0f;
  t.current = entry;
  if (!entry->started_) {
    entry->started_ = true;
    Queue(EventKind::Start, entry);
  }
}

TrackEntryPtr AnimationState::SetAnimation(int track, std::string_view name, bool loop) {
  TrackEntryPtr entry = NewEntry(track, name, loop, false);
  if (entry == nullptr) return nullptr;
  Track& t = *TrackAt(track, true);
  t.queue.clear();  // never started: no events for them
  SetCurrent(t, entry);
  Drain();
  return entry;
}

TrackEntryPtr AnimationState::SetEmptyAnimation(int track, float mixDuration) {
  TrackEntryPtr entry = NewEntry(track, {}, false, true);
  if (entry == nullptr) return nullptr;
  entry->mixDuration = std::max(0.0f, mixDuration);
  Track& t = *TrackAt(track, true);
  t.queue.clear();
  SetCurrent(t, entry);
  Drain();
  return entry;
}

// Gives the start time on the previous entry's clock. For a duration of 2, a mix of 0.2 and delay
// 0, a non-looping entry is followed at 1.8. A current loop at time 5 ends its round at 6, so the
// next starts at 5.8. A loop still waiting in the queue counts as one round.
float AnimationState::QueueStart(const Track& t, const TrackEntry& last, const TrackEntry& next, float delay) const {
  if (delay > 0.0f) return delay;
  float d = last.duration();
  float end = d;
  if (last.loop && d > 0.0f && t.current.get() == &last) {
    end = d * (1.0f + std::floor(last.trackTime_ / d));  // the end of the loop it is in
  } else if (!last.loop) {
    end = std::max(d, t.current.get() == &last ? last.trackTime_ : 0.0f);
  }
  return std::max(0.0f, end + delay - next.mixDuration);
}

TrackEntryPtr AnimationState::AddAnimation(int track, std::string_view name, bool loop, float delay) {
  TrackEntryPtr entry = NewEntry(track, name, loop, false);
  if (entry == nullptr) return nullptr;
  Track& t = *TrackAt(track, true);
  if (t.current == nullptr) {
    // With no previous entry to overlap, a negative delay becomes 0; a positive one is counted
    // down by Update.
    entry->delay = std::max(0.0f, delay);
    SetCurrent(t, entry);
  } else {
    const TrackEntry& last = t.queue.empty() ? *t.current : *t.queue.back();
    entry->delay = QueueStart(t, last, *entry, delay);
    t.queue.push_back(entry);
  }
  Drain();
  return entry;
}

TrackEntryPtr AnimationState::AddEmptyAnimation(int track, float mixDuration, float delay) {
  TrackEntryPtr entry = NewEntry(track, {}, false, true);
  if (entry == nullptr) return nullptr;
  entry->mixDuration = std::max(0.0f, mixDuration);
  Track& t = *TrackAt(track, true);
  if (t.current == nullptr) {
    entry->delay = std::max(0.0f, delay);
    SetCurrent(t, entry);
  } else {
    const TrackEntry& last = t.queue.empty() ? *t.current : *t.queue.back();
    entry->delay = QueueStart(t, last, *entry, delay);
    t.queue.push_back(entry);
  }
  Drain();
  return entry;
}

void AnimationState::ClearTrack(int track) {
  Track* t = TrackAt(track, false);
  if (t == nullptr) return;
  t->queue.clear();
  // Ends the current entry and the one it fades from; queued entries never started and are dropped
  // without events.
  EndEntry(t->current);
  t->current.reset();
  Drain();
}

void AnimationState::ClearTracks() {
  for (Track& t : tracks_) {
    t.queue.clear();
    EndEntry(t.current);
    t.current.reset();
  }
  Drain();
}

TrackEntryPtr AnimationState::GetCurrent(int track) const {
  if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return nullptr;
  return tracks_[static_cast<size_t>(track)].current;
}

void AnimationState::CountCompletions(const TrackEntryPtr& entry) {
  float d = entry->duration();
  int target;
  if (entry->loop && d > 0.0f) {
    target = static_cast<int>(std::floor(entry->trackTime_ / d));
  } else {
    // An entry of zero length, such as an empty one, completes once on its first counted update.
    target = entry->trackTime_ >= d ? 1 : 0;
  }
  int fired = 0;
  while (entry->completed_ < target) {
    // The count advances even past the event cap, so the surplus completions are dropped, not
    // delivered in later updates.
    ++entry->completed_;
    if (fired++ < kMaxCompletionsPerUpdate) Queue(EventKind::Complete, entry);
  }
}

void AnimationState::Update(float dt) {
  if (data_ == nullptr) return;
  dt = std::max(0.0f, dt) * timeScale;
  for (Track& t : tracks_) {
    // This copy keeps the entry alive while the track's current is replaced or reset below.
    TrackEntryPtr entry = t.current;
    if (entry == nullptr) continue;
    float step = dt * entry->timeScale;
    if (entry->delay > 0.0f) {  // started on an empty track with a delay
      entry->delay -= step;
      if (entry->delay > 0.0f) continue;
      // Only the time left after the delay is played: delay 0.1 with step 0.25 leaves 0.15.
      step = -entry->delay;
      entry->delay = 0.0f;
    }
    if (TrackEntryPtr from = entry->mixingFrom_) {
      // The outgoing entry keeps moving at its own speed during the fade, but its completions are
      // no longer counted.
      from->trackTime_ += dt * from->timeScale;
      entry->mixTime_ += step;
      if (entry->mixTime_ >= entry->mixDuration) {
        entry->mixingFrom_.reset();
        EndEntry(from);
      }
    }
    entry->trackTime_ += step;
    CountCompletions(entry);

    if (!t.queue.empty()) {
      TrackEntryPtr next = t.queue.front();
      if (entry->trackTime_ >= next->delay) {
        t.queue.pop_front();
        // The overshoot goes to the next entry so no time is lost: track time 2.05 against a start
        // of 1.8 carries 0.25. It is stored after SetCurrent, which resets the mix time.
        float carry = entry->trackTime_ - next->delay;
        next->delay = 0.0f;
        SetCurrent(t, next);
        next->trackTime_ = carry;
        next->mixTime_ = carry;
        if (next->mixingFrom_ != nullptr && next->mixTime_ >= next->mixDuration) {
          EndEntry(next->mixingFrom_);
          next->mixingFrom_.reset();
        }
        CountCompletions(next);
      }
    } else if (entry->isEmptyAnimation() && entry->mixingFrom_ == nullptr && entry->trackTime_ >= entry->mixDuration) {
      // The fade back to the setup pose is over: the track is free again.
      t.current.reset();
      EndEntry(entry);
    }
  }
  // Handlers may add tracks and so resize tracks_, which would break the loop above if events were
  // delivered inside it.
  Drain();
}

void AnimationState::Apply(Skeleton& skeleton) const {
  skeleton.SetToSetupPose();
  // Timelines address bones and slots by index, so a skeleton built from other data gets just its
  // setup pose.
  if (data_ == nullptr || skeleton.dataPtr() != data_) {
    skeleton.UpdateWorldTransforms();
    return;
  }
  const SkeletonData& data = *data_;
  std::vector<BonePose>& bones = skeleton.bonePoses();
  std::vector<SlotState>& slots = skeleton.slotStates();
  for (const Track& t : tracks_) {
    const TrackEntry* entry = t.current.get();
    if (entry == nullptr || entry->delay > 0.0f) continue;
    const TrackEntry* from = entry->mixingFrom_.get();
    if (from == nullptr || entry->mixDuration <= 0.0f) {
      ApplyEntry(*entry, data, bones, slots);
      continue;
    }
    // Cross-fade: pose each side over the pose below this track, then blend the two.
    std::vector<BonePose> fromBones = bones;
    std::vector<SlotState> fromSlots = slots;
    ApplyEntry(*from, data, fromBones, fromSlots);
    ApplyEntry(*entry, data, bones, slots);
    float a = Clamp01(entry->mixTime_ / entry->mixDuration);
    for (size_t i = 0; i < bones.size(); ++i) {
      bones[i].position = Vec2::Lerp(fromBones[i].position, bones[i].position, a);
      bones[i].rotation = LerpDegrees(fromBones[i].rotation, bones[i].rotation, a);
      bones[i].scale = Vec2::Lerp(fromBones[i].scale, bones[i].scale, a);
    }
    for (size_t i = 0; i < slots.size(); ++i) {
      slots[i].color = Color::Lerp(fromSlots[i].color, slots[i].color, a);
      // Sprites cannot be blended, so the old one stays until the fade is half over.
      if (a < 0.5f) slots[i].sprite = fromSlots[i].sprite;
    }
  }
  skeleton.UpdateWorldTransforms();
}

void AnimationState::Drain() {
  if (draining_) return;  // a handler changed the state: its events join the running drain
  draining_ = true;
  while (!events_.empty()) {
    // The event is moved out and popped before its handler runs, so the handler can queue more,
    // and the entry outlives being cleared from its track.
    auto [kind, entry] = std::move(events_.front());
    events_.pop_front();
    switch (kind) {
      case EventKind::Start: Start.Invoke(*entry); break;
      case EventKind::Complete: Complete.Invoke(*entry); break;
      case EventKind::End: End.Invoke(*entry); break;
    }
  }
  draining_ = false;
}

}  // namespace vt
