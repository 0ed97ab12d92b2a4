// Bitmap fonts and text drawing.
//
// An `EngFont` is made at run time from a font file (TrueType and whatever
// else FreeType opens): a range of 8-bit character codes (ISO-8859-1) is
// rendered at one size, optionally with a drop shadow and a blur, packed as
// cells into square sheets (512 x 512 unless set otherwise) and uploaded as
// one OpenGL texture per sheet; every character gets a letter record that
// tells where its cell lies and how it stands relative to the pen.
//
// Text is drawn from these records: measuring, a draw scale, a colour,
// horizontal alignment (0 left, 1 centre, 2 right) and vertical alignment
// (0 top, 1 middle, 2 baseline), the first n characters of a string with
// clipping on the right (`x_limit`) and on the left (`x_start`), word-wrapped
// text in a box, and the x-record that tells where a character was drawn.
//
// Text is drawn only between a prepare and a restore of the one global
// text-drawing state (projection, blending, 2D mode), which carries the
// coordinate mode of the text: 0 window pixels, 1 the 640 x 480 virtual
// screen, 2 pure (the caller's own matrices). Preparing in the other family
// of modes (0 against 1 or 2) while prepared logs "Ratio mix problem" and
// restores first.
//
// Character codes are always taken as unsigned (0..255): "\xE9" is e-acute.
#ifndef ENG_FONT_H
#define ENG_FONT_H

#include "EngMath.h"
#include "EngMatrix.h"
#include "EngTypes.h"

struct FT_FaceRec_;

// Effects applied while a font's sheets are built (set before creation with
// EngFont::SetCreationEffects). Offsets and passes are in pixels and counts.
struct _EngFontCreationEffects {
  // Empty margin on every side of each cell; cells on a sheet are
  // `border` + 2 apart.
  EngInt32 border;
  // Drop-shadow offset, right and down (0, 0: no shadow). Never negative.
  EngInt32 shadow_dx;
  EngInt32 shadow_dy;
  // Factors of the shadow's value in channel 0 (the only channel of a
  // one-channel font) and channel 1 of a two-channel font.
  float shadow_level_0;
  float shadow_level_1;
  // Blur passes over channel 0 and channel 1 of every sheet.
  EngInt32 blur_passes_0;
  EngInt32 blur_passes_1;
  // Nothing reads these; callers fill them with zero.
  EngInt32 unused[9];
};

// Where one character's cell lies and how it stands relative to the pen
// (40 bytes).
struct EngFontLetterInfo {
  // 1 when the character has a cell.
  char valid;
  // The sheet that holds the cell.
  EngUInt8 sheet;
  // The cell's left edge relative to the pen, its bottom edge relative to the
  // baseline (upwards), and the pen advance, in drawing units.
  float left;
  float bottom;
  float advance;
  // The cell on its sheet (v = 0 is the top row), widened by half the border.
  float tex_left;
  float tex_top;
  float tex_right;
  float tex_bottom;
  // The cell's size in drawing units.
  float quad_width;
  float quad_height;
};

// The edge of a sheet unless EngFont::SetSheetSize says otherwise.
#define ENG_FONT_DEFAULT_SHEET_SIZE 512
// A letter record holds an 8-bit sheet index.
#define ENG_FONT_MAX_SHEETS 256
// The room EngFontGetFontFileDetails expects in each name buffer.
#define ENG_FONT_DETAILS_NAME_SIZE 256

class EngFont {
 public:
  EngFont();
  ~EngFont();
  EngFont(const EngFont&) = delete;
  EngFont& operator=(const EngFont&) = delete;

  // ---- Creation (sheets) ----
  // Builds the font: characters min_char_needed..max_char_needed (max in
  // 32..255) of `file` at `point_size` (8..sheet size) points, 150 dpi.
  // `chars_needed`, when not null, holds one byte per code from 0: a zero
  // byte leaves that code out; codes at or beyond `chars_needed_count` are
  // wanted. Letter positions are scaled by x_scale / y_scale and raised by
  // y_offset; the line height is point_size x y_scale + height_add. The
  // integer after `has_two_channels`, the four floats after `height_add` and
  // the last flag are not read (callers pass 144, zeros and 1). 1 on
  // success, 0 (logged) on failure, leaving the font not created.
  //
  // Without an OpenGL context the sheets are built and the letter records
  // filled, but nothing is uploaded (the texture names stay 0).
  char CreateFromFontFile(const char* file, char has_two_channels, int unused_size, int point_size,
                          int min_char_needed, int max_char_needed, char* chars_needed, int chars_needed_count,
                          float x_scale, float y_scale, float y_offset, float height_add, float unused_1 = 0.0f,
                          float unused_2 = 0.0f, float unused_3 = 0.0f, float unused_4 = 0.0f,
                          char unused_flag = 1);
  // Copies the effects for the next creation; null clears them. A record
  // with a negative border or shadow offset is refused (logged) and the
  // effects stay as they were.
  void SetCreationEffects(const _EngFontCreationEffects* effects);
  void SetSheetSize(int size) { sheet_size = size; }
  void UseTransparentFonts(char) {}
  void ResetVars();
  // Frees the sheets and records of a created font and resets it.
  void Destroy();
  void Destroy_GL();

  // The creation steps.
  // One character: 1 placed, 0 no glyph (no cell), -1 failed.
  int ParseLetter(FT_FaceRec_* face, int c);
  // Shelf packing of a w x h cell. `rendering` 0 only counts sheets; 1 also
  // uploads the finished sheet and clears the buffer when a new one starts.
  // The running state (sheet count, pen x, pen y, row height) starts at 0 in
  // every pass. 1 with the cell's place, 0 when the sheet buffer is missing
  // in rendering mode.
  char AllocSheetPart(char rendering, int* sheet_count, int* pen_x, int* pen_y, int* row_height, int w, int h,
                      int* out_x, int* out_y);
  // Blurs and uploads sheet `sheet` from the sheet buffer; 1 when uploaded
  // (or, without a context, ready to be).
  char CopySheetDataToTexture(int sheet);
  // Places a w x h cell of character c into the sheet buffer and fills its
  // letter record.
  char CreateTextureFromData_GL(int c, const unsigned char* cell, int w, int h, float left, float bottom,
                                float advance);
  char CopySheetDataToTexture_GL(int sheet);
  // Names every sheet texture (only with an OpenGL context).
  void GenerateSheetTextures_GL();

  // ---- Settings and measures ----
  void SetScale(const Vector2d* scale);
  void SetScale(float x, float y);
  void SetScaleIncWidescreen(const Vector2d* scale);
  void SetScaleIncWidescreen(float x, float y);
  void GetScale(Vector2d* out);
  void GetScale(float* x, float* y);
  void SetColour(const ColourRGBA* c);
  // Components below 0 keep their value.
  void SetColour(float r, float g, float b, float a);
  void GetColour(ColourRGBA* out);
  void GetColour(float* r, float* g, float* b, float* a);
  float GetStringWidth(const char* text);
  float GetFontHeight(char scaled);
  float GetCharWidth(char c);
  float GetScaledCharWidth(char c);
  void SetMultilineYgap(float gap) { multiline_ygap = gap; }
  char IsCharWhitespace(char c);
  // Arms the x-record for character `index` of the next drawings (-1: none)
  // and returns the x that the previous drawing recorded.
  float RecordNextTextXPos(int index);
  // Characters starting left of x take their room but are not drawn.
  void DrawStringPartSetXStartPos(char on, float x);

  // ---- Drawing (needs a prepared text-drawing state) ----
  // Draws the first `count` characters (all when count <= 0 or not below
  // the length) from the pen (x, baseline y). x_limit above 0: a character
  // whose advance would reach it is left out without moving the pen.
  // Returns the pen x after the last character.
  float DrawStringPart(float x, float y, const char* text, int count, float x_limit);
  float DrawStringPart_GL(float x, float y, const char* text, int count, float x_limit);
  void DrawString(float x, float y, const char* text);
  // The baseline for y and a vertical alignment.
  float DrawStringPartAlignGetYPos(float y, char valign);
  // Centre and right alignment use the width of the whole string, so a text
  // revealed character by character keeps its place. `prepare` set: the
  // state is prepared (ratioed) around the drawing when it is not already.
  void DoDrawStringPartAlign(float x, float baseline, char halign, const char* text, int count, float x_limit,
                             char prepare);
  void DrawStringPartAlign(float x, float y, char halign, char valign, const char* text, int count, float x_limit,
                           char prepare);
  void DrawStringAlign(float x, float y, char halign, char valign, const char* text, char prepare);
  void DrawStringAlignInt(int x, int y, char halign, char valign, const char* text, char prepare);
  // Word-wraps `text` into the box (x, y, w, h) and draws it (`draw` set) or
  // only measures it; lines before `skip_lines` are neither drawn nor
  // counted. Every output may be null.
  void DrawMultilineText(float x, float y, float w, float h, char halign, char valign, const char* text, char draw,
                         int skip_lines, float* out_width, float* out_height, int* out_lines, char* out_all_fit);

  // ---- Fields ----
  char created;
  float height;
  _EngFontCreationEffects effects;
  EngInt32* sheet_of_char;
  EngInt32 char_count;
  EngInt32 sheet_size;
  EngInt32 sheet_count;
  float scale_x;
  float scale_y;
  char scaling_on;
  ColourRGBA colour;
  char colour_set;
  float multiline_ygap;
  float widths[256];
  EngInt32 record_char;
  float recorded_x;
  char x_start_on;
  float x_start;
  unsigned int* sheet_textures;
  EngFontLetterInfo* letters;
  float quad_vertices[8];
  float quad_texcoords[8];
  char two_channels;
  unsigned char* sheet_data;

 private:
  // Creation state: the scales of the letter records and the packing state
  // of the rendering pass.
  float create_x_scale;
  float create_y_scale;
  float create_y_offset;
  int pack_sheets;
  int pack_x;
  int pack_y;
  int pack_row_height;
  void FreeCreationData();
  void DrawLetter_GL(unsigned char c, char gl);
};

// The text-drawing state (one for the whole program).
extern char eng_font_ready_for_drawing;
extern char eng_font_using_ratio;
extern char eng_font_prepared_2d;
extern EngMatrix ef_save_proj_mat_gl;
// Whether characters missing from a font are reported (1 at start).
extern char eng_font_show_char_warnings;

void EngFontShowCharWarnings(char on);

// Prepares the state in mode `ratio` (0 window pixels, 1 the virtual
// screen); 2 is refused and handed to EngFontPrepareForDrawingPure2. The
// orientation argument is not read. Nothing without a graphics device.
void EngFontPrepareForDrawingWithOrientation(EngOrientation orientation, char ratio);
void EngFontPrepareForDrawingWithOrientation(char ratio);
void EngFontPrepareForDrawing(char ratio);
// Mode 2: only blending; the matrices stay as the caller has them.
void EngFontPrepareForDrawingPure2();
// Keeps a state prepared in the same family (0, or non-zero) and returns 1
// with *did = 0; otherwise prepares, *did = 1 and returns 0.
char EngFontPrepareForDrawingWithOrientationIfNeeded(char ratio, char* did);
char EngFontPrepareForDrawingIfNeeded(char ratio, char* did);
void EngFontRestoreAfterDrawing();
// Restores only when prepared; 1 when it did.
char EngFontRestoreAfterDrawingIfNeeded();
char EngFontIsReadyForDrawing();
// 1: remembers the state and restores it; 0: prepares it again. One slot.
void EngFontSaveAndUnPrepareStateOrRestoreAndPrepareState(char save);

// Opens a font file and copies its family and style names (each buffer, when
// given, holds ENG_FONT_DETAILS_NAME_SIZE characters); `cases` gets 3 when
// the font has "A", "Z", "a" and "z", 2 for "A" and "Z", 1 for "a" and "z",
// else 0. 0 when FreeType cannot start or the file cannot be opened.
char EngFontGetFontFileDetails(const char* file, char* family, char* style, int* cases);

// The cell of a w x rows bitmap with the effects: *usable = 1 and the grown
// size when both are 1..5000, else a 2 x 2 cell with *usable = 0.
void EngFontGetWidthAndHeightFromCharBitmap(const _EngFontCreationEffects* effects, int bitmap_width,
                                            int bitmap_rows, int* cell_width, int* cell_height, char* usable);

// The binomial blur (1 2 1 / 2 4 2 / 1 2 1, sixteenths, integer division)
// of the interleaved `channels` (1 or 2) channels of a width x height image:
// `passes_0` passes over channel 0, then `passes_1` over channel 1; the edge
// columns, then the edge rows, copy their inner neighbours. 0 when the
// scratch memory cannot be had, else 1.
char BinomColor(int channels, int passes_1, int passes_0, int width, int height, unsigned char* data, int size);

// Test seam: called with every sheet after its blur, just before the upload
// (null: none).
typedef void (*EngFontSheetObserver)(const EngFont* font, int sheet, const unsigned char* data, int size,
                                     int channels);
void EngFontSetSheetObserver(EngFontSheetObserver observer);
extern EngFontSheetObserver eng_font_sheet_observer;

#endif
