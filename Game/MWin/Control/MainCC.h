// The game set-up screen, screen 'MAIN': the chosen game type's heading and
// choices (difficulty or size and starting level, the built-in puzzle, or
// the player's own puzzle), START, the player's puzzles created, edited and
// deleted, and the score box with the local table or the online list. Every
// choice writes straight into the player's `options`.
//
// The set-up screen's tick also does what follows a game's end: the
// game-over score is checked against the local table, the last score is
// submitted when asked, and its row in the list pulses.
//
// Main thread only.
#ifndef MAIN_CC_H
#define MAIN_CC_H

#include "MainCollectionController.h"

class MWinTabPanel;

class MainCC : public MainCollectionController {
 public:
  explicit MainCC(MWinScreens* screens);

  void StartingCB(void* parameter) override;
  void TickCB() override;
  void RenderCB(MWinRenderStage stage) override;
  char ButtonsCallback(MWinButton* button, MWinButtonCallbackInfo* info) override;
};

// The longest name of a new puzzle, and the text popup's buffer for it.
#define MAIN_PUZZLE_NAME_MAX 14
#define MAIN_PUZZLE_NAME_SIZE (MAIN_PUZZLE_NAME_MAX + 1)

// ---- Module state ----
extern EngInt32 mc_cur_puzzle;     // the selected puzzle of the player's
extern EngUInt8 mc_no_puzzles;     // the chosen Puzzle difficulty has none
extern char mc_puzzle_name_text[MAIN_PUZZLE_NAME_SIZE];
extern EngUInt8 mc_check_game_over_score;   // the next tick checks the game-over score
extern EngUInt8 mc_submit_last_high_score;  // the next tick without popup submits
extern EngUInt8 mc_scores_updating;         // an online list is being fetched
extern EngInt32 mc_scores_num_cols;
extern EngInt32 mc_num_scores;
extern EngInt32 mc_last_high_score_pos;  // row of the last score, -1 none
extern ColourRGBA mc_scores_highlight_col;

// ---- The set-up screen ----
// Refreshes every control for the chosen game type (nothing while the
// screen is not built).
void MainUpdateButtons();
// The same, called when a game-over score was entered.
void MainGameTypeCB();
// Starts a game of the chosen type; `resume` resumes a saved game instead.
void MainStartGameCB(char resume);
void MainUpdateMyPuzzleEntry();
const char* MainControlFillPuzzleStartingLevelCB(int index, MWinButton* button, void* context);
const char* MainControlFillPuzzleChoiceCB(int index, MWinButton* button, void* context);
void MainAfterPuzzleNewPopupCB(MWin* mw, char result, void* context);
void MainAfterPuzzleDeletePopupCB(MWin* mw, char result, void* context);
// Why a new puzzle's name is refused, or null when it can be made.
const char* MainCheckNewPuzzleName(const char* name);
// Opens one of the game's web pages: 0 home, 1 forum, 2 support, 3 how to
// create puzzles. `never_exit` 1 leaves the page opener's full-screen rule
// in charge; 0 in full screen saves the player, ends the program and opens
// the page afterwards.
void MainGoOnline(char which, char never_exit);
// The page address MainGoOnline opened last.
const char* MainGetWebStr();

// ---- The score box ----
// Prepares the panel for the local table or the online list; `fetch` also
// starts fetching the online list.
void MainSetupScores(char fetch);
// Fetches the online list again: `force` even when its cache is fresh,
// `drop_cache` deletes the cached lists first.
void MainUpdateScoresCB(char force, char drop_cache);
void MainSubmitScoreCB();
void MainControlSubmitLastHighScore();
// The game flow's note that a game has ended.
void MainSetCheckGameOverScore();
const char* MainFillScoresTabPanelCB(int row, int column, MWinTabPanel* panel);
const ColourRGBA* MainGetScoresTabPanelTextColourCB(int row, int column, MWinTabPanel* panel);
// The score box's state back to the start of a run (tests).
void MainResetScoresState();

// Connects the registry's entries this screen provides.
void MainCCInstallSeams();

#endif
