// Walking the scenes into the render list: the world through the main camera, then the
// canvases.
#include <algorithm>
#include <cmath>

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/ParticleSystem.h"
#include "engine/RenderList.h"
#include "engine/SpriteRenderer.h"
#include "engine/UiImage.h"
#include "engine/UiRectMask.h"
#include "engine/UiText.h"

namespace eng {
namespace {

// Smaller than this on screen is not drawn (an appear animation starting from scale 0).
constexpr float kMinPixels = 0.01f;

bool Drawable(const GameObject& obj) { return obj.activeInHierarchy() && !obj.IsDestroyPending(); }
bool Live(const Component& c) { return c.isActiveAndEnabled() && !c.IsDestroyPending(); }

// A parallelogram given by its centre and two edge vectors (screen pixels), as the
// centre, size, rotation and mirroring a textured quad is drawn with. Shear is dropped.
void PlaceQuad(DrawItem& item, Vec2 center, Vec2 xEdge, Vec2 yEdge, bool flipX, bool flipY) {
  // A negative determinant means the two edges are mirrored, which no rotation can express. The x
  // edge is then turned round and the flip recorded instead: edges (-10, 0) and (0, 5) give det
  // -50, rotation 0 and flipX set.
  float det = xEdge.x * yEdge.y - xEdge.y * yEdge.x;
  bool mirrored = det < 0;
  Vec2 axis = mirrored ? Vec2{-xEdge.x, -xEdge.y} : xEdge;
  item.center = center;
  item.size = {xEdge.Length(), yEdge.Length()};
  item.rotation = (axis.x == 0 && axis.y == 0) ? 0 : std::atan2(axis.y, axis.x) * kRad2Deg;
  // Acts as exclusive or: a sprite's own flip and a mirroring transform cancel out.
  item.flipX = flipX != mirrored;
  item.flipY = flipY;
}

// Both sides must reach the minimum, so a quad squashed flat along one axis is dropped too.
bool Visible(const DrawItem& item) {
  return item.size.x >= kMinPixels && item.size.y >= kMinPixels && item.color.a > 0;
}

Rect Intersect(Rect a, Rect b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  // Rects that don't meet give a zero size rather than a negative one: x ranges 0..10 and 20..30
  // give x0 = 20, x1 = 10 and width 0. NewUiItem drops items with such a clip.
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

template <class T>
T* LiveComponent(const GameObject& obj) {
  // Returns the first match in component order that isn't waiting to be destroyed. A disabled
  // component still counts, so callers that care test isActiveAndEnabled themselves.
  for (const auto& c : obj.components())
    if (auto* t = dynamic_cast<T*>(c.get()); t && !t->IsDestroyPending()) return t;
  return nullptr;
}

}  // namespace

// ---- world --------------------------------------------------------------------------

void RenderList::AddWorld(Engine& engine) {
  // The first main camera in creation order, as Camera::main() finds it, without its
  // vector.
  Camera* camera = nullptr;
  engine.ForEachObject([&camera](GameObject& obj) {
    // The walk can't be stopped from inside the callback, so once a camera is found the remaining
    // objects just return here.
    if (camera || !Drawable(obj)) return;
    if (Camera* c = LiveComponent<Camera>(obj); c && c->isMain) camera = c;
  });
  // Reset first, so a frame without a usable camera leaves 0 here and not the scale of an earlier
  // frame.
  pixelsPerUnit_ = 0;
  if (!camera) return;
  clearColor_ = camera->backgroundColor;
  // Written as a negated test so that NaN is refused along with zero and negative sizes. The clear
  // colour has already been taken by then.
  if (!(camera->orthographicSize > 0)) return;
  // orthographicSize is half the visible height in world units: 1920 pixels at size 5 give 192
  // pixels per unit.
  pixelsPerUnit_ = float(screenHeight_) / (2 * camera->orthographicSize);
  cameraPos_ = camera->transform().position().xy();
  engine.ForEachObject([this](GameObject& obj) {
    if (Drawable(obj)) AddWorldObject(obj);
  });
}

void RenderList::AddWorldObject(GameObject& obj) {
  const Vec2 half{float(screenWidth_) / 2, float(screenHeight_) / 2};
  // The camera's position lands on the middle of the screen. pixelsPerUnit_ and cameraPos_ must be
  // set before this runs, as AddWorld does.
  auto toScreen = [&](Vec2 world) { return (world - cameraPos_) * pixelsPerUnit_ + half; };
  for (const auto& component : obj.components()) {
    if (!Live(*component)) continue;
    if (auto* spr = dynamic_cast<SpriteRenderer*>(component.get())) {
      if (spr->sprite.empty()) continue;
      Affine2 m = obj.transform().WorldMatrix();
      DrawItem& item = NewItem(DrawKind::Sprite, obj);
      item.sprite = spr->sprite;
      item.color = spr->color();
      // (a, b) and (c, d) are where the matrix sends the x and y axes, so the edges carry the
      // object's rotation and scale, parents included.
      Vec2 xEdge = Vec2{m.a, m.b} * (spr->size.x * pixelsPerUnit_);
      Vec2 yEdge = Vec2{m.c, m.d} * (spr->size.y * pixelsPerUnit_);
      PlaceQuad(item, toScreen({m.tx, m.ty}), xEdge, yEdge, spr->flipX, spr->flipY);
      if (!Visible(item)) {
        // Gives back the item NewItem just handed out. This works because nothing else has been
        // taken since; the early exit also skips the material and placeholder work.
        --used_;
        continue;
      }
      item.layer = LayerRank(spr->sortingLayer);
      item.order = spr->sortingOrder;
      if (const auto& material = spr->sharedMaterial()) CopyMaterial(item, *material);
      else item.shader = "sprite";
      // The water draws from its material alone; its sprite's art is never needed.
      if (item.shader != "water") item.placeholder = MarkPlaceholder(item.sprite);
    } else if (auto* ps = dynamic_cast<ParticleSystem*>(component.get())) {
      if (ps->sprite.empty()) continue;
      // Particle size comes from startSize and the camera alone; the object's own scale plays no
      // part.
      float px = ps->startSize * pixelsPerUnit_;
      // Looked up once for the whole system, since its particles share one sprite.
      bool placeholder = MarkPlaceholder(ps->sprite);
      for (const ParticleSystem::Particle& p : ps->particles()) {
        // Particles fade out over their life.
        float life = ps->lifetime > 0 ? Clamp01(1 - p.age / ps->lifetime) : 0;
        // Fades a copy, so the system's own colour stays as set. With lifetime 2 and age 0.5, life
        // is 0.75 and alpha drops to three quarters; a lifetime of 0 or less draws nothing.
        Color c = ps->color;
        c.a *= life;
        if (c.a <= 0 || px < kMinPixels) continue;
        DrawItem& item = NewItem(DrawKind::Particle, obj);
        item.sprite = ps->sprite;
        item.placeholder = placeholder;
        item.color = c;
        item.center = toScreen(p.position.xy());
        item.size = {px, px};
        item.layer = defaultRank_;
        item.shader = "sprite";
      }
    }
  }
}

// ---- UI -----------------------------------------------------------------------------

void RenderList::AddCanvases(Engine& engine) {
  canvases_.clear();
  engine.ForEachObject([this](GameObject& obj) {
    if (!Drawable(obj)) return;
    Canvas* canvas = LiveComponent<Canvas>(obj);
    // A nested canvas without its own sorting isn't collected: the walk from the canvas above it
    // draws its contents. Collecting it here as well would draw them twice.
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
      // Starts at the parent because AddCanvasTree applies a mask on the canvas object itself.
      GameObject& up = t->gameObject();
      if (UiRectMask* mask = LiveComponent<UiRectMask>(up); mask && mask->isActiveAndEnabled()) {
        if (RectTransform* rt = up.GetComponent<RectTransform>()) {
          clip = clipped ? Intersect(clip, rt->screenRect()) : rt->screenRect();
          clipped = true;
        }
      }
    }
    // The sorting order and scale are read once here and handed down unchanged through the whole
    // tree.
    AddCanvasTree(canvas->gameObject(), true, canvas->sortingOrder(), canvas->scaleFactor(), clipped, clip);
  }
}

void RenderList::AddCanvasTree(GameObject& node, bool isTop, int canvasOrder, float canvasScale, bool clipped, Rect clip) {
  // An inactive or dying node ends the walk for everything below it as well.
  if (!Drawable(node)) return;
  // The starting canvas must skip this test, or one that overrides sorting would turn itself away
  // and never be drawn.
  if (!isTop) {
    // A nested canvas that sorts on its own is drawn in its own turn.
    if (Canvas* nested = LiveComponent<Canvas>(node); nested && nested->isActiveAndEnabled() && nested->overrideSorting())
      return;
  }
  // The clip is narrowed before the node's own graphics are added, so a mask also cuts the image
  // or text on its own object. clip and clipped are passed by value, so siblings of the mask are
  // unaffected.
  if (UiRectMask* mask = LiveComponent<UiRectMask>(node); mask && mask->isActiveAndEnabled()) {
    if (RectTransform* rt = node.GetComponent<RectTransform>()) {
      clip = clipped ? Intersect(clip, rt->screenRect()) : rt->screenRect();
      clipped = true;
    }
  }
  // A node's graphics are added before those of its children, which gives the list parent-first
  // order within a canvas.
  for (const auto& component : node.components()) {
    if (!Live(*component)) continue;
    if (auto* image = dynamic_cast<UiImage*>(component.get())) AddImage(*image, canvasOrder, clipped, clip);
    else if (auto* text = dynamic_cast<UiText*>(component.get())) AddText(*text, canvasOrder, canvasScale, clipped, clip);
  }
  for (Transform* child : node.transform().children())
    AddCanvasTree(child->gameObject(), false, canvasOrder, canvasScale, clipped, clip);
}

DrawItem* RenderList::NewUiItem(DrawKind kind, const GameObject& obj, RectTransform& rt, Color color,
                                int canvasOrder, bool clipped, Rect clip) {
  std::array<Vec2, 4> c = rt.worldCorners();  // bottom-left, top-left, top-right, bottom-right
  DrawItem& item = NewItem(kind, obj);
  item.color = color;
  // The centre is the midpoint of a diagonal; the bottom and left edges, both starting at the
  // bottom-left corner, give width, height and rotation.
  PlaceQuad(item, (c[0] + c[2]) * 0.5f, c[3] - c[0], c[1] - c[0], false, false);
  // An empty clip hides everything, so the item is given back and the caller gets nullptr. An item
  // lying outside a clip that isn't empty is still kept, with the clip stored on it.
  if (!Visible(item) || (clipped && (clip.width <= 0 || clip.height <= 0))) {
    --used_;
    return nullptr;
  }
  item.group = 1;
  // For UI items the layer holds the canvas's sorting order, where world items hold a sorting
  // layer rank.
  item.layer = canvasOrder;
  item.clipped = clipped;
  item.clip = clip;
  return &item;
}

DrawTextRun DrawTextRunOf(const RichTextRun& run, const UiText& text) {
  DrawTextRun r;
  r.begin = uint32_t(run.begin);
  r.end = uint32_t(run.end);
  r.color = run.color ? *run.color : text.color();
  if (run.color) r.color.a *= text.color().a;  // a label's fade also fades its coloured words
  float size = run.fontSize > 0 ? run.fontSize : text.fontSize;
  // Size relative to the label's: a run of size 60 in a label of 40 with fontScale 0.5 gives 0.75.
  // The division relies on AddText having refused a fontSize of 0 or less.
  r.sizeScale = size / text.fontSize * run.fontScale;
  r.bold = run.bold;
  r.italic = run.italic;
  r.underline = run.underline;
  r.strikethrough = run.strikethrough;
  return r;
}

void RenderList::AddImage(const UiImage& image, int canvasOrder, bool clipped, Rect clip) {
  RectTransform* rt = image.rectTransform();
  if (!rt) return;
  // A filled image at 0 shows nothing, so it is left out before an item is taken.
  if (image.type == UiImage::Type::Filled && image.fillAmount() <= 0) return;
  DrawItem* placed = NewUiItem(DrawKind::Image, image.gameObject(), *rt, image.color(), canvasOrder, clipped, clip);
  if (!placed) return;
  DrawItem& item = *placed;
  item.sprite = image.activeSprite();
  item.placeholder = MarkPlaceholder(item.sprite);
  item.imageType = image.type;
  item.fillMethod = image.fillMethod;
  item.fillOrigin = image.fillOrigin;
  item.fillClockwise = image.fillClockwise;
  // Other image types ignore any fill amount set on them and count as full.
  item.fillAmount = image.type == UiImage::Type::Filled ? image.fillAmount() : 1;
  item.preserveAspect = image.preserveAspect;
  if (Material* material = image.material()) CopyMaterial(item, *material);
  else item.shader = "sprite";
}

void RenderList::AddText(const UiText& text, int canvasOrder, float canvasScale, bool clipped, Rect clip) {
  RectTransform* rt = text.rectTransform();
  if (!rt || text.plainText().empty() || !(text.fontSize > 0)) return;
  Rect local = rt->rect();
  // layoutScale below divides by the height times the canvas scale, so both must be above 0; the
  // negated tests also refuse NaN.
  if (!(local.height > 0) || !(local.width > 0) || !(canvasScale > 0)) return;
  DrawItem* placed = NewUiItem(DrawKind::Text, text.gameObject(), *rt, text.color(), canvasOrder, clipped, clip);
  if (!placed) return;
  DrawItem& item = *placed;
  item.text = text.plainText();
  item.font = text.fontName;
  // Font size 20 on a canvas at scale 2 is rasterised at 40 pixels.
  item.fontPixels = text.fontSize * canvasScale;
  // The rect in canvas pixels versus on screen: a label's own scale (a punch, a pop)
  // stretches the drawn text instead of rasterising it at every step.
  item.layoutScale = item.size.y / (local.height * canvasScale);
  // For the scale above: a rect 100 units high at canvas scale 2 is 200 pixels, and if it covers
  // 300 on screen the factor is 1.5.
  item.alignment = text.alignment;
  item.wordWrap = text.wordWrap;
  item.lineSpacing = text.lineSpacing;
  item.shader = "sprite";
  // Runs of all labels share one vector, and the item keeps an index and a count because growing
  // the vector would invalidate pointers. They are added only once the item is sure to stay, so
  // dropped labels leave none behind.
  item.runBegin = uint32_t(runs_.size());
  for (const RichTextRun& run : text.runs()) runs_.push_back(DrawTextRunOf(run, text));
  item.runCount = uint32_t(runs_.size() - item.runBegin);
}

}  // namespace eng
