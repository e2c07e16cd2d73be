// The start-up yardstick: a bare program that starts SDL video (dummy driver), SDL_image and
// SDL_ttf and exits. The game's headless start is measured against it (process_bench).
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

int main(int /*argc*/, char** /*argv*/) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  IMG_Init(IMG_INIT_PNG);
  if (TTF_Init() != 0) return 1;
  TTF_Quit();
  IMG_Quit();
  SDL_Quit();
  return 0;
}
