#pragma once
// One pooled tween node. Game code never holds one: it holds a TweenHandle.
//
// A node is a function of its own time. A property tween maps (loop, position in the
// loop) to a value of its target; a shake does the same through a path of random
// waypoints; an interval has no value (a delayed call is an interval whose completion
// is the call); a sequence maps its time onto its children's (TweenPlayer does that).
//
// Values are four floats whatever the property (a float uses x, a Vec3 x/y/z, a colour
// all four), so every kind of property tweens through the same arithmetic. Start values
// are read when the node starts, after its delay, never at creation.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Easing.h"

namespace eng {

class Random;
struct Tween;

struct TweenValue {
  float x = 0, y = 0, z = 0, w = 0;
  static constexpr TweenValue Of(float v) { return {v, 0, 0, 0}; }
  static constexpr TweenValue Of(Vec3 v) { return {v.x, v.y, v.z, 0}; }
  static constexpr TweenValue Of(Color c) { return {c.r, c.g, c.b, c.a}; }
  constexpr Vec3 vec3() const { return {x, y, z}; }
  constexpr Color color() const { return {x, y, z, w}; }
  constexpr TweenValue operator+(TweenValue o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
  constexpr TweenValue operator-(TweenValue o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
  constexpr TweenValue operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
  constexpr bool operator==(const TweenValue&) const = default;
};

// Reads and writes one property of a live target (nullptr for a tween without one).
// Plain function pointers, so reaching a property costs no allocation.
using TweenGetter = TweenValue (*)(const Tween&, Object*);
using TweenSetter = void (*)(const Tween&, Object*, TweenValue);

enum class TweenKind : uint8_t { Property, Shake, Interval, Callback, Sequence };
enum class LoopType : uint8_t { Restart, Yoyo };

constexpr uint32_t kNoTween = UINT32_MAX;

struct Tween {
  // Pool bookkeeping.
  uint32_t generation = 0;
  bool inUse = false;
  bool killed = false;
  bool busy = false;               // its update or completion is on the stack
  bool completeRequested = false;  // Complete() arrived while busy
  uint32_t parent = kNoTween;      // the sequence that drives it

  // Settings.
  TweenKind kind = TweenKind::Property;
  HandleId target;
  std::string id;
  float duration = 0;
  float delay = 0;
  int loops = 1;  // -1: endless
  LoopType loopType = LoopType::Restart;
  Ease ease = kDefaultEase;
  float easeParameter = 0;
  float easePeriod = 0;
  std::function<float(float)> customEase;
  bool relative = false;  // endValue is an offset from the start value
  bool isFrom = false;    // runs from endValue to the start value
  bool hasFrom = false;   // fromValue is the start; nothing is read
  bool blendable = false;
  bool unscaled = false;
  std::function<void()> onComplete;  // a Callback node's call lives here too
  std::function<void()> onUpdate;

  // Property access.
  TweenGetter get = nullptr;  // nullptr: write-only (a value fed to a callback)
  TweenSetter set = nullptr;
  std::function<float()> getFloat;
  std::function<void(float)> setFloat;
  std::string materialProperty;
  TweenValue endValue;
  TweenValue fromValue;

  // Captured at start.
  TweenValue start;
  TweenValue end;
  TweenValue change;
  TweenValue applied;  // a blendable tween's share of the property so far

  // Shake.
  Vec3 shakeStrength;
  int vibrato = 10;
  float randomness = 90;
  bool fadeOut = true;
  std::vector<Vec3> shakePoints;

  // Sequence, and a child's place in its sequence.
  std::vector<uint32_t> children;
  double at = 0;          // where this child's span begins in its parent
  double lastInsert = 0;  // where the last Append/Join/Insert went (Join reuses it)

  // Playhead.
  double delayElapsed = 0;
  int loop = 0;
  double pos = 0;  // in [0, duration] within the current loop
  bool started = false;
  bool startedNow = false;  // started in this frame's start pass; moves by what its delay left
  bool complete = false;
  bool freshLoop = true;  // the loop has not been swept yet, so time 0 still counts

  // Length of all its loops (a child's loops are finite).
  double span() const { return double(duration) * (loops < 0 ? 1 : loops); }
  bool IsEndless() const { return loops < 0; }
  // Back to defaults, keeping the capacity of its strings and vectors.
  void Reset();
};

// Reads start values and builds a shake's path; called once, when the node starts.
void CaptureStart(Tween& t, Object* target, Random& random);
// Writes the value of a property or shake node at (loop, pos) to its target.
void ApplyAt(Tween& t, Object* target, int loop, double pos);
// The eased progress of a node at (loop, pos): yoyo loops run backwards.
float EasedProgress(const Tween& t, int loop, double pos);

}  // namespace eng
