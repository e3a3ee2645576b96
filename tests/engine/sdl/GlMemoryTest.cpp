// The "auto" renderer's remembered GL answer: kept with what decides it, asked again when
// that changes or the file is damaged, and corrected when the window finds it wrong.
#include "engine/sdl/GlMemory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/SafeFile.h"
#include "engine/sdl/GlProbe.h"
#include "engine/sdl/SdlContext.h"
#include "engine/sdl/SdlWindow.h"
#include "SdlTestKit.h"
#include "support/ScopedEnv.h"
#include "support/TempFolder.h"

namespace {

using testing_support::TempFolder;

std::string Read(const std::filesystem::path& file) {
  std::string text, why;
  EXPECT_EQ(eng::SafeFile::ReadCapped(file, 1 << 16, text, why), eng::SafeFile::Read::Ok) << why;
  return text;
}

TEST(GlMemory, KeptPerIdentityAndDamageIsIgnored) {
  TempFolder folder("gl-memory");
  const auto file = folder.path() / "renderer.json";
  const std::string identity = eng::sdl::GlIdentityHere();
  EXPECT_NE(identity.find("sdl "), std::string::npos);
  EXPECT_FALSE(eng::sdl::RecallGlRenderer(file, identity));
  ASSERT_TRUE(eng::sdl::RememberGlRenderer(file, identity, "llvmpipe (LLVM 15.0.6, 256 bits)"));
  EXPECT_EQ(eng::sdl::RecallGlRenderer(file, identity), "llvmpipe (LLVM 15.0.6, 256 bits)");
  EXPECT_FALSE(eng::sdl::RecallGlRenderer(file, identity + "DISPLAY=:9\n")) << "another display asks again";
  ASSERT_TRUE(eng::sdl::RememberGlRenderer(file, identity, ""));
  EXPECT_EQ(eng::sdl::RecallGlRenderer(file, identity), "") << "GL that did not start is an answer too";

  for (const char* damaged : {"{\"version\": 1, \"identity\": ", "[]", "{\"version\": 1, \"gl\": 3}", "\x01\x02"}) {
    std::ofstream(file, std::ios::trunc) << damaged;
    EXPECT_FALSE(eng::sdl::RecallGlRenderer(file, identity)) << damaged;
  }
  {
    test::ScopedEnv display("DISPLAY", ":77");
    EXPECT_NE(eng::sdl::GlIdentityHere(), identity);
  }
  EXPECT_EQ(eng::sdl::GlIdentityHere(), identity);
}

// The first launch asks a child and keeps its answer; the next one recalls it and forks
// nothing, and the same window opens.
TEST(GlMemory, TheNextLaunchRecallsTheChildsAnswer) {
  test::ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
  TempFolder folder("gl-memory");
  const auto file = folder.path() / "renderer.json";
  eng::sdl::GlProbe first = eng::sdl::GlProbe::RecallOrStart(file);
  ASSERT_TRUE(first.started());
  EXPECT_FALSE(first.recalled());
  const std::string gl = first.Result();
  first.Remember();
  EXPECT_EQ(eng::sdl::RecallGlRenderer(file, eng::sdl::GlIdentityHere()), gl);

  eng::sdl::GlProbe next = eng::sdl::GlProbe::RecallOrStart(file);
  EXPECT_FALSE(next.started());
  EXPECT_TRUE(next.recalled());
  EXPECT_EQ(next.Result(), gl);
  const std::string before = Read(file);
  next.Remember();
  EXPECT_EQ(Read(file), before) << "a recalled answer is not written again";

  eng::sdl::SdlContext context;
  ASSERT_TRUE(context.ok()) << context.error();
  eng::sdl::SdlWindow window;
  ASSERT_TRUE(window.Open(sdl_test::HiddenWindow(&next)));
  EXPECT_EQ(window.isOpenGL(), !gl.empty() && !eng::sdl::IsSoftwareRasteriser(gl)) << gl;
}

// A remembered GPU where GL now fills on the CPU: the window ends up on SDL's software
// renderer, as asking would have chosen, and the corrected answer is what is kept.
TEST(GlMemory, AStaleGpuAnswerIsCorrectedWhenTheWindowOpens) {
  test::ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
  TempFolder folder("gl-memory");
  const auto file = folder.path() / "renderer.json";
  ASSERT_TRUE(eng::sdl::RememberGlRenderer(file, eng::sdl::GlIdentityHere(), "NVIDIA GeForce RTX 3060/PCIe/SSE2"));
  eng::sdl::GlProbe probe = eng::sdl::GlProbe::RecallOrStart(file);
  ASSERT_TRUE(probe.recalled());
  eng::sdl::SdlContext context;
  ASSERT_TRUE(context.ok()) << context.error();
  eng::sdl::SdlWindow window;
  ASSERT_TRUE(window.Open(sdl_test::HiddenWindow(&probe)));
  if (window.isOpenGL() && !eng::sdl::IsSoftwareRasteriser(window.glRenderer()))
    GTEST_SKIP() << "GL on hardware here: " << window.glRenderer();
  EXPECT_FALSE(window.isOpenGL());
  EXPECT_FALSE(probe.recalled());
  probe.Remember();
  const std::optional<std::string> kept = eng::sdl::RecallGlRenderer(file, eng::sdl::GlIdentityHere());
  ASSERT_TRUE(kept);
  EXPECT_TRUE(eng::sdl::IsSoftwareRasteriser(*kept)) << *kept;
}

}  // namespace
