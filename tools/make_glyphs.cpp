// Renders the score's digit sprites: white Comfortaa Bold digits (the game's one face,
// drawn heavier as the labels draw it) with a soft dark
// outline and a drop shadow baked in, so the score reads over every water colour. All
// glyphs share one height and one baseline; each is trimmed to its own width.
//   make_glyphs OUT_DIR [FONT_FILE] [PIXEL_SIZE]
// writes OUT_DIR/glyph_0.png .. glyph_9.png. Run by hand; the build never runs it.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";
constexpr int kDefaultPixelSize = 146;  // digits 143 px high, as the score is laid out for
constexpr const char* kSymbols = "0123456789";

// The outline, as a share of the pixel size: dark rim width and its soft falloff.
constexpr float kOutlineShare = 0.045f;
constexpr float kSoftShare = 0.02f;
constexpr float kOutlineAlpha = 0.6f;
constexpr float kShadowDropShare = 0.035f;
constexpr float kShadowAlpha = 0.35f;
constexpr float kDark[3] = {0.04f, 0.09f, 0.16f};

struct Rgba {
  float r = 0, g = 0, b = 0, a = 0;  // premultiplied
};

struct Image {
  int w = 0, h = 0;
  std::vector<float> alpha;  // coverage of one layer
  std::vector<Rgba> px;      // the composite
};

// Porter-Duff "over" of a flat colour with coverage a.
void Over(Rgba& dst, const float rgb[3], float a) {
  dst.r = rgb[0] * a + dst.r * (1 - a);
  dst.g = rgb[1] * a + dst.g * (1 - a);
  dst.b = rgb[2] * a + dst.b * (1 - a);
  dst.a = a + dst.a * (1 - a);
}

SDL_Surface* Rendered(TTF_Font* font, const char* text) {
  SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text, SDL_Color{255, 255, 255, 255});
  if (!rendered) return nullptr;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(rendered);
  return s;
}

// Adds a surface's coverage at (x0, y0) of the canvas, keeping the larger of the two.
void AddCoverage(SDL_Surface* s, int x0, int y0, Image& out) {
  SDL_LockSurface(s);
  for (int y = 0; y < s->h && y + y0 < out.h; ++y) {
    const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < s->w && x + x0 < out.w; ++x) {
      float& a = out.alpha[size_t((y + y0) * out.w + x + x0)];
      a = std::max(a, row[x * 4 + 3] / 255.0f);
    }
  }
  SDL_UnlockSurface(s);
}

// The glyph's coverage on a canvas with `pad` empty pixels on every side, thickened by
// `weight` pixels (SDL_ttf draws an outline as a ring alone: the glyph goes inside it).
bool Coverage(TTF_Font* font, char symbol, int pad, int weight, Image& out) {
  const char text[2] = {symbol, 0};
  TTF_SetFontOutline(font, weight);
  SDL_Surface* ring = weight > 0 ? Rendered(font, text) : nullptr;
  TTF_SetFontOutline(font, 0);
  SDL_Surface* fill = Rendered(font, text);
  if (!fill || (weight > 0 && !ring)) {
    if (ring) SDL_FreeSurface(ring);
    if (fill) SDL_FreeSurface(fill);
    return false;
  }
  SDL_Surface* outer = ring ? ring : fill;
  out.w = outer->w + 2 * pad;
  out.h = outer->h + 2 * pad;
  out.alpha.assign(size_t(out.w * out.h), 0);
  if (ring) AddCoverage(ring, pad, pad, out);
  AddCoverage(fill, pad + weight, pad + weight, out);
  if (ring) SDL_FreeSurface(ring);
  SDL_FreeSurface(fill);
  return true;
}

// The coverage grown by `radius` pixels, its last `soft` pixels fading out.
std::vector<float> Dilate(const Image& img, float radius, float soft) {
  std::vector<float> out(img.alpha.size(), 0);
  const int r = int(std::ceil(radius));
  for (int dy = -r; dy <= r; ++dy)
    for (int dx = -r; dx <= r; ++dx) {
      float d = std::sqrt(float(dx * dx + dy * dy));
      float weight = std::clamp((radius - d) / soft, 0.0f, 1.0f);
      if (weight <= 0) continue;
      for (int y = std::max(0, dy); y < std::min(img.h, img.h + dy); ++y)
        for (int x = std::max(0, dx); x < std::min(img.w, img.w + dx); ++x) {
          float& o = out[size_t(y * img.w + x)];
          o = std::max(o, img.alpha[size_t((y - dy) * img.w + x - dx)] * weight);
        }
    }
  return out;
}

void Composite(Image& img, int pixelSize) {
  const float radius = kOutlineShare * float(pixelSize);
  const std::vector<float> rim = Dilate(img, radius, std::max(1.0f, kSoftShare * float(pixelSize)));
  const int drop = int(std::lround(kShadowDropShare * float(pixelSize)));
  const float white[3] = {1, 1, 1};
  img.px.assign(img.alpha.size(), Rgba{});
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x) {
      size_t i = size_t(y * img.w + x);
      Rgba& p = img.px[i];
      if (y >= drop) Over(p, kDark, rim[size_t((y - drop) * img.w + x)] * kShadowAlpha);
      Over(p, kDark, rim[i] * kOutlineAlpha);
      Over(p, white, img.alpha[i]);
    }
}

bool Visible(const Rgba& p) { return p.a > 1.0f / 255; }

bool Save(const Image& img, int top, int bottom, const std::filesystem::path& file) {
  int left = img.w, right = -1;
  for (int y = top; y <= bottom; ++y)
    for (int x = 0; x < img.w; ++x)
      if (Visible(img.px[size_t(y * img.w + x)])) left = std::min(left, x), right = std::max(right, x);
  if (right < left) return false;
  const int w = right - left + 1, h = bottom - top + 1;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return false;
  for (int y = 0; y < h; ++y) {
    auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < w; ++x) {
      const Rgba& p = img.px[size_t((y + top) * img.w + x + left)];
      auto channel = [&](float c) { return Uint8(std::lround(std::clamp(p.a > 0 ? c / p.a : 0, 0.0f, 1.0f) * 255)); };
      row[x * 4 + 0] = channel(p.r);
      row[x * 4 + 1] = channel(p.g);
      row[x * 4 + 2] = channel(p.b);
      row[x * 4 + 3] = Uint8(std::lround(std::clamp(p.a, 0.0f, 1.0f) * 255));
    }
  }
  bool ok = IMG_SavePNG(s, file.c_str()) == 0;
  SDL_FreeSurface(s);
  if (ok) std::printf("%s  %dx%d\n", file.c_str(), w, h);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 4) {
    std::fprintf(stderr, "usage: make_glyphs OUT_DIR [FONT_FILE] [PIXEL_SIZE]\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  const std::string fontFile = argc > 2 ? argv[2] : kDefaultFont;
  const int pixelSize = argc > 3 ? std::atoi(argv[3]) : kDefaultPixelSize;
  if (pixelSize < 8) {
    std::fprintf(stderr, "make_glyphs: pixel size must be 8 or more\n");
    return 2;
  }
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec || TTF_Init() != 0) {
    std::fprintf(stderr, "make_glyphs: cannot start (%s)\n", ec ? ec.message().c_str() : TTF_GetError());
    return 1;
  }
  TTF_Font* font = TTF_OpenFont(fontFile.c_str(), pixelSize);
  if (!font) {
    std::fprintf(stderr, "make_glyphs: cannot open '%s': %s\n", fontFile.c_str(), TTF_GetError());
    return 1;
  }
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);

  const int pad = int(std::ceil((kOutlineShare + kShadowDropShare) * float(pixelSize))) + 2;
  std::vector<Image> glyphs;
  for (const char* s = kSymbols; *s; ++s) {
    Image img;
    // Comfortaa's bold is light on a busy pool: thickened as the labels are.
    if (!Coverage(font, *s, pad, std::max(1, pixelSize / 28), img)) {
      std::fprintf(stderr, "make_glyphs: cannot render '%c': %s\n", *s, TTF_GetError());
      return 1;
    }
    Composite(img, pixelSize);
    glyphs.push_back(std::move(img));
  }
  TTF_CloseFont(font);
  TTF_Quit();

  // One height for all: the rows any glyph reaches. Every surface shares the baseline.
  int top = glyphs.front().h, bottom = -1;
  for (const Image& img : glyphs)
    for (int y = 0; y < img.h; ++y)
      for (int x = 0; x < img.w; ++x)
        if (Visible(img.px[size_t(y * img.w + x)])) top = std::min(top, y), bottom = std::max(bottom, y);

  int failures = 0;
  for (size_t i = 0; i < glyphs.size(); ++i) {
    const std::filesystem::path file = dir / (std::string("glyph_") + kSymbols[i] + ".png");
    if (!Save(glyphs[i], top, bottom, file)) {
      std::fprintf(stderr, "make_glyphs: could not write '%s': %s\n", file.c_str(), IMG_GetError());
      ++failures;
    }
  }
  return failures ? 1 : 0;
}
