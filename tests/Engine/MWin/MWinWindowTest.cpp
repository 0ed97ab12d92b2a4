// Windows: the corrections of the create-info record, areas under the
// widescreen correction, the title bar and its buttons, bounded titles,
// dragging, presses on empty spots, and extra-size scrolling.
#include <cstring>

#include "MWinTestSupport.h"

using testsupport::LogHas;

namespace {

using Window = mwintest::MWinTest;

// One case: the position, size and title bar flag asked for, the horizontal ratio, then the
// expected design area after corrections and the expected x and width on the screen. Only the
// exact value -9999 asks for centring, which on a 640 by 480 screen gives (640 - 200) / 2 = 220.
struct Geometry {
  const char* name;
  float x, y, w, h;
  char title_bar;
  float rx;
  float design_x, design_y, design_w, design_h;
  float actual_x, actual_w;
};

TEST_F(Window, CreateInfoCorrectionsAndAreas) {
  const Geometry rows[] = {
      {"centred x", -9999, 10, 200, 50, 0, 1, 220, 10, 200, 50, 220, 200},
      {"centred y", 10, -9999, 50, 100, 0, 1, 10, 190, 50, 100, 10, 50},
      {"-9998 kept", -9998, 10, 50, 50, 0, 1, -9998, 10, 50, 50, -9998, 50},
      {"title bar pushes down", 10, 10, 50, 50, 1, 1, 10, 30, 50, 50, 10, 50},
      {"title bar, low enough", 10, 40, 50, 50, 1, 1, 10, 40, 50, 50, 10, 50},
      {"negative sizes", 10, 10, -5, -1, 0, 1, 10, 10, 100, 100, 10, 100},
      {"tiny sizes", 10, 10, 0.5f, 0.25f, 0, 1, 10, 10, 1, 1, 10, 1},
      {"16:9 keeps the centre", 100, 10, 200, 50, 0, 0.75f, 100, 10, 200, 50, 125, 150},
  };
  MWinCollection* c = AddCollection("C");
  int n = 0;
  for (const Geometry& r : rows) {
    // The ratio must be set before the window is created, because its actual area is checked
    // without any further update. At 0.75 a width of 200 becomes 150, and x moves from 100 to 125
    // so that the centre stays at 200.
    mwintest::SetRatios(r.rx, 1.0f);
    MWinWindow* w = AddWindow(c, ("W" + std::to_string(n++)).c_str(), r.x, r.y, r.w, r.h, r.title_bar);
    const MWinArea* d = w->GetOrigArea();
    const MWinArea* a = w->GetActualArea();
    EXPECT_FLOAT_EQ(d->x, r.design_x) << r.name;
    EXPECT_FLOAT_EQ(d->y, r.design_y) << r.name;
    EXPECT_FLOAT_EQ(d->width, r.design_w) << r.name;
    EXPECT_FLOAT_EQ(d->height, r.design_h) << r.name;
    EXPECT_FLOAT_EQ(a->x, r.actual_x) << r.name;
    EXPECT_FLOAT_EQ(a->width, r.actual_w) << r.name;
  }
  mwintest::SetRatios(1, 1);
  // Without a record the defaults are used.
  MWinWindow* w = c->AddWindow("DEFAULT", nullptr);
  EXPECT_TRUE(LogHas("No info passed in"));
  EXPECT_FLOAT_EQ(w->GetOrigArea()->width, 50);
  EXPECT_FLOAT_EQ(w->GetOrigArea()->x, 10);
  // A collection without auto-resizing keeps the design area at 16:9.
  mwintest::SetRatios(0.75f, 1.0f);
  // With the flag off the same position that gave 125 and 150 above stays at 100 and 200.
  // SetOrigPos comes after the flag so that the area is worked out again under it.
  c->CollectionSetAutoResizeFlag(0);
  w->SetOrigPos(100, 10, 200, 50);
  EXPECT_FLOAT_EQ(w->GetActualArea()->x, 100);
  EXPECT_FLOAT_EQ(w->GetActualArea()->width, 200);
  // The ratios are set by a free function and not through the window or the collection, so the
  // test puts them back to 1 itself.
  mwintest::SetRatios(1, 1);
}

TEST_F(Window, TitleBarButtonsNeedATitleBarAndAValidKind) {
  MWinCollection* c = AddCollection("C");
  MWinWindowCreateInfo info;
  MWinWindowCreateInfoSetDefaults(&info);
  // The flag accepts 0 or 1. A value of 2 is logged and treated as 0, and the button text in the
  // window's own record is emptied too, even though there is a title bar.
  info.has_extra_button = 2;
  strcpy(info.extra_button_text, "MORE");
  info.has_title_bar = 1;
  MWinWindow* w = c->AddWindow("W", &info);
  EXPECT_TRUE(LogHas("has_extra_button is 2 - setting to 0."));
  EXPECT_EQ(w->GetExtraButton(), nullptr);
  EXPECT_STREQ(w->GetCreateInfo()->extra_button_text, "");

  // Filling in the defaults again clears the title bar flag and the button text left from the
  // first window. Both requested buttons are then refused with a log entry each, while the window
  // itself is still created.
  MWinWindowCreateInfoSetDefaults(&info);
  info.has_hide_button = 1;
  info.has_extra_button = 1;
  MWinWindow* bare = c->AddWindow("BARE", &info);
  EXPECT_TRUE(LogHas("Hide button but no title bar"));
  EXPECT_TRUE(LogHas("Extra button but no title bar"));
  EXPECT_EQ(bare->GetHideButton(), nullptr);
  EXPECT_EQ(bare->GetExtraButton(), nullptr);
}

TEST_F(Window, TitleBarButtonPlacement) {
  // Each case gives the layout side, the size step and the ratio, then the expected places. The
  // button positions are screen units, but text_x is measured from the window's left edge in
  // design units: 5 + 50 = 55, and 3.75 + 50 = 53.75 at 16:9, where the gap on the screen is 3.75
  // * 0.75 = 2.8125.
  struct Row {
    const char* name;
    char hide_on_right;
    int extra_size;
    float rx;
    float hide_x, extra_x, extra_y, extra_w, extra_h, text_x;
  } rows[] = {
      // Window at (100, 100), 300 wide; title bar 30, buttons 50 x 22, gap 5.
      {"hide left", 0, 0, 1, 105, 345, 74, 50, 22, 55},
      {"hide right", 1, 0, 1, 345, 105, 74, 50, 22, 55},
      {"extra at 0.8", 0, 1, 1, 105, 350, 76.2f, 40, 17.6f, 55},
      {"extra at 0.6", 0, 2, 1, 105, 360, 78.4f, 30, 13.2f, 55},
      // At 16:9 the window is 225 wide from x 137.5 and the gap 3.75; x
      // positions scale, and the buttons keep their height.
      {"16:9", 0, 0, 0.75f, 140.3125f, 322.1875f, 74, 37.5f, 22, 53.75f},
  };
  for (const Row& r : rows) {
    // Every row uses the IDs "C" and "W" again, so the previous row's collection is removed first.
    mw->GetDesktop()->RemoveAllCollections();
    mwintest::SetRatios(r.rx, 1.0f);
    // The side on which the hide button sits is read from the layout, so it is set and passed on
    // before the window is built.
    mw->GetSettings()->design_layouts[0].hide_button_on_right = r.hide_on_right;
    mw->UpdateLayoutSettings();
    MWinWindowCreateInfo info = mwintest::WindowInfo(100, 100, 300, 100);
    info.has_title_bar = 1;
    info.has_hide_button = 1;
    info.has_extra_button = 1;
    strcpy(info.hide_button_text, "X");
    MWinWindow* w = AddCollection("C")->AddWindow("W", &info);
    // Steps 0, 1 and 2 scale the button by 1, 0.8 and 0.6. Both smaller sizes end at x 390, as 350
    // + 40 and 360 + 30, while the full size ends at 395. Vertically the centre stays at 85, so
    // 0.8 gives 85 - 8.8 = 76.2.
    w->MakeExtraButtonSmaller(r.extra_size);
    ASSERT_NE(w->GetHideButton(), nullptr);
    ASSERT_NE(w->GetExtraButton(), nullptr);
    EXPECT_STREQ(w->GetHideButton()->GetID(), "STD_HIDE");
    EXPECT_STREQ(w->GetHideButton()->GetTextP(), "X");
    const MWinArea* hide = w->GetHideButton()->GetActualArea();
    const MWinArea* extra = w->GetExtraButton()->GetActualArea();
    EXPECT_FLOAT_EQ(hide->x, r.hide_x) << r.name;
    EXPECT_FLOAT_EQ(hide->y, 74) << r.name;
    EXPECT_FLOAT_EQ(hide->height, 22) << r.name;
    EXPECT_FLOAT_EQ(extra->x, r.extra_x) << r.name;
    EXPECT_FLOAT_EQ(extra->y, r.extra_y) << r.name;
    EXPECT_FLOAT_EQ(extra->width, r.extra_w) << r.name;
    EXPECT_FLOAT_EQ(extra->height, r.extra_h) << r.name;
    // The title text lies between the two buttons.
    EXPECT_FLOAT_EQ(w->GetTitleTextArea()->x, r.text_x) << r.name;
    // The title-bar buttons are found by ID but are in no group.
    EXPECT_EQ(w->GetButtonFromID("STD_EXTRA"), w->GetExtraButton());
    EXPECT_EQ(w->GetNumButtons(), 0);
  }
  mwintest::SetRatios(1, 1);
  mw->GetSettings()->design_layouts[0].hide_button_on_right = 0;
  mw->UpdateLayoutSettings();
  // This is the window of the last row, built at the 16:9 ratio. ResolutionChanged brings it to
  // the ratio of 1, after which the title text starts at 55 again instead of 53.75.
  MWinWindow* w = mw->GetWindowFromIDs("C", "W", 1);
  w->ResolutionChanged();
  w->RemoveExtraButton();
  EXPECT_EQ(w->GetExtraButton(), nullptr);
  EXPECT_FLOAT_EQ(w->GetTitleTextArea()->x, 55);
  // Once the hide button on the left is gone too, nothing takes up room there and the title text
  // area starts at 0.
  w->RemoveHideButton();
  EXPECT_EQ(w->GetHideButton(), nullptr);
  EXPECT_FLOAT_EQ(w->GetTitleTextArea()->x, 0);
}

TEST_F(Window, TitleTextsKeepRoomForTheirTerminator) {
  MWinWindow* w = AddWindow(AddCollection("C"), "W", 10, 40, 100, 100, 1);
  // Longer input is cut, not refused: 300 characters leave 255 for the title, and 100 leave 63 for
  // the language token.
  w->SetTitleText(std::string(300, 'T').c_str());
  EXPECT_EQ(strlen(w->GetTitleText()), 255u);
  w->SetTitleLangToken(std::string(100, 'K').c_str());
  EXPECT_EQ(strlen(w->GetCreateInfo()->title_lang_token), 63u);
  // Setting a title drops the token.
  w->SetTitleText(nullptr);
  EXPECT_STREQ(w->GetTitleText(), "");
  EXPECT_STREQ(w->GetCreateInfo()->title_lang_token, "");
  EXPECT_EQ(w->GetTitleTokenNum(), -1);
}

// Makes a 200 by 100 window at (100, 100) whose title bar covers y 70 to 100. In mode 0 it cannot
// be dragged, in mode 1 the title bar drags it but the body does not, and in mode 2 the body does.
// The mode is part of the window's ID.
MWinWindow* MakeDraggable(mwintest::MWinTest*, MWinCollection* c, int mode) {
  MWinWindowCreateInfo info = mwintest::WindowInfo(100, 100, 200, 100);
  info.has_title_bar = 1;
  info.drag_mode = mode;
  return c->AddWindow(("D" + std::to_string(mode)).c_str(), &info);
}

TEST_F(Window, DragStopsAtTheRightEdge) {
  MWinWindow* w = MakeDraggable(this, AddCollection("C"), 1);
  MWinButton* b = AddPush(w, "B", 10, 10, 20, 20);
  // The press is 100 to the right of the window's left edge, and the drag keeps that distance.
  // Moving to 1200 would put the window at 1100, but it stops at 640 - 200 = 440, and its button
  // follows to 450.
  in.Move(200, 85);  // on the title text
  EXPECT_EQ(in.Press(0), 1);
  ASSERT_EQ(w->IsDragging(), 1);
  EXPECT_EQ(in.Move(1200, 85), 1);
  EXPECT_FLOAT_EQ(w->GetActualArea()->x, 440);
  EXPECT_FLOAT_EQ(w->GetActualArea()->x + w->GetActualArea()->width, 640);
  EXPECT_FLOAT_EQ(b->GetActualArea()->x, 450);
  // Not above the title bar's height.
  in.Move(200, -500);
  EXPECT_FLOAT_EQ(w->GetActualArea()->x, 100);
  EXPECT_FLOAT_EQ(w->GetActualArea()->y, 30);
  EXPECT_EQ(in.Release(0), 1);
  EXPECT_EQ(w->IsDragging(), 0);
  in.Move(300, 300);
  EXPECT_FLOAT_EQ(w->GetActualArea()->y, 30);
  // The design position stays where it was.
  EXPECT_FLOAT_EQ(w->GetOrigArea()->x, 100);
}

// Answers with whatever the user pointer points to, so the test can change the answer between
// presses without setting the callback again.
char EmptyPressAnswer(MWinWindow*, void* answer) { return *static_cast<char*>(answer); }

TEST_F(Window, PressesOnEmptySpots) {
  // At x 200, y 85 is on the title bar and y 150 on the empty body; (115, 115) is on the button,
  // which covers 110 to 130 both ways. A press on the button must not start a drag even in mode 2.
  struct Row {
    int mode;
    float x, y;
    char drags;
  } rows[] = {
      {0, 200, 85, 0},  {0, 200, 150, 0}, {1, 200, 85, 1},
      {1, 200, 150, 0}, {2, 200, 150, 1}, {2, 115, 115, 0},  // on the button
  };
  for (const Row& r : rows) {
    mw->GetDesktop()->RemoveAllCollections();
    MWinWindow* w = MakeDraggable(this, AddCollection("C"), r.mode);
    AddPush(w, "B", 10, 10, 20, 20, [] {});
    in.Move(r.x, r.y);
    char consumed = in.Press(0);
    EXPECT_EQ(w->IsDragging(), r.drags) << "mode " << r.mode << " at " << r.x << "," << r.y;
    // Whether the press counts as consumed is checked only when a drag starts; the other rows
    // leave that answer open.
    if (r.drags) {
      EXPECT_EQ(consumed, 1);
    }
    in.Release(0);
  }
  // Without dragging, the empty-press callback decides.
  mw->GetDesktop()->RemoveAllCollections();
  MWinWindow* w = MakeDraggable(this, AddCollection("C"), 0);
  char answer = 1;
  w->SetEmptyPressCB(EmptyPressAnswer, &answer);
  in.Move(200, 150);
  EXPECT_EQ(in.Press(0), 1);
  in.Release(0);
  answer = 0;
  EXPECT_EQ(in.Press(0), 0);
  in.Release(0);
}

int hides = 0;
void CountHide(void*) { hides++; }

TEST_F(Window, TheHideButtonsCallbackRunsAtTheNextTick) {
  MWinWindowCreateInfo info = mwintest::WindowInfo(100, 100, 300, 100);
  info.has_title_bar = 1;
  info.has_hide_button = 1;
  MWinWindow* w = AddCollection("C")->AddWindow("W", &info);
  // The counter lives outside the test because the callback is a plain function, so it is reset
  // before use.
  hides = 0;
  w->SetHideButtonPlainCallback(CountHide, nullptr);
  ASSERT_EQ(ClickOn(w->GetHideButton()), 1);
  // The click sounds at once, but the callback is only queued and waits for the tick. The counter
  // must therefore still be 0 here.
  EXPECT_EQ(hides, 0);
  EXPECT_EQ(sounds.Count(MWIN_SOUND_CLICK), 1);
  in.Tick();
  EXPECT_EQ(hides, 1);
  // The press is consumed; the release queues the callback again.
  EXPECT_EQ(in.Press(0), 1);
  in.Release(0);
  in.Tick();
  EXPECT_EQ(hides, 2);

  // Without a callback of its own, the controller hears it at once; the
  // click sounds only when the controller says it handled it.
  mwintest::RecordingController controller;
  // The plain callback has to be removed for the controller to be asked.
  w->SetHideButtonPlainCallback(nullptr, nullptr);
  w->SetController(&controller);
  controller.answer = 0;
  ClickOn(w->GetHideButton());
  EXPECT_EQ(controller.events, std::vector<std::string>{"STD_HIDE@W"});
  // The count is still 2 from the two earlier clicks: the controller heard this one but answered
  // 0, so it made no sound. With an answer of 1 the next click raises it to 3.
  EXPECT_EQ(sounds.Count(MWIN_SOUND_CLICK), 2);
  controller.answer = 1;
  ClickOn(w->GetHideButton());
  EXPECT_EQ(sounds.Count(MWIN_SOUND_CLICK), 3);
  EXPECT_EQ(mw->GetNumQueuedMessages(), 0);
}

TEST_F(Window, ExtraSizeScrollsTheContent) {
  MWinWindow* w = AddWindow(AddCollection("C"), "W", 0, 0, 200, 100);
  MWinButton* b = AddPush(w, "B", 10, 10, 20, 20);
  // An extra height of 100 makes the content 200 high in a window of 100, so the thumb takes half
  // of the bar.
  w->SetExtraSize(0, 100);
  ASSERT_EQ(w->IsExtraSizeOn(), 1);
  EXPECT_FLOAT_EQ(w->GetScrollbar(1)->thumb_fraction, 0.5f);
  EXPECT_FLOAT_EQ(w->GetScrollbar(1)->bar.x, 170);
  in.Move(100, 50);  // off the button: the wheel goes to the window
  ASSERT_EQ(w->GetActiveButton(), nullptr);
  EXPECT_EQ(in.Wheel(-1), 1);
  // One wheel step moves the content up by 2. Scrolling to the bottom moves it by the full extra
  // height, so the button ends at 10 - 100 = -90, and removing the extra size brings it back to
  // 10.
  EXPECT_FLOAT_EQ(b->GetActualArea()->y, 8);
  w->ScrollToBottom();
  EXPECT_FLOAT_EQ(b->GetActualArea()->y, -90);
  w->SetExtraSize(0, 0);
  EXPECT_EQ(w->IsExtraSizeOn(), 0);
  EXPECT_FLOAT_EQ(b->GetActualArea()->y, 10);
  // A window moved off the screen is brought back.
  w->SetOrigPos(600, 450);
  EXPECT_EQ(w->EnsureOnScreen(), 1);
  EXPECT_FLOAT_EQ(w->GetOrigArea()->x, 440);
  EXPECT_FLOAT_EQ(w->GetOrigArea()->y, 380);
  EXPECT_EQ(w->EnsureOnScreen(), 0);
}

TEST_F(Window, ColourAndTransparency) {
  MWinWindow* w = AddWindow(AddCollection("C"), "W", 0, 0, 200, 100);
  // Full opacity on a window without a colour does not count as setting one, while 0.5 does. A
  // colour without alpha, set afterwards, keeps that 0.5.
  w->SetTransparency(1.0f);
  EXPECT_EQ(w->IsColourSet(), 0);
  w->SetTransparency(0.5f);
  EXPECT_EQ(w->IsColourSet(), 1);
  EXPECT_FLOAT_EQ(w->GetTransparency(), 0.5f);
  ColourRGB red = {1, 0, 0};
  w->SetColour(&red);
  EXPECT_FLOAT_EQ(w->GetColour()->g, 0);
  EXPECT_FLOAT_EQ(w->GetColour()->a, 0.5f);
  // The cast gives the null pointer the colour type. Null clears the colour and the transparency
  // together; green shows it, being 0 in the red set above and 1 once cleared.
  w->SetColour(static_cast<const ColourRGB*>(nullptr));
  EXPECT_EQ(w->IsColourSet(), 0);
  EXPECT_FLOAT_EQ(w->GetTransparency(), 1.0f);
  EXPECT_FLOAT_EQ(w->GetColour()->g, 1);
}

}  // namespace
