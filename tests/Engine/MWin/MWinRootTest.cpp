// The toolkit root: input gating and coordinates, re-evaluation, the
// one-slot queue with the tick, the clear method and the frame drawn around
// the collections, start-up and shut-down, and the engine's hooks.
#include "EngMain.h"
#include "EngToolkitHooks.h"
#include "EngWhichDevice.h"
#include "EngWindow.h"
#include "MWinTestSupport.h"

using testsupport::LogCount;
using testsupport::LogHas;

namespace {

using Root = mwintest::MWinTest;

int calls_a = 0;
int calls_b = 0;
MWin* queue_toolkit = nullptr;
void CountA() { calls_a++; }
void CountB() { calls_b++; }
// Queues the next message from inside a queued callback.
void CountAAndQueueB() {
  // Runs while the toolkit is still working on message A. The toolkit comes from a global, because
  // a plain callback gets no arguments.
  calls_a++;
  queue_toolkit->AddMessageToQueue("C", "W", "B", 0);
}

// A button that counts its ticks.
class TickCounter : public MWinButton {
 public:
  // The button has no text and is 5 by 5 in the corner, away from A and B, since only its ticks
  // matter.
  TickCounter(MWin* mw, MWinGroup* g) : MWinButton(mw, "T", g, MWIN_BUTTON_PUSH, MWIN_TEXBUT_NONE, "", 0, 0, 5, 5) {}
  // Replaces the button's own tick without calling it, so the count is the one effect.
  char Tick() override {
    ticks++;
    return 1;
  }
  int ticks = 0;
};

// Fixture for the queue: buttons A and B count their clicks in globals, which are reset here
// because they outlive a test. queue_toolkit has to be set before any callback that queues a
// message runs.
class RootQueue : public Root {
 protected:
  void SetUp() override {
    Root::SetUp();
    calls_a = calls_b = 0;
    queue_toolkit = mw;
    w = AddWindow(AddCollection("C"), "W", 0, 0, 640, 480);
    a = AddPush(w, "A", 10, 10, 50, 20, CountA);
    b = AddPush(w, "B", 100, 10, 50, 20, CountB);
  }
  MWinWindow* w = nullptr;
  MWinButton* a = nullptr;
  MWinButton* b = nullptr;
};

// Goes through the levels of gating from the weakest to the strongest: keyboard off, all input
// off, toolkit shut down. It first proves that a click and Escape do work.
TEST_F(Root, InputWhileOffOrNotAllowedReachesTheGame) {
  MWinWindow* w = AddWindow(AddCollection("C"), "W", 0, 0, 640, 480);
  MWinButton* b = AddPush(w, "B", 10, 10, 100, 40, CountA);
  // Escape now presses this button, so the same counter serves for the mouse and the key.
  b->SetEscapeButtonForParentWindow();
  ASSERT_EQ(ClickOn(b), 1);
  ASSERT_EQ(in.Key(MWIN_KEY_ESCAPE), 1);
  ASSERT_EQ(in.Tick(), 1);

  mw->AllowKeyboardInput(0);
  EXPECT_EQ(in.Key(MWIN_KEY_ESCAPE), 0);
  EXPECT_EQ(in.Char('a'), 0);
  // The mouse goes on working while the keyboard is off, so this click is still taken by the
  // toolkit.
  EXPECT_EQ(in.Press(0), 1);
  EXPECT_EQ(in.Release(0), 1);
  mw->AllowKeyboardInput(1);

  mw->AllowInput(0);
  mw->AllowInput(0);
  EXPECT_TRUE(LogHas("Already disallowed."));
  mwintest::ReachedGame().clear();
  // All seven kinds of input must come back as 0, meaning not used, and be found at the game.
  for (int type = 1; type <= 7; type++) EXPECT_EQ(in.Send(type, 0, 1), 0) << type;
  EXPECT_EQ(mwintest::ReachedGame().size(), 7u);
  mw->AllowInput(1);
  // 0 and 8 lie just outside the range of 1 to 7 and are turned down even with input allowed.
  EXPECT_EQ(in.Send(0, 0, 0), 0);
  EXPECT_EQ(in.Send(8, 0, 0), 0);

  mw->Shutdown();
  for (int type = 1; type <= 7; type++) EXPECT_EQ(in.Send(type, 0, 1), 0) << type;
  // The click, Escape, and the click while the keyboard was off.
  EXPECT_EQ(calls_a, 3);
}

// Input comes in window pixels and is kept in units of 640 x 480. A window of 1280 x 960 halves
// both values: 640, 480 becomes 320, 240.
TEST_F(Root, MovesAreConvertedFromWindowPixels) {
  mwintest::SetWindowSize(1280, 960);
  EngInputParm1 x;
  EngInputParm2 y;
  x.f = 640;
  y.f = 480;
  mw->ProcessInput(1, x, y);
  float mx = 0, my = 0;
  ASSERT_EQ(mw->GetMousePos(&mx, &my), 1);
  EXPECT_FLOAT_EQ(mx, 320);
  EXPECT_FLOAT_EQ(my, 240);
  EXPECT_FLOAT_EQ(mw->GetViewportMouseX(), 320);

  _EngDeviceViewport vp = {100, 100, 320, 240, 0, 1};
  mw->SetCurrentActiveViewport(&vp);
  // The viewport starts at 100, 100 and is 320 x 240, half of the full units. So x is (320 - 100)
  // x 2 = 440 and y is (240 - 100) x 2 = 280.
  EXPECT_FLOAT_EQ(mw->GetViewportMouseX(), 440);
  EXPECT_FLOAT_EQ(mw->GetViewportMouseY(), 280);
  MWinArea area = {430, 270, 20, 20};
  // The area spans 430 to 450 and 270 to 290. The viewport position 440, 280 lies in it, while the
  // screen position 320, 240 does not.
  EXPECT_EQ(mw->IsMouseViewportCursorInArea(&area, nullptr), 1);
  EXPECT_EQ(mw->IsMouseScreenCursorInArea(&area, nullptr), 0);
  // Moves the area to 320, 210 + 30 = 240, so the screen position falls exactly on its top left
  // corner, which counts as inside.
  MWinArea offset = {-110, -30, 0, 0};
  EXPECT_EQ(mw->IsMouseScreenCursorInArea(&area, &offset), 1);
  mw->SetCurrentActiveViewport(nullptr);
  EXPECT_FLOAT_EQ(mw->GetViewportMouseX(), 320);
}

// A button that appears or moves under a resting pointer gets no move event. ButtonsChanged asks
// for the cursor's position itself and works out anew which button is lit.
TEST_F(Root, ButtonsChangedLightsTheButtonUnderAStillPointer) {
  MWinWindow* w = AddWindow(AddCollection("C"), "W", 0, 0, 640, 480);
  MWinButton* b = AddPush(w, "B", 100, 100, 50, 20, CountA);
  // Sets the position that a query returns without sending a move, so the button is not lit yet.
  mwintest::SetCursorPixels(120, 110);
  EXPECT_EQ(b->IsActive(), 0);
  mw->ButtonsChanged();
  EXPECT_EQ(b->IsActive(), 1);
  EXPECT_FLOAT_EQ(mw->GetMouseX(), 120);

  // A cursor callback replaces the window's query.
  mw->SetGetCursorPosCB([](int* x, int* y, void*, void*) { *x = *y = 1; }, nullptr, nullptr);
  mw->ButtonsChanged();
  // The callback puts the cursor at 1, 1, away from the button, so the light goes out although the
  // window's own cursor has not moved.
  EXPECT_EQ(b->IsActive(), 0);
  EXPECT_FLOAT_EQ(mw->GetMouseX(), 1);
}

// The queue has one slot. A second message does not replace the first, and the caller learns of it
// from the 0.
TEST_F(RootQueue, ASecondMessageIsRefusedAndTheFirstStillRuns) {
  EXPECT_EQ(mw->AddMessageToQueue("C", "W", "A", 0), 1);
  EXPECT_EQ(mw->AddMessageToQueue("C", "W", "B", 0), 0);
  EXPECT_TRUE(LogHas("Queue not empty"));
  // Queuing alone presses nothing; the callback runs in the tick.
  EXPECT_EQ(calls_a, 0);
  EXPECT_EQ(in.Tick(), 1);
  EXPECT_EQ(calls_a, 1);
  EXPECT_EQ(calls_b, 0);
  // An empty identifier is turned down when the message is queued and not first when it is looked
  // up.
  EXPECT_EQ(mw->AddMessageToQueue("C", "", "A", 0), 0);
  EXPECT_TRUE(LogHas("ID(s) invalid"));
}

TEST_F(RootQueue, AMessageForAButtonThatIsGoneOnlyLogs) {
  // A removed button takes its queued message with it.
  ASSERT_EQ(mw->AddMessageToQueue("C", "W", "A", 0), 1);
  w->RemoveButton(a);
  EXPECT_EQ(mw->GetNumQueuedMessages(), 0);
  // A message addressed to it afterwards finds nothing.
  ASSERT_EQ(mw->AddMessageToQueue("C", "W", "A", 0), 1);
  in.Tick();
  // The button is looked up by its identifiers when the message is handled, so a missing one gives
  // a log line and the slot is free again.
  EXPECT_TRUE(LogHas("mwinp->GetButtonFromIDs() failed [C, W, A]"));
  EXPECT_EQ(calls_a, 0);
  EXPECT_EQ(mw->GetNumQueuedMessages(), 0);
}

// A tick either handles a queued message or ticks the desktop. The counter therefore stays at 1
// through the frame of the message and reaches 2 in the one after.
TEST_F(RootQueue, TheDesktopDoesNotTickInTheFrameOfAMessage) {
  TickCounter* t = new TickCounter(mw, w->GetFirstGroup());
  w->CompleteAddButton(t);
  in.Tick();
  EXPECT_EQ(t->ticks, 1);
  mw->AddMessageToQueue("C", "W", "A", 0);
  EXPECT_EQ(in.Tick(), 1);
  EXPECT_EQ(calls_a, 1);
  EXPECT_EQ(t->ticks, 1);
  in.Tick();
  EXPECT_EQ(t->ticks, 2);
}

TEST_F(RootQueue, AMessageQueuedFromInsideAQueuedCallbackIsKept) {
  a->SetPlainCallback(CountAAndQueueB);
  mw->AddMessageToQueue("C", "W", "A", 0);
  in.Tick();
  EXPECT_EQ(calls_a, 1);
  // The slot must be emptied before the callback runs. Otherwise the message for B would be
  // refused, or be wiped when A's handling ends.
  EXPECT_EQ(mw->GetNumQueuedMessages(), 1);
  EXPECT_FALSE(LogHas("Queue not empty"));
  in.Tick();
  EXPECT_EQ(calls_b, 1);
}

// A refused method leaves the current one in place: 1 survives both bad files, and 2 survives the
// invalid number 4.
TEST_F(Root, ClearMethodChecksItsFileAndItsNumber) {
  EXPECT_EQ(mw->SetClearMethod(3, dir_.File("missing.jpg").c_str()), 0);
  EXPECT_TRUE(LogHas("Background image file does not exist"));
  EXPECT_EQ(mw->GetSettings()->clear_method, 1);
  EXPECT_EQ(mw->SetClearMethod(3, ""), 0);
  EXPECT_TRUE(LogHas("Background image file name not ok"));
  EXPECT_EQ(mw->SetClearMethod(2, nullptr), 1);
  EXPECT_EQ(mw->SetClearMethod(4, nullptr), 0);
  EXPECT_TRUE(LogHas("Invalid method"));
  EXPECT_EQ(mw->GetSettings()->clear_method, 2);
}

// The recorder keeps the calls in order, and the order is what is tested: the depth test and the
// blending are changed after the frame begins and put back before it ends, with the collections
// drawn in between.
TEST_F(Root, MainPassDrawsInsideItsFrameAndRestoresTheState) {
  AddWindow(AddCollection("C"), "W", 0, 0, 640, 480);
  EXPECT_EQ(mw->RenderMain(), 0);  // no device yet
  mwintest::DrawRecorder rec;
  rec.Install();
  mw->SetClearMethod(1, nullptr);
  ASSERT_EQ(mw->RenderMain(), 1);
  std::vector<std::string> expected = {"clear 1",    "2d",           "begin",      "depth off",          "get blending",
                                       "blending 0", "collection C", "window W 1", "set blending 1,7,8", "depth on",
                                       "end",        "restore 2d"};
  EXPECT_EQ(rec.Log(), expected);
  // Nothing is drawn while drawing is switched off, and there is no popup.
  rec.Clear();
  EXPECT_EQ(mw->RenderPopups(), 0);
  mw->EnableRender(0);
  EXPECT_EQ(mw->RenderMain(), 0);
  EXPECT_TRUE(rec.Log().empty());
}

// A second start is not an error: it gives 1 and logs. It also resets the layout, here from 2 to
// 0, so a caller has to choose the layout after starting.
TEST_F(Root, StartupTwiceLogsAndStillAppliesTheLayout) {
  mw->SetScreenLayout(ENG_LAYOUT_PHONE_LANDSCAPE);
  EXPECT_EQ(mw->GetCurrentLayout(), 2);
  EXPECT_EQ(mw->Startup(), 1);
  EXPECT_TRUE(LogHas("MWin already on"));
  EXPECT_EQ(mw->GetCurrentLayout(), 0);
  EXPECT_EQ(mw->IsOn(), 1);
}

TEST_F(Root, ShutdownEmptiesEverythingAndParksTheMouse) {
  MWinWindow* w = AddWindow(AddCollection("C"), "W", 0, 0, 640, 480);
  AddPush(w, "B", 10, 10, 50, 20, CountA);
  in.Move(30, 20);
  // Left in the queue on purpose, so the shut-down has a message to throw away.
  mw->AddMessageToQueue("C", "W", "B", 0);
  EXPECT_EQ(mw->Shutdown(), 1);
  EXPECT_EQ(mw->IsOn(), 0);
  // -1 lies outside the screen, so no button can be found under the old position after the next
  // start.
  EXPECT_FLOAT_EQ(mw->GetMouseX(), -1);
  EXPECT_FLOAT_EQ(mw->GetMouseY(), -1);
  EXPECT_EQ(mw->GetNumQueuedMessages(), 0);
  EXPECT_EQ(mw->GetDesktop()->GetNumCollections(), 0);
  EXPECT_EQ(MWinButton::total_buttons_created, 0);
  // Also shows that the position is refused before the null pointers are used.
  EXPECT_EQ(mw->GetMousePos(nullptr, nullptr), 0);
  EXPECT_TRUE(LogHas("Not On"));
  mw->Shutdown();
  EXPECT_TRUE(LogHas("MWin not on"));
  // Leaves the toolkit on, as the test found it.
  mw->Startup();
}

// The engine's functions are given the toolkit as an argument and have to reach its state and its
// layout through the hooks.
TEST_F(Root, TheEngineReachesTheToolkitThroughItsHooks) {
  EXPECT_EQ(EngToolkitIsOn(mw), 1);
  EngWhichDeviceSetTabletMode(0, mw);
  EXPECT_EQ(mw->GetCurrentLayout(), ENG_LAYOUT_TABLET_LANDSCAPE);  // 640 x 480 is landscape
  EngWhichDeviceSetDesktopMode(mw);
  EXPECT_EQ(mw->GetCurrentLayout(), ENG_LAYOUT_DESKTOP);
  mw->Shutdown();
  EXPECT_EQ(EngToolkitIsOn(mw), 0);
  mw->Startup();
}

// Puts the popup state where a shown popup leaves it: the popup collection
// over a screen that was active before it.
MWinCollection* OpenFakePopup(mwintest::MWinTest*, MWin* mw, MWinCollection* screen, MWinWindow* w) {
  // The marks on the screen and its window are what closing goes by when it decides which ones to
  // make active again.
  screen->SetActiveBeforePopup(1);
  w->SetActiveBeforePopup(1);
  MWinCollection* popup = mw->GetDesktop()->AddCollection(MWIN_POPUP_COLLECTION_ID);
  _MWinPopupState* p = mw->GetPopupState();
  p->collection = popup;
  p->on = 1;
  // Saved as 1 while the live setting goes to 0, so the test can see the saved value come back.
  p->saved_activate_under_mouse = 1;
  mw->GetSettings()->activate_collection_under_mouse = 0;
  mw->GetDesktop()->SetDarkenOthers(1, 0.5f);
  return popup;
}

TEST_F(Root, ClosingThePopupRestoresWhatItChanged) {
  MWinCollection* screen = AddCollection("SCREEN");
  MWinWindow* w = AddWindow(screen, "W", 0, 0, 100, 100);
  OpenFakePopup(this, mw, screen, w);
  ASSERT_EQ(screen->IsActive(), 0);
  _MWinPopupState* p = mw->GetPopupState();
  // Removed at a set time by the tick, without its callback.
  p->close_time = eng_main_current_time.load() + 1.0;
  in.Tick();
  EXPECT_EQ(mw->PopupIsOn(), 1);
  eng_main_current_time.store(eng_main_current_time.load() + 2.0);
  in.Tick();
  EXPECT_EQ(mw->PopupIsOn(), 0);
  EXPECT_EQ(p->close_time, 0);
  EXPECT_EQ(mw->GetCollectionFromID(MWIN_POPUP_COLLECTION_ID, 0), nullptr);
  EXPECT_EQ(mw->GetPopupCollection(), nullptr);
  EXPECT_EQ(mw->GetSettings()->activate_collection_under_mouse, 1);
  EXPECT_EQ(p->saved_activate_under_mouse, -1);
  EXPECT_EQ(mw->GetDesktop()->GetDarkenOthers(), 0);
  EXPECT_EQ(screen->IsActive(), 1);
  EXPECT_EQ(w->IsActive(), 1);
  EXPECT_EQ(screen->GetActiveBeforePopup(), 0);
  // Removing every collection closes a shown popup first.
  OpenFakePopup(this, mw, screen, w);
  // The popup's collection is among those removed, so the popup has to be closed properly first or
  // its state would go on pointing to it.
  mw->GetDesktop()->RemoveAllCollections();
  EXPECT_TRUE(LogHas("Popup was on - turning it off"));
  EXPECT_EQ(mw->PopupIsOn(), 0);
  EXPECT_EQ(mw->GetDesktop()->GetNumCollections(), 0);
}

// A layout change has to reach the inactive collection as well and must not move the activity from
// A to B.
TEST_F(Root, LayoutChangesReachEveryCollectionAndKeepTheActiveOne) {
  MWinCollection* a = AddCollection("A");
  MWinCollection* b = AddCollection("B");
  mw->GetDesktop()->SetActiveCollection("A");
  mw->SetScreenLayout(ENG_LAYOUT_TABLET_PORTRAIT);
  EXPECT_EQ(a->GetScreenLayout(), 3);
  EXPECT_EQ(b->GetScreenLayout(), 3);
  EXPECT_EQ(a->IsActive(), 1);
  EXPECT_EQ(b->IsActive(), 0);
  // Windows are added to the list of the collection's layout only.
  AddWindow(b, "W", 0, 0, 100, 100);
  EXPECT_EQ(b->GetNumWindows(), 1);
  mw->SetScreenLayout(ENG_LAYOUT_DESKTOP);
  // The window is not gone; it belongs to the list of layout 3, and the count now reads the empty
  // list of the desktop layout.
  EXPECT_EQ(b->GetNumWindows(), 0);
}

}  // namespace
