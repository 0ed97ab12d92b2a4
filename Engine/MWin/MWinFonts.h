// The font registry: the standard font and the user fonts that buttons and
// titles draw their texts with, each with named styles. The toolkit root
// owns one; the program fills it at start-up. Until a font is added every
// user-font lookup misses and no text is drawn.
#ifndef MWIN_FONTS_H
#define MWIN_FONTS_H

#include "MWinUtils.h"

class EngFont;

#define MWIN_FONT_DEFAULT "MWIN_FONT_DEFAULT"
#define MWIN_FONT_NONE "MWIN_FONT_NONE"

class MWinFonts {
 public:
  explicit MWinFonts(MWin* mw);
  ~MWinFonts();

  // MWIN_FONT_DEFAULT -1; MWIN_FONT_NONE or an empty ID -2; a user font's
  // number; unknown: "Font <%s> does not exist" and -2.
  int GetFontNumFromID(const char* id);
  // -1 the standard font, 0 or more a user font; null when there is none.
  EngFont* GetFont(int num);

  char CreateGraphicsObjects();
  void DestroyGraphicsObjects();
  char AreFontsLoaded() const { return loaded; }

 private:
  MWin* mw;
  char loaded;
};

#endif
