/*
 * Runs the main set-up screen: the choice of game, the player's own puzzles and the score box.
 * Nearly each change ends in MainUpdateButtons, which rebuilds the controls from the saved
 * options, binds the choices to those options and calls MainSetupScores for the score box. Online
 * scores arrive in the background: MainUpdateScoresCB starts a fetch, and TickCB notices its end
 * and fills the table again. The free functions and toolkit callbacks share the mc_ values below
 * and reach the screen through main_cc, so a MainCC must exist before they can show a message or
 * change screen.
 */
#include "MainCC.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "EngDebug.h"
#include "EngDevice.h"
#include "EngDeviceHooks.h"
#include "EngMain.h"
#include "EngMisc.h"
#include "EngMiscDate.h"
#include "EngProgram.h"
#include "EngRandom.h"
#include "EngWindow.h"
#include "Country.h"
#include "Game.h"
#include "GameSeams.h"
#include "Levels.h"
#include "PauseCC.h"
#include "MWin.h"
#include "MWinButton.h"
#include "MWinTabPanel.h"
#include "MWinWindow.h"
#include "OnlineSettings.h"
#include "Platform.h"
#include "Quobe.h"
#include "QuobeScreens.h"
#include "SaveGame.h"
#include "Scores.h"
#include "ScoresMain.h"
#include "UserInfo.h"
#include "Various.h"
#include "Puzzles.h"

// Index into my_puzzle_files. It can go stale when the list is reloaded, so
// MainUpdateMyPuzzleEntry puts it back to 0 when it is out of range.
EngInt32 mc_cur_puzzle = 0;
EngUInt8 mc_no_puzzles = 0;
char mc_puzzle_name_text[MAIN_PUZZLE_NAME_SIZE];
// Requests set by other code and cleared by TickCB when it acts on them, so that the work is done
// in the screen's own tick.
EngUInt8 mc_check_game_over_score = 0;
EngUInt8 mc_submit_last_high_score = 0;
EngUInt8 mc_scores_updating = 0;
EngInt32 mc_scores_num_cols = 0;
EngInt32 mc_num_scores = 0;
// Row of the player's last score in the list on show, or -1 when it is not there.
EngInt32 mc_last_high_score_pos = -1;
ColourRGBA mc_scores_highlight_col = {1, 1, 1, 1};

namespace {

// The screen made last; null until the constructor has run.
MainCC* main_cc = nullptr;

char mc_fill_puzzle_starting_level_str[64];
// Kept at file level because MainDoGoOnline, called after the program's exit, gets no argument and
// reads the address from here.
char main_web_str[VARIOUS_ONLINE_STR_SIZE];

// The score box's columns (-1: not shown); the position column is 0.
EngUInt8 mc_scores_col_pos = 1;
EngInt32 mc_scores_col_name = -1;
EngInt32 mc_scores_col_platform = -1;
EngInt32 mc_scores_col_country = -1;
EngInt32 mc_scores_col_levels = -1;
EngInt32 mc_scores_col_date = -1;
EngInt32 mc_scores_col_score = -1;
char mc_scores_ret_str[64];
char mc_scores_online = 0;  // the columns were set up for the online list

const char* const scores_ranges_adj_caps_strs[SCORES_NUM_RANGES] = {"ALL TIME", "YEARLY", "MONTHLY", "WEEKLY",
                                                                     "DAILY"};
const char* const kNoPuzzlesText[] = {"( NO PUZZLES CREATED )"};
const char* const kBlankText[] = {" "};

MWin* MainMWin() { return main_cc ? main_cc->GetMWinVar() : nullptr; }

void Goto(euint id) {
  if (main_cc && main_cc->GetScreensVar()) main_cc->GetScreensVar()->GotoScreen(id, nullptr);
}

void ShowMessage(const char* title, const char* text) {
  MWin* mw = MainMWin();
  if (mw) mw->PopupMessage(title, text, nullptr, nullptr);
}

// Repairs a bad saved type in the options themselves, so the result can index the per-type arrays
// and the options agree with it.
int ChosenType() {
  if (options.chosen_type < 0 || options.chosen_type >= 4) options.chosen_type = 0;
  return options.chosen_type;
}

void Show(MWinButton* b, bool on) {
  if (!b) return;
  if (on) {
    b->SetVisibleFlag(1);
  } else {
    b->Hide();
  }
}

// Without this overload a tab panel would need a cast at each call.
void Show(MWinTabPanel* p, bool on) { Show(static_cast<MWinButton*>(p), on); }

void Enable(MWinButton* b, bool on) {
  if (!b) return;
  if (on) {
    b->Enable();
  } else {
    b->Disable();
  }
}

// A negative count is treated as an empty list.
int MyPuzzleCount() { return num_my_puzzles < 0 ? 0 : static_cast<int>(num_my_puzzles); }

// The player's puzzle at a place of the list, or null.
const char* MyPuzzleName(int index) {
  return index >= 0 && index < MyPuzzleCount() ? my_puzzle_files[index].name : nullptr;
}

// The Puzzle type's difficulty, kept inside its three lists.
int PuzzleDifficulty() {
  // The repaired value is written back, because the difficulty choice is bound to this very
  // option.
  if (options.difficulty[GT_PUZZLE] < 0 || options.difficulty[GT_PUZZLE] > 2) options.difficulty[GT_PUZZLE] = 0;
  return options.difficulty[GT_PUZZLE];
}

// The label and choice of a row get the row's top and height.
void PlaceRow(MWinButton* label, MWinButton* choice, int* y, int height) {
  for (MWinButton* b : {label, choice}) {
    if (!b) continue;
    const MWinArea* a = b->GetOrigArea();
    // Keeps each control's own x and width; just the vertical place and height are shared by the
    // pair.
    b->SetOrigPos(a->x, static_cast<float>(*y), a->width, static_cast<float>(height));
  }
  *y += height + 10;
}

// Stacks the type's rows under the heading. With the heading at y 100 and 30 high, rows are 25
// high; Arcade's first row starts at 141 and its second at 141 + 25 + 10 = 176. The caller must
// have checked that the game type button exists, as MainUpdateButtons does.
void LayOutRows(int type) {
  MWinArea heading;
  if (!mwinMainMainWinGameTypeButton->GetOrigArea(&heading)) return;
  const int top = static_cast<int>(heading.y);
  const int bottom = static_cast<int>(heading.y + heading.height);
  const int height = bottom - top - 5;
  int y = bottom + (type == GT_PUZZLE ? 10 : type == GT_MY_PUZZLES ? 12 : 11);
  if (type != GT_MY_PUZZLES) {
    PlaceRow(mwinMainMainWinDifficultyTextButton, mwinMainMainWinDifficultyChoice, &y, height);
    PlaceRow(mwinMainMainWinStartingLevelTextButton, mwinMainMainWinStartingLevelChoice, &y, height);
  } else {
    PlaceRow(mwinMainMainWinMyPuzzleTextButton, mwinMainMainWinMyPuzzleChoice, &y, height);
  }
}

// Offers the starting puzzles of the chosen difficulty. With none to offer it disables the row and
// the start button, so it has to run after MainUpdateButtons has enabled that button.
void SetUpStartingPuzzle() {
  MWinButton* choice = mwinMainMainWinStartingLevelChoice;
  const int d = PuzzleDifficulty();
  const int n = PuzzlesDiffListCount(d);
  if (n <= 0) {
    Enable(choice, false);
    Enable(mwinMainMainWinStartingLevelTextButton, false);
    if (choice) {
      // Unbound, so that no other difficulty's starting puzzle is touched.
      choice->ChoiceReset();
      choice->ChoiceUseArrows(1);
      choice->ChoiceSetStrings(1, const_cast<const char**>(kBlankText));
    }
    Enable(mwinMainMainWinStartGameButton, false);
    mc_no_puzzles = 1;
    return;
  }
  Enable(choice, true);
  Enable(mwinMainMainWinStartingLevelTextButton, true);
  mc_no_puzzles = 0;
  if (!choice) return;
  choice->ChoiceSetStringsCallback(n, MainControlFillPuzzleStartingLevelCB, nullptr);
  // Each difficulty remembers its own starting puzzle. It is put in range before the choice is
  // bound to it, as the list may be shorter than when it was saved.
  if (options.puzzle_start_level[d] < 0 || options.puzzle_start_level[d] >= n) options.puzzle_start_level[d] = 0;
  choice->ChoiceRegisterCharVariable(&options.puzzle_start_level[d], 0);
}

void MainDoGoOnline() { VariousGoOnlineNow(main_web_str); }

}  // namespace

// ---- The screen ---------------------------------------------------------------------

MainCC::MainCC(MWinScreens* screens) {
  SetScreensVar(screens);
  main_cc = this;
}

// Sets up the controls and then resumes a game marked as saved for the chosen type.
void MainCC::StartingCB(void*) {
  if (mwinMainMainWinBackButton) mwinMainMainWinBackButton->SetEscapeButtonForParentWindow();
  const int type = ChosenType();
  MainUpdateButtons();
  if (options.saved_game[type]) {
    // Cleared before the attempt, so a game that fails to resume shows its error once and not each
    // time the screen starts.
    options.saved_game[type] = 0;
    if (!ResumeSavedGame(0)) ShowMessage(nullptr, "ERROR TRYING TO RESUME GAME");
  }
}

// Brings the whole screen in line with the chosen type, and can be called again at any time. The
// order matters: the options are repaired and bound first, the buttons get their general state
// next, and the parts for one type then narrow it. Does nothing while the window's controls do not
// exist.
void MainUpdateButtons() {
  if (!mwinMainMainWinGameTypeButton) return;
  mc_no_puzzles = 0;
  const int type = ChosenType();
  mwinMainMainWinGameTypeButton->SetTextPrintf("%s GAMES", game_type_strs[type]);
  for (MWinButton* c : {mwinMainMainWinDifficultyChoice, mwinMainMainWinStartingLevelChoice,
                        mwinMainMainWinMyPuzzleChoice}) {
    if (c) c->ChoiceUseArrows(1);
  }
  MWinButton* diff = mwinMainMainWinDifficultyChoice;
  MWinButton* level = mwinMainMainWinStartingLevelChoice;
  // Arcade and Strategic share the ten level names, but each is bound to its own saved starting
  // level.
  const char** levels = const_cast<const char**>(level_strs);
  switch (type) {
    case GT_ARCADE:
    case GT_STRATEGIC:
      if (mwinMainMainWinDifficultyTextButton)
        mwinMainMainWinDifficultyTextButton->SetText(type == GT_ARCADE ? "DIFFICULTY" : "SIZE");
      if (diff) diff->ChoiceSetStrings(type == GT_ARCADE ? 4 : 6, const_cast<const char**>(difficulty_strs[type]));
      if (level) {
        level->ChoiceSetStrings(10, levels);
        level->ChoiceRegisterCharVariable(
            type == GT_ARCADE ? &options.arcade_start_level : &options.strategic_start_level, 0);
      }
      Enable(level, true);
      Enable(mwinMainMainWinStartingLevelTextButton, true);
      break;
    case GT_PUZZLE:
      if (mwinMainMainWinDifficultyTextButton) mwinMainMainWinDifficultyTextButton->SetText("DIFFICULTY");
      if (diff) diff->ChoiceSetStrings(3, const_cast<const char**>(difficulty_strs[type]));
      break;
    default: {
      // The kept name's puzzle becomes the selection; the last match wins
      // and a name matching no file keeps the selection as it is.
      const int n = MyPuzzleCount();
      int found = -1;
      for (int i = 0; i < n; i++) {
        const char* name = MyPuzzleName(i);
        if (name && strcasecmp(name, options.my_puzzle_name) == 0) found = i;
      }
      if (found >= 0 && found != mc_cur_puzzle) mc_cur_puzzle = found;
      if (n > 0) MainUpdateMyPuzzleEntry();
      break;
    }
  }
  const bool levels_rows = type != GT_MY_PUZZLES;
  if (levels_rows && diff) {
    // Called for its repair of the option; the result is not needed here. It has to come before
    // the choice is bound to the value.
    if (type == GT_PUZZLE) PuzzleDifficulty();
    diff->ChoiceRegisterCharVariable(&options.difficulty[type], 0);
  }
  for (MWinButton* b : {mwinMainMainWinDifficultyTextButton, mwinMainMainWinDifficultyChoice,
                        mwinMainMainWinStartingLevelTextButton, mwinMainMainWinStartingLevelChoice})
    Show(b, levels_rows);
  for (MWinButton* b : {mwinMainMainWinMyPuzzleTextButton, mwinMainMainWinMyPuzzleChoice,
                        mwinMainMainWinPuzzleNewButton, mwinMainMainWinPuzzleEditButton,
                        mwinMainMainWinPuzzleDeleteButton})
    Show(b, !levels_rows);

  // A score can be submitted when the chosen type and difficulty have a score table and a last
  // score in it.
  const bool last_score = ScoresGetGameScoresForCurrentGameTypeAndDifficulty(0) &&
                          ScoresGetLastScoreForCurrentGameTypeAndDifficulty(nullptr);
  Enable(mwinMainMainWinSubmitScoreButton, last_score);
  // The general case; My Puzzles without a puzzle and Puzzle without a starting level switch it
  // off again further down.
  Enable(mwinMainMainWinStartGameButton, true);

  LayOutRows(type);

  if (type == GT_MY_PUZZLES) {
    const int n = MyPuzzleCount();
    for (MWinButton* b : {mwinMainMainWinStartGameButton, mwinMainMainWinPuzzleEditButton,
                          mwinMainMainWinPuzzleDeleteButton, mwinMainMainWinMyPuzzleChoice,
                          mwinMainMainWinMyPuzzleTextButton})
      Enable(b, n > 0);
    // A player keeps at most 100 puzzles.
    Enable(mwinMainMainWinPuzzleNewButton, n <= 99);
    MainUpdateMyPuzzleEntry();
    for (MWinButton* b : {mwinMainMainWinScoresBoxButton, mwinMainMainWinOnlineScoresButton,
                          mwinMainMainWinSubmitScoreButton, mwinMainMainWinUpdateScoresButton,
                          mwinMainMainWinScoresRangeButton})
      Show(b, false);
    Show(mwinMainMainWinScoresTabPanel, false);
    // My Puzzles has no score box, so the score set-up below is left out along with any online
    // fetch.
    return;
  }
  Show(mwinMainMainWinScoresBoxButton, true);
  Show(mwinMainMainWinScoresTabPanel, true);
  if (type == GT_PUZZLE) SetUpStartingPuzzle();
  MainSetupScores(1);
}

void MainGameTypeCB() { MainUpdateButtons(); }

// Makes the list, the selected index and the name kept in the options agree. The name is what
// survives a reload of the puzzles: MainUpdateButtons looks it up to find the index again. With no
// puzzles the kept name is left as it was.
void MainUpdateMyPuzzleEntry() {
  MWinButton* choice = mwinMainMainWinMyPuzzleChoice;
  const int type = ChosenType();
  const int n = type == GT_MY_PUZZLES ? MyPuzzleCount() : 0;
  if (n == 0) {
    if (choice) choice->ChoiceSetStrings(1, const_cast<const char**>(kNoPuzzlesText));
    return;
  }
  if (mc_cur_puzzle < 0 || mc_cur_puzzle >= n) mc_cur_puzzle = 0;
  if (choice) {
    choice->ChoiceSetStringsCallback(n, MainControlFillPuzzleChoiceCB, nullptr);
    choice->ChoiceSetSel(mc_cur_puzzle, 0);
  }
  const char* name = MyPuzzleName(mc_cur_puzzle);
  if (name) EngSafeStrcpy(options.my_puzzle_name, name, sizeof(options.my_puzzle_name));
}

// Supplies one entry of the starting-level choice, counting from 1 for the player: index 4 reads
// "LEVEL 5 : " and the name. The text lies in one static buffer and lasts until the next call.
const char* MainControlFillPuzzleStartingLevelCB(int index, MWinButton*, void*) {
  if (options.chosen_type != GT_PUZZLE) return "PSL_???";
  const int d = PuzzleDifficulty();
  const int n = PuzzlesDiffListCount(d);
  if (n <= 0) return "None";
  const char* name = index >= 0 && index < n ? PuzzlesDiffListName(d, index) : nullptr;
  if (!name) return "XXX";
  snprintf(mc_fill_puzzle_starting_level_str, sizeof(mc_fill_puzzle_starting_level_str), "LEVEL %d : %s", index + 1,
           name);
  return mc_fill_puzzle_starting_level_str;
}

// Gives the name straight from the puzzle list, so the text is valid as long as that list is.
const char* MainControlFillPuzzleChoiceCB(int index, MWinButton*, void*) {
  if (options.chosen_type != GT_MY_PUZZLES) return "PC_???";
  const int n = MyPuzzleCount();
  if (n == 0) return "None";
  const char* name = index >= 0 && index < n ? MyPuzzleName(index) : nullptr;
  return name ? name : "XXX";
}

// Returns the reason a name is refused, or null when it can be used. With a puzzle "MAZE" in the
// list, "Maze" is refused as well.
const char* MainCheckNewPuzzleName(const char* name) {
  if (!name || !name[0]) return "ENTER A NAME FOR THE PUZZLE";
  if (strlen(name) > MAIN_PUZZLE_NAME_MAX || !PuzzlesIsNameOk(name))
    return "A PUZZLE NAME IS 1 TO 14 LETTERS, DIGITS, BLANKS, '_' OR '-'";
  const int n = MyPuzzleCount();
  for (int i = 0; i < n; i++) {
    const char* other = MyPuzzleName(i);
    // Names are upper-cased when written, so case does not tell puzzles apart.
    if (other && strcasecmp(other, name) == 0) return "A PUZZLE OF THAT NAME ALREADY EXISTS";
  }
  return nullptr;
}

// Takes the typed name after the popup. Cancel or an empty text changes nothing; a refused name is
// explained and no puzzle is made.
void MainAfterPuzzleNewPopupCB(MWin*, char result, void*) {
  if (result != MWIN_POPUP_ANSWER_OK || !mc_puzzle_name_text[0]) return;
  char name[MAIN_PUZZLE_NAME_SIZE + 1];
  // One more than the popup takes, so that an over-long name is seen.
  EngSafeStrcpy(name, mc_puzzle_name_text, sizeof(name));
  const char* why = MainCheckNewPuzzleName(name);
  if (why) {
    ShowMessage("INVALID PUZZLE NAME", why);
    return;
  }
  const int type = ChosenType();
  if (!PuzzlesReset(static_cast<GameType>(type), name)) return;
  // Remembered now, so that MainUpdateButtons can select the new puzzle once it is in the list.
  if (type == GT_MY_PUZZLES) EngSafeStrcpy(options.my_puzzle_name, name, sizeof(options.my_puzzle_name));
  PuzzlesPrepareToStart();
  Goto(CP_PROPS_SCREEN_ID);
}

void MainAfterPuzzleDeletePopupCB(MWin*, char result, void*) {
  if (result != MWIN_POPUP_ANSWER_OK || ChosenType() != GT_MY_PUZZLES) return;
  const char* listed = MyPuzzleName(mc_cur_puzzle);
  if (!listed) return;
  char name[USER_OPTIONS_MY_PUZZLE_NAME_SIZE];
  // The listed name points into my_puzzle_files, so it is copied before the deletion and the
  // reload work on that list.
  EngSafeStrcpy(name, listed, sizeof(name));
  if (!PuzzleDeleteFile(GT_MY_PUZZLES, name)) return;
  PuzzlesLoadPuzzlesType(GT_MY_PUZZLES);
  // The kept name now matches nothing, so the index stays and selects the puzzle that moved into
  // the gap. After deleting the last of three, index 2 is out of range and the first is chosen.
  MainUpdateButtons();
}

// Resumes the saved game when asked to and there is one; otherwise starts a new game of the chosen
// type. A failed resume ends with a message and does not fall back to a new game.
void MainStartGameCB(char resume) {
  if (resume && DoesASavedGameExist(0)) {
    if (ResumeSavedGame(0)) {
      PauseResumeCB();
    } else {
      ShowMessage(nullptr, "ERROR TRYING TO RESUME GAME");
    }
    return;
  }
  const int type = ChosenType();
  if (type == GT_MY_PUZZLES) {
    // The puzzle is loaded before game_type is touched, so a file that cannot be loaded leaves the
    // current game's type as it was.
    const char* name = MyPuzzleCount() > 0 ? MyPuzzleName(mc_cur_puzzle) : nullptr;
    if (!name || !PuzzlesLoadFromFile(GT_MY_PUZZLES, name)) return;
  } else if (type == GT_PUZZLE) {
    const int d = PuzzleDifficulty();
    const char* name = PuzzlesDiffListName(d, options.puzzle_start_level[d]);
    if (!name || !PuzzlesLoadFromFile(GT_PUZZLE, name)) return;
  } else {
    PuzzlesTurnOff();
  }
  game_type = static_cast<GameType>(type);
  // 0 for Arcade and 1 for the three other types, also kept in the options.
  play_game_type = type == GT_ARCADE ? 0 : 1;
  options.play_type = static_cast<EngUInt8>(play_game_type);
  GameLeaveMenus(QuobeNewGame, 0);
}

// Opens one of four pages of the web site. In full screen, unless never_exit is set, the player's
// data is saved and the program closed first, and the page opens from the exit callback; otherwise
// it opens at once.
void MainGoOnline(char which, char never_exit) {
  const char* path = nullptr;
  switch (which) {
    case 0:
      path = "/quobe/index.html";
      break;
    case 1:
      path = "/quobe/forums/index.html";
      break;
    case 2:
      path = "/quobe/support/index.html";
      break;
    case 3:
      path = "/quobe/CreatePuzzles.html";
      break;
    default:
      DebugErrorAlt(ENG_FUNC, "Where ? (%d)", which);
      return;
  }
  // Checked before anything is saved or closed: with no web site set no
  // page can open (the log says so once).
  const char* site = OnlineSettingsGetWebSite();
  if (!site) return;
  snprintf(main_web_str, sizeof(main_web_str), "%s%s", site, path);
  if (!never_exit && !eng_main_window_windowed && eng_main_program) {
    GameSaveUser(1);
    eng_main_program->SetAfterExitCB(MainDoGoOnline);
    eng_main_program->Exit(1);
    return;
  }
  VariousGoOnline(nullptr, nullptr, main_web_str, 0, 0, 1, 0);
}

const char* MainGetWebStr() { return main_web_str; }

// Sends each press to its action and returns 1, or 0 for a control that is not handled here. The
// choices have already stored their new value in the bound option, so the difficulty just needs
// the screen rebuilt.
char MainCC::ButtonsCallback(MWinButton* button, MWinButtonCallbackInfo*) {
  if (!button) return 0;
  MWin* mw = GetMWinVar();
  if (button == mwinMainMainWinDifficultyChoice || button == mwinMainMainWinGameTypeButton) {
    MainUpdateButtons();
  } else if (button == mwinMainMainWinMyPuzzleChoice) {
    mc_cur_puzzle = button->ChoiceGetSel();
    MainUpdateMyPuzzleEntry();
  } else if (button == mwinMainMainWinStartGameButton) {
    MainStartGameCB(0);
  } else if (button == mwinMainMainWinPuzzleNewButton) {
    // Emptied before the popup opens, so that an earlier name is not offered or taken again.
    mc_puzzle_name_text[0] = 0;
    if (mw)
      mw->PopupGetText(nullptr, "ENTER A NAME FOR YOUR NEW PUZZLE", mc_puzzle_name_text, MAIN_PUZZLE_NAME_SIZE,
                       MainAfterPuzzleNewPopupCB, nullptr);
  } else if (button == mwinMainMainWinPuzzleEditButton) {
    if (ChosenType() == GT_MY_PUZZLES && MyPuzzleCount() > 0) {
      const char* name = MyPuzzleName(mc_cur_puzzle);
      if (name && PuzzlesLoadFromFile(GT_MY_PUZZLES, name)) {
        PuzzlesPrepareToStart();
        Goto(CP_PROPS_SCREEN_ID);
      }
    }
  } else if (button == mwinMainMainWinPuzzleDeleteButton) {
    if (mw)
      mw->PopupOkCancel("CONFIRM PUZZLE DELETION", "ARE YOU SURE YOU WANT TO DELETE THIS PUZZLE ?",
                        MainAfterPuzzleDeletePopupCB, nullptr);
  } else if (button == mwinMainMainWinOnlineScoresButton) {
    // The choice is flipped in the options, and the score box is then rebuilt from them, starting
    // a fetch if the online list is shown.
    options.online_scores = options.online_scores ? 0 : 1;
    MainSetupScores(1);
  } else if (button == mwinMainMainWinScoresRangeButton) {
    if (options.online_scores) {
      // Steps 1, 2, 3, 4 and back to 1, YEARLY to DAILY. Range 0, ALL TIME, is not reached here;
      // it is the label for the local table.
      options.scores_range = static_cast<EngInt8>(options.scores_range >= 4 || options.scores_range < 1
                                                      ? 1
                                                      : options.scores_range + 1);
      MainSetupScores(1);
    }
  } else if (button == mwinMainMainWinSubmitScoreButton) {
    MainSubmitScoreCB();
  } else if (button == mwinMainMainWinUpdateScoresButton) {
    MainUpdateScoresCB(1, 0);
  } else if (button == mwinMainMainWinOptionsButton) {
    Goto(OPTIONS_SCREEN_ID);
  } else if (button == mwinMainMainWinBackButton) {
    Goto(SELECT_SCREEN_ID);
  } else {
    return 0;
  }
  return 1;
}

// ---- The score box ------------------------------------------------------------------

namespace {

// Compares at most the field's size, so a field filled to its end without a NUL is not read past.
bool SameText(const char* a, const char* b, size_t n) { return strncmp(a, b, n) == 0; }

bool SameDate(const EngMiscDate& a, const EngMiscDate& b) {
  return a.year == b.year && a.month == b.month && a.day == b.day;
}

// Whether a row of the list shown holds the last score.
bool RowIsLastScore(int row, const HighScore* last) {
  // The two lists hold different records, but the same facts must match in both: name, country,
  // user, date and points. The online record has the points in v1.
  if (mc_scores_online) {
    ScoresScore* e = ScoresGetOnlineScore(row, 0);
    return e && SameText(e->name, last->name, sizeof(last->name)) &&
           SameText(e->country, last->country, sizeof(e->country)) && e->uid == last->user_id &&
           SameDate(e->date, last->date) && e->v1 == last->score;
  }
  GameScores* table = ScoresGetGameScoresForCurrentGameTypeAndDifficulty(0);
  if (!table || row >= table->count) return false;
  const HighScore& e = table->entries[row];
  return SameText(e.name, last->name, sizeof(e.name)) && SameText(e.country, last->country, sizeof(e.country)) &&
         e.user_id == last->user_id && SameDate(e.date, last->date) && e.score == last->score;
}

int ChosenDifficulty() { return options.difficulty[ChosenType()]; }

// The online list is there only in a build with a score server; without
// one the box shows the local table, and the player's choice stays as it
// is for a build with one.
bool OnlineListShown() { return options.online_scores && OnlineSettingsGetScoreBase(); }

// Texts other than the name go through one buffer.
const char* RetInts(const char* format, int a, int b = 0) {
  // The text lasts until the next cell is asked for. Formats with a single number leave b unused,
  // which printf allows.
  snprintf(mc_scores_ret_str, sizeof(mc_scores_ret_str), format, a, b);
  return mc_scores_ret_str;
}

const char* RetDate(const char* month, int day) {
  snprintf(mc_scores_ret_str, sizeof(mc_scores_ret_str), "%s %d", month ? month : "", day);
  return mc_scores_ret_str;
}

const char* RetName(const char* name, size_t size) {
  // The name may fill its field without a NUL, so its length is bounded by the field and then by
  // the buffer, at 63 characters.
  size_t n = strnlen(name, size);
  if (n >= sizeof(mc_scores_ret_str)) n = sizeof(mc_scores_ret_str) - 1;
  memcpy(mc_scores_ret_str, name, n);
  mc_scores_ret_str[n] = 0;
  return mc_scores_ret_str;
}

// A displayed cell's rectangle, 20 x the widescreen ratio wide and centred.
bool IconRect(MWinTabPanel* panel, int row, int col, Dimension* rect) {
  MWinArea cell;
  if (col < 0 || !panel->GetEntryDisplayedArea(row, col, &cell)) return false;
  // At ratio 1 a cell at x 100 that is 30 wide gives an icon 20 wide at x 105.
  const float w = 20.0f * eng_main_window_x_widescreen_ratio;
  rect->x = cell.x + (cell.width - w) * 0.5f;
  rect->y = cell.y;
  rect->width = w;
  rect->height = cell.height;
  return true;
}

}  // namespace

// Rebuilds the score box for the local or the online list. The column numbers are handed out in
// order: online gives position, name, platform, country, levels, date and score as 0 to 6; local
// has no platform or country, so levels, date and score are 2, 3 and 4. The callbacks find their
// columns by these numbers. A non-zero fetch also starts an online update.
void MainSetupScores(char fetch) {
  MWinTabPanel* panel = mwinMainMainWinScoresTabPanel;
  if (!panel) return;
  panel->SetPreferences(1, 1, 0, 1, 0, 0, 0);
  panel->SetRenderPreferences(1, 5, 0, 0, 0, 0, 0, 1, 0.5f, 1, 0.5f);
  mc_scores_col_pos = 1;
  mc_scores_col_name = 1;
  int cols = 2;
  // Remembered with the columns, so that the cell callback reads the kind of list the columns were
  // made for, even if the option changes later.
  mc_scores_online = OnlineListShown() ? 1 : 0;
  // Without a score server there is no online list to switch to.
  Enable(mwinMainMainWinOnlineScoresButton, OnlineSettingsGetScoreBase() != nullptr);
  if (mc_scores_online) {
    if (options.scores_range < 1 || options.scores_range > 4) options.scores_range = 1;
    mc_scores_col_platform = cols++;
    mc_scores_col_country = cols++;
    if (mwinMainMainWinOnlineScoresButton) mwinMainMainWinOnlineScoresButton->SetText("ONLINE");
    Enable(mwinMainMainWinUpdateScoresButton, true);
    Enable(mwinMainMainWinScoresRangeButton, true);
    if (mwinMainMainWinScoresRangeButton)
      mwinMainMainWinScoresRangeButton->SetText(scores_ranges_adj_caps_strs[options.scores_range]);
  } else {
    mc_scores_col_platform = -1;
    mc_scores_col_country = -1;
    if (mwinMainMainWinOnlineScoresButton) mwinMainMainWinOnlineScoresButton->SetText("LOCAL");
    Enable(mwinMainMainWinUpdateScoresButton, false);
    if (mwinMainMainWinScoresRangeButton) mwinMainMainWinScoresRangeButton->SetText(scores_ranges_adj_caps_strs[0]);
    Enable(mwinMainMainWinScoresRangeButton, false);
  }
  mc_scores_col_levels = cols++;
  mc_scores_col_date = cols++;
  mc_scores_col_score = cols++;
  mc_scores_num_cols = cols;

  mc_last_high_score_pos = -1;
  mc_num_scores = 0;
  HighScore last;
  const HighScore* found = ScoresGetLastScoreForCurrentGameTypeAndDifficulty(nullptr);
  // Copied by value, because the fetch below goes through ScoresExit before the rows are compared.
  if (found) last = *found;

  if (mc_scores_online) {
    // This calls MainSetupScores again, but with fetch 0, so it goes one level deep. The rest of
    // this call then counts whatever is listed after the update was started.
    if (fetch) MainUpdateScoresCB(0, 0);
    mc_num_scores = ScoresGetOnlineScoresList(0) ? ScoresGetNumOnlineScores() : 0;
  } else {
    GameScores* table = ScoresGetGameScoresForCurrentGameTypeAndDifficulty(1);
    mc_num_scores = table ? table->count : 0;
  }
  if (mc_num_scores < 0) mc_num_scores = 0;
  // The local table has a fixed number of entries, so its stored count is held to that; the online
  // list is not cut here.
  if (mc_num_scores > GAME_SCORES_MAX_ENTRIES && !mc_scores_online) mc_num_scores = GAME_SCORES_MAX_ENTRIES;
  if (found) {
    for (int row = 0; row < mc_num_scores; row++)
      if (RowIsLastScore(row, &last)) mc_last_high_score_pos = row;
  }

  panel->SetEntryCallback(mc_num_scores, cols, -1, MainFillScoresTabPanelCB);
  panel->SetColumnTextAlign(0, MWIN_TEXT_ALIGN_CENTRE);
  panel->SetColumnTextAlign(mc_scores_col_name, MWIN_TEXT_ALIGN_LEFT);
  panel->SetColumnTextAlign(mc_scores_col_score, MWIN_TEXT_ALIGN_RIGHT);
  panel->SetColumnWidthPercentage(0, mc_scores_online ? 13 : 15);
  panel->SetColumnWidthPercentage(mc_scores_col_name, mc_scores_online ? 29 : 25);
  if (mc_scores_online) {
    panel->SetColumnWidthPercentage(mc_scores_col_platform, 9);
    panel->SetColumnWidthPercentage(mc_scores_col_country, 9);
  }
  panel->SetColumnWidthPercentage(mc_scores_col_levels, mc_scores_online ? 18 : 20);
  panel->SetColumnWidthPercentage(mc_scores_col_date, mc_scores_online ? 22 : 25);
  panel->SetColumnWidthPercentage(mc_scores_col_score, 20);
  panel->SetEntryTextColourCallback(MainGetScoresTabPanelTextColourCB);
}

// Starts a fetch of the online list for the chosen type, difficulty and range. The old list is
// dropped and the table set up again first, so no row refers to a score that has gone. A non-zero
// drop_cache also removes the saved files of all ranges; force is passed on to the refresh.
void MainUpdateScoresCB(char force, char drop_cache) {
  if (!OnlineListShown()) return;
  ScoresExit();
  MainSetupScores(0);
  mc_scores_updating = 1;
  // Has to follow MainSetupScores, which enables this button for the online list. TickCB enables
  // it again when the update is over.
  Enable(mwinMainMainWinUpdateScoresButton, false);
  const int type = ChosenType();
  const int difficulty = ChosenDifficulty();
  if (drop_cache) ScoresRemoveSavedFilesForAllRanges(type, difficulty);
  ScoresRefreshOnlineScores(type, difficulty, static_cast<ScoresRange>(options.scores_range), force);
}

void MainSubmitScoreCB() {
  // A new score can change the list of each range, so the saved files are dropped and the fetch is
  // forced.
  if (ScoresAddLastScore()) MainUpdateScoresCB(1, 1);
}

void MainControlSubmitLastHighScore() { mc_submit_last_high_score = 1; }

void MainSetCheckGameOverScore() { mc_check_game_over_score = 1; }

// Supplies one cell's text; a negative row asks for the headings. Null is returned for a cell
// without text, which includes the icon columns that RenderCB draws over. Cell texts are built in
// one shared buffer, overwritten by the next call.
const char* MainFillScoresTabPanelCB(int row, int col, MWinTabPanel*) {
  if (row < 0) {
    if (col == 0) return "POS.";
    if (col == mc_scores_col_name) return "NAME";
    if (col == mc_scores_col_levels) return "LEVELS";
    if (col == mc_scores_col_date) return "DATE";
    if (col == mc_scores_col_score) return "SCORE";
    return nullptr;
  }
  if (col == 0 && mc_scores_col_pos) return RetInts("%d", row + 1);
  if (mc_scores_online) {
    // The list may have shrunk since the table was set up, so the row is checked against the
    // present count.
    if (row >= ScoresGetNumOnlineScores()) return nullptr;
    ScoresScore* e = ScoresGetOnlineScore(row, 0);
    if (!e) return nullptr;
    if (col == mc_scores_col_name) return RetName(e->name, sizeof(e->name));
    if (col == mc_scores_col_date) return RetDate(EngMiscGetMonthShortStringCaps(e->date.month), e->date.day);
    if (col == mc_scores_col_levels) {
      // v4 packs two level numbers, the first in the upper 16 bits: 0x0003000C gives 3 and 12,
      // shown as "03-12". If either is 0 the cell stays empty.
      const int first = static_cast<int>(e->v4 >> 16);
      const int last = static_cast<int>(e->v4 & 0xffff);
      return first > 0 && last > 0 ? RetInts("%02d-%02d", first, last) : "";
    }
    if (col == mc_scores_col_score) return RetInts("%d", e->v1);
    return nullptr;
  }
  GameScores* table = ScoresGetGameScoresForCurrentGameTypeAndDifficulty(0);
  if (!table || row >= table->count || row >= GAME_SCORES_MAX_ENTRIES) return nullptr;
  const HighScore& e = table->entries[row];
  if (col == mc_scores_col_name) return RetName(e.name, sizeof(e.name));
  if (col == mc_scores_col_date) return RetDate(EngMiscGetMonthShortStringCaps(e.date.month), e.date.day);
  // Local levels are stored from 0 and shown from 1: start 0 and reached 9 read "01-10". A
  // negative level means none was recorded.
  if (col == mc_scores_col_levels)
    return e.start_level >= 0 && e.level_reached >= 0 ? RetInts("%02d-%02d", e.start_level + 1, e.level_reached + 1) : "";
  if (col == mc_scores_col_score) return RetInts("%d", e.score);
  return nullptr;
}

const ColourRGBA* MainGetScoresTabPanelTextColourCB(int row, int, MWinTabPanel*) {
  // The row >= 0 test matters for the heading: its row is negative and could equal the -1 that
  // stands for no last score.
  return row >= 0 && row == mc_last_high_score_pos ? &mc_scores_highlight_col : nullptr;
}

// Puts back the starting values of the pending requests and the highlight, so that nothing left
// over is acted on at the next tick.
void MainResetScoresState() {
  mc_check_game_over_score = 0;
  mc_submit_last_high_score = 0;
  mc_scores_updating = 0;
  mc_last_high_score_pos = -1;
  mc_num_scores = 0;
  mc_scores_highlight_col = {1, 1, 1, 1};
}

// Does the work that was put off until the screen ticks: the game-over score, the end of an online
// update, a requested submission and the throb of the highlighted row. The score check takes a
// tick to itself.
void MainCC::TickCB() {
  static float ang = 0;
  if (mc_check_game_over_score) {
    mc_check_game_over_score = 0;
    ScoresCheckGameOverScore();
    return;
  }
  if (mc_scores_updating) {
    // Without the button the window's controls are gone, and the wait for the update is given up.
    if (!mwinMainMainWinUpdateScoresButton) {
      mc_scores_updating = 0;
      return;
    }
    // The fetch runs in the background; its end is taken in here.
    if (s_scores_main) s_scores_main->IsUpdateFinished(nullptr, nullptr);
    if (!ScoresIsUpdating()) {
      mwinMainMainWinUpdateScoresButton->Enable();
      mc_scores_updating = 0;
      // Fetch is 0 here; with 1, each finished update would start the next.
      MainSetupScores(0);
    }
  }
  MWin* mw = GetMWinVar();
  // A submission asked for while a popup is open stays pending, and its flag is taken up once the
  // popup has closed.
  if (mw && mw->PopupIsOn()) return;
  if (mc_submit_last_high_score) {
    mc_submit_last_high_score = 0;
    MainSubmitScoreCB();
  }
  // Moves the alpha of the one highlight colour the cell callback hands out: a throb value of 0
  // gives 0.5 and 1 gives full opacity.
  if (mc_last_high_score_pos >= 0)
    mc_scores_highlight_col.a = 0.5f + 0.5f * EngMiscThrobEffect(&ang, eng_main_frames_per_second * 3, nullptr);
}

// Draws the flags and platform icons over the table's empty icon cells. It requires both the
// player's option and mc_scores_online, since the columns exist only after a set-up for the online
// list.
void MainCC::RenderCB(MWinRenderStage stage) {
  MWinTabPanel* panel = mwinMainMainWinScoresTabPanel;
  if (stage != 1 || options.chosen_type == GT_MY_PUZZLES || !panel || !options.online_scores || !mc_scores_online)
    return;
  if (!ScoresGetOnlineScoresList(0) || !eng_main_device) return;
  eng_main_device->EnableBlendingType(0);
  const char cropped = panel->CropToTableRowsArea(0);
  const int count = ScoresGetNumOnlineScores();
  const int last = panel->GetLastDisplayedRow();
  // Goes through the rows on display, and stops at the present number of scores in case the list
  // is shorter than the table.
  for (int row = panel->GetFirstDisplayedRow(); row >= 0 && row <= last && row < count; row++) {
    ScoresScore* e = ScoresGetOnlineScore(row, 0);
    if (!e) continue;
    Dimension rect;
    if (mc_scores_col_country >= 0 && IconRect(panel, row, mc_scores_col_country, &rect)) {
      // The code came from the server: bounded before the look-up.
      char code[SCORES_COUNTRY_SIZE];
      memcpy(code, e->country, sizeof(code) - 1);
      code[sizeof(code) - 1] = 0;
      const int country = CountryGetCountryNumFromCode(code, 1);
      if (country >= 0) CountryDrawFlagWithTransparency(country, &rect, 1);
    }
    if (mc_scores_col_platform >= 0 && e->platform != '?' && IconRect(panel, row, mc_scores_col_platform, &rect)) {
      // Leaves one unit free above and below, so that icons in neighbouring rows do not touch.
      rect.y += 1;
      rect.height -= 2;
      PlatformDrawIcon(e->platform, &rect, 1);
    }
  }
  // Drawn after the toolkit, outside any button: the crop goes off (the
  // panel's own restore would leave it on the panel, and the popups and
  // the game's first frames after the menus would be cut to the box).
  if (cropped) panel->RestoreAfterRenderAreaCrop();
  eng_main_device->DisableBlending();
}

// Lets the game ask for the score check through game_seams; the request is just a flag, taken up
// by the next TickCB.
void MainCCInstallSeams() { game_seams.SetupScreenCheckGameOverScore = MainSetCheckGameOverScore; }
