// The game's look of the windowing toolkit: the game's one font.
#ifndef QUOBE_MWIN_H
#define QUOBE_MWIN_H

class EngFont;

// Rasterises the game's font number `font_num` (only 0 exists) from
// `file` into `font`, with the game's creation effects. 0 without a
// message for a null file or font or an empty name; 0 with "Bad font number
// %d" for another number; 0 with "EngFont::Create failed <Main>" when the
// font cannot be made. 1 when made.
char QuobeMWinCreateFontApart(int font_num, const char* file, EngFont* font);

#endif
