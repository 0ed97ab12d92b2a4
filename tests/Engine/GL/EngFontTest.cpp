// Font sheets without a display: the game's font from Bitstream Vera Bold,
// the refusals and their messages, shelf packing, cell contents, the blur,
// glyphs that do not render, and character codes above 127.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "FontTestSupport.h"

using fonttest::Cell;
using fonttest::CellOf;
using fonttest::Seen;
using testsupport::LogHas;

namespace {

// ---- The game's font ----------------------------------------------------------

TEST_F(FontUnitTest, GameFontBuildsFourTwoChannelSheetsWithoutTheControlRange) {
  EngFontSetSheetObserver(fonttest::Observe);
  EngFontShowCharWarnings(0);
  EngFont f;
  ASSERT_EQ(fonttest::CreateGameFont(f), 1);
  EXPECT_EQ(f.created, 1);
  EXPECT_EQ(f.two_channels, 1);
  EXPECT_EQ(f.char_count, 255);
  EXPECT_EQ(f.sheet_count, 4);
  EXPECT_FLOAT_EQ(f.height, 32 * fonttest::kGameYScale + fonttest::kGameHeightAdd);
  // Every sheet was blurred and handed over once, in order, two bytes a pixel.
  ASSERT_EQ(Seen().size(), 4u);
  for (int s = 0; s < 4; s++) {
    EXPECT_EQ(Seen()[s].sheet, s);
    EXPECT_EQ(Seen()[s].channels, 2);
    EXPECT_EQ(Seen()[s].data.size(), 512u * 512u * 2u);
  }
  for (int c = 32; c <= 254; c++) {
    bool missing = c >= 127 && c <= 159;
    SCOPED_TRACE(c);
    EXPECT_EQ(f.letters[c].valid, missing ? 0 : 1);
    EXPECT_EQ(f.sheet_of_char[c] == -1, missing);
    if (missing) {
      EXPECT_EQ(f.widths[c], 0.0f);
    } else {
      EXPECT_GT(f.widths[c], 0.0f);
      EXPECT_FLOAT_EQ(f.letters[c].advance, f.widths[c]);
      EXPECT_EQ(f.letters[c].sheet, f.sheet_of_char[c]);
    }
  }
  for (int c = 0; c < 32; c++) EXPECT_EQ(f.sheet_of_char[c], -1);
  // The sheet buffer lives only while the font is built.
  EXPECT_EQ(f.sheet_data, nullptr);
  // Nothing was reported: the missing characters were not to be.
  EXPECT_FALSE(LogHas("No char at"));
  EXPECT_FALSE(LogHas("<ERROR>"));
  // A letter record: 'A' with the shadow's offset taken off its left edge.
  const EngFontLetterInfo& a = f.letters['A'];
  Cell cell = CellOf(f, 'A');
  EXPECT_FLOAT_EQ(a.quad_width, cell.w * fonttest::kGameXScale);
  EXPECT_FLOAT_EQ(a.quad_height, cell.h * fonttest::kGameYScale);
  EXPECT_FLOAT_EQ(a.tex_right - a.tex_left, (cell.w + 2.0f) / 512.0f);  // widened by half the border each side
}

TEST_F(FontUnitTest, MissingCharactersAreReportedOnlyWhileWarningsAreOn) {
  EngFont f;
  ASSERT_EQ(fonttest::CreatePlainFont(f, 12), 1);
  EXPECT_TRUE(LogHas("EngFont::ParseLetter - No char at 127"));
  EXPECT_TRUE(LogHas("EngFont::ParseLetter - No char at 159"));
  EXPECT_FALSE(LogHas("No char at 160"));
  f.Destroy();
  EXPECT_EQ(f.created, 0);
  DebugResetForTests();
  EngFontShowCharWarnings(0);
  ASSERT_EQ(fonttest::CreatePlainFont(f, 12), 1);
  EXPECT_FALSE(LogHas("No char at"));
}

TEST_F(FontUnitTest, SpaceGetsAnEmptyTwoByTwoCellAndItsAdvance) {
  EngFontSetSheetObserver(fonttest::Observe);
  EngFont f;
  ASSERT_EQ(fonttest::CreatePlainFont(f), 1);
  EXPECT_EQ(f.letters[32].valid, 1);
  EXPECT_FLOAT_EQ(f.letters[32].quad_width, 2.0f);
  EXPECT_FLOAT_EQ(f.letters[32].quad_height, 2.0f);
  EXPECT_GT(f.widths[32], 0.0f);
  Cell c = CellOf(f, 32);
  ASSERT_EQ(Seen().size(), static_cast<size_t>(f.sheet_count));
  const std::vector<unsigned char>& px = Seen()[c.sheet].data;
  for (int y = c.y; y < c.y + c.h; y++)
    for (int x = c.x; x < c.x + c.w; x++) EXPECT_EQ(px[y * 512 + x], 0);
}

TEST_F(FontUnitTest, CharactersNeededMaskLeavesCodesOutOfBothPasses) {
  std::vector<char> mask(67, 1);  // codes 0..66; 'B' is 66, 'C' and on are past the mask
  mask['B'] = 0;
  mask['#'] = 0;
  EngFont f;
  ASSERT_EQ(f.CreateFromFontFile(VERA_BOLD, 0, 144, 20, 32, 126, mask.data(), static_cast<int>(mask.size()), 1, 1,
                                 0, 0),
            1);
  EXPECT_EQ(f.sheet_of_char['B'], -1);
  EXPECT_EQ(f.letters['B'].valid, 0);
  EXPECT_EQ(f.widths['B'], 0.0f);
  EXPECT_EQ(f.letters['#'].valid, 0);
  EXPECT_EQ(f.letters['A'].valid, 1);
  EXPECT_EQ(f.letters['C'].valid, 1);
  EXPECT_EQ(f.letters['~'].valid, 1);
  EXPECT_GT(f.widths['C'], 0.0f);
}

// ---- Refusals ---------------------------------------------------------------------

struct Refusal {
  const char* name;
  const char* file;  // "TEXT" for a file that is no font, "MISSING" for one that is not there
  char two_channels;
  int point_size, min_char, max_char;
  int sheet_size;
  const char* message;
};

TEST_F(FontUnitTest, ParameterRefusalsEachLogTheirMessage) {
  const std::string text_file = dir.File("not-a-font.ttf");
  testsupport::WriteFile(text_file, "this is not a font at all\n");
  const std::string missing = dir.File("missing.ttf");
  const Refusal cases[] = {
      {"null file", nullptr, 0, 24, 32, 126, 512, "No font file name specified"},
      {"empty file", "", 0, 24, 32, 126, 512, "No font file name specified"},
      {"negative min", VERA_BOLD, 0, 24, -1, 126, 512, "Bad min_char_needed [-1]"},
      {"min above max", VERA_BOLD, 0, 24, 100, 99, 512, "Bad min_char_needed [100]"},
      {"max 31", VERA_BOLD, 0, 24, 0, 31, 512, "Bad max_char_needed [31]"},
      {"max 256", VERA_BOLD, 0, 24, 32, 256, 512, "Bad max_char_needed [256]"},
      {"point 7", VERA_BOLD, 0, 7, 32, 126, 512, "Bad max bitmap size [7]"},
      {"point above sheet", VERA_BOLD, 0, 513, 32, 126, 512, "Bad max bitmap size [513]"},
      {"point above small sheet", VERA_BOLD, 0, 65, 32, 126, 64, "Bad max bitmap size [65]"},
      {"two channels 2", VERA_BOLD, 2, 24, 32, 126, 512, "Bad has_two_channels [2]"},
      {"two channels -1", VERA_BOLD, -1, 24, 32, 126, 512, "Bad has_two_channels [255]"},
      {"missing file", "MISSING", 0, 24, 32, 126, 512, "Could not find file <"},
      {"not a font", "TEXT", 0, 24, 32, 126, 512, "Problem loading font <"},
  };
  for (const Refusal& r : cases) {
    SCOPED_TRACE(r.name);
    DebugResetForTests();
    EngFont f;
    f.SetSheetSize(r.sheet_size);
    const char* file = r.file;
    if (file && std::string(file) == "TEXT") file = text_file.c_str();
    if (file && std::string(file) == "MISSING") file = missing.c_str();
    EXPECT_EQ(f.CreateFromFontFile(file, r.two_channels, 144, r.point_size, r.min_char, r.max_char, nullptr, 0, 1, 1,
                                   0, 0),
              0);
    EXPECT_TRUE(LogHas(r.message)) << r.message;
    EXPECT_EQ(f.created, 0);
    EXPECT_EQ(f.letters, nullptr);
    EXPECT_EQ(f.sheet_of_char, nullptr);
    EXPECT_EQ(f.sheet_textures, nullptr);
  }
}

TEST_F(FontUnitTest, LimitsThemselvesAreAccepted) {
  EngFont a, b, c;
  EXPECT_EQ(a.CreateFromFontFile(VERA_BOLD, 0, 144, 8, 0, 255, nullptr, 0, 1, 1, 0, 0), 1);
  EXPECT_EQ(a.char_count, 256);
  c.SetSheetSize(64);
  EXPECT_EQ(c.CreateFromFontFile(VERA_BOLD, 0, 144, 16, 32, 32, nullptr, 0, 1, 1, 0, 0), 1);
  EXPECT_EQ(b.CreateFromFontFile(VERA_BOLD, 1, 144, 20, 32, 32, nullptr, 0, 1, 1, 0, 0), 1);
  EXPECT_EQ(b.sheet_count, 1);
  // A created font refuses a second creation and keeps what it has.
  DebugResetForTests();
  EXPECT_EQ(b.CreateFromFontFile(VERA_BOLD, 0, 144, 20, 32, 126, nullptr, 0, 1, 1, 0, 0), 0);
  EXPECT_TRUE(LogHas("FD already setup"));
  EXPECT_EQ(b.created, 1);
  EXPECT_EQ(b.char_count, 33);
}

TEST_F(FontUnitTest, NothingWantedMeansNoSheets) {
  std::vector<char> mask(256, 0);
  EngFont f;
  EXPECT_EQ(f.CreateFromFontFile(VERA_BOLD, 0, 144, 20, 32, 126, mask.data(), 256, 1, 1, 0, 0), 0);
  EXPECT_TRUE(LogHas("No sheets"));
  EXPECT_EQ(f.created, 0);
}

TEST_F(FontUnitTest, NegativeShadowOffsetIsRefusedWhenTheEffectsAreSet) {
  EngFont f;
  _EngFontCreationEffects good{};
  good.border = 1;
  good.shadow_dx = 3;
  good.shadow_dy = 2;
  good.shadow_level_0 = 0.5f;
  f.SetCreationEffects(&good);
  const struct {
    int border, dx, dy;
  } bad[] = {{0, -3, 2}, {0, 3, -1}, {-1, 0, 0}};
  for (const auto& b : bad) {
    DebugResetForTests();
    _EngFontCreationEffects e = good;
    e.border = b.border;
    e.shadow_dx = b.dx;
    e.shadow_dy = b.dy;
    f.SetCreationEffects(&e);
    EXPECT_TRUE(LogHas("Negative border or shadow offset refused"));
    EXPECT_EQ(f.effects.border, 1);
    EXPECT_EQ(f.effects.shadow_dx, 3);
    EXPECT_EQ(f.effects.shadow_dy, 2);
  }
  // Written into the record directly, the creation refuses it.
  f.effects.shadow_dx = -7;
  DebugResetForTests();
  EXPECT_EQ(fonttest::CreatePlainFont(f), 0);
  EXPECT_TRUE(LogHas("Bad creation effects"));
  // Null clears the effects.
  f.SetCreationEffects(nullptr);
  EXPECT_EQ(f.effects.shadow_dx, 0);
  EXPECT_EQ(f.effects.border, 0);
  EXPECT_EQ(f.effects.shadow_level_0, 0.0f);
  EXPECT_EQ(fonttest::CreatePlainFont(f), 1);
}

// ---- Packing ------------------------------------------------------------------------

TEST_F(FontUnitTest, ShelfPackingFollowsRowsAndSheets) {
  EngFont f;
  f.SetSheetSize(64);  // border 0: the gap is 2
  struct Step {
    int w, h;
    int x, y, sheets;
  };
  const Step steps[] = {
      {30, 10, 2, 2, 1},    // the first cell of a sheet at the gap
      {30, 10, 34, 2, 1},   // ends exactly at the right edge
      {30, 10, 2, 14, 1},   // a new row, the gap below the row's tallest cell
      {20, 40, 34, 14, 1},  // a taller cell raises the row height
      {10, 10, 2, 2, 2},    // the next row would pass the bottom: a new sheet
      {62, 5, 2, 14, 2},    // too wide for the rest of the row: next row
      {40, 30, 2, 21, 2},   // the next row, below the 5 high one
      {10, 44, 2, 2, 3},    // fits across the row but not below: a new sheet
  };
  int sheets = 0, x = 0, y = 0, row = 0;
  for (size_t i = 0; i < sizeof(steps) / sizeof(steps[0]); i++) {
    const Step& s = steps[i];
    SCOPED_TRACE(i);
    int cx = -1, cy = -1;
    ASSERT_EQ(f.AllocSheetPart(0, &sheets, &x, &y, &row, s.w, s.h, &cx, &cy), 1);
    EXPECT_EQ(cx, s.x);
    EXPECT_EQ(cy, s.y);
    EXPECT_EQ(sheets, s.sheets);
  }
  // In rendering mode a new sheet needs the buffer.
  int cx = -1, cy = -1;
  sheets = 1;
  x = 60;
  y = 2;
  row = 10;
  DebugResetForTests();
  EXPECT_EQ(f.AllocSheetPart(1, &sheets, &x, &y, &row, 40, 60, &cx, &cy), 0);
  EXPECT_TRUE(LogHas("Sheet data not created (1)"));
}

// The packing invariants over a real font: first cell at the gap, cells of a
// row the gap apart, rows the gap below the tallest cell of the row above,
// no cell beyond its sheet, and no pixel outside the cells.
static void CheckPacking(const EngFont& f, const std::vector<fonttest::SeenSheet>& sheets) {
  const int gap = f.effects.border + 2, size = f.sheet_size;
  // Cells in packing order are the valid codes in ascending order.
  std::vector<Cell> cells;
  for (int c = 0; c < f.char_count; c++)
    if (f.letters[c].valid) cells.push_back(CellOf(f, c));
  ASSERT_FALSE(cells.empty());
  for (const Cell& c : cells) {
    EXPECT_GE(c.x, gap);
    EXPECT_GE(c.y, gap);
    EXPECT_LE(c.x + c.w, size);
    EXPECT_LE(c.y + c.h, size);
    EXPECT_LT(c.sheet, f.sheet_count);
  }
  int row_top = gap, row_height = 0, next_x = gap, sheet = 0;
  for (size_t i = 0; i < cells.size(); i++) {
    const Cell& c = cells[i];
    SCOPED_TRACE(i);
    if (c.sheet != sheet) {
      EXPECT_EQ(c.sheet, sheet + 1);
      sheet = c.sheet;
      EXPECT_EQ(c.x, gap);
      EXPECT_EQ(c.y, gap);
      row_top = gap;
      row_height = c.h;
      next_x = c.x + c.w + gap;
      continue;
    }
    if (c.y == row_top && i > 0) {
      EXPECT_EQ(c.x, next_x);
      row_height = std::max(row_height, c.h);
    } else if (i > 0) {
      EXPECT_EQ(c.x, gap);
      EXPECT_EQ(c.y, row_top + row_height + gap);
      row_top = c.y;
      row_height = c.h;
    } else {
      EXPECT_EQ(c.x, gap);
      EXPECT_EQ(c.y, gap);
      row_height = c.h;
    }
    next_x = c.x + c.w + gap;
  }
  EXPECT_EQ(sheet, f.sheet_count - 1);
  // Unblurred sheets hold pixels only inside cells.
  if (f.effects.blur_passes_0 == 0 && f.effects.blur_passes_1 == 0) {
    ASSERT_EQ(sheets.size(), static_cast<size_t>(f.sheet_count));
    for (const fonttest::SeenSheet& s : sheets) {
      std::vector<char> inside(static_cast<size_t>(size) * size, 0);
      for (const Cell& c : cells)
        if (c.sheet == s.sheet)
          for (int y = c.y; y < c.y + c.h; y++)
            for (int x = c.x; x < c.x + c.w; x++) inside[y * size + x] = 1;
      int outside = 0, lit = 0;
      for (int p = 0; p < size * size; p++)
        for (int k = 0; k < s.channels; k++)
          if (s.data[p * s.channels + k]) {
            lit++;
            if (!inside[p]) outside++;
          }
      EXPECT_EQ(outside, 0) << "sheet " << s.sheet;
      EXPECT_GT(lit, 0);
    }
  }
}

TEST_F(FontUnitTest, PackingInvariantsHoldForRealFonts) {
  {
    SCOPED_TRACE("game font");
    EngFontShowCharWarnings(0);
    EngFont f;
    ASSERT_EQ(fonttest::CreateGameFont(f), 1);
    CheckPacking(f, Seen());
  }
  {
    SCOPED_TRACE("several small sheets, border 3, shadow, no blur");
    Seen().clear();
    EngFontSetSheetObserver(fonttest::Observe);
    EngFont f;
    f.SetSheetSize(128);
    _EngFontCreationEffects e{};
    e.border = 3;
    e.shadow_dx = 2;
    e.shadow_dy = 1;
    e.shadow_level_0 = 0.5f;
    f.SetCreationEffects(&e);
    ASSERT_EQ(f.CreateFromFontFile(VERA_BOLD, 0, 144, 20, 32, 255, nullptr, 0, 1, 1, 0, 0), 1);
    EXPECT_GT(f.sheet_count, 3);
    CheckPacking(f, Seen());
  }
}

TEST_F(FontUnitTest, GlyphTooLargeForTheSheetIsRefusedNotWrittenOutside) {
  EngFontSetSheetObserver(fonttest::Observe);
  EngFont f;
  f.SetSheetSize(48);  // at 48 points many glyphs are wider than 48 - 2
  ASSERT_EQ(f.CreateFromFontFile(VERA_BOLD, 0, 144, 48, 32, 126, nullptr, 0, 1, 1, 0, 0), 1);
  EXPECT_TRUE(LogHas("too large for a sheet"));
  EXPECT_TRUE(LogHas("EngFont::ParseLetter Failed <87 - W>"));
  EXPECT_EQ(f.letters['W'].valid, 0);
  EXPECT_EQ(f.sheet_of_char['W'], -1);
  EXPECT_EQ(f.widths['W'], 0.0f);
  EXPECT_EQ(f.letters['.'].valid, 1);
  CheckPacking(f, Seen());
}

// ---- Cell contents ------------------------------------------------------------------

TEST_F(FontUnitTest, ShadowAndGlyphLandWhereTheirChannelsSay) {
  // One channel, border 2, shadow (3, 2) at level 0.5: the shadow is half
  // the glyph's value, the glyph's solid part overwrites it.
  EngFontSetSheetObserver(fonttest::Observe);
  EngFont f;
  _EngFontCreationEffects e{};
  e.border = 2;
  e.shadow_dx = 3;
  e.shadow_dy = 2;
  e.shadow_level_0 = 0.5f;
  f.SetCreationEffects(&e);
  ASSERT_EQ(f.CreateFromFontFile(VERA_BOLD, 0, 144, 30, 32, 126, nullptr, 0, 1, 1, 0, 0), 1);
  EngFont plain;
  std::vector<fonttest::SeenSheet> with_shadow = Seen();
  Seen().clear();
  ASSERT_EQ(plain.CreateFromFontFile(VERA_BOLD, 0, 144, 30, 32, 126, nullptr, 0, 1, 1, 0, 0), 1);
  std::vector<fonttest::SeenSheet> without = Seen();
  Cell cs = CellOf(f, 'I'), cp = CellOf(plain, 'I');
  EXPECT_EQ(cs.w, cp.w + 4 + 3);
  EXPECT_EQ(cs.h, cp.h + 4 + 2);
  const std::vector<unsigned char>& s = with_shadow[cs.sheet].data;
  const std::vector<unsigned char>& p = without[cp.sheet].data;
  // 'I' is a solid bar: check its bitmap against both cells.
  for (int y = 0; y < cp.h; y++)
    for (int x = 0; x < cp.w; x++) {
      unsigned char g = p[(cp.y + y) * 512 + cp.x + x];
      unsigned char got = s[(cs.y + 2 + y) * 512 + cs.x + 2 + x];
      if (g >= 128) {
        EXPECT_EQ(got, g) << x << "," << y;
      }
    }
  // The shadow's far corner holds half the glyph's bottom-right value.
  unsigned char corner = p[(cp.y + cp.h - 1) * 512 + cp.x + cp.w - 1];
  EXPECT_EQ(s[(cs.y + 2 + 2 + cp.h - 1) * 512 + cs.x + 2 + 3 + cp.w - 1], static_cast<unsigned char>(corner * 0.5f));
  // The record's left edge takes the shadow offset off.
  EXPECT_FLOAT_EQ(f.letters['I'].left, plain.letters['I'].left - 3.0f);
  EXPECT_FLOAT_EQ(f.letters['I'].bottom, plain.letters['I'].bottom - 2.0f);
}

// A render that draws the real glyph, then paints a known pattern over its
// bitmap, so that every cell pixel can be traced to the one it came from:
// values run through the whole byte range on both sides of 128.
static int pattern_width = 0, pattern_rows = 0;
static unsigned char PatternValue(int col, int row) {
  return static_cast<unsigned char>((col * 29 + row * 53 + 7) % 256);
}
static FT_Error PatternRender(FT_Glyph* glyph, FT_Render_Mode mode, FT_Vector* origin, FT_Bool destroy) {
  FT_Error err = FT_Glyph_To_Bitmap(glyph, mode, origin, destroy);
  if (err != 0) return err;
  FT_Bitmap& b = reinterpret_cast<FT_BitmapGlyph>(*glyph)->bitmap;
  pattern_width = static_cast<int>(b.width);
  pattern_rows = static_cast<int>(b.rows);
  for (int row = 0; row < pattern_rows; row++)
    for (int col = 0; col < pattern_width; col++) b.buffer[row * b.pitch + col] = PatternValue(col, row);
  return 0;
}

TEST_F(FontUnitTest, CellChannelsHoldShadowAndGlyphAtTheirOffsets) {
  // Each case builds 'O' alone (so its cell is the only thing on the sheet)
  // with the pattern above as its bitmap, and compares the whole sheet with
  // the cell that the shadow and glyph rules give. No blur.
  const struct {
    const char* name;
    char two_channels;
    int border, shadow_dx, shadow_dy;
    float level_0, level_1;
  } cases[] = {
      // The game's effects: two-channel shadows are written without the
      // border, channel 0 gets no shadow, channel 1 three quarters of it.
      {"two channels, the game's shadow", 1, 2, 7, 6, 0.0f, 0.766549f},
      {"two channels, sideways shadow, both levels", 1, 1, 4, 0, 0.5f, 0.25f},
      // Without a shadow the levels play no part and the border does.
      {"two channels, no shadow", 1, 2, 0, 0, 0.3f, 0.6f},
      {"one channel, shadow inside the border", 0, 2, 3, 2, 0.5f, 0.9f},
  };
  EngFontSetGlyphToBitmapFunc(PatternRender);
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    Seen().clear();
    pattern_width = pattern_rows = 0;
    EngFontSetSheetObserver(fonttest::Observe);
    EngFont f;
    _EngFontCreationEffects e{};
    e.border = k.border;
    e.shadow_dx = k.shadow_dx;
    e.shadow_dy = k.shadow_dy;
    e.shadow_level_0 = k.level_0;
    e.shadow_level_1 = k.level_1;
    f.SetCreationEffects(&e);
    ASSERT_EQ(f.CreateFromFontFile(VERA_BOLD, k.two_channels, 144, 16, 'O', 'O', nullptr, 0, 1, 1, 0, 0), 1);
    ASSERT_EQ(Seen().size(), 1u);
    ASSERT_GT(pattern_width, 8);
    ASSERT_GT(pattern_rows, 8);
    const int ch = k.two_channels ? 2 : 1;
    ASSERT_EQ(Seen()[0].channels, ch);
    Cell cell = CellOf(f, 'O');
    ASSERT_EQ(cell.w, pattern_width + 2 * k.border + k.shadow_dx);
    ASSERT_EQ(cell.h, pattern_rows + 2 * k.border + k.shadow_dy);

    // The expected sheet: empty but for the cell.
    std::vector<unsigned char> want(512u * 512u * ch, 0);
    auto put = [&](int x, int y, int channel, unsigned char v) {
      ASSERT_LT(x, cell.w);
      ASSERT_LT(y, cell.h);
      want[((cell.y + y) * 512 + cell.x + x) * ch + channel] = v;
    };
    const bool shadow = k.shadow_dx != 0 || k.shadow_dy != 0;
    // A two-channel cell takes its shadow and its glyph at the cell's corner.
    const int off = shadow && ch == 2 ? 0 : k.border;
    for (int row = 0; row < pattern_rows; row++)
      for (int col = 0; col < pattern_width; col++) {
        unsigned char s = PatternValue(col, row);
        if (!shadow) {
          for (int c = 0; c < ch; c++) put(off + col, off + row, c, s);
          continue;
        }
        put(off + k.shadow_dx + col, off + k.shadow_dy + row, 0, static_cast<unsigned char>(s * k.level_0));
        if (ch == 2)
          put(off + k.shadow_dx + col, off + k.shadow_dy + row, 1, static_cast<unsigned char>(s * k.level_1));
      }
    if (shadow)
      for (int row = 0; row < pattern_rows; row++)
        for (int col = 0; col < pattern_width; col++) {
          unsigned char s = PatternValue(col, row);
          if (s < 128) continue;  // the shadow (or nothing) shows through
          for (int c = 0; c < ch; c++) put(off + col, off + row, c, s);
        }

    const std::vector<unsigned char>& got = Seen()[0].data;
    ASSERT_EQ(got.size(), want.size());
    int wrong = 0;
    for (size_t i = 0; i < want.size() && wrong < 5; i++) {
      if (got[i] == want[i]) continue;
      wrong++;
      const int pixel = static_cast<int>(i) / ch;
      ADD_FAILURE() << "cell pixel " << pixel % 512 - cell.x << "," << pixel / 512 - cell.y << " channel "
                    << static_cast<int>(i) % ch << ": " << int(got[i]) << ", expected " << int(want[i]);
    }
    EXPECT_EQ(wrong, 0);
  }
  EngFontSetGlyphToBitmapFunc(nullptr);
}

// ---- Blur ----------------------------------------------------------------------------

TEST_F(FontUnitTest, BlurOfASingleLitPixelIsTheKernel) {
  const struct {
    unsigned char value;
    int corner, side, centre;
  } cases[] = {{160, 10, 20, 40}, {100, 6, 12, 25}, {15, 0, 1, 3}};
  for (const auto& k : cases) {
    std::vector<unsigned char> img(7 * 7, 0);
    img[3 * 7 + 3] = k.value;
    ASSERT_EQ(BinomColor(1, 0, 1, 7, 7, img.data(), static_cast<int>(img.size())), 1);
    for (int y = 0; y < 7; y++)
      for (int x = 0; x < 7; x++) {
        int dx = std::abs(x - 3), dy = std::abs(y - 3);
        int want = (dx > 1 || dy > 1) ? 0 : (dx + dy == 0) ? k.centre : (dx + dy == 1) ? k.side : k.corner;
        EXPECT_EQ(img[y * 7 + x], want) << "value " << int(k.value) << " at " << x << "," << y;
      }
  }
}

TEST_F(FontUnitTest, BlurTwoPassesGiveTheWiderKernelAndEdgesCopyTheirNeighbours) {
  std::vector<unsigned char> img(9 * 9, 0);
  img[4 * 9 + 4] = 255;
  ASSERT_EQ(BinomColor(1, 0, 2, 9, 9, img.data(), 81), 1);
  // First pass: corners 15, sides 31, centre 63 (truncated); the second at
  // the centre: (4 x 15 + 2 x 4 x 31 + 4 x 63) / 16 = 560 / 16 = 35; two to
  // the left: (15 + 15 + 2 x 31) / 16 = 5.
  EXPECT_EQ(img[4 * 9 + 4], 35);
  EXPECT_EQ(img[4 * 9 + 2], 5);
  EXPECT_EQ(img[4 * 9 + 1], 0);
  // Edges: column 0 takes column 1's old values, then row 0 row 1's, so the
  // corner follows the row rule.
  std::vector<unsigned char> e(5 * 5, 0);
  e[2 * 5 + 1] = 80;
  e[1 * 5 + 0] = 99;
  ASSERT_EQ(BinomColor(1, 0, 1, 5, 5, e.data(), 25), 1);
  EXPECT_EQ(e[2 * 5 + 0], 80);  // old (1, 2)
  EXPECT_EQ(e[1 * 5 + 0], 0);   // old (1, 1)
  EXPECT_EQ(e[0 * 5 + 0], 99);  // corner: old (0, 1)
  EXPECT_EQ(e[2 * 5 + 1], 26);  // (4 x 80 + 99) / 16
  EXPECT_EQ(e[1 * 5 + 1], 22);  // 2 x (80 + 99) / 16
}

TEST_F(FontUnitTest, BlurTreatsChannelsApartAndZeroPassesChangeNothing) {
  std::vector<unsigned char> img(7 * 7 * 2, 0);
  img[(3 * 7 + 3) * 2 + 0] = 160;
  img[(3 * 7 + 3) * 2 + 1] = 96;
  std::vector<unsigned char> before = img;
  ASSERT_EQ(BinomColor(2, 0, 0, 7, 7, img.data(), static_cast<int>(img.size())), 1);
  EXPECT_EQ(img, before);
  ASSERT_EQ(BinomColor(2, 0, 1, 7, 7, img.data(), static_cast<int>(img.size())), 1);
  EXPECT_EQ(img[(3 * 7 + 3) * 2 + 0], 40);
  EXPECT_EQ(img[(3 * 7 + 3) * 2 + 1], 96);  // channel 1 untouched
  EXPECT_EQ(img[(3 * 7 + 4) * 2 + 1], 0);
  ASSERT_EQ(BinomColor(2, 1, 0, 7, 7, img.data(), static_cast<int>(img.size())), 1);
  EXPECT_EQ(img[(3 * 7 + 3) * 2 + 1], 24);
  EXPECT_EQ(img[(3 * 7 + 4) * 2 + 1], 12);
  EXPECT_EQ(img[(3 * 7 + 3) * 2 + 0], 40);  // channel 0 untouched now
  // A buffer smaller than the image is refused, not overrun.
  EXPECT_EQ(BinomColor(2, 1, 1, 7, 7, img.data(), 50), 0);
}

TEST_F(FontUnitTest, SheetsAreUploadedUnblurredWithZeroPasses) {
  EngFontSetSheetObserver(fonttest::Observe);
  EngFont f;
  ASSERT_EQ(f.CreateFromFontFile(VERA_BOLD, 0, 144, 30, 'I', 'I', nullptr, 0, 1, 1, 0, 0), 1);
  ASSERT_EQ(Seen().size(), 1u);
  Cell c = CellOf(f, 'I');
  // The bar's inside is solid 255, untouched by any blur.
  EXPECT_EQ(Seen()[0].data[(c.y + c.h / 2) * 512 + c.x + c.w / 2], 255);
  EXPECT_EQ(Seen()[0].data[(c.y - 1) * 512 + c.x + c.w / 2], 0);
}

// ---- Glyphs that do not render ----------------------------------------------------------

static int render_calls = 0;
// A render that fails and leaves the outline.
static FT_Error FailingRender(FT_Glyph*, FT_Render_Mode, FT_Vector*, FT_Bool) {
  render_calls++;
  return FT_Err_Cannot_Render_Glyph;
}
// A render that claims success but leaves the outline.
static FT_Error SilentRender(FT_Glyph*, FT_Render_Mode, FT_Vector*, FT_Bool) {
  render_calls++;
  return 0;
}

TEST_F(FontUnitTest, GlyphThatDoesNotRenderIsAnEmptyGlyph) {
  const EngFontGlyphToBitmapFunc renders[] = {FailingRender, SilentRender};
  for (EngFontGlyphToBitmapFunc render : renders) {
    SCOPED_TRACE(render == FailingRender ? "failing" : "silent");
    DebugResetForTests();
    Seen().clear();
    render_calls = 0;
    EngFontSetSheetObserver(fonttest::Observe);
    EngFontSetGlyphToBitmapFunc(render);
    EngFont f;
    ASSERT_EQ(f.CreateFromFontFile(VERA_BOLD, 0, 144, 24, 32, 'Z', nullptr, 0, 1, 1, 0, 0), 1);
    EXPECT_GT(render_calls, 0);
    EXPECT_EQ(LogHas("FT_Glyph_To_Bitmap failed"), render == FailingRender);
    // Spaces are never reported.
    EXPECT_EQ(testsupport::LogCount("FT_Glyph_To_Bitmap failed"), render == FailingRender ? 2 * ('Z' - 32) : 0);
    for (int c : {'A', 'W', '0'}) {
      EXPECT_EQ(f.letters[c].valid, 1);
      EXPECT_FLOAT_EQ(f.letters[c].quad_width, 2.0f);
      EXPECT_FLOAT_EQ(f.letters[c].quad_height, 2.0f);
      EXPECT_GT(f.widths[c], 0.0f);
    }
    for (const fonttest::SeenSheet& s : Seen())
      EXPECT_TRUE(std::all_of(s.data.begin(), s.data.end(), [](unsigned char v) { return v == 0; }));
  }
  EngFontSetGlyphToBitmapFunc(nullptr);
  EngFont f;
  ASSERT_EQ(f.CreateFromFontFile(VERA_BOLD, 0, 144, 24, 32, 'Z', nullptr, 0, 1, 1, 0, 0), 1);
  EXPECT_GT(f.letters['A'].quad_width, 2.0f);
}

// ---- Codes above 127 ---------------------------------------------------------------------

TEST_F(FontUnitTest, CodesAbove127AreIndexedUnsigned) {
  EngFont f;
  ASSERT_EQ(fonttest::CreatePlainFont(f), 1);
  const char e_acute = static_cast<char>(0xE9);
  ASSERT_EQ(f.letters[0xE9].valid, 1);
  EXPECT_GT(f.widths[0xE9], 0.0f);
  EXPECT_FLOAT_EQ(f.GetCharWidth(e_acute), f.widths[0xE9]);
  EXPECT_FLOAT_EQ(f.GetCharWidth(e_acute), f.letters[0xE9].advance);
  EXPECT_FLOAT_EQ(f.GetStringWidth("\xE9t\xE9"), 2 * f.widths[0xE9] + f.widths['t']);
  f.SetScale(2.0f, 1.0f);
  EXPECT_FLOAT_EQ(f.GetScaledCharWidth(e_acute), 2 * f.widths[0xE9]);
  EXPECT_FLOAT_EQ(f.GetCharWidth(static_cast<char>(0xFF)), f.widths[0xFF]);
  EXPECT_GT(f.widths[0xFF], 0.0f);
}

TEST_F(FontUnitTest, FontFileDetails) {
  char family[ENG_FONT_DETAILS_NAME_SIZE], style[ENG_FONT_DETAILS_NAME_SIZE];
  int cases = -1;
  ASSERT_EQ(EngFontGetFontFileDetails(VERA_BOLD, family, style, &cases), 1);
  EXPECT_STREQ(family, "Bitstream Vera Sans");
  EXPECT_STREQ(style, "Bold");
  EXPECT_EQ(cases, 3);
  EXPECT_EQ(EngFontGetFontFileDetails(VERA_BOLD, nullptr, nullptr, nullptr), 1);
  EXPECT_EQ(EngFontGetFontFileDetails(dir.File("none.ttf").c_str(), family, style, &cases), 0);
}

TEST_F(FontUnitTest, DestroyResetsEverything) {
  EngFont f;
  ASSERT_EQ(fonttest::CreatePlainFont(f), 1);
  f.SetScale(2.0f, 3.0f);
  f.SetColour(1.0f, 0.0f, 0.0f, 1.0f);
  f.SetSheetSize(256);
  f.Destroy();
  EXPECT_EQ(f.created, 0);
  EXPECT_EQ(f.letters, nullptr);
  EXPECT_EQ(f.sheet_textures, nullptr);
  EXPECT_EQ(f.sheet_of_char, nullptr);
  EXPECT_EQ(f.sheet_size, 512);
  EXPECT_EQ(f.sheet_count, 0);
  EXPECT_EQ(f.record_char, -1);
  EXPECT_EQ(f.scale_x, 1.0f);
  EXPECT_EQ(f.widths['A'], 0.0f);
  EXPECT_EQ(f.GetStringWidth("A"), 0.0f);
  // A destroyed font can be built again.
  EXPECT_EQ(fonttest::CreatePlainFont(f), 1);
}

}  // namespace
