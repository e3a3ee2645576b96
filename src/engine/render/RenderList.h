#pragma once
// What one frame draws, as a flat list in drawing order. The window's renderer draws it;
// headless, it is what tests assert on.
//
// Rules:
// - Coordinates are screen pixels with the origin at the bottom left (y up), as the
//   engine's input and camera use them; rotation is in degrees, counter-clockwise.
// - World items first: sprite renderers and particles of active objects, through the
//   main camera, sorted by sorting layer (see sortingLayers), then sortingOrder, then
//   creation order. Without a main camera the world draws nothing.
// - Then what the engine's draw sources add (DrawSource.h): the UI's canvases, in their
//   own group above the world (ui/CanvasDrawPass.h has their order).
// - Items that cannot be seen (no sprite, zero size, zero alpha, empty fill) are left out.
// - Storage is reused from frame to frame: a steady scene builds its list without
//   allocating.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/ImageFill.h"
#include "engine/text/DrawTextRun.h"
#include "engine/text/UiAlignment.h"

namespace eng {

class Engine;
class GameObject;
class Material;
class SpriteAssets;

enum class DrawKind : uint8_t { Sprite, Particle, Image, Text };

struct MaterialColorValue {
  std::string name;
  Color value;
};
struct MaterialFloatValue {
  std::string name;
  float value = 0;
};

struct DrawItem {
  DrawKind kind = DrawKind::Sprite;
  std::string object;  // the drawing object's name, for tests and logs
  std::string sprite;  // empty on an image: a plain rect in its colour
  bool placeholder = false;  // the sprite has no file: drawn as a checker
  Vec2 center;
  Vec2 size;  // never negative
  float rotation = 0;
  bool flipX = false, flipY = false;
  Color color;
  bool clipped = false;
  Rect clip;  // screen pixels, when clipped

  // Images.
  ImageType imageType = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  bool fillClockwise = true;
  float fillAmount = 1;
  bool preserveAspect = false;

  // Material: shader name ("sprite" when none) and its values, in the list's pools.
  std::string shader;
  uint32_t colorBegin = 0, colorCount = 0;
  uint32_t floatBegin = 0, floatCount = 0;

  // Text: the plain text, laid out by the backend inside the item's rect.
  std::string text;
  std::string font;
  float fontPixels = 0;   // font size at canvas scale, in screen pixels
  float layoutScale = 1;  // extra scale of the label's transform on top of the canvas
  UiAlignment alignment = UiAlignment::UpperLeft;
  bool wordWrap = true;
  bool ellipsis = false;
  float lineSpacing = 1;
  uint32_t runBegin = 0, runCount = 0;

  // Sort key.
  int group = 0;  // 0 world, 1 UI
  int layer = 0;  // sorting layer rank, or the canvas's sorting order
  int order = 0;  // sortingOrder in the world, 0 in the UI
  uint32_t sequence = 0;

  Rect Bounds() const { return {center.x - size.x / 2, center.y - size.y / 2, size.x, size.y}; }
  void Clear();
};

class RenderList {
 public:
  RenderList();

  // Back to front. Layers not listed sort as "Default" (with one log line per name).
  std::vector<std::string> sortingLayers{"Background", "Default", "Field", "Front", "UI"};

  // Rebuilds the list from the engine's loaded scenes. assets, when given, marks items
  // whose sprite has no file as placeholders (and logs each such sprite once).
  void Build(Engine& engine, SpriteAssets* assets = nullptr);
  void Clear();

  size_t size() const { return order_.size(); }
  bool empty() const { return order_.empty(); }
  const DrawItem& operator[](size_t i) const { return items_[order_[i]]; }
  // The first item drawn for this object, nullptr when none.
  const DrawItem* Find(std::string_view objectName) const;
  size_t Count(std::string_view objectName) const;

  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }
  Color clearColor() const { return clearColor_; }

  const MaterialColorValue* colors(const DrawItem& item) const { return colors_.data() + item.colorBegin; }
  const MaterialFloatValue* floats(const DrawItem& item) const { return floats_.data() + item.floatBegin; }
  Color MaterialColor(const DrawItem& item, std::string_view name, Color fallback = Color::White()) const;
  float MaterialFloat(const DrawItem& item, std::string_view name, float fallback = 0) const;
  const DrawTextRun* runs(const DrawItem& item) const { return runs_.data() + item.runBegin; }

  class Iterator {
   public:
    Iterator(const RenderList* list, size_t i) : list_(list), i_(i) {}
    const DrawItem& operator*() const { return (*list_)[i_]; }
    const DrawItem* operator->() const { return &(*list_)[i_]; }
    Iterator& operator++() { ++i_; return *this; }
    bool operator!=(const Iterator& o) const { return i_ != o.i_; }

   private:
    const RenderList* list_;
    size_t i_;
  };
  Iterator begin() const { return {this, 0}; }
  Iterator end() const { return {this, size()}; }

  // ---- for draw sources, while Build runs ----
  // A new item for this object, after the ones already added.
  DrawItem& NewItem(DrawKind kind, const GameObject& obj);
  // Takes back the item NewItem just gave (it turned out not to show).
  void DropLastItem() { --used_; }
  void CopyMaterial(DrawItem& item, const Material& material);
  // Whether the sprite has no art file: drawn as a placeholder.
  bool MarkPlaceholder(const std::string& sprite);
  // Appends a run to item, the item made last (an item's runs are contiguous).
  void AddRun(DrawItem& item, const DrawTextRun& run);

 private:
  void Finish();
  int LayerRank(const std::string& layer);

  void AddWorld(Engine& engine);
  void AddWorldObject(GameObject& obj);

  // items_ grows only; used_ counts this frame's. order_ is the sorted view.
  std::vector<DrawItem> items_;
  size_t used_ = 0;
  std::vector<uint32_t> order_;
  std::vector<MaterialColorValue> colors_;
  size_t colorsUsed_ = 0;
  std::vector<MaterialFloatValue> floats_;
  size_t floatsUsed_ = 0;
  std::vector<DrawTextRun> runs_;
  std::vector<std::string> unknownLayers_;

  SpriteAssets* assets_ = nullptr;
  int screenWidth_ = 0, screenHeight_ = 0;
  Color clearColor_ = Color::Black();
  // The main camera's mapping: screen = (world - cameraPos) * pixelsPerUnit + half screen.
  Vec2 cameraPos_;
  float pixelsPerUnit_ = 0;
  int defaultRank_ = 1;
};

}  // namespace eng
