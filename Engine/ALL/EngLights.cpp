// The lights facade.
#include "EngLights.h"

#include "EngMain.h"

// Forwards lights calls to OpenGL, testing the device type on each call; for another type the
// light system reads as 0.
static inline bool EngLightsIsGL() { return eng_main_device_type == ENG_DEVICE_TYPE_GL; }

void EngLightsInit() {
  if (EngLightsIsGL()) EngLightsInit_GL();
}

void EngLightsSetSpecularColourLocalViewpoint(char on) {
  if (EngLightsIsGL()) EngLightsSetSpecularColourLocalViewpoint_GL(on);
}

char EngLightsGetLightSystem() { return EngLightsIsGL() ? EngLightsGetLightSystem_GL() : 0; }
