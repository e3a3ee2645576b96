/*
 * Draws a hollow rounded rectangle round a button from four bars and four masked quarter rings.
 * The constructor makes the pieces once, hidden, and keeps references to them; Show then works out
 * the outline in pixels, picks a ring sprite and moves the pieces through Place. CornerShareOf
 * supplies the corner share for a button's sprite. The stroke comes from the chosen sprite rather
 * than from the wanted width, so the sprite has to be picked before the bars are laid out.
 */
#include "desktop/FocusRing.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRectMask.h"

namespace brinewick {
namespace {

// The ring sprites' stroke as a share of their outer radius (ui_focus_ring_NN, NN in
// hundredths), a factor of two apart: the nearest is at most 1.4 times off the wanted width.
constexpr int kRingShares[] = {3, 6, 12, 24, 48};
const eng::Color kEdge = eng::Color::Hex(0xA0893F);
const eng::Color kMiddle = eng::Color::Hex(0xFFD23F);
constexpr float kMiddleShare = 0.6f;  // the light middle of a bar, as the sprites draw it

struct Shape {
  std::string_view sprite;
  float share;
};
// From the art (tools/sprites/make_sprites.py): circles and pills are 0.5.
constexpr Shape kShapes[] = {
    {"ui_play", 0.5f},        {"ui_button_round", 0.5f}, {"ui_close", 0.5f},      {"ui_settings", 0.5f},
    {"ui_leaderboard", 0.5f}, {"ui_share", 0.5f},        {"ui_circle", 0.5f},     {"ui_button_green", 0.5f},
    {"ui_button_grey", 0.5f}, {"ui_counter", 0.5f},      {"ui_toast", 0.5f},      {"ui_switch_row", 0.27f},
    {"ui_shop_tile", 0.17f},  {"ui_panel", 0.07f},        {"ui_arrow_left", 0.5f}, {"ui_arrow_right", 0.5f},
};
// Used for a sprite that is not in the table: a modest rounding, where 0.5 would draw a pill.
constexpr float kOtherShare = 0.12f;

eng::GameObject* Node(eng::Engine& engine, std::string name, eng::GameObject* parent) {
  eng::GameObject* obj = engine.CreateObject(std::move(name), &parent->transform());
  auto* rt = obj->AddComponent<eng::RectTransform>();
  // Anchor and pivot both sit at the bottom-left, so a position is a plain offset from the
  // parent's bottom-left corner. The rects in Show rely on this.
  rt->SetAnchors({0, 0}, {0, 0});
  rt->SetPivot({0, 0});
  return obj;
}

eng::UiImage* Paint(eng::GameObject* obj, std::string sprite, eng::Color color) {
  auto* image = obj->AddComponent<eng::UiImage>();
  image->sprite = std::move(sprite);
  image->SetColor(color);
  image->raycastTarget = false;
  return image;
}

}  // namespace

float CornerShareOf(const std::string& sprite) {
  for (const Shape& s : kShapes)
    if (s.sprite == sprite) return s.share;
  return kOtherShare;
}

FocusRing::FocusRing(eng::Engine& engine, eng::GameObject* canvas) {
  eng::GameObject* root = Node(engine, "FocusRing", canvas);
  const char* sides[4] = {"FocusRingTop", "FocusRingBottom", "FocusRingLeft", "FocusRingRight"};
  for (int i = 0; i < 4; ++i) {
    eng::GameObject* side = Node(engine, sides[i], root);
    eng::GameObject* edge = Node(engine, std::string(sides[i]) + "Edge", side);
    Paint(edge, "", kEdge);
    eng::GameObject* middle = Node(engine, std::string(sides[i]) + "Middle", side);
    Paint(middle, "", kMiddle);
    sides_[i] = side;
    bars_[i][0] = edge;
    bars_[i][1] = middle;
  }
  for (int i = 0; i < 4; ++i) {
    eng::GameObject* mask = Node(engine, "FocusRingCorner" + std::to_string(i), root);
    mask->AddComponent<eng::UiRectMask>();
    eng::GameObject* ring = Node(engine, "FocusRingCornerArt" + std::to_string(i), mask);
    Paint(ring, "ui_focus_ring_12", eng::Color::White());
    corners_[i] = mask;
    cornerRings_[i] = ring;
  }
  root->SetActive(false);
  root_ = root;
}

bool FocusRing::shown() const { return root_ && root_->activeInHierarchy(); }

void FocusRing::Place(eng::GameObject* obj, eng::Rect r) {
  if (!obj) return;
  auto* rt = obj->GetComponent<eng::RectTransform>();
  rt->SetAnchoredPosition({r.x, r.y});
  // A bar between two corners that meet can come out with a length at or just below zero; it is
  // flattened to nothing instead of getting a negative size.
  rt->SetSizeDelta({std::max(0.0f, r.width), std::max(0.0f, r.height)});
}

// Worked example for a 1080x1920 screen and a 300x100 pill at (200, 400): wanted and gap are both
// 9, so the outline starts at (182, 382) and measures 336x136. The radius is 50 + 18 = 68, share
// 12 gives a stroke of 8.16, the top and bottom bars are 200 long and the left and right ones 0.
void FocusRing::Show(std::optional<eng::Rect> button, float cornerShare, eng::Vec2 screen) {
  eng::GameObject* root = root_.Get();
  if (!root) return;
  // Hiding leaves the pieces where they were; the next call with a rect places them all afresh.
  root->SetActive(bool(button));
  if (!button) return;
  // Thin on a small window, never a hairline.
  const float shorter = std::max(1.0f, std::min(screen.x, screen.y));
  const float wanted = std::max(4.0f, std::round(shorter * 0.008f));
  const float gap = std::max(3.0f, std::round(shorter * 0.008f));
  const eng::Rect b = *button;
  // The outer edge is fixed by the wanted width. A stroke that comes out thinner or thicker
  // changes the gap to the button, not the outer size.
  const float x0 = b.x - gap - wanted, y0 = b.y - gap - wanted;
  const float w = b.width + 2 * (gap + wanted), h = b.height + 2 * (gap + wanted);
  const float inner = std::max(0.0f, cornerShare) * std::min(b.width, b.height);
  // The corner grows by the same distance as the outline, which keeps it concentric with the
  // button's own. Half the shorter side is the limit, or opposite corners would overlap; the floor
  // of 1 keeps the logarithms below defined.
  const float radius = std::max(1.0f, std::min(inner + gap + wanted, std::min(w, h) / 2));
  int share = kRingShares[0];
  // Comparing logarithms measures the ratio, so half the wanted stroke counts as just as far off
  // as double. With radius 68 and 9 wanted, share 12 gives 8.16 and 24 gives 16.32, so 12 wins. On
  // a tie the thinner one stays.
  for (int s : kRingShares)
    if (std::fabs(std::log(s * radius / 100 / wanted)) < std::fabs(std::log(share * radius / 100 / wanted))) share = s;
  const float t = std::max(1.0f, share * radius / 100);

  const eng::Rect sides[4] = {{x0, y0 + h - t, w, t}, {x0, y0, w, t}, {x0, y0, t, h}, {x0 + w - t, y0, t, h}};
  for (int i = 0; i < 4; ++i) {
    Place(sides_[i].Get(), sides[i]);
    const bool across = i < 2;  // top and bottom run along x
    const float length = (across ? w : h) - 2 * radius;
    // The dark edge left on each side of the light middle: a fifth of the stroke, 1.63 of 8.16.
    const float edge = t * (1 - kMiddleShare) / 2;
    Place(bars_[i][0].Get(), across ? eng::Rect{radius, 0, length, t} : eng::Rect{0, radius, t, length});
    Place(bars_[i][1].Get(),
          across ? eng::Rect{radius, edge, length, t - 2 * edge} : eng::Rect{edge, radius, t - 2 * edge, length});
  }
  const std::string sprite = "ui_focus_ring_" + std::string(share < 10 ? "0" : "") + std::to_string(share);
  // Each mask holds one quarter; the ring inside is centred on the mask's inner corner.
  const eng::Rect masks[4] = {{x0, y0 + h - radius, radius, radius},
                              {x0 + w - radius, y0 + h - radius, radius, radius},
                              {x0, y0, radius, radius},
                              {x0 + w - radius, y0, radius, radius}};
  // Offsets inside each mask. For the top-left one with radius 68, a ring 136 wide at (0, -68) has
  // its centre at (68, 0), the mask's bottom-right corner, so its upper left quarter shows.
  const eng::Vec2 rings[4] = {{0, -radius}, {-radius, -radius}, {0, 0}, {-radius, 0}};
  for (int i = 0; i < 4; ++i) {
    Place(corners_[i].Get(), masks[i]);
    Place(cornerRings_[i].Get(), {rings[i].x, rings[i].y, 2 * radius, 2 * radius});
    if (eng::GameObject* ring = cornerRings_[i].Get()) ring->GetComponent<eng::UiImage>()->sprite = sprite;
  }
}

}  // namespace brinewick
