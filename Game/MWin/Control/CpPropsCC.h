// The puzzle properties screen, screen 'CPPR': the current puzzle's name,
// width, number of colours, grid amounts and suggested difficulty and
// level, and the ways to the on-field editor, a test run (also the T key
// while the name is not being typed), the send-puzzle screen, the help page
// on making puzzles and back to the set-up screen (QUIT, also Escape).
// Every way out first applies a changed name; a name that cannot be taken
// keeps the old one and the screen.
//
// Main thread only.
#ifndef CP_PROPS_CC_H
#define CP_PROPS_CC_H

#include "CpPropsCollectionController.h"

class CpPropsCC : public CpPropsCollectionController {
 public:
  explicit CpPropsCC(MWinScreens* screens);

  void StartingCB(void* parameter) override;
  void TickCB() override;
  void RenderCB(MWinRenderStage) override {}
  char ButtonsCallback(MWinButton* button, MWinButtonCallbackInfo* info) override;
};

// The widths the player chooses from (with the two empty border columns).
#define CP_PROPS_MIN_WIDTH 7
#define CP_PROPS_MAX_WIDTH 22
#define CP_PROPS_NUM_WIDTHS (CP_PROPS_MAX_WIDTH - CP_PROPS_MIN_WIDTH + 1)
#define CP_PROPS_DEFAULT_WIDTH 11
#define CP_PROPS_MAX_BALL_TYPES 10
#define CP_PROPS_DEFAULT_BALL_TYPES 5
#define CP_PROPS_NUM_AMOUNTS 30
// The longest name the name edit takes.
#define CP_PROPS_NAME_MAX 14

// Item texts of the width choice (the width without its border columns)
// and of the colour count.
const char* CpPropsFillWidthChoiceCB(int index, MWinButton* button, void* context);
const char* CpPropsFillBallTypesChoiceCB(int index, MWinButton* button, void* context);
// Applies a name typed into the name edit: the puzzle is written under the
// new name, then its old files are deleted. 1 when the puzzle has the
// edit's name (also when nothing changed); 0 when the name was refused or
// the write failed: a popup says why and the old name stays.
char CpPropsCheckForUpdatedName();
void CpPropsAfterHelpPopupCB(MWin* mw, char result, void* context);

#endif
