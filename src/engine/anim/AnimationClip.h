#pragma once
// A clip is data: keyframed tracks on objects below the animated one, and named events.
//
// Rules:
//  - A track targets a child path relative to the animated object ("" is the object
//    itself, "a/b" walks down) and one property. Keys are kept sorted by time; a second
//    key at the same time replaces the first.
//  - Position, scale, colour and alpha interpolate linearly between keys; sprite and
//    active step (the last key at or before the time wins). Before the first key the
//    first value holds, after the last key the last one.
//  - Alpha touches only the alpha of the renderer's colour.
//  - Times outside [0, length] are clamped, with a log line.
//  - Events call the animated object's named operations (GameObject::SendMessage).
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

enum class AnimatedProperty { Sprite, LocalPosition, LocalScale, Color, Alpha, Active };

template <class T>
struct Keyframe {
  float time;
  T value;
};

struct AnimationTrack {
  std::string path;
  AnimatedProperty property;
  // Only the list of the property's kind is used.
  std::vector<Keyframe<Vec3>> vectors;   // LocalPosition, LocalScale
  std::vector<Keyframe<Color>> colors;   // Color
  std::vector<Keyframe<float>> floats;   // Alpha
  std::vector<Keyframe<std::string>> sprites;
  std::vector<Keyframe<bool>> flags;     // Active

  Vec3 SampleVector(float t) const;
  Color SampleColor(float t) const;
  float SampleFloat(float t) const;
  const std::string& SampleSprite(float t) const;
  bool SampleFlag(float t) const;
  bool empty() const;
};

struct AnimationEvent {
  float time;
  std::string operation;
};

class AnimationClip {
 public:
  AnimationClip(std::string name, float length, bool loop = false);

  const std::string& name() const { return name_; }
  float length() const { return length_; }
  bool loop() const { return loop_; }

  void AddSpriteKey(std::string_view path, float time, std::string sprite);
  void AddPositionKey(std::string_view path, float time, Vec3 localPosition);
  void AddScaleKey(std::string_view path, float time, Vec3 localScale);
  void AddColorKey(std::string_view path, float time, Color color);
  void AddAlphaKey(std::string_view path, float time, float alpha);
  void AddActiveKey(std::string_view path, float time, bool active);
  // Events at the same time fire in the order they were added.
  void AddEvent(float time, std::string operation);

  const std::vector<AnimationTrack>& tracks() const { return tracks_; }
  const std::vector<AnimationEvent>& events() const { return events_; }

 private:
  AnimationTrack& TrackFor(std::string_view path, AnimatedProperty property);
  float CheckedTime(float time, std::string_view what) const;

  std::string name_;
  float length_;
  bool loop_;
  std::vector<AnimationTrack> tracks_;
  std::vector<AnimationEvent> events_;  // sorted by time
};

}  // namespace eng
