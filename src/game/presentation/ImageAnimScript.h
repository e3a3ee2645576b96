#pragma once
// A flipbook: shows frames 1..n-1 for animSpeed each, then rests on frame 0 for
// animDelay, round and round, on a world sprite or on a UI image of its own object.
// Deactivating the object stops it; one flip routine runs at a time.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UiImage.h"

class ImageAnimScript : public eng::Component {
 public:
  enum class Type { Sprite = 0, Image = 1 };
  static constexpr const char* kFlipRoutine = "Flip";

  Type type = Type::Sprite;
  float animSpeed = 0.02f;
  float animDelay = 1.0f;
  std::vector<std::string> animSprites;
  bool autoPlay = true;
  bool randomSpr = true;

  void PlayAnim();
  void SetSpr();

  int spriteIndex() const { return _spriteIndex; }
  int spritesCount() const { return _spritesCount; }

  void Awake() override;
  void OnEnable() override;
  void Start() override;

 private:
  eng::Routine Flip();

  eng::Ref<eng::SpriteRenderer> mainSpr;
  eng::Ref<eng::UiImage> mainImg;
  int _spritesCount = 0;
  int _spriteIndex = 0;
  bool _started = false;
  bool _loggedNoFrames = false;
};
