#pragma once
// Places the active children of its object in a row, left to right.
//
// Rules:
// - Each child is as wide as its preferred width (UiLayoutElement, else its current
//   width), never below its min width, with `spacing` between children and `padding`
//   inside the group's rect. Heights stay as they are.
// - With controlChildWidth, widths are set, and space left over goes to children with
//   a flexible width, in proportion; without it, children keep their width.
// - The row as a whole, and each child in the padded height, follow childAlignment.
// - With fitWidthToChildren the group's own width becomes the row's width (a scroll
//   view's content).
// - Children are anchored to the group's top-left corner. Layout runs on Rebuild, and
//   in LateUpdate when the active children, their widths or the group's size changed;
//   children ignoring layout are left alone.
#include "engine/core/Component.h"
#include "engine/text/UiAlignment.h"

namespace eng {

class RectTransform;

class UiHorizontalLayoutGroup : public Component {
 public:
  struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
  };
  Padding padding;
  float spacing = 0;
  UiAlignment childAlignment = UiAlignment::UpperLeft;
  bool controlChildWidth = true;
  bool fitWidthToChildren = false;

  void Rebuild();
  // The width the row needs, padding included, as of the last rebuild.
  float preferredWidth() const { return preferredWidth_; }

  void OnEnable() override { Rebuild(); }
  void LateUpdate() override;

 private:
  struct Signature {
    int children = -1;
    float widths = 0;
    float width = 0, height = 0;
    bool operator==(const Signature&) const = default;
  };
  Signature Measure();

  Signature last_;
  float preferredWidth_ = 0;
};

}  // namespace eng
