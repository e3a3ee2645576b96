/*
 * Sets up small scenes in an engine with no window and checks the draw list made from them: its
 * order, screen geometry, colours, clipping, text runs, and what is left out. A test makes a
 * World, adds sprites or UI objects, calls Build, and reads the items by name or in draw order.
 * Build refills one list, so items are looked up again after each rebuild. The last test goes
 * through HeadlessRenderer instead, where stepping the engine is what draws the frames.
 */
#include "engine/render/RenderList.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteAssets.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UiRectMask.h"
#include "engine/ui/UiTestKit.h"
#include "engine/ui/UiText.h"

namespace {

// Pixel positions come out of float camera and canvas maths, so they are compared to a hundredth
// of a pixel and not for equality.
constexpr float kTol = 0.01f;

// A 1000 x 2000 screen and a camera showing 10 units of height: 200 pixels a unit,
// world (0, 0) at the screen's centre.
struct World {
  eng::Engine engine;
  // World does not delete this; it keeps the pointer AddComponent returned so that tests can move
  // the camera or change its view height.
  eng::Camera* camera = nullptr;

  World() {
    engine.screen().width = 1000;
    engine.screen().height = 2000;
    eng::GameObject* cam = engine.CreateObject("Main Camera");
    cam->transform().SetLocalPosition({0, 0, -10});
    camera = cam->AddComponent<eng::Camera>();
    // Half the view's height in units: 5 gives 10 units over 2000 pixels, so 200 pixels a unit and
    // 1000 / 200 = 5 units across.
    camera->orthographicSize = 5;
    camera->backgroundColor = eng::Color::Hex(0x102030);
  }
  eng::SpriteRenderer* Sprite(std::string name, eng::Vec3 at, eng::Vec2 size, std::string layer = "Default",
                              int order = 0) {
    eng::GameObject* obj = engine.CreateObject(std::move(name));
    obj->transform().SetLocalPosition(at);
    auto* spr = obj->AddComponent<eng::SpriteRenderer>();
    // A sprite without a name is left out of the list (see NoSprite below), so each one starts
    // with a name. The list itself needs no file behind it.
    spr->sprite = "shape";
    spr->size = size;
    spr->sortingLayer = std::move(layer);
    spr->sortingOrder = order;
    return spr;
  }
  // Returns the same list each time, refilled in place. Whatever was read through an earlier
  // result shows the new frame after the next call, and item pointers must be fetched again.
  const eng::RenderList& Build() {
    list.Build(engine);
    return list;
  }
  eng::RenderList list;
};

// Reduces the list to object names in draw order, so one comparison checks order, count and
// absence together.
std::vector<std::string> Names(const eng::RenderList& list) {
  std::vector<std::string> out;
  for (const eng::DrawItem& item : list) out.push_back(item.object);
  return out;
}

TEST(RenderList, WorldSortsByLayerThenOrderThenCreationAndUiComesLast) {
  World w;
  w.Sprite("Front", {1, 2, 0}, {1, 1}, "Front");
  // The layer is compared before the order: 50 in Background still draws before -7 in Default. The
  // order decides only inside one layer.
  w.Sprite("Back", {0, 0, 0}, {2, 1}, "Background", 50);
  w.Sprite("FieldLow", {0, 0, 0}, {1, 1}, "Field", -3);
  w.Sprite("DefaultFirst", {0, 0, 0}, {1, 1}, "Default", 2);
  // Ties with DefaultFirst on both layer and order, so creation order has to decide.
  w.Sprite("DefaultSecond", {0, 0, 0}, {1, 1}, "Default", 2);
  w.Sprite("DefaultUnder", {0, 0, 0}, {1, 1}, "Default", -7);
  eng::GameObject* canvas = ui_test::MakeCanvas(w.engine, "Canvas");
  ui_test::MakeImage(w.engine, canvas, "Panel", {0, 0}, {100, 100});
  // A canvas made later but sorted lower draws first among the canvases.
  eng::GameObject* under = ui_test::MakeCanvas(w.engine, "Under", -1);
  ui_test::MakeImage(w.engine, under, "UnderPanel", {0, 0}, {100, 100});

  EXPECT_EQ(Names(w.Build()), (std::vector<std::string>{"Back", "DefaultUnder", "DefaultFirst", "DefaultSecond",
                                                        "FieldLow", "Front", "UnderPanel", "Panel"}));
  EXPECT_EQ(w.list.clearColor(), eng::Color::Hex(0x102030));
}

TEST(RenderList, SpritesAreMappedThroughTheMainCamera) {
  World w;
  w.camera->transform().SetLocalPosition({0.5f, -1, -10});  // the view follows the camera
  eng::SpriteRenderer* spr = w.Sprite("Box", {1, 2, 0}, {1, 0.5f});
  spr->SetColor({1, 0, 0, 0.5f});
  // The scale multiplies the sprite's own size: 1 x 0.5 units becomes 2 x 1 units before the
  // change to pixels.
  spr->gameObject().transform().SetLocalScale({2, 2, 1});

  const eng::DrawItem* item = w.Build().Find("Box");
  // The checks below go through the pointer, so a missing item has to end the test here.
  ASSERT_NE(item, nullptr);
  eng::Vec2 expected = w.camera->WorldToScreenPoint({1, 2, 0});
  EXPECT_NEAR(item->center.x, expected.x, kTol);
  EXPECT_NEAR(item->center.y, expected.y, kTol);
  // The same x worked out by hand, so that the list and the camera cannot agree on a wrong answer:
  // 0.5 units right of the camera is 100 pixels, and 500 + 100 = 600.
  EXPECT_NEAR(item->center.x, (1 - 0.5f) * 200 + 500, kTol);
  EXPECT_NEAR(item->size.x, 400, kTol) << "1 unit, scale 2, 200 px a unit";
  EXPECT_NEAR(item->size.y, 200, kTol);
  EXPECT_EQ(item->color, (eng::Color{1, 0, 0, 0.5f}));
  EXPECT_EQ(item->kind, eng::DrawKind::Sprite);
  EXPECT_EQ(item->shader, "sprite");
  EXPECT_EQ(w.list.screenWidth(), 1000);
  EXPECT_EQ(w.list.screenHeight(), 2000);
}

TEST(RenderList, RotationAndMirroringOfTheTransformReachTheItem) {
  World w;
  eng::SpriteRenderer* turned = w.Sprite("Turned", {0, 0, 0}, {1, 1});
  turned->gameObject().transform().SetLocalEulerAngles({0, 0, 30});
  eng::SpriteRenderer* mirrored = w.Sprite("Mirrored", {0, 0, 0}, {1, 1});
  mirrored->gameObject().transform().SetLocalScale({-1, 1, 1});
  eng::SpriteRenderer* flipped = w.Sprite("Flipped", {0, 0, 0}, {1, 1});
  flipped->flipX = true;
  flipped->flipY = true;

  w.Build();
  EXPECT_NEAR(w.list.Find("Turned")->rotation, 30, 1e-3);
  // Mirroring in x equals a half turn plus a mirroring in y, so one transform could be read either
  // way. The rotation of 0 below pins it to the first reading.
  const eng::DrawItem* m = w.list.Find("Mirrored");
  EXPECT_TRUE(m->flipX) << "a negative x scale draws the sprite mirrored, not turned over";
  EXPECT_NEAR(m->rotation, 0, 1e-3);
  // The size keeps its sign out of it: a scale of -1 still gives 200 pixels, and the minus shows
  // in flipX alone.
  EXPECT_NEAR(m->size.x, 200, kTol);
  EXPECT_TRUE(w.list.Find("Flipped")->flipX);
  EXPECT_TRUE(w.list.Find("Flipped")->flipY);
}

// Apart from Shown, each object has its own single reason not to be drawn, so an extra name in the
// result tells which rule broke.
TEST(RenderList, LeavesOutWhatCannotBeSeen) {
  World w;
  w.Sprite("Shown", {0, 0, 0}, {1, 1});
  w.Sprite("Inactive", {0, 0, 0}, {1, 1})->gameObject().SetActive(false);
  w.Sprite("Disabled", {0, 0, 0}, {1, 1})->SetEnabled(false);
  w.Sprite("Transparent", {0, 0, 0}, {1, 1})->SetColor({1, 1, 1, 0});
  w.Sprite("ScaledAway", {0, 0, 0}, {1, 1})->gameObject().transform().SetLocalScale({0, 0, 1});
  w.Sprite("NoSprite", {0, 0, 0}, {1, 1})->sprite.clear();
  eng::GameObject* canvas = ui_test::MakeCanvas(w.engine);
  eng::GameObject* empty = ui_test::MakeImage(w.engine, canvas, "EmptyFill", {0, 0}, {100, 100});
  auto* image = empty->GetComponent<eng::UiImage>();
  // A filled image at amount 0 covers no area, though its rect is 100 x 100 and its colour is
  // untouched.
  image->type = eng::UiImage::Type::Filled;
  image->SetFillAmount(0);
  w.engine.Step(1.0 / 60);  // the inactive object's flags settle as in a real frame

  EXPECT_EQ(Names(w.Build()), (std::vector<std::string>{"Shown"}));
}

TEST(RenderList, NoCameraOrNoScreenDrawsNoWorldAndNothingBreaks) {
  World w;
  w.Sprite("Box", {0, 0, 0}, {1, 1});
  eng::GameObject* canvas = ui_test::MakeCanvas(w.engine);
  ui_test::MakeImage(w.engine, canvas, "Panel", {0, 0}, {100, 100});

  // A view of zero height has no pixels-per-unit scale, so the sprite is dropped. The panel does
  // not go through the camera and stays.
  w.camera->orthographicSize = 0;
  EXPECT_EQ(Names(w.Build()), (std::vector<std::string>{"Panel"}));
  // Put back so that the sizes below are tested with a working camera; an empty list then comes
  // from the screen alone, and the panel goes as well.
  w.camera->orthographicSize = 5;

  // A window dragged down to nothing: no item, no division by zero.
  for (auto [width, height] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{0, 1}, std::pair{-5, 40}}) {
    w.engine.screen().width = width;
    w.engine.screen().height = height;
    EXPECT_TRUE(w.Build().empty()) << width << "x" << height;
  }
  // The smallest portrait screen with both sides above zero. The loop asks nothing about how many
  // items there are, just that those listed have finite centres and no negative size.
  w.engine.screen().width = 1;
  w.engine.screen().height = 2;
  for (const eng::DrawItem& item : w.Build()) {
    EXPECT_GE(item.size.x, 0);
    EXPECT_GE(item.size.y, 0);
    EXPECT_TRUE(std::isfinite(item.center.x) && std::isfinite(item.center.y)) << item.object;
  }
}

TEST(RenderList, UiImagesCarryTheirScreenRectFillAndMaskInHierarchyOrder) {
  World w;
  // At this reference size the canvas scale is 1; the text test further down halves both sides and
  // gets 0.5.
  w.engine.screen().width = 1080;
  w.engine.screen().height = 1920;
  eng::GameObject* canvas = ui_test::MakeCanvas(w.engine);
  eng::GameObject* parent = ui_test::MakeImage(w.engine, canvas, "Parent", {100, 200}, {400, 300});
  eng::GameObject* child = ui_test::MakeImage(w.engine, parent, "Child", {0, 0}, {50, 50});
  ui_test::MakeImage(w.engine, canvas, "Sibling", {0, 0}, {10, 10});
  auto* bar = child->GetComponent<eng::UiImage>();
  bar->sprite = "bar";
  bar->SetColor({0, 1, 0, 1});
  bar->type = eng::UiImage::Type::Filled;
  bar->fillMethod = eng::UiImage::FillMethod::Radial360;
  bar->fillOrigin = 2;
  bar->SetFillAmount(0.25f);
  // The mask sits on Parent and clips what is below it in the hierarchy: Child is cut, while
  // Sibling, which hangs on the canvas, is not.
  parent->AddComponent<eng::UiRectMask>();

  w.Build();
  // A parent draws before its children, and its whole subtree before its next sibling.
  EXPECT_EQ(Names(w.list), (std::vector<std::string>{"Parent", "Child", "Sibling"}));
  const eng::DrawItem* p = w.list.Find("Parent");
  // Used twice: as the place Parent's item must cover, and further down as the clip that Child
  // gets from the mask.
  eng::Rect expected = parent->GetComponent<eng::RectTransform>()->screenRect();
  EXPECT_NEAR(p->Bounds().x, expected.x, kTol);
  EXPECT_NEAR(p->Bounds().y, expected.y, kTol);
  EXPECT_NEAR(p->size.x, expected.width, kTol);
  EXPECT_NEAR(p->size.y, expected.height, kTol);
  EXPECT_TRUE(p->sprite.empty()) << "no sprite: a plain rect in the image's colour";

  const eng::DrawItem* c = w.list.Find("Child");
  EXPECT_EQ(c->kind, eng::DrawKind::Image);
  EXPECT_EQ(c->sprite, "bar");
  EXPECT_EQ(c->color, (eng::Color{0, 1, 0, 1}));
  EXPECT_EQ(c->imageType, eng::UiImage::Type::Filled);
  EXPECT_EQ(c->fillMethod, eng::UiImage::FillMethod::Radial360);
  EXPECT_EQ(c->fillOrigin, 2);
  EXPECT_FLOAT_EQ(c->fillAmount, 0.25f);
  EXPECT_TRUE(c->clipped) << "under the mask";
  EXPECT_EQ(c->clip, expected);
  EXPECT_FALSE(w.list.Find("Sibling")->clipped);
}

TEST(RenderList, WaterMaterialAndTextRunsTravelWithTheirItems) {
  World w;
  w.engine.screen().width = 540;  // half the reference: canvas scale 0.5
  w.engine.screen().height = 960;
  eng::SpriteRenderer* pool = w.Sprite("Pool", {0, 0, 0}, {10, 20}, "Default", -100);
  auto water = std::make_shared<eng::Material>("water");
  water->SetColor("_WhiteColor", eng::Color::Hex(0x2288CC));
  water->SetColor("_BlackColor", eng::Color::Hex(0x115577));
  water->SetFloat("_YOffset", 0.25f);
  // The test keeps its own handle to the material, so a value changed through it later reaches the
  // list at the next Build without another SetMaterial.
  pool->SetMaterial(water);

  eng::GameObject* canvas = ui_test::MakeCanvas(w.engine);
  eng::GameObject* label =
      &ui_test::MakeRect(w.engine, canvas, "Label", ui_test::RectPlacement().Size({600, 100}))->gameObject();
  auto* text = label->AddComponent<eng::UiText>();
  text->fontSize = 40;
  text->alignment = eng::UiAlignment::MiddleCenter;
  text->SetColor({1, 1, 1, 0.5f});
  text->SetText("Best <color=#FF0000>12</color>");

  w.Build();
  const eng::DrawItem* p = w.list.Find("Pool");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->shader, "water");
  EXPECT_EQ(w.list.MaterialColor(*p, "_WhiteColor"), eng::Color::Hex(0x2288CC));
  EXPECT_EQ(w.list.MaterialColor(*p, "_BlackColor"), eng::Color::Hex(0x115577));
  EXPECT_FLOAT_EQ(w.list.MaterialFloat(*p, "_YOffset"), 0.25f);
  // The third argument is the fallback, returned because the material has no value under this
  // name.
  EXPECT_EQ(w.list.MaterialColor(*p, "_MaskRadColor", eng::Color::Clear()), eng::Color::Clear()) << "not set";

  // Later values show in the next frame's list.
  water->SetFloat("_YOffset", 0.5f);
  w.Build();
  EXPECT_FLOAT_EQ(w.list.MaterialFloat(*w.list.Find("Pool"), "_YOffset"), 0.5f);

  // Fetched after the second Build; the item and its runs below describe that frame.
  const eng::DrawItem* t = w.list.Find("Label");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->kind, eng::DrawKind::Text);
  EXPECT_EQ(t->text, "Best 12");
  EXPECT_NEAR(t->fontPixels, 20, kTol) << "40 canvas units at scale 0.5";
  EXPECT_NEAR(t->layoutScale, 1, kTol);
  // The label is 600 canvas units wide, and 600 x 0.5 = 300 pixels.
  EXPECT_NEAR(t->size.x, 300, kTol);
  EXPECT_EQ(t->alignment, eng::UiAlignment::MiddleCenter);
  // The tags are cut from the text and become run borders: "Best " is characters 0 to 5, end not
  // included, in the label's colour, and "12" is the second run in red.
  ASSERT_EQ(t->runCount, 2u);
  const eng::DrawTextRun* runs = w.list.runs(*t);
  EXPECT_EQ(runs[0].begin, 0u);
  EXPECT_EQ(runs[0].end, 5u);
  EXPECT_EQ(runs[0].color, (eng::Color{1, 1, 1, 0.5f}));
  EXPECT_EQ(runs[1].color, (eng::Color{1, 0, 0, 0.5f})) << "the label's fade reaches its coloured words";

  // A punch on the label stretches the drawn text; the font size stays.
  label->transform().SetLocalScale({2, 2, 1});
  w.Build();
  // The label's own scale goes to layoutScale and the canvas scale to fontPixels, so doubling the
  // label leaves the font at 40 x 0.5 = 20.
  EXPECT_NEAR(w.list.Find("Label")->layoutScale, 2, kTol);
  EXPECT_NEAR(w.list.Find("Label")->fontPixels, 20, kTol);
}

TEST(RenderList, ReusesItsStorageFromFrameToFrame) {
  World w;
  for (int i = 0; i < 40; ++i) w.Sprite("Sprite" + std::to_string(i), {float(i) * 0.1f, 0, 0}, {1, 1});
  w.Build();
  // The address of the first item would change if a later Build moved the items to new storage.
  // The scene stays the same, so 40 items must keep fitting.
  const eng::DrawItem* first = &w.list[0];
  for (int frame = 0; frame < 5; ++frame) {
    w.Build();
    EXPECT_EQ(&w.list[0], first);
    // Old items have to be dropped before new ones are added; otherwise the sixth Build would
    // leave 6 x 40 = 240.
    EXPECT_EQ(w.list.size(), 40u);
  }
}

TEST(RenderList, HeadlessBackendKeepsTheLastFrameAndMarksMissingArtOnce) {
  // The process id keeps test runs that share the temp folder apart.
  const auto dir = std::filesystem::temp_directory_path() / ("bw-renderlist-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "sprites");
  // This file is what keeps Drawn from being a placeholder: "shape" is the name World::Sprite
  // gives each sprite.
  std::ofstream(dir / "sprites" / "shape.svg") << "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'/>";

  // Declared outside the block so that it outlives the world and the renderer, and its lines can
  // be counted after both are gone.
  eng::LogCapture log;
  {
    World w;
    // Declared after World and so destroyed before it, which keeps the engine alive for as long as
    // the renderer refers to it.
    eng::HeadlessRenderer headless(w.engine, dir.string());
    w.Sprite("Drawn", {0, 0, 0}, {1, 1});
    w.Sprite("Missing", {0, 0, 0}, {1, 1})->sprite = "no_such_art";
    w.Sprite("MissingToo", {0, 0, 0}, {1, 1})->sprite = "no_such_art";
    eng::SpriteRenderer* pool = w.Sprite("Pool", {0, 0, 0}, {1, 1});
    pool->sprite = "no_pool_art";
    pool->SetMaterial(std::make_shared<eng::Material>("water"));
    eng::GameObject* canvas = ui_test::MakeCanvas(w.engine);
    ui_test::MakeImage(w.engine, canvas, "Flash", {0, 0}, {100, 100})->GetComponent<eng::UiImage>()->sprite = "white";
    // Each step draws one frame. Two sprites lacking the same art over three frames give six
    // chances to log, where one line is expected.
    for (int i = 0; i < 3; ++i) w.engine.Step(1.0 / 60);

    const eng::RenderList& last = headless.lastFrame();
    EXPECT_EQ(headless.framesDrawn(), 3);
    ASSERT_NE(last.Find("Drawn"), nullptr);
    EXPECT_FALSE(last.Find("Drawn")->placeholder);
    const eng::DrawItem* missing = last.Find("Missing");
    ASSERT_NE(missing, nullptr) << "missing art is still drawn, as a placeholder";
    EXPECT_TRUE(missing->placeholder);
    EXPECT_GT(missing->size.x, 0);
    // A placeholder must have both size and alpha above zero, or the missing art would go
    // unnoticed on screen.
    EXPECT_GT(missing->color.a, 0);
    EXPECT_FALSE(last.Find("Flash")->placeholder) << "white needs no file";
    EXPECT_FALSE(last.Find("Pool")->placeholder) << "the water needs no art";
  }
  int lines = 0;
  for (const eng::LogLine& line : log.Lines()) lines += line.text.find("no_such_art") != std::string::npos;
  for (const eng::LogLine& line : log.Lines()) EXPECT_EQ(line.text.find("no_pool_art"), std::string::npos);
  EXPECT_EQ(lines, 1) << "one line per missing sprite, not per frame or per user";
  std::filesystem::remove_all(dir);
}

}  // namespace
