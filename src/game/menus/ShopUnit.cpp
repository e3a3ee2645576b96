/*
 * Draws one shop tile from its public data fields and its opened, selected and current flags. Each
 * flag setter ends in UpdateUnit, which redraws the tile, while writing a data field redraws
 * nothing, so UpdateUnit must run after such writes. The badge is switched separately and survives
 * redraws.
 */
#include "game/menus/ShopUnit.h"

#include <string>

void ShopUnit::SetOpened(bool v) {
  _opened = v;
  UpdateUnit();
}

void ShopUnit::SetSelected(bool v) {
  _selected = v;
  UpdateUnit();
}

void ShopUnit::SetCurrent(bool v) {
  _current = v;
  UpdateUnit();
}

void ShopUnit::UpdateUnit() {
  if (eng::UiImage* image = _icon.Get()) {
    image->overrideSprite = icon;
    image->SetEnabled(!icon.empty());
    image->SetMaterial(_opened ? nullptr : _closedMaterial);
    image->SetColor(_opened ? eng::Color::White() : _disabledColor);
  }
  if (eng::UiImage* bg = _bgImage.Get()) bg->SetColor(_current ? eng::Color::White() : _bgColor);
  if (eng::UiImage* frame = _frameImage.Get()) frame->SetColor(_selected ? eng::Color::White() : eng::Color::Clear());
  if (eng::GameObject* tag = _priceTag.Get()) {
    // The index test keeps an empty tile, whose howToget defaults to ForCoins, from showing price
    // 0. A locked coin character priced 300 shows "300"; once opened, its tag is hidden.
    bool shown = howToget == HowToGet::ForCoins && !_opened && globalIndex >= 0;
    tag->SetActive(shown);
    if (eng::UiText* t = _priceText.Get(); t && shown) t->SetText(std::to_string(price));
  }
  if (eng::UiImage* label = _labelImage.Get()) {
    // Unlike the price tag, this label does not depend on _opened.
    bool shown = howToget == HowToGet::ForVideo || howToget == HowToGet::FromChest;
    label->gameObject().SetActive(shown);
    if (shown) label->sprite = howToget == HowToGet::ForVideo ? _freeSprite : _chestSprite;
  }
}

void ShopUnit::EnableKlichnik() {
  if (eng::GameObject* badge = _klichnik.Get()) badge->SetActive(true);
}

void ShopUnit::DisableKlichnik() {
  if (eng::GameObject* badge = _klichnik.Get()) badge->SetActive(false);
}

bool ShopUnit::KlichnikShown() const {
  eng::GameObject* badge = _klichnik.Get();
  return badge && badge->activeSelf();
}
