// Baseline for the start-up benchmark: a plain SDL program that shows the game's
// first frame (the picture in PICTURE, written by startup_bench from the main
// screen), presents it once and quits. Prints "first frame presented" after the
// present. With --headless it runs on SDL's dummy video driver.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "picture_file.h"

int main(int argc, char** argv) {
  const char* images = nullptr;
  const char* picturePath = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--headless") == 0)
      setenv("SDL_VIDEODRIVER", "dummy", 1);
    else if (!images)
      images = argv[i];
    else
      picturePath = argv[i];
  }
  bench_floor::Picture picture;
  if (!picturePath || !bench_floor::readPicture(picturePath, picture)) {
    std::fprintf(stderr, "usage: bare_first_frame [--headless] IMAGES_DIR PICTURE\n");
    return 2;
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "bare_first_frame: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, picture.width,
                                        picture.height, SDL_WINDOW_RESIZABLE);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    std::fprintf(stderr, "bare_first_frame: %s\n", SDL_GetError());
    return 1;
  }
  {
    bench_floor::PictureFloor floor(renderer, images);
    floor.draw(picture.items);
    SDL_RenderPresent(renderer);
    std::puts("first frame presented");
    std::fflush(stdout);
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  TTF_Quit();
  SDL_Quit();
  return 0;
}
