/*
 * Keeps one button as the focus and moves it by key or pad. Move collects the pressable buttons
 * afresh on each call, sorts them into reading order and picks the next one by index or by
 * direction. Nothing but the focus is remembered between calls, so panels may open, close or slide
 * in between. PressFocused and ringRect go through focused, which checks the button again and
 * forgets it once it cannot be pressed.
 */
#include "desktop/MenuFocus.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "desktop/MainButton.h"
#include "session/UiPress.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiRectMask.h"

namespace brinewick {
namespace {

// Lives for one Move call, as its button pointer is not a tracked reference. The centre is the
// point the press check reported.
struct Candidate {
  eng::UiButton* button;
  eng::Vec2 centre;
};

// A card half behind the pages' edge (while they slide) is not one to put the ring on.
bool CutByMask(eng::UiButton& button, const eng::Rect& r) {
  auto* mask = button.gameObject().GetComponentInParent<eng::UiRectMask>();
  auto* rt = mask ? mask->gameObject().GetComponent<eng::RectTransform>() : nullptr;
  if (!rt) return false;
  const eng::Rect m = rt->screenRect();
  // Half a pixel of slack, so that rounding does not rule out a card flush with the edge.
  return r.x < m.x - 0.5f || r.y < m.y - 0.5f || r.x + r.width > m.x + m.width + 0.5f ||
         r.y + r.height > m.y + m.height + 0.5f;
}

std::vector<Candidate> Candidates(eng::Engine& engine) {
  std::vector<Candidate> out;
  const eng::ScreenInfo& s = engine.screen();
  const float w = float(s.width), h = float(s.height);
  // Buttons are gathered first and checked after the walk, so no press check runs while the engine
  // is going through its objects.
  std::vector<eng::UiButton*> buttons;
  engine.ForEachObject([&buttons](eng::GameObject& o) {
    if (!o.activeInHierarchy() || o.IsDestroyPending()) return;
    if (auto* b = o.GetComponent<eng::UiButton>()) buttons.push_back(b);
  });
  for (eng::UiButton* b : buttons) {
    auto* rt = b->gameObject().GetComponent<eng::RectTransform>();
    if (!rt) continue;
    eng::Rect r = rt->screenRect();
    if (r.width >= 0.9f * w && r.height >= 0.9f * h) continue;  // a backdrop that closes a popup
    if (CutByMask(*b, r)) continue;
    PressCheck check = CheckPressButton(engine, *b);
    if (check.ok()) out.push_back({b, check.point});
  }
  // Rows a few pixels apart are one row.
  const float row = std::max(4.0f, h * 0.02f);
  std::sort(out.begin(), out.end(), [row](const Candidate& a, const Candidate& b) {
    // Both heights are rounded to a row number before comparing, because a plain "close enough"
    // test would not give std::sort a consistent order. On a 1920 high screen a row is 38.4:
    // centres at 1500 and 1510 both give 39 and are ordered by x. The minus sign puts higher
    // buttons first, as y grows upwards.
    float ra = std::round(-a.centre.y / row), rb = std::round(-b.centre.y / row);
    if (ra != rb) return ra < rb;
    return a.centre.x < b.centre.x;
  });
  return out;
}

int IndexOf(const std::vector<Candidate>& all, const eng::UiButton* b) {
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i].button == b) return int(i);
  return -1;
}

// The nearest candidate in the arrow's direction: distance along it, with sideways
// distance counting double, so a button straight ahead beats a closer one off to a side.
int Nearest(const std::vector<Candidate>& all, int from, MenuMove move) {
  eng::Vec2 dir = move == MenuMove::Up     ? eng::Vec2{0, 1}
                  : move == MenuMove::Down ? eng::Vec2{0, -1}
                  : move == MenuMove::Left ? eng::Vec2{-1, 0}
                                           : eng::Vec2{1, 0};
  int best = -1;
  float bestScore = 0;
  for (size_t i = 0; i < all.size(); ++i) {
    if (int(i) == from) continue;
    eng::Vec2 d = all[i].centre - all[size_t(from)].centre;
    float along = d.x * dir.x + d.y * dir.y;
    float side = std::fabs(d.x * dir.y - d.y * dir.x);
    // Skips what is behind or level with the current button, which is no step in this direction.
    if (along <= 1) continue;
    float score = along + 2 * side;
    if (best < 0 || score < bestScore) {
      best = int(i);
      bestScore = score;
    }
  }
  return best;
}

}  // namespace

eng::UiButton* MenuFocus::focused(eng::Engine& engine) {
  eng::UiButton* b = focused_.Get();
  if (b && !CheckPressButton(engine, *b).ok()) {
    // Forgotten for good: the focus does not come back by itself if the button can be pressed
    // again later.
    focused_ = nullptr;
    return nullptr;
  }
  return b;
}

bool MenuFocus::Move(eng::Engine& engine, MenuMove move) {
  std::vector<Candidate> all = Candidates(engine);
  if (all.empty()) {
    focused_ = nullptr;
    return false;
  }
  int at = IndexOf(all, focused_.Get());
  // With no focus, or one that is no longer a candidate, the key just places the focus and its
  // direction is ignored. The main button may be missing or not among the candidates; then index
  // 0, the first in reading order, is used.
  if (at < 0) {
    const int main = IndexOf(all, FindMainButton(engine));
    focused_ = all[size_t(main >= 0 ? main : 0)].button;
    return true;
  }
  int n = int(all.size());
  int next = at;
  if (move == MenuMove::Next) next = (at + 1) % n;
  else if (move == MenuMove::Previous) next = (at + n - 1) % n;
  else if (int found = Nearest(all, at, move); found >= 0) next = found;
  focused_ = all[size_t(next)].button;
  return true;
}

bool MenuFocus::PressFocused(eng::Engine& engine) {
  eng::UiButton* b = focused(engine);
  return b && PressButton(engine, *b);
}

std::optional<eng::Rect> MenuFocus::ringRect(eng::Engine& engine) {
  eng::UiButton* b = focused(engine);
  if (!b) return std::nullopt;
  auto* rt = b->gameObject().GetComponent<eng::RectTransform>();
  if (!rt) return std::nullopt;
  return rt->screenRect();
}

}  // namespace brinewick
