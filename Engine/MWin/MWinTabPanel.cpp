// The tab panel: columns and rows, preferences, its own scrollbar, column
// widths, selection, sorting clicks, the displayed-area queries, drawing and
// input.
#include "MWinTabPanel.h"

#include <cstring>

#include "EngDebug.h"
#include "EngFont.h"
#include "EngWindow.h"
#include "MWin.h"
#include "MWinCollection.h"
#include "MWinDraw.h"
#include "MWinGroup.h"
#include "MWinTextures.h"
#include "MWinVertScrollbar.h"
#include "MWinWindow.h"

// White is the neutral value: row, title and column colours are multiplied into the font's colour,
// so white leaves it unchanged. The colour setters also fall back to it when given null.
static const ColourRGBA kTabWhite = {1, 1, 1, 1};

// The row unit of each layout (desktop, phone portrait and landscape,
// tablet portrait and landscape) and its factors in the denser modes.
static const float kRowUnits[MWIN_NUM_LAYOUTS] = {20, 32, 44, 18, 26};

// The scrollbar pointer must be null before Reset runs, because Reset ends in
// GetSidebarDimensions, which tests it and may drop or create the bar.
MWinTabPanel::MWinTabPanel(MWin* mw_in, const char* id_in, MWinGroup* group_in, const char* texbut, float x,
                           float y, float w, float h)
    : MWinButton(mw_in, id_in, group_in, MWIN_BUTTON_TAB_PANEL, texbut, "", x, y, w, h), scrollbar(nullptr) {
  Reset();
}

MWinTabPanel::~MWinTabPanel() {
  // Nothing runs inside the scrollbar while its panel is freed.
  delete scrollbar;
  scrollbar = nullptr;
  Free();
}

// Drops the rows and columns alone; callbacks, preferences and the scrollbar are left to the
// callers, Reset and the destructor.
void MWinTabPanel::Free() {
  rows.clear();
  columns.clear();
}

void MWinTabPanel::Reset() {
  Free();
  per_page = 0;
  // Mode 0 is a fixed count given by the caller. Modes 1, 2 and 3 work the count out from the
  // panel's height in UpdateNumPerPageVar, with denser rows in 2 and 3.
  per_page_mode = 1;
  entry_cb = nullptr;
  bg_colour_cb = nullptr;
  text_colour_cb = nullptr;
  text_scale_cb = nullptr;
  display = 0;
  row_height = 0;
  rows_area = MWinArea{};
  scrollbar_shown = 0;
  // The toolkit's four default flags are, in order, selection, automatic widths, shared row back
  // and alternating backs. Without a toolkit or defaults, all four are on.
  const char* defaults = mw ? mw->GetSettings()->tab_panel_defaults : nullptr;
  prefs = MWinTabPanelPreferences{};
  prefs.allow_selection = defaults ? defaults[0] : 1;
  auto_widths = defaults ? defaults[1] : 1;
  shared_row_back = defaults ? defaults[2] : 1;
  prefs.alternate_row_backs = defaults ? defaults[3] : 1;
  MWinLayoutSettings* ls = GetLayoutSettings();
  title_height = ls ? ls->tab_panel_title_row_height : 0;
  prefs.title_row_height = title_height;
  render_prefs = MWinTabPanelRenderPreferences{};
  render_prefs.draw_background = 1;
  render_prefs.side_margin = 2;
  render_prefs.vertical_margin = 2;
  render_prefs.title_top_margin = 0;
  render_prefs.draw_dividers = 1;
  render_prefs.divider_top_inset = ls ? ls->tab_panel_divider_top_inset : 0;
  render_prefs.divider_bottom_inset = ls ? ls->tab_panel_divider_bottom_inset : 0;
  render_prefs.draw_row_backs = 1;
  render_prefs.row_alpha = 0.75f;
  render_prefs.draw_heading = 1;
  render_prefs.heading_alpha = 1;
  title_scale[0] = title_scale[1] = 1;
  title_colour = kTabWhite;
  for (int p = 0; p < 2; p++) {
    row_scale[p][0] = row_scale[p][1] = 1;
    row_colour[p] = kTabWhite;
  }
  // A sort column of -1 means none, so no arrow is drawn in the title row.
  main_sort = secondary_sort = -1;
  main_ascending = secondary_ascending = 0;
  kind = MWIN_BUTTON_TAB_PANEL;
  // The order matters: the page count is needed for the row height, and the rows area it leads to
  // is needed for the column widths.
  UpdateNumPerPageVar();
  GetSidebarDimensions();
  UpdateColumnWidths();
}

// ---- Set-up ---------------------------------------------------------------------------------------

char MWinTabPanel::SetEntryCallback(int num_rows, int cols, int num_per_page, MWIN_TABPANEL_ENTRY_CB cb) {
  // The rows are cleared before the arguments are checked, so a refused call leaves the table
  // without rows but with its old columns and callback.
  rows.clear();
  if (cols < 1) {
    DebugErrorAlt(ENG_FUNC, "invalid num cols %d (ID: %s)", cols, MWinDisplayID(id));
    return 0;
  }
  if (num_rows < 0) {
    DebugErrorAlt(ENG_FUNC, "invalid num rows %d (ID: %s)", num_rows, MWinDisplayID(id));
    return 0;
  }
  // A null callback is accepted when an earlier one exists, which then stays in use; this lets a
  // caller change just the table's size.
  if (!cb && !entry_cb) {
    DebugErrorAlt(ENG_FUNC, "Null callback entry (ID: %s)", MWinDisplayID(id));
    return 0;
  }
  _MWinTabPanelColumnInfo column = {};
  column.align = -1;
  column.scale_x = column.scale_y = 1;
  column.colour = kTabWhite;
  // Each set-up starts the columns afresh: earlier widths, alignments and styles are lost and must
  // be set again. An alignment of -1 means the panel's own.
  columns.assign(static_cast<size_t>(cols), column);
  rows.assign(static_cast<size_t>(num_rows), _MWinTabPanelRowInfo{0});
  // So -2 and -3 choose the denser modes 2 and 3, 0 and -1 choose mode 1, and 10 fixes the page at
  // ten rows whatever the panel's height.
  if (num_per_page == -3 || num_per_page == -2) {
    per_page_mode = static_cast<EngUInt8>(-num_per_page);
  } else if (num_per_page < 1) {
    per_page_mode = 1;
  } else {
    per_page_mode = 0;
    per_page = num_per_page;
  }
  if (cb) entry_cb = cb;
  DropLanguageToken();
  display = 0;
  set_up = 1;
  UpdateNumPerPageVar();
  UpdateColumnWidths();
  RenderNeeded();
  return 1;
}

char MWinTabPanel::SetNumRows(int n) {
  if (!set_up) {
    DebugStandardError(ENG_FUNC, 'NSTP');
    return 0;
  }
  // A negative count is taken as 0. The selection is lost because the rows are all replaced, but
  // the scroll position is kept and merely clamped to the new end by GetSidebarDimensions.
  rows.assign(static_cast<size_t>(n > 0 ? n : 0), _MWinTabPanelRowInfo{0});
  UpdateNumPerPageVar();
  GetSidebarDimensions();
  UpdateColumnWidths();
  RenderNeeded();
  return 1;
}

// The columns, the callbacks and the set-up flag stay, so SetNumRows can fill the table again
// without another SetEntryCallback.
void MWinTabPanel::RemoveAllRows() {
  rows.clear();
  GetSidebarDimensions();
  RenderNeeded();
}

void MWinTabPanel::RemoveEntryCallbacks() {
  entry_cb = nullptr;
  bg_colour_cb = nullptr;
  text_colour_cb = nullptr;
  text_scale_cb = nullptr;
  rows.clear();
  columns.clear();
  // With the flag off SetNumRows is refused, so rows cannot come back before SetEntryCallback has
  // supplied columns and a callback.
  set_up = 0;
  GetSidebarDimensions();
  RenderNeeded();
}

void MWinTabPanel::SetPreferences(char show_title_row, char alternate_row_backs, char fill_empty_rows,
                                  char allow_selection, char selection_mode, char allow_sorting,
                                  float title_row_height) {
  prefs.show_title_row = show_title_row;
  prefs.alternate_row_backs = alternate_row_backs;
  prefs.fill_empty_rows = fill_empty_rows;
  prefs.allow_selection = allow_selection;
  prefs.selection_mode = selection_mode;
  prefs.allow_sorting = allow_sorting;
  // A height of 0 or less keeps the present one. Hiding the title row sets the stored height to 0,
  // so a later call that shows it again has to pass a height above 0.
  if (title_row_height > 0) title_height = title_row_height;
  if (!show_title_row) title_height = 0;
  prefs.title_row_height = title_height;
  GetSidebarDimensions();
  UpdateColumnWidths();
  RenderNeeded();
}

char MWinTabPanel::SetPreferences(const MWinTabPanelPreferences* p) {
  if (!p) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return 0;
  }
  SetPreferences(p->show_title_row, p->alternate_row_backs, p->fill_empty_rows, p->allow_selection,
                 p->selection_mode, p->allow_sorting, p->title_row_height);
  return 1;
}

// A negative argument leaves its setting as it is, while 0 is a real value: a side margin of 0
// removes the margin and -1 keeps it. The layout is recomputed afterwards because the margins move
// the rows area.
void MWinTabPanel::SetRenderPreferences(char draw_background, float side_margin, float vertical_margin,
                                        float title_top_margin, char draw_dividers, float divider_top_inset,
                                        float divider_bottom_inset, char draw_row_backs, float row_alpha,
                                        char draw_heading, float heading_alpha) {
  MWinTabPanelRenderPreferences& r = render_prefs;
  if (draw_background >= 0) r.draw_background = draw_background;
  if (side_margin >= 0) r.side_margin = side_margin;
  if (vertical_margin >= 0) r.vertical_margin = vertical_margin;
  if (title_top_margin >= 0) r.title_top_margin = title_top_margin;
  if (draw_dividers >= 0) r.draw_dividers = draw_dividers;
  if (divider_top_inset >= 0) r.divider_top_inset = divider_top_inset;
  if (divider_bottom_inset >= 0) r.divider_bottom_inset = divider_bottom_inset;
  if (draw_row_backs >= 0) r.draw_row_backs = draw_row_backs;
  if (row_alpha >= 0) r.row_alpha = row_alpha;
  if (draw_heading >= 0) r.draw_heading = draw_heading;
  if (heading_alpha >= 0) r.heading_alpha = heading_alpha;
  GetSidebarDimensions();
  UpdateColumnWidths();
  RenderNeeded();
}

char MWinTabPanel::SetRenderPreferences(const MWinTabPanelRenderPreferences* p) {
  if (!p) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return 0;
  }
  SetRenderPreferences(p->draw_background, p->side_margin, p->vertical_margin, p->title_top_margin,
                       p->draw_dividers, p->divider_top_inset, p->divider_bottom_inset, p->draw_row_backs,
                       p->row_alpha, p->draw_heading, p->heading_alpha);
  return 1;
}

void MWinTabPanel::AllowSelection(char on) { prefs.allow_selection = on; }

void MWinTabPanel::AllowMultipleRowsSelection(char mode) {
  // Setting the same mode again keeps the selection. A real change clears it, so that rows chosen
  // under one mode are not carried into another.
  if (prefs.selection_mode == mode) return;
  prefs.selection_mode = mode;
  ClearSel();
}

// The stored percentages are not touched, so turning automatic widths off again brings them back
// into use, provided that a visible column has one above 0.
void MWinTabPanel::AutoCalcColumnWidths(char on) {
  auto_widths = on;
  UpdateColumnWidths();
}

char MWinTabPanel::SetColumnWidthPercentage(int col, int percent) {
  if (percent < 0 || percent > 100) {
    DebugErrorAlt(ENG_FUNC, "Invalid percentage: [%d]", percent);
    return 0;
  }
  if (col < 0 || col >= GetNumColumns()) {
    DebugErrorAlt(ENG_FUNC, "Column does not exist [%d]", col);
    return 0;
  }
  // Percentage 0 means a share of what the others leave. With three visible columns and just the
  // first set to 50, the other two get 25 each. Setting any percentage turns automatic widths off
  // for the whole table.
  columns[static_cast<size_t>(col)].width_percentage = static_cast<EngUInt8>(percent);
  auto_widths = 0;
  UpdateColumnWidths();
  return 1;
}

char MWinTabPanel::SetColumnTextAlign(int col, MWinTextAlign align) {
  if (col < 0 || col >= GetNumColumns()) {
    DebugErrorAlt(ENG_FUNC, "Column does not exist [%d]", col);
    return 0;
  }
  columns[static_cast<size_t>(col)].align = align;
  RenderNeeded();
  return 1;
}

const _MWinTabPanelColumnInfo* MWinTabPanel::GetColumn(int col) const {
  // The pointer leads into the column vector, so it must not be kept across SetEntryCallback,
  // RemoveEntryCallbacks or Reset, which replace or clear the columns.
  return (col >= 0 && col < GetNumColumns()) ? &columns[static_cast<size_t>(col)] : nullptr;
}

// Records the sort state and redraws the mark; the rows are not reordered here. The column is not
// checked against the count, so RenderBack does that before it draws. A negative `ascending` keeps
// the direction.
void MWinTabPanel::SetMainSortColumn(int col, char ascending, char keep_previous) {
  if (col < 0) {
    main_sort = secondary_sort = -1;
  } else {
    if (keep_previous && main_sort != secondary_sort) {
      secondary_sort = main_sort;
      secondary_ascending = main_ascending;
    }
    main_sort = col;
    if (ascending >= 0) main_ascending = ascending;
  }
  RenderNeeded();
}

void MWinTabPanel::SetTitleTextScale(float x, float y) {
  title_scale[0] = x;
  title_scale[1] = y;
}

void MWinTabPanel::SetTitleTextColour(const ColourRGBA* colour) { title_colour = colour ? *colour : kTabWhite; }

void MWinTabPanel::SetRowTextScale(int parity, float x, float y) {
  // Just the lowest bit counts, so a row number can be passed as well: 0 sets the even rows and 1
  // the odd ones, matching the lookup in RenderText.
  row_scale[parity & 1][0] = x;
  row_scale[parity & 1][1] = y;
}

void MWinTabPanel::SetRowTextColour(int parity, const ColourRGBA* colour) {
  row_colour[parity & 1] = colour ? *colour : kTabWhite;
}

// ---- Selection and display -----------------------------------------------------------------------------

char MWinTabPanel::SelectRow(int row, char select, char call_callback, char click_kind) {
  if (kind != MWIN_BUTTON_TAB_PANEL) {
    DebugErrorAlt(ENG_FUNC, "Button is not a panel");
    return 0;
  }
  if (rows.empty()) {
    DebugErrorAlt(ENG_FUNC, "No rows");
    return 0;
  }
  if (row < 0 || row >= GetNumRows()) {
    DebugErrorAlt(ENG_FUNC, "Bad row number [%d]", row);
    return 0;
  }
  char& selected = rows[static_cast<size_t>(row)].selected;
  // From 1 up selects, 0 deselects and a negative value flips the row. Other rows are left alone;
  // callers that want a single selection clear the old one first.
  selected = select >= 1 ? 1 : (select == 0 ? 0 : (selected ? 0 : 1));
  // The state is copied because the reference points into the row vector and would dangle if the
  // rows were replaced before the callback is filled in.
  char now_selected = selected;
  int first = static_cast<int>(display);
  // Scrolls just far enough to show the row. With ten rows a page and the display at 0, row 12
  // moves it to 3, so rows 3 to 12 show; with the display at 5, row 2 moves it to 2.
  if (row < first) {
    display = static_cast<float>(row);
  } else if (row >= first + per_page) {
    display = static_cast<float>(row + 1 - per_page);
  }
  GetSidebarDimensions();
  StoreRegisteredInteger(row);
  RenderNeeded();
  // The registered integer has been stored by now, with or without a callback. When the callback
  // is asked for, its result becomes the result of this method.
  if (!call_callback) return 1;
  MWinButtonCallbackInfo info;
  FillCallbackInfo(&info);
  info.tab_row = row;
  info.tab_selected = now_selected;
  info.tab_title_clicked = 0;
  info.tab_click_kind = click_kind;
  return CallKindCallback(&info);
}

char MWinTabPanel::IsRowSelected(int row) const {
  return (row >= 0 && row < GetNumRows()) ? rows[static_cast<size_t>(row)].selected : 0;
}

void MWinTabPanel::ClearSel() {
  for (_MWinTabPanelRowInfo& r : rows) r.selected = 0;
  RenderNeeded();
}

void MWinTabPanel::SelectAll() {
  for (_MWinTabPanelRowInfo& r : rows) r.selected = 1;
  RenderNeeded();
}

int MWinTabPanel::GetNumSelectedRows() const {
  int n = 0;
  for (const _MWinTabPanelRowInfo& r : rows) n += r.selected ? 1 : 0;
  return n;
}

int MWinTabPanel::GetFirstSelectedRow() const { return GetNthSelectedRowNumber(0); }

int MWinTabPanel::GetNthSelectedRowNumber(int n) const {
  for (int i = 0; i < GetNumRows(); i++) {
    // The counter goes down on selected rows alone, since && stops at the others. With rows 2, 5
    // and 7 selected, n = 1 gives 5. A negative n or too few selected rows gives -1.
    if (rows[static_cast<size_t>(i)].selected && n-- == 0) return i;
  }
  return -1;
}

void MWinTabPanel::SetFirstRowDisplayed(int row) {
  if (row < 0 || row >= GetNumRows()) return;
  // GetSidebarDimensions clamps this afterwards: with 20 rows at 8 a page, asking for row 15 ends
  // at 12, so that the last page stays full.
  display = static_cast<float>(row);
  GetSidebarDimensions();
  RenderNeeded();
}

void MWinTabPanel::EnsureLastRowDisplayed() {
  if (GetNumRows() < per_page) return;
  float d = static_cast<float>(GetNumRows() - per_page);
  if (d == display) return;
  display = d;
  GetSidebarDimensions();
  RenderNeeded();
}

int MWinTabPanel::GetFirstDisplayedRow() const {
  int f = static_cast<int>(display);
  return f > 0 ? f : 0;
}

int MWinTabPanel::GetLastDisplayedRow() const {
  // The display may lie between rows while scrolling. At 2.5 with ten rows a page this gives 11,
  // although half of row 12 shows as well; the drawing code goes one row further for that reason.
  int last = static_cast<int>(display) + per_page;
  if (last > GetNumRows()) last = GetNumRows();
  return last - 1;
}

int MWinTabPanel::GetNumDisplayedRows() const {
  int n = GetLastDisplayedRow() - GetFirstDisplayedRow() + 1;
  return n > 0 ? n : 0;
}

char MWinTabPanel::GetEntryDisplayedArea(int row, int col, MWinArea* out) const {
  if (!out || row < 0 || col < 0 || col >= GetNumColumns() || per_page < 1) return 0;
  // One partly shown row above and below still counts.
  if (row < static_cast<int>(display - 1) || row >= static_cast<int>(display + 1) + per_page) return 0;
  const _MWinTabPanelColumnInfo& c = columns[static_cast<size_t>(col)];
  out->x = actual_area.x + render_prefs.side_margin + c.x;
  out->width = c.width;
  // Rows are placed relative to the fractional display: at 2.5 with a row height of 20, row 4
  // starts 30 below the top of the rows area. The drawing code uses the same formula, so both
  // agree.
  out->y = rows_area.y + (static_cast<float>(row) - display) * row_height;
  out->height = rows_area.height / static_cast<float>(per_page);
  return 1;
}

char MWinTabPanel::GetNthDisplayedRowDimensionForColumn(int n, int col, MWinArea* out) const {
  if (col < 0 || col >= GetNumColumns()) {
    DebugErrorAlt(ENG_FUNC, "Column does not exist");
    return 0;
  }
  if (per_page < 1) {
    DebugErrorAlt(ENG_FUNC, "%s: NUM PER PAGE <= 0", MWinDisplayID(id));
    return 0;
  }
  return GetEntryDisplayedArea(GetNthDisplayedRowNumber(n), col, out);
}

char MWinTabPanel::CropToTableRowsArea(char with_title_row) {
  if (!mw) {
    DebugErrorAlt(ENG_FUNC, "No mwin.");
    return 0;
  }
  // The result tells whether a crop was set; callers run RestoreAfterCrop just in that case, so
  // with cropping off there is nothing to undo.
  if (!mw->IsCropButtonsOn()) return 0;
  MWinArea area = rows_area;
  if (with_title_row && prefs.show_title_row) {
    area.y = actual_area.y + render_prefs.title_top_margin;
    area.height = actual_area.height - render_prefs.title_top_margin - render_prefs.vertical_margin;
  }
  return CropRenderAreaToArea(&area);
}

void MWinTabPanel::RestoreAfterCrop() {
  // Goes back to the panel's own crop, which Render set, and not to an uncropped state. The crop
  // is lifted altogether when the panel's own cannot be set.
  if (!CropRenderAreaToButtonNew2()) RestoreAfterRenderAreaCrop();
}

// ---- Layout ------------------------------------------------------------------------------------------

void MWinTabPanel::UpdateNumPerPageVar() {
  // A count fixed by the caller does not follow the panel's height.
  if (per_page_mode == 0) return;
  int layout = mw ? mw->GetCurrentLayout() : 0;
  // The layout of the window's own collection takes precedence over the toolkit's current one when
  // the panel is in a collection.
  if (window && window->GetCollection()) layout = window->GetCollection()->GetScreenLayout();
  float unit = kRowUnits[(layout >= 0 && layout < MWIN_NUM_LAYOUTS) ? layout : 0];
  char handheld = layout != 0 ? 1 : 0;
  // On the desktop a height of 400 gives 20 rows in mode 1, 30 in mode 2 (unit 13.2) and 50 in
  // mode 3 (unit 8). The whole height is used, title row included; GetSidebarDimensions then fits
  // that many rows into the rows area, so the unit is a guide and not the final row height.
  if (per_page_mode == 2) unit *= handheld ? 0.8f : 0.66f;
  if (per_page_mode == 3) unit *= handheld ? 0.6f : 0.4f;
  // (A height made by the auto-resize may miss a whole number of rows by a
  // rounding error.)
  per_page = static_cast<int>(actual_area.height / unit + 1e-4f);
}

void MWinTabPanel::ClampDisplay() {
  // With fewer rows than a page the top is negative: 5 rows at 8 a page give -3. The test against
  // 0 therefore has to come second, to bring the display back to 0.
  float top = static_cast<float>(GetNumRows() - per_page);
  if (display > top) display = top;
  if (display < 0) display = 0;
}

void MWinTabPanel::DropScrollbar() {
  if (!scrollbar) return;
  MWinVertScrollbar* s = scrollbar;
  // The member is cleared before the bar is taken apart, so that code reached from the steps below
  // finds no scrollbar instead of one on its way out.
  scrollbar = nullptr;
  scrollbar_shown = 0;
  s->RemoveAllCallbacks();
  if (!mw) {
    delete s;
    return;
  }
  // Freed once the toolkit call in progress returns (it may be running
  // inside the scrollbar).
  MWinEntry entry(mw);
  s->PrepareForRemoval();
  mw->Release(s);
}

// Recomputes the rows area, the row height, the scroll range and the scrollbar's existence
// together. It has to run after a change to the size, the margins, the title row, the rows, the
// page count or the display, because drawing and hit tests read the stored results.
void MWinTabPanel::GetSidebarDimensions() {
  const MWinArea& a = actual_area;
  const MWinTabPanelRenderPreferences& r = render_prefs;
  float th = ShownTitleHeight();
  rows_area.x = a.x + r.side_margin;
  rows_area.width = a.width - 2 * r.side_margin;
  // With a title row, the title's own top margin replaces the vertical margin above. A height of
  // 200, a title of 20, a title margin of 0 and a vertical margin of 2 leave 178 for the rows; at
  // 8 a page each is 22.25 high.
  if (prefs.show_title_row) {
    rows_area.y = a.y + r.title_top_margin + th;
    rows_area.height = a.height - r.title_top_margin - th - r.vertical_margin;
  } else {
    rows_area.y = a.y + r.vertical_margin + th;
    rows_area.height = a.height - 2 * r.vertical_margin - th;
  }
  // A page count below 1 would divide by zero, so the whole height stands in for it.
  row_height = per_page >= 1 ? rows_area.height / static_cast<float>(per_page) : rows_area.height;
  MWinLayoutSettings* ls = GetLayoutSettings();
  if (GetNumRows() > per_page && group && ls && mw && mw->GetTextures()) {
    float sw = ls->vert_scrollbar_width;
    // The bar is placed from the design area, since SetOrigPos takes its original position, while
    // the rows area above is in actual coordinates.
    const MWinArea& d = design_area;
    float sx = d.x + d.width - r.side_margin - sw;
    float sy = d.y + TopMargin() + th;
    float sh = d.height - TopMargin() - r.vertical_margin - th;
    // The bar is created once and then moved and given a new range on later calls, so a drag in
    // progress survives a recalculation.
    if (!scrollbar) {
      scrollbar = new MWinVertScrollbar(mw, MWIN_TAB_PANEL_SCROLLBAR_ID, group, MWIN_TEXBUT_DEFAULT, "", sx, sy, sw,
                                        sh);
      scrollbar->SetInternal(1);
      scrollbar->SetValuesDouble(0, 1, 0.1, 0.01);
    }
    scrollbar_shown = 1;
    scrollbar->SetVisibleFlag(1);
    scrollbar->SetOrigPos(sx, sy, sw, sh);
    // Clamping comes before the new range and the binding to the display, so the bar does not
    // start from a position outside its range. For 30 rows at 10 a page the range is 0 to 20.
    ClampDisplay();
    scrollbar->SetValuesDouble(0, GetNumRows() - per_page, per_page, 1);
    // Moving the scrollbar scrolls the table.
    scrollbar->RegisterFloatVariable(&display, 1, 0);
    // The bar takes its strip from the right of the rows. The width was set afresh at the top, so
    // repeated calls do not shrink it further.
    rows_area.width -= sw;
    // A bar that appears while the panel is active has missed the panel's Activate, so it is
    // activated here.
    if (active) scrollbar->Activate();
  } else {
    DropScrollbar();
    ClampDisplay();
  }
}

void MWinTabPanel::UpdateColumnWidths() {
  if (columns.empty()) return;
  // The widths depend on whether a scrollbar takes part of the rows area, so that is settled
  // first.
  GetSidebarDimensions();
  float w = rows_area.width - 2 * render_prefs.side_margin;
  int visible = 0, zero = 0, total = 0;
  for (const _MWinTabPanelColumnInfo& c : columns) {
    // Hidden columns take no part in the counts, so the visible ones share the full width among
    // themselves.
    if (c.hidden) continue;
    visible++;
    total += c.width_percentage;
    if (c.width_percentage == 0) zero++;
  }
  // Columns that all share the rest: automatic widths.
  if (!auto_widths && total == 0) auto_widths = 1;
  for (_MWinTabPanelColumnInfo& c : columns) {
    if (c.hidden || visible == 0) {
      c.width = 0;
    } else if (auto_widths) {
      c.width = w / static_cast<float>(visible);
    } else if (total < 100 && zero > 0) {
      // With w = 200 and percentages 50, 0 and 0, the first column is 100 wide and the other two
      // share the remaining half at 50 each.
      c.width = c.width_percentage == 0 ? static_cast<float>(100 - total) / static_cast<float>(zero) * w * 0.01f
                                        : static_cast<float>(c.width_percentage) * w * 0.01f;
    } else {
      // With no column left to take the rest, or a total of 100 or more, the percentages are
      // scaled to fill the width: 60 and 60 in 200 give 100 each, and 30 and 20 give 120 and 80. A
      // column at 0 beside a total of 100 gets no width and is not drawn.
      c.width = static_cast<float>(c.width_percentage) * w * (100.0f / static_cast<float>(total)) * 0.01f;
    }
  }
  float x = 0;
  for (_MWinTabPanelColumnInfo& c : columns) {
    // The offsets count from the left of the rows area. A hidden column has width 0, so the next
    // one starts at the same place.
    c.x = x;
    x += c.width;
  }
  RenderNeeded();
}

void MWinTabPanel::PositionUpdated() {
  // The page count follows the new height, so it must be refreshed before the row height and the
  // widths are derived from it.
  UpdateNumPerPageVar();
  GetSidebarDimensions();
  UpdateColumnWidths();
}

// ---- Drawing ---------------------------------------------------------------------------------------

char MWinTabPanel::Render() {
  if (!IsOnScreen() || !PrepareForRender()) return 0;
  char cropped = CropRenderAreaToButtonNew2();
  MWinTextureState state = GetRenderState();
  MWinDrawObject("button", id, state);
  if (render_prefs.draw_background) RenderNormalBack(state);
  RenderBack();
  RenderText();
  if (extra_render_cb) {
    MWinArea area = actual_area;
    extra_render_cb(this, &area, state, extra_render_value, extra_render_context);
  }
  if (scrollbar && scrollbar_shown) {
    // The bar is drawn last and under the window's crop instead of the panel's. That changes the
    // crop even if the panel had set none, which is why the restore below also tests the
    // scrollbar.
    CropRenderAreaToWindow();
    scrollbar->RenderNoPrepare();
  }
  if (cropped || scrollbar) RestoreAfterRenderAreaCrop();
  return 1;
}

void MWinTabPanel::RenderBack() {
  const MWinTabPanelRenderPreferences& r = render_prefs;
  MWinTextures* t = mw ? mw->GetTextures() : nullptr;
  if (!t) return;
  float th = ShownTitleHeight();
  if (prefs.show_title_row) {
    char cropped = CropToTableRowsArea(1);
    if (r.draw_heading) {
      ColourRGBA c = {1, 1, 1, r.heading_alpha};
      MWinArea heading = {rows_area.x, actual_area.y + r.title_top_margin, rows_area.width, th};
      DrawStdTexBut(MWIN_STD_TEX_TABPANEL_HEADING, enabled ? MWIN_TEX_STATE_NORMAL : MWIN_TEX_STATE_DISABLED,
                    &heading, &c);
    }
    // The arrow is a square of a third of the title height, centred vertically at the column's
    // right edge: a title of 30 gives a side of 10, starting 10 down. The range test is needed
    // because the sort column may have been set beyond the table.
    if (main_sort >= 0 && main_sort < GetNumColumns()) {
      const _MWinTabPanelColumnInfo& c = columns[static_cast<size_t>(main_sort)];
      float side = th / 3;
      MWinArea mark = {rows_area.x + c.x + c.width - side, actual_area.y + r.title_top_margin + th / 2 - side / 2,
                       side, side};
      DrawStdTexBut(main_ascending ? MWIN_STD_TEX_UP_ARROW : MWIN_STD_TEX_DOWN_ARROW, MWIN_TEX_STATE_NORMAL, &mark,
                    nullptr);
    }
    if (cropped) RestoreAfterCrop();
  }
  if (per_page < 1) {
    DebugErrorAlt(ENG_FUNC, "%s: NUM PER PAGE <= 0", MWinDisplayID(id));
    return;
  }
  int count = GetNumRows();
  int start = static_cast<int>(display);
  if (start < 0) start = 0;
  int end = (count < static_cast<int>(display) + per_page ? count : static_cast<int>(display) + per_page) - 1;
  // One row more than a page is drawn, for the part that shows when the display lies between rows.
  // At 3.5 with 8 a page, rows 3 to 11 are drawn. Without filling, the next line stops at the last
  // existing row.
  if (end < start + per_page) end = start + per_page;
  if (!prefs.fill_empty_rows && end > count - 1) end = count - 1;
  ColourRGBA alpha = {1, 1, 1, r.row_alpha};
  const ColourRGBA* row_colour_mult = (r.row_alpha >= 0 && r.row_alpha < 1) ? &alpha : nullptr;
  if (row_height > 0) {
    // The crop to the rows area cuts off the partly shown first and last rows, which would
    // otherwise run over the title row and the bottom margin.
    char cropped = CropToTableRowsArea(0);
    for (int row = start; row <= end; row++) {
      float y = rows_area.y + (static_cast<float>(row) - display) * row_height;
      char exists = row < count ? 1 : 0;
      int slot = -1;
      // A selected row gets its back even when the ordinary row backs are turned off.
      if (exists && rows[static_cast<size_t>(row)].selected) {
        slot = MWIN_STD_TEX_TABPANEL_ROW_SEL;
      } else if (r.draw_row_backs) {
        slot = !exists                                         ? MWIN_STD_TEX_TABPANEL_ROW_EMPTY
               : (prefs.alternate_row_backs && (row & 1) != 0) ? MWIN_STD_TEX_TABPANEL_ROW_BACK_2
                                                               : MWIN_STD_TEX_TABPANEL_ROW_BACK_1;
      }
      if (slot >= 0) {
        if (shared_row_back) {
          MWinArea strip = {rows_area.x, y, rows_area.width, row_height};
          DrawStdTexBut(slot, MWIN_TEX_STATE_NORMAL, &strip, row_colour_mult);
        } else {
          for (const _MWinTabPanelColumnInfo& c : columns) {
            MWinArea strip = {rows_area.x + c.x, y, c.width, row_height};
            DrawStdTexBut(slot, MWIN_TEX_STATE_NORMAL, &strip, row_colour_mult);
          }
        }
      }
      // The callback is also asked about the empty rows when they are filled, so it must cope with
      // row numbers at or past the row count.
      if (bg_colour_cb) {
        for (int col = 0; col < GetNumColumns(); col++) {
          const _MWinTabPanelColumnInfo& c = columns[static_cast<size_t>(col)];
          if (c.width <= 0) continue;
          char cell_slot = static_cast<char>(255);
          const ColourRGBA* colour = bg_colour_cb(row, col, &cell_slot, this);
          // The slot is read as unsigned, so that a value above 127 does not turn negative and
          // pass the range test. A cell is painted when the callback returns a colour and the slot
          // is a standard texture.
          int s = static_cast<unsigned char>(cell_slot);
          if (colour && s < MWIN_NUM_STD_TEX) {
            MWinArea cell = {rows_area.x + c.x, y, c.width, row_height};
            DrawStdTexBut(s, MWIN_TEX_STATE_NORMAL, &cell, colour);
          }
        }
      }
    }
    if (cropped) RestoreAfterCrop();
  }
  MWinLayoutSettings* ls = GetLayoutSettings();
  float dw = ls ? ls->tab_panel_divider_width : 0;
  if (!r.draw_dividers || !shared_row_back || GetNumColumns() < 2 || dw <= 0) return;
  ColourRGBA half = {1, 1, 1, 0.5f};
  for (int col = 0; col + 1 < GetNumColumns(); col++) {
    const _MWinTabPanelColumnInfo& c = columns[static_cast<size_t>(col)];
    if (c.width <= 0) continue;
    float x = rows_area.x + c.x + c.width - dw / 2;
    // When empty rows are filled, one line runs through title and rows. Otherwise the line is in
    // two parts, one in the title row and one that is as long as the existing rows and scrolls
    // with them.
    if (prefs.fill_empty_rows) {
      char cropped = CropToTableRowsArea(1);
      MWinArea d = {x, actual_area.y + r.divider_top_inset + TopMargin(), dw,
                    actual_area.height - r.vertical_margin - TopMargin() - r.divider_top_inset -
                        r.divider_bottom_inset};
      if (d.height > 0) DrawStdTexBut(MWIN_STD_TEX_TABPANEL_VERT_DIV, MWIN_TEX_STATE_NORMAL, &d, &half);
      if (cropped) RestoreAfterCrop();
      continue;
    }
    if (prefs.show_title_row) {
      MWinArea d = {x, actual_area.y + r.divider_top_inset, dw, th - r.divider_top_inset + r.divider_bottom_inset};
      if (d.height > 0) DrawStdTexBut(MWIN_STD_TEX_TABPANEL_VERT_DIV, MWIN_TEX_STATE_NORMAL, &d, &half);
    }
    char cropped = CropToTableRowsArea(0);
    // The line starts where row 0 would be: at display 2 with a row height of 20 it begins 40
    // above the rows area, and the crop hides that part.
    MWinArea d = {x, rows_area.y - display * row_height, dw,
                  static_cast<float>(count) * row_height - r.vertical_margin - TopMargin() - r.divider_top_inset -
                      r.divider_bottom_inset};
    if (d.height > 0) DrawStdTexBut(MWIN_STD_TEX_TABPANEL_VERT_DIV, MWIN_TEX_STATE_NORMAL, &d, &half);
    if (cropped) RestoreAfterCrop();
  }
}

void MWinTabPanel::RenderText() {
  if (!mw || font_num < 0 || columns.empty() || (rows.empty() && !prefs.show_title_row) || row_height <= 0) return;
  if (per_page < 1) {
    DebugErrorAlt(ENG_FUNC, "%s: NUM PER PAGE <= 0", MWinDisplayID(id));
    return;
  }
  EngFont* font = GetTextFont();
  if (!font) return;
  // The font's colour and scale are brought up to date and then saved. The cells work from the
  // saved values, so one cell's scale does not carry over into the next, and the end of the method
  // puts them back.
  UpdateTextFontColourAndScale();
  float font_sx = 1, font_sy = 1;
  ColourRGBA font_colour;
  font->GetScale(&font_sx, &font_sy);
  font->GetColour(&font_colour);
  MWinLayoutSettings* ls = GetLayoutSettings();
  float margin = ls ? ls->panel_text_margin : 0;
  // One cell: its text in its colour and scale, cropped to the cell (and
  // to `clip` when given).
  auto cell = [&](int row, int col, float y, float h, const MWinArea* clip) {
    const _MWinTabPanelColumnInfo& c = columns[static_cast<size_t>(col)];
    // Row -1 asks the callbacks for the column's title. A null or empty text ends the cell before
    // any font change.
    const char* text = entry_cb(row, col, this);
    if (!text || !text[0]) return;
    const Vector2d* s = text_scale_cb ? text_scale_cb(row, col, this) : nullptr;
    float sx = (s ? s->x : 1) * font_sx, sy = (s ? s->y : 1) * font_sy;
    // A colour from the callback replaces the product of font and row or title colour. A column
    // colour is still multiplied into it in ordinary rows, but not in the title.
    const ColourRGBA* own = text_colour_cb ? text_colour_cb(row, col, this) : nullptr;
    ColourRGBA colour;
    if (row < 0) {
      sx *= title_scale[0];
      sy *= title_scale[1];
      colour = own ? *own
                   : ColourRGBA{font_colour.r * title_colour.r, font_colour.g * title_colour.g,
                                font_colour.b * title_colour.b, font_colour.a * title_colour.a};
    } else {
      const float* rs = row_scale[row & 1];
      const ColourRGBA& rc = row_colour[row & 1];
      sx *= rs[0];
      sy *= rs[1];
      if (c.style_on) {
        sx *= c.scale_x;
        sy *= c.scale_y;
      }
      ColourRGBA base = own ? *own
                            : ColourRGBA{font_colour.r * rc.r, font_colour.g * rc.g, font_colour.b * rc.b,
                                         font_colour.a * rc.a};
      if (c.colour_on && !own) {
        base = {base.r * c.colour.r, base.g * c.colour.g, base.b * c.colour.b, base.a * c.colour.a};
      } else if (c.colour_on) {
        base = {own->r * c.colour.r, own->g * c.colour.g, own->b * c.colour.b, own->a * c.colour.a};
      }
      colour = base;
    }
    MWinArea area = {rows_area.x + c.x, y, c.width, h};
    MWinArea crop = area;
    if (clip) {
      // The crop is the vertical overlap of the cell and the clip: a row from 90 to 110 in a rows
      // area starting at 100 keeps 100 to 110. The text is still laid out in the full cell, so it
      // does not shift while it scrolls out of view.
      float top = crop.y > clip->y ? crop.y : clip->y;
      float bottom = crop.y + crop.height < clip->y + clip->height ? crop.y + crop.height : clip->y + clip->height;
      crop.y = top;
      crop.height = bottom - top;
      if (crop.height <= 0) return;
    }
    char cropped = CropRenderAreaToArea(&crop);
    font->SetScale(sx, sy);
    font->SetColour(&colour);
    MWinTextAlign align = c.align >= 0 ? static_cast<MWinTextAlign>(c.align) : text_align;
    mw->RenderText(font_num, align, margin, &area, nullptr, text, 0, 1, 0);
    if (cropped) RestoreAfterCrop();
  };
  if (prefs.show_title_row && entry_cb) {
    for (int col = 0; col < GetNumColumns(); col++) {
      if (columns[static_cast<size_t>(col)].width > 0) {
        cell(-1, col, actual_area.y + render_prefs.title_top_margin, ShownTitleHeight(), nullptr);
      }
    }
  }
  if (entry_cb) {
    int first = GetFirstDisplayedRow();
    // This is one row past GetLastDisplayedRow, to include the row partly shown at the bottom.
    int last = static_cast<int>(display) + per_page;
    if (last > GetNumRows() - 1) last = GetNumRows() - 1;
    for (int row = first; row <= last; row++) {
      float y = rows_area.y + (static_cast<float>(row) - display) * row_height;
      if (y < 0 || y >= 480 - row_height) continue;
      for (int col = 0; col < GetNumColumns(); col++) {
        if (columns[static_cast<size_t>(col)].width > 0) cell(row, col, y, row_height, &rows_area);
      }
    }
  }
  font->SetScale(font_sx, font_sy);
  font->SetColour(&font_colour);
}

// ---- Input -------------------------------------------------------------------------------------------

char MWinTabPanel::HandleMouseButtonPressed(char button, char down, char flag) {
  if (!mw) return 0;
  // The scrollbar comes first. While it is dragged it gets the button events even with the cursor
  // elsewhere, so that the release can end the drag.
  if (scrollbar && (scrollbar->IsDragging() ||
                    mw->IsMouseViewportCursorInArea(scrollbar->GetActualArea(), nullptr))) {
    return scrollbar->HandleMouseButtonPressed(button, down, flag);
  }
  if (!ShouldHandleMouseButtonPressed(button, down, flag) || columns.empty()) return 0;
  float mx = mw->GetViewportMouseX(), my = mw->GetViewportMouseY();
  const MWinArea& ra = rows_area;
  if (mx >= ra.x && mx < ra.x + ra.width && my >= ra.y && my < ra.y + ra.height) {
    // Pressing just claims the click; the row is selected when the button is released.
    if (down) return 1;
    if (press_state || row_height <= 0 || !prefs.allow_selection) return 1;
    // This reverses the drawing formula: 50 below the top with a row height of 20 and a display of
    // 2.5 gives row 5. A click below the last row is claimed but selects nothing.
    int row = static_cast<int>((my - ra.y) / row_height + display);
    if (row < 0 || row >= GetNumRows()) return 1;
    char toggles = prefs.selection_mode == 2 ? 1 : 0;
    // In mode 2 a click flips its own row. In the other modes it replaces the selection, unless
    // Command or Shift is held, when the row is added to it.
    if (!toggles && eng_key_down[ENG_KEY_COMMAND] < 2 && eng_key_down[ENG_KEY_SHIFT] < 2) ClearSel();
    SelectRow(row, toggles ? -1 : 1, 1, 1);
    return 1;
  }
  float title_top = actual_area.y + render_prefs.title_top_margin;
  if (prefs.show_title_row && my >= title_top && my < ra.y) {
    if (down || button != 0 || !prefs.allow_sorting) return 1;
    int col = -1;
    for (int c = 0; c < GetNumColumns(); c++) {
      const _MWinTabPanelColumnInfo& ci = columns[static_cast<size_t>(c)];
      if (ci.width > 0 && mx >= ra.x + ci.x && mx < ra.x + ci.x + ci.width) col = c;
    }
    if (col < 0) return 1;
    // A click on the sort column reverses its direction; a click on another makes that the main
    // column, descending, and the old one the secondary. Clicking 2, 2 and 0 ends with 0
    // descending and 2 ascending as secondary.
    if (col == main_sort) {
      main_ascending = main_ascending ? 0 : 1;
    } else {
      secondary_sort = main_sort;
      secondary_ascending = main_ascending;
      main_sort = col;
      main_ascending = 0;
    }
    RenderNeeded();
    if (HasCallback()) {
      MWinButtonCallbackInfo info;
      FillCallbackInfo(&info);
      // Row -1 with the title flag tells the program that a heading was clicked. The panel keeps
      // just the sort state, so putting the data in order is left to the callback.
      info.tab_row = -1;
      info.tab_column = col;
      info.tab_title_clicked = 1;
      info.tab_click_kind = 1;
      CallKindCallback(&info);
    }
    return 1;
  }
  return 0;
}

char MWinTabPanel::HandleMouseButtonDoubleClicked(char button) {
  if (!ShouldHandleMouseButtonDoubleClicked(button)) return 0;
  if (!prefs.allow_selection || prefs.selection_mode != 0) return 0;
  // The row is taken from the selection that the earlier click made, not from the cursor. Click
  // kind 2 tells the callback that this was a double click.
  SelectRow(GetFirstSelectedRow(), 1, 1, 2);
  return 1;
}

void MWinTabPanel::HandleMouseButtonPressCanceled() {
  if (scrollbar) scrollbar->HandleMouseButtonPressCanceled();
  MWinButton::HandleMouseButtonPressCanceled();
}

char MWinTabPanel::HandleMouseMove() {
  if (scrollbar && scrollbar->IsDragging()) {
    scrollbar->HandleMouseMove();
    // The drag writes straight into the display, so the layout is recomputed to clamp it.
    GetSidebarDimensions();
    return 1;
  }
  return MWinButton::HandleMouseMove();
}

void MWinTabPanel::MoveSelection(int step) {
  if (!prefs.allow_selection || prefs.selection_mode != 0) return;
  int row = GetFirstSelectedRow();
  if (row < 0) return;
  int next = row + step;
  if (next < 0) next = 0;
  if (next > GetNumRows() - 1) next = GetNumRows() - 1;
  if (next == row) return;
  // The old row is deselected silently, so the callback runs once, for the new row. Steps stop at
  // the ends: a page of 10 down from row 15 of 20 selects row 19.
  SelectRow(row, 0, 0, 0);
  SelectRow(next, 1, 1, 0);
}

char MWinTabPanel::HandleMouseWheel(int delta) {
  // With a scrollbar the wheel scrolls the table. Without one all rows fit, so the wheel moves the
  // selection instead, a positive delta going up.
  if (scrollbar) {
    if (scrollbar->HandleMouseWheel(delta)) GetSidebarDimensions();
    return 1;
  }
  if (delta != 0) MoveSelection(delta > 0 ? -1 : 1);
  return 1;
}

char MWinTabPanel::HandleKeyDown(int key) {
  int step;
  switch (key) {
    case ENG_KEY_UP:
      step = -1;
      break;
    case ENG_KEY_DOWN:
      step = 1;
      break;
    case ENG_KEY_PAGE_UP:
      step = -per_page;
      break;
    case ENG_KEY_PAGE_DOWN:
      step = per_page;
      break;
    default:
      return PostHandleKeyDown(key, 0);
  }
  if (scrollbar) {
    float before = display;
    display += static_cast<float>(step);
    ClampDisplay();
    // The layout and the redraw are needed just when the display really moved; at either end the
    // key is still claimed.
    if (display != before) {
      GetSidebarDimensions();
      RenderNeeded();
    }
    return 1;
  }
  MoveSelection(step);
  return 1;
}

char MWinTabPanel::KeepFocusOnMouseMove() { return scrollbar ? scrollbar->KeepFocusOnMouseMove() : 0; }

void MWinTabPanel::Activate() {
  MWinButton::Activate();
  if (scrollbar) scrollbar->Activate();
}

void MWinTabPanel::Deactivate() {
  // The bar is deactivated before the panel, the reverse of the order in Activate.
  if (scrollbar) scrollbar->Deactivate();
  MWinButton::Deactivate();
}
