/*
 * Drives BGController, which colours the pool's water material from the palette held by
 * StatePersister, and reads the result back from the material's properties. All tests but the last
 * build a pool by hand, run one frame, act on the controller and compare water, waves and linear
 * mask as one set. Time moves there only through Steps, 0.1 s at a time, so a number of steps
 * stands for a known stretch of a fade. The last test checks the same controller, and the camera,
 * in the launched game scene.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/gameplay/BGController.h"
#include "game/state/StatePersister.h"
#include "support/SessionFixture.h"

namespace {

using eng::Color;

constexpr double kDt = 0.1;
constexpr float kMaskAlpha = 0.45f;

void ExpectColor(Color actual, Color expected, const std::string& what) {
  EXPECT_NEAR(actual.r, expected.r, 1e-4f) << what;
  EXPECT_NEAR(actual.g, expected.g, 1e-4f) << what;
  EXPECT_NEAR(actual.b, expected.b, 1e-4f) << what;
  EXPECT_NEAR(actual.a, expected.a, 1e-4f) << what;
}

Color WithAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

// A pool as the game scene builds it, and a persistent state that only holds the palette
// (disabled, so its launch sequence never runs).
struct BackgroundTest : ::testing::Test {
  eng::Engine engine{3};
  StatePersister* sp = nullptr;
  eng::SpriteRenderer* water = nullptr;
  BGController* bg = nullptr;

  // Waters and waves belong together by index: the index that ChangeColor returns must show
  // waters[i] with waves[i]. The entries differ from each other and from the start pair, so a
  // mixed pair or an unchanged material fails.
  const std::vector<Color> waters{Color::Hex(0x112233), Color::Hex(0x445566), Color::Hex(0x778899)};
  const std::vector<Color> waves{Color::Hex(0xAA0000), Color::Hex(0x00BB00), Color::Hex(0x0000CC)};
  const Color startBack = Color::Hex(0x202020);
  const Color startWave = Color::Hex(0x404040);

  void SetUp() override {
    engine.BeginConstruction();
    sp = engine.CreateObject("StatePersister")->AddComponent<StatePersister>();
    sp->SetEnabled(false);
    sp->waterColors = waters;
    sp->waveColors = waves;
    eng::GameObject* pool = engine.CreateObject("Pool");
    water = pool->AddComponent<eng::SpriteRenderer>();
    water->material().SetColor(BGController::kMaskLiniarColor, {1, 1, 1, kMaskAlpha});
    water->material().SetColor(BGController::kMaskRadColor, {1, 1, 1, 0.3f});
    bg = pool->AddComponent<BGController>();
    bg->_waterSprite = water;
    bg->_startBackColor = startBack;
    bg->_startWaveColor = startWave;
    bg->_yChangeFactor = 0.5f;
    engine.EndConstruction();
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.Step(kDt);
  }
  Color Mat(std::string_view property) { return water->material().GetColor(property); }
  // Water and waves take their colours whole, while the linear mask takes the wave colour but
  // keeps its own alpha: a 0xAA0000 wave gives a red mask at 0.45.
  void ExpectPair(Color back, Color wave, const std::string& what) {
    ExpectColor(Mat(BGController::kWhiteColor), back, what + ": water");
    ExpectColor(Mat(BGController::kBlackColor), wave, what + ": waves");
    ExpectColor(Mat(BGController::kMaskLiniarColor), WithAlpha(wave, kMaskAlpha), what + ": linear mask");
  }
};

TEST_F(BackgroundTest, StartsOnTheStartPairAndScrollsOnRequest) {
  Steps(1);
  ExpectPair(startBack, startWave, "start");

  bg->StartUpdateYSpeed();
  bg->transform().SetPosition({0, 4, 0});
  Steps(1);
  EXPECT_FLOAT_EQ(water->material().GetFloat(BGController::kYOffset), 2.0f);
  bg->StopUpdateYSpeed();
  // Read without a step, so the stop itself must put the offset back to 0. The next step shows
  // that it stays there although the pool is still at height 4, which gave 4 * 0.5 = 2 before.
  EXPECT_FLOAT_EQ(water->material().GetFloat(BGController::kYOffset), 0.0f);
  Steps(1);
  EXPECT_FLOAT_EQ(water->material().GetFloat(BGController::kYOffset), 0.0f);
}

TEST_F(BackgroundTest, InstantChangeAppliesThePairItReturnsAtOnce) {
  Steps(1);
  std::set<int> seen;
  // If the picks are even, the chance that 40 calls miss one of the three pairs is about 3 *
  // (2/3)^40, less than one in a million.
  for (int i = 0; i < 40; ++i) {
    int index = bg->ChangeColor(true);
    ASSERT_GE(index, 0);
    ASSERT_LT(index, int(waters.size()));
    seen.insert(index);
    ExpectPair(waters[size_t(index)], waves[size_t(index)], "call " + std::to_string(i));
  }
  EXPECT_EQ(seen.size(), waters.size()) << "every pair can come up";
}

TEST_F(BackgroundTest, ChangeFadesOverTheChangeTime) {
  Steps(1);
  int index = bg->ChangeColor(false);
  // Five steps are 0.5 s, when the fade must have left the start colour without reaching the
  // target. Six more make 1.1 s, by which time it must be over.
  Steps(5);
  Color half = Mat(BGController::kWhiteColor);
  EXPECT_FALSE(half == startBack);
  EXPECT_FALSE(half == waters[size_t(index)]);
  Steps(6);
  ExpectPair(waters[size_t(index)], waves[size_t(index)], "after the change time");
}

TEST_F(BackgroundTest, InstantChangeDuringAFadeWins) {
  Steps(1);
  bg->ChangeColor(false);
  Steps(3);
  // The fade is 0.3 s old here. If the instant change left it running, its later frames would
  // write over the new colours, and ten more steps are enough for that to show.
  int index = bg->ChangeColor(true);
  Steps(10);
  ExpectPair(waters[size_t(index)], waves[size_t(index)], "the later, instant change");
}

TEST_F(BackgroundTest, HiddenLookAndBackRestoreTheRadialMask) {
  Steps(1);
  int index = bg->ChangeColor(true);
  bg->ChangeColorToHideed();
  // Three steps leave the radial mask between white and black. A second call that saved it at this
  // point would later bring back a grey, which the last check would catch.
  Steps(3);
  bg->ChangeColorToHideed();  // again, half way: the mask to restore is still the original
  Steps(6);
  ExpectPair(bg->_hidedBackColor, bg->_hidedWaveColor, "hidden");
  ExpectColor(Mat(BGController::kMaskRadColor), {0, 0, 0, 0.3f}, "hidden radial mask");

  bg->ChangeColorToUnHideed();
  Steps(6);
  ExpectPair(waters[size_t(index)], waves[size_t(index)], "back");
  ExpectColor(Mat(BGController::kMaskRadColor), {1, 1, 1, 0.3f}, "restored radial mask");
}

// The counts say how many entries to keep from the front of the fixture's lists. A pair needs both
// halves, so usable indices stay below the shorter count; with no whole pair the index must still
// be 0, hence a maxIndex of 1.
struct BadPalette {
  const char* name;
  size_t waters, waves;
  int maxIndex;  // exclusive
  const char* log;
};

TEST_F(BackgroundTest, BadPalettesLogAndStaySafe) {
  const BadPalette cases[] = {
      {"empty", 0, 0, 1, "BG: the water palette is empty; using the built-in pair"},
      {"no waves", 3, 0, 1, "BG: waterColors has 3 entries, waveColors 0; using the first 0"},
      {"fewer waves", 3, 2, 2, "BG: waterColors has 3 entries, waveColors 2; using the first 2"},
  };
  Steps(1);
  for (const BadPalette& c : cases) {
    sp->waterColors.assign(waters.begin(), waters.begin() + long(c.waters));
    sp->waveColors.assign(waves.begin(), waves.begin() + long(c.waves));
    eng::LogCapture log;
    for (int i = 0; i < 20; ++i) {
      int index = bg->ChangeColor(true);
      ASSERT_GE(index, 0) << c.name;
      ASSERT_LT(index, c.maxIndex) << c.name;
      // {3, 0} has no whole pair, so index 0 must show the built-in colours, while {3, 2} must
      // show entry 0 or 1 of the lists.
      if (c.maxIndex == 1 && c.waves == 0)
        ExpectPair(BGController::kFallbackBackColor, BGController::kFallbackWaveColor, c.name);
      else
        ExpectPair(waters[size_t(index)], waves[size_t(index)], c.name);
    }
    EXPECT_TRUE(log.Contains(c.log)) << c.name;
  }
}

// The booted game: the camera fits the pool frame and the pool shows a palette pair.
using BackgroundSceneTest = testing_support::SessionFixture;

TEST_F(BackgroundSceneTest, GameSceneFitsTheCameraAndColoursThePool) {
  LaunchIntoGame();
  Frames(2);
  eng::GameObject* camObj = engine().Find("Main Camera");
  ASSERT_NE(camObj, nullptr);
  auto* cam = camObj->GetComponent<eng::Camera>();
  ASSERT_NE(cam, nullptr);
  EXPECT_EQ(eng::Camera::main(), cam);
  const eng::ScreenInfo& s = engine().screen();
  float aspect = float(s.width) / float(s.height);
  // orthographicSize is half the view's height, so the first term fits a width of 10.8 units and
  // the second caps the height at 19.2. At 1080 x 1920 both give 9.6; at 3:4 the width decides,
  // with 10.8 / 1.5 = 7.2.
  EXPECT_NEAR(cam->orthographicSize, std::min(10.8f / (2 * aspect), 9.6f), 1e-4f);

  auto* bg = engine().FindObjectOfType<BGController>();
  ASSERT_NE(bg, nullptr);
  auto* spr = bg->_waterSprite.Get();
  ASSERT_NE(spr, nullptr);
  EXPECT_EQ(spr->material().shader(), "water");
  for (const char* p : {"_WhiteColor", "_BlackColor", "_MaskLiniarColor", "_MaskRadColor", "_YOffset"})
    EXPECT_TRUE(spr->material().HasProperty(p)) << p;
  eng::Vec3 scale = spr->transform().localScale();
  EXPECT_GE(spr->size.x * scale.x, cam->viewSize().x) << "the pool covers the view";
  EXPECT_GE(spr->size.y * scale.y, cam->viewSize().y);

  Seconds(1.5);  // any fade from the scene's start is over
  Color shown = spr->material().GetColor(BGController::kWhiteColor);
  bool isPaletteColour = false;
  for (const Color& c : sp().waterColors)
    isPaletteColour = isPaletteColour || (std::abs(c.r - shown.r) < 1e-4f && std::abs(c.g - shown.g) < 1e-4f &&
                                          std::abs(c.b - shown.b) < 1e-4f);
  EXPECT_TRUE(isPaletteColour);
}

}  // namespace
