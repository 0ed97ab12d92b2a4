// The OpenGL device's platform half on SDL2: the pixel format (the window's
// visual), the context made current on the main window, the device made
// ready once the window is set up, presenting by buffer swap, teardown, and
// the off-screen frame of a full screen whose size differs from the
// display's, shown in its own shape.
#include <SDL.h>

#include <cstring>

#include "EngDebug.h"
#include "EngDeviceGL.h"
#include "EngMain.h"
#include "EngMisc.h"
#include "EngWindow.h"
#include "EngWindow_LINUX.h"

// ---- Attribute list ------------------------------------------------------------

int EngDeviceGL_BuildPixelFormatAttributes(bool full_screen, GLint colour_bits, GLint alpha_bits, GLint depth_bits,
                                           GLint stencil_bits, GLint accum_bits, GLint samples, bool double_buffer,
                                           EngInt32* a, EngInt32* give_up, int* give_up_count) {
  // Writes a zero-terminated list into a and returns its length without the terminator. A negative
  // size leaves the attribute out, and zero asks for a default where one is given below. The
  // longest list takes 23 entries including the final zero, so a must have room for that.
  int n = 0;
  a[n++] = ENG_GLPFA_ACCELERATED;
  a[n++] = ENG_GLPFA_ALL_RENDERERS;
  if (full_screen) {
    a[n++] = ENG_GLPFA_FULL_SCREEN;
    a[n++] = ENG_GLPFA_NO_RECOVERY;
    a[n++] = ENG_GLPFA_SCREEN_MASK;
    a[n++] = 1;  // the main display
  }
  if (colour_bits >= 0) {
    a[n++] = ENG_GLPFA_COLOUR_SIZE;
    a[n++] = colour_bits < 1 ? 24 : colour_bits;
    // Alpha is considered only along with a colour size; with negative colour_bits it is left out
    // whatever its value.
    if (alpha_bits >= 0) {
      a[n++] = ENG_GLPFA_ALPHA_SIZE;
      a[n++] = alpha_bits < 1 ? 8 : alpha_bits;
    }
  }
  if (depth_bits >= 0) {
    a[n++] = ENG_GLPFA_DEPTH_SIZE;
    a[n++] = depth_bits < 1 ? 24 : depth_bits;
  }
  if (stencil_bits >= 0) {
    a[n++] = ENG_GLPFA_STENCIL_SIZE;
    a[n++] = stencil_bits < 1 ? 1 : stencil_bits;
  }
  if (accum_bits >= 0) {
    a[n++] = ENG_GLPFA_ACCUM_SIZE;
    a[n++] = accum_bits;
  }
  if (samples >= 0) {
    a[n++] = ENG_GLPFA_SAMPLE_BUFFERS;
    a[n++] = 1;
    a[n++] = ENG_GLPFA_SAMPLES;
    a[n++] = samples;
  }
  if (double_buffer) {
    a[n++] = ENG_GLPFA_DOUBLE_BUFFER;
    a[n++] = 1;
  }
  a[n] = 0;
  // Lists what may be dropped when no format is found. GetPixelFormat takes entries from the end,
  // so the stencil goes before double buffering. Full screen never gives up double buffering.
  int g = 0;
  if (!full_screen && double_buffer) give_up[g++] = ENG_GLPFA_DOUBLE_BUFFER;
  if (stencil_bits == 0) give_up[g++] = ENG_GLPFA_STENCIL_SIZE;
  *give_up_count = g;
  return n;
}

// Attributes followed by a value; the others stand alone.
static bool EngGLAttributeHasValue(EngInt32 attribute) {
  // The builder, the remover and the visual chooser must agree on this, or a walk through the list
  // would take a value for an attribute. A new attribute without a value has to be added here.
  switch (attribute) {
    case ENG_GLPFA_ACCELERATED:
    case ENG_GLPFA_ALL_RENDERERS:
    case ENG_GLPFA_FULL_SCREEN:
    case ENG_GLPFA_NO_RECOVERY:
      return false;
    default:
      return true;
  }
}

// Takes the first occurrence of an attribute out of the list, together with its value if it has
// one, and returns 0 if it is not there.
char EngDeviceGL_RemovePixelFormatAttribute(EngInt32* a, EngInt32 attribute) {
  int i = 0;
  while (a[i] != 0) {
    int step = EngGLAttributeHasValue(a[i]) ? 2 : 1;
    if (a[i] == attribute) {
      int j = i;
      // Moves the rest of the list down over the gap and stops once a zero has been moved.
      // Removing the stencil from {stencil, 1, double buffer, 1, 0} leaves {double buffer, 1, 0}.
      do {
        a[j] = a[j + step];
        j++;
      } while (a[j - 1] != 0);
      return 1;
    }
    i += step;
  }
  return 0;
}

// The window's visual for an attribute list.
static char EngGLChooseVisual(const EngInt32* a) {
  // Sizes the list does not name stay at -1, and double buffering stays off unless it is listed.
  EngWindowGLVisual_LINUX v = {-1, -1, -1, -1, -1, -1, 0};
  int sample_buffers = 0;
  for (int i = 0; a[i] != 0;) {
    EngInt32 attribute = a[i];
    EngInt32 value = EngGLAttributeHasValue(attribute) ? a[i + 1] : 0;
    switch (attribute) {
      case ENG_GLPFA_COLOUR_SIZE:
        v.colour_bits = value;
        break;
      case ENG_GLPFA_ALPHA_SIZE:
        v.alpha_bits = value;
        break;
      case ENG_GLPFA_DEPTH_SIZE:
        v.depth_bits = value;
        break;
      case ENG_GLPFA_STENCIL_SIZE:
        v.stencil_bits = value;
        break;
      case ENG_GLPFA_ACCUM_SIZE:
        v.accum_bits = value;
        break;
      case ENG_GLPFA_SAMPLE_BUFFERS:
        sample_buffers = value;
        break;
      case ENG_GLPFA_SAMPLES:
        v.samples = value;
        break;
      case ENG_GLPFA_DOUBLE_BUFFER:
        v.double_buffer = 1;
        break;
      default:
        break;
    }
    if (attribute == ENG_GLPFA_DOUBLE_BUFFER || EngGLAttributeHasValue(attribute)) {
      i += 2;
    } else {
      i += 1;
    }
  }
  // Samples count only when a sample buffer was asked for as well; otherwise they go back to -1,
  // the same as not named.
  if (sample_buffers < 1 || v.samples < 1) v.samples = -1;
  return EngWindow_EnsureGLVisual_LINUX(&v);
}

// GetPixelFormat goes through this pointer, so a replacement chooser can accept or refuse
// attribute lists without touching the window. Passing null below brings the built-in one back.
static EngDeviceGLPixelFormatChooser eng_gl_pixel_format_chooser = EngGLChooseVisual;

void EngDeviceGL_SetPixelFormatChooser(EngDeviceGLPixelFormatChooser chooser) {
  eng_gl_pixel_format_chooser = chooser ? chooser : EngGLChooseVisual;
}

void* EngDeviceGL::GetPixelFormat(bool full_screen, GLint colour_bits, GLint alpha_bits, GLint depth_bits,
                                  GLint stencil_bits, GLint accum_bits, GLint samples, bool double_buffer) {
  EngInt32 attributes[ENG_GL_MAX_PIXEL_FORMAT_ATTRIBUTES];
  EngInt32 give_up[4];
  int give_up_count = 0;
  EngDeviceGL_BuildPixelFormatAttributes(full_screen, colour_bits, alpha_bits, depth_bits, stencil_bits, accum_bits,
                                         samples, double_buffer, attributes, give_up, &give_up_count);
  // Tries the full list first, then drops one dispensable attribute per refusal. With at most two
  // of those, the loop ends after three tries at the latest.
  for (;;) {
    if (eng_gl_pixel_format_chooser(attributes)) {
      // The accepted list is kept inside the device, and the returned pointer refers to that
      // member. The caller must not free it, and it lasts no longer than the device.
      memcpy(pixel_format_store.attributes, attributes, sizeof(attributes));
      pixel_format = &pixel_format_store;
      return pixel_format;
    }
    // Cleared on each refusal, so after a failed search no earlier format is left behind.
    pixel_format = nullptr;
    if (give_up_count == 0) {
      DebugErrorAlt(ENG_FUNC, "Could not find pixel format");
      return nullptr;
    }
    EngInt32 attribute = give_up[--give_up_count];
    char removed = EngDeviceGL_RemovePixelFormatAttribute(attributes, attribute);
    DebugAssertAlt(removed, ENG_FUNC, "Attribute %d not in the list", static_cast<int>(attribute));
    if (!removed) return nullptr;
  }
}

// ---- Context --------------------------------------------------------------------

void EngDeviceGL::SetupInitVars() {
  // Only sets the pointers to null. A live context must go through NSOpenGLDeleteContext_LINUX
  // first, or its handle is lost.
  pixel_format = nullptr;
  context = nullptr;
}

// The parameters are unused: window mode, size and anti-aliasing come from the main window's
// globals.
char EngDeviceGL::SetupCreate(char, int, int, int, int) {
  if (!owner || !eng_main_window) return 0;
  if (NSOpenGLSetupContext_LINUX()) return 1;
  EngMiscShowPopupMessage(ENG_POPUP_ERROR, "Error setting up display context",
                          eng_main_window_aa_GL != 0 ? "Try turning off anti-aliasing and restarting."
                                                     : "Try changing the graphics settings and restarting.");
  return 0;
}

void EngDeviceGL::SetupDestroy() {
  if (!eng_gl_3d_setup) return;
  NSOpenGLDeleteContext_LINUX();
  eng_gl_3d_setup = 0;
}

// Finds a pixel format, creates the context and makes it current, then applies the default
// settings or leaves the final pass to NSOpenGLSetupView_LINUX. Returns 0 as soon as a step fails.
char EngDeviceGL::NSOpenGLSetupContext_LINUX() {
  char windowed = 1;
  for (;;) {
    // Read anew on each pass, because the window may have been recreated in windowed mode at the
    // end of the previous one.
    windowed = eng_main_window_windowed;
    // Asks for 24 colour and 8 alpha bits, the default depth of 24 (passed as 0), no stencil and
    // no accumulation buffer, and samples only when anti-aliasing is at least 1.
    void* format = GetPixelFormat(!windowed, 24, 8, 0, -1, -1, eng_main_window_aa_GL >= 1 ? eng_main_window_aa_GL : -1,
                                  true);
    if (format) break;
    DebugErrorAlt(ENG_FUNC, "GetPixelFormat() failed:");
    EngUtilsGL_ErrorCheck("NSOpenGLSetupContext_LINUX", "GetPixelFormat()", 0);
    // Windowed mode is the last resort, so failing there ends the attempt. A full screen failure
    // recreates the window and tries once more.
    if (windowed) return 0;
    DebugErrorAlt(ENG_FUNC, "Trying windowed mode...");
    if (!eng_main_window->RecreateWindow_LINUX(1)) return 0;
  }
  if (!EngUtilsGL_ErrorCheck("NSOpenGLSetupContext_LINUX", "After call to GetPixelFormat()", 0)) return 0;

  // Fetched after the loop, since the loop may have replaced the window.
  SDL_Window* window = EngWindow_GetSDLWindow_LINUX();
  // There is no display to capture: full screen is the desktop's.
  if (!windowed) SDL_ShowCursor(SDL_DISABLE);
  context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) {
    DebugErrorAlt(ENG_FUNC, "OpenGL context creation failed.");
    DebugErrorAlt(ENG_FUNC, "%s", SDL_GetError());
    // The cursor was hidden above, so a failure has to bring it back, but only if the game wants
    // it shown.
    if (!windowed && eng_main_window->IsCursorShown()) SDL_ShowCursor(SDL_ENABLE);
    return 0;
  }
  if (!EngUtilsGL_ErrorCheck("NSOpenGLSetupContext_LINUX", "After OpenGL context creation", 0)) return 0;
  SDL_GL_MakeCurrent(window, nullptr);
  SDL_GL_MakeCurrent(window, static_cast<SDL_GLContext>(context));
  if (!EngUtilsGL_ErrorCheck("NSOpenGLSetupContext_LINUX", "After makeCurrentContext() call", 0)) return 0;
  if (!windowed) {
    // Needs the current context made just above, because it creates OpenGL objects.
    SetupScaledFrame_LINUX();
    if (eng_main_window->IsCursorShown()) SDL_ShowCursor(SDL_ENABLE);
  }
  if (eng_app_delegate_is_ready) {
    NSOpenGLSetupView_LINUX();
    return 1;
  }
  // The application is not ready yet: the flag is raised only around SetDefaultSettings and then
  // lowered. NSOpenGLSetupView_LINUX therefore still finds it at 0 later, applies the settings
  // again and leaves it raised.
  if (!eng_gl_3d_setup) {
    eng_gl_3d_setup = 1;
    SetDefaultSettings();
    eng_gl_3d_setup = 0;
  }
  return 1;
}

// Final pass once the window is set up: makes the context current, prepares the scaled frame for
// full screen and, the first time, applies the default settings. Without a window or context it
// does nothing.
void EngDeviceGL::NSOpenGLSetupView_LINUX() {
  EngUtilsGL_ErrorCheck("NSOpenGLSetupView_LINUX", "Pre function start.", 0);
  SDL_Window* window = EngWindow_GetSDLWindow_LINUX();
  if (!window || !context) return;
  SDL_GL_MakeCurrent(window, static_cast<SDL_GLContext>(context));
  if (!eng_main_window_windowed) SetupScaledFrame_LINUX();
  EngUtilsGL_ErrorCheck("NSOpenGLSetupView_LINUX", "After setView() call", 0);
  if (!eng_gl_3d_setup) {
    eng_gl_3d_setup = 1;
    SetDefaultSettings();
  }
}

void EngDeviceGL::NSOpenGLSwapBuffers_LINUX() {
  SDL_Window* window = EngWindow_GetSDLWindow_LINUX();
  if (!context || !window) return;
  // The order matters: the off-screen frame must be copied to the window's back buffer before the
  // swap shows it.
  PresentScaledFrame_LINUX();
  SDL_GL_SwapWindow(window);
  // Presenting leaves the window's own framebuffer bound, so the off-screen one is bound again for
  // the next frame to land in it.
  if (scaled_fbo) glBindFramebuffer(GL_FRAMEBUFFER, scaled_fbo);
}

void EngDeviceGL::NSOpenGLDeleteContext_LINUX() {
  SDL_Window* window = EngWindow_GetSDLWindow_LINUX();
  // OpenGL objects can be deleted only while a context is current, so this comes before the
  // context is released and destroyed.
  if (context) DeleteScaledFrame_LINUX();
  if (window) SDL_GL_MakeCurrent(window, nullptr);
  if (context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
  pixel_format = nullptr;
  context = nullptr;
}

// Makes this device's context current on the calling thread. The result tells only whether there
// is a context, not whether SDL managed to switch to it.
char EngDeviceGL::UseCurrentContext() {
  if (!context) {
    DebugErrorAlt(ENG_FUNC, "No context");
    return 0;
  }
  SDL_GL_MakeCurrent(EngWindow_GetSDLWindow_LINUX(), static_cast<SDL_GLContext>(context));
  return 1;
}

// Returns the time since the previous call, not a rate: calls at 10.00 and 10.02 give 0.02. The
// first call gives 0. The last time is static, so all devices share it.
float EngDeviceGL::NSOpenGLFadeFullLoopCalcFrameRate_LINUX() {
  static double last_frame_time = 0;
  double now = EngMainUpdateCurrentTime();
  float result = last_frame_time == 0 ? 0.0f : static_cast<float>(now - last_frame_time);
  last_frame_time = now;
  return result;
}

// ---- The frame of a scaled full screen ---------------------------------------------

void EngDeviceGL::SetupScaledFrame_LINUX() {
  SDL_Window* window = EngWindow_GetSDLWindow_LINUX();
  if (!window) return;
  int dw = 0, dh = 0;
  // The size in pixels, which on high-density displays can differ from the window's size.
  SDL_GL_GetDrawableSize(window, &dw, &dh);
  int samples = eng_main_window_aa_GL > 0 ? eng_main_window_aa_GL : 0;
  // The display already has the frame's size, so drawing goes straight to the window and any
  // earlier off-screen frame is dropped.
  if (dw == eng_main_window_width && dh == eng_main_window_height) {
    DeleteScaledFrame_LINUX();
    return;
  }
  // Setup can come through here twice, from NSOpenGLSetupContext_LINUX and again from
  // NSOpenGLSetupView_LINUX; a frame with the same sample count is kept.
  if (scaled_fbo && samples == scaled_samples) return;
  DeleteScaledFrame_LINUX();
  if (!MiscInitGlew() || !(GLEW_VERSION_3_0 || GLEW_ARB_framebuffer_object)) {
    DebugErrorAlt(ENG_FUNC, "No framebuffer objects: the frame fills the display unscaled");
    return;
  }
  if (samples > 0) {
    GLint max_samples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &max_samples);
    // Asking for more samples than the driver allows would make the storage calls fail, so the
    // count is lowered to the limit.
    if (samples > max_samples) samples = max_samples;
  }
  int w = eng_main_window_width, h = eng_main_window_height;
  glGenRenderbuffers(1, &scaled_colour);
  glBindRenderbuffer(GL_RENDERBUFFER, scaled_colour);
  // Colour and depth must have the same sample count for the framebuffer to be complete. A count
  // of 0 gives ordinary storage without multisampling.
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
  glGenRenderbuffers(1, &scaled_depth);
  glBindRenderbuffer(GL_RENDERBUFFER, scaled_depth);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
  glGenFramebuffers(1, &scaled_fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, scaled_fbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, scaled_colour);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, scaled_depth);
  char complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  // OpenGL does not stretch while copying from a multisampled framebuffer. A second,
  // single-sampled one of the same size takes the resolved picture first, and that one can be
  // scaled to the display.
  if (complete && samples > 0) {
    glGenRenderbuffers(1, &resolve_colour);
    glBindRenderbuffer(GL_RENDERBUFFER, resolve_colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glGenFramebuffers(1, &resolve_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, resolve_fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolve_colour);
    complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  if (!complete) {
    DebugErrorAlt(ENG_FUNC, "Could not make the frame for full screen");
    // Also removes whatever was created before the failure and binds the window's framebuffer, so
    // drawing carries on unscaled.
    DeleteScaledFrame_LINUX();
    return;
  }
  scaled_samples = samples;
  // Left bound on purpose: from here on the game's drawing goes into this frame instead of the
  // window.
  glBindFramebuffer(GL_FRAMEBUFFER, scaled_fbo);
}

void EngDeviceGL::DeleteScaledFrame_LINUX() {
  // With no frame there is nothing to undo, and returning here makes no OpenGL calls at all.
  if (!scaled_fbo && !resolve_fbo) return;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (scaled_fbo) glDeleteFramebuffers(1, &scaled_fbo);
  if (resolve_fbo) glDeleteFramebuffers(1, &resolve_fbo);
  if (scaled_colour) glDeleteRenderbuffers(1, &scaled_colour);
  if (scaled_depth) glDeleteRenderbuffers(1, &scaled_depth);
  if (resolve_colour) glDeleteRenderbuffers(1, &resolve_colour);
  // The zeros are what the other methods test: with scaled_fbo at 0, presenting copies nothing and
  // the swap does not rebind.
  scaled_fbo = resolve_fbo = scaled_colour = scaled_depth = resolve_colour = 0;
  scaled_samples = 0;
}

// Copies the off-screen frame to the window's back buffer, resolving multisampling first if needed
// and scaling it to fit. It saves and restores the scissor test and clear colour but leaves
// framebuffer 0 bound, which NSOpenGLSwapBuffers_LINUX then corrects.
void EngDeviceGL::PresentScaledFrame_LINUX() {
  if (!scaled_fbo) return;
  SDL_Window* window = EngWindow_GetSDLWindow_LINUX();
  int dw = 0, dh = 0;
  SDL_GL_GetDrawableSize(window, &dw, &dh);
  int w = eng_main_window_width, h = eng_main_window_height;
  // The scissor box would cut the copy.
  GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
  if (scissor) glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, scaled_fbo);
  if (resolve_fbo) {
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve_fbo);
    // Source and target rectangles are identical, as a multisample resolve requires; the scaling
    // waits for the last copy.
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolve_fbo);
  }
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // The frame keeps its shape: where the display's differs, black bars.
  SDL_Rect picture = EngWindow_FitFrameInArea_LINUX(w, h, dw, dh);
  if (picture.w != dw || picture.h != dh) {
    // The clear colour is state the game's own drawing relies on, so it is read before the black
    // clear and put back after it.
    GLfloat clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(clear[0], clear[1], clear[2], clear[3]);
  }
  // OpenGL counts rows from the bottom.
  int bottom = dh - picture.y - picture.h;
  // Adding picture.h to bottom gives the top edge: with dh = 1081, picture.y = 60 and picture.h =
  // 960, the picture covers rows 61 to 1021. Linear filtering smooths the change of size.
  glBlitFramebuffer(0, 0, w, h, picture.x, bottom, picture.x + picture.w, bottom + picture.h, GL_COLOR_BUFFER_BIT,
                    GL_LINEAR);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  if (scissor) glEnable(GL_SCISSOR_TEST);
}
