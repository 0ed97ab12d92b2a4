// The windowing toolkit's operations as the engine core reaches them.
#include "EngToolkitHooks.h"

// Keeps one program-wide table of toolkit operations and forwards calls to it. A caller in the
// engine core passes its toolkit pointer to a wrapper, which checks that pointer and the table
// entry before it calls through. The table starts out empty, so the wrappers can be called before
// anything is installed.
EngToolkitHooks eng_toolkit_hooks = {};

void EngToolkitInstallHooks(const EngToolkitHooks* hooks) {
  if (hooks) {
    eng_toolkit_hooks = *hooks;
  } else {
    eng_toolkit_hooks = EngToolkitHooks{};
  }
}

char EngToolkitIsOn(MWin* toolkit) {
  // The 0 given here looks the same as a toolkit that is switched off.
  if (!toolkit || !eng_toolkit_hooks.is_on) return 0;
  return eng_toolkit_hooks.is_on(toolkit);
}

char EngToolkitPopupIsOn(MWin* toolkit) {
  if (!toolkit || !eng_toolkit_hooks.popup_is_on) return 0;
  return eng_toolkit_hooks.popup_is_on(toolkit);
}

char EngToolkitPopupOkCancel(MWin* toolkit, const char* title, const char* text, MWIN_POPUP_CALLBACK cb,
                             void* context) {
  // On this path cb is not called.
  if (!toolkit || !eng_toolkit_hooks.popup_ok_cancel) return 0;
  return eng_toolkit_hooks.popup_ok_cancel(toolkit, title, text, cb, context);
}

char EngToolkitPopupNoticeShowItAndRemoveIt(MWin* toolkit, const char* title, const char* text) {
  if (!toolkit || !eng_toolkit_hooks.popup_notice_show_it_and_remove_it) return 0;
  return eng_toolkit_hooks.popup_notice_show_it_and_remove_it(toolkit, title, text);
}

void EngToolkitSetScreenLayout(MWin* toolkit, EngLayout layout) {
  if (!toolkit || !eng_toolkit_hooks.set_screen_layout) return;
  eng_toolkit_hooks.set_screen_layout(toolkit, layout);
}

void EngToolkitUpdateOrientation(MWin* toolkit) {
  if (!toolkit || !eng_toolkit_hooks.update_orientation) return;
  eng_toolkit_hooks.update_orientation(toolkit);
}
