#pragma once
// Offscreen drawing for tests: the real offscreen video driver, a small shot, and the
// pixels of the PNG it wrote, read back.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/sdl/SdlContext.h"
#include "engine/sdl/SdlScreenshot.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "support/ScopedEnv.h"

namespace sdl_test {

// A hidden window without vsync whose "auto" renderer learns from `probe`.
inline eng::sdl::WindowConfig HiddenWindow(eng::sdl::GlProbe* probe) {
  eng::sdl::WindowConfig config;
  config.visible = false;
  config.vsync = false;
  config.glProbe = probe;
  return config;
}

struct Rgb {
  int r = 0, g = 0, b = 0;
};

// Within tol per channel: GL and software differ by one on blended pixels.
inline bool Near(Rgb a, Rgb b, int tol = 6) {
  return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}
inline std::ostream& operator<<(std::ostream& os, Rgb c) { return os << "rgb(" << c.r << "," << c.g << "," << c.b << ")"; }

class Picture {
 public:
  explicit Picture(const std::string& path) {
    if (SDL_Surface* s = IMG_Load(path.c_str())) {
      surface_ = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(s);
    }
  }
  ~Picture() {
    if (surface_) SDL_FreeSurface(surface_);
  }
  bool ok() const { return surface_ != nullptr; }
  int width() const { return surface_ ? surface_->w : 0; }
  int height() const { return surface_ ? surface_->h : 0; }
  // x from the left, y from the top, as in the file.
  Rgb At(int x, int y) const {
    const Uint8* p = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4;
    return {p[0], p[1], p[2]};
  }
  // Whether any pixel of the box (file coordinates) is near the colour.
  bool AnyIn(int x0, int y0, int x1, int y1, Rgb c, int tol = 6) const {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (Near(At(x, y), c, tol)) return true;
    return false;
  }

 private:
  SDL_Surface* surface_ = nullptr;
};

inline std::string TempDir(const std::string& tag) {
  static std::atomic<int> counter{0};
  auto dir = std::filesystem::temp_directory_path() /
             ("bw-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "sprites");
  return dir.string();
}

// An engine with a 200 x 400 screen and a camera 10 units high: 40 px a unit.
struct OffscreenScene {
  test::ScopedEnv driver{"SDL_VIDEODRIVER", "offscreen"};
  std::string assets = TempDir("sdl-assets");
  eng::Engine engine;
  eng::Camera* camera = nullptr;
  std::unique_ptr<eng::sdl::SdlScreenshot> shot;

  explicit OffscreenScene(const std::string& renderer) {
    engine.screen().width = 200;
    engine.screen().height = 400;
    eng::GameObject* cam = engine.CreateObject("Main Camera");
    cam->transform().SetLocalPosition({0, 0, -10});
    camera = cam->AddComponent<eng::Camera>();
    camera->orthographicSize = 5;
    camera->backgroundColor = eng::Color::Hex(0x204060);
    shot = std::make_unique<eng::sdl::SdlScreenshot>(assets, 200, 400, renderer);
  }
  ~OffscreenScene() {
    shot.reset();
    if (!std::getenv("BW_KEEP_SHOTS")) std::filesystem::remove_all(assets);
  }
  void WriteSprite(const std::string& file, const std::string& content) {
    std::ofstream(assets + "/sprites/" + file, std::ios::binary) << content;
  }
  eng::SpriteRenderer* Sprite(std::string name, std::string sprite, eng::Vec3 at, eng::Vec2 size) {
    eng::GameObject* obj = engine.CreateObject(std::move(name));
    obj->transform().SetLocalPosition(at);
    auto* spr = obj->AddComponent<eng::SpriteRenderer>();
    spr->sprite = std::move(sprite);
    spr->size = size;
    return spr;
  }
  // A canvas without a scaler: canvas units are screen pixels.
  eng::GameObject* Canvas() {
    eng::GameObject* obj = engine.CreateObject("Canvas");
    obj->AddComponent<eng::RectTransform>();
    obj->AddComponent<eng::Canvas>();
    return obj;
  }
  eng::GameObject* UiRect(eng::GameObject* parent, std::string name, eng::Vec2 position, eng::Vec2 size) {
    eng::GameObject* obj = engine.CreateObject(std::move(name), &parent->transform());
    auto* rt = obj->AddComponent<eng::RectTransform>();
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return obj;
  }
  std::string Capture(const std::string& name) {
    std::string path = assets + "/" + name + ".png";
    EXPECT_TRUE(shot->Capture(engine, path));
    return path;
  }
};

inline const char* kRenderers[] = {"software", "opengl"};

// A hidden window w x h on SDL's software renderer, under the real offscreen driver.
struct SoftwareWindow {
  test::ScopedEnv driver{"SDL_VIDEODRIVER", "offscreen"};
  eng::sdl::SdlContext context;
  eng::sdl::SdlWindow window;

  // The renderer, or nullptr with a test failure.
  SDL_Renderer* Open(int w, int h) {
    EXPECT_TRUE(context.ok()) << context.error();
    eng::sdl::WindowConfig config;
    config.visible = false;
    config.vsync = false;
    config.renderer = "software";
    config.width = w;
    config.height = h;
    EXPECT_TRUE(context.ok() && window.Open(config));
    return window.renderer();
  }
};

// A small software window whose XRGB screen is reset to noise of every byte value (the
// top bytes too) before each draw, for blends into it compared with SDL's own. 101 wide:
// rows end off the four-pixel step.
struct NoisyScreenTest : ::testing::Test {
  SoftwareWindow shown;
  SDL_Renderer* renderer = nullptr;
  SDL_Surface* screen = nullptr;
  std::vector<uint8_t> noise;

  void SetUp() override {
    ASSERT_TRUE(renderer = shown.Open(101, 60));
    screen = SDL_GetWindowSurface(shown.window.window());
    ASSERT_TRUE(screen);
    if (screen->format->format != SDL_PIXELFORMAT_RGB888) GTEST_SKIP() << "the screen is not XRGB here";
    noise.resize(size_t(screen->pitch) * size_t(screen->h));
    uint32_t state = 12345;
    for (uint8_t& b : noise) state = state * 1664525u + 1013904223u, b = uint8_t(state >> 24);
  }
  std::vector<uint8_t> Pixels() {
    SDL_RenderFlush(renderer);
    const auto* p = static_cast<const uint8_t*>(screen->pixels);
    return {p, p + noise.size()};
  }
  void Reset() {
    SDL_RenderFlush(renderer);
    std::memcpy(screen->pixels, noise.data(), noise.size());
  }
};

}  // namespace sdl_test
