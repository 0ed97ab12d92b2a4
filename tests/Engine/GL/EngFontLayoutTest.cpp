// Text measuring, settings, word-wrapped layout, the pen and the x-record,
// and the one text-drawing state, without a display: an OpenGL device object
// without a context, so the bookkeeping runs but OpenGL is never called.
#include <gtest/gtest.h>

#include <string>

#include "EngWindow.h"
#include "FontTestSupport.h"

using testsupport::LogHas;

namespace {

class FontLayout : public FontUnitTest {
 protected:
  void SetUp() override {
    FontUnitTest::SetUp();
    ASSERT_EQ(fonttest::CreatePlainFont(font), 1);
  }
  // Every character 10 wide, the space 5 and the tab 5, lines 20 high.
  void MakeWidthsSimple() {
    for (float& w : font.widths) w = 10.0f;
    font.widths[' '] = 5.0f;
    font.widths['\t'] = 5.0f;
    font.height = 20.0f;
  }
  float Advance(const char* text) {
    float w = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; p++) w += font.letters[*p].advance;
    return w;
  }
  EngFont font;
};

// ---- Settings and measures ----------------------------------------------------------

TEST_F(FontLayout, ScaleIsOnOnlyForNonZeroScalesOtherThanOne) {
  const struct {
    float x, y;
    char on;
  } cases[] = {{1, 1, 0}, {0, 2, 0}, {2, 0, 0}, {2, 1, 1}, {1, 2, 1}, {0.5f, 0.5f, 1}};
  for (const auto& c : cases) {
    font.SetScale(c.x, c.y);
    EXPECT_EQ(font.scaling_on, c.on) << c.x << "," << c.y;
    float x = -1, y = -1;
    font.GetScale(&x, &y);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
  }
  font.SetScale(2.0f, 3.0f);
  font.SetScale(static_cast<const Vector2d*>(nullptr));
  EXPECT_EQ(font.scale_x, 1.0f);
  EXPECT_EQ(font.scaling_on, 0);
  // A font not created keeps its scale, except for the reset.
  EngFont empty;
  empty.SetScale(2.0f, 2.0f);
  EXPECT_EQ(empty.scale_x, 1.0f);
  empty.scale_x = 5.0f;
  empty.SetScale(static_cast<const Vector2d*>(nullptr));
  EXPECT_EQ(empty.scale_x, 1.0f);
}

TEST_F(FontLayout, WidescreenScaleNarrowsX) {
  float saved = eng_main_window_x_widescreen_ratio;
  eng_main_window_x_widescreen_ratio = 0.75f;
  font.SetScaleIncWidescreen(2.0f, 3.0f);
  EXPECT_FLOAT_EQ(font.scale_x, 1.5f);
  EXPECT_FLOAT_EQ(font.scale_y, 3.0f);
  Vector2d v = {4.0f, 1.0f};
  font.SetScaleIncWidescreen(&v);
  EXPECT_FLOAT_EQ(font.scale_x, 3.0f);
  eng_main_window_x_widescreen_ratio = saved;
}

TEST_F(FontLayout, ColourKeepsNegativeComponentsAndReadsWhiteUntilSet) {
  ColourRGBA c = {0, 0, 0, 0};
  font.GetColour(&c);
  EXPECT_EQ(c.r, 1.0f);
  EXPECT_EQ(c.a, 1.0f);
  font.colour = ColourRGBA{0.2f, 0.3f, 0.4f, 0.9f};  // stored but not set: still white
  font.GetColour(&c);
  EXPECT_EQ(c.g, 1.0f);
  font.SetColour(-1, -1, -1, 0.5f);
  float r, g, b, a;
  font.GetColour(&r, &g, &b, &a);
  EXPECT_FLOAT_EQ(r, 0.2f);
  EXPECT_FLOAT_EQ(g, 0.3f);
  EXPECT_FLOAT_EQ(b, 0.4f);
  EXPECT_FLOAT_EQ(a, 0.5f);
  ColourRGBA red = {1, 0, 0, 1};
  font.SetColour(&red);
  font.SetColour(static_cast<const ColourRGBA*>(nullptr));
  font.GetColour(&c);
  EXPECT_EQ(c.r, 1.0f);
  EXPECT_EQ(c.g, 0.0f);
}

TEST_F(FontLayout, MeasuresAndBaselines) {
  const float w = font.widths['A'] + font.widths['B'];
  EXPECT_FLOAT_EQ(font.GetStringWidth("AB"), w);
  EXPECT_EQ(font.GetStringWidth(nullptr), 0.0f);
  EXPECT_FLOAT_EQ(font.GetFontHeight(1), 24.0f);
  font.SetScale(2.0f, 1.5f);
  EXPECT_FLOAT_EQ(font.GetStringWidth("AB"), 2 * w);
  EXPECT_FLOAT_EQ(font.GetCharWidth('A'), font.widths['A']);
  EXPECT_FLOAT_EQ(font.GetScaledCharWidth('A'), 2 * font.widths['A']);
  EXPECT_FLOAT_EQ(font.GetFontHeight(1), 36.0f);
  EXPECT_FLOAT_EQ(font.GetFontHeight(0), 24.0f);
  // Vertical alignment: 0 top (a line below y), 1 middle, 2 baseline.
  EXPECT_FLOAT_EQ(font.DrawStringPartAlignGetYPos(100, 0), 136.0f);
  EXPECT_FLOAT_EQ(font.DrawStringPartAlignGetYPos(100, 1), 118.0f);
  EXPECT_FLOAT_EQ(font.DrawStringPartAlignGetYPos(100, 2), 100.0f);
  EXPECT_FLOAT_EQ(font.DrawStringPartAlignGetYPos(100, 7), 136.0f);
  EXPECT_EQ(font.IsCharWhitespace(' '), 1);
  EXPECT_EQ(font.IsCharWhitespace('\t'), 1);
  EXPECT_EQ(font.IsCharWhitespace('\n'), 0);
  EngFont empty;
  EXPECT_EQ(empty.GetStringWidth("AB"), 0.0f);
  EXPECT_EQ(empty.DrawStringPartAlignGetYPos(100, 2), 0.0f);
}

// ---- Word-wrapped layout ---------------------------------------------------------------

struct Layout {
  const char* name;
  const char* text;
  float w, h;
  int skip;
  int lines;
  float width, height;
  char all_fit;
};

TEST_F(FontLayout, MultilineLayoutTable) {
  MakeWidthsSimple();
  const Layout cases[] = {
      {"empty line in the middle", "A\n\nB", 100, 100, 0, 3, 10, 60, 1},
      {"word longer than the box", "ABCDEFGHIJ", 35, 1000, 0, 4, 20, 80, 1},
      {"break before a space that does not fit", "AB CD EF", 55, 1000, 0, 2, 45, 40, 1},
      {"break at the last space", "AB CDEF", 45, 1000, 0, 2, 40, 40, 1},
      {"box narrower than the first character", "AB", 5, 1000, 0, 3, 0, 60, 1},
      {"lines below the box are not laid out", "A\nB\nC\nD", 100, 50, 0, 2, 10, 40, 0},
      {"first line always", "A\nB", 100, 5, 0, 1, 10, 20, 0},
      {"skipped lines are not counted", "A\nB\nC\nD", 100, 1000, 2, 2, 10, 40, 1},
      {"skipping all lines", "A\nB", 100, 1000, 5, 0, 10, 0, 1},
      {"empty text", "", 100, 100, 0, 1, 0, 20, 1},
      {"one space", " ", 100, 100, 0, 1, 0, 20, 1},
      {"one tab", "\t", 100, 100, 0, 1, 0, 20, 1},
      {"trailing newline", "AB\n", 100, 100, 0, 2, 20, 40, 1},
  };
  for (const Layout& c : cases) {
    SCOPED_TRACE(c.name);
    float width = -1, height = -1;
    int lines = -1;
    char fit = -1;
    font.DrawMultilineText(50, 100, c.w, c.h, 0, 0, c.text, 0, c.skip, &width, &height, &lines, &fit);
    EXPECT_EQ(lines, c.lines);
    EXPECT_FLOAT_EQ(width, c.width);
    EXPECT_FLOAT_EQ(height, c.height);
    EXPECT_EQ(fit, c.all_fit);
  }
}

TEST_F(FontLayout, MultilineScaleGapNullAndLongLines) {
  MakeWidthsSimple();
  float width, height;
  int lines;
  char fit;
  // Scale: widths and the line height scale.
  font.SetScale(2.0f, 1.5f);
  font.DrawMultilineText(0, 0, 70, 1000, 0, 0, "ABCDEFGHIJ", 0, 0, &width, &height, &lines, &fit);
  EXPECT_EQ(lines, 4);
  EXPECT_FLOAT_EQ(width, 40.0f);
  EXPECT_FLOAT_EQ(height, 120.0f);
  // A scale with a zero component is off: the text is laid out at size 1.
  font.SetScale(0.0f, 2.0f);
  font.DrawMultilineText(0, 0, 35, 1000, 0, 0, "ABCDEFGHIJ", 0, 0, &width, &height, &lines, &fit);
  EXPECT_EQ(lines, 4);
  EXPECT_FLOAT_EQ(height, 80.0f);
  font.SetScale(1.0f, 1.0f);
  // The line gap replaces the line height as the step.
  font.SetMultilineYgap(30.0f);
  font.DrawMultilineText(0, 0, 100, 1000, 0, 0, "A\n\nB", 0, 0, &width, &height, &lines, &fit);
  EXPECT_EQ(lines, 3);
  EXPECT_FLOAT_EQ(height, 90.0f);
  font.SetMultilineYgap(0.0f);
  // Null text and a font not created: no lines, all fit.
  font.DrawMultilineText(0, 0, 100, 100, 0, 0, nullptr, 0, 0, &width, &height, &lines, &fit);
  EXPECT_EQ(lines, 0);
  EXPECT_EQ(height, 0.0f);
  EXPECT_EQ(fit, 1);
  // Every output may be null.
  font.DrawMultilineText(0, 0, 100, 100, 0, 0, "A B C", 0, 0, nullptr, nullptr, nullptr, nullptr);
  // A line of more than 255 characters is cut and reported.
  std::string long_line(300, 'X');
  DebugResetForTests();
  EngFontPrepareForDrawingPure2();
  font.DrawMultilineText(0, 0, 1e6f, 1000, 0, 0, long_line.c_str(), 1, 0, &width, &height, &lines, &fit);
  EngFontRestoreAfterDrawing();
  EXPECT_TRUE(LogHas("Line part too long"));
  EXPECT_EQ(lines, 1);
  EXPECT_FLOAT_EQ(width, 3000.0f);
}

// ---- The pen and the x-record -----------------------------------------------------------

TEST_F(FontLayout, CountZeroNegativeAndPastTheEndDrawTheWholeString) {
  EngFontPrepareForDrawingPure2();
  const float whole = 10.0f + Advance("HELLO");
  for (int count : {0, -1, 5, 6, 99}) {
    EXPECT_FLOAT_EQ(font.DrawStringPart(10, 0, "HELLO", count, 0), whole) << count;
  }
  EXPECT_FLOAT_EQ(font.DrawStringPart(10, 0, "HELLO", 2, 0), 10.0f + Advance("HE"));
  EXPECT_FLOAT_EQ(font.DrawStringPart(10, 0, "", 0, 0), 10.0f);
  // Codes the font has no cell for take no room.
  EXPECT_FLOAT_EQ(font.DrawStringPart(10, 0, "H\x81H", 0, 0), 10.0f + Advance("HH"));
  // Scaled pens move by the scaled advance; a zero scale is no scale.
  font.SetScale(2.0f, 2.0f);
  EXPECT_FLOAT_EQ(font.DrawStringPart(10, 0, "HELLO", 0, 0), 10.0f + 2 * Advance("HELLO"));
  font.SetScale(0.0f, 2.0f);
  EXPECT_FLOAT_EQ(font.DrawStringPart(10, 0, "HELLO", 0, 0), whole);
}

TEST_F(FontLayout, XLimitLeavesCharactersOutWithoutMovingThePen) {
  EngFontPrepareForDrawingPure2();
  const float a = font.letters['A'].advance, w = font.letters['W'].advance, i = font.letters['i'].advance;
  ASSERT_LT(i + 0.5f, w);
  // 'W' would reach the limit and is left out; the narrower 'i' still fits.
  EXPECT_FLOAT_EQ(font.DrawStringPart(10, 0, "AWi", 0, 10 + a + w - 0.5f), 10 + a + i);
  // Reaching the limit exactly is too far.
  EXPECT_FLOAT_EQ(font.DrawStringPart(10, 0, "A", 0, 10 + a), 10.0f);
  EXPECT_FLOAT_EQ(font.DrawStringPart(10, 0, "A", 0, 10 + a + 0.01f), 10 + a);
  // The left clip moves the pen as usual.
  font.DrawStringPartSetXStartPos(1, 10 + a);
  EXPECT_FLOAT_EQ(font.DrawStringPart(10, 0, "AWi", 0, 0), 10 + a + w + i);
  font.DrawStringPartSetXStartPos(0, 0);
}

TEST_F(FontLayout, RecordNextTextXPosRecordsTheStartOrTheEnd) {
  EngFontPrepareForDrawingPure2();
  const float a = font.letters['A'].advance, b = font.letters['B'].advance, c = font.letters['C'].advance;
  font.RecordNextTextXPos(1);
  font.DrawStringPart(10, 0, "ABC", 0, 0);
  EXPECT_FLOAT_EQ(font.RecordNextTextXPos(3), 10 + a);
  font.DrawStringPart(10, 0, "ABC", 0, 0);
  EXPECT_FLOAT_EQ(font.RecordNextTextXPos(2), 10 + a + b + c);
  font.DrawStringPart(20, 0, "ABC", 2, 0);  // k equals the count drawn: the end
  EXPECT_FLOAT_EQ(font.RecordNextTextXPos(-1), 20 + a + b);
  // Disarmed: later drawings leave the record alone.
  font.DrawStringPart(50, 0, "ABC", 0, 0);
  EXPECT_FLOAT_EQ(font.RecordNextTextXPos(-1), 20 + a + b);
  // A character left out by the limit records nothing; the next one does.
  font.RecordNextTextXPos(0);
  font.DrawStringPart(300, 0, "W", 0, 300.5f);
  EXPECT_FLOAT_EQ(font.RecordNextTextXPos(-1), 20 + a + b);
}

TEST_F(FontLayout, DrawingNeedsAPreparedStateADeviceAndACreatedFont) {
  // Mode 0 without the device's 2D mode (no context here): "2D Not setup".
  EngFontPrepareForDrawing(0);
  EXPECT_EQ(font.DrawStringPart(10, 0, "A", 0, 0), 0.0f);
  EXPECT_TRUE(LogHas("2D Not setup"));
  EngFontRestoreAfterDrawing();
  // Not prepared (the last mode was 2): "Not ready for drawings".
  EngFontPrepareForDrawingPure2();
  EngFontRestoreAfterDrawing();
  EXPECT_EQ(font.DrawStringPart(10, 0, "A", 0, 0), 0.0f);
  EXPECT_TRUE(LogHas("Not ready for drawings"));
  // Without a device, with null text or an empty font: 0 and no message.
  EngFontPrepareForDrawingPure2();
  DebugResetForTests();
  EngFont empty;
  EXPECT_EQ(empty.DrawStringPart(10, 0, "A", 0, 0), 0.0f);
  EXPECT_EQ(font.DrawStringPart(10, 0, nullptr, 0, 0), 0.0f);
  eng_main_device = nullptr;
  EXPECT_EQ(font.DrawStringPart(10, 0, "A", 0, 0), 0.0f);
  eng_main_device = &device;
  EXPECT_EQ(DebugGetNumMessages(), 0);
}

// ---- The text-drawing state ------------------------------------------------------------

TEST_F(FontLayout, RatioMixIsReportedAndRestoredFirst) {
  char did = -1;
  EngFontPrepareForDrawing(0);
  EXPECT_EQ(eng_font_using_ratio, 0);
  EXPECT_EQ(EngFontPrepareForDrawingWithOrientationIfNeeded(1, &did), 0);
  EXPECT_EQ(did, 1);
  EXPECT_TRUE(LogHas("Ratio mix problem"));
  EXPECT_EQ(eng_font_using_ratio, 1);
  EXPECT_EQ(eng_font_ready_for_drawing, 1);
  // The same family is kept.
  DebugResetForTests();
  EXPECT_EQ(EngFontPrepareForDrawingWithOrientationIfNeeded(1, &did), 1);
  EXPECT_EQ(did, 0);
  EngFontPrepareForDrawingPure2();  // 2 and 1 are one family
  EXPECT_EQ(eng_font_using_ratio, 2);
  EXPECT_EQ(EngFontPrepareForDrawingIfNeeded(5, &did), 1);
  EXPECT_EQ(did, 0);
  EXPECT_FALSE(LogHas("Ratio mix problem"));
  EXPECT_EQ(EngFontPrepareForDrawingIfNeeded(0, &did), 0);
  EXPECT_TRUE(LogHas("Ratio mix problem"));
  EXPECT_EQ(eng_font_using_ratio, 0);
  // A plain prepare while prepared restores first: the device's one saved
  // blending slot is never asked twice.
  DebugResetForTests();
  EngFontPrepareForDrawing(0);
  EngFontPrepareForDrawing(1);
  EXPECT_TRUE(LogHas("Ratio mix problem"));
  EXPECT_FALSE(LogHas("Already saved"));
  EngFontRestoreAfterDrawing();
  EXPECT_FALSE(LogHas("Not saved"));
  EXPECT_EQ(eng_font_ready_for_drawing, 0);
}

TEST_F(FontLayout, PrepareAndRestoreRules) {
  EngFontRestoreAfterDrawing();
  EXPECT_TRUE(LogHas("Not setup."));
  EXPECT_EQ(EngFontRestoreAfterDrawingIfNeeded(), 0);
  // Mode 2 through the ratio prepare is redirected.
  EngFontPrepareForDrawing(2);
  EXPECT_TRUE(LogHas("Call EngFontPrepareForDrawingPure2() instead"));
  EXPECT_EQ(eng_font_using_ratio, 2);
  EXPECT_EQ(EngFontIsReadyForDrawing(), 1);
  EXPECT_EQ(EngFontRestoreAfterDrawingIfNeeded(), 1);
  EXPECT_EQ(EngFontIsReadyForDrawing(), 0);
  // Without a device nothing is prepared.
  eng_main_device = nullptr;
  EngFontPrepareForDrawing(1);
  EXPECT_EQ(eng_font_ready_for_drawing, 0);
  eng_main_device = &device;
}

TEST_F(FontLayout, SaveAndUnprepareKeepsOneSlot) {
  EngFontPrepareForDrawing(1);
  EngFontSaveAndUnPrepareStateOrRestoreAndPrepareState(1);
  EXPECT_EQ(eng_font_ready_for_drawing, 0);
  EngFontSaveAndUnPrepareStateOrRestoreAndPrepareState(1);
  EXPECT_TRUE(LogHas("Already saved"));
  EngFontSaveAndUnPrepareStateOrRestoreAndPrepareState(0);
  EXPECT_EQ(eng_font_ready_for_drawing, 1);
  EXPECT_EQ(eng_font_using_ratio, 1);
  EngFontSaveAndUnPrepareStateOrRestoreAndPrepareState(0);
  EXPECT_TRUE(LogHas("Not saved"));
  EngFontRestoreAfterDrawing();
  // Saved while not prepared: nothing is prepared again.
  EngFontSaveAndUnPrepareStateOrRestoreAndPrepareState(1);
  EngFontSaveAndUnPrepareStateOrRestoreAndPrepareState(0);
  EXPECT_EQ(eng_font_ready_for_drawing, 0);
}

}  // namespace
