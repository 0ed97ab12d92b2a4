// Bitmap fonts: the font's life, sheet packing, the blur, measuring,
// alignment, word-wrapped layout and the one text-drawing state. The OpenGL
// halves are in GL/EngFont_GL.cpp, the FreeType creation in
// EngFontCreateFreeType.cpp.
#include "EngFont.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "EngDebug.h"
#include "EngDevice.h"
#include "EngDeviceHooks.h"
#include "EngMain.h"
#include "EngMisc.h"
#include "EngOrientation.h"
#include "EngWindow.h"

// Packs letter pictures into square sheets, blurs each sheet, and hands it to an optional observer
// and to the OpenGL half; afterwards it measures, aligns and wraps text with the stored letter
// widths. Text calls narrow down to DrawStringPart, which refuses to draw unless one of the
// prepare functions has run. That drawing state is global and shared by every font, so a prepare
// has to be paired with a restore. Most methods of a font that is not created do nothing or return
// 0.
static_assert(sizeof(EngFontLetterInfo) == 40, "a letter record is 40 bytes");

char eng_font_ready_for_drawing = 0;
// Holds mode 0, 1 or 2 of the last prepare. A restore does not reset it, so it means something
// only while eng_font_ready_for_drawing is set.
char eng_font_using_ratio = 0;
// Remembers whether the prepare itself switched the device to 2D, so that the restore leaves alone
// a 2D state that somebody else set up.
char eng_font_prepared_2d = 0;
EngMatrix ef_save_proj_mat_gl;
char eng_font_show_char_warnings = 1;
EngFontSheetObserver eng_font_sheet_observer = nullptr;

// The OpenGL halves of preparing and restoring (GL/EngFont_GL.cpp).
void EngFontPrepareProjection_GL(char mode);
void EngFontRestoreProjection_GL(char mode);

void EngFontShowCharWarnings(char on) { eng_font_show_char_warnings = on; }

void EngFontSetSheetObserver(EngFontSheetObserver observer) { eng_font_sheet_observer = observer; }

static bool EngFontOnGL() { return eng_main_device_type == ENG_DEVICE_TYPE_GL; }

// ---- Life ---------------------------------------------------------------------------

EngFont::EngFont()
    : created(0),
      height(0.0f),
      effects{},
      sheet_of_char(nullptr),
      char_count(0),
      sheet_size(ENG_FONT_DEFAULT_SHEET_SIZE),
      sheet_count(0),
      scale_x(1.0f),
      scale_y(1.0f),
      scaling_on(0),
      colour{1.0f, 1.0f, 1.0f, 1.0f},
      colour_set(0),
      multiline_ygap(0.0f),
      widths{},
      record_char(-1),
      recorded_x(0.0f),
      x_start_on(0),
      x_start(0.0f),
      sheet_textures(nullptr),
      letters(nullptr),
      quad_vertices{},
      quad_texcoords{},
      two_channels(0),
      sheet_data(nullptr),
      create_x_scale(1.0f),
      create_y_scale(1.0f),
      create_y_offset(0.0f),
      pack_sheets(0),
      pack_x(0),
      pack_y(0),
      pack_row_height(0) {}

// Destroy returns at once on a font that was not marked created, so buffers of a half-finished
// creation are freed here. After a full Destroy the four pointers are null and these calls do
// nothing.
EngFont::~EngFont() {
  Destroy();
  // Whatever a failed creation may have left.
  free(sheet_data);
  free(sheet_of_char);
  free(letters);
  free(sheet_textures);
}

// Overwrites the buffer pointers without freeing them, so whoever calls this must have released
// them first, as Destroy does.
void EngFont::ResetVars() {
  created = 0;
  height = 0.0f;
  effects = _EngFontCreationEffects{};
  sheet_of_char = nullptr;
  char_count = 0;
  sheet_size = ENG_FONT_DEFAULT_SHEET_SIZE;
  sheet_count = 0;
  scale_x = scale_y = 1.0f;
  scaling_on = 0;
  colour = ColourRGBA{1.0f, 1.0f, 1.0f, 1.0f};
  colour_set = 0;
  multiline_ygap = 0.0f;
  for (float& w : widths) w = 0.0f;
  record_char = -1;
  recorded_x = 0.0f;
  x_start_on = 0;
  x_start = 0.0f;
  sheet_textures = nullptr;
  letters = nullptr;
  for (int i = 0; i < 8; i++) quad_vertices[i] = quad_texcoords[i] = 0.0f;
  two_channels = 0;
  sheet_data = nullptr;
  create_x_scale = create_y_scale = 1.0f;
  create_y_offset = 0.0f;
  pack_sheets = pack_x = pack_y = pack_row_height = 0;
}

// Ends by resetting every setting as well, so scale, colour and creation effects do not survive
// and must be set again for a new creation.
void EngFont::Destroy() {
  if (!created) return;
  free(sheet_of_char);
  sheet_of_char = nullptr;
  // Runs while sheet_textures and sheet_count still hold their values; sheet_of_char is already
  // gone at this point, so the OpenGL half must not read it.
  if (EngFontOnGL()) Destroy_GL();
  free(sheet_textures);
  free(letters);
  sheet_textures = nullptr;
  letters = nullptr;
  free(sheet_data);
  sheet_data = nullptr;
  ResetVars();
}

// Null clears all effects. A negative border or shadow offset leaves the earlier effects
// untouched; a negative border would also shrink the gap that AllocSheetPart keeps between
// letters.
void EngFont::SetCreationEffects(const _EngFontCreationEffects* e) {
  if (!e) {
    effects = _EngFontCreationEffects{};
    return;
  }
  if (e->border < 0 || e->shadow_dx < 0 || e->shadow_dy < 0) {
    DebugErrorAlt(ENG_FUNC, "Negative border or shadow offset refused [border %d, shadow %d, %d]", e->border,
                  e->shadow_dx, e->shadow_dy);
    return;
  }
  effects = *e;
}

// ---- Packing ---------------------------------------------------------------------

char EngFont::AllocSheetPart(char rendering, int* sheets, int* x, int* y, int* row_height, int w, int h, int* out_x,
                             int* out_y) {
  // Places parts left to right in rows, with *x as the next free left edge and *y as the top of
  // the row. With border 1 the gap is 3: a first part 10 wide lands at 3, 3 and sets *x to 16; a
  // second one 12 wide lands at 16 and sets *x to 31. The cursor lives in the caller's variables,
  // so a run with rendering 0 counts the sheets and a second run with the same parts and effects
  // repeats the same positions.
  const int gap = effects.border + 2;
  const int size = sheet_size;
  if (*sheets > 0) {
    // A part may end exactly on the sheet's edge; only going past it starts a new row, which
    // begins below the tallest part of the old one.
    if (*x + w > size) {
      *x = gap;
      *y += gap + *row_height;
      *row_height = h;
      // When the new row does not fit either, control falls through to the new sheet, which sets
      // the cursor afresh.
      if (*y + h <= size) {
        *out_x = gap;
        *out_y = *y;
        *x = w + 2 * gap;
        return 1;
      }
    } else if (*y + h <= size) {
      *out_x = *x;
      *out_y = *y;
      *x += gap + w;
      // The row must be as high as its tallest part, or the next row would overlap it.
      if (h > *row_height) *row_height = h;
      return 1;
    }
  }
  // A new sheet.
  if (rendering) {
    if (!sheet_data) {
      DebugErrorAlt(ENG_FUNC, "Sheet data not created (%d)", *sheets);
      return 0;
    }
    // One buffer serves all sheets, so the full sheet has to be handed on before it is cleared.
    // This happens only when another sheet follows; the last sheet has to be copied by a separate
    // call to CopySheetDataToTexture.
    if (*sheets > 0) CopySheetDataToTexture(*sheets - 1);
    memset(sheet_data, 0,
           static_cast<size_t>(size) * static_cast<size_t>(size) * static_cast<size_t>(two_channels ? 2 : 1));
  }
  *x = w + 2 * gap;
  *y = gap;
  *row_height = h;
  (*sheets)++;
  *out_x = gap;
  *out_y = gap;
  return 1;
}

char EngFont::CopySheetDataToTexture(int sheet) {
  // A negative index or a missing buffer fails silently, while an index past sheet_count is
  // logged. sheet_count must therefore be set before rendering starts to fill sheets.
  if (sheet < 0 || !sheet_data) return 0;
  if (sheet >= sheet_count) {
    DebugErrorAlt(ENG_FUNC, "Invalid sheet num %d (%d)", sheet, sheet_count);
    return 0;
  }
  const int ch = two_channels ? 2 : 1;
  const int bytes = sheet_size * sheet_size * ch;
  if (ch == 1) {
    // The blur works in place, so a second call on the same buffer contents would blur them again.
    // The argument order is passes for channel 1 first, then for channel 0.
    BinomColor(1, 0, effects.blur_passes_0, sheet_size, sheet_size, sheet_data, bytes);
  } else {
    BinomColor(2, effects.blur_passes_1, effects.blur_passes_0, sheet_size, sheet_size, sheet_data, bytes);
  }
  // The observer gets the sheet after the blur and before the texture copy, and is called whatever
  // the device type is.
  if (eng_font_sheet_observer) eng_font_sheet_observer(this, sheet, sheet_data, bytes, ch);
  if (EngFontOnGL()) CopySheetDataToTexture_GL(sheet);
  return 1;
}

// ---- Blur ------------------------------------------------------------------------

char BinomColor(int channels, int passes_1, int passes_0, int width, int height, unsigned char* data, int size) {
  // With no pass to make this succeeds before any argument is checked, so even null data is
  // accepted then.
  const bool any = passes_0 > 0 || (channels >= 2 && passes_1 > 0);
  if (!any) return 1;
  // At least 3 by 3 pixels are needed because the edges are filled from the second row and column.
  // The product is formed in 64 bits so that large dimensions cannot overflow and slip past the
  // size test.
  if (!data || channels < 1 || channels > 2 || width < 3 || height < 3 ||
      static_cast<long long>(width) * height * channels > size) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return 0;
  }
  const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
  unsigned char* cur = static_cast<unsigned char*>(malloc(pixels));
  if (!cur) {
    DebugErrorAlt(ENG_FUNC, "No memory (1)");
    return 0;
  }
  unsigned char* next = static_cast<unsigned char*>(malloc(pixels));
  if (!next) {
    DebugErrorAlt(ENG_FUNC, "No memory (2)");
    free(cur);
    return 0;
  }
  const int w = width;
  for (int ch = 0; ch < channels; ch++) {
    const int passes = ch == 0 ? passes_0 : passes_1;
    if (passes <= 0) continue;
    // The channels lie interleaved in the data; each one is pulled out into its own plane, blurred
    // there and written back, so its neighbours in memory are not mixed in.
    for (size_t i = 0; i < pixels; i++) cur[i] = data[i * channels + ch];
    for (int pass = 0; pass < passes; pass++) {
      for (int y = 1; y < height - 1; y++) {
        const unsigned char* up = cur + static_cast<size_t>(y - 1) * w;
        const unsigned char* mid = cur + static_cast<size_t>(y) * w;
        const unsigned char* down = cur + static_cast<size_t>(y + 1) * w;
        unsigned char* out = next + static_cast<size_t>(y) * w;
        for (int x = 1; x < w - 1; x++) {
          // The weights are 1 2 1, 2 4 2, 1 2 1 and add up to 16. A single pixel of 160 on black
          // becomes 40, its direct neighbours 20 and its diagonal ones 10. An even area keeps its
          // value, and the largest sum, 16 * 255, still gives 255. The division rounds down, so
          // very faint single pixels vanish.
          int v = up[x - 1] + up[x + 1] + down[x - 1] + down[x + 1] +
                  2 * (up[x] + down[x] + mid[x - 1] + mid[x + 1]) + 4 * mid[x];
          out[x] = static_cast<unsigned char>(v / 16);
        }
      }
      // The kernel cannot be centred on an edge pixel, so edges take the value next to them from
      // before this pass. The row loop below comes second and decides the corners.
      for (int y = 0; y < height; y++) {
        next[static_cast<size_t>(y) * w] = cur[static_cast<size_t>(y) * w + 1];
        next[static_cast<size_t>(y) * w + w - 1] = cur[static_cast<size_t>(y) * w + w - 2];
      }
      for (int x = 0; x < w; x++) {
        next[x] = cur[static_cast<size_t>(w) + x];
        next[static_cast<size_t>(height - 1) * w + x] = cur[static_cast<size_t>(height - 2) * w + x];
      }
      // Swapping makes cur the newest result after each pass, so the copy back is right for odd
      // and even pass counts alike.
      unsigned char* t = cur;
      cur = next;
      next = t;
    }
    for (size_t i = 0; i < pixels; i++) data[i * channels + ch] = cur[i];
  }
  free(cur);
  free(next);
  return 1;
}

// ---- Settings and measures ---------------------------------------------------------

void EngFont::SetScale(const Vector2d* scale) {
  if (!scale) {
    scale_x = scale_y = 1.0f;
    scaling_on = 0;
    return;
  }
  SetScale(scale->x, scale->y);
}

void EngFont::SetScale(float x, float y) {
  if (!created) return;
  scale_x = x;
  scale_y = y;
  // A zero in either component turns scaling off, as does 1, 1. The values are still stored: after
  // SetScale(0, 2) GetScale reports 0 and 2, but text is measured at its plain size.
  scaling_on = (x != 0.0f && y != 0.0f && !(x == 1.0f && y == 1.0f)) ? 1 : 0;
}

void EngFont::SetScaleIncWidescreen(const Vector2d* scale) {
  if (!scale) {
    // Null goes back to a scale of 1 without applying the widescreen ratio.
    SetScale(static_cast<const Vector2d*>(nullptr));
    return;
  }
  SetScaleIncWidescreen(scale->x, scale->y);
}

void EngFont::SetScaleIncWidescreen(float x, float y) { SetScale(x * eng_main_window_x_widescreen_ratio, y); }

void EngFont::GetScale(Vector2d* out) {
  if (!created || !out) return;
  out->x = scale_x;
  out->y = scale_y;
}

void EngFont::GetScale(float* x, float* y) {
  if (!created) return;
  if (x) *x = scale_x;
  if (y) *y = scale_y;
}

void EngFont::SetColour(const ColourRGBA* c) {
  if (!created || !c) return;
  colour = *c;
  colour_set = 1;
}

void EngFont::SetColour(float r, float g, float b, float a) {
  if (!created) return;
  // A negative component means "keep the present value": (-1, -1, -1, 0.5) changes only the alpha.
  if (r >= 0.0f) colour.r = r;
  if (g >= 0.0f) colour.g = g;
  if (b >= 0.0f) colour.b = b;
  if (a >= 0.0f) colour.a = a;
  colour_set = 1;
}

void EngFont::GetColour(ColourRGBA* out) {
  if (!created || !out) return;
  *out = colour_set ? colour : ColourRGBA{1.0f, 1.0f, 1.0f, 1.0f};
}

void EngFont::GetColour(float* r, float* g, float* b, float* a) {
  if (!created) return;
  ColourRGBA c;
  // created was tested above, so this call is sure to fill c.
  GetColour(&c);
  if (r) *r = c.r;
  if (g) *g = c.g;
  if (b) *b = c.b;
  if (a) *a = c.a;
}

float EngFont::GetStringWidth(const char* text) {
  if (!created || !text) return 0.0f;
  float w = 0.0f;
  // Bytes are read as unsigned because a plain char above 127 could be negative and index before
  // the table. Every byte counts with its table width, line feeds included.
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; p++) w += widths[*p];
  return scaling_on ? w * scale_x : w;
}

float EngFont::GetFontHeight(char scaled) {
  if (!created) return 0.0f;
  return (scaled && scaling_on) ? height * scale_y : height;
}

float EngFont::GetCharWidth(char c) {
  if (!created) return 0.0f;
  return widths[static_cast<unsigned char>(c)];
}

float EngFont::GetScaledCharWidth(char c) {
  if (!created) return 0.0f;
  float w = widths[static_cast<unsigned char>(c)];
  return scaling_on ? w * scale_x : w;
}

char EngFont::IsCharWhitespace(char c) { return (c == 9 || c == 32) ? 1 : 0; }

// Asks for the position of a character and returns what was recorded up to now, so the answer
// belongs to an earlier request, or is 0 after a reset.
float EngFont::RecordNextTextXPos(int index) {
  record_char = index;
  return recorded_x;
}

void EngFont::DrawStringPartSetXStartPos(char on, float x) {
  x_start_on = on;
  x_start = x;
}

// ---- Drawing --------------------------------------------------------------------------

float EngFont::DrawStringPart(float x, float y, const char* text, int count, float x_limit) {
  if (!eng_main_device || !text || !created) return 0.0f;
  // Mode 2 is prepared without asking the device for 2D, so that check is left out for it. The
  // mode may be stale after a restore, which the ready check below catches.
  if (eng_font_using_ratio != 2 && !eng_main_device->Is2dPrepared()) {
    DebugErrorAlt(ENG_FUNC, "2D Not setup");
    return 0.0f;
  }
  if (!eng_font_ready_for_drawing) {
    DebugErrorAlt(ENG_FUNC, "Not ready for drawings");
    return 0.0f;
  }
  if (!EngFontOnGL()) return 0.0f;
  return DrawStringPart_GL(x, y, text, count, x_limit);
}

void EngFont::DrawString(float x, float y, const char* text) { DrawStringPart(x, y, text, 0, 0.0f); }

// Turns y into a baseline. With a height of 20 and y at 100, valign 0 gives 120 (y is the top), 1
// gives 110 and 2 gives 100. Without a created font or OpenGL the result is 0.
float EngFont::DrawStringPartAlignGetYPos(float y, char valign) {
  if (!created || !EngFontOnGL()) return 0.0f;
  float h = scaling_on ? height * scale_y : height;
  if (valign == 2) return y;
  if (valign == 1) return y + h * 0.5f;
  return y + h;
}

void EngFont::DoDrawStringPartAlign(float x, float baseline, char halign, const char* text, int count,
                                    float x_limit, char prepare) {
  if (!text || !created) return;
  float draw_x = x;
  if (halign == 1 || halign == 2) {
    // The width already includes the scale, so the shift to the left matches the size of the drawn
    // text.
    float w = GetStringWidth(text);
    draw_x = halign == 2 ? x - w : x - 0.5f * w;
  }
  char did = 0;
  // did is 1 only when this call prepared the state, so a caller that prepared once for many
  // strings keeps its state.
  if (prepare) EngFontPrepareForDrawingWithOrientationIfNeeded(1, &did);
  DrawStringPart(draw_x, baseline, text, count, x_limit);
  if (prepare && did) EngFontRestoreAfterDrawing();
}

void EngFont::DrawStringPartAlign(float x, float y, char halign, char valign, const char* text, int count,
                                  float x_limit, char prepare) {
  DoDrawStringPartAlign(x, DrawStringPartAlignGetYPos(y, valign), halign, text, count, x_limit, prepare);
}

void EngFont::DrawStringAlign(float x, float y, char halign, char valign, const char* text, char prepare) {
  DoDrawStringPartAlign(x, DrawStringPartAlignGetYPos(y, valign), halign, text, 0, 0.0f, prepare);
}

void EngFont::DrawStringAlignInt(int x, int y, char halign, char valign, const char* text, char prepare) {
  DrawStringAlign(static_cast<float>(x), static_cast<float>(y), halign, valign, text, prepare);
}

// ---- Word-wrapped text ---------------------------------------------------------------

static bool EngFontIsBlank(char c) { return c == '\t' || c == '\n' || c == ' '; }

// Wraps text into the box and draws it, or only measures it with draw 0. Drawing needs a state
// prepared by the caller, since the lines are drawn with prepare 0. With letters and blanks 10
// wide and w 45, "ab cd ef" gives three lines: at "c" the run is 30 and 30 + 10 + 10 is not below
// 45, so the line ends at the blank before it. The reported width is then 30, as the blank after
// "ab" is counted.
void EngFont::DrawMultilineText(float x, float y, float w, float h, char halign, char valign, const char* text,
                                char draw, int skip_lines, float* out_width, float* out_height, int* out_lines,
                                char* out_all_fit) {
  if (!text || !created) {
    if (out_lines) *out_lines = 0;
    if (out_width) *out_width = 0.0f;
    if (out_height) *out_height = 0.0f;
    if (out_all_fit) *out_all_fit = 1;
    return;
  }
  if (out_lines) *out_lines = 0;
  // The scale actually drawn: a scale with a zero component is off.
  const float sx = scaling_on ? scale_x : 1.0f;
  const float sy = scaling_on ? scale_y : 1.0f;
  const float line_h = height * sy;
  const size_t length = strlen(text);
  // Keeps i + 1 and the other index sums below within the range of int.
  if (length > static_cast<size_t>(INT_MAX) - 2) {
    DebugErrorAlt(ENG_FUNC, "Internal Error - should not get here");
    return;
  }
  const int len = static_cast<int>(length);
  // Empty text or a single blank still counts as one line of full height, with no width.
  if (len == 0 || (len == 1 && (text[0] == ' ' || text[0] == '\t'))) {
    if (out_lines) *out_lines = 1;
    if (out_width) *out_width = 0.0f;
    if (out_height) *out_height = line_h;
    if (out_all_fit) *out_all_fit = 1;
    return;
  }
  auto width_of = [&](int i) { return widths[static_cast<unsigned char>(text[i])] * sx; };
  // A set multiline_ygap replaces the line height as the distance between lines; it is not added
  // to it and not scaled.
  const float step = multiline_ygap != 0.0f ? multiline_ygap : line_h;
  const float lowest = y + h - line_h;
  float pen_y = y;
  float run = 0.0f, widest = 0.0f;
  int line = 0, start = 0, prev_break = -1, i = 0, lines_out = 0;
  bool finished = false;
  char buffer[256];

  for (;;) {
    int end = 0;
    bool dropped = false;
    for (;;) {
      if (i > len) {
        DebugErrorAlt(ENG_FUNC, "Internal Error - should not get here");
        return;
      }
      if (i == len) {
        end = len;
        finished = true;
        break;
      }
      if (text[i] == '\n') {
        end = i;
        break;
      }
      // A blank takes no room in the fit test, although its width joins the run afterwards. The
      // next character is tested along with this one, so the break comes one character early.
      float a = EngFontIsBlank(text[i]) ? 0.0f : width_of(i);
      float b = (i + 1 < len && !EngFontIsBlank(text[i + 1])) ? width_of(i + 1) : 0.0f;
      if (run + a + b < w) {
        run += width_of(i);
        if (run > widest) widest = run;
        i++;
        continue;
      }
      // The line is broken.
      if (i == 0 || text[i - 1] == '\n') {
        end = i;
        break;
      }
      int p = i;
      while (p >= 1 && text[p] != '\t' && text[p] != ' ') p--;
      // Only a blank after the previous break counts, otherwise the same blank would be chosen
      // again and again. A word longer than the line has none and is split at i.
      if (p >= 1 && prev_break < p && p < i) {
        end = p + 1;
        dropped = true;
        i = p;
        if (p + 1 >= len) finished = true;
      } else {
        end = i;
      }
      break;
    }

    // Skipped lines neither move the pen nor count in out_lines, but they do take part in the
    // reported width.
    if (line >= skip_lines) {
      if (start < end) {
        // The blank at which the line was broken is left out here and becomes the first character
        // of the next line.
        int n = end - start - (dropped ? 1 : 0);
        if (n > 255) {
          DebugErrorAlt(ENG_FUNC, "Line part too long");
          n = 255;
        }
        memcpy(buffer, text + start, static_cast<size_t>(n));
        buffer[n] = 0;
        // After a line feed, start still points at it, so it is stepped over here. A line holding
        // nothing else draws nothing but is counted, as after the final line feed in "a\n".
        const char* part = buffer[0] == '\n' ? buffer + 1 : buffer;
        if (draw && part[0]) {
          // Removes the blank carried over from the break, which would indent a left-aligned line.
          if (halign == 0 && part[0] == ' ') part++;
          DoDrawStringPartAlign(x, DrawStringPartAlignGetYPos(pen_y, valign), halign, part, 0, 0.0f, 0);
        }
        lines_out++;
        pen_y += step;
      } else if (end == 0) {
        lines_out++;
        pen_y += step;
      }
    }

    // Tested after the line is handled, so a box lower than one line still gets its first line.
    // Text left over at this point makes out_all_fit 0.
    if (finished || pen_y > lowest) break;
    line++;
    start = dropped ? end - 1 : end;
    prev_break = i;
    run = 0.0f;
    i = start + 1;
  }
  if (out_lines) *out_lines = lines_out;
  if (out_all_fit) *out_all_fit = finished ? 1 : 0;
  if (out_width) *out_width = widest;
  if (out_height) *out_height = pen_y - y;
}

// ---- The text-drawing state ----------------------------------------------------------

// A prepare while prepared: the other family of modes is a mix-up and
// logged; in every case the old state is restored first, so that its saved
// projection and blending are never overwritten.
static void EngFontRestoreBeforePrepare(const char* func, char mode) {
  if (!eng_font_ready_for_drawing) return;
  // Modes 1 and 2 count as one family and 0 as the other: going from 1 to 2 is silent, from 0 to 1
  // is logged.
  if ((eng_font_using_ratio == 0) != (mode == 0)) DebugErrorAlt(func, "Ratio mix problem");
  EngFontRestoreAfterDrawing();
}

void EngFontPrepareForDrawingWithOrientation(EngOrientation, char ratio) {
  if (!eng_main_device) return;
  if (ratio == 2) {
    DebugErrorAlt(ENG_FUNC, "Call EngFontPrepareForDrawingPure2() instead");
    EngFontPrepareForDrawingPure2();
    return;
  }
  const char mode = ratio ? 1 : 0;
  EngFontRestoreBeforePrepare(ENG_FUNC, mode);
  eng_font_prepared_2d = eng_main_device->PrepareFor2DIfNeeded(1);
  eng_main_device->SaveOrRestoreBlendingState(1);
  eng_main_device->EnableBlendingType(0);
  // The mode is passed along because eng_font_using_ratio still holds the old value here.
  if (EngFontOnGL()) EngFontPrepareProjection_GL(mode);
  eng_font_ready_for_drawing = 1;
  eng_font_using_ratio = mode;
}

void EngFontPrepareForDrawingWithOrientation(char ratio) {
  EngFontPrepareForDrawingWithOrientation(eng_main_orientation_alt, ratio);
}

void EngFontPrepareForDrawing(char ratio) { EngFontPrepareForDrawingWithOrientation(ENG_ORIENTATION_PORTRAIT, ratio); }

// Saves only the blending; the 2D state and projection stay as the caller set them. Clearing
// eng_font_prepared_2d keeps the restore from undoing a 2D state that was not made here.
void EngFontPrepareForDrawingPure2() {
  if (!eng_main_device) return;
  EngFontRestoreBeforePrepare(ENG_FUNC, 2);
  eng_main_device->SaveOrRestoreBlendingState(1);
  eng_main_device->EnableBlendingType(0);
  eng_font_prepared_2d = 0;
  eng_font_ready_for_drawing = 1;
  eng_font_using_ratio = 2;
}

// Returns 1 and sets did to 0 when a state of the same family is already there, so an active mode
// 2 also satisfies ratio 1. Otherwise it prepares, returns 0 and sets did to 1, which tells the
// caller to restore. Without a device did is 1 too, but the restore then does nothing.
static char EngFontPrepareIfNeeded(const char* func, EngOrientation orientation, char ratio, char* did) {
  if (eng_font_ready_for_drawing && ((eng_font_using_ratio == 0) == (ratio == 0))) {
    if (did) *did = 0;
    return 1;
  }
  if (eng_font_ready_for_drawing) {
    DebugErrorAlt(func, "Ratio mix problem");
    // Restoring here clears the ready flag, so the prepare that follows does not log the mix-up a
    // second time.
    EngFontRestoreAfterDrawing();
  }
  EngFontPrepareForDrawingWithOrientation(orientation, ratio);
  if (did) *did = 1;
  return 0;
}

char EngFontPrepareForDrawingWithOrientationIfNeeded(char ratio, char* did) {
  return EngFontPrepareIfNeeded(ENG_FUNC, eng_main_orientation_alt, ratio, did);
}

char EngFontPrepareForDrawingIfNeeded(char ratio, char* did) {
  return EngFontPrepareIfNeeded(ENG_FUNC, ENG_ORIENTATION_PORTRAIT, ratio, did);
}

void EngFontRestoreAfterDrawing() {
  if (!eng_main_device) return;
  if (!eng_font_ready_for_drawing) {
    DebugStandardError(ENG_FUNC, 'NSTP');
    return;
  }
  // Undoes the steps in the reverse order of the prepare: projection, blending, then 2D. The
  // OpenGL half is called for mode 2 as well and has to tell the modes apart.
  if (EngFontOnGL()) EngFontRestoreProjection_GL(eng_font_using_ratio);
  eng_main_device->SaveOrRestoreBlendingState(0);
  if (eng_font_prepared_2d) eng_main_device->RestoreAfter2D();
  eng_font_prepared_2d = 0;
  eng_font_ready_for_drawing = 0;
}

char EngFontRestoreAfterDrawingIfNeeded() {
  if (!eng_font_ready_for_drawing) return 0;
  EngFontRestoreAfterDrawing();
  return 1;
}

char EngFontIsReadyForDrawing() { return eng_font_ready_for_drawing; }

static char eng_font_state_saved = 0;
static char eng_font_saved_ready = 0;
static char eng_font_saved_mode = 0;

// Steps out of text drawing for other rendering and back in afterwards. There is one slot, so
// saves do not nest: a second save is logged and ignored, as is a restore without a save.
void EngFontSaveAndUnPrepareStateOrRestoreAndPrepareState(char save) {
  if (save) {
    if (eng_font_state_saved) {
      DebugErrorAlt(ENG_FUNC, "Already saved");
      return;
    }
    // Copied before the restore below, which clears the ready flag.
    eng_font_saved_ready = eng_font_ready_for_drawing;
    eng_font_saved_mode = eng_font_using_ratio;
    eng_font_state_saved = 1;
    if (eng_font_ready_for_drawing) EngFontRestoreAfterDrawing();
    return;
  }
  if (!eng_font_state_saved) {
    DebugErrorAlt(ENG_FUNC, "Not saved");
    return;
  }
  // The slot is released even when nothing was prepared at the time of the save, so the next save
  // is accepted.
  eng_font_state_saved = 0;
  if (!eng_font_saved_ready) return;
  // Mode 2 has its own function; passing it to the general one would log an error.
  if (eng_font_saved_mode == 2) {
    EngFontPrepareForDrawingPure2();
  } else {
    EngFontPrepareForDrawingWithOrientation(ENG_ORIENTATION_PORTRAIT, eng_font_saved_mode);
  }
}
