#pragma once
// Progress between two numbered levels: a filled bar, a marker travelling from a start
// point to an end point, and the numbers of the current and the next level.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

class ProgressBarController : public eng::Component {
 public:
  eng::Ref<eng::GameObject> _centerCircle;
  eng::Ref<eng::GameObject> _startPoint;
  eng::Ref<eng::GameObject> _endPoint;
  eng::Ref<eng::UiImage> _frontProgressBar;
  eng::Ref<eng::UiText> _prevLevelNumber;
  eng::Ref<eng::UiText> _nextLevelNumber;

  // Levels count from 0; the labels show them from 1.
  void InitWithLevelNumber(int levelNumber);
  // Clamped to [0, 1].
  void SetProgress(float progress);

  void Awake() override;

 private:
  eng::Vec3 _centerProgressVector;
};
