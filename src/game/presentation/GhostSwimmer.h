#pragma once
// The ghost: a faint copy of an earlier run's character swimming the path it swam, step
// for step beside the run being played, behind the player's character. Where that run
// was bitten a ring marks the place a moment and the copy fades out.
//
// Rules:
// - Presentation only: no collider, no tag, no random draw, no sound, no trace line; it
//   reads the run's step from the recorder and moves nothing but its own sprites, so a
//   run with a ghost is the same run as without one. Its object is in the field whether
//   ghosts are on or not.
// - Which ghost is replay::GhostFileFor's choice for the run's day. It is asked of the
//   engine's GhostSource (the session side makes it off this thread) when the menus show,
//   for the run expected next, and again at the run's start for the run it is; a ghost
//   not ready then joins at the run's current step once it is.
// - Off with the settings panel's GHOSTS switch (the player's prefs) or the setting
//   kSettingKey = 0; a session without a GhostSource races no ghost.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/replay/GhostPath.h"

namespace eng {
class GameObject;
class SpriteRenderer;
}  // namespace eng

class GhostSwimmer : public eng::Component {
 public:
  static constexpr std::string_view kSettingKey = "ghosts.race";
  static constexpr int kTrails = 2;

  // ---- scene configuration
  eng::Ref<eng::SpriteRenderer> _body;
  eng::Ref<eng::SpriteRenderer> _glow;            // a soft light behind the body: a ghost, not a rival
  eng::Ref<eng::SpriteRenderer> _trail[kTrails];  // fainter copies where it was a few steps before
  eng::Ref<eng::SpriteRenderer> _mark;            // the ring where it was bitten
  eng::Ref<eng::GameObject> _player;              // the run's character: the ghost fades over it
  std::vector<std::string> _charSprites;          // each roster entry's swimming look
  eng::Color tint{0.84f, 0.94f, 1.0f, 0.45f};  // a little washed into the water's blue
  float trailAlpha[kTrails] = {0.2f, 0.09f};
  int trailLag[kTrails] = {5, 10};  // steps behind
  float trailShrink = 0.06f;        // each copy that much smaller than the one before
  float scale = 0.92f;
  float glowShare = 0.7f;  // of the body's alpha
  float overPlayerAlpha = 0.35f;  // of its alpha, while it overlaps the player's character
  float overPlayerDistance = 1.1f;
  float fadeTime = 0.35f;
  float biteSwell = 0.08f;  // it swells by this much as it fades at its bite
  float markGrowTime = 0.25f;
  float markHoldTime = 0.45f;
  float markFadeTime = 0.45f;
  eng::Color markColor{1.0f, 0.55f, 0.5f, 0.85f};

  // The next run is a daily run of this day ("" the endless mode): its ghost is made now.
  void ExpectDay(std::string day);

  enum class Phase { Idle, Waiting, Swimming, Bitten, Fading };
  Phase phase() const { return _phase; }
  // The ghost being raced; null before one joined the run.
  const replay::GhostPath* path() const { return _path.get(); }

  void LateUpdate() override;

 private:
  bool On() const;
  replay::GhostSource* Source() const;
  std::optional<std::filesystem::path> FileFor(const std::string& day) const;
  void PrepareForMenus();
  void RunStarted();
  void Swim(int64_t step);
  void Animate(float dt);
  void Pose(eng::SpriteRenderer* s, const replay::GhostPoint& at, float size, float alpha);
  void SetAlpha(eng::SpriteRenderer* s, float alpha);
  void HideAll();

  Phase _phase = Phase::Idle;
  bool _menusPrepared = false;
  bool _inRun = false;
  std::optional<std::string> _expectedDay;
  std::string _menusMode;  // the daily mode's day the menus last saw ("" endless)
  std::filesystem::path _file;
  std::shared_ptr<const replay::GhostPath> _path;
  float _t = 0;  // into the bite's mark or the fade
  float _fadeFrom = 0;
};
