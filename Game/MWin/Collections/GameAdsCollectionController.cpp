/*
 * Describes the other-games screen in a table and builds it with its own creation method, because
 * it needs a titled window. CreateCollection adds a collection to the desktop, fills in a window
 * description, adds the window and then the buttons, and last replaces four captions with language
 * texts. The order matters: each step works on what the one before it made. The results are left
 * in global pointers for other code to use.
 */
#include "GameAdsCollectionController.h"

#include <cstring>

#include "EngDebug.h"
#include "EngLanguages.h"
#include "EngMisc.h"
#include "MWin.h"
#include "MWinButton.h"
#include "MWinCollection.h"
#include "MWinDesktop.h"
#include "MWinTextures.h"
#include "MWinWindow.h"

MWinCollection* mwinGameAdsCollection = nullptr;
MWinWindow* mwinGameAdsMainWinWindow = nullptr;
MWinButton* mwinGameAdsMainWinTitleButton = nullptr;
MWinButton* mwinGameAdsMainWinPic1BgButton = nullptr;
MWinButton* mwinGameAdsMainWinPic1Button = nullptr;
MWinButton* mwinGameAdsMainWinPic2BgButton = nullptr;
MWinButton* mwinGameAdsMainWinPic2Button = nullptr;
MWinButton* mwinGameAdsMainWinPicCenButton = nullptr;
MWinButton* mwinGameAdsMainWinDesc1Button = nullptr;
MWinButton* mwinGameAdsMainWinDesc2Button = nullptr;
MWinButton* mwinGameAdsMainWinDesc3Button = nullptr;
MWinButton* mwinGameAdsMainWinDownloadButton = nullptr;
MWinButton* mwinGameAdsMainWinTellAFriendButton = nullptr;
MWinButton* mwinGameAdsMainWinPrevButton = nullptr;
MWinButton* mwinGameAdsMainWinNextButton = nullptr;

namespace {

#define PUSH MWIN_BUTTON_PUSH
#define STATIC MWIN_BUTTON_STATIC_TEXT
#define NONE MWIN_TEXBUT_NONE
#define DEF MWIN_TEXBUT_DEFAULT
#define NO_COLOUR 0, {0, 0, 0, 0}
// Covers the text colour, the three values after it and, through NO_COLOUR, the last two fields
// before the button pointer. NO_COLOUR is expanded where PIC_TEXT is used, so it must stay defined
// until the end of the table.
#define PIC_TEXT {0, 0, 0, 0.7f}, 1, 1, 1, NO_COLOUR

const QuobeLayoutControl kControls[] = {
    {"Title", PUSH, NONE, "GAME TITLE", 150, 0, 341, 35, {1, 1, 1, 0.8f}, 1.6f, 1.74f, 1, NO_COLOUR,
     &mwinGameAdsMainWinTitleButton, nullptr},
    {"Pic1Bg", PUSH, "Back1", "", 50, 115, 261, 266, PIC_TEXT, &mwinGameAdsMainWinPic1BgButton, nullptr},
    // The first picture's own frame look is none.
    {"Pic1", STATIC, NONE, "", 52, 117, 257, 262, PIC_TEXT, &mwinGameAdsMainWinPic1Button, nullptr},
    {"Pic2Bg", PUSH, "Back1", "", 327, 115, 261, 266, PIC_TEXT, &mwinGameAdsMainWinPic2BgButton, nullptr},
    {"Pic2", STATIC, NONE, "", 329, 117, 257, 262, PIC_TEXT, &mwinGameAdsMainWinPic2Button, nullptr},
    {"PicCen", STATIC, "Back1", "", 125, 102, 390, 290, PIC_TEXT, &mwinGameAdsMainWinPicCenButton, nullptr},
    {"Desc1", PUSH, NONE, "Line 1 of the game description text.", 25, 40, 590, 16, {0.7f, 0.7f, 0.7f, 1}, 1, 1, 1,
     NO_COLOUR, &mwinGameAdsMainWinDesc1Button, nullptr},
    {"Desc2", PUSH, NONE, "Line 2 of the game description text.", 25, 60, 590, 16, {0.7f, 0.7f, 0.7f, 1}, 1, 1, 1,
     NO_COLOUR, &mwinGameAdsMainWinDesc2Button, nullptr},
    {"Desc3", PUSH, NONE, "Line 3 of the game description text.", 25, 80, 590, 16, {0.7f, 0.7f, 0.7f, 1}, 1, 1, 1,
     NO_COLOUR, &mwinGameAdsMainWinDesc3Button, nullptr},
    {"Download", PUSH, DEF, "Instant Download", 77.88f, 400, 130, 30, {1, 1, 1, 0.7f}, 1, 1, 1, NO_COLOUR,
     &mwinGameAdsMainWinDownloadButton, nullptr},
    {"TellAFriend", PUSH, DEF, "Tell A Friend", 219.76f, 400, 130, 30, {1, 1, 1, 0.7f}, 1, 1, 1, NO_COLOUR,
     &mwinGameAdsMainWinTellAFriendButton, nullptr},
    {"Prev", PUSH, DEF, "Prev", 361.38f, 400, 95, 30, {1, 1, 1, 0.7f}, 1, 1, 1, NO_COLOUR,
     &mwinGameAdsMainWinPrevButton, nullptr},
    {"Next", PUSH, DEF, "Next", 467.12f, 400, 95, 30, {1, 1, 1, 0.7f}, 1, 1, 1, NO_COLOUR,
     &mwinGameAdsMainWinNextButton, nullptr},
};

#undef PUSH
#undef STATIC
#undef NONE
#undef DEF
#undef NO_COLOUR
#undef PIC_TEXT

// Buttons whose text comes from the language texts when they have it.
struct TokenText {
  // The address of the global and not its value, since the global is still null when this table is
  // set up. The button is read through it during CreateCollection.
  MWinButton** button;
  const char* token;
  // Used when no language text is available. It repeats the caption in kControls and is set later,
  // so a changed caption has to be changed in both places.
  const char* text;
};
const TokenText kTokenTexts[] = {
    {&mwinGameAdsMainWinDownloadButton, "GameAds_Download", "Instant Download"},
    {&mwinGameAdsMainWinTellAFriendButton, "GameAds_TellAFriend", "Tell A Friend"},
    {&mwinGameAdsMainWinPrevButton, "Common_Previous", "Prev"},
    {&mwinGameAdsMainWinNextButton, "Common_Next", "Next"},
};

// Asks for the token only once the languages are set up; before that the fallback itself is
// returned, so "Common_Next" gives "Next".
const char* Text(const char* token, const char* fallback) {
  return EngLanguagesIsSetup() ? EngLanguagesGetStringIfExists(token, fallback) : fallback;
}

}  // namespace

// The header's extern declaration is what makes this constant visible to other files; a const at
// this level would otherwise be private to this one.
const QuobeLayout game_ads_layout = {"GameAds", &mwinGameAdsCollection, &mwinGameAdsMainWinWindow, kControls,
                                     static_cast<int>(sizeof(kControls) / sizeof(kControls[0]))};

// The result speaks for the collection only. When the window can't be added the answer is still 1
// and the window pointer is null, so a caller that needs the window has to test that pointer.
char GameAdsCollectionController::CreateCollection(MWin* mw) {
  // Cleared ahead of the checks, so a failed call leaves null here and not a pointer from an
  // earlier build.
  mwinGameAdsCollection = nullptr;
  mwinGameAdsMainWinWindow = nullptr;
  if (!mw || !mw->GetDesktop()) {
    DebugErrorAlt(ENG_FUNC, "No mwinp");
    return 0;
  }
  MWinCollection* collection = mw->GetDesktop()->AddCollection(game_ads_layout.collection_id);
  if (!collection) {
    DebugErrorAlt(ENG_FUNC, "Could not create collection <%s>", game_ads_layout.collection_id);
    return 0;
  }
  collection->SetScreenLayout(mw->GetCurrentLayout());
  // Stored before the window is tried, so the collection can be reached even if the window fails.
  mwinGameAdsCollection = collection;

  MWinWindowCreateInfo info;
  // Every field not set below is thus zero or an empty string; has_extra_button, for one, stays
  // off.
  memset(&info, 0, sizeof(info));
  info.type = MWIN_WINDOW_NORMAL;
  info.x = 0;
  info.y = 30;
  info.width = 640;
  info.height = 450;
  info.drag_mode = 0;
  info.has_title_bar = 1;
  // Back belongs to the window itself here, as its hide button, so it has neither a row in
  // kControls nor a global pointer.
  info.has_hide_button = 1;
  EngSafeStrcpy(info.title_text, "Also by BrenkGames", sizeof(info.title_text));
  EngSafeStrcpy(info.title_lang_token, "GameAds_AlsoText", sizeof(info.title_lang_token));
  MWinCopyID(info.title_texbut, MWIN_TEXBUT_DEFAULT);
  MWinCopyID(info.back_texbut, MWIN_TEXBUT_NONE);
  MWinCopyID(info.title_font, "Main");
  EngSafeStrcpy(info.hide_button_text, "Back", sizeof(info.hide_button_text));
  EngSafeStrcpy(info.hide_lang_token, "Common_ButtonGoBack", sizeof(info.hide_lang_token));
  MWinCopyID(info.hide_texbut, MWIN_TEXBUT_DEFAULT);
  MWinWindow* window = collection->AddWindow(QUOBE_LAYOUT_WINDOW_ID, &info);
  mwinGameAdsMainWinWindow = window;
  if (!window) {
    DebugErrorAlt(ENG_FUNC, "Could not add window");
    return 1;
  }
  window->SetTitleTextColour(1, 1, 1, 0.7f);
  window->SetTitleTextScale(1, 1);
  window->SetTitleTextAlign(MWIN_TEXT_ALIGN_CENTRE);
  window->SetExtraSize(0, 0);
  // A failure is logged but doesn't end the build: the window is kept with whatever buttons it
  // got.
  if (!AddMainWinWindowButtonsToWindowNormal(window)) DebugErrorAlt(ENG_FUNC, "Could not add buttons to window");
  // Has to follow the adding of the buttons, and skips any whose pointer is null.
  for (const TokenText& t : kTokenTexts)
    if (*t.button) (*t.button)->SetText(Text(t.token, t.text));
  // Done last, so this object becomes the window's controller only after the buttons and their
  // texts are in place.
  window->SetController(this);
  return 1;
}
