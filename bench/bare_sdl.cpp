// The yardstick for the whole-process benchmark: the least an SDL2 program needs to do
// to show what a busy game frame shows. It opens the game's window the way the game
// does (OpenGL renderer where there is one, else software with the framebuffer kept in
// memory), loads a few of the game's sprites, and draws --quads textured quads a frame,
// laid out like the pool with every lane taken: the water, ten sharks, the gates, a coin,
// the character, then bubbles and smoke. Paced like the game's window loop. No engine,
// no audio, no fonts. SDL's batching on, as the game asks for it.
//
// --scene copy draws one opaque screen-sized texture 1:1 a frame instead (the least a
// frame that covers the screen costs), --scene clear only clears and presents: the two
// together give the price of one full-screen opaque copy. --scene copy-native makes that
// texture in the window surface's own format (a memory copy on the software renderer,
// where a plain program's ARGB texture is copied pixel by pixel into XRGB).
//
//   bare_sdl [--frames N] [--quads Q] [--width W] [--height H] [--renderer auto|opengl|software]
//            [--scene quads|copy|copy-native|clear] [--assets DIR]
#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Config {
  int frames = 600;
  int quads = 80;
  int width = 1080;
  int height = 1920;
  std::string renderer = "auto";
  std::string scene = "quads";
  std::string assets = BARE_SDL_ASSETS_DIR;
};

// What the game draws, at its sizes on a 1080-pixel-wide screen.
struct Art {
  const char* file;
  float w, h;
};
enum ArtIndex {
  kPool, kSharkGrey, kSharkTiger, kSharkHammer, kGateUp, kGateDown, kCoin, kShadow, kChar, kBubble, kSmoke, kArtCount
};
constexpr Art kArt[kArtCount] = {
    {"pool.svg", 1188, 2112},     {"shark_grey.svg", 160, 100}, {"shark_tiger.svg", 160, 100},
    {"shark_hammer.svg", 160, 100}, {"gate_up.svg", 320, 80},   {"gate_down.svg", 320, 80},
    {"coin.svg", 100, 100},       {"char_shadow.svg", 90, 35},  {"char_pip_run.svg", 100, 100},
    {"bubble.svg", 15, 15},       {"smoke.svg", 50, 50},
};
constexpr int kLanes = 10;

bool ParseArgs(int argc, char** argv, Config& c) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
    if (!v) return false;
    if (a == "--frames") c.frames = std::atoi(v);
    else if (a == "--quads") c.quads = std::atoi(v);
    else if (a == "--width") c.width = std::atoi(v);
    else if (a == "--height") c.height = std::atoi(v);
    else if (a == "--renderer") c.renderer = v;
    else if (a == "--scene") c.scene = v;
    else if (a == "--assets") c.assets = v;
    else return false;
    ++i;
  }
  return c.frames > 0 && c.quads > 0 && c.width > 0 && c.height > 0 &&
         (c.scene == "quads" || c.scene == "copy" || c.scene == "copy-native" || c.scene == "clear");
}

int DriverIndex(const char* name) {
  for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
    SDL_RendererInfo info;
    if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::strcmp(info.name, name) == 0) return i;
  }
  return -1;
}

// The game's choice, flag for flag.
bool Open(const Config& c, bool openGL, SDL_Window*& window, SDL_Renderer*& renderer) {
  Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE;
  int driver = -1;
  Uint32 rendererFlags = SDL_RENDERER_SOFTWARE;
  if (openGL) {
    driver = DriverIndex("opengl");
    if (driver < 0) return false;
    flags |= SDL_WINDOW_OPENGL;
    rendererFlags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC;
  } else {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  window = SDL_CreateWindow("bare_sdl", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, c.width, c.height, flags);
  if (!window) return false;
  renderer = SDL_CreateRenderer(window, driver, rendererFlags);
  if (renderer) return true;
  SDL_DestroyWindow(window);
  window = nullptr;
  return false;
}

// Which art quad q shows.
int ArtOf(int q) {
  if (q == 0) return kPool;
  if (q <= kLanes) return kSharkGrey + (q - 1) % 3;
  if (q <= kLanes + 5) return kGateUp + (q - kLanes - 1);
  return (q % 4 == 0) ? kSmoke : kBubble;
}

// Where quad q is in frame f, on a w x h screen.
SDL_FRect Place(int q, int f, float w, float h) {
  const float s = w / 1080.0f;
  const Art& art = kArt[ArtOf(q)];
  const float aw = art.w * s, ah = art.h * s;
  const float t = float(f) / 60.0f;
  float x = (w - aw) / 2, y = (h - ah) / 2;
  if (q == 0) return {x, y, aw, ah};  // the pool, centred and overhanging the screen
  if (q <= kLanes) {  // one shark a lane, crossing at its own speed
    const float speed = 120.0f + 37.0f * float(q % 5);
    const float span = w + aw;
    x = std::fmod(t * speed * s + float(q) * 97.0f, span) - aw;
    if (q % 2) x = w - aw - x;
    y = h * 0.25f + (h * 0.5f) * float(q - 1) / float(kLanes);
  } else if (q <= kLanes + 2) {  // the gates
    y = q == kLanes + 1 ? h * 0.2f : h * 0.78f;
  } else if (q <= kLanes + 5) {  // coin, shadow, character
    y = h * 0.5f + std::sin(t) * h * 0.25f;
  } else {  // bubbles and smoke rising where the sharks swim
    const float seed = float(q) * 12.9898f;
    x = std::fmod(std::fabs(std::sin(seed)) * 43758.5453f, 1.0f) * w;
    y = std::fmod(float(q) * 53.0f + t * 90.0f * s, h * 0.5f) + h * 0.25f;
  }
  return {x, y, aw, ah};
}

}  // namespace

int main(int argc, char** argv) {
  Config c;
  if (!ParseArgs(argc, argv, c)) {
    std::fprintf(stderr, "usage: bare_sdl [--frames N] [--quads Q] [--width W] [--height H] "
                         "[--renderer auto|opengl|software] [--scene quads|copy|copy-native|clear] [--assets DIR]\n");
    return 2;
  }
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "bare_sdl: %s\n", SDL_GetError());
    return 1;
  }
  // As the game: picking a driver by index would otherwise turn batching off.
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  if (!(c.renderer != "software" && Open(c, true, window, renderer)) &&
      !(c.renderer != "opengl" && Open(c, false, window, renderer))) {
    std::fprintf(stderr, "bare_sdl: no renderer: %s\n", SDL_GetError());
    return 1;
  }
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  SDL_RendererInfo info;
  SDL_GetRendererInfo(renderer, &info);
  int pw = 0, ph = 0;
  SDL_GetRendererOutputSize(renderer, &pw, &ph);
  std::fprintf(stderr, "bare_sdl: %dx%d px, renderer %s, %d quads a frame\n", pw, ph, info.name, c.quads);

  std::vector<SDL_Texture*> textures(kArtCount, nullptr);
  for (int i = 0; i < kArtCount; ++i) {
    std::string path = c.assets + "/sprites/" + kArt[i].file;
    SDL_Surface* surface = IMG_Load(path.c_str());
    if (!surface) {
      std::fprintf(stderr, "bare_sdl: %s: %s\n", path.c_str(), IMG_GetError());
      return 1;
    }
    textures[size_t(i)] = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_FreeSurface(surface);
  }

  // The pool stretched once to the screen, opaque: copied 1:1 without blending.
  SDL_Texture* screenCopy = nullptr;
  if (c.scene == "copy" || c.scene == "copy-native") {
    Uint32 format = SDL_PIXELFORMAT_ARGB8888;
    // The window's surface is the software renderer's own; GL's window has none to ask.
    const bool native = c.scene == "copy-native" && std::strcmp(info.name, "software") == 0;
    if (SDL_Surface* screen = native ? SDL_GetWindowSurface(window) : nullptr)
      format = screen->format->format;
    SDL_Surface* pool = IMG_Load((c.assets + "/sprites/" + kArt[kPool].file).c_str());
    SDL_Surface* full = SDL_CreateRGBSurfaceWithFormat(0, pw, ph, 32, format);
    if (!pool || !full) {
      std::fprintf(stderr, "bare_sdl: no screen copy: %s\n", SDL_GetError());
      return 1;
    }
    SDL_SetSurfaceBlendMode(pool, SDL_BLENDMODE_NONE);
    SDL_BlitScaled(pool, nullptr, full, nullptr);
    SDL_FreeSurface(pool);
    screenCopy = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STATIC, pw, ph);
    if (screenCopy) SDL_UpdateTexture(screenCopy, nullptr, full->pixels, full->pitch);
    SDL_FreeSurface(full);
    SDL_SetTextureBlendMode(screenCopy, SDL_BLENDMODE_NONE);
  }

  SDL_DisplayMode mode;
  const int hz = SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
  const double period = 1.0 / hz;
  const double tick = 1.0 / double(SDL_GetPerformanceFrequency());
  bool quit = false;
  for (int f = 0; f < c.frames && !quit; ++f) {
    const Uint64 start = SDL_GetPerformanceCounter();
    for (SDL_Event e; SDL_PollEvent(&e);) quit |= e.type == SDL_QUIT;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    if (screenCopy) SDL_RenderCopy(renderer, screenCopy, nullptr, nullptr);
    for (int q = 0; c.scene == "quads" && q < c.quads; ++q) {
      SDL_FRect to = Place(q, f, float(pw), float(ph));
      SDL_Texture* art = textures[size_t(ArtOf(q))];
      // As the game: a plain copy unless the quad is mirrored (sharks swimming right).
      if (q >= 1 && q <= kLanes && q % 2)
        SDL_RenderCopyExF(renderer, art, nullptr, &to, 0, nullptr, SDL_FLIP_HORIZONTAL);
      else
        SDL_RenderCopyF(renderer, art, nullptr, &to);
    }
    SDL_RenderPresent(renderer);
    // As the game's window loop: sleep off the rest of the display's frame.
    const double spent = double(SDL_GetPerformanceCounter() - start) * tick;
    if (spent < period * 0.5) SDL_Delay(Uint32((period - spent) * 1000.0));
  }
  if (screenCopy) SDL_DestroyTexture(screenCopy);
  for (SDL_Texture* t : textures) SDL_DestroyTexture(t);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
