/*
 * Builds one row of three children with different width wishes and checks where the layout group
 * puts them. Rebuild applies the layout at once, while a changed child is also picked up by the
 * next Step. The single test changes the same row step by step, so each expectation depends on the
 * changes before it.
 */
#include "engine/ui/UiHorizontalLayoutGroup.h"

#include <gtest/gtest.h>

#include "UiTestKit.h"
#include "engine/ui/UiLayoutElement.h"

namespace {

using ui_test::kDt;

// The children are kept in the order they were added, which is also their order from left to
// right.
struct Row {
  eng::UiHorizontalLayoutGroup* group = nullptr;
  eng::RectTransform* rect = nullptr;
  std::vector<eng::RectTransform*> children;
};

// A 1000 x 200 row at the canvas centre: canvas x 40..1040, y 860..1060.
void BuildRow(eng::Engine& engine, Row& row) {
  eng::GameObject* canvas = ui_test::MakeCanvas(engine);
  row.rect = ui_test::MakeRect(engine, canvas, "Row", ui_test::RectPlacement().Size({1000, 200}));
  row.group = row.rect->gameObject().AddComponent<eng::UiHorizontalLayoutGroup>();
  // The two 20s are the horizontal padding, which leaves 1000 - 40 = 960 units for children and
  // gaps.
  row.group->padding = {20, 20, 10, 10};
  row.group->spacing = 10;
  row.group->childAlignment = eng::UiAlignment::MiddleLeft;
  auto add = [&](const char* name, float width, float preferred, float min) {
    eng::RectTransform* child =
        ui_test::MakeRect(engine, &row.rect->gameObject(), name, ui_test::RectPlacement().Size({width, 80}));
    // A negative value means no wish. With neither value given, the child gets no layout element
    // at all, which tests the fallback to its own width.
    if (preferred >= 0 || min >= 0) {
      auto* e = child->gameObject().AddComponent<eng::UiLayoutElement>();
      e->preferredWidth = preferred;
      e->minWidth = min;
    }
    row.children.push_back(child);
  };
  add("Preferred", 50, 100, -1);  // preferred width wins over its own
  add("Own", 50, -1, -1);         // no wishes: its own width
  add("Min", 50, 40, 80);         // min beats preferred
}

float Left(eng::RectTransform* r) { return r->canvasRect().x; }
float Width(eng::RectTransform* r) { return r->canvasRect().width; }

TEST(UiHorizontalLayoutGroup, PlacesChildrenByPreferredWidthAndSpacing) {
  eng::Engine engine;
  Row row;
  BuildRow(engine, row);
  row.group->Rebuild();
  // The row's left edge at 40 plus 20 of padding gives 60. The next child starts at 60 + 100 + 10
  // = 170 and the last at 170 + 50 + 10 = 230.
  EXPECT_FLOAT_EQ(Left(row.children[0]), 60);
  EXPECT_FLOAT_EQ(Width(row.children[0]), 100);
  EXPECT_FLOAT_EQ(Left(row.children[1]), 170);
  EXPECT_FLOAT_EQ(Width(row.children[1]), 50);
  EXPECT_FLOAT_EQ(Left(row.children[2]), 230);
  EXPECT_FLOAT_EQ(Width(row.children[2]), 80);
  EXPECT_FLOAT_EQ(row.group->preferredWidth(), 20 + 100 + 10 + 50 + 10 + 80 + 20);
  for (eng::RectTransform* c : row.children) EXPECT_FLOAT_EQ(c->canvasRect().Center().y, 960) << "middle";

  // Hiding a child closes the gap on the next frame.
  row.children[1]->gameObject().SetActive(false);
  engine.Step(kDt);
  // The third child takes the hidden one's place at 170. Neither the width nor the gap of an
  // inactive child counts.
  EXPECT_FLOAT_EQ(Left(row.children[2]), 170);

  // Spare space goes to flexible children; fitting makes the row as wide as its children.
  row.children[0]->gameObject().GetComponent<eng::UiLayoutElement>()->flexibleWidth = 1;
  row.group->Rebuild();
  // Two children are active, so there is one gap, and the flexible child grows from 100 to 870.
  EXPECT_FLOAT_EQ(Width(row.children[0]), 1000 - 40 - 10 - 80);
  // Flexibility is switched off again so that the fitted width comes from the preferred 100.
  row.children[0]->gameObject().GetComponent<eng::UiLayoutElement>()->flexibleWidth = -1;
  row.group->fitWidthToChildren = true;
  row.group->Rebuild();
  EXPECT_FLOAT_EQ(Width(row.rect), 20 + 100 + 10 + 80 + 20);
}

}  // namespace
