// The texture registry: image files, texture buttons (named rectangles of
// those images, one per look state) and the 34 standard slots through which
// the toolkit finds the texture button of each standard part. The toolkit
// root owns one; the program fills it at start-up. Until something is
// registered every lookup misses and every draw gives 0.
#ifndef MWIN_TEXTURES_H
#define MWIN_TEXTURES_H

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

#define MWIN_TEXBUT_DEFAULT "MWIN_TEXBUT_DEFAULT"
#define MWIN_TEXBUT_NONE "MWIN_TEXBUT_NONE"

class MWinTextures {
 public:
  explicit MWinTextures(MWin* mw);
  ~MWinTextures();

  // The texture button's number, -1 when unknown.
  int GetTexButNumFromID(const char* id);
  // The texture button bound to a standard slot, or -1; a slot outside
  // 0..33 logs "Invalid standard texbut num: %d".
  int GetStandardTexButNum(int slot);
  // The extras of a texture button (zeros and 0 for an invalid number).
  char GetTextureButtonExtraRenderSize(int num, float* side, float* top, float* bottom);
  // 1 when drawn; 0 for a null area or an invalid number.
  char DrawTextureButton(int num, MWinTextureState state, const MWinArea* area, const ColourRGBA* colour);

  char CreateTextures();
  void DestroyTextures();
  char AreTexturesLoaded() const { return loaded; }

 private:
  MWin* mw;
  char loaded;
  EngInt32 std_slots[MWIN_NUM_STD_TEX];
  EngInt32 num_texbuts;
};

#endif
