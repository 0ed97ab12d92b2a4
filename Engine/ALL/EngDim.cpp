// The dimming facade.
#include "EngDim.h"

#include "EngMain.h"

// The type is read afresh on each call. Without OpenGL a level that is set is dropped, not kept
// for later, and EngDimGetLevel gives 0.0, the value for black, so ask EngDimIsOn first.
static inline bool EngDimIsGL() { return eng_main_device_type == ENG_DEVICE_TYPE_GL; }

void EngDimDarkenScreen(float darkness) {
  if (EngDimIsGL()) EngDimDarkenScreen_GL(darkness);
}

void EngDimSetLevel(float level) {
  if (EngDimIsGL()) EngDimSetLevel_GL(level);
}

float EngDimGetLevel() { return EngDimIsGL() ? EngDimGetLevel_GL() : 0.0f; }

void EngDimTurnOff() {
  if (EngDimIsGL()) EngDimTurnOff_GL();
}

char EngDimIsOn() { return EngDimIsGL() ? EngDimIsOn_GL() : 0; }

void EngDimDo() {
  if (EngDimIsGL()) EngDimDo_GL();
}

void EngDimDeleteGraphics() {
  if (EngDimIsGL()) EngDimDeleteGraphics_GL();
}
