// The tab panel (kind 15): a table of rows and columns whose cell texts come
// from callbacks, with an optional title row that can show a sort
// indicator, alternating row backgrounds, a selection of rows, and its own
// vertical scrollbar ("MWIN_TP_VS_ID", in no group: the panel draws it and
// passes input to it) whenever there are more rows than fit. Made by
// MWinGroup::AddTabPanel. The panel does not reorder rows: the entry
// callback reads the sort columns.
#ifndef MWIN_TAB_PANEL_H
#define MWIN_TAB_PANEL_H

#include <vector>

#include "MWinButton.h"

class MWinVertScrollbar;

#define MWIN_TAB_PANEL_SCROLLBAR_ID "MWIN_TP_VS_ID"

struct _MWinTabPanelColumnInfo {
  EngUInt8 width_percentage;  // 0: shares the rest
  float width;                // computed
  float x;                    // computed, from the table's left edge
  EngInt32 align;             // MWinTextAlign; -1 the panel's
  char style_on;
  float scale_x;
  float scale_y;
  char colour_on;
  ColourRGBA colour;
  char hidden;
};

struct _MWinTabPanelRowInfo {
  char selected;
};

struct MWinTabPanelPreferences {
  char show_title_row;
  char alternate_row_backs;
  char fill_empty_rows;
  char allow_selection;
  char selection_mode;  // 0 single, 1 adding, 2 toggling
  char allow_sorting;
  float title_row_height;
};

struct MWinTabPanelRenderPreferences {
  char draw_background;
  float side_margin;
  float vertical_margin;
  float title_top_margin;
  char draw_dividers;
  float divider_top_inset;
  float divider_bottom_inset;
  char draw_row_backs;
  float row_alpha;
  char draw_heading;
  float heading_alpha;
};

// Row -1 is the title row. A null answer means "none" (no text, no
// override).
typedef const ColourRGBA* (*MWIN_TABPANEL_BG_COLOUR_CB)(int row, int column, char* standard_slot, MWinTabPanel* p);
typedef const ColourRGBA* (*MWIN_TABPANEL_TEXT_COLOUR_CB)(int row, int column, MWinTabPanel* panel);
typedef const Vector2d* (*MWIN_TABPANEL_TEXT_SCALE_CB)(int row, int column, MWinTabPanel* panel);

class MWinTabPanel : public MWinButton {
 public:
  MWinTabPanel(MWin* mw, const char* id, MWinGroup* group, const char* texbut, float x, float y, float w, float h);
  ~MWinTabPanel() override;

  void Reset();
  void Free();

  // ---- Set-up ----
  // cols at least 1, rows at least 0; num_per_page -3 and -2 the denser
  // automatic modes, below 1 automatic, else that many rows. A null
  // callback keeps the one set before (none: refused).
  char SetEntryCallback(int rows, int cols, int num_per_page, MWIN_TABPANEL_ENTRY_CB cb);
  char SetNumRows(int n);
  void RemoveAllRows();
  int GetNumRows() const { return static_cast<int>(rows.size()); }
  int GetNumColumns() const { return static_cast<int>(columns.size()); }
  void RemoveEntryCallbacks();
  void SetEntryBgColourCallback(MWIN_TABPANEL_BG_COLOUR_CB cb) { bg_colour_cb = cb; }
  void SetEntryTextColourCallback(MWIN_TABPANEL_TEXT_COLOUR_CB cb) { text_colour_cb = cb; }
  void SetEntryTextScaleCallback(MWIN_TABPANEL_TEXT_SCALE_CB cb) { text_scale_cb = cb; }
  void SetPreferences(char show_title_row, char alternate_row_backs, char fill_empty_rows, char allow_selection,
                      char selection_mode, char allow_sorting, float title_row_height);
  char SetPreferences(const MWinTabPanelPreferences* prefs);
  // A negative value keeps the current one.
  void SetRenderPreferences(char draw_background, float side_margin, float vertical_margin, float title_top_margin,
                            char draw_dividers, float divider_top_inset, float divider_bottom_inset,
                            char draw_row_backs, float row_alpha, char draw_heading, float heading_alpha);
  char SetRenderPreferences(const MWinTabPanelRenderPreferences* prefs);
  const MWinTabPanelPreferences* GetPreferences() const { return &prefs; }
  const MWinTabPanelRenderPreferences* GetRenderPreferences() const { return &render_prefs; }
  void AllowSelection(char on);
  void AllowMultipleRowsSelection(char mode);
  void AutoCalcColumnWidths(char on);
  char SetColumnWidthPercentage(int col, int percent);
  char SetColumnTextAlign(int col, MWinTextAlign align);
  const _MWinTabPanelColumnInfo* GetColumn(int col) const;
  void SetMainSortColumn(int col, char ascending, char keep_previous);
  int GetMainSortColumn() const { return main_sort; }
  char IsMainSortAscending() const { return main_ascending; }
  int GetSecondarySortColumn() const { return secondary_sort; }
  char IsSecondarySortAscending() const { return secondary_ascending; }
  void SetTitleTextScale(float x, float y);
  void SetTitleTextColour(const ColourRGBA* colour);
  // Row parity 0 the even rows, 1 the odd ones.
  void SetRowTextScale(int parity, float x, float y);
  void SetRowTextColour(int parity, const ColourRGBA* colour);

  // ---- Selection and display ----
  // select 1 or more sets, 0 clears, below 0 toggles; the row is scrolled
  // into view. 0 after an error or when the callback removed the panel.
  char SelectRow(int row, char select, char call_callback, char click_kind);
  char IsRowSelected(int row) const;
  void ClearSel();
  void SelectAll();
  int GetNumSelectedRows() const;
  int GetFirstSelectedRow() const;
  int GetNthSelectedRowNumber(int n) const;
  void SetFirstRowDisplayed(int row);
  void EnsureLastRowDisplayed();
  float GetDisplayPos() const { return display; }
  int GetNumPerPage() const { return per_page; }
  int GetFirstDisplayedRow() const;
  int GetLastDisplayedRow() const;
  int GetNumDisplayedRows() const;
  int GetNthDisplayedRowNumber(int n) const { return GetFirstDisplayedRow() + n; }
  char GetEntryDisplayedArea(int row, int col, MWinArea* out) const;
  char GetNthDisplayedRowDimensionForColumn(int n, int col, MWinArea* out) const;
  char CropToTableRowsArea(char with_title_row);
  void RestoreAfterCrop();
  char WantsScrollingInput(char kind) const { return (kind == 1 && scrollbar) ? 1 : 0; }
  MWinVertScrollbar* GetScrollbar() const { return scrollbar; }
  float GetRowHeight() const { return row_height; }
  float GetTitleRowHeight() const { return title_height; }
  const MWinArea* GetRowsArea() const { return &rows_area; }

  // ---- Layout ----
  void UpdateNumPerPageVar();
  void GetSidebarDimensions();
  void UpdateColumnWidths();

  // ---- Virtual operations ----
  void PositionUpdated() override;
  char Tick() override { return 0; }
  char Render() override;
  char HandleMouseButtonPressed(char button, char down, char flag) override;
  char HandleMouseButtonDoubleClicked(char button) override;
  void HandleMouseButtonPressCanceled() override;
  char HandleMouseMove() override;
  char HandleMouseWheel(int delta) override;
  char HandleKeyDown(int key) override;
  char KeepFocusOnMouseMove() override;
  void Activate() override;
  void Deactivate() override;

  void RenderBack();
  void RenderText();

 private:
  void DropScrollbar();
  // Moves the first selected row by `step` (key or wheel, single selection).
  void MoveSelection(int step);
  // The title height as the layout uses it (0 without a title row).
  float ShownTitleHeight() const { return prefs.show_title_row ? title_height : 0; }
  // The top margin above the title row, or the vertical margin without one.
  float TopMargin() const {
    return prefs.show_title_row ? render_prefs.title_top_margin : render_prefs.vertical_margin;
  }
  void ClampDisplay();

  std::vector<_MWinTabPanelColumnInfo> columns;
  std::vector<_MWinTabPanelRowInfo> rows;
  EngInt32 per_page;
  EngUInt8 per_page_mode;  // 0 fixed, 1 automatic, 2 dense, 3 very dense
  MWinTabPanelPreferences prefs;
  char auto_widths;
  char shared_row_back;
  MWinTabPanelRenderPreferences render_prefs;
  float title_scale[2];
  ColourRGBA title_colour;
  float row_scale[2][2];
  ColourRGBA row_colour[2];
  EngInt32 main_sort;
  char main_ascending;
  EngInt32 secondary_sort;
  char secondary_ascending;
  MWIN_TABPANEL_ENTRY_CB entry_cb;
  MWIN_TABPANEL_BG_COLOUR_CB bg_colour_cb;
  MWIN_TABPANEL_TEXT_COLOUR_CB text_colour_cb;
  MWIN_TABPANEL_TEXT_SCALE_CB text_scale_cb;
  float display;
  float row_height;
  float title_height;
  MWinArea rows_area;  // table x, rows top, table width, rows height
  char scrollbar_shown;
  MWinVertScrollbar* scrollbar;
};

#endif
