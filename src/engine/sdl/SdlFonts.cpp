/*
 * Turns a font name into a file, a file and pixel size into an open font, and text into runs that
 * are each drawn by one font. Select comes first: it sets current_, which Open reads, and
 * measuring and drawing go through Open. Opened fonts stay in fonts_ until the destructor, so
 * callers do not close them. Labels of the same file and size share one font, whose style and
 * outline are set at each open, so it keeps a requested style only until another is asked for.
 */
#include "engine/sdl/SdlFonts.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"

namespace eng::sdl {
namespace {

// Largest size a font is opened at; a larger request gets this size.
constexpr int kMaxPixels = 1024;

bool IsFile(const std::string& path) {
  // With an error_code a path that cannot be examined does not throw, it counts as no file.
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

int StyleFlags(const TextStyle& style) {
  int flags = TTF_STYLE_NORMAL;
  if (style.bold) flags |= TTF_STYLE_BOLD;
  if (style.italic) flags |= TTF_STYLE_ITALIC;
  if (style.underline) flags |= TTF_STYLE_UNDERLINE;
  if (style.strikethrough) flags |= TTF_STYLE_STRIKETHROUGH;
  return flags;
}

// Fonts that cover what the game's own fonts do not, first found first asked.
constexpr const char* kFallbackFonts[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

// The next code point of UTF-8 at i (a bad byte reads as itself); i moves past it.
uint32_t NextCodePoint(std::string_view s, size_t& i) {
  auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  uint32_t c = b(i);
  // The top bits of the first byte give the length: 110 means two bytes, 1110 three, 11110 four.
  // Anything else is taken as one byte.
  size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
  // A sequence cut off by the end of the text reads as one byte, so nothing past the end is
  // touched.
  if (i + len > s.size()) len = 1;
  if (len == 1) {
    ++i;
    return c;
  }
  // Keeps the value bits of the first byte, then appends six from each later one: E2 82 AC gives
  // 2, then 0x82, then 0x20AC.
  uint32_t cp = c & (0x7F >> len);
  for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (b(i + k) & 0x3F);
  i += len;
  return cp;
}

}  // namespace

SdlFonts::SdlFonts(std::string assetsDir) : assetsDir_(std::move(assetsDir)) {
  for (const char* path : kFallbackFonts)
    if (IsFile(path)) fallbacks_.push_back(PathIndex(path));
}


SdlFonts::~SdlFonts() {
  if (!TTF_WasInit()) return;  // SDL_ttf already shut down took the fonts with it
  for (auto& [key, font] : fonts_)
    if (font) TTF_CloseFont(font);
}

int SdlFonts::PixelSize(float pixels) {
  // Written as a negation so that NaN gives 1 too.
  if (!(pixels > 1)) return 1;
  return std::min(kMaxPixels, int(std::lround(pixels)));
}

// Indices stay valid because paths_ only grows. A known path gets its old index back, so a file is
// not opened twice at one size under two keys.
int SdlFonts::PathIndex(const std::string& path) {
  for (size_t i = 0; i < paths_.size(); ++i)
    if (paths_[i] == path) return int(i);
  paths_.push_back(path);
  return int(paths_.size() - 1);
}

bool SdlFonts::Select(const std::string& fontName) {
  // Each name is resolved once, failures included: -1 is remembered as well, so the disk is not
  // searched again.
  for (const auto& [name, index] : names_)
    if (name == fontName) {
      current_ = index;
      heavier_ = current_ >= 0 && paths_[size_t(current_)] == kDisplaySystemFont;
      return current_ >= 0;
    }
  std::string dir = assetsDir_.empty() ? std::string() : assetsDir_ + "/fonts/";
  std::string found;
  if (!fontName.empty() && !dir.empty()) {
    if (IsFile(dir + fontName + ".ttf")) found = dir + fontName + ".ttf";
    else if (IsFile(dir + fontName + ".otf")) found = dir + fontName + ".otf";
  }
  if (found.empty() && fontName == kDisplayFontName && IsFile(kDisplaySystemFont)) found = kDisplaySystemFont;
  if (found.empty()) {
    if (!dir.empty() && IsFile(dir + "default.ttf")) found = dir + "default.ttf";
    else if (IsFile(kSystemFont)) found = kSystemFont;
    if (!fontName.empty()) Log::Warning("Font '" + fontName + "' not found in " + dir + "; using " + found);
  }
  if (found.empty()) Log::Error("No font file found (not even " + std::string(kSystemFont) + "); text is not drawn");
  current_ = found.empty() ? -1 : PathIndex(found);
  // Comfortaa's bold is light for a title on a busy background: it is drawn heavier.
  heavier_ = found == kDisplaySystemFont;
  names_.emplace_back(fontName, current_);
  return current_ >= 0;
}

TTF_Font* SdlFonts::Open(const TextStyle& style) { return current_ < 0 ? nullptr : OpenPath(current_, style); }

// The font is opened on the first request for its path and rounded size. A failed open is stored
// as nullptr, so it is logged once and not retried.
TTF_Font* SdlFonts::OpenPath(int pathIndex, const TextStyle& style) {
  std::pair<int, int> key{pathIndex, PixelSize(style.pixels)};
  auto it = fonts_.find(key);
  if (it == fonts_.end()) {
    TTF_Font* font = TTF_OpenFont(paths_[size_t(pathIndex)].c_str(), key.second);
    if (!font) Log::Error("Cannot open font " + paths_[size_t(pathIndex)] + ": " + TTF_GetError());
    it = fonts_.emplace(key, font).first;
  }
  // Setting a style makes SDL_ttf drop its cached glyphs, so it is done only on a change.
  if (it->second && TTF_GetFontStyle(it->second) != StyleFlags(style)) TTF_SetFontStyle(it->second, StyleFlags(style));
  // SDL_ttf does not embolden a bold face further; a thin outline thickens the strokes.
  const int outline = heavier_ && pathIndex == current_ ? std::max(1, key.second / 28) : 0;
  // At 84 pixels the outline is 84 / 28 = 3; below 56 it is 1.
  if (it->second && TTF_GetFontOutline(it->second) != outline) TTF_SetFontOutline(it->second, outline);
  return it->second;
}

// Returns the shared segments_ buffer, whose entries are views into the caller's text: it holds
// until the next call, and only while that text lives.
const std::vector<SdlFonts::Segment>& SdlFonts::Segments(std::string_view utf8, const TextStyle& style) {
  segments_.clear();
  TTF_Font* primary = Open(style);
  if (!primary) return segments_;
  size_t start = 0;
  TTF_Font* current = primary;
  for (size_t i = 0; i < utf8.size();) {
    size_t at = i;
    uint32_t cp = NextCodePoint(utf8, i);
    TTF_Font* font = primary;
    // ASCII goes to the primary font without a lookup. A code point that no fallback has stays
    // with the primary too.
    if (cp > 0x7F && !TTF_GlyphIsProvided32(primary, cp))
      for (int index : fallbacks_)
        if (TTF_Font* f = OpenPath(index, style); f && TTF_GlyphIsProvided32(f, cp)) {
          font = f;
          break;
        }
    if (font != current) {
      // When the very first character needs a fallback, at and start are both 0 and there is no
      // run to push.
      if (at > start) segments_.push_back({current, utf8.substr(start, at - start)});
      start = at;
      current = font;
    }
  }
  if (utf8.size() > start) segments_.push_back({current, utf8.substr(start)});
  return segments_;
}

float SdlFonts::Width(std::string_view utf8, const TextStyle& style) {
  float total = 0;
  for (const Segment& seg : Segments(utf8, style)) {
    scratch_.assign(seg.text);  // SDL_ttf wants the text zero-terminated
    int w = 0, h = 0;
    if (TTF_SizeUTF8(seg.font, scratch_.c_str(), &w, &h) == 0) total += float(w);
  }
  return total;
}

namespace {

// With an outline set SDL_ttf draws the ring alone: the glyphs go inside it.
SDL_Surface* RenderRun(TTF_Font* font, const char* text) {
  const SDL_Color white{255, 255, 255, 255};
  SDL_Surface* s = TTF_RenderUTF8_Blended(font, text, white);
  const int outline = TTF_GetFontOutline(font);
  if (!s || outline == 0) return s;
  TTF_SetFontOutline(font, 0);
  if (SDL_Surface* fill = TTF_RenderUTF8_Blended(font, text, white)) {
    // The outlined surface is larger by the outline on each side, so the fill moves in by that
    // much.
    SDL_Rect to{outline, outline, fill->w, fill->h};
    SDL_SetSurfaceBlendMode(fill, SDL_BLENDMODE_BLEND);
    SDL_BlitSurface(fill, nullptr, s, &to);
    SDL_FreeSurface(fill);
  }
  // Put back even when the fill failed, because a later run in the same font reads its outline
  // from the font.
  TTF_SetFontOutline(font, outline);
  return s;
}

}  // namespace

SDL_Surface* SdlFonts::Render(std::string_view utf8, const TextStyle& style) {
  std::vector<Segment> segs = Segments(utf8, style);
  if (segs.empty()) return nullptr;
  if (segs.size() == 1) {
    scratch_.assign(segs[0].text);
    return RenderRun(segs[0].font, scratch_.c_str());
  }
  // Each font's run drawn alone, then set side by side on the primary font's baseline.
  TTF_Font* primary = Open(style);
  std::vector<SDL_Surface*> parts;
  int width = 0, ascent = TTF_FontAscent(primary), below = TTF_FontHeight(primary) - ascent;
  for (const Segment& seg : segs) {
    scratch_.assign(seg.text);
    SDL_Surface* s = RenderRun(seg.font, scratch_.c_str());
    // A failed run is kept as nullptr so that parts and segs match index for index.
    parts.push_back(s);
    if (!s) continue;
    width += s->w;
    ascent = std::max(ascent, TTF_FontAscent(seg.font));
    below = std::max(below, s->h - TTF_FontAscent(seg.font));
  }
  SDL_Surface* out = width > 0 ? SDL_CreateRGBSurfaceWithFormat(0, width, ascent + below, 32, SDL_PIXELFORMAT_ARGB8888) : nullptr;
  int x = 0;
  for (size_t i = 0; i < parts.size(); ++i) {
    SDL_Surface* s = parts[i];
    if (!s) continue;
    if (out) {
      SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);  // runs never overlap: copy as they are
      // Lines up the baselines: with a tallest ascent of 36, a run whose font has ascent 30 starts
      // 6 pixels down.
      SDL_Rect to{x, ascent - TTF_FontAscent(segs[i].font), s->w, s->h};
      SDL_BlitSurface(s, nullptr, out, &to);
    }
    x += s->w;
    // Freed here whether or not the joined surface could be made.
    SDL_FreeSurface(s);
  }
  return out;
}

FontMetrics SdlFonts::Metrics(const TextStyle& style) {
  TTF_Font* font = Open(style);
  // Without a font the requested size stands in for both values, so layout still has numbers to
  // work with.
  if (!font) return {style.pixels, style.pixels};
  return {float(TTF_FontAscent(font)), float(TTF_FontLineSkip(font))};
}

}  // namespace eng::sdl
