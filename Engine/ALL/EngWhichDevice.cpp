// Device kind and device name.
#include "EngWhichDevice.h"

#include <sys/utsname.h>

#include <cstdio>

#include "EngDebug.h"
#include "EngMisc.h"
#include "EngOrientation.h"
#include "EngToolkitHooks.h"
#include "EngWindow.h"

EngUInt8 ewd_desktop_mode = 0;
EngInt8 ewd_tablet_mode = 0;
char ewd_device_ret_str[EWD_DEVICE_RET_STR_SIZE];

static const char EWD_DEVICE_NAME[] = "Linux";

char IS_DESKTOP() { return static_cast<char>(ewd_desktop_mode ^ 1); }

char IS_MOBILE() { return ewd_tablet_mode; }

char IS_TABLET() { return ewd_tablet_mode; }

char IS_HD_TABLET() { return ewd_tablet_mode == 2 ? 1 : 0; }

char IS_HANDHELD() { return 0; }

const char* EngWhichDeviceGetDeviceName(char details) {
  if (!details) return EWD_DEVICE_NAME;

  struct utsname system;
  if (uname(&system) != 0) {
    EngSafeStrcpy(ewd_device_ret_str, EWD_DEVICE_NAME, sizeof(ewd_device_ret_str));
    return ewd_device_ret_str;
  }
  // A release text too long for the buffer is cut; the buffer always ends
  // with a terminator.
  int length = snprintf(ewd_device_ret_str, sizeof(ewd_device_ret_str), "%s %s (%s)", EWD_DEVICE_NAME,
                        system.release, system.machine);
  if (length < 0) EngSafeStrcpy(ewd_device_ret_str, EWD_DEVICE_NAME, sizeof(ewd_device_ret_str));
  return ewd_device_ret_str;
}

// The window's variables depend on the device kind (the narrow-screen
// factor of a mobile layout); the toolkit reads them, so they come first.
static void UpdateWindowVariables() {
  if (eng_main_window) eng_main_window->UpdateWindowVariables();
}

void EngWhichDeviceSetDesktopMode(MWin* toolkit) {
  ewd_desktop_mode = 0;
  ewd_tablet_mode = 0;
  UpdateWindowVariables();
  if (toolkit) EngToolkitSetScreenLayout(toolkit, ENG_LAYOUT_DESKTOP);
}

void EngWhichDeviceSetTabletMode(char hd, MWin* toolkit) {
  ewd_desktop_mode = 1;
  ewd_tablet_mode = hd ? 2 : 1;
  UpdateWindowVariables();
  if (toolkit) EngToolkitUpdateOrientation(toolkit);
}

EngLayout EngWhichDeviceGetDeviceOrientation() {
  if (IS_DESKTOP()) return ENG_LAYOUT_DESKTOP;
  if (IS_TABLET()) {
    return EngMainIsOrientationPortraitOrPortraitUpsideDown() ? ENG_LAYOUT_TABLET_PORTRAIT
                                                              : ENG_LAYOUT_TABLET_LANDSCAPE;
  }
  DebugErrorAlt(ENG_FUNC, "Unknown");
  return ENG_LAYOUT_DESKTOP;
}
