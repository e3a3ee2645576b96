/*
 * Turns a string into a row of sprite objects. The start step and SetText both clear the old
 * glyphs and build new ones. Building makes two passes: the first lays glyphs out from x = 0,
 * recording each position and the total width, and the second shifts them for the alignment, which
 * needs that width. Sprites are looked up by symbol and cached for later rebuilds.
 */
#include "game/presentation/BitmapText.h"

#include <algorithm>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"

namespace {

// The text split into symbols: one per UTF-8 code point.
std::vector<std::string> Symbols(const std::string& text) {
  std::vector<std::string> out;
  for (size_t i = 0; i < text.size();) {
    // Bytes of the form 10xxxxxx continue the code point before them, so a two-byte "é" stays one
    // symbol. Starting at i + 1 guarantees progress on malformed text too.
    size_t next = i + 1;
    while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) ++next;
    out.push_back(text.substr(i, next - i));
    i = next;
  }
  return out;
}

}  // namespace

// Replaces a text that was set before the start step.
void BitmapText::Start() { SetText(defaultText); }

void BitmapText::SetText(std::string text) {
  _text = std::move(text);
  UpdateText();
}

void BitmapText::UpdateText() {
  ClearText();
  CreateText();
}

void BitmapText::ClearText() {
  for (const eng::Ref<eng::GameObject>& glyph : _charObjects)
    if (eng::GameObject* obj = glyph.Get()) {
      // Off at once, so the frame that rebuilds never draws the old and the new glyphs.
      obj->SetActive(false);
      eng::Destroy(obj);
    }
  _charObjects.clear();
}

void BitmapText::CreateText() {
  std::vector<std::string> symbols = Symbols(_text);
  _allWidth = 0;
  _charPositions.assign(symbols.size(), eng::Vec3{});
  _charObjects.assign(symbols.size(), nullptr);
  for (size_t i = 0; i < symbols.size(); ++i) {
    // The entry stays null, so indexes keep matching the symbols.
    if (symbols[i] == " ") {
      _allWidth += spaceSpacing;
      continue;
    }
    eng::GameObject* glyph = CreateOneCharFromSymbol(symbols[i]);
    auto* renderer = glyph->GetComponent<eng::SpriteRenderer>();
    float w = renderer->sprite.empty() ? 0 : renderer->size.x * scale;
    // _allWidth is the running left edge and a glyph is placed by its centre. With widths 2 and 4
    // and spacing 0.5, the centres are 1 and 4.5 and the final width is 6.5.
    eng::Vec3 at{_allWidth + w / 2, 0, 0};
    glyph->transform().SetLocalPosition(at);
    _allWidth += w + spacing;
    _charObjects[i] = glyph;
    _charPositions[i] = at;
  }
  // Drops the spacing added after the last glyph; the lower bound keeps an empty text at 0.
  _allWidth = std::max(0.0f, _allWidth - spacing);
  JustifyText();
}

eng::GameObject* BitmapText::CreateOneCharFromSymbol(const std::string& symb) {
  eng::GameObject* glyph = gameObject().engine().CreateObject("Char", &transform());
  auto* renderer = glyph->AddComponent<eng::SpriteRenderer>();
  if (const eng::SpriteResource* pic = SpriteForSymbol(symb)) {
    renderer->sprite = pic->name;
    renderer->size = pic->size;
    renderer->sortingLayer = sortingLayer;
    renderer->sortingOrder = orderInLayer;
  } else {
    renderer->size = {0, 0};
  }
  glyph->transform().SetLocalScale({scale, scale, 1});
  return glyph;
}

const eng::SpriteResource* BitmapText::SpriteForSymbol(const std::string& symb) {
  auto it = _charPics.find(symb);
  // Only found sprites are cached, so a missing one is looked up again at every use.
  if (it == _charPics.end() && LoadSymbol(symb)) it = _charPics.find(symb);
  return it == _charPics.end() ? nullptr : &it->second;
}

bool BitmapText::LoadSymbol(const std::string& symb) {
  std::string path = fontPath + fontPrefix + symb;
  std::optional<eng::SpriteResource> pic = eng::SpriteResources::Load(path);
  if (!pic) {
    if (_loggedMissing.insert(symb).second)
      eng::Log::Warning("BitmapText on '" + gameObject().name() + "': no sprite '" + path + "' for '" + symb + "'");
    return false;
  }
  _charPics[symb] = std::move(*pic);
  return true;
}

void BitmapText::JustifyText() {
  float shift = 0;
  if (xAlign == XAlignment::Center) shift = _allWidth / 2;
  if (xAlign == XAlignment::Right) shift = _allWidth;
  for (size_t i = 0; i < _charObjects.size(); ++i)
    if (eng::GameObject* glyph = _charObjects[i].Get()) {
      // Starts from the recorded position, not the current one, so a repeated call doesn't add up
      // shifts. At width 6.5, centring moves 1 and 4.5 to -2.25 and 1.25.
      eng::Vec3 at = _charPositions[i];
      at.x -= shift;
      glyph->transform().SetLocalPosition(at);
    }
}
