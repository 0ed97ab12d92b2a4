// The desktop and its collections: which collection and window are active
// after each event, modal windows, where presses go, routing of double
// clicks and keys, and the order of drawing.
#include "MWinTestSupport.h"

using testsupport::LogHas;

namespace {

using Desktop = mwintest::MWinTest;

// Shared by several tests, so each test that reads it sets it to 0 first.
int clicks = 0;
void Count() { clicks++; }

// A text field that is being edited and records the keys it gets.
class Editor : public MWinButton {
 public:
  // The flags are set directly, so the field counts as being edited without the click and the
  // typing that would normally lead there.
  Editor(MWin* mw, MWinGroup* g, float x, float y)
      : MWinButton(mw, "EDIT", g, MWIN_BUTTON_TEXT_EDIT, MWIN_TEXBUT_NONE, "", x, y, 100, 20) {
    set_up = 1;
    editing = 1;
  }
  // Returning 0 reports the key as not handled. The list then shows what was routed here, without
  // the field itself ending the routing.
  char HandleKeyDown(int key) override {
    keys.push_back(key);
    return 0;
  }
  std::vector<int> keys;
};

TEST_F(Desktop, CollectionsAreFoundByIDAndCreatedActive) {
  MWinDesktop* d = mw->GetDesktop();
  MWinCollection* a = AddCollection("A");
  MWinCollection* b = AddCollection("B");
  EXPECT_EQ(a->IsActive(), 0);
  EXPECT_EQ(b->IsActive(), 1);
  // An ID that is taken gives nullptr and not the existing collection, so a caller has to check
  // the result.
  EXPECT_EQ(d->AddCollection("A"), nullptr);
  EXPECT_TRUE(LogHas("Collection already exists <A>"));
  EXPECT_EQ(d->DoesCollectionExist(""), 0);
  EXPECT_TRUE(LogHas("No Collection ID"));
  EXPECT_EQ(d->GetCollectionFromID("Z", 1), nullptr);
  EXPECT_TRUE(LogHas("ID <Z> not found"));
  // Removing the active collection activates no other.
  EXPECT_EQ(d->RemoveCollection("B"), 1);
  EXPECT_EQ(d->GetActiveCollection(), nullptr);
  EXPECT_EQ(d->RemoveCollection("B"), 0);
  EXPECT_TRUE(LogHas("Could not find collection"));
}

// Windows differ from collections here: a second one with the same ID is reported in the log but
// still created. A lookup by ID then cannot reach it, so only the returned pointer leads to it.
TEST_F(Desktop, TwoWindowsWithOneIDAreBothCreatedAndTheFirstIsFound) {
  MWinCollection* c = AddCollection("C");
  MWinWindow* first = AddWindow(c, "W", 0, 0, 100, 100);
  MWinWindow* second = AddWindow(c, "W", 200, 0, 100, 100);
  EXPECT_TRUE(LogHas("Window with id [W] already exists."));
  EXPECT_NE(second, nullptr);
  EXPECT_EQ(c->GetNumWindows(), 2);
  EXPECT_EQ(c->GetWindowFromID("W", 1), first);
}

TEST_F(Desktop, AShownModalWindowKeepsTheFocus) {
  MWinCollection* c = AddCollection("C");
  MWinWindow* normal = AddWindow(c, "N", 0, 0, 300, 200);
  MWinWindow* modal = AddWindow(c, "M", 320, 0, 300, 200, 0, MWIN_WINDOW_MODAL);
  EXPECT_EQ(modal->IsActive(), 1);
  // The point lies in N and outside M. The modal window keeps N from being activated, yet the
  // click is not reported as consumed.
  EXPECT_EQ(in.Click(50, 50), 0);
  EXPECT_EQ(normal->IsActive(), 0);
  EXPECT_EQ(modal->IsActive(), 1);
  // Hiding the modal window frees the others again.
  modal->Hide();
  in.Click(50, 50);
  EXPECT_EQ(normal->IsActive(), 1);
}

// (window B normal or modal, shown or hidden) x event -> the active window.
TEST_F(Desktop, ActiveWindowAfterEachEvent) {
  // A covers 0 to 200 and B covers 100 to 300 in both directions. So 150,150 lies in both, with B
  // in front, 50,50 lies in A alone, and 600,400 in neither. An empty string in the last column
  // stands for no active window.
  struct Row {
    const char* name;
    int b_type;
    char b_shown;
    char press;
    float x, y;
    const char* active;
  } rows[] = {
      {"move onto both", MWIN_WINDOW_NORMAL, 1, 0, 150, 150, "B"},
      {"move onto A only", MWIN_WINDOW_NORMAL, 1, 0, 50, 50, "A"},
      {"move onto both, B hidden", MWIN_WINDOW_NORMAL, 0, 0, 150, 150, "A"},
      {"move onto A, B modal", MWIN_WINDOW_MODAL, 1, 0, 50, 50, "B"},
      {"press on A, B modal", MWIN_WINDOW_MODAL, 1, 1, 50, 50, "B"},
      {"press on A while B active", MWIN_WINDOW_NORMAL, 1, 1, 50, 50, "A"},
      {"move onto both, B modal and hidden", MWIN_WINDOW_MODAL, 0, 0, 150, 150, "A"},
      {"move onto no window", MWIN_WINDOW_NORMAL, 1, 0, 600, 400, ""},
  };
  for (const Row& r : rows) {
    mw->GetDesktop()->RemoveAllCollections();
    MWinCollection* c = AddCollection("C");
    AddWindow(c, "A", 0, 0, 200, 200);
    MWinWindow* b = AddWindow(c, "B", 100, 100, 200, 200, 0, r.b_type);
    // This first move makes B active in every row, so each event starts from the same state.
    // Hiding B comes after it for that reason.
    in.Move(150, 150);
    if (!r.b_shown) b->Hide();
    if (r.press) {
      // The pointer reaches A without the move activating it.
      mw->GetSettings()->activate_window_under_mouse = 0;
      in.Move(r.x, r.y);
      mw->GetSettings()->activate_window_under_mouse = 1;
      in.Press(0);
      in.Release(0);
    } else {
      in.Move(r.x, r.y);
    }
    MWinWindow* active = c->GetActiveWindow();
    EXPECT_EQ(std::string(active ? active->GetID() : ""), r.active) << r.name;
  }
}

TEST_F(Desktop, ADoubleClickWithoutAnActiveWindowIsConsumed) {
  AddWindow(AddCollection("C"), "W", 0, 0, 100, 100);
  in.Move(500, 400);
  ASSERT_EQ(mw->GetDesktop()->GetActiveWindow(), nullptr);
  mwintest::ReachedGame().clear();
  // The screen still takes a double click that hits no window, so the game must see nothing of it.
  EXPECT_EQ(in.DoubleClick(0), 1);
  EXPECT_TRUE(mwintest::ReachedGame().empty());
}

TEST_F(Desktop, PressesGoToTheLastCollectionWhoseOverallAreaHoldsThePointer) {
  // Moves leave the collections as they are; only presses choose here.
  mw->GetSettings()->activate_collection_under_mouse = 0;
  MWinCollection* back = AddCollection("BACK");
  MWinWindow* bw = AddWindow(back, "W", 0, 0, 640, 480);
  clicks = 0;
  AddPush(bw, "B", 0, 0, 640, 480, Count);
  MWinCollection* front = AddCollection("FRONT");
  MWinWindow* fw = AddWindow(front, "W", 100, 100, 100, 100);
  // Still 0 here; the later checks compare with this count.
  int front_clicks = clicks;
  // This limits FRONT to its window, 100 to 200 in both directions. BACK gets no such area and
  // takes the presses that miss FRONT.
  ASSERT_EQ(front->SetOverallAreaToSizeOfFirstWindow(), 1);
  EXPECT_EQ(fw->GetActualArea()->x, front->GetOverallArea()->x);

  // Inside the front collection's area it takes the press, even on an empty
  // spot of its window.
  in.Click(150, 150);
  EXPECT_EQ(front->IsActive(), 1);
  EXPECT_EQ(clicks, front_clicks);
  // Outside it the back collection is activated, then its button pressed.
  in.Click(20, 20);
  // The first click outside FRONT only activates BACK. Its button is pressed by the second click
  // at the same place, which raises the count from 0 to 1.
  EXPECT_EQ(clicks, front_clicks);
  EXPECT_EQ(back->IsActive(), 1);
  EXPECT_EQ(front->IsActive(), 0);
  in.Click(20, 20);
  EXPECT_EQ(clicks, front_clicks + 1);

  // A collection with an overall area alone lets presses outside it reach
  // the game.
  mw->GetDesktop()->RemoveCollection("BACK");
  mwintest::ReachedGame().clear();
  // The pointer is still at 20,20, outside FRONT, and BACK is gone. Press and release each return
  // 0 and are passed on, which makes the two events counted below.
  EXPECT_EQ(in.Press(0), 0);
  EXPECT_EQ(in.Release(0), 0);
  EXPECT_EQ(mwintest::ReachedGame().size(), 2u);
}

// The key callbacks are plain functions and cannot capture the fixture, so the test leaves its
// toolkit here before it registers them.
MWin* key_toolkit = nullptr;
char RemoveOwnCollection(int, void*) {
  key_toolkit->GetDesktop()->RemoveCollection("C");
  return 0;
}
char RemoveAndReAdd(int, void*) {
  key_toolkit->GetDesktop()->RemoveCollection("C");
  key_toolkit->GetDesktop()->AddCollection("C");
  return 1;
}

TEST_F(Desktop, AKeyCallbackThatRemovesItsScreenEndsTheRouting) {
  key_toolkit = mw;
  MWinCollection* other = AddCollection("OTHER");
  MWinCollection* c = AddCollection("C");
  AddWindow(c, "W", 0, 0, 100, 100);
  other->Activate();
  c->Activate();
  c->SetKeyDownCB(RemoveOwnCollection, nullptr);
  // The callback returns 0, but the result is 1: once its collection is gone the key counts as
  // consumed and does not go on to OTHER.
  EXPECT_EQ(in.Key('A'), 1);
  EXPECT_EQ(mw->GetDesktop()->GetCollectionFromID("C", 0), nullptr);

  MWinCollection* again = AddCollection("C");
  again->SetKeyDownCB(RemoveAndReAdd, nullptr);
  EXPECT_EQ(in.Key('A'), 1);
  EXPECT_NE(mw->GetDesktop()->GetCollectionFromID("C", 0), nullptr);
  // The new collection has the same ID, so only the address tells the two apart. The old one is
  // kept until the input call returns, so the new one cannot have been given its memory. The old
  // pointer is compared here and never followed.
  EXPECT_NE(mw->GetDesktop()->GetCollectionFromID("C", 0), again);
}

MWin* popup_toolkit = nullptr;
int popup_clicks = 0;
void CountPopupClick() { popup_clicks++; }
// Opens a collection under the pointer, as a popup does.
void OpenPopup() {
  clicks++;
  MWinCollection* p = popup_toolkit->GetDesktop()->AddCollection("POPUP");
  MWinWindowCreateInfo info = mwintest::WindowInfo(0, 0, 640, 480);
  MWinWindow* w = p->AddWindow("W", &info);
  w->AddButton("OK", MWIN_BUTTON_PUSH, MWIN_TEXBUT_NONE, "", 0, 0, 640, 480, CountPopupClick);
  w->Activate();
}

// The first Space presses B, whose callback opens the popup while the key is still being routed.
// The popup is active when the call returns, yet its button was not pressed; otherwise one key
// would open a popup and answer it too.
TEST_F(Desktop, ACollectionAddedDuringAKeyDoesNotGetThatKey) {
  popup_toolkit = mw;
  clicks = popup_clicks = 0;
  MWinWindow* w = AddWindow(AddCollection("C"), "W", 0, 0, 640, 480);
  MWinButton* b = AddPush(w, "B", 0, 0, 640, 480, OpenPopup);
  MoveOnto(b);
  EXPECT_EQ(in.Key(MWIN_KEY_SPACE), 1);
  EXPECT_EQ(clicks, 1);
  MWinCollection* popup = mw->GetDesktop()->GetCollectionFromID("POPUP", 1);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->IsActive(), 1);
  EXPECT_EQ(popup_clicks, 0);
  // The next key is the popup's.
  EXPECT_EQ(in.Key(MWIN_KEY_SPACE), 1);
  EXPECT_EQ(popup_clicks, 1);
}

TEST_F(Desktop, EscapeWhileATextIsEditedGoesToTheActiveWindow) {
  MWinWindow* w = AddWindow(AddCollection("C"), "W", 0, 0, 640, 480);
  clicks = 0;
  MWinButton* cancel = AddPush(w, "CANCEL", 300, 300, 60, 20, Count);
  cancel->SetEscapeButtonForParentWindow();
  Editor* editor = new Editor(mw, w->GetFirstGroup(), 10, 10);
  // This hands the field to the window. The test does not delete it.
  w->CompleteAddButton(editor);
  // The toolkit sees a text as being edited once the pointer has made the field active, which the
  // next check makes sure of.
  MoveOnto(editor);
  ASSERT_EQ(mw->IsTextBeingEdited(), 1);
  in.Key(MWIN_KEY_ESCAPE);
  // Nothing queued means that the escape button was passed over and CANCEL will not be pressed at
  // a later tick.
  EXPECT_EQ(mw->GetNumQueuedMessages(), 0);
  EXPECT_EQ(editor->keys, std::vector<int>{MWIN_KEY_ESCAPE});
  // Not editing: Escape presses the escape button at the next tick.
  editor->StopEditing();
  EXPECT_EQ(in.Key(MWIN_KEY_ESCAPE), 1);
  EXPECT_EQ(clicks, 0);
  in.Tick();
  EXPECT_EQ(clicks, 1);
}

// Collections are drawn from back to front. The first darkening lies between UNDER and the active
// TOP, the second between the normal windows and the modal M, and a level of 0 ends the list. The
// number after a window's name is 1 for the active one. The popup collection is left out of the
// main pass although it is on the desktop, because the popup state points at it; RenderPopups
// draws it alone.
TEST_F(Desktop, DrawingOrder) {
  mwintest::DrawRecorder rec;
  rec.Install();
  MWinCollection* popup = AddCollection(MWIN_POPUP_COLLECTION_ID);
  AddWindow(popup, "P", 0, 0, 50, 50);
  MWinCollection* under = AddCollection("UNDER");
  AddWindow(under, "U", 0, 0, 100, 100);
  MWinCollection* top = AddCollection("TOP");
  AddWindow(top, "N1", 0, 0, 100, 100);
  AddWindow(top, "N2", 200, 0, 100, 100);
  AddWindow(top, "M", 400, 0, 100, 100, 0, MWIN_WINDOW_MODAL);
  top->SetDarkenUnderModal(1);
  mw->GetPopupState()->collection = popup;
  mw->GetDesktop()->SetDarkenOthers(1, 0.5f);

  rec.Clear();
  mw->RenderMain();
  std::vector<std::string> expected = {"collection UNDER", "window U 0",  "darken 0.50",
                                       "collection TOP",   "window N1 0", "window N2 0",
                                       "darken 0.50",      "window M 1",  "darken 0.00"};
  EXPECT_EQ(rec.Objects(), expected);
  rec.Clear();
  EXPECT_EQ(mw->RenderPopups(), 1);
  expected = {"collection MWIN_POPUP", "window P 0"};
  EXPECT_EQ(rec.Objects(), expected);
  mw->GetPopupState()->collection = nullptr;
}

}  // namespace
