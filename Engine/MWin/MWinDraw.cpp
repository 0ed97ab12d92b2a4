// The toolkit's way to the graphics device.
#include "MWinDraw.h"

#include "EngDeviceHooks.h"
#include "EngDim.h"
#include "EngTexture.h"

// ---- The engine's layer ----------------------------------------------------

static char EngineBeginRenderingIfNeeded() { return eng_main_device ? eng_main_device->BeginRenderingIfNeeded() : 0; }
static void EngineEndRendering() {
  if (eng_main_device) eng_main_device->EndRendering();
}
static char EnginePrepare2DIfNeeded() { return eng_main_device ? eng_main_device->PrepareFor2DIfNeeded(1) : 0; }
static void EngineRestoreAfter2D() {
  if (eng_main_device) eng_main_device->RestoreAfter2D();
}
static void EngineClear(int method) {
  if (!eng_main_device) return;
  if (method == MWIN_CLEAR_COLOUR_AND_DEPTH) {
    eng_main_device->ClearScreenAndDepthBuffers();
  } else {
    eng_main_device->ClearScreenBuffer();
  }
}
static char EngineDepthOffIfNeeded() { return eng_main_device ? eng_main_device->TurnOffDepthBufferIfNeeded() : 0; }
static void EngineDepthOn() {
  if (eng_main_device) eng_main_device->TurnOnDepthBuffer();
}
static void EngineGetBlending(char* on, int* src, int* dest) {
  if (eng_main_device) eng_main_device->GetBlendingState(on, src, dest);
}
static void EngineSetBlending(char on, int src, int dest) {
  if (eng_main_device) eng_main_device->SetBlendingState(on, src, dest);
}
static void EngineEnableBlending(int type) {
  if (eng_main_device) eng_main_device->EnableBlendingType(type);
}
static char EngineGetViewport(_EngDeviceViewport* out) {
  if (!eng_main_device) return 1;
  eng_main_device->GetCurrentViewport(out);
  return eng_main_device->IsViewportFullScreen();
}
static void EngineSetViewport(const _EngDeviceViewport* viewport) {
  if (!eng_main_device) return;
  if (viewport) {
    eng_main_device->SetViewportToViewportStruct(viewport);
  } else {
    eng_main_device->SetViewportFullScreen();
  }
}
static void EngineDarken(float level) {
  if (level > 0) {
    EngDimDarkenScreen(level);
  } else {
    EngDimTurnOff();
  }
}
static void EngineTexture(EngTexture* texture, const MWinArea* area) {
  if (!texture || !area) return;
  texture->PositionRatioed(area);
  texture->Draw();
}
static char EngineTextureButton(MWin*, int, MWinTextureState, const MWinArea*, const ColourRGBA*) { return 0; }

MWinDrawLayer MWinDrawEngineLayer() {
  MWinDrawLayer layer = {};
  layer.begin_rendering_if_needed = EngineBeginRenderingIfNeeded;
  layer.end_rendering = EngineEndRendering;
  layer.prepare_2d_if_needed = EnginePrepare2DIfNeeded;
  layer.restore_after_2d = EngineRestoreAfter2D;
  layer.clear = EngineClear;
  layer.depth_off_if_needed = EngineDepthOffIfNeeded;
  layer.depth_on = EngineDepthOn;
  layer.get_blending = EngineGetBlending;
  layer.set_blending = EngineSetBlending;
  layer.enable_blending = EngineEnableBlending;
  layer.get_viewport = EngineGetViewport;
  layer.set_viewport = EngineSetViewport;
  layer.darken = EngineDarken;
  layer.texture = EngineTexture;
  layer.texture_button = EngineTextureButton;
  layer.object = nullptr;
  return layer;
}

MWinDrawLayer mwin_draw_layer = MWinDrawEngineLayer();

void MWinDrawInstallLayer(const MWinDrawLayer* layer) { mwin_draw_layer = layer ? *layer : MWinDrawEngineLayer(); }

// ---- The calls -------------------------------------------------------------

char MWinDrawBeginRenderingIfNeeded() {
  return mwin_draw_layer.begin_rendering_if_needed ? mwin_draw_layer.begin_rendering_if_needed() : 0;
}
void MWinDrawEndRendering() {
  if (mwin_draw_layer.end_rendering) mwin_draw_layer.end_rendering();
}
char MWinDrawPrepare2DIfNeeded() {
  return mwin_draw_layer.prepare_2d_if_needed ? mwin_draw_layer.prepare_2d_if_needed() : 0;
}
void MWinDrawRestoreAfter2D() {
  if (mwin_draw_layer.restore_after_2d) mwin_draw_layer.restore_after_2d();
}
void MWinDrawClear(int method) {
  if (mwin_draw_layer.clear) mwin_draw_layer.clear(method);
}
char MWinDrawDepthOffIfNeeded() {
  return mwin_draw_layer.depth_off_if_needed ? mwin_draw_layer.depth_off_if_needed() : 0;
}
void MWinDrawDepthOn() {
  if (mwin_draw_layer.depth_on) mwin_draw_layer.depth_on();
}
void MWinDrawGetBlending(char* on, int* src, int* dest) {
  if (mwin_draw_layer.get_blending) mwin_draw_layer.get_blending(on, src, dest);
}
void MWinDrawSetBlending(char on, int src, int dest) {
  if (mwin_draw_layer.set_blending) mwin_draw_layer.set_blending(on, src, dest);
}
void MWinDrawEnableBlending(int type) {
  if (mwin_draw_layer.enable_blending) mwin_draw_layer.enable_blending(type);
}
char MWinDrawGetViewport(_EngDeviceViewport* out) {
  return mwin_draw_layer.get_viewport ? mwin_draw_layer.get_viewport(out) : 1;
}
void MWinDrawSetViewport(const _EngDeviceViewport* viewport) {
  if (mwin_draw_layer.set_viewport) mwin_draw_layer.set_viewport(viewport);
}
void MWinDrawDarken(float level) {
  if (mwin_draw_layer.darken) mwin_draw_layer.darken(level);
}
void MWinDrawTexture(EngTexture* texture, const MWinArea* area) {
  if (mwin_draw_layer.texture) mwin_draw_layer.texture(texture, area);
}
char MWinDrawTextureButton(MWin* mw, int num, MWinTextureState state, const MWinArea* area, const ColourRGBA* colour) {
  return mwin_draw_layer.texture_button ? mwin_draw_layer.texture_button(mw, num, state, area, colour) : 0;
}
void MWinDrawObject(const char* kind, const char* id, int state) {
  if (mwin_draw_layer.object) mwin_draw_layer.object(kind, id, state);
}
