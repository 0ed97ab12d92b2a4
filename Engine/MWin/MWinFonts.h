// The font registry: the standard font and the user fonts that buttons and
// titles draw their texts with, each with named styles (a scale and a
// colour). A font is either made from a font file when the graphics are
// created (and released with them) or added by pointer (borrowed: its owner
// keeps it alive). A user font's number is its index; an entry whose ID is
// empty is free and is taken again first. The toolkit root owns one
// registry; the program fills it at start-up. Until a font is added every
// user-font lookup misses and no text is drawn.
#ifndef MWIN_FONTS_H
#define MWIN_FONTS_H

#include <vector>

#include "EngFont.h"
#include "MWinUtils.h"

#define MWIN_FONT_DEFAULT "MWIN_FONT_DEFAULT"
#define MWIN_FONT_NONE "MWIN_FONT_NONE"
// The ID the standard entry takes.
#define MWIN_STANDARD_FONT_ID "MWIN_STANDARD_FONT"

// How a font is made from its file (EngFont::CreateFromFontFile).
struct _MWinFontParams {
  char has_two_channels;
  EngInt32 point_size;
  EngInt32 min_char;
  EngInt32 max_char;
  // One byte per character code from 0: a zero byte leaves that code out
  // (used for the first `chars_needed_count` codes; 0: every code wanted).
  char chars_needed[256];
  EngInt32 chars_needed_count;
  float x_scale;
  float y_scale;
  float y_offset;
  float height_add;
  // 0: the engine's default sheet size.
  EngInt32 sheet_size;
  _EngFontCreationEffects effects;
};
typedef _MWinFontParams MWinFontParams;

struct _MWinFontStyle {
  char id[32];
  float scale_x;
  float scale_y;
  float r, g, b, a;
};
typedef _MWinFontStyle MWinFontStyle;

// One font entry.
class MWinFontC {
 public:
  MWinFontC();
  ~MWinFontC();
  MWinFontC(const MWinFontC&) = delete;
  MWinFontC& operator=(const MWinFontC&) = delete;
  // Back to an empty entry (the file name freed, a created font deleted,
  // the styles dropped).
  void Clear();

  MWinID id;
  char* file;  // heap copy, shorter than 256 characters
  MWinFontParams params;
  std::vector<MWinFontStyle> styles;
  EngFont* created;   // made from the file, owned
  EngFont* borrowed;  // added by pointer
  char state;         // 0 empty, 1 created from the file, 2 added by pointer
};

class MWinFonts {
 public:
  explicit MWinFonts(MWin* mw);
  // DestroyFonts, then every entry is cleared.
  ~MWinFonts();

  // ---- Adding (result: the font number, 1 for the standard entry, -2 on
  // error) ----
  // A null ID addresses the standard entry.
  int AddFontPointer(const char* id, EngFont* font);
  int AddUserFontPointer(const char* id, EngFont* font);
  int AddFont(const char* id, const char* file, const MWinFontParams* params);
  int AddStandardFont(const char* file, const MWinFontParams* params);
  int AddUserFont(const char* id, const char* file, const MWinFontParams* params);

  // ---- Styles ----
  // fontNum -1 is the standard font. The style's index, or -1.
  int AddFontStyleToFont(int font_num, const char* style, float scale_x, float scale_y, float r, float g, float b,
                         float a);
  // The first style of that name, or null.
  const MWinFontStyle* GetFontsFontStyle(int font_num, const char* style);

  // ---- Graphics ----
  char CreateGraphicsObjects();
  char CreateFonts() { return CreateGraphicsObjects(); }
  // Deletes the fonts made from files; borrowed fonts stay.
  void DestroyGraphicsObjects();
  // Also frees the file names and forgets the borrowed fonts.
  void DestroyFonts();
  char AreFontsLoaded() const { return loaded; }

  // ---- Lookups ----
  // MWIN_FONT_DEFAULT -1; MWIN_FONT_NONE or an empty ID -2; a user font's
  // number; unknown: "Font <%s> does not exist" and -2.
  int GetFontNumFromID(const char* id);
  // -1 the standard font, 0 or more a user font; null when there is none.
  EngFont* GetFont(int num);
  EngFont* GetStandardFont();
  EngFont* GetUserFont(int num);
  EngFont* GetUserFont(const char* id, char report);
  int GetNumUserFonts() const { return static_cast<int>(user.size()); }

 private:
  // The entry an add goes to (the standard one for a null ID), with its
  // number; null after logging.
  MWinFontC* EntryForAdd(const char* id, const char* func, int* num);
  MWinFontC* Entry(int num);
  char LoadFont(MWinFontC* entry);

  MWin* mw;
  char loaded;
  MWinFontC standard;
  std::vector<MWinFontC*> user;
};

#endif
