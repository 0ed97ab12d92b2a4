/*
 * Shows one game ad at a time, with its title, text, pictures and a download or home page button,
 * and lets the player page through the ads. StartingCB fills the screen from the current ad;
 * ChangeRow releases the graphics, steps to another ad and runs StartingCB again. ButtonsCallback
 * only notes the button and TickCB acts on it, so screen changes and texture releases happen
 * outside the button's own callback. Within StartingCB the order matters: textures are created,
 * then shown, then the visible boxes are scaled.
 */
#include "GameAdsCC.h"

#include <cstring>

#include "EngDebug.h"
#include "EngLanguages.h"
#include "EngMain.h"
#include "EngRandom.h"
#include "EngWindow.h"
#include "GameAds.h"
#include "MWin.h"
#include "MWinButton.h"
#include "MWinScreens.h"
#include "MWinWindow.h"
#include "QuobeScreens.h"

// Engine key codes of the left and right arrows.
#define GAME_ADS_KEY_LEFT 244
#define GAME_ADS_KEY_RIGHT 245

namespace {

// The fallback also serves while the language system is not set up, when no lookup is tried.
const char* Text(const char* token, const char* fallback) {
  return EngLanguagesIsSetup() ? EngLanguagesGetStringIfExists(token, fallback) : fallback;
}

// Holds the addresses of the control pointers, not their values, so each use sees the controls as
// they are then. The position is also the index into `first_rects` and `rect_known`; the null last
// entry is skipped.
MWinButton** const kPictureControls[6] = {&mwinGameAdsMainWinPic1BgButton, &mwinGameAdsMainWinPic1Button,
                                          &mwinGameAdsMainWinPic2BgButton, &mwinGameAdsMainWinPic2Button,
                                          &mwinGameAdsMainWinPicCenButton, nullptr};

void Show(MWinButton* button) {
  if (button) button->SetVisibleFlag(1);
}
void Hide(MWinButton* button) {
  if (button) button->Hide();
}

}  // namespace

GameAdsCC::GameAdsCC(MWinScreens* screens)
    : browse_style(0),
      appearance_flag(1),
      appearance_a(1.0f),
      appearance_b(1.0f),
      pressed(nullptr),
      throbbing(0),
      throb_phase(0),
      download_colour_saved(0),
      download_colour{1, 1, 1, 1} {
  memset(first_rects, 0, sizeof(first_rects));
  memset(rect_known, 0, sizeof(rect_known));
  SetScreensVar(screens);
}

void GameAdsCC::CustomiseAppearence(char flag, float a, float b) {
  // A negative argument keeps the setting it stands for, so one can be changed alone; 0 is taken
  // as a real value.
  if (flag >= 0) appearance_flag = flag;
  if (a >= 0) appearance_a = a;
  if (b >= 0) appearance_b = b;
}

bool GameAdsCC::IsCurrent() {
  MWinScreens* s = GetScreensVar();
  return s && s->AreScreensOn() && s->GetCurrentScreen() == GAME_ADS_SCREEN_ID;
}

char GameAdsCC::CreateGraphics() {
  // Nothing needs creating while another screen is up, since StartingCB creates the graphics when
  // this one opens. That case also returns 1.
  if (!IsCurrent()) return 1;
  GameAdsCreateGraphics(0);
  ShowPictures();
  return 1;
}

void GameAdsCC::DestroyGraphics() {
  // The buttons let go of the textures before these are destroyed, so none is left drawing with a
  // released one. The release itself runs whichever screen is current.
  if (IsCurrent()) {
    if (mwinGameAdsMainWinPic1Button) mwinGameAdsMainWinPic1Button->SetBackTexButToNone();
    if (mwinGameAdsMainWinPic2Button) mwinGameAdsMainWinPic2Button->SetBackTexButToNone();
    if (mwinGameAdsMainWinPicCenButton) mwinGameAdsMainWinPicCenButton->SetBackTexButToTexBut("Back1");
  }
  GameAdsDestroyGraphics();
}

// Side by side, or the first picture in the centre when the row has one.
void GameAdsCC::ShowPictures() {
  // Starts from the two-picture arrangement each time, because the previous ad may have hidden
  // these controls or shown the centre one.
  Show(mwinGameAdsMainWinPic1BgButton);
  Show(mwinGameAdsMainWinPic1Button);
  Show(mwinGameAdsMainWinPic2BgButton);
  Show(mwinGameAdsMainWinPic2Button);
  Hide(mwinGameAdsMainWinPicCenButton);
  EngTexture* tex1 = GameAdsGetAdTex1P();
  EngTexture* tex2 = GameAdsGetAdTex2P();
  if (tex1 && mwinGameAdsMainWinPic1Button) mwinGameAdsMainWinPic1Button->SetBackTexButToCustomTexP(tex1);
  if (tex2 && mwinGameAdsMainWinPic2Button) mwinGameAdsMainWinPic2Button->SetBackTexButToCustomTexP(tex2);
  // An empty second file name marks an ad with one picture, which moves to the centre box.
  if (!GameAdsGetCurrentGameAdFilenames()->picture2[0]) {
    Hide(mwinGameAdsMainWinPic1BgButton);
    Hide(mwinGameAdsMainWinPic1Button);
    Hide(mwinGameAdsMainWinPic2BgButton);
    Hide(mwinGameAdsMainWinPic2Button);
    if (!mwinGameAdsMainWinPicCenButton) {
      DebugErrorAlt(ENG_FUNC, "No center pic button");
    } else {
      Show(mwinGameAdsMainWinPicCenButton);
      if (tex1) mwinGameAdsMainWinPicCenButton->SetBackTexButToCustomTexP(tex1);
    }
  }
}

void GameAdsCC::ScalePictureBoxes() {
  const GameAdFilenames* f = GameAdsGetCurrentGameAdFilenames();
  // A scale of zero or less counts as 1, leaving that dimension at its first size.
  float sx = f->scale_x > 0 ? f->scale_x : 1.0f;
  float sy = f->scale_y > 0 ? f->scale_y : 1.0f;
  MWin* mw = GetMWinVar();
  int layout = mw ? mw->GetCurrentLayout() : 0;
  // The first sizes are kept for five layouts; an index outside 0 to 4 shares slot 0.
  if (layout < 0 || layout >= 5) layout = 0;
  for (int i = 0; i < 6; i++) {
    MWinButton* b = kPictureControls[i] ? *kPictureControls[i] : nullptr;
    if (!b || !b->IsVisible()) continue;
    const Dimension* now = b->GetOrigArea();
    // The size is recorded the first time a box is seen visible in a layout, and scaling starts
    // from that record. A box 200 wide at scale 0.5 is thus 100 wide after every call, not 50
    // after the second.
    if (!rect_known[layout][i]) {
      first_rects[layout][i] = *now;
      rect_known[layout][i] = 1;
    }
    float w = first_rects[layout][i].width * sx;
    float h = first_rects[layout][i].height * sy;
    // Resized about its present centre: a box at x 100, 200 wide, has its centre at 200, so at 100
    // wide it moves to x 150.
    float cx = now->x + now->width / 2;
    float cy = now->y + now->height / 2;
    b->SetOrigPos(cx - w / 2, cy - h / 2, w, h);
  }
}

void GameAdsCC::StartingCB(void*) {
  GameAdsSetCurGameAd(game_ads_cur_game_ad);
  const GameAdTexts* texts = GameAdsGetCurrentGameAdTexts();
  const GameAdFilenames* files = GameAdsGetCurrentGameAdFilenames();
  GameAdVars* vars = GameAdsGetCurrentGameAdVars();
  // With any part of the ad missing there is nothing to show, so the screen closes at once.
  if (!texts || !files || !vars) {
    BackCB();
    return;
  }
  GameAdKind kind = GameAdsGetCurrentGameAdKind();
  if (mwinGameAdsMainWinTitleButton) {
    switch (kind) {
      case GAME_AD_PHONE:
        mwinGameAdsMainWinTitleButton->SetTextPrintf("%s  (iPhone)", texts->title);
        break;
      case GAME_AD_TABLET:
        mwinGameAdsMainWinTitleButton->SetTextPrintf("%s  (iPad)", texts->title);
        break;
      case GAME_AD_ANDROID:
        mwinGameAdsMainWinTitleButton->SetTextPrintf("%s  (Android)", texts->title);
        break;
      case GAME_AD_BLACKBERRY:
        mwinGameAdsMainWinTitleButton->SetTextPrintf("%s  (BlackBerry)", texts->title);
        break;
      default:
        mwinGameAdsMainWinTitleButton->SetText(texts->title);
        break;
    }
  }
  if (mwinGameAdsMainWinDesc1Button) mwinGameAdsMainWinDesc1Button->SetText(texts->line1);
  if (mwinGameAdsMainWinDesc2Button) mwinGameAdsMainWinDesc2Button->SetText(texts->line2);
  if (mwinGameAdsMainWinDesc3Button) mwinGameAdsMainWinDesc3Button->SetText(texts->line3);

  // Must come before ShowPictures, which fetches the textures and gives them to the buttons.
  GameAdsCreateGraphics(0);
  ShowPictures();

  if (browse_style && mwinGameAdsMainWinWindow) {
    MWinButton* back = mwinGameAdsMainWinWindow->GetHideButton();
    if (back)
      back->SetEscapeButtonForParentWindow();
    else
      DebugErrorAlt(ENG_FUNC, "No back button");
  }

  throbbing = 0;
  if (MWinButton* d = mwinGameAdsMainWinDownloadButton) {
    if (!download_colour_saved) {
      d->GetColour(&download_colour);
      download_colour_saved = 1;
    }
    // ProcessButtonCallback makes the same test, so label and action agree: with a link the button
    // downloads and throbs, without one it opens the home page under a label chosen by the ad's
    // kind.
    if (GameAdsGetDownloadLinkForCurrentAd()) {
      // A label that already reads "Download" is kept; anything else, such as a store name left by
      // the previous ad, is replaced.
      if (strcmp(d->GetTextP(), "Download") != 0) d->SetText(Text("GameAds_Download", "Instant Download"));
      throbbing = 1;
    } else if (kind == GAME_AD_PHONE || kind == GAME_AD_TABLET) {
      d->SetText(Text("GameAds_AppStore", "App Store"));
    } else if (kind == GAME_AD_ANDROID) {
      d->SetText(Text("GameAds_PlayStore", "Play Store"));
    } else if (kind == GAME_AD_BLACKBERRY) {
      d->SetText(Text("GameAds_BlackBerryWorld", "BlackBerry World"));
    } else {
      d->SetText(Text("Startup_HomePage", "Home Page"));
    }
    // Undoes whatever level the throbbing of the previous ad stopped at.
    d->SetTransparency(1.0f);
  }

  // Runs before the frames are hidden below, because it passes over invisible boxes and the frames
  // would miss their scaling.
  ScalePictureBoxes();
  // A picture with its own transparency needs no frame behind it.
  if (vars->picture_has_alpha && GameAdsGetAdTex1P()) {
    if (mwinGameAdsMainWinPic1Button && mwinGameAdsMainWinPic1Button->IsVisible())
      Hide(mwinGameAdsMainWinPic1BgButton);
    if (mwinGameAdsMainWinPic2Button && mwinGameAdsMainWinPic2Button->IsVisible())
      Hide(mwinGameAdsMainWinPic2BgButton);
    if (mwinGameAdsMainWinPicCenButton && mwinGameAdsMainWinPicCenButton->IsVisible())
      mwinGameAdsMainWinPicCenButton->SetBackTexButToNone();
  }
  // With fewer than two ads there is nothing to page to.
  if (GameAdsGetNumAdsIncluded() < 2) {
    Hide(mwinGameAdsMainWinPrevButton);
    Hide(mwinGameAdsMainWinNextButton);
  }
}

void GameAdsCC::ChangeRow(int step) {
  // Released while the old ad is still current; StartingCB then creates the graphics of the new
  // one. Its parameter is unused, hence the null.
  GameAdsDestroyGraphics();
  if (step < 0)
    GameAdsGoToPrevAdNum();
  else
    GameAdsGoToNextAdNum();
  StartingCB(nullptr);
}

void GameAdsCC::BackCB() {
  // Forgets a noted press, so that it cannot act when the screen is next opened.
  pressed = nullptr;
  GameAdsDestroyGraphics();
  if (GetScreensVar()) GetScreensVar()->GoBack();
}

char GameAdsCC::ButtonsCallback(MWinButton* button, MWinButtonCallbackInfo*) {
  // There is one slot, so a second press before the next tick replaces the first. Every button is
  // reported as handled, even one that ProcessButtonCallback ignores.
  pressed = button;
  return 1;
}

void GameAdsCC::ProcessButtonCallback(MWinButton* button) {
  if (!button) return;
  if (button == mwinGameAdsMainWinPrevButton) {
    ChangeRow(-1);
  } else if (button == mwinGameAdsMainWinNextButton) {
    ChangeRow(1);
  } else if (mwinGameAdsMainWinWindow && button == mwinGameAdsMainWinWindow->GetHideButton()) {
    BackCB();
  } else if (button == mwinGameAdsMainWinTellAFriendButton) {
    GameAdsTellAFriendCB();
  } else if (button == mwinGameAdsMainWinDownloadButton) {
    if (GameAdsGetDownloadLinkForCurrentAd())
      GameAdsDownloadCB();
    else
      GameAdsHomePageCB();
  }
}

void GameAdsCC::TickCB() {
  if (pressed) {
    MWinButton* button = pressed;
    // Cleared before the call, so the press is acted on once even if handling it leaves the
    // screen. The return leaves the arrow keys and the throbbing to the next tick.
    pressed = nullptr;
    ProcessButtonCallback(button);
    return;
  }
  if (eng_key_down[GAME_ADS_KEY_LEFT] >= 2) {
    // Cleared so that one press moves one ad.
    eng_key_down[GAME_ADS_KEY_LEFT] = 0;
    ChangeRow(-1);
  } else if (eng_key_down[GAME_ADS_KEY_RIGHT] >= 2) {
    eng_key_down[GAME_ADS_KEY_RIGHT] = 0;
    ChangeRow(1);
  }
  MWinButton* d = mwinGameAdsMainWinDownloadButton;
  // Runs only for an ad with a download link. An effect value of 0.5 gives 0.7 + 0.15 = 0.85.
  if (d && d->IsVisible() && throbbing)
    d->SetTransparency(0.7f + 0.3f * EngMiscThrobEffect(&throb_phase, eng_main_frames_per_second * 4, nullptr));
}
