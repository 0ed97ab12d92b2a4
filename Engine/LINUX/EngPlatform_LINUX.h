// Installs the Linux platform layer: starts SDL's video (without SDL's own
// signal handlers, on its X11 driver with GLX), installs the window back end
// and the OpenGL device (with the light records that its reset sets) in the
// engine core's tables, and shows the main window once it exists.
#ifndef ENG_PLATFORM_LINUX_H
#define ENG_PLATFORM_LINUX_H

// 1 ok; 0 when SDL's video could not start (logged).
char EngPlatformInstall_LINUX();
// The table part of the install alone (no SDL call): the window back end,
// the OpenGL device with its light calls and the platform's hooks; the
// event pump's own entries come with EngPlatformInstall_LINUX.
void EngPlatformInstallTables_LINUX();
// Stops SDL's video again.
void EngPlatformUninstall_LINUX();

#endif
