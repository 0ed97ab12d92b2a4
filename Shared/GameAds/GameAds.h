// The makers' other games: a fixed table of 32 presentations ("ads"), the
// rows this platform shows, the current row and its pictures, and the
// links of a row (its web page, tell-a-friend, its download).
//
// Links open in the web browser only through VariousGoOnline (http and
// https, no shell); every value put into a link is percent-encoded. A
// download runs after the game has closed, through the updater.
// Main thread only.
#ifndef GAME_ADS_H
#define GAME_ADS_H

#include "EngTypes.h"

class EngTexture;

#define NUM_GAME_ADS 32
#define GAME_ADS_DEFAULT_AD 22
#define GAME_ADS_WEB_PATH_SIZE 256
#define GAME_ADS_FROM_PROG_SIZE 64
#define GAME_ADS_USER_NAME_SIZE 80
#define GAME_ADS_BUFFER_SIZE 512
// This build's from-program code.
#define GAME_ADS_FROM_PROG "Quobe_LINUX"

struct GameAdTexts {
  EngInt32 row;
  char title[32];
  char second_title[32];
  char line1[80];
  char line2[80];
  char line3[80];
};

struct GameAdFilenames {
  EngInt32 row;
  char picture1[32];
  char picture2[32];
  char flags[4];
  float scale_x, scale_y;
};

struct GameAdVars {
  EngInt32 row;
  char included;
  char picture_has_alpha;
  char spare[2];
};

enum GameAdKind {
  GAME_AD_DESKTOP = 0,
  GAME_AD_PHONE,
  GAME_AD_TABLET,
  GAME_AD_ANDROID,
  GAME_AD_BLACKBERRY,
  GAME_AD_ALL_PLATFORMS,
};

extern EngInt32 game_ads_cur_game_ad;
extern char game_ads_web_path[GAME_ADS_WEB_PATH_SIZE];
extern char game_ads_from_prog[GAME_ADS_FROM_PROG_SIZE];
extern char game_ads_user_name[GAME_ADS_USER_NAME_SIZE];
extern char game_ads_buffer[GAME_ADS_BUFFER_SIZE];
extern char game_ads_exit_going_online_if_windowed;

// Marks the rows this platform shows (the ten desktop games of the makers,
// not this game's own row); logs rows whose stored number is off.
void GameAdsSetupAdsToBeIncluded();
int GameAdsGetNumAdsIncluded();
// path: 5 to 255 characters ending in "/" ("Invalid path"); from_prog: 5
// to 63 characters ("Invalid from prog"); the user name is kept when it is
// shorter than 80 characters. 1 when taken.
char GameAdsSetInternetLinksPath(const char* path, const char* from_prog, const char* user_name);

const GameAdTexts* GameAdsGetCurrentGameAdTexts();
const GameAdFilenames* GameAdsGetCurrentGameAdFilenames();
GameAdVars* GameAdsGetCurrentGameAdVars();
GameAdKind GameAdsGetCurrentGameAdKind();
void GameAdsSetCurGameAd(int row);
void GameAdsGoToPrevAdNum();
void GameAdsGoToNextAdNum();
// The variables that receive the current row (null: none).
void GameAdsSetGameAdInt32Variable(EngInt32* variable);
void GameAdsSetGameAdInt16Variable(EngInt16* variable);
// Row 22 when it is included, else -1 ("Ad %d is not included.").
int GameAdsGetDefaultAdNumForCurrentPlatform();

// Pictures of the current row (resources folder): with keep and picture 1
// loaded nothing happens.
void GameAdsCreateGraphics(char keep);
void GameAdsDestroyGraphics();
EngTexture* GameAdsGetAdTex1P();
EngTexture* GameAdsGetAdTex2P();
const char* GameAdsGetCurrentAdsPictureFilename(int picture);

// The row's download link (under the downloads address), or null.
const char* GameAdsGetDownloadLinkForCurrentAd();
// 1 and the product number when the row has one.
char GameAdsGetUpdaterVarsForCurrentAd(EngInt32* product);

// Links of the current row; each returns 1 when a link was handed on.
char GameAdsHomePageCB();
char GameAdsTellAFriendCB();
char GameAdsGoOnline();
// Closes the game, then (called again after the exit) downloads the row's
// file.
void GameAdsDownloadCB();

#endif
