// Renders the application icon's SVG into the PNG sizes of the hicolor icon theme:
//   make_icons ICON.svg OUT_DIR SIZE...
// writes OUT_DIR/SIZExSIZE/apps/<name of ICON>.png for each size. Run by the build.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: make_icons ICON.svg OUT_DIR SIZE...\n");
    return 2;
  }
  namespace fs = std::filesystem;
  const fs::path svg = argv[1], out = argv[2];
  int failures = 0;
  for (int i = 3; i < argc; ++i) {
    int size = std::atoi(argv[i]);
    if (size <= 0 || size > 4096) {
      std::fprintf(stderr, "make_icons: '%s' is not a size\n", argv[i]);
      return 2;
    }
    SDL_RWops* rw = SDL_RWFromFile(svg.c_str(), "rb");
    SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, size, size) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!s) {
      std::fprintf(stderr, "make_icons: cannot read '%s': %s\n", svg.c_str(), IMG_GetError());
      return 1;
    }
    fs::path dir = out / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
    std::error_code ec;
    fs::create_directories(dir, ec);
    fs::path png = dir / (svg.stem().string() + ".png");
    if (IMG_SavePNG(s, png.c_str()) != 0) {
      std::fprintf(stderr, "make_icons: cannot write '%s': %s\n", png.c_str(), IMG_GetError());
      ++failures;
    }
    SDL_FreeSurface(s);
  }
  return failures ? 1 : 0;
}
