// Which renderer a window gets: "auto" leaves GL that fills pixels on the CPU for SDL's
// software renderer; "opengl" and "software" are kept to.
#include "engine/sdl/SdlWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/sdl/SdlContext.h"
#include "support/ScopedEnv.h"

namespace {

TEST(SdlWindowRenderer, SoftwareRasterisersAreKnownByTheirGlName) {
  struct Case {
    const char* gl;
    bool software;
  } cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Software Rasterizer (swrast)", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(eng::sdl::IsSoftwareRasteriser(c.gl), c.software) << c.gl;
}

TEST(SdlWindowRenderer, AutoAvoidsGlOnTheCpuAndEachChoiceCanBeForced) {
  test::ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
  eng::sdl::SdlContext context;
  ASSERT_TRUE(context.ok()) << context.error();
  eng::sdl::WindowConfig config;
  config.visible = false;
  config.vsync = false;
  config.width = 100;
  config.height = 200;

  config.renderer = "opengl";
  eng::sdl::SdlWindow gl;
  if (!gl.Open(config)) GTEST_SKIP() << "no OpenGL renderer here";
  ASSERT_TRUE(gl.isOpenGL());
  const std::string glName = gl.glRenderer();
  EXPECT_FALSE(glName.empty());
  gl.Close();

  config.renderer = "auto";
  eng::sdl::SdlWindow chosen;
  ASSERT_TRUE(chosen.Open(config));
  // Offscreen GL is Mesa on the CPU on these machines; on a real GPU auto keeps GL.
  EXPECT_EQ(chosen.isOpenGL(), !eng::sdl::IsSoftwareRasteriser(glName)) << glName;
  if (!chosen.isOpenGL()) {
    EXPECT_EQ(chosen.rendererName(), "software");
    EXPECT_TRUE(chosen.glRenderer().empty());
  }
  chosen.Close();

  config.renderer = "software";
  eng::sdl::SdlWindow software;
  ASSERT_TRUE(software.Open(config));
  EXPECT_FALSE(software.isOpenGL());
  const char* batching = SDL_GetHint(SDL_HINT_RENDER_BATCHING);
  ASSERT_NE(batching, nullptr);
  EXPECT_STREQ(batching, "1");
}

}  // namespace
