// The set-up screen: the rows and choices per game type, the player's
// puzzles (counts, names, creation, deletion), START, the resume mark, the
// web pages; and its score box: cell texts of the local table and of an
// online list, the range, the last score's row, the tick's duties.
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "EngMisc.h"
#include "EngWindow.h"
#include "Game.h"
#include "MWin.h"
#include "MWinButton.h"
#include "MWinTabPanel.h"
#include "Main.h"
#include "MainCC.h"
#include "MenusFixture.h"
#include "OnlineSettings.h"
#include "Puzzles.h"
#include "Quobe.h"
#include "QuobeScreens.h"
#include "Scores.h"
#include "ScoresMain.h"
#include "ScoresTestSupport.h"
#include "User.h"
#include "UserInfo.h"
#include "Various.h"

namespace {

using testsupport::LogHas;
using testsupport::LogText;

// A player's puzzle of that name, written by the puzzle module into the
// test's data folder.
void MyPuzzle(const char* name) {
  // Reset makes an empty puzzle of that name the current one, and saving writes the current one,
  // so the order matters. Whatever puzzle was loaded before is replaced.
  ASSERT_EQ(PuzzlesReset(GT_MY_PUZZLES, name), 1);
  ASSERT_EQ(PuzzlesSaveToFile(), 1);
}

// The player's puzzles named, and no other; the module's list read again.
void MyPuzzles(const std::vector<std::string>& names) {
  // Goes from the last entry to the first, so the entries still to be deleted keep their index
  // even if a deletion closes the gap.
  for (int i = num_my_puzzles - 1; i >= 0; i--) PuzzleDeleteFile(GT_MY_PUZZLES, my_puzzle_files[i].name);
  for (const std::string& name : names) MyPuzzle(name.c_str());
  // The files have changed underneath the module. Reading them again brings num_my_puzzles and
  // my_puzzle_files into step with the folder.
  PuzzlesLoadPuzzlesType(GT_MY_PUZZLES);
  ASSERT_EQ(num_my_puzzles, static_cast<EngInt32>(names.size()));
}

// Numbers from 0: a prefix "P" and a count of 3 give P0, P1 and P2.
std::vector<std::string> Names(const char* prefix, int n) {
  std::vector<std::string> v;
  for (int i = 0; i < n; i++) v.push_back(prefix + std::to_string(i));
  return v;
}

class MainScreen : public MenusTest {
 protected:
  void SetUp() override {
    MenusTest::SetUp();
    // The built-in puzzles from a folder of the test's own, empty to start.
    built_in_ = data_folder + "/BuiltIn";
    mkdir(built_in_.c_str(), 0755);
    // The folder has to be named before the puzzles are loaded, or the lists would be filled from
    // the usual place.
    PuzzlesSetBuiltInFolder(built_in_.c_str());
    PuzzlesLoadAllPuzzles();
    MainResetScoresState();
    mc_cur_puzzle = 0;
    // The local table needs no server, so opening the screen starts no fetch. Tests of the online
    // list switch this on themselves.
    options.online_scores = 0;
    g_menus_fading = 0;
  }
  // The score module is shut first and the puzzle lists are read again last, once the built-in
  // folder and the fixture's own settings are back, so that no puzzle of this test stays listed
  // for the next one.
  void TearDown() override {
    ScoresExit();
    g_menus_fading = 0;
    PuzzlesTurnOff();
    PuzzlesSetBuiltInFolder(nullptr);
    MenusTest::TearDown();
    PuzzlesLoadAllPuzzles();
  }
  // Built-in puzzles of a difficulty, in their order, as the module lists
  // them.
  void BuiltIn(int difficulty, const std::vector<std::string>& names) {
    for (size_t i = 0; i < names.size(); i++) {
      // Starts from an empty player's puzzle and then turns it into a built-in one by changing its
      // type, difficulty and level by hand before it is composed.
      ASSERT_EQ(PuzzlesReset(GT_MY_PUZZLES, names[i].c_str()), 1);
      puzzle.type = GT_PUZZLE;
      puzzle.difficulty = static_cast<EngInt8>(difficulty);
      // Levels count from 1, so the order of the names is the order in the list: the first name
      // gets level 1.
      puzzle.level = static_cast<EngInt32>(i + 1);
      char text[4096];
      const int n = PuzzlesComposeFile(&puzzle, text, sizeof(text));
      ASSERT_GT(n, 0);
      // The composed length is passed on, so the file holds exactly the n bytes and nothing of the
      // rest of the buffer.
      testsupport::WriteFile(built_in_ + "/" + names[i] + ".bpz", std::string(text, n));
    }
    // The loop leaves its last puzzle as the current one, so the puzzles are turned off before the
    // list is read.
    PuzzlesTurnOff();
    PuzzlesLoadPuzzlesType(GT_PUZZLE);
    // The lists per difficulty are made from the list just loaded, so this comes after the
    // loading.
    PuzzlesUpdateDiffLists();
    ASSERT_EQ(PuzzlesDiffListCount(difficulty), static_cast<int>(names.size()));
  }
  static bool FileOfMine(const char* name) {
    // PuzzlesSetFilename writes the path into cp_filename, so it has to run first. When it refuses
    // the name, no stale path is looked at.
    return PuzzlesSetFilename(GT_MY_PUZZLES, name, 0) && testsupport::FileExists(cp_filename);
  }
  void StartType(int type) {
    // Set before the screen opens, because the screen chooses its rows and choices by it.
    options.chosen_type = static_cast<EngInt8>(type);
    StartOn(MAIN_SCREEN_ID);
    ASSERT_EQ(Screen(), MAIN_SCREEN_ID);
  }
  static std::string ChoiceText(const char* id) {
    MWinButton* b = Btn(id);
    // A missing button and a missing text both end up as "(null)", so a comparison fails with a
    // message and not with a crash.
    const char* t = b ? b->ChoiceGetItemText(b->ChoiceGetSel()) : nullptr;
    return t ? t : "(null)";
  }
  static bool Enabled(const char* id) { return Btn(id)->IsEnabled() != 0; }
  static bool Visible(const char* id) { return Btn(id)->IsVisible() != 0; }
  static float Top(const char* id) { return Btn(id)->GetOrigArea()->y; }
  static float Height(const char* id) { return Btn(id)->GetOrigArea()->height; }

  std::string built_in_;
};

TEST_F(MainScreen, RowsArePlacedUnderTheHeadingPerType) {
  // One game type and where its rows must lie. The level row is 34 below the difficulty row in
  // each type that has both. A null label marks My Puzzles, which shows its own single row and
  // neither difficulty nor scores.
  struct Case {
    int type;
    const char* heading;
    const char* label;
    float first, second;  // the difficulty row and the level row (My Puzzles: its puzzle row)
  };
  const Case cases[] = {
      {0, "ARCADE GAMES", "DIFFICULTY", 150, 184},
      {1, "STRATEGIC GAMES", "SIZE", 150, 184},
      {2, "PUZZLE GAMES", "DIFFICULTY", 149, 183},
      {3, "MY PUZZLES GAMES", nullptr, 151, 0},
      {4, "ARCADE GAMES", "DIFFICULTY", 150, 184},  // no such type: Arcade
  };
  BuiltIn(0, {"ALPHA"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    StartType(c.type);
    EXPECT_STREQ(Btn("GameType")->GetTextP(), c.heading);
    if (c.label) {
      EXPECT_STREQ(Btn("DifficultyText")->GetTextP(), c.label);
      for (const char* id : {"DifficultyText", "Difficulty"}) {
        EXPECT_FLOAT_EQ(Top(id), c.first) << id;
        EXPECT_FLOAT_EQ(Height(id), 24) << id;
      }
      for (const char* id : {"StartingLevelText", "StartingLevel"}) EXPECT_FLOAT_EQ(Top(id), c.second) << id;
      EXPECT_FALSE(Visible("MyPuzzle"));
      EXPECT_TRUE(Visible("Scores"));
    } else {
      for (const char* id : {"MyPuzzleText", "MyPuzzle"}) EXPECT_FLOAT_EQ(Top(id), c.first) << id;
      EXPECT_FALSE(Visible("Difficulty"));
      EXPECT_FALSE(Visible("Scores"));
      EXPECT_FALSE(Visible("OnlineScores"));
    }
    EndMenus();
  }
  // The last case opened the screen with type 4. The screen has not just shown Arcade but also
  // written 0 back to the options.
  EXPECT_EQ(options.chosen_type, 0);
}

TEST_F(MainScreen, ChoicesAreBoundToTheOptions) {
  // The options hold indexes from 0 while the texts count from 1: a start level of 3 is shown as
  // "LEVEL 4".
  options.difficulty[GT_STRATEGIC] = 5;
  options.strategic_start_level = 3;
  StartType(GT_STRATEGIC);
  EXPECT_EQ(ChoiceText("Difficulty"), "MASSIVE");
  EXPECT_EQ(ChoiceText("StartingLevel"), "LEVEL 4");
  EXPECT_EQ(Btn("Difficulty")->ChoiceIsUsingArrows(), 1);
  // The choice writes straight into the option, with no press needed for the new value to arrive.
  Btn("StartingLevel")->ChoiceSetSel(7, 0);
  EXPECT_EQ(options.strategic_start_level, 7);
  Btn("Difficulty")->ChoiceSetSel(1, 0);
  EXPECT_EQ(Press("Difficulty"), 1);
  EXPECT_EQ(options.difficulty[GT_STRATEGIC], 1);
  EXPECT_EQ(options.arcade_start_level, 0) << "the other type's level is untouched";
}

TEST_F(MainScreen, MyPuzzlesButtonsFollowTheNumberOfPuzzles) {
  struct Case {
    int n;
    bool others, create;
  };
  // No puzzles, one below the limit and the limit itself. With none there is nothing to play, edit
  // or delete, and with 100 there is no room for another, so only creating is shut off.
  const Case cases[] = {{0, false, true}, {99, true, true}, {100, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    MyPuzzles(Names("P", c.n));
    StartType(GT_MY_PUZZLES);
    for (const char* id : {"StartGame", "PuzzleEdit", "PuzzleDelete", "MyPuzzle", "MyPuzzleText"})
      EXPECT_EQ(Enabled(id), c.others) << id;
    EXPECT_EQ(Enabled("PuzzleNew"), c.create);
    // The first name is selected here because SetUp put mc_cur_puzzle at 0. The empty list shows a
    // placeholder text of its own.
    EXPECT_EQ(ChoiceText("MyPuzzle"), c.n ? "P0" : "( NO PUZZLES CREATED )");
    EXPECT_FALSE(Visible("ScoresBox"));
    EndMenus();
  }
}

TEST_F(MainScreen, TheKeptNameSelectsItsPuzzle) {
  // Given in alphabetical order, so the indexes in the cases are ONE 0, THREE 1 and TWO 2.
  MyPuzzles({"ONE", "THREE", "TWO"});
  struct Case {
    const char* kept;
    int before, after;
  };
  // Found whatever the letters' case; a name matching no file keeps the
  // selection.
  const Case cases[] = {{"TWO", 0, 2}, {"three", 2, 1}, {"GONE", 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kept);
    mc_cur_puzzle = c.before;
    EngSafeStrcpy(options.my_puzzle_name, c.kept, sizeof(options.my_puzzle_name));
    StartType(GT_MY_PUZZLES);
    EXPECT_EQ(mc_cur_puzzle, c.after);
    EXPECT_EQ(Btn("MyPuzzle")->ChoiceGetSel(), c.after);
    // The option ends up with the name as the list has it: "three" becomes "THREE", and "GONE"
    // gives way to "ONE", the entry still selected.
    EXPECT_STREQ(options.my_puzzle_name, my_puzzle_files[c.after].name);
    EndMenus();
  }
}

TEST_F(MainScreen, APuzzleDifficultyWithoutPuzzlesCannotStart) {
  BuiltIn(0, {"ALPHA", "BETA"});
  options.difficulty[GT_PUZZLE] = 1;  // no puzzles
  StartType(GT_PUZZLE);
  EXPECT_FALSE(Enabled("StartGame"));
  EXPECT_FALSE(Enabled("StartingLevel"));
  EXPECT_FALSE(Enabled("StartingLevelText"));
  // The row shows a single blank when the difficulty has no puzzles, not a null text.
  EXPECT_EQ(ChoiceText("StartingLevel"), " ");
  EXPECT_EQ(mc_no_puzzles, 1);

  // Back to a difficulty with puzzles: a starting puzzle outside its list
  // starts at the first.
  options.puzzle_start_level[0] = 5;
  // Setting the choice changes the difficulty, and the press that follows runs the button's
  // action, which brings the level row and START up to date.
  Btn("Difficulty")->ChoiceSetSel(0, 0);
  Press("Difficulty");
  EXPECT_TRUE(Enabled("StartGame"));
  EXPECT_EQ(mc_no_puzzles, 0);
  // The list has two puzzles, so a kept index of 5 lies outside it and falls back to 0, in the
  // option as well as on the screen.
  EXPECT_EQ(options.puzzle_start_level[0], 0);
  EXPECT_EQ(ChoiceText("StartingLevel"), "LEVEL 1 : ALPHA");
  EXPECT_EQ(options.puzzle_start_level[1], 0) << "the empty difficulty's index is untouched";
}

// The puzzles shipped with the game, as the set-up screen lists them.
class ShippedPuzzles : public MenusTest {
 protected:
  // Uses the real resource folder in place of the test folder of MainScreen. The difficulty lists
  // have to be made after the puzzles are loaded.
  void SetUp() override {
    MenusTest::SetUp();
    options.online_scores = 0;
    PuzzlesSetBuiltInFolder(QUOBE_RESOURCES_DIR "/Puzzles");
    PuzzlesLoadPuzzlesType(GT_PUZZLE);
    PuzzlesUpdateDiffLists();
  }
  void TearDown() override {
    ScoresExit();
    PuzzlesSetBuiltInFolder(nullptr);
    // Emptying the count and then making the difficulty lists again leaves them empty, so later
    // tests do not find the shipped puzzles.
    num_puzzles = 0;
    PuzzlesUpdateDiffLists();
    MenusTest::TearDown();
  }
};

TEST_F(ShippedPuzzles, EachLevelShowsThePuzzleOfItsNumber) {
  const char* const stems[] = {"easy", "medium", "hard"};
  for (int d = 0; d < 3; d++) {
    SCOPED_TRACE(stems[d]);
    options.chosen_type = GT_PUZZLE;
    options.difficulty[GT_PUZZLE] = static_cast<EngInt8>(d);
    options.puzzle_start_level[d] = 0;
    StartOn(MAIN_SCREEN_ID);
    MWinButton* levels = Btn("StartingLevel");
    ASSERT_NE(levels, nullptr);
    // A floor of ten keeps the loop below from passing on an empty or nearly empty list.
    EXPECT_GE(levels->ChoiceGetNumItems(), 10);
    EXPECT_EQ(levels->ChoiceGetNumItems(), PuzzlesDiffListCount(d));
    for (int i = 0; i < levels->ChoiceGetNumItems(); i++) {
      char expected[64];
      // The number in the file name has two digits, the level does not: the first easy entry reads
      // "LEVEL 1 : easy_01".
      snprintf(expected, sizeof(expected), "LEVEL %d : %s_%02d", i + 1, stems[d], i + 1);
      const char* shown = levels->ChoiceGetItemText(i);
      EXPECT_STREQ(shown ? shown : "(null)", expected);
    }
    EndMenus();
  }
}

TEST_F(MainScreen, ChoiceTextsOutsideTheirTypeOrList) {
  options.chosen_type = GT_ARCADE;
  EXPECT_STREQ(MainControlFillPuzzleStartingLevelCB(0, nullptr, nullptr), "PSL_???");
  EXPECT_STREQ(MainControlFillPuzzleChoiceCB(0, nullptr, nullptr), "PC_???");
  options.chosen_type = GT_PUZZLE;
  options.difficulty[GT_PUZZLE] = 2;
  EXPECT_STREQ(MainControlFillPuzzleStartingLevelCB(0, nullptr, nullptr), "None");
  BuiltIn(2, {"A", "B"});
  // Row 1 is the second puzzle, and the number shown is one more than the row.
  EXPECT_STREQ(MainControlFillPuzzleStartingLevelCB(1, nullptr, nullptr), "LEVEL 2 : B");
  EXPECT_STREQ(MainControlFillPuzzleStartingLevelCB(2, nullptr, nullptr), "XXX");
  options.chosen_type = GT_MY_PUZZLES;
  EXPECT_STREQ(MainControlFillPuzzleChoiceCB(0, nullptr, nullptr), "None");
  MyPuzzles({"MINE"});
  EXPECT_STREQ(MainControlFillPuzzleChoiceCB(0, nullptr, nullptr), "MINE");
  EXPECT_STREQ(MainControlFillPuzzleChoiceCB(1, nullptr, nullptr), "XXX");
}

TEST_F(MainScreen, CreateRefusesBadAndExistingNames) {
  // The existing puzzle that "old One" runs into below. Names differing just in the case of their
  // letters count as the same.
  MyPuzzles({"OLD ONE"});
  // Longer than the field takes: refused all the same.
  EXPECT_STREQ(MainCheckNewPuzzleName("ABCDEFGHIJKLMNO"),
               "A PUZZLE NAME IS 1 TO 14 LETTERS, DIGITS, BLANKS, '_' OR '-'");
  // A name as typed and the popup that must follow OK. An empty name closes the question without
  // any complaint, while a bad or taken one is answered with its reason.
  struct Case {
    const char* name;
    const char* popup;  // "" none
  };
  const Case cases[] = {
      {"", ""},
      {"../X", "INVALID PUZZLE NAME|A PUZZLE NAME IS 1 TO 14 LETTERS, DIGITS, BLANKS, '_' OR '-'"},
      {"AB\nC", "INVALID PUZZLE NAME|A PUZZLE NAME IS 1 TO 14 LETTERS, DIGITS, BLANKS, '_' OR '-'"},
      {"old One", "INVALID PUZZLE NAME|A PUZZLE OF THAT NAME ALREADY EXISTS"},
  };
  StartType(GT_MY_PUZZLES);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(Press("PuzzleNew"), 1);
    ASSERT_TRUE(PopupShown());
    EXPECT_EQ(PopupText(), "|ENTER A NAME FOR YOUR NEW PUZZLE");
    // What the player typed (the field itself stops at 14 characters: its
    // buffer holds no more).
    snprintf(mc_puzzle_name_text, sizeof(mc_puzzle_name_text), "%s", c.name);
    AnswerPopup(1);
    // Looks for a second popup after the question has been answered. Any that is shown is closed
    // on the next line, so the next round starts from the bare screen.
    EXPECT_EQ(PopupShown() ? PopupText() : "", c.popup);
    if (PopupShown()) AnswerPopup(1);
    EXPECT_EQ(cp_creating_puzzle, 0);
    EXPECT_EQ(Screen(), MAIN_SCREEN_ID);
  }
  // Cancel makes nothing either.
  Press("PuzzleNew");
  snprintf(mc_puzzle_name_text, sizeof(mc_puzzle_name_text), "FRESH");
  AnswerPopup(0);
  EXPECT_EQ(cp_creating_puzzle, 0);
  // Opening the screen selected the only puzzle and kept its name. None of the refused or
  // cancelled names may have replaced it.
  EXPECT_STREQ(options.my_puzzle_name, "OLD ONE");
  // Reads the folder again, so the count below is of files on disk and not of the list from
  // before.
  PuzzlesLoadPuzzlesType(GT_MY_PUZZLES);
  EXPECT_EQ(num_my_puzzles, 1) << "no file was made";
}

TEST_F(MainScreen, CreateMakesAFourteenCharacterPuzzle) {
  StartType(GT_MY_PUZZLES);
  Press("PuzzleNew");
  // Exactly 14 characters, the longest name allowed. One more letter is refused in the test above.
  snprintf(mc_puzzle_name_text, sizeof(mc_puzzle_name_text), "ABCDEFGHIJKLMN");
  AnswerPopup(1);
  // A new puzzle of that name, ready for the editor.
  EXPECT_STREQ(puzzle.name, "ABCDEFGHIJKLMN");
  EXPECT_EQ(puzzle.type, GT_MY_PUZZLES);
  EXPECT_EQ(PuzzlesGetCurrentGameType(), GT_MY_PUZZLES);
  // The name is kept in the options too, so the set-up screen selects the new puzzle when the
  // player comes back.
  EXPECT_STREQ(options.my_puzzle_name, "ABCDEFGHIJKLMN");
  // On to the new puzzle's properties.
  EXPECT_EQ(Screen(), CP_PROPS_SCREEN_ID);
}

TEST_F(MainScreen, DeleteAsksFirst) {
  MyPuzzles({"A", "B", "C"});
  // The kept name puts the selection on B, index 1, whatever was selected before.
  EngSafeStrcpy(options.my_puzzle_name, "B", sizeof(options.my_puzzle_name));
  StartType(GT_MY_PUZZLES);
  ASSERT_EQ(mc_cur_puzzle, 1);
  Press("PuzzleDelete");
  EXPECT_EQ(PopupText(), "CONFIRM PUZZLE DELETION|ARE YOU SURE YOU WANT TO DELETE THIS PUZZLE ?");
  AnswerPopup(0);
  EXPECT_TRUE(FileOfMine("B"));
  Press("PuzzleDelete");
  AnswerPopup(1);
  EXPECT_FALSE(FileOfMine("B"));
  EXPECT_TRUE(FileOfMine("A"));
  EXPECT_EQ(num_my_puzzles, 2) << "the list is read again";
  EXPECT_EQ(Btn("MyPuzzle")->ChoiceGetNumItems(), 2);
  // The selection stays at index 1, where C has moved up into the place of the deleted B.
  EXPECT_EQ(ChoiceText("MyPuzzle"), "C");
}

TEST_F(MainScreen, StartSetsTheGameTypeAndLeaves) {
  // What a start must leave behind for one game type. Arcade plays as 0 and the other three as 1,
  // and the types without a puzzle must also switch off one loaded earlier.
  struct Case {
    int type;
    int play;
    const char* loaded;  // the puzzle loaded, or null: the puzzles off
  };
  BuiltIn(1, {"P0", "P1", "P2"});
  MyPuzzles({"MINE"});
  const Case cases[] = {
      {GT_ARCADE, 0, nullptr}, {GT_STRATEGIC, 1, nullptr}, {GT_PUZZLE, 1, "P2"}, {GT_MY_PUZZLES, 1, "MINE"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    options.difficulty[GT_PUZZLE] = 1;
    // The index counts from 0, so 2 picks the third puzzle of difficulty 1, which is P2.
    options.puzzle_start_level[1] = 2;
    // Another puzzle loaded before, its coming balls in use.
    ASSERT_EQ(PuzzlesReset(GT_MY_PUZZLES, "OTHER"), 1);
    // Leftovers from an earlier game. The values set here must be overwritten by the start, and
    // the 5 is no value that any case expects, so a start that forgets the play type is caught.
    use_next_balls = 1;
    // The case before ended with the menus being left. Without this reset the check after the
    // press could be met by that earlier start.
    g_menus_fading = 0;
    game_type = GT_MY_PUZZLES;
    play_game_type = 5;
    StartType(c.type);
    EXPECT_EQ(Press("StartGame"), 1);
    if (c.loaded) {
      EXPECT_STREQ(puzzle.name, c.loaded);
      EXPECT_EQ(puzzle.type, c.type);
    } else {
      EXPECT_STREQ(puzzle.name, "") << "the puzzles are off";
      EXPECT_EQ(use_next_balls, 0);
    }
    EXPECT_EQ(game_type, c.type);
    EXPECT_EQ(play_game_type, c.play);
    EXPECT_EQ(options.play_type, c.play);
    EXPECT_EQ(GameIsGameEnteringOrLeavingMenus(), 1) << "the menus are being left";
    EndMenus();
  }
  // A puzzle that cannot be loaded starts nothing.
  testsupport::WriteFile(built_in_ + "/P2.bpz", "not a puzzle\r\n");
  // The options still point at P2 from the loop, and its file no longer holds a puzzle, so the
  // start must fail and the menus must stay.
  g_menus_fading = 0;
  StartType(GT_PUZZLE);
  Press("StartGame");
  EXPECT_EQ(GameIsGameEnteringOrLeavingMenus(), 0);
}

// A finished game's score entered in its table tells the menus: the title
// menu shows it at once; a build with a score server asks the player once
// whether to submit scores by themselves, and with the answer yes the last
// score is to be sent; a build without one asks nothing and sends nothing,
// and the player's file keeps the question for a build with one.
TEST_F(MainScreen, AnEnteredScoreTellsTheMenus) {
  ASSERT_EQ(g_user->CreateNewUser("CAT", "FR"), 1);
  // One state of the build, the screen and the player's settings, with what a newly entered score
  // must do in it. The shown column is compared on the title menu and nowhere else. An automatic
  // value of 1 sends nothing while the question is still open.
  struct Case {
    const char* name;
    bool server;
    euint screen;  // 0: the menus off
    EngUInt8 asked;
    EngInt8 automatic;
    bool shown;  // the title menu offers to submit it
    const char* popup;
    char submit;
    EngUInt8 asked_after;
  };
  const char* const ask = "AUTO SUBMIT SCORES|Automatically submit new high scores?";
  const Case cases[] = {
      {"title menu", true, MAIN_SCREEN_ID, 1, 0, true, "", 0, 1},
      {"pause screen", true, PAUSE_SCREEN_ID, 1, 0, false, "", 0, 1},
      {"not asked yet", true, LEVEL_DONE_SCREEN_ID, 0, 1, false, ask, 0, 1},
      {"submitted automatically", true, MAIN_SCREEN_ID, 1, 1, true, "", 1, 1},
      {"menus off, never automatically", true, 0, 1, -1, false, "", 0, 1},
      {"no server, not asked yet", false, LEVEL_DONE_SCREEN_ID, 0, -1, false, "", 0, 0},
      {"no server, title menu", false, MAIN_SCREEN_ID, 0, 1, true, "", 0, 0},
      {"no server, automatically", false, MAIN_SCREEN_ID, 1, 1, true, "", 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set before the screen opens, as the empty address stands for a build without a score server.
    scorestest::UseScoreServer(c.server ? scorestest::RefusingScoreServer() : "");
    options.chosen_type = GT_STRATEGIC;
    options.difficulty[GT_STRATEGIC] = 2;
    // Empties the table, so the 50 points always enter it and no last score of the case before
    // enables the submit button early.
    memset(&options.scores[GT_STRATEGIC][2], 0, sizeof(GameScores));
    if (c.screen) StartOn(c.screen);
    if (c.screen == MAIN_SCREEN_ID) {
      ASSERT_FALSE(Enabled("SubmitScore"));
    }
    // Set after the screen is open and just before the check, so what is seen afterwards is due to
    // the check and not to opening the screen.
    options.auto_submit_asked = c.asked;
    options.auto_submit = c.automatic;
    mc_submit_last_high_score = 0;
    game_type = GT_STRATEGIC;
    level = 4;
    score = 50;
    ScoresCheckGameOverScore();
    if (c.screen == MAIN_SCREEN_ID) {
      EXPECT_EQ(Enabled("SubmitScore"), c.shown);
    }
    EXPECT_EQ(PopupText(), c.popup);
    EXPECT_EQ(mc_submit_last_high_score, c.submit);
    // The question counts as asked once it is shown, before any answer. Without a server it stays
    // unasked.
    EXPECT_EQ(options.auto_submit_asked, c.asked_after);
    EXPECT_EQ(options.auto_submit, c.automatic);
    // Closes the question with a no, after all checks, so that the answer itself cannot change
    // what they see.
    if (PopupShown()) AnswerPopup(0);
    EndMenus();
  }
  // Nothing entered: nothing told.
  scorestest::UseScoreServer(scorestest::RefusingScoreServer());
  memset(&options.scores[GT_STRATEGIC][2], 0, sizeof(GameScores));
  StartOn(MAIN_SCREEN_ID);
  // Automatic sending is on, so had the score of 0 been entered, the mark checked below would have
  // been set.
  options.auto_submit = 1;
  mc_submit_last_high_score = 0;
  score = 0;
  ScoresCheckGameOverScore();
  EXPECT_FALSE(Enabled("SubmitScore"));
  EXPECT_EQ(mc_submit_last_high_score, 0);
  OnlineSettingsSet(nullptr);
}

TEST_F(MainScreen, AResumeMarkIsClearedAndAFailureShown) {
  // Claims a saved game although this test has written none, so resuming must fail. The mark is
  // cleared all the same, otherwise the error would come back on every visit.
  options.saved_game[GT_STRATEGIC] = 1;
  StartType(GT_STRATEGIC);
  EXPECT_EQ(options.saved_game[GT_STRATEGIC], 0);
  EXPECT_EQ(PopupText(), "|ERROR TRYING TO RESUME GAME");
}

// Outside the fixture, as the page opener is a plain function. It outlives a test, so each test
// using it clears it first.
std::vector<std::string> opened;
char NoteOpened(const char* url) {
  opened.push_back(url);
  return 1;
}

TEST_F(MainScreen, WebPagesOpenThroughThePageOpener) {
  opened.clear();
  VariousSetUrlOpenerForTests(NoteOpened);
  eng_main_window_windowed = 1;
  // The four page numbers in order: home page, forum, support and the help on making puzzles.
  for (int which = 0; which < 4; which++) MainGoOnline(static_cast<char>(which), 0);
  const std::string site = OnlineSettingsGetWebSite();
  EXPECT_EQ(opened, (std::vector<std::string>{site + "/quobe/index.html", site + "/quobe/forums/index.html",
                                              site + "/quobe/support/index.html",
                                              site + "/quobe/CreatePuzzles.html"}));
  // An unknown page number is logged and otherwise ignored: no page opens and the program goes on.
  MainGoOnline(7, 0);
  EXPECT_TRUE(LogHas("Where ? (7)")) << LogText();
  EXPECT_EQ(opened.size(), 4u);
  EXPECT_EQ(program.IsExiting(), 0);
  // Full screen: the program ends first and the page opens afterwards.
  eng_main_window_windowed = 0;
  MainGoOnline(1, 0);
  EXPECT_EQ(program.IsExiting(), 1);
  // Four pages from the window and this one make five, so the page was opened just once.
  ASSERT_EQ(opened.size(), 5u) << "opened once the program has ended";
  EXPECT_EQ(opened.back(), site + "/quobe/forums/index.html");
  VariousSetUrlOpenerForTests(nullptr);
  eng_main_window_windowed = 1;
}

// A build without a web site: no button saves the player and closes the
// game in full screen for a page that cannot open, and the log says once
// why.
TEST_F(MainScreen, WithoutAWebSiteNothingClosesTheGame) {
  // A copy of the build's settings with just the web site blanked, so nothing else differs from a
  // normal build.
  OnlineSettings settings = OnlineSettingsFromBuild();
  settings.web_site[0] = 0;
  OnlineSettingsSet(&settings);
  opened.clear();
  VariousSetUrlOpenerForTests(NoteOpened);
  struct Case {
    const char* what;
    std::function<void()> act;
  };
  const Case cases[] = {
      {"home page", [] { MainGoOnline(0, 0); }},
      {"forum", [] { MainGoOnline(1, 0); }},
      {"puzzle help", [] { MainGoOnline(3, 0); }},
      {"credits FORUMS",
       [this] {
         StartOn(CREDITS_SCREEN_ID);
         EXPECT_EQ(Press("Forums"), 1);
         EndMenus();
       }},
      {"credits HOME PAGE",
       [this] {
         StartOn(CREDITS_SCREEN_ID);
         EXPECT_EQ(Press("HomePage"), 1);
         EndMenus();
       }},
  };
  // Full screen is the mode in which a page would end the program. The window is tried as well,
  // since nothing may open there either.
  for (char windowed : {0, 1}) {
    eng_main_window_windowed = windowed;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (windowed ? " in a window" : " in full screen"));
      c.act();
      EXPECT_EQ(program.IsExiting(), 0);
      // The running program must still be registered, so it was neither ended nor replaced on the
      // way.
      EXPECT_EQ(eng_main_program, &program);
      EXPECT_TRUE(opened.empty());
    }
  }
  EXPECT_EQ(MainGetResolutionLinkCB(RESOLUTION_LINK_HOME_PAGE), nullptr);
  EXPECT_EQ(MainGetResolutionLinkCB(RESOLUTION_LINK_FORUM), nullptr);
  // Five actions in two modes make ten attempts, but the message is written the first time only.
  EXPECT_EQ(testsupport::LogCount("No web site set (build setting QUOBE_WEB_SITE)"), 1) << LogText();
  VariousSetUrlOpenerForTests(nullptr);
  OnlineSettingsSet(nullptr);
  eng_main_window_windowed = 1;
}

// ---- The score box ----

HighScore Score(const char* name, int points, int day, int start = 0, int reached = 4) {
  // Country, user, year and month are the same for each row, so rows made with the same name,
  // points, day and levels are equal in full. The test of two equal rows depends on that.
  HighScore h = {};
  h.game_type = 0;
  h.difficulty = 0;
  snprintf(h.name, sizeof(h.name), "%s", name);
  snprintf(h.country, sizeof(h.country), "GB");
  h.user_id = 7;
  h.date.year = 2024;
  h.date.month = 5;
  h.date.day = static_cast<EngInt8>(day);
  // Levels count from 0 here and are shown one higher: 0 and 4 appear as "01-05". A start of -1
  // leaves the levels cell empty.
  h.start_level = static_cast<EngInt8>(start);
  h.level_reached = static_cast<EngInt8>(reached);
  h.score = points;
  return h;
}

// The local Arcade table of difficulty 0, with a last score at `last` (-1 none).
void FillTable(const std::vector<HighScore>& rows, int last) {
  options.difficulty[GT_ARCADE] = 0;
  GameScores& t = options.scores[0][0];
  memset(&t, 0, sizeof(t));
  t.count = static_cast<EngInt32>(rows.size());
  // Rows are stored as given, without sorting, so callers list them from the highest score down.
  for (size_t i = 0; i < rows.size(); i++) t.entries[i] = rows[i];
  if (last >= 0) {
    t.last_score_exists = 1;
    // The last score is a copy of its row, kept together with the row's number, so the screen can
    // look for it by its content.
    t.last_score = rows[last];
    t.last_score_entry_num = last;
  }
}

std::vector<std::string> RowTexts(int row) {
  std::vector<std::string> v;
  // The number of columns belongs to the list now shown, 5 for the local and 7 for the online one,
  // so the screen must be open before this is called. Row -1 is the heading.
  for (int col = 0; col < mc_scores_num_cols; col++) {
    const char* t = MainFillScoresTabPanelCB(row, col, nullptr);
    v.push_back(t ? t : "(null)");
  }
  return v;
}

TEST_F(MainScreen, LocalTableCells) {
  FillTable({Score("Ann", 900, 3, 0, 4), Score("Bob", 50, 17, -1, 2)}, -1);
  StartType(GT_ARCADE);
  EXPECT_STREQ(Btn("OnlineScores")->GetTextP(), "LOCAL");
  EXPECT_STREQ(Btn("ScoresRange")->GetTextP(), "ALL TIME");
  EXPECT_FALSE(Enabled("ScoresRange"));
  EXPECT_FALSE(Enabled("UpdateScores"));
  EXPECT_FALSE(Enabled("SubmitScore")) << "no last score";
  EXPECT_EQ(mwinMainMainWinScoresTabPanel->GetNumRows(), 2);
  EXPECT_EQ(RowTexts(-1), (std::vector<std::string>{"POS.", "NAME", "LEVELS", "DATE", "SCORE"}));
  EXPECT_EQ(RowTexts(0), (std::vector<std::string>{"1", "Ann", "01-05", "MAY 3", "900"}));
  EXPECT_EQ(RowTexts(1), (std::vector<std::string>{"2", "Bob", "", "MAY 17", "50"}));
  // Past the end the position is still worked out from the row number, but the other cells have no
  // text.
  EXPECT_EQ(RowTexts(2), (std::vector<std::string>{"3", "(null)", "(null)", "(null)", "(null)"}));
  EXPECT_EQ(mc_last_high_score_pos, -1);
  // Null means no colour of its own. With no last score in the table, no row is picked out.
  EXPECT_EQ(MainGetScoresTabPanelTextColourCB(0, 1, nullptr), nullptr);
}

TEST_F(MainScreen, TheLaterOfTwoEqualRowsPulses) {
  const HighScore same = Score("Ann", 500, 3);
  // The last score is noted as entry 1, yet row 2 holds the same values. The highlight goes to the
  // lower of the two.
  FillTable({Score("Zed", 900, 1), same, same, Score("Bob", 10, 1)}, 1);
  StartType(GT_ARCADE);
  EXPECT_TRUE(Enabled("SubmitScore"));
  EXPECT_EQ(mc_last_high_score_pos, 2);
  EXPECT_EQ(MainGetScoresTabPanelTextColourCB(2, 0, nullptr), &mc_scores_highlight_col);
  EXPECT_EQ(MainGetScoresTabPanelTextColourCB(1, 0, nullptr), nullptr);
  // Started at the opposite ends, so the first tick already replaces both and the range seen is
  // the real one.
  float seen_min = 1, seen_max = 0;
  for (int i = 0; i < 60; i++) {
    // Despite its name this holds the length of a frame in seconds, so the 60 ticks cover one
    // second of the pulse.
    eng_main_frames_per_second = 1.0f / 60;
    Tick();
    seen_min = std::min(seen_min, mc_scores_highlight_col.a);
    seen_max = std::max(seen_max, mc_scores_highlight_col.a);
  }
  EXPECT_GE(seen_min, 0.5f);
  EXPECT_LE(seen_max, 1.0f);
  EXPECT_GT(seen_max - seen_min, 0.3f) << "it pulses";
}

// The score box of a build with and without a score server. The online
// list exists only with one; without, the box opens on the local table
// whatever the player chose, ONLINE has nothing to switch to, and the
// choice stays as it was for a build with a server. The online list comes
// from a fresh cache file, so that no fetch is made.
TEST_F(MainScreen, TheBoxOpensOnTheOnlineListOnlyWithAScoreServer) {
  FillTable({Score("Ann", 900, 3), Score("Bob", 50, 17), Score("Cy", 20, 1)}, -1);
  options.scores_range = 1;
  // Sets up the score module for the yearly Arcade list of difficulty 0, so that the reply handed
  // over next is stored for exactly the list the cases open.
  ASSERT_EQ(ScoresRefreshOnlineScores(GT_ARCADE, 0, static_cast<ScoresRange>(1), 0), 1);
  const std::string reply = scorestest::ListReply({scorestest::Entry(1200, "Dee", "FR", 9, "-", 2024, 12, 5, 'L'),
                                                   scorestest::Entry(800, "Eve", "GB", 4, "-", 2024, 1, 30, 'L')});
  // Hands over a server's reply directly, with no network involved.
  ASSERT_EQ(s_scores_main->TakeReply(reply.c_str(), static_cast<EngUInt32>(reply.size()), nullptr, nullptr), 1);
  // Drops the list held in memory, so the cases below have to take it from the cache file.
  ScoresExit();
  // Three local rows against two online ones, with different first names, so the row count and the
  // name each tell which list is shown. Without a server both choices must give the same screen.
  struct Case {
    const char* name;
    bool server;
    EngUInt8 chosen;  // options.online_scores
    const char* shown;
    int rows;
    const char* first;  // the first row's name
    bool toggle;        // ONLINE/LOCAL can be pressed
  };
  const Case cases[] = {
      {"server, online chosen", true, 1, "ONLINE", 2, "DEE", true},
      {"server, local chosen", true, 0, "LOCAL", 3, "Ann", true},
      {"no server, online chosen", false, 1, "LOCAL", 3, "Ann", false},
      {"no server, local chosen", false, 0, "LOCAL", 3, "Ann", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scorestest::UseScoreServer(c.server ? scorestest::RefusingScoreServer() : "");
    options.online_scores = c.chosen;
    StartType(GT_ARCADE);
    Tick();
    EXPECT_STREQ(Btn("OnlineScores")->GetTextP(), c.shown);
    EXPECT_EQ(Enabled("OnlineScores"), c.toggle);
    const bool online = std::string(c.shown) == "ONLINE";
    EXPECT_EQ(Enabled("ScoresRange"), online);
    EXPECT_EQ(Enabled("UpdateScores"), online);
    EXPECT_EQ(mc_scores_num_cols, online ? 7 : 5);
    EXPECT_EQ(mwinMainMainWinScoresTabPanel->GetNumRows(), c.rows);
    EXPECT_EQ(RowTexts(0)[1], c.first);
    // The box falls back to the local table without writing that back to the options.
    EXPECT_EQ(options.online_scores, c.chosen) << "the player's choice is kept";
    EndMenus();
    // Shuts the score module after each case, so the next one starts with nothing loaded.
    ScoresExit();
  }
  OnlineSettingsSet(nullptr);
}

TEST_F(MainScreen, OnlineListCellsRangeAndUpdate) {
  // A build with a score server, where nothing answers.
  scorestest::UseScoreServer(scorestest::RefusingScoreServer());
  options.online_scores = 1;
  options.scores_range = 0;
  StartType(GT_ARCADE);
  // Range 0 is shown and fetched as the yearly list.
  EXPECT_STREQ(Btn("ScoresRange")->GetTextP(), "YEARLY");
  // The correction from 0 to 1 is written back, so the button, the option and the fetched list
  // agree on the range.
  EXPECT_EQ(options.scores_range, 1);
  ASSERT_NE(s_scores_main, nullptr);
  EXPECT_EQ(s_scores_main->GetRange(), 1);
  // No list yet: an empty panel and UPDATE waits for the fetch's end.
  EXPECT_EQ(mwinMainMainWinScoresTabPanel->GetNumRows(), 0);
  EXPECT_FALSE(Enabled("UpdateScores"));
  EXPECT_EQ(mc_scores_updating, 1);
  // The fetch is refused at once; the tick takes its end.
  for (int i = 0; i < 2000 && mc_scores_updating; i++) {
    // The fetch ends on its own time, so the loop waits a millisecond between ticks and gives up
    // after 2000 rounds, about two seconds.
    usleep(1000);
    Tick();
  }
  EXPECT_TRUE(Enabled("UpdateScores"));
  EXPECT_EQ(mc_scores_updating, 0);

  ScoresScore a = scorestest::Entry(1200, "Ann Lee", "FR", 9, "-", 2024, 12, 5, 'L');
  // Both levels share one number, the start in the upper 16 bits and the level reached in the
  // lower. They are shown as they are, "03-07", not raised by one as in the local table.
  a.v4 = (3u << 16) | 7u;
  ScoresScore b = scorestest::Entry(800, "Bob", "GB", 4, "-", 2024, 1, 30, 'L');
  std::string reply = scorestest::ListReply({a, b});
  ASSERT_EQ(s_scores_main->TakeReply(reply.c_str(), static_cast<EngUInt32>(reply.size()), nullptr, nullptr), 1);
  // The reply was handed over behind the screen's back, so the panel has to be set up again before
  // it shows the two rows.
  MainSetupScores(0);
  EXPECT_EQ(mwinMainMainWinScoresTabPanel->GetNumRows(), 2);
  EXPECT_EQ(RowTexts(-1), (std::vector<std::string>{"POS.", "NAME", "(null)", "(null)", "LEVELS", "DATE", "SCORE"}));
  EXPECT_EQ(RowTexts(0), (std::vector<std::string>{"1", "ANN LEE", "(null)", "(null)", "03-07", "DEC 5", "1200"}));
  EXPECT_EQ(RowTexts(1), (std::vector<std::string>{"2", "BOB", "(null)", "(null)", "", "JAN 30", "800"}));
  EXPECT_EQ(RowTexts(2)[1], "(null)");

  // RANGE steps through 1..4 and wraps; LOCAL switches back.
  for (const char* want : {"MONTHLY", "WEEKLY", "DAILY", "YEARLY"}) {
    // The range starts at 1, YEARLY. Three presses reach 4, DAILY, and the fourth wraps to 1 and
    // not to 0.
    Press("ScoresRange");
    EXPECT_STREQ(Btn("ScoresRange")->GetTextP(), want);
  }
  Press("OnlineScores");
  EXPECT_EQ(options.online_scores, 0);
  EXPECT_STREQ(Btn("OnlineScores")->GetTextP(), "LOCAL");
  EXPECT_EQ(mc_scores_num_cols, 5);
  OnlineSettingsSet(nullptr);
}

TEST_F(MainScreen, TheTickKeepsTheGameOverCheckApartAndWaitsForPopups) {
  FillTable({Score("Ann", 500, 3)}, 0);
  StartType(GT_ARCADE);
  // Both duties are now waiting at once. The first tick may do the game over check only and must
  // leave the submission for a later one.
  MainControlSubmitLastHighScore();
  MainSetCheckGameOverScore();
  Tick();
  EXPECT_EQ(mc_check_game_over_score, 0);
  EXPECT_EQ(mc_submit_last_high_score, 1) << "not in the same tick";
  // A popup holds the submission back.
  mwin.PopupMessage("T", "Shown");
  // Several ticks, so the submission is held for as long as the popup is up and not just for one
  // frame.
  Tick(3);
  EXPECT_EQ(mc_submit_last_high_score, 1);
  AnswerPopup(1);
  Tick();
  // With the popup gone, a single tick is enough to take up the waiting submission and clear its
  // mark.
  EXPECT_EQ(mc_submit_last_high_score, 0);
}

}  // namespace
