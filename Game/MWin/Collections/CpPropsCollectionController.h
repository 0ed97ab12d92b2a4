// The puzzle properties screen's layout (collection "CpProps"): the
// puzzle's name, width, colours, amounts, suggested difficulty and level,
// and the ways to the editor, a test run, sending, help and back.
#ifndef CP_PROPS_COLLECTION_CONTROLLER_H
#define CP_PROPS_COLLECTION_CONTROLLER_H

#include "QuobeLayout.h"

// Gives other code access to the puzzle properties screen: the pointers to its controls, the
// layout that describes them, and a controller that passes this layout to the common base class.
// The names mostly run in pairs, a text button followed by the edit or choice control for the same
// setting. Labels, choices and action buttons are all of one pointer type, so the compiler won't
// notice when one is used for another.
extern MWinCollection* mwinCpPropsCollection;
extern MWinWindow* mwinCpPropsMainWinWindow;
extern MWinButton* mwinCpPropsMainWinNameTextButton;
extern MWinButton* mwinCpPropsMainWinNameTextEdit;
extern MWinButton* mwinCpPropsMainWinWidthTextButton;
extern MWinButton* mwinCpPropsMainWinWidthChoice;
extern MWinButton* mwinCpPropsMainWinBallTypesTextButton;
extern MWinButton* mwinCpPropsMainWinBallTypesChoice;
extern MWinButton* mwinCpPropsMainWinMoveDownTextButton;
extern MWinButton* mwinCpPropsMainWinMoveDownChoice;
extern MWinButton* mwinCpPropsMainWinFallUpTextButton;
extern MWinButton* mwinCpPropsMainWinFallUpChoice;
extern MWinButton* mwinCpPropsMainWinRemoveUpTextButton;
extern MWinButton* mwinCpPropsMainWinRemoveUpChoice;
extern MWinButton* mwinCpPropsMainWinLandUpTextButton;
extern MWinButton* mwinCpPropsMainWinLandUpChoice;
// Spelled with three f's, unlike the choice that follows; users of the pointer must write it the
// same way.
extern MWinButton* mwinCpPropsMainWinDifffTextButton;
extern MWinButton* mwinCpPropsMainWinDiffChoice;
extern MWinButton* mwinCpPropsMainWinLevelTextButton;
extern MWinButton* mwinCpPropsMainWinLevelChoice;
extern MWinButton* mwinCpPropsMainWinEditButton;
extern MWinButton* mwinCpPropsMainWinTestButton;
extern MWinButton* mwinCpPropsMainWinQuitButton;
extern MWinButton* mwinCpPropsMainWinSendButton;
extern MWinButton* mwinCpPropsMainWinHelpButton;

extern const QuobeLayout cp_props_layout;

class CpPropsCollectionController : public QuobeLayoutController {
 public:
  // The base class receives this screen's layout here, which is all that sets this controller
  // apart from its siblings.
  CpPropsCollectionController() : QuobeLayoutController(&cp_props_layout) {}
};

#endif
