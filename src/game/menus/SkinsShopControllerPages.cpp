// The shop's three pages: sizing the scrolled content, tracking the page under the view,
// and snapping to a page on release, on a swipe and on a tile press.
//
// The scroll view's horizontal normalized position is 0 for page 0, 0.5 for page 1 and
// 1 for page 2. The content is three pages wide plus the canvas width less one page, so
// every page can sit in the middle of the view.
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiImage.h"
#include "game/gameplay/Toolbox.h"
#include "game/menus/SkinsShopController.h"
#include "game/presentation/MyDebug.h"
#include "game/presentation/SoundManager.h"

void SkinsShopController::MeasureContent() {
  if (_measured) return;
  eng::RectTransform* canvas = _mainCanvasTr.Get();
  eng::UiLayoutElement* group = _groupLayoutElement.Get();
  eng::RectTransform* content = _contenTransform.Get();
  if (!canvas || !group || !content) {
    MyDebug::Log("Shop: No canvas, page or content to measure the pages by");
    return;
  }
  _canvasWidth = canvas->contentRect().width;  // the safe area the pages sit in
  _groupWidth = group->preferredWidth;
  _contentWidth = float(_numberOfGroups) * _groupWidth + (_canvasWidth - _groupWidth);
  eng::RectTransform* parent = content->parentRect();
  float stretched = (content->anchorMax().x - content->anchorMin().x) * (parent ? parent->size().x : 0);
  content->SetSizeDelta({_contentWidth - stretched, content->sizeDelta().y});
  _measured = true;
}

void SkinsShopController::MoveToGroupIndex(int containerIndex, bool quick) {
  if (containerIndex < 0 || containerIndex >= _numberOfGroups) {
    MyDebug::Log("Shop: No page " + std::to_string(containerIndex) + ", using the nearest");
    containerIndex = std::clamp(containerIndex, 0, _numberOfGroups - 1);
  }
  _moveAction.Kill();
  eng::UiScrollView* scroll = _scrollRect.Get();
  if (!scroll) return;
  // The scroll view's own inertia would drift the view off the page after the snap.
  scroll->StopMovement();
  _snapTarget = containerIndex;
  float target = float(containerIndex) * 0.5f;
  if (quick) {
    scroll->SetHorizontalNormalizedPosition(target);
    return;
  }
  eng::Ref<eng::UiScrollView> ref(scroll);
  _moveAction = eng::Tweens::Float(
                    [ref] {
                      eng::UiScrollView* s = ref.Get();
                      return s ? s->horizontalNormalizedPosition() : 0.0f;
                    },
                    [ref](float v) {
                      if (eng::UiScrollView* s = ref.Get()) s->SetHorizontalNormalizedPosition(v);
                    },
                    target, _timeToJustify)
                    .SetEase(_justifyEase)
                    .SetUpdate(true)  // menus scroll in real time, as the scroll view does
                    .SetTarget(this);
}

void SkinsShopController::Justify() { MoveToGroupIndex(_currentGroupIndex, false); }

void SkinsShopController::OnValueChanged(eng::Vec2 v) {
  float x = v.x;
  int page = x <= 0.25f ? 0 : (x < 0.75f ? 1 : 2);
  if (page == _currentGroupIndex) return;
  _currentGroupIndex = page;
  ShowPage(page);
  PlaySliderSound();
}

void SkinsShopController::PreviousPage() {
  const int from = snapping() ? _snapTarget : _currentGroupIndex;
  if (from > 0) MoveToGroupIndex(from - 1, false);
}

void SkinsShopController::NextPage() {
  const int from = snapping() ? _snapTarget : _currentGroupIndex;
  if (from < _numberOfGroups - 1) MoveToGroupIndex(from + 1, false);
}

void SkinsShopController::ShowPage(int page) {
  for (size_t i = 0; i < _pageDots.size(); ++i)
    if (eng::UiImage* dot = _pageDots[i].Get()) {
      const bool on = int(i) == page;
      dot->SetColor({1, 1, 1, on ? 1.0f : 0.35f});
      dot->transform().SetLocalScale(eng::Vec3::One() * (on ? 1.0f : 0.7f));
    }
  // No arrow where there is no page to go to.
  if (eng::GameObject* previous = _previousPageButton.Get()) previous->SetActive(page > 0);
  if (eng::GameObject* next = _nextPageButton.Get()) next->SetActive(page < _numberOfGroups - 1);
}

void SkinsShopController::OnDragInit() {
  _moveAction.Kill();
  _dragStartGroupIndex = _currentGroupIndex;
}

void SkinsShopController::OnDragStart() {}

// A slow release settles on the page under the view. A fast swipe turns one page from
// where the drag began, so a long swipe that already crossed into the next page does
// not turn a second one. A fast swipe outwards on the first or last page is left to the
// scroll view, whose edge brings it back.
void SkinsShopController::OnDragEnd() {
  eng::UiScrollView* scroll = _scrollRect.Get();
  if (!scroll) return;
  float speed = scroll->velocity().x;
  if (std::fabs(speed) <= _thresholdSpeed) {
    MoveToGroupIndex(_currentGroupIndex, false);
    return;
  }
  int last = _numberOfGroups - 1;
  if (speed < 0) {  // content moving left: the next page
    if (_currentGroupIndex >= last) return;
    MoveToGroupIndex(std::max(_currentGroupIndex, std::min(_dragStartGroupIndex + 1, last)), false);
  } else {
    if (_currentGroupIndex <= 0) return;
    MoveToGroupIndex(std::min(_currentGroupIndex, std::max(_dragStartGroupIndex - 1, 0)), false);
  }
}

void SkinsShopController::PlaySliderSound() {
  if (SoundManager* sound = sm()) sound->PlaySliderSound();
}
