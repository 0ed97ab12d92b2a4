// Building font sheets through FreeType: creation, one character's cell and
// the font file details.
#include "EngFontCreateFreeType.h"

#include <cstdlib>
#include <cstring>

#include "EngDebug.h"
#include "EngDeviceGL.h"
#include "EngFile.h"
#include "EngMain.h"
#include "EngMisc.h"

// Null selects FreeType's own FT_Glyph_To_Bitmap. The pointer is shared by the whole program, so a
// replacement stays in force for every later creation until null is set again.
static EngFontGlyphToBitmapFunc eng_font_glyph_to_bitmap = nullptr;

void EngFontSetGlyphToBitmapFunc(EngFontGlyphToBitmapFunc func) { eng_font_glyph_to_bitmap = func; }

// The final 1 asks FreeType to free the source glyph once the bitmap exists, and *glyph then
// points to the new one. On failure the source glyph stays in place, so the caller has exactly one
// glyph to release either way.
static FT_Error EngFontGlyphToBitmap(FT_Glyph* glyph) {
  if (eng_font_glyph_to_bitmap) return eng_font_glyph_to_bitmap(glyph, FT_RENDER_MODE_NORMAL, nullptr, 1);
  return FT_Glyph_To_Bitmap(glyph, FT_RENDER_MODE_NORMAL, nullptr, 1);
}

// A rendered glyph as this module reads it.
struct EngFontGlyphBitmap {
  // 1 when the rows below may be read.
  char is_bitmap;
  // Borrowed from the glyph: valid only until FT_Done_Glyph releases it.
  const unsigned char* rows;
  int width;
  int height;
  // Bytes from one row to the next, which may exceed width when rows are padded.
  int stride;
  // Whole pixels from the pen to the bitmap's left edge, negative when the glyph reaches back past
  // the pen.
  int left;
  // Whole pixels from the baseline up to the bitmap's top row.
  int top;
};

// Loads glyph `index` of character c and renders it to an 8-bit bitmap
// unless it is one already. A failed render is reported (except for the two
// spaces) and leaves an empty glyph. 1 with the glyph in *out (the caller
// releases it), -1 when loading failed, -2 when getting it failed.
static int EngFontLoadAndRenderGlyph(FT_Face face, FT_UInt index, int c, const char* func, FT_Glyph* out,
                                     EngFontGlyphBitmap* bitmap) {
  *out = nullptr;
  *bitmap = EngFontGlyphBitmap{0, nullptr, 0, 0, 0, 0, 0};
  if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0) {
    DebugErrorAlt(func, "FT_Load_Glyph failed");
    return -1;
  }
  FT_Glyph glyph = nullptr;
  if (FT_Get_Glyph(face->glyph, &glyph) != 0 || !glyph) {
    DebugErrorAlt(func, "FT_Get_Glyph failed");
    return -2;
  }
  // Embedded bitmaps arrive already in bitmap format and skip the render. The spaces 32 and 160
  // have nothing to draw, so a failure on them is not worth a log line.
  if (glyph->format != FT_GLYPH_FORMAT_BITMAP) {
    if (EngFontGlyphToBitmap(&glyph) != 0 && c != 32 && c != 160) DebugErrorAlt(func, "FT_Glyph_To_Bitmap failed");
  }
  *out = glyph;
  // Only an 8-bit bitmap is read; anything else (an outline left by a failed
  // render, a one-bit bitmap) counts as empty.
  if (glyph->format != FT_GLYPH_FORMAT_BITMAP) return 1;
  // The cast holds only because the format was checked just above; an outline glyph has a
  // different layout behind the common header.
  FT_BitmapGlyph bg = reinterpret_cast<FT_BitmapGlyph>(glyph);
  bitmap->left = bg->left;
  bitmap->top = bg->top;
  const FT_Bitmap& b = bg->bitmap;
  // The pixel loops read width bytes per row, moving forward by pitch. A pitch below the width
  // would run rows into each other, and a negative pitch means the rows run the other way in
  // memory. On this early return left and top are already set, while the size stays 0 x 0.
  if (b.pixel_mode != FT_PIXEL_MODE_GRAY || !b.buffer || b.pitch < 0 ||
      static_cast<unsigned>(b.pitch) < b.width) {
    return 1;
  }
  bitmap->is_bitmap = 1;
  bitmap->rows = b.buffer;
  bitmap->width = static_cast<int>(b.width);
  bitmap->height = static_cast<int>(b.rows);
  bitmap->stride = b.pitch;
  return 1;
}

void EngFontGetWidthAndHeightFromCharBitmap(const _EngFontCreationEffects* effects, int bitmap_width,
                                            int bitmap_rows, int* cell_width, int* cell_height, char* usable) {
  // A 20 x 30 bitmap with border 3 and shadow 2, 2 gives a cell of 20 + 6 + 2 = 28 by 30 + 6 + 2 =
  // 38. A space measures 0 x 0 and takes the 2 x 2 branch, so it still gets a cell and keeps its
  // advance.
  if (bitmap_width >= 1 && bitmap_width <= 5000 && bitmap_rows >= 1 && bitmap_rows <= 5000) {
    *cell_width = bitmap_width + 2 * effects->border + effects->shadow_dx;
    *cell_height = bitmap_rows + 2 * effects->border + effects->shadow_dy;
    *usable = 1;
  } else {
    *cell_width = 2;
    *cell_height = 2;
    *usable = 0;
  }
}

// Whether a cell of w x h can be placed on a sheet at all (a new sheet puts
// it at the gap from the top-left corner).
static bool EngFontCellFitsSheet(const EngFont* font, int w, int h) {
  // With a 512 sheet and border 3 the gap is 5, so the largest cell edge is 507. Both passes of
  // the creation use this test, which keeps their packing identical.
  int room = font->sheet_size - (font->effects.border + 2);
  return w <= room && h <= room;
}

// The count test must come before the array read, as it is what keeps the read inside the caller's
// array. With a count of 65, code 65 is wanted whatever the array holds.
static bool EngFontCharWanted(int c, const char* chars_needed, int chars_needed_count) {
  if (!chars_needed || c >= chars_needed_count) return true;
  return chars_needed[c] != 0;
}

// Clamps before converting, because converting a float outside 0..255 to a byte is undefined. 200
// at level 0.5 gives 100, at 1.5 it gives 300 and is cut to 255. The negated comparison also sends
// NaN to 0.
static unsigned char EngFontScaleValue(unsigned char s, float level) {
  float v = static_cast<float>(s) * level;
  if (!(v > 0.0f)) return 0;
  if (v >= 255.0f) return 255;
  return static_cast<unsigned char>(v);
}

// Returns a half-built font to its empty state, and works from any stage of the creation because
// each pointer is nulled after its release. Destroy_GL has to run first, while the texture names
// and sheet_count are still there.
void EngFont::FreeCreationData() {
  EngFree(sheet_of_char, 0, nullptr);
  sheet_of_char = nullptr;
  if (sheet_textures) Destroy_GL();
  EngFree(sheet_textures, 0, nullptr);
  sheet_textures = nullptr;
  EngFree(letters, 0, nullptr);
  letters = nullptr;
  EngFree(sheet_data, 0, nullptr);
  sheet_data = nullptr;
  sheet_count = 0;
  char_count = 0;
  for (float& w : widths) w = 0.0f;
}

// Works in two passes over the same codes: the first renders each glyph just to learn its cell
// size and count the sheets, the second renders again through ParseLetter and fills them. The
// count must be known first because the texture names are allocated and generated before any sheet
// is uploaded.
char EngFont::CreateFromFontFile(const char* file, char has_two_channels, int, int point_size, int min_char_needed,
                                 int max_char_needed, char* chars_needed, int chars_needed_count, float x_scale,
                                 float y_scale, float y_offset, float height_add, float, float, float, float, char) {
  if (!file || !file[0]) {
    DebugErrorAlt(ENG_FUNC, "No font file name specified");
    return 0;
  }
  if (created) {
    DebugErrorAlt(ENG_FUNC, "FD already setup");
    return 0;
  }
  if (min_char_needed < 0 || min_char_needed > max_char_needed) {
    DebugErrorAlt(ENG_FUNC, "Bad min_char_needed [%d]", min_char_needed);
    return 0;
  }
  // The upper bound keeps every code inside widths[256].
  if (max_char_needed < 32 || max_char_needed > 255) {
    DebugErrorAlt(ENG_FUNC, "Bad max_char_needed [%d]", max_char_needed);
    return 0;
  }
  // The per-character arrays are indexed directly by code, so they start at 0 whatever the minimum
  // is: 32..126 gives 127 entries, the first 32 without a cell.
  char_count = max_char_needed + 1;
  if (point_size < 8 || point_size > sheet_size) {
    DebugErrorAlt(ENG_FUNC, "Bad max bitmap size [%d]", point_size);
    char_count = 0;
    return 0;
  }
  // The cast makes a negative char count as a large value, so it is refused too.
  if (static_cast<unsigned char>(has_two_channels) > 1) {
    DebugErrorAlt(ENG_FUNC, "Bad has_two_channels [%d]", static_cast<unsigned char>(has_two_channels));
    char_count = 0;
    return 0;
  }
  // Effects written straight into the record get the same check as
  // SetCreationEffects: a negative margin or shadow offset would place
  // pixels outside their cell.
  if (effects.border < 0 || effects.shadow_dx < 0 || effects.shadow_dy < 0) {
    DebugErrorAlt(ENG_FUNC, "Bad creation effects [border %d, shadow %d, %d]", effects.border, effects.shadow_dx,
                  effects.shadow_dy);
    char_count = 0;
    return 0;
  }

  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) {
    DebugErrorAlt(ENG_FUNC, "FT_Init_FreeType Failed");
    char_count = 0;
    return 0;
  }
  FT_Face face = nullptr;
  // Captures by reference, so it closes the face only if one is open at the time of the call. From
  // here on every failure must leave through it, or the library and the partly built arrays would
  // leak.
  auto fail = [&]() -> char {
    if (face) FT_Done_Face(face);
    FT_Done_FreeType(library);
    FreeCreationData();
    return 0;
  };
  if (!EngFileExists(file, 0)) {
    DebugErrorAlt(ENG_FUNC, "Could not find file <%s>", file);
    EngMainNoteFileNotLoaded(file);
    return fail();
  }
  if (FT_New_Face(library, file, 0, &face) != 0) {
    // Keeps fail from closing a face that was never opened.
    face = nullptr;
    DebugErrorAlt(ENG_FUNC, "Problem loading font <%s>", file);
    EngMainNoteFileNotLoaded(file);
    return fail();
  }

  two_channels = has_two_channels;
  // For example, 24 points with y_scale 1 and height_add 4 gives a line height of 28.
  height = static_cast<float>(point_size) * y_scale + height_add;
  create_x_scale = x_scale;
  create_y_scale = y_scale;
  create_y_offset = y_offset;
  // FreeType takes sizes in 1/64 point. At 150 dpi, 24 points become 24 x 150 / 72 = 50 pixels per
  // em, so glyphs are about twice as large in pixels as the point size suggests.
  FT_Set_Char_Size(face, point_size * 64, point_size * 64, 150, 150);

  sheet_of_char = static_cast<EngInt32*>(malloc(sizeof(EngInt32) * static_cast<size_t>(char_count)));
  if (!sheet_of_char) {
    DebugErrorAlt(ENG_FUNC, "No memory for sheet number list");
    return fail();
  }
  // -1 marks a code without a sheet; it stays for codes below the minimum and for those the font
  // lacks.
  for (int c = 0; c < char_count; c++) sheet_of_char[c] = -1;

  // Measuring pass: the same cells in the same order as the rendering pass,
  // so both agree on the number of sheets.
  int sheets = 0, px = 0, py = 0, row = 0;
  for (int c = min_char_needed; c <= max_char_needed; c++) {
    if (!EngFontCharWanted(c, chars_needed, chars_needed_count)) continue;
    FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(c));
    if (index == 0) continue;
    FT_Glyph glyph = nullptr;
    EngFontGlyphBitmap bitmap;
    // A load failure here abandons the whole font, whereas in the rendering pass it costs only
    // that character. No glyph is held when the result is negative, so there is nothing to
    // release.
    if (EngFontLoadAndRenderGlyph(face, index, c, ENG_FUNC, &glyph, &bitmap) < 0) return fail();
    int w = 0, h = 0;
    char usable = 0;
    EngFontGetWidthAndHeightFromCharBitmap(&effects, bitmap.width, bitmap.height, &w, &h, &usable);
    // The width and height were copied by value, so the glyph can go before the cell is placed.
    FT_Done_Glyph(glyph);
    // A cell too large for a sheet is refused by the rendering pass.
    if (!EngFontCellFitsSheet(this, w, h)) continue;
    int cx = 0, cy = 0;
    AllocSheetPart(0, &sheets, &px, &py, &row, w, h, &cx, &cy);
  }
  sheet_count = sheets;
  if (sheet_count == 0) {
    DebugErrorAlt(ENG_FUNC, "No sheets");
    return fail();
  }
  // Sheet indices must fit the 8-bit field of the letter record, so 255 is the last usable one.
  if (sheet_count > ENG_FONT_MAX_SHEETS) {
    DebugErrorAlt(ENG_FUNC, "Too many sheets [%d]", sheet_count);
    return fail();
  }

  if (eng_main_device_type == ENG_DEVICE_TYPE_GL) {
    EngUtilsGL_ErrorCheck(ENG_FUNC, "Pre Create Start", 1);
    EngFree(letters, 0, nullptr);
    letters = static_cast<EngFontLetterInfo*>(calloc(static_cast<size_t>(char_count), sizeof(EngFontLetterInfo)));
    if (!letters) {
      DebugErrorAlt(ENG_FUNC, "No memory for letter info list");
      return fail();
    }
    sheet_textures = static_cast<unsigned int*>(calloc(static_cast<size_t>(sheet_count), sizeof(unsigned int)));
    if (!sheet_textures) {
      DebugErrorAlt(ENG_FUNC, "No memory for sheet texture ids list");
      return fail();
    }
    EngUtilsGL_ErrorCheck(ENG_FUNC, "Pre Create Sheets", 1);
    GenerateSheetTextures_GL();
    EngUtilsGL_ErrorCheck(ENG_FUNC, "Pre Create Letters", 1);
  }
  // Widened to size_t before multiplying, so a large sheet size does not overflow int. A 512 sheet
  // with two channels takes 524288 bytes. The buffer holds one sheet at a time and is reused for
  // each.
  size_t sheet_bytes = static_cast<size_t>(sheet_size) * static_cast<size_t>(sheet_size) * (two_channels ? 2 : 1);
  sheet_data = static_cast<unsigned char*>(calloc(sheet_bytes, 1));
  if (!sheet_data) {
    DebugErrorAlt(ENG_FUNC, "Could not create sheet data");
    return fail();
  }

  // Rendering pass.
  pack_sheets = pack_x = pack_y = pack_row_height = 0;
  // Must visit the codes in the same order and with the same filter as the measuring pass, since
  // shelf packing depends on the order of the cells.
  for (int c = min_char_needed; c <= max_char_needed; c++) {
    if (!EngFontCharWanted(c, chars_needed, chars_needed_count)) {
      sheet_of_char[c] = -1;
      continue;
    }
    // A failed character is logged and left without a sheet, and the rest of the font is still
    // built.
    if (ParseLetter(face, c) < 0) {
      DebugErrorAlt(ENG_FUNC, "EngFont::ParseLetter Failed <%d - %c>", c, static_cast<char>(c));
      sheet_of_char[c] = -1;
    }
  }
  // AllocSheetPart uploads a sheet only when the next one starts, so the last sheet has to be sent
  // here, before the buffer is freed.
  CopySheetDataToTexture(sheet_count - 1);
  EngFree(sheet_data, 0, nullptr);
  sheet_data = nullptr;

  scale_x = scale_y = 1.0f;
  scaling_on = 0;
  colour = ColourRGBA{1.0f, 1.0f, 1.0f, 1.0f};
  colour_set = 0;
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  // Set last, so the flag is never on while a creation can still fail.
  created = 1;
  return 1;
}

// Renders one glyph, composes it with its shadow in a temporary cell, records the advance and
// hands the cell on for packing. It relies on char_count, the create_ scales and the sheet buffer
// that CreateFromFontFile sets up beforehand.
int EngFont::ParseLetter(FT_FaceRec_* face, int c) {
  if (c < 0 || c >= char_count) return 0;
  FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(c));
  if (index == 0) {
    if (eng_font_show_char_warnings) DebugInfoAlt(ENG_FUNC, "EngFont::ParseLetter - No char at %d", c);
    return 0;
  }
  FT_Glyph glyph = nullptr;
  EngFontGlyphBitmap bitmap;
  if (EngFontLoadAndRenderGlyph(face, index, c, ENG_FUNC, &glyph, &bitmap) < 0) return -1;

  int w = 0, h = 0;
  char usable = 0;
  EngFontGetWidthAndHeightFromCharBitmap(&effects, bitmap.width, bitmap.height, &w, &h, &usable);
  // The measuring pass skipped this same cell silently; here it is reported, and the caller marks
  // the character as having no sheet.
  if (!EngFontCellFitsSheet(this, w, h)) {
    DebugErrorAlt(ENG_FUNC, "Character %d too large for a sheet (%d x %d)", c, w, h);
    FT_Done_Glyph(glyph);
    return -1;
  }
  const int ch = two_channels ? 2 : 1;
  unsigned char* cell = static_cast<unsigned char*>(calloc(static_cast<size_t>(w) * h * ch, 1));
  if (!cell) {
    DebugStandardError(ENG_FUNC, 'OMEM');
    FT_Done_Glyph(glyph);
    return -1;
  }

  // An unusable bitmap may have no rows to read, so its cell simply stays zeroed.
  if (usable) {
    const int border = effects.border, sdx = effects.shadow_dx, sdy = effects.shadow_dy;
    // Address of pixel (x, y) in the cell, whose channels are interleaved: with two channels and w
    // = 28, pixel (3, 1) starts at byte (28 + 3) x 2 = 62.
    auto at = [&](int x, int y) -> unsigned char* { return cell + (static_cast<size_t>(y) * w + x) * ch; };
    for (int row = 0; row < bitmap.height; row++) {
      const unsigned char* src = bitmap.rows + static_cast<size_t>(row) * bitmap.stride;
      for (int col = 0; col < bitmap.width; col++) {
        unsigned char s = src[col];
        // With a shadow, this loop writes only the dimmed, shifted copy and the glyph itself
        // follows in a second loop. Without one, the glyph goes straight in, with the same value
        // in every channel.
        if (sdx != 0 || sdy != 0) {
          if (ch == 1) {
            *at(border + sdx + col, border + sdy + row) = EngFontScaleValue(s, effects.shadow_level_0);
          } else {
            unsigned char* p = at(sdx + col, sdy + row);
            p[0] = EngFontScaleValue(s, effects.shadow_level_0);
            p[1] = EngFontScaleValue(s, effects.shadow_level_1);
          }
        } else {
          unsigned char* p = at(border + col, border + row);
          for (int k = 0; k < ch; k++) p[k] = s;
        }
      }
    }
    // The glyph over its shadow: only its solid part, so the shadow shows
    // through the anti-aliased rim.
    if (sdx != 0 || sdy != 0) {
      for (int row = 0; row < bitmap.height; row++) {
        const unsigned char* src = bitmap.rows + static_cast<size_t>(row) * bitmap.stride;
        for (int col = 0; col < bitmap.width; col++) {
          unsigned char s = src[col];
          // A rim pixel of 90 leaves whatever the shadow loop put there, while one of 200 replaces
          // it.
          if (s < 128) continue;
          if (ch == 1) {
            *at(border + col, border + row) = s;
          } else {
            unsigned char* p = at(col, row);
            p[0] = p[1] = s;
          }
        }
      }
    }
  }

  // The advance is in 1/64 pixel and the shift drops the fraction: 1500 >> 6 is 23. It is read
  // from the face's slot, which still holds this character because nothing has been loaded since.
  const float advance_px = static_cast<float>(face->glyph->advance.x >> 6);
  widths[c] = advance_px * create_x_scale;
  char placed = 1;
  if (eng_main_device_type == ENG_DEVICE_TYPE_GL) {
    float left = static_cast<float>(bitmap.left - effects.shadow_dx) * create_x_scale;
    // The bottom edge relative to the baseline: top 20 with 26 rows and a shadow 2 down gives 20 -
    // 26 - 2 = -8, so 8 pixels below it, before y scale and offset.
    float bottom =
        static_cast<float>(bitmap.top - bitmap.height - effects.shadow_dy) * create_y_scale + create_y_offset;
    placed = CreateTextureFromData_GL(c, cell, w, h, left, bottom, advance_px * create_x_scale);
  }
  free(cell);
  FT_Done_Glyph(glyph);
  if (!placed) {
    // A character that could not be placed must not take up room when text is measured.
    widths[c] = 0.0f;
    return -1;
  }
  return 1;
}

char EngFontGetFontFileDetails(const char* file, char* family, char* style, int* cases) {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) return 0;
  FT_Face face = nullptr;
  if (!file || FT_New_Face(library, file, 0, &face) != 0) {
    FT_Done_FreeType(library);
    return 0;
  }
  // The names belong to the face, so they are copied before it is closed. FreeType may report no
  // name, which becomes an empty string.
  if (family) EngSafeStrcpy(family, face->family_name ? face->family_name : "", ENG_FONT_DETAILS_NAME_SIZE);
  if (style) EngSafeStrcpy(style, face->style_name ? face->style_name : "", ENG_FONT_DETAILS_NAME_SIZE);
  if (cases) {
    // Index 0 means the font has no such character. Only the two ends of each alphabet are probed,
    // so a font with capitals alone gives 2.
    bool upper = FT_Get_Char_Index(face, 'A') && FT_Get_Char_Index(face, 'Z');
    bool lower = FT_Get_Char_Index(face, 'a') && FT_Get_Char_Index(face, 'z');
    *cases = upper && lower ? 3 : upper ? 2 : lower ? 1 : 0;
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  return 1;
}
