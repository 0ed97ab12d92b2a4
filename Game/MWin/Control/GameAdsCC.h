// The other-games screen, 'GADS': pages through the makers' other games
// (the rows of the ads table this platform shows) with Prev, Next and the
// arrow keys, and offers each game's download, web page and tell-a-friend
// link. Presses are handled at the next tick, after the toolkit has
// finished with the button.
#ifndef GAME_ADS_CC_H
#define GAME_ADS_CC_H

#include "GameAdsCollectionController.h"

class GameAdsCC : public GameAdsCollectionController {
 public:
  explicit GameAdsCC(MWinScreens* screens);

  void UseBrowseStyle() { browse_style = 1; }
  // Keeps each value that is not negative.
  void CustomiseAppearence(char flag, float a, float b);
  // While 'GADS' is the current screen: the current row's pictures again
  // (CreateGraphics), or none (DestroyGraphics).
  char CreateGraphics();
  void DestroyGraphics();

  void StartingCB(void* parameter) override;
  void TickCB() override;
  void RenderCB(MWinRenderStage) override {}
  char ButtonsCallback(MWinButton* button, MWinButtonCallbackInfo* info) override;

  char IsBrowseStyle() const { return browse_style; }
  char IsThrobbing() const { return throbbing; }

 private:
  void ProcessButtonCallback(MWinButton* button);
  void ChangeRow(int step);
  void BackCB();
  void ShowPictures();
  void ScalePictureBoxes();
  bool IsCurrent();

  char browse_style;
  char appearance_flag;
  float appearance_a, appearance_b;
  MWinButton* pressed;
  char throbbing;
  float throb_phase;
  char download_colour_saved;
  ColourRGBA download_colour;
  // The picture controls' first-seen rectangles, per screen layout.
  Dimension first_rects[5][6];
  char rect_known[5][6];
};

#endif
