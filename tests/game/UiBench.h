#pragma once
// A bare engine with one screen canvas (reference 1080 x 1920 on a 1080 x 1920 screen, so
// canvas units are screen pixels) for the presentation components' tests.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTestKit.h"

namespace ui_bench {

struct UiBench : ::testing::Test {
  eng::Engine engine{1};
  eng::GameObject* canvas = ui_test::MakeCanvas(engine);

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Step(ui_test::kDt);
  }
  void Seconds(double s) { Frames(int(s * 60 + 0.5)); }

  // A centred-anchored rect in the canvas, at canvas position p (from the centre).
  eng::GameObject* Rect(std::string name, eng::Vec2 p, eng::Vec2 size, eng::GameObject* parent = nullptr) {
    return &ui_test::MakeRect(engine, parent ? parent : canvas, std::move(name), ui_test::RectPlacement().At(p).Size(size))
                ->gameObject();
  }
  static eng::Vec2 ScreenCentreOf(eng::GameObject* obj) {
    return obj->GetComponent<eng::RectTransform>()->screenCenter();
  }
  static float ScaleOf(eng::GameObject* obj) { return obj->transform().localScale().x; }
};

}  // namespace ui_bench
