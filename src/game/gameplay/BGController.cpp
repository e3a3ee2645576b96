/*
 * Colours the water sprite's material and scrolls it vertically. Every colour change ends in
 * TintTo, which sets or tweens one material property; ApplyPair uses it for the three colours that
 * make up a pair. The current pair is remembered apart from what the material shows, so the hidden
 * look can be laid over it and taken off again. The operations registered in Awake offer the same
 * hide, unhide and scroll calls by name.
 */
#include "game/gameplay/BGController.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/gameplay/Toolbox.h"
#include "game/state/StatePersister.h"

void BGController::Awake() {
  RegisterOperation("ChangeColorToHideed", [this] { ChangeColorToHideed(); });
  RegisterOperation("ChangeColorToUnHideed", [this] { ChangeColorToUnHideed(); });
  RegisterOperation("StartUpdateYSpeed", [this] { StartUpdateYSpeed(); });
  RegisterOperation("StopUpdateYSpeed", [this] { StopUpdateYSpeed(); });
  WaterMaterial();
}

void BGController::Start() {
  // The start pair is also stored as the current one, so an unhide before the first ChangeColor
  // has colours to return to.
  if (_colorChosen) return;
  _backColor = _startBackColor;
  _waveColor = _startWaveColor;
  ApplyPair(_startBackColor, _startWaveColor, 0);
}

void BGController::Update() {
  if (!_updatePosition) return;
  if (eng::Material* m = WaterMaterial()) m->SetFloat(kYOffset, transform().position().y * _yChangeFactor);
}

eng::Material* BGController::WaterMaterial() {
  if (!_waterMaterial) {
    if (eng::SpriteRenderer* spr = _waterSprite.Get()) _waterMaterial = &spr->material();
  }
  return _waterMaterial;
}

int BGController::ChangeColor(bool instant) {
  _colorChosen = true;
  StatePersister* sp = nullptr;
  if (Toolbox* tb = Toolbox::Instance()) sp = tb->statePersister.Get();

  int index = 0;
  eng::Color back = kFallbackBackColor, wave = kFallbackWaveColor;
  if (!sp) {
    eng::Log::Warning("BG: no persistent state to read the palette from; using the built-in pair");
  } else {
    size_t n = std::min(sp->waterColors.size(), sp->waveColors.size());
    if (sp->waterColors.size() != sp->waveColors.size())
      eng::Log::Warning("BG: waterColors has " + std::to_string(sp->waterColors.size()) + " entries, waveColors " +
                        std::to_string(sp->waveColors.size()) + "; using the first " + std::to_string(n));
    if (n == 0) {
      eng::Log::Warning("BG: the water palette is empty; using the built-in pair");
    } else {
      index = gameObject().engine().random().Range(0, int(n));
      // The draw stays, so the generator goes on exactly as without a splash.
      if (sp->shownWaterIndex >= 0 && sp->shownWaterIndex < int(n)) index = sp->shownWaterIndex;
      // A requested index serves one call and is cleared even when out of range: with 5 and 3
      // colours n is 3, so a request for 4 is dropped and the random index stands.
      sp->shownWaterIndex = -1;
      back = sp->waterColors[size_t(index)];
      wave = sp->waveColors[size_t(index)];
    }
  }
  // Stored before anything is applied, so the choice is kept even if there is no sprite to colour
  // yet.
  _backColor = back;
  _waveColor = wave;
  ApplyPair(back, wave, instant ? 0 : _timeToChange);
  return index;
}

void BGController::ChangeColorToHideed() {
  eng::Material* m = WaterMaterial();
  if (!m) return;
  // A second call must not save the half-darkened mask as the one to restore.
  if (!_hidden) _oldMaskRadColor = m->GetColor(kMaskRadColor);
  _hidden = true;
  // Hiding and unhiding each take half the change time: 0.5 with the default of 1.
  float duration = _timeToChange * 0.5f;
  // The hidden pair goes only to the material; _backColor and _waveColor stay as they are for the
  // way back.
  ApplyPair(_hidedBackColor, _hidedWaveColor, duration);
  eng::Color black = eng::Color::Black();
  black.a = m->GetColor(kMaskRadColor).a;
  TintTo(kMaskRadColor, black, duration);
}

void BGController::ChangeColorToUnHideed() {
  eng::Material* m = WaterMaterial();
  if (!m) return;
  float duration = _timeToChange * 0.5f;
  ApplyPair(_backColor, _waveColor, duration);
  // Nothing was saved while the look was not hidden.
  if (_hidden) TintTo(kMaskRadColor, _oldMaskRadColor, duration);
  _hidden = false;
}

void BGController::StartUpdateYSpeed() { _updatePosition = true; }

void BGController::StopUpdateYSpeed() {
  _updatePosition = false;
  // Without this reset the water would stay shifted by the last offset Update wrote.
  if (eng::Material* m = WaterMaterial()) m->SetFloat(kYOffset, 0);
}

void BGController::ApplyPair(eng::Color back, eng::Color wave, float duration) {
  eng::Material* m = WaterMaterial();
  if (!m) {
    eng::Log::Warning("BG: the pool has no sprite to colour");
    return;
  }
  eng::Color mask = wave;
  // The alpha comes from the material, so only the mask's rgb moves towards the wave colour.
  mask.a = m->GetColor(kMaskLiniarColor).a;
  TintTo(kWhiteColor, back, duration);
  TintTo(kBlackColor, wave, duration);
  TintTo(kMaskLiniarColor, mask, duration);
}

void BGController::TintTo(std::string_view property, eng::Color to, float duration) {
  eng::SpriteRenderer* spr = _waterSprite.Get();
  if (!spr) return;
  // One tween per property: a new change replaces the one still running.
  std::string id = "BG" + std::string(property) + "#" + std::to_string(InstanceId());
  // Killed before the immediate set as well, since a tween still running would overwrite the new
  // colour.
  eng::Tweens::Kill(id);
  if (duration <= 0) {
    spr->material().SetColor(property, to);
    return;
  }
  eng::Tweens::TintMaterial(spr, std::string(property), to, duration).SetId(std::move(id));
}
