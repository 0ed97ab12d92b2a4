// What the engine core needs of the in-game windowing toolkit. The toolkit
// (class MWin, built on top of the engine) installs its operations here when
// it starts, so the engine core never depends on it. Until something is
// installed every call does nothing and gives 0.
#ifndef ENG_TOOLKIT_HOOKS_H
#define ENG_TOOLKIT_HOOKS_H

#include "EngTypes.h"

class MWin;

// Called when the player closes a toolkit popup: result 1 for OK, 0 for
// Cancel; `context` is the pointer given when the popup was shown.
typedef void (*MWIN_POPUP_CALLBACK)(MWin* mwin, char result, void* context);

struct EngToolkitHooks {
  // 1 while the toolkit is switched on, else 0.
  char (*is_on)(MWin* toolkit);
  // 1 while one of the toolkit's popups is shown, else 0.
  char (*popup_is_on)(MWin* toolkit);
  // Shows an OK/Cancel popup and returns at once: 1 shown, 0 failed. A null
  // title shows none. `cb` is called later with the player's answer.
  char (*popup_ok_cancel)(MWin* toolkit, const char* title, const char* text, MWIN_POPUP_CALLBACK cb,
                          void* context);
  // Shows a notice without buttons for two drawn frames, then removes it;
  // 1 when shown.
  char (*popup_notice_show_it_and_remove_it)(MWin* toolkit, const char* title, const char* text);
  // Switches the toolkit to a screen layout.
  void (*set_screen_layout)(MWin* toolkit, EngLayout layout);
  // Picks the layout from the device kind and the orientation and applies it.
  void (*update_orientation)(MWin* toolkit);
};

// The installed operations (all null until the toolkit installs them).
extern EngToolkitHooks eng_toolkit_hooks;
// Installs a copy of `hooks`; null removes every operation.
void EngToolkitInstallHooks(const EngToolkitHooks* hooks);

// Calls of the installed operations. Each does nothing (and gives 0) when
// `toolkit` is null or the operation is not installed.
char EngToolkitIsOn(MWin* toolkit);
char EngToolkitPopupIsOn(MWin* toolkit);
char EngToolkitPopupOkCancel(MWin* toolkit, const char* title, const char* text, MWIN_POPUP_CALLBACK cb,
                             void* context);
char EngToolkitPopupNoticeShowItAndRemoveIt(MWin* toolkit, const char* title, const char* text);
void EngToolkitSetScreenLayout(MWin* toolkit, EngLayout layout);
void EngToolkitUpdateOrientation(MWin* toolkit);

#endif
