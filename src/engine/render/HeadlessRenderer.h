#pragma once
// The headless drawing backend: at frame step 9 it builds the render list and keeps it,
// so tests and tools can ask what the frame would have drawn. One list, rebuilt in place.
#include <memory>
#include <string>

#include "engine/render/RenderList.h"
#include "engine/render/SpriteAssets.h"

namespace eng {

class Engine;

class HeadlessRenderer {
 public:
  // Takes over engine.onRender until destroyed. assetsDir: where sprites are looked up,
  // so missing art is marked (and logged once); empty skips the lookup.
  HeadlessRenderer(Engine& engine, std::string assetsDir = {});
  ~HeadlessRenderer();
  HeadlessRenderer(const HeadlessRenderer&) = delete;
  HeadlessRenderer& operator=(const HeadlessRenderer&) = delete;

  const RenderList& lastFrame() const { return list_; }
  RenderList& list() { return list_; }
  int64_t framesDrawn() const { return frames_; }

 private:
  Engine& engine_;
  std::unique_ptr<SpriteAssets> assets_;
  RenderList list_;
  int64_t frames_ = 0;
};

}  // namespace eng
