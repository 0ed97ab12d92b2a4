// Popups with a fixed-advance font: sizes, captions (with and without
// language texts, overrides for one popup), the answers of every kind by
// click, Return and Escape, chaining, refusal of a second popup, the error
// colour, long titles, timed removal, the two-frame notice, what closing
// restores, and the roll-back of a popup that fails part way. Also the
// engine's popup entries as the web-page opener uses them.
#include <functional>
#include <string>
#include <vector>

#include "EngLanguages.h"
#include "EngMain.h"
#include "EngMisc.h"
#include "EngWindow.h"
#include "MWinTestSupport.h"
#include "TestGame.h"
#include "Various.h"

using testsupport::LogHas;

namespace {

// The answers the popups gave, in order.
std::vector<int> answers;
// Callback handed to the popups under test. An empty list means that no callback ran, and a second
// entry would show one that ran twice, so tests compare the whole list and not just its last
// value. The char is widened to int, so 0, 1 and 2 compare and print as numbers.
void RecordAnswer(MWin*, char result, void*) { answers.push_back(result); }

// Fixture for the popup tests: a main font, a screen with one full-size window behind the popup,
// and an emptied answer list. Tests open popups through mw and look at the result through P().
class Popup : public mwintest::MWinTest {
 protected:
  // The base set-up has to come first, since the font, the popup settings and the screen all go
  // through mw. The answer list is shared by the whole file and outlives a test, so it must be
  // emptied here.
  void SetUp() override {
    MWinTest::SetUp();
    answers.clear();
    // The measures expected in the tests depend on this font, so a failure ends the set-up at
    // once.
    ASSERT_EQ(AddMainFont(), 0);
    mw->PopupSetupTexturesAndFonts(nullptr, nullptr, "Main", nullptr, "Main", -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                   -1, -1, static_cast<MWinTextAlign>(-1));
    screen = AddCollection("SCREEN");
    screen_window = AddWindow(screen, "W", 0, 0, 640, 480);
    AddPush(screen_window, "Under", 20, 20, 60, 30, [] {});
    // With the correction off the layout values are not multiplied by the screen ratio, so the
    // sizes expected below are plain layout units.
    mw->SetWidescreenCorrection(0);
  }
  // Asked of the toolkit at each use, so a test sees the buttons of the popup now shown. A button
  // that the popup does not have is null here, and tests check for that.
  _MWinPopupState* P() { return mw->GetPopupState(); }
  // The caption a button draws.
  std::string Caption(MWinButton* b) {
    // A missing button is told apart from one that draws an empty caption: the first gives
    // "(none)", the second gives "" further down.
    if (!b) return "(none)";
    // The button is rendered alone into a fresh recorder, so the first text line recorded is its
    // caption and nothing from the popup around it gets in.
    mwintest::DrawRecorder rec;
    rec.Install();
    b->Render();
    std::vector<std::string> lines = rec.Lines("text ");
    if (lines.empty()) return "";
    // Cuts the caption out of a line such as "text OK at ...": the prefix takes 5 characters, " at
    // " is found at index 7, and 7 - 5 leaves the 2 characters of "OK". The search stops at the
    // first " at ", so a caption containing that would be cut short.
    return lines[0].substr(5, lines[0].find(" at ") - 5);
  }
  // The order is OK, No, Cancel by field, not by what the captions say. A Yes/No popup has its Yes
  // in ok_button and its No in cancel_button, so its middle entry is "(none)".
  std::vector<std::string> Captions() {
    return {Caption(P()->ok_button), Caption(P()->no_button), Caption(P()->cancel_button)};
  }

  // The screen behind the popup. Tests on closing and on failures read the active flags of this
  // pair to see whether they came back.
  MWinCollection* screen = nullptr;
  MWinWindow* screen_window = nullptr;
};

// Compares the four values one by one without stopping, so a wrong layout shows all its
// differences at once; the text says which area is meant.
void ExpectArea(const MWinArea* a, float x, float y, float w, float h, const std::string& what) {
  EXPECT_FLOAT_EQ(a->x, x) << what;
  EXPECT_FLOAT_EQ(a->y, y) << what;
  EXPECT_FLOAT_EQ(a->width, w) << what;
  EXPECT_FLOAT_EQ(a->height, h) << what;
}

// Three popups are measured in turn. Each has to be turned off before the next, since a popup is
// refused while another is on.
TEST_F(Popup, Sizes) {
  // No title, no text: the box is the button row's.
  ASSERT_EQ(mw->PopupMessage(""), 1);
  MWinWindow* w = mw->GetPopupWindow();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->IsModal(), 1);
  EXPECT_EQ(w->HasTitleBar(), 0);
  // 19 on the left, the button's 54 and 19 on the right give 92; the height is 10 + 27 + 10 = 47.
  EXPECT_FLOAT_EQ(w->GetOrigArea()->width, 92);
  EXPECT_FLOAT_EQ(w->GetOrigArea()->height, 47);
  // Half the 640 wide screen less half the box: 320 - 46 = 274.
  EXPECT_FLOAT_EQ(w->GetOrigArea()->x, 320 - 46) << "centred";
  // The standard button width is 60, and 0.9 of it is 54. Centred in the box this puts x at (92 -
  // 54) / 2 = 19.
  ExpectArea(P()->ok_button->GetOrigArea(), 19, 10, 54, 27, "OK, at least 0.9 of the button width, centred");
  EXPECT_EQ(P()->message_button, nullptr);
  mw->PopupTurnOff();

  // A title and a text: the box grows to the title's measure, the text sits
  // on top, the row at the bottom.
  ASSERT_EQ(mw->PopupMessage("Title", "Hello"), 1);
  w = mw->GetPopupWindow();
  EXPECT_EQ(w->HasTitleBar(), 1);
  EXPECT_STREQ(w->GetTitleText(), "Title");
  // The parts below add up to this box. Across, the text sits at (150 - 70) / 2 = 40 and OK at
  // (150 - 54) / 2 = 48. Down, 10 + 23 for the text, a gap of 10, 27 for the button and 10 below
  // give 80.
  EXPECT_FLOAT_EQ(w->GetOrigArea()->width, 150);
  EXPECT_FLOAT_EQ(w->GetOrigArea()->height, 80);
  ExpectArea(P()->message_button->GetOrigArea(), 40, 10, 70, 23, "message");
  EXPECT_EQ(P()->message_button->IsMultiline(), 1);
  ExpectArea(P()->ok_button->GetOrigArea(), 48, 43, 54, 27, "OK");
  mw->PopupTurnOff();

  // Captions too wide for the box are squeezed, not below 0.9 of the width.
  mw->PopupChangeButtonTextsForNextPopup(std::string(24, 'w').c_str(), nullptr);
  ASSERT_EQ(mw->PopupOkCancel(nullptr, "Q", RecordAnswer, nullptr), 1);
  // The two buttons and their gap take 92 + 6 + 54 = 152, which leaves 6 of the 158 for both sides
  // together.
  EXPECT_FLOAT_EQ(mw->GetPopupWindow()->GetOrigArea()->width, 158);
  // The squeezed width is compared with a tolerance, while Cancel stands at its lower limit of 0.9
  // x 60 = 54 and is compared as an equal float.
  EXPECT_NEAR(P()->ok_button->GetOrigArea()->width, 92, 1e-3);
  EXPECT_FLOAT_EQ(P()->cancel_button->GetOrigArea()->width, 54);
  EXPECT_NEAR(P()->cancel_button->GetOrigArea()->x - P()->ok_button->GetOrigArea()->x, 92 + 6, 1e-3);
}

// Each kind of popup is shown once to read its standard captions; then the override is tried on
// two popups in a row, to see it used and then gone.
TEST_F(Popup, CaptionsWithoutLanguages) {
  struct Row {
    const char* name;
    // Wraps the differing popup calls in one signature, so the table can hold them side by side.
    // The result is 1 when the popup was shown.
    std::function<char(MWin*)> show;
    std::vector<std::string> captions;  // OK, No, Cancel
  };
  const Row rows[] = {
      {"message", [](MWin* m) { return m->PopupMessage("x"); }, {"OK", "(none)", "(none)"}},
      {"OK/Cancel", [](MWin* m) { return m->PopupOkCancel(nullptr, "x", nullptr, nullptr); }, {"OK", "(none)", "Cancel"}},
      {"Yes/No", [](MWin* m) { return m->PopupYesNo(nullptr, "x", nullptr, nullptr); }, {"Yes", "(none)", "No"}},
      {"Yes/No/Cancel", [](MWin* m) { return m->PopupYesNoCancel(nullptr, "x", nullptr, nullptr); },
       {"Yes", "No", "Cancel"}},
  };
  // A popup that was not shown ends the test, because its captions could not be read. Turning it
  // off at the end of each pass is what lets the next row open its own.
  for (const Row& r : rows) {
    ASSERT_EQ(r.show(mw), 1) << r.name;
    EXPECT_EQ(Captions(), r.captions) << r.name;
    mw->PopupTurnOff();
  }
  // Overrides hold for the next popup only.
  mw->PopupChangeButtonTextsForNextPopup("Yes", "Pos. Only", "No");
  // The overrides go to the OK, No and Cancel buttons in that order. The third button now reads
  // "No" but is still the Cancel button.
  ASSERT_EQ(mw->PopupYesNoCancel(nullptr, "x", RecordAnswer, nullptr), 1);
  EXPECT_EQ(Captions(), (std::vector<std::string>{"Yes", "Pos. Only", "No"}));
  // The click answers and closes the popup, so the next one can open without PopupTurnOff.
  ClickOn(P()->no_button);
  ASSERT_EQ(mw->PopupYesNoCancel(nullptr, "x", RecordAnswer, nullptr), 1);
  EXPECT_EQ(Captions(), (std::vector<std::string>{"Yes", "No", "Cancel"}));
  // The middle button answers 2 whatever its caption says. The braces make a list holding the one
  // value 2; the second popup was never answered and adds nothing.
  EXPECT_EQ(answers, std::vector<int>{2});
}

// Captions are looked up one by one: a token that the language has replaces the standard caption,
// and a missing one leaves it. The override at the end takes precedence over both.
TEST_F(Popup, CaptionsFromLanguageTokens) {
  mwintest::LanguageTexts texts("Popup_OK=Fine\nPopup_Yes=Sure\nPopup_No=Nope\n");
  ASSERT_EQ(mw->PopupOkCancel(nullptr, "x", nullptr, nullptr), 1);
  EXPECT_EQ(Captions(), (std::vector<std::string>{"Fine", "(none)", "Cancel"})) << "no Popup_Cancel: kept";
  mw->PopupTurnOff();
  ASSERT_EQ(mw->PopupYesNoCancel(nullptr, "x", nullptr, nullptr), 1);
  EXPECT_EQ(Captions(), (std::vector<std::string>{"Sure", "Nope", "Cancel"}));
  mw->PopupTurnOff();
  // Only the first caption is given, so "Do it" wins over the language's "Fine" while Cancel keeps
  // its usual text.
  mw->PopupChangeButtonTextsForNextPopup("Do it", nullptr);
  ASSERT_EQ(mw->PopupOkCancel(nullptr, "x", nullptr, nullptr), 1);
  EXPECT_EQ(Captions(), (std::vector<std::string>{"Do it", "(none)", "Cancel"}));
}

// Tries every kind of popup with its buttons and both keys. A click answers at once, while a key
// is noted and answered by the next tick.
TEST_F(Popup, AnswersByClickReturnAndEscape) {
  enum Action { kClickOk, kClickNo, kClickCancel, kReturn, kEscape };
  struct Row {
    const char* kind;
    Action action;
    int answer;  // -1: none
  };
  // A message answers 1 even to Escape, since OK is its one button. OK/Cancel maps Escape to 0.
  // Both kinds with a Yes ignore the two keys, so the user has to click.
  const Row rows[] = {
      {"message", kClickOk, 1},       {"message", kReturn, 1},        {"message", kEscape, 1},
      {"OK/Cancel", kClickOk, 1},     {"OK/Cancel", kClickCancel, 0}, {"OK/Cancel", kReturn, 1},
      {"OK/Cancel", kEscape, 0},      {"Yes/No", kClickOk, 1},        {"Yes/No", kClickCancel, 0},
      {"Yes/No", kReturn, -1},        {"Yes/No", kEscape, -1},        {"Yes/No/Cancel", kClickOk, 1},
      {"Yes/No/Cancel", kClickNo, 2}, {"Yes/No/Cancel", kClickCancel, 0}, {"Yes/No/Cancel", kReturn, -1},
      {"Yes/No/Cancel", kEscape, -1},
  };
  for (const Row& r : rows) {
    std::string name = std::string(r.kind) + " / action " + std::to_string(r.action);
    // Emptied for each row, so that the list compared at the end holds this row's answer alone.
    answers.clear();
    std::string kind = r.kind;
    // The last branch takes every kind not named before it, so a misspelt kind in the table would
    // open a Yes/No/Cancel popup.
    char shown = kind == "message"     ? mw->PopupMessage(nullptr, "x", RecordAnswer, nullptr)
                 : kind == "OK/Cancel" ? mw->PopupOkCancel(nullptr, "x", RecordAnswer, nullptr)
                 : kind == "Yes/No"    ? mw->PopupYesNo(nullptr, "x", RecordAnswer, nullptr)
                                       : mw->PopupYesNoCancel(nullptr, "x", RecordAnswer, nullptr);
    ASSERT_EQ(shown, 1) << name;
    switch (r.action) {
      case kClickOk:
        ClickOn(P()->ok_button);
        break;
      case kClickNo:
        ClickOn(P()->no_button);
        break;
      case kClickCancel:
        ClickOn(P()->cancel_button);
        break;
      case kReturn:
      case kEscape:
        // (The pointer on no button, which would take Return itself.)
        in.Move(5, 5);
        in.Key(r.action == kReturn ? MWIN_KEY_RETURN : MWIN_KEY_ESCAPE);
        // The key must leave the popup standing: its callback and removal both wait for in.Tick().
        EXPECT_TRUE(answers.empty()) << name << ": not before the next tick";
        EXPECT_EQ(mw->PopupIsOn(), 1) << name;
        in.Tick();
        break;
    }
    // A row without an answer leaves its popup on, so it is turned off by hand here; otherwise the
    // next row's popup would be refused.
    if (r.answer < 0) {
      EXPECT_TRUE(answers.empty()) << name;
      EXPECT_EQ(mw->PopupIsOn(), 1) << name;
      mw->PopupTurnOff();
    } else {
      EXPECT_EQ(answers, std::vector<int>{r.answer}) << name;
      EXPECT_EQ(mw->PopupIsOn(), 0) << name;
    }
    // Holds on both paths: an answered popup and one turned off by hand each take their collection
    // off the desktop.
    EXPECT_EQ(mw->GetCollectionFromID(MWIN_POPUP_COLLECTION_ID, 0), nullptr) << name;
  }
}

// Checks the order of closing: the popup is taken down first and its callback runs after that, so
// the callback finds the place free for a popup of its own.
TEST_F(Popup, TheAnswerMayOpenTheNextPopup) {
  // The lambda passed as the callback captures nothing, so it reaches the toolkit through this
  // static.
  static MWin* toolkit = nullptr;
  toolkit = mw;
  ASSERT_EQ(mw->PopupOkCancel(nullptr, "first",
                              [](MWin*, char result, void*) {
                                answers.push_back(result);
                                EXPECT_EQ(toolkit->PopupIsOn(), 0) << "the answer comes after the popup went";
                                EXPECT_EQ(toolkit->PopupMessage("second"), 1);
                              },
                              nullptr),
            1);
  ClickOn(P()->ok_button);
  // The list has one entry because the second popup was opened without a callback and is still
  // waiting.
  EXPECT_EQ(answers, std::vector<int>{1});
  EXPECT_EQ(mw->PopupIsOn(), 1);
  ASSERT_NE(P()->message_button, nullptr);
  EXPECT_STREQ(P()->message_button->GetTextP(), "second");
  // Closing the first popup turns the darkening off and opening the second turns it on again. Were
  // the restoring done after the callback, the second popup would stand over a screen that is not
  // darkened.
  EXPECT_EQ(mw->GetDesktop()->GetDarkenOthers(), 1);
}

// A refused popup has to leave the shown one as it was and must leave nothing behind for the next
// one either.
TEST_F(Popup, OneAtATime) {
  ASSERT_EQ(mw->PopupMessage("first"), 1);
  MWinWindow* shown = mw->GetPopupWindow();
  EXPECT_EQ(mw->PopupErrorMessage("second"), 0);
  EXPECT_TRUE(LogHas("Popup already on"));
  // The same window and text as before show that the refusal did not rebuild the popup.
  EXPECT_EQ(mw->GetPopupWindow(), shown);
  EXPECT_STREQ(P()->message_button->GetTextP(), "first");
  // The error popup would have set a colour mode. It still being 0 shows that the refused call did
  // not change it.
  EXPECT_EQ(P()->colour_mode, 0);
  mw->PopupTurnOff();
  EXPECT_EQ(mw->PopupMessage("third"), 1);
  EXPECT_FLOAT_EQ(P()->message_button->GetTextColour()->r, 0) << "the refused error's colour is gone";
}

// The error colour must hold for the title and the text of one popup and be gone in the next,
// which is why an ordinary titled message follows.
TEST_F(Popup, ErrorColourForOnePopupAndLongTitles) {
  ASSERT_EQ(mw->PopupErrorMessage("bad"), 1);
  MWinWindow* w = mw->GetPopupWindow();
  EXPECT_STREQ(w->GetTitleText(), "Error");
  EXPECT_FLOAT_EQ(w->GetTitleTextColour()->g, eng_bad_colour.g);
  EXPECT_FLOAT_EQ(P()->message_button->GetTextColour()->r, eng_bad_colour.r);
  EXPECT_FLOAT_EQ(P()->message_button->GetTextColour()->a, eng_bad_colour.a);
  mw->PopupTurnOff();
  ASSERT_EQ(mw->PopupMessage("Title", "fine"), 1);
  EXPECT_FLOAT_EQ(mw->GetPopupWindow()->GetTitleTextColour()->g, 0);
  EXPECT_FLOAT_EQ(P()->message_button->GetTextColour()->r, 0);
  mw->PopupTurnOff();

  // The two lengths on either side of the limit: 255 characters are kept whole, while 256 still
  // give a title bar but with an empty text, so the title is neither cut nor the popup refused.
  std::string title255(255, 't'), title256(256, 't');
  ASSERT_EQ(mw->PopupMessage(title255.c_str(), "x"), 1);
  EXPECT_EQ(std::string(mw->GetPopupWindow()->GetTitleText()), title255);
  mw->PopupTurnOff();
  ASSERT_EQ(mw->PopupMessage(title256.c_str(), "x"), 1);
  EXPECT_EQ(mw->GetPopupWindow()->HasTitleBar(), 1);
  EXPECT_STREQ(mw->GetPopupWindow()->GetTitleText(), "");
}

// Moves the engine's clock by hand, so no real time passes. The popup is looked at only in the
// tick, which is why each change of the clock is followed by one.
TEST_F(Popup, TimedRemoval) {
  eng_main_current_time = 100.0;
  ASSERT_EQ(mw->PopupMessage(nullptr, "x", RecordAnswer, nullptr), 1);
  // Set at time 100, the removal falls due at 102: the tick at 101.5 keeps the popup and the one
  // at 102.5 removes it.
  mw->PopupRemoveMessageAfterTime(2);
  eng_main_current_time = 101.5;
  in.Tick();
  EXPECT_EQ(mw->PopupIsOn(), 1);
  eng_main_current_time = 102.5;
  in.Tick();
  EXPECT_EQ(mw->PopupIsOn(), 0);
  EXPECT_TRUE(answers.empty()) << "removed without its callback";
  // The time is cleared with the popup, so a later one does not inherit a moment that has already
  // passed.
  EXPECT_FLOAT_EQ(static_cast<float>(P()->close_time), 0);

  ASSERT_EQ(mw->PopupMessage("x"), 1);
  mw->PopupRemoveMessageAfterTime(0);
  eng_main_current_time = 1000.0;
  in.Tick();
  EXPECT_EQ(mw->PopupIsOn(), 1) << "0 keeps it";
}

// The call shows the notice, runs its frames itself and takes it down before it returns, so the
// test can look inside only through the game's render hook.
TEST_F(Popup, TwoFrameNoticeDrawsTwiceThenGoes) {
  mwintest::DrawRecorder rec;
  rec.Install();
  int frames = 0, with_popup = 0;
  // The lambda refers to locals of this test, so the hook is reset to null right after the call,
  // before they go out of scope.
  test_game.on_render = [&] {
    frames++;
    if (mw->PopupIsOn() && mw->RenderPopups()) with_popup++;
  };
  EXPECT_EQ(mw->PopupNoticeShowItAndRemoveIt(nullptr, "Opening..."), 1);
  test_game.on_render = nullptr;
  EXPECT_EQ(frames, 2);
  EXPECT_EQ(with_popup, 2);
  // Two drawings for two frames: the notice was drawn once in each.
  EXPECT_EQ(rec.Lines("multiline Opening...").size(), 2u);
  EXPECT_TRUE(rec.Lines("button OK").empty()) << "a notice has no buttons";
  EXPECT_EQ(mw->PopupIsOn(), 0);
  EXPECT_EQ(mw->GetCollectionFromID(MWIN_POPUP_COLLECTION_ID, 0), nullptr);
}

// The message shown first does not block the notice: PopupNoticeForTime takes its place instead of
// being refused.
TEST_F(Popup, NoticeForATimeBlocksAndGoes) {
  TestClockInstall();
  int frames = 0;
  test_game.on_render = [&] { frames += mw->PopupIsOn() ? 1 : 0; };
  double before = TestClockNow();
  ASSERT_EQ(mw->PopupMessage("replaced"), 1);
  EXPECT_EQ(mw->PopupNoticeForTime(nullptr, "Wait", 0.15, 0), 1);
  test_game.on_render = nullptr;
  // Two frames are expected for the whole wait of 0.15 seconds, so the frame count does not tell
  // how long the notice stood.
  EXPECT_EQ(frames, 2);
  // Only a lower bound is checked, since a slow machine may take longer.
  EXPECT_GE(TestClockNow() - before, 0.15);
  EXPECT_EQ(mw->PopupIsOn(), 0);
}

TEST_F(Popup, ClosingRestoresWhatThePopupChanged) {
  // The pointer on the button makes the screen and its window active. The assertions after it make
  // sure there is a state to lose and restore.
  MoveOnto(screen_window->GetButtonFromID("Under"));
  ASSERT_EQ(screen->IsActive(), 1);
  ASSERT_EQ(screen_window->IsActive(), 1);
  ASSERT_EQ(mw->GetSettings()->activate_collection_under_mouse, 1);
  ASSERT_EQ(mw->PopupOkCancel(nullptr, "x", RecordAnswer, nullptr), 1);
  EXPECT_EQ(screen->IsActive(), 0);
  EXPECT_EQ(mw->GetDesktop()->GetDarkenOthers(), 1);
  EXPECT_FLOAT_EQ(mw->GetDesktop()->GetDarkenAmount(), 0.5f);
  // Turned off while the popup is on, so the pointer over the screen behind does not activate it.
  EXPECT_EQ(mw->GetSettings()->activate_collection_under_mouse, 0);
  // A click on the screen behind reaches no button of it.
  int under_before = sounds.Count(MWIN_SOUND_CLICK);
  ClickOn(screen_window->GetButtonFromID("Under"));
  EXPECT_EQ(sounds.Count(MWIN_SOUND_CLICK), under_before);
  // Turning off gives 1 when there was a popup and 0 when there was none, so the call may be
  // repeated.
  EXPECT_EQ(mw->PopupTurnOff(), 1);
  EXPECT_EQ(mw->PopupTurnOff(), 0);
  // PopupTurnOff is not an answer: it closes without running the callback.
  EXPECT_TRUE(answers.empty());
  EXPECT_EQ(screen->IsActive(), 1);
  EXPECT_EQ(screen_window->IsActive(), 1);
  EXPECT_EQ(mw->GetDesktop()->GetDarkenOthers(), 0);
  EXPECT_EQ(mw->GetSettings()->activate_collection_under_mouse, 1);
  // -1 means that no setting is being held; 0 and 1 are values that would be put back.
  EXPECT_EQ(P()->saved_activate_under_mouse, -1);
}

// Lets the building of an OK/Cancel popup fail at three points and expects the same clean state
// after each as if it had never been asked for.
TEST_F(Popup, AFailurePartWayRollsBack) {
  MoveOnto(screen_window->GetButtonFromID("Under"));
  struct Row {
    const char* name;
    MWinFault fault;
    int pass;
  };
  // The number says at which pass of the fault point to fail. With 2 the first button already
  // exists, so the roll-back has more to undo than with 1.
  const Row rows[] = {
      {"the window", MWIN_FAULT_POPUP_WINDOW, 1},
      {"the first button", MWIN_FAULT_POPUP_BUTTON, 1},
      {"the second button", MWIN_FAULT_POPUP_BUTTON, 2},
  };
  for (const Row& r : rows) {
    MWinInjectFaultForTests(r.fault, r.pass);
    EXPECT_EQ(mw->PopupOkCancel("T", "x", RecordAnswer, nullptr), 0) << r.name;
    EXPECT_EQ(mw->PopupIsOn(), 0) << r.name;
    EXPECT_EQ(mw->GetCollectionFromID(MWIN_POPUP_COLLECTION_ID, 0), nullptr) << r.name;
    // The state's own pointer must be cleared as well as the desktop's entry, or it would point to
    // a collection that is gone.
    EXPECT_EQ(mw->GetPopupCollection(), nullptr) << r.name;
    EXPECT_EQ(mw->GetDesktop()->GetDarkenOthers(), 0) << r.name;
    EXPECT_EQ(screen->IsActive(), 1) << r.name;
    EXPECT_EQ(screen_window->IsActive(), 1) << r.name;
    EXPECT_EQ(mw->GetSettings()->activate_collection_under_mouse, 1) << r.name;
    // This mark tells the closing which collection to make active again; left set, it would carry
    // over into the next popup.
    EXPECT_EQ(screen->GetActiveBeforePopup(), 0) << r.name;
  }
  // The next popup is shown as usual.
  ASSERT_EQ(mw->PopupOkCancel("T", "x", RecordAnswer, nullptr), 1);
  ClickOn(P()->cancel_button);
  // The single 0 comes from the popup that was shown; the three failed ones never ran their
  // callback.
  EXPECT_EQ(answers, std::vector<int>{0});
}

// The engine's popup entries reach the real popups: the web-page opener
// asks with an OK/Cancel popup and opens the page on OK only.
std::vector<std::string> opened;
// Stands in for the browser: notes the address and returns 1, so no page is opened during the
// test.
char RecordOpen(const char* url) {
  opened.push_back(url);
  return 1;
}

// The same request is made twice, first answered with Cancel and then with OK, so the second part
// also shows that a refusal does not block a later request.
TEST_F(Popup, WebPageOpenerAsksThroughThePopup) {
  opened.clear();
  VariousSetUrlOpenerForTests(RecordOpen);
  eng_main_window_windowed = 1;
  VariousGoOnline(mw, nullptr, "https://example.org/page", 1, 1, 0, 0);
  ASSERT_EQ(mw->PopupIsOn(), 1);
  EXPECT_STREQ(P()->message_button->GetTextP(), "Go Online ?");
  ASSERT_NE(P()->cancel_button, nullptr);
  ClickOn(P()->cancel_button);
  EXPECT_TRUE(opened.empty());

  int notice_frames = 0;
  // Counts the frames of the notice that the click on OK brings up. The frames, the opener and the
  // closing all happen inside ClickOn.
  test_game.on_render = [&] { notice_frames += mw->PopupIsOn() ? 1 : 0; };
  VariousGoOnline(mw, nullptr, "https://example.org/page", 1, 1, 0, 0);
  ClickOn(P()->ok_button);
  test_game.on_render = nullptr;
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/page"});
  EXPECT_EQ(notice_frames, 2) << "the short notice before the browser";
  EXPECT_EQ(mw->PopupIsOn(), 0);
  // Takes the recording opener out again, so it does not stay in place after this test.
  VariousSetUrlOpenerForTests(nullptr);
}

}  // namespace

// ---- The text and list popups ---------------------------------------------------------------

namespace {

std::vector<int> popup_on_at_answer;
// Also notes whether the popup was still on when the answer came; 0 proves that it was closed
// before the callback ran.
void RecordAnswerAndState(MWin* mw, char result, void*) {
  answers.push_back(result);
  popup_on_at_answer.push_back(mw->PopupIsOn());
}

// Follows a text popup from opening to its answer: the field starts with the caller's text, Return
// ends the editing and fills the buffer, and the answer comes with the next tick.
TEST_F(Popup, GetTextTakesTheBufferSizeLessOneAndReturnAnswersOk) {
  char buffer[16] = "name";
  popup_on_at_answer.clear();
  int warps = mwintest::WarpCount();
  ASSERT_EQ(mw->PopupGetText("Title", "Enter", buffer, 16, RecordAnswerAndState, nullptr), 1);
  MWinButton* field = mw->GetPopupTextEdit();
  ASSERT_NE(field, nullptr);
  EXPECT_STREQ(field->GetID(), MWIN_POPUP_TEXT_EDIT_ID);
  // One of the 16 bytes is kept for the terminating zero.
  EXPECT_EQ(field->TextEditGetLength(), 15);
  // Typing starts at once: the pointer was moved onto the field.
  EXPECT_EQ(mwintest::WarpCount(), warps + 1);
  EXPECT_EQ(field->TextEditIsTextBeingEdited(), 1);
  // "name" has 4 characters, so 11 of the 20 typed fit into the 15 and the other 9 are dropped.
  for (int i = 0; i < 20; i++) in.Char('x');
  EXPECT_STREQ(field->TextEditGetText(), "namexxxxxxxxxxx");
  EXPECT_EQ(in.Key(ENG_KEY_RETURN), 1);
  EXPECT_TRUE(answers.empty());
  // The buffer is already written when Return has been handled, before the callback, so the
  // callback can read the final text from it.
  EXPECT_STREQ(buffer, "namexxxxxxxxxxx");
  in.Tick();
  ASSERT_EQ(answers, (std::vector<int>{1}));
  EXPECT_EQ(popup_on_at_answer, (std::vector<int>{0}));
  EXPECT_EQ(mw->PopupIsOn(), 0);
}

// Cancel does not undo the editing. A caller who wants the old text back after a 0 has to keep a
// copy of it.
TEST_F(Popup, GetTextCancelLeavesTheBufferAsEdited) {
  char buffer[16] = "name";
  ASSERT_EQ(mw->PopupGetText(nullptr, nullptr, buffer, 16, RecordAnswer, nullptr), 1);
  // "name" becomes "nam", and the Z then makes it "namZ".
  in.Key(ENG_KEY_BACKSPACE);
  in.Char('Z');
  // The first Escape ends the editing, the second answers Cancel.
  in.Key(ENG_KEY_ESCAPE);
  in.Tick();
  EXPECT_TRUE(answers.empty());
  in.Key(ENG_KEY_ESCAPE);
  in.Tick();
  EXPECT_EQ(answers, (std::vector<int>{0}));
  EXPECT_STREQ(buffer, "namZ");

  // Without a buffer or a length the popup is refused before anything is shown, each case with its
  // own log line.
  EXPECT_EQ(mw->PopupGetText("T", "x", nullptr, 16, RecordAnswer, nullptr), 0);
  EXPECT_EQ(mw->PopupGetText("T", "x", buffer, 0, RecordAnswer, nullptr), 0);
  EXPECT_TRUE(LogHas("No text var."));
  EXPECT_TRUE(LogHas("No max len."));
  EXPECT_EQ(mw->PopupIsOn(), 0);
}

static std::vector<void*> item_contexts;
// Gives the panel its item texts and notes the context of each request. The strings are static, so
// the pointer stays valid after the return. The index is not checked and must be 0 to 4.
static const char* PopupItem(int i, MWinButton*, void* context) {
  static const char* items[] = {"One", "Two", "Three", "Four", "Five"};
  item_contexts.push_back(context);
  return items[i];
}
static std::vector<std::pair<int, void*>> selections;
static void PopupSelection(MWin*, int item, void* context) { selections.push_back({item, context}); }

// The panel works on the caller's int: its value picks the first selection, and a click writes the
// new one into it at once, without waiting for OK.
TEST_F(Popup, PanelPicksIntoTheCallersInt) {
  int context = 0;
  int chosen = 2;
  // The popup is given the address of this pointer and not of the int itself, which makes the null
  // case at the end of the test possible.
  MWIN_POPUP_INT_P chosen_p = &chosen;
  item_contexts.clear();
  selections.clear();
  ASSERT_EQ(mw->PopupPanel("Pick", nullptr, 5, 5, 200, 100, PopupItem, 0, &chosen_p, PopupSelection, RecordAnswer,
                           &context),
            1);
  MWinButton* panel = mw->GetPopupPanel();
  ASSERT_NE(panel, nullptr);
  // Item 2 comes from the value chosen had before the popup opened.
  EXPECT_EQ(panel->PanelGetPos(), 2);
  // Without OK only Cancel, centred in the row.
  EXPECT_EQ(P()->ok_button, nullptr);
  ASSERT_NE(P()->cancel_button, nullptr);
  const MWinArea* c = P()->cancel_button->GetOrigArea();
  EXPECT_FLOAT_EQ(c->x + c->width / 2, mw->GetPopupWindow()->GetOrigArea()->width / 2);
  // A click on an item: the caller's int and the selection callback, with
  // the popup's context; the item texts get it too.
  MWinArea row;
  ASSERT_EQ(panel->PanelGetNthItemsDimension(4, &row), 1);
  in.Click(row.x + row.width / 2, row.y + row.height / 2);
  // Already written while the popup is still open, so Cancel would not bring the old value back.
  EXPECT_EQ(chosen, 4);
  ASSERT_EQ(selections.size(), 1u);
  EXPECT_EQ(selections[0].first, 4);
  EXPECT_EQ(selections[0].second, &context);
  EXPECT_STREQ(panel->PanelGetSelString(), "Five");
  ASSERT_FALSE(item_contexts.empty());
  // Checked before the second panel opens, so the list holds the requests of the first one.
  for (void* p : item_contexts) EXPECT_EQ(p, &context);
  // A double click activates, but without OK nothing answers.
  in.DoubleClick();
  in.Tick();
  EXPECT_TRUE(answers.empty());
  EXPECT_EQ(mw->PopupIsOn(), 1);
  mw->PopupTurnOff();

  // With OK, the double click answers 1 on the next tick.
  ASSERT_EQ(mw->PopupPanel("Pick", nullptr, 5, 5, 200, 100, PopupItem, 1, &chosen_p, nullptr, RecordAnswer,
                           &context),
            1);
  // The second panel starts at 4, the item that the first one left in chosen.
  EXPECT_EQ(mw->GetPopupPanel()->PanelGetPos(), 4);
  ASSERT_EQ(mw->GetPopupPanel()->PanelGetNthItemsDimension(1, &row), 1);
  in.Click(row.x + row.width / 2, row.y + row.height / 2);
  in.DoubleClick();
  EXPECT_TRUE(answers.empty());
  in.Tick();
  // This 1 is the answer for OK and not the item's index. The picked item is read from chosen,
  // which here happens to be 1 too.
  EXPECT_EQ(answers, (std::vector<int>{1}));
  EXPECT_EQ(chosen, 1);

  // A valid address of a null pointer: there is no int to write to, so the panel is refused.
  MWIN_POPUP_INT_P none = nullptr;
  EXPECT_EQ(mw->PopupPanel("Pick", nullptr, 5, 5, 200, 100, PopupItem, 1, &none, nullptr, RecordAnswer, nullptr), 0);
  EXPECT_TRUE(LogHas("No panel sel val"));
  EXPECT_EQ(mw->PopupIsOn(), 0);
}

}  // namespace
