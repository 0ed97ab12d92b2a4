// Panels: rows fixed or automatic, the sidebar and its thumb with the drag
// mapping, paging and the position, the selection with Shift, Command and
// click-toggling on the release, activation, type-to-find, the wheel, item
// colours, and what a frame draws.
#include <set>
#include <string>
#include <vector>

#include "MWinTestSupport.h"

using testsupport::LogHas;

namespace {

static const char* kItems[] = {"Alpha", "Beta", "Sun", "Delta", "Echo", "Fox", "Golf", "Star", "Hotel", "India",
                               "Juliet", "Kilo", "Lima", "Mike", "Nov", "Oscar", "Papa", "Quebec", "Romeo", "Sierra"};

class Panels : public mwintest::MWinKindTest {
 protected:
  // A panel at (100, 50, 200, 100) with `n` items and `rows` rows.
  MWinButton* Panel(int n, int rows) {
    MWinButton* p = Add("P", MWIN_BUTTON_PANEL, 100, 50, 200, 100);
    EXPECT_EQ(p->PanelSetStrings(n, rows, kItems), 1);
    return p;
  }
  // The row of item `i` at display position 0.
  void ClickItem(MWinButton* p, int i) {
    in.Click(150, 50 + (static_cast<float>(i) - p->PanelGetDisplayPos() + 0.5f) * p->PanelGetRowHeight());
  }
  std::set<int> Selected(MWinButton* p) {
    std::set<int> s;
    for (int i = 0; i < p->PanelGetNumSelectedItems(); i++) s.insert(p->PanelGetNthSelectedItemNum(i));
    return s;
  }
};

struct RowsRow {
  const char* name;
  int rows_arg;
  float std_height;
  float height;
  int rows;
  float later_height;  // a new height ...
  int later_rows;      // ... and the rows it gives
};

TEST_F(Panels, RowsFixedOrFollowingTheHeight) {
  const RowsRow rows[] = {
      {"fixed", 5, 20, 100, 5, 200, 5},
      {"automatic", -1, 20, 100, 5, 200, 10},
      {"automatic, dense: 200 / 19.8", -2, 30, 200, 10, 100, 5},
      {"mode 0: computed once", 0, 20, 100, 5, 200, 5},
  };
  for (const RowsRow& row : rows) {
    SCOPED_TRACE(row.name);
    Layout()->std_button_height = row.std_height;
    LayoutChanged();
    MWinButton* p = Add("P", MWIN_BUTTON_PANEL, 100, 50, 200, row.height);
    ASSERT_EQ(p->PanelSetStrings(20, row.rows_arg, kItems), 1);
    EXPECT_EQ(p->PanelGetNumEntriesPerPage(), row.rows);
    EXPECT_FLOAT_EQ(p->PanelGetRowHeight(), row.height / static_cast<float>(row.rows));
    p->SetOrigHeight(row.later_height);
    EXPECT_EQ(p->PanelGetNumEntriesPerPage(), row.later_rows);
    window->RemoveButton(p);
  }
  Layout()->std_button_height = 0;
  LayoutChanged();
  MWinButton* p = Add("P", MWIN_BUTTON_PANEL, 100, 50, 200, 100);
  EXPECT_EQ(p->PanelSetStrings(20, 4, kItems), 1);
  p->PanelUpdateNumPerPageVar(-1);
  EXPECT_TRUE(LogHas("No default button height"));
  EXPECT_EQ(p->PanelGetNumEntriesPerPage(), 4);
}

TEST_F(Panels, SidebarOnlyWithMoreItemsThanRows) {
  MWinButton* p = Panel(4, 4);
  EXPECT_EQ(p->PanelHasSidebar(), 0);
  EXPECT_FLOAT_EQ(p->PanelGetTextWidth(), 200);
  ASSERT_EQ(p->PanelSetStrings(10, 4, kItems), 1);
  ASSERT_EQ(p->PanelHasSidebar(), 1);
  // Sidebar 15 wide at the right edge; a 12-wide thumb centred in it on a
  // track 3 in from both ends, 4/10 of the track high.
  EXPECT_FLOAT_EQ(p->PanelGetTextWidth(), 185);
  const MWinArea* s = p->PanelGetSidebarArea();
  EXPECT_FLOAT_EQ(s->x, 285);
  EXPECT_FLOAT_EQ(s->width, 15);
  const MWinArea* t = p->PanelGetThumbArea();
  EXPECT_FLOAT_EQ(t->x, 286.5f);
  EXPECT_FLOAT_EQ(t->y, 53);
  EXPECT_FLOAT_EQ(t->width, 12);
  EXPECT_FLOAT_EQ(t->height, 37.6f);
  Frame();
  EXPECT_EQ(SlotLines(MWIN_STD_TEX_VSCROLL_BACK).size(), 1u);
  EXPECT_EQ(SlotLines(MWIN_STD_TEX_VSCROLL_BUTTON).size(), 1u);
}

TEST_F(Panels, ThumbDragMappingRoundTripsWithinOneRow) {
  MWinButton* p = Panel(20, 4);
  for (float d : {0.0f, 1.5f, 7.0f, 12.25f, 16.0f}) {
    SCOPED_TRACE(d);
    p->PanelSetDisplayPos(d);
    ASSERT_FLOAT_EQ(p->PanelGetDisplayPos(), d);
    float y = p->PanelGetThumbScreenYPos();
    EXPECT_NEAR(p->PanelGetDisplayPosFromScreenYPos(y + p->PanelGetThumbArea()->height / 2), d, 1e-3);
  }
  // Beyond the ends the display position stays within the items.
  EXPECT_FLOAT_EQ(p->PanelGetDisplayPosFromScreenYPos(0), 0);
  EXPECT_FLOAT_EQ(p->PanelGetDisplayPosFromScreenYPos(1000), 16);

  // Dragging the thumb by the pointer: the press keeps the thumb under the
  // same point, the drag follows, and releasing over a row selects nothing.
  mwintest::CallbackLog log;
  log.Attach(p);
  p->PanelSetDisplayPos(0);
  const MWinArea* t = p->PanelGetThumbArea();
  float grab = t->y + 4;
  in.Move(292, grab);
  in.Press();
  EXPECT_EQ(sounds.Count(MWIN_SOUND_SELECTION), 1);
  in.Move(292, grab);
  EXPECT_NEAR(p->PanelGetDisplayPos(), 0, 1e-3);
  in.Move(250, grab + 30);  // off the sidebar: the drag goes on
  float expected = p->PanelGetDisplayPosFromScreenYPos(grab + 30 - p->GetDragOffset());
  EXPECT_GT(expected, 1);
  EXPECT_FLOAT_EQ(p->PanelGetDisplayPos(), expected);
  in.Release();
  EXPECT_EQ(p->PanelGetPos(), 0);
  EXPECT_TRUE(log.calls.empty());
  in.Move(250, 140);
  EXPECT_FLOAT_EQ(p->PanelGetDisplayPos(), expected);
}

TEST_F(Panels, PageClicksBesideTheThumb) {
  MWinButton* p = Panel(10, 4);
  in.Click(292, 140);  // below the thumb
  EXPECT_FLOAT_EQ(p->PanelGetDisplayPos(), 4);
  in.Click(292, 140);
  EXPECT_FLOAT_EQ(p->PanelGetDisplayPos(), 6);  // count - rows
  in.Click(292, 55);  // above
  EXPECT_FLOAT_EQ(p->PanelGetDisplayPos(), 2);
  EXPECT_EQ(p->PanelGetPos(), 0);
}

TEST_F(Panels, PagingKeysAndTheCurrentItem) {
  MWinButton* p = Panel(10, 4);
  mwintest::CallbackLog log;
  log.Attach(p);
  MoveOnto(p);
  p->PanelSetPos(8, 0, 0);
  EXPECT_FLOAT_EQ(p->PanelGetDisplayPos(), 5);
  EXPECT_EQ(in.Key(ENG_KEY_PAGE_DOWN), 1);
  EXPECT_EQ(p->PanelGetPos(), 9);
  EXPECT_FLOAT_EQ(p->PanelGetDisplayPos(), 6);
  ASSERT_EQ(log.calls.size(), 1u);
  EXPECT_EQ(log.calls[0].panel_call_kind, 0);
  EXPECT_EQ(log.calls[0].panel_pos, 9);
  EXPECT_EQ(log.calls[0].panel_selection_mode, 2);
  // At the end: nothing moves, the key is still taken and sounds.
  EXPECT_EQ(in.Key(ENG_KEY_PAGE_DOWN), 1);
  EXPECT_EQ(p->PanelGetPos(), 9);
  EXPECT_EQ(log.calls.size(), 1u);
  EXPECT_EQ(sounds.Count(MWIN_SOUND_SELECTION), 2);
  in.Key(ENG_KEY_UP);
  in.Key(ENG_KEY_PAGE_UP);
  EXPECT_EQ(p->PanelGetPos(), 4);
  EXPECT_FLOAT_EQ(p->PanelGetDisplayPos(), 4);
  in.Key(ENG_KEY_PAGE_UP);
  EXPECT_EQ(p->PanelGetPos(), 0);
  EXPECT_FLOAT_EQ(p->PanelGetDisplayPos(), 0);

  // A panel that allows no position: page up from item 2 with 10 rows.
  window->RemoveButton(p);
  MWinButton* q = Add("Q", MWIN_BUTTON_PANEL, 100, 50, 200, 200);
  q->PanelAllowNoPos();
  ASSERT_EQ(q->PanelSetStrings(20, 10, kItems), 1);
  EXPECT_EQ(q->PanelGetPos(), -1);
  q->PanelSetPos(2, 0, 0);
  MoveOnto(q);
  in.Key(ENG_KEY_PAGE_UP);
  EXPECT_EQ(q->PanelGetPos(), -1);
  EXPECT_FLOAT_EQ(q->PanelGetDisplayPos(), 0);
  in.Key(ENG_KEY_DOWN);
  EXPECT_EQ(q->PanelGetPos(), 0);
}

struct SelectRow {
  int item;
  char shift;
  char command;
  std::set<int> selected;
};

TEST_F(Panels, MultipleSelectionWithShiftCommandAndClickToggling) {
  const SelectRow rows[] = {
      {2, 0, 0, {2}},
      {5, 1, 0, {2, 3, 4, 5}},
      {3, 0, 1, {2, 4, 5}},
      {1, 1, 0, {1, 2, 3}},  // from the anchor (3) to 1, the others cleared
      {7, 0, 0, {7}},
  };
  MWinButton* p = Add("P", MWIN_BUTTON_PANEL, 100, 50, 200, 200);
  p->PanelAllowMultisel(1, 0);
  ASSERT_EQ(p->PanelSetStrings(10, 10, kItems), 1);
  for (const SelectRow& row : rows) {
    SCOPED_TRACE(row.item);
    eng_key_down[ENG_KEY_SHIFT] = row.shift ? 2 : 0;
    eng_key_down[ENG_KEY_COMMAND] = row.command ? 2 : 0;
    ClickItem(p, row.item);
    EXPECT_EQ(p->PanelGetPos(), row.item);
    EXPECT_EQ(Selected(p), row.selected);
  }
  eng_key_down[ENG_KEY_SHIFT] = eng_key_down[ENG_KEY_COMMAND] = 0;

  // Click-toggling: every click toggles.
  window->RemoveButton(p);
  MWinButton* q = Add("Q", MWIN_BUTTON_PANEL, 100, 50, 200, 200);
  q->PanelAllowMultisel(1, 1);
  ASSERT_EQ(q->PanelSetStrings(10, 10, kItems), 1);
  ClickItem(q, 1);
  ClickItem(q, 3);
  EXPECT_EQ(Selected(q), (std::set<int>{1, 3}));
  ClickItem(q, 1);
  EXPECT_EQ(Selected(q), (std::set<int>{3}));
  // Keys move the position without toggling.
  in.Key(ENG_KEY_DOWN);
  EXPECT_EQ(q->PanelGetPos(), 2);
  EXPECT_EQ(Selected(q), (std::set<int>{2}));
}

TEST_F(Panels, SelectionOnTheReleaseAndActivation) {
  MWinButton* p = Panel(10, 4);
  mwintest::CallbackLog log;
  log.Attach(p);
  in.Move(150, 90);  // item 1
  in.Press();
  EXPECT_EQ(p->PanelGetPos(), 0);
  EXPECT_TRUE(log.calls.empty());
  in.Release();
  EXPECT_EQ(p->PanelGetPos(), 1);
  ASSERT_EQ(log.calls.size(), 1u);
  EXPECT_EQ(log.calls[0].panel_call_kind, 0);
  EXPECT_EQ(log.calls[0].panel_selection_mode, 1);
  // The double click activates the current item; so does Return.
  in.DoubleClick();
  ASSERT_EQ(log.calls.size(), 2u);
  EXPECT_EQ(log.calls[1].panel_call_kind, 1);
  EXPECT_EQ(log.calls[1].panel_pos, 1);
  EXPECT_EQ(log.calls[1].panel_selection_mode, 2);
  EXPECT_EQ(in.Key(ENG_KEY_RETURN), 1);
  ASSERT_EQ(log.calls.size(), 3u);
  EXPECT_EQ(log.calls[2].panel_call_kind, 1);
  EXPECT_EQ(log.calls[2].panel_selection_mode, 0);
  EXPECT_EQ(sounds.Count(MWIN_SOUND_SELECTION), 3);
  // A release below the items selects nothing.
  window->RemoveButton(p);
  MWinButton* q = Panel(2, 4);
  in.Click(150, 140);
  EXPECT_EQ(q->PanelGetPos(), 0);
}

TEST_F(Panels, TypeToFindWrapsOnceByTheKeyCode) {
  MWinButton* p = Panel(10, 4);
  MoveOnto(p);
  p->PanelSetPos(4, 0, 0);
  EXPECT_EQ(in.Key('S'), 1);
  EXPECT_EQ(p->PanelGetPos(), 7);
  EXPECT_FLOAT_EQ(p->PanelGetDisplayPos(), 5);  // centred as far as it goes
  EXPECT_EQ(in.Key('S'), 1);
  EXPECT_EQ(p->PanelGetPos(), 2);
  EXPECT_FLOAT_EQ(p->PanelGetDisplayPos(), 0);
  // Letters come in capitals: a lower-case key finds nothing; neither does
  // a key without a character or a reserved one.
  EXPECT_EQ(in.Key('s'), 0);
  EXPECT_EQ(in.Key(0), 0);
  EXPECT_EQ(in.Key(ENG_KEY_F1), 0);
  EXPECT_EQ(in.Key('Z'), 0);
  EXPECT_EQ(p->PanelGetPos(), 2);
  // Not with multiple selection.
  p->PanelAllowMultisel(1, 0);
  EXPECT_EQ(in.Key('S'), 0);
  EXPECT_EQ(p->PanelGetPos(), 2);
}

TEST_F(Panels, WheelScrollsWithinTheItems) {
  MWinButton* p = Panel(10, 4);
  MoveOnto(p);
  p->PanelSetDisplayPos(1);
  EXPECT_EQ(in.Wheel(3), 1);
  EXPECT_FLOAT_EQ(p->PanelGetDisplayPos(), 0);
  in.Wheel(-100);
  EXPECT_FLOAT_EQ(p->PanelGetDisplayPos(), 6);
  EXPECT_EQ(sounds.Count(MWIN_SOUND_SELECTION), 0);
  window->RemoveButton(p);
  MWinButton* q = Panel(2, 4);
  MoveOnto(q);
  in.Wheel(-3);
  EXPECT_FLOAT_EQ(q->PanelGetDisplayPos(), 0);
}

TEST_F(Panels, ItemColoursKeepWhatIsNotGiven) {
  MWinButton* p = Panel(10, 4);
  p->SetTextColour(0.2f, 0.2f, 0.2f, 0.8f);
  const ColourRGBA red = {1, 0, 0, -1};
  p->PanelSetEntryColour(1, &red);
  const ColourRGBA* c = p->PanelGetEntryColour(1);
  ASSERT_NE(c, nullptr);
  EXPECT_FLOAT_EQ(c->r, 1);
  EXPECT_FLOAT_EQ(c->g, 0);
  EXPECT_FLOAT_EQ(c->a, 0.8f);
  EXPECT_FLOAT_EQ(p->PanelGetEntryColour(2)->r, 0.2f);
  p->PanelSetEntryColour(10, &red);
  EXPECT_TRUE(LogHas("Invalid entry num 10 (10)"));
  Frame();
  ASSERT_EQ(draw.Lines("text Beta").size(), 1u);
  EXPECT_NE(draw.Lines("text Beta")[0].find("colour 1,0,0,0.8"), std::string::npos) << draw.Lines("text Beta")[0];
  EXPECT_NE(draw.Lines("text Sun")[0].find("colour 0.2,0.2,0.2,0.8"), std::string::npos);
  // New items drop the colours.
  ASSERT_EQ(p->PanelSetStrings(10, 4, kItems), 1);
  EXPECT_EQ(p->PanelGetEntryColour(1), nullptr);
}

static std::vector<int> rendered_items;
static void RecordItem(MWinButton*, MWinArea* area, MWinTextureState state, int item, void*) {
  rendered_items.push_back(item);
  rendered_items.push_back(static_cast<int>(area->y));
  rendered_items.push_back(state);
}

TEST_F(Panels, AFrameDrawsTheShownRows) {
  MWinButton* p = Panel(10, 4);
  p->PanelSetPanelItemRenderCB(RecordItem, nullptr);
  p->PanelSetPos(2, 0, 0);
  p->PanelSetDisplayPos(1.5f);
  rendered_items.clear();
  Frame();
  // Items 1 to 5 (one more for the part row), 25 high, moved up by half a
  // row; the current item in the highlighted look.
  EXPECT_EQ(rendered_items, (std::vector<int>{1, 37, 0, 2, 62, 1, 3, 87, 0, 4, 112, 0, 5, 137, 0}));
  std::vector<std::string> rows = SlotLines(MWIN_STD_TEX_PANEL);
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[1].rfind("texbut 30 1 100,62.5,185,25", 0), 0u) << rows[1];
  // Every shown item's whole text (no character limit by default).
  for (const char* item : {"Beta", "Sun", "Delta", "Echo", "Fox"}) {
    std::vector<std::string> lines = draw.Lines(std::string("text ") + item + " ");
    ASSERT_EQ(lines.size(), 1u) << item;
    EXPECT_NE(lines[0].find(" count 0 "), std::string::npos) << lines[0];
  }
  EXPECT_TRUE(draw.Lines("text Alpha").empty());
  EXPECT_TRUE(draw.Lines("text Golf").empty());
  p->PanelSetMaxStringLength(3);
  Frame();
  EXPECT_NE(draw.Lines("text Delta")[0].find(" count 3 "), std::string::npos);
  // Disabled: every row but the current one in the disabled look.
  p->Disable();
  Frame();
  rows = SlotLines(MWIN_STD_TEX_PANEL);
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0].rfind("texbut 30 3 ", 0), 0u);
  EXPECT_EQ(rows[1].rfind("texbut 30 1 ", 0), 0u);
}

TEST_F(Panels, PositionFromTextAndVariables) {
  MWinButton* p = Panel(10, 4);
  short var = 6;
  ASSERT_EQ(p->PanelRegisterInt16Variable(&var, 0), 1);
  EXPECT_EQ(p->PanelGetPos(), 6);
  EXPECT_EQ(p->PanelSetPosToString("Fox"), 1);
  EXPECT_EQ(var, 5);
  EXPECT_STREQ(p->PanelGetSelString(), "Fox");
  EXPECT_EQ(p->PanelSetPosToString("fox"), 0);
  EXPECT_STREQ(p->PanelGetStringAtPos(42), "");
  var = 50;  // beyond the items: the last
  p->PanelUpdateFromRegisteredVariable(0);
  EXPECT_EQ(p->PanelGetPos(), 9);
  EXPECT_EQ(var, 9);
  MWinButton* push = AddPush(window, "X", 0, 0, 10, 10);
  int other = 0;
  EXPECT_EQ(push->PanelRegisterIntVariable(&other, 0), 0);
  push->PanelSetPos(1, 0, 0);
  EXPECT_TRUE(LogHas("Button is not a panel"));
}

}  // namespace
