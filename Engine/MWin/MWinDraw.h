// The toolkit's way to the graphics device. Every drawing step of the
// toolkit goes through this table; the defaults call the engine (and do
// nothing while no device exists). Tests install a layer that records the
// steps instead, so that drawing order and placement can be checked
// without a display.
#ifndef MWIN_DRAW_H
#define MWIN_DRAW_H

#include "EngDevice.h"
#include "EngTexture.h"
#include "MWinUtils.h"

class EngFont;
class EngPicture;
class EngTriangleList;
struct MWinTexButDraw;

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
  // A texture button of the toolkit's registry in a look state over an
  // area, as planned by MWinPlanTextureButtonDraw; 1 when drawn.
  char (*texture_button)(MWin* mw, int num, MWinTextureState state, const MWinArea* area, const MWinTexButDraw* plan);
  // A part of a texture (null `uv`: the whole) over an area, tinted; 1 when
  // drawn (0 for a texture that is not loaded).
  char (*texture_part)(EngTexture* texture, const MWinArea* area, const TexCoords* uv, const ColourRGBA* colour);
  // One line of text in a font (its scale and colour already set): anchored
  // at x by `halign` (0 left, 1 centre, 2 right) and centred vertically on y;
  // `count` characters (all for 0 or less). `prepare` brackets the drawing
  // with the text-drawing state.
  void (*text)(EngFont* font, float x, float y, int halign, const char* text, int count, char prepare);
  // Word-wrapped text in a box, anchored at x by `halign`.
  void (*multiline_text)(EngFont* font, float x, float y, float w, float h, int halign, const char* text,
                         char prepare);
  // Crops drawing to an area of the virtual screen (`in_viewport`: relative
  // to the current viewport); null switches the crop off.
  void (*crop)(const MWinArea* area, char in_viewport);
  // A picture set drawn into an area (alpha below 0: its own).
  void (*picture)(EngPicture* picture, const MWinArea* area, float alpha);
  // A list of `count` coloured triangles, its positions already set in
  // virtual-screen units.
  void (*triangle_list)(EngTriangleList* list, int count);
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
char MWinDrawTextureButton(MWin* mw, int num, MWinTextureState state, const MWinArea* area, const MWinTexButDraw* plan);
char MWinDrawTexturePart(EngTexture* texture, const MWinArea* area, const TexCoords* uv, const ColourRGBA* colour);
void MWinDrawText(EngFont* font, float x, float y, int halign, const char* text, int count, char prepare);
void MWinDrawMultilineText(EngFont* font, float x, float y, float w, float h, int halign, const char* text,
                           char prepare);
void MWinDrawCrop(const MWinArea* area, char in_viewport);
void MWinDrawPicture(EngPicture* picture, const MWinArea* area, float alpha);
void MWinDrawTriangleList(EngTriangleList* list, int count);
void MWinDrawObject(const char* kind, const char* id, int state);

#endif
