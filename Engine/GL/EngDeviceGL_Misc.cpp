// The OpenGL device's matrices: the projection from a perspective and a
// look-at view, the counted model-view stack, the model-view setters, and
// the scissor crop.
#include "EngDebug.h"
#include "EngDeviceGL.h"
#include "EngMath.h"
#include "EngOrientation.h"
#include "EngWindow.h"

// Radians to the degrees OpenGL takes.
static const float ENG_DEG_PER_RAD = 57.29578f;

// ---- Projection and perspective -----------------------------------------------

void EngDeviceGL::SetProjectionMatrixToMatrix(const EngMatrix* m) {
  // A null matrix is logged and ignored, so the previous projection stays in force.
  if (!m) {
    DebugErrorAlt(ENG_FUNC, "No matrix.");
    return;
  }
  // The matrix is copied, so the caller may change or free its own afterwards, and
  // SetProjectionMatrixToCurrent can load the same values again later.
  projection_matrix = *m;
  LoadProjection();
}

// Loads projection_matrix as it stands; nothing is recomputed from the perspective or the view.
void EngDeviceGL::SetProjectionMatrixToCurrent() { LoadProjection(); }

void EngDeviceGL::GetProjectionMatrix(EngMatrix* out) const {
  if (out) *out = projection_matrix;
}

// Gives the view from the last look-at call. The turn SetupLookAtViewForOrientation adds is not
// part of it, since that goes into the projection alone.
void EngDeviceGL::GetViewMatrix(EngMatrix* out) const {
  if (out) *out = view_matrix;
}

void EngDeviceGL::GetPerspectiveMatrix(EngMatrix* out) const {
  if (out) *out = perspective_matrix;
}

// With update 0 only the field changes, and perspective_matrix keeps its old values until
// UpdatePerspectiveMatrix runs. This lets a caller set field of view, aspect and planes and pay
// for one rebuild, by passing update on the last call.
void EngDeviceGL::SetPerspectiveFOV(float degrees, char update) {
  perspective_fov = degrees;
  if (update) UpdatePerspectiveMatrix();
}

void EngDeviceGL::SetPerspectiveAspect(float aspect, char update) {
  perspective_aspect = aspect;
  if (update) UpdatePerspectiveMatrix();
}

void EngDeviceGL::SetPerspectiveNearAndFarPlanes(float near_plane_in, float far_plane_in, char update) {
  near_plane = near_plane_in;
  far_plane = far_plane_in;
  if (update) UpdatePerspectiveMatrix();
}

void EngDeviceGL::GetPerspectiveNearAndFarPlanes(float* near_out, float* far_out) const {
  if (near_out) *near_out = near_plane;
  if (far_out) *far_out = far_plane;
}

// Rebuilds the perspective from the four stored settings, then joins it with the view again. While
// 2D is prepared this only logs a warning: the 2D projection is still replaced.
void EngDeviceGL::UpdatePerspectiveMatrix() {
  if (two_d_prepared) DebugErrorAlt(ENG_FUNC, "Warning: 2d is prepared.");
  perspective_matrix.SetPerspectiveMatrix(perspective_fov, perspective_aspect, near_plane, far_plane);
  SetProjectionMatrixFromPerspectiveAndViewMatrices();
}

// The camera lives in the projection, not in the model-view matrix. That is why the model-view
// setters below can start from the identity without losing the view. perspective_matrix itself is
// left unmultiplied, so a new view can be joined to it at any time.
void EngDeviceGL::SetProjectionMatrixFromPerspectiveAndViewMatrices() {
  projection_matrix = perspective_matrix;
  projection_matrix.PreMultiplyByMatrix(&view_matrix);
  LoadProjection();
}

// Overwrites only projection_matrix. The perspective and view matrices survive, so
// SetProjectionMatrixFromPerspectiveAndViewMatrices can bring the 3D projection back. With
// two_d_prepared already set it logs a warning and goes on.
void EngDeviceGL::SetProjectionMatrixFor2D() {
  if (two_d_prepared) DebugErrorAlt(ENG_FUNC, "Warning: 2d is prepared.");
  projection_matrix.SetIdentityMatrix();
  projection_matrix.SetOrientationMatrix();
  LoadProjection();
}

// ---- Look-at views ------------------------------------------------------------------

void EngDeviceGL::SetupLookAtView(const Vector3d* eye, const Vector3d* target) {
  // World z is up in this view.
  const Vector3d up = {0.0f, 0.0f, 1.0f};
  SetupLookAtViewAxisUp(eye, target, &up);
}

void EngDeviceGL::SetupLookAtViewInvUp(const Vector3d* eye, const Vector3d* target) {
  // With up reversed the picture is turned by 180 degrees about the line of sight.
  const Vector3d up = {0.0f, 0.0f, -1.0f};
  SetupLookAtViewAxisUp(eye, target, &up);
}

// Uses perspective_matrix as last built, so perspective settings made with update 0 do not show
// here until UpdatePerspectiveMatrix has run.
void EngDeviceGL::SetupLookAtViewAxisUp(const Vector3d* eye, const Vector3d* target, const Vector3d* up) {
  view_matrix.SetLookAtMatrix(eye, target, up);
  SetProjectionMatrixFromPerspectiveAndViewMatrices();
}

void EngDeviceGL::SetupLookAtViewAxisUpLH(const Vector3d* eye, const Vector3d* target, const Vector3d* up) {
  view_matrix.SetLookAtMatrixLH(eye, target, up);
  SetProjectionMatrixFromPerspectiveAndViewMatrices();
}

// Builds a z-up view with the picture turned to suit the screen orientation. The turn is kept only
// in projection_matrix, so a later UpdatePerspectiveMatrix or plain look-at call rebuilds the
// projection without it, and this method has to be called again.
void EngDeviceGL::SetupLookAtViewForOrientation(const Vector3d* eye, const Vector3d* target) {
  int alt = static_cast<int>(eng_main_orientation_alt);
  if (alt == 0) {
    SetupLookAtView(eye, target);
    return;
  }
  // Keeps alt inside the four entries of the angle table below; an unknown value falls back to the
  // unturned view.
  if (alt < 1 || alt > 3) {
    DebugErrorAlt(ENG_FUNC, "Unknown orientation %d", alt);
    SetupLookAtView(eye, target);
    return;
  }
  // Indexed by alt: 1 gives 180, 2 gives 270 and 3 gives 90, the same angles as in
  // SetTransformMatrixIdentityWithOrientation. The two must be changed together.
  const float degrees[4] = {0.0f, 180.0f, 270.0f, 90.0f};
  EngMatrix turn;
  turn.SetRotateZMatrixDeg(degrees[alt]);
  const Vector3d up = {0.0f, 0.0f, 1.0f};
  view_matrix.SetLookAtMatrix(eye, target, &up);
  // The turn stands between perspective and view, so points go through the view first and are then
  // turned about the line of sight. Multiplying in the other order would spin the world about its
  // own z axis instead.
  projection_matrix = perspective_matrix;
  projection_matrix.PreMultiplyByMatrix(&turn);
  projection_matrix.PreMultiplyByMatrix(&view_matrix);
  LoadProjection();
}

// ---- Model-view stack and setters ------------------------------------------------------

void EngDeviceGL::PushTransformMatrix() {
  // Without a usable context neither the OpenGL stack nor the count moves, which keeps the two in
  // step.
  if (!eng_gl_3d_setup) return;
  glPushMatrix();
  push_depth++;
}

void EngDeviceGL::PopTransformMatrix() {
  if (!eng_gl_3d_setup) return;
  // OpenGL's pop is issued even then: 2D mode and text push without
  // counting, so its stack may be deeper than the count.
  glPopMatrix();
  if (push_depth <= 0) {
    // The count is held at 0 after an unmatched pop, so the next push brings it to 1 as usual.
    DebugErrorAlt(ENG_FUNC, "Too many pops");
    push_depth = 0;
  } else {
    push_depth--;
  }
}

// Both matrices to the identity, each pushed first (the projection, then the
// model-view); model-view mode is left current.
void EngDeviceGL_SetMatricesToIdentitiyAndPushThem() {
  // Each matrix mode has its own stack, so the mode is switched before each push. These pushes
  // bypass push_depth, and GetPushDepth does not show them.
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
}

// Undoes the push above: pops the current matrix (the model-view), then the
// projection; model-view mode is left current.
void EngDeviceGL_PopMatrices() {
  // Counts on model-view mode being current on entry. If the mode had been changed since the push,
  // this first pop would take from the wrong stack.
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
}

// OpenGL applies the scissor box to clears too, so while a crop is on only the cropped area is
// cleared.
void EngDeviceGL_ClearScreenBuffer() { glClear(GL_COLOR_BUFFER_BIT); }

// A null position means no move, which lets the pointer setters accept a missing one.
static void EngGLTranslate(const Vector3d* p) {
  if (p) glTranslatef(p->x, p->y, p->z);
}

// Rotations about x, then y, then z; an angle of exactly 0 is skipped.
static void EngGLRotateXYZ(float x, float y, float z, float to_degrees) {
  // OpenGL applies the last call to a vertex first, so a vertex is turned about z, then y, then x.
  // to_degrees is ENG_DEG_PER_RAD for radians (1.5708 becomes about 90) and 1 for angles already
  // in degrees.
  if (x != 0.0f) glRotatef(x * to_degrees, 1.0f, 0.0f, 0.0f);
  if (y != 0.0f) glRotatef(y * to_degrees, 0.0f, 1.0f, 0.0f);
  if (z != 0.0f) glRotatef(z * to_degrees, 0.0f, 0.0f, 1.0f);
}

// The calls run in the opposite order, so a vertex is turned about x first and z last. The result
// differs from EngGLRotateXYZ only when more than one angle is non-zero.
static void EngGLRotateZYX(float x, float y, float z, float to_degrees) {
  if (z != 0.0f) glRotatef(z * to_degrees, 0.0f, 0.0f, 1.0f);
  if (y != 0.0f) glRotatef(y * to_degrees, 0.0f, 1.0f, 0.0f);
  if (x != 0.0f) glRotatef(x * to_degrees, 1.0f, 0.0f, 0.0f);
}

// Like the other setters here, this replaces the top of the current matrix stack. Model-view mode
// must be current, and a caller who needs the old matrix pushes it first.
void EngDeviceGL::SetTransformMatrixIdentity() { glLoadIdentity(); }

void EngDeviceGL::SetTransformMatrixIdentityWithOrientation() {
  glLoadIdentity();
  switch (static_cast<int>(eng_main_orientation_alt)) {
    case 1:
      glRotatef(180.0f, 0.0f, 0.0f, 1.0f);
      break;
    case 2:
      glRotatef(270.0f, 0.0f, 0.0f, 1.0f);
      break;
    case 3:
      glRotatef(90.0f, 0.0f, 0.0f, 1.0f);
      break;
    // Orientation 0 and unknown values keep the plain identity.
    default:
      break;
  }
}

void EngDeviceGL::SetTransformMatrixPos(float x, float y, float z) {
  glLoadIdentity();
  glTranslatef(x, y, z);
}

void EngDeviceGL::SetTransformMatrixPos(const Vector3d* pos) {
  glLoadIdentity();
  EngGLTranslate(pos);
}

void EngDeviceGL::SetTransformMatrixRot(float x, float y, float z) {
  glLoadIdentity();
  EngGLRotateXYZ(x, y, z, ENG_DEG_PER_RAD);
}

void EngDeviceGL::SetTransformMatrixRot(const Vector3d* rot) {
  glLoadIdentity();
  if (rot) EngGLRotateXYZ(rot->x, rot->y, rot->z, ENG_DEG_PER_RAD);
}

void EngDeviceGL::SetTransformMatrixRotDeg(float x, float y, float z) {
  glLoadIdentity();
  EngGLRotateXYZ(x, y, z, 1.0f);
}

// The rotation is issued after the move, so an object turns about its own origin and is then
// placed at x, y, z.
void EngDeviceGL::SetTransformMatrixPosRot(float x, float y, float z, float rx, float ry, float rz) {
  glLoadIdentity();
  glTranslatef(x, y, z);
  EngGLRotateXYZ(rx, ry, rz, ENG_DEG_PER_RAD);
}

void EngDeviceGL::SetTransformMatrixPosRot(const Vector3d* pos, const Vector3d* rot) {
  glLoadIdentity();
  EngGLTranslate(pos);
  if (rot) EngGLRotateXYZ(rot->x, rot->y, rot->z, ENG_DEG_PER_RAD);
}

void EngDeviceGL::SetTransformMatrixPosRotDeg(const Vector3d* pos, const Vector3d* rot) {
  glLoadIdentity();
  EngGLTranslate(pos);
  if (rot) EngGLRotateXYZ(rot->x, rot->y, rot->z, 1.0f);
}

void EngDeviceGL::SetTransformMatrixPosRotZyx(const Vector3d* pos, const Vector3d* rot) {
  glLoadIdentity();
  EngGLTranslate(pos);
  if (rot) EngGLRotateZYX(rot->x, rot->y, rot->z, ENG_DEG_PER_RAD);
}

void EngDeviceGL::SetTransformMatrixPosRotZyxDeg(const Vector3d* pos, const Vector3d* rot) {
  glLoadIdentity();
  EngGLTranslate(pos);
  if (rot) EngGLRotateZYX(rot->x, rot->y, rot->z, 1.0f);
}

void EngDeviceGL::SetTransformMatrixPosRotZDeg(float x, float y, float z, float rz) {
  glLoadIdentity();
  glTranslatef(x, y, z);
  if (rz != 0.0f) glRotatef(rz, 0.0f, 0.0f, 1.0f);
}

void EngDeviceGL::SetTransformMatrixPosScale(float x, float y, float z, float sx, float sy, float sz) {
  glLoadIdentity();
  glTranslatef(x, y, z);
  glScalef(sx, sy, sz);
}

// The scale is issued last and so reaches the vertices first, stretching the object along its own
// axes before it is turned.
void EngDeviceGL::SetTransformMatrixPosRotScale(float x, float y, float z, float rx, float ry, float rz, float sx,
                                                float sy, float sz) {
  glLoadIdentity();
  glTranslatef(x, y, z);
  EngGLRotateXYZ(rx, ry, rz, ENG_DEG_PER_RAD);
  glScalef(sx, sy, sz);
}

void EngDeviceGL::SetTransformMatrixPosRotScale(const Vector3d* pos, const Vector3d* rot, const Vector3d* scale) {
  glLoadIdentity();
  EngGLTranslate(pos);
  if (rot) EngGLRotateXYZ(rot->x, rot->y, rot->z, ENG_DEG_PER_RAD);
  if (scale) glScalef(scale->x, scale->y, scale->z);
}

void EngDeviceGL::SetTransformMatrixPosRotScaleDeg(const Vector3d* pos, const Vector3d* rot, const Vector3d* scale) {
  glLoadIdentity();
  EngGLTranslate(pos);
  if (rot) EngGLRotateXYZ(rot->x, rot->y, rot->z, 1.0f);
  if (scale) glScalef(scale->x, scale->y, scale->z);
}

// Here the rotation reaches the vertices before the scale, so the stretch follows the parent's
// axes. With sx 2 and a quarter turn about z, the point (1, 0, 0) ends at (0, 1, 0);
// SetTransformMatrixPosRotScale would take it to (0, 2, 0).
void EngDeviceGL::SetTransformMatrixPosScaleRot(float x, float y, float z, float sx, float sy, float sz, float rx,
                                                float ry, float rz) {
  glLoadIdentity();
  glTranslatef(x, y, z);
  glScalef(sx, sy, sz);
  EngGLRotateXYZ(rx, ry, rz, ENG_DEG_PER_RAD);
}

// The shape is turned first, then stretched along the parent's x, then moved, whatever the order
// of the parameters suggests.
void EngDeviceGL::SetTransformMatrixXScaleZRotPos(float xscale, float zrot, float x, float y, float z) {
  glLoadIdentity();
  glTranslatef(x, y, z);
  glScalef(xscale, 1.0f, 1.0f);
  // Degrees, and issued also for 0.
  glRotatef(zrot, 0.0f, 0.0f, 1.0f);
}

// A null matrix loads the identity.
void EngDeviceGL::SetTransformMatrix(const EngMatrix* m) {
  if (!eng_gl_3d_setup) return;
  if (m) {
    glLoadMatrixf(m->m);
  } else {
    glLoadIdentity();
  }
}

// Reads the matrix back from OpenGL, as the class keeps no copy of it; the model-view matrix is
// returned whichever mode is current.
void EngDeviceGL::GetTransformMatrix(EngMatrix* out) const {
  if (out) glGetFloatv(GL_MODELVIEW_MATRIX, out->m);
}

void EngDeviceGL::MultTransformMatrixResetToIdentity(char) { glLoadIdentity(); }
// The Mult methods build on the current matrix instead of starting from the identity, and the one
// called last acts on the vertices first. Their unnamed char argument is ignored.
void EngDeviceGL::MultTransformMatrixPos(float x, float y, float z, char) { glTranslatef(x, y, z); }
void EngDeviceGL::MultTransformMatrixRot(float x, float y, float z, char) { EngGLRotateXYZ(x, y, z, ENG_DEG_PER_RAD); }
void EngDeviceGL::MultTransformMatrixRotX(float a, char) { glRotatef(a * ENG_DEG_PER_RAD, 1.0f, 0.0f, 0.0f); }
void EngDeviceGL::MultTransformMatrixRotY(float a, char) { glRotatef(a * ENG_DEG_PER_RAD, 0.0f, 1.0f, 0.0f); }
void EngDeviceGL::MultTransformMatrixRotZ(float a, char) { glRotatef(a * ENG_DEG_PER_RAD, 0.0f, 0.0f, 1.0f); }
void EngDeviceGL::MultTransformMatrixScale(float x, float y, float z, char) { glScalef(x, y, z); }

// ---- Scissor crop ------------------------------------------------------------------------

static void EngGLScissorOn(int left, int bottom, int width, int height) {
  // OpenGL wants the lower left corner, counted from the bottom of the window, so callers turn
  // their top-based y round first. They also set crop_on themselves.
  glScissor(left, bottom, width, height);
  glEnable(GL_SCISSOR_TEST);
}

// Crops to an area given on a 640 by 480 layout, scaled to the current viewport and placed for the
// screen orientation. The box stays in force until another crop call or TurnOffCrop.
void EngDeviceGL::CropToAreaRatioed(float x, float y, float w, float h) {
  if (!eng_gl_3d_setup) return;
  float W, H, vx, vy;
  // A full viewport is measured by the window itself, with no offset.
  if (full_viewport_current) {
    W = static_cast<float>(eng_main_window_width);
    H = static_cast<float>(eng_main_window_height);
    vx = vy = 0.0f;
  } else {
    W = static_cast<float>(current_viewport.width);
    H = static_cast<float>(current_viewport.height);
    vx = static_cast<float>(current_viewport.x);
    vy = static_cast<float>(current_viewport.y);
  }
  int alt = static_cast<int>(eng_main_orientation_alt);
  static int not_finished_reports = 0;
  if (((alt == 1 && vx != 0.0f) || ((alt == 2 || alt == 3) && vy != 0.0f)) && not_finished_reports < 100) {
    not_finished_reports++;
    DebugErrorAlt(ENG_FUNC, "Not finished for viewports in orientations [%d, %.0f, %.0f]",
                  static_cast<int>(eng_main_orientation), static_cast<double>(vx), static_cast<double>(vy));
  }
  float left, bottom, width, height;
  float window_h = static_cast<float>(eng_main_window_height);
  float window_w = static_cast<float>(eng_main_window_width);
  if (alt == 0 || alt == 1) {
    // In a full 1280 by 960 window both scales are 2. The area 100, 50, 200, 100 at orientation 0
    // then gives left 200, bottom 960 - 100 - 200 = 660, width 400 and height 200.
    float sx = W / 640.0f, sy = H / 480.0f;
    width = w * sx;
    height = h * sy;
    if (alt == 0) {
      left = vx + x * sx;
      bottom = window_h - (vy + y * sy) - h * sy;
    } else {
      // Upside down, x counts from the right edge: the same area in the same window gives left
      // 1280 - 200 - 400 = 680.
      left = window_w - (vx + x * sx) - w * sx;
      bottom = y * sy + 2.0f * vy;
    }
  } else if (alt == 2 || alt == 3) {
    // On its side, the layout's 640 runs along the height and its 480 along the width, so w and h
    // change places. In a full 960 by 1280 window both scales are 2, and the area 100, 50, 200,
    // 100 becomes 200 wide and 400 high.
    float kx = H / 640.0f, ky = W / 480.0f;
    width = h * ky;
    height = w * kx;
    if (alt == 2) {
      // With those numbers left is 960 - 100 - 200 = 660 and bottom is 1280 - 200 - 400 = 680.
      left = W - y * ky + vx - h * ky;
      bottom = H - (vy + x * kx) - w * kx;
    } else {
      // With those numbers left is 100 and bottom is 200.
      left = vx + y * ky;
      bottom = vy + x * kx;
    }
  } else {
    DebugErrorAlt(ENG_FUNC, "Not implemented for orientation");
    // An earlier crop stays exactly as it was, crop_on included.
    return;
  }
  EngGLScissorOn(EngMathRound(left), EngMathRound(bottom), EngMathRound(width), EngMathRound(height));
  crop_on = 1;
}

void EngDeviceGL::CropToAreaRatioed(const Dimension* area) {
  if (area) CropToAreaRatioed(area->x, area->y, area->width, area->height);
}

void EngDeviceGL::CropToAreaInViewportRatioed(float x, float y, float w, float h) {
  if (full_viewport_current) {
    CropToAreaRatioed(x, y, w, h);
    return;
  }
  if (!eng_gl_3d_setup) return;
  // The area is first scaled to window pixels, then shrunk by the viewport's share of the window.
  // With a ratio of 2 and a viewport 640 wide at x 320 in a 1280 window, x 100 becomes 200, then
  // 100, and left is 420.
  float xr = x * eng_main_window_x_ratio, yr = y * eng_main_window_y_ratio;
  float wr = w * eng_main_window_x_ratio, hr = h * eng_main_window_y_ratio;
  float window_w = static_cast<float>(eng_main_window_width);
  float window_h = static_cast<float>(eng_main_window_height);
  float kx = static_cast<float>(current_viewport.width) / window_w;
  float ky = static_cast<float>(current_viewport.height) / window_h;
  float left = static_cast<float>(current_viewport.x) + xr * kx;
  float top = static_cast<float>(current_viewport.y) + yr * ky;
  float width = kx * wr;
  float height = ky * hr;
  // The casts drop the fraction instead of rounding as CropToAreaRatioed does, so the two can
  // differ by a pixel.
  EngGLScissorOn(static_cast<int>(left), static_cast<int>(window_h - top - height), static_cast<int>(width),
                 static_cast<int>(height));
  crop_on = 1;
}

void EngDeviceGL::CropToAreaInViewportRatioed(const Dimension* area) {
  if (area) CropToAreaInViewportRatioed(area->x, area->y, area->width, area->height);
}

// Takes window pixels from the top left, with no scaling, viewport or orientation. In a window 960
// high, y 50 and h 100 give a bottom of 810.
void EngDeviceGL::CropToArea(int x, int y, int w, int h) {
  if (!eng_gl_3d_setup) return;
  EngGLScissorOn(x, eng_main_window_height - (y + h), w, h);
  crop_on = 1;
}

void EngDeviceGL::CropToArea(const Dimension* area) {
  if (!eng_gl_3d_setup || !area) return;
  float window_h = static_cast<float>(eng_main_window_height);
  // The bottom edge is worked out in floats and cut once: window height 480, y 10.5 and height 20
  // give 449.5, so 449.
  EngGLScissorOn(static_cast<int>(area->x), static_cast<int>(window_h - area->y - area->height),
                 static_cast<int>(area->width), static_cast<int>(area->height));
  crop_on = 1;
}

void EngDeviceGL::TurnOffCrop() {
  if (!eng_gl_3d_setup) return;
  // OpenGL keeps the old box, but it has no effect until a crop call sets a new one and enables
  // the test again.
  glDisable(GL_SCISSOR_TEST);
  crop_on = 0;
}
