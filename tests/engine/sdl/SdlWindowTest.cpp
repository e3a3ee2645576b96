// Which renderer a window gets: "auto" leaves GL that fills pixels on the CPU for SDL's
// software renderer; "opengl" and "software" are kept to.
#include "engine/sdl/SdlWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/sdl/GlProbe.h"
#include "engine/sdl/SdlContext.h"
#include "SdlTestKit.h"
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

bool Mapped(const std::string& library) {
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);)
    if (line.find(library) != std::string::npos) return true;
  return false;
}

// The probe's child answers as this process would, and a window that then takes the
// software renderer never loads GL's libraries here.
TEST(SdlWindowRenderer, AutoAsksAChildSoGlOnTheCpuNeverLoadsHere) {
  test::ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
  eng::sdl::GlProbe probe = eng::sdl::GlProbe::Start();
  ASSERT_TRUE(probe.started());
  eng::sdl::SdlContext context;
  ASSERT_TRUE(context.ok()) << context.error();
  eng::sdl::SdlWindow window;
  ASSERT_TRUE(window.Open(sdl_test::HiddenWindow(&probe)));
  const std::string gl = probe.Result();
  if (!gl.empty() && !eng::sdl::IsSoftwareRasteriser(gl)) GTEST_SKIP() << "GL on hardware here: " << gl;
  EXPECT_FALSE(window.isOpenGL());
  EXPECT_FALSE(Mapped("libLLVM")) << "GL on the CPU was loaded in the game's process";
  EXPECT_FALSE(Mapped("swrast_dri"));
  window.Close();

  // Asked here, the answer is the child's.
  EXPECT_EQ(eng::sdl::ProbeGlRendererHere(), gl);
  EXPECT_EQ(probe.Result(), gl);
}

// Where no GPU is found, the child's answer agrees (GL on the CPU or none), and a window
// told so opens SDL's software renderer without asking GL at all.
TEST(SdlWindowRenderer, NoGpuDecidesSoftwareAsTheProbeWould) {
  if (!eng::sdl::GlOnlyOnCpuHere()) GTEST_SKIP() << "a GPU device here";
  test::ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
  eng::sdl::GlProbe asked = eng::sdl::GlProbe::Start();
  ASSERT_TRUE(asked.started());
  const std::string gl = asked.Result();
  EXPECT_TRUE(gl.empty() || eng::sdl::IsSoftwareRasteriser(gl)) << gl;
  eng::sdl::SdlContext context;
  ASSERT_TRUE(context.ok()) << context.error();
  eng::sdl::GlProbe known = eng::sdl::GlProbe::OnlyCpu();
  EXPECT_FALSE(known.started());
  eng::sdl::SdlWindow window;
  ASSERT_TRUE(window.Open(sdl_test::HiddenWindow(&known)));
  EXPECT_FALSE(window.isOpenGL());
  EXPECT_FALSE(Mapped("libLLVM"));
  EXPECT_FALSE(Mapped("swrast_dri"));
}

}  // namespace
