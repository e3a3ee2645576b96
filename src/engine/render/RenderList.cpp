/*
 * Collects the frame's draw items in a reusable pool and exposes them through a sorted index.
 * Build clears the counters, adds the world's items, lets each engine system that is a DrawSource
 * add its own, then calls Finish to sort. Items refer to material values and text runs by index
 * ranges into shared pools, so growing a pool doesn't break them. Lookups go through the sorted
 * index, and so see nothing between Clear and Finish.
 */
#include "engine/render/RenderList.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/DrawSource.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteAssets.h"

namespace eng {

void DrawItem::Clear() {
  // Strings keep their capacity: the next frame writes into the same buffers.
  object.clear();
  sprite.clear();
  shader.clear();
  text.clear();
  font.clear();
  placeholder = false;
  center = size = {};
  rotation = 0;
  flipX = flipY = false;
  color = Color::White();
  clipped = false;
  clip = {};
  imageType = ImageType::Simple;
  fillMethod = FillMethod::Horizontal;
  fillOrigin = 0;
  fillClockwise = true;
  fillAmount = 1;
  preserveAspect = false;
  colorBegin = colorCount = floatBegin = floatCount = 0;
  fontPixels = 0;
  layoutScale = 1;
  alignment = UiAlignment::UpperLeft;
  wordWrap = true;
  lineSpacing = 1;
  runBegin = runCount = 0;
  group = layer = order = 0;
  sequence = 0;
}

RenderList::RenderList() {
  items_.reserve(256);
  order_.reserve(256);
  runs_.reserve(64);
}

// Items and material values are only marked unused, which keeps their string buffers for the next
// frame.
void RenderList::Clear() {
  used_ = 0;
  colorsUsed_ = floatsUsed_ = 0;
  runs_.clear();
  order_.clear();
}

void RenderList::Build(Engine& engine, SpriteAssets* assets) {
  Clear();
  assets_ = assets;
  const ScreenInfo& screen = engine.screen();
  screenWidth_ = std::max(0, screen.width);
  screenHeight_ = std::max(0, screen.height);
  clearColor_ = Color::Black();
  defaultRank_ = LayerRank("Default");
  // With no screen area nothing is added, but Finish still runs and leaves a valid empty list.
  if (screenWidth_ > 0 && screenHeight_ > 0) {
    AddWorld(engine);
    engine.ForEachSystem([&](EngineSystem& system) {
      if (auto* source = dynamic_cast<DrawSource*>(&system)) source->AddItems(*this, engine);
    });
  }
  Finish();
}

// The returned reference lasts only until the next NewItem, which may grow items_ and move every
// item.
DrawItem& RenderList::NewItem(DrawKind kind, const GameObject& obj) {
  if (used_ == items_.size()) items_.emplace_back();
  DrawItem& item = items_[used_];
  item.Clear();
  item.kind = kind;
  item.object = obj.name();
  item.sequence = uint32_t(used_);
  ++used_;
  return item;
}

void RenderList::Finish() {
  // Sized from used_, not items_, so leftovers from a longer frame and dropped items stay out.
  order_.resize(used_);
  for (size_t i = 0; i < used_; ++i) order_[i] = uint32_t(i);
  // Keys are unique (sequence), so the in-place sort is deterministic.
  std::sort(order_.begin(), order_.end(), [this](uint32_t a, uint32_t b) {
    const DrawItem& x = items_[a];
    const DrawItem& y = items_[b];
    if (x.group != y.group) return x.group < y.group;
    if (x.layer != y.layer) return x.layer < y.layer;
    if (x.order != y.order) return x.order < y.order;
    return x.sequence < y.sequence;
  });
}

// The rank is the position in sortingLayers. With the initial list "Field" gives 2, and an
// unlisted name gives 1, the rank of "Default".
int RenderList::LayerRank(const std::string& layer) {
  for (size_t i = 0; i < sortingLayers.size(); ++i)
    if (sortingLayers[i] == layer) return int(i);
  // unknownLayers_ survives Clear, so a name is logged once per list rather than once per frame.
  if (std::find(unknownLayers_.begin(), unknownLayers_.end(), layer) == unknownLayers_.end()) {
    unknownLayers_.push_back(layer);
    if (layer != "Default") Log::Warning("Sorting layer '" + layer + "' is not known; drawn as Default");
  }
  for (size_t i = 0; i < sortingLayers.size(); ++i)
    if (sortingLayers[i] == "Default") return int(i);
  // Reached when "Default" itself has been removed from sortingLayers.
  return 0;
}

// Copies the values, so later changes to the material don't alter a built list. With 3 colours
// already used, a material with 2 gets colorBegin 3 and colorCount 2.
void RenderList::CopyMaterial(DrawItem& item, const Material& material) {
  item.shader = material.shader();
  item.colorBegin = uint32_t(colorsUsed_);
  for (const auto& [name, value] : material.colors()) {
    if (colorsUsed_ == colors_.size()) colors_.emplace_back();
    colors_[colorsUsed_].name = name;
    colors_[colorsUsed_].value = value;
    ++colorsUsed_;
  }
  item.colorCount = uint32_t(colorsUsed_ - item.colorBegin);
  item.floatBegin = uint32_t(floatsUsed_);
  for (const auto& [name, value] : material.floats()) {
    if (floatsUsed_ == floats_.size()) floats_.emplace_back();
    floats_[floatsUsed_].name = name;
    floats_[floatsUsed_].value = value;
    ++floatsUsed_;
  }
  item.floatCount = uint32_t(floatsUsed_ - item.floatBegin);
}

// Only the start and the count are stored, so adding runs to another item in between would mix up
// their ranges.
void RenderList::AddRun(DrawItem& item, const DrawTextRun& run) {
  if (item.runCount == 0) item.runBegin = uint32_t(runs_.size());
  runs_.push_back(run);
  ++item.runCount;
}

// Without assets nothing is looked up and no sprite counts as missing.
bool RenderList::MarkPlaceholder(const std::string& sprite) {
  return assets_ && !sprite.empty() && assets_->IsMissing(sprite);
}

// Walks in drawing order, so among several items of one name it returns the backmost.
const DrawItem* RenderList::Find(std::string_view objectName) const {
  for (const DrawItem& item : *this)
    if (item.object == objectName) return &item;
  return nullptr;
}

size_t RenderList::Count(std::string_view objectName) const {
  size_t n = 0;
  for (const DrawItem& item : *this)
    if (item.object == objectName) ++n;
  return n;
}

// Searches only this item's slice of the pool; the fallback also covers items without a material.
Color RenderList::MaterialColor(const DrawItem& item, std::string_view name, Color fallback) const {
  const MaterialColorValue* values = colors(item);
  for (uint32_t i = 0; i < item.colorCount; ++i)
    if (values[i].name == name) return values[i].value;
  return fallback;
}

float RenderList::MaterialFloat(const DrawItem& item, std::string_view name, float fallback) const {
  const MaterialFloatValue* values = floats(item);
  for (uint32_t i = 0; i < item.floatCount; ++i)
    if (values[i].name == name) return values[i].value;
  return fallback;
}

}  // namespace eng
