/*
 * Rebuilds its render list whenever the engine's render hook fires, and counts the frames.
 */
#include "engine/render/HeadlessRenderer.h"

#include "engine/core/Engine.h"

namespace eng {

HeadlessRenderer::HeadlessRenderer(Engine& engine, std::string assetsDir) : engine_(engine) {
  if (!assetsDir.empty()) assets_ = std::make_unique<SpriteAssets>(std::move(assetsDir));
  engine_.onRender = [this] {
    list_.Build(engine_, assets_.get());
    ++frames_;
  };
}

// The hook captures this, so it must not outlive the renderer.
HeadlessRenderer::~HeadlessRenderer() { engine_.onRender = nullptr; }

}  // namespace eng
