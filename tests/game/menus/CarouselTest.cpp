#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/menus/ScrollControllerNew.h"
#include "support/SessionFixture.h"

namespace {

constexpr int kElements = 8;
constexpr float kWidth = 300;
constexpr float kPitch = kWidth + 16;  // the default spacing
constexpr float kCentre = 540;         // half the 1080-unit canvas
constexpr float kRowY = 960;           // screen pixels, the panel's middle

// A carousel of eight 300-unit elements over the booted game, on its own canvas on top.
struct CarouselTest : testing_support::SessionFixture {
  ScrollControllerNew* carousel = nullptr;
  std::vector<int> changes;

  void Build(int currentChar) {
    changes.clear();
    LaunchIntoGame();
    sp().SetCurrentCharIndex(currentChar);
    eng::Engine& e = engine();
    e.BeginConstruction();
    eng::GameObject* canvas = e.CreateObject("CarouselCanvas");
    canvas->AddComponent<eng::RectTransform>();
    canvas->AddComponent<eng::CanvasScaler>()->matchWidthOrHeight = 0.5f;
    canvas->AddComponent<eng::Canvas>()->SetSortingOrder(50);
    eng::GameObject* panel = e.CreateObject("Carousel", &canvas->transform());
    auto* rt = panel->AddComponent<eng::RectTransform>();
    rt->SetAnchors({0, 0.5f}, {1, 0.5f});
    rt->SetSizeDelta({0, 400});
    panel->AddComponent<eng::UiImage>();
    carousel = panel->AddComponent<ScrollControllerNew>();
    for (int i = 0; i < kElements; ++i) {
      eng::GameObject* element = e.CreateObject("Element" + std::to_string(i), &panel->transform());
      auto* ert = element->AddComponent<eng::RectTransform>();
      ert->SetAnchors({0, 0.5f}, {0, 0.5f});
      ert->SetSizeDelta({kWidth, kWidth});
      ert->SetAnchoredPosition({kWidth / 2 + float(i) * kPitch, 0});
      element->AddComponent<eng::UiImage>()->raycastTarget = false;
      carousel->_objects.push_back(ert);
    }
    e.EndConstruction();
    carousel->onElementChangedInScroll.Add([this](int i) { changes.push_back(i); });
    Frames(1);
  }

  // Presses, moves by each step in turn (one a frame), holds still for `hold` frames, lets go.
  void Drag(const std::vector<float>& steps, int hold) {
    eng::Vec2 at{kCentre, kRowY};
    engine().input().InjectDown(at);
    Frames(1);
    for (float dx : steps) {
      at.x += dx;
      engine().input().InjectMove(at);
      Frames(1);
    }
    Frames(hold);
    engine().input().InjectUp(at);
    Frames(1);
  }
  static std::vector<float> Steps(float first, float each, int count) {
    std::vector<float> s{first};
    s.insert(s.end(), size_t(count), each);
    return s;
  }
  int LastChange() const { return changes.empty() ? -1 : changes.back(); }
  float Scale(int i) { return carousel->_objects[size_t(i)]->transform().localScale().x; }

  // The row after any wrapping: one element per pitch, in cyclic index order, covering the panel.
  void ExpectWholeRow() {
    std::vector<int> order(kElements);
    for (int i = 0; i < kElements; ++i) order[size_t(i)] = i;
    std::sort(order.begin(), order.end(), [&](int a, int b) { return carousel->PositionOf(a) < carousel->PositionOf(b); });
    for (size_t k = 1; k < order.size(); ++k) {
      EXPECT_NEAR(carousel->PositionOf(order[k]) - carousel->PositionOf(order[k - 1]), kPitch, 0.01f);
      EXPECT_EQ(order[k], (order[k - 1] + 1) % kElements) << "neighbours stay neighbours across the wrap";
    }
    EXPECT_LE(carousel->PositionOf(order.front()) - kWidth / 2, 0);
    EXPECT_GE(carousel->PositionOf(order.back()) + kWidth / 2, 2 * kCentre);
  }
};

TEST_F(CarouselTest, StartsCentredOnTheCurrentCharacterAtTwiceItsSize) {
  eng::LogCapture log;
  Build(3);
  EXPECT_TRUE(log.Contains("SCN: drag factor = 1"));
  EXPECT_NEAR(carousel->PositionOf(3), kCentre, 0.01f);
  EXPECT_FLOAT_EQ(Scale(3), 2);
  EXPECT_FLOAT_EQ(Scale(4), 1) << "a whole element away is outside the enlarged quarter";
  EXPECT_EQ(changes, std::vector<int>{3});
  EXPECT_EQ(carousel->scrollState(), ScrollState::Nothing);
  ExpectWholeRow();
}

TEST_F(CarouselTest, ReleaseSpinsOnlyPastFivePixelsAndCapsTheFlick) {
  struct Case {
    float step;      // pixels per frame, leftwards
    float spinStep;  // the first spin step; 0 for no spin
  };
  // The flick is capped at 4% of the 1080-pixel screen.
  for (Case c : {Case{5, 0}, Case{30, 30}, Case{100, 43.2f}}) {
    SCOPED_TRACE(c.step);
    Build(0);
    Drag(Steps(-12, -c.step, 6), 0);
    if (c.spinStep == 0) {
      EXPECT_EQ(carousel->scrollState(), ScrollState::Nothing);
    } else {
      EXPECT_EQ(carousel->scrollState(), ScrollState::Spinnig);
      // The release frame already took one step and slowed it once.
      EXPECT_NEAR(carousel->spiningSpeed(), -c.spinStep * 0.95f, 1e-3f);
      for (int i = 0; i < 300 && carousel->scrollState() == ScrollState::Spinnig; ++i) Frames(1);
      EXPECT_EQ(carousel->scrollState(), ScrollState::Nothing);
    }
    int nearest = carousel->GetNearestToCenterCharIndex();
    EXPECT_NEAR(carousel->PositionOf(nearest), kCentre, 0.01f) << "at rest the nearest element is centred";
    EXPECT_EQ(carousel->currentShopCharIndex(), nearest);
    ExpectWholeRow();
  }
}

TEST_F(CarouselTest, DraggingPastTheEndWrapsTheRowBothWays) {
  Build(0);
  // 3000 units left is 9.49 pitches: element 9 of an endless row, which is element 1.
  Drag(Steps(-20, -20, 149), 1);
  EXPECT_EQ(carousel->scrollState(), ScrollState::Nothing) << "a finger that stopped does not spin";
  EXPECT_EQ(LastChange(), 1);
  EXPECT_NEAR(carousel->PositionOf(1), kCentre, 0.01f);
  ExpectWholeRow();

  // And back 3000 units: nine elements to the left of element 1 is element 0.
  Drag(Steps(20, 20, 149), 1);
  EXPECT_EQ(LastChange(), 0);
  EXPECT_NEAR(carousel->PositionOf(0), kCentre, 0.01f);
  ExpectWholeRow();
}

TEST_F(CarouselTest, ATieGoesToTheLowerIndexAndOnlyANewElementIsReported) {
  Build(3);
  // 158 units right puts elements 2 and 3 at the same distance from the centre.
  Drag({12, 146}, 1);
  EXPECT_NEAR(carousel->PositionOf(2), kCentre, 0.01f) << "element 2 won the tie and was centred";
  EXPECT_EQ(changes, (std::vector<int>{3, 2}));

  carousel->MoveToObject(2);
  EXPECT_EQ(changes.size(), 2u) << "centring the same element again reports nothing";
  carousel->MoveToObject(5);
  EXPECT_EQ(LastChange(), 5);
  carousel->MoveToObject(kElements);
  EXPECT_NEAR(carousel->PositionOf(5), kCentre, 0.01f) << "no such element: nothing moves";
}

}  // namespace
