/*
 * Draws an image of which only a sector round the centre shows, by one of two routes chosen in
 * Draw. Both measure the sweep with SweepFraction in the unit square, before the size is applied,
 * so on an oblong image the sector stretches with it and a quarter fill still ends at the middle
 * of a side. One route builds its triangles afresh on each call; the other keeps a mask and a
 * texture per source, origin and direction. Those textures belong to the renderer, so this object
 * must be destroyed before it.
 */
#include "engine/sdl/SdlRadialFill.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/sdl/SdlDraw.h"

namespace eng::sdl {
namespace {

constexpr float kTwoPi = 2 * kPi;

// Start direction per origin: bottom, right, top, left.
float StartAngle(int origin) {
  // Only the low two bits count, so an origin of 5 acts as 1.
  switch (origin & 3) {
    case 0: return -kPi / 2;
    case 1: return 0;
    case 2: return kPi / 2;
    default: return kPi;
  }
}

// The point where a ray from the centre at this angle leaves the unit square
// [-0.5, 0.5]^2.
Vec2 SquareEdge(float angle) {
  // The larger part is scaled to 0.5: at 30 degrees (0.87, 0.5) becomes (0.5, 0.29). That part is
  // at least about 0.7, so the division never meets zero.
  Vec2 d{std::cos(angle), std::sin(angle)};
  float m = std::max(std::fabs(d.x), std::fabs(d.y));
  return d * (0.5f / m);
}

Uint8 Channel(float v) { return Uint8(Clamp01(v) * 255.0f + 0.5f); }

}  // namespace

float SweepFraction(Vec2 direction, int fillOrigin, bool clockwise) {
  float angle = std::atan2(direction.y, direction.x);
  // Clockwise from the top, a direction to the right gives pi/2, so 0.25; from the bottom it gives
  // -pi/2, which wraps to 3pi/2, so 0.75.
  float delta = clockwise ? StartAngle(fillOrigin) - angle : angle - StartAngle(fillOrigin);
  delta = std::fmod(delta, kTwoPi);
  if (delta < 0) delta += kTwoPi;
  float f = delta / kTwoPi;
  // A tiny negative delta plus a full turn can round to exactly one turn, which is the origin
  // again.
  return f >= 1 ? 0 : f;
}

SdlRadialFill::SdlRadialFill(SDL_Renderer* renderer, bool geometry) : renderer_(renderer), geometry_(geometry) {}

SdlRadialFill::~SdlRadialFill() {
  for (Masked& m : masked_)
    if (m.texture) SDL_DestroyTexture(m.texture);
  if (white_) SDL_FreeSurface(white_);
}

void SdlRadialFill::Draw(const DrawItem& item, SDL_Texture* texture, SDL_Surface* pixels, Vec2 center, Vec2 size,
                         int screenHeight) {
  if (geometry_ && texture) DrawGeometry(item, texture, center, size, screenHeight);
  else DrawMasked(item, pixels, center, size, screenHeight);
}

void SdlRadialFill::DrawGeometry(const DrawItem& item, SDL_Texture* texture, Vec2 center, Vec2 size,
                                 int screenHeight) {
  const float fill = Clamp01(item.fillAmount);
  const float start = StartAngle(item.fillOrigin);
  const float dir = item.fillClockwise ? -1.0f : 1.0f;
  // Boundary points in sweep order: the start, the corners passed, the end.
  float fractions[6];
  // Start, four corners and end make at most six points, hence seven vertices with the centre and
  // 15 indices for five triangles.
  int count = 0;
  fractions[count++] = 0;
  const Vec2 corners[4] = {{0.5f, 0.5f}, {-0.5f, 0.5f}, {-0.5f, -0.5f}, {0.5f, -0.5f}};
  float cornerFractions[4];
  for (int i = 0; i < 4; ++i) cornerFractions[i] = SweepFraction(corners[i], item.fillOrigin, item.fillClockwise);
  std::sort(cornerFractions, cornerFractions + 4);
  // Without the corners the fan's outer edges would cut across the square. Clockwise from the top,
  // a fill of 0.5 passes those at 0.125 and 0.375, so count ends at 4.
  for (float f : cornerFractions)
    if (f > 0 && f < fill) fractions[count++] = f;
  fractions[count++] = fill;

  const SDL_Color tint{Channel(item.color.r), Channel(item.color.g), Channel(item.color.b), Channel(item.color.a)};
  auto vertex = [&](Vec2 p) {
    Vec2 screen = RotateAbout(center, {p.x * size.x, p.y * size.y}, item.rotation);
    float u = p.x + 0.5f, v = 0.5f - p.y;
    // Flips mirror the texture coordinates alone: the sector keeps its place while the art turns
    // over.
    if (item.flipX) u = 1 - u;
    if (item.flipY) v = 1 - v;
    return SDL_Vertex{{screen.x, float(screenHeight) - screen.y}, tint, {u, v}};
  };
  SDL_Vertex vertices[7];
  vertices[0] = vertex({0, 0});
  for (int i = 0; i < count; ++i) vertices[1 + i] = vertex(SquareEdge(start + dir * fractions[i] * kTwoPi));
  int indices[15];
  int n = 0;
  for (int i = 1; i < count; ++i) {
    indices[n++] = 0;
    indices[n++] = i;
    indices[n++] = i + 1;
  }
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  SDL_RenderGeometry(renderer_, texture, vertices, 1 + count, indices, n);
}

SdlRadialFill::Masked* SdlRadialFill::MaskFor(SDL_Surface* source, int origin, bool clockwise) {
  for (Masked& m : masked_)
    if (m.source == source && m.origin == origin && m.clockwise == clockwise) return &m;
  Masked m;
  m.source = source;
  m.origin = origin;
  m.clockwise = clockwise;
  m.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, source->w, source->h);
  // Nothing is stored on failure, so the next draw tries again.
  if (!m.texture) return nullptr;
  SDL_SetTextureBlendMode(m.texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(m.texture, SDL_ScaleModeLinear);
  m.fractions.resize(size_t(source->w) * size_t(source->h));
  for (int y = 0; y < source->h; ++y)
    for (int x = 0; x < source->w; ++x) {
      Vec2 d{(float(x) + 0.5f) / float(source->w) - 0.5f, 0.5f - (float(y) + 0.5f) / float(source->h)};
      m.fractions[size_t(y) * size_t(source->w) + size_t(x)] = uint16_t(SweepFraction(d, origin, clockwise) * 65535.0f);
    }
  masked_.push_back(std::move(m));
  // Valid until a later push_back moves the vector's elements; use it before the next call.
  return &masked_.back();
}

void SdlRadialFill::DrawMasked(const DrawItem& item, SDL_Surface* pixels, Vec2 center, Vec2 size, int screenHeight) {
  if (!pixels) {
    if (!white_) {
      white_ = SDL_CreateRGBSurfaceWithFormat(0, 128, 128, 32, SDL_PIXELFORMAT_RGBA32);
      if (!white_) return;
      SDL_FillRect(white_, nullptr, SDL_MapRGBA(white_->format, 255, 255, 255, 255));
    }
    pixels = white_;
  }
  Masked* m = MaskFor(pixels, item.fillOrigin, item.fillClockwise);
  if (!m) return;
  // A fill of 0.3 gives step 38 and limit 38 * 65535 / 128 = 19455; texels with a smaller fraction
  // are copied, the others become transparent. A new mask has step -1, so its first draw always
  // writes the texture.
  int step = int(std::lround(Clamp01(item.fillAmount) * kSoftwareSteps));
  if (step != m->step) {
    m->step = step;
    const uint32_t limit = uint32_t(step) * 65535u / kSoftwareSteps;
    void* out = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(m->texture, nullptr, &out, &pitch) == 0) {
      SDL_LockSurface(pixels);
      for (int y = 0; y < pixels->h; ++y) {
        auto* dst = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out) + y * pitch);
        // Texels are copied unconverted, so the source must share the texture's 32-bit RGBA
        // layout. Rows are found by pitch, which can exceed the pixel width.
        auto* src = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels->pixels) + y * pixels->pitch);
        const uint16_t* f = m->fractions.data() + size_t(y) * size_t(pixels->w);
        for (int x = 0; x < pixels->w; ++x) dst[x] = (f[x] < limit || step == kSoftwareSteps) ? src[x] : 0;
      }
      SDL_UnlockSurface(pixels);
      SDL_UnlockTexture(m->texture);
    }
  }
  SetTint(m->texture, item.color);
  DrawQuad(renderer_, m->texture, nullptr, center, size, item.rotation, item.flipX, item.flipY, screenHeight);
}

}  // namespace eng::sdl
