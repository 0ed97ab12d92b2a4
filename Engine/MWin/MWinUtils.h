// What every part of the in-game windowing toolkit shares: identifiers and
// areas with their helpers, the widescreen correction, the enumerations, the
// button callback record and the callback types, the screen-controller
// interface and the two settings records.
//
// Ownership: MWin -> MWinDesktop -> MWinCollection (five window lists, one
// per layout) -> MWinWindow -> MWinGroup -> MWinButton. Every child keeps a
// plain pointer to the toolkit and to its parent; parents delete their
// children, last to first. Within a window, list order is z-order: hit tests
// walk groups and buttons from the last to the first, drawing from the first
// to the last.
#ifndef MWIN_UTILS_H
#define MWIN_UTILS_H

#include "EngKeys.h"
#include "EngToolkitHooks.h"
#include "EngTypes.h"

class MWin;
class MWinDesktop;
class MWinCollection;
class MWinWindow;
class MWinGroup;
class MWinButton;
class MWinScreens;
class MWinTabPanel;
class MWinVertScrollbar;
class EngTexture;

// ---- Identifiers and areas ------------------------------------------------

// A name of at most 31 characters and its terminator. Comparison is exact;
// an empty identifier equals nothing.
#define MWIN_ID_SIZE 32
typedef char MWinID[MWIN_ID_SIZE];

// x, y, width, height in the 640 x 480 virtual screen, y growing downwards.
typedef Dimension MWinArea;

// ---- Enumerations ---------------------------------------------------------

enum _MWinButtonType : EngInt32 {
  MWIN_BUTTON_NONE = 0,
  MWIN_BUTTON_PUSH = 1,
  MWIN_BUTTON_STATIC_TEXT = 2,
  MWIN_BUTTON_TEXT_EDIT = 3,
  MWIN_BUTTON_HORZ_SCROLLBAR = 4,
  MWIN_BUTTON_VERT_SCROLLBAR = 5,
  MWIN_BUTTON_UNUSED_6 = 6,
  MWIN_BUTTON_LIST = 7,
  MWIN_BUTTON_CHECK_BOX = 8,
  MWIN_BUTTON_CHOICE = 9,
  MWIN_BUTTON_PANEL = 10,
  MWIN_BUTTON_COLOUR = 11,
  MWIN_BUTTON_PIE = 12,
  MWIN_BUTTON_GRAPH = 13,
  MWIN_BUTTON_SCRIPT = 14,
  MWIN_BUTTON_TAB_PANEL = 15,
  MWIN_BUTTON_RANGE = 16,
  MWIN_BUTTON_FRAME = 17,
};
typedef _MWinButtonType MWinButtonType;

// The look state of a widget, and the index of a texture button's states.
enum _MWinTextureState : EngInt32 {
  MWIN_TEX_STATE_NORMAL = 0,
  MWIN_TEX_STATE_HIGHLIGHTED = 1,
  MWIN_TEX_STATE_PRESSED = 2,
  MWIN_TEX_STATE_DISABLED = 3,
};
typedef _MWinTextureState MWinTextureState;

enum _MWinTextAlign : EngInt32 {
  MWIN_TEXT_ALIGN_LEFT = 0,
  MWIN_TEXT_ALIGN_CENTRE = 1,
  MWIN_TEXT_ALIGN_RIGHT = 2,
};
typedef _MWinTextAlign MWinTextAlign;

// Sounds the toolkit asks the program to play (MWin::SetSoundPlayCallback).
enum _MWinSoundEvent : EngInt32 {
  MWIN_SOUND_CLICK = 0,      // a push-button press or click
  MWIN_SOUND_KEY = 1,        // a key click (typing, wheel)
  MWIN_SOUND_SELECTION = 2,  // a selection change, editing switched on or off
  MWIN_SOUND_HIGHLIGHT = 3,  // the pointer reached another enabled tab stop
};

// The stage passed to the current screen controller's RenderCB.
enum MWinRenderStage : EngInt32 {
  MWIN_RENDER_STAGE_BEFORE_MAIN = 0,
  MWIN_RENDER_STAGE_AFTER_MAIN = 1,
  MWIN_RENDER_STAGE_AFTER_POPUPS = 2,
};

// How MWin::RenderMain prepares the screen.
enum _MWinClearMethod : EngInt32 {
  MWIN_CLEAR_NONE = 0,
  MWIN_CLEAR_COLOUR = 1,
  MWIN_CLEAR_COLOUR_AND_DEPTH = 2,
  MWIN_CLEAR_IMAGE = 3,
};

enum _MWinWindowType : EngInt32 {
  MWIN_WINDOW_NORMAL = 0,
  MWIN_WINDOW_MODAL = 1,
};

// Message numbers of the one-slot queue.
enum _MWinMessageNum : EngInt32 {
  MWIN_MESSAGE_CALL_CALLBACK = 0,
};

// Engine key codes the toolkit reacts to, and the modifier entries of
// eng_key_down (a value of 2 or more means held).
#define MWIN_KEY_TAB ENG_KEY_TAB
#define MWIN_KEY_RETURN ENG_KEY_RETURN
#define MWIN_KEY_ESCAPE ENG_KEY_ESCAPE
#define MWIN_KEY_SPACE ENG_KEY_SPACE
#define MWIN_KEY_SHIFT ENG_KEY_SHIFT
#define MWIN_KEY_CONTROL ENG_KEY_CONTROL
#define MWIN_KEY_COMMAND ENG_KEY_COMMAND

// ---- Callbacks --------------------------------------------------------------

// Filled for every button callback (all zero first); the kinds that hold a
// value add it.
struct _MWinButtonCallbackInfo {
  MWinID button_id;
  MWinID window_id;
  MWinButton* button;
  // Check box: the new state.
  char check_state;
  // Choice: the item and whether the call reports a highlight only.
  EngInt32 choice_item;
  char choice_highlight;
  // Panel: the call kind, the position and the selection mode.
  EngInt32 panel_call_kind;
  EngInt32 panel_pos;
  EngInt32 panel_selection_mode;
  // Tab panel: the row, its selected flag after the change, whether the
  // call reports a sort change (a click on the title row), the click kind
  // (0 key or wheel, 1 click, 2 double click) and the column.
  EngInt32 tab_row;
  EngInt32 tab_column;
  char tab_selected;
  char tab_title_clicked;
  char tab_click_kind;
  // Text edit: 1 editing ended and the text was accepted (Return), 0 editing
  // ended otherwise, -1 the text changed while editing.
  signed char text_edit_end;
  // Scrollbar: changed by the user (1 while dragging) and the position.
  char scroll_by_user;
  double scroll_pos;
  // Drop-down list: 0 the open highlight moved, 1 closed and accepted, 2
  // closed without accepting; the position; whether it is open.
  char list_event;
  EngInt32 list_pos;
  char list_open;
  // Range: changed by the user.
  char range_by_user;
};
typedef _MWinButtonCallbackInfo MWinButtonCallbackInfo;

typedef void (*MWIN_BUTTON_CB)(MWin* mw, MWinButtonCallbackInfo* info, int value_a, int value_b);
typedef void (*MWIN_BUTTON_CB_2)(MWin* mw, MWinButtonCallbackInfo* info, int value_a, int value_b, void* context);
typedef void (*MWIN_BUTTON_PLAIN_CB)();
typedef void (*MWIN_BUTTON_PLAIN_CB_2)(void* context);
typedef const char* (*MWIN_STR_CB)(int index, MWinButton* button, void* context);
// MWIN_POPUP_CALLBACK comes with the engine's toolkit hooks.
typedef void (*MWIN_POPUP_SEL_CB)(MWin* mw, int item, void* context);
typedef int* MWIN_POPUP_INT_P;
typedef const char* (*MWIN_TABPANEL_ENTRY_CB)(int row, int column, MWinTabPanel* panel);
typedef void (*MWIN_SOUND_CB)(_MWinSoundEvent event, void* context);
// Replaces the main window's cursor query: the position in window pixels.
typedef void (*MWIN_CURSOR_CB)(int* x, int* y, void* a, void* b);
// Non-zero consumes the key.
typedef char (*MWIN_WINDOW_KEY_DOWN_CB)(int key, MWinWindow* window);
// A left press on no button of the window; non-zero consumes it.
typedef char (*MWIN_WINDOW_EMPTY_PRESS_CB)(MWinWindow* window, void* context);
// First look at every key-down of a collection; non-zero consumes it.
typedef char (*MWIN_COLLECTION_KEY_DOWN_CB)(int key, void* context);
// Asked after a button's own key handling; non-zero consumes the key.
typedef char (*MWIN_BUTTON_KEY_DOWN_CB)(int key, MWinButton* button);
// Takes a wheel event of the button; the result is the event's.
typedef char (*MWIN_BUTTON_WHEEL_CB)(int delta);

// ---- Screen controller --------------------------------------------------------

// A screen: builds its collection and receives the button events of the
// windows it is attached to (MWinWindow::SetController).
class MWinCollectionController {
 public:
  MWinCollectionController() : screens(nullptr) {}
  // Builds the screen's collection, windows and buttons; 0 on failure.
  virtual char CreateCollection(MWin* mw) = 0;
  // The screen stops: forget cached window and button pointers.
  virtual void RemoveVars() = 0;
  virtual void StartingCB(void* parameter) = 0;
  // Every frame while current, before the toolkit's own tick.
  virtual void TickCB() = 0;
  virtual void RenderCB(MWinRenderStage stage) = 0;
  // A button event of one of its windows; non-zero lets the toolkit play
  // the click after a push button or a title-bar button.
  virtual char ButtonsCallback(MWinButton* button, MWinButtonCallbackInfo* info) = 0;
  virtual ~MWinCollectionController() {}

  void SetScreens(MWinScreens* s) { screens = s; }
  MWinScreens* GetScreens() const { return screens; }

 private:
  MWinScreens* screens;
};

// ---- Settings records ---------------------------------------------------------

// The sizes of one screen layout. Five design records live in the settings
// block; MWin::UpdateLayoutSettings copies them into five working records and
// multiplies the horizontal sizes (marked "x rx") by the widescreen ratio.
struct MWinLayoutSettings {
  float title_bar_height;
  float title_text_margin;  // x rx
  float title_button_width;
  float title_button_height;
  float title_button_gap;  // x rx
  float title_button_y_offset;
  char hide_button_on_right;
  float std_button_width;
  float std_button_height;
  float window_margin_x;
  float window_margin_y;
  float extra_vert_bar_width;    // x rx
  float extra_vert_thumb_width;  // x rx
  float extra_horz_bar_height;
  float extra_horz_thumb_height;
  float text_scale_x;
  float text_scale_y;
  float text_margin;  // x rx
  float text_margin_per_height;
  float two_line_offset;
  float panel_text_margin;  // x rx
  float arrow_width;        // x rx
  float arrow_height;
  float arrow_gap;  // x rx
  float horz_scrollbar_height;
  float horz_thumb_length;
  float vert_scrollbar_width;  // x rx
  float vert_thumb_length;
  float sidebar_width;  // x rx
  float sidebar_min_thumb_height;
  float horz_scrollbar_end_margin;
  float vert_scrollbar_end_margin;
  float list_arrow_width;  // x rx
  float list_arrow_height;
  float list_margin;      // x rx
  float check_box_width;  // x rx
  float check_box_height;
  float check_box_inset;  // x rx
  float check_box_gap;    // x rx
  float choice_box_gap;   // x rx
  float script_margin_x;  // x rx
  float script_margin_y;
  float tab_panel_title_row_height;
  float tab_panel_divider_width;  // x rx
  float tab_panel_divider_top_inset;
  float tab_panel_divider_bottom_inset;
  float graph_values[7];     // 4, 5 and 6 (counting from 1) x rx
  float range_values[3];     // x rx
  float spare_values[3];     // 1 and 3 x rx
  EngInt32 colour_border_x;  // x rx, rounded
  EngInt32 colour_border_y;
  float spare_values_2[2];  // the first x rx
  float frame_values[4];    // 2 and 3 x rx
};

#define MWIN_NUM_LAYOUTS 5

// The toolkit-wide settings block (MWin::GetSettings, MWin::SetSettings).
struct _MWinSettings {
  // Set by MWin::SetControlledFromMainSettings; the toolkit does not read them.
  char controlled_from_main_settings[4];
  char activate_collection_under_mouse;
  char activate_window_under_mouse;
  EngInt32 clear_method;
  // JPEG file drawn by clear method 3.
  char background_image_file[256];
  // When set, drawn by clear method 3 instead of the file (borrowed).
  EngTexture* background_image_texture;
  char panel_focus_look;
  char panel_full_back;
  char panel_full_back_highlighted;
  float disabled_text_alpha;
  // Copied into every new button.
  char shrink_texts_to_fit;
  char choice_box_style;
  char tab_panel_defaults[4];
  char pie_draw_flags[3];
  char pie_blend_type;
  ColourRGB pie_colours[3];
  ColourRGBA graph_colours[2];
  float graph_value;
  char graph_flags[3];
  float colour_picker_values[3];
  MWinLayoutSettings design_layouts[MWIN_NUM_LAYOUTS];
};
typedef _MWinSettings MWinSettings;

// The standard values of one layout's record from the standard control
// width, height and the two margins. With `full` 0 the title bar height,
// the title text margin and the standard button width and height are kept.
void MWinSetStandardLayoutSettings(MWinLayoutSettings* layout, int layout_num, float std_w, float std_h, float margin,
                                   float margin2, char full);
// Multiplies the marked fields of a working record by the ratio r (the
// colour border x rounded, an exact half towards zero).
void MWinApplyRatioToLayoutSettings(MWinLayoutSettings* layout, float r);

// ---- Helpers --------------------------------------------------------------------

// Copies an identifier (1), or logs "No Dest ID", "No Source ID" or
// "Source string Too Long <%s>" (32 characters or more) and leaves the
// destination as it was (0).
char MWinCopyID(char* dst, const char* src);
char MWinIsIDEmpty(const char* id);
char MWinAreIDsTheSame(const char* a, const char* b);
// The identifier, or "(empty id)", for log lines.
const char* MWinDisplayID(const char* id);

MWinArea* MWinCopyArea(MWinArea* dst, const MWinArea* src);
MWinArea* MWinSetArea(MWinArea* area, float x, float y, float w, float h);
// x <= px < x + w and y <= py < y + h.
char MWinIsPointInArea(const MWinArea* area, float px, float py);

// The widescreen correction of a span that keeps its centre.
float MWinApplyWidescreenRatioToXPos(float x, float w);
float MWinApplyNarrowscreenRatioToYPos(float y, float h);
float MWinUnapplyWidescreenRatioToXPos(float x, float w);

// The button n places further (or back) in its group's list; n 0 is the
// button itself. Null after logging for a null button, a negative n or the
// end of the group's list.
MWinButton* MWinGetNextButton(MWinButton* button, int n);
MWinButton* MWinGetPrevButton(MWinButton* button, int n);

// Null buttons are ignored.
void MWinShowButton(MWinButton* button, char show);
void MWinHideButton(MWinButton* button);
void MWinEnableButton(MWinButton* button, char enable);
void MWinDisableButton(MWinButton* button);

// Closes the program when the answer is 0; returns 1.
char MWinCloseProgramCB(char result, void* context);

// ---- Fault injection (tests) ------------------------------------------------------

// Places where a test can make the toolkit meet a failure it cannot
// otherwise provoke.
enum MWinFault {
  MWIN_FAULT_FONT_TABLE_GROWTH = 0,  // the user-font table cannot grow
  MWIN_FAULT_POPUP_WINDOW = 1,       // the popup window cannot be made
  MWIN_FAULT_POPUP_BUTTON = 2,       // a popup button cannot be made
  MWIN_NUM_FAULTS = 3,
};
// The n-th next pass through the place fails (1: the very next; 0: none).
void MWinInjectFaultForTests(MWinFault fault, int n);
// 1 when this pass through the place is to fail.
char MWinFaultHere(MWinFault fault);

#endif
