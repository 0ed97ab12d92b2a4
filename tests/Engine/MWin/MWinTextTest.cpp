// Button texts and their drawing with a fixed-advance font: where each line
// is anchored, with which scale and colour, what is not drawn; the stored
// texts' limits, language tokens, widths, text limits, the ticker and the
// picture borders.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "EngMain.h"
#include "MWinFonts.h"
#include "MWinTestSupport.h"

using testsupport::LogHas;

namespace {

// Shared setup for the text tests: a window at (100, 50) and a font registered as "Main" with an
// advance of 10 per character. The expected coordinates and scales below follow from these
// numbers, so changing a layout value here changes the rows that depend on it.
class Text : public mwintest::MWinTest {
 protected:
  void SetUp() override {
    MWinTest::SetUp();
    MWinLayoutSettings* l = &mw->GetSettings()->design_layouts[0];
    l->text_margin = 8;
    l->two_line_offset = 8;
    l->text_scale_x = 1;
    l->text_scale_y = 1;
    l->check_box_width = 2.5f;
    l->check_box_gap = 1;
    // The values above are written into design layout 0, and this call passes them on to the
    // layout in use. It has to come after the assignments and before a button is measured or
    // drawn.
    mw->UpdateLayoutSettings();
    mw->GetSettings()->disabled_text_alpha = 0.3f;
    ASSERT_EQ(AddMainFont(), 0);
    window = AddWindow(AddCollection("C"), "W", 100, 50, 300, 200);
  }
  // A push button without background at (110, 70, 200, 40) on the screen,
  // drawing with the fake font.
  MWinButton* Button(const char* id, MWinButtonType kind = MWIN_BUTTON_PUSH) {
    // The position is relative to the window, so (10, 20) lands at (110, 70) on the screen. The
    // area ends at (310, 110) and its centre, where centred text is anchored, is (210, 90).
    MWinButton* b = window->AddButton(id, kind, MWIN_TEXBUT_NONE, "", 10, 20, 200, 40);
    b->SetFont("Main");
    return b;
  }
  MWinWindow* window = nullptr;
};

// One case of the drawing table: setup gets a fresh button, and lines must match the recorded text
// lines exactly and in order. An empty list means that no text may be drawn.
struct DrawRow {
  const char* name;
  std::function<void(MWinButton*)> setup;
  std::vector<std::string> lines;  // the text lines drawn
};

TEST_F(Text, DrawingRules) {
  mwintest::LanguageTexts texts("TWO=Top#Bottom\nONE=Only\nTHREE=a#b#c\n");
  // At 10 units per character these are 200, 190 and 250 wide. The button is 200 wide with margins
  // of 8, which leaves 184 for centred text and 192 when only one margin counts.
  const std::string wide20(20, 'w'), wide19(19, 'w'), wide25(25, 'w');
  const std::string tail = " count 0 prepare 1 scale ";
  const DrawRow rows[] = {
      {"a plain text, centred in the area",
       [](MWinButton* b) { b->SetText("Hi"); },
       {"text Hi at 210,90 align 1" + tail + "1,1 colour 0,0,0,1"}},
      {"outside text goes in as an argument",
       [](MWinButton* b) { b->SetTextPrintf("%s/%d", "100%s%n", 5); },
       {"text 100%s%n/5 at 210,90 align 1" + tail + "1,1 colour 0,0,0,1"}},
      {"button alpha 0 hides the text too",
       [](MWinButton* b) {
         b->SetText("Hi");
         b->SetColour(1, 1, 1, 0);
       },
       {}},
      {"a text colour after the button colour is not tinted",
       [](MWinButton* b) {
         b->SetText("Hi");
         b->SetColour(0.5f, 0.5f, 0.5f, 1);
         // The order of the two colour calls decides the result. Set last, the text colour is
         // drawn as given; in the next row the button colour comes last and halves the red from 1
         // to 0.5.
         b->SetTextColour(1, 0, 0, 1);
       },
       {"text Hi at 210,90 align 1" + tail + "1,1 colour 1,0,0,1"}},
      {"a button colour after the text colour tints it",
       [](MWinButton* b) {
         b->SetText("Hi");
         b->SetTextColour(1, 0, 0, 1);
         b->SetColour(0.5f, 0.5f, 0.5f, 1);
       },
       {"text Hi at 210,90 align 1" + tail + "1,1 colour 0.5,0,0,1"}},
      {"a disabled button's text takes the disabled alpha",
       [](MWinButton* b) {
         b->SetText("Hi");
         b->Disable();
       },
       {"text Hi at 210,90 align 1" + tail + "1,1 colour 0,0,0,0.3"}},
      {"two texts: above and below the centre",
       [](MWinButton* b) { b->SetTexts("Top", "Bottom"); },
       {"text Top at 210,82 align 1" + tail + "1,1 colour 0,0,0,1",
        "text Bottom at 210,98 align 1" + tail + "1,1 colour 0,0,0,1"}},
      {"the offset follows the text scale",
       [](MWinButton* b) {
         b->SetTexts("A", "B");
         // The vertical scale also stretches the distance between the lines: the offset of 8
         // becomes 16, so they move from 82 and 98 to 74 and 106.
         b->SetTextScale(1, 2);
       },
       {"text A at 210,74 align 1" + tail + "1,2 colour 0,0,0,1",
        "text B at 210,106 align 1" + tail + "1,2 colour 0,0,0,1"}},
      {"a second text without a main text draws nothing", [](MWinButton* b) { b->SetTexts("", "Bottom"); }, {}},
      {"a token with two sub-texts",
       [](MWinButton* b) { b->SetTextLanguageToken("TWO"); },
       {"text Top at 210,82 align 1" + tail + "1,1 colour 0,0,0,1",
        "text Bottom at 210,98 align 1" + tail + "1,1 colour 0,0,0,1"}},
      {"a token with one sub-text",
       [](MWinButton* b) { b->SetTextLanguageToken("ONE"); },
       {"text Only at 210,90 align 1" + tail + "1,1 colour 0,0,0,1"}},
      {"a token with three sub-texts draws nothing", [](MWinButton* b) { b->SetTextLanguageToken("THREE"); }, {}},
      {"centred text wider than the area less two margins is squeezed",
       [&](MWinButton* b) { b->SetText(wide19.c_str()); },
       {"text " + wide19 + " at 210,90 align 1" + tail + "0.968421,1 colour 0,0,0,1"}},
      {"left-aligned text needs only one margin",
       [&](MWinButton* b) {
         // The same 190 units that are squeezed to 184 / 190 = 0.968421 when centred fit here,
         // because left alignment leaves 200 - 8 = 192. The anchor is 110 + 8 = 118.
         b->SetText(wide19.c_str());
         b->SetTextAlign(MWIN_TEXT_ALIGN_LEFT);
       },
       {"text " + wide19 + " at 118,90 align 0" + tail + "1,1 colour 0,0,0,1"}},
      {"right-aligned text is anchored a margin from the right",
       [](MWinButton* b) {
         b->SetText("R");
         b->SetTextAlign(MWIN_TEXT_ALIGN_RIGHT);
       },
       {"text R at 302,90 align 2" + tail + "1,1 colour 0,0,0,1"}},
      {"squeezing keeps the text scale's proportion",
       [&](MWinButton* b) {
         // At a horizontal scale of 2 the text is 400 wide, so it is reduced by 184 / 400 = 0.46
         // and drawn at 2 * 0.46 = 0.92. The vertical scale stays at 1.
         b->SetText(wide20.c_str());
         b->SetTextScale(2, 1);
       },
       {"text " + wide20 + " at 210,90 align 1" + tail + "0.92,1 colour 0,0,0,1"}},
      {"without shrinking to fit a wide text keeps its scale",
       [&](MWinButton* b) {
         b->SetText(wide25.c_str());
         b->SetShrinkToFit(0);
       },
       {"text " + wide25 + " at 210,90 align 1" + tail + "1,1 colour 0,0,0,1"}},
      {"the standard font, which this program never adds, draws nothing",
       [](MWinButton* b) {
         b->SetText("Hi");
         b->SetFont(MWIN_FONT_DEFAULT);
       },
       {}},
      {"multiline text is wrapped in the area",
       [](MWinButton* b) { b->SetMultilineText("one two"); },
       {"multiline one two at 210,70,200,40 align 1 prepare 1 scale 1,1 colour 0,0,0,1"}},
  };
  mwintest::DrawRecorder rec;
  rec.Install();
  int n = 0;
  for (const DrawRow& r : rows) {
    MWinButton* b = Button(("R" + std::to_string(n++)).c_str());
    r.setup(b);
    rec.Clear();
    b->Render();
    // The space after "text" keeps the "texture part" and "texbut" lines out of the comparison.
    // Multiline texts are recorded under another word, so they are fetched separately and
    // appended.
    std::vector<std::string> lines = rec.Lines("text ");
    for (const std::string& m : rec.Lines("multiline ")) lines.push_back(m);
    EXPECT_EQ(lines, r.lines) << r.name;
    // The button goes away before the next row, so the rows do not pile up buttons on the same
    // spot of the window.
    window->RemoveButton(b);
  }
  // The invisible button is not drawn at all: no background either.
  std::string file = dir_.File("atlas.tga");
  // The atlas file holds no image data, and AddTexture is still expected to answer 1. Only the
  // recorded draw calls matter here, not pixels.
  testsupport::WriteFile(file, "not read");
  ASSERT_EQ(mw->GetTextures()->AddTexture("A", file.c_str()), 1);
  ASSERT_NE(mw->GetTextures()->AddStandardTextureButton(MWIN_STD_TEX_PUSH_BUTTON, "P", "A", 0, 0, 1, 1, "", 0, 0, 0, 0,
                                                        "", 0, 0, 0, 0, "", 0, 0, 0, 0),
            nullptr);
  MWinButton* shown = Button("Shown");
  shown->SetBackTexButToDefault();
  rec.Clear();
  shown->Render();
  EXPECT_EQ(rec.Lines("texbut 0 0 110,70,200,40").size(), 1u);
  shown->SetColour(1, 1, 1, 0);
  rec.Clear();
  shown->Render();
  // The whole log is checked here, not just the text lines, so a background drawn with alpha 0
  // would fail the test as well.
  EXPECT_TRUE(rec.Log().empty());
}

TEST_F(Text, StoredTextsAndMeasures) {
  mwintest::LanguageTexts texts("TWO=Top#Bottom\n");
  MWinButton* b = Button("B");
  // Formatted text is cut to 510 characters without a log entry, while SetText below keeps all 520
  // and logs the length. The check that nothing was logged must therefore stay ahead of the
  // SetText call.
  b->SetTextPrintf("%s", std::string(600, 'x').c_str());
  EXPECT_EQ(b->GetTextLength(0), 510);
  EXPECT_EQ(std::string(b->GetTextP()), std::string(510, 'x'));
  EXPECT_FALSE(LogHas("String too long"));
  b->SetText(std::string(520, 'y').c_str());
  EXPECT_EQ(b->GetTextLength(0), 520);
  EXPECT_TRUE(LogHas("String too long"));

  struct TokenRow {
    std::string token;
    char accepted;
  };
  // The accepted token comes first on purpose: the rejected ones after it must also switch the
  // token off and bring the number of sub-texts back from 2 to 0. The last row is rejected at 64
  // characters.
  const TokenRow tokens[] = {{"TWO", 1}, {"", 0}, {"UNKNOWN", 0}, {std::string(64, 'T'), 0}};
  for (const TokenRow& r : tokens) {
    EXPECT_EQ(b->SetTextLanguageToken(r.token.c_str()), r.accepted) << r.token;
    EXPECT_EQ(b->IsLanguageTokenOn(), r.accepted) << r.token;
    EXPECT_EQ(b->GetNumSubTexts(), r.accepted ? 2 : 0) << r.token;
  }
  EXPECT_EQ(b->SetTextLanguageToken("TWO"), 1);
  // The index picks the sub-text: "Top" has 3 characters and "Bottom" has 6.
  EXPECT_EQ(b->GetTextLength(0), 3);
  EXPECT_EQ(b->GetTextLength(1), 6);
  b->SetText("Hi");
  EXPECT_EQ(b->IsLanguageTokenOn(), 0) << "a text turns the token off";

  // Widths in the user font at the button's scale.
  EXPECT_FLOAT_EQ(b->GetTextWidth(), 20);
  b->SetTextScale(1.5f, 1);
  EXPECT_FLOAT_EQ(b->GetTextWidth(), 30);
  b->SetTextToMultiline(1);
  EXPECT_FLOAT_EQ(b->GetTextWidth(), 0);
  b->SetTextToMultiline(0);
  b->SetFont(MWIN_FONT_DEFAULT);
  EXPECT_FLOAT_EQ(b->GetTextWidth(), 0);
  b->SetFont("Main");
  b->SetTextScale(1, 1);
  // The 14 characters, spaces included, make one line of 140 by 20 in the 200 wide button. At a
  // width of 100 only "aaaa bbbb" fits on the first line, which gives 90 by 40.
  b->SetMultilineText("aaaa bbbb cccc");
  float w = 0, h = 0;
  ASSERT_EQ(b->CalcMultilineTextBoxSize(&w, &h), 1);
  EXPECT_FLOAT_EQ(w, 140);
  EXPECT_FLOAT_EQ(h, 20);
  b->SetOrigWidth(100);
  ASSERT_EQ(b->CalcMultilineTextBoxSize(&w, &h), 1);
  EXPECT_FLOAT_EQ(w, 90) << "wrapped into two lines";
  EXPECT_FLOAT_EQ(h, 40);

  // Text limits are symmetric: the larger inset on both sides.
  MWinButton* check = Button("Check", MWIN_BUTTON_CHECK_BOX);
  float left = 0, right = 0;
  // The inset comes out as 12, more than the margin of 5 passed in, and it is taken off both ends
  // of the 110 to 310 area, giving 122 and 298.
  check->GetTextXLimits(&left, &right, 5);
  EXPECT_FLOAT_EQ(left, 110 + 12);
  EXPECT_FLOAT_EQ(right, 310 - 12);
  b->GetTextXLimits(&left, &right, -1);
  EXPECT_FLOAT_EQ(left, 110 + 8) << "a negative margin takes the button's";
  // The button is still 100 wide from the wrapping check above, so its right edge is at 210 and
  // the limit at 202.
  EXPECT_FLOAT_EQ(right, 110 + 100 - 8);

  // Picture borders are turned into units when set.
  MWinButton* pic = window->AddButton("Pic", MWIN_BUTTON_PUSH, MWIN_TEXBUT_NONE, "", 0, 0, 200, 50);
  // The border is given in percent of the size at this moment: 10 percent of 200 by 50 is 20 and
  // 5. The later resize to 400 by 100 must not change that; setting the borders after it would
  // give 40 and 10.
  pic->PictureSetBorders(10);
  pic->SetOrigPos(0, 0, 400, 100);
  float bl = 0, bt = 0, br = 0, bb = 0;
  pic->GetPictureBorders(&bl, &bt, &br, &bb);
  EXPECT_FLOAT_EQ(bl, 20);
  EXPECT_FLOAT_EQ(bt, 5);
  EXPECT_FLOAT_EQ(br, 20);
  EXPECT_FLOAT_EQ(bb, 5);
}

TEST_F(Text, PictureDrawsInsideItsBordersInTheButtonColour) {
  MWinButton* b = Button("B");
  EngTexture picture(nullptr, 1);
  // A texture that is not loaded can still be attached; it only causes a warning. That lets the
  // test record the draw call without any image.
  ASSERT_EQ(b->PictureAttachTextureToButton(&picture, 0), 1);
  EXPECT_TRUE(LogHas("Warning: texture is not loaded"));
  // Ten percent of the width of 200 insets 20 on the left and right, and 25 percent of the height
  // of 40 insets 10 above and below. The picture is thus drawn at (130, 80) with a size of 160 by
  // 20.
  b->PictureSetBorders(10, 25);
  b->SetColour(1, 1, 1, 0.5f);
  mwintest::DrawRecorder rec;
  rec.Install();
  b->Render();
  std::vector<std::string> parts = rec.Lines("texture part");
  ASSERT_EQ(parts.size(), 1u);
  EXPECT_EQ(parts[0], "texture part 130,80,160,20 uv whole colour 1,1,1,0.5");
  // Attaching null removes the picture and answers 0. From then on picture settings such as the
  // blend type fail and log that nothing is attached.
  EXPECT_EQ(b->PictureAttachTextureToButton(nullptr, 0), 0);
  EXPECT_EQ(b->PictureExists(), 0);
  EXPECT_EQ(b->PictureSetBlendType(1), 0);
  EXPECT_TRUE(LogHas("No picture attached."));
}

TEST_F(Text, TickerRunsLeftAndStartsAgain) {
  MWinButton* b = Button("Ticker");
  b->SetScrollingText("abc", 2, 0);
  EXPECT_FLOAT_EQ(b->GetScrollingTextPos(), 10);
  EXPECT_EQ(b->HasText(), 0);
  // With this value a tick moves the text by exactly its speed, so a speed of 2 takes the position
  // from 10 to 12. A growing position means that the text moves left.
  eng_main_frames_per_second = 1.0f / 60;
  b->ScrollingTextTick();
  EXPECT_FLOAT_EQ(b->GetScrollingTextPos(), 12);
  mwintest::DrawRecorder rec;
  rec.Install();
  b->Render();
  std::vector<std::string> lines = rec.Lines("text ");
  ASSERT_EQ(lines.size(), 1u);
  // The first 24 characters end with the word "align", so only the text and its anchor are
  // compared, not the alignment, scale or colour.
  EXPECT_EQ(lines[0].substr(0, 24), "text abc at 106,90 align");
  // Past the left limit (110 - 40) it comes in from the right again.
  b->SetScrollingText("abc", 50, 0);
  b->ScrollingTextTick();
  EXPECT_FLOAT_EQ(b->GetScrollingTextPos(), 60);
  b->ScrollingTextTick();
  EXPECT_FLOAT_EQ(b->GetScrollingTextPos(), -225);
  // A last argument of 1 keeps the current position, where 0 restarts at 10 as in the calls above.
  b->SetScrollingText("abc", 1, 1);
  EXPECT_FLOAT_EQ(b->GetScrollingTextPos(), -225);
}

TEST_F(Text, WindowTitlesDrawInTheTitleFont) {
  MWinWindow* w = AddWindow(AddCollection("T"), "Titled", 100, 50, 300, 200, 1);
  w->SetTitleText("Hello");
  ASSERT_EQ(w->SetTitleFontFromFontID("Main", 1), 1);
  w->SetTitleTextColour(1, 0, 0, 1);
  mwintest::DrawRecorder rec;
  rec.Install();
  w->Render();
  std::vector<std::string> lines = rec.Lines("text ");
  const MWinLayoutSettings* ls = mw->GetLayoutSettings();
  char expected[160];
  // The title bar lies above the window's own area, so the vertical centre of the title is half a
  // bar height above the window's y of 50.
  snprintf(expected, sizeof(expected), "text Hello at %g,%g align 0 count 0 prepare 1 scale 1,1 colour 1,0,0,1",
           100 + ls->title_text_margin, 50 - ls->title_bar_height * 0.5f);
  EXPECT_EQ(lines, std::vector<std::string>{expected});
  // A title font of none draws no title.
  w->SetTitleFontFromFontID(MWIN_FONT_NONE, 1);
  rec.Clear();
  w->Render();
  EXPECT_TRUE(rec.Lines("text ").empty());
}

}  // namespace
