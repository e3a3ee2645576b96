/*
 * LateUpdate drives everything by comparing the recorder's inRun with the last frame's value.
 * Outside a run it asks the ghost source, once per expected day or mode, to prepare a path; when a
 * run begins, RunStarted picks that run's file and waits for it. The phases go from Idle through
 * Waiting to Swimming, then to Bitten at the ghost's bite or to Fading when the run ends first,
 * and back to Idle. Swimming is placed by the run's step, while the two endings run on deltaTime.
 */
#include "game/presentation/GhostSwimmer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/render/SpriteRenderer.h"
#include "game/gameplay/Toolbox.h"
#include "game/replay/RunRecorder.h"
#include "game/state/DailyChallenge.h"
#include "game/state/StatePersister.h"
#include "services/Platform.h"

namespace {

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

// The setting can only switch ghosts off: absent or true, it leaves the choice to the player's
// preference. Without a Toolbox or its persister the answer is no.
bool GhostSwimmer::On() const {
  const eng::Settings& settings = eng::Settings::Current();
  if (settings.IsDefined(kSettingKey) && !settings.GetBool(kSettingKey)) return false;
  Toolbox* tb = Toolbox::Instance();
  StatePersister* sp = tb ? tb->statePersister.Get() : nullptr;
  return sp && sp->GhostsEnabled();
}

replay::GhostSource* GhostSwimmer::Source() const {
  return gameObject().engine().State<replay::GhostSourceSlot>().source.get();
}

std::optional<std::filesystem::path> GhostSwimmer::FileFor(const std::string& day) const {
  const svc::Platform* platform = svc::Platform::CurrentOrNull();
  if (!platform || platform->dataDir.empty()) return std::nullopt;
  return replay::GhostFileFor(platform->dataDir, day);
}

// Clearing the flag makes the next LateUpdate outside a run prepare again, even if the menus had
// already prepared another day.
void GhostSwimmer::ExpectDay(std::string day) {
  _expectedDay = std::move(day);
  _menusPrepared = false;
}

// The flag is set before the early returns, so with no source, ghosts off or no file this is not
// tried again every frame.
void GhostSwimmer::PrepareForMenus() {
  _menusPrepared = true;
  replay::GhostSource* source = Source();
  if (!source || !On()) return;
  // The run expected next: the day asked for, else the daily mode's day, else the endless mode's.
  std::string day;
  // An expected day of "" is a real request for the endless mode, which is why it is an optional
  // and not tested for emptiness.
  if (_expectedDay)
    day = *_expectedDay;
  else if (const DailyChallenge& daily = gameObject().engine().System<DailyChallenge>(); daily.on())
    day = daily.day();
  if (std::optional<std::filesystem::path> file = FileFor(day)) source->Prepare(*file);
}

// Clears the previous run's ghost before any early return, so a run without a ghost never shows
// the old one.
void GhostSwimmer::RunStarted() {
  _path.reset();
  _file.clear();
  HideAll();
  _phase = Phase::Idle;
  replay::GhostSource* source = Source();
  if (!source || !On()) return;
  const replay::Replay* run = gameObject().engine().System<replay::RunRecorder>().current();
  const std::string day = run ? run->day : std::string();
  std::optional<std::filesystem::path> file = FileFor(day);
  if (!file) {
    eng::Log::Info(day.empty() ? "ghost: no best run to race yet" : "ghost: no run of " + day + " to race yet");
    return;
  }
  _file = *file;
  source->Prepare(_file);  // nothing new when the menus made it from the same file
  _phase = Phase::Waiting;
}

void GhostSwimmer::LateUpdate() {
  replay::RunRecorder& recorder = gameObject().engine().System<replay::RunRecorder>();
  const bool inRun = recorder.inRun();
  // Only the change into a run starts a ghost. It also drops the menus' expectation, so they
  // prepare afresh once this run is over.
  if (inRun && !_inRun) {
    _menusPrepared = false;
    _expectedDay.reset();
    RunStarted();
  }
  _inRun = inRun;
  // DAILY or ENDLESS pressed in the menus: the next run is of the other kind.
  if (const DailyChallenge& daily = gameObject().engine().System<DailyChallenge>();
      !inRun && (daily.on() ? daily.day() : std::string()) != _menusMode) {
    _menusMode = daily.on() ? daily.day() : std::string();
    _expectedDay.reset();
    _menusPrepared = false;
  }
  if (!inRun && !_menusPrepared) PrepareForMenus();
  const float dt = gameObject().engine().time().deltaTime;

  // This and the next check are separate, not else branches, so a path found ready is swum in the
  // same frame. A run that has ended is tested before Ready, so a late path never starts swimming
  // in the menus.
  if (_phase == Phase::Waiting) {
    replay::GhostSource* source = Source();
    const replay::GhostSource::Look look = source ? source->Find(_file) : replay::GhostSource::Look{};
    if (!source || look.state == replay::GhostSource::State::Failed || !inRun) {
      _phase = Phase::Idle;
    } else if (look.state == replay::GhostSource::State::Ready) {
      _path = look.path;
      if (eng::SpriteRenderer* body = _body.Get()) {
        // A negative index or one past the roster falls back to the first look.
        const size_t i = size_t(std::max(0, _path->charIndex));
        if (!_charSprites.empty()) body->sprite = _charSprites[i < _charSprites.size() ? i : 0];
        for (const eng::Ref<eng::SpriteRenderer>& trail : _trail)
          if (eng::SpriteRenderer* t = trail.Get()) t->sprite = body->sprite;
      }
      eng::Log::Info("ghost: racing " + _file.filename().string() + " (" + std::to_string(_path->score) +
                     ", bitten at step " + std::to_string(_path->biteStep) + ")");
      _phase = Phase::Swimming;
    }
  }
  if (_phase == Phase::Swimming) {
    if (inRun) {
      Swim(recorder.nextStep() - 1);
    } else {
      // The player's run is over before the ghost's: it leaves with the field.
      _phase = Phase::Fading;
      _t = 0;
      _fadeFrom = _body ? _body->color().a : 0;
      for (const eng::Ref<eng::SpriteRenderer>& trail : _trail)
        if (eng::SpriteRenderer* t = trail.Get()) t->SetEnabled(false);
    }
  }
  if (_phase == Phase::Bitten || _phase == Phase::Fading) Animate(dt);
}

// Alpha also decides whether the sprite is drawn: zero disables it and anything above enables it
// again, which is how sprites switched off by HideAll come back.
void GhostSwimmer::SetAlpha(eng::SpriteRenderer* s, float alpha) {
  if (!s) return;
  eng::Color c = s->color();
  c.a = Clamp01(alpha);
  s->SetColor(c);
  s->SetEnabled(c.a > 0);
}

void GhostSwimmer::Pose(eng::SpriteRenderer* s, const replay::GhostPoint& at, float size, float alpha) {
  if (!s) return;
  s->transform().SetLocalPosition({at.x, at.y, 0});
  s->transform().SetLocalScale(eng::Vec3::One() * size);
  // The tint restores the colour, and its own alpha is replaced straight after by the one passed
  // in.
  s->SetColor(tint);
  SetAlpha(s, alpha);
}

void GhostSwimmer::Swim(int64_t step) {
  const replay::GhostPath& path = *_path;
  // Also met by a ghost that joins after its bite: it goes straight to the mark. LateUpdate calls
  // Animate later in the same frame.
  if (step >= int64_t(path.biteStep)) {
    _phase = Phase::Bitten;
    _t = 0;
    _fadeFrom = _body ? _body->color().a : tint.a;
    for (const eng::Ref<eng::SpriteRenderer>& trail : _trail)
      if (eng::SpriteRenderer* t = trail.Get()) t->SetEnabled(false);
    if (eng::SpriteRenderer* mark = _mark.Get()) mark->transform().SetLocalPosition({path.bite.x, path.bite.y, 0});
    return;
  }
  const replay::GhostPoint& at = path.At(step);
  // Over the player's character it all but steps aside, so the two are never confused.
  float alpha = tint.a;
  if (eng::GameObject* player = _player.Get()) {
    const float d = std::fabs(player->transform().localPosition().y - at.y);
    // The factor runs from overPlayerAlpha at no distance up to 1 at overPlayerDistance, so there
    // is no jump at the edge. Half way, at 0.55, it is 0.675 and the alpha 0.45 becomes about
    // 0.30.
    if (d < overPlayerDistance) alpha *= overPlayerAlpha + (1 - overPlayerAlpha) * (d / overPlayerDistance);
  }
  Pose(_body.Get(), at, scale, alpha);
  Pose(_glow.Get(), at, 1, alpha * glowShare);
  // Dividing by tint.a makes trailAlpha the copy's actual alpha when the body is at full tint,
  // dimming with it near the player: 0.2 becomes 0.07 at a factor of 0.35. At step 3 a copy
  // lagging 5 steps has no place yet and stays hidden.
  for (int i = 0; i < kTrails; ++i)
    Pose(_trail[i].Get(), path.At(step - trailLag[i]), scale * (1 - trailShrink * float(i + 1)),
         step >= trailLag[i] ? alpha * trailAlpha[i] / tint.a : 0);
}

// The body fades over fadeTime in both endings, but a bite lasts until its mark is done: 0.25 +
// 0.45 + 0.45 = 1.15 seconds against 0.35 for a plain fade.
void GhostSwimmer::Animate(float dt) {
  _t += dt;
  const float left = 1 - Clamp01(_t / fadeTime);
  SetAlpha(_body.Get(), _fadeFrom * left);
  SetAlpha(_glow.Get(), _fadeFrom * left * glowShare);
  if (eng::SpriteRenderer* body = _body.Get(); body && _phase == Phase::Bitten)
    body->transform().SetLocalScale(eng::Vec3::One() * scale * (1 + biteSwell * (1 - left)));
  float total = fadeTime;
  if (_phase == Phase::Bitten) {
    total = markGrowTime + markHoldTime + markFadeTime;
    if (eng::SpriteRenderer* mark = _mark.Get()) {
      const float grow = Clamp01(_t / markGrowTime);
      // Growth starts quickly and slows down: half way through, eased is 0.75 and the mark stands
      // at 0.85 of its size.
      const float eased = 1 - (1 - grow) * (1 - grow);
      const float fade = Clamp01((_t - markGrowTime - markHoldTime) / markFadeTime);
      // Up to its own size, never past it: the art is made at that size once.
      mark->transform().SetLocalScale(eng::Vec3::One() * (0.4f + 0.6f * eased));
      mark->SetColor(markColor);
      SetAlpha(mark, markColor.a * (1 - fade));
    }
  }
  if (_t >= total) {
    HideAll();
    _phase = Phase::Idle;
  }
}

void GhostSwimmer::HideAll() {
  if (eng::SpriteRenderer* body = _body.Get()) body->SetEnabled(false);
  if (eng::SpriteRenderer* glow = _glow.Get()) glow->SetEnabled(false);
  for (const eng::Ref<eng::SpriteRenderer>& trail : _trail)
    if (eng::SpriteRenderer* t = trail.Get()) t->SetEnabled(false);
  if (eng::SpriteRenderer* mark = _mark.Get()) mark->SetEnabled(false);
}
