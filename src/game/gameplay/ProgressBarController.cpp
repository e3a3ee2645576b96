#include "game/gameplay/ProgressBarController.h"

#include <cmath>
#include <string>

#include "engine/ui/RectTransform.h"

namespace {

// Where a point is now; a UI point first catches up with its canvas (a resized screen).
eng::Vec3 PointOf(eng::GameObject& obj) {
  if (auto* rt = obj.GetComponent<eng::RectTransform>()) rt->Refresh();
  return obj.transform().position();
}

}  // namespace

void ProgressBarController::Awake() {
  eng::GameObject* start = _startPoint.Get();
  eng::GameObject* end = _endPoint.Get();
  if (start && end) _centerProgressVector = PointOf(*end) - PointOf(*start);
}

void ProgressBarController::InitWithLevelNumber(int levelNumber) {
  if (eng::UiText* prev = _prevLevelNumber.Get()) prev->SetText(std::to_string(levelNumber + 1));
  if (eng::UiText* next = _nextLevelNumber.Get()) next->SetText(std::to_string(levelNumber + 2));
}

void ProgressBarController::SetProgress(float progress) {
  progress = std::isnan(progress) ? 0 : eng::Clamp01(progress);
  if (eng::UiImage* bar = _frontProgressBar.Get()) bar->SetFillAmount(progress);
  eng::GameObject* marker = _centerCircle.Get();
  eng::GameObject* start = _startPoint.Get();
  eng::GameObject* end = _endPoint.Get();
  if (!marker || !start) return;
  // Measured again each time, so a screen resized since creation keeps the marker on the bar.
  eng::Vec3 from = PointOf(*start);
  if (end) _centerProgressVector = PointOf(*end) - from;
  marker->transform().SetPosition(from + _centerProgressVector * progress);
}
