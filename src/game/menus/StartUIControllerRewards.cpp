// Coin payouts and how they show: the total is stored first, then labels count up to it
// and coins (or a won character) fly to their buttons.
#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "engine/core/Saturating.h"
#include "engine/core/Engine.h"
#include "engine/tween/Tweens.h"
#include "game/menus/StartUIController.h"
#include "game/presentation/MyDebug.h"
#include "game/presentation/SoundManager.h"
#include "game/state/StatePersister.h"

namespace {

constexpr int kFlyingCoins = 10;
constexpr float kBurstSpread = 50;  // menu canvas units, per coin
constexpr float kBurstTime = 0.5f;
constexpr float kFlightTime = 1.0f;
// Coin i starts its flight i * 0.1 s late, so the first of the ten lands at 1.0 s and the last at
// 1.9 s.
constexpr float kFlightStagger = 0.1f;

float Clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }

}  // namespace

// ---- payouts ------------------------------------------------------------------

int StartUIController::AddCoinsAndSave(int ammount) {
  StatePersister* s = sp();
  if (!s) return 0;
  // Returned so that callers can count their labels up from it; by then the stored total is
  // already the new one.
  int old = s->TotalCoins();
  if (ammount < 0) {
    MyDebug::Log("UI: Ignoring a negative coin reward of " + std::to_string(ammount));
    ammount = 0;
  }
  // Stops at the int limit rather than overflowing when a reward meets a nearly full total.
  int total = eng::SaturatingAdd(old, ammount);
  s->SetTotalCoins(total);
  s->SaveSettings();
  return old;
}

void StartUIController::GetCoinsFromVideo(int ammount) {
  StatePersister* s = sp();
  if (!s) return;
  int old = AddCoinsAndSave(ammount);
  MyDebug::Log("UI: Got coins");
  // The 1 s delay matches kFlightTime, so the labels begin to count as the first coin lands.
  // AddCoinsAndSave must come first, because TotalCoins is read here as the end value.
  StartRoutine(TextLabelUpdate(allCoinsText, old, s->TotalCoins(), 1, false));
  StartRoutine(TextLabelUpdate(_coinsNumberBtnCopy, old, s->TotalCoins(), 1, false));
  if (eng::GameObject* from = watchVideoBtnTR.Get()) MakeFlyingCoins(from->transform().position());
  UpdateSkinsNotif();
}

void StartUIController::GetCoinsFromGift(int ammount, bool fromCenter) {
  StatePersister* s = sp();
  if (!s) return;
  int old = AddCoinsAndSave(ammount);
  StartRoutine(TextLabelUpdate(allCoinsText, old, s->TotalCoins(), 1, false));
  eng::GameObject* from = fromCenter ? _screenCenter.Get() : _giftButtonReadyNode.Get();
  if (from) MakeFlyingCoins(from->transform().position());
}

void StartUIController::SpendCoins(int ammount) {
  StatePersister* s = sp();
  if (!s) return;
  // Takes nothing from the total: the caller must have stored the reduced one already, and the old
  // amount is rebuilt for show. With 150 stored and 100 spent, the label runs from 250 down to
  // 150.
  StartRoutine(TextLabelUpdate(allCoinsText, eng::SaturatingAdd(s->TotalCoins(), ammount), s->TotalCoins(), 0, false));
}

// Display only: the total it counts to is already stored.
eng::Routine StartUIController::TextLabelUpdate(eng::Ref<eng::UiText> label, int from, int to, float delay,
                                                bool withSound) {
  if (delay > 0) co_await eng::seconds(delay);
  float t = 0;
  while (true) {
    // Looked up again each frame, because the label may be destroyed between two frames; the
    // routine then ends.
    eng::UiText* text = label.Get();
    if (!text) co_return;
    t += gameObject().engine().time().deltaTime;
    float p = Clamp01(t);
    // Smoothstep, slow at both ends: at t = 0.25 it is 0.15625, so a count from 100 to 200 shows
    // 115.
    float smooth = 3 * p * p - 2 * p * p * p;
    float value = float(to) * smooth + float(from) * (1 - smooth);
    // The last step prints the integer itself, since a float cannot hold every large total
    // exactly.
    std::string shown = std::to_string(t >= 1 ? to : int(value));
    if (shown != text->text()) {
      text->SetText(shown);
      if (withSound)
        if (SoundManager* sound = sm()) sound->PlayCoinSound(1);
    }
    if (t >= 1) co_return;
    co_await eng::next_frame();
  }
}

// ---- flying rewards -----------------------------------------------------------

void StartUIController::MakeFlyingCoins(eng::Vec3 position) {
  eng::GameObject* counter = allCoinsImg.Get();
  if (!counter || !_coinsIconPrefab) {
    MyDebug::Log("UI: No coin counter or coin template for flying coins");
    return;
  }
  eng::Engine& engine = gameObject().engine();
  // Above the panels, so no dim overlay covers the flight; while the coins panel is open
  // they land on its balance.
  eng::GameObject* layer = _flyLayer.Get();
  eng::Transform& parent = layer ? layer->transform() : counter->transform();
  eng::GameObject* panel = _coinsPanelNode.Get();
  eng::GameObject* centre = panel && panel->activeInHierarchy() && _coinsPanelBalanceIcon.Get()
                                ? _coinsPanelBalanceIcon.Get()
                                : _coinsUiCenter.Get();
  // The tween writes local positions, so both ends are converted into the space of the parent
  // chosen above.
  eng::Vec3 start = parent.InverseTransformPoint(position);
  eng::Vec3 target = parent.InverseTransformPoint(centre ? centre->transform().position() : parent.position());
  eng::Vec3 burst{};
  for (int i = 0; i < kFlyingCoins; ++i) {
    eng::GameObject* coin = engine.Instantiate(_coinsIconPrefab, start, &parent);
    if (!coin) return;
    coin->transform().SetLocalScale(eng::Vec3::One());
    // The offset adds up from coin to coin, so the swarm wanders outwards: each axis stays within
    // 50 for the first coin and within 500 for the tenth.
    burst.x += engine.random().Range(-kBurstSpread, kBurstSpread);
    burst.y += engine.random().Range(-kBurstSpread, kBurstSpread);
    // One curve for both moves: the burst (sine-out) under the flight to the counter
    // (sine-in, staggered), so the coin lands exactly on the counter.
    float delay = kFlightStagger * float(i);
    eng::Ref<eng::GameObject> ref(coin);
    eng::Vec3 offset = burst;
    // The panel's balance icon pulses when the coins fly to it; otherwise the counter image
    // pulses, even though the flight aims at _coinsUiCenter.
    eng::Ref<eng::GameObject> counterRef(centre && centre != _coinsUiCenter.Get() ? centre : counter);
    float pitch = 1.0f + 0.2f * float(i);
    // Value and duration are equal and the ease is linear, so t is plain seconds. For coin 3 the
    // burst runs from 0 to 0.5 s and the flight from 0.3 to 1.3 s, overlapping.
    eng::Tweens::Value(0, delay + kFlightTime, delay + kFlightTime,
                       [ref, start, target, offset, delay](float t) {
                         eng::GameObject* c = ref.Get();
                         if (!c) return;
                         float b = eng::EvaluateEase(eng::Ease::OutSine, Clamp01(t / kBurstTime));
                         float f = eng::EvaluateEase(eng::Ease::InSine, Clamp01((t - delay) / kFlightTime));
                         eng::Vec3 base = start + offset * b;
                         c->transform().SetLocalPosition(base + (target - base) * f);
                       })
        .SetEase(eng::Ease::Linear)
        .SetTarget(coin)
        .OnComplete([this, ref, counterRef, pitch] {
          if (eng::GameObject* c = ref.Get()) eng::Destroy(c);
          if (eng::GameObject* img = counterRef.Get()) PulseAfterLanding(img);
          if (SoundManager* sound = sm()) sound->PlayCoinSound(pitch);
        });
  }
}

void StartUIController::PulseAfterLanding(eng::GameObject* target) {
  eng::Transform& t = target->transform();
  // Coins land 0.1 s apart but a pulse takes 0.2 s, so the previous one is killed first; the scale
  // is then set outright, so pulses do not build up.
  eng::Tweens::Kill(t);
  t.SetLocalScale(eng::Vec3::One() * 1.1f);
  eng::Tweens::Scale(t, 1.0f, 0.2f);
}

void StartUIController::MakeFlyingChar(eng::Vec3 position, int charIndex) {
  StatePersister* s = sp();
  if (!s || !s->IsRosterIndex(charIndex) || !_flyingCharPrefab) {
    MyDebug::Log("UI: No flying character for index " + std::to_string(charIndex));
    return;
  }
  eng::GameObject* flyer = gameObject().engine().Instantiate(_flyingCharPrefab, {}, &transform());
  if (!flyer) return;
  eng::Transform& t = flyer->transform();
  t.SetPosition(position);
  t.SetLocalScale(eng::Vec3::One());
  if (auto* image = flyer->GetComponentInChildren<eng::UiImage>(true))
    image->overrideSprite = s->chars[size_t(charIndex)].bigShopSprite;
  // A relative hop that blends with other moves; the shrink and the flight to the button both wait
  // out its 0.5 s.
  eng::Tweens::MoveLocal(t, {0, 200, 0}, 0.5f).SetRelative().SetBlendable().SetEase(eng::Ease::OutCubic);
  eng::Tweens::Scale(t, 0.3f, 0.9f).SetDelay(0.5f);
  eng::GameObject* button = skinBtnTr.Get();
  // Without a button the flight ends where the flyer first appeared, and the flyer is still
  // destroyed on completion.
  eng::Vec3 target = button ? button->transform().position() : position;
  eng::Ref<eng::GameObject> ref(flyer);
  eng::Ref<eng::GameObject> buttonRef(button);
  eng::Tweens::Move(t, target, 1.0f).SetDelay(0.5f).SetEase(eng::Ease::InSine).OnComplete([this, ref, buttonRef] {
    if (eng::GameObject* f = ref.Get()) eng::Destroy(f);
    if (eng::GameObject* b = buttonRef.Get()) PulseAfterLanding(b);
    if (SoundManager* sound = sm()) sound->PlayBounceSound();
  });
}
