#pragma once
// Puts the UI into the frame's render list, after the world (render/DrawSource.h).
//
// Rules:
// - Root canvases (and nested ones that override sorting) draw by sorting order, ties in
//   creation order; inside a canvas, graphics in hierarchy order (parent before
//   children, siblings in order). A UiRectMask clips the graphics under it, a nested
//   canvas included.
// - Items that cannot be seen (zero size, zero alpha, empty fill, an empty clip) are
//   left out.
// - Made by the first canvas enabled; Canvas.cpp asks for it.
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"
#include "engine/render/DrawSource.h"
#include "engine/render/RenderList.h"

namespace eng {

class Canvas;
class GameObject;
class RectTransform;
class UiImage;
class UiText;

class CanvasDrawPass : public EngineSystem, public DrawSource {
 public:
  CanvasDrawPass() { canvases_.reserve(16); }
  void AddItems(RenderList& list, Engine& engine) override;

 private:
  void AddCanvasTree(GameObject& node, bool isTop, int canvasOrder, float canvasScale, bool clipped, Rect clip);
  // A UI item over the rect, in its canvas's layer; nullptr (and nothing added) when it
  // would not show.
  DrawItem* NewUiItem(DrawKind kind, const GameObject& obj, RectTransform& rt, Color color, int canvasOrder,
                      bool clipped, Rect clip);
  void AddImage(const UiImage& image, int canvasOrder, bool clipped, Rect clip);
  void AddText(const UiText& text, int canvasOrder, float canvasScale, bool clipped, Rect clip);

  RenderList* list_ = nullptr;  // while AddItems runs
  std::vector<Canvas*> canvases_;
};

}  // namespace eng
