// Check boxes and choices: toggling and the box beside the text, item
// widths, the selection and the width of every variable it is written to,
// keys, clicks with their sounds, arrows, highlights; and a screen change
// from inside the callback of every kind that calls back when it ends.
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MWinTestSupport.h"

using testsupport::LogHas;

namespace {

// The steps in the EndRow table reach the fixture through a Kinds* and not through the class
// generated for the test. Protected access would not be enough for that, so the members they use
// are made public here.
class Kinds : public mwintest::MWinKindTest {
 public:
  // For the tables' steps.
  using MWinKindTest::Add;
  using MWinTest::ClickOn;
  using MWinTest::in;
  using MWinTest::MoveOnto;
};

// Four entries are all there is to read. A count above 4 passed with this array would run past its
// end, so a new row that needs more items needs more names here.
static const char* kItems[] = {"Alpha", "Beta", "Gamma", "Delta"};

// ---- Check box ----------------------------------------------------------------------------

TEST_F(Kinds, CheckBoxTogglesOnPressAndDoubleClickWithItsVariable) {
  MWinButton* box = Add("BOX", MWIN_BUTTON_CHECK_BOX, 100, 100, 200, 40, "Box");
  mwintest::CallbackLog log;
  log.Attach(box);
  int var = 257;  // the low byte counts
  // 257 is 0x101, so its low byte is 1 and the box starts out checked. The 0 registers without
  // calling back, which is why the log holds just the two calls of the press and the double click
  // further down.
  ASSERT_EQ(box->CheckboxRegisterIntVariable(&var, 0), 1);
  EXPECT_EQ(box->CheckboxGet(), 1);
  MoveOnto(box);
  in.Press();
  EXPECT_EQ(box->CheckboxGet(), 0);
  EXPECT_EQ(var, 0);
  in.Release();  // a release does nothing
  EXPECT_EQ(box->CheckboxGet(), 0);
  // A double click counts as one more press, so the state goes 1, 0, 1 over the whole sequence and
  // the variable follows it each time.
  in.DoubleClick();
  EXPECT_EQ(box->CheckboxGet(), 1);
  EXPECT_EQ(var, 1);
  ASSERT_EQ(log.calls.size(), 2u);
  EXPECT_EQ(log.calls[0].check_state, 0);
  EXPECT_EQ(log.calls[1].check_state, 1);

  // A bad state changes nothing.
  box->CheckboxSet(2, 1);
  EXPECT_TRUE(LogHas("Invalid check parameter: 2"));
  EXPECT_EQ(box->CheckboxGet(), 1);
  EXPECT_EQ(var, 1);
  EXPECT_EQ(log.calls.size(), 2u);

  // A char variable, and only for check boxes.
  char c = 0;
  // The box is checked while c is 0. Registering makes the box take over the variable's value, so
  // it becomes unchecked, and the 1 asks for a callback, which is the third in the log.
  ASSERT_EQ(box->CheckboxRegisterCharVariable(&c, 1), 1);
  EXPECT_EQ(box->CheckboxGet(), 0);
  EXPECT_EQ(log.calls.size(), 3u);
  MWinButton* push = AddPush(window, "P", 0, 0, 20, 20);
  EXPECT_EQ(push->CheckboxRegisterCharVariable(&c, 0), 0);
}

struct BoxRow {
  const char* name;
  MWinTextAlign align;
  const char* text;
  const char* first_frame;  // the box's area in the first frame ("" none)
  const char* later;        // and once the text has been drawn
};

// The expected areas follow from the button's area. Left: 100 + 3 = 103. Right: 300 - 3 - 12 =
// 285. Centred text: its middle is at 200, so it ends at 200 + 15 = 215, and the gap of 3 gives
// 218. Without text the box itself is centred: 200 - 6 = 194. The top is 100 + (40 - 12) / 2 = 114
// in every row.
TEST_F(Kinds, CheckBoxPlacesItsBoxByTheTextAlignment) {
  // Box 12 x 12, inset 3, gap 3: the text loses 18 on the box's side. The
  // button is at (100, 100, 200, 40); "Box" is 30 wide.
  const BoxRow rows[] = {
      {"left", MWIN_TEXT_ALIGN_LEFT, "Box", "103,114,12,12", "103,114,12,12"},
      {"right", MWIN_TEXT_ALIGN_RIGHT, "Box", "285,114,12,12", "285,114,12,12"},
      {"centred text: beside its end, once drawn", MWIN_TEXT_ALIGN_CENTRE, "Box", "", "218,114,12,12"},
      {"no text: centred", MWIN_TEXT_ALIGN_CENTRE, "", "194,114,12,12", "194,114,12,12"},
  };
  for (const BoxRow& row : rows) {
    SCOPED_TRACE(row.name);
    MWinButton* box = Add("BOX", MWIN_BUTTON_CHECK_BOX, 100, 100, 200, 40, row.text);
    box->SetTextAlign(row.align);
    const char* frames[2] = {row.first_frame, row.later};
    // Two frames are drawn for each row because a box beside centred text has no place until the
    // text has been drawn once. That row expects no box in the first frame and one in the second;
    // the others must not move between the frames.
    for (const char* expected : frames) {
      Frame();
      std::vector<std::string> lines = SlotLines(MWIN_STD_TEX_UNCHECK_BUTTON);
      if (!expected[0]) {
        EXPECT_TRUE(lines.empty());
      } else {
        ASSERT_EQ(lines.size(), 1u);
        // The spaces on both sides make the whole area match. Without them "103,114,12,12" would
        // also be found inside a longer number such as "103,114,12,120".
        EXPECT_NE(lines[0].find(std::string(" ") + expected + " "), std::string::npos) << lines[0];
      }
    }
    if (row.align == MWIN_TEXT_ALIGN_LEFT) {
      // The text starts after the box.
      ASSERT_EQ(draw.Lines("text Box").size(), 1u);
      EXPECT_NE(draw.Lines("text Box")[0].find(" at 122,120 "), std::string::npos) << draw.Lines("text Box")[0];
    }
    // The two states are drawn from different texture slots, so after the change the checked slot
    // must have one line and the unchecked slot none.
    box->CheckboxSet(1, 0);
    Frame();
    EXPECT_EQ(SlotLines(MWIN_STD_TEX_CHECK_BUTTON).size(), 1u);
    EXPECT_TRUE(SlotLines(MWIN_STD_TEX_UNCHECK_BUTTON).empty());
    // The next row adds a button with the same ID and counts the boxes drawn, so this one has to
    // go first.
    window->RemoveButton(box);
  }
}

// ---- Choice --------------------------------------------------------------------------------

struct WidthRow {
  int count;
  float multiplier;  // 0: no wide selection
  int sel;
  std::vector<float> widths;
};

// The button is 300 wide. With a multiplier in effect the width is split into one share more than
// there are items, and the selected item gets two: for 3 items 300 / 4 = 75, and 150 for the
// selection. With selection -1 nobody takes the extra share, so 4 items are 300 / 5 = 60 wide each
// and the last 60 stay unused. A single item fills the button either way.
TEST_F(Kinds, ChoiceItemWidths) {
  const WidthRow rows[] = {
      {1, 0, 0, {300}},
      {1, 2, 0, {300}},
      {3, 0, 1, {100, 100, 100}},
      {3, 2, 1, {75, 150, 75}},
      {3, 2, 0, {150, 75, 75}},
      {4, 2, -1, {60, 60, 60, 60}},
      // Only a factor of 2 is known; any other multiplier above 1 works as 2.
      {2, 3, 1, {100, 200}},
      {3, 1, 1, {100, 100, 100}},
  };
  MWinButton* c = Add("CH", MWIN_BUTTON_CHOICE, 20, 50, 300, 30);
  for (const WidthRow& row : rows) {
    SCOPED_TRACE(std::to_string(row.count) + " items, multiplier " + std::to_string(row.multiplier) + ", sel " +
                 std::to_string(row.sel));
    // One button serves all the rows, so each row sets everything again. The items come first
    // because giving them puts the selection back to 0, which would undo a selection made earlier.
    ASSERT_EQ(c->ChoiceSetStrings(row.count, kItems), 1);
    c->ChoiceSetSelectionExtraWidthMultiplier(row.multiplier);
    c->ChoiceSetSel(row.sel);
    // 20 is the button's left edge, and each item must start where the one before it ends. For
    // widths 75, 150, 75 the starts are 20, 95 and 245.
    float x = 20;
    for (int i = 0; i < row.count; i++) {
      EXPECT_FLOAT_EQ(c->ChoiceGetItemWidth(i), row.widths[static_cast<size_t>(i)]) << "item " << i;
      EXPECT_FLOAT_EQ(c->ChoiceGetItemX(i), x);
      x += row.widths[static_cast<size_t>(i)];
    }
  }
  EXPECT_TRUE(LogHas("Not supported yet for other sizes (can be)."));
}

// A variable with guard bytes on both sides, so that a store of the wrong
// width shows.
template <typename T>
struct Guarded {
  // Byte arrays need no alignment, so no padding separates the guards from the value and a store
  // even one byte too wide changes a guard. An int stored through a pointer to a char variable,
  // for example, would overwrite the first three bytes of the guard behind it.
  unsigned char before[8];
  T value;
  unsigned char after[8];
  explicit Guarded(T v) : value(v) {
    // The pattern must differ from 0x00 and 0xFF. Those are the bytes that a small positive number
    // or -1 leaves in its upper part, so a guard filled with either could hide a store that is too
    // wide.
    memset(before, 0xA5, sizeof(before));
    memset(after, 0xA5, sizeof(after));
  }
  bool Intact() const {
    for (int i = 0; i < 8; i++) {
      if (before[i] != 0xA5 || after[i] != 0xA5) return false;
    }
    return true;
  }
};

// The std::function hides the variable's type, so that one array can hold rows for char, short and
// int and one loop can run them all.
struct VarRow {
  const char* name;
  // Registers a variable holding `start` (with call_callback 1) and gives
  // back a reader of its value and of its guards.
  std::function<void(MWinButton*, long long start, std::function<long long()>* value, std::function<bool()>* intact)>
      bind;
};

// The type is given explicitly in each row because it selects the form of the register method:
// ChoiceRegisterCharVariable is used with both char and signed char, and its name alone would not
// say which is meant.
template <typename T>
static VarRow Row(const char* name, char (MWinButton::*reg)(T*, char)) {
  return {name, [reg](MWinButton* b, long long start, std::function<long long()>* value,
                      std::function<bool()>* intact) {
            auto* g = new Guarded<T>(static_cast<T>(start));
            // The button and both readers keep using the variable after this call, so it must not
            // be a local. The static list, one for each T, owns the variables until the program
            // ends. When the list grows it moves the owning pointers and not the variables, so g
            // stays valid.
            static std::vector<std::unique_ptr<Guarded<T>>> keep;
            keep.emplace_back(g);
            (b->*reg)(&g->value, 1);
            *value = [g] { return static_cast<long long>(g->value); };
            *intact = [g] { return g->Intact(); };
          }};
}

TEST_F(Kinds, ChoiceWritesEveryVariableTypeAtItsOwnWidth) {
  const VarRow rows[] = {
      Row<char>("char", &MWinButton::ChoiceRegisterCharVariable),
      Row<signed char>("signed char through the char form", &MWinButton::ChoiceRegisterCharVariable),
      Row<signed char>("8-bit", &MWinButton::ChoiceRegisterInt8Variable),
      Row<short>("16-bit", &MWinButton::ChoiceRegisterInt16Variable),
      Row<int>("int", &MWinButton::ChoiceRegisterIntVariable),
      Row<int>("32-bit", &MWinButton::ChoiceRegisterLongVariable),
  };
  for (const VarRow& row : rows) {
    SCOPED_TRACE(row.name);
    MWinButton* c = Add("CH", MWIN_BUTTON_CHOICE, 20, 50, 300, 30);
    mwintest::CallbackLog log;
    log.Attach(c);
    // The items have to be there before a variable is registered, because its value is checked
    // against their number: 2 is accepted with four items, while 7 is refused further down.
    ASSERT_EQ(c->ChoiceSetStrings(4, kItems), 1);
    std::function<long long()> value;
    std::function<bool()> intact;
    // Registering selects the variable's value (and calls back).
    row.bind(c, 2, &value, &intact);
    EXPECT_EQ(c->ChoiceGetSel(), 2);
    ASSERT_EQ(log.calls.size(), 1u);
    EXPECT_EQ(log.calls[0].choice_item, 2);
    // The 0 suppresses only the callback. The variable is still written, so it cannot fall behind
    // the selection when a caller asks for silence.
    c->ChoiceSetSel(3, 0);
    EXPECT_EQ(value(), 3);
    // -1 is a selection: nothing.
    c->ChoiceSetSel(-1, 1);
    EXPECT_EQ(c->ChoiceGetSel(), -1);
    EXPECT_EQ(value(), -1);
    EXPECT_EQ(log.calls.back().choice_item, -1);
    EXPECT_TRUE(intact());
    // A value out of range is refused and reported; the variable keeps it.
    ResetLog();
    row.bind(c, 7, &value, &intact);
    EXPECT_TRUE(LogHas("invalid sel : 7 (m_id: CH, entries = 4)"));
    // The second bind registered a new variable, and both readers now look at that one. The
    // refused value leaves the selection at the -1 set before, so button and variable disagree
    // here: -1 against 7.
    EXPECT_EQ(c->ChoiceGetSel(), -1);
    EXPECT_EQ(value(), 7);
    window->RemoveButton(c);
  }
}

// The second argument of ChoiceSetSel chooses the callback: 0 never calls, 1 calls even when the
// selection stays the same, 2 calls only when it changes. Selecting item 1 in the three modes in
// turn therefore gives 0, 1 and still 1 calls, and moving to item 2 in mode 2 gives the second.
TEST_F(Kinds, ChoiceCallModes) {
  MWinButton* c = Add("CH", MWIN_BUTTON_CHOICE, 20, 50, 300, 30);
  mwintest::CallbackLog log;
  log.Attach(c);
  ASSERT_EQ(c->ChoiceSetStrings(3, kItems), 1);
  c->ChoiceSetSel(1, 0);
  EXPECT_EQ(log.calls.size(), 0u);
  c->ChoiceSetSel(1, 1);
  EXPECT_EQ(log.calls.size(), 1u);
  c->ChoiceSetSel(1, 2);
  EXPECT_EQ(log.calls.size(), 1u);
  c->ChoiceSetSel(2, 2);
  ASSERT_EQ(log.calls.size(), 2u);
  EXPECT_EQ(log.calls[1].choice_item, 2);
  EXPECT_EQ(log.calls[1].choice_highlight, 0);
  // With three items the valid selections run from -1 to 2. A refused one makes no callback, even
  // in mode 1, and keeps the old selection.
  c->ChoiceSetSel(3, 1);
  EXPECT_EQ(c->ChoiceGetSel(), 2);
  EXPECT_EQ(log.calls.size(), 2u);
  // Items can only be given with a count and a source.
  EXPECT_EQ(c->ChoiceSetStrings(0, kItems), 0);
  EXPECT_EQ(c->ChoiceSetStrings(2, nullptr), 0);
  EXPECT_EQ(c->ChoiceSetStringsCallback(2, nullptr, nullptr), 0);
  EXPECT_EQ(c->ChoiceSetStringsLanguageToken(2, ""), 0);
  EXPECT_TRUE(LogHas("invalid num 0 (ID: CH)"));
  EXPECT_TRUE(LogHas("Null strings (ID: CH)"));
  EXPECT_TRUE(LogHas("Null callback entry (ID: CH)"));
  EXPECT_TRUE(LogHas("Null token (ID: CH)"));
  // Each refused call returns 0 before it touches anything, so the three items given at the start
  // are still in place.
  EXPECT_EQ(c->ChoiceGetNumItems(), 3);
}

struct KeyRow {
  int sel;
  int key;
  int after;
  char consumed;
  size_t callbacks;
};

// Left and Up step back and stop at item 0; Right and Down step on and stop at item 2. Return also
// steps on, but wraps from 2 to 0. A key that is stopped at an end is still consumed, without a
// callback, while a key the choice does not know is left for others.
TEST_F(Kinds, ChoiceKeys) {
  const KeyRow rows[] = {
      {0, ENG_KEY_LEFT, 0, 1, 0},  {1, ENG_KEY_LEFT, 0, 1, 1},  {1, ENG_KEY_UP, 0, 1, 1},
      {2, ENG_KEY_RIGHT, 2, 1, 0}, {1, ENG_KEY_DOWN, 2, 1, 1},  {2, ENG_KEY_RETURN, 0, 1, 1},
      {0, ENG_KEY_RETURN, 1, 1, 1}, {1, 'A', 1, 0, 0},
  };
  MWinButton* c = Add("CH", MWIN_BUTTON_CHOICE, 20, 50, 300, 30);
  ASSERT_EQ(c->ChoiceSetStrings(3, kItems), 1);
  // The pointer makes the button the active one; without that the keys would not reach it.
  MoveOnto(c);
  ASSERT_TRUE(c->IsActive());
  for (const KeyRow& row : rows) {
    SCOPED_TRACE("sel " + std::to_string(row.sel) + " key " + std::to_string(row.key));
    mwintest::CallbackLog log;
    log.Attach(c);
    // Mode 0 keeps this preparation out of the new log, so that the count is that of the key
    // alone.
    c->ChoiceSetSel(row.sel, 0);
    EXPECT_EQ(in.Key(row.key), row.consumed);
    EXPECT_EQ(c->ChoiceGetSel(), row.after);
    EXPECT_EQ(log.calls.size(), row.callbacks);
  }
}

// Three items share the width of 300, so item 0 covers x 20 to 120, item 1 up to 220 and item 2 up
// to 320. The clicks at 70 and 270 therefore hit items 0 and 2.
TEST_F(Kinds, ChoiceBoxClicksCallBackAndSoundOnlyOnAChange) {
  MWinButton* c = Add("CH", MWIN_BUTTON_CHOICE, 20, 50, 300, 30);
  mwintest::CallbackLog log;
  log.Attach(c);
  ASSERT_EQ(c->ChoiceSetStrings(3, kItems), 1);
  in.Click(70, 65);  // item 0, already selected
  EXPECT_EQ(log.calls.size(), 0u);
  EXPECT_EQ(sounds.Count(MWIN_SOUND_SELECTION), 0);
  in.Click(270, 65);  // item 2
  ASSERT_EQ(log.calls.size(), 1u);
  EXPECT_EQ(log.calls[0].choice_item, 2);
  EXPECT_EQ(sounds.Count(MWIN_SOUND_SELECTION), 1);
  in.DoubleClick();  // acts as a press on item 2: no change
  EXPECT_EQ(log.calls.size(), 1u);

  // The selected box is pressed, the others normal (box style 0).
  Frame();
  std::vector<std::string> boxes = SlotLines(MWIN_STD_TEX_CHOICE);
  ASSERT_EQ(boxes.size(), 3u);
  // A result of 0 from rfind with start 0 means that the line begins with this text. The number
  // before the area is the look of the box: 0 normal, 2 pressed, and 3 for the disabled boxes
  // below.
  EXPECT_EQ(boxes[0].rfind("texbut 29 0 20,50,100,30", 0), 0u) << boxes[0];
  EXPECT_EQ(boxes[2].rfind("texbut 29 2 220,50,100,30", 0), 0u) << boxes[2];
  ASSERT_EQ(draw.Lines("text Alpha").size(), 1u);
  EXPECT_NE(draw.Lines("text Alpha")[0].find(" at 70,65 align 1"), std::string::npos);
  // Disabled: every box in the disabled look, the other items' texts at
  // half their alpha.
  c->Disable();
  Frame();
  for (const std::string& line : SlotLines(MWIN_STD_TEX_CHOICE)) EXPECT_EQ(line.rfind("texbut 29 3 ", 0), 0u);
  EXPECT_NE(draw.Lines("text Alpha")[0].find("colour 0,0,0,0.5"), std::string::npos) << draw.Lines("text Alpha")[0];
  EXPECT_NE(draw.Lines("text Gamma")[0].find("colour 0,0,0,1"), std::string::npos) << draw.Lines("text Gamma")[0];
}

// With arrows the button shows only the selected item's text, and an arrow appears only while
// there is an item in its direction: at item 0 just the right one, at item 1 both, at item 2 just
// the left one.
TEST_F(Kinds, ChoiceArrowsFollowTheSelection) {
  MWinButton* c = Add("CH", MWIN_BUTTON_CHOICE, 100, 50, 200, 30);
  ASSERT_EQ(c->ChoiceSetStrings(3, kItems), 1);
  c->ChoiceUseArrows(1);
  EXPECT_EQ(c->ChoiceIsUsingArrows(), 1);
  c->ChoiceSetSel(0);
  EXPECT_STREQ(c->GetTextP(), "Alpha");
  EXPECT_EQ(c->IsLeftArrowShown(), 0);
  EXPECT_EQ(c->IsRightArrowShown(), 1);
  Frame();
  EXPECT_TRUE(SlotLines(MWIN_STD_TEX_LEFT_ARROW).empty());
  ASSERT_EQ(SlotLines(MWIN_STD_TEX_RIGHT_ARROW).size(), 1u);
  // The arrows are 12 x 12, 3 from the edges; the text between them.
  EXPECT_NE(SlotLines(MWIN_STD_TEX_RIGHT_ARROW)[0].find(" 285,59,12,12 "), std::string::npos);
  EXPECT_NE(draw.Lines("text Alpha")[0].find(" at 200,65 "), std::string::npos) << draw.Lines("text Alpha")[0];

  // The left arrow at item 0 is not clickable; the right one moves on.
  in.Click(105, 65);
  EXPECT_EQ(c->ChoiceGetSel(), 0);
  EXPECT_EQ(sounds.Count(MWIN_SOUND_SELECTION), 0);
  // 295 lies in the right arrow, which covers 285 to 297. The 105 used before lies where the left
  // arrow would be, 103 to 115.
  in.Click(295, 65);
  EXPECT_EQ(c->ChoiceGetSel(), 1);
  EXPECT_STREQ(c->GetTextP(), "Beta");
  EXPECT_EQ(sounds.Count(MWIN_SOUND_SELECTION), 1);
  EXPECT_EQ(c->IsLeftArrowShown(), 1);
  in.Click(295, 65);
  EXPECT_EQ(c->ChoiceGetSel(), 2);
  EXPECT_EQ(c->IsRightArrowShown(), 0);
  in.Click(295, 65);  // no wrap-around
  EXPECT_EQ(c->ChoiceGetSel(), 2);
  in.Click(200, 65);  // between the arrows: nothing
  EXPECT_EQ(c->ChoiceGetSel(), 2);
  // Giving the items again leaves the shown text to the next selection.
  ASSERT_EQ(c->ChoiceSetStrings(4, kItems), 1);
  EXPECT_EQ(c->ChoiceGetSel(), 0);
  EXPECT_STREQ(c->GetTextP(), "Gamma");
  // Only the two steps from 0 to 1 and from 1 to 2 made a sound. The clicks at either end, the one
  // between the arrows and the new items were silent.
  EXPECT_EQ(sounds.Count(MWIN_SOUND_SELECTION), 2);
}

// 150 and 160 both lie in item 1 (120 to 220) and 250 lies in item 2, so three moves give two
// calls. A call comes when the highlighted item changes, and choice_highlight tells it apart from
// a selection, which stays at 0 here.
TEST_F(Kinds, ChoiceHighlightCallbacks) {
  MWinButton* c = Add("CH", MWIN_BUTTON_CHOICE, 20, 50, 300, 30);
  mwintest::CallbackLog log;
  log.Attach(c);
  ASSERT_EQ(c->ChoiceSetStrings(3, kItems), 1);
  c->ChoiceWantHighlightCallbacks(1);
  in.Move(150, 60);
  in.Move(160, 60);
  in.Move(250, 60);
  ASSERT_EQ(log.calls.size(), 2u);
  EXPECT_EQ(log.calls[0].choice_item, 1);
  EXPECT_EQ(log.calls[0].choice_highlight, 1);
  EXPECT_EQ(log.calls[1].choice_item, 2);
  EXPECT_EQ(c->ChoiceGetSel(), 0);
}

// ---- A screen change inside the callback that ends a kind's action ---------------------------------

struct EndRow {
  const char* name;
  std::function<MWinButton*(Kinds*)> make;
  // The input that ends the action. It must lead to exactly one callback, and it runs after the
  // log is attached, while make runs before.
  std::function<void(Kinds*, MWinButton*)> act;
};

// The number of sounds recorded when the callback began. -1 means that no callback ran, and no
// real count can equal it.
static int sounds_at_callback = -1;
static mwintest::SoundRecorder* sound_log = nullptr;

// The count is taken before the screen is removed, so whatever the toolkit plays once the callback
// has returned shows as a difference. sound_log must be set before any row runs.
static void ChangeScreen(MWin* mw) {
  sounds_at_callback = static_cast<int>(sound_log->events.size());
  mw->GetDesktop()->RemoveAllCollections();
  mw->GetDesktop()->AddCollection("NEXT");
}

TEST_F(Kinds, ScreenChangeInsideTheEndingCallbackPlaysNothingMore) {
  const EndRow rows[] = {
      {"a choice box clicked",
       [](Kinds* t) {
         MWinButton* b = t->Add("X", MWIN_BUTTON_CHOICE, 20, 50, 300, 30);
         b->ChoiceSetStrings(3, kItems);
         return b;
       },
       [](Kinds* t, MWinButton*) { t->in.Click(270, 65); }},
      {"a choice arrow clicked",
       [](Kinds* t) {
         MWinButton* b = t->Add("X", MWIN_BUTTON_CHOICE, 20, 50, 300, 30);
         b->ChoiceSetStrings(3, kItems);
         b->ChoiceUseArrows(1);
         return b;
       },
       [](Kinds* t, MWinButton*) { t->in.Click(315, 65); }},
      {"a panel row released",
       [](Kinds* t) {
         MWinButton* b = t->Add("X", MWIN_BUTTON_PANEL, 20, 50, 300, 100);
         b->PanelSetStrings(4, 4, kItems);
         return b;
       },
       [](Kinds* t, MWinButton*) { t->in.Click(100, 110); }},
      {"a panel activated by a double click",
       [](Kinds* t) {
         MWinButton* b = t->Add("X", MWIN_BUTTON_PANEL, 20, 50, 300, 100);
         b->PanelSetStrings(4, 4, kItems);
         return b;
       },
       [](Kinds* t, MWinButton*) {
         t->in.Move(100, 60);
         t->in.DoubleClick();
       }},
      {"a panel page key",
       [](Kinds* t) {
         MWinButton* b = t->Add("X", MWIN_BUTTON_PANEL, 20, 50, 300, 100);
         b->PanelSetStrings(4, 2, kItems);
         return b;
       },
       [](Kinds* t, MWinButton*) {
         t->in.Move(100, 60);
         t->in.Key(ENG_KEY_PAGE_DOWN);
       }},
      {"a check box pressed",
       [](Kinds* t) { return t->Add("X", MWIN_BUTTON_CHECK_BOX, 20, 50, 300, 30, "Box"); },
       [](Kinds* t, MWinButton* b) { t->ClickOn(b); }},
      {"a text edit ended with Return",
       [](Kinds* t) {
         MWinButton* b = t->Add("X", MWIN_BUTTON_TEXT_EDIT, 20, 50, 300, 30);
         b->TextEditSetLength(20);
         return b;
       },
       [](Kinds* t, MWinButton* b) {
         // One call is expected for the whole step, so neither the click that starts the editing
         // nor the typed letter may call back.
         t->ClickOn(b);
         t->in.Char('a');
         t->in.Key(ENG_KEY_RETURN);
       }},
      {"a text edit ended by a click elsewhere",
       [](Kinds* t) {
         MWinButton* b = t->Add("X", MWIN_BUTTON_TEXT_EDIT, 20, 50, 300, 30);
         b->TextEditSetLength(20);
         return b;
       },
       [](Kinds* t, MWinButton* b) {
         t->ClickOn(b);
         t->in.Click(500, 400);
       }},
  };
  sound_log = &sounds;
  for (const EndRow& row : rows) {
    SCOPED_TRACE(row.name);
    // The callback of the row before removed the whole screen, and collection and window still
    // point at what is gone. They must be set again before make adds a button.
    if (!mw->GetCollectionFromID("C", 0)) {
      collection = AddCollection("C");
      window = AddWindow(collection, "W", 0, 0, 640, 480);
    }
    // The screen left by the last row must not remain beside the new one. On the first row there
    // is none, and the call merely returns 0.
    mw->GetDesktop()->RemoveCollection("NEXT");
    MWinButton* b = row.make(this);
    mwintest::CallbackLog log;
    log.during = ChangeScreen;
    log.Attach(b);
    sounds.events.clear();
    sounds_at_callback = -1;
    row.act(this, b);
    // The button was removed inside the callback, so b must not be used from here on.
    ASSERT_EQ(log.calls.size(), 1u);
    EXPECT_EQ(mw->GetCollectionFromID("C", 0), nullptr);
    // A sound played after the callback would make the recorded total larger than the count taken
    // inside it.
    EXPECT_EQ(static_cast<int>(sounds.events.size()), sounds_at_callback);
    in.Tick();
  }
  // The recorder belongs to this test's fixture, so the static pointer must not outlive it.
  sound_log = nullptr;
}

}  // namespace
