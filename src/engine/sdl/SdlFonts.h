#pragma once
// Fonts through SDL_ttf, opened once per file and pixel size. A label's font name is
// looked up as assets/fonts/<name>.ttf (or .otf); an empty or unknown name uses
// assets/fonts/default.ttf, else DejaVu Sans Bold from the system; "display" (titles and
// headings) falls back to the system's Comfortaa Bold. Unknown names are logged once.
// A code point the font lacks is drawn and measured with the first fallback font that
// has it (CJK and the rest of what a player's name may hold), on the same baseline.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/text/TextLayout.h"

typedef struct _TTF_Font TTF_Font;
struct SDL_Surface;

namespace eng::sdl {

class SdlFonts : public TextMeasurer {
 public:
  static constexpr const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  static constexpr const char* kDisplayFontName = "display";
  static constexpr const char* kDisplaySystemFont = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";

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

  // The text in white, straight alpha; nullptr when nothing can be drawn.
  SDL_Surface* Render(std::string_view utf8, const TextStyle& style);

  float Width(std::string_view utf8, const TextStyle& style) override;
  FontMetrics Metrics(const TextStyle& style) override;

  static int PixelSize(float pixels);

 private:
  int PathIndex(const std::string& path);
  TTF_Font* OpenPath(int pathIndex, const TextStyle& style);
  struct Segment {
    TTF_Font* font;
    std::string_view text;
  };
  // The text cut where the font that draws it changes.
  const std::vector<Segment>& Segments(std::string_view utf8, const TextStyle& style);

  std::vector<int> fallbacks_;  // path indices, in order of preference
  std::vector<Segment> segments_;

  std::string assetsDir_;
  std::vector<std::string> paths_;                       // font files seen, by index
  std::vector<std::pair<std::string, int>> names_;       // font name -> path index (-1: none)
  std::map<std::pair<int, int>, TTF_Font*> fonts_;       // (path index, pixels) -> font
  int current_ = -1;
  bool heavier_ = false;  // the selected font is drawn with extra weight
  std::string scratch_;
};

}  // namespace eng::sdl
