// The game's look on toolkit roots of the tests' own: the settings it
// writes, the atlas with the 42 texture buttons (failures logged and the
// rest still defined), the 18 font styles.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "MWin.h"
#include "MWinFonts.h"
#include "MWinTestSupport.h"
#include "MWinTextures.h"
#include "QuobeMWin.h"
#include "TestLog.h"

namespace {

using testsupport::LogCount;
using testsupport::LogHas;
using testsupport::LogText;

// The look's texture buttons, the game's own first, with their slots.
struct Expected {
  const char* id;
  // The slot is the index handed to GetStandardTexButID; -1 marks a button that is reached by its
  // ID alone, and the loops below skip the slot check for it.
  int slot;
};
// Ten rows carry -1 and 32 carry a slot. The slots run from 0 to 32 with 4 left out, which makes
// the 42 rows. The test counts the rows against the look's two constants, so a button added to
// those counts needs a row here as well.
const Expected kTexButs[] = {
    {"ArrowL", -1},          {"ArrowR", -1},           {"Back1", -1},
    {"Back2", -1},           {"Black", -1},            {"Box", -1},
    {"Main", -1},            {"Panel", -1},            {"Start", -1},
    {"TitleBack", -1},       {"StdWinBack", 0},        {"StdWinTitle", 1},
    {"StdButtonHide", 2},    {"StdButtonBack", 3},     {"StdLeftArrow", 5},
    {"StdRightArrow", 6},    {"StdUpArrow", 7},        {"StdDownArrow", 8},
    {"StdScrollButton", 9},  {"StdScrollBack", 10},    {"StdVScrollButton", 11},
    {"StdVScrollBack", 12},  {"StdListOpenMain", 13},  {"StdListOpenTop", 14},
    {"StdListOpenBot", 15},  {"StdListOpenSel", 16},   {"StdCheckButton", 17},
    {"StdUnCheckButton", 18}, {"StdTabPanelHeading", 19}, {"StdTabPanelVertDiv", 20},
    {"StdTabPanelRowBack1", 21}, {"StdTabPanelRowBack2", 22}, {"StdTabPanelRowSel", 23},
    {"StdTabPanelRowEmpty", 24}, {"StdBackHeading", 25}, {"StdBackMain", 26},
    {"StdPushButton", 27},   {"StdTextEdit", 28},      {"StdChoice", 29},
    {"StdPanel", 30},        {"StdBlack", 31},         {"StdWhite", 32},
};

// Each test works on an MWin of its own, so nothing it defines reaches another test. The current
// folder, however, belongs to the whole process: tests change it to choose whether the atlas can
// be found, and the fixture puts it back.
class QuobeLook : public testsupport::OwnLogTest {
 protected:
  void SetUp() override {
    OwnLogTest::SetUp();
    // Saved before a test can change folders, because TearDown has no other way to know where to
    // return.
    ASSERT_NE(getcwd(cwd_, sizeof(cwd_)), nullptr);
    mw_ = new MWin(nullptr);
  }
  void TearDown() override {
    delete mw_;
    // InEmptyFolder leaves the process standing inside dir_, which comes from the base class.
    // Going back first lets the base's TearDown run from the original folder, and the next test
    // starts there too.
    EXPECT_EQ(chdir(cwd_), 0);
    OwnLogTest::TearDown();
  }
  // The look's files are looked for in the current folder, as at the
  // game's start in its resources folder.
  void InResources() { ASSERT_EQ(chdir(QUOBE_RESOURCES_DIR), 0); }
  void InEmptyFolder() { ASSERT_EQ(chdir(dir_.Path().c_str()), 0); }
  // Asked of mw_ at each call and not kept, since a test may delete mw_ and make another; a stored
  // pointer would then belong to the deleted toolkit.
  MWinTextures* Tex() { return mw_->GetTextures(); }

  MWin* mw_ = nullptr;
  char cwd_[4096] = {};
};

TEST_F(QuobeLook, DefinesTheAtlasAndAllTextureButtons) {
  InResources();
  ASSERT_EQ(QuobeMWinSetupTexturesAndTexButs(mw_), 1) << LogText();
  EXPECT_EQ(LogCount("Could not"), 0) << LogText();
  _MWinTextureEntry* atlas = Tex()->GetTextureFromID("Buttons");
  ASSERT_NE(atlas, nullptr);
  EXPECT_STREQ(atlas->file, "QuobeButtons.tga");
  EXPECT_EQ(atlas->with_alpha, 1);
  EXPECT_EQ(atlas->alpha_kind, 2);

  int defined = 0;
  for (const Expected& e : kTexButs) {
    SCOPED_TRACE(e.id);
    MWinTextureButton* tb = Tex()->GetTexButFromID(e.id);
    ASSERT_NE(tb, nullptr);
    defined++;
    // State 0 is the normal state. The atlas was found above, so this cannot pass merely because
    // the texture is missing on both sides.
    EXPECT_EQ(tb->states[0].texture, Tex()->GetTextureNumFromID("Buttons"));
    if (e.slot >= 0) {
      // Both lookups return pointers, so equality shows that the slot and the ID lead to the same
      // button and not to two alike.
      EXPECT_EQ(Tex()->GetStandardTexButID(e.slot), tb);
    }
  }
  EXPECT_EQ(defined, QUOBE_MWIN_NUM_OWN_TEXBUTS + QUOBE_MWIN_NUM_STD_TEXBUTS);
  // Slots 4 and 33 stay as the toolkit has them: unbound.
  EXPECT_EQ(Tex()->GetStandardTexButNum(MWIN_STD_TEX_BUTTON_BACK_2), -1);
  EXPECT_EQ(Tex()->GetStandardTexButNum(MWIN_STD_TEX_PROGRESS), -1);

  // Unset states draw with the normal one; "same" repeats it.
  MWinTextureButton* back1 = Tex()->GetTexButFromID("Back1");
  EXPECT_EQ(back1->states[1].texture, -1);
  EXPECT_EQ(back1->states[2].texture, -1);
  // The coordinates are floats without an exact binary form, hence EXPECT_FLOAT_EQ, which accepts
  // a difference of a few units in the last place.
  EXPECT_FLOAT_EQ(back1->states[3].rect.left, 0.002f);
  EXPECT_EQ(Tex()->GetTexButFromID("TitleBack")->states[3].texture, -1);
  MWinTextureButton* box = Tex()->GetTexButFromID("Box");
  EXPECT_FLOAT_EQ(box->states[3].rect.left, 0.003f);
  EXPECT_FLOAT_EQ(box->states[3].rect.bottom, 0.434f);
  MWinTextureButton* scroll = Tex()->GetTexButFromID("StdScrollButton");
  EXPECT_FLOAT_EQ(scroll->states[1].rect.right, 1.0f);
  EXPECT_FLOAT_EQ(scroll->states[2].rect.top, 0.0f);
  // Styles, extras and multipliers.
  MWinTextureButton* main = Tex()->GetTexButFromID("Main");
  EXPECT_EQ(main->h_style, 2);
  EXPECT_FLOAT_EQ(main->h_cap_fraction, 0.12f);
  EXPECT_FLOAT_EQ(main->h_cap_size, 9.0f);
  EXPECT_EQ(main->v_style, 1);
  EXPECT_FLOAT_EQ(main->v_cap_size, 4.0f);
  MWinTextureButton* back_main = Tex()->GetTexButFromID("StdBackMain");
  EXPECT_FLOAT_EQ(back_main->extra_side, 4.011f);
  MWinTextureButton* vback = Tex()->GetTexButFromID("StdVScrollBack");
  EXPECT_FLOAT_EQ(vback->extra_side, 2.5f);
  EXPECT_FLOAT_EQ(vback->extra_top, 1.0f);
  EXPECT_FLOAT_EQ(vback->extra_bottom, 1.0f);
  MWinTextureButton* hide = Tex()->GetTexButFromID("StdButtonHide");
  EXPECT_EQ(hide->states[1].multiplier_on, 0) << "a state without a multiplier keeps the default";
  // Asserted first, since the multiplier's values mean something only in a state that has it
  // switched on.
  ASSERT_EQ(hide->states[2].multiplier_on, 1);
  EXPECT_FLOAT_EQ(hide->states[2].multiplier.g, 0.962f);
  MWinTextureButton* arrow = Tex()->GetTexButFromID("ArrowR");
  ASSERT_EQ(arrow->states[3].multiplier_on, 1);
  EXPECT_FLOAT_EQ(arrow->states[3].multiplier.a, 0.504f);
  MWinTextureButton* sel = Tex()->GetTexButFromID("StdTabPanelRowSel");
  EXPECT_FLOAT_EQ(sel->states[0].multiplier.r, 0.221f);
  EXPECT_FLOAT_EQ(sel->states[0].multiplier.g, 0.61f);
}

TEST_F(QuobeLook, WithoutTheAtlasEveryButtonIsStillDefined) {
  InEmptyFolder();
  // The 0 reports that something failed, not that the work stopped: the loop below finds all 42
  // buttons in spite of it.
  EXPECT_EQ(QuobeMWinSetupTexturesAndTexButs(mw_), 0);
  EXPECT_TRUE(LogHas("Could not load texture <QuobeButtons.tga>")) << LogText();
  for (const Expected& e : kTexButs) {
    EXPECT_NE(Tex()->GetTexButFromID(e.id), nullptr) << e.id;
    if (e.slot >= 0) {
      EXPECT_NE(Tex()->GetStandardTexButID(e.slot), nullptr) << e.id;
    }
  }
  // Nothing is drawn from a texture that was never registered.
  EXPECT_EQ(Tex()->GetTexButFromID("Main")->states[0].texture, -1);
}

// A failure is provoked by taking an ID before the look is set up, so the look's own definition of
// that ID is refused. The cases cover one of the game's own buttons, a standard one, and a
// standard one that also has colours to set.
TEST_F(QuobeLook, AFailedDefinitionIsLoggedAndTheRestMade) {
  struct Case {
    const char* taken;  // a texture button of this ID exists beforehand
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {"Back1", {"Could not load texbut <Back1>"}},
      {"StdWinBack", {"Could not load standard texbut <StdWinBack>"}},
      // The slot stays unbound, so its colours cannot be set either; those
      // failures name the slot.
      {"StdButtonHide",
       {"Could not load standard texbut <StdButtonHide>",
        "Could not set standard texbut colour <MWIN_STD_TEX_BUTTON_HIDE>"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.taken);
    // The counts below cover the whole log, so messages left by the previous case would be added
    // to this one's.
    ResetLog();
    delete mw_;
    // The previous toolkit already holds the look's buttons, and a second set-up on it would fail
    // for far more than the one ID. TearDown deletes the last one made here.
    mw_ = new MWin(nullptr);
    InResources();
    ASSERT_NE(Tex()->AddTextureButton(c.taken, ""), nullptr);
    EXPECT_EQ(QuobeMWinSetupTexturesAndTexButs(mw_), 0);
    int expected_failures = 0;
    for (const std::string& m : c.messages) {
      // A message may be logged more than once, for instance for several states of one button, so
      // the real counts are added up. With one load failure and two colour failures both sides
      // would be 3; a failure not named in the case raises only the total and is caught.
      expected_failures += LogCount(m);
      EXPECT_TRUE(LogHas(m)) << LogText();
    }
    // No other failure, and everything after it was made.
    EXPECT_EQ(LogCount("Could not"), expected_failures) << LogText();
    EXPECT_NE(Tex()->GetStandardTexButID(MWIN_STD_TEX_WHITE), nullptr);
    EXPECT_NE(Tex()->GetTexButFromID("TitleBack"), nullptr);
    // The draw settings still reached the button of that ID.
    EXPECT_EQ(Tex()->GetTexButFromID(c.taken)->h_style, 2);
  }
  EXPECT_EQ(QuobeMWinSetupTexturesAndTexButs(nullptr), 0);
  EXPECT_TRUE(LogHas("No mwinp"));
}

TEST_F(QuobeLook, FontStyles) {
  mwintest::FakeFont font;
  // The returned 0 is the new font's number, and the styles below are added to and looked up in
  // that font.
  ASSERT_EQ(mw_->GetFonts()->AddUserFontPointer("Main", font.Get()), 0);
  ASSERT_EQ(QuobeMWinAddFirstUserFontsStylesToFont(mw_, 0), 1) << LogText();
  const char* names[] = {"Buttons", "Title",  "Small",  "Small2", "Heading1", "Heading2",
                         "Thin",    "Text1",  "Low",    "Small3", "SmallWhite", "WhiteMed",
                         "GetFile", "Heading", "Thin2", "Yellow", "Heading 2 Yellow", "ButtonsXL"};
  // Styles are found by their exact name, spaces included: "Heading2" and "Heading 2 Yellow" are
  // separate entries.
  for (const char* n : names) EXPECT_NE(mw_->GetFonts()->GetFontsFontStyle(0, n), nullptr) << n;
  const MWinFontStyle* yellow = mw_->GetFonts()->GetFontsFontStyle(0, "Heading 2 Yellow");
  ASSERT_NE(yellow, nullptr);
  EXPECT_FLOAT_EQ(yellow->scale_x, 1.3f);
  EXPECT_FLOAT_EQ(yellow->scale_y, 1.42f);
  EXPECT_FLOAT_EQ(yellow->g, 0.93f);
  EXPECT_FLOAT_EQ(yellow->a, 0.75f);

  // A negative number is refused before anything is added; a font that
  // does not exist fails every style.
  ResetLog();
  EXPECT_EQ(QuobeMWinAddFirstUserFontsStylesToFont(mw_, -1), 0);
  EXPECT_TRUE(LogHas("Bad font num -1:")) << LogText();
  // Only font 0 was added, so 3 is not negative but still names no font.
  EXPECT_EQ(QuobeMWinAddFirstUserFontsStylesToFont(mw_, 3), 0);
  EXPECT_EQ(QuobeMWinAddFirstUserFontsStylesToFont(nullptr, 0), 0);
  EXPECT_TRUE(LogHas("No mwinp"));
}

TEST_F(QuobeLook, Settings) {
  // A copy by value, taken before the call, because the settings are changed in place and a
  // pointer would show the new values on both sides of the comparison below.
  MWinLayoutSettings handheld_before = mw_->GetSettings()->design_layouts[1];
  ASSERT_EQ(QuobeMWinSetMWinSettings(mw_), 1);
  const _MWinSettings* s = mw_->GetSettings();
  EXPECT_EQ(s->shrink_texts_to_fit, 1);
  EXPECT_EQ(s->choice_box_style, 0);
  const MWinLayoutSettings& d = s->design_layouts[0];
  EXPECT_FLOAT_EQ(d.std_button_width, 60);
  EXPECT_FLOAT_EQ(d.text_margin, 4.5f);
  EXPECT_FLOAT_EQ(d.two_line_offset, 7.1f);
  EXPECT_FLOAT_EQ(d.vert_scrollbar_width, 12.3f);
  EXPECT_FLOAT_EQ(d.list_arrow_height, 15.6f);
  EXPECT_FLOAT_EQ(d.check_box_gap, 3);
  // The working record follows at once.
  EXPECT_FLOAT_EQ(mw_->GetLayoutSettings(0)->horz_thumb_length, 27.1f);
  // The handheld records are not this program's.
  EXPECT_EQ(memcmp(&s->design_layouts[1], &handheld_before, sizeof(handheld_before)), 0);
  EXPECT_EQ(QuobeMWinSetMWinSettings(nullptr), 0);
}

}  // namespace
