// The fixed-function OpenGL back end of the graphics device: the state every
// drawer counts on, viewports given from the top of the window, the 2D mode,
// the nineteen blending types with their factor cache, clears, frames,
// matrices and the scissor crop; its platform half (pixel format, context,
// presenting) is in LINUX/EngDeviceGL_LINUX.cpp.
#ifndef ENG_DEVICE_GL_H
#define ENG_DEVICE_GL_H

#include <GL/glew.h>

#include "EngDevice.h"
#include "EngMatrix.h"
#include "EngTypes.h"

class EngDeviceGL;

// The one OpenGL device, null while none exists.
extern EngDeviceGL* eng_main_device_gl;
// 1 while an OpenGL context is attached and usable (the device is ready).
extern char eng_gl_3d_setup;

// Device-neutral blend factors (the OpenGL values), assigned when the
// OpenGL device is constructed.
extern int EDEV_BLEND_ZERO;
extern int EDEV_BLEND_ONE;
extern int EDEV_BLEND_SRC_COLOUR;
extern int EDEV_BLEND_INV_SRC_COLOUR;
extern int EDEV_BLEND_SRC_ALPHA;
extern int EDEV_BLEND_INV_SRC_ALPHA;
extern int EDEV_BLEND_DEST_ALPHA;
extern int EDEV_BLEND_INV_DEST_ALPHA;
extern int EDEV_BLEND_DEST_COLOUR;
extern int EDEV_BLEND_INV_DEST_COLOUR;
extern int EDEV_BLEND_SRC_ALPHA_SATURATE;

// The (source, destination) factors of blending types 0 to 18.
#define ENG_NUM_BLENDING_TYPES 19
extern const GLenum eng_blending_type_factors[ENG_NUM_BLENDING_TYPES][2];

// Pixel-format attribute values (the values of the attribute constants the
// device's choices were first written against) and the list builder.
enum EngGLPixelFormatAttribute {
  ENG_GLPFA_DOUBLE_BUFFER = 5,
  ENG_GLPFA_COLOUR_SIZE = 8,
  ENG_GLPFA_ALPHA_SIZE = 11,
  ENG_GLPFA_DEPTH_SIZE = 12,
  ENG_GLPFA_STENCIL_SIZE = 13,
  ENG_GLPFA_ACCUM_SIZE = 14,
  ENG_GLPFA_FULL_SCREEN = 54,
  ENG_GLPFA_SAMPLE_BUFFERS = 55,
  ENG_GLPFA_SAMPLES = 56,
  ENG_GLPFA_NO_RECOVERY = 72,
  ENG_GLPFA_ACCELERATED = 73,
  ENG_GLPFA_ALL_RENDERERS = 1,
  ENG_GLPFA_SCREEN_MASK = 84,
};
#define ENG_GL_MAX_PIXEL_FORMAT_ATTRIBUTES 40
// Builds the attribute list (ended by 0) and the list of attributes that may
// be given up, tried from its end. Returns the number of attribute values
// before the end marker.
int EngDeviceGL_BuildPixelFormatAttributes(bool full_screen, GLint colour_bits, GLint alpha_bits, GLint depth_bits,
                                           GLint stencil_bits, GLint accum_bits, GLint samples, bool double_buffer,
                                           EngInt32* attributes, EngInt32* give_up, int* give_up_count);
// Removes an attribute and the value after it; 0 when it is not there.
char EngDeviceGL_RemovePixelFormatAttribute(EngInt32* attributes, EngInt32 attribute);

// The platform's answer to a pixel-format request (a list ended by 0): 1
// when it can give one. Tests put their own in; null puts back the
// platform's.
typedef char (*EngDeviceGLPixelFormatChooser)(const EngInt32* attributes);
void EngDeviceGL_SetPixelFormatChooser(EngDeviceGLPixelFormatChooser chooser);

// What the reset calls of the lighting module (installed by it; each may
// be null).
extern void (*eng_device_gl_lights_init)();
extern void (*eng_device_gl_lights_local_viewpoint)(int on);

// The pixel format chosen for the context.
struct EngGLPixelFormat_LINUX {
  EngInt32 attributes[ENG_GL_MAX_PIXEL_FORMAT_ATTRIBUTES];
};

class EngDeviceGL {
 public:
  explicit EngDeviceGL(EngDevice* owner);
  ~EngDeviceGL();
  EngDeviceGL(const EngDeviceGL&) = delete;
  EngDeviceGL& operator=(const EngDeviceGL&) = delete;

  // ---- Life and device-wide settings ----
  char Create(char windowed, int width, int height, int bitdepth, int frequency);
  void MiscInitVars();
  void MiscResetVariables();
  char MiscInitGlew();
  void SetDefaultSettings();
  void GraphicsBeingDestroyed();
  char IsReady() const { return eng_gl_3d_setup; }
  void SetMaxTextureSizeForLoadingImages(int size) { max_texture_size_for_loading = size; }
  void SupportLuminanceOnlyTextures(char on) { luminance_only_textures = on; }
  char AreLuminanceOnlyTexturesSupported() const { return luminance_only_textures; }
  char SetCurrentColourWhite(char check);
  char DrawSpecularHighlightsOnTopOfTexture(char on);
  int GetFullScreenRefreshRate();
  float GetGLVersion() const { return gl_version; }

  // ---- Viewports ----
  void SetFullViewportSize();
  void SetViewportFullScreen();
  void SetViewportToSize(int x, int y, int width, int height);
  void SetViewportToSize(const Dimension* area);
  void SetViewportToSizeRatioed(int x, int y, int width, int height);
  void SetViewportToSizeRatioed(const Dimension* area);
  void SetViewportToSizeRatioed(const IDimension* area);
  void SetViewportToViewportStruct(const _EngDeviceViewport* viewport);
  void SetViewportToViewportStructRatioed(const _EngDeviceViewport* viewport);
  const _EngDeviceViewport* GetFullScreenViewport() const { return &full_viewport; }
  const _EngDeviceViewport* GetCurrentViewport() const;
  void GetCurrentViewport(_EngDeviceViewport* out) const;
  char IsViewportFullScreen() const { return full_viewport_current; }

  // ---- Clear colour and clearing ----
  void SetClearColour(float r, float g, float b);
  void SetClearColour(const ColourRGB* colour);
  void GetClearColour(ColourRGB* colour) const;
  void GetClearColour(float* r, float* g, float* b) const;
  void ClearScreen();
  void ClearScreenAndDepthBuffers();
  void ClearScreenBuffer();
  void ClearDepthBuffer();
  void ForceClearDepthBuffer();

  // ---- Lighting, depth and polygons ----
  char IsLightingOn() const { return lighting_on; }
  void TurnOnLighting();
  void TurnOffLighting();
  char TurnOnLightingIfNeeded();
  char TurnOffLightingIfNeeded();
  void UseDepthBuffer(char on);
  char IsDepthBufferOn() const { return depth_test_on; }
  void TurnOnDepthBuffer();
  void TurnOffDepthBuffer();
  char TurnOffDepthBufferIfNeeded();
  void ShowTwoSidedPolygons(char on);
  char ShowTwoSidedPolygonsIfNeeded(char on);
  char AreTwoSidedPolygonsOn() const { return two_sided_polygons; }
  void SetPolygonDrawOrder(char counter_clockwise);

  // ---- Blending ----
  void EnableBlendingType(int type);
  void EnableSpecificBlending(int src, int dest);
  void DisableBlending();
  char IsBlendingEnabled() const { return blending_on; }
  char GetBlendingState(char* on, int* src, int* dest) const;
  void SetBlendingState(char on, int src, int dest);
  char SaveOrRestoreBlendingState(char save);
  char SaveOrRestoreBlendingLightingAnd2DStates(char save);
  void OverwriteBlendingFlags(char on, int src, int dest);

  // ---- 2D mode ----
  void PrepareFor2D(char lighting_off);
  void PrepareFor2DWithOrientation(char lighting_off);
  void RestoreAfter2D();
  char PrepareFor2DIfNeeded(char lighting_off);
  char PrepareFor2DWithOrientationIfNeeded(char lighting_off);
  char RestoreAfter2DIfNeeded();
  char Is2dPrepared() const { return two_d_prepared; }

  // ---- Frame ----
  char BeginRendering();
  char BeginRenderingIfNeeded();
  void EndRendering();
  char IsRenderingOn() const { return eng_gl_3d_setup ? rendering : 0; }
  void SwapBuffers();

  // ---- Projection and perspective ----
  void SetProjectionMatrixToMatrix(const EngMatrix* m);
  void SetProjectionMatrixToCurrent();
  void GetProjectionMatrix(EngMatrix* out) const;
  EngMatrix* GetProjectionMatrix() { return &projection_matrix; }
  void GetViewMatrix(EngMatrix* out) const;
  void GetPerspectiveMatrix(EngMatrix* out) const;
  void SetPerspectiveFOV(float degrees, char update);
  float GetPerspectiveFOV() const { return perspective_fov; }
  void SetPerspectiveAspect(float aspect, char update);
  float GetPerspectiveAspect() const { return perspective_aspect; }
  void SetPerspectiveNearAndFarPlanes(float near_plane_in, float far_plane_in, char update);
  void GetPerspectiveNearAndFarPlanes(float* near_out, float* far_out) const;
  void UpdatePerspectiveMatrix();
  void SetProjectionMatrixFromPerspectiveAndViewMatrices();
  void SetProjectionMatrixFor2D();

  // ---- Look-at views ----
  void SetupLookAtView(const Vector3d* eye, const Vector3d* target);
  void SetupLookAtViewInvUp(const Vector3d* eye, const Vector3d* target);
  void SetupLookAtViewAxisUp(const Vector3d* eye, const Vector3d* target, const Vector3d* up);
  void SetupLookAtViewAxisUpLH(const Vector3d* eye, const Vector3d* target, const Vector3d* up);
  void SetupLookAtViewForOrientation(const Vector3d* eye, const Vector3d* target);

  // ---- Model-view stack and setters ----
  void PushAllMatrices() {}
  void PopAllMatrices() {}
  void PushPopMatricesAndLighting(char, char) {}
  void PushTransformMatrix();
  void PopTransformMatrix();
  int GetPushDepth() const { return push_depth; }
  void SetTransformMatrixIdentity();
  void SetTransformMatrixIdentityWithOrientation();
  void SetTransformMatrixPos(float x, float y, float z);
  void SetTransformMatrixPos(const Vector3d* pos);
  void SetTransformMatrixRot(float x, float y, float z);
  void SetTransformMatrixRot(const Vector3d* rot);
  void SetTransformMatrixRotDeg(float x, float y, float z);
  void SetTransformMatrixPosRot(float x, float y, float z, float rx, float ry, float rz);
  void SetTransformMatrixPosRot(const Vector3d* pos, const Vector3d* rot);
  void SetTransformMatrixPosRotDeg(const Vector3d* pos, const Vector3d* rot);
  void SetTransformMatrixPosRotZyx(const Vector3d* pos, const Vector3d* rot);
  void SetTransformMatrixPosRotZyxDeg(const Vector3d* pos, const Vector3d* rot);
  void SetTransformMatrixPosRotZDeg(float x, float y, float z, float rz);
  void SetTransformMatrixPosScale(float x, float y, float z, float sx, float sy, float sz);
  void SetTransformMatrixPosRotScale(float x, float y, float z, float rx, float ry, float rz, float sx, float sy,
                                     float sz);
  void SetTransformMatrixPosRotScale(const Vector3d* pos, const Vector3d* rot, const Vector3d* scale);
  void SetTransformMatrixPosRotScaleDeg(const Vector3d* pos, const Vector3d* rot, const Vector3d* scale);
  void SetTransformMatrixPosScaleRot(float x, float y, float z, float sx, float sy, float sz, float rx, float ry,
                                     float rz);
  void SetTransformMatrixXScaleZRotPos(float xscale, float zrot, float x, float y, float z);
  void SetTransformMatrix(const EngMatrix* m);
  void GetTransformMatrix(EngMatrix* out) const;
  void MultTransformMatrixResetToIdentity(char);
  void MultTransformMatrixPos(float x, float y, float z, char);
  void MultTransformMatrixRot(float x, float y, float z, char);
  void MultTransformMatrixRotX(float a, char);
  void MultTransformMatrixRotY(float a, char);
  void MultTransformMatrixRotZ(float a, char);
  void MultTransformMatrixScale(float x, float y, float z, char);

  // ---- Scissor crop ----
  void CropToAreaRatioed(float x, float y, float w, float h);
  void CropToAreaRatioed(const Dimension* area);
  void CropToAreaInViewportRatioed(float x, float y, float w, float h);
  void CropToAreaInViewportRatioed(const Dimension* area);
  void CropToArea(int x, int y, int w, int h);
  void CropToArea(const Dimension* area);
  char IsCropOn() const { return crop_on; }
  void TurnOffCrop();

  // ---- Platform half (context, pixel format, presenting) ----
  void SetupInitVars();
  char SetupCreate(char windowed, int width, int height, int bitdepth, int frequency);
  void SetupDestroy();
  void* GetPixelFormat(bool full_screen, GLint colour_bits, GLint alpha_bits, GLint depth_bits, GLint stencil_bits,
                       GLint accum_bits, GLint samples, bool double_buffer);
  char NSOpenGLSetupContext_LINUX();
  void NSOpenGLSetupView_LINUX();
  void NSOpenGLSwapBuffers_LINUX();
  void NSOpenGLDeleteContext_LINUX();
  char UseCurrentContext();
  float NSOpenGLFadeFullLoopCalcFrameRate_LINUX();
  // Full screen with a frame smaller or larger than the display: drawing goes
  // to an off-screen frame of the window's size, which presenting scales to
  // the display. Copies the frame to the window's back buffer (without
  // swapping); nothing when no such frame is in use.
  void PresentScaledFrame_LINUX();
  char IsFrameScaled_LINUX() const { return scaled_fbo != 0; }

  // The fields read by the texture loader.
  int max_texture_size;
  int max_texture_size_for_loading;
  char power_of_two_textures;

 private:
  void LoadProjection();
  void SetupScaledFrame_LINUX();
  void DeleteScaledFrame_LINUX();

  EngDevice* owner;
  char separate_specular;
  float gl_version;
  void* pixel_format;
  void* context;
  EngGLPixelFormat_LINUX pixel_format_store;
  _EngDeviceViewport full_viewport;
  _EngDeviceViewport current_viewport;
  char crop_on;
  float clear_colour[3];
  char lighting_off_for_2d;
  char depth_off_for_2d;
  char full_viewport_current;
  float perspective_fov;
  float perspective_aspect;
  float near_plane;
  float far_plane;
  char use_depth_buffer;
  char two_d_prepared;
  char lighting_on;
  char depth_test_on;
  char counter_clockwise_front;
  char two_sided_polygons;
  char rendering;
  int push_depth;
  int blend_src;
  int blend_dest;
  char blending_on;
  char luminance_only_textures;
  EngMatrix perspective_matrix;
  EngMatrix view_matrix;
  EngMatrix projection_matrix;
  EngMatrix saved_projection_matrix;
  // The off-screen frame of a scaled full screen.
  GLuint scaled_fbo;
  GLuint scaled_colour;
  GLuint scaled_depth;
  GLuint resolve_fbo;
  GLuint resolve_colour;
  int scaled_samples;
};

// The OpenGL error check: fetches one error and logs it, at most 100
// messages in a run; 1 when there was none.
char EngUtilsGL_ErrorCheck(const char* function, const char* where, char only_when_ready);
// Test support: the message budget back to 100.
void EngUtilsGL_ResetErrorBudgetForTests();

// Free helpers of the OpenGL back end. Pushes the projection and the
// model-view matrices and sets both to the identity, model-view mode left
// current; EngDeviceGL_PopMatrices pops them again (the current matrix, then
// the projection) and leaves model-view mode current.
void EngDeviceGL_SetMatricesToIdentitiyAndPushThem();
void EngDeviceGL_PopMatrices();
// Clears the colour buffer to the clear colour.
void EngDeviceGL_ClearScreenBuffer();

// Installs the device's operations in the engine core's hooks.
void EngDeviceGLInstallHooks();

#endif
