// The font registry.
#include "MWinFonts.h"

#include "EngDebug.h"
#include "MWinUtils.h"

MWinFonts::MWinFonts(MWin* mw_in) : mw(mw_in), loaded(0) {
  DebugAssert(mw != nullptr, ENG_FUNC, "Internal Error (MWinFonts)");
}

MWinFonts::~MWinFonts() {}

int MWinFonts::GetFontNumFromID(const char* id) {
  if (MWinAreIDsTheSame(id, MWIN_FONT_DEFAULT)) return -1;
  if (MWinIsIDEmpty(id) || MWinAreIDsTheSame(id, MWIN_FONT_NONE)) return -2;
  DebugErrorAlt(ENG_FUNC, "Font <%s> does not exist", id);
  return -2;
}

EngFont* MWinFonts::GetFont(int) { return nullptr; }

char MWinFonts::CreateGraphicsObjects() {
  loaded = 1;
  return 1;
}

void MWinFonts::DestroyGraphicsObjects() { loaded = 0; }
