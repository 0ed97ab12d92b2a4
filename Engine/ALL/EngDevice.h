// The graphics device facade: the one object through which the engine, the
// game and the toolkit reach the screen. Every operation forwards to the
// OpenGL device when the device type is OpenGL and an OpenGL device exists;
// otherwise it does nothing and answers 0.
#ifndef ENG_DEVICE_H
#define ENG_DEVICE_H

#include "EngMath.h"
#include "EngTypes.h"

// Forward declarations are enough because both classes appear here only behind pointers. Code that
// calls into a window or matrix must include its full definition itself.
class EngWindow;
class EngMatrix;

// A viewport in window pixels, y measured downwards from the top.
struct _EngDeviceViewport {
  // OpenGL counts viewport y from the bottom edge, so a value from this struct can't go to it
  // unconverted. In a window 600 high, y 100 with height 200 becomes 600 - 100 - 200 = 300.
  int x;
  int y;
  int width;
  int height;
  // No member has a default value, so a local struct holds indeterminate numbers, depth range
  // included, until something fills it.
  float min_depth;
  float max_depth;
};

void EngDeviceResetViewportStruct(_EngDeviceViewport* viewport);
void EngDeviceSetViewportStructToSize(_EngDeviceViewport* viewport, int x, int y, int w, int h);
void EngDeviceSetViewportStructToSizeRatioed(_EngDeviceViewport* viewport, int x, int y, int w, int h);

// Nothing here is virtual, so behaviour can't be replaced by deriving from this class. The object
// itself holds just a flag and a window pointer.
class EngDevice {
 public:
  explicit EngDevice(EngWindow* window);
  ~EngDevice();
  // A copy would carry its own created flag beside the same window pointer, and the two flags
  // could then disagree after one object was destroyed.
  EngDevice(const EngDevice&) = delete;
  EngDevice& operator=(const EngDevice&) = delete;

  // ---- Life ----
  char Create(char windowed, int width, int height, int bitdepth, int frequency);
  void Destroy();
  // The empty body changes no state, so IsCreated answers the same before and after this call.
  void GoingToBeDestroyed() {}
  // Reads the facade's own flag without asking OpenGL anything.
  char IsCreated() const { return created; }
  EngWindow* GetWindow() const { return window; }
  void WindowResized();
  char IsReady();
  void MiscInitVars();
  void MiscResetVariables();
  int GetFullScreenRefreshRate();
  void WindowDestroyed_GL();
  char UseCurrentContext_GL();
  void SetMaxTextureSizeForLoadingImages_GL(int size);
  void SupportLuminanceOnlyTextures_GL(char on);
  char AreLuminanceOnlyTexturesSupported_GL();
  char SetCurrentColourWhite_GL(char check);
  char DrawSpecularHighlightsOnTopOfTexture_GL(char on);

  // ---- Viewports ----
  void SetFullViewportSize();
  void SetViewportFullScreen();
  void SetViewportToSize(int x, int y, int width, int height);
  void SetViewportToSize(const Dimension* area);
  void SetViewportToSizeRatioed(int x, int y, int width, int height);
  void SetViewportToSizeRatioed(const Dimension* area);
  // With both Dimension and IDimension overloads, a bare nullptr argument is ambiguous and needs a
  // cast.
  void SetViewportToSizeRatioed(const IDimension* area);
  void SetViewportToSizeWithOrientationRatioed(int x, int y, int width, int height);
  void SetViewportToSizeWithOrientationRatioed(const Dimension* area);
  void SetViewportToViewportStruct(const _EngDeviceViewport* viewport);
  void SetViewportToViewportStructRatioed(const _EngDeviceViewport* viewport);
  void SetViewportToViewportStructWithOrientationRatioed(const _EngDeviceViewport* viewport);
  // The answer can be null when there is no OpenGL device, so test it before reading through it.
  const _EngDeviceViewport* GetFullScreenViewport();
  const _EngDeviceViewport* GetCurrentViewport();
  // Fills a struct the caller owns, which suits keeping a viewport to hand back later to
  // SetViewportToViewportStruct.
  void GetCurrentViewport(_EngDeviceViewport* out);
  char IsViewportFullScreen();

  // ---- Clear colour and clearing ----
  void SetClearColour(float r, float g, float b);
  void SetClearColour(const ColourRGB* colour);
  void GetClearColour(ColourRGB* colour);
  // Without an OpenGL device the call does nothing, so give the three floats starting values
  // first.
  void GetClearColour(float* r, float* g, float* b);
  void ClearScreen();
  void ClearScreenAndDepthBuffers();
  void ClearScreenBuffer();
  void ClearDepthBuffer();
  void ForceClearDepthBuffer();

  // ---- Lighting, depth and polygons ----
  char IsLightingOn();
  void TurnOnLighting();
  void TurnOffLighting();
  char TurnOnLightingIfNeeded();
  char TurnOffLightingIfNeeded();
  void UseDepthBuffer(char on);
  char IsDepthBufferOn();
  void TurnOnDepthBuffer();
  void TurnOffDepthBuffer();
  char TurnOffDepthBufferIfNeeded();
  void ShowTwoSidedPolygons(char on);
  char ShowTwoSidedPolygonsIfNeeded(char on);
  char AreTwoSidedPolygonsOn();
  // A transform that mirrors one axis, such as an x scale of -1, reverses the winding seen on
  // screen, so the front-facing order has to be swapped with it.
  void SetPolygonDrawOrder(char counter_clockwise);

  // ---- Blending ----
  void EnableBlendingType(int type);
  void EnableSpecificBlending(int src, int dest);
  void DisableBlending();
  char IsBlendingEnabled();
  // Check the answer before using the outputs: on 0 they may not have been written.
  char GetBlendingState(char* on, int* src, int* dest);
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
  char Is2dPrepared();

  // ---- Frame ----
  char BeginRendering();
  char BeginRenderingIfNeeded();
  void EndRendering();
  char IsRenderingOn();
  void SwapBuffers();

  // ---- Projection and perspective ----
  void SetProjectionMatrixToMatrix(const EngMatrix* m);
  void SetProjectionMatrixToCurrent();
  void GetProjectionMatrix(EngMatrix* out);
  // Test for null before use, since the forwarding answer without an OpenGL device is 0.
  EngMatrix* GetProjectionMatrix();
  void GetViewMatrix(EngMatrix* out);
  void SetPerspectiveFOV(float degrees, char update);
  float GetPerspectiveFOV();
  void SetPerspectiveAspect(float aspect, char update);
  // Guard any division by this value, because it is 0 when there is no OpenGL device.
  float GetPerspectiveAspect();
  void SetPerspectiveAspectRelative(float aspect, char update);
  // The near plane must be above zero for a perspective projection. At 0 every point lands on the
  // same depth, and depth testing can no longer order surfaces.
  void SetPerspectiveNearAndFarPlanes(float near_plane, float far_plane, char update);
  void GetPerspectiveNearAndFarPlanes(float* near_out, float* far_out);
  void UpdatePerspectiveMatrix();
  void SetProjectionMatrixFor2D();

  // ---- Look-at views ----
  void SetupLookAtView(const Vector3d* eye, const Vector3d* target);
  void SetupLookAtViewInvUp(const Vector3d* eye, const Vector3d* target);
  // Eye and target must differ, and up must not be parallel to the line between them, or no
  // sideways axis can be derived. Eye (0,0,5), target (0,0,0) and up (0,0,1) fail this way.
  void SetupLookAtViewAxisUp(const Vector3d* eye, const Vector3d* target, const Vector3d* up);
  void SetupLookAtViewAxisUpLH(const Vector3d* eye, const Vector3d* target, const Vector3d* up);
  void SetupLookAtViewForOrientation(const Vector3d* eye, const Vector3d* target);

  // ---- Model-view stack and setters ----
  void PushAllMatrices();
  void PopAllMatrices();
  // Balance each push with a pop on every path, early returns included, or later drawing inherits
  // the wrong transform.
  void PushTransformMatrix();
  void PopTransformMatrix();
  void SetTransformMatrixIdentity();
  void SetTransformMatrixIdentityWithOrientation();
  void SetTransformMatrixPos(float x, float y, float z);
  void SetTransformMatrixPos(const Vector3d* pos);
  void SetTransformMatrixRot(float x, float y, float z);
  void SetTransformMatrixRot(const Vector3d* rot);
  // The Deg forms take a different angle unit from the plain ones, so numbers can't move between
  // them unconverted.
  void SetTransformMatrixRotDeg(float x, float y, float z);
  void SetTransformMatrixPosRot(float x, float y, float z, float rx, float ry, float rz);
  void SetTransformMatrixPosRot(const Vector3d* pos, const Vector3d* rot);
  void SetTransformMatrixPosRotDeg(const Vector3d* pos, const Vector3d* rot);
  // Rotation order matters. Turning (1,0,0) by 90 degrees about z and then x gives (0,0,1), while
  // x and then z gives (0,1,0).
  void SetTransformMatrixPosRotZyx(const Vector3d* pos, const Vector3d* rot);
  void SetTransformMatrixPosRotZyxDeg(const Vector3d* pos, const Vector3d* rot);
  void SetTransformMatrixPosRotZDeg(float x, float y, float z, float rz);
  void SetTransformMatrixPosScale(float x, float y, float z, float sx, float sy, float sz);
  void SetTransformMatrixPosRotScale(float x, float y, float z, float rx, float ry, float rz, float sx, float sy,
                                     float sz);
  void SetTransformMatrixPosRotScale(const Vector3d* pos, const Vector3d* rot, const Vector3d* scale);
  void SetTransformMatrixPosRotScaleDeg(const Vector3d* pos, const Vector3d* rot, const Vector3d* scale);
  // Scale comes before rotation here, the reverse of SetTransformMatrixPosRotScale. Both take nine
  // floats, so the compiler won't notice swapped groups, and uneven scaling gives a different
  // shape in each order.
  void SetTransformMatrixPosScaleRot(float x, float y, float z, float sx, float sy, float sz, float rx, float ry,
                                     float rz);
  // Position comes last in this parameter list, unlike the other setters.
  void SetTransformMatrixXScaleZRotPos(float xscale, float zrot, float x, float y, float z);
  void SetTransformMatrix(const EngMatrix* m);
  void GetTransformMatrix(EngMatrix* out);
  void MultTransformMatrixResetToIdentity(char apply);
  void MultTransformMatrixPos(float x, float y, float z, char apply);
  void MultTransformMatrixRot(float x, float y, float z, char apply);
  void MultTransformMatrixRotX(float a, char apply);
  void MultTransformMatrixRotY(float a, char apply);
  void MultTransformMatrixRotZ(float a, char apply);
  void MultTransformMatrixScale(float x, float y, float z, char apply);
  void SetTransformMatrixForOrientation(EngOrientation orientation);
  void SetTransformMatrixForOrientation();

  // ---- Scissor crop ----
  void CropToAreaRatioed(float x, float y, float w, float h);
  void CropToAreaRatioed(const Dimension* area);
  void CropToAreaInViewportRatioed(float x, float y, float w, float h);
  void CropToAreaInViewportRatioed(const Dimension* area);
  void CropToArea(int x, int y, int w, int h);
  void CropToArea(const Dimension* area);
  char IsCropOn();
  void TurnOffCrop();

 private:
  // There is no initialiser here, so the constructor has to set this before IsCreated can be
  // trusted to mean anything.
  char created;
  // GetWindow hands out this same raw pointer, so the window must outlive its use through the
  // device.
  EngWindow* window;
};

#endif
