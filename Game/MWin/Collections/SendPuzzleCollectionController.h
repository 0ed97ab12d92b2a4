// The send-puzzle screen's layout (collection "SendPuzzle"): the sender's
// name and e-mail address, a note, SEND, BACK and the status line.
#ifndef SEND_PUZZLE_COLLECTION_CONTROLLER_H
#define SEND_PUZZLE_COLLECTION_CONTROLLER_H

#include "QuobeLayout.h"

// Null until the builder has finished the window step, and null again after RemoveVars.
extern MWinCollection* mwinSendPuzzleCollection;
extern MWinWindow* mwinSendPuzzleMainWinWindow;
extern MWinButton* mwinSendPuzzleMainWinOptionalBoxButton;
// The edit fields are held as plain MWinButton pointers, like the labels and push buttons.
extern MWinButton* mwinSendPuzzleMainWinNameTextEdit;
extern MWinButton* mwinSendPuzzleMainWinNameTextButton;
extern MWinButton* mwinSendPuzzleMainWinEmailTextEdit;
extern MWinButton* mwinSendPuzzleMainWinEmail1TextButton;
extern MWinButton* mwinSendPuzzleMainWinNoteTextEdit;
extern MWinButton* mwinSendPuzzleMainWinNoteTextButton;
extern MWinButton* mwinSendPuzzleMainWinSendButton;
extern MWinButton* mwinSendPuzzleMainWinBackButton;
extern MWinButton* mwinSendPuzzleMainWinStatusButton;
extern MWinButton* mwinSendPuzzleMainWinOptionalTextButton;

extern const QuobeLayout send_puzzle_layout;

// A behaviour class that derives from this one and overrides RemoveVars should call the base
// version, or the pointers above keep their old values after a reset.
class SendPuzzleCollectionController : public QuobeLayoutController {
 public:
  SendPuzzleCollectionController() : QuobeLayoutController(&send_puzzle_layout) {}
};

#endif
