/*
 * Ties the controls of the puzzle properties screen to the global `puzzle`. StartingCB brings the
 * width and colour count into range and fills the choices; later the amounts, difficulty and level
 * are written through fields registered with their choices, while ButtonsCallback writes the width
 * and colour count. A typed name stays in the edit until CpPropsCheckForUpdatedName checks it,
 * saves the puzzle under it and removes the old file. The actions that apply the name call that
 * function first and stop when it returns 0.
 */
#include "CpPropsCC.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "EngMisc.h"
#include "EngWindow.h"
#include "Game.h"
#include "Levels.h"
#include "MWin.h"
#include "MWinButton.h"
#include "MWinScreens.h"
#include "MainCC.h"
#include "OnlineSettings.h"
#include "Puzzles.h"
#include "QuobeScreens.h"
#include "UserInfo.h"

namespace {

#define AMOUNTS_TOKEN "Misc_NumbersFrom0To39List"

// Goes through the global `screens`, because the free functions here have no controller to ask.
// Without an MWin the message is dropped.
void Popup(const char* title, const char* text) {
  MWin* mw = screens.GetMWin();
  if (mw) mw->PopupMessage(title, text, nullptr, nullptr);
}

// The name edit shows the puzzle's name again.
void ShowPuzzleName() {
  if (mwinCpPropsMainWinNameTextEdit) mwinCpPropsMainWinNameTextEdit->TextEditSetText(puzzle.name);
}

// Writes the puzzle under its current name; a popup when that fails.
char WritePuzzle() {
  if (PuzzlesSaveToFile()) return 1;
  Popup(nullptr, "COULD NOT SAVE PUZZLE FILE");
  return 0;
}

void EnterEditor() { PuzzlesPrepareToStart(); }

// Shared by the Test button and the T key. A name that is refused or cannot be saved keeps the
// player on this screen.
void StartTest() {
  if (CpPropsCheckForUpdatedName()) GameLeaveMenus(PuzzlesStartTestFromMWin, 0);
}

void SetUpChoice(MWinButton* choice) {
  if (!choice) return;
  choice->ChoiceReset();
  choice->ChoiceUseArrows(1);
}

}  // namespace

// The text lives in one static buffer, so a returned pointer is good only until the next call.
// Index 0 gives 0 + 7 - 2 = "5" and the last index, 15, gives "20".
const char* CpPropsFillWidthChoiceCB(int index, MWinButton*, void*) {
  static char text[8];
  if (index < 0 || index >= CP_PROPS_NUM_WIDTHS) return "XXX";
  snprintf(text, sizeof(text), "%d", index + CP_PROPS_MIN_WIDTH - 2);
  return text;
}

// Index 0 gives "1" and index 9 gives "10", from a static buffer that the next call overwrites.
const char* CpPropsFillBallTypesChoiceCB(int index, MWinButton*, void*) {
  static char text[8];
  if (index < 0 || index >= CP_PROPS_MAX_BALL_TYPES) return "XXX";
  snprintf(text, sizeof(text), "%d", index + 1);
  return text;
}

char CpPropsCheckForUpdatedName() {
  MWinButton* edit = mwinCpPropsMainWinNameTextEdit;
  // Without an edit there is no name to apply, which counts as success so that callers go on.
  if (!edit) return 1;
  const char* typed = edit->TextEditGetTextP();
  // One character longer than `old_name`, so that a text just too long reaches the checks as it is
  // instead of being cut to a valid name.
  char name[PUZZLE_NAME_SIZE + 1];
  EngSafeStrcpy(name, typed ? typed : "", sizeof(name));
  // An unchanged name returns without writing anything, so callers that need the other properties
  // on disk call WritePuzzle as well.
  if (strcmp(name, puzzle.name) == 0) return 1;
  const bool same_ignoring_case = strcasecmp(name, puzzle.name) == 0;
  // Another puzzle's name is refused, but the puzzle's own in other letters
  // only rewrites its file.
  const char* why = same_ignoring_case ? (PuzzlesIsNameOk(name) ? nullptr : "A PUZZLE NAME IS 1 TO 14 LETTERS")
                                       : MainCheckNewPuzzleName(name);
  if (why) {
    Popup("INVALID PUZZLE NAME", why);
    ShowPuzzleName();
    return 0;
  }
  // Kept for two uses: to put the name back when the write fails, and to find the old file
  // afterwards.
  char old_name[PUZZLE_NAME_SIZE];
  EngSafeStrcpy(old_name, puzzle.name, sizeof(old_name));
  EngSafeStrcpy(puzzle.name, name, sizeof(puzzle.name));
  // The new file first: the old ones go only once it is written.
  if (!PuzzlesSaveToFile()) {
    EngSafeStrcpy(puzzle.name, old_name, sizeof(puzzle.name));
    Popup(nullptr, "COULD NOT SAVE PUZZLE FILE");
    ShowPuzzleName();
    return 0;
  }
  // With only the case changed, as from "Maze" to "MAZE", both names can mean one file on a file
  // system that ignores case, and deleting the old one would remove the file just written.
  if (!same_ignoring_case) PuzzleDeleteFile(puzzle.type, old_name);
  if (puzzle.type == GT_MY_PUZZLES) EngSafeStrcpy(options.my_puzzle_name, puzzle.name, sizeof(options.my_puzzle_name));
  // Comes after the save and the delete, so that the files it finds already reflect the rename.
  PuzzlesLoadPuzzlesType(puzzle.type);
  ShowPuzzleName();
  return 1;
}

void CpPropsAfterHelpPopupCB(MWin*, char result, void*) {
  if (result != MWIN_POPUP_ANSWER_OK) return;
  // The name check writes nothing when the name is unchanged, so the puzzle is saved separately.
  // If either step fails, the page is not opened.
  if (!CpPropsCheckForUpdatedName() || !WritePuzzle()) return;
  MainGoOnline(3, 0);
}

CpPropsCC::CpPropsCC(MWinScreens* screens) { SetScreensVar(screens); }

void CpPropsCC::StartingCB(void*) {
  for (MWinButton* c :
       {mwinCpPropsMainWinWidthChoice, mwinCpPropsMainWinBallTypesChoice, mwinCpPropsMainWinMoveDownChoice,
        mwinCpPropsMainWinFallUpChoice, mwinCpPropsMainWinRemoveUpChoice, mwinCpPropsMainWinLandUpChoice,
        mwinCpPropsMainWinDiffChoice, mwinCpPropsMainWinLevelChoice})
    SetUpChoice(c);
  if (mwinCpPropsMainWinNameTextEdit) {
    mwinCpPropsMainWinNameTextEdit->TextEditSetLength(CP_PROPS_NAME_MAX);
    ShowPuzzleName();
  }
  // Repaired before the selection is computed, and even when the choice is missing: a width of 30
  // becomes 11, which selects entry 11 - 7 = 4, shown as "9".
  if (puzzle.width < CP_PROPS_MIN_WIDTH || puzzle.width > CP_PROPS_MAX_WIDTH) puzzle.width = CP_PROPS_DEFAULT_WIDTH;
  if (mwinCpPropsMainWinWidthChoice) {
    mwinCpPropsMainWinWidthChoice->ChoiceSetStringsCallback(CP_PROPS_NUM_WIDTHS, CpPropsFillWidthChoiceCB, nullptr);
    mwinCpPropsMainWinWidthChoice->ChoiceSetSel(puzzle.width - CP_PROPS_MIN_WIDTH, 0);
  }
  if (puzzle.num_ball_types < 1 || puzzle.num_ball_types > CP_PROPS_MAX_BALL_TYPES)
    puzzle.num_ball_types = CP_PROPS_DEFAULT_BALL_TYPES;
  if (mwinCpPropsMainWinBallTypesChoice) {
    mwinCpPropsMainWinBallTypesChoice->ChoiceSetStringsCallback(CP_PROPS_MAX_BALL_TYPES, CpPropsFillBallTypesChoiceCB,
                                                                nullptr);
    mwinCpPropsMainWinBallTypesChoice->ChoiceSetSel(puzzle.num_ball_types - 1, 0);
  }
  // Pairs each choice with its field. The list is local, but the registered addresses point into
  // the global `puzzle` and so outlast this call.
  struct Amount {
    MWinButton* choice;
    EngInt8* field;
  };
  const Amount amounts[] = {{mwinCpPropsMainWinMoveDownChoice, &puzzle.move_down_amount},
                            {mwinCpPropsMainWinLandUpChoice, &puzzle.arcade_land_up_amount},
                            {mwinCpPropsMainWinRemoveUpChoice, &puzzle.remove_up_amount},
                            {mwinCpPropsMainWinFallUpChoice, &puzzle.fall_up_amount}};
  for (const Amount& a : amounts) {
    if (!a.choice) continue;
    a.choice->ChoiceSetStringsLanguageToken(CP_PROPS_NUM_AMOUNTS, AMOUNTS_TOKEN);
    a.choice->ChoiceRegisterInt8Variable(a.field, 0);
  }
  // The land-up amount is kept but not offered.
  for (MWinButton* b : {mwinCpPropsMainWinLandUpTextButton, mwinCpPropsMainWinLandUpChoice})
    if (b) b->Hide();
  // Used as an index into `difficulty_strs`, so a type outside the range falls back to
  // GT_MY_PUZZLES for the lookup; `puzzle.type` itself is left alone.
  const int type = puzzle.type >= GT_ARCADE && puzzle.type <= GT_MY_PUZZLES ? puzzle.type : GT_MY_PUZZLES;
  if (mwinCpPropsMainWinDiffChoice) {
    mwinCpPropsMainWinDiffChoice->ChoiceSetStrings(3, const_cast<const char**>(difficulty_strs[type]));
    mwinCpPropsMainWinDiffChoice->ChoiceRegisterInt8Variable(&puzzle.difficulty, 0);
  }
  if (mwinCpPropsMainWinLevelChoice) {
    mwinCpPropsMainWinLevelChoice->ChoiceSetStrings(LEVELS_NUM_LEVEL_NAMES, const_cast<const char**>(level_strs));
    mwinCpPropsMainWinLevelChoice->ChoiceRegisterIntVariable(&puzzle.level, 0);
  }
  if (mwinCpPropsMainWinQuitButton) mwinCpPropsMainWinQuitButton->SetEscapeButtonForParentWindow();
  // Sending needs a puzzle server, which a build may not name.
  if (mwinCpPropsMainWinSendButton) {
    if (OnlineSettingsGetPuzzleBase()) {
      mwinCpPropsMainWinSendButton->Enable();
    } else {
      mwinCpPropsMainWinSendButton->Disable();
    }
  }
}

void CpPropsCC::TickCB() {
  MWinButton* edit = mwinCpPropsMainWinNameTextEdit;
  // While the name is being typed, T is just a letter.
  if (edit && edit->IsEditing()) return;
  if (eng_key_down['T'] < 2) return;
  // Cleared so that one press starts one test.
  eng_key_down['T'] = 0;
  StartTest();
}

char CpPropsCC::ButtonsCallback(MWinButton* button, MWinButtonCallbackInfo*) {
  if (!button) return 0;
  if (button == mwinCpPropsMainWinWidthChoice) {
    // The reverse of the selection made in StartingCB: entry 4 gives 4 + 7 = 11.
    puzzle.width = button->ChoiceGetSel() + CP_PROPS_MIN_WIDTH;
  } else if (button == mwinCpPropsMainWinBallTypesChoice) {
    puzzle.num_ball_types = button->ChoiceGetSel() + 1;
  } else if (button == mwinCpPropsMainWinEditButton) {
    if (CpPropsCheckForUpdatedName()) GameLeaveMenus(EnterEditor, 0);
  } else if (button == mwinCpPropsMainWinTestButton) {
    StartTest();
  } else if (button == mwinCpPropsMainWinQuitButton) {
    // Returns 1 although the screen stays, because the button has been dealt with.
    // `cp_creating_puzzle` is cleared only once both steps have succeeded.
    if (!CpPropsCheckForUpdatedName() || !WritePuzzle()) return 1;
    cp_creating_puzzle = 0;
    GetScreensVar()->GotoScreen(MAIN_SCREEN_ID, nullptr);
  } else if (button == mwinCpPropsMainWinSendButton) {
    // Sent under the name it has now; a typed name is applied by the other
    // buttons only.
    if (WritePuzzle()) GetScreensVar()->GotoScreen(SEND_PUZZLE_SCREEN_ID, nullptr);
  } else if (button == mwinCpPropsMainWinHelpButton) {
    MWin* mw = GetMWinVar();
    // No web site set: no page to open, so nothing to ask (the log says so).
    if (!OnlineSettingsGetWebSite()) return 1;
    // In a window, or with no MWin to ask through, the page opens without a question. Otherwise
    // the player is asked first, and the answer arrives in CpPropsAfterHelpPopupCB.
    if (eng_main_window_windowed || !mw) {
      MainGoOnline(3, 1);
    } else {
      mw->PopupYesNo(nullptr, "Exit game and view puzzle help ?", CpPropsAfterHelpPopupCB, nullptr);
    }
  } else if (button == mwinCpPropsMainWinMoveDownChoice || button == mwinCpPropsMainWinFallUpChoice ||
             button == mwinCpPropsMainWinRemoveUpChoice || button == mwinCpPropsMainWinDiffChoice ||
             button == mwinCpPropsMainWinLevelChoice || button == mwinCpPropsMainWinNameTextEdit) {
    // Written through their bound fields; the name when leaving.
  } else {
    return 0;
  }
  return 1;
}
