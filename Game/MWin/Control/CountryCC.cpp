#include "CountryCC.h"

#include "Country.h"
#include "EngDebug.h"
#include "EngDevice.h"
#include "EngDeviceHooks.h"
#include "EngLanguages.h"
#include "EngMain.h"
#include "EngMisc.h"
#include "MWin.h"
#include "MWinButton.h"
#include "MWinScreens.h"
#include "Main.h"

char country_code_selected[3] = {0, 0, 0};

namespace {

// Rows drawn with their flag left of the text.
#define COUNTRY_FLAG_WIDTH 20.0f
// The list's crop is widened by this on the left while the flags draw.
#define COUNTRY_FLAG_CROP_EXTRA 30.0f

const char* CountryName(int index, MWinButton*, void*) {
  return index >= 0 && index < COUNTRY_NUM_COUNTRIES ? country_infos[index].name : "";
}

}  // namespace

CountryCC::CountryCC(MWinScreens* screens, UserScreens* owner_in)
    : owner(owner_in),
      note_text(nullptr),
      places_taken(0),
      title_y(0),
      list_y(0),
      list_height(0),
      note_y(0),
      continue_y(0) {
  SetScreensVar(screens);
}

void CountryCC::MakeRoomForBorders() {
  MWinButton* list = mwinCountryMainWinCountryButton;
  auto y_of = [](MWinButton* b, float fallback) { return b ? b->GetOrigArea()->y : fallback; };
  if (!places_taken) {
    places_taken = 1;
    title_y = y_of(mwinCountryMainWinTitleButton, 0);
    list_y = y_of(list, 0);
    list_height = list ? list->GetOrigArea()->height : 0;
    note_y = y_of(mwinCountryMainWinNoteButton, 0);
    continue_y = y_of(mwinCountryMainWinContinueButton, 0);
  }
  if (cc_border_y1 == 0 && cc_border_y2 == 0) return;
  // Title and list down by the top border, the list shorter by both, note
  // and Continue up by the bottom one; always from the table's places.
  auto move_to = [](MWinButton* b, float y) {
    if (b) b->SetOrigYPos(y);
  };
  move_to(mwinCountryMainWinTitleButton, title_y + cc_border_y1);
  if (list) {
    MWinArea a = *list->GetOrigArea();
    a.y = list_y + cc_border_y1;
    a.height = list_height - cc_border_y1 - cc_border_y2;
    list->SetOrigArea(&a);
  }
  move_to(mwinCountryMainWinNoteButton, note_y - cc_border_y2);
  move_to(mwinCountryMainWinContinueButton, continue_y - cc_border_y2);
}

void CountryCC::StartingCB(void*) {
  MWinButton* list = mwinCountryMainWinCountryButton;
  if (!list) {
    DebugStandardError(ENG_FUNC, 'DNEX');
    return;
  }
  if (mwinCountryMainWinTitleButton) mwinCountryMainWinTitleButton->SetTextLanguageToken("Country_Title");
  if (mwinCountryMainWinContinueButton) mwinCountryMainWinContinueButton->SetTextLanguageToken("Common_ButtonContinue");
  // Before the list is filled, so that it centres its row in its own height.
  MakeRoomForBorders();
  // No row is chosen until the player or the locale chooses one, so that
  // the first row can be chosen like any other.
  list->PanelAllowNoPos();
  list->PanelSetStringsCallback(COUNTRY_NUM_COUNTRIES, -1, CountryName, this);
  const int local = CountryGetLocalCountryPos();
  if (local >= 0) {
    list->PanelSetPos(local, 0, 0);
    list->PanelCenterToPosIfPossible();
  } else {
    list->PanelSetPos(-1, 0, 0);
  }
  CountryCreateGraphics();
  if (mwinCountryMainWinNoteButton) {
    const char* note = note_text ? note_text : "Your country is used for online scores.";
    if (note[0]) {
      mwinCountryMainWinNoteButton->SetText(note);
    } else {
      mwinCountryMainWinNoteButton->Hide();
    }
  }
}

void CountryCC::RenderCB(MWinRenderStage stage) {
  MWinButton* list = mwinCountryMainWinCountryButton;
  if (stage != 1 || !list || !eng_main_device) return;
  const MWinArea saved = *list->GetCropArea();
  MWinArea wide = saved;
  wide.x -= COUNTRY_FLAG_CROP_EXTRA;
  wide.width += COUNTRY_FLAG_CROP_EXTRA;
  const char cropped = list->CropRenderAreaToArea(&wide);
  const int shown = list->PanelGetNumDisplayedItems();
  for (int n = 0; n < shown; n++) {
    const int item = list->PanelGetNthDisplayedItemsItemNumber(n);
    MWinArea row;
    if (item < 0 || item >= COUNTRY_NUM_COUNTRIES || !list->PanelGetNthDisplayedItemsDimension(n, &row)) continue;
    const float h = row.height < COUNTRY_FLAG_WIDTH ? row.height : COUNTRY_FLAG_WIDTH;
    MWinArea flag = {row.x - 1 - COUNTRY_FLAG_WIDTH, row.y + (row.height - h) / 2, COUNTRY_FLAG_WIDTH, h - 1};
    CountryDrawFlag(item, &flag);
  }
  if (cropped) list->RestoreAfterRenderAreaCrop();
}

char CountryCC::ContinueCB() {
  MWinButton* list = mwinCountryMainWinCountryButton;
  if (!list) {
    DebugStandardError(ENG_FUNC, 'IERR');
    return 0;
  }
  const int pos = list->PanelGetPos();
  if (pos < 0 || pos >= COUNTRY_NUM_COUNTRIES) {
    mwin.PopupMessage(EngLanguagesGetStringIfExists("Country_PleaseSelectACountryFirst", "Please select a country first"));
    return 0;
  }
  EngSafeStrcpy(country_code_selected, country_infos[pos].code, sizeof(country_code_selected));
  if (cc_destroy_tex_when_done) CountryDestroyGraphics();
  if (cc_on_continue_cb) {
    cc_on_continue_cb(country_code_selected, cc_on_continue_cb_context);
  } else {
    GetScreensVar()->GoBack();
  }
  return 1;
}

char CountryCC::ButtonsCallback(MWinButton* button, MWinButtonCallbackInfo* info) {
  if (!button) return 0;
  if (button == mwinCountryMainWinContinueButton) {
    ContinueCB();
  } else if (button == mwinCountryMainWinCountryButton) {
    // A row's activation (double click or Return) continues; a selection
    // alone is only taken.
    if (info && info->panel_call_kind == 1) ContinueCB();
  } else {
    return 0;
  }
  return 1;
}
