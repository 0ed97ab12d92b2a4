// The graphics device facade: forwards to the OpenGL device (the facade
// rule), and the device-neutral helpers on viewport records.
#include "EngDevice.h"

#include "EngDebug.h"
#include "EngDeviceGL.h"
#include "EngDeviceHooks.h"
#include "EngMain.h"
#include "EngMath.h"
#include "EngOrientation.h"
#include "EngWhichDevice.h"
#include "EngWindow.h"

// The facade rule: OpenGL is the device type and an OpenGL device exists.
static inline bool EngDeviceUsesGL() { return eng_main_device_type == ENG_DEVICE_TYPE_GL && eng_main_device_gl; }

// ---- Viewport records ------------------------------------------------------

void EngDeviceResetViewportStruct(_EngDeviceViewport* viewport) {
  // A reset record is not an empty one: it becomes a 99 by 99 area at the origin with the full
  // depth range 0 to 1, so testing for zero width or height does not detect a reset record. Null
  // is ignored by the function called here.
  EngDeviceSetViewportStructToSize(viewport, 0, 0, 99, 99);
}

// Fills the whole record, including the depth range, which goes back to 0 to 1 on every call. A
// caller that wants another depth range has to write it after this call, not before. A null record
// is ignored, and the sizes are stored as given, with no check for negative or zero values.
void EngDeviceSetViewportStructToSize(_EngDeviceViewport* viewport, int x, int y, int w, int h) {
  if (!viewport) return;
  viewport->x = x;
  viewport->y = y;
  viewport->width = w;
  viewport->height = h;
  viewport->min_depth = 0.0f;
  viewport->max_depth = 1.0f;
}

// Scales x and width by the window's x ratio, y and height by its y ratio, then stores the result
// through EngDeviceSetViewportStructToSize. With ratios 1.5 and 2.0, the area (10, 20, 100, 50)
// becomes (15, 40, 150, 100). Each of the four values is rounded on its own, so with fractional
// results the scaled x plus the scaled width can differ by a pixel from the scaled right edge, and
// neighbouring areas need not meet exactly.
void EngDeviceSetViewportStructToSizeRatioed(_EngDeviceViewport* viewport, int x, int y, int w, int h) {
  EngDeviceSetViewportStructToSize(viewport, EngMathRound(static_cast<float>(x) * eng_main_window_x_ratio),
                                   EngMathRound(static_cast<float>(y) * eng_main_window_y_ratio),
                                   EngMathRound(static_cast<float>(w) * eng_main_window_x_ratio),
                                   EngMathRound(static_cast<float>(h) * eng_main_window_y_ratio));
}

// ---- Life ------------------------------------------------------------------

EngDevice::EngDevice(EngWindow* window_in) : created(0), window(window_in) { eng_main_device_gl = nullptr; }

// Repeats no work if Destroy has already been called: by then the global GL pointer is null, so
// the delete is skipped.
EngDevice::~EngDevice() { Destroy(); }

// Returns 1 only when the GL device has been created and this object has become eng_main_device.
// The device type must be set to OpenGL beforehand, since this method reads it but does not choose
// it.
char EngDevice::Create(char windowed, int width, int height, int bitdepth, int frequency) {
  // Cleared before anything can fail, so after an unsuccessful call eng_main_device is null and
  // does not still point to an earlier device.
  eng_main_device = nullptr;
  if (eng_main_device_type != ENG_DEVICE_TYPE_GL) return 0;
  // An existing GL object is reused, so calling Create again after a failure, or with another
  // size, does not allocate a second one.
  if (!eng_main_device_gl) eng_main_device_gl = new EngDeviceGL(this);
  // On failure the GL object stays allocated in the global. A later Create picks it up, and
  // Destroy frees it. Until then the forwarding methods still reach it, because they test for the
  // object and not for `created`.
  if (!eng_main_device_gl->Create(windowed, width, height, bitdepth, frequency)) return 0;
  created = 1;
  eng_main_device = this;
  return 1;
}

// Tears down the GL device and withdraws this object as the main device. It can be called without
// a successful Create and more than once, as each step copes with state that is already cleared.
void EngDevice::Destroy() {
  if (eng_main_device_gl) {
    EngDeviceGL* gl = eng_main_device_gl;
    // The global is cleared before the delete, so if the GL destructor leads back into this
    // facade, the guards find no device and the call does nothing instead of reaching a
    // half-destroyed object.
    eng_main_device_gl = nullptr;
    delete gl;
  }
  created = 0;
  // The comparison matters when another EngDevice is the main one: destroying this object must not
  // withdraw that one.
  if (eng_main_device == this) eng_main_device = nullptr;
}

// Reaches the same GL call as SetFullViewportSize, but asks only that the GL object exists, not
// that the device type is OpenGL. A resize that arrives before Create or after Destroy is ignored.
void EngDevice::WindowResized() {
  if (eng_main_device_gl) eng_main_device_gl->SetFullViewportSize();
}

// Returns 0 both when there is no usable GL device and when the device itself reports that it is
// not ready; callers cannot tell the two apart.
char EngDevice::IsReady() { return EngDeviceUsesGL() ? eng_main_device_gl->IsReady() : 0; }

void EngDevice::MiscInitVars() {
  if (eng_main_device_gl) eng_main_device_gl->MiscInitVars();
}

void EngDevice::MiscResetVariables() {
  if (eng_main_device_gl) eng_main_device_gl->MiscResetVariables();
}

// 0 stands for no GL device, so check the result before dividing by it to get a frame time.
int EngDevice::GetFullScreenRefreshRate() {
  return EngDeviceUsesGL() ? eng_main_device_gl->GetFullScreenRefreshRate() : 0;
}

// Runs in the opposite direction to the forwarding methods: the call goes up to the owning window,
// which is asked to drop its graphics device. Neither the GL global nor `created` is changed here
// directly. A null window is allowed and leaves only the log line.
void EngDevice::WindowDestroyed_GL() {
  DebugInfo("1");
  if (window) window->DestroyGraphicsDevice();
}

// Needs only an existing GL object, whatever the device type says; 0 is returned when there is
// none.
char EngDevice::UseCurrentContext_GL() { return eng_main_device_gl ? eng_main_device_gl->UseCurrentContext() : 0; }

void EngDevice::SetMaxTextureSizeForLoadingImages_GL(int size) {
  if (EngDeviceUsesGL()) eng_main_device_gl->SetMaxTextureSizeForLoadingImages(size);
}

void EngDevice::SupportLuminanceOnlyTextures_GL(char on) {
  if (EngDeviceUsesGL()) eng_main_device_gl->SupportLuminanceOnlyTextures(on);
}

// The guard is looser than in the matching setter: this query needs only the GL object, while
// SupportLuminanceOnlyTextures_GL also requires the device type to be OpenGL.
char EngDevice::AreLuminanceOnlyTexturesSupported_GL() {
  return eng_main_device_gl ? eng_main_device_gl->AreLuminanceOnlyTexturesSupported() : 0;
}

char EngDevice::SetCurrentColourWhite_GL(char check) {
  return EngDeviceUsesGL() ? eng_main_device_gl->SetCurrentColourWhite(check) : 0;
}

char EngDevice::DrawSpecularHighlightsOnTopOfTexture_GL(char on) {
  return eng_main_device_gl ? eng_main_device_gl->DrawSpecularHighlightsOnTopOfTexture(on) : 0;
}

char EngDevice::IsViewportFullScreen() { return eng_main_device_gl ? eng_main_device_gl->IsViewportFullScreen() : 0; }

// Treats `aspect` as relative to a base shape of 1.28 and, on desktop, stretches it to the real
// window. At 1920 by 1080 the window ratio is about 1.778, so an aspect of 1.28 gives 1.778 and
// 2.56 gives about 3.556. Elsewhere the aspect is passed on unchanged.
void EngDevice::SetPerspectiveAspectRelative(float aspect, char update) {
  float value = aspect;
  if (IS_DESKTOP()) {
    // A height of zero would make the division meaningless, so the ratio becomes 1.0, which the
    // next step then raises to 1.28.
    float w = eng_main_window_height != 0
                  ? static_cast<float>(eng_main_window_width) / static_cast<float>(eng_main_window_height)
                  : 1.0f;
    // Windows narrower than 1.28 count as 1.28, and the two factors then cancel out: a 1000 by
    // 1000 window leaves `aspect` as it was, apart from float rounding.
    value = (w > 1.28f ? w : 1.28f) * (aspect / 1.28f);
  }
  // Goes through this class's own setter, so the check for a GL device is made there and the value
  // is dropped if there is none.
  SetPerspectiveAspect(value, update);
}

// Turns the picture about the z axis in radians: no turn for portrait, a half turn for upside
// down, three quarters (4.712389) for landscape left and one quarter (1.5707964) for landscape
// right. The two landscape cases are therefore half a turn apart. The matrix calls are this
// class's own, so without a GL device nothing happens.
void EngDevice::SetTransformMatrixForOrientation(EngOrientation orientation) {
  switch (orientation) {
    case ENG_ORIENTATION_PORTRAIT:
      SetTransformMatrixIdentity();
      break;
    case ENG_ORIENTATION_PORTRAIT_UPSIDE_DOWN:
      SetTransformMatrixRot(0, 0, 3.1415927f);
      break;
    case ENG_ORIENTATION_LANDSCAPE_LEFT:
      SetTransformMatrixRot(0, 0, 4.712389f);
      break;
    case ENG_ORIENTATION_LANDSCAPE_RIGHT:
      SetTransformMatrixRot(0, 0, 1.5707964f);
      break;
    // An orientation outside the four cases leaves the transform matrix as it was; it is not reset
    // to identity, so an earlier matrix stays in force.
    default:
      break;
  }
}

// Reads the global orientation at the moment of the call. A later change of orientation has no
// effect on the matrix until this is called again.
void EngDevice::SetTransformMatrixForOrientation() { SetTransformMatrixForOrientation(eng_main_orientation_alt); }

// ---- Forwarded operations ------------------------------------------------------

void EngDevice::SetFullViewportSize() {
  // The guard is evaluated on each call because both the device type and the GL pointer are
  // globals that can change between calls. A setter called before Create or after Destroy is
  // dropped, not stored for later, so state has to be set again once a device exists.
  if (EngDeviceUsesGL()) eng_main_device_gl->SetFullViewportSize();
}

void EngDevice::SetViewportFullScreen() {
  if (EngDeviceUsesGL()) eng_main_device_gl->SetViewportFullScreen();
}

void EngDevice::SetViewportToSize(int x, int y, int width, int height) {
  if (EngDeviceUsesGL()) eng_main_device_gl->SetViewportToSize(x, y, width, height);
}

// The pointer is handed on without a null check at this level. The same holds for the other area,
// vector, matrix and viewport pointers forwarded below.
void EngDevice::SetViewportToSize(const Dimension* area) {
  if (EngDeviceUsesGL()) eng_main_device_gl->SetViewportToSize(area);
}

// The values are passed on unscaled. Do not apply the window ratios before calling, or they could
// be applied twice.
void EngDevice::SetViewportToSizeRatioed(int x, int y, int width, int height) {
  if (EngDeviceUsesGL()) eng_main_device_gl->SetViewportToSizeRatioed(x, y, width, height);
}

void EngDevice::SetViewportToSizeRatioed(const Dimension* area) {
  if (EngDeviceUsesGL()) eng_main_device_gl->SetViewportToSizeRatioed(area);
}

// Because this overload and the Dimension one both take a pointer, a bare nullptr argument is
// ambiguous and does not compile without a cast.
void EngDevice::SetViewportToSizeRatioed(const IDimension* area) {
  if (EngDeviceUsesGL()) eng_main_device_gl->SetViewportToSizeRatioed(area);
}

// Ends in the same GL call as SetViewportToSizeRatioed, so the current orientation plays no part
// in the choice made here. The two other viewport setters with orientation in their names work the
// same way.
void EngDevice::SetViewportToSizeWithOrientationRatioed(int x, int y, int width, int height) {
  if (EngDeviceUsesGL()) eng_main_device_gl->SetViewportToSizeRatioed(x, y, width, height);
}

void EngDevice::SetViewportToSizeWithOrientationRatioed(const Dimension* area) {
  if (EngDeviceUsesGL()) eng_main_device_gl->SetViewportToSizeRatioed(area);
}

void EngDevice::SetViewportToViewportStruct(const _EngDeviceViewport* viewport) {
  if (EngDeviceUsesGL()) eng_main_device_gl->SetViewportToViewportStruct(viewport);
}

void EngDevice::SetViewportToViewportStructRatioed(const _EngDeviceViewport* viewport) {
  if (EngDeviceUsesGL()) eng_main_device_gl->SetViewportToViewportStructRatioed(viewport);
}

void EngDevice::SetViewportToViewportStructWithOrientationRatioed(const _EngDeviceViewport* viewport) {
  if (EngDeviceUsesGL()) eng_main_device_gl->SetViewportToViewportStructRatioed(viewport);
}

// Null means that no GL device is in use, so check the pointer before reading through it. The same
// applies to the pointer form of GetCurrentViewport.
const _EngDeviceViewport* EngDevice::GetFullScreenViewport() {
  return EngDeviceUsesGL() ? eng_main_device_gl->GetFullScreenViewport() : nullptr;
}

const _EngDeviceViewport* EngDevice::GetCurrentViewport() {
  return EngDeviceUsesGL() ? eng_main_device_gl->GetCurrentViewport() : nullptr;
}

// Without a GL device `out` is not written at all. Initialise the record first, or use the pointer
// form, whose null result reveals the case.
void EngDevice::GetCurrentViewport(_EngDeviceViewport* out) {
  if (EngDeviceUsesGL()) eng_main_device_gl->GetCurrentViewport(out);
}

void EngDevice::SetClearColour(float r, float g, float b) {
  if (EngDeviceUsesGL()) eng_main_device_gl->SetClearColour(r, g, b);
}

void EngDevice::SetClearColour(const ColourRGB* colour) {
  if (EngDeviceUsesGL()) eng_main_device_gl->SetClearColour(colour);
}

void EngDevice::GetClearColour(ColourRGB* colour) {
  if (EngDeviceUsesGL()) eng_main_device_gl->GetClearColour(colour);
}

// The three outputs keep their old values when there is no GL device, and nothing is returned to
// signal it.
void EngDevice::GetClearColour(float* r, float* g, float* b) {
  if (EngDeviceUsesGL()) eng_main_device_gl->GetClearColour(r, g, b);
}

void EngDevice::ClearScreen() {
  if (EngDeviceUsesGL()) eng_main_device_gl->ClearScreen();
}

void EngDevice::ClearScreenAndDepthBuffers() {
  if (EngDeviceUsesGL()) eng_main_device_gl->ClearScreenAndDepthBuffers();
}

void EngDevice::ClearScreenBuffer() {
  if (EngDeviceUsesGL()) eng_main_device_gl->ClearScreenBuffer();
}

void EngDevice::ClearDepthBuffer() {
  if (EngDeviceUsesGL()) eng_main_device_gl->ClearDepthBuffer();
}

void EngDevice::ForceClearDepthBuffer() {
  if (EngDeviceUsesGL()) eng_main_device_gl->ForceClearDepthBuffer();
}

// 0 can mean that lighting is off or that there is no GL device. The other yes-or-no queries below
// share this double meaning.
char EngDevice::IsLightingOn() {
  return EngDeviceUsesGL() ? eng_main_device_gl->IsLightingOn() : 0;
}

void EngDevice::TurnOnLighting() {
  if (EngDeviceUsesGL()) eng_main_device_gl->TurnOnLighting();
}

void EngDevice::TurnOffLighting() {
  if (EngDeviceUsesGL()) eng_main_device_gl->TurnOffLighting();
}

// The result is the GL device's own answer, or 0 when there is none, so a caller that undoes the
// change only on a nonzero result has nothing to undo in that case.
char EngDevice::TurnOnLightingIfNeeded() {
  return EngDeviceUsesGL() ? eng_main_device_gl->TurnOnLightingIfNeeded() : 0;
}

char EngDevice::TurnOffLightingIfNeeded() {
  return EngDeviceUsesGL() ? eng_main_device_gl->TurnOffLightingIfNeeded() : 0;
}

void EngDevice::UseDepthBuffer(char on) {
  if (EngDeviceUsesGL()) eng_main_device_gl->UseDepthBuffer(on);
}

char EngDevice::IsDepthBufferOn() {
  return EngDeviceUsesGL() ? eng_main_device_gl->IsDepthBufferOn() : 0;
}

void EngDevice::TurnOnDepthBuffer() {
  if (EngDeviceUsesGL()) eng_main_device_gl->TurnOnDepthBuffer();
}

void EngDevice::TurnOffDepthBuffer() {
  if (EngDeviceUsesGL()) eng_main_device_gl->TurnOffDepthBuffer();
}

char EngDevice::TurnOffDepthBufferIfNeeded() {
  return EngDeviceUsesGL() ? eng_main_device_gl->TurnOffDepthBufferIfNeeded() : 0;
}

void EngDevice::ShowTwoSidedPolygons(char on) {
  if (EngDeviceUsesGL()) eng_main_device_gl->ShowTwoSidedPolygons(on);
}

char EngDevice::ShowTwoSidedPolygonsIfNeeded(char on) {
  return EngDeviceUsesGL() ? eng_main_device_gl->ShowTwoSidedPolygonsIfNeeded(on) : 0;
}

char EngDevice::AreTwoSidedPolygonsOn() {
  return EngDeviceUsesGL() ? eng_main_device_gl->AreTwoSidedPolygonsOn() : 0;
}

void EngDevice::SetPolygonDrawOrder(char counter_clockwise) {
  if (EngDeviceUsesGL()) eng_main_device_gl->SetPolygonDrawOrder(counter_clockwise);
}

void EngDevice::EnableBlendingType(int type) {
  if (EngDeviceUsesGL()) eng_main_device_gl->EnableBlendingType(type);
}

void EngDevice::EnableSpecificBlending(int src, int dest) {
  if (EngDeviceUsesGL()) eng_main_device_gl->EnableSpecificBlending(src, dest);
}

void EngDevice::DisableBlending() {
  if (EngDeviceUsesGL()) eng_main_device_gl->DisableBlending();
}

char EngDevice::IsBlendingEnabled() {
  return EngDeviceUsesGL() ? eng_main_device_gl->IsBlendingEnabled() : 0;
}

// On a 0 that comes from a missing GL device, none of the three outputs has been written, so test
// the result before passing them on to SetBlendingState.
char EngDevice::GetBlendingState(char* on, int* src, int* dest) {
  return EngDeviceUsesGL() ? eng_main_device_gl->GetBlendingState(on, src, dest) : 0;
}

void EngDevice::SetBlendingState(char on, int src, int dest) {
  if (EngDeviceUsesGL()) eng_main_device_gl->SetBlendingState(on, src, dest);
}

// One method serves both directions, with `save` choosing which. Without a GL device nothing is
// saved or restored and 0 is returned.
char EngDevice::SaveOrRestoreBlendingState(char save) {
  return EngDeviceUsesGL() ? eng_main_device_gl->SaveOrRestoreBlendingState(save) : 0;
}

char EngDevice::SaveOrRestoreBlendingLightingAnd2DStates(char save) {
  return EngDeviceUsesGL() ? eng_main_device_gl->SaveOrRestoreBlendingLightingAnd2DStates(save) : 0;
}

// Takes the same three values as SetBlendingState but reaches a different GL method, so the two
// should not be swapped for one another.
void EngDevice::OverwriteBlendingFlags(char on, int src, int dest) {
  if (EngDeviceUsesGL()) eng_main_device_gl->OverwriteBlendingFlags(on, src, dest);
}

void EngDevice::PrepareFor2D(char lighting_off) {
  if (EngDeviceUsesGL()) eng_main_device_gl->PrepareFor2D(lighting_off);
}

// Unlike the viewport setters with orientation in their names, this has a GL method of its own,
// separate from the one behind PrepareFor2D.
void EngDevice::PrepareFor2DWithOrientation(char lighting_off) {
  if (EngDeviceUsesGL()) eng_main_device_gl->PrepareFor2DWithOrientation(lighting_off);
}

void EngDevice::RestoreAfter2D() {
  if (EngDeviceUsesGL()) eng_main_device_gl->RestoreAfter2D();
}

char EngDevice::PrepareFor2DIfNeeded(char lighting_off) {
  return EngDeviceUsesGL() ? eng_main_device_gl->PrepareFor2DIfNeeded(lighting_off) : 0;
}

char EngDevice::PrepareFor2DWithOrientationIfNeeded(char lighting_off) {
  return EngDeviceUsesGL() ? eng_main_device_gl->PrepareFor2DWithOrientationIfNeeded(lighting_off) : 0;
}

char EngDevice::RestoreAfter2DIfNeeded() {
  return EngDeviceUsesGL() ? eng_main_device_gl->RestoreAfter2DIfNeeded() : 0;
}

char EngDevice::Is2dPrepared() {
  return EngDeviceUsesGL() ? eng_main_device_gl->Is2dPrepared() : 0;
}

// A missing GL device gives 0 here, while EndRendering simply does nothing in that case.
char EngDevice::BeginRendering() {
  return EngDeviceUsesGL() ? eng_main_device_gl->BeginRendering() : 0;
}

char EngDevice::BeginRenderingIfNeeded() {
  return EngDeviceUsesGL() ? eng_main_device_gl->BeginRenderingIfNeeded() : 0;
}

void EngDevice::EndRendering() {
  if (EngDeviceUsesGL()) eng_main_device_gl->EndRendering();
}

char EngDevice::IsRenderingOn() {
  return EngDeviceUsesGL() ? eng_main_device_gl->IsRenderingOn() : 0;
}

void EngDevice::SwapBuffers() {
  if (EngDeviceUsesGL()) eng_main_device_gl->SwapBuffers();
}

void EngDevice::SetProjectionMatrixToMatrix(const EngMatrix* m) {
  if (EngDeviceUsesGL()) eng_main_device_gl->SetProjectionMatrixToMatrix(m);
}

void EngDevice::SetProjectionMatrixToCurrent() {
  if (EngDeviceUsesGL()) eng_main_device_gl->SetProjectionMatrixToCurrent();
}

void EngDevice::GetProjectionMatrix(EngMatrix* out) {
  if (EngDeviceUsesGL()) eng_main_device_gl->GetProjectionMatrix(out);
}

// Returns null without a GL device, whereas the form with an output parameter leaves its matrix
// unwritten. The pointer is not const, so a caller can change the matrix it refers to.
EngMatrix* EngDevice::GetProjectionMatrix() {
  return EngDeviceUsesGL() ? eng_main_device_gl->GetProjectionMatrix() : nullptr;
}

void EngDevice::GetViewMatrix(EngMatrix* out) {
  if (EngDeviceUsesGL()) eng_main_device_gl->GetViewMatrix(out);
}

void EngDevice::SetPerspectiveFOV(float degrees, char update) {
  if (EngDeviceUsesGL()) eng_main_device_gl->SetPerspectiveFOV(degrees, update);
}

// 0.0 marks the absence of a GL device and is not a usable angle, so do not save it and feed it
// back to SetPerspectiveFOV later.
float EngDevice::GetPerspectiveFOV() {
  return EngDeviceUsesGL() ? eng_main_device_gl->GetPerspectiveFOV() : 0.0f;
}

void EngDevice::SetPerspectiveAspect(float aspect, char update) {
  if (EngDeviceUsesGL()) eng_main_device_gl->SetPerspectiveAspect(aspect, update);
}

// Returns 0.0 without a GL device, so check it before using it as a divisor.
float EngDevice::GetPerspectiveAspect() {
  return EngDeviceUsesGL() ? eng_main_device_gl->GetPerspectiveAspect() : 0.0f;
}

void EngDevice::SetPerspectiveNearAndFarPlanes(float near_plane, float far_plane, char update) {
  if (EngDeviceUsesGL()) eng_main_device_gl->SetPerspectiveNearAndFarPlanes(near_plane, far_plane, update);
}

void EngDevice::GetPerspectiveNearAndFarPlanes(float* near_out, float* far_out) {
  if (EngDeviceUsesGL()) eng_main_device_gl->GetPerspectiveNearAndFarPlanes(near_out, far_out);
}

void EngDevice::UpdatePerspectiveMatrix() {
  if (EngDeviceUsesGL()) eng_main_device_gl->UpdatePerspectiveMatrix();
}

void EngDevice::SetProjectionMatrixFor2D() {
  if (EngDeviceUsesGL()) eng_main_device_gl->SetProjectionMatrixFor2D();
}

void EngDevice::SetupLookAtView(const Vector3d* eye, const Vector3d* target) {
  if (EngDeviceUsesGL()) eng_main_device_gl->SetupLookAtView(eye, target);
}

void EngDevice::SetupLookAtViewInvUp(const Vector3d* eye, const Vector3d* target) {
  if (EngDeviceUsesGL()) eng_main_device_gl->SetupLookAtViewInvUp(eye, target);
}

void EngDevice::SetupLookAtViewAxisUp(const Vector3d* eye, const Vector3d* target, const Vector3d* up) {
  if (EngDeviceUsesGL()) eng_main_device_gl->SetupLookAtViewAxisUp(eye, target, up);
}

// Takes the same arguments in the same order as SetupLookAtViewAxisUp, so the compiler cannot
// notice if one is called in place of the other.
void EngDevice::SetupLookAtViewAxisUpLH(const Vector3d* eye, const Vector3d* target, const Vector3d* up) {
  if (EngDeviceUsesGL()) eng_main_device_gl->SetupLookAtViewAxisUpLH(eye, target, up);
}

void EngDevice::SetupLookAtViewForOrientation(const Vector3d* eye, const Vector3d* target) {
  if (EngDeviceUsesGL()) eng_main_device_gl->SetupLookAtViewForOrientation(eye, target);
}

// Push and pop are both dropped while there is no GL device, which keeps pairs balanced only if
// the device neither appears nor goes away between them. A device created after the push would
// receive a pop without its push.
void EngDevice::PushAllMatrices() {
  if (EngDeviceUsesGL()) eng_main_device_gl->PushAllMatrices();
}

void EngDevice::PopAllMatrices() {
  if (EngDeviceUsesGL()) eng_main_device_gl->PopAllMatrices();
}

void EngDevice::PushTransformMatrix() {
  if (EngDeviceUsesGL()) eng_main_device_gl->PushTransformMatrix();
}

void EngDevice::PopTransformMatrix() {
  if (EngDeviceUsesGL()) eng_main_device_gl->PopTransformMatrix();
}

void EngDevice::SetTransformMatrixIdentity() {
  if (EngDeviceUsesGL()) eng_main_device_gl->SetTransformMatrixIdentity();
}

void EngDevice::SetTransformMatrixIdentityWithOrientation() {
  if (EngDeviceUsesGL()) eng_main_device_gl->SetTransformMatrixIdentityWithOrientation();
}

void EngDevice::SetTransformMatrixPos(float x, float y, float z) {
  if (EngDeviceUsesGL()) eng_main_device_gl->SetTransformMatrixPos(x, y, z);
}

void EngDevice::SetTransformMatrixPos(const Vector3d* pos) {
  if (EngDeviceUsesGL()) eng_main_device_gl->SetTransformMatrixPos(pos);
}

// The angles are in radians, as the values passed by SetTransformMatrixForOrientation show: a half
// turn about z is 3.1415927 here, and would be 180 in the Deg form.
void EngDevice::SetTransformMatrixRot(float x, float y, float z) {
  if (EngDeviceUsesGL()) eng_main_device_gl->SetTransformMatrixRot(x, y, z);
}

void EngDevice::SetTransformMatrixRot(const Vector3d* rot) {
  if (EngDeviceUsesGL()) eng_main_device_gl->SetTransformMatrixRot(rot);
}

void EngDevice::SetTransformMatrixRotDeg(float x, float y, float z) {
  if (EngDeviceUsesGL()) eng_main_device_gl->SetTransformMatrixRotDeg(x, y, z);
}

void EngDevice::SetTransformMatrixPosRot(float x, float y, float z, float rx, float ry, float rz) {
  if (EngDeviceUsesGL()) eng_main_device_gl->SetTransformMatrixPosRot(x, y, z, rx, ry, rz);
}

void EngDevice::SetTransformMatrixPosRot(const Vector3d* pos, const Vector3d* rot) {
  if (EngDeviceUsesGL()) eng_main_device_gl->SetTransformMatrixPosRot(pos, rot);
}

void EngDevice::SetTransformMatrixPosRotDeg(const Vector3d* pos, const Vector3d* rot) {
  if (EngDeviceUsesGL()) eng_main_device_gl->SetTransformMatrixPosRotDeg(pos, rot);
}

void EngDevice::SetTransformMatrixPosRotZyx(const Vector3d* pos, const Vector3d* rot) {
  if (EngDeviceUsesGL()) eng_main_device_gl->SetTransformMatrixPosRotZyx(pos, rot);
}

void EngDevice::SetTransformMatrixPosRotZyxDeg(const Vector3d* pos, const Vector3d* rot) {
  if (EngDeviceUsesGL()) eng_main_device_gl->SetTransformMatrixPosRotZyxDeg(pos, rot);
}

void EngDevice::SetTransformMatrixPosRotZDeg(float x, float y, float z, float rz) {
  if (EngDeviceUsesGL()) eng_main_device_gl->SetTransformMatrixPosRotZDeg(x, y, z, rz);
}

void EngDevice::SetTransformMatrixPosScale(float x, float y, float z, float sx, float sy, float sz) {
  if (EngDeviceUsesGL()) eng_main_device_gl->SetTransformMatrixPosScale(x, y, z, sx, sy, sz);
}

void EngDevice::SetTransformMatrixPosRotScale(float x, float y, float z, float rx, float ry, float rz, float sx, float sy, float sz) {
  if (EngDeviceUsesGL()) eng_main_device_gl->SetTransformMatrixPosRotScale(x, y, z, rx, ry, rz, sx, sy, sz);
}

void EngDevice::SetTransformMatrixPosRotScale(const Vector3d* pos, const Vector3d* rot, const Vector3d* scale) {
  if (EngDeviceUsesGL()) eng_main_device_gl->SetTransformMatrixPosRotScale(pos, rot, scale);
}

void EngDevice::SetTransformMatrixPosRotScaleDeg(const Vector3d* pos, const Vector3d* rot, const Vector3d* scale) {
  if (EngDeviceUsesGL()) eng_main_device_gl->SetTransformMatrixPosRotScaleDeg(pos, rot, scale);
}

// Scale comes before rotation in this parameter list, while SetTransformMatrixPosRotScale takes
// rotation first. All nine are floats, so a mixed-up order compiles without complaint.
void EngDevice::SetTransformMatrixPosScaleRot(float x, float y, float z, float sx, float sy, float sz, float rx, float ry, float rz) {
  if (EngDeviceUsesGL()) eng_main_device_gl->SetTransformMatrixPosScaleRot(x, y, z, sx, sy, sz, rx, ry, rz);
}

// The position comes last here, after the x scale and the z rotation, unlike in the neighbouring
// setters that begin with it.
void EngDevice::SetTransformMatrixXScaleZRotPos(float xscale, float zrot, float x, float y, float z) {
  if (EngDeviceUsesGL()) eng_main_device_gl->SetTransformMatrixXScaleZRotPos(xscale, zrot, x, y, z);
}

void EngDevice::SetTransformMatrix(const EngMatrix* m) {
  if (EngDeviceUsesGL()) eng_main_device_gl->SetTransformMatrix(m);
}

void EngDevice::GetTransformMatrix(EngMatrix* out) {
  if (EngDeviceUsesGL()) eng_main_device_gl->GetTransformMatrix(out);
}

// The facade keeps no matrix of its own. Steps of a Mult sequence issued without a GL device are
// lost, so the whole sequence must be repeated from this reset once a device exists.
void EngDevice::MultTransformMatrixResetToIdentity(char apply) {
  if (EngDeviceUsesGL()) eng_main_device_gl->MultTransformMatrixResetToIdentity(apply);
}

void EngDevice::MultTransformMatrixPos(float x, float y, float z, char apply) {
  if (EngDeviceUsesGL()) eng_main_device_gl->MultTransformMatrixPos(x, y, z, apply);
}

void EngDevice::MultTransformMatrixRot(float x, float y, float z, char apply) {
  if (EngDeviceUsesGL()) eng_main_device_gl->MultTransformMatrixRot(x, y, z, apply);
}

void EngDevice::MultTransformMatrixRotX(float a, char apply) {
  if (EngDeviceUsesGL()) eng_main_device_gl->MultTransformMatrixRotX(a, apply);
}

void EngDevice::MultTransformMatrixRotY(float a, char apply) {
  if (EngDeviceUsesGL()) eng_main_device_gl->MultTransformMatrixRotY(a, apply);
}

void EngDevice::MultTransformMatrixRotZ(float a, char apply) {
  if (EngDeviceUsesGL()) eng_main_device_gl->MultTransformMatrixRotZ(a, apply);
}

void EngDevice::MultTransformMatrixScale(float x, float y, float z, char apply) {
  if (EngDeviceUsesGL()) eng_main_device_gl->MultTransformMatrixScale(x, y, z, apply);
}

void EngDevice::CropToAreaRatioed(float x, float y, float w, float h) {
  if (EngDeviceUsesGL()) eng_main_device_gl->CropToAreaRatioed(x, y, w, h);
}

void EngDevice::CropToAreaRatioed(const Dimension* area) {
  if (EngDeviceUsesGL()) eng_main_device_gl->CropToAreaRatioed(area);
}

void EngDevice::CropToAreaInViewportRatioed(float x, float y, float w, float h) {
  if (EngDeviceUsesGL()) eng_main_device_gl->CropToAreaInViewportRatioed(x, y, w, h);
}

void EngDevice::CropToAreaInViewportRatioed(const Dimension* area) {
  if (EngDeviceUsesGL()) eng_main_device_gl->CropToAreaInViewportRatioed(area);
}

// Takes whole numbers and has its own GL call, apart from the ratioed forms, which take floats.
// Passing floats here would silently cut off their fractions.
void EngDevice::CropToArea(int x, int y, int w, int h) {
  if (EngDeviceUsesGL()) eng_main_device_gl->CropToArea(x, y, w, h);
}

void EngDevice::CropToArea(const Dimension* area) {
  if (EngDeviceUsesGL()) eng_main_device_gl->CropToArea(area);
}

char EngDevice::IsCropOn() {
  return EngDeviceUsesGL() ? eng_main_device_gl->IsCropOn() : 0;
}

// Does nothing without a GL device; IsCropOn likewise reports 0 then.
void EngDevice::TurnOffCrop() {
  if (EngDeviceUsesGL()) eng_main_device_gl->TurnOffCrop();
}
