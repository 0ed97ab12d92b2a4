// The OpenGL device: construction defaults, the reset, viewports, clears,
// lighting and depth switches, blending with its factor cache and save
// slots, the 2D mode, frames and the OpenGL error check.
#include "EngDeviceGL.h"

#include <GL/glu.h>

#include "EngDebug.h"
#include "EngDeviceHooks.h"
#include "EngMain.h"
#include "EngMaterials.h"
#include "EngMath.h"
#include "EngMisc.h"
#include "EngWindow.h"
#include "EngWindow_LINUX.h"

// AttachContext reads this when the window code asks for the context to be attached; while it is
// null that request does nothing.
EngDeviceGL* eng_main_device_gl = nullptr;
// While this is 0, guarded methods skip their OpenGL calls. Some of them, such as SetClearColour
// and UseDepthBuffer, still record the wish so that MiscResetVariables can apply it later; others,
// such as ShowTwoSidedPolygons, drop it.
char eng_gl_3d_setup = 0;

// These starting numbers equal the OpenGL constants that MiscInitVars assigns again, so they are
// usable as blend factors before a device has been constructed.
int EDEV_BLEND_ZERO = 0;
int EDEV_BLEND_ONE = 1;
int EDEV_BLEND_SRC_COLOUR = 0x300;
int EDEV_BLEND_INV_SRC_COLOUR = 0x301;
int EDEV_BLEND_SRC_ALPHA = 0x302;
int EDEV_BLEND_INV_SRC_ALPHA = 0x303;
int EDEV_BLEND_DEST_ALPHA = 0x304;
int EDEV_BLEND_INV_DEST_ALPHA = 0x305;
int EDEV_BLEND_DEST_COLOUR = 0x306;
int EDEV_BLEND_INV_DEST_COLOUR = 0x307;
int EDEV_BLEND_SRC_ALPHA_SATURATE = 0x308;

// The row number is the type passed to EnableBlendingType, and each row holds the source factor,
// then the destination factor. Type 0 with a source alpha of 0.25 gives 0.25 * source + 0.75 *
// destination. Reordering rows would change what existing type numbers draw.
const GLenum eng_blending_type_factors[ENG_NUM_BLENDING_TYPES][2] = {
    {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},            // 0
    {GL_SRC_ALPHA, GL_SRC_ALPHA},                      // 1
    {GL_SRC_ALPHA, GL_DST_COLOR},                      // 2
    {GL_ONE, GL_SRC_ALPHA},                            // 3
    {GL_SRC_COLOR, GL_SRC_ALPHA},                      // 4
    {GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR},            // 5
    {GL_ONE_MINUS_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR},  // 6
    {GL_ONE, GL_ONE_MINUS_SRC_ALPHA},                  // 7
    {GL_SRC_ALPHA, GL_ONE},                            // 8
    {GL_SRC_COLOR, GL_ONE_MINUS_SRC_ALPHA},            // 9
    {GL_ONE, GL_ONE},                                  // 10
    {GL_ONE_MINUS_SRC_ALPHA, GL_ONE},                  // 11
    {GL_ONE_MINUS_SRC_COLOR, GL_ONE},                  // 12
    {GL_DST_COLOR, GL_ZERO},                           // 13
    {GL_ZERO, GL_ONE_MINUS_SRC_COLOR},                 // 14
    {GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA},            // 15
    {GL_SRC_COLOR, GL_ONE},                            // 16
    {GL_ONE, GL_ONE_MINUS_SRC_COLOR},                  // 17
    {GL_DST_COLOR, GL_ONE},                            // 18
};

// Optional callbacks into the lighting code. MiscResetVariables calls those that are set, so they
// must be installed before the reset if they are to take part in it.
void (*eng_device_gl_lights_init)() = nullptr;
void (*eng_device_gl_lights_local_viewpoint)(int on) = nullptr;

// The saved blending state, and the larger slot with lighting and 2D mode.
struct EngDeviceGLBlendSlot {
  // Guards the slot: a second save is refused rather than overwriting the first, and a restore
  // without a save is refused as well.
  char is_saved;
  char blending_was_on;
  int src_blend;
  int dest_blend;
};
struct EngDeviceGLStateSlot {
  char is_saved;
  char blending_was_on;
  int src_blend;
  int dest_blend;
  char ligting_was_on;
  char two_d_was_on;
};
// Both slots are static, so all devices share them and neither kind of save can nest within
// itself. They are independent of each other, so a blending save may sit inside a save of the
// larger state.
static EngDeviceGLBlendSlot eng_device_gl_blend_slot = {};
static EngDeviceGLStateSlot eng_device_gl_state_slot = {};

// ---- OpenGL error check -------------------------------------------------------

static int eng_utils_gl_error_budget = 100;

void EngUtilsGL_ResetErrorBudgetForTests() { eng_utils_gl_error_budget = 100; }

// Returns 1 when no error was found, and also when the check was skipped because the device is not
// set up. glGetError hands out and clears one recorded error per call, so one call reports at most
// one.
char EngUtilsGL_ErrorCheck(const char* function, const char* where, char only_when_ready) {
  if (only_when_ready && !eng_gl_3d_setup) return 1;
  GLenum code = glGetError();
  if (code == GL_NO_ERROR) return 1;
  // Once the budget is used up an error still gives 0 but is no longer logged, which keeps an
  // error repeated in each frame from flooding the log. The 100th report brings the budget to 0
  // and carries the "(no more errors)" note.
  if (eng_utils_gl_error_budget <= 0) return 0;
  eng_utils_gl_error_budget--;
  const char* text = EngReturnSafeString(reinterpret_cast<const char*>(gluErrorString(code)));
  DebugError(function, "%s : OpenGL error: %s%s", where ? where : "", text,
             eng_utils_gl_error_budget == 0 ? " (no more errors)" : "");
  return 0;
}

// ---- Construction -------------------------------------------------------------

EngDeviceGL::EngDeviceGL(EngDevice* owner_in)
    : max_texture_size(256),
      max_texture_size_for_loading(0),
      power_of_two_textures(1),
      owner(owner_in),
      separate_specular(0),
      gl_version(1.0f),
      pixel_format(nullptr),
      context(nullptr),
      pixel_format_store{},
      full_viewport{},
      current_viewport{0, 0, 0, 0, 0.0f, 1.0f},
      crop_on(0),
      clear_colour{0, 0, 0},
      lighting_off_for_2d(0),
      depth_off_for_2d(0),
      full_viewport_current(1),
      perspective_fov(45.0f),
      perspective_aspect(1.0f),
      near_plane(0.01f),
      far_plane(100.0f),
      use_depth_buffer(1),
      two_d_prepared(0),
      lighting_on(1),
      depth_test_on(1),
      counter_clockwise_front(1),
      two_sided_polygons(0),
      rendering(0),
      push_depth(0),
      blend_src(-1),
      blend_dest(-1),
      blending_on(0),
      luminance_only_textures(0),
      scaled_fbo(0),
      scaled_colour(0),
      scaled_depth(0),
      resolve_fbo(0),
      resolve_colour(0),
      scaled_samples(0) {
  SetupInitVars();
  MiscInitVars();
}

EngDeviceGL::~EngDeviceGL() {
  // The test below deletes whatever context is left, so anything SetupDestroy deletes must also be
  // cleared from `context`, or it would be deleted twice.
  GraphicsBeingDestroyed();
  SetupDestroy();
  if (context) {
    // A context that never became ready still belongs to this device.
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
    context = nullptr;
    pixel_format = nullptr;
  }
}

// Puts the fields back to the constructor's defaults and also resets the four matrices, which the
// initialiser list does not cover. A default changed in one place has to be changed in the other.
void EngDeviceGL::MiscInitVars() {
  EDEV_BLEND_ZERO = GL_ZERO;
  EDEV_BLEND_ONE = GL_ONE;
  EDEV_BLEND_SRC_COLOUR = GL_SRC_COLOR;
  EDEV_BLEND_INV_SRC_COLOUR = GL_ONE_MINUS_SRC_COLOR;
  EDEV_BLEND_SRC_ALPHA = GL_SRC_ALPHA;
  EDEV_BLEND_INV_SRC_ALPHA = GL_ONE_MINUS_SRC_ALPHA;
  EDEV_BLEND_DEST_ALPHA = GL_DST_ALPHA;
  EDEV_BLEND_INV_DEST_ALPHA = GL_ONE_MINUS_DST_ALPHA;
  EDEV_BLEND_DEST_COLOUR = GL_DST_COLOR;
  EDEV_BLEND_INV_DEST_COLOUR = GL_ONE_MINUS_DST_COLOR;
  EDEV_BLEND_SRC_ALPHA_SATURATE = GL_SRC_ALPHA_SATURATE;
  clear_colour[0] = clear_colour[1] = clear_colour[2] = 0.0f;
  // Set before the call below, which selects the full viewport only when this flag is on.
  full_viewport_current = 1;
  SetFullViewportSize();
  perspective_fov = 45.0f;
  perspective_aspect = 1.0f;
  near_plane = 0.01f;
  far_plane = 100.0f;
  use_depth_buffer = 1;
  two_d_prepared = 0;
  lighting_on = 1;
  depth_test_on = 1;
  two_sided_polygons = 0;
  counter_clockwise_front = 1;
  rendering = 0;
  push_depth = 0;
  // -1 is no OpenGL blend factor, so the first EnableSpecificBlending with real factors cannot
  // match the cache and is sure to call glBlendFunc.
  blend_src = -1;
  blend_dest = -1;
  blending_on = 0;
  // A cautious figure that holds until MiscResetVariables asks the driver for the real limit.
  max_texture_size = 256;
  max_texture_size_for_loading = 0;
  luminance_only_textures = 0;
  power_of_two_textures = 1;
  crop_on = 0;
  separate_specular = 0;
  gl_version = 1.0f;
  perspective_matrix.SetIdentityMatrix();
  view_matrix.SetIdentityMatrix();
  projection_matrix.SetIdentityMatrix();
  saved_projection_matrix.SetIdentityMatrix();
}

// A new context does not know the factors set in the old one. Forgetting them here makes the next
// request for real factors reach OpenGL instead of being skipped as unchanged.
void EngDeviceGL::GraphicsBeingDestroyed() {
  blend_src = -1;
  blend_dest = -1;
}

// The settings need a working context, so they follow SetupCreate. When that fails, they are not
// touched and the caller gets 0.
char EngDeviceGL::Create(char windowed, int width, int height, int bitdepth, int frequency) {
  if (!SetupCreate(windowed, width, height, bitdepth, frequency)) return 0;
  SetDefaultSettings();
  return 1;
}

void EngDeviceGL::SetDefaultSettings() {
  if (!eng_gl_3d_setup) return;
  // GLEW has to come first: it loads the extension flags, and the version found here decides
  // whether the specular setting in the reset is accepted.
  MiscInitGlew();
  MiscResetVariables();
}

// glewInit runs until it has succeeded once in the process, while the version is worked out again
// on each successful call. A failure returns before `gl_version` is changed.
char EngDeviceGL::MiscInitGlew() {
  static char glew_init = 0;
  if (!glew_init) {
    GLenum code = glewInit();
    if (code != GLEW_OK) {
      DebugErrorAlt(ENG_FUNC, "%s", reinterpret_cast<const char*>(glewGetErrorString(code)));
      return 0;
    }
    glew_init = 1;
  }
  gl_version = 1.0f;
  // GLEW sets the flag of each version the context supports, so a 3.3 context also has the 2.1
  // flag. Testing from the newest down finds the highest listed one; a 4.6 context is recorded as
  // 4.0.
  if (GLEW_VERSION_4_0) {
    gl_version = 4.0f;
  } else if (GLEW_VERSION_3_3) {
    gl_version = 3.3f;
  } else if (GLEW_VERSION_3_2) {
    gl_version = 3.2f;
  } else if (GLEW_VERSION_3_1) {
    gl_version = 3.1f;
  } else if (GLEW_VERSION_3_0) {
    gl_version = 3.0f;
  } else if (GLEW_VERSION_2_1) {
    gl_version = 2.1f;
  } else if (GLEW_VERSION_2_0) {
    gl_version = 2.0f;
  } else if (GLEW_VERSION_1_5) {
    gl_version = 1.5f;
  } else if (GLEW_VERSION_1_4) {
    gl_version = 1.4f;
  } else if (GLEW_VERSION_1_3) {
    gl_version = 1.3f;
  } else if (GLEW_VERSION_1_2) {
    gl_version = 1.2f;
  } else if (GLEW_VERSION_1_1) {
    gl_version = 1.1f;
  }
  power_of_two_textures = 0;
  return 1;
}

// Sends the recorded settings to OpenGL, which starts a new context with its own defaults. The
// fields are the source here: lighting, blending, culling, clear colour and depth are replayed
// from them rather than read back.
void EngDeviceGL::MiscResetVariables() {
  glShadeModel(GL_SMOOTH);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
  glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
  glHint(GL_POLYGON_SMOOTH_HINT, GL_NICEST);
  if (lighting_on) {
    glEnable(GL_LIGHTING);
  } else {
    glDisable(GL_LIGHTING);
  }
  if (eng_device_gl_lights_init) eng_device_gl_lights_init();

  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  if (blending_on) {
    // The cache is emptied before the call, because EnableSpecificBlending skips whatever it
    // believes is already set. The two factors are copied first, since emptying the cache
    // overwrites them.
    int src = blend_src, dest = blend_dest;
    blend_src = -1;
    blend_dest = -1;
    blending_on = 0;
    EnableSpecificBlending(src, dest);
  } else {
    glDisable(GL_BLEND);
  }
  glEnable(GL_TEXTURE_2D);
  ShowTwoSidedPolygons(two_sided_polygons);
  SetPolygonDrawOrder(counter_clockwise_front);
  EngMaterialsApplyAdvancedMaterialsSetting();
  if (eng_device_gl_lights_local_viewpoint) eng_device_gl_lights_local_viewpoint(-1);
  // -1 applies the stored choice again without changing it.
  DrawSpecularHighlightsOnTopOfTexture(-1);

  if (eng_gl_3d_setup) glClearColor(clear_colour[0], clear_colour[1], clear_colour[2], 1.0f);
  glClearDepth(1.0);
  glDepthFunc(GL_LEQUAL);
  // UseDepthBuffer turns the test back on, so a mark left by 2D mode is dropped first. If 2D mode
  // is active, the re-entry further down switches the test off and sets the mark anew.
  if (use_depth_buffer && !depth_test_on) depth_off_for_2d = 0;
  UseDepthBuffer(use_depth_buffer);
  SetFullViewportSize();
  // SetFullViewportSize selects the full viewport only if it was already current. This call forces
  // it, so a smaller viewport does not survive a reset.
  SetViewportFullScreen();
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);

  // The filter hint exists only with its extension; without it the hint
  // would leave an error for the next check to blame on another step.
  char hint_exists = GLEW_NV_multisample_filter_hint ? 1 : 0;
  if (eng_main_window_aa_GL > 0) {
    glEnable(GL_MULTISAMPLE);
    if (hint_exists) glHint(GL_MULTISAMPLE_FILTER_HINT_NV, GL_NICEST);
  } else {
    glDisable(GL_MULTISAMPLE);
    if (hint_exists) glHint(GL_MULTISAMPLE_FILTER_HINT_NV, GL_FASTEST);
  }
  // Starts at 0 so that a query that writes nothing leaves the earlier limit in place.
  GLint size = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
  if (size > 0) max_texture_size = size;
  // Rows of pixels are taken as tightly packed. With OpenGL's default alignment of 4, an RGB row
  // of 5 pixels would be read as 16 bytes instead of 15 and the image would slant.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glDisable(GL_SCISSOR_TEST);
  crop_on = 0;
  if (two_d_prepared) {
    // RestoreAfter2D clears this mark, so it is copied first. Leaving and entering again then
    // repeats the depth and lighting switches of 2D mode on top of the state just applied.
    char lighting_was_off = lighting_off_for_2d;
    RestoreAfter2D();
    PrepareFor2D(lighting_was_off);
  } else {
    two_d_prepared = 0;
  }
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

// With `check` set, the colour is read back first: 0 means it was white already, and 1 means
// another colour was logged and replaced. Without `check` the colour is set unseen and the result
// is 1.
char EngDeviceGL::SetCurrentColourWhite(char check) {
  if (check) {
    GLfloat c[4] = {0, 0, 0, 0};
    glGetFloatv(GL_CURRENT_COLOR, c);
    if (c[0] == 1.0f && c[1] == 1.0f && c[2] == 1.0f && c[3] == 1.0f) return 0;
    DebugErrorAlt(ENG_FUNC, "Current colour was: [ %f, %f, %f, %f ].", static_cast<double>(c[0]),
                  static_cast<double>(c[1]), static_cast<double>(c[2]), static_cast<double>(c[3]));
  }
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  return 1;
}

char EngDeviceGL::DrawSpecularHighlightsOnTopOfTexture(char on) {
  // Separate specular colour became part of OpenGL in 1.2; older versions need the extension. A
  // refusal returns before the field is written, so the stored choice stays as it was.
  if (gl_version < 1.2f && !GLEW_EXT_separate_specular_color) {
    DebugErrorAlt(ENG_FUNC, "Not supported for your GL version %.1f", static_cast<double>(gl_version));
    if (!glewGetExtension("GL_EXT_separate_specular_color")) {
      DebugErrorAlt(ENG_FUNC, "Not supported for your GL version %.1f (B)", static_cast<double>(gl_version));
    }
    return 0;
  }
  // A negative value reads the stored choice and sends it again; 0 or above replaces the stored
  // choice.
  if (on < 0) {
    on = separate_specular;
  } else {
    separate_specular = on;
  }
  glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, on ? GL_SEPARATE_SPECULAR_COLOR : GL_SINGLE_COLOR);
  return 1;
}

int EngDeviceGL::GetFullScreenRefreshRate() {
  DebugStandardError(ENG_FUNC, 'NIMP');
  return 0;
}

// ---- Viewports ------------------------------------------------------------------

void EngDeviceGL::SetFullViewportSize() {
  // Without a window there is no size to take, so 640 by 480 stands in.
  if (eng_main_window) {
    EngDeviceSetViewportStructToSize(&full_viewport, 0, 0, eng_main_window_width, eng_main_window_height);
  } else {
    EngDeviceSetViewportStructToSize(&full_viewport, 0, 0, 640, 480);
  }
  // On a resize, the new size reaches OpenGL only if the full viewport is in use. A smaller
  // viewport stays selected, and the new full size waits for the next SetViewportFullScreen.
  if (full_viewport_current) SetViewportFullScreen();
}

void EngDeviceGL::SetViewportFullScreen() {
  if (!eng_gl_3d_setup) return;
  glViewport(0, 0, full_viewport.width, full_viewport.height);
  full_viewport_current = 1;
}

// Callers count `y` from the top of the window, while OpenGL counts from the bottom. In a window
// 600 high, y 50 with height 200 gives 600 - 250 = 350 for glViewport. The stored struct keeps the
// caller's top-based numbers.
void EngDeviceGL::SetViewportToSize(int x, int y, int width, int height) {
  if (!eng_gl_3d_setup) return;
  EngDeviceSetViewportStructToSize(&current_viewport, x, y, width, height);
  glViewport(x, eng_main_window_height - (y + height), width, height);
  full_viewport_current = 0;
}

// A null area selects the full viewport. The casts cut off fractions, so an x of 10.9 becomes 10.
void EngDeviceGL::SetViewportToSize(const Dimension* area) {
  if (!area) {
    SetViewportFullScreen();
    return;
  }
  SetViewportToSize(static_cast<int>(area->x), static_cast<int>(area->y), static_cast<int>(area->width),
                    static_cast<int>(area->height));
}

// Scales from the engine's layout units to window pixels. With ratios of 1.5 across and 2 down,
// the area 10, 20, 100, 50 becomes 15, 40, 150, 100.
void EngDeviceGL::SetViewportToSizeRatioed(int x, int y, int width, int height) {
  SetViewportToSize(EngMathRound(static_cast<float>(x) * eng_main_window_x_ratio),
                    EngMathRound(static_cast<float>(y) * eng_main_window_y_ratio),
                    EngMathRound(static_cast<float>(width) * eng_main_window_x_ratio),
                    EngMathRound(static_cast<float>(height) * eng_main_window_y_ratio));
}

// Scales the float values before rounding, so fractions in the area still count, unlike in the
// unscaled form.
void EngDeviceGL::SetViewportToSizeRatioed(const Dimension* area) {
  if (!area) {
    SetViewportFullScreen();
    return;
  }
  SetViewportToSize(EngMathRound(area->x * eng_main_window_x_ratio), EngMathRound(area->y * eng_main_window_y_ratio),
                    EngMathRound(area->width * eng_main_window_x_ratio),
                    EngMathRound(area->height * eng_main_window_y_ratio));
}

void EngDeviceGL::SetViewportToSizeRatioed(const IDimension* area) {
  if (!area) {
    SetViewportFullScreen();
    return;
  }
  SetViewportToSizeRatioed(area->x, area->y, area->width, area->height);
}

// A null struct is ignored here and the viewport stays, whereas a null area in the Dimension forms
// selects the full viewport.
void EngDeviceGL::SetViewportToViewportStruct(const _EngDeviceViewport* viewport) {
  if (!eng_gl_3d_setup || !viewport) return;
  SetViewportToSize(viewport->x, viewport->y, viewport->width, viewport->height);
}

void EngDeviceGL::SetViewportToViewportStructRatioed(const _EngDeviceViewport* viewport) {
  if (!viewport) return;
  SetViewportToSizeRatioed(viewport->x, viewport->y, viewport->width, viewport->height);
}

// The pointer leads to a field of this device, so its contents change with later viewport calls.
// Use the copying form below to keep a viewport for restoring.
const _EngDeviceViewport* EngDeviceGL::GetCurrentViewport() const {
  return full_viewport_current ? &full_viewport : &current_viewport;
}

void EngDeviceGL::GetCurrentViewport(_EngDeviceViewport* out) const {
  if (out) *out = *GetCurrentViewport();
}

// ---- Clear colour and clearing ------------------------------------------------------

void EngDeviceGL::SetClearColour(float r, float g, float b) {
  // Recorded even before OpenGL is set up; MiscResetVariables sends it once there is a context.
  clear_colour[0] = r;
  clear_colour[1] = g;
  clear_colour[2] = b;
  if (eng_gl_3d_setup) glClearColor(r, g, b, 1.0f);
}

void EngDeviceGL::SetClearColour(const ColourRGB* colour) {
  if (!colour) {
    SetClearColour(0.0f, 0.0f, 0.0f);
  } else {
    SetClearColour(colour->r, colour->g, colour->b);
  }
}

void EngDeviceGL::GetClearColour(ColourRGB* colour) const {
  if (!colour) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return;
  }
  colour->r = clear_colour[0];
  colour->g = clear_colour[1];
  colour->b = clear_colour[2];
}

// Null pointers are skipped, so a caller can ask for a single component.
void EngDeviceGL::GetClearColour(float* r, float* g, float* b) const {
  if (r) *r = clear_colour[0];
  if (g) *g = clear_colour[1];
  if (b) *b = clear_colour[2];
}

void EngDeviceGL::ClearScreen() {
  if (!eng_gl_3d_setup) return;
  // The depth buffer is cleared only while the depth test is on. During 2D mode the test is off,
  // so this clears colour alone; ClearScreenAndDepthBuffers clears both whatever the test state.
  glClear(use_depth_buffer && depth_test_on ? (GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT) : GL_COLOR_BUFFER_BIT);
}

void EngDeviceGL::ClearScreenAndDepthBuffers() {
  if (eng_gl_3d_setup) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void EngDeviceGL::ClearScreenBuffer() {
  if (eng_gl_3d_setup) glClear(GL_COLOR_BUFFER_BIT);
}

void EngDeviceGL::ClearDepthBuffer() {
  if (eng_gl_3d_setup) glClear(GL_DEPTH_BUFFER_BIT);
}

void EngDeviceGL::ForceClearDepthBuffer() {
  if (!eng_gl_3d_setup) return;
  // Takes out an error that was already waiting, so that it is not blamed on the clear below.
  EngUtilsGL_ErrorCheck(ENG_FUNC, "Existing Error Before Function Call", 1);
  glClear(GL_DEPTH_BUFFER_BIT);
  EngUtilsGL_ErrorCheck(ENG_FUNC, "Existing Error After Function Call", 1);
}

// ---- Lighting, depth and polygons ------------------------------------------------------

void EngDeviceGL::TurnOnLighting() {
  if (!eng_gl_3d_setup) return;
  glEnable(GL_LIGHTING);
  lighting_on = 1;
}

void EngDeviceGL::TurnOffLighting() {
  if (!eng_gl_3d_setup) return;
  glDisable(GL_LIGHTING);
  lighting_on = 0;
}

// Returns 1 only if this call made the change, which tells the caller whether to switch lighting
// back afterwards. There is no setup check as in TurnOnLighting, so a context must be current.
char EngDeviceGL::TurnOnLightingIfNeeded() {
  if (lighting_on) return 0;
  glEnable(GL_LIGHTING);
  lighting_on = 1;
  return 1;
}

char EngDeviceGL::TurnOffLightingIfNeeded() {
  if (!lighting_on) return 0;
  glDisable(GL_LIGHTING);
  lighting_on = 0;
  return 1;
}

void EngDeviceGL::UseDepthBuffer(char on) {
  // `use_depth_buffer` is the lasting choice and `depth_test_on` the present state of the test.
  // This sets both, while the TurnOn and TurnOff methods change only the present state and do
  // nothing when the lasting choice is off.
  use_depth_buffer = depth_test_on = on ? 1 : 0;
  if (!eng_gl_3d_setup) return;
  if (on) {
    glEnable(GL_DEPTH_TEST);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
}

void EngDeviceGL::TurnOnDepthBuffer() {
  if (!use_depth_buffer) return;
  if (eng_gl_3d_setup) glEnable(GL_DEPTH_TEST);
  depth_test_on = 1;
}

void EngDeviceGL::TurnOffDepthBuffer() {
  if (!use_depth_buffer) return;
  if (eng_gl_3d_setup) glDisable(GL_DEPTH_TEST);
  depth_test_on = 0;
  // Dropping the mark makes an explicit switch-off outlast 2D mode; otherwise RestoreAfter2D would
  // turn the test on again.
  depth_off_for_2d = 0;
}

// Inside 2D mode the test is normally off already, so this returns 0 early and leaves the mark
// alone. Depth then comes back after 2D mode, which it does not after TurnOffDepthBuffer.
char EngDeviceGL::TurnOffDepthBufferIfNeeded() {
  if (!(use_depth_buffer && depth_test_on)) return 0;
  glDisable(GL_DEPTH_TEST);
  depth_test_on = 0;
  depth_off_for_2d = 0;
  return 1;
}

void EngDeviceGL::ShowTwoSidedPolygons(char on) {
  if (!eng_gl_3d_setup) return;
  if (on) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
  }
  two_sided_polygons = on;
}

// Returns the earlier setting, changed or not, so a caller can pass that value back later to undo
// the change.
char EngDeviceGL::ShowTwoSidedPolygonsIfNeeded(char on) {
  char previous = two_sided_polygons;
  if (eng_gl_3d_setup && previous != on) ShowTwoSidedPolygons(on);
  return previous;
}

void EngDeviceGL::SetPolygonDrawOrder(char counter_clockwise) {
  counter_clockwise_front = counter_clockwise;
  if (eng_gl_3d_setup) glFrontFace(counter_clockwise ? GL_CCW : GL_CW);
}

// ---- Blending --------------------------------------------------------------------------

void EngDeviceGL::EnableBlendingType(int type) {
  if (!eng_gl_3d_setup) return;
  // Valid types run from 0 to ENG_NUM_BLENDING_TYPES - 1. Others are logged, and the blending in
  // use stays.
  if (type < 0 || type >= ENG_NUM_BLENDING_TYPES) {
    DebugErrorAlt(ENG_FUNC, "Invalid Type %d", type);
    return;
  }
  EnableSpecificBlending(static_cast<int>(eng_blending_type_factors[type][0]),
                         static_cast<int>(eng_blending_type_factors[type][1]));
}

// Sends only what differs from the cache: asking twice for the same factors makes no OpenGL call
// the second time. Code that calls glBlendFunc or switches GL_BLEND directly must report it
// through OverwriteBlendingFlags, or later requests may be skipped wrongly.
void EngDeviceGL::EnableSpecificBlending(int src, int dest) {
  if (src != blend_src || dest != blend_dest) {
    glBlendFunc(static_cast<GLenum>(src), static_cast<GLenum>(dest));
    blend_src = src;
    blend_dest = dest;
  }
  if (!blending_on) {
    glEnable(GL_BLEND);
    blending_on = 1;
  }
}

// The factors stay in the cache, so enabling the same pair again costs just one glEnable.
void EngDeviceGL::DisableBlending() {
  if (!blending_on) return;
  glDisable(GL_BLEND);
  blending_on = 0;
}

char EngDeviceGL::GetBlendingState(char* on, int* src, int* dest) const {
  if (on) *on = blending_on;
  if (src) *src = blend_src;
  if (dest) *dest = blend_dest;
  return blending_on;
}

// With `on` 0 the two factors are ignored and the present ones stay.
void EngDeviceGL::SetBlendingState(char on, int src, int dest) {
  if (on) {
    EnableSpecificBlending(src, dest);
  } else {
    DisableBlending();
  }
}

char EngDeviceGL::SaveOrRestoreBlendingState(char save) {
  EngDeviceGLBlendSlot& slot = eng_device_gl_blend_slot;
  if (save) {
    if (slot.is_saved) {
      DebugErrorAlt(ENG_FUNC, "Already saved");
      return 0;
    }
    slot.blending_was_on = blending_on;
    slot.src_blend = blend_src;
    slot.dest_blend = blend_dest;
    slot.is_saved = 1;
    return 1;
  }
  if (!slot.is_saved) {
    DebugErrorAlt(ENG_FUNC, "Not saved");
    return 0;
  }
  // If blending was off at the save, this only switches it off and does not bring back the saved
  // factors.
  SetBlendingState(slot.blending_was_on, slot.src_blend, slot.dest_blend);
  slot.is_saved = 0;
  return 1;
}

char EngDeviceGL::SaveOrRestoreBlendingLightingAnd2DStates(char save) {
  EngDeviceGLStateSlot& slot = eng_device_gl_state_slot;
  if (save) {
    if (slot.is_saved) {
      DebugErrorAlt(ENG_FUNC, "Already saved");
      return 0;
    }
    slot.blending_was_on = blending_on;
    slot.src_blend = blend_src;
    slot.dest_blend = blend_dest;
    slot.ligting_was_on = lighting_on;
    slot.two_d_was_on = two_d_prepared;
    slot.is_saved = 1;
    return 1;
  }
  if (!slot.is_saved) {
    DebugErrorAlt(ENG_FUNC, "Not saved");
    return 0;
  }
  // The order matters: blending first, then 2D mode, then lighting. Leaving 2D mode may itself
  // turn lighting on, so comparing lighting last gives the saved value the final word.
  SetBlendingState(slot.blending_was_on, slot.src_blend, slot.dest_blend);
  if (slot.two_d_was_on && !two_d_prepared && eng_gl_3d_setup) {
    // 0 leaves lighting alone, because the comparison below settles it.
    PrepareFor2D(0);
  } else if (!slot.two_d_was_on && two_d_prepared) {
    RestoreAfter2D();
  }
  if (slot.ligting_was_on != lighting_on) {
    if (slot.ligting_was_on) {
      glEnable(GL_LIGHTING);
    } else {
      glDisable(GL_LIGHTING);
    }
    lighting_on = slot.ligting_was_on;
  }
  slot.is_saved = 0;
  return 1;
}

// Makes no OpenGL call. It corrects the cache after other code has changed blending directly, so
// the values must match what OpenGL really has.
void EngDeviceGL::OverwriteBlendingFlags(char on, int src, int dest) {
  blending_on = on;
  blend_src = src;
  blend_dest = dest;
}

// ---- 2D mode -------------------------------------------------------------------------------

void EngDeviceGL::LoadProjection() {
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixf(projection_matrix.m);
  // Ends in modelview mode. The 2D methods rely on this, since their push and pop must act on the
  // modelview stack.
  glMatrixMode(GL_MODELVIEW);
}

// Both forms of entering 2D mode; `projection` becomes OpenGL's projection.
static void EngDeviceGLEnter2D(char lighting_off, char* lighting_on, char* lighting_off_for_2d, char use_depth_buffer,
                               char* depth_test_on, char* depth_off_for_2d) {
  // The marks are set only for what is switched off here. If lighting was already off before 2D
  // mode, no mark is set and RestoreAfter2D does not turn it on.
  if (lighting_off && *lighting_on) {
    glDisable(GL_LIGHTING);
    *lighting_on = 0;
    *lighting_off_for_2d = 1;
  }
  if (use_depth_buffer && *depth_test_on) {
    glDisable(GL_DEPTH_TEST);
    *depth_test_on = 0;
    *depth_off_for_2d = 1;
  } else {
    *depth_off_for_2d = 0;
  }
}

void EngDeviceGL::PrepareFor2D(char lighting_off) {
  if (!eng_gl_3d_setup) return;
  // There is one saved projection, so 2D mode cannot nest: a second entry would overwrite it with
  // the 2D one.
  if (two_d_prepared) {
    DebugErrorAlt(ENG_FUNC, "Already prepared");
    return;
  }
  EngDeviceGLEnter2D(lighting_off, &lighting_on, &lighting_off_for_2d, use_depth_buffer, &depth_test_on,
                     &depth_off_for_2d);
  // Saved before the identity replaces it; RestoreAfter2D loads this copy back.
  saved_projection_matrix = projection_matrix;
  projection_matrix.SetIdentityMatrix();
  LoadProjection();
  // Pushes the modelview matrix, to be matched by the glPopMatrix in RestoreAfter2D.
  glPushMatrix();
  glLoadIdentity();
  two_d_prepared = 1;
}

void EngDeviceGL::PrepareFor2DWithOrientation(char lighting_off) {
  if (!eng_gl_3d_setup) return;
  if (two_d_prepared) {
    DebugErrorAlt(ENG_FUNC, "Already prepared");
    return;
  }
  EngDeviceGLEnter2D(lighting_off, &lighting_on, &lighting_off_for_2d, use_depth_buffer, &depth_test_on,
                     &depth_off_for_2d);
  saved_projection_matrix = projection_matrix;
  projection_matrix.SetIdentityMatrix();
  // The one difference from PrepareFor2D: the projection also takes the orientation.
  // RestoreAfter2D ends both forms.
  projection_matrix.SetOrientationMatrix();
  LoadProjection();
  glPushMatrix();
  glLoadIdentity();
  two_d_prepared = 1;
}

void EngDeviceGL::RestoreAfter2D() {
  if (!eng_gl_3d_setup) {
    // Without OpenGL there is no matrix to pop, so only the flag is cleared.
    two_d_prepared = 0;
    return;
  }
  if (!two_d_prepared) {
    DebugErrorAlt(ENG_FUNC, "Not prepared");
    return;
  }
  // Acts on the current matrix mode, so code that selects another mode while in 2D has to return
  // to GL_MODELVIEW before this point.
  glPopMatrix();
  projection_matrix = saved_projection_matrix;
  LoadProjection();
  if (lighting_off_for_2d) {
    glEnable(GL_LIGHTING);
    lighting_on = 1;
    lighting_off_for_2d = 0;
  }
  if (depth_off_for_2d) {
    // If UseDepthBuffer(0) was called during 2D mode, the test stays off and only the mark is
    // cleared.
    if (use_depth_buffer) {
      glEnable(GL_DEPTH_TEST);
      depth_test_on = 1;
    }
    depth_off_for_2d = 0;
  }
  two_d_prepared = 0;
}

// 1 means this call entered 2D mode, so the caller should leave it again; 0 means it was already
// active or OpenGL is not set up. A nested drawing routine can thus leave its caller's mode
// untouched.
char EngDeviceGL::PrepareFor2DIfNeeded(char lighting_off) {
  if (!eng_gl_3d_setup || two_d_prepared) return 0;
  PrepareFor2D(lighting_off);
  return 1;
}

char EngDeviceGL::PrepareFor2DWithOrientationIfNeeded(char lighting_off) {
  if (!eng_gl_3d_setup || two_d_prepared) return 0;
  PrepareFor2DWithOrientation(lighting_off);
  return 1;
}

char EngDeviceGL::RestoreAfter2DIfNeeded() {
  if (!two_d_prepared) return 0;
  RestoreAfter2D();
  return 1;
}

// ---- Frame ------------------------------------------------------------------------------

char EngDeviceGL::BeginRendering() {
  if (!eng_gl_3d_setup) return 0;
  rendering = 1;
  return 1;
}

// Unlike BeginRendering, this gives 0 when a frame is already open, so a caller ends only a frame
// it began itself.
char EngDeviceGL::BeginRenderingIfNeeded() {
  if (!eng_gl_3d_setup || rendering) return 0;
  rendering = 1;
  return 1;
}

void EngDeviceGL::EndRendering() {
  if (!eng_gl_3d_setup) return;
  // A stray call is logged but otherwise harmless, as the flag is simply set to 0 again.
  if (!rendering) DebugErrorAlt(ENG_FUNC, "Not rendering");
  rendering = 0;
}

void EngDeviceGL::SwapBuffers() {
  if (eng_gl_3d_setup) NSOpenGLSwapBuffers_LINUX();
}

// ---- The engine core's hooks ------------------------------------------------------------

static EngDevice* HookNew(EngWindow* window) { return new EngDevice(window); }
// The hook table holds plain function pointers, which cannot point to member functions, so these
// wrappers pass the calls on. Apart from this one, they use the device without a null test.
static void HookDelete(EngDevice* device) { delete device; }
static char HookCreate(EngDevice* device, char windowed, int width, int height, int bits, int refresh) {
  return device->Create(windowed, width, height, bits, refresh);
}
static void HookDestroy(EngDevice* device) { device->Destroy(); }
static char HookIsCreated(EngDevice* device) { return device->IsCreated(); }
static char HookIsReady(EngDevice* device) { return device->IsReady(); }
static void HookGoingToBeDestroyed(EngDevice* device) { device->GoingToBeDestroyed(); }
static void HookSwap(EngDevice* device) { device->SwapBuffers(); }
static void HookClear(EngDevice* device, float r, float g, float b) {
  // The colour is stored in the device, so it also applies to later ClearScreen calls, not just to
  // this clear.
  device->SetClearColour(r, g, b);
  device->ClearScreenAndDepthBuffers();
}
static void HookSetFullViewportSize(EngDevice* device) { device->SetFullViewportSize(); }
static void HookWindowResized(EngDevice* device) { device->WindowResized(); }
static void AttachContext() {
  if (eng_main_device_gl) eng_main_device_gl->NSOpenGLSetupView_LINUX();
}

// Connects the engine core to this device class, and must run before the core creates a device
// through the table. The table starts zeroed, so a hook not assigned here stays null. Attaching
// the context goes through a separate pointer, as the window code calls it without a device.
void EngDeviceGLInstallHooks() {
  EngDeviceHooks hooks = {};
  hooks.new_device = HookNew;
  hooks.delete_device = HookDelete;
  hooks.create = HookCreate;
  hooks.destroy = HookDestroy;
  hooks.is_created = HookIsCreated;
  hooks.is_ready = HookIsReady;
  hooks.going_to_be_destroyed = HookGoingToBeDestroyed;
  hooks.swap_buffers = HookSwap;
  hooks.clear = HookClear;
  hooks.set_full_viewport_size = HookSetFullViewportSize;
  hooks.window_resized = HookWindowResized;
  EngDeviceInstallHooks(&hooks);
  eng_window_attach_device_context_LINUX = AttachContext;
}
