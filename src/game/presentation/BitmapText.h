#pragma once
// A short line of text in the game world, one sprite per character, from a bitmap font
// kept as one sprite per symbol (resource path fontPath + fontPrefix + symbol, e.g.
// "glyph_7"). Glyphs sit left to right, each as wide as its sprite, and the line is
// aligned left, centred or right on the component's own position.
//
// Rules:
// - Every change of Text (the same text included) destroys the glyphs and builds them
//   again. Glyphs are "Char" children of this object and go with it.
// - A space takes spaceSpacing and no object. A symbol without a sprite gets an empty
//   "Char" of width 0 that still takes one spacing; it is logged once per symbol.
// - Widths and positions are in this object's own space: a glyph's scale is `scale`
//   relative to the text, so a rebuild while the text is scaled (a pulse) keeps the size.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/SpriteResources.h"

class BitmapText : public eng::Component {
 public:
  enum class XAlignment { Left = 0, Center = 1, Right = 2 };

  std::string fontPath;
  std::string fontPrefix;
  std::string defaultText;
  float spacing = 0;
  float spaceSpacing = 0.1f;
  std::string sortingLayer = "UI";
  int orderInLayer = 0;
  XAlignment xAlign = XAlignment::Left;
  float scale = 1;

  const std::string& Text() const { return _text; }
  void SetText(std::string text);

  void UpdateText();
  void ClearText();
  void CreateText();
  eng::GameObject* CreateOneCharFromSymbol(const std::string& symb);
  const eng::SpriteResource* SpriteForSymbol(const std::string& symb);
  bool LoadSymbol(const std::string& symb);
  void JustifyText();

  // One entry per character of the text: its glyph, or null for a space.
  const std::vector<eng::Ref<eng::GameObject>>& charObjects() const { return _charObjects; }
  float allWidth() const { return _allWidth; }

  void Start() override;

 private:
  std::string _text;
  std::vector<eng::Ref<eng::GameObject>> _charObjects;
  float _allWidth = 0;
  std::vector<eng::Vec3> _charPositions;
  std::map<std::string, eng::SpriteResource> _charPics;
  std::set<std::string> _loggedMissing;
};
