// The toolkit's way to the graphics device. Every drawing step of the
// toolkit goes through this table; the defaults call the engine (and do
// nothing while no device exists). Tests install a layer that records the
// steps instead, so that drawing order and placement can be checked
// without a display.
#ifndef MWIN_DRAW_H
#define MWIN_DRAW_H

#include "EngDevice.h"
#include "MWinUtils.h"

struct MWinDrawLayer {
  // The frame around the toolkit's drawing.
  char (*begin_rendering_if_needed)();
  void (*end_rendering)();
  char (*prepare_2d_if_needed)();
  void (*restore_after_2d)();
  // 1 the colour buffer, 2 the colour and depth buffers.
  void (*clear)(int method);
  char (*depth_off_if_needed)();
  void (*depth_on)();
  void (*get_blending)(char* on, int* src, int* dest);
  void (*set_blending)(char on, int src, int dest);
  void (*enable_blending)(int type);
  // The device's current viewport; 1 when it is the full screen.
  char (*get_viewport)(_EngDeviceViewport* out);
  // Null switches to the full screen.
  void (*set_viewport)(const _EngDeviceViewport* viewport);
  // A black quad over the viewport with this alpha (0 ends the darkening).
  void (*darken)(float level);
  // A texture over an area of the virtual screen.
  void (*texture)(EngTexture* texture, const MWinArea* area);
  // A texture button of the toolkit's registry; 1 when drawn.
  char (*texture_button)(MWin* mw, int num, MWinTextureState state, const MWinArea* area, const ColourRGBA* colour);
  // Told when a collection, window or button starts drawing (kind
  // "collection", "window" or "button"; its ID; the look state, -1 for a
  // collection). Null by default.
  void (*object)(const char* kind, const char* id, int state);
};

extern MWinDrawLayer mwin_draw_layer;
// Installs a copy of `layer`; null puts the engine's layer back.
void MWinDrawInstallLayer(const MWinDrawLayer* layer);
// The engine's layer.
MWinDrawLayer MWinDrawEngineLayer();

// The calls the toolkit makes (each does nothing when its entry is null).
char MWinDrawBeginRenderingIfNeeded();
void MWinDrawEndRendering();
char MWinDrawPrepare2DIfNeeded();
void MWinDrawRestoreAfter2D();
void MWinDrawClear(int method);
char MWinDrawDepthOffIfNeeded();
void MWinDrawDepthOn();
void MWinDrawGetBlending(char* on, int* src, int* dest);
void MWinDrawSetBlending(char on, int src, int dest);
void MWinDrawEnableBlending(int type);
char MWinDrawGetViewport(_EngDeviceViewport* out);
void MWinDrawSetViewport(const _EngDeviceViewport* viewport);
void MWinDrawDarken(float level);
void MWinDrawTexture(EngTexture* texture, const MWinArea* area);
char MWinDrawTextureButton(MWin* mw, int num, MWinTextureState state, const MWinArea* area, const ColourRGBA* colour);
void MWinDrawObject(const char* kind, const char* id, int state);

#endif
