// Device kind: whether the program runs as a desktop program or simulates a
// tablet, and the device's name. This program is always a desktop; the
// tablet simulation is kept for the toolkit's layouts.
#ifndef ENG_WHICH_DEVICE_H
#define ENG_WHICH_DEVICE_H

#include "EngTypes.h"

class MWin;

#define EWD_DEVICE_RET_STR_SIZE 64

// 1 while a mobile device is simulated, 0 otherwise (0 at start).
extern EngUInt8 ewd_desktop_mode;
// 0 none, 1 tablet, 2 high-resolution tablet (0 at start).
extern EngInt8 ewd_tablet_mode;
// Holds the detailed device name.
extern char ewd_device_ret_str[EWD_DEVICE_RET_STR_SIZE];

// 1 unless a mobile device is simulated.
char IS_DESKTOP();
// The tablet mode (0, 1 or 2); a handheld is never simulated, so a mobile
// device is always a tablet.
char IS_MOBILE();
char IS_TABLET();
// 1 while a high-resolution tablet is simulated.
char IS_HD_TABLET();
// Always 0 on this platform.
char IS_HANDHELD();

// "Linux"; with `details` the detailed form of the running system (below),
// in ewd_device_ret_str (valid until the next such call).
const char* EngWhichDeviceGetDeviceName(char details);
// The detailed device name for a kernel release and a machine: "Linux",
// the system's version number as "0x%lx" (major, minor and patch level a
// byte each, as the kernel packs its version), the three numbers and the
// machine: "6.1.0-18-amd64" on "x86_64" gives "Linux 0x60100 (6.1.0)
// x86_64". Cut to `size` - 1 characters. A release that does not start with
// a digit gives "Linux" and 0.
char EngWhichDeviceFormatDetailedName(const char* release, const char* machine, char* out, size_t size);

// Ends any simulation, recomputes the main window's variables (when there
// is a main window) and, with a toolkit, switches it to the desktop layout.
void EngWhichDeviceSetDesktopMode(MWin* toolkit);
// Simulates a tablet (`hd`: a high-resolution one), recomputes the main
// window's variables and, with a toolkit, lets it pick its layout from the
// orientation.
void EngWhichDeviceSetTabletMode(char hd, MWin* toolkit);

// The layout that suits the device: 0 on the desktop; for a simulated tablet
// 3 in a portrait orientation and 4 otherwise; 0 (reported "Unknown") when
// the simulation has no tablet mode.
EngLayout EngWhichDeviceGetDeviceOrientation();

#endif
