// What the program object and the engine window need of the graphics
// device. The device itself belongs to the graphics layer, which installs
// its operations here at start-up; the engine core holds the device only as
// an opaque pointer, so the dependency runs from graphics to core and never
// back. Tests install a device of their own.
#ifndef ENG_DEVICE_HOOKS_H
#define ENG_DEVICE_HOOKS_H

#include "EngTypes.h"

class EngDevice;
class EngWindow;

struct EngDeviceHooks {
  // Makes and deletes the device object of a window.
  EngDevice* (*new_device)(EngWindow* window);
  void (*delete_device)(EngDevice* device);
  // Creates the device in the given mode (1 ok, 0 failed) and destroys it.
  char (*create)(EngDevice* device, char windowed, int width, int height, int bits, int refresh);
  void (*destroy)(EngDevice* device);
  char (*is_created)(EngDevice* device);
  // Ready: drawing calls reach the screen.
  char (*is_ready)(EngDevice* device);
  void (*going_to_be_destroyed)(EngDevice* device);
  void (*swap_buffers)(EngDevice* device);
  // Clears colour and depth with the given clear colour.
  void (*clear)(EngDevice* device, float r, float g, float b);
  // The window's size changed: the device takes the new full viewport.
  void (*set_full_viewport_size)(EngDevice* device);
  // The window was resized (after the device was re-created).
  void (*window_resized)(EngDevice* device);
};

// The installed operations (all null until a graphics layer installs them).
extern EngDeviceHooks eng_device_hooks;
void EngDeviceInstallHooks(const EngDeviceHooks* hooks);

// The created device, null while none exists.
extern EngDevice* eng_main_device;

// Helpers over the hooks; each does nothing (or returns 0) without a device
// or an installed operation.
EngDevice* EngDeviceHooksNew(EngWindow* window);
void EngDeviceHooksDelete(EngDevice* device);
char EngDeviceHooksCreate(EngDevice* device, char windowed, int width, int height, int bits, int refresh);
void EngDeviceHooksDestroy(EngDevice* device);
char EngDeviceHooksIsCreated(EngDevice* device);
char EngDeviceHooksIsReady(EngDevice* device);
void EngDeviceHooksGoingToBeDestroyed(EngDevice* device);
void EngDeviceHooksSwapBuffers(EngDevice* device);
void EngDeviceHooksClear(EngDevice* device, float r, float g, float b);
void EngDeviceHooksSetFullViewportSize(EngDevice* device);
void EngDeviceHooksWindowResized(EngDevice* device);

#endif
