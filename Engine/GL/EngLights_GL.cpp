// The OpenGL half of the lights: the records and the local-viewer model.
#include <GL/glew.h>

#include "EngDeviceGL.h"
#include "EngLights.h"

// Keeps the default values of one directional and two point lights and tells OpenGL whether
// specular highlights use a local viewer. Initialising only fills the records and makes no OpenGL
// call, while setting the viewer model reaches OpenGL at once. Installing the hooks hands the
// device a way to run both steps again through the general light functions.
char elgl_light_system = 0;
_EngLightsDirectionalInfo elgl_directional_light = {};
_EngLightsPointInfo elgl_point_lights[2] = {};
char elgl_use_local_specular_view_model = 0;

static void EngLightsSet4(float* out, float a, float b, float c, float d) {
  out[0] = a;
  out[1] = b;
  out[2] = c;
  out[3] = d;
}

void EngLightsInit_GL() {
  elgl_light_system = 0;
  _EngLightsDirectionalInfo& d = elgl_directional_light;
  // The fourth component 0 makes this a direction in OpenGL's terms; the point lights below use 1,
  // a real position.
  EngLightsSet4(d.pos, 0.0f, 1.0f, 5.0f, 0.0f);
  EngLightsSet4(d.diffuse, 0.8f, 0.8f, 0.8f, 1.0f);
  EngLightsSet4(d.ambient, 0.0f, 0.0f, 0.0f, 1.0f);
  EngLightsSet4(d.specular, 0.0f, 0.0f, 0.0f, 1.0f);
  d.specular_same_as_main = 0;
  for (int i = 0; i < 2; i++) {
    _EngLightsPointInfo& p = elgl_point_lights[i];
    EngLightsSet4(p.pos, -10.0f * static_cast<float>(i), 10.0f, 10.0f, 1.0f);
    EngLightsSet4(p.diffuse, 0.8f, 0.8f, 0.8f, 1.0f);
    EngLightsSet4(p.ambient, 0.0f, 0.0f, 0.0f, 1.0f);
    EngLightsSet4(p.specular, 0.0f, 0.0f, 0.0f, 1.0f);
    // Attenuation 1, 0, 0 means no fall-off with distance.
    p.attenuation[0] = 1.0f;
    p.attenuation[1] = 0.0f;
    p.attenuation[2] = 0.0f;
    p.specular_same_as_main = 0;
    p.moves_with_camera = 0;
  }
}

void EngLightsSetSpecularColourLocalViewpoint_GL(char on) {
  // A negative value applies the stored choice again without changing it.
  if (on < 0) {
    on = elgl_use_local_specular_view_model;
  } else {
    elgl_use_local_specular_view_model = on;
  }
  glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, on ? 1 : 0);
}

char EngLightsGetLightSystem_GL() { return elgl_light_system; }

static void EngLightsResetLocalViewpoint(int on) { EngLightsSetSpecularColourLocalViewpoint(static_cast<char>(on)); }

void EngLightsInstallDeviceHooks_GL() {
  eng_device_gl_lights_init = EngLightsInit;
  eng_device_gl_lights_local_viewpoint = EngLightsResetLocalViewpoint;
}
