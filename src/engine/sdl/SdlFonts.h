#pragma once
// Fonts through SDL_ttf, opened once per file and pixel size. A label's font name is
// looked up as assets/fonts/<name>.ttf (or .otf); an empty or unknown name uses
// assets/fonts/default.ttf, else DejaVu Sans Bold from the system. Unknown names are
// logged once.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/text/TextLayout.h"

typedef struct _TTF_Font TTF_Font;

namespace eng::sdl {

class SdlFonts : public TextMeasurer {
 public:
  static constexpr const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

  explicit SdlFonts(std::string assetsDir);
  ~SdlFonts() override;
  SdlFonts(const SdlFonts&) = delete;
  SdlFonts& operator=(const SdlFonts&) = delete;

  // Chooses the font the next measures and Open calls use; false when no font file
  // exists at all (the text is then not drawn).
  bool Select(const std::string& fontName);
  // The selected font at this style (size rounded to whole pixels), nullptr when it
  // cannot be opened.
  TTF_Font* Open(const TextStyle& style);

  float Width(std::string_view utf8, const TextStyle& style) override;
  FontMetrics Metrics(const TextStyle& style) override;

  static int PixelSize(float pixels);

 private:
  int PathIndex(const std::string& path);

  std::string assetsDir_;
  std::vector<std::string> paths_;                       // font files seen, by index
  std::vector<std::pair<std::string, int>> names_;       // font name -> path index (-1: none)
  std::map<std::pair<int, int>, TTF_Font*> fonts_;       // (path index, pixels) -> font
  int current_ = -1;
  std::string scratch_;
};

}  // namespace eng::sdl
