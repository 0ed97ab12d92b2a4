// Building font sheets through FreeType: the creation of an EngFont from a
// font file (EngFont::CreateFromFontFile, EngFont::ParseLetter), the font
// file details and the glyph-render step.
//
// A glyph is loaded with the default flags and rendered to an 8-bit
// anti-aliased bitmap. A glyph that does not end up as an 8-bit bitmap
// (the render failed, or the font gave another pixel format) is treated as
// an empty glyph: a 2 x 2 empty cell with its advance, never read as pixels.
#ifndef ENG_FONT_CREATE_FREETYPE_H
#define ENG_FONT_CREATE_FREETYPE_H

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H

#include "EngFont.h"

// The step that turns a loaded glyph into a bitmap; FreeType's
// FT_Glyph_To_Bitmap unless a test puts its own in (null puts it back).
typedef FT_Error (*EngFontGlyphToBitmapFunc)(FT_Glyph* glyph, FT_Render_Mode mode, FT_Vector* origin,
                                             FT_Bool destroy);
void EngFontSetGlyphToBitmapFunc(EngFontGlyphToBitmapFunc func);

#endif
