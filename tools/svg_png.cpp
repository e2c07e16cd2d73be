// svg_png: draws an SVG file at a square size and writes it as a PNG (the application icon's
// bitmap sizes are made from its SVG at build time). Usage: svg_png IN.svg OUT.png SIZE
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: svg_png IN.svg OUT.png SIZE\n");
    return 2;
  }
  const int size = std::atoi(argv[3]);
  if (size < 8 || size > 4096) {
    std::fprintf(stderr, "svg_png: SIZE must be 8..4096, got \"%s\"\n", argv[3]);
    return 2;
  }
  SDL_RWops* in = SDL_RWFromFile(argv[1], "rb");
  if (in == nullptr) {
    std::fprintf(stderr, "svg_png: cannot open %s: %s\n", argv[1], SDL_GetError());
    return 1;
  }
  SDL_Surface* picture = IMG_LoadSizedSVG_RW(in, size, size);
  SDL_RWclose(in);
  if (picture == nullptr) {
    std::fprintf(stderr, "svg_png: %s is not a drawable SVG: %s\n", argv[1], IMG_GetError());
    return 1;
  }
  const int rc = IMG_SavePNG(picture, argv[2]);
  SDL_FreeSurface(picture);
  if (rc != 0) {
    std::fprintf(stderr, "svg_png: cannot write %s: %s\n", argv[2], IMG_GetError());
    return 1;
  }
  return 0;
}
