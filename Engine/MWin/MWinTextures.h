// The texture registry: image files, texture buttons (named rectangles of
// those images, one per look state) and the 34 standard slots through which
// the toolkit finds the texture button of each standard part. The toolkit
// root owns one; the program fills it at start-up, before graphics exist.
// Images are loaded by CreateTextures and released by DestroyTextures, so
// they follow the graphics device while the tables stay. Until something is
// registered every lookup misses and every draw gives 0.
//
// A texture button is drawn stretched, or cut into end caps and a stretched
// middle (3-slice, horizontally or vertically), or into nine parts (9-slice);
// MWinPlanTextureButtonDraw computes the quads of one draw without drawing.
#ifndef MWIN_TEXTURES_H
#define MWIN_TEXTURES_H

#include "EngTexture.h"
#include "MWinUtils.h"

// Standard slots.
#define MWIN_STD_TEX_WIN_BACK 0
#define MWIN_STD_TEX_WIN_TITLE 1
#define MWIN_STD_TEX_BUTTON_HIDE 2
#define MWIN_STD_TEX_BUTTON_BACK 3
#define MWIN_STD_TEX_BUTTON_BACK_2 4
#define MWIN_STD_TEX_LEFT_ARROW 5
#define MWIN_STD_TEX_RIGHT_ARROW 6
#define MWIN_STD_TEX_UP_ARROW 7
#define MWIN_STD_TEX_DOWN_ARROW 8
#define MWIN_STD_TEX_SCROLL_BUTTON 9
#define MWIN_STD_TEX_SCROLL_BACK 10
#define MWIN_STD_TEX_VSCROLL_BUTTON 11
#define MWIN_STD_TEX_VSCROLL_BACK 12
#define MWIN_STD_TEX_LIST_OPEN_MAIN 13
#define MWIN_STD_TEX_LIST_OPEN_TOP 14
#define MWIN_STD_TEX_LIST_OPEN_BOT 15
#define MWIN_STD_TEX_LIST_OPEN_SEL 16
#define MWIN_STD_TEX_CHECK_BUTTON 17
#define MWIN_STD_TEX_UNCHECK_BUTTON 18
#define MWIN_STD_TEX_TABPANEL_HEADING 19
#define MWIN_STD_TEX_TABPANEL_VERT_DIV 20
#define MWIN_STD_TEX_TABPANEL_ROW_BACK_1 21
#define MWIN_STD_TEX_TABPANEL_ROW_BACK_2 22
#define MWIN_STD_TEX_TABPANEL_ROW_SEL 23
#define MWIN_STD_TEX_TABPANEL_ROW_EMPTY 24
#define MWIN_STD_TEX_BACK_HEADING 25
#define MWIN_STD_TEX_BACK_MAIN 26
#define MWIN_STD_TEX_PUSH_BUTTON 27
#define MWIN_STD_TEX_TEXT_EDIT 28
#define MWIN_STD_TEX_CHOICE 29
#define MWIN_STD_TEX_PANEL 30
#define MWIN_STD_TEX_BLACK 31
#define MWIN_STD_TEX_WHITE 32
#define MWIN_STD_TEX_PROGRESS 33
#define MWIN_NUM_STD_TEX 34

#define MWIN_MAX_TEXTURES 64
#define MWIN_MAX_TEXTURE_BUTTONS 256

#define MWIN_TEXBUT_DEFAULT "MWIN_TEXBUT_DEFAULT"
#define MWIN_TEXBUT_NONE "MWIN_TEXBUT_NONE"

// One look state of a texture button.
struct _MWinTexButState {
  EngInt32 texture;  // texture entry number; -1: the state is not set
  TexCoords rect;    // in texture coordinates
  char multiplier_on;
  ColourRGBA multiplier;
};

struct _MWinTextureButton {
  MWinID id;  // empty: the record can no longer be found
  _MWinTexButState states[4];
  // 0 or 1 stretched; 2 or more end caps and a stretched middle.
  EngInt32 h_style;
  EngInt32 v_style;
  // The share of the state rectangle taken by each cap.
  float h_cap_fraction;
  float v_cap_fraction;
  // The drawn size of each cap, in virtual units.
  float h_cap_size;
  float v_cap_size;
  // Drawing reaches this far beyond the area: the side extra in total (half
  // on each side), the top extra above, the bottom extra below.
  float extra_side;
  float extra_top;
  float extra_bottom;
};
typedef _MWinTextureButton MWinTextureButton;

// One texture entry.
struct _MWinTextureEntry {
  MWinID id;
  char file[256];
  char with_alpha;
  char alpha_kind;
  EngTexture* texture;  // owned, once loaded
};

// One quad of a texture-button draw: where it goes (virtual units) and the
// part of the texture it shows.
struct MWinTexQuad {
  MWinArea area;
  TexCoords uv;
};

// What one texture-button draw does.
struct MWinTexButDraw {
  EngInt32 texture;  // texture entry number
  ColourRGBA colour;
  EngInt32 num_quads;  // 1, 3 or 9
  MWinTexQuad quads[9];
};

// Plans the draw of a texture button in a look state over an area: the
// state's record (the normal one when the state is not set), the colour
// (the record's multiplier times `colour`, whichever exists, else white) and
// the quads. `rx`, `ry` scale the caps' drawn sizes; `portrait` widens the
// horizontal caps (portrait layouts). 0 when the record has no texture.
char MWinPlanTextureButtonDraw(const MWinTextureButton* tb, MWinTextureState state, const MWinArea* area,
                               const ColourRGBA* colour, float rx, float ry, char portrait, MWinTexButDraw* out);

class MWinTextures {
 public:
  explicit MWinTextures(MWin* mw);
  // Logs "Textures still loaded" when they are; empties the tables.
  ~MWinTextures();

  // ---- Texture entries (recorded only; loaded by CreateTextures) ----
  char AddTexture(const char* id, const char* file, char with_alpha, char alpha_kind);
  char AddTexture(const char* id, const char* file);
  int GetTextureNumFromID(const char* id);
  // The entry, or null.
  _MWinTextureEntry* GetTextureFromID(const char* id);
  // The loaded texture of an entry, or null.
  EngTexture* GetTexture(int num);
  int GetNumTextures() const { return num_textures; }

  // ---- Texture buttons ----
  MWinTextureButton* AddTextureButton(const char* id, const char* tex_normal, float l0, float t0, float r0, float b0,
                                      const char* tex_highlighted, float l1, float t1, float r1, float b1,
                                      const char* tex_pressed, float l2, float t2, float r2, float b2,
                                      const char* tex_disabled, float l3, float t3, float r3, float b3);
  // Every state from one rectangle of one texture.
  MWinTextureButton* AddTextureButton(const char* id, const char* tex, float l, float t, float r, float b);
  // Whole textures, one per state.
  MWinTextureButton* AddTextureButton(const char* id, const char* tex_normal, const char* tex_highlighted,
                                      const char* tex_pressed, const char* tex_disabled);
  // One whole texture for every state.
  MWinTextureButton* AddTextureButton(const char* id, const char* tex);
  // A texture entry and a texture button of the same ID using the whole image.
  MWinTextureButton* AddTextureWithOneTextureButton(const char* id, const char* file, char with_alpha,
                                                    char alpha_kind);
  MWinTextureButton* AddTextureWithOneTextureButton(const char* id, const char* file);
  char SetTextureButtonState(const char* texbut, MWinTextureState state, const char* tex, float l, float t, float r,
                             float b);
  char CopyAllStatesFromNormalState(const char* texbut);
  char SetTexButDrawStyle(const char* texbut, int h_style, float h_cap_fraction, float h_cap_size, int v_style,
                          float v_cap_fraction, float v_cap_size);
  char SetTexButDrawExtra(const char* texbut, float side, float top, float bottom);
  // Top and bottom each take half of `vertical`.
  char SetTexButDrawExtra(const char* texbut, float side, float vertical, float, float);
  // The extras of a texture button (zeros and 0 for an invalid number).
  char GetTextureButtonExtraRenderSize(int num, float* side, float* top, float* bottom);
  // A null colour or an alpha of 0 or less switches the multiplier off.
  char SetTextureButtonStateColourMultiplier(const char* texbut, MWinTextureState state, const ColourRGBA* colour);
  char SetTextureButtonStateColourMultiplier(const char* texbut, MWinTextureState state, float r, float g, float b,
                                             float a);
  char SetTextureButtonStateColourMultiplier(const char* texbut, MWinTextureState state, float v);
  char SetTextureButtonStateColourMultiplier(int slot, MWinTextureState state, const ColourRGBA* colour);
  char SetTextureButtonStateColourMultiplier(int slot, MWinTextureState state, float r, float g, float b, float a);
  char SetTextureButtonStateColourMultiplier(int slot, MWinTextureState state, float v);
  // The texture button's number, -1 when unknown.
  int GetTexButNumFromID(const char* id);
  MWinTextureButton* GetTexButFromID(const char* id);
  MWinTextureButton* GetTexBut(int num);
  // MWIN_TEXBUT_NONE for an invalid number; with `exact` 0 MWIN_TEXBUT_DEFAULT
  // for a texture button bound to a standard slot; else its ID.
  const char* GetIDFromTexButNum(int num, char exact);
  int GetNumTexButs() const { return num_texbuts; }

  // ---- Standard slots ----
  // An empty ID unbinds the slot.
  char SetStandardTextureToTexBut(int slot, const char* texbut);
  char SetStandardTextureToTexBut(int slot, MWinTextureButton* texbut);
  MWinTextureButton* AddStandardTextureButton(int slot, const char* id, const char* tex_normal, float l0, float t0,
                                              float r0, float b0, const char* tex_highlighted, float l1, float t1,
                                              float r1, float b1, const char* tex_pressed, float l2, float t2,
                                              float r2, float b2, const char* tex_disabled, float l3, float t3,
                                              float r3, float b3);
  MWinTextureButton* AddStandardTextureButton(int slot, const char* id, const char* tex_normal, float l0, float t0,
                                              float r0, float b0, const char* tex_highlighted, float l1, float t1,
                                              float r1, float b1, const char* tex_pressed, float l2, float t2,
                                              float r2, float b2, const char* tex_disabled, float l3, float t3,
                                              float r3, float b3, int h_style, float h_cap_fraction,
                                              float h_cap_size, int v_style, float v_cap_fraction, float v_cap_size);
  MWinTextureButton* AddStandardTextureButton(int slot, const char* id, const char* file, char with_alpha,
                                              char alpha_kind);
  MWinTextureButton* AddStandardTextureButton(int slot, const char* id, const char* file);
  // The texture button bound to a standard slot, or -1; a slot outside
  // 0..33 logs "Invalid standard texbut num: %d".
  int GetStandardTexButNum(int slot);
  MWinTextureButton* GetStandardTexButID(int slot);
  // 1 when one was bound, 0 when none, -1 for a bad slot.
  int RemoveStandardTextureButton(int slot);

  // ---- Graphics ----
  char CreateTextures();
  void DestroyTextures();
  char AreTexturesLoaded() const { return loaded; }
  // 1 while any entry holds a texture (also after a load that failed part
  // way).
  char HasAnyTexture() const;
  void RemoveAllTexButs();
  void RemoveAllTexturesAndTexButs();

  // ---- Drawing (1 when drawn) ----
  char DrawTextureButton(int num, MWinTextureState state, const MWinArea* area, const ColourRGBA* colour);
  char DrawTextureButton(int num, MWinTextureState state, float x, float y, float w, float h,
                         const ColourRGBA* colour);
  // The offset moves x and y.
  char DrawTextureButton(int num, MWinTextureState state, const MWinArea* area, const MWinArea* offset,
                         const ColourRGBA* colour);
  // The part of the state rectangle between the fractions fl..fr and ft..fb.
  char DrawTextureButtonPart(int num, MWinTextureState state, float x, float y, float w, float h, float fl, float ft,
                             float fr, float fb, const ColourRGBA* colour);
  // The engine's way of drawing a planned draw (the draw layer calls it); 0
  // when the texture is not loaded.
  char DrawPlanned(const MWinTexButDraw* plan);

 private:
  MWinTextureButton* AddTextureButtonRecord(const char* id);
  MWinTextureButton* FindTexBut(const char* id, const char* func, const char* missing_fmt);
  void ResetTexBut(MWinTextureButton* tb);
  char IsSlotBound(int num) const;

  MWin* mw;
  char loaded;
  _MWinTextureEntry textures[MWIN_MAX_TEXTURES];
  MWinTextureButton texbuts[MWIN_MAX_TEXTURE_BUTTONS];
  EngInt32 std_slots[MWIN_NUM_STD_TEX];
  EngInt32 num_textures;
  EngInt32 num_texbuts;
};

#endif
