// The menu bar: no menu bar on this platform, apart from the crops.
#include "EngMenu.h"

#include "EngDevice.h"
#include "EngDeviceHooks.h"

// Gives callers of the menu interface something to link against on a platform without a menu bar.
// The stubs ignore their arguments and keep no state, so textures, texts and callbacks passed in
// are not stored here and no order of calls is needed. The two crop functions are the exception:
// they hand the area on to eng_main_device and can be used without any menu set-up.
void EngMenuNew() {}
void EngMenuSetupTextures(EngTexture*, EngTexture*, EngTexture*, EngTexture*, EngTexture*, EngTexture*, EngTexture*,
                          EngTexture*) {}
void EngMenuSetSizes(int, float, float, int, int, int, int, int, int, char) {}
void EngMenuSetTextColours(float, float, float, float, float, float, float, float, float) {}
void EngMenuFree() {}
void EngMenuExit() {}

void EngMenuAutoHide(char) {}
void EngMenuHide() {}
void EngMenuTurnOn() {}
void EngMenuTurnOff() {}
void EngMenuHideNow() {}
void EngMenuUnhideNow() {}
void EngMenuRender() {}
void EngMenuUpdateBoxPositions() {}
void EngMenuSetFullViewport() {}
void EngMenuSetMainScreenViewport() {}
void EngMenuSetExtraMenuText(char, char*) {}

char EngMenuDisable() { return 0; }
char EngMenuIsEnabled() { return 0; }
char EngMenuEnable() { return 0; }

// The callback is dropped here, so a row added this way cannot call back; 0 comes back for each
// add and tells rows apart in no way.
int EngMenuAddCol(char*) { return 0; }
int EngMenuAddRowToCol(int, char*, char*, void (*)(char), char) { return 0; }
int EngMenuAddSubMenuToCol(int, char*) { return 0; }
int EngMenuAddRowToSubMenu(int, int, char*, char*, void (*)(char), char) { return 0; }
void EngMenuCheckRow(int, int, char) {}
void EngMenuCheckRowUsingUserData(int, char, char, char) {}
void EngMenuCheckSubRow(int, int, int, char) {}
void EngMenuCheckSubRowUsingUserData(int, int, char, char, char) {}
void EngMenuEnableRow(int, int, char) {}
void EngMenuEnableSubRow(int, int, int, char) {}

int EngMenuGetNumCols() { return 0; }
int EngMenuGetNumRowsInCol(int) { return 0; }
int EngMenuGetNumSubsInRow(int, int) { return 0; }
char EngMenuIsOn() { return 0; }
char EngMenuIsShown() { return 0; }
char EngMenuIsHidden() { return 0; }
float EngMenuGetMenuBarHeight() { return 0.0f; }
int EngMenuGetMenuBarScreenHeight() { return 0; }

char EngMenuMouseMove(int, int) { return 0; }
char EngMenuMousePress(char, char) { return 0; }

// Both pointers are tested before the call, so cropping before the device exists has no effect.
void EngMenuCropToAreaRatioed(Dimension* area) {
  if (area && eng_main_device) eng_main_device->CropToAreaRatioed(area);
}

// Takes the area as plain numbers, so only the device needs testing.
void EngMenuCropToAreaRatioed(float x, float y, float w, float h) {
  if (eng_main_device) eng_main_device->CropToAreaRatioed(x, y, w, h);
}
