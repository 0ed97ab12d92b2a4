// The layout family and the screen map: each screen builds exactly its
// table, whatever the toolkit's layout; no screen keeps pointers to the
// controls of a removed collection; starting the menus closes a popup
// without its callback; registration failures; later screens not there
// yet.
#include <cstring>
#include <string>
#include <vector>

#include "GameSeams.h"
#include "MWin.h"
#include "MWinButton.h"
#include "MWinCollection.h"
#include "MWinDesktop.h"
#include "MWinTextures.h"
#include "MWinTabPanel.h"
#include "MWinWindow.h"
#include "MainCC.h"
#include "Main.h"
#include "MenusFixture.h"
#include "QuobeLayout.h"
#include "QuobeScreens.h"
#include "UserScreens.h"
#include "UsersCC.h"
#include "SelectCollectionController.h"

namespace {

using testsupport::LogHas;
using testsupport::LogText;

// One row of a screen's table as the screen must build it.
struct Row {
  // Rows are matched to the window's buttons by position, so the ID also checks the order in which
  // the screen creates them.
  const char* id;
  int kind;
  const char* texbut;
  // An empty text stands for a button with no text at all as well as for one whose text is empty.
  const char* text;
  // In units of the 640 by 480 window. For example, the title menu's wide buttons start at 209.52
  // and are 220.95 wide, which puts their middle at about 320, half the window.
  float x, y, w, h;
  ColourRGBA text_colour;
  float sx, sy;
  int align;
  // When false, the colour that follows is not read, and the button must have no colour of its
  // own.
  bool has_colour;
  ColourRGBA colour;
};

// Eleven rows, the number EveryLayoutBuildsTheNormalOne also expects; a control added to the title
// menu changes both. The player's text is the one from the table, which the start replaces, so the
// test names that row as changed.
const Row kSelect[] = {
    {"SelectText", 1, MWIN_TEXBUT_NONE, "SELECT GAME TYPE", 169, 160, 303, 28, {1, 1, 1, 0.7f}, 1, 1, 1, true,
     {1, 1, 1, 0.743f}},
    {"Player", 1, "Main", "PLAYER: UNSET", 209.52f, 90, 220.95f, 33, {1, 1, 1, 0.7f}, 1, 1, 1, false, {}},
    {"Arcade", 1, "Main", "ARCADE", 209.52f, 195, 220.95f, 51, {1, 1, 1, 0.8f}, 1.6f, 1.74f, 1, false, {}},
    {"Strategic", 1, "Main", "STRATEGIC", 209.52f, 250, 220.95f, 51, {1, 1, 1, 0.8f}, 1.6f, 1.74f, 1, false, {}},
    {"Puzzle", 1, "Main", "PUZZLE", 209.52f, 305, 220.95f, 51, {1, 1, 1, 0.8f}, 1.6f, 1.74f, 1, false, {}},
    {"MyPuzzles", 1, "Main", "MY PUZZLES", 209.52f, 360, 220.95f, 51, {1, 1, 1, 0.8f}, 1.6f, 1.74f, 1, false, {}},
    {"Credits", 1, "Main", "EXTRA", 5, 330, 110, 45, {1, 1, 1, 0.75f}, 1.3f, 1.42f, 1, false, {}},
    {"OtherGames", 1, "Main", "GAMES", 5, 380, 110, 45, {1, 1, 1, 0.75f}, 1.3f, 1.42f, 1, false, {}},
    {"Help", 1, "Main", "HELP", 525, 380, 110, 45, {1, 1, 1, 0.75f}, 1.3f, 1.42f, 1, false, {}},
    {"Options", 1, "Main", "OPTIONS", 525, 430, 110, 45, {1, 1, 1, 0.75f}, 1.3f, 1.42f, 1, false, {}},
    {"Exit", 1, "Main", "EXIT", 5, 430, 110, 45, {1, 1, 1, 0.75f}, 1.3f, 1.42f, 1, false, {}},
};

const ColourRGBA kWhite75 = {1, 1, 1, 0.75f};
const ColourRGBA kYellow = {0.99f, 0.93f, 0.21f, 0.75f};
const ColourRGBA kGrey = {0.752f, 0.752f, 0.752f, 1};
const char* const kNone = MWIN_TEXBUT_NONE;

// These are the values as built, before the start has run. The difficulty, puzzle and level rows
// still have y from 5 to 70, outside the GameBox that covers 100 to 225, and their texts are the
// table's own.
const Row kMain[] = {
    {"GameBox", 1, "Back2", "", 5, 100, 630, 125, {0.5f, 1, 0.5f, 1}, 1, 1, 1, false, {}},
    {"GameType", 1, kNone, "STRATEGIC", 117.5f, 110, 405, 29.8f, {1, 1, 1, 0.8f}, 1.6f, 1.74f, 1, false, {}},
    {"DifficultyText", 1, kNone, "DIFFICULTY", 100, 45, 100, 20, kWhite75, 1.3f, 1.42f, 2, true, kGrey},
    {"Difficulty", 9, kNone, "VERY EASY", 215, 47, 210, 20, kYellow, 1.3f, 1.42f, 1, false, {}},
    {"MyPuzzleText", 1, kNone, "PUZZLE", 100, 5, 100, 20, kWhite75, 1.3f, 1.42f, 2, true, kGrey},
    {"MyPuzzle", 9, kNone, "-", 215, 5, 210, 20, kYellow, 1.3f, 1.42f, 1, false, {}},
    {"StartingLevelText", 1, kNone, "START AT", 100, 70, 100, 20, kWhite75, 1.3f, 1.42f, 2, true, kGrey},
    {"StartingLevel", 9, kNone, "Mui", 215, 70, 210, 20, kYellow, 1.3f, 1.42f, 1, false, {}},
    {"StartGame", 1, "Start", "START", 520, 125, 100, 78.6f, {1, 1, 1, 0.8f}, 1.6f, 1.74f, 1, false, {}},
    {"PuzzleNew", 1, "Main", "CREATE", 170, 185, 95, 25, {1, 1, 1, 0.7f}, 1, 1, 1, false, {}},
    {"PuzzleEdit", 1, "Main", "EDIT", 272.5f, 185, 95, 25, {1, 1, 1, 0.7f}, 1, 1, 1, false, {}},
    {"PuzzleDelete", 1, "Main", "DELETE", 375, 185, 95, 25, {1, 1, 1, 0.7f}, 1, 1, 1, false, {}},
    {"ScoresBox", 1, "Back2", "", 5, 225, 630, 205, {1, 1, 1, 1}, 1, 1, 1, false, {}},
    {"Scores", MWIN_BUTTON_TAB_PANEL, kNone, "", 15, 240, 520, 175, {1, 1, 1, 0.7f}, 1, 1, 1, false, {}},
    {"OnlineScores", 1, "Panel", "ONLINE", 540, 240, 85, 22, {1, 1, 1, 0.7f}, 1, 1, 1, false, {}},
    {"SubmitScore", 1, "Panel", "SUBMIT", 540, 390, 85, 22, {1, 1, 1, 0.7f}, 1, 1, 1, false, {}},
    {"UpdateScores", 1, "Panel", "UPDATE", 540, 365, 85, 22, {1, 1, 1, 0.7f}, 1, 1, 1, false, {}},
    {"ScoresRange", 1, "Panel", "RANGE", 540, 265, 85, 22, {1, 1, 1, 0.7f}, 1, 1, 1, false, {}},
    {"Options", 1, "Main", "OPTIONS", 510, 430, 130, 45, kWhite75, 1.3f, 1.42f, 1, false, {}},
    {"Back", 1, "Main", "MAIN MENU", 0, 430, 130, 45, kWhite75, 1.3f, 1.42f, 1, false, {}},
};


// The checks do not stop at the first mismatch, so a wrong colour is reported with every channel
// that differs, labelled by `what`.
void ExpectColour(const ColourRGBA& got, const ColourRGBA& want, const char* what) {
  EXPECT_FLOAT_EQ(got.r, want.r) << what;
  EXPECT_FLOAT_EQ(got.g, want.g) << what;
  EXPECT_FLOAT_EQ(got.b, want.b) << what;
  EXPECT_FLOAT_EQ(got.a, want.a) << what;
}

// The screen's one window holds exactly the rows, in order, as given; the
// texts are those a test checks before the screen's start changed them
// (`changed` lists IDs whose text the start replaces).
void ExpectBuilt(const char* collection_id, const Row* rows, int count, const std::vector<std::string>& changed) {
  // A failed ASSERT in this function leaves only the function; the calling test goes on with its
  // next line.
  MWinCollection* c = mwin.GetDesktop()->GetCollectionFromID(collection_id, 0);
  ASSERT_NE(c, nullptr) << collection_id;
  ASSERT_EQ(c->GetNumWindows(), 1);
  MWinWindow* w = c->GetWindowFromID("MainWin", 0);
  ASSERT_NE(w, nullptr);
  const MWinArea* area = w->GetOrigArea();
  EXPECT_EQ(area->x, 0);
  EXPECT_EQ(area->y, 0);
  EXPECT_EQ(area->width, 640);
  EXPECT_EQ(area->height, 480);
  EXPECT_EQ(w->HasTitleBar(), 0);
  EXPECT_STREQ(w->GetCreateInfo()->back_texbut, MWIN_TEXBUT_NONE);
  EXPECT_EQ(w->IsExtraSizeOn(), 0);
  EXPECT_NE(w->GetController(0), nullptr);
  // Checked before the loop: a surplus control at the end would otherwise go unnoticed, and with
  // too few the loop would ask for buttons that are not there.
  ASSERT_EQ(w->GetNumButtons(), count);
  for (int i = 0; i < count; i++) {
    const Row& r = rows[i];
    MWinButton* b = w->GetNthButton(i);
    SCOPED_TRACE(r.id);
    ASSERT_NE(b, nullptr);
    EXPECT_STREQ(b->GetID(), r.id);
    EXPECT_EQ(b->GetKind(), r.kind);
    EXPECT_STREQ(b->GetBackTexButID(), r.texbut);
    bool text_changed = false;
    // The ID is a std::string, so this compares the characters and not the addresses.
    for (const std::string& id : changed) text_changed |= id == r.id;
    if (!text_changed) {
      // EXPECT_STREQ takes a null pointer and "" as different, so a missing text is turned into ""
      // first.
      EXPECT_STREQ(b->GetTextP() ? b->GetTextP() : "", r.text);
    }
    const MWinArea* a = b->GetOrigArea();
    EXPECT_FLOAT_EQ(a->x, r.x);
    EXPECT_FLOAT_EQ(a->y, r.y);
    EXPECT_FLOAT_EQ(a->width, r.w);
    EXPECT_FLOAT_EQ(a->height, r.h);
    EXPECT_EQ(b->GetFontNum(), 0) << "font Main";
    ExpectColour(*b->GetTextColour(), r.text_colour, "text colour");
    float sx = 0, sy = 0;
    b->GetTextScale(&sx, &sy);
    EXPECT_FLOAT_EQ(sx, r.sx);
    EXPECT_FLOAT_EQ(sy, r.sy);
    EXPECT_EQ(b->GetTextAlign(), r.align);
    if (r.has_colour) {
      ASSERT_NE(b->GetColour(), nullptr);
      ExpectColour(*b->GetColour(), r.colour, "colour");
    } else {
      EXPECT_EQ(b->GetColourState(), 0) << "no button colour";
    }
  }
}

TEST_F(MenusTest, SetUpScreenBuildsItsTable) {
  // Built, not started: the start replaces texts and row positions.
  ASSERT_EQ(mwin.Startup(), 1);
  // The controller is called directly and not through the screen map, so the rows can be compared
  // with no text excepted.
  ASSERT_EQ(screens.GetMainCC()->CreateCollection(&mwin), 1);
  ExpectBuilt("Main", kMain, sizeof(kMain) / sizeof(kMain[0]), {});
  EXPECT_EQ(mwinMainMainWinBackButton, Btn("Back"));
  // Without this, a null panel pointer and a button that was not found would compare as equal
  // below.
  ASSERT_NE(mwinMainMainWinScoresTabPanel, nullptr);
  EXPECT_EQ(static_cast<MWinButton*>(mwinMainMainWinScoresTabPanel), Btn("Scores"));
  // The texture button's ID is just a string and would match the table even if no such button were
  // defined; the number shows that it was resolved.
  EXPECT_GE(Btn("StartGame")->GetBackTexButNum(), 0) << "the look's texture button";
}

TEST_F(MenusTest, TitleMenuBuildsItsTable) {
  StartOn(SELECT_SCREEN_ID);
  ASSERT_EQ(Screen(), SELECT_SCREEN_ID);
  ExpectBuilt("Select", kSelect, sizeof(kSelect) / sizeof(kSelect[0]), {"Player"});
  EXPECT_EQ(mwin.GetDesktop()->GetNumCollections(), 1);
  EXPECT_EQ(mwinSelectCollection, mwin.GetDesktop()->GetCollectionFromID("Select", 0));
  EXPECT_EQ(mwinSelectMainWinExitButton, Btn("Exit"));
  EXPECT_STREQ(Btn("Arcade")->GetBackTexButID(), "Main");
  EXPECT_GE(Btn("Arcade")->GetBackTexButNum(), 0) << "the look's texture button";
}

TEST_F(MenusTest, EveryLayoutBuildsTheNormalOne) {
  for (int layout = 1; layout <= 4; layout++) {
    SCOPED_TRACE(layout);
    // Set before the start, because the collection is built during the start and that is when a
    // layout could influence it.
    mwin.SetScreenLayout(static_cast<EngLayout>(layout));
    StartOn(SELECT_SCREEN_ID);
    ASSERT_NE(mwinSelectCollection, nullptr);
    EXPECT_EQ(mwinSelectCollection->GetScreenLayout(), 0);
    ASSERT_NE(mwinSelectMainWinWindow, nullptr);
    EXPECT_EQ(mwinSelectMainWinWindow->GetNumButtons(), 11);
    EndMenus();
  }
  // mwin is shared by the tests, so the layout of the last pass must not stay behind.
  mwin.SetScreenLayout(ENG_LAYOUT_DESKTOP);
}

// A screen of the test's own that notes, when its collection is built,
// whether every game screen's pointers were null.
class ProbeScreen : public MWinCollectionController {
 public:
  // The pointers are examined at the moment the next screen is built. A look after the change
  // would not show whether they were already null by then.
  char CreateCollection(MWin* mw) override {
    builds++;
    all_null_at_build = QuobeLayoutAllVarsNull(&select_layout) && QuobeLayoutAllVarsNull(&main_layout);
    // An empty collection is enough: the probe needs to be built and counted, not to show
    // anything.
    return mw->GetDesktop()->AddCollection("Probe") ? 1 : 0;
  }
  void RemoveVars() override {}
  void StartingCB(void*) override { starts++; }
  void TickCB() override {}
  void RenderCB(MWinRenderStage) override {}
  char ButtonsCallback(MWinButton*, MWinButtonCallbackInfo*) override { return 0; }
  int builds = 0;
  int starts = 0;
  bool all_null_at_build = false;
};

// The probe outlives every test (the registry may still name it when a
// test ends); each test takes it afresh.
ProbeScreen& Probe() {
  static ProbeScreen probe;
  // Assigning a new value clears the counts but keeps the address, so a registry entry that still
  // names the probe stays valid.
  probe = ProbeScreen();
  return probe;
}

TEST_F(MenusTest, NoScreenKeepsPointersIntoARemovedCollection) {
  ProbeScreen& probe = Probe();
  ASSERT_EQ(screens.AddScreen('PROB', &probe), 1);
  StartOn(SELECT_SCREEN_ID);
  // Shows that the title menu did fill its pointers, so finding them null later means they were
  // reset.
  ASSERT_NE(mwinSelectMainWinArcadeButton, nullptr);
  screens.GotoScreen('PROB', nullptr);
  // The build count proves that the flag read next was written by this build and is not left from
  // an earlier one; the later steps expect 2 and 3 for the same reason.
  ASSERT_EQ(probe.builds, 1);
  EXPECT_TRUE(probe.all_null_at_build);
  EXPECT_EQ(mwin.GetDesktop()->GetCollectionFromID("Select", 0), nullptr);

  // A reload resets them too: a value left in a pointer of the title menu
  // is gone when the probe is built again.
  static int stale;
  // The value only has to be non-null and is not followed as a button. The title menu is not the
  // current screen here, so its pointers must be reset although it is the probe that is reloaded.
  mwinSelectMainWinArcadeButton = reinterpret_cast<MWinButton*>(&stale);
  screens.ReloadCurrentScreen();
  ASSERT_EQ(probe.builds, 2);
  EXPECT_TRUE(probe.all_null_at_build);
  EXPECT_EQ(mwinSelectMainWinArcadeButton, nullptr);

  // From the set-up screen as well.
  screens.GotoScreen(MAIN_SCREEN_ID, nullptr);
  ASSERT_NE(mwinMainMainWinScoresTabPanel, nullptr);
  screens.GotoScreen('PROB', nullptr);
  ASSERT_EQ(probe.builds, 3);
  EXPECT_TRUE(probe.all_null_at_build);

  // And the menus' end leaves none behind.
  screens.GotoScreen(SELECT_SCREEN_ID, nullptr);
  ASSERT_NE(mwinSelectMainWinWindow, nullptr);
  // There is no next build to set the probe's flag here, so the two layouts are asked directly.
  EndMenus();
  EXPECT_TRUE(QuobeLayoutAllVarsNull(&select_layout));
  EXPECT_TRUE(QuobeLayoutAllVarsNull(&main_layout));
}

// A plain function serves as the popup's callback, so its result goes into a global, which the
// test clears before showing the popup.
bool popup_answered = false;
void NotePopupAnswer(MWin*, char, void*) { popup_answered = true; }

TEST_F(MenusTest, StartingTheMenusClosesAPopupWithoutItsAnswer) {
  ASSERT_EQ(mwin.Startup(), 1);
  popup_answered = false;
  ASSERT_EQ(mwin.PopupMessage("T", "Shown before the menus", NotePopupAnswer, nullptr), 1);
  ASSERT_TRUE(PopupShown());
  StartOn(SELECT_SCREEN_ID);
  EXPECT_FALSE(PopupShown());
  // Closing the popup must not count as an answer: the callback would have set this.
  EXPECT_FALSE(popup_answered);
  EXPECT_NE(mwinSelectMainWinArcadeButton, nullptr);
  EXPECT_EQ(mwin.GetDesktop()->GetCollectionFromID(MWIN_POPUP_COLLECTION_ID, 0), nullptr);
}

TEST_F(MenusTest, ARefusedRegistrationFailsTheSetUpAndKeepsTheOthers) {
  ProbeScreen& probe = Probe();
  // The fixture's screens are already registered; with them gone the probe can take the title
  // menu's ID before the set-up asks for it.
  screens.GetRegistry()->RemoveAll();
  ASSERT_EQ(screens.AddScreen(SELECT_SCREEN_ID, &probe), 1);
  EXPECT_EQ(screens.SetupProgramScreens(), 0);
  EXPECT_TRUE(LogHas("Screen [SLCT] already exists.")) << LogText();
  int index = -1;
  _EngScreen* slct = screens.GetRegistry()->GetScreenFromID(SELECT_SCREEN_ID, &index);
  ASSERT_NE(slct, nullptr);
  // The first registration wins: the refused one does not replace the controller.
  EXPECT_EQ(slct->controller, &probe);
  // The start screen is named all the same.
  EXPECT_EQ(screens.GetCurrentScreen(), USERS_SCREEN_ID);
}

TEST_F(MenusTest, TheSetUpRegistersTheScreensAndNamesTheStartScreen) {
  // The test calls no set-up itself; it reads the state in which the fixture left the screens.
  EXPECT_EQ(screens.GetCurrentScreen(), USERS_SCREEN_ID);
  EXPECT_EQ(screens.HasFades(), 0);
  EXPECT_EQ(GameGetScreens(), &screens);
  EXPECT_EQ(mwin.GetScreens(), &screens);
  // The menus open there, with the toolkit started.
  screens.Start(-1, 1, 1);
  EXPECT_EQ(Screen(), USERS_SCREEN_ID);
  EXPECT_EQ(mwin.IsOn(), 1);
  EXPECT_NE(mwinUsersMainWinWindow, nullptr);
}

}  // namespace
