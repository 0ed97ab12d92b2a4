// Drop-down lists, pies and ranges: the open list's rows and arrows, its
// automatic scrolling on the engine clock, opening and closing by mouse and
// keys; the pie's sector; the range's interval with its minimum width,
// limits, dragging, keys and automatic text.
#include <cmath>
#include <string>
#include <vector>

#include "EngMain.h"
#include "MWinTestSupport.h"

using testsupport::LogHas;

namespace {

static const char* Item(int i, MWinButton*, void*) {
  static char texts[64][16];
  snprintf(texts[i % 64], 16, "Item %d", i);
  return texts[i % 64];
}

class Lists : public mwintest::MWinKindTest {
 protected:
  // A list at (100, 300, 200, 30) with `n` items at `pos`.
  MWinButton* List(int n, int pos) {
    MWinButton* l = Add("L", MWIN_BUTTON_LIST, 100, 300, 200, 30);
    EXPECT_EQ(l->ListSetStringsCallback(n, Item, nullptr), 1);
    l->ListSetPos(pos);
    return l;
  }
};

TEST_F(Lists, OpenListRowsArrowsAndPieces) {
  // Room for 10 rows above the button's row and 5 below.
  MWinButton* l = List(40, 20);
  l->ListOpen();
  ASSERT_EQ(l->ListIsOpen(), 1);
  const _MWinListState* s = l->ListGetState();
  EXPECT_EQ(s->up_arrow, 1);
  EXPECT_EQ(s->down_arrow, 1);
  EXPECT_EQ(s->first_shown, 11);  // item 10's row is the arrow row
  EXPECT_EQ(s->last_shown, 24);
  EXPECT_FLOAT_EQ(s->list_area.y, 0);
  EXPECT_FLOAT_EQ(s->list_area.height, 480);
  EXPECT_FLOAT_EQ(s->up_row.y, 0);
  EXPECT_FLOAT_EQ(s->down_row.y, 450);
  EXPECT_LT(s->top_piece.height, 0);
  EXPECT_FLOAT_EQ(s->highlight_row.y, 300);
  Frame();
  // Drawn over the other buttons: the body, arrow rows, the highlight, the
  // shown items' texts.
  EXPECT_EQ(SlotLines(MWIN_STD_TEX_LIST_OPEN_MAIN).size(), 3u);
  ASSERT_EQ(SlotLines(MWIN_STD_TEX_LIST_OPEN_SEL).size(), 1u);
  EXPECT_NE(SlotLines(MWIN_STD_TEX_LIST_OPEN_SEL)[0].find(" 100,300,200,30 "), std::string::npos);
  EXPECT_EQ(draw.Lines("text Item 10 ").size(), 0u);
  EXPECT_EQ(draw.Lines("text Item 11 ").size(), 1u);
  EXPECT_EQ(draw.Lines("text Item 24 ").size(), 1u);
  window->RemoveButton(l);

  // Few items: no arrows, end pieces a quarter row beyond both ends.
  MWinButton* few = List(3, 1);
  few->ListOpen();
  s = few->ListGetState();
  EXPECT_EQ(s->up_arrow + s->down_arrow, 0);
  EXPECT_FLOAT_EQ(s->list_area.y, 270);
  EXPECT_FLOAT_EQ(s->list_area.height, 90);
  EXPECT_FLOAT_EQ(s->top_piece.y, 262.5f);
  EXPECT_FLOAT_EQ(s->top_piece.height, 15);
  EXPECT_FLOAT_EQ(s->bottom_piece.y, 352.5f);
}

TEST_F(Lists, AListOnTheTopOrBottomRowMovesARowToShowItsItem) {
  // Five items; on the bottom row there is room above only, on the top row
  // below only. Where the item's own row would become an arrow row the open
  // list moves by one row.
  struct Case {
    float y;
    int pos;
    int first, last;  // the items shown
    char up, down;    // arrow rows
    float list_y, list_h, highlight_y;
  };
  const Case cases[] = {
      {450, 0, 0, 0, 0, 1, 420, 60, 420},  {450, 1, 0, 1, 0, 1, 390, 90, 420}, {450, 2, 0, 2, 0, 1, 360, 120, 420},
      {450, 4, 0, 4, 0, 0, 330, 150, 450}, {0, 4, 4, 4, 1, 0, 0, 60, 30},      {0, 0, 0, 4, 0, 0, 0, 150, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "y " << c.y << " item " << c.pos);
    MWinButton* l = Add("L", MWIN_BUTTON_LIST, 100, c.y, 200, 30);
    ASSERT_EQ(l->ListSetStringsCallback(5, Item, nullptr), 1);
    l->ListSetPos(c.pos);
    int var = c.pos;
    ASSERT_EQ(l->ListRegisterIntVariable(&var), 1);
    l->ListOpen();
    ASSERT_EQ(l->ListIsOpen(), 1);
    const _MWinListState* s = l->ListGetState();
    EXPECT_EQ(l->ListGetOpenPos(), c.pos);
    EXPECT_EQ(s->first_shown, c.first);
    EXPECT_EQ(s->last_shown, c.last);
    EXPECT_EQ(s->up_arrow, c.up);
    EXPECT_EQ(s->down_arrow, c.down);
    EXPECT_FLOAT_EQ(s->list_area.y, c.list_y);
    EXPECT_FLOAT_EQ(s->list_area.height, c.list_h);
    EXPECT_FLOAT_EQ(s->highlight_row.y, c.highlight_y);
    l->ListClose(0, 0);
    // Keys and the wheel on the closed list keep the position an item's.
    MoveOnto(l);
    for (int step : {1, -1}) {
      in.Key(step > 0 ? ENG_KEY_DOWN : ENG_KEY_UP);
      EXPECT_EQ(l->ListIsOpen(), 0);
      EXPECT_GE(l->ListGetPos(), 0);
      EXPECT_LT(l->ListGetPos(), 5);
      EXPECT_EQ(var, l->ListGetPos());
      in.Wheel(step);
      EXPECT_GE(var, 0);
      EXPECT_LT(var, 5);
    }
    EXPECT_FALSE(LogHas("Internal Error"));
    window->RemoveButton(l);
  }
}

TEST_F(Lists, AListThatCannotShowItsItemStaysClosedAndKeepsItsPosition) {
  // Taller than half the screen: no row fits beside the button's own row,
  // so that row is an arrow row wherever the list moves.
  MWinButton* l = Add("L", MWIN_BUTTON_LIST, 100, 100, 200, 300);
  ASSERT_EQ(l->ListSetStringsCallback(3, Item, nullptr), 1);
  l->ListSetPos(1);
  int var = 1;
  ASSERT_EQ(l->ListRegisterIntVariable(&var), 1);
  mwintest::CallbackLog log;
  log.Attach(l);
  ClickOn(l);
  EXPECT_EQ(l->ListIsOpen(), 0);
  EXPECT_TRUE(LogHas("Internal Error 1"));
  for (int key : {ENG_KEY_DOWN, ENG_KEY_UP, ENG_KEY_PAGE_DOWN}) {
    in.Key(key);
    EXPECT_EQ(l->ListIsOpen(), 0);
  }
  in.Wheel(-1);
  EXPECT_EQ(l->ListGetPos(), 1);
  EXPECT_EQ(var, 1);
  for (const MWinButtonCallbackInfo& call : log.calls) EXPECT_NE(call.list_event, 1) << "nothing was accepted";
  // The other buttons still get the pointer.
  MWinButton* push = AddPush(window, "P", 400, 10, 100, 30);
  mwintest::CallbackLog push_log;
  push_log.Attach(push);
  ClickOn(push);
  EXPECT_EQ(push_log.calls.size(), 1u);
}

TEST_F(Lists, ADisabledListUnderThePointerKeepsItsItem) {
  MWinButton* l = Add("L", MWIN_BUTTON_LIST, 100, 100, 200, 30);
  ASSERT_EQ(l->ListSetStringsCallback(5, Item, nullptr), 1);
  l->ListSetPos(2);
  int var = 2;
  ASSERT_EQ(l->ListRegisterIntVariable(&var), 1);
  l->Disable();
  MoveOnto(l);
  for (int key : {ENG_KEY_DOWN, ENG_KEY_UP, ENG_KEY_PAGE_DOWN, ENG_KEY_RETURN}) EXPECT_EQ(in.Key(key), 0);
  in.Wheel(-1);
  in.Wheel(1);
  EXPECT_EQ(l->ListIsOpen(), 0);
  EXPECT_EQ(l->ListGetPos(), 2);
  EXPECT_EQ(var, 2);
  l->Enable();
  in.Key(ENG_KEY_DOWN);
  EXPECT_EQ(var, 3);
}

TEST_F(Lists, AutoScrollWaitsShortenThenStayAtFiveMilliseconds) {
  MWinButton* l = List(40, 20);
  const double t0 = 5000.0;
  eng_main_current_time = t0;
  MoveOnto(l);
  l->ListOpen();
  l->ListSelectNewOpenPos(l->ListGetState()->first_shown, 0);
  std::vector<double> steps;
  int start = l->ListGetState()->open_start;
  for (int ms = 1; ms <= 1400 && steps.size() < 9; ms++) {
    eng_main_current_time = t0 + ms / 1000.0;
    in.Tick();
    if (l->ListGetState()->open_start != start) {
      steps.push_back(ms);
      start = l->ListGetState()->open_start;
      // The highlight moves with the list.
      EXPECT_EQ(l->ListGetOpenPos(), l->ListGetState()->first_shown);
    }
  }
  const double waits[] = {400, 330, 260, 190, 120, 50, 5, 5};
  ASSERT_GE(steps.size(), 8u);
  double last = 0;
  for (int i = 0; i < 8; i++) {
    EXPECT_NEAR(steps[static_cast<size_t>(i)] - last, waits[i], 1.01) << "step " << i;
    last = steps[static_cast<size_t>(i)];
  }
  EXPECT_GE(sounds.Count(MWIN_SOUND_SELECTION), 8);
  // Away from the arrow row the wait goes back to 400 ms.
  l->ListSelectNewOpenPos(l->ListGetState()->first_shown + 3, 0);
  eng_main_current_time = eng_main_current_time + 0.001;
  in.Tick();
  EXPECT_EQ(l->ListGetState()->delay_ms, 400);
}

TEST_F(Lists, OpenCloseByMouseAndKeys) {
  MWinButton* l = List(10, 2);
  mwintest::CallbackLog log;
  log.Attach(l);
  int var = 2;
  ASSERT_EQ(l->ListRegisterIntVariable(&var), 1);
  ClickOn(l);
  ASSERT_EQ(l->ListIsOpen(), 1);
  // Moving over the rows moves the highlight (event 0).
  in.Move(150, 345);  // the row of item 3
  EXPECT_EQ(l->ListGetOpenPos(), 3);
  ASSERT_EQ(log.calls.size(), 1u);
  EXPECT_EQ(log.calls[0].list_event, 0);
  // A press on the list closes it accepted (event 1).
  in.Press();
  in.Release();
  EXPECT_EQ(l->ListIsOpen(), 0);
  EXPECT_EQ(l->ListGetPos(), 3);
  EXPECT_EQ(var, 3);
  EXPECT_EQ(log.calls.back().list_event, 1);
  EXPECT_STREQ(l->ListGetString(), "Item 3");
  // Moving beside the open list closes it unaccepted (event 2 when the
  // highlight differed).
  ClickOn(l);
  in.Move(150, 375);
  in.Move(20, 375);
  EXPECT_EQ(l->ListIsOpen(), 0);
  EXPECT_EQ(l->ListGetPos(), 3);
  EXPECT_EQ(log.calls.back().list_event, 2);
  // Keys on the closed list: open, move, close accepted.
  MoveOnto(l);
  in.Key(ENG_KEY_DOWN);
  EXPECT_EQ(l->ListIsOpen(), 0);
  EXPECT_EQ(l->ListGetPos(), 4);
  in.Key(ENG_KEY_PAGE_UP);
  EXPECT_EQ(l->ListGetPos(), 0);
  // A letter jumps to the next item that begins with it; Escape closes an
  // open list without taking its highlight.
  in.Key('I');
  EXPECT_EQ(l->ListGetPos(), 1);
  ClickOn(l);
  in.Key(ENG_KEY_DOWN);
  in.Key(ENG_KEY_ESCAPE);
  EXPECT_EQ(l->ListIsOpen(), 0);
  EXPECT_EQ(l->ListGetPos(), 1);
  EXPECT_EQ(l->ListGetOpenPos(), -1);
  ClickOn(l);
  in.Key(ENG_KEY_DOWN);
  in.Key(ENG_KEY_RETURN);
  EXPECT_EQ(l->ListGetPos(), 2);
  EXPECT_EQ(var, 2);
  // Bad arguments.
  l->ListSetPos(10);
  EXPECT_TRUE(LogHas("invalid pos : 10 (id: L, entries = 10)"));
  EXPECT_STREQ(l->ListGetStringAtPos(-1), "");
  EXPECT_TRUE(LogHas("Bad pos -1 (10)"));
  EXPECT_EQ(l->ListGetFirstPosWithString("Item 7"), 7);
  MWinButton* push = AddPush(window, "P", 0, 0, 10, 10);
  EXPECT_EQ(push->ListSetStringsCallback(3, Item, nullptr), 0);
  EXPECT_TRUE(LogHas("button P not a list"));
}

// ---- Pie -------------------------------------------------------------------------------------

TEST_F(Lists, PieSectorRunsFromTheLeftOverTheTop) {
  MWinButton* p = Add("PIE", MWIN_BUTTON_PIE, 100, 100, 200, 100);
  ASSERT_EQ(p->PieSetValuesFloat(0.25f, 1), 1);
  // Inset fractions 0 and 0.05: the sector and the inner disc have radii
  // 100 - 10 = 90 and 50 - 5 = 45 around (200, 150).
  const _MWinPieFan* sector = p->PieGetFan(0);
  EXPECT_NEAR(sector->x[0], 110, 1e-3);
  EXPECT_NEAR(sector->y[0], 150, 1e-3);
  EXPECT_NEAR(sector->x[MWIN_PIE_TRIANGLES], 200, 1e-3);
  EXPECT_NEAR(sector->y[MWIN_PIE_TRIANGLES], 105, 1e-3);
  EXPECT_NEAR(sector->y[MWIN_PIE_TRIANGLES / 2], 150 - 45 * std::sin(3.14159265 * 3 / 4), 1e-3);
  const _MWinPieFan* outer = p->PieGetFan(2);
  EXPECT_NEAR(outer->x[0], 100, 1e-3);
  EXPECT_NEAR(outer->x[MWIN_PIE_TRIANGLES], 100, 1e-3);
  EXPECT_EQ(p->PieSetValuesFloat(2, 1), 0);
  EXPECT_FLOAT_EQ(p->PieGetValue(), 0.25f);
  float v = 3;
  ASSERT_EQ(p->PieRegisterFloatVariable(&v, 0.5f), 1);
  EXPECT_FLOAT_EQ(p->PieGetValue(), 1);  // 1.5, at most the maximum
}

// ---- Range ------------------------------------------------------------------------------------

TEST_F(Lists, RangeKeepsItsMinimumWidthInsideTheLimits) {
  MWinButton* r = Add("R", MWIN_BUTTON_RANGE, 100, 100, 200, 30);
  ASSERT_EQ(r->RangeSetLimits(0, 1, 0.1f), 1);
  float low = 0, high = 0;
  struct Case {
    float low, high, want_low, want_high;
  };
  const Case cases[] = {{0.4f, 0.45f, 0.375f, 0.475f}, {0, 0.02f, 0, 0.1f}, {0.95f, 2, 0.9f, 1},
                        {0.2f, 0.7f, 0.2f, 0.7f},      {0.8f, 0.3f, 0.25f, 0.35f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.low) + ".." + std::to_string(c.high));
    r->RangeSetRange(c.low, c.high, 0, 0);
    EXPECT_NEAR(r->RangeGetLow(), c.want_low, 1e-6);
    EXPECT_NEAR(r->RangeGetHigh(), c.want_high, 1e-6);
  }
  // A collapsed interval is reported as one value.
  r->RangeSetRange(0.5f, 0.5f, 0, 0);
  EXPECT_EQ(r->RangeGetRange(&low, &high), 1);
  EXPECT_FLOAT_EQ(low, 0.5f);
  EXPECT_FLOAT_EQ(high, 0.5f);
  r->RangeSetRange(0, 0, 0, 0);
  EXPECT_EQ(r->RangeGetRange(&low, &high), 1);
  EXPECT_FLOAT_EQ(low, 0);
  ASSERT_EQ(r->RangeSetLimits(0, 1, 0), 1);
  r->RangeSetRange(0.5f, 0.5f, 0, 0);
  EXPECT_NEAR(r->RangeGetHigh() - r->RangeGetLow(), 0.1f, 1e-6);
  EXPECT_EQ(r->RangeSetLimits(0, 1, 1), 0);
  EXPECT_EQ(r->RangeSetLimits(2, 1, 0.1f), 0);
  EXPECT_EQ(testsupport::LogCount("Bad parameters."), 2);
}

TEST_F(Lists, RangeDraggingKeysAndText) {
  MWinButton* r = Add("R", MWIN_BUTTON_RANGE, 100, 100, 200, 30, "Span");
  ASSERT_EQ(r->RangeSetLimits(0, 1, 0.1f), 1);
  float lo = 0, hi = 0;
  ASSERT_EQ(r->RangeRegisterTwoFloatVariables(&lo, &hi, 1, 0), 1);
  r->RangeSetRange(0.2f, 0.6f, 0, 0);
  EXPECT_FLOAT_EQ(lo, 0.2f);
  mwintest::CallbackLog log;
  log.Attach(r);
  // The middle of the bar, dragged by a tenth of the track (the track is
  // 200 - 6 - 24 = 170 long).
  float x = r->RangeGetScreenXPos(0.4f);
  ASSERT_EQ(r->RangeGetPartAt(x), MWIN_RANGE_MIDDLE);
  in.Move(x, 115);
  in.Press();
  in.Move(x + 17, 115);
  EXPECT_NEAR(r->RangeGetLow(), 0.3f, 1e-4);
  EXPECT_NEAR(r->RangeGetHigh(), 0.7f, 1e-4);
  EXPECT_NEAR(hi, 0.7f, 1e-4);
  in.Release();
  ASSERT_EQ(log.calls.size(), 2u);
  EXPECT_EQ(log.calls[0].range_by_user, 1);
  EXPECT_EQ(log.calls[1].range_by_user, 0);
  // The left cap pushes the high end to keep the minimum width.
  x = r->RangeGetScreenXPos(0.3f) + 2;
  ASSERT_EQ(r->RangeGetPartAt(x), MWIN_RANGE_LEFT_CAP);
  in.Move(x, 115);
  in.Press();
  in.Move(x + 102, 115);  // six tenths on
  in.Release();
  EXPECT_NEAR(r->RangeGetLow(), 0.9f, 1e-4);
  EXPECT_NEAR(r->RangeGetHigh(), 1.0f, 1e-4);
  // Keys: the whole interval, only the low end (Control), centred, reset.
  r->RangeSetRange(0.2f, 0.6f, 0, 0);
  in.Key(ENG_KEY_RIGHT);
  EXPECT_NEAR(r->RangeGetLow(), 0.21f, 1e-5);
  EXPECT_NEAR(r->RangeGetHigh(), 0.61f, 1e-5);
  eng_key_down[ENG_KEY_CONTROL] = 2;
  in.Key(ENG_KEY_LEFT);
  eng_key_down[ENG_KEY_CONTROL] = 0;
  EXPECT_NEAR(r->RangeGetLow(), 0.2f, 1e-5);
  EXPECT_NEAR(r->RangeGetHigh(), 0.61f, 1e-5);
  in.Key(ENG_KEY_DOWN);
  EXPECT_NEAR(r->RangeGetLow() + r->RangeGetHigh(), 1, 1e-5);
  in.Key(ENG_KEY_UP);
  EXPECT_NEAR(r->RangeGetLow(), 0, 1e-6);
  EXPECT_NEAR(r->RangeGetHigh(), 0.1f, 1e-6);
  EXPECT_EQ(in.Key('A'), 0);

  // The automatic text after the prefix, bounded however large the values.
  r->RangeSetAutoText(1, 2, 1);
  r->RangeSetRange(0.25f, 0.75f, 0, 0);
  EXPECT_STREQ(r->GetTextP(), "Span [0.25,0.75]");
  ASSERT_EQ(r->RangeSetLimits(0, 3e38f, 0), 1);
  r->RangeSetRange(1e38f, 3e38f, 0, 0);
  std::string text = r->GetTextP();
  EXPECT_EQ(text.rfind("Span [", 0), 0u);
  EXPECT_EQ(text.back(), ']');
  EXPECT_GT(text.size(), 80u);
  r->RangeSetAutoText(1, 5, 0);
  EXPECT_TRUE(LogHas("Decimal places=5 not supported"));
}

}  // namespace
