// Advanced materials: not present on this platform.
#include "EngMaterials.h"

#include "EngDebug.h"

// Only a request to turn the feature on is logged; turning it off matches the fixed state and
// passes silently. No flag is stored in either case.
void EngMaterialsUseAdvancedMaterials(char on) {
  if (on) DebugErrorAlt(ENG_FUNC, "Not present");
}

// Stays 0 even straight after EngMaterialsUseAdvancedMaterials(1), so callers must test this
// result rather than assume that their request took effect.
char EngMaterialsAreAdvancedMaterialsOn() { return 0; }
void EngMaterialsApplyAdvancedMaterialsSetting() {}

void EngMaterialsSetAdvancedMaterialFull(float, float, float, float, float, float, float, float, float, float, float,
                                         float, float, float, float, float, float) {}
void EngMaterialsSetAdvancedMaterial(float, float, float, float, float, float, float, float, float, float, float,
                                     float, float) {}
// Neither array form reads through its pointers, so null arguments do no harm here.
void EngMaterialsSetAdvancedMaterialArray(float*, float*, float*, float, float*) {}
void EngMaterialsSetAdvancedMaterialWithFade(float, float, float, float, float, float, float, float, float, float,
                                             float, float, float, float) {}
void EngMaterialsSetAdvancedMaterialWithFadeArray(float*, float*, float*, float, float*, float) {}
void EngMaterialsSetDefaultAdvancedMaterial() {}
void EngMaterialsSetAdvancedMaterialColourAndSpecular(float, float, float, float, float, float, float) {}
void EngMaterialsSetDefaultAdvancedMaterialColourAndSpecular() {}
void EngMaterialsSetDefaultMaterialColour() {}
