/*
 * Turns the live UI trees into items of the render list. AddItems gathers the root canvases and
 * those sorting on their own, puts them in order and sends each through AddCanvasTree, which
 * narrows the mask clip on the way down and passes images and texts to AddImage and AddText. Both
 * get a placed item from NewUiItem, which may refuse, and then fill in the rest. AddItems sets
 * list_ first because the helpers write through it.
 */
#include "engine/ui/CanvasDrawPass.h"

#include <algorithm>
#include <array>

#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/RenderList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRectMask.h"
#include "engine/ui/UiText.h"

namespace eng {
namespace {

// {0, 0, 100, 100} and {60, 20, 100, 50} overlap in {60, 20, 40, 50}. Rects that do not meet give
// a width or height of 0, never a negative one, and NewUiItem drops items with such a clip.
Rect Intersect(Rect a, Rect b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace

void CanvasDrawPass::AddItems(RenderList& list, Engine& engine) {
  list_ = &list;
  canvases_.clear();
  engine.ForEachObject([this](GameObject& obj) {
    if (!Drawable(obj)) return;
    Canvas* canvas = LiveComponent<Canvas>(obj);
    // Must agree with the nested test in AddCanvasTree: a canvas taken here is skipped there. If
    // the two differed, a subtree would be drawn twice or not at all.
    if (canvas && canvas->isActiveAndEnabled() && (canvas->isRootCanvas() || canvas->overrideSorting()))
      canvases_.push_back(canvas);
  });
  // Insertion sort: stable, so ties stay in creation order, and there are only a few.
  for (size_t i = 1; i < canvases_.size(); ++i)
    for (size_t j = i; j > 0 && canvases_[j - 1]->sortingOrder() > canvases_[j]->sortingOrder(); --j)
      std::swap(canvases_[j - 1], canvases_[j]);
  for (Canvas* canvas : canvases_) {
    bool clipped = false;
    Rect clip;
    // A nested canvas is still clipped by the masks above it.
    for (Transform* t = canvas->transform().parent(); t; t = t->parent()) {
      GameObject& up = t->gameObject();
      if (UiRectMask* mask = LiveComponent<UiRectMask>(up); mask && mask->isActiveAndEnabled()) {
        if (RectTransform* rt = up.GetComponent<RectTransform>()) {
          clip = clipped ? Intersect(clip, rt->screenRect()) : rt->screenRect();
          clipped = true;
        }
      }
    }
    // The canvas's own mask is not in this clip; AddCanvasTree applies it, as for any other node.
    AddCanvasTree(canvas->gameObject(), true, canvas->sortingOrder(), canvas->scaleFactor(), clipped, clip);
  }
}

// Walks depth first, adding a node's items before those of its children. A node that is not
// drawable hides its whole subtree. The clip is passed by value, so a mask narrows its own branch
// and leaves siblings alone. Nested canvases that do not override sorting are walked like plain
// nodes and take the order of the canvas the walk began at.
void CanvasDrawPass::AddCanvasTree(GameObject& node, bool isTop, int canvasOrder, float canvasScale, bool clipped, Rect clip) {
  if (!Drawable(node)) return;
  // The starting canvas may itself override sorting; without this exception its own turn would end
  // here with nothing drawn.
  if (!isTop) {
    // A nested canvas that sorts on its own is drawn in its own turn.
    if (Canvas* nested = LiveComponent<Canvas>(node); nested && nested->isActiveAndEnabled() && nested->overrideSorting())
      return;
  }
  // Comes before the components are visited, so a mask also clips images and texts on its own
  // object.
  if (UiRectMask* mask = LiveComponent<UiRectMask>(node); mask && mask->isActiveAndEnabled()) {
    if (RectTransform* rt = node.GetComponent<RectTransform>()) {
      clip = clipped ? Intersect(clip, rt->screenRect()) : rt->screenRect();
      clipped = true;
    }
  }
  for (const auto& component : node.components()) {
    if (!Live(*component)) continue;
    if (auto* image = dynamic_cast<UiImage*>(component.get())) AddImage(*image, canvasOrder, clipped, clip);
    else if (auto* text = dynamic_cast<UiText*>(component.get())) AddText(*text, canvasOrder, canvasScale, clipped, clip);
  }
  for (Transform* child : node.transform().children())
    AddCanvasTree(child->gameObject(), false, canvasOrder, canvasScale, clipped, clip);
}

// Returns null when nothing would show, and callers must then stop. The item has to be in the list
// before it can be placed and tested, so a rejected one is taken off again; no other item may be
// added in between.
DrawItem* CanvasDrawPass::NewUiItem(DrawKind kind, const GameObject& obj, RectTransform& rt, Color color,
                                int canvasOrder, bool clipped, Rect clip) {
  std::array<Vec2, 4> c = rt.worldCorners();  // bottom-left, top-left, top-right, bottom-right
  DrawItem& item = list_->NewItem(kind, obj);
  item.color = color;
  // The centre is the middle of a diagonal and the two edges run from the bottom-left corner, so
  // rotated rects work too. Corners (0,0), (0,50), (200,50), (200,0) give centre (100,25) and
  // edges (200,0) and (0,50).
  PlaceQuad(item, (c[0] + c[2]) * 0.5f, c[3] - c[0], c[1] - c[0], false, false);
  if (!Visible(item) || (clipped && (clip.width <= 0 || clip.height <= 0))) {
    list_->DropLastItem();
    return nullptr;
  }
  item.group = 1;
  item.layer = canvasOrder;
  item.clipped = clipped;
  item.clip = clip;
  return &item;
}

void CanvasDrawPass::AddImage(const UiImage& image, int canvasOrder, bool clipped, Rect clip) {
  RectTransform* rt = image.rectTransform();
  if (!rt) return;
  // An empty fill shows nothing, so no item is made for it.
  if (image.type == UiImage::Type::Filled && image.fillAmount() <= 0) return;
  DrawItem* placed = NewUiItem(DrawKind::Image, image.gameObject(), *rt, image.color(), canvasOrder, clipped, clip);
  if (!placed) return;
  DrawItem& item = *placed;
  item.sprite = image.activeSprite();
  item.placeholder = list_->MarkPlaceholder(item.sprite);
  item.imageType = image.type;
  item.fillMethod = image.fillMethod;
  item.fillOrigin = image.fillOrigin;
  item.fillClockwise = image.fillClockwise;
  // Other image types always get 1, so a fill amount left over on the image has no effect on them.
  item.fillAmount = image.type == UiImage::Type::Filled ? image.fillAmount() : 1;
  item.preserveAspect = image.preserveAspect;
  if (Material* material = image.material()) list_->CopyMaterial(item, *material);
  else item.shader = "sprite";
}

void CanvasDrawPass::AddText(const UiText& text, int canvasOrder, float canvasScale, bool clipped, Rect clip) {
  RectTransform* rt = text.rectTransform();
  if (!rt || text.plainText().empty() || !(text.fontSize > 0)) return;
  Rect local = rt->rect();
  // Height and canvas scale are divisors below. The negated tests refuse NaN as well as zero and
  // negative values.
  if (!(local.height > 0) || !(local.width > 0) || !(canvasScale > 0)) return;
  DrawItem* placed = NewUiItem(DrawKind::Text, text.gameObject(), *rt, text.color(), canvasOrder, clipped, clip);
  if (!placed) return;
  DrawItem& item = *placed;
  item.text = text.plainText();
  item.font = text.fontName;
  // Font size 24 at canvas scale 2 is 48 pixels. With a rect 50 units high, the layout height is
  // 100 pixels; if the item measures 120 on screen, layoutScale is 1.2.
  item.fontPixels = text.fontSize * canvasScale;
  // The rect in canvas pixels versus on screen: a label's own scale (a punch, a pop)
  // stretches the drawn text instead of rasterising it at every step.
  item.layoutScale = item.size.y / (local.height * canvasScale);
  item.alignment = text.alignment;
  item.wordWrap = text.wordWrap;
  item.ellipsis = text.ellipsis;
  item.lineSpacing = text.lineSpacing;
  item.shader = "sprite";
  for (const RichTextRun& run : text.runs()) list_->AddRun(item, DrawTextRunOf(run, text));
}

}  // namespace eng
