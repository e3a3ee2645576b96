#pragma once
// Fills the main camera's view with copies of a tile, around the world origin.
// Columns and rows left at 0 are computed from the view (and computed again when the
// screen's size changes); values set in the scene are kept whatever the screen.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "game/gameplay/ScreenSizeWatch.h"

namespace eng {
class GameObject;
}

class TiledSprite : public eng::Component {
 public:
  int columns = 0;
  int rows = 0;
  eng::Template tilePrefab;
  std::vector<eng::Ref<eng::GameObject>> objects;

  void Redraw();
  void DrawNewTiles();
  void DestroyTiles();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  bool _computeColumns = false;
  bool _computeRows = false;
  bool _sizeKnown = false;  // whether columns/rows were looked at once
  ScreenSizeWatch _screen;
};
