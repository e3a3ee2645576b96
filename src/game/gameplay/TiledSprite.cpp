/*
 * Lays a grid of tile instances centred on the world origin, measuring the first instance to learn
 * the tile's size. Enabling draws the grid, disabling destroys it, and a change of screen size
 * redraws it if a count is computed. A count of 0 means "compute it", so Update resets such counts
 * before Redraw.
 */
#include "game/gameplay/TiledSprite.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/gameplay/ScreenAspect.h"

void TiledSprite::Awake() { RegisterOperation("Redraw", [this] { Redraw(); }); }

void TiledSprite::OnEnable() {
  // Takes the first look here, so the next Update does not rebuild the grid just drawn.
  _screen.Changed(gameObject().engine());
  DrawNewTiles();
}

void TiledSprite::OnDisable() { DestroyTiles(); }

void TiledSprite::Update() {
  if (!_screen.Changed(gameObject().engine())) return;
  if (!_computeColumns && !_computeRows) return;
  if (_computeColumns) columns = 0;
  if (_computeRows) rows = 0;
  Redraw();
}

void TiledSprite::Redraw() {
  // Needed first: DrawNewTiles only empties the list, and tiles still alive would stay on screen
  // with nothing tracking them.
  DestroyTiles();
  DrawNewTiles();
}

void TiledSprite::DestroyTiles() {
  for (auto& tile : objects)
    if (eng::GameObject* t = tile.Get()) eng::Destroy(t);
  objects.clear();
}

void TiledSprite::DrawNewTiles() {
  constexpr const char* kNoRenderer = "There is no renderer available to fill background.";
  objects.clear();
  if (!tilePrefab) {
    eng::Log::Error(kNoRenderer);
    return;
  }
  eng::Engine& engine = gameObject().engine();
  // A template is a recipe: one instance tells the tile's size.
  eng::GameObject* first = engine.Instantiate(tilePrefab, {}, &transform());
  if (!first) return;
  eng::SpriteRenderer* spr = first->GetComponent<eng::SpriteRenderer>();
  if (!spr) {
    eng::Log::Error(kNoRenderer);
    engine.DestroyImmediate(first);
    return;
  }
  eng::Vec3 scale = first->transform().localScale();
  float w = spr->size.x * std::fabs(scale.x);
  float h = spr->size.y * std::fabs(scale.y);
  if (!(w > 0) || !(h > 0)) {
    eng::Log::Warning("TiledSprite: the tile has no area; nothing drawn");
    engine.DestroyImmediate(first);
    return;
  }

  // Recorded once, before the zeros are overwritten below; later a computed count could not be
  // told from one set in the scene.
  if (!_sizeKnown) {
    _sizeKnown = true;
    _computeColumns = columns == 0;
    _computeRows = rows == 0;
  }
  // Counts are per side of the origin, and orthographicSize is half the view's height. Size 5,
  // aspect 1.5 and a 2 x 2 tile give ceil(3.75) = 4 columns and ceil(2.5) = 3 rows, so 8 x 6 tiles
  // cover -8..8 by -6..6.
  if (columns == 0 || rows == 0) {
    eng::Camera* cam = eng::Camera::main();
    std::optional<float> aspect = screen_fit::Aspect(cam, engine, "TiledSprite");
    float size = cam ? cam->orthographicSize : 0;
    if (columns == 0 && aspect) columns = int(std::ceil(*aspect * size / w));
    if (rows == 0) rows = int(std::ceil(size / h));
  }

  bool firstUsed = false;
  for (int col = -columns; col < columns; ++col)
    for (int row = -rows; row < rows; ++row) {
      eng::GameObject* tile = firstUsed ? engine.Instantiate(tilePrefab, {}, &transform()) : first;
      firstUsed = true;
      if (!tile) continue;
      // The half-tile shift puts tile edges, not centres, on the origin: at width 2, columns -1
      // and 0 sit at x -1 and 1.
      tile->transform().SetPosition({w * 0.5f + w * float(col), h * 0.5f + h * float(row), 0});
      tile->transform().SetEulerAngles({0, 0, 0});
      objects.emplace_back(tile);
    }
  // With a count of 0 the loops place nothing, and the measuring instance would be left behind.
  if (!firstUsed) engine.DestroyImmediate(first);
}
