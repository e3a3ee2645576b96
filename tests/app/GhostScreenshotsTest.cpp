// The ghost drawn offscreen: a faint copy of its run's character (that run's own look)
// where its path says, under nothing of the player's; at its bite a ring marks the place,
// and then it is gone. A path handed over as the session side would hand it, so the
// pictures are of known places; BW_KEEP_SHOTS=1 keeps them in /tmp.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "SessionShot.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/sdl/SdlTestKit.h"
#include "game/presentation/GhostSwimmer.h"
#include "game/replay/ReplayFiles.h"
#include "game/replay/RunRecorder.h"
#include "session/UiPress.h"
#include "support/ScopedEnv.h"
#include "support/SessionFixture.h"

namespace {

namespace fs = std::filesystem;

// Hands over one path, ready at once.
class ReadyGhost final : public replay::GhostSource {
 public:
  // The path is shared and const, and each lookup hands out the same one whatever file is asked
  // for.
  explicit ReadyGhost(std::shared_ptr<const replay::GhostPath> path) : path_(std::move(path)) {}
  void Prepare(const fs::path&) override {}
  Look Find(const fs::path&) override { return {State::Ready, path_}; }

 private:
  std::shared_ptr<const replay::GhostPath> path_;
};

struct GhostScreenshotsTest : testing_support::SessionFixture {
  test::ScopedEnv driver{"SDL_VIDEODRIVER", "offscreen"};

  sdl_test::Picture Shot(const std::string& name) { return app_test::SessionShot(*session, dataDir, name); }
  eng::SpriteRenderer* Sprite(const char* name) { return engine().Find(name)->GetComponent<eng::SpriteRenderer>(); }
  // The step the ghost is standing at, one behind the recorder's next. The test looks the path up
  // with it, so pictures and expectations refer to the same moment.
  int64_t Step() { return engine().System<replay::RunRecorder>().nextStep() - 1; }

  // Pixels that differ between two pictures: how many, how far from a world point at
  // most (in world units), and their summed difference.
  struct Difference {
    int pixels = 0;
    float farthest = 0;
    double sum = 0;
  };
  // Loops over the size of the first picture, so both must have the same size. With no differing
  // pixel, farthest stays 0 and would pass any upper limit, so a distance check needs a pixel
  // count or sum beside it.
  Difference Compare(const sdl_test::Picture& a, const sdl_test::Picture& b, eng::Vec3 world) {
    eng::Camera* cam = eng::Camera::main();
    const eng::Vec2 s = cam->WorldToScreenPoint(world);
    // Pixels per world unit, from the height alone; the same factor serves both axes and lets one
    // limit hold for the tall and the wide shape.
    const float perUnit = float(a.height()) / cam->viewSize().y;
    Difference d;
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x) {
        const sdl_test::Rgb p = a.At(x, y), q = b.At(x, y);
        const int diff = std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
        // The difference is summed over three channels, so a change of 2 in each (6) is still
        // ignored and 3, 2, 2 (7) counts.
        if (diff <= 6) continue;
        ++d.pixels;
        d.sum += diff;
        // Picture rows count down from the top while the screen point's y counts up from the
        // bottom, hence height minus y.
        d.farthest = std::max(d.farthest, std::hypot(float(x) - s.x, float(a.height() - y) - s.y) / perUnit);
      }
    return d;
  }
};

TEST_F(GhostScreenshotsTest, AFaintCopyOfItsCharacterSwimsWhereThePathSaysAndMarksItsBite) {
  struct Shape {
    const char* name;
    int width, height;
  };
  // Each shape gets a launch of its own, after which the screen size, the best replay and the
  // ghost source are set again before Play is pressed.
  for (const Shape& shape : {Shape{"tall", 540, 1080}, Shape{"wide", 1280, 720}}) {
    SCOPED_TRACE(shape.name);
    LaunchIntoGame();
    engine().screen().width = shape.width;
    engine().screen().height = shape.height;
    // Up the line from the middle, far ahead of the player's character, bitten at step 90.
    auto path = std::make_shared<replay::GhostPath>();
    path->charIndex = 1;
    path->score = 4;
    path->biteStep = 90;
    // Gives 91 entries, so index 90 is the bite step. The height rises 0.05 a step: -1 at step 0,
    // 1 at step 40 and 3.5 at the bite.
    for (int k = 0; k <= 90; ++k) path->steps.push_back({0, -1.0f + 0.05f * float(k), 1});
    path->bite = path->steps.back();
    fs::create_directories(fs::path(dataDir) / replay::kReplaysFolder);
    // The text is no replay. ReadyGhost ignores the file it is asked about, so only the path built
    // above reaches the ghost.
    std::ofstream(replay::BestReplayPath(dataDir)) << "a best to race";
    engine().State<replay::GhostSourceSlot>().source = std::make_shared<ReadyGhost>(path);
    Seconds(1.5);
    ASSERT_TRUE(brinewick::Press(engine(), "PlayButton"));
    while (Step() < 40) Frames(1);
    GhostSwimmer* ghost = engine().FindObjectOfType<GhostSwimmer>();
    ASSERT_EQ(ghost->phase(), GhostSwimmer::Phase::Swimming);
    eng::SpriteRenderer* body = Sprite("GhostBody");
    EXPECT_EQ(body->sprite, ghost->_charSprites[1]) << "its run's character, not the player's";
    // Path heights are local to the Ghost object. The body must match exactly, and the same point
    // taken to world space below is where the pictures are measured from.
    const eng::Vec3 local{0, path->At(Step()).y, 0};
    EXPECT_EQ(body->transform().localPosition().y, local.y);
    const eng::Vec3 at = engine().Find("Ghost")->transform().TransformPoint(local);

    // Four pictures of one moment, peeled layer by layer: all of the ghost, its body alone, the
    // body opaque, and nothing. No frames are run between them, so what differs is what was
    // switched off or recoloured.
    sdl_test::Picture with = Shot(std::string("ghost-") + shape.name);
    for (const char* part : {"GhostTrail1", "GhostTrail2", "GhostGlow"}) Sprite(part)->SetEnabled(false);
    sdl_test::Picture alone = Shot(std::string("ghost-") + shape.name + "-body");
    // Kept so that the body can go back to its own colour before the run continues.
    const eng::Color faint = body->color();
    body->SetColor({1, 1, 1, 1});
    sdl_test::Picture opaque = Shot(std::string("ghost-") + shape.name + "-opaque");
    body->SetEnabled(false);
    sdl_test::Picture without = Shot(std::string("ghost-") + shape.name + "-none");
    ASSERT_TRUE(with.ok() && alone.ok() && opaque.ok() && without.ok());
    const Difference drawn = Compare(with, without, at);
    const Difference copy = Compare(alone, without, at);
    const Difference solid = Compare(opaque, without, at);
    EXPECT_LT(drawn.farthest, 1.2f) << "only at its place on the path (and its trail just behind)";
    // Half is enough because the faint copy's soft edges can fall under the threshold in Compare.
    // If neither body were drawn, 0 > 0 would fail here.
    EXPECT_GT(copy.pixels, solid.pixels / 2) << "the copy is drawn whole";
    // Blending scales the difference from the background by about the alpha, so a body at 0.4
    // would sum to about 0.4 of the opaque one, inside the band of 0.15 to 0.6.
    EXPECT_LT(copy.sum, solid.sum * 0.6) << "faint, not the character itself";
    EXPECT_GT(copy.sum, solid.sum * 0.15) << "yet readable";
    body->SetColor(faint);
    body->SetEnabled(true);

    while (Step() < 95) Frames(1);
    // Five steps past the bite at step 90, while the mark is still showing.
    ASSERT_EQ(ghost->phase(), GhostSwimmer::Phase::Bitten);
    const eng::Vec3 bite = engine().Find("Ghost")->transform().TransformPoint({0, path->bite.y, 0});
    sdl_test::Picture marked = Shot(std::string("ghost-bite-") + shape.name);
    // Body and glow are hidden along with the ring, so the comparison covers whatever is left of
    // the ghost at the bite, and all of it must lie within one world unit.
    for (const char* part : {"GhostBite", "GhostBody", "GhostGlow"}) Sprite(part)->SetEnabled(false);
    sdl_test::Picture unmarked = Shot(std::string("ghost-bite-") + shape.name + "-none");
    const Difference mark = Compare(marked, unmarked, bite);
    EXPECT_GT(mark.pixels, 50) << "a ring where it was bitten";
    EXPECT_LT(mark.farthest, 1.0f);

    Seconds(1.5);
    EXPECT_EQ(ghost->phase(), GhostSwimmer::Phase::Idle) << "gone after its mark";
    // The phase alone would not prove that nothing is drawn, so each renderer is checked too.
    for (const char* part : {"GhostBody", "GhostGlow", "GhostTrail1", "GhostTrail2", "GhostBite"})
      EXPECT_FALSE(Sprite(part)->enabled()) << part;
  }
}

}  // namespace
