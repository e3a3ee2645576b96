// The faint bubbles of the end screen's and the shop's backdrops: each its own square
// image, so they stay round however the backdrop is stretched to the window. They hang
// from the window's sides at a share of its height, as they sat on the portrait art.
#include <string>

#include "game/presentation/TintFollower.h"
#include "scenes/FrontEndUi.h"

namespace scenes::ui {
namespace {

struct Bubble {
  float x, y, r;  // on the 1080 x 1920 art, y down
};
constexpr Bubble kBubbles[] = {{120, 1620, 70}, {210, 1380, 36}, {90, 1180, 24}, {960, 1700, 54},
                               {900, 1460, 30}, {990, 1240, 20}, {160, 420, 40}, {930, 300, 60},
                               {850, 520, 26},  {240, 220, 22}};
// The rings' grey on the white art (#E9E9E9), under the backdrop's tint.
const eng::Color kRingShade{0.914f, 0.914f, 0.914f, 1};
constexpr float kRingStroke = 10;  // as the art drew them

}  // namespace

void AddBackdropBubbles(eng::Scene& scene, eng::GameObject* backdrop, eng::UiImage* tintedBy) {
  eng::GameObject* layer = Stretch(scene, "BackdropBubbles", backdrop);
  int n = 0;
  for (const Bubble& b : kBubbles) {
    const bool left = b.x < 540;
    const eng::Vec2 anchor{left ? 0.0f : 1.0f, 1 - b.y / 1920};
    const float side = 2 * b.r + kRingStroke;
    eng::GameObject* ring = Rect(scene, "BackdropBubble" + std::to_string(n++), layer,
                                 {left ? b.x : b.x - 1080, 0}, {side, side}, anchor);
    Image(ring, "ui_bubble_ring", eng::Color::White(), false);
    auto* follow = ring->AddComponent<TintFollower>();
    follow->_source = tintedBy;
    follow->_shade = kRingShade;
  }
}

}  // namespace scenes::ui
