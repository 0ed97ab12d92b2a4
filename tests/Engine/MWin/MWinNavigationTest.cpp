// Keyboard navigation with Tab, highlighting under the pointer with its
// sound, and the keys whose callbacks wait for the next tick.
#include "MWinTestSupport.h"

using testsupport::LogHas;

namespace {

using Navigation = mwintest::MWinTest;

// Shared by the tests in this file and not reset between them, so a test that checks it has to
// clear it first.
std::vector<std::string> called;
void CallA() { called.push_back("A"); }
void CallB() { called.push_back("B"); }
void CallC() { called.push_back("C"); }
void CallD() { called.push_back("D"); }
void CallHide(void*) { called.push_back("HIDE"); }

// Two groups: A, a static text, B; then C, D.
class Tabbing : public Navigation {
 protected:
  // The last step parks the pointer at (600, 400), clear of all four buttons, so a test begins
  // with no active button.
  void SetUp() override {
    Navigation::SetUp();
    called.clear();
    w = AddWindow(AddCollection("C"), "W", 0, 0, 640, 480);
    a = AddPush(w, "A", 10, 10, 50, 20, CallA);
    AddButton(w, "S", MWIN_BUTTON_STATIC_TEXT, 70, 10, 50, 20);
    b = AddPush(w, "B", 130, 10, 50, 20, CallB);
    w->CreateNewGroup();
    // Groups count from 0, so 1 is the group just created; HiddenGroupsAreSkipped hides C and D
    // through the same number.
    MWinGroup* g = w->GetNthGroup(1);
    c = g->AddButton("C", MWIN_BUTTON_PUSH, MWIN_TEXBUT_NONE, "", 10, 100, 50, 20, CallC);
    d = g->AddButton("D", MWIN_BUTTON_PUSH, MWIN_TEXBUT_NONE, "", 130, 100, 50, 20, CallD);
    in.Move(600, 400);
  }
  // Holds Shift only for this one key press, because the key table is global and a leftover value
  // would turn later Tabs backwards. The result is whatever button is active once the key has been
  // handled, or null if none is.
  MWinButton* Tab(char backwards) {
    eng_key_down[MWIN_KEY_SHIFT] = backwards ? 2 : 0;
    in.Key(MWIN_KEY_TAB);
    eng_key_down[MWIN_KEY_SHIFT] = 0;
    return w->GetActiveButton();
  }
  MWinWindow* w = nullptr;
  MWinButton *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
};

TEST_F(Tabbing, TabMovesThePointerToTheNextStopBothWays) {
  // The order is a ring across both groups, with the static text left out: A, B, C, D, then A
  // again. With no active button the search starts as if from an end: forward as from A, giving B,
  // backward as from D, giving C.
  struct Row {
    const char* from;
    char backwards;
    const char* to;
  } rows[] = {
      {"", 0, "B"},  // without an active button the first one is examined last
      {"A", 0, "B"}, {"B", 0, "C"}, {"D", 0, "A"}, {"A", 1, "D"}, {"C", 1, "B"}, {"", 1, "C"},
  };
  for (const Row& r : rows) {
    if (r.from[0]) {
      MoveOnto(w->GetButtonFromID(r.from));
    } else {
      // The previous row left the pointer on the button it reached, so it must move away before
      // this row can start without an active button.
      in.Move(600, 400);
    }
    // Read after the pointer is placed, so that the difference below counts the warp of this Tab
    // alone.
    int warps = mwintest::WarpCount();
    MWinButton* reached = Tab(r.backwards);
    ASSERT_NE(reached, nullptr) << r.from << (r.backwards ? " back" : "");
    EXPECT_STREQ(reached->GetID(), r.to) << r.from << (r.backwards ? " back" : "");
    EXPECT_EQ(mwintest::WarpCount(), warps + 1);
    const MWinArea* area = reached->GetActualArea();
    // The pointer lands on the centre, cut to whole pixels: an area of 130, 10, 50, 20 gives 155,
    // 20.
    EXPECT_EQ(mwintest::CursorX(), static_cast<int>(area->x + area->width / 2));
    EXPECT_EQ(mwintest::CursorY(), static_cast<int>(area->y + area->height / 2));
  }
  // Tab moves the pointer but presses nothing, so no callback has run after all the rows.
  EXPECT_TRUE(called.empty());
}

TEST_F(Tabbing, HiddenGroupsAreSkipped) {
  w->GetNthGroup(1)->Hide();
  MoveOnto(b);
  // Only A and B are left in the ring, so forward from B wraps to A, and the next line, starting
  // on A, wraps back to B.
  EXPECT_EQ(Tab(0), a);
  EXPECT_EQ(Tab(1), b);
}

TEST_F(Tabbing, TheWarpsMoveHighlightsTheButtonWithItsSound) {
  MoveOnto(a);
  // Moving onto A may sound too, so the count is taken after it and compared by difference.
  int highlights = sounds.Count(MWIN_SOUND_HIGHLIGHT);
  EXPECT_EQ(Tab(0), b);
  EXPECT_EQ(b->GetRenderState(), MWIN_TEX_STATE_HIGHLIGHTED);
  EXPECT_EQ(a->IsActive(), 0);
  EXPECT_EQ(sounds.Count(MWIN_SOUND_HIGHLIGHT), highlights + 1);
}

TEST_F(Navigation, ASingleStopIsReachedAgainAndNoStopLogs) {
  MWinWindow* w = AddWindow(AddCollection("C"), "W", 0, 0, 640, 480);
  MWinButton* only = AddPush(w, "ONLY", 10, 10, 50, 20, CallA);
  AddButton(w, "S1", MWIN_BUTTON_STATIC_TEXT, 100, 10, 50, 20);
  MoveOnto(only);
  int warps = mwintest::WarpCount();
  EXPECT_EQ(in.Key(MWIN_KEY_TAB), 1);
  EXPECT_EQ(mwintest::WarpCount(), warps + 1);
  EXPECT_EQ(w->GetActiveButton(), only);

  only->Disable();
  in.Move(600, 400);
  // The successful Tab above added a warp, so the base is read again; the failed searches in both
  // directions must leave it unchanged.
  warps = mwintest::WarpCount();
  EXPECT_EQ(in.Key(MWIN_KEY_TAB), 0);
  EXPECT_TRUE(LogHas("Could not get next button"));
  eng_key_down[MWIN_KEY_SHIFT] = 2;
  EXPECT_EQ(in.Key(MWIN_KEY_TAB), 0);
  eng_key_down[MWIN_KEY_SHIFT] = 0;
  EXPECT_TRUE(LogHas("Coult not get prev button"));
  EXPECT_EQ(mwintest::WarpCount(), warps);
}

TEST_F(Navigation, ANewlyHighlightingMoveIsNotConsumedAndSoundsOnce) {
  MWinWindow* w = AddWindow(AddCollection("C"), "W", 0, 0, 640, 480);
  MWinButton* push = AddPush(w, "P", 10, 10, 100, 40, CallA);
  MWinButton* label = AddButton(w, "L", MWIN_BUTTON_STATIC_TEXT, 200, 10, 100, 40);
  MWinButton* off = AddPush(w, "OFF", 400, 10, 100, 40, CallB);
  off->Disable();
  in.Move(600, 400);
  // Drops whatever the setup moves recorded, which lets the counts below be absolute.
  sounds.events.clear();
  // The move that first highlights the button returns 0 and so is passed on; further moves inside
  // the same button return 1.
  EXPECT_EQ(in.Move(20, 20), 0);
  EXPECT_EQ(push->IsActive(), 1);
  EXPECT_EQ(in.Move(30, 25), 1);
  EXPECT_EQ(in.Move(40, 30), 1);
  EXPECT_EQ(sounds.Count(MWIN_SOUND_HIGHLIGHT), 1);
  // Neither a static text nor a disabled button sounds.
  EXPECT_EQ(in.Move(220, 20), 0);
  EXPECT_EQ(label->IsActive(), 1);
  EXPECT_EQ(push->IsActive(), 0);
  EXPECT_EQ(in.Move(420, 20), 0);
  EXPECT_EQ(sounds.Count(MWIN_SOUND_HIGHLIGHT), 1);
  // A move over no button of the window reaches the game.
  EXPECT_EQ(in.Move(300, 300), 0);
}

TEST_F(Navigation, ReturnEscapeAndTheHideButtonWaitForTheNextTick) {
  called.clear();
  MWinWindowCreateInfo info = mwintest::WindowInfo(0, 40, 640, 400);
  info.has_title_bar = 1;
  info.has_hide_button = 1;
  MWinWindow* w = AddCollection("C")->AddWindow("W", &info);
  MWinButton* ok = AddPush(w, "OK", 10, 10, 50, 20, CallA);
  MWinButton* cancel = AddPush(w, "CANCEL", 100, 10, 50, 20, CallB);
  ok->SetDefaultButtonForParentWindow();
  cancel->SetEscapeButtonForParentWindow();
  w->SetHideButtonPlainCallback(CallHide, nullptr);
  // Away from the buttons, so Return and Escape can only work through the default and escape
  // roles, not through an active button.
  in.Move(300, 300);

  eng_key_down[MWIN_KEY_RETURN] = 2;
  EXPECT_EQ(in.Key(MWIN_KEY_RETURN), 1);
  // Handling the key also clears its held state, which the test had set by hand.
  EXPECT_EQ(eng_key_down[MWIN_KEY_RETURN], 0);
  EXPECT_TRUE(called.empty());
  in.Tick();
  EXPECT_EQ(called, std::vector<std::string>{"A"});

  eng_key_down[MWIN_KEY_ESCAPE] = 2;
  EXPECT_EQ(in.Key(MWIN_KEY_ESCAPE), 1);
  EXPECT_EQ(eng_key_down[MWIN_KEY_ESCAPE], 0);
  // Still only the A from before: B is queued until the tick.
  EXPECT_EQ(called.size(), 1u);
  in.Tick();
  EXPECT_EQ(called.back(), "B");

  // Without an escape button, Escape takes the hide button.
  w->RemoveButton(cancel);
  EXPECT_EQ(w->GetEscapeButton(), nullptr);
  EXPECT_EQ(in.Key(MWIN_KEY_ESCAPE), 1);
  in.Tick();
  EXPECT_EQ(called.back(), "HIDE");

  // A hidden default button leaves Return to the active button.
  MWinShowButton(ok, 0);
  called.clear();
  // The pointer is over no button, so there is no active one to take Return and the key is not
  // consumed.
  EXPECT_EQ(in.Key(MWIN_KEY_RETURN), 0);
  in.Tick();
  EXPECT_TRUE(called.empty());

  // With the Command key held the window takes no key.
  MWinShowButton(ok, 1);
  eng_key_down[MWIN_KEY_COMMAND] = 2;
  EXPECT_EQ(in.Key(MWIN_KEY_RETURN), 0);
  eng_key_down[MWIN_KEY_COMMAND] = 0;
}

}  // namespace
