// The options screen's layout (collection "Options"): effects, volumes,
// and the miscellaneous buttons; three frames behind the groups.
#ifndef OPTIONS_COLLECTION_CONTROLLER_H
#define OPTIONS_COLLECTION_CONTROLLER_H

#include "QuobeLayout.h"

// These pointers do not own what they point to: RemoveVars sets them to null without deleting
// anything.
extern MWinCollection* mwinOptionsCollection;
extern MWinWindow* mwinOptionsMainWinWindow;
// Test each control pointer on its own before use. A control that could not be added leaves its
// pointer null while the window and the other controls still exist.
extern MWinButton* mwinOptionsMainWinEffectsBoxButton;
extern MWinButton* mwinOptionsMainWinEffectsTitleText;
extern MWinButton* mwinOptionsMainWinEMenuTextText;
extern MWinButton* mwinOptionsMainWinEMenuChoice;
extern MWinButton* mwinOptionsMainWinEGameTextText;
extern MWinButton* mwinOptionsMainWinEGameChoice;
extern MWinButton* mwinOptionsMainWinBackButton;
extern MWinButton* mwinOptionsMainWinSoundBoxButton;
extern MWinButton* mwinOptionsMainWinVolumesTitleText;
extern MWinButton* mwinOptionsMainWinMenuMusicVolTextText;
extern MWinButton* mwinOptionsMainWinMenuMusicVolChoice;
extern MWinButton* mwinOptionsMainWinGameMusicVolTextText;
extern MWinButton* mwinOptionsMainWinGameMusicVolChoice;
extern MWinButton* mwinOptionsMainWinGameOverMusicVolTextText;
extern MWinButton* mwinOptionsMainWinGameOverMusicVolChoice;
extern MWinButton* mwinOptionsMainWinGameSoundsVolTextText;
extern MWinButton* mwinOptionsMainWinGameSoundsVolChoice;
extern MWinButton* mwinOptionsMainWinControlsBoxButton;
extern MWinButton* mwinOptionsMainWinMiscTitleText;
extern MWinButton* mwinOptionsMainWinControlsButton;
extern MWinButton* mwinOptionsMainWinClearScoresButton;
extern MWinButton* mwinOptionsMainWinStartupButton;
extern MWinButton* mwinOptionsMainWinPowerTextText;
extern MWinButton* mwinOptionsMainWinPowerChoice;
extern MWinButton* mwinOptionsMainWinPowerInfoButton;
extern MWinButton* mwinOptionsMainWinAutoSubmitButton;
extern MWinButton* mwinOptionsMainWinScoresPlaceButton;

// The base class keeps this object's address and reads it again on every build and reset, so it
// must outlive every controller made from it.
extern const QuobeLayout options_layout;

// Adds no state or behaviour; the building and resetting all come from the base class, driven by
// the table.
class OptionsCollectionController : public QuobeLayoutController {
 public:
  // The base constructor reads the layout at once to null its pointers, so options_layout must
  // already be initialised. Creating a second controller also clears the pointers of a screen
  // built by the first.
  OptionsCollectionController() : QuobeLayoutController(&options_layout) {}
};

#endif
