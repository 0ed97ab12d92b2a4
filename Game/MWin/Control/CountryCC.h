// The country screen 'mCTY': the 222 countries with their flags, the
// locale's country selected; Continue (or activating a row) hands the
// chosen code back through `country_code_selected` and returns to the
// screen it came from, unless an on-continue callback takes it.
#ifndef COUNTRY_CC_H
#define COUNTRY_CC_H

#include "CountryCollectionController.h"

class UserScreens;

// The code chosen on the country screen; read by the new-player screen.
extern char country_code_selected[3];

class CountryCC : public CountryCollectionController {
 public:
  CountryCC(MWinScreens* screens, UserScreens* owner);

  void StartingCB(void* parameter) override;
  void TickCB() override {}
  void RenderCB(MWinRenderStage stage) override;
  char ButtonsCallback(MWinButton* button, MWinButtonCallbackInfo* info) override;

  // Takes the list's row as the choice; without one it asks for a choice
  // and stays. 1 when a country was taken.
  char ContinueCB();

 private:
  // Moves the controls clear of the screen's top and bottom borders.
  void MakeRoomForBorders();

  UserScreens* owner;
  const char* note_text;
  // The table's places, taken at the first start: the y of the title, the
  // list, the note and Continue, and the list's height.
  char places_taken;
  float title_y, list_y, list_height, note_y, continue_y;
};

#endif
