/*
 * Draws text items from a cache of laid-out, rasterised pieces. Draw and Layout both go through
 * Find, which builds a key from the item and, on a miss, lays the text out and makes one texture
 * per piece. Draw then places, tints and turns each piece by the label's own values, so position,
 * rotation and colour need no new entry. EndFrame advances the frame count that Find stamps on
 * entries and removes the stale ones.
 */
#include "engine/sdl/SdlText.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <charconv>
#include <cmath>

#include "engine/sdl/SdlBlendCopy.h"
#include "engine/sdl/SdlDraw.h"

namespace eng::sdl {
namespace {

// Entries not drawn for this many frames go.
constexpr int64_t kKeepFrames = 300;

// The comma keeps neighbouring numbers apart: without it 1, 23 and 12, 3 would give the same key.
// 24 characters hold any 64-bit value with its sign.
void AppendInt(std::string& out, long long v) {
  char buf[24];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, end);
  out.push_back(',');
}

// The box in the layout's own units, before the label's scale: 301 wide at scale 1.5 gives 201.
// Whole numbers let MakeKey store it exactly; a scale of zero or less counts as 1.
Vec2 LayoutBox(const DrawItem& item) {
  float s = item.layoutScale > 0 ? item.layoutScale : 1;
  return {std::round(item.size.x / s), std::round(item.size.y / s)};
}

}  // namespace

SdlText::SdlText(SDL_Renderer* renderer, std::string assetsDir) : renderer_(renderer), fonts_(std::move(assetsDir)) {
  key_.reserve(256);
}

SdlText::~SdlText() {
  for (auto& [key, entry] : cache_)
    for (SDL_Texture* t : entry.textures)
      if (t) SDL_DestroyTexture(t);
}

// Whatever changes the pieces or their pixels has to be part of the key, or a stale entry would be
// drawn. Run colours are left out because Draw applies them as tints. Fractions go in as
// thousandths, so a line spacing of 1.25 is stored as 1250.
void SdlText::MakeKey(const RenderList& list, const DrawItem& item, Vec2 box) {
  key_.clear();
  key_.append(item.font);
  key_.push_back('\x1f');
  AppendInt(key_, SdlFonts::PixelSize(item.fontPixels));
  AppendInt(key_, (long long)box.x);
  AppendInt(key_, (long long)box.y);
  AppendInt(key_, int(item.alignment));
  AppendInt(key_, (item.wordWrap ? 1 : 0) | (item.ellipsis ? 2 : 0));
  AppendInt(key_, std::lround(item.lineSpacing * 1000));
  const DrawTextRun* runs = list.runs(item);
  for (uint32_t i = 0; i < item.runCount; ++i) {
    const DrawTextRun& r = runs[i];
    AppendInt(key_, r.begin);
    AppendInt(key_, r.end);
    AppendInt(key_, std::lround(r.sizeScale * 1000));
    AppendInt(key_, (r.bold ? 1 : 0) | (r.italic ? 2 : 0) | (r.underline ? 4 : 0) | (r.strikethrough ? 8 : 0));
  }
  key_.push_back('\x1f');
  key_.append(item.text);
}

// The pointer returned leads into cache_. Later inserts don't move it, but EndFrame may erase it,
// so it must not be kept across frames.
SdlText::Entry* SdlText::Find(const RenderList& list, const DrawItem& item) {
  if (!fonts_.Select(item.font)) return nullptr;
  Vec2 box = LayoutBox(item);
  MakeKey(list, item, box);
  auto it = cache_.find(key_);
  if (it == cache_.end()) {
    Entry entry;
    TextLayoutInput in;
    in.text = item.text;
    in.runs = list.runs(item);
    in.runCount = item.runCount;
    in.basePixels = float(SdlFonts::PixelSize(item.fontPixels));
    in.box = box;
    in.alignment = item.alignment;
    in.wordWrap = item.wordWrap;
    in.ellipsis = item.ellipsis;
    in.lineSpacing = item.lineSpacing;
    layouter_.Layout(in, fonts_, entry.layout);
    Rasterise(item, entry);
    it = cache_.emplace(key_, std::move(entry)).first;
  }
  it->second.lastUsed = frame_;
  return &it->second;
}

void SdlText::Rasterise(const DrawItem& item, Entry& entry) {
  for (const TextPiece& piece : entry.layout.pieces) {
    SDL_Texture* texture = nullptr;
    Vec2 size;
    scratch_.assign(item.text, piece.begin, piece.end - piece.begin);
    if (piece.ellipsis) scratch_.append(kEllipsis);
    if (scratch_.find_first_not_of(' ') != std::string::npos) {
      if (SDL_Surface* s = fonts_.Render(scratch_, piece.style)) {
        texture = TextureWithPixels(renderer_, s);
        size = {float(s->w), float(s->h)};
        SDL_FreeSurface(s);
        if (texture) {
          SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
          SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        }
      }
    }
    // Pushed for blank or failed pieces too, so textures and sizes keep the same indices as
    // layout.pieces.
    entry.textures.push_back(texture);
    entry.sizes.push_back(size);
  }
}

const TextLayoutResult* SdlText::Layout(const RenderList& list, const DrawItem& item) {
  Entry* e = Find(list, item);
  return e ? &e->layout : nullptr;
}

void SdlText::Draw(const RenderList& list, const DrawItem& item, int screenHeight) {
  Entry* entry = Find(list, item);
  if (!entry) return;
  const Vec2 box = LayoutBox(item);
  const float scale = item.layoutScale > 0 ? item.layoutScale : 1;
  const DrawTextRun* runs = list.runs(item);
  for (size_t i = 0; i < entry->layout.pieces.size(); ++i) {
    SDL_Texture* texture = entry->textures[i];
    if (!texture) continue;
    const TextPiece& piece = entry->layout.pieces[i];
    const Vec2 size = entry->sizes[i];
    // Piece centre relative to the box centre, y up, then through the label's scale
    // and rotation.
    Vec2 local{piece.x + size.x / 2 - box.x / 2, box.y / 2 - (piece.y + size.y / 2)};
    // A 50x20 piece at the top left of a 200x40 box has local (-75, 10); at scale 2 its centre
    // lies (-150, 20) from the label's before rotation.
    Vec2 center = RotateAbout(item.center, local * scale, item.rotation);
    Color color = piece.run < item.runCount ? runs[piece.run].color : item.color;
    // Set before every draw, since the tint stays on the texture and items of other colours may
    // share it.
    SetTint(texture, color);
    DrawQuad(renderer_, texture, nullptr, center, size * scale, item.rotation, false, false, screenHeight);
  }
}

// The sweep runs only every kKeepFrames frames, so an unused entry lasts between 301 and 600: one
// last used at frame 299 goes at 600, one used at 300 goes at 900.
void SdlText::EndFrame() {
  ++frame_;
  if (frame_ % kKeepFrames != 0) return;
  for (auto it = cache_.begin(); it != cache_.end();) {
    if (frame_ - it->second.lastUsed > kKeepFrames) {
      for (SDL_Texture* t : it->second.textures)
        if (t) SDL_DestroyTexture(t);
      it = cache_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace eng::sdl
