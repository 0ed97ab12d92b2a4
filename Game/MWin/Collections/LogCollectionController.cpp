/*
 * Describes the log screen in a table and builds it inside a titled window. CreateCollection adds
 * a collection and a window, publishes both in the globals only once both exist, and then adds the
 * buttons from the table and attaches itself as controller. Any failure before that point ends the
 * call with 0, while missing buttons are merely logged.
 */
#include "LogCollectionController.h"

#include <cstring>

#include "EngDebug.h"
#include "EngMisc.h"
#include "MWin.h"
#include "MWinCollection.h"
#include "MWinDesktop.h"
#include "MWinTextures.h"
#include "MWinWindow.h"
#include "QuobeMWin.h"

MWinCollection* mwinLogCollection = nullptr;
MWinWindow* mwinLogMainWinWindow = nullptr;
MWinButton* mwinLogMainWinCopySelButton = nullptr;
MWinButton* mwinLogMainWinLogPanel = nullptr;
MWinButton* mwinLogMainWinCopyAllButton = nullptr;
MWinButton* mwinLogMainWinHelpButton = nullptr;
MWinButton* mwinLogMainWinClearButton = nullptr;

namespace {

// The panel ends at y = 5 + 390 = 395, 10 above the row of buttons. The left-hand buttons are 15
// apart (20 + 140 = 160, then 175), and Clear ends at 620, which matches the left margin of 20 in
// a window 640 wide.
const QuobeLayoutControl kControls[] = {
    {"CopySel",
     MWIN_BUTTON_PUSH,
     MWIN_TEXBUT_DEFAULT,
     "Copy selected line(s)",
     20,
     405,
     140,
     35,
     {1, 1, 1, 0.7f},
     1,
     1,
     1,
     0,
     {0, 0, 0, 0},
     &mwinLogMainWinCopySelButton,
     nullptr},
    {"Log",
     MWIN_BUTTON_PANEL,
     MWIN_TEXBUT_DEFAULT,
     " ",
     10,
     5,
     620,
     390,
     {1, 1, 1, 0.7f},
     0.9f,
     0.95f,
     0,
     0,
     {0, 0, 0, 0},
     &mwinLogMainWinLogPanel,
     nullptr},
    {"CopyAll",
     MWIN_BUTTON_PUSH,
     MWIN_TEXBUT_DEFAULT,
     "Copy all lines",
     175,
     405,
     100,
     35,
     {1, 1, 1, 0.7f},
     1,
     1,
     1,
     0,
     {0, 0, 0, 0},
     &mwinLogMainWinCopyAllButton,
     nullptr},
    {"Help",
     MWIN_BUTTON_PUSH,
     MWIN_TEXBUT_DEFAULT,
     "?",
     290,
     405,
     30,
     35,
     {1, 1, 1, 0.7f},
     1,
     1,
     1,
     0,
     {0, 0, 0, 0},
     &mwinLogMainWinHelpButton,
     nullptr},
    {"Clear",
     MWIN_BUTTON_PUSH,
     MWIN_TEXBUT_DEFAULT,
     "Clear",
     570,
     405,
     50,
     35,
     {1, 1, 1, 0.7f},
     1,
     1,
     1,
     0,
     {0, 0, 0, 0},
     &mwinLogMainWinClearButton,
     nullptr},
};

}  // namespace

// CreateCollection takes the collection's id from here, so the id is written just once.
const QuobeLayout log_layout = {"Log", &mwinLogCollection, &mwinLogMainWinWindow, kControls,
                                static_cast<int>(sizeof(kControls) / sizeof(kControls[0]))};

// Returns 1 only when both the collection and the window were made, unlike the other-games screen,
// which also reports success without a window.
char LogCollectionController::CreateCollection(MWin* mw) {
  // Comes before the checks, so it also takes place on calls that then fail.
  RemoveVars();
  if (!mw || !mw->GetDesktop()) {
    DebugErrorAlt(ENG_FUNC, "No mwinp");
    return 0;
  }
  MWinCollection* collection = mw->GetDesktop()->AddCollection(log_layout.collection_id);
  if (!collection) {
    DebugErrorAlt(ENG_FUNC, "Could not create collection <%s>", log_layout.collection_id);
    return 0;
  }
  // A fixed 0, where the other-games screen passes on the current layout of the MWin.
  collection->SetScreenLayout(0);
  MWinWindowCreateInfo info;
  // Leaves zero in whatever isn't assigned below, has_hide_button and drag_mode among them.
  memset(&info, 0, sizeof(info));
  info.type = MWIN_WINDOW_NORMAL;
  info.x = 0;
  info.y = 30;
  info.width = 640;
  info.height = 450;
  info.has_title_bar = 1;
  // Back is the window's extra button on this screen, not its hide button, so code that reacts to
  // it must look for the extra button.
  info.has_extra_button = 1;
  EngSafeStrcpy(info.title_text, "Log Entries", sizeof(info.title_text));
  EngSafeStrcpy(info.title_lang_token, "Logs_Title", sizeof(info.title_lang_token));
  EngSafeStrcpy(info.extra_button_text, "Back", sizeof(info.extra_button_text));
  EngSafeStrcpy(info.extra_lang_token, "Common_ButtonGoBack", sizeof(info.extra_lang_token));
  MWinCopyID(info.title_texbut, MWIN_TEXBUT_DEFAULT);
  MWinCopyID(info.back_texbut, MWIN_TEXBUT_DEFAULT);
  MWinCopyID(info.extra_texbut, MWIN_TEXBUT_DEFAULT);
  MWinCopyID(info.hide_texbut, MWIN_TEXBUT_DEFAULT);
  MWinCopyID(info.title_font, QUOBE_MWIN_FONT_ID);
  MWinWindow* window = collection->AddWindow(QUOBE_LAYOUT_WINDOW_ID, &info);
  if (!window) {
    DebugErrorAlt(ENG_FUNC, "Could not add window");
    return 0;
  }
  // Assigned only after the window check, so a failed window never leaves the collection pointer
  // set by this call.
  mwinLogCollection = collection;
  mwinLogMainWinWindow = window;
  window->SetTitleTextColour(1, 1, 1, 0.7f);
  window->SetTitleTextScale(1, 1);
  window->SetTitleTextAlign(MWIN_TEXT_ALIGN_CENTRE);
  window->SetExtraSize(0, 0);
  // The screen is kept even if this fails, so code that uses the button pointers should allow for
  // missing buttons.
  if (!AddMainWinWindowButtonsToWindowNormal(window)) DebugErrorAlt(ENG_FUNC, "Could not add buttons to window");
  window->SetController(this);
  return 1;
}
