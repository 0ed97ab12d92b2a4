// Vertical scrollbars and tab panels: the scrollbar's geometry and its
// inverse, arrows, pages, the wheel and keys, dragging with its callbacks,
// snap, the automatic text and variables; the tab panel's own scrollbar,
// column widths, selection modes, sorting clicks, the wheel and keys with
// and without the scrollbar, the displayed-area query and the row looks.
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "MWinTabPanel.h"
#include "MWinTestSupport.h"
#include "MWinVertScrollbar.h"

using testsupport::LogHas;

namespace {

class Scroll : public mwintest::MWinKindTest {
 protected:
  // A bar at (300, 50, 20, 200): no arrows, its track starts at 53 and is
  // 200 - 24 (thumb) - 6 (end margins) = 170 long.
  MWinVertScrollbar* Bar() {
    MWinVertScrollbar* b = window->AddVertScrollbar("VS", MWIN_TEXBUT_DEFAULT, "", 300, 50, 20, 200);
    EXPECT_NE(b, nullptr);
    return b;
  }
};

TEST_F(Scroll, GeometryAndItsInverse) {
  MWinVertScrollbar* b = Bar();
  b->SetValuesDouble(0, 100, 10, 1);
  EXPECT_EQ(b->IsSetUp(), 1);
  EXPECT_FLOAT_EQ(b->GetThumbHeight(), 24);
  for (int arrows = 0; arrows < 2; arrows++) {
    b->TurnOnArrows(static_cast<char>(arrows));
    EXPECT_FLOAT_EQ(b->GetTrackStart(), arrows ? 65 : 53);
    EXPECT_FLOAT_EQ(b->GetTrackLength(), arrows ? 146 : 170);
    for (double pos : {0.0, 25.0, 50.5, 100.0}) {
      SCOPED_TRACE(pos);
      b->SetPosDouble(pos, 0, 0, 0);
      float y = b->GetScreenYPos();
      EXPECT_NEAR(b->DoGetYPosFromScreen(y + b->GetThumbHeight() / 2), pos, 1e-3);
    }
  }
  // Beyond the bar, the ends.
  EXPECT_DOUBLE_EQ(b->DoGetYPosFromScreen(10), 0);
  EXPECT_DOUBLE_EQ(b->DoGetYPosFromScreen(400), 100);
  // The thumb is drawn over the bar, the arrows at its ends.
  b->SetPosDouble(50, 0, 0, 0);
  Frame();
  ASSERT_EQ(SlotLines(MWIN_STD_TEX_VSCROLL_BUTTON).size(), 1u);
  EXPECT_EQ(SlotLines(MWIN_STD_TEX_VSCROLL_BUTTON)[0].rfind("texbut 11 0 304,138,12,24", 0), 0u);
  EXPECT_EQ(SlotLines(MWIN_STD_TEX_LEFT_ARROW)[0].rfind("texbut 5 0 304,53,12,12", 0), 0u);
  EXPECT_EQ(SlotLines(MWIN_STD_TEX_RIGHT_ARROW)[0].rfind("texbut 6 0 304,235,12,12", 0), 0u);
}

TEST_F(Scroll, RangesStepsAndPages) {
  MWinVertScrollbar* b = Bar();
  b->SetValuesDouble(0, 100, 0, -1);  // not given: a tenth and a hundredth
  EXPECT_DOUBLE_EQ(b->GetPage(), 10);
  EXPECT_DOUBLE_EQ(b->GetStep(), 1);
  b->SetValuesLong(0, 55, 0, 3);
  EXPECT_DOUBLE_EQ(b->GetPage(), 5);
  EXPECT_DOUBLE_EQ(b->GetStep(), 3);
  b->SetValues(10, 5, 1, 1);  // min above max: ignored
  EXPECT_DOUBLE_EQ(b->GetMin(), 0);

  // The arrows stop short of an end closer than a step.
  b->SetValuesDouble(0, 15, 10, 1);
  b->SetPosDouble(14.5, 0, 0, 0);
  EXPECT_EQ(b->ArrowPress(1), 0);
  EXPECT_DOUBLE_EQ(b->GetPosDouble(), 14.5);
  EXPECT_EQ(b->ArrowPress(0), 1);
  EXPECT_DOUBLE_EQ(b->GetPosDouble(), 13.5);
  // The wheel takes steps and clicks once.
  MoveOnto(b);
  b->SetPosDouble(10, 0, 0, 0);
  EXPECT_EQ(in.Wheel(-3), 1);
  EXPECT_DOUBLE_EQ(b->GetPosDouble(), 13);
  EXPECT_EQ(sounds.Count(MWIN_SOUND_KEY), 1);
  b->SetPosDouble(15, 0, 0, 0);
  in.Wheel(-2);
  EXPECT_EQ(sounds.Count(MWIN_SOUND_KEY), 1);
  // Keys: left and page up a page back, up a step.
  in.Key(ENG_KEY_PAGE_UP);
  EXPECT_DOUBLE_EQ(b->GetPosDouble(), 5);
  in.Key(ENG_KEY_LEFT);
  EXPECT_DOUBLE_EQ(b->GetPosDouble(), 0);
  in.Key(ENG_KEY_DOWN);
  EXPECT_DOUBLE_EQ(b->GetPosDouble(), 1);
  EXPECT_EQ(in.Key('A'), 0);

  // A click on the track pages towards the pointer, within the range.
  b->SetValuesDouble(0, 100, 10, 1);
  b->SetPosDouble(95, 0, 0, 0);
  in.Click(310, 60);  // above the thumb
  EXPECT_DOUBLE_EQ(b->GetPosDouble(), 85);
  b->SetPosDouble(95, 0, 0, 0);
  in.Click(310, 249);  // below
  EXPECT_DOUBLE_EQ(b->GetPosDouble(), 100);
}

MWinWindow* bar_window = nullptr;

TEST_F(Scroll, TheWheelStopsWhenACallbackRemovedTheBar) {
  MWinVertScrollbar* b = Bar();
  b->SetValuesDouble(0, 100, 10, 1);
  b->SetPosDouble(10, 0, 0, 0);
  bar_window = window;
  mwintest::CallbackLog log;
  log.during = [](MWin*) {
    if (MWinButton* bar = bar_window->GetButtonFromID("VS", 0)) bar_window->RemoveButton(bar);
  };
  log.Attach(b);
  MoveOnto(b);
  EXPECT_EQ(in.Wheel(-3), 1);
  EXPECT_EQ(log.calls.size(), 1u) << "no steps after the bar was removed";
  EXPECT_EQ(window->GetButtonFromID("VS", 0), nullptr);
  bar_window = nullptr;
}

TEST_F(Scroll, DraggingCallsBackByTheUserThenOnceMore) {
  MWinVertScrollbar* b = Bar();
  b->SetValuesDouble(0, 100, 10, 1);
  mwintest::CallbackLog log;
  log.Attach(b);
  // A press on the thumb and a release without moving: nothing.
  in.Move(310, 60);
  in.Press();
  EXPECT_EQ(b->IsDragging(), 1);
  in.Release();
  EXPECT_EQ(b->IsDragging(), 0);
  in.Move(310, 120);
  EXPECT_DOUBLE_EQ(b->GetPosDouble(), 0);
  EXPECT_TRUE(log.calls.empty());

  in.Move(310, 60);
  in.Press();
  in.Move(310, 77);  // 17 of 170: a tenth
  in.Move(400, 94);  // off the bar: still dragging
  EXPECT_NEAR(b->GetPosDouble(), 20, 1e-4);
  in.Release();
  ASSERT_EQ(log.calls.size(), 3u);
  EXPECT_EQ(log.calls[0].scroll_by_user, 1);
  EXPECT_NEAR(log.calls[0].scroll_pos, 10, 1e-4);
  EXPECT_EQ(log.calls[1].scroll_by_user, 1);
  EXPECT_EQ(log.calls[2].scroll_by_user, 0);
  EXPECT_NEAR(log.calls[2].scroll_pos, 20, 1e-4);
  EXPECT_EQ(b->WasChangedByUser(), 0);
}

TEST_F(Scroll, SnapAndAutomaticText) {
  MWinVertScrollbar* b = Bar();
  b->SetValuesDouble(0, 100, 10, 1);
  b->SetSnapFloat(1);
  b->SetPosDouble(2.6, 0, 0, 0);
  EXPECT_DOUBLE_EQ(b->GetPosDouble(), 3);
  b->SetSnapFloat(0.01f);
  b->SetPosDouble(2.6666, 0, 0, 0);
  EXPECT_NEAR(b->GetPosDouble(), 2.67, 1e-9);
  b->SetSnapFloat(0.5f);
  b->SetPosDouble(2.6, 0, 0, 0);
  EXPECT_TRUE(LogHas("Unsupported snap value 0.500000"));
  EXPECT_DOUBLE_EQ(b->GetPosDouble(), 2.6);
  EXPECT_FLOAT_EQ(b->GetSnap(), 0);

  b->SetPosDouble(3, 0, 0, 0);
  b->SetAutoTextFloat(1, 3, 0, 0.5f);
  EXPECT_STREQ(b->GetTextP(), "1.500");
  b->SetText("Size");
  b->SetAutoTextFloat(1, 2, 1, 1);
  b->SetPosDouble(1.5, 0, 0, 0);
  EXPECT_STREQ(b->GetTextP(), "Size [1.50]");
  b->SetAutoTextFloat(1, 4, 0, 1);
  EXPECT_TRUE(LogHas("Decimal places=4 not supported"));
  // However large the value, its text is whole: 39 digits after a prefix
  // of 4.
  b->SetValuesDouble(0, 1e300, 0, 0);
  b->SetText("Size");
  b->SetAutoTextFloat(1, 0, 1, 1);
  b->SetPosDouble(3e38, 0, 0, 0);
  std::string text = b->GetTextP();
  EXPECT_EQ(text.rfind("Size [3", 0), 0u) << text;
  EXPECT_EQ(text.back(), ']');
  EXPECT_EQ(text.size(), 4u + 2 + 39 + 1) << text;
}

TEST_F(Scroll, VariablesFollowThePosition) {
  MWinVertScrollbar* b = Bar();
  b->SetValuesDouble(-200, 200, 10, 1);
  char c = 5;
  ASSERT_EQ(b->RegisterCharVariable(&c, 0), 1);
  EXPECT_DOUBLE_EQ(b->GetPosDouble(), 5);
  b->SetPosDouble(150, 0, 0, 0);
  EXPECT_EQ(c, 127);
  b->SetPosDouble(-150, 0, 0, 0);
  EXPECT_EQ(c, -127);
  float f = 10;
  ASSERT_EQ(b->RegisterFloatVariable(&f, 2, 0), 1);
  EXPECT_DOUBLE_EQ(b->GetPosDouble(), 20);
  b->SetPosDouble(50, 0, 0, 0);
  EXPECT_FLOAT_EQ(f, 25);
  int i = 3;
  ASSERT_EQ(b->RegisterIntVariable(&i, 10, 0), 1);
  EXPECT_DOUBLE_EQ(b->GetPosDouble(), 30);
  b->SetPosDouble(44.6, 0, 0, 0);
  EXPECT_EQ(i, 45);  // rounded, not divided by the factor
  EXPECT_EQ(b->RegisterIntVariable(&i, 0, 0), 0);
}

// ---- Tab panel -----------------------------------------------------------------------------

static const char* Cell(int row, int col, MWinTabPanel*) {
  static char texts[64][32];
  static int next = 0;
  char* t = texts[next++ % 64];
  if (row < 0) {
    snprintf(t, 32, "H%d", col);
  } else {
    snprintf(t, 32, "r%dc%d", row, col);
  }
  return t;
}

class Tables : public mwintest::MWinKindTest {
 protected:
  // A panel at (50, 50, 400, 240), no vertical margin, `rows` rows of
  // three columns, 10 to a page (24 high each).
  MWinTabPanel* Table(int rows, char title = 0) {
    MWinTabPanel* t = window->AddTabPanel("TP", MWIN_TEXBUT_DEFAULT, 50, 50, 400, 240);
    EXPECT_NE(t, nullptr);
    t->SetFont("Main");
    t->SetRenderPreferences(-1, -1, 0, -1, -1, -1, -1, -1, -1, -1, -1);
    t->SetPreferences(title, 1, 0, 1, 0, 1, 0);
    EXPECT_EQ(t->SetEntryCallback(rows, 3, 10, Cell), 1);
    return t;
  }
  // A click on a row (display position 0, no title row).
  void ClickRow(int row) { in.Click(100, 50 + (static_cast<float>(row) + 0.5f) * 24); }
};

TEST_F(Tables, OwnScrollbarExactlyWhileRowsExceedAPage) {
  MWinTabPanel* t = Table(25);
  MWinVertScrollbar* s = t->GetScrollbar();
  ASSERT_NE(s, nullptr);
  EXPECT_STREQ(s->GetID(), MWIN_TAB_PANEL_SCROLLBAR_ID);
  EXPECT_DOUBLE_EQ(s->GetMin(), 0);
  EXPECT_DOUBLE_EQ(s->GetMax(), 15);
  EXPECT_DOUBLE_EQ(s->GetPage(), 10);
  EXPECT_DOUBLE_EQ(s->GetStep(), 1);
  EXPECT_FLOAT_EQ(t->GetRowsArea()->width, 396 - 12);
  // It is in no group: the window does not know it.
  EXPECT_EQ(window->GetButtonFromID(MWIN_TAB_PANEL_SCROLLBAR_ID, 0), nullptr);
  // Moving it scrolls the table.
  s->SetPosDouble(7, 0, 0, 0);
  EXPECT_FLOAT_EQ(t->GetDisplayPos(), 7);
  Frame();
  EXPECT_EQ(SlotLines(MWIN_STD_TEX_VSCROLL_BUTTON).size(), 1u);

  ASSERT_EQ(t->SetNumRows(10), 1);
  EXPECT_EQ(t->GetScrollbar(), nullptr);
  EXPECT_FLOAT_EQ(t->GetRowsArea()->width, 396);
  EXPECT_FLOAT_EQ(t->GetDisplayPos(), 0);
  in.Tick();  // the dropped scrollbar is freed
  ASSERT_EQ(t->SetNumRows(11), 1);
  ASSERT_NE(t->GetScrollbar(), nullptr);
  EXPECT_DOUBLE_EQ(t->GetScrollbar()->GetMax(), 1);
  t->RemoveEntryCallbacks();
  EXPECT_EQ(t->GetScrollbar(), nullptr);
  EXPECT_EQ(t->IsSetUp(), 0);
  EXPECT_EQ(t->SetNumRows(3), 0);
}

struct WidthRow {
  const char* name;
  std::vector<int> percents;  // -1: left as it is
  std::vector<float> shares;  // of the usable width
};

TEST_F(Tables, ColumnWidths) {
  const WidthRow rows[] = {
      {"60% and 0% share as 60% and 40%", {60, 0, -1}, {0.6f, 0.4f, 0.0f}},
      {"30% and 30% become 50% each", {30, 30, -1}, {0.5f, 0.5f, 0.0f}},
      {"three at 0%: automatic", {0, 0, 0}, {1 / 3.0f, 1 / 3.0f, 1 / 3.0f}},
      {"more than 100% is scaled down", {50, 30, 40}, {50 / 120.0f, 30 / 120.0f, 40 / 120.0f}},
      {"the rest shared by the 0% columns", {20, 0, 0}, {0.2f, 0.4f, 0.4f}},
  };
  for (const WidthRow& row : rows) {
    SCOPED_TRACE(row.name);
    MWinTabPanel* t = window->AddTabPanel("TP", MWIN_TEXBUT_DEFAULT, 50, 50, 400, 240);
    int cols = 0;
    for (int p : row.percents) cols += p >= 0 ? 1 : 0;
    ASSERT_EQ(t->SetEntryCallback(5, cols, 10, Cell), 1);
    for (int c = 0; c < cols; c++) t->SetColumnWidthPercentage(c, row.percents[static_cast<size_t>(c)]);
    // The table (396) less the side margins once more.
    float w = 392;
    float x = 0;
    for (int c = 0; c < cols; c++) {
      EXPECT_NEAR(t->GetColumn(c)->width, row.shares[static_cast<size_t>(c)] * w, 1e-3) << "column " << c;
      EXPECT_NEAR(t->GetColumn(c)->x, x, 1e-3);
      x += t->GetColumn(c)->width;
    }
    window->RemoveButton(t);
  }
  MWinTabPanel* t = window->AddTabPanel("TP", MWIN_TEXBUT_DEFAULT, 50, 50, 400, 240);
  ASSERT_EQ(t->SetEntryCallback(5, 2, 10, Cell), 1);
  EXPECT_EQ(t->SetColumnWidthPercentage(0, 101), 0);
  EXPECT_EQ(t->SetColumnWidthPercentage(2, 10), 0);
  EXPECT_TRUE(LogHas("Invalid percentage: [101]"));
  EXPECT_TRUE(LogHas("Column does not exist [2]"));
  EXPECT_EQ(t->SetEntryCallback(5, 0, 10, Cell), 0);
  EXPECT_EQ(t->SetEntryCallback(-1, 2, 10, Cell), 0);
  EXPECT_TRUE(LogHas("invalid num cols 0 (ID: TP)"));
  EXPECT_TRUE(LogHas("invalid num rows -1 (ID: TP)"));
}

TEST_F(Tables, SelectionModesOnTheRelease) {
  MWinTabPanel* t = Table(8);
  mwintest::CallbackLog log;
  log.Attach(t);
  in.Move(100, 50 + 2.5f * 24);
  in.Press();
  EXPECT_EQ(t->GetNumSelectedRows(), 0);
  in.Release();
  EXPECT_EQ(t->GetFirstSelectedRow(), 2);
  ASSERT_EQ(log.calls.size(), 1u);
  EXPECT_EQ(log.calls[0].tab_row, 2);
  EXPECT_EQ(log.calls[0].tab_selected, 1);
  EXPECT_EQ(log.calls[0].tab_click_kind, 1);
  EXPECT_EQ(log.calls[0].tab_title_clicked, 0);
  ClickRow(4);
  EXPECT_EQ(t->GetNumSelectedRows(), 1);
  EXPECT_EQ(t->GetFirstSelectedRow(), 4);
  eng_key_down[ENG_KEY_COMMAND] = 2;
  ClickRow(1);
  eng_key_down[ENG_KEY_COMMAND] = 0;
  EXPECT_EQ(t->GetNumSelectedRows(), 2);
  // The double click: click kind 2 for the first selected row, after the
  // click kind 1 of its first click.
  log.calls.clear();
  t->ClearSel();
  ClickRow(3);
  in.DoubleClick();
  ASSERT_EQ(log.calls.size(), 2u);
  EXPECT_EQ(log.calls[0].tab_click_kind, 1);
  EXPECT_EQ(log.calls[1].tab_click_kind, 2);
  EXPECT_EQ(log.calls[1].tab_row, 3);
  // Mode 2: each click toggles only its row.
  t->AllowMultipleRowsSelection(2);
  EXPECT_EQ(t->GetNumSelectedRows(), 0);
  ClickRow(1);
  ClickRow(5);
  ClickRow(1);
  EXPECT_EQ(t->GetNumSelectedRows(), 1);
  EXPECT_EQ(t->GetFirstSelectedRow(), 5);
  EXPECT_EQ(log.calls.back().tab_selected, 0);
  in.DoubleClick();  // not handled in mode 2
  EXPECT_EQ(t->GetFirstSelectedRow(), 5);
  // Rows beyond the last select nothing; nor does a panel without selection.
  ClickRow(9);
  EXPECT_EQ(t->GetNumSelectedRows(), 1);
  t->AllowSelection(0);
  ClickRow(2);
  EXPECT_EQ(t->GetNumSelectedRows(), 1);
}

TEST_F(Tables, SortClicksOnTheTitleRow) {
  MWinTabPanel* t = Table(8, 1);
  mwintest::CallbackLog log;
  log.Attach(t);
  float title_y = 60;
  float col1 = 52 + t->GetColumn(1)->x + 10;
  in.Click(60, title_y);
  EXPECT_EQ(t->GetMainSortColumn(), 0);
  EXPECT_EQ(t->IsMainSortAscending(), 0);
  in.Click(60, title_y);
  EXPECT_EQ(t->IsMainSortAscending(), 1);
  Frame();
  ASSERT_EQ(SlotLines(MWIN_STD_TEX_UP_ARROW).size(), 1u);
  EXPECT_TRUE(SlotLines(MWIN_STD_TEX_DOWN_ARROW).empty());
  in.Click(60, title_y);
  EXPECT_EQ(t->IsMainSortAscending(), 0);
  Frame();
  EXPECT_EQ(SlotLines(MWIN_STD_TEX_DOWN_ARROW).size(), 1u);
  in.Click(col1, title_y);
  EXPECT_EQ(t->GetMainSortColumn(), 1);
  EXPECT_EQ(t->GetSecondarySortColumn(), 0);
  ASSERT_EQ(log.calls.size(), 4u);
  for (const MWinButtonCallbackInfo& info : log.calls) EXPECT_EQ(info.tab_title_clicked, 1);
  EXPECT_EQ(log.calls[3].tab_column, 1);
  EXPECT_EQ(t->GetNumSelectedRows(), 0);
  // Without sorting, nothing.
  t->SetPreferences(1, 1, 0, 1, 0, 0, 0);
  in.Click(60, title_y);
  EXPECT_EQ(t->GetMainSortColumn(), 1);
  EXPECT_EQ(log.calls.size(), 4u);
}

TEST_F(Tables, WheelAndKeysWithTheScrollbar) {
  MWinTabPanel* t = Table(25);
  MoveOnto(t);
  EXPECT_EQ(in.Wheel(-3), 1);
  EXPECT_FLOAT_EQ(t->GetDisplayPos(), 3);
  in.Key(ENG_KEY_PAGE_DOWN);
  EXPECT_FLOAT_EQ(t->GetDisplayPos(), 13);
  in.Key(ENG_KEY_PAGE_DOWN);
  EXPECT_FLOAT_EQ(t->GetDisplayPos(), 15);
  in.Key(ENG_KEY_UP);
  EXPECT_FLOAT_EQ(t->GetDisplayPos(), 14);
  EXPECT_DOUBLE_EQ(t->GetScrollbar()->GetPosDouble(), 14);
  EXPECT_EQ(in.Key('Q'), 0);
  EXPECT_EQ(t->GetNumSelectedRows(), 0);
}

TEST_F(Tables, WheelAndKeysWithoutTheScrollbarMoveTheSelection) {
  MWinTabPanel* t = Table(5);
  mwintest::CallbackLog log;
  log.Attach(t);
  MoveOnto(t);
  EXPECT_EQ(in.Wheel(-1), 1);  // nothing selected: nothing happens
  EXPECT_EQ(in.Key(ENG_KEY_DOWN), 1);
  EXPECT_TRUE(log.calls.empty());
  t->SelectRow(2, 1, 0, 0);
  in.Wheel(-1);
  EXPECT_EQ(t->GetFirstSelectedRow(), 3);
  EXPECT_EQ(t->GetNumSelectedRows(), 1);
  ASSERT_EQ(log.calls.size(), 1u);
  EXPECT_EQ(log.calls[0].tab_click_kind, 0);
  in.Key(ENG_KEY_UP);
  EXPECT_EQ(t->GetFirstSelectedRow(), 2);
  in.Key(ENG_KEY_PAGE_UP);
  EXPECT_EQ(t->GetFirstSelectedRow(), 0);
  in.Key(ENG_KEY_UP);  // at the top: no change, no callback
  EXPECT_EQ(log.calls.size(), 3u);
  in.Key(ENG_KEY_PAGE_DOWN);
  EXPECT_EQ(t->GetFirstSelectedRow(), 4);
}

TEST_F(Tables, DisplayedAreaAndRowLooks) {
  MWinTabPanel* t = Table(25, 1);
  // Title 20 high: rows from y 70, 22 each.
  MWinArea a;
  ASSERT_EQ(t->GetEntryDisplayedArea(10, 1, &a), 1);  // just below the last whole row
  EXPECT_FLOAT_EQ(a.x, 52 + t->GetColumn(1)->x);
  EXPECT_FLOAT_EQ(a.y, 70 + 10 * 22);
  EXPECT_FLOAT_EQ(a.height, 22);
  EXPECT_EQ(t->GetEntryDisplayedArea(11, 1, &a), 0);
  EXPECT_EQ(t->GetEntryDisplayedArea(-1, 1, &a), 0);
  EXPECT_EQ(t->GetEntryDisplayedArea(0, 3, &a), 0);
  t->SetFirstRowDisplayed(5);
  EXPECT_EQ(t->GetEntryDisplayedArea(4, 0, &a), 1);
  EXPECT_FLOAT_EQ(a.y, 70 - 22);
  EXPECT_EQ(t->GetEntryDisplayedArea(3, 0, &a), 0);
  EXPECT_EQ(t->GetFirstDisplayedRow(), 5);
  EXPECT_EQ(t->GetLastDisplayedRow(), 14);
  EXPECT_EQ(t->GetNumDisplayedRows(), 10);

  // Rows 0, 2, 4 in slot 21, 1 and 3 in slot 22, a selected row in 23
  // whatever its parity; rows beyond the last only with fill empty rows.
  MWinTabPanel* small = window->AddTabPanel("T2", MWIN_TEXBUT_DEFAULT, 50, 300, 400, 120);
  small->SetFont("Main");
  small->SetRenderPreferences(-1, -1, 0, -1, 0, -1, -1, -1, -1, -1, -1);
  ASSERT_EQ(small->SetEntryCallback(5, 2, 5, Cell), 1);
  small->SelectRow(1, 1, 0, 0);
  t->SetVisibleFlag(0);
  Frame();
  std::vector<std::string> r21 = SlotLines(MWIN_STD_TEX_TABPANEL_ROW_BACK_1);
  std::vector<std::string> r22 = SlotLines(MWIN_STD_TEX_TABPANEL_ROW_BACK_2);
  std::vector<std::string> r23 = SlotLines(MWIN_STD_TEX_TABPANEL_ROW_SEL);
  ASSERT_EQ(r21.size(), 3u);
  ASSERT_EQ(r22.size(), 1u);
  ASSERT_EQ(r23.size(), 1u);
  EXPECT_EQ(r21[0].rfind("texbut 21 0 52,300,396,24 colour 1,1,1,0.75", 0), 0u) << r21[0];
  EXPECT_EQ(r23[0].rfind("texbut 23 0 52,324,396,24", 0), 0u) << r23[0];
  EXPECT_EQ(r22[0].rfind("texbut 22 0 52,372,396,24", 0), 0u) << r22[0];
  EXPECT_TRUE(SlotLines(MWIN_STD_TEX_TABPANEL_ROW_EMPTY).empty());
  EXPECT_EQ(draw.Lines("text r4c1 ").size(), 1u);
  small->SetNumRows(3);
  small->SetPreferences(0, 1, 1, 1, 0, 0, 0);
  Frame();
  EXPECT_EQ(SlotLines(MWIN_STD_TEX_TABPANEL_ROW_EMPTY).size(), 3u);  // rows 3, 4 and the part row
}

}  // namespace
