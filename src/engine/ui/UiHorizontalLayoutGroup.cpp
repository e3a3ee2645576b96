/*
 * Lays out the children in a row in two passes: the first adds up widths and flexible shares, the
 * second sizes and places each child. Both passes and the change check filter children through
 * AsChild, so they agree on who is in the row. LateUpdate compares a small signature with the one
 * stored by the last Rebuild and lays out again only when they differ.
 */
#include "engine/ui/UiHorizontalLayoutGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayoutElement.h"

namespace eng {
namespace {

struct Child {
  RectTransform* rect = nullptr;
  UiLayoutElement* element = nullptr;
};

// The child's place in the row, or nothing when it takes no part.
bool AsChild(Transform* t, Child& out) {
  GameObject& obj = t->gameObject();
  if (!obj.activeSelf() || obj.IsDestroyPending()) return false;
  out.rect = obj.GetComponent<RectTransform>();
  out.element = obj.GetComponent<UiLayoutElement>();
  if (!out.rect) return false;
  return !(out.element && out.element->enabled() && out.element->ignoreLayout);
}

// The minimum is applied last, so it also lifts a child with no preferred width: a current width
// of 80 with minWidth 100 gives 100.
float PreferredWidth(const Child& c) {
  float width = c.rect->size().x;
  if (c.element && c.element->enabled()) {
    if (c.element->preferredWidth >= 0) width = c.element->preferredWidth;
    width = std::max(width, c.element->minWidth);
  }
  return width;
}

// The width a child takes in the row before spare space is shared out.
float RowWidth(const Child& c, bool controlWidth) { return controlWidth ? PreferredWidth(c) : c.rect->size().x; }

float FlexibleWidth(const Child& c) {
  return c.element && c.element->enabled() ? std::max(c.element->flexibleWidth, 0.0f) : 0.0f;
}

}  // namespace

// Spacing, padding and alignment are not part of the signature, so a change to those shows only
// after a call to Rebuild.
UiHorizontalLayoutGroup::Signature UiHorizontalLayoutGroup::Measure() {
  Signature s;
  s.children = 0;
  for (Transform* t : transform().children()) {
    Child c;
    if (!AsChild(t, c)) continue;
    ++s.children;
    s.widths += RowWidth(c, controlChildWidth);
  }
  if (RectTransform* own = gameObject().GetComponent<RectTransform>()) {
    Vec2 size = own->size();
    s.width = size.x;
    s.height = size.y;
  }
  return s;
}

void UiHorizontalLayoutGroup::LateUpdate() {
  if (!(Measure() == last_)) Rebuild();
}

void UiHorizontalLayoutGroup::Rebuild() {
  RectTransform* own = gameObject().GetComponent<RectTransform>();
  if (!own) return;
  int count = 0;
  float total = 0, flexible = 0;
  for (Transform* t : transform().children()) {
    Child c;
    if (!AsChild(t, c)) continue;
    ++count;
    total += RowWidth(c, controlChildWidth);
    flexible += FlexibleWidth(c);
  }
  // Gaps lie between neighbours only: three children have two. The max keeps an empty row from
  // counting minus one gap.
  total += spacing * float(std::max(count - 1, 0));
  preferredWidth_ = total + padding.left + padding.right;
  if (fitWidthToChildren) {
    Vec2 delta = own->sizeDelta();
    // Shifts the delta by the missing width instead of overwriting it, because size and sizeDelta
    // differ when the anchors are apart.
    own->SetSizeDelta({delta.x + preferredWidth_ - own->size().x, delta.y});
  }

  // Read only now, since fitting may just have changed the group's width.
  Vec2 size = own->size();
  float innerWidth = size.x - padding.left - padding.right;
  float innerHeight = size.y - padding.top - padding.bottom;
  float spare = innerWidth - total;
  bool grow = controlChildWidth && spare > 0 && flexible > 0;
  Vec2 align = AlignmentPoint(childAlignment);
  // A row too wide for the group has negative spare space; it then starts at the left padding and
  // runs out on the right.
  float x = padding.left + (grow ? 0 : std::max(spare, 0.0f) * align.x);

  for (Transform* t : transform().children()) {
    Child c;
    if (!AsChild(t, c)) continue;
    float height = c.rect->size().y;
    float width = RowWidth(c, controlChildWidth);
    // With 60 units spare and flexible widths 1 and 2, the children gain 20 and 40.
    if (grow) width += spare * FlexibleWidth(c) / flexible;
    float fromTop = padding.top + (innerHeight - height) * (1 - align.y);
    Vec2 pivot = c.rect->pivot();
    c.rect->SetAnchors({0, 1}, {0, 1});
    c.rect->SetSizeDelta({width, height});
    // The position is that of the pivot, measured from the top-left corner with y upwards: x 10,
    // width 100 and pivot 0.5 give 60.
    c.rect->SetAnchoredPosition({x + pivot.x * width, -(fromTop + (1 - pivot.y) * height)});
    x += width + spacing;
  }
  // Measured after placement, because the new sizes feed into the signature; an earlier one could
  // differ and trigger another rebuild next frame.
  last_ = Measure();
}

}  // namespace eng
