// The real renderer, offscreen, read back from the PNG it saved. Each test runs on the
// software and on the OpenGL renderer (skipped where GL does not start).
#include <memory>

#include "SdlTestKit.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRectMask.h"
#include "engine/ui/UiText.h"

namespace {

using sdl_test::Near;
using sdl_test::Picture;
using sdl_test::Rgb;

// Must stay equal to the camera's background colour in OffscreenScene, since tests use it to tell
// that nothing was drawn at a pixel.
const Rgb kBackground{0x20, 0x40, 0x60};
// Magenta and white are the two colours of the placeholder checker; no test here uses magenta for
// its own art, so finding it means the placeholder was drawn.
const Rgb kMagenta{255, 0, 255};
const Rgb kWhite{255, 255, 255};

// Each test gets a new scene with its own temporary art folder, so files and cached textures do
// not pass from one test to the next. A skip in SetUp also keeps the test body from running.
class SdlRender : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    scene = std::make_unique<sdl_test::OffscreenScene>(GetParam());
    if (!scene->shot->ok()) GTEST_SKIP() << GetParam() << " renderer does not start here";
    // Without this, an "opengl" run that quietly fell back to software would pass while testing
    // the same renderer twice.
    EXPECT_EQ(scene->shot->window().isOpenGL(), std::string(GetParam()) == "opengl");
  }
  std::unique_ptr<sdl_test::OffscreenScene> scene;
};

TEST_P(SdlRender, SpritesLandWhereTheCameraPutsThemWithTheirTint) {
  scene->WriteSprite("blue.svg",
                     "<svg xmlns='http://www.w3.org/2000/svg' width='64' height='64'>"
                     "<rect width='64' height='64' fill='#0000ff'/></svg>");
  scene->Sprite("Red", "white", {-1.5f, 2.5f, 0}, {1, 1})->SetColor({1, 0, 0, 1});
  scene->Sprite("Blue", "blue", {0, 0, 0}, {1, 1});
  // Half-transparent white over the background, upper right.
  scene->Sprite("Veil", "white", {1.5f, 2.5f, 0}, {1, 1})->SetColor({1, 1, 1, 0.5f});

  Picture pic(scene->Capture("sprites"));
  ASSERT_TRUE(pic.ok());
  ASSERT_EQ(pic.width(), 200);
  ASSERT_EQ(pic.height(), 400);
  // A corner pixel that no sprite covers shows the bare background.
  EXPECT_TRUE(Near(pic.At(3, 396), kBackground)) << pic.At(3, 396);
  // World (-1.5, 2.5) is pixel (40, 300) from the bottom, row 100 from the top.
  EXPECT_TRUE(Near(pic.At(40, 100), {255, 0, 0})) << pic.At(40, 100);
  // The sprite's centre is row 100 and half its height is 20 px, so it ends at row 120; row 125 is
  // just past it.
  EXPECT_TRUE(Near(pic.At(40, 125), kBackground)) << "the sprite is one unit (40 px) tall";
  EXPECT_TRUE(Near(pic.At(100, 200), {0, 0, 255})) << "the SVG, rasterised: " << pic.At(100, 200);
  Rgb veil = pic.At(160, 100);
  // Half of white and half of the background is about (143, 159, 175). The wider tolerance leaves
  // room for how each renderer rounds an alpha of 0.5.
  EXPECT_TRUE(Near(veil, {(0x20 + 255) / 2, (0x40 + 255) / 2, (0x60 + 255) / 2}, 8)) << veil;
}

TEST_P(SdlRender, MissingOrBrokenArtShowsTheCheckerAndLogsOnce) {
  scene->WriteSprite("broken.png", "this is not a picture");
  scene->WriteSprite("unreadable.svg", "<svg nonsense");
  // Only what the SVG reader skips: it would draw nothing at all.
  scene->WriteSprite("textonly.svg",
                     "<svg xmlns='http://www.w3.org/2000/svg' width='64' height='64'><text x='0' y='20'>Hi</text></svg>");
  // Starts before the first capture, because the art is looked up while drawing and the lines of
  // both captures must be counted.
  eng::LogCapture log;
  scene->Sprite("Missing", "no_such_art", {-1, 0, 0}, {2, 2});
  scene->Sprite("Broken", "broken", {1.5f, 0, 0}, {1, 1});
  scene->Sprite("Unreadable", "unreadable", {1.5f, -3, 0}, {1, 1});
  scene->Sprite("TextOnly", "textonly", {-1.5f, -3, 0}, {1, 1});
  // Everything is drawn twice: the checker must stay on the second frame, while the log must not
  // repeat itself.
  Picture first(scene->Capture("placeholder1"));
  Picture second(scene->Capture("placeholder2"));
  ASSERT_TRUE(second.ok());
  // The boxes lie 2 px inside the sprites' edges, so blended border pixels play no part.
  for (const Picture* pic : {&first, &second}) {
    // The missing sprite covers pixels 20..100 across, 160..240 down.
    EXPECT_TRUE(pic->AnyIn(22, 162, 98, 238, kMagenta)) << "a visible checker, not nothing";
    EXPECT_TRUE(pic->AnyIn(22, 162, 98, 238, kWhite));
    EXPECT_TRUE(pic->AnyIn(142, 182, 178, 218, kMagenta)) << "a broken file draws the checker too";
    // World y -3 is row 320; x +-1.5 are columns 160 and 40.
    EXPECT_TRUE(pic->AnyIn(142, 302, 178, 338, kMagenta)) << "an SVG that does not parse";
    EXPECT_TRUE(pic->AnyIn(22, 302, 58, 338, kMagenta)) << "an SVG that draws nothing";
  }
  int missing = 0, broken = 0;
  for (const eng::LogLine& line : log.Lines()) {
    missing += line.text.find("no_such_art") != std::string::npos;
    // The quotes are part of the search, so only a line that names the art as 'broken' counts, not
    // one that merely uses the word or the file name.
    broken += line.text.find("'broken'") != std::string::npos;
  }
  EXPECT_EQ(missing, 1);
  EXPECT_EQ(broken, 1);
}

TEST_P(SdlRender, FilledImagesShowOnlyTheirShare) {
  eng::GameObject* canvas = scene->Canvas();
  // 100 x 40 at the bottom: pixels 50..150 across, rows 330..370.
  eng::GameObject* bar = scene->UiRect(canvas, "Bar", {0, -150}, {100, 40});
  auto* image = bar->AddComponent<eng::UiImage>();
  image->SetColor({0, 1, 0, 1});
  image->type = eng::UiImage::Type::Filled;
  image->fillMethod = eng::UiImage::FillMethod::Horizontal;
  // Half of the 100 px fills columns 50 to 100 from the left: column 70 is inside the fill and
  // column 130 past it.
  image->SetFillAmount(0.5f);
  // 100 x 100 in the middle, a quarter from the top clockwise: the upper right quarter.
  eng::GameObject* ring = scene->UiRect(canvas, "Ring", {0, 0}, {100, 100});
  auto* radial = ring->AddComponent<eng::UiImage>();
  radial->SetColor({1, 1, 0, 1});
  radial->type = eng::UiImage::Type::Filled;
  radial->fillMethod = eng::UiImage::FillMethod::Radial360;
  radial->fillOrigin = 2;
  radial->SetFillAmount(0.25f);

  Picture pic(scene->Capture("fills"));
  ASSERT_TRUE(pic.ok());
  EXPECT_TRUE(Near(pic.At(70, 350), {0, 255, 0})) << pic.At(70, 350);
  EXPECT_TRUE(Near(pic.At(130, 350), kBackground)) << "past the fill: " << pic.At(130, 350);
  // The ring's centre is pixel (100, 200), and each sample lies 25 px from it both ways, well
  // within its quarter.
  EXPECT_TRUE(Near(pic.At(125, 175), {255, 255, 0})) << "upper right: " << pic.At(125, 175);
  EXPECT_TRUE(Near(pic.At(75, 175), kBackground)) << "upper left: " << pic.At(75, 175);
  EXPECT_TRUE(Near(pic.At(125, 225), kBackground)) << "lower right: " << pic.At(125, 225);
}

TEST_P(SdlRender, WaterIsDrawnFromItsFiveProperties) {
  // At 5 x 10 units the pool covers the whole 200 x 400 picture. No art called "pool" is written,
  // so a material that needed it would bring up the magenta checker.
  eng::SpriteRenderer* pool = scene->Sprite("Pool", "pool", {0, 0, 0}, {5, 10});
  auto water = std::make_shared<eng::Material>("water");
  water->SetColor("_WhiteColor", {1, 0, 0, 1});
  // An alpha of 0 here and in the two mask colours switches those layers off, which leaves the
  // plain water colour.
  water->SetColor("_BlackColor", {0, 1, 0, 0});
  water->SetColor("_MaskLiniarColor", {0, 0, 1, 0});
  water->SetColor("_MaskRadColor", {1, 1, 1, 0});
  water->SetFloat("_YOffset", 0);
  pool->SetMaterial(water);

  Picture plain(scene->Capture("water-plain"));
  ASSERT_TRUE(plain.ok());
  EXPECT_TRUE(Near(plain.At(100, 200), {255, 0, 0})) << "the water colour alone: " << plain.At(100, 200);
  EXPECT_FALSE(plain.AnyIn(0, 0, 200, 400, kMagenta)) << "the pool's art is not needed";

  // The hidden look's black radial mask darkens the middle; the waves show in their colour.
  water->SetColor("_MaskRadColor", {0, 0, 0, 1});
  // The sprite shares this material, so changing it in place is enough; SetMaterial is not called
  // again.
  water->SetColor("_BlackColor", {0, 1, 0, 1});
  Picture hidden(scene->Capture("water-hidden"));
  ASSERT_TRUE(hidden.ok());
  Rgb middle = hidden.At(100, 200);
  // Red is the water and green the waves, so a small sum of the two means the mask darkens both.
  EXPECT_LT(middle.r + middle.g, 40) << middle;
  // The top rows are far from the middle, where the radial mask is strong, so both pure colours
  // must still be found there.
  EXPECT_TRUE(hidden.AnyIn(0, 0, 200, 60, {0, 255, 0}, 10)) << "wave bands near the edge";
  EXPECT_TRUE(hidden.AnyIn(0, 0, 200, 60, {255, 0, 0}, 10)) << "water between the bands";

  // _YOffset scrolls the pattern: the same column reads differently.
  water->SetFloat("_YOffset", 1.0f / 48);  // a quarter band
  Picture scrolled(scene->Capture("water-scrolled"));
  int differ = 0;
  // Compares 60 rows of one column pair by pair; a pattern that did not scroll would give no
  // differences at all.
  for (int y = 0; y < 60; ++y) differ += !Near(hidden.At(5, y), scrolled.At(5, y), 10);
  EXPECT_GT(differ, 5);
}

// Compares the first picture after a colour change with a second one taken with nothing changed.
// The two must agree in shade, and the first must already show the new colours.
TEST_P(SdlRender, WaterThatKeepsChangingLooksLikeTheSameWaterHeldStill) {
  // 384 px high: a whole even number of pixels per wave tile, as on the game's screens.
  eng::SpriteRenderer* pool = scene->Sprite("Pool", "pool", {0, 0, 0}, {5, 9.6f});
  auto water = std::make_shared<eng::Material>("water");
  water->SetColor("_WhiteColor", {0.2f, 0.4f, 0.8f, 1});
  water->SetColor("_BlackColor", {0.6f, 0.9f, 1, 1});
  water->SetColor("_MaskLiniarColor", {0.6f, 0.9f, 1, 0.3f});
  water->SetColor("_MaskRadColor", {1, 1, 1, 0.2f});
  water->SetFloat("_YOffset", 0);
  pool->SetMaterial(water);
  Picture before(scene->Capture("water-before"));
  // One step of a colour tween: drawn while changing, then again once it holds still.
  water->SetColor("_WhiteColor", {0.8f, 0.3f, 0.2f, 1});
  water->SetColor("_BlackColor", {1, 0.8f, 0.5f, 1});
  Picture changing(scene->Capture("water-changing"));
  Picture still(scene->Capture("water-still"));
  ASSERT_TRUE(before.ok() && changing.ok() && still.ok());
  int far = 0, newColour = 0, total = 0;
  long sumChanging = 0, sumStill = 0;
  for (int y = 8; y < 392; y += 3)
    for (int x = 0; x < 200; x += 3) {
      ++total;
      const Rgb a = changing.At(x, y), b = still.At(x, y);
      // A tolerance of 24 per channel passes small shading differences and counts only pixels that
      // took a clearly different colour.
      far += !Near(a, b, 24);
      // Without this count, a renderer that went on showing the old water in both later pictures
      // would pass the comparison between them.
      newColour += !Near(a, before.At(x, y), 24);
      sumChanging += a.r + a.g + a.b;
      sumStill += b.r + b.g + b.b;
    }
  EXPECT_GT(newColour, total * 9 / 10) << "the change shows at once";
  // Every third pixel both ways gives 128 x 67 = 8576 samples, so fewer than 171 of them may
  // differ.
  EXPECT_LT(far, total / 50) << "only edges of the wave bands may differ";
  // The averages add up three channels, so 3.0 is about one level per channel. This catches an
  // even tint too weak for the tolerance of 24.
  EXPECT_NEAR(double(sumChanging) / total, double(sumStill) / total, 3.0);
}

// The game's pool overhangs the screen, and the camera's shake moves it: the same water,
// moved, is the same pixels moved.
TEST_P(SdlRender, WaterOverhangingTheScreenMovesAsAWhole) {
  eng::SpriteRenderer* pool = scene->Sprite("Pool", "pool", {0, 0, 0}, {5.5f, 11.2f});
  auto water = std::make_shared<eng::Material>("water");
  water->SetColor("_WhiteColor", {0.2f, 0.4f, 0.8f, 1});
  water->SetColor("_BlackColor", {0.6f, 0.9f, 1, 1});
  water->SetColor("_MaskLiniarColor", {0.6f, 0.9f, 1, 0.4f});
  water->SetColor("_MaskRadColor", {1, 1, 1, 0.3f});
  water->SetFloat("_YOffset", 0);
  pool->SetMaterial(water);
  Picture still(scene->Capture("pool-still"));
  pool->transform().SetLocalPosition({0.25f, -0.25f, 0});  // 10 px right, 10 px down
  Picture moved(scene->Capture("pool-moved"));
  ASSERT_TRUE(still.ok() && moved.ok());
  int far = 0, total = 0;
  for (int y = 20; y < 380; y += 3)
    for (int x = 20; x < 180; x += 3) {
      ++total;
      far += !Near(moved.At(x + 10, y + 10), still.At(x, y), 6);
    }
  EXPECT_LT(far, total / 100) << far << " of " << total;
}

// Opaque water over every pixel needs no clear under it; water that leaves some pixels
// showing, or lets them through, has the screen cleared first: what the frame before
// left there (a red cover here) never shows.
TEST_P(SdlRender, WaterLetsOnlyTheClearColourThroughNeverTheFrameBefore) {
  const Rgb water{51, 102, 204};
  struct Case {
    const char* name;
    eng::Vec2 size;  // the screen is 5 x 10 units
    float alpha;
    Rgb edge, middle;  // at x 10 and x 100, halfway down
  } cases[] = {
      {"overhanging", {5.5f, 11.2f}, 1, water, water},
      {"narrower", {2.5f, 11.2f}, 1, kBackground, water},
      {"faded", {5.5f, 11.2f}, 0.5f, {42, 83, 150}, {42, 83, 150}},
  };
  eng::SpriteRenderer* pool = scene->Sprite("Pool", "pool", {0, 0, 0}, {5, 10});
  auto material = std::make_shared<eng::Material>("water");
  material->SetColor("_WhiteColor", {0.2f, 0.4f, 0.8f, 1});
  for (const char* mask : {"_BlackColor", "_MaskLiniarColor", "_MaskRadColor"}) material->SetColor(mask, {1, 1, 1, 0});
  material->SetFloat("_YOffset", 0);
  pool->SetMaterial(material);
  auto* red = scene->UiRect(scene->Canvas(), "Red", {0, 0}, {200, 400})->AddComponent<eng::UiImage>();
  red->SetColor({1, 0, 0, 1});
  for (const Case& c : cases) {
    pool->size = c.size;
    pool->SetColor({1, 1, 1, c.alpha});
    for (int frame = 0; frame < 3; ++frame) {  // red, then twice without: the still water may be kept
      red->gameObject().SetActive(frame == 0);
      Picture pic(scene->Capture(std::string(c.name) + "-" + std::to_string(frame)));
      ASSERT_TRUE(pic.ok());
      if (frame == 0) continue;
      EXPECT_TRUE(Near(pic.At(10, 200), c.edge, 3)) << c.name << " at the edge: " << pic.At(10, 200);
      EXPECT_TRUE(Near(pic.At(100, 200), c.middle, 3)) << c.name << " in the middle: " << pic.At(100, 200);
    }
  }
}

// Flat art is drawn as a fill; one that covers the screen opaque hides what is under it,
// and what comes after it still shows.
TEST_P(SdlRender, FlatArtOverTheScreenCoversWhatIsUnderOrBlendsWhenFaded) {
  scene->WriteSprite("flat_green.svg",
                     "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16'>"
                     "<rect width='16' height='16' fill='#00ff00'/></svg>");
  scene->Sprite("Red", "white", {0, 0, 0}, {5, 10})->SetColor({1, 0, 0, 1});
  eng::GameObject* canvas = scene->Canvas();
  auto* cover = scene->UiRect(canvas, "Cover", {0, 0}, {200, 400})->AddComponent<eng::UiImage>();
  cover->sprite = "flat_green";
  auto* after = scene->UiRect(canvas, "After", {0, 150}, {40, 40})->AddComponent<eng::UiImage>();
  after->SetColor({0, 0, 1, 1});
  for (int frame = 0; frame < 3; ++frame) {  // a few frames: the same each time
    Picture pic(scene->Capture("cover-" + std::to_string(frame)));
    ASSERT_TRUE(pic.ok());
    EXPECT_TRUE(Near(pic.At(100, 300), {0, 255, 0})) << "frame " << frame << ": " << pic.At(100, 300);
    EXPECT_TRUE(Near(pic.At(100, 50), {0, 0, 255})) << "drawn after the cover: " << pic.At(100, 50);
  }
  cover->SetColor({1, 1, 1, 0.5f});
  Picture faded(scene->Capture("cover-faded"));
  EXPECT_TRUE(Near(faded.At(100, 300), {128, 128, 0}, 4)) << "half green over the red: " << faded.At(100, 300);
}

// A full-screen backdrop with a copy at the screen's size: drawn 1:1, covering what is
// under it, blending over it when faded, and the same picture as the stretched raster.
TEST_P(SdlRender, AFullScreenBackdropLooksTheSameFromItsExactCopy) {
  scene->WriteSprite("backdrop.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="128" viewBox="0 0 64 128">
<rect width="64" height="128" fill="#103050"/><rect y="64" width="64" height="64" fill="#F0C020"/></svg>)");
  scene->Sprite("Red", "white", {0, 0, 0}, {5, 10})->SetColor({1, 0, 0, 1});
  eng::GameObject* canvas = scene->Canvas();
  auto* backdrop = scene->UiRect(canvas, "Backdrop", {0, 0}, {200, 400})->AddComponent<eng::UiImage>();
  backdrop->sprite = "backdrop";
  auto* after = scene->UiRect(canvas, "After", {0, 150}, {40, 40})->AddComponent<eng::UiImage>();
  after->SetColor({0, 0, 1, 1});
  Picture stretched(scene->Capture("backdrop-stretched"));
  scene->shot->drawer()->textures().PrepareExact("backdrop", 200, 400);
  Picture exact(scene->Capture("backdrop-exact"));
  ASSERT_TRUE(stretched.ok() && exact.ok());
  EXPECT_TRUE(Near(exact.At(100, 300), {0xF0, 0xC0, 0x20})) << exact.At(100, 300);
  EXPECT_TRUE(Near(exact.At(100, 100), {0x10, 0x30, 0x50})) << exact.At(100, 100);
  EXPECT_TRUE(Near(exact.At(100, 50), {0, 0, 255})) << "drawn after the backdrop: " << exact.At(100, 50);
  int far = 0;
  for (int y = 0; y < 400; y += 5)
    for (int x = 0; x < 200; x += 5) far += !Near(exact.At(x, y), stretched.At(x, y), 8);
  EXPECT_LE(far, 40) << "only the seam between the halves may differ";
  backdrop->SetColor({1, 1, 1, 0.5f});
  Picture faded(scene->Capture("backdrop-faded"));
  EXPECT_TRUE(Near(faded.At(100, 300), {(0xF0 + 255) / 2, 0xC0 / 2, 0x20 / 2}, 4)) << "half over the red: " << faded.At(100, 300);
}

// Small art in a scroll view's clip, stretched by SDL on the first frame and copied 1:1
// from a copy at its size once the size has held: the same picture to the byte, whether
// the clip leaves it whole, cuts into it or it hangs off the screen.
TEST_P(SdlRender, ClippedArtLooksTheSameFromItsCopyAtSize) {
  scene->WriteSprite("tiles.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40" viewBox="0 0 40 40">
<rect width="40" height="40" fill="#F0C020"/><rect x="7" y="5" width="13" height="9" fill="#2040E0" fill-opacity="0.6"/>
<circle cx="26" cy="27" r="11" fill="#E02060"/></svg>)");
  eng::GameObject* canvas = scene->Canvas();
  eng::GameObject* view = scene->UiRect(canvas, "View", {0.3f, -20.6f}, {150.5f, 230.2f});
  view->AddComponent<eng::UiRectMask>();
  struct Tile {
    eng::Vec2 at, size;
    eng::Color tint;
  };
  const Tile tiles[] = {{{-20.2f, 10.7f}, {57.3f, 41.7f}, {1, 1, 1, 1}},     // whole in the clip
                        {{40.5f, -40.1f}, {37.9f, 53.2f}, {1, 0.5f, 1, 0.7f}},  // whole, tinted and faded
                        {{70.6f, 90.3f}, {61.4f, 47.5f}, {1, 1, 1, 1}},     // cut by the clip's corner
                        {{-60.1f, -105.5f}, {44.6f, 33.3f}, {0.4f, 1, 1, 1}},  // cut by its bottom edge
                        {{-95.2f, 0.4f}, {31.3f, 59.9f}, {1, 1, 1, 0.5f}}};   // off the screen's side
  for (const Tile& t : tiles) {
    auto* image = scene->UiRect(view, "Tile", t.at, t.size)->AddComponent<eng::UiImage>();
    image->sprite = "tiles";
    image->SetColor(t.tint);
  }
  // The view reaches past the screen's left side so that the last tile does.
  view->GetComponent<eng::RectTransform>()->SetSizeDelta({260.5f, 230.2f});
  Picture first(scene->Capture("clipped-0"));
  ASSERT_TRUE(first.ok());
  for (int frame = 1; frame < 3; ++frame) {
    Picture later(scene->Capture("clipped-" + std::to_string(frame)));
    ASSERT_TRUE(later.ok());
    int differ = 0;
    for (int y = 0; y < later.height(); ++y)
      for (int x = 0; x < later.width(); ++x) differ += !Near(later.At(x, y), first.At(x, y), 0);
    EXPECT_EQ(differ, 0) << "frame " << frame;
  }
}

TEST_P(SdlRender, TextInkSitsOnItsAlignedSide) {
  eng::GameObject* canvas = scene->Canvas();
  auto label = [&](std::string name, float y, eng::UiAlignment align) {
    // Each label is as wide as the screen, so its alignment alone decides where the ink falls.
    auto* text = scene->UiRect(canvas, std::move(name), {0, y}, {200, 60})->AddComponent<eng::UiText>();
    text->fontSize = 32;
    text->alignment = align;
    // Two narrow letters leave most of the row empty, and the colour tag makes the ink easy to
    // tell from the background.
    text->SetText("<color=#FFFF00>II</color>");
    return text;
  };
  label("Left", 100, eng::UiAlignment::MiddleLeft);  // rows 70..130
  label("Right", -100, eng::UiAlignment::MiddleRight);  // rows 270..330

  Picture pic(scene->Capture("text"));
  ASSERT_TRUE(pic.ok());
  const Rgb yellow{255, 255, 0};
  EXPECT_TRUE(pic.AnyIn(0, 70, 60, 130, yellow, 30)) << "left-aligned ink at the left";
  // The tolerance is wider than in the check for ink, which makes this one stricter: even fairly
  // faint yellow in the far half fails it.
  EXPECT_FALSE(pic.AnyIn(100, 70, 200, 130, yellow, 60));
  EXPECT_TRUE(pic.AnyIn(140, 270, 200, 330, yellow, 30)) << "right-aligned ink at the right";
  EXPECT_FALSE(pic.AnyIn(0, 270, 100, 330, yellow, 60));
}

INSTANTIATE_TEST_SUITE_P(Renderers, SdlRender, ::testing::ValuesIn(sdl_test::kRenderers));

}  // namespace

// On the software renderer water that changed is composed straight into the screen and,
// once it holds still, into its texture and copied: the same bytes either way, and never
// the texture's older water.
TEST(SdlWaterPixels, ChangedWaterGivesTheBytesOfTheSameWaterHeldStill) {
  sdl_test::OffscreenScene scene("software");
  if (!scene.shot->ok()) GTEST_SKIP() << "the software renderer does not start here";
  eng::SpriteRenderer* pool = scene.Sprite("Pool", "pool", {0, 0, 0}, {5, 9.6f});
  auto water = std::make_shared<eng::Material>("water");
  water->SetColor("_BlackColor", {0.6f, 0.9f, 1, 1});
  water->SetColor("_MaskLiniarColor", {0.6f, 0.9f, 1, 0.3f});
  water->SetColor("_MaskRadColor", {1, 1, 1, 0.2f});
  water->SetFloat("_YOffset", 0);
  pool->SetMaterial(water);
  auto same = [](const Picture& a, const Picture& b) {
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x)
        if (!Near(a.At(x, y), b.At(x, y), 0)) return false;
    return a.width() == b.width() && a.height() == b.height();
  };
  for (const eng::Color colour : {eng::Color{0.2f, 0.4f, 0.8f, 1}, eng::Color{0.8f, 0.3f, 0.2f, 1}}) {
    water->SetColor("_WhiteColor", colour);
    Picture changed(scene.Capture("water-changed"));
    Picture held(scene.Capture("water-held"));
    Picture copied(scene.Capture("water-copied"));
    ASSERT_TRUE(changed.ok() && held.ok() && copied.ok());
    EXPECT_TRUE(same(changed, held)) << "composed into the screen, then into the texture";
    EXPECT_TRUE(same(held, copied)) << "the texture copied as it was";
  }
}
