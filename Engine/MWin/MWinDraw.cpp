// The toolkit's way to the graphics device.
#include "MWinDraw.h"

#include "EngDeviceHooks.h"
#include "EngDim.h"
#include "EngFont.h"
#include "EngMenu.h"
#include "EngPicture.h"
#include "EngTexture.h"
#include "EngTriangleList.h"
#include "MWin.h"
#include "MWinTextures.h"

// ---- The engine's layer ----------------------------------------------------

static char EngineBeginRenderingIfNeeded() { return eng_main_device ? eng_main_device->BeginRenderingIfNeeded() : 0; }
// With no device this does nothing, just as the begin step reports 0, so the frame calls can be
// made before a device exists.
static void EngineEndRendering() {
  if (eng_main_device) eng_main_device->EndRendering();
}
// The result is 0 when there is no device, the same value the public call gives for an empty table
// entry.
static char EnginePrepare2DIfNeeded() { return eng_main_device ? eng_main_device->PrepareFor2DIfNeeded(1) : 0; }
static void EngineRestoreAfter2D() {
  if (eng_main_device) eng_main_device->RestoreAfter2D();
}
// Any method other than MWIN_CLEAR_COLOUR_AND_DEPTH clears the colour buffer alone, so an unknown
// value leaves the depth buffer as it was.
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
// Without a device the three outputs are not written, so a caller that saves the state to put it
// back later must set them to something first.
static void EngineGetBlending(char* on, int* src, int* dest) {
  if (eng_main_device) eng_main_device->GetBlendingState(on, src, dest);
}
static void EngineSetBlending(char on, int src, int dest) {
  if (eng_main_device) eng_main_device->SetBlendingState(on, src, dest);
}
static void EngineEnableBlending(int type) {
  if (eng_main_device) eng_main_device->EnableBlendingType(type);
}
// Without a device this answers 1, full screen, and leaves `out` unwritten. A caller may read
// `out` only if it filled it beforehand or knows that a device exists.
static char EngineGetViewport(_EngDeviceViewport* out) {
  if (!eng_main_device) return 1;
  eng_main_device->GetCurrentViewport(out);
  return eng_main_device->IsViewportFullScreen();
}
// Null is a request of its own, not an error: it drops the current viewport and goes back to the
// full screen.
static void EngineSetViewport(const _EngDeviceViewport* viewport) {
  if (!eng_main_device) return;
  if (viewport) {
    eng_main_device->SetViewportToViewportStruct(viewport);
  } else {
    eng_main_device->SetViewportFullScreen();
  }
}
// A level of 0 or below takes the switch-off branch. The darkening therefore needs a closing call
// with 0, for example 0.5 before the popup and 0 after it.
static void EngineDarken(float level) {
  if (level > 0) {
    EngDimDarkenScreen(level);
  } else {
    EngDimTurnOff();
  }
}
static void EngineTexture(EngTexture* texture, const MWinArea* area) {
  if (!texture || !area) return;
  // The position has to be set before Draw, which takes no area of its own.
  texture->PositionRatioed(area);
  texture->Draw();
}
// Only `plan` decides what is drawn here. The number, state and area are in the signature for
// layers that record the step, and changing them alone does not alter the engine's drawing.
static char EngineTextureButton(MWin* mw, int, MWinTextureState, const MWinArea*, const MWinTexButDraw* plan) {
  return (mw && mw->GetTextures()) ? mw->GetTextures()->DrawPlanned(plan) : 0;
}
static char EngineTexturePart(EngTexture* texture, const MWinArea* area, const TexCoords* uv,
                              const ColourRGBA* colour) {
  // A texture that is not loaded gives 0 instead of a draw, which lets the caller tell a skipped
  // part from a drawn one.
  if (!texture || !area || !texture->IsOk()) return 0;
  // The tint used when the caller passes no colour: all four channels at 1. It is static because
  // its address is handed to the draw calls.
  static const ColourRGBA kWhite = {1, 1, 1, 1};
  texture->PositionRatioed(area);
  if (uv) {
    texture->DrawPartWithColour(uv->left, uv->top, uv->right, uv->bottom, colour ? colour : &kWhite);
  } else {
    // No `uv` means the whole texture, so the coordinates are reset before drawing. Without that,
    // coordinates set on this shared texture object earlier could still apply.
    texture->SetTextureCoordinates(nullptr);
    texture->DrawWithColour(colour ? colour : &kWhite);
  }
  return 1;
}
static void EngineText(EngFont* font, float x, float y, int halign, const char* text, int count, char prepare) {
  if (!font || !text) return;
  // The text-drawing state is entered and left by the same flag. A caller that draws many lines
  // can bracket them itself and pass 0 for each, but then it must do both halves.
  if (prepare) EngFontPrepareForDrawingWithOrientation(1);
  font->DrawStringPartAlign(x, y, static_cast<char>(halign), 1, text, count, 0.0f, 0);
  if (prepare) EngFontRestoreAfterDrawing();
}
static void EngineMultilineText(EngFont* font, float x, float y, float w, float h, int halign, const char* text,
                                char prepare) {
  if (!font || !text) return;
  if (prepare) EngFontPrepareForDrawingWithOrientation(1);
  // The four trailing nulls are optional arguments this layer does not use. The box goes in as x,
  // y, w, h and `halign` is narrowed to char, which is enough for its values 0 to 2.
  font->DrawMultilineText(x, y, w, h, static_cast<char>(halign), 0, text, 1, 0, nullptr, nullptr, nullptr, nullptr);
  if (prepare) EngFontRestoreAfterDrawing();
}
// There are three cases, tested in this order: a null area ends the crop whatever `in_viewport`
// says, then a crop relative to the current viewport, then one on the virtual screen.
static void EngineCrop(const MWinArea* area, char in_viewport) {
  if (!eng_main_device) return;
  if (!area) {
    eng_main_device->TurnOffCrop();
  } else if (in_viewport) {
    eng_main_device->CropToAreaInViewportRatioed(area);
  } else {
    // The menu call takes a pointer that is not const, so it gets a local copy and the caller's
    // area cannot be changed through it.
    MWinArea a = *area;
    EngMenuCropToAreaRatioed(&a);
  }
}
static void EnginePicture(EngPicture* picture, const MWinArea* area, float alpha) {
  if (!picture || !area) return;
  picture->SetDrawArea(area);
  // The sign of alpha is the switch: -1 draws the picture with its own alpha, while 0 still goes
  // through DrawWithAlpha as a real value.
  if (alpha < 0) {
    picture->Draw();
  } else {
    picture->DrawWithAlpha(alpha);
  }
}

// The count is not needed here because the list draws itself. It is passed for layers that record
// the step.
static void EngineTriangleList(EngTriangleList* list, int) {
  if (list) list->SetupAndDraw();
}

// The table starts zeroed, so an entry added to the struct but not set here stays null and its
// call quietly does nothing. A new drawing step needs a line here to reach the engine.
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
  layer.texture_part = EngineTexturePart;
  layer.text = EngineText;
  layer.multiline_text = EngineMultilineText;
  layer.crop = EngineCrop;
  layer.picture = EnginePicture;
  layer.triangle_list = EngineTriangleList;
  layer.object = nullptr;
  return layer;
}

// This global is used by every MWinDraw call. It is zeroed before its initialiser runs, so a call
// made from another file's static initialiser finds either null entries or the engine's layer,
// never garbage.
MWinDrawLayer mwin_draw_layer = MWinDrawEngineLayer();

// The whole table is replaced, not merged: a null entry in `layer` switches that step off and does
// not fall back to the engine. To change one step, start from MWinDrawEngineLayer, alter that
// entry and install the result. Since a copy is kept, the argument may be a local variable.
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
// A missing entry answers 1, full screen, and leaves `out` untouched, which matches the engine's
// layer without a device.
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
// A missing entry answers 0, not drawn, so the caller sees the same result as for a button that
// could not be drawn.
char MWinDrawTextureButton(MWin* mw, int num, MWinTextureState state, const MWinArea* area, const MWinTexButDraw* plan) {
  return mwin_draw_layer.texture_button ? mwin_draw_layer.texture_button(mw, num, state, area, plan) : 0;
}
char MWinDrawTexturePart(EngTexture* texture, const MWinArea* area, const TexCoords* uv, const ColourRGBA* colour) {
  return mwin_draw_layer.texture_part ? mwin_draw_layer.texture_part(texture, area, uv, colour) : 0;
}
void MWinDrawText(EngFont* font, float x, float y, int halign, const char* text, int count, char prepare) {
  if (mwin_draw_layer.text) mwin_draw_layer.text(font, x, y, halign, text, count, prepare);
}
void MWinDrawMultilineText(EngFont* font, float x, float y, float w, float h, int halign, const char* text,
                           char prepare) {
  if (mwin_draw_layer.multiline_text) mwin_draw_layer.multiline_text(font, x, y, w, h, halign, text, prepare);
}
void MWinDrawCrop(const MWinArea* area, char in_viewport) {
  if (mwin_draw_layer.crop) mwin_draw_layer.crop(area, in_viewport);
}
void MWinDrawPicture(EngPicture* picture, const MWinArea* area, float alpha) {
  if (mwin_draw_layer.picture) mwin_draw_layer.picture(picture, area, alpha);
}
void MWinDrawTriangleList(EngTriangleList* list, int count) {
  if (mwin_draw_layer.triangle_list) mwin_draw_layer.triangle_list(list, count);
}
// The engine's layer leaves this entry null, so in normal running the call costs one test.
void MWinDrawObject(const char* kind, const char* id, int state) {
  if (mwin_draw_layer.object) mwin_draw_layer.object(kind, id, state);
}
