// The puzzle properties screen on real puzzle files in the test's data
// folder: the width and colour choices with their fix-ups, the amounts
// (land-up kept), renaming (refused names, another puzzle's name, a change
// of letters only, a failed write keeping the old files), TEST and the T
// key, SEND under the current name, QUIT and Escape; the send-puzzle
// layout.
#include <sys/stat.h>

#include <memory>
#include <string>

#include "CpPropsCC.h"
#include "EngWindow.h"
#include "Game.h"
#include "MWin.h"
#include "MWinButton.h"
#include "MWinDesktop.h"
#include "MWinWindow.h"
#include "Main.h"
#include "MainCC.h"
#include "MenusFixture.h"
#include "OnlineSettings.h"
#include "PrefFolder.h"
#include "Puzzles.h"
#include "QuobeScreens.h"
#include "SendPuzzleCollectionController.h"
#include "UserInfo.h"
#include "Various.h"

namespace {

using testsupport::LogHas;
using testsupport::LogText;

// A puzzle's file is its name plus ".bpz" in the my-puzzles folder. The name goes in letter for
// letter, so where file names are case-sensitive the tests must pass it as it was saved.
std::string MyPuzzle(const std::string& name) {
  return std::string(PrefFolderGetSubFolder(PUZZLE_MY_PUZZLES_FOLDER, 1)) + "/" + name + ".bpz";
}
// The send-puzzle layout alone: its behaviour belongs to the online screens.
class SendPuzzleLayoutOnly : public SendPuzzleCollectionController {
 public:
  // The empty overrides keep the base class's own handlers from running, so a test can build the
  // controls without any of the screen's behaviour.
  void StartingCB(void*) override {}
  void TickCB() override {}
  void RenderCB(MWinRenderStage) override {}
  char ButtonsCallback(MWinButton*, MWinButtonCallbackInfo*) override { return 0; }
};

// A folder at the path counts as existing too, because stat succeeds for it as well as for a file.
bool Exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// Each test starts with two saved puzzles: "OTHER", whose name is taken, and "FIRST", which is the
// one in the global puzzle.
class CpPropsScreen : public MenusTest {
 protected:
  void SetUp() override {
    MenusTest::SetUp();
    texts.reset(new mwintest::LanguageTexts(
        "Misc_NumbersFrom0To39List=0#1#2#3#4#5#6#7#8#9#10#11#12#13#14#15#16#17#18#19#20#21#22#23#24#25#26#27#28#29#"
        "30#31#32#33#34#35#36#37#38#39\n"));
    // The fade and key state are globals. A fade or callback left from an earlier test would make
    // TestStarted() true before anything was pressed.
    g_menus_fading = 0;
    g_menus_faded_out_cb1 = g_menus_faded_out_cb2 = nullptr;
    memset(eng_key_down, 0, sizeof(eng_key_down));
    // "OTHER" is made first because PuzzlesReset works on the one global puzzle, which must end up
    // as "FIRST". The puzzles are loaded only after both saves, when both files are in the folder.
    ASSERT_EQ(PuzzlesReset(GT_MY_PUZZLES, "OTHER"), 1);
    ASSERT_EQ(PuzzlesSaveToFile(), 1);
    ASSERT_EQ(PuzzlesReset(GT_MY_PUZZLES, "FIRST"), 1);
    // A value set here so that the amounts test can tell that the hidden land-up choice left it
    // alone.
    puzzle.arcade_land_up_amount = 4;
    ASSERT_EQ(PuzzlesSaveToFile(), 1);
    PuzzlesLoadPuzzlesType(GT_MY_PUZZLES);
    windowed = eng_main_window_windowed;
    eng_main_window_windowed = 1;
  }
  void TearDown() override {
    eng_main_window_windowed = windowed;
    g_menus_fading = 0;
    memset(eng_key_down, 0, sizeof(eng_key_down));
    texts.reset();
    MenusTest::TearDown();
  }
  // A failed ASSERT in this helper leaves only the helper, so the calling test still runs its next
  // lines.
  void Open() {
    StartOn(CP_PROPS_SCREEN_ID);
    ASSERT_EQ(Screen(), CP_PROPS_SCREEN_ID);
  }
  // Sets the field's text without a press, so the puzzle keeps its name until a button takes the
  // new one.
  static void Type(const char* name) { Btn("Name")->TextEditSetText(name); }
  // A null item text becomes "(null)", because building a std::string from a null pointer is
  // undefined; the comparison then fails with a readable value.
  static std::string Shown(const char* id) {
    MWinButton* b = Btn(id);
    const char* t = b->ChoiceGetItemText(b->ChoiceGetSel());
    return t ? t : "(null)";
  }
  // Both halves are needed: EDIT starts a fade as well, with a callback of its own, and the
  // callback pointer can stay set after a test clears g_menus_fading.
  static bool TestStarted() {
    return g_menus_fading && g_menus_faded_out_cb2 == static_cast<GameFadedOutCB>(PuzzlesStartTestFromMWin);
  }

  std::unique_ptr<mwintest::LanguageTexts> texts;
  char windowed = 1;
};

// The stored width counts two border columns that the choice leaves out: 22 is shown as "20" and 7
// as "5". Widths 7 to 22 and 1 to 10 colours are kept. Just outside, 23 or 6 becomes 11 (shown as
// "9"), and 11 or 0 colours become 5.
TEST_F(CpPropsScreen, WidthAndColoursAreShownWithoutBordersAndFixedWhenOutOfRange) {
  struct Case {
    int width, ball_types;
    const char* width_shown;
    const char* types_shown;
    int width_after, types_after;
  };
  const Case cases[] = {
      {22, 10, "20", "10", 22, 10},
      {7, 1, "5", "1", 7, 1},
      {23, 11, "9", "5", 11, 5},
      {6, 0, "9", "5", 11, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "/" + std::to_string(c.ball_types));
    puzzle.width = c.width;
    puzzle.num_ball_types = c.ball_types;
    Open();
    EXPECT_EQ(Shown("Width"), c.width_shown);
    EXPECT_EQ(Shown("BallTypes"), c.types_shown);
    EXPECT_EQ(puzzle.width, c.width_after);
    EXPECT_EQ(puzzle.num_ball_types, c.types_after);
    EXPECT_EQ(Btn("Width")->ChoiceGetNumItems(), 16);
    EXPECT_EQ(Btn("BallTypes")->ChoiceGetNumItems(), 10);
    EndMenus();
  }
  // The last case left width 11 and 5 colours, so both selections below are real changes. Item 0
  // is width 7 and item 9 is 10 colours.
  Open();
  Btn("Width")->ChoiceSetSel(0, 0);
  EXPECT_EQ(Press("Width"), 1);
  EXPECT_EQ(puzzle.width, 7);
  Btn("BallTypes")->ChoiceSetSel(9, 0);
  EXPECT_EQ(Press("BallTypes"), 1);
  EXPECT_EQ(puzzle.num_ball_types, 10);
  // The items are numbered from 0, so 16 and 10 are the first indexes past the 16 widths and the
  // 10 colour counts.
  EXPECT_STREQ(CpPropsFillWidthChoiceCB(16, nullptr, nullptr), "XXX");
  EXPECT_STREQ(CpPropsFillBallTypesChoiceCB(10, nullptr, nullptr), "XXX");
}

// Difficulty and level are stored from 0, so level 6 is shown as "LEVEL 7". An amount equals its
// item's index: 30 items run from 0 to 29. The values are read straight after ChoiceSetSel, with
// no press between.
TEST_F(CpPropsScreen, AmountsDifficultyAndLevelWriteThePuzzleAndLandUpStaysHidden) {
  puzzle.move_down_amount = 3;
  puzzle.difficulty = 1;
  puzzle.level = 6;
  Open();
  EXPECT_EQ(Shown("MoveDown"), "3");
  EXPECT_EQ(Shown("Diff"), "MEDIUM");
  EXPECT_EQ(Shown("Level"), "LEVEL 7");
  EXPECT_EQ(Btn("MoveDown")->ChoiceGetNumItems(), 30);
  for (const char* id : {"LandUp", "LandUpText"}) EXPECT_EQ(Btn(id)->IsVisible(), 0) << id;
  Btn("MoveDown")->ChoiceSetSel(29, 0);
  Btn("FallUp")->ChoiceSetSel(12, 0);
  Btn("RemoveUp")->ChoiceSetSel(2, 0);
  Btn("Level")->ChoiceSetSel(19, 0);
  EXPECT_EQ(puzzle.move_down_amount, 29);
  EXPECT_EQ(puzzle.fall_up_amount, 12);
  EXPECT_EQ(puzzle.remove_up_amount, 2);
  EXPECT_EQ(puzzle.level, 19);
  EXPECT_EQ(puzzle.arcade_land_up_amount, 4);
  EXPECT_EQ(Btn("Name")->TextEditGetLength(), 14);
}

// A refused name must leave the puzzle, its file and the shown name as they were. "other" clashes
// with "OTHER", so letter case does not count between puzzles; "First" matches only the puzzle's
// own name and is taken, but the name stays "FIRST".
TEST_F(CpPropsScreen, RenamingBeforeATestRun) {
  struct Case {
    const char* typed;
    const char* popup;  // null: taken
    const char* name_after;
    bool old_file_kept;
  };
  const Case cases[] = {
      {"SECOND", nullptr, "SECOND", false},
      {"bad/name", "INVALID PUZZLE NAME", "FIRST", true},
      {"", "INVALID PUZZLE NAME", "FIRST", true},
      {"other", "INVALID PUZZLE NAME|A PUZZLE OF THAT NAME ALREADY EXISTS", "FIRST", true},
      {"First", nullptr, "FIRST", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // The case before may have left another puzzle loaded and a fade running, which would make a
    // refused name look like a started test.
    ASSERT_EQ(PuzzlesLoadFromFile(GT_MY_PUZZLES, "FIRST"), 1);
    g_menus_fading = 0;
    Open();
    Type(c.typed);
    EXPECT_EQ(Press("Test"), 1);
    if (c.popup) {
      EXPECT_NE(PopupText().find(c.popup), std::string::npos) << PopupText();
      EXPECT_FALSE(TestStarted());
      EXPECT_STREQ(Btn("Name")->TextEditGetTextP(), "FIRST") << "the old name is shown again";
    } else {
      EXPECT_FALSE(PopupShown()) << PopupText();
      EXPECT_TRUE(TestStarted());
      EXPECT_STREQ(options.my_puzzle_name, c.name_after);
    }
    EXPECT_STREQ(puzzle.name, c.name_after);
    EXPECT_TRUE(Exists(MyPuzzle(c.name_after)));
    EXPECT_EQ(Exists(MyPuzzle("FIRST")), c.old_file_kept);
    EXPECT_TRUE(Exists(MyPuzzle("OTHER")));
    EndMenus();
    // Back to the start for the next case.
    if (!c.old_file_kept) {
      // After the rename to "SECOND" only that file and "OTHER" are left. "FIRST" is made current
      // and saved before "SECOND" is deleted, and the puzzles are then loaded again to match the
      // folder.
      ASSERT_EQ(PuzzlesReset(GT_MY_PUZZLES, "FIRST"), 1);
      ASSERT_EQ(PuzzlesSaveToFile(), 1);
      ASSERT_EQ(PuzzleDeleteFile(GT_MY_PUZZLES, c.name_after), 1);
      PuzzlesLoadPuzzlesType(GT_MY_PUZZLES);
    }
  }
}

// A folder at the new file's path cannot be opened for writing, so the name passes the checks and
// the save itself fails. The screen must then stay open with the old name and file intact.
TEST_F(CpPropsScreen, AFailedWriteUnderTheNewNameKeepsTheOldFiles) {
  // Where the new file would go there is a folder.
  ASSERT_EQ(mkdir(MyPuzzle("BLOCKED").c_str(), 0700), 0);
  Open();
  Type("BLOCKED");
  EXPECT_EQ(Press("Quit"), 1);
  EXPECT_EQ(PopupText(), "|COULD NOT SAVE PUZZLE FILE");
  EXPECT_EQ(Screen(), CP_PROPS_SCREEN_ID);
  EXPECT_STREQ(puzzle.name, "FIRST");
  EXPECT_TRUE(Exists(MyPuzzle("FIRST")));
  rmdir(MyPuzzle("BLOCKED").c_str());
}

// The width is changed in memory after the screen opens, so finding it in the file of "FIRST"
// proves that SEND saved. The typed name is not taken over, and no file appears under it.
TEST_F(CpPropsScreen, SendWritesUnderTheCurrentNameAndRefusesAnEmptyOne) {
  Open();
  puzzle.width = 9;
  Type("NEWNAME");
  EXPECT_EQ(Press("Send"), 1);
  EXPECT_FALSE(Exists(MyPuzzle("NEWNAME")));
  EXPECT_NE(testsupport::ReadFile(MyPuzzle("FIRST")).find("WIDTH: 9\r\n"), std::string::npos);
  EXPECT_EQ(Screen(), SEND_PUZZLE_SCREEN_ID);
  EndMenus();

  puzzle.name[0] = 0;
  Open();
  EXPECT_EQ(Press("Send"), 1);
  EXPECT_EQ(PopupText(), "|COULD NOT SAVE PUZZLE FILE");
  EXPECT_EQ(Screen(), CP_PROPS_SCREEN_ID);
}

// SEND TO BRENKGAMES is offered only by a build with a puzzle server.
TEST_F(CpPropsScreen, SendIsOfferedOnlyWithAPuzzleServer) {
  for (const char* base : {"http://127.0.0.1:9", ""}) {
    SCOPED_TRACE(base);
    // The build's settings are copied and only the puzzle server is changed. They are installed
    // before Open() because the button is checked on a freshly started screen, and they are
    // global, so they are put back after the loop.
    OnlineSettings settings = OnlineSettingsFromBuild();
    snprintf(settings.puzzle_base, sizeof(settings.puzzle_base), "%s", base);
    OnlineSettingsSet(&settings);
    Open();
    EXPECT_EQ(Btn("Send")->IsEnabled(), base[0] ? 1 : 0);
    EXPECT_EQ(Btn("Test")->IsEnabled(), 1) << "the other buttons stay";
    EndMenus();
  }
  OnlineSettingsSet(nullptr);
}

// The window's escape button is the QUIT button itself, so pressing it takes the same path: the
// puzzle is saved, the creating flag cleared and the main screen shown.
TEST_F(CpPropsScreen, EscapeActsAsQuit) {
  cp_creating_puzzle = 1;
  Open();
  puzzle.width = 13;
  MWinButton* escape = Btn("Quit")->GetWindow()->GetEscapeButton();
  ASSERT_EQ(escape, Btn("Quit"));
  EXPECT_EQ(Press(escape), 1);
  EXPECT_EQ(Screen(), MAIN_SCREEN_ID);
  EXPECT_EQ(cp_creating_puzzle, 0);
  EXPECT_NE(testsupport::ReadFile(MyPuzzle("FIRST")).find("WIDTH: 13\r\n"), std::string::npos);
}

TEST_F(CpPropsScreen, TheTKeyTestsOnlyWhileNoNameIsTyped) {
  Open();
  Btn("Name")->TextEditTurnOnEditing(1);
  ASSERT_EQ(Btn("Name")->IsEditing(), 1);
  eng_key_down['T'] = 2;
  Tick();
  EXPECT_FALSE(TestStarted());
  Btn("Name")->TextEditTurnOffEditing(1);
  // Set again so that the second tick sees a pressed key whatever the first one did with it.
  eng_key_down['T'] = 2;
  Tick();
  EXPECT_TRUE(TestStarted());
  EXPECT_EQ(eng_key_down['T'], 0) << "once per press";
}

TEST_F(CpPropsScreen, EditLeavesForTheEditorAndHelpOpensThePage) {
  Open();
  EXPECT_EQ(Press("Edit"), 1);
  EXPECT_EQ(g_menus_fading, 1);
  EXPECT_NE(g_menus_faded_out_cb2, nullptr);
  // The fade is cancelled by hand, so its callback does not run and this screen stays for the HELP
  // press.
  g_menus_fading = 0;
  // Static, because a lambda passed as a plain function pointer cannot capture a local variable.
  static std::string url;
  VariousSetUrlOpenerForTests([](const char* u) -> char {
    url = u;
    return 1;
  });
  EXPECT_EQ(Press("Help"), 1);
  VariousSetUrlOpenerForTests(nullptr);
  EXPECT_FALSE(PopupShown());
  EXPECT_EQ(url, MainGetWebStr());
  EXPECT_NE(url.find("CreatePuzzles"), std::string::npos);
  EXPECT_EQ(Press("NameText"), 0);
}

// With no web site set, HELP in full screen neither asks to close the game
// nor closes it.
TEST_F(CpPropsScreen, WithoutAWebSiteHelpDoesNotCloseTheGame) {
  OnlineSettings settings = OnlineSettingsFromBuild();
  settings.web_site[0] = 0;
  OnlineSettingsSet(&settings);
  // Stands for full screen; TearDown puts the saved value back.
  eng_main_window_windowed = 0;
  Open();
  EXPECT_EQ(Press("Help"), 1);
  EXPECT_FALSE(PopupShown()) << PopupText();
  EXPECT_EQ(program.IsExiting(), 0);
  EXPECT_EQ(eng_main_program, &program);
  OnlineSettingsSet(nullptr);
}

TEST_F(CpPropsScreen, TheSendPuzzleLayoutBuildsItsElevenControls) {
  const char* ids[] = {"OptionalBox", "Name", "NameText", "Email",  "Email1Text",  "Note",
                       "NoteText",    "Send", "Back",     "Status", "OptionalText"};
  Open();
  SendPuzzleLayoutOnly layout;
  layout.SetScreensVar(&screens);
  ASSERT_EQ(layout.CreateCollection(&mwin), 1);
  MWinWindow* w = mwinSendPuzzleMainWinWindow;
  ASSERT_NE(w, nullptr);
  // The count is asserted before the loop, so that GetNthButton is not asked for a control beyond
  // the last one. The loop then checks their order as well as their names.
  ASSERT_EQ(w->GetNumButtons(), 11);
  for (int i = 0; i < 11; i++) EXPECT_STREQ(w->GetNthButton(i)->GetID(), ids[i]);
  EXPECT_EQ(mwinSendPuzzleMainWinNoteTextEdit->GetKind(), MWIN_BUTTON_TEXT_EDIT);
  EXPECT_FLOAT_EQ(mwinSendPuzzleMainWinSendButton->GetOrigArea()->width, 133.1f);
  // The layout is a local object, so its collection is taken off the desktop and its variables are
  // cleared before it goes out of scope.
  mwin.GetDesktop()->RemoveCollection("SendPuzzle");
  layout.RemoveVars();
}

}  // namespace
