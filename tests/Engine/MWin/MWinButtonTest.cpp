// Buttons: design, actual and crop areas; tab stops; push-button semantics;
// controller against own callbacks with the click sound; registered
// variables; enabling under the pointer.
#include <cstring>

#include "MWinTestSupport.h"

using testsupport::LogHas;

namespace {

using Button = mwintest::MWinTest;

// One window with one button in it, and the areas expected from them. The areas are in screen
// coordinates: a window at 100, 50 with a button at 10, 20 gives 110, 70.
struct AreaRow {
  const char* name;
  float win_x, win_y, win_w, win_h;
  const char* back;  // the window's background texture button
  // Horizontal ratio for the row; the vertical one stays 1.
  float rx;
  float x, y, w, h;
  // Where the whole button lies, even where it reaches past its window.
  MWinArea actual;
  // The part of the actual area left after cutting it to the inside of the window.
  MWinArea crop;
  char on_screen;
};

// A size of -1 takes the standard 60 x 20, and smaller sizes are raised to 2. The window's margin
// is 3: past the right edge the crop ends at 400 - 3 = 397, so 397 - 380 = 17 is left, and above
// the top it starts at 53 and keeps 60 - 53 = 7. At ratio 0.75 the 200 wide window shrinks to 150
// about its middle and starts at 125, so the button is at 125 + 20 * 0.75 = 140 and 30 wide.
TEST_F(Button, ActualAndCropAreas) {
  const AreaRow rows[] = {
      {"inside", 100, 50, 300, 200, MWIN_TEXBUT_DEFAULT, 1, 10, 20, 80, 30, {110, 70, 80, 30}, {110, 70, 80, 30}, 1},
      {"standard size",
       100,
       50,
       300,
       200,
       MWIN_TEXBUT_DEFAULT,
       1,
       10,
       20,
       -1,
       -1,
       {110, 70, 60, 20},
       {110, 70, 60, 20},
       1},
      {"at least 2", 100, 50, 300, 200, MWIN_TEXBUT_DEFAULT, 1, 10, 20, 0.5f, 1, {110, 70, 2, 2}, {110, 70, 2, 2}, 1},
      {"centred",
       100,
       50,
       300,
       200,
       MWIN_TEXBUT_DEFAULT,
       1,
       -1,
       20,
       100,
       30,
       {200, 70, 100, 30},
       {200, 70, 100, 30},
       1},
      {"past the right margin",
       100,
       50,
       300,
       200,
       MWIN_TEXBUT_DEFAULT,
       1,
       280,
       20,
       50,
       20,
       {380, 70, 50, 20},
       {380, 70, 17, 20},
       1},
      {"no margins without a background ID",
       100,
       50,
       300,
       200,
       "",
       1,
       280,
       20,
       50,
       20,
       {380, 70, 50, 20},
       {380, 70, 20, 20},
       1},
      {"above the top",
       100,
       50,
       300,
       200,
       MWIN_TEXBUT_DEFAULT,
       1,
       10,
       -10,
       50,
       20,
       {110, 40, 50, 20},
       {110, 53, 50, 7},
       1},
      {"outside the window",
       100,
       50,
       300,
       200,
       MWIN_TEXBUT_DEFAULT,
       1,
       400,
       20,
       50,
       20,
       {500, 70, 50, 20},
       {500, 70, 0, 0},
       1},
      {"off the screen",
       100,
       50,
       300,
       200,
       MWIN_TEXBUT_DEFAULT,
       1,
       600,
       20,
       50,
       20,
       {700, 70, 50, 20},
       {700, 70, 0, 0},
       0},
      {"16:9", 100, 50, 200, 100, MWIN_TEXBUT_DEFAULT, 0.75f, 20, 10, 40, 20, {140, 60, 30, 20}, {140, 60, 30, 20}, 1},
  };
  for (const AreaRow& r : rows) {
    // Clears the row before, so that the IDs C, W and B can be used again.
    mw->GetDesktop()->RemoveAllCollections();
    // Set before the window and button are made, since their areas depend on the ratios.
    mwintest::SetRatios(r.rx, 1.0f);
    MWinWindowCreateInfo info = mwintest::WindowInfo(r.win_x, r.win_y, r.win_w, r.win_h);
    strcpy(info.back_texbut, r.back);
    MWinWindow* w = AddCollection("C")->AddWindow("W", &info);
    MWinButton* b = AddButton(w, "B", MWIN_BUTTON_PUSH, r.x, r.y, r.w, r.h);
    // A negative position centres a new button; afterwards it is taken as
    // it is.
    if (r.y < 0) b->SetOrigPos(r.x, r.y, r.w, r.h);
    const MWinArea* a = b->GetActualArea();
    const MWinArea* c = b->GetCropArea();
    EXPECT_FLOAT_EQ(a->x, r.actual.x) << r.name;
    EXPECT_FLOAT_EQ(a->y, r.actual.y) << r.name;
    EXPECT_FLOAT_EQ(a->width, r.actual.width) << r.name;
    EXPECT_FLOAT_EQ(a->height, r.actual.height) << r.name;
    EXPECT_FLOAT_EQ(c->x, r.crop.x) << r.name;
    EXPECT_FLOAT_EQ(c->y, r.crop.y) << r.name;
    EXPECT_FLOAT_EQ(c->width, r.crop.width) << r.name;
    EXPECT_FLOAT_EQ(c->height, r.crop.height) << r.name;
    // Goes by the screen and not by the window: the button at x = 500 has an empty crop area but
    // still counts as on the screen, while the one at 700 does not.
    EXPECT_EQ(b->IsOnScreen(), r.on_screen) << r.name;
  }
  // The last row leaves the ratio at 0.75, so it is put back to 1 here.
  mwintest::SetRatios(1, 1);
}

TEST_F(Button, DesignAreaSetters) {
  MWinWindow* w = AddWindow(AddCollection("C"), "W", 0, 0, 300, 200);
  MWinButton* b = AddButton(w, "B", MWIN_BUTTON_PUSH, 10, 10, 50, 20);
  // An edge of -9999 is left as it was: the left stays 10 and the bottom stays 10 + 20 = 30, while
  // the top and right take the new values.
  b->SetOrigBoundingBox(-9999, 5, 100, -9999);
  int l, t, r, bottom;
  b->GetOrigBoundingBox(&l, &t, &r, &bottom);
  EXPECT_EQ(l, 10);
  EXPECT_EQ(t, 5);
  EXPECT_EQ(r, 100);
  EXPECT_EQ(bottom, 30);
  // This setter keeps even a size under the minimum in the design area, so the limit shows up in
  // the actual area alone.
  b->SetOrigPosNoBoundsCheck(1, 1, 0.5f, 0.5f);
  EXPECT_FLOAT_EQ(b->GetOrigArea()->width, 0.5f);
  // The actual area keeps its minimum of 2 inside a window.
  EXPECT_FLOAT_EQ(b->GetActualArea()->width, 2);
  b->SetOrigWidth(-1);
  // A width of -1 stands for the standard width, as it does when a button is made.
  EXPECT_FLOAT_EQ(b->GetOrigArea()->width, 60);
}

// Global because a plain callback takes no arguments. Nothing resets it between tests, so a test
// that counts sets it to 0 first.
int pushes = 0;
void Push() { pushes++; }

TEST_F(Button, TabStopsByKindAndState) {
  MWinWindow* w = AddWindow(AddCollection("C"), "W", 0, 0, 300, 200);
  mwintest::RecordingController controller;
  MWinWindow* cw = AddWindow(mw->GetCollectionFromID("C", 1), "CW", 300, 0, 300, 200);
  cw->SetController(&controller);
  // A push button is a stop when something would hear it, either its own callback or the window's
  // controller. Choices and text edits need neither. Being disabled or hidden takes the stop away,
  // and static texts and frames are not stops.
  struct Row {
    const char* name;
    MWinWindow* window;
    MWinButtonType kind;
    char callback;
    char disabled;
    char hidden;
    char tab_stop;
  } rows[] = {
      {"push without callback", w, MWIN_BUTTON_PUSH, 0, 0, 0, 0},
      {"push with callback", w, MWIN_BUTTON_PUSH, 1, 0, 0, 1},
      {"push under a controller", cw, MWIN_BUTTON_PUSH, 0, 0, 0, 1},
      {"disabled push", w, MWIN_BUTTON_PUSH, 1, 1, 0, 0},
      {"hidden push", w, MWIN_BUTTON_PUSH, 1, 0, 1, 0},
      {"static text", cw, MWIN_BUTTON_STATIC_TEXT, 1, 0, 0, 0},
      {"frame", w, MWIN_BUTTON_FRAME, 0, 0, 0, 0},
      {"choice", w, MWIN_BUTTON_CHOICE, 0, 0, 0, 1},
      {"text edit", w, MWIN_BUTTON_TEXT_EDIT, 0, 0, 0, 1},
      {"disabled choice", w, MWIN_BUTTON_CHOICE, 0, 1, 0, 0},
  };
  int n = 0;
  for (const Row& r : rows) {
    // The running number gives the buttons IDs of their own, since the rows share two windows.
    MWinButton* b = AddButton(r.window, ("B" + std::to_string(n++)).c_str(), r.kind, 0, 0, 10, 10);
    // Under a controller SetPlainCallback is refused, so for the static text row it is the
    // controller, not a callback, that could have made it a stop.
    if (r.callback) b->SetPlainCallback(Push);
    if (r.disabled) b->Disable();
    if (r.hidden) MWinShowButton(b, 0);
    EXPECT_EQ(b->IsATabStop(), r.tab_stop) << r.name;
  }
}

TEST_F(Button, PushButtonsFireOnAReleaseOverThem) {
  MWinWindow* w = AddWindow(AddCollection("C"), "W", 0, 0, 640, 480);
  MWinButton* b = AddPush(w, "B", 100, 100, 100, 40, Push);
  pushes = 0;
  EXPECT_EQ(ClickOn(b), 1);
  EXPECT_EQ(pushes, 1);
  // A cancelled press does nothing on release.
  in.Press(0);
  EXPECT_EQ(b->IsPressed(), 1);
  // Clears the pressed state, so the release that follows finds no press to complete.
  mw->CancelMouseButtonDown();
  EXPECT_EQ(b->IsPressed(), 0);
  in.Release(0);
  EXPECT_EQ(pushes, 1);
  // A press that leaves the button fires nothing either.
  in.Press(0);
  // This point lies outside the button, which covers 100 to 200 across and 100 to 140 down.
  in.Move(400, 400);
  in.Release(0);
  EXPECT_EQ(pushes, 1);
  // A double click is one complete click (the engine sends press, release,
  // press, double click).
  MoveOnto(b);
  in.Press(0);
  in.Release(0);
  in.Press(0);
  in.DoubleClick(0);
  // The count was 1: the first release makes it 2, and the double click, which comes in place of a
  // second release, makes it 3.
  EXPECT_EQ(pushes, 3);
  // With callback-on-press the press fires and the release does not.
  b->SetCallbackOnPress(1);
  in.Press(0);
  EXPECT_EQ(pushes, 4);
  in.Release(0);
  EXPECT_EQ(pushes, 4);
}

// Its answer becomes the result of the key event: 1 for a key it takes, 0 for one it leaves.
char keys_to_callback(int key, MWinButton*) { return key == 'K' ? 1 : 0; }

TEST_F(Button, SpaceAndReturnPressTheActivePushButton) {
  MWinWindow* w = AddWindow(AddCollection("C"), "W", 0, 0, 640, 480);
  MWinButton* b = AddPush(w, "B", 100, 100, 100, 40, Push);
  pushes = 0;
  // Keys go to the active button, and it is the pointer moving onto it that makes it active.
  EXPECT_EQ(in.Key(MWIN_KEY_SPACE), 0);  // not active yet
  MoveOnto(b);
  EXPECT_EQ(in.Key(MWIN_KEY_SPACE), 1);
  EXPECT_EQ(in.Key(MWIN_KEY_RETURN), 1);
  EXPECT_EQ(pushes, 2);
  EXPECT_EQ(in.Key('K'), 0);
  b->SetKeyDownCB(keys_to_callback);
  EXPECT_EQ(in.Key('K'), 1);
  EXPECT_EQ(in.Key('L'), 0);
  // The button's key callback handles K by itself; a key taken that way does not also fire the
  // push callback.
  EXPECT_EQ(pushes, 2);
}

// The pointer lights up a disabled button too; it still takes no keys.
TEST_F(Button, ADisabledPushButtonUnderThePointerIgnoresSpaceAndReturn) {
  MWinWindow* w = AddWindow(AddCollection("C"), "W", 0, 0, 640, 480);
  MWinButton* b = AddPush(w, "B", 100, 100, 100, 40, Push);
  b->SetKeyDownCB(keys_to_callback);
  // Disabled before the pointer arrives, so the button is lit up while it is already disabled.
  b->Disable();
  MoveOnto(b);
  pushes = 0;
  EXPECT_EQ(in.Key(MWIN_KEY_SPACE), 0);
  EXPECT_EQ(in.Key(MWIN_KEY_RETURN), 0);
  // The button's own key callback is not asked either, though it would answer 1 for K.
  EXPECT_EQ(in.Key('K'), 0);
  EXPECT_EQ(pushes, 0);
  b->Enable();
  // The pointer has not moved since, so enabling alone is enough for the key to work.
  EXPECT_EQ(in.Key(MWIN_KEY_SPACE), 1);
  EXPECT_EQ(pushes, 1);
}

// Written by the two callbacks below and read after a click. They keep their values between
// clicks, so a check that a callback did or did not run has to reset them first.
int a_value = 0, b_value = 0;
void* seen_context = nullptr;
std::string seen_ids;
void ValuesCB(MWin*, MWinButtonCallbackInfo* info, int a, int b) {
  a_value = a;
  b_value = b;
  // Copied into a string, so the IDs can be compared after the callback has returned.
  seen_ids = std::string(info->button_id) + "@" + info->window_id;
}
// Leaves a_value alone, which lets the test tell this callback from ValuesCB.
void ContextCB(MWin*, MWinButtonCallbackInfo*, int, int, void* context) { seen_context = context; }

TEST_F(Button, ControllerOrOwnCallbackAndTheClickSound) {
  MWinWindow* w = AddWindow(AddCollection("C"), "W", 0, 0, 640, 480);
  MWinButton* b = AddPush(w, "B", 100, 100, 100, 40);
  MWinButton* label = AddButton(w, "L", MWIN_BUTTON_STATIC_TEXT, 300, 100, 100, 40);

  // Own callbacks: the last one set is the only one, a push button clicks.
  ASSERT_EQ(b->SetCallback(ValuesCB, 4, 5), 1);
  ClickOn(b);
  EXPECT_EQ(a_value, 4);
  EXPECT_EQ(b_value, 5);
  EXPECT_EQ(seen_ids, "B@W");
  int context = 0;
  ASSERT_EQ(b->SetCallback(ContextCB, 0, 0, &context), 1);
  // If ValuesCB were still attached, the next click would set this back to 4.
  a_value = 0;
  ClickOn(b);
  EXPECT_EQ(seen_context, &context);
  EXPECT_EQ(a_value, 0);
  // One sound for each of the two clicks on the push button so far.
  EXPECT_EQ(sounds.Count(MWIN_SOUND_CLICK), 2);
  // A static text calls back without a click.
  label->SetPlainCallback(Push);
  pushes = 0;
  ClickOn(label);
  EXPECT_EQ(pushes, 1);
  EXPECT_EQ(sounds.Count(MWIN_SOUND_CLICK), 2);

  // With a controller the controller hears the events; the click sounds only
  // when it answers non-zero.
  mwintest::RecordingController controller;
  w->SetController(&controller);
  // While a controller is set, callbacks cannot be attached: both forms answer 0, and the ones set
  // earlier stay stored.
  EXPECT_EQ(b->SetPlainCallback(Push), 0);
  EXPECT_TRUE(LogHas("Use controller"));
  EXPECT_EQ(b->SetCallback(ValuesCB, 1, 2, 1), 0);
  controller.answer = 0;
  ClickOn(b);
  // The controller heard the click although it answered 0; that answer holds back the sound, not
  // the event.
  EXPECT_EQ(controller.events, std::vector<std::string>{"B@W"});
  EXPECT_EQ(sounds.Count(MWIN_SOUND_CLICK), 2);
  controller.answer = 1;
  ClickOn(b);
  EXPECT_EQ(sounds.Count(MWIN_SOUND_CLICK), 3);
  EXPECT_EQ(seen_context, &context);
  // Back to the button's own callbacks.
  w->UseCallbacks();
  // Set to null so that the pointer seen below can come from this click alone.
  seen_context = nullptr;
  ClickOn(b);
  EXPECT_EQ(seen_context, &context);
  // Still the two clicks made under the controller. The third went to the callback set before the
  // controller came, which has outlived it.
  EXPECT_EQ(controller.events.size(), 2u);
}

TEST_F(Button, RegisteredVariables) {
  MWinWindow* w = AddWindow(AddCollection("C"), "W", 0, 0, 640, 480);
  MWinButton* b = AddButton(w, "CHOICE", MWIN_BUTTON_CHOICE, 0, 0, 100, 20);
  int v = 0;
  // An integer variable needs a multiplier other than 0. The refused call leaves nothing
  // registered, as the tag below shows.
  EXPECT_EQ(b->RegisterIntVariable(&v, 0), 0);
  EXPECT_TRUE(LogHas("ID: CHOICE - 0 val passed as mult"));
  EXPECT_EQ(b->GetRegisteredVar()->tag, MWIN_VAR_NONE);
  EXPECT_EQ(b->RegisterIntVariable(&v, 2), 1);
  EXPECT_EQ(b->GetRegisteredVar()->tag, MWIN_VAR_INT);
  EXPECT_EQ(b->GetRegisteredVar()->mult.i, 2);
  // A null pointer takes the registration away and counts as success.
  EXPECT_EQ(b->RegisterIntVariable(nullptr, 5), 1);
  EXPECT_EQ(b->GetRegisteredVar()->tag, MWIN_VAR_NONE);
  unsigned short u = 0;
  EXPECT_EQ(b->RegisterUInt16Variable(&u, 0), 0);
  float f = 0, g = 0;
  // Unlike the integer kinds, a float accepts a multiplier of 0.
  EXPECT_EQ(b->RegisterFloatVariable(&f, 0), 1);
  // Both pointers are needed here; null for one is refused and does not unregister.
  EXPECT_EQ(b->RegisterTwoFloatVariables(&f, nullptr, 1), 0);
  EXPECT_EQ(b->RegisterTwoFloatVariables(&f, &g, 1), 1);
  EXPECT_EQ(b->GetRegisteredVar()->var2, &g);
  ColourRGB c;
  EXPECT_EQ(b->RegisterColourRGBVariable(&c), 1);
  EXPECT_EQ(b->GetRegisteredVar()->tag, MWIN_VAR_COLOUR_RGB);
}

TEST_F(Button, EnablingAButtonUnderThePointerHighlightsIt) {
  MWinWindow* w = AddWindow(AddCollection("C"), "W", 0, 0, 640, 480);
  MWinButton* b = AddPush(w, "B", 100, 100, 100, 40, Push);
  MoveOnto(b);
  EXPECT_EQ(b->GetRenderState(), MWIN_TEX_STATE_HIGHLIGHTED);
  // Moving onto the button plays the highlight sound once.
  EXPECT_EQ(sounds.Count(MWIN_SOUND_HIGHLIGHT), 1);
  b->Disable();
  EXPECT_EQ(b->IsActive(), 0);
  EXPECT_EQ(b->GetRenderState(), MWIN_TEX_STATE_DISABLED);
  // The pointer is still over the button, so enabling makes it active and highlighted without a
  // move, and the sound plays a second time.
  b->Enable();
  EXPECT_EQ(b->IsActive(), 1);
  EXPECT_EQ(b->GetRenderState(), MWIN_TEX_STATE_HIGHLIGHTED);
  EXPECT_EQ(sounds.Count(MWIN_SOUND_HIGHLIGHT), 2);
  // Hiding deactivates; a hidden button is not hit.
  MWinHideButton(b);
  EXPECT_EQ(b->IsActive(), 0);
  // Moving to where the button was does not bring it back, because a hidden button is passed over
  // when the pointer looks for one.
  MoveOnto(b);
  EXPECT_EQ(b->IsActive(), 0);
}

}  // namespace
