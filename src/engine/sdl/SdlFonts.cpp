#include "engine/sdl/SdlFonts.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"

namespace eng::sdl {
namespace {

constexpr int kMaxPixels = 1024;

bool IsFile(const std::string& path) {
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

}  // namespace

SdlFonts::SdlFonts(std::string assetsDir) : assetsDir_(std::move(assetsDir)) {}

SdlFonts::~SdlFonts() {
  if (!TTF_WasInit()) return;  // SDL_ttf already shut down took the fonts with it
  for (auto& [key, font] : fonts_)
    if (font) TTF_CloseFont(font);
}

int SdlFonts::PixelSize(float pixels) {
  if (!(pixels > 1)) return 1;
  return std::min(kMaxPixels, int(std::lround(pixels)));
}

int SdlFonts::PathIndex(const std::string& path) {
  for (size_t i = 0; i < paths_.size(); ++i)
    if (paths_[i] == path) return int(i);
  paths_.push_back(path);
  return int(paths_.size() - 1);
}

bool SdlFonts::Select(const std::string& fontName) {
  for (const auto& [name, index] : names_)
    if (name == fontName) {
      current_ = index;
      return current_ >= 0;
    }
  std::string dir = assetsDir_.empty() ? std::string() : assetsDir_ + "/fonts/";
  std::string found;
  if (!fontName.empty() && !dir.empty()) {
    if (IsFile(dir + fontName + ".ttf")) found = dir + fontName + ".ttf";
    else if (IsFile(dir + fontName + ".otf")) found = dir + fontName + ".otf";
  }
  if (found.empty()) {
    if (!dir.empty() && IsFile(dir + "default.ttf")) found = dir + "default.ttf";
    else if (IsFile(kSystemFont)) found = kSystemFont;
    if (!fontName.empty()) Log::Warning("Font '" + fontName + "' not found in " + dir + "; using " + found);
  }
  if (found.empty()) Log::Error("No font file found (not even " + std::string(kSystemFont) + "); text is not drawn");
  current_ = found.empty() ? -1 : PathIndex(found);
  names_.emplace_back(fontName, current_);
  return current_ >= 0;
}

TTF_Font* SdlFonts::Open(const TextStyle& style) {
  if (current_ < 0) return nullptr;
  std::pair<int, int> key{current_, PixelSize(style.pixels)};
  auto it = fonts_.find(key);
  if (it == fonts_.end()) {
    TTF_Font* font = TTF_OpenFont(paths_[current_].c_str(), key.second);
    if (!font) Log::Error("Cannot open font " + paths_[current_] + ": " + TTF_GetError());
    it = fonts_.emplace(key, font).first;
  }
  if (it->second && TTF_GetFontStyle(it->second) != StyleFlags(style)) TTF_SetFontStyle(it->second, StyleFlags(style));
  return it->second;
}

float SdlFonts::Width(std::string_view utf8, const TextStyle& style) {
  TTF_Font* font = Open(style);
  if (!font || utf8.empty()) return 0;
  scratch_.assign(utf8);  // SDL_ttf wants the text zero-terminated
  int w = 0, h = 0;
  if (TTF_SizeUTF8(font, scratch_.c_str(), &w, &h) != 0) return 0;
  return float(w);
}

FontMetrics SdlFonts::Metrics(const TextStyle& style) {
  TTF_Font* font = Open(style);
  if (!font) return {style.pixels, style.pixels};
  return {float(TTF_FontAscent(font)), float(TTF_FontLineSkip(font))};
}

}  // namespace eng::sdl
