/*
 * Routes device calls through a replaceable table of function pointers, so callers need no direct
 * link to the device class. Installing a table sets where later calls go. Each wrapper then checks
 * its own entry, and its device where it takes one, before calling. With either absent, the
 * wrapper does nothing or answers 0 or null.
 */
#include "EngDeviceHooks.h"

// Empty braces null every entry, so wrappers called before installation fall through harmlessly.
EngDeviceHooks eng_device_hooks = {};
// No function here assigns this pointer or falls back on it; wrappers use the device passed in.
EngDevice* eng_main_device = nullptr;

void EngDeviceInstallHooks(const EngDeviceHooks* hooks) {
  if (hooks) {
    // The whole table is copied, so entries the new one leaves null replace earlier ones instead
    // of merging.
    eng_device_hooks = *hooks;
  } else {
    eng_device_hooks = EngDeviceHooks{};
  }
}

EngDevice* EngDeviceHooksNew(EngWindow* window) {
  return eng_device_hooks.new_device ? eng_device_hooks.new_device(window) : nullptr;
}

void EngDeviceHooksDelete(EngDevice* device) {
  if (device && eng_device_hooks.delete_device) eng_device_hooks.delete_device(device);
}

char EngDeviceHooksCreate(EngDevice* device, char windowed, int width, int height, int bits, int refresh) {
  if (!device || !eng_device_hooks.create) return 0;
  return eng_device_hooks.create(device, windowed, width, height, bits, refresh);
}

void EngDeviceHooksDestroy(EngDevice* device) {
  if (device && eng_device_hooks.destroy) eng_device_hooks.destroy(device);
}

char EngDeviceHooksIsCreated(EngDevice* device) {
  // The && binds tighter than ?:, so both checks guard the call.
  return device && eng_device_hooks.is_created ? eng_device_hooks.is_created(device) : 0;
}

char EngDeviceHooksIsReady(EngDevice* device) {
  return device && eng_device_hooks.is_ready ? eng_device_hooks.is_ready(device) : 0;
}

void EngDeviceHooksGoingToBeDestroyed(EngDevice* device) {
  if (device && eng_device_hooks.going_to_be_destroyed) eng_device_hooks.going_to_be_destroyed(device);
}

void EngDeviceHooksSwapBuffers(EngDevice* device) {
  if (device && eng_device_hooks.swap_buffers) eng_device_hooks.swap_buffers(device);
}

void EngDeviceHooksClear(EngDevice* device, float r, float g, float b) {
  if (device && eng_device_hooks.clear) eng_device_hooks.clear(device, r, g, b);
}

void EngDeviceHooksSetFullViewportSize(EngDevice* device) {
  if (device && eng_device_hooks.set_full_viewport_size) eng_device_hooks.set_full_viewport_size(device);
}

void EngDeviceHooksWindowResized(EngDevice* device) {
  if (device && eng_device_hooks.window_resized) eng_device_hooks.window_resized(device);
}
