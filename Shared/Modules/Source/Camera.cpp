// The perspective look-at camera.
#include "Camera.h"

#include "EngDebug.h"
#include "EngDevice.h"
#include "EngDeviceHooks.h"
#include "EngMain.h"

// near, far and aspect start at 0, so the caller has to set them before SetupView hands them to
// the device.
Camera::Camera()
    : view_set(0),
      saved_2d(0),
      saved_lighting(0),
      saved_two_sided(0),
      saved_aspect(0.0f),
      saved_near(0.0f),
      saved_far(0.0f),
      moving(0),
      move_speed{0.0f, 0.0f, 0.0f},
      zooming(0),
      zoom_speed(0.0f),
      zoom_from{0.0f, 0.0f, 0.0f},
      zoom_to{0.0f, 0.0f, 0.0f},
      zoom_progress(0.0f),
      sliding(0),
      slide_speed{0.0f, 0.0f, 0.0f},
      near(0.0f),
      far(0.0f),
      aspect(0.0f),
      eye{0.0f, -1.0f, 100.0f},
      target{0.0f, 0.0f, 0.0f},
      saved_lighting_in_2d(0) {}

char Camera::SetupView() {
  EngDevice* d = eng_main_device;
  if (!d) return 0;
  if (view_set) {
    DebugStandardError(ENG_FUNC, 'ALSU');
    return 1;
  }
  // Read first, because leaving the 2D mode or turning lighting off below may change it.
  saved_lighting_in_2d = d->IsLightingOn();
  saved_2d = d->RestoreAfter2DIfNeeded();
  saved_lighting = d->TurnOffLightingIfNeeded();
  saved_two_sided = d->ShowTwoSidedPolygonsIfNeeded(1);
  saved_aspect = d->GetPerspectiveAspect();
  d->GetPerspectiveNearAndFarPlanes(&saved_near, &saved_far);
  // Taken after the 2D mode is left and before the camera's perspective is set, so that
  // RestoreView can put back exactly this matrix.
  d->GetProjectionMatrix(&saved_projection);
  char changed = 0;
  if (aspect != saved_aspect) {
    d->SetPerspectiveAspect(aspect, 0);
    changed = 1;
  }
  if (near != saved_near || far != saved_far) {
    d->SetPerspectiveNearAndFarPlanes(near, far, 0);
    changed = 1;
  }
  // One update serves both changes, and none is made when the device already has the camera's
  // values.
  if (changed) d->UpdatePerspectiveMatrix();
  d->SetupLookAtViewForOrientation(&eye, &target);
  view_set = 1;
  return 1;
}

void Camera::RestoreView() {
  if (!view_set) {
    DebugStandardError(ENG_FUNC, 'NSTP');
    return;
  }
  EngDevice* d = eng_main_device;
  if (!d) {
    DebugStandardError(ENG_FUNC, 'IERR');
    // Cleared even without a device, so that a later SetupView is not turned away as already set.
    view_set = 0;
    return;
  }
  char changed = 0;
  // Compared with what the device holds now, not with the camera's fields, which may have changed
  // since SetupView.
  if (d->GetPerspectiveAspect() != saved_aspect) {
    d->SetPerspectiveAspect(saved_aspect, 0);
    changed = 1;
  }
  float n = 0.0f, f = 0.0f;
  d->GetPerspectiveNearAndFarPlanes(&n, &f);
  if (n != saved_near || f != saved_far) {
    d->SetPerspectiveNearAndFarPlanes(saved_near, saved_far, 0);
    changed = 1;
  }
  if (changed) d->UpdatePerspectiveMatrix();
  // The projection as it was, not the old perspective under this camera's
  // view.
  d->SetProjectionMatrixToMatrix(&saved_projection);
  d->ShowTwoSidedPolygonsIfNeeded(saved_two_sided);
  if (saved_2d) {
    // Lighting back as it was outside the 2D mode, then the 2D mode with the
    // lighting it had inside.
    if (saved_lighting) d->TurnOnLighting();
    d->PrepareFor2D(saved_lighting_in_2d ? 0 : 1);
  } else if (saved_lighting) {
    d->TurnOnLighting();
  }
  view_set = 0;
}

void Camera::Tick() {
  // Used as the length of the frame in seconds, whatever its name suggests: the speeds are per
  // second and are multiplied by it.
  const float dt = eng_main_frames_per_second;
  if (moving) Move(move_speed.x * dt, move_speed.y * dt, move_speed.z * dt);
  if (zooming) {
    // Sets the eye outright from the two end points, so a move made just above is overwritten
    // while a zoom runs. With speed 0.5 and frames of 0.1 s the progress grows by 0.05 a tick, and
    // the zoom takes about 20 ticks.
    EngMathInterpolateTwoVector3ds(zoom_from, zoom_to, zoom_progress, &eye);
    zoom_progress += zoom_speed * dt;
    if (zoom_progress >= 1.0f) {
      // The last step would seldom land on exactly 1, so the eye is put on the end point itself.
      eye = zoom_to;
      zooming = 0;
    }
  }
  if (sliding) Slide(slide_speed.x * dt, slide_speed.y * dt, slide_speed.z * dt);
}

void Camera::Move(float dx, float dy, float dz) {
  if (dx != 0.0f) eye.x += dx;
  if (dy != 0.0f) eye.y += dy;
  if (dz != 0.0f) eye.z += dz;
}

// Shifts eye and target by the same amounts, so the direction of view stays the same.
void Camera::Slide(float dx, float dy, float dz) {
  Move(dx, dy, dz);
  if (dx != 0.0f) target.x += dx;
  if (dy != 0.0f) target.y += dy;
  if (dz != 0.0f) target.z += dz;
}

// Nothing in this class clears `moving` again; speeds of 0 bring the eye to rest, as Move then
// adds nothing.
void Camera::StartMoving(float vx, float vy, float vz) {
  moving = 1;
  move_speed = Vector3d{vx, vy, vz};
}

void Camera::StartSliding(float vx, float vy, float vz) {
  sliding = 1;
  slide_speed = Vector3d{vx, vy, vz};
}

void Camera::ZoomToLevel(float level) {
  // A copy, because the eye is both the start point and the output. The level counts from the
  // present eye: at distance 100, level 25 leaves 75, and a second call leaves 56.25.
  Vector3d from = eye;
  EngMathInterpolateTwoVector3ds(from, target, level / 100.0f, &eye);
}

void Camera::StartZooming(float level, float speed) {
  zooming = 1;
  zoom_speed = speed;
  zoom_from = eye;
  // The end point is fixed here; moving the target later does not redirect a running zoom.
  EngMathInterpolateTwoVector3ds(eye, target, level / 100.0f, &zoom_to);
  zoom_progress = 0.0f;
}
