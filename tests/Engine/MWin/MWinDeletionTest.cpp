// Callbacks that remove what the toolkit is working on: the screen's
// collection, the window, the button itself, or everything. Run under the
// address sanitizer these prove that nothing freed is touched; the results
// show that routing stops as consumed and no click sounds for a button that
// is gone.
#include "MWinTestSupport.h"

using testsupport::LogHas;

namespace {

using Deletion = mwintest::MWinTest;

MWin* toolkit = nullptr;
int calls = 0;

enum Removal { kCollection, kReAdd, kWindow, kButton, kEverything, kShutdown };
Removal removal = kCollection;

// Builds the screen "C" with window "W" and the push button "B" filling it.
MWinButton* BuildScreen(MWin* mw, void (*cb)()) {
  MWinCollection* c = mw->GetDesktop()->AddCollection("C");
  MWinWindowCreateInfo info = mwintest::WindowInfo(0, 0, 640, 480);
  MWinWindow* w = c->AddWindow("W", &info);
  return w->AddButton("B", MWIN_BUTTON_PUSH, MWIN_TEXBUT_NONE, "", 0, 0, 640, 480, cb);
}

void RemoveSomething() {
  calls++;
  switch (removal) {
    case kCollection:
      toolkit->GetDesktop()->RemoveCollection("C");
      break;
    case kReAdd:
      // A reload: the same IDs at once, new objects.
      toolkit->GetDesktop()->RemoveCollection("C");
      BuildScreen(toolkit, RemoveSomething);
      break;
    case kWindow: {
      MWinCollection* c = toolkit->GetCollectionFromID("C", 1);
      c->RemoveWindow(c->GetWindowFromID("W", 1));
      break;
    }
    case kButton: {
      MWinWindow* w = toolkit->GetWindowFromIDs("C", "W", 1);
      w->RemoveButton(w->GetButtonFromID("B"));
      break;
    }
    case kEverything:
      toolkit->GetDesktop()->RemoveAllCollections();
      break;
    case kShutdown:
      toolkit->Shutdown();
      break;
  }
}

char RemoveOnWheel(int) {
  RemoveSomething();
  return 0;
}

enum Path { kPress, kRelease, kDoubleClick, kWheel, kKey, kQueued, kController, kDirect, kDirectController };

struct Row {
  const char* name;
  Path path;
  Removal removal;
};

TEST_F(Deletion, ACallbackRemovingWhatItRunsInFromEveryPath) {
  toolkit = mw;
  const Row rows[] = {
      {"press", kPress, kCollection},
      {"release", kRelease, kCollection},
      {"double click", kDoubleClick, kCollection},
      {"wheel", kWheel, kCollection},
      {"key", kKey, kCollection},
      {"queued message", kQueued, kCollection},
      {"controller", kController, kCollection},
      {"release, window", kRelease, kWindow},
      {"release, button", kRelease, kButton},
      {"key, button", kKey, kButton},
      {"release, reload", kRelease, kReAdd},
      {"key, reload", kKey, kReAdd},
      {"controller, reload", kController, kReAdd},
      {"double click, everything", kDoubleClick, kEverything},
      {"queued, everything", kQueued, kEverything},
      {"release, shutdown", kRelease, kShutdown},
      {"key, shutdown", kKey, kShutdown},
      // The game calls a button's callback itself (outside the toolkit's
      // input and tick): what it releases still waits for the call's end.
      {"called directly", kDirect, kCollection},
      {"called directly, reload", kDirect, kReAdd},
      {"called directly, controller", kDirectController, kCollection},
      {"called directly, controller, everything", kDirectController, kEverything},
  };
  mwintest::RecordingController controller;
  controller.on_event = RemoveSomething;
  for (const Row& r : rows) {
    if (!mw->IsOn()) mw->Startup();
    mw->GetDesktop()->RemoveAllCollections();
    removal = r.removal;
    calls = 0;
    MWinButton* b = BuildScreen(mw, RemoveSomething);
    if (r.path == kController || r.path == kDirectController) b->GetWindow()->SetController(&controller);
    if (r.path == kPress) b->SetCallbackOnPress(1);
    if (r.path == kWheel) b->SetMouseWheelCallback(RemoveOnWheel);
    if (r.path == kQueued) b->SetDefaultButtonForParentWindow();
    in.Move(320, 240);
    sounds.events.clear();
    char result = 0;
    switch (r.path) {
      case kPress:
        result = in.Press(0);
        in.Release(0);
        break;
      case kRelease:
      case kController:
        in.Press(0);
        result = in.Release(0);
        break;
      case kDoubleClick:
        result = in.DoubleClick(0);
        break;
      case kWheel:
        result = in.Wheel(1);
        break;
      case kKey:
        result = in.Key(MWIN_KEY_SPACE);
        break;
      case kQueued:
        in.Key(MWIN_KEY_RETURN);
        result = in.Tick();
        break;
      case kDirect:
      case kDirectController:
        // The button is gone when the call returns: no answer of its own.
        result = b->CallCallback() == 0;
        break;
    }
    EXPECT_EQ(result, 1) << r.name;
    EXPECT_EQ(calls, 1) << r.name;
    EXPECT_EQ(sounds.Count(MWIN_SOUND_CLICK), 0) << r.name;
    // The toolkit goes on working.
    in.Move(10, 10);
    in.Tick();
    if (r.removal == kReAdd) {
      EXPECT_NE(mw->GetButtonFromIDs("C", "W", "B", 0), nullptr) << r.name;
    }
  }
  mw->GetDesktop()->RemoveAllCollections();
  EXPECT_EQ(MWinButton::total_buttons_created, 0);
}

MWinButton* inner = nullptr;
int inner_calls = 0;
void Inner() { inner_calls++; }
void OuterCallsInner() {
  calls++;
  inner->CallCallback();
}

TEST_F(Deletion, ANestedCallbackDoesNotFoolTheOuterOne) {
  toolkit = mw;
  calls = inner_calls = 0;
  MWinButton* outer = BuildScreen(mw, OuterCallsInner);
  inner = outer->GetWindow()->AddButton("INNER", MWIN_BUTTON_PUSH, MWIN_TEXBUT_NONE, "", 700, 0, 10, 10, Inner);
  ClickOn(outer);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(inner_calls, 1);
  // Both clicks sound: the outer button's check still finds the outer button.
  EXPECT_EQ(sounds.Count(MWIN_SOUND_CLICK), 2);
}

TEST_F(Deletion, RemovedObjectsAreForgottenByWhatPointedAtThem) {
  MWinCollection* c = AddCollection("C");
  MWinWindow* w = AddWindow(c, "W", 0, 0, 300, 200);
  MWinButton* ok = AddPush(w, "OK", 10, 10, 50, 20, [] { calls++; });
  MWinButton* cancel = AddPush(w, "CANCEL", 100, 10, 50, 20, [] { calls++; });
  ok->SetDefaultButtonForParentWindow();
  cancel->SetEscapeButtonForParentWindow();
  EXPECT_EQ(c->GetEscapeWindow(), w);
  w->RemoveButton(ok);
  w->RemoveButton(cancel);
  EXPECT_EQ(w->GetDefaultButton(), nullptr);
  EXPECT_EQ(w->GetEscapeButton(), nullptr);
  calls = 0;
  in.Move(150, 150);
  EXPECT_EQ(in.Key(MWIN_KEY_RETURN), 0);
  in.Key(MWIN_KEY_ESCAPE);
  in.Tick();
  EXPECT_EQ(calls, 0);
  // A removed window is no longer the collection's escape window.
  MWinButton* again = AddPush(w, "CANCEL", 100, 10, 50, 20);
  again->SetEscapeButtonForParentWindow();
  c->RemoveWindow(w);
  EXPECT_EQ(c->GetEscapeWindow(), nullptr);
  EXPECT_EQ(in.Key(MWIN_KEY_ESCAPE), 0);
  // A removed collection is forgotten by the popup state.
  mw->GetPopupState()->collection = c;
  mw->GetDesktop()->RemoveCollection("C");
  EXPECT_EQ(mw->GetPopupCollection(), nullptr);
}

TEST_F(Deletion, AnIDIsFreeAgainAtOnceAndObjectsGoWhenTheCallReturns) {
  toolkit = mw;
  MWinButton* b = BuildScreen(mw, RemoveSomething);
  int live = MWinButton::total_buttons_created;
  EXPECT_EQ(live, 1);
  removal = kReAdd;
  ClickOn(b);
  // The old button was freed when the input call returned; the new screen
  // has one.
  EXPECT_EQ(MWinButton::total_buttons_created, 1);
  EXPECT_NE(mw->GetButtonFromIDs("C", "W", "B", 0), b);
  // Removals called from outside free at once.
  mw->GetDesktop()->RemoveCollection("C");
  EXPECT_EQ(MWinButton::total_buttons_created, 0);
  // Shutdown and the end of the toolkit leave no button alive.
  BuildScreen(mw, RemoveSomething);
  mw->Shutdown();
  EXPECT_EQ(MWinButton::total_buttons_created, 0);
  mw->Startup();
  BuildScreen(mw, RemoveSomething);
  mw->Destroy();
  EXPECT_EQ(MWinButton::total_buttons_created, 0);
}

}  // namespace
