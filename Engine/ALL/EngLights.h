// Lights: the records of one directional light and two point lights, put to
// their defaults by the device's reset, and OpenGL's local-viewer light
// model. No light is handed to OpenGL. Each operation acts only when the
// device type is OpenGL and then calls its OpenGL half.
#ifndef ENG_LIGHTS_H
#define ENG_LIGHTS_H

#include "EngTypes.h"

// The parameters of one point light.
struct _EngLightsPointInfo {
  float pos[4];  // x, y, z, w
  float diffuse[4];
  float ambient[4];
  float specular[4];
  float attenuation[3];  // constant, linear, quadratic
  char specular_same_as_main;
  char moves_with_camera;
};

// The directional light (w = 0 in its position: a direction).
struct _EngLightsDirectionalInfo {
  float pos[4];
  float diffuse[4];
  float ambient[4];
  float specular[4];
  char specular_same_as_main;
};

extern char elgl_light_system;
extern _EngLightsDirectionalInfo elgl_directional_light;
extern _EngLightsPointInfo elgl_point_lights[2];
extern char elgl_use_local_specular_view_model;

// Puts the light records to their defaults (no OpenGL call).
void EngLightsInit();
// `on` below 0 uses the stored setting, else stores `on`; sets OpenGL's
// local-viewer light model accordingly.
void EngLightsSetSpecularColourLocalViewpoint(char on);
char EngLightsGetLightSystem();

// ---- OpenGL halves ----
void EngLightsInit_GL();
void EngLightsSetSpecularColourLocalViewpoint_GL(char on);
char EngLightsGetLightSystem_GL();

// Installs the reset's calls of this module in the OpenGL device (the light
// records put to their defaults and the local-viewer model applied at every
// reset). The platform's install (EngPlatformInstall_LINUX) calls it, so
// every program that starts on the platform has them.
void EngLightsInstallDeviceHooks_GL();

#endif
