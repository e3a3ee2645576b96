/*
 * Runs an endless horizontal row of elements that can be dragged or flicked and settles with one
 * in the centre. Pointer events set the state: a drag moves the row directly, and its end either
 * starts a spin, which Update slows down frame by frame, or centres the nearest element. All
 * motion goes through MoveObjects, which rescales the elements and reports a new nearest one.
 * _objects keeps the character order, while _objectsPositionList holds the same elements from left
 * to right and is rotated as they wrap.
 */
#include "game/menus/ScrollControllerNew.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "game/gameplay/Toolbox.h"
#include "game/presentation/MyDebug.h"
#include "game/presentation/SoundManager.h"
#include "game/state/StatePersister.h"

namespace {

// A fast flick moves at most this share of the screen width per frame.
constexpr float kMaxSpinShareOfScreen = 0.04f;

}  // namespace

float ScrollControllerNew::XOf(const eng::Ref<eng::RectTransform>& element) {
  eng::RectTransform* rt = element.Get();
  return rt ? rt->anchoredPosition().x : 0;
}

void ScrollControllerNew::SetXOf(const eng::Ref<eng::RectTransform>& element, float x) {
  if (eng::RectTransform* rt = element.Get()) rt->SetAnchoredPosition({x, rt->anchoredPosition().y});
}

float ScrollControllerNew::PositionOf(int objectIndex) const {
  if (objectIndex < 0 || objectIndex >= int(_objects.size())) return 0;
  return XOf(_objects[size_t(objectIndex)]);
}

void ScrollControllerNew::Awake() {
  if (Toolbox* tb = Toolbox::Instance()) {
    _sm = tb->soundManager;
    _sp = tb->statePersister;
  }
  eng::RectTransform* first = _objects.empty() ? nullptr : _objects[0].Get();
  // The first element's width stands for all of them, so wrapping expects elements of equal width.
  _elementWidth = first ? first->size().x : 0;
  eng::RectTransform* own = gameObject().GetComponent<eng::RectTransform>();
  eng::Canvas* canvas = own ? own->canvas() : nullptr;
  _selfWidth = canvas ? canvas->safeSize().x : 0;
  float n = float(_objects.size());
  // Seven elements 200 wide with a spacing of 50 give 1400 + 300 = 1700. The max keeps an empty
  // row at 0 instead of minus one spacing.
  _allObjectsWidth = _elementWidth * n + _spacing * std::max(n - 1, 0.0f);
  RegisterOperation("StabilizeOnNearest", [this] { StabilizeOnNearest(); });
}

void ScrollControllerNew::Start() {
  // _objects must be laid out from left to right in the scene, because wrapping takes the front as
  // leftmost and the back as rightmost.
  _objectsPositionList = _objects;
  // For a panel 1000 wide and a row of 1700 with elements 200 wide, the borders are -200 and 1600.
  _leftBorder = _selfWidth / 2 - (_allObjectsWidth - _selfWidth);
  _rightBorder = _allObjectsWidth - _elementWidth / 2;
  // The same test as _leftBorder > _elementWidth / 2: the wrapping point then lies inside the
  // panel.
  if (_allObjectsWidth < 1.5f * _selfWidth - _elementWidth / 2)
    MyDebug::Log("SCN: The row is too short for the panel; elements may jump while wrapping");
  // Screen pixels per canvas unit, so the row follows the finger one to one whatever
  // the screen's shape.
  eng::RectTransform* own = gameObject().GetComponent<eng::RectTransform>();
  eng::Canvas* canvas = own ? own->canvas() : nullptr;
  _dragFactor = canvas ? canvas->scaleFactor() : 1;
  if (_dragFactor <= 0) _dragFactor = 1;
  std::ostringstream factor;
  factor << _dragFactor;
  MyDebug::Log("SCN: drag factor = " + factor.str());

  int current = _sp ? _sp->CurrentCharIndex() : 0;
  if (current < 0 || current >= int(_objects.size())) {
    MyDebug::Log("SCN: No element for character " + std::to_string(current) + ", centring the first");
    current = 0;
  }
  MoveToObject(current);
  _currentShopCharIndex = current;
}

void ScrollControllerNew::Update() {
  if (_scrollState != ScrollState::Drugging && _scrollState != ScrollState::Spinnig) return;
  // Drag events only move the row; wrapping is done here, once per frame, before the next spin
  // step.
  CheckAndTransferElementOnMove();
  if (_scrollState == ScrollState::Spinnig) Spin();
}

// ---- pointer events -------------------------------------------------------------

void ScrollControllerNew::OnBeginDrag(const eng::PointerEventData&) {
  // Touching a spinning row catches it. While MoveToObject is centring, the state is Stabilizing
  // and no drag can begin.
  if (_scrollState == ScrollState::Spinnig || _scrollState == ScrollState::Nothing) _scrollState = ScrollState::Drugging;
}

void ScrollControllerNew::OnDrag(const eng::PointerEventData& data) {
  if (_scrollState != ScrollState::Drugging) return;
  // The step is kept in screen pixels for OnEndDrug, while the row moves in canvas units: at a
  // factor of 2, 30 pixels move it by 15.
  _lastDragStep = data.delta.x;
  _lastDragFrame = gameObject().engine().time().frameCount;
  MoveObjects(data.delta.x / _dragFactor);
}

void ScrollControllerNew::OnEndDrug(const eng::PointerEventData&) {
  if (_scrollState != ScrollState::Drugging) return;
  _scrollState = ScrollState::Nothing;
  // A finger that stopped before lifting has no speed left, however it moved before.
  bool recent = gameObject().engine().time().frameCount - _lastDragFrame <= 1;
  float d = recent ? _lastDragStep : 0;
  if (std::fabs(d) <= _speedToStartSpin) {
    MoveToObject(GetNearestToCenterCharIndex());
    return;
  }
  // On a screen 1000 pixels wide the cap is 40, so a step of -90 becomes -40; copysign keeps the
  // direction.
  float cap = kMaxSpinShareOfScreen * float(gameObject().engine().screen().width);
  if (std::fabs(d) > cap) d = std::copysign(cap, d);
  _spiningSpeed = d;
  _scrollState = ScrollState::Spinnig;
}

// ---- motion ---------------------------------------------------------------------

void ScrollControllerNew::MoveObjects(float offset) {
  for (const eng::Ref<eng::RectTransform>& element : _objects) SetXOf(element, XOf(element) + offset);
  ScaleElements();
  int nearest = GetNearestToCenterCharIndex();
  // Sound and event come only when the nearest element changes, once per move even if the row
  // jumped past several.
  if (nearest == _currentShopCharIndex) return;
  if (SoundManager* sound = _sm.Get()) sound->PlaySliderSound();
  // Updated before the event, so a listener that moves the row again is compared with the new
  // index.
  _currentShopCharIndex = nearest;
  onElementChangedInScroll.Invoke(nearest);
}

// The step is applied in canvas units as it is: the spin is a feel, not a finger.
void ScrollControllerNew::Spin() {
  MoveObjects(_spiningSpeed);
  // Speed shrinks by a constant ratio: with a factor of 0.9, 40 goes to 36 and then 32.4. The
  // factor must stay below 1, or the spin never reaches the stopping speed.
  _spiningSpeed *= _decelerationFactor;
  if (std::fabs(_spiningSpeed) < _speedToStopSpin) {
    _scrollState = ScrollState::Nothing;
    MoveToObject(GetNearestToCenterCharIndex());
  }
}

void ScrollControllerNew::MoveToObject(int objectIndex, bool /*afterStabilization*/) {
  if (objectIndex < 0 || objectIndex >= int(_objects.size())) {
    MyDebug::Log("SCN: No element " + std::to_string(objectIndex) + " to centre");
    return;
  }
  // The move is a single jump, not an animation. The state only covers this call, keeping pointer
  // handlers out while listeners run from MoveObjects.
  _scrollState = ScrollState::Stabilizing;
  MoveObjects(_selfWidth / 2 - XOf(_objects[size_t(objectIndex)]));
  // Needed here because Update does not wrap in the Nothing state that follows.
  CheckAndTransferElementOnMove();
  _scrollState = ScrollState::Nothing;
}

void ScrollControllerNew::StabilizeOnNearest() { MoveToObject(GetNearestToCenterCharIndex()); }

void ScrollControllerNew::CheckAndTransferElementOnMove() {
  auto& row = _objectsPositionList;
  if (row.empty()) return;
  float pitch = _elementWidth + _spacing;
  // The pass limit allows one full turn at most, so the loop ends even when a wrapped element
  // lands beyond the border again.
  for (size_t pass = 0; pass < row.size() && XOf(row.front()) < _leftBorder; ++pass) {
    SetXOf(row.front(), XOf(row.back()) + pitch);
    // Keeps the list in left-to-right order. With a pitch of 250 and the back at 1290, the old
    // front lands at 1540 and becomes the new back.
    std::rotate(row.begin(), row.begin() + 1, row.end());
  }
  for (size_t pass = 0; pass < row.size() && XOf(row.back()) > _rightBorder; ++pass) {
    SetXOf(row.back(), XOf(row.front()) - pitch);
    // Rotating through reverse iterators moves the last element to the front, the mirror of the
    // step above.
    std::rotate(row.rbegin(), row.rbegin() + 1, row.rend());
  }
}

void ScrollControllerNew::ScaleElements() {
  float centre = _selfWidth / 2;
  float reach = _selfWidth * _procentWidthToStartScale;
  for (const eng::Ref<eng::RectTransform>& element : _objects) {
    eng::RectTransform* rt = element.Get();
    if (!rt) continue;
    float d = std::fabs(centre - rt->anchoredPosition().x);
    // Falls evenly from _centerObjectScale at the centre to 1 at the reach: with a reach of 500
    // and a centre scale of 1.5, a distance of 250 gives 1.25. A reach of 0 never divides, since
    // no distance is below it.
    float s = d < reach ? 1 + (1 - d / reach) * (_centerObjectScale - 1) : 1;
    rt->transform().SetLocalScale({s, s, 1});
  }
}

// Returns an index into _objects, which wrapping does not reorder, so it serves as the character
// index. On a tie the lower index wins; an empty row gives 0.
int ScrollControllerNew::GetNearestToCenterCharIndex() const {
  float centre = _selfWidth / 2;
  int best = 0;
  float bestDistance = 0;
  for (size_t i = 0; i < _objects.size(); ++i) {
    float d = std::fabs(centre - XOf(_objects[i]));
    if (i == 0 || d < bestDistance) {
      best = int(i);
      bestDistance = d;
    }
  }
  return best;
}
