// The other-games screen's layout (collection "GameAds"): a titled window
// with a Back button, the game's title and three description lines, two
// framed pictures side by side or one in the centre, and the Download, Tell
// A Friend, Prev and Next buttons.
#ifndef GAME_ADS_COLLECTION_CONTROLLER_H
#define GAME_ADS_COLLECTION_CONTROLLER_H

#include "QuobeLayout.h"

extern MWinCollection* mwinGameAdsCollection;
extern MWinWindow* mwinGameAdsMainWinWindow;
extern MWinButton* mwinGameAdsMainWinTitleButton;
extern MWinButton* mwinGameAdsMainWinPic1BgButton;
extern MWinButton* mwinGameAdsMainWinPic1Button;
extern MWinButton* mwinGameAdsMainWinPic2BgButton;
extern MWinButton* mwinGameAdsMainWinPic2Button;
extern MWinButton* mwinGameAdsMainWinPicCenButton;
extern MWinButton* mwinGameAdsMainWinDesc1Button;
extern MWinButton* mwinGameAdsMainWinDesc2Button;
extern MWinButton* mwinGameAdsMainWinDesc3Button;
extern MWinButton* mwinGameAdsMainWinDownloadButton;
extern MWinButton* mwinGameAdsMainWinTellAFriendButton;
extern MWinButton* mwinGameAdsMainWinPrevButton;
extern MWinButton* mwinGameAdsMainWinNextButton;

extern const QuobeLayout game_ads_layout;

class GameAdsCollectionController : public QuobeLayoutController {
 public:
  GameAdsCollectionController() : QuobeLayoutController(&game_ads_layout) {}
  // The collection with its titled window (not the family's full-screen
  // one); 1 when the collection was made.
  char CreateCollection(MWin* mw) override;
};

#endif
