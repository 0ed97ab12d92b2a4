/*
 * Gives the windowing toolkit its look from constant tables. The settings function writes straight
 * into the toolkit's own settings and then has the layout updated. The texture function registers
 * the atlas first, then walks kTexButs and hands each row to DefineTexBut, which makes the button
 * and applies its draw style, extras and colours. The two font functions work apart from each
 * other: one has the glyphs made in an EngFont that the caller supplies, the other adds the rows
 * of kFontStyles to a toolkit font given by number. Nothing is stored here between calls; the
 * functions report through a 1 or 0 result.
 */
#include "QuobeMWin.h"

#include "EngDebug.h"
#include "EngFont.h"
#include "MWin.h"
#include "MWinFonts.h"
#include "MWinTextures.h"

// ---- Toolkit settings ---------------------------------------------------------------

char QuobeMWinSetMWinSettings(MWin* mw) {
  // A missing toolkit is the one failure this function reports; past this test it returns 1,
  // whatever the layout update does.
  if (!mw) {
    DebugErrorAlt(ENG_FUNC, "No mwinp");
    return 0;
  }
  // This points at the toolkit's own settings, so each assignment below changes them in place.
  // Fields not named here, and the other entries of design_layouts, keep the values they had.
  _MWinSettings* s = mw->GetSettings();
  s->shrink_texts_to_fit = 1;
  s->choice_box_style = 0;
  // The desktop layout, the only one this program uses.
  MWinLayoutSettings* l = &s->design_layouts[0];
  l->std_button_width = 60.0f;
  l->std_button_height = 20.0f;
  l->window_margin_x = 3.0f;
  l->window_margin_y = 3.0f;
  l->text_scale_x = 0.0f;
  l->text_scale_y = 0.0f;
  l->text_margin = 4.5f;
  l->text_margin_per_height = 0.0f;
  l->two_line_offset = 7.1f;
  l->arrow_width = 12.0f;
  l->arrow_height = 12.0f;
  l->arrow_gap = 3.0f;
  l->horz_scrollbar_height = 14.0f;
  l->horz_thumb_length = 27.1f;
  l->vert_scrollbar_width = 12.3f;
  l->vert_thumb_length = 24.8f;
  l->sidebar_width = 13.7f;
  l->sidebar_min_thumb_height = 17.0f;
  l->horz_scrollbar_end_margin = 3.0f;
  l->vert_scrollbar_end_margin = 3.0f;
  l->list_arrow_width = 12.0f;
  l->list_arrow_height = 15.6f;
  l->list_margin = 3.0f;
  l->check_box_width = 12.0f;
  l->check_box_height = 12.0f;
  l->check_box_inset = 3.0f;
  l->check_box_gap = 3.0f;
  // The update comes after the last size is written, so that it works from the complete set. A
  // size added to this function must go above this call.
  mw->UpdateLayoutSettings();
  return 1;
}

// ---- The atlas and its texture buttons -------------------------------------------------

namespace {

// One state's picture: a rectangle of the atlas, or unset.
struct TexButState {
  // The flag, not the rectangle, decides whether the state has a picture: StateTexture hands out
  // the atlas ID when it is 1. The rectangle is passed on either way, as four zeros for an unset
  // state.
  char set;
  // Left, top, right and bottom are fractions of the atlas, from 0 to 1, with l below r and t
  // below b in the set states. The four pictures of "Main" stand side by side: 0 to 0.249, 0.251
  // to 0.499, 0.501 to 0.749 and 0.751 to 0.999, with a gap of 0.002 between neighbours.
  float l, t, r, b;
};

// A colour factor for one state. `state` uses the same numbers 0 to 3 as the index into
// TexButDef::states, and the entries need not cover every state.
struct TexButMultiplier {
  int state;
  float r, g, b, a;
};

// One texture button of the look. `slot` -1 is one of the game's own.
struct TexButDef {
  // The key for the draw style and extras of both kinds of button, and for the colours of the
  // game's own. It has to be unique in the table, or a later row would set the style of an earlier
  // one.
  const char* id;
  // A negative value makes DefineTexBut add a new button under `id`. Any other value is the
  // standard slot whose button is replaced.
  int slot;
  // Null for the game's own buttons, which is harmless because only the branch for standard slots
  // prints it.
  const char* slot_name;  // the slot's constant, named in colour failures
  TexButState states[4];
  // The style and its two cap numbers go together, across here and down in the next group. "Back1"
  // reads as style 2 with 0.26 and 14 across, then style 2 with 0.16 and 5 down. Rows with style 0
  // leave both cap numbers at 0.
  int h_style;
  float h_cap_fraction, h_cap_size;
  int v_style;
  float v_cap_fraction, v_cap_size;
  // These are passed on even when they are 0, so a row states its extras in full. "StdWinBack" has
  // 4 for the sides and 2 each for top and bottom.
  float extra_side, extra_top, extra_bottom;
  // The number of entries of `multipliers` that are applied. It must equal the entries written in
  // the row and stay within 4: a smaller number drops the last ones, and a larger one applies
  // zero-filled entries, which would set state 0 to a colour of 0, 0, 0, 0.
  int num_multipliers;
  TexButMultiplier multipliers[4];
};

// Brace lists for TexButState, with the set flag in front: R(0, 0.75f, 0.25f, 1) becomes {1, 0,
// 0.75f, 0.25f, 1}. The macros are undefined after the table because a name as short as R would
// replace that word anywhere below.
#define R(l, t, r, b) {1, l, t, r, b}
#define NONE {0, 0, 0, 0, 0}
// For a button with one picture in all four states, whose states then differ by their multipliers
// alone.
#define SAME4(l, t, r, b) {R(l, t, r, b), R(l, t, r, b), R(l, t, r, b), R(l, t, r, b)}

// The rows are filled by position, so a new field in TexButDef must be added to each row at the
// same place. The two counts give 10 + 32 = 42 rows. One row too many does not compile, but one
// too few does: the last entry would be zero-filled, with a null id and slot 0, and would be
// handled as standard slot 0. Change the count in the header together with the table.
const TexButDef kTexButs[QUOBE_MWIN_NUM_OWN_TEXBUTS + QUOBE_MWIN_NUM_STD_TEXBUTS] = {
    // The game's own.
    {"ArrowL", -1, nullptr, SAME4(0.003f, 0.255f, 0.12f, 0.37f), 1, 0, 0, 0, 0, 0, 0, 0, 0, 3,
     {{0, 0.883f, 0.883f, 0.883f, 1}, {2, 0.821f, 0.821f, 0.821f, 1}, {3, 1, 1, 1, 0.5f}}},
    {"ArrowR", -1, nullptr, SAME4(0.131f, 0.255f, 0.246f, 0.37f), 1, 0, 0, 0, 0, 0, 0, 0, 0, 3,
     {{0, 0.867f, 0.867f, 0.867f, 1}, {2, 0.879f, 0.879f, 0.879f, 1}, {3, 1, 1, 1, 0.504f}}},
    {"Back1", -1, nullptr, {R(0.002f, 0.001f, 0.248f, 0.249f), NONE, NONE, R(0.002f, 0.001f, 0.248f, 0.249f)}, 2,
     0.26f, 14, 2, 0.16f, 5, 0, 0, 0, 0, {}},
    {"Back2", -1, nullptr, {R(0, 0.511f, 0.248f, 0.749f), NONE, NONE, R(0, 0.511f, 0.248f, 0.749f)}, 2, 0.15f, 17, 2,
     0.29f, 10, 0, 0, 0, 0, {}},
    {"Black", -1, nullptr, {R(0.001f, 0.375f, 0.251f, 0.437f), NONE, NONE, R(0.001f, 0.375f, 0.251f, 0.437f)}, 2,
     0.04f, 4, 2, 0.12f, 3, 0, 0, 0, 0, {}},
    {"Box", -1, nullptr, {R(0.001f, 0.378f, 0.249f, 0.435f), NONE, NONE, R(0.003f, 0.379f, 0.245f, 0.434f)}, 2,
     0.18f, 13, 2, 0.18f, 13, 0, 0, 0, 0, {}},
    {"Main", -1, nullptr,
     {R(0, 0.502f, 0.249f, 0.748f), R(0.251f, 0.502f, 0.499f, 0.748f), R(0.501f, 0.502f, 0.749f, 0.748f),
      R(0.751f, 0.502f, 0.999f, 0.748f)},
     2, 0.12f, 9, 1, 0.16f, 4, 0, 0, 0, 0, {}},
    {"Panel", -1, nullptr,
     {R(0.005f, 0.505f, 0.245f, 0.745f), R(0.255f, 0.505f, 0.495f, 0.745f), R(0.505f, 0.505f, 0.745f, 0.745f),
      R(0.755f, 0.505f, 0.995f, 0.745f)},
     2, 0.13f, 9, 1, 0, 0, 0, 0, 0, 0, {}},
    {"Start", -1, nullptr,
     {R(0, 0.75f, 0.25f, 1), R(0.251f, 0.75f, 0.499f, 1), R(0.501f, 0.75f, 0.749f, 1), R(0.751f, 0.75f, 0.999f, 1)}, 0,
     0, 0, 0, 0, 0, 0, 0, 0, 0, {}},
    {"TitleBack", -1, nullptr, {R(0.002f, 0.001f, 0.248f, 0.249f), NONE, NONE, NONE}, 2, 0.26f, 14, 2, 0.16f, 5, 0, 0,
     0, 0, {}},
    // The standard slots (4 and 33 stay as the toolkit has them).
    {"StdWinBack", MWIN_STD_TEX_WIN_BACK, "MWIN_STD_TEX_WIN_BACK", {R(0.001f, 0.001f, 0.257f, 0.249f), NONE, NONE, NONE},
     2, 0.08f, 6, 2, 0.14f, 6, 4, 2, 2, 0, {}},
    {"StdWinTitle", MWIN_STD_TEX_WIN_TITLE, "MWIN_STD_TEX_WIN_TITLE",
     {R(0.001f, 0.377f, 0.25f, 0.437f), NONE, NONE, NONE}, 2, 0.04f, 4, 1, 0.13f, 6, 0, 0, 0, 0, {}},
    {"StdButtonHide", MWIN_STD_TEX_BUTTON_HIDE, "MWIN_STD_TEX_BUTTON_HIDE",
     {R(0, 0.502f, 0.249f, 0.748f), R(0.251f, 0.502f, 0.499f, 0.748f), R(0.501f, 0.502f, 0.749f, 0.748f),
      R(0.751f, 0.502f, 0.999f, 0.748f)},
     2, 0.12f, 9, 1, 0.16f, 4, 0, 0, 0, 3,
     {{0, 0.865f, 0.865f, 0.865f, 1}, {2, 0.974f, 0.962f, 1, 1}, {3, 0.452f, 0.452f, 0.452f, 1}}},
    {"StdButtonBack", MWIN_STD_TEX_BUTTON_BACK, "MWIN_STD_TEX_BUTTON_BACK",
     {R(0.001f, 0.001f, 0.257f, 0.249f), NONE, NONE, NONE}, 2, 0.08f, 6, 2, 0.14f, 6, 4, 2, 2, 0, {}},
    {"StdLeftArrow", MWIN_STD_TEX_LEFT_ARROW, "MWIN_STD_TEX_LEFT_ARROW", SAME4(0.003f, 0.255f, 0.12f, 0.37f), 1, 0, 0,
     0, 0, 0, 0, 0, 0, 4,
     {{0, 0.829f, 0.829f, 0.829f, 1}, {1, 1, 1, 1, 1}, {2, 0.846f, 0.846f, 0.846f, 1}, {3, 0.558f, 0.558f, 0.558f, 1}}},
    {"StdRightArrow", MWIN_STD_TEX_RIGHT_ARROW, "MWIN_STD_TEX_RIGHT_ARROW", SAME4(0.131f, 0.255f, 0.246f, 0.37f), 1, 0,
     0, 0, 0, 0, 0, 0, 0, 4,
     {{0, 0.883f, 0.883f, 0.883f, 1}, {1, 1, 1, 1, 1}, {2, 0.892f, 0.892f, 0.892f, 1}, {3, 0.533f, 0.533f, 0.533f, 1}}},
    {"StdUpArrow", MWIN_STD_TEX_UP_ARROW, "MWIN_STD_TEX_UP_ARROW", {R(0.253f, 0.251f, 0.371f, 0.373f), NONE, NONE, NONE},
     0, 0, 0, 0, 0, 0, 0, 0, 0, 0, {}},
    {"StdDownArrow", MWIN_STD_TEX_DOWN_ARROW, "MWIN_STD_TEX_DOWN_ARROW",
     {R(0.254f, 0.377f, 0.371f, 0.496f), NONE, NONE, NONE}, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, {}},
    // The highlighted and pressed states show the whole atlas; no screen of
    // the game has a horizontal scrollbar, so they are never seen.
    {"StdScrollButton", MWIN_STD_TEX_SCROLL_BUTTON, "MWIN_STD_TEX_SCROLL_BUTTON",
     {R(0.063f, 0.438f, 0.124f, 0.5f), R(0, 0, 1, 1), R(0, 0, 1, 1), R(0.063f, 0.438f, 0.124f, 0.5f)}, 2, 0.14f, 5, 1,
     0.15f, 3, 0, 0, 0, 3,
     {{0, 1, 1, 1, 0.704f}, {2, 0.907f, 0.907f, 0.907f, 1}, {3, 0.716f, 0.716f, 0.716f, 1}}},
    {"StdScrollBack", MWIN_STD_TEX_SCROLL_BACK, "MWIN_STD_TEX_SCROLL_BACK",
     {R(0.005f, 0.505f, 0.245f, 0.745f), NONE, NONE, R(0.755f, 0.505f, 0.995f, 0.745f)}, 2, 0.13f, 9, 1, 0, 0, 0, 0, 0,
     1, {{3, 0.443f, 0.443f, 0.443f, 1}}},
    {"StdVScrollButton", MWIN_STD_TEX_VSCROLL_BUTTON, "MWIN_STD_TEX_VSCROLL_BUTTON",
     {R(0.063f, 0.438f, 0.124f, 0.5f), NONE, NONE, R(0.063f, 0.438f, 0.124f, 0.5f)}, 1, 0, 0, 2, 0.26f, 2, 0, 0, 0, 1,
     {{0, 1, 1, 1, 0.696f}}},
    {"StdVScrollBack", MWIN_STD_TEX_VSCROLL_BACK, "MWIN_STD_TEX_VSCROLL_BACK",
     {R(0.005f, 0.505f, 0.245f, 0.745f), NONE, NONE, R(0.755f, 0.505f, 0.995f, 0.745f)}, 1, 0, 0, 2, 0.15f, 3, 2.5f, 1,
     1, 0, {}},
    {"StdListOpenMain", MWIN_STD_TEX_LIST_OPEN_MAIN, "MWIN_STD_TEX_LIST_OPEN_MAIN",
     {R(0.001f, 0.025f, 0.249f, 0.226f), NONE, NONE, NONE}, 2, 0.08f, 4, 0, 0, 0, 4, 0, 0, 0, {}},
    {"StdListOpenTop", MWIN_STD_TEX_LIST_OPEN_TOP, "MWIN_STD_TEX_LIST_OPEN_TOP",
     {R(0.001f, 0.001f, 0.249f, 0.024f), NONE, NONE, NONE}, 2, 0.08f, 4, 0, 0, 0, 4, 0, 0, 0, {}},
    {"StdListOpenBot", MWIN_STD_TEX_LIST_OPEN_BOT, "MWIN_STD_TEX_LIST_OPEN_BOT",
     {R(0.001f, 0.22f, 0.249f, 0.248f), NONE, NONE, NONE}, 2, 0.08f, 4, 0, 0, 0, 4, 0, 0, 0, {}},
    {"StdListOpenSel", MWIN_STD_TEX_LIST_OPEN_SEL, "MWIN_STD_TEX_LIST_OPEN_SEL",
     {R(0.501f, 0.445f, 0.749f, 0.494f), NONE, NONE, NONE}, 2, 0.08f, 4, 0, 0, 0, 0, 0, 0, 0, {}},
    {"StdCheckButton", MWIN_STD_TEX_CHECK_BUTTON, "MWIN_STD_TEX_CHECK_BUTTON",
     {R(0.001f, 0.439f, 0.062f, 0.499f), NONE, NONE, NONE}, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, {}},
    {"StdUnCheckButton", MWIN_STD_TEX_UNCHECK_BUTTON, "MWIN_STD_TEX_UNCHECK_BUTTON",
     {R(0.064f, 0.439f, 0.124f, 0.499f), NONE, NONE, NONE}, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, {}},
    {"StdTabPanelHeading", MWIN_STD_TEX_TABPANEL_HEADING, "MWIN_STD_TEX_TABPANEL_HEADING",
     SAME4(0.5f, 0.002f, 0.999f, 0.186f), 2, 0.12f, 8, 0, 0, 0, 0, 0, 0, 1, {{3, 0.69f, 0.69f, 0.69f, 1}}},
    {"StdTabPanelVertDiv", MWIN_STD_TEX_TABPANEL_VERT_DIV, "MWIN_STD_TEX_TABPANEL_VERT_DIV",
     {R(0.079f, 0.075f, 0.08f, 0.215f), NONE, NONE, NONE}, 0, 0, 0, 1, 0.21f, 4, 0, 0, 0, 1, {{0, 1, 1, 1, 0.339f}}},
    {"StdTabPanelRowBack1", MWIN_STD_TEX_TABPANEL_ROW_BACK_1, "MWIN_STD_TEX_TABPANEL_ROW_BACK_1",
     {R(0.005f, 0.508f, 0.245f, 0.746f), NONE, NONE, NONE}, 2, 0.11f, 4, 1, 0, 0, 0, 0, 0, 1,
     {{0, 0.545f, 0.545f, 0.545f, 1}}},
    {"StdTabPanelRowBack2", MWIN_STD_TEX_TABPANEL_ROW_BACK_2, "MWIN_STD_TEX_TABPANEL_ROW_BACK_2",
     {R(0.005f, 0.508f, 0.245f, 0.746f), NONE, NONE, NONE}, 2, 0.11f, 4, 1, 0, 0, 0, 0, 0, 1,
     {{0, 0.727f, 0.727f, 0.727f, 1}}},
    {"StdTabPanelRowSel", MWIN_STD_TEX_TABPANEL_ROW_SEL, "MWIN_STD_TEX_TABPANEL_ROW_SEL",
     {R(0.5f, 0.002f, 0.999f, 0.186f), NONE, NONE, NONE}, 2, 0.12f, 8, 0, 0, 0, 0, 0, 0, 1,
     {{0, 0.221f, 0.61f, 1, 1}}},
    {"StdTabPanelRowEmpty", MWIN_STD_TEX_TABPANEL_ROW_EMPTY, "MWIN_STD_TEX_TABPANEL_ROW_EMPTY",
     {R(0.02f, 0.027f, 0.212f, 0.089f), NONE, NONE, NONE}, 2, 0.18f, 12, 0, 0, 0, 4, 0, 0, 1,
     {{0, 0.379f, 0.379f, 0.379f, 1}}},
    {"StdBackHeading", MWIN_STD_TEX_BACK_HEADING, "MWIN_STD_TEX_BACK_HEADING",
     {R(0.001f, 0.001f, 0.257f, 0.249f), NONE, NONE, NONE}, 2, 0.08f, 6, 2, 0.14f, 6, 4, 2, 2, 0, {}},
    {"StdBackMain", MWIN_STD_TEX_BACK_MAIN, "MWIN_STD_TEX_BACK_MAIN", {R(0, 0.003f, 0.261f, 0.246f), NONE, NONE, NONE},
     2, 0.18f, 12, 2, 0.24f, 11, 4.011f, 0, 0, 0, {}},
    {"StdPushButton", MWIN_STD_TEX_PUSH_BUTTON, "MWIN_STD_TEX_PUSH_BUTTON",
     {R(0.001f, 0.502f, 0.249f, 0.748f), R(0.251f, 0.502f, 0.499f, 0.748f), R(0.501f, 0.502f, 0.749f, 0.748f),
      R(0.751f, 0.502f, 0.999f, 0.748f)},
     2, 0.19f, 9, 1, 0.16f, 4, 0, 0, 0, 3,
     {{0, 0.874f, 0.874f, 0.874f, 1}, {2, 0.81f, 0.81f, 0.81f, 1}, {3, 0.452f, 0.452f, 0.452f, 1}}},
    {"StdTextEdit", MWIN_STD_TEX_TEXT_EDIT, "MWIN_STD_TEX_TEXT_EDIT",
     {R(0.503f, 0.25f, 0.746f, 0.311f), R(0.503f, 0.25f, 0.746f, 0.311f), R(0.503f, 0.312f, 0.746f, 0.374f),
      R(0.503f, 0.25f, 0.746f, 0.311f)},
     2, 0.04f, 5, 2, 0.14f, 5, 0, 2, 2, 3,
     {{0, 0.837f, 0.837f, 0.837f, 1}, {1, 1, 1, 1, 1}, {3, 0.625f, 0.625f, 0.625f, 1}}},
    {"StdChoice", MWIN_STD_TEX_CHOICE, "MWIN_STD_TEX_CHOICE", SAME4(0.496f, 0, 1, 0.19f), 2, 0.12f, 8, 0, 0, 0, 0, 0, 0,
     4, {{0, 0.654f, 0.654f, 0.654f, 1}, {1, 1, 1, 1, 1}, {2, 1, 1, 1, 1}, {3, 0.543f, 0.543f, 0.543f, 1}}},
    {"StdPanel", MWIN_STD_TEX_PANEL, "MWIN_STD_TEX_PANEL",
     {R(0.005f, 0.508f, 0.245f, 0.746f), R(0.001f, 0.001f, 0.25f, 0.251f), R(0.005f, 0.508f, 0.245f, 0.746f),
      R(0.755f, 0.505f, 0.995f, 0.745f)},
     2, 0.11f, 4, 1, 0, 0, 0, 0, 0, 4,
     {{0, 0.746f, 0.746f, 0.746f, 1}, {1, 1, 1, 1, 1}, {2, 0.729f, 0.729f, 0.729f, 1}, {3, 0.475f, 0.475f, 0.475f, 1}}},
    {"StdBlack", MWIN_STD_TEX_BLACK, "MWIN_STD_TEX_BLACK", {R(0.002f, 0.375f, 0.253f, 0.439f), NONE, NONE, NONE}, 2,
     0.03f, 3, 2, 0.13f, 2, 3.2f, 2, 2, 0, {}},
    {"StdWhite", MWIN_STD_TEX_WHITE, "MWIN_STD_TEX_WHITE", {R(0.774f, 0.774f, 0.851f, 0.851f), NONE, NONE, NONE}, 2,
     0.08f, 3, 2, 0.08f, 3, 3.2f, 2, 2, 0, {}},
};

#undef R
#undef NONE
#undef SAME4

// The atlas's ID for a set state, the empty ID (state left unset) otherwise.
const char* StateTexture(const TexButDef& def, int state) { return def.states[state].set ? QUOBE_MWIN_ATLAS_ID : ""; }

// Defines one texture button and its draw settings, logging failures under
// `func`; 0 when any call failed.
char DefineTexBut(MWinTextures* textures, const TexButDef& d, const char* func) {
  const TexButState* s = d.states;
  // This choice decides which add call is made, how the messages are worded and whether colours
  // are set by id or by slot.
  const bool own = d.slot < 0;
  char ok = 1;
  MWinTextureButton* tb;
  if (own) {
    // Each state goes in as a texture ID followed by its rectangle, in state order 0 to 3. The
    // standard call below takes the same sixteen rectangle numbers after the slot and the id.
    tb = textures->AddTextureButton(d.id, StateTexture(d, 0), s[0].l, s[0].t, s[0].r, s[0].b, StateTexture(d, 1),
                                    s[1].l, s[1].t, s[1].r, s[1].b, StateTexture(d, 2), s[2].l, s[2].t, s[2].r,
                                    s[2].b, StateTexture(d, 3), s[3].l, s[3].t, s[3].r, s[3].b);
  } else {
    // The slot's present button goes before the new one is added; in the other order the removal
    // would hit the button just made. The removal's result is not looked at, so it has no effect
    // on `ok`.
    textures->RemoveStandardTextureButton(d.slot);
    tb = textures->AddStandardTextureButton(d.slot, d.id, StateTexture(d, 0), s[0].l, s[0].t, s[0].r, s[0].b,
                                            StateTexture(d, 1), s[1].l, s[1].t, s[1].r, s[1].b, StateTexture(d, 2),
                                            s[2].l, s[2].t, s[2].r, s[2].b, StateTexture(d, 3), s[3].l, s[3].t,
                                            s[3].r, s[3].b);
  }
  // A failed add does not end the function. The calls below still run with the same id, so one bad
  // button can log several messages: "ArrowL" could give six, for the add, the style, the extras
  // and its three multipliers.
  if (!tb) {
    DebugErrorAlt(func, own ? "Could not load texbut <%s>" : "Could not load standard texbut <%s>", d.id);
    ok = 0;
  }
  // The style is found by id for standard slots too, which is why they are added with an id of
  // their own. The button has to exist by now, so this follows the add.
  if (!textures->SetTexButDrawStyle(d.id, d.h_style, d.h_cap_fraction, d.h_cap_size, d.v_style, d.v_cap_fraction,
                                    d.v_cap_size)) {
    DebugErrorAlt(func, own ? "Could not set texbut draw style <%s>" : "Could not set standard texbut draw style <%s>",
                  d.id);
    ok = 0;
  }
  if (!textures->SetTexButDrawExtra(d.id, d.extra_side, d.extra_top, d.extra_bottom)) {
    DebugErrorAlt(func, "Could not set texbut draw extra <%s>", d.id);
    ok = 0;
  }
  // States without an entry get no call here. "ArrowL" lists states 0, 2 and 3, so state 1 keeps
  // the colour it has from the add.
  for (int i = 0; i < d.num_multipliers; i++) {
    const TexButMultiplier& m = d.multipliers[i];
    // The table's number is used unchanged as the enum value, so the enum's order and the order of
    // the `states` array must agree.
    MWinTextureState state = static_cast<MWinTextureState>(m.state);
    // The game's own buttons are addressed by id and the standard ones by slot number, through two
    // overloads of the same call.
    if (own) {
      if (!textures->SetTextureButtonStateColourMultiplier(d.id, state, m.r, m.g, m.b, m.a)) {
        DebugErrorAlt(func, "Could not set colour <%s>", d.id);
        ok = 0;
      }
    } else if (!textures->SetTextureButtonStateColourMultiplier(d.slot, state, m.r, m.g, m.b, m.a)) {
      DebugErrorAlt(func, "Could not set standard texbut colour <%s>", d.slot_name);
      ok = 0;
    }
  }
  return ok;
}

}  // namespace

char QuobeMWinSetupTexturesAndTexButs(MWin* mw) {
  if (!mw) {
    DebugErrorAlt(ENG_FUNC, "No mwinp");
    return 0;
  }
  MWinTextures* textures = mw->GetTextures();
  if (!textures) {
    DebugErrorAlt(ENG_FUNC, "No mwin textures");
    return 0;
  }
  char ok = 1;
  // The atlas is registered under the ID that StateTexture returns, ahead of the buttons that
  // refer to it. If this fails, the loop still defines them, and the result is already 0.
  if (!textures->AddTexture(QUOBE_MWIN_ATLAS_ID, QUOBE_MWIN_ATLAS_FILE, 1, 2)) {
    DebugErrorAlt(ENG_FUNC, "Could not load texture <%s>", QUOBE_MWIN_ATLAS_FILE);
    ok = 0;
  }
  for (const TexButDef& def : kTexButs) {
    // ENG_FUNC is passed from here so that messages from the helper are logged under this
    // function.
    if (!DefineTexBut(textures, def, ENG_FUNC)) ok = 0;
  }
  return ok;
}

// ---- The font and its styles ------------------------------------------------------------

namespace {

// The scales are width and height factors, so 1 and 1 leave the font's size as it is. The colour
// is red, green, blue and alpha from 0 to 1.
struct FontStyleDef {
  const char* id;
  float scale_x, scale_y;
  float r, g, b, a;
};

// The IDs are plain strings that differ in small ways: "Heading", "Heading1", "Heading2" and
// "Heading 2 Yellow" are four separate styles. The last has the scales and alpha of "Heading2"
// with the colour of "Yellow", so a change to one of them may be wanted in the other. As with
// kTexButs, a missing row would compile and leave a null id at the end.
const FontStyleDef kFontStyles[QUOBE_MWIN_NUM_FONT_STYLES] = {
    {"Buttons", 1, 1, 1, 1, 1, 0.7f},
    {"Title", 1, 1.3f, 0, 0, 0, 0.8f},
    {"Small", 0.9f, 0.95f, 1, 1, 1, 0.7f},
    {"Small2", 0.85f, 0.9f, 0.5f, 0.6f, 0.6f, 0.8f},
    {"Heading1", 1.6f, 1.74f, 1, 1, 1, 0.8f},
    {"Heading2", 1.3f, 1.42f, 1, 1, 1, 0.75f},
    {"Thin", 0.75f, 0.9f, 1, 1, 1, 0.7f},
    {"Text1", 1, 2, 0.7f, 0.7f, 0.7f, 1},
    {"Low", 0.7f, 0.6f, 1, 1, 1, 0.7f},
    {"Small3", 0.5f, 1.2f, 0, 0, 0, 0.7f},
    {"SmallWhite", 0.5f, 1, 1, 1, 1, 1},
    {"WhiteMed", 1, 1, 1, 1, 1, 1},
    {"GetFile", 0.6f, 0.9f, 0, 0, 0, 1},
    {"Heading", 1.7f, 1.5f, 0, 0, 0, 0.8f},
    {"Thin2", 0.8f, 1, 1, 1, 1, 0.7f},
    {"Yellow", 1, 1, 0.99f, 0.93f, 0.21f, 0.7f},
    {"Heading 2 Yellow", 1.3f, 1.42f, 0.99f, 0.93f, 0.21f, 0.75f},
    {"ButtonsXL", 1.5f, 1.5f, 1, 1, 1, 0.7f},
};

}  // namespace

char QuobeMWinAddFirstUserFontsStylesToFont(MWin* mw, int font_num) {
  if (!mw) {
    DebugErrorAlt(ENG_FUNC, "No mwinp");
    return 0;
  }
  MWinFonts* fonts = mw->GetFonts();
  if (!fonts) {
    DebugErrorAlt(ENG_FUNC, "No mwin fonts");
    return 0;
  }
  // Font 0 is valid. There is no upper limit here; a number that is too high is left for
  // AddFontStyleToFont to turn down.
  if (font_num < 0) {
    DebugErrorAlt(ENG_FUNC, "Bad font num %d:", font_num);
    return 0;
  }
  char ok = 1;
  for (const FontStyleDef& s : kFontStyles) {
    // A negative return counts as failure, so 0 is a success. A failure is not logged here, and
    // the remaining styles are still added.
    if (fonts->AddFontStyleToFont(font_num, s.id, s.scale_x, s.scale_y, s.r, s.g, s.b, s.a) < 0) ok = 0;
  }
  return ok;
}

char QuobeMWinCreateFontApart(int font_num, const char* file, EngFont* font) {
  // The pointer is tested before its first character is read, so a null name does not reach
  // file[0].
  if (!file || !font || !file[0]) return 0;
  if (font_num != 0) {
    DebugErrorAlt(ENG_FUNC, "Bad font number %d", font_num);
    return 0;
  }
  // Cells grow by a margin of 2 on every side plus 7 across and 6 down, for
  // the shadow (offset 7, 6) and the two blur passes.
  _EngFontCreationEffects effects = {};
  // The effects start zero-filled and these fields are set on top. With the numbers here a cell
  // becomes 2 + 2 + 7 = 11 wider and 2 + 2 + 6 = 10 higher.
  effects.border = 2;
  effects.shadow_dx = 7;
  effects.shadow_dy = 6;
  effects.shadow_level_0 = 0.0f;
  effects.shadow_level_1 = 0.766549f;
  effects.blur_passes_0 = 3;
  effects.blur_passes_1 = 2;
  // The effects have to be set before the font is made, since they are part of its creation. The
  // local struct lives until the function returns, so the pointer stays good during the call
  // below.
  font->SetCreationEffects(&effects);
  if (!font->CreateFromFontFile(file, 1, 144, 32, 32, 254, nullptr, 0, 0.160404f, 0.204889f, 1.000135f, 6.747f, 0.0f,
                                0.0f, 0.0f, 0.0f, 1)) {
    // The font still belongs to the caller after a failure, with the effects left set on it.
    DebugErrorAlt(ENG_FUNC, "EngFont::Create failed <Main>");
    return 0;
  }
  return 1;
}
