#pragma once
// The character shop: every character on a tile over three scrolled pages, the big
// picture and name of the inspected one, and the one action that fits it (buy, watch a
// video towards it, select it, or a marker saying why none applies).
//
// Rules it keeps:
// - Tiles are filled once, on the first opening: the random character first, then the
//   roster from index 0 to the one before the random character, page 0, 1, then 2.
// - Coins are spent only on a ForCoins character not yet owned, and only when the total
//   covers the price; the new total is saved before anything shows it. Short of coins,
//   the coins panel opens instead.
// - Only owned characters can be selected; the selected one plays the next run.
// - A chest character won and not yet looked at carries a badge until its tile is
//   pressed or the shop closes; the affordable badges show on the opening that follows
//   the characters button's affordable badge, once per install.
// - The view always ends on a page: a release snaps to the page under it, a fast swipe
//   to the page next to the one the drag began on.
// Implementation: SkinsShopController.cpp (opening and closing), SkinsShopControllerTiles.cpp
// (tiles, badges and the big picture), SkinsShopControllerActions.cpp (the action buttons:
// buying, videos, selecting), SkinsShopControllerPages.cpp (pages and snapping).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/tween/Easing.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiLayoutElement.h"
#include "engine/ui/UiScrollView.h"
#include "engine/ui/UiText.h"
#include "game/state/CharInfo.h"

class ShopUnit;
class SoundManager;
class StartUIController;
class StatePersister;

class CelebrationBurst;
class HappyHop;

class SkinsShopController : public eng::Component {
 public:
  static constexpr int _numberOfGroups = 3;

  // ---- scene configuration
  eng::Ref<StartUIController> _uiController;
  std::vector<eng::Ref<ShopUnit>> _charUnitsBlock0;
  std::vector<eng::Ref<ShopUnit>> _charUnitsBlock1;
  std::vector<eng::Ref<ShopUnit>> _charUnitsBlock2;
  eng::Ref<eng::GameObject> _buyButton;
  eng::Ref<eng::UiText> _buyButtonText;
  eng::Ref<eng::GameObject> _buyForVideosButton;
  eng::Ref<eng::UiText> _buyForVideoButtonText;
  eng::Ref<eng::GameObject> _selectButton;
  eng::Ref<eng::GameObject> _selectedButton;
  eng::Ref<eng::GameObject> _noVideosButton;
  eng::Ref<eng::GameObject> _getFromChestButton;
  eng::Ref<eng::RectTransform> _mainCanvasTr;
  eng::Ref<eng::UiLayoutElement> _groupLayoutElement;
  eng::Ref<eng::RectTransform> _contenTransform;
  eng::Ref<eng::UiScrollView> _scrollRect;
  eng::Ref<eng::UiImage> _bigIcon;
  eng::Ref<eng::UiText> _selectedCharName;
  eng::Ref<eng::UiText> _balanceText;            // the stored coin total, always in view
  eng::Ref<CelebrationBurst> _purchaseBurst;     // from the big icon when a character is won
  eng::Ref<HappyHop> _bigIconHop;                // the new character's happy jump
  std::vector<eng::Ref<eng::UiImage>> _pageDots;  // one a page: the page on view is lit
  eng::Ref<eng::GameObject> _previousPageButton, _nextPageButton;
  std::shared_ptr<eng::Material> _bwMaterial;
  float _timeToJustify = 1;
  eng::Ease _justifyEase = eng::Ease::OutBack;
  float _thresholdSpeed = 100;  // canvas units per second

  // Roster indexes in tile order: every random character, then 0 to n-2.
  static std::vector<int> TileOrder(const std::vector<CharInfo>& chars);

  // ---- opening and closing (the characters button and the shop's close control)
  void OpenSkins();
  void CloseSkins();
  bool isOpen() const { return _open; }

  // ---- tiles and actions
  void PrepareShopUnits();
  void UpdateShopUnits(bool markAvailableForCoins);
  void UpdateBuyButtons();
  void ShopUnitPressed(ShopUnit* unit);
  void BuyCoinsButtonPressed();
  void ViewVideoButtonPressed();
  void OnVideoViewed(bool viewed);
  void SelectButtonPressed();
  void MarkAllOpenedChestChars();

  // ---- pages
  void MoveToGroupIndex(int containerIndex, bool quick);
  void Justify();
  void OnValueChanged(eng::Vec2 v);
  void OnDragInit();
  void OnDragStart();
  void OnDragEnd();
  void PlaySliderSound();
  // The arrows: a page to the left or the right, from the page the view is going to.
  void PreviousPage();
  void NextPage();

  // State views for tests.
  int selectedUnitGlobalIndex() const { return _selectedUnitGlobalIndex; }
  int currentGroupIndex() const { return _currentGroupIndex; }
  bool snapping() const { return _moveAction.IsActive(); }
  bool prepared() const { return _prepared; }
  ShopUnit* UnitFor(int globalIndex) const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  // Why the shop may not open now; empty when it may.
  std::string RefusalToOpen() const;
  void MeasureContent();
  bool IsOwned(int charIndex) const;
  bool VideoOfferReady() const;
  void ShowOnly(const eng::Ref<eng::GameObject>& node);
  const CharInfo* Inspected() const;
  // A new character: a burst, a fanfare and its happy jump.
  void Celebrate();
  int PageOf(int globalIndex) const;
  // The dots and the arrows follow the page on view.
  void ShowPage(int page);
  std::vector<eng::Ref<ShopUnit>>& Block(int page);
  StatePersister* sp();
  SoundManager* sm() const;

  eng::Ref<StatePersister> _sp;
  float _canvasWidth = 0;
  float _groupWidth = 0;
  float _contentWidth = 0;
  int _currentGroupIndex = 0;
  int _dragStartGroupIndex = 0;
  int _snapTarget = 0;  // the page a running snap goes to
  eng::TweenHandle _moveAction;
  bool _prepared = false;
  bool _measured = false;
  bool _open = false;
  int _selectedUnitGlobalIndex = -1;
  int _videoCharIndex = -1;  // the character a running video counts for
  bool _videoOfferShown = false;
  uint64_t _valueListener = 0;
  uint64_t _beginDragListener = 0;
  uint64_t _endDragListener = 0;
};
