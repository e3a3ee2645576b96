#pragma once
// One tile of the character shop: the character's icon, its corner label, a selection
// frame, the background that marks the character in use, and an optional badge.
// The shop fills the data fields; the three flags redraw the tile when set.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/state/CharInfo.h"

class ShopUnit : public eng::Component {
 public:
  // ---- filled by the shop
  int globalIndex = -1;  // roster index; -1 for an empty tile
  std::string icon;      // the character's shopSprite
  int shopGroup = 0;     // page 0-2
  HowToGet howToget = HowToGet::ForCoins;
  int price = 0;  // shown on the tile while a coin character is not owned

  // ---- scene configuration
  std::shared_ptr<eng::Material> _closedMaterial;
  eng::Color _bgColor{0.62f, 0.72f, 0.86f, 1};
  eng::Ref<eng::UiImage> _frameImage;
  eng::Ref<eng::UiImage> _bgImage;
  eng::Ref<eng::UiImage> _icon;
  eng::Color _disabledColor{0.45f, 0.45f, 0.5f, 1};
  eng::Ref<eng::GameObject> _klichnik;  // may be absent
  eng::Ref<eng::UiImage> _labelImage;
  eng::Ref<eng::GameObject> _priceTag;  // may be absent
  eng::Ref<eng::UiText> _priceText;
  std::string _freeSprite;
  std::string _chestSprite;

  bool Opened() const { return _opened; }
  void SetOpened(bool v);
  bool Selected() const { return _selected; }
  void SetSelected(bool v);
  bool Current() const { return _current; }
  void SetCurrent(bool v);

  void UpdateUnit();
  void EnableKlichnik();
  void DisableKlichnik();
  bool KlichnikShown() const;

 private:
  bool _selected = false;
  bool _opened = false;
  bool _current = false;
};
