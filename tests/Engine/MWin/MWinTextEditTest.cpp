// Text edits: the filter of every edit type, the length cap, movement and
// delete keys, pasting through the filters within the room, copying (never
// while letters are hidden), the end of editing with the variable written,
// a full-length text kept, the cursor after a shorter replacement, the
// blink, the drawn cursor and stars, and Return and Escape staying with the
// field while it is edited.
#include <string>
#include <vector>

#include "EngMain.h"
#include "MWinTestSupport.h"

using testsupport::LogHas;

namespace {

class TextEdit : public mwintest::MWinKindTest {
 protected:
  // A field at (100, 100, 200, 30) of `max` characters, of a type.
  MWinButton* Field(int max, MWinButtonTextEditType type = MWIN_TEXT_EDIT_FREE_TEXT, const char* text = "") {
    MWinButton* f = Add("F", MWIN_BUTTON_TEXT_EDIT, 100, 100, 200, 30);
    f->TextEditSetLength(max);
    f->TextEditSetType(type);
    f->TextEditSetText(text);
    return f;
  }
  // Editing with the text, the cursor at its end.
  void Edit(MWinButton* f, const char* text) {
    if (!f->TextEditIsTextBeingEdited()) ClickOn(f);
    ASSERT_EQ(f->TextEditIsTextBeingEdited(), 1);
    f->TextEditSetCurrentlyBeingEditedText(text);
    in.Key(ENG_KEY_END);
  }
  void Type(const std::string& s) {
    for (unsigned char c : s) in.Char(c);
  }
  mwintest::FakeClipboard clipboard;
};

struct FilterRow {
  MWinButtonTextEditType type;
  const char* text;
  int c;
  char accepted;
  char clicks;  // a key click was asked for
};

TEST_F(TextEdit, FiltersByEditType) {
  const FilterRow rows[] = {
      // Numbers: digits, one "." and a leading "-".
      {MWIN_TEXT_EDIT_NUMBER, "", '-', 1, 1},
      {MWIN_TEXT_EDIT_NUMBER, "-", '1', 1, 1},
      {MWIN_TEXT_EDIT_NUMBER, "-1", '.', 1, 1},
      {MWIN_TEXT_EDIT_NUMBER, "-1.", '5', 1, 1},
      {MWIN_TEXT_EDIT_NUMBER, "-1.5", '.', 0, 1},
      {MWIN_TEXT_EDIT_NUMBER, "-1.5", '-', 0, 1},
      {MWIN_TEXT_EDIT_NUMBER, "1", '-', 0, 1},
      {MWIN_TEXT_EDIT_NUMBER, "", '.', 1, 1},
      {MWIN_TEXT_EDIT_NUMBER, "", 'a', 0, 1},
      // IP addresses: digits and dots, at most three digits in a row.
      {MWIN_TEXT_EDIT_IP_ADDRESS, "", '.', 0, 1},
      {MWIN_TEXT_EDIT_IP_ADDRESS, "192", '.', 1, 1},
      {MWIN_TEXT_EDIT_IP_ADDRESS, "192.", '.', 0, 1},
      {MWIN_TEXT_EDIT_IP_ADDRESS, "192", '1', 0, 1},
      {MWIN_TEXT_EDIT_IP_ADDRESS, "192.16", '8', 1, 1},
      {MWIN_TEXT_EDIT_IP_ADDRESS, "192.168", '1', 0, 1},
      {MWIN_TEXT_EDIT_IP_ADDRESS, "1.1", 'x', 0, 1},
      // E-mail: no blanks.
      {MWIN_TEXT_EDIT_EMAIL, "a", ' ', 0, 1},
      {MWIN_TEXT_EDIT_EMAIL, "a", '@', 1, 1},
      {MWIN_TEXT_EDIT_EMAIL, "a", '~', 1, 1},
      {MWIN_TEXT_EDIT_EMAIL, "a", 0xF6, 1, 1},
      // Free text: every character, the Latin-1 letters included.
      {MWIN_TEXT_EDIT_FREE_TEXT, "", ' ', 1, 1},
      {MWIN_TEXT_EDIT_FREE_TEXT, "", 0xE9, 1, 1},
      {MWIN_TEXT_EDIT_FREE_TEXT, "", 0xF6, 1, 1},
      {MWIN_TEXT_EDIT_FREE_TEXT, "", 0xFA, 1, 1},
      {MWIN_TEXT_EDIT_FREE_TEXT, "", 0xFB, 1, 1},
      // Control characters are never text, in any type.
      {MWIN_TEXT_EDIT_FREE_TEXT, "", '\n', 0, 0},
      {MWIN_TEXT_EDIT_FREE_TEXT, "", '\t', 0, 0},
      {MWIN_TEXT_EDIT_FREE_TEXT, "", 27, 0, 0},
      {MWIN_TEXT_EDIT_FREE_TEXT, "", 1, 0, 0},
      {MWIN_TEXT_EDIT_FREE_TEXT, "", 127, 0, 0},
      {MWIN_TEXT_EDIT_EMAIL, "a", '\t', 0, 0},
      {MWIN_TEXT_EDIT_NUMBER, "1", '\r', 0, 0},
  };
  for (const FilterRow& row : rows) {
    SCOPED_TRACE(std::string("type ") + std::to_string(row.type) + " \"" + row.text + "\" + " + std::to_string(row.c));
    MWinButton* f = Field(40, row.type);
    Edit(f, row.text);
    sounds.events.clear();
    EXPECT_EQ(in.Char(row.c), row.accepted);
    std::string expected = row.text;
    if (row.accepted) expected += static_cast<char>(row.c);
    EXPECT_EQ(std::string(f->TextEditGetText()), expected);
    EXPECT_EQ(sounds.Count(MWIN_SOUND_KEY), row.clicks);
    window->RemoveButton(f);
  }
}

TEST_F(TextEdit, TypedSequencesAndTheLengthCap) {
  MWinButton* n = Field(40, MWIN_TEXT_EDIT_NUMBER);
  Edit(n, "");
  Type("-1.5.-");
  EXPECT_STREQ(n->TextEditGetText(), "-1.5");
  window->RemoveButton(n);
  MWinButton* ip = Field(40, MWIN_TEXT_EDIT_IP_ADDRESS);
  Edit(ip, "");
  Type("192.168.1.1");
  EXPECT_STREQ(ip->TextEditGetText(), "192.168.1.1");
  window->RemoveButton(ip);

  MWinButton* f = Field(10);
  Edit(f, "");
  Type("0123456789");
  sounds.events.clear();
  EXPECT_EQ(in.Char('x'), 1);  // taken, clicks, inserts nothing
  EXPECT_STREQ(f->TextEditGetText(), "0123456789");
  EXPECT_EQ(sounds.Count(MWIN_SOUND_KEY), 1);
  f->TextEditSetLength(600);
  EXPECT_TRUE(LogHas("Length too long: 600"));
  EXPECT_EQ(f->TextEditGetLength(), 511);
  char small[511];
  EXPECT_EQ(f->TextEditGetText2(small, 511), 0);
  EXPECT_STREQ(small, "");
  char room[512];
  EXPECT_EQ(f->TextEditGetText2(room, 512), 1);
  EXPECT_STREQ(room, "0123456789");
}

struct KeyRow {
  int cursor;
  int key;
  const char* text;
  int after;
  char clicks;
};

TEST_F(TextEdit, MovementAndDeleteKeys) {
  const KeyRow rows[] = {
      {6, ENG_KEY_BACKSPACE, "abcde", 5, 1},     {0, ENG_KEY_BACKSPACE, "abcdef", 0, 0},
      {2, ENG_KEY_FORWARD_DELETE, "abdef", 2, 1}, {6, ENG_KEY_FORWARD_DELETE, "abcdef", 6, 0},
      {3, ENG_KEY_LEFT, "abcdef", 2, 1},         {0, ENG_KEY_LEFT, "abcdef", 0, 1},
      {6, ENG_KEY_RIGHT, "abcdef", 6, 1},        {3, ENG_KEY_HOME, "abcdef", 0, 1},
      {3, ENG_KEY_END, "abcdef", 6, 1},          {3, ENG_KEY_UP, "abcdef", 3, 0},
      {3, ENG_KEY_DOWN, "abcdef", 3, 0},
  };
  MWinButton* f = Field(20);
  for (const KeyRow& row : rows) {
    SCOPED_TRACE("cursor " + std::to_string(row.cursor) + " key " + std::to_string(row.key));
    Edit(f, "abcdef");
    in.Key(ENG_KEY_HOME);
    for (int i = 0; i < row.cursor; i++) in.Key(ENG_KEY_RIGHT);
    ASSERT_EQ(f->TextEditGetCursor(), row.cursor);
    sounds.events.clear();
    EXPECT_EQ(in.Key(row.key), 1);
    EXPECT_STREQ(f->TextEditGetText(), row.text);
    EXPECT_EQ(f->TextEditGetCursor(), row.after);
    EXPECT_EQ(sounds.Count(MWIN_SOUND_KEY), row.clicks);
  }
  // Typing goes in at the cursor.
  Edit(f, "ad");
  in.Key(ENG_KEY_LEFT);
  Type("bc");
  EXPECT_STREQ(f->TextEditGetText(), "abcd");
  EXPECT_EQ(f->TextEditGetCursor(), 3);
  // Keys other than these are not the field's.
  EXPECT_EQ(in.Key('A'), 0);
}

TEST_F(TextEdit, PasteTakesWhatFitsThroughTheFilter) {
  MWinButton* n = Field(5, MWIN_TEXT_EDIT_NUMBER);
  mwintest::CallbackLog log;
  log.Attach(n);
  n->TextEditCallCallbackForEachKeyPress();
  Edit(n, "1");
  clipboard.text = "2.3x4-5";
  eng_key_down[ENG_KEY_COMMAND] = 2;
  EXPECT_EQ(in.Char('v'), 1);
  // Room for 4: "2.3x", of which the filter takes "2.3".
  EXPECT_STREQ(n->TextEditGetText(), "12.3");
  EXPECT_EQ(eng_key_down[ENG_KEY_COMMAND], 0);
  EXPECT_EQ(clipboard.pastes, 1);
  ASSERT_EQ(log.calls.size(), 4u);  // three characters and the paste
  for (const MWinButtonCallbackInfo& info : log.calls) EXPECT_EQ(info.text_edit_end, -1);
  window->RemoveButton(n);

  // Line breaks and tabs of the clipboard are dropped.
  MWinButton* f = Field(40);
  Edit(f, "");
  clipboard.text = "a\nb\tc\rd";
  eng_key_down[ENG_KEY_COMMAND] = 2;
  in.Char('v');
  EXPECT_STREQ(f->TextEditGetText(), "abcd");
  // Without Command "v" is a letter; with Shift too it is no paste.
  Type("v");
  eng_key_down[ENG_KEY_COMMAND] = 2;
  eng_key_down[ENG_KEY_SHIFT] = 2;
  in.Char('v');
  eng_key_down[ENG_KEY_COMMAND] = eng_key_down[ENG_KEY_SHIFT] = 0;
  EXPECT_STREQ(f->TextEditGetText(), "abcdvv");
  EXPECT_EQ(clipboard.pastes, 2);
  // Another letter with Command alone is a shortcut of the program (Ctrl+Q
  // quits): not typed, and not taken, so it goes on to the system.
  eng_key_down[ENG_KEY_COMMAND] = 2;
  EXPECT_EQ(in.Char('q'), 0);
  EXPECT_EQ(in.Char('Q'), 0);
  eng_key_down[ENG_KEY_COMMAND] = 0;
  EXPECT_STREQ(f->TextEditGetText(), "abcdvv");
}

TEST_F(TextEdit, CopyGivesTheWholeTextUnlessLettersAreHidden) {
  MWinButton* f = Field(40);
  Edit(f, "secret");
  in.Key(ENG_KEY_HOME);
  eng_key_down[ENG_KEY_COMMAND] = 2;
  EXPECT_EQ(in.Char('c'), 1);
  EXPECT_EQ(clipboard.text, "secret");
  EXPECT_EQ(clipboard.copies, 1);
  EXPECT_STREQ(f->TextEditGetText(), "secret");
  eng_key_down[ENG_KEY_COMMAND] = 0;
  window->RemoveButton(f);

  MWinButton* h = Field(40);
  h->TextEditHideLetters();
  Edit(h, "hidden");
  clipboard.text = "before";
  eng_key_down[ENG_KEY_COMMAND] = 2;
  EXPECT_EQ(in.Char('c'), 1);
  eng_key_down[ENG_KEY_COMMAND] = 0;
  EXPECT_EQ(clipboard.text, "before");
  EXPECT_EQ(clipboard.copies, 1);
  EXPECT_STREQ(h->TextEditGetText(), "hidden");
}

TEST_F(TextEdit, EditingEndsWithTheVariableWrittenEitherWay) {
  char buffer[16] = "old";
  MWinButton* f = Add("F", MWIN_BUTTON_TEXT_EDIT, 100, 100, 200, 30);
  f->TextEditRegisterStringVariable(buffer, sizeof(buffer));
  EXPECT_EQ(f->TextEditGetLength(), 15);
  mwintest::CallbackLog log;
  log.Attach(f);
  ClickOn(f);
  EXPECT_EQ(f->TextEditIsTextBeingEdited(), 1);
  EXPECT_EQ(sounds.Count(MWIN_SOUND_SELECTION), 1);
  Type("x");
  EXPECT_STREQ(buffer, "old");  // written when editing ends
  in.Key(ENG_KEY_ESCAPE);
  EXPECT_EQ(f->TextEditIsTextBeingEdited(), 0);
  EXPECT_STREQ(buffer, "oldx");
  EXPECT_STREQ(f->GetTextP(), "oldx");
  ASSERT_EQ(log.calls.size(), 1u);
  EXPECT_EQ(log.calls[0].text_edit_end, 0);
  EXPECT_EQ(sounds.Count(MWIN_SOUND_SELECTION), 1);
  // Return starts editing again and ends it accepted.
  in.Key(ENG_KEY_RETURN);
  EXPECT_EQ(f->TextEditIsTextBeingEdited(), 1);
  in.Key(ENG_KEY_BACKSPACE);
  in.Key(ENG_KEY_RETURN);
  EXPECT_STREQ(buffer, "old");
  ASSERT_EQ(log.calls.size(), 2u);
  EXPECT_EQ(log.calls[1].text_edit_end, 1);
  EXPECT_EQ(sounds.Count(MWIN_SOUND_SELECTION), 3);
  // A click elsewhere ends it, not accepted.
  ClickOn(f);
  Type("y");
  in.Click(500, 400);
  EXPECT_EQ(f->TextEditIsTextBeingEdited(), 0);
  EXPECT_STREQ(buffer, "oldy");
  EXPECT_EQ(log.calls.back().text_edit_end, 0);

  // A number variable takes the text's value.
  int number = 42;
  MWinButton* n = Add("N", MWIN_BUTTON_TEXT_EDIT, 100, 200, 200, 30);
  n->TextEditRegisterIntVariable(&number, 6);
  EXPECT_STREQ(n->GetTextP(), "42");
  EXPECT_EQ(n->TextEditGetType(), MWIN_TEXT_EDIT_NUMBER);
  ClickOn(n);
  Type("7");
  in.Key(ENG_KEY_RETURN);
  EXPECT_EQ(number, 427);
  EXPECT_EQ(n->TextEditGetNumber(), 427);
}

TEST_F(TextEdit, AFullLengthTextIsKeptWhenEditingStarts) {
  char buffer[6] = "hello";
  MWinButton* f = Add("F", MWIN_BUTTON_TEXT_EDIT, 100, 100, 200, 30);
  f->TextEditRegisterStringVariable(buffer, sizeof(buffer));
  ClickOn(f);
  EXPECT_STREQ(f->TextEditGetText(), "hello");
  EXPECT_EQ(f->TextEditGetCursor(), 5);
  in.Key(ENG_KEY_ESCAPE);
  EXPECT_STREQ(buffer, "hello");
  EXPECT_STREQ(f->GetTextP(), "hello");
  // A clear-on-start field starts empty.
  f->TextEditClearTextWhatEditingStarts();
  ClickOn(f);
  EXPECT_STREQ(f->TextEditGetText(), "");
}

TEST_F(TextEdit, AShorterReplacementKeepsTheCursorInside) {
  MWinButton* f = Field(20);
  Edit(f, "abcdefgh");
  EXPECT_EQ(f->TextEditGetCursor(), 8);
  f->TextEditSetCurrentlyBeingEditedText("ab");
  EXPECT_EQ(f->TextEditGetCursor(), 2);
  Type("z");
  EXPECT_STREQ(f->TextEditGetText(), "abz");
  in.Key(ENG_KEY_FORWARD_DELETE);
  in.Key(ENG_KEY_BACKSPACE);
  EXPECT_STREQ(f->TextEditGetText(), "ab");
  // At most the length less one is kept.
  f->TextEditSetCurrentlyBeingEditedText(std::string(30, 'q').c_str());
  EXPECT_EQ(std::string(f->TextEditGetText()), std::string(19, 'q'));
  EXPECT_EQ(f->TextEditGetCursor(), 2);
}

TEST_F(TextEdit, CursorBlinksEveryThirdOfASecondAndIsDrawnAtItsCharacter) {
  MWinButton* f = Field(20, MWIN_TEXT_EDIT_FREE_TEXT, "abc");
  ClickOn(f);
  eng_main_current_time = 1000.0;
  in.Tick();
  char shown = f->TextEditIsCursorShown();
  const double steps[] = {1000.1, 1000.29, 1000.3, 1000.45, 1000.6, 1000.91};
  const char toggled[] = {0, 0, 1, 0, 1, 1};
  for (int i = 0; i < 6; i++) {
    SCOPED_TRACE(steps[i]);
    eng_main_current_time = steps[i];
    in.Tick();
    if (toggled[i]) shown = shown ? 0 : 1;
    EXPECT_EQ(f->TextEditIsCursorShown(), shown);
  }
  if (!f->TextEditIsCursorShown()) {
    eng_main_current_time = 1001.3;
    in.Tick();
  }
  ASSERT_EQ(f->TextEditIsCursorShown(), 1);
  // "abc" is centred at 200: its characters start at 185, 195, 205.
  in.Key(ENG_KEY_LEFT);
  in.Key(ENG_KEY_LEFT);
  Frame();
  ASSERT_EQ(draw.Lines("text I ").size(), 1u);
  EXPECT_NE(draw.Lines("text I ")[0].find(" at 195,115 align 1"), std::string::npos) << draw.Lines("text I ")[0];
  EXPECT_NE(draw.Lines("text I ")[0].find("colour 0,0,0,0.6"), std::string::npos) << draw.Lines("text I ")[0];
  // The field is drawn pressed while it is edited.
  EXPECT_EQ(SlotLines(MWIN_STD_TEX_TEXT_EDIT)[0].rfind("texbut 28 2 ", 0), 0u);
  in.Key(ENG_KEY_ESCAPE);
  in.Tick();
  EXPECT_EQ(f->TextEditIsCursorShown(), 0);
  Frame();
  EXPECT_TRUE(draw.Lines("text I ").empty());
}

TEST_F(TextEdit, HiddenLettersAreStars) {
  MWinButton* f = Field(20, MWIN_TEXT_EDIT_FREE_TEXT, "pin");
  f->TextEditHideLetters();
  Frame();
  EXPECT_TRUE(draw.Lines("text pin").empty());
  ASSERT_EQ(draw.Lines("text *** ").size(), 1u);
  EXPECT_NE(draw.Lines("text *** ")[0].find(" at 104,115 align 0"), std::string::npos) << draw.Lines("text ***")[0];
  ClickOn(f);
  eng_main_current_time = eng_main_current_time + 5;
  in.Tick();
  if (!f->TextEditIsCursorShown()) {
    eng_main_current_time = eng_main_current_time + 5;
    in.Tick();
  }
  Frame();
  // After the last star, half a star on.
  ASSERT_EQ(draw.Lines("text I ").size(), 1u);
  EXPECT_NE(draw.Lines("text I ")[0].find(" at 139,115 "), std::string::npos) << draw.Lines("text I ")[0];
}

TEST_F(TextEdit, ClicksPlaceTheCursor) {
  MWinButton* f = Field(20, MWIN_TEXT_EDIT_FREE_TEXT, "abcdef");
  f->SetTextAlign(MWIN_TEXT_ALIGN_LEFT);
  ClickOn(f);  // starts editing, the cursor at the end
  EXPECT_EQ(f->TextEditGetCursor(), 6);
  in.Click(125, 115);  // characters start at 104 + 10 i
  EXPECT_EQ(f->TextEditGetCursor(), 3);
  in.Click(280, 115);
  EXPECT_EQ(f->TextEditGetCursor(), 6);
  EXPECT_EQ(f->TextEditIsTextBeingEdited(), 1);
}

static int default_presses = 0;
static void PressDefault() { default_presses++; }

TEST_F(TextEdit, ReturnAndEscapeStayWithTheFieldWhileItIsEdited) {
  MWinButton* ok = AddPush(window, "OK", 400, 400, 60, 30, PressDefault);
  ok->SetDefaultButtonForParentWindow();
  ok->SetEscapeButtonForParentWindow();
  MWinButton* f = Field(20);
  mwintest::CallbackLog log;
  log.Attach(f);
  ClickOn(f);
  Type("ab");
  EXPECT_EQ(in.Key(ENG_KEY_RETURN), 1);
  in.Tick();
  EXPECT_EQ(default_presses, 0);
  ASSERT_EQ(log.calls.size(), 1u);
  EXPECT_EQ(log.calls[0].text_edit_end, 1);
  ClickOn(f);
  EXPECT_EQ(in.Key(ENG_KEY_ESCAPE), 1);
  in.Tick();
  EXPECT_EQ(default_presses, 0);
  EXPECT_EQ(log.calls.back().text_edit_end, 0);
  // Not editing, Return presses the default button.
  in.Key(ENG_KEY_RETURN);
  in.Tick();
  EXPECT_EQ(default_presses, 1);
  default_presses = 0;
}

TEST_F(TextEdit, TabIntoAFieldStartsEditing) {
  AddPush(window, "A", 10, 10, 60, 30, PressDefault);
  MWinButton* f = Field(20, MWIN_TEXT_EDIT_FREE_TEXT, "abc");
  MoveOnto(window->GetButtonFromID("A"));
  EXPECT_EQ(in.Key(ENG_KEY_TAB), 1);
  EXPECT_EQ(f->TextEditIsTextBeingEdited(), 1);
  EXPECT_TRUE(f->IsActive());
  Type("d");
  EXPECT_STREQ(f->TextEditGetText(), "abcd");
  // Tab on: the field stops editing (not accepted) and keeps the text.
  in.Key(ENG_KEY_TAB);
  EXPECT_EQ(f->TextEditIsTextBeingEdited(), 0);
  EXPECT_STREQ(f->GetTextP(), "abcd");
  default_presses = 0;
}

}  // namespace
