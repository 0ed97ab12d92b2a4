// Whether the test display offers an OpenGL visual with a given number of
// samples per pixel, for the tests whose start with anti-aliasing fails
// only where the display has none.
#ifndef MULTISAMPLE_VISUAL_H
#define MULTISAMPLE_VISUAL_H

#include <SDL.h>

namespace testsupport {

// True when an SDL window asking for `samples` samples per pixel can be
// made on the display, as the engine's window asks for them. False too when
// SDL's video or OpenGL cannot start at all: the test then fails on its
// own. SDL's video is left as it was, its OpenGL attributes at their
// defaults (the engine sets every one before it makes a window).
inline bool DisplayHasMultisampleVisual(int samples) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
  SDL_Window* window = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (window) SDL_DestroyWindow(window);
  SDL_GL_ResetAttributes();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return window != nullptr;
}

}  // namespace testsupport

#endif
