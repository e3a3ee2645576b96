// Art kept on disk between launches: read back it is the rasteriser's pixels byte for
// byte; a damaged or stale file goes and the art is rasterised again; the folder keeps
// under its cap.
#include "engine/sdl/SdlArtCache.h"

#include <sys/stat.h>

#include <chrono>
#include <functional>

#include "SdlTestKit.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlTextures.h"

namespace {

namespace fs = std::filesystem;
using eng::sdl::ArtCache;

// The circle of radius 30 stays inside the 64 by 64 box, so the corners are clear and a real
// raster of this art is never opaque. The opaque checks below tell it apart from a solid fill by
// that.
const char* kDisc = R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">
<circle cx="32" cy="32" r="30" fill="#FF2010"/></svg>)";

// Copies w * 4 bytes a row and steps by pitch, so padding at a row's end can't make two equal
// pictures compare unequal. The surface must be non-null and hold four bytes a pixel.
std::vector<Uint8> Bytes(const SDL_Surface* s) {
  std::vector<Uint8> out;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    out.insert(out.end(), row, row + s->w * 4);
  }
  return out;
}

// One launch's textures on the software renderer, with the cache in `folder`.
struct Launch {
  // The folder is set through a static call and not held by the object, so the latest Launch
  // decides it for everyone. Keep one alive at a time, in its own block, as the tests do.
  explicit Launch(const std::string& folder) : scene("software") {
    ArtCache::SetFolder(folder);
    scene.WriteSprite("disc.svg", kDisc);
  }
  // Runs before the scene member is destroyed, and leaves the cache off for whatever follows, so a
  // later PathFor gives an empty path until a folder is set again.
  ~Launch() { ArtCache::SetFolder(""); }
  eng::sdl::SdlTextures& textures() { return scene.shot->drawer()->textures(); }
  sdl_test::OffscreenScene scene;
};

class ArtCacheTest : public ::testing::Test {
 protected:
  std::string folder = sdl_test::TempDir("art-cache");
  // A test's own locals are gone by now, so a Launch in its body has already let go of the folder
  // when it is removed.
  ~ArtCacheTest() override { fs::remove_all(folder); }
};

TEST_F(ArtCacheTest, TheNextLaunchReadsTheRasterBackByteForByte) {
  std::vector<Uint8> uncached, first;
  {
    Launch off("");
    if (!off.scene.shot->ok()) GTEST_SKIP() << "no software renderer here";
    uncached = Bytes(off.textures().Pixels("disc", 200, 200));
  }
  {
    Launch launch(folder);
    first = Bytes(launch.textures().Pixels("disc", 200, 200));
    EXPECT_EQ(first, uncached) << "kept as rasterised";
    // A "fit" raster is kept under a rounded size, not the one asked for: 200 goes to 256 here,
    // and below 100 goes to 128 and 50 to 64. An "exact" one is kept under the very size asked
    // for, 300 by 500.
    EXPECT_TRUE(fs::exists(ArtCache::PathFor(kDisc, "fit", 256, 256)));
    launch.textures().PrepareExact("disc", 300, 500);
    ASSERT_NE(launch.textures().Exact("disc", 300, 500), nullptr);
    EXPECT_TRUE(fs::exists(ArtCache::PathFor(kDisc, "exact", 300, 500)));
  }
  Launch again(folder);
  // What is read is the file, not a new rasterising: a kept raster of other pixels shows.
  SDL_Surface* green = SDL_CreateRGBSurfaceWithFormat(0, 40, 40, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(green, nullptr, SDL_MapRGBA(green->format, 0, 255, 0, 255));
  // Stored under 64 by 64, the key a request for 50 by 50 looks up, but only 40 wide. A width of
  // 40 coming back can therefore only be this file.
  ArtCache::Store(kDisc, "fit", 64, 64, green);
  SDL_FreeSurface(green);
  SDL_Surface* read = again.textures().Pixels("disc", 50, 50);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->w, 40);
  // RGBA32 is in byte order, so byte 1 of a pixel is its green.
  EXPECT_EQ(static_cast<const Uint8*>(read->pixels)[1], 255);
  EXPECT_TRUE(again.textures().Get("disc", 50, 50).opaque) << "read off the kept pixels";

  EXPECT_EQ(Bytes(again.textures().Pixels("disc", 200, 200)), first);
  again.textures().PrepareExact("disc", 300, 500);
  const eng::sdl::SpriteTexture* exact = again.textures().Exact("disc", 300, 500);
  ASSERT_NE(exact, nullptr);
  EXPECT_EQ(exact->width, 300);
  EXPECT_FALSE(exact->opaque);
}

TEST_F(ArtCacheTest, ADamagedOrStaleFileGoesAndTheArtIsRasterisedAgain) {
  std::vector<Uint8> good;
  {
    Launch launch(folder);
    if (!launch.scene.shot->ok()) GTEST_SKIP() << "no software renderer here";
    good = Bytes(launch.textures().Pixels("disc", 100, 100));
  }
  // The Launch above switched the cache off as it ended; without this, PathFor would give an empty
  // path.
  ArtCache::SetFolder(folder);
  const std::string kept = ArtCache::PathFor(kDisc, "fit", 128, 128);
  ASSERT_TRUE(fs::exists(kept));
  std::string whole;
  {
    std::ifstream in(kept, std::ios::binary);
    whole.assign(std::istreambuf_iterator<char>(in), {});
  }
  struct Damage {
    const char* what;
    std::function<void(std::string&)> apply;
  };
  // The exclusive-ors change a byte whatever it held. Offsets 0, 8 and 12 follow the layout of the
  // file's head, so they have to move with it.
  const Damage damages[] = {
      {"cut short", [](std::string& f) { f.resize(f.size() - 100); }},
      {"a pixel changed", [](std::string& f) { f[f.size() / 2] ^= 0x40; }},
      {"not a kept raster", [](std::string& f) { f[0] = 'X'; }},
      {"another rasteriser's", [](std::string& f) { f[8] ^= 1; }},
      {"another size in it", [](std::string& f) { f[12] ^= 1; }},
      {"empty", [](std::string& f) { f.clear(); }},
  };
  for (const Damage& d : damages) {
    // Each damage starts from the whole file, since the pass before it ends with the file removed.
    // The temporary stream closes at the end of its statement, so the bytes are written before
    // Load looks.
    std::string bad = whole;
    d.apply(bad);
    std::ofstream(kept, std::ios::binary | std::ios::trunc) << bad;
    EXPECT_EQ(ArtCache::Load(kDisc, "fit", 128, 128), nullptr) << d.what;
    EXPECT_FALSE(fs::exists(kept)) << d.what << ": removed";
  }
  // mkfifo fails on a path that exists, so this relies on the last pass having removed the file. A
  // plain open for reading would block here for want of a writer.
  ASSERT_EQ(mkfifo(kept.c_str(), 0600), 0);
  EXPECT_EQ(ArtCache::Load(kDisc, "fit", 128, 128), nullptr) << "a FIFO is not waited on";
  EXPECT_FALSE(fs::exists(fs::symlink_status(kept))) << "a FIFO: removed";
  EXPECT_EQ(ArtCache::Load(std::string(kDisc) + " ", "fit", 128, 128), nullptr) << "other art";
  // The next launch rasterises it again, and keeps it again.
  Launch again(folder);
  EXPECT_EQ(Bytes(again.textures().Pixels("disc", 100, 100)), good);
  EXPECT_TRUE(fs::exists(kept));
}

TEST_F(ArtCacheTest, OffOrUnwritableItDrawsTheSameAndTheFolderKeepsUnderItsCap) {
  {
    Launch off("");
    if (!off.scene.shot->ok()) GTEST_SKIP() << "no software renderer here";
    EXPECT_NE(off.textures().Pixels("disc", 100, 100), nullptr);
    EXPECT_EQ(ArtCache::PathFor(kDisc, "fit", 128, 128), "");
  }
  {
    const std::string blocked = folder + "/a-file";
    std::ofstream(blocked) << "x";
    // A folder can't be made beneath a regular file, whatever rights the test runs with, so this
    // fails even for root, where permission bits might not.
    Launch unwritable(blocked + "/art");
    EXPECT_NE(unwritable.textures().Pixels("disc", 100, 100), nullptr) << "drawn all the same";
  }

  // Three kept files of 1000 bytes and an old leftover of a write: a cap of 2500 keeps the
  // two read last.
  fs::create_directories(folder + "/kept");
  const auto now = fs::file_time_type::clock::now();
  const char* names[] = {"a-fit-1x1.rgba", "b-fit-1x1.rgba", "c-fit-1x1.rgba", "d-fit-1x1.rgba.tmp-1-0"};
  for (int i = 0; i < 4; ++i) {
    const std::string p = folder + "/kept/" + names[i];
    std::ofstream(p) << std::string(1000, 'x');
    // The ages run from four hours for a down to one hour for d, set by hand because files written
    // in a row could share a time. The write leftover is the newest, so age alone would not single
    // it out.
    fs::last_write_time(p, now - std::chrono::hours(4 - i));
  }
  ArtCache::SetFolder(folder + "/kept", 2500);
  // The three kept files come to 3000 bytes, over 2500; dropping a leaves 2000. Were the leftover
  // counted as a kept file, 4000 bytes would cost b its place as well.
  ArtCache::Prune();
  ArtCache::SetFolder("");
  EXPECT_FALSE(fs::exists(folder + "/kept/a-fit-1x1.rgba"));
  EXPECT_TRUE(fs::exists(folder + "/kept/b-fit-1x1.rgba"));
  EXPECT_TRUE(fs::exists(folder + "/kept/c-fit-1x1.rgba"));
  EXPECT_FALSE(fs::exists(folder + "/kept/d-fit-1x1.rgba.tmp-1-0"));
}

}  // namespace
