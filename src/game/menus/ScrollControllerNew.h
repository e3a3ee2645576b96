#pragma once
// An endless horizontal carousel: a row of equally wide elements dragged sideways.
//
// Rules:
// - Positions are the elements' anchored x in canvas units, anchored to the panel's left
//   edge; the panel is as wide as the root canvas and its centre is at width / 2.
// - Elements leaving past one border are moved to the other end of the row, so the row
//   never ends.
// - A release whose last drag step is above _speedToStartSpin pixels spins on, the step
//   shrinking by _decelerationFactor every frame (per frame, not per second); whenever
//   the row comes to rest it jumps so the element nearest the centre is centred.
// - The element at the centre is drawn up to _centerObjectScale times larger.
// - A new nearest element plays the slider sound and raises onElementChangedInScroll.
// No tweens and no allocation per frame: plain arithmetic on the element transforms.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventHandlers.h"

class SoundManager;
class StatePersister;

enum class ScrollState { Drugging = 0, Spinnig = 1, Stabilizing = 2, Nothing = 3 };

class ScrollControllerNew : public eng::Component, public eng::UiDragHandler {
 public:
  eng::Event<int> onElementChangedInScroll;  // index into _objects

  // ---- scene configuration
  float _speedToStartSpin = 5;  // screen pixels per drag step
  float _speedToStopSpin = 1;
  float _decelerationFactor = 0.95f;
  float _spacing = 16;
  float _centerObjectScale = 2;
  float _procentWidthToStartScale = 0.25f;
  std::vector<eng::Ref<eng::RectTransform>> _objects;  // roster order, left to right

  // ---- pointer events
  void OnBeginDrag(const eng::PointerEventData& data) override;
  void OnDrag(const eng::PointerEventData& data) override;
  void OnEndDrag(const eng::PointerEventData& data) override { OnEndDrug(data); }
  void OnEndDrug(const eng::PointerEventData& data);

  // Centres that element at once; afterStabilization changes nothing.
  void MoveToObject(int objectIndex, bool afterStabilization = false);
  void StabilizeOnNearest();
  int GetNearestToCenterCharIndex() const;

  // State views for tests.
  ScrollState scrollState() const { return _scrollState; }
  int currentShopCharIndex() const { return _currentShopCharIndex; }
  float spiningSpeed() const { return _spiningSpeed; }
  float dragFactor() const { return _dragFactor; }
  float PositionOf(int objectIndex) const;

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void MoveObjects(float offset);
  void Spin();
  void CheckAndTransferElementOnMove();
  void ScaleElements();
  static float XOf(const eng::Ref<eng::RectTransform>& element);
  static void SetXOf(const eng::Ref<eng::RectTransform>& element, float x);

  int _currentShopCharIndex = 0;
  eng::Ref<SoundManager> _sm;
  eng::Ref<StatePersister> _sp;
  float _elementWidth = 0;
  float _selfWidth = 0;
  float _allObjectsWidth = 0;
  float _spiningSpeed = 0;
  ScrollState _scrollState = ScrollState::Nothing;
  std::vector<eng::Ref<eng::RectTransform>> _objectsPositionList;
  float _leftBorder = 0;
  float _rightBorder = 0;
  float _dragFactor = 1;
  float _lastDragStep = 0;
  int64_t _lastDragFrame = -2;
};
