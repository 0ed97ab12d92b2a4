// A small perspective look-at camera: it switches the graphics device to its
// own perspective (aspect, near and far planes) and view from `eye` towards
// `target`, and gives the device's state back afterwards: 2D mode, lighting,
// two-sided polygons, the perspective and the projection matrix as they were.
// It can move, slide and zoom by the frame time.
#ifndef CAMERA_H
#define CAMERA_H

#include "EngMath.h"
#include "EngMatrix.h"
#include "EngTypes.h"

class Camera {
 public:
  Camera();

  // Switches the device to the camera's view; 0 without a graphics device,
  // 'ALSU' (and 1) when already set.
  char SetupView();
  // Gives the saved device state back ('NSTP' without a set-up).
  void RestoreView();
  // Moves, zooms and slides by the frame time.
  void Tick();
  // The eye (and for Slide also the target) grows by the non-zero components.
  void Move(float dx, float dy, float dz);
  void Slide(float dx, float dy, float dz);
  // Units per second.
  void StartMoving(float vx, float vy, float vz);
  void StartSliding(float vx, float vy, float vz);
  // The eye goes `level` per cent of the way to the target.
  void ZoomToLevel(float level);
  // The same over time: `speed` is the fraction of the way per second.
  void StartZooming(float level, float speed);
  void Update() {}

  char view_set;
  // The device's state before SetupView.
  char saved_2d;
  char saved_lighting;
  char saved_two_sided;
  float saved_aspect;
  float saved_near;
  float saved_far;
  char moving;
  Vector3d move_speed;
  char zooming;
  float zoom_speed;
  Vector3d zoom_from;
  Vector3d zoom_to;
  float zoom_progress;
  char sliding;
  Vector3d slide_speed;
  float near;
  float far;
  float aspect;
  Vector3d eye;
  Vector3d target;

 private:
  // Also saved, so that the device comes back exactly: the lighting inside
  // the caller's 2D mode and the projection matrix.
  char saved_lighting_in_2d;
  EngMatrix saved_projection;
};

#endif
