#pragma once
// The pool's two-colour water: a random palette pair at scene start and after every run,
// a hidden look and back, and a vertical scroll offset.
//
// The palette is StatePersister's waterColors/waveColors (pair i = entry i of both),
// read at every call. An empty palette falls back to a built-in pair; arrays of
// different lengths use the shorter one. Both are logged.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {
class Material;
class SpriteRenderer;
}  // namespace eng

class BGController : public eng::Component {
 public:
  static constexpr std::string_view kWhiteColor = "_WhiteColor";         // background water
  static constexpr std::string_view kBlackColor = "_BlackColor";         // waves
  static constexpr std::string_view kMaskLiniarColor = "_MaskLiniarColor";  // rgb follows the waves
  static constexpr std::string_view kMaskRadColor = "_MaskRadColor";
  static constexpr std::string_view kYOffset = "_YOffset";
  static constexpr std::string_view kMaskRadAspect = "_MaskRadAspect";
  static constexpr eng::Color kFallbackBackColor = eng::Color::Hex(0x2EA8D8);
  static constexpr eng::Color kFallbackWaveColor = eng::Color::Hex(0x7FD6F2);

  eng::Ref<eng::SpriteRenderer> _waterSprite;
  float _timeToChange = 1;
  eng::Color _startBackColor = kFallbackBackColor;
  eng::Color _startWaveColor = kFallbackWaveColor;
  float _yChangeFactor = 0;
  eng::Color _hidedBackColor = eng::Color::Hex(0x0B2233);
  eng::Color _hidedWaveColor = eng::Color::Hex(0x16384D);
  bool _updatePosition = false;

  // Picks a random pair of the palette, applies it (at once or over the change time)
  // and returns its index (0 with an empty palette).
  int ChangeColor(bool instant);
  void ChangeColorToHideed();
  void ChangeColorToUnHideed();
  void StartUpdateYSpeed();
  void StopUpdateYSpeed();

  eng::Color backColor() const { return _backColor; }
  eng::Color waveColor() const { return _waveColor; }
  bool hidden() const { return _hidden; }

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  eng::Material* WaterMaterial();
  // Tweens (or sets, for a duration of 0) the three water colours; the linear mask
  // keeps its alpha.
  void ApplyPair(eng::Color back, eng::Color wave, float duration);
  void TintTo(std::string_view property, eng::Color to, float duration);

  eng::Material* _waterMaterial = nullptr;
  eng::Color _backColor = kFallbackBackColor;
  eng::Color _waveColor = kFallbackWaveColor;
  eng::Color _oldMaskRadColor = eng::Color::White();
  bool _hidden = false;
  bool _colorChosen = false;  // a ChangeColor before Start wins over the start colours
};
