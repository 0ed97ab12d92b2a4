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

char EngWhichDeviceFormatDetailedName(const char* release, const char* machine, char* out, size_t size) {
  if (!out || size == 0) return 0;
  if (!release || release[0] < '0' || release[0] > '9') {
    EngSafeStrcpy(out, EWD_DEVICE_NAME, size);
    return 0;
  }
  // Major, minor and patch level, the digits before the first character that
  // is neither a digit nor a dot ("6.1.0-18-amd64" gives 6, 1, 0).
  long parts[3] = {0, 0, 0};
  const char* p = release;
  for (int i = 0; i < 3; i++) {
    long v = 0;
    while (*p >= '0' && *p <= '9') {
      if (v < 100000) v = v * 10 + (*p - '0');
      p++;
    }
    parts[i] = v;
    if (*p != '.' || p[1] < '0' || p[1] > '9') break;
    p++;
  }
  // The system's version number as the kernel packs it: a byte each.
  long code = 0;
  for (long part : parts) code = (code << 8) | (part > 255 ? 255 : part);
  // A text too long for the buffer is cut; the buffer always ends with a
  // terminator.
  int length = snprintf(out, size, "%s 0x%lx (%ld.%ld.%ld) %s", EWD_DEVICE_NAME, code, parts[0], parts[1], parts[2],
                        machine ? machine : "");
  if (length < 0) {
    EngSafeStrcpy(out, EWD_DEVICE_NAME, size);
    return 0;
  }
  return 1;
}

const char* EngWhichDeviceGetDeviceName(char details) {
  if (!details) return EWD_DEVICE_NAME;

  struct utsname system;
  if (uname(&system) != 0) {
    EngSafeStrcpy(ewd_device_ret_str, EWD_DEVICE_NAME, sizeof(ewd_device_ret_str));
    return ewd_device_ret_str;
  }
  EngWhichDeviceFormatDetailedName(system.release, system.machine, ewd_device_ret_str, sizeof(ewd_device_ret_str));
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
