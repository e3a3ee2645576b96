/*
 * Stores keyframes and events in time order and samples them at a given time. Each Add call passes
 * its time through CheckedTime, finds or creates the track for its path and property, and inserts
 * at the sorted position. Sampling relies on that order, since it finds keys by binary search;
 * code that fills a track's public lists directly must keep them sorted too.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace eng {
namespace {

// Index of the last key at or before t, or 0 when t is before the first.
template <class T>
size_t KeyAtOrBefore(const std::vector<Keyframe<T>>& keys, float t) {
  // upper_bound finds the first key after t, and the one before it is wanted: keys at 0, 1 and 2
  // with t = 1.5 give index 1.
  auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Keyframe<T>& k) { return v < k.time; });
  return it == keys.begin() ? 0 : size_t(it - keys.begin()) - 1;
}

template <class T>
T Interpolate(const std::vector<Keyframe<T>>& keys, float t, T fallback) {
  if (keys.empty()) return fallback;
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  // The two returns above leave t strictly between the first and last key, so keys[i + 1] exists.
  // Keys at 1 (value 0) and 3 (value 10) sampled at 1.5 give a quarter of the way, 2.5.
  size_t i = KeyAtOrBefore(keys, t);
  const Keyframe<T>& a = keys[i];
  const Keyframe<T>& b = keys[i + 1];
  float span = b.time - a.time;
  return span > 0 ? Lerp(a.value, b.value, (t - a.time) / span) : b.value;
}

template <class T>
void InsertKey(std::vector<Keyframe<T>>& keys, float time, T value) {
  // Finds the first key not earlier than time, which is either the key to overwrite or the place
  // to insert before.
  auto it = std::lower_bound(keys.begin(), keys.end(), time, [](const Keyframe<T>& k, float v) { return k.time < v; });
  if (it != keys.end() && it->time == time)
    it->value = std::move(value);
  else
    keys.insert(it, Keyframe<T>{time, std::move(value)});
}

// SampleSprite returns a reference, so its fallback has to outlive the call.
const std::string kNoSprite;

}  // namespace

Vec3 AnimationTrack::SampleVector(float t) const { return Interpolate(vectors, t, Vec3{}); }
Color AnimationTrack::SampleColor(float t) const { return Interpolate(colors, t, Color::White()); }
float AnimationTrack::SampleFloat(float t) const { return Interpolate(floats, t, 1.0f); }

const std::string& AnimationTrack::SampleSprite(float t) const {
  return sprites.empty() ? kNoSprite : sprites[KeyAtOrBefore(sprites, t)].value;
}

// A track without flag keys reads as active.
bool AnimationTrack::SampleFlag(float t) const { return flags.empty() || flags[KeyAtOrBefore(flags, t)].value; }

bool AnimationTrack::empty() const {
  return vectors.empty() && colors.empty() && floats.empty() && sprites.empty() && flags.empty();
}

AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : name_(std::move(name)), length_(length), loop_(loop) {
  // The negated comparison also catches NaN, which would pass a plain length_ < 0 test.
  if (!(length_ >= 0) || !std::isfinite(length_)) {
    Log::Warning("AnimationClip '" + name_ + "': length must be 0 or more; using 0");
    length_ = 0;
  }
}

float AnimationClip::CheckedTime(float time, std::string_view what) const {
  if (time >= 0 && time <= length_) return time;
  // NaN and infinities go to 0; finite times go to the nearer end, so 3 in a clip of length 2
  // becomes 2.
  float clamped = std::isfinite(time) ? Clamp(time, 0, length_) : 0;
  Log::Warning("AnimationClip '" + name_ + "': " + std::string(what) + " at " + std::to_string(time) +
               " is outside 0.." + std::to_string(length_) + "; clamped");
  return clamped;
}

// The returned reference points into tracks_ and is good only until another track is added, so
// callers use it at once.
AnimationTrack& AnimationClip::TrackFor(std::string_view path, AnimatedProperty property) {
  for (AnimationTrack& t : tracks_)
    if (t.path == path && t.property == property) return t;
  tracks_.push_back(AnimationTrack{std::string(path), property, {}, {}, {}, {}, {}});
  return tracks_.back();
}

void AnimationClip::AddSpriteKey(std::string_view path, float time, std::string sprite) {
  InsertKey(TrackFor(path, AnimatedProperty::Sprite).sprites, CheckedTime(time, "sprite key"), std::move(sprite));
}
void AnimationClip::AddPositionKey(std::string_view path, float time, Vec3 localPosition) {
  InsertKey(TrackFor(path, AnimatedProperty::LocalPosition).vectors, CheckedTime(time, "position key"), localPosition);
}
void AnimationClip::AddScaleKey(std::string_view path, float time, Vec3 localScale) {
  InsertKey(TrackFor(path, AnimatedProperty::LocalScale).vectors, CheckedTime(time, "scale key"), localScale);
}
void AnimationClip::AddColorKey(std::string_view path, float time, Color color) {
  InsertKey(TrackFor(path, AnimatedProperty::Color).colors, CheckedTime(time, "colour key"), color);
}
void AnimationClip::AddAlphaKey(std::string_view path, float time, float alpha) {
  InsertKey(TrackFor(path, AnimatedProperty::Alpha).floats, CheckedTime(time, "alpha key"), alpha);
}
void AnimationClip::AddActiveKey(std::string_view path, float time, bool active) {
  InsertKey(TrackFor(path, AnimatedProperty::Active).flags, CheckedTime(time, "active key"), active);
}

void AnimationClip::AddEvent(float time, std::string operation) {
  // The warning text needs the operation's name, so this must come before the string is moved into
  // the event.
  time = CheckedTime(time, "event '" + operation + "'");
  // upper_bound places a new event after those with an equal time, which keeps them in the order
  // they were added.
  auto it = std::upper_bound(events_.begin(), events_.end(), time,
                             [](float v, const AnimationEvent& e) { return v < e.time; });
  events_.insert(it, AnimationEvent{time, std::move(operation)});
}

}  // namespace eng
