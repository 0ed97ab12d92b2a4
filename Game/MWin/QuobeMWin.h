// The game's look of the windowing toolkit: the toolkit settings the game
// overrides, the one texture atlas with the game's texture buttons and the
// standard slots bound to it, the game's one font ("Main") and its 18 named
// styles. Installed once, before the first screen is built.
//
// Main thread only.
#ifndef QUOBE_MWIN_H
#define QUOBE_MWIN_H

class EngFont;
class MWin;

// The atlas: its texture ID and its file in the resources folder.
#define QUOBE_MWIN_ATLAS_ID "Buttons"
#define QUOBE_MWIN_ATLAS_FILE "QuobeButtons.tga"
// The game's font as the toolkit knows it.
#define QUOBE_MWIN_FONT_ID "Main"
// Texture buttons defined by the look: the game's own, then the standard
// slots bound to the atlas.
#define QUOBE_MWIN_NUM_OWN_TEXBUTS 10
#define QUOBE_MWIN_NUM_STD_TEXBUTS 32
#define QUOBE_MWIN_NUM_FONT_STYLES 18

// Writes the settings the game overrides: texts shrink to fit, choices in
// box style 0 and the desktop layout's sizes. 0 only for a null toolkit.
char QuobeMWinSetMWinSettings(MWin* mw);
// Registers the atlas and defines the 42 texture buttons with their draw
// styles, extras and colour multipliers. Every call is made even after a
// failure, which is logged and makes the result 0.
char QuobeMWinSetupTexturesAndTexButs(MWin* mw);
// Adds the 18 named styles to user font `font_num`; 1 only when all were
// added. 0 with "No mwinp", "No mwin fonts" or "Bad font num %d:".
char QuobeMWinAddFirstUserFontsStylesToFont(MWin* mw, int font_num);
// Rasterises the game's font number `font_num` (only 0 exists) from
// `file` into `font`, with the game's creation effects. 0 without a
// message for a null file or font or an empty name; 0 with "Bad font number
// %d" for another number; 0 with "EngFont::Create failed <Main>" when the
// font cannot be made. 1 when made.
char QuobeMWinCreateFontApart(int font_num, const char* file, EngFont* font);

#endif
