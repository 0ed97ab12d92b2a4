/*
 * Keeps the state of one native window, its controls and its menu entries, and leaves the platform
 * work to the methods ending in _LINUX. Menu columns and rows must be added before
 * CreateMainWindow, controls after it. A control is known by its index in the controls vector,
 * which stays valid until the window is destroyed, since controls are only appended. Sizes and
 * positions are fitted to the available space first and then enlarged by font_scale if that is
 * above 1. The created flag guards most calls, and quit ends the message processing.
 */
#include "SWin.h"

#include <cstring>

#include "EngDebug.h"
#include "EngFile.h"
#include "EngMisc.h"

SWin::SWin()
    : created(0), x(0), y(0), width(0), height(0), font_scale(1.0f), quit(0), control_count(0),
      callback_context(nullptr), menu_command_cb(nullptr), controller(nullptr), platform_window(nullptr),
      modal_session(nullptr) {}

SWin::~SWin() {
  if (created) DestroyMainWindow();
}

// ---- The window ------------------------------------------------------------------------

char SWin::CreateMainWindow(SWinCreateInfo* info) {
  if (!DebugCheckOkAlt(info != nullptr, ENG_FUNC, "No info specified")) return 0;
  if (!DebugCheckOkAlt(!created, ENG_FUNC, "Window already created")) return 0;

  // These sizes are the fallback for when the desktop's dimensions can't be read.
  float desktop_w = 1280, desktop_h = 1024;
  int dw = 0, dh = 0;
  if (EngMiscGetDesktopDimensions(nullptr, nullptr, &dw, &dh, 1, 1)) {
    desktop_w = static_cast<float>(dw);
    desktop_h = static_cast<float>(dh);
  }
  float w = desktop_w < info->width ? desktop_w : static_cast<float>(info->width);
  float h = desktop_h < info->height - 30 ? desktop_h : static_cast<float>(info->height - 30);
  // A window is never smaller than one pixel, whatever the record asked.
  if (w < 1) w = 1;
  if (h < 1) h = 1;
  // A negative x or y asks for centring. Otherwise the position is kept unless the window would
  // pass the far edge: x = 1000 with a width of 400 on a 1280 desktop becomes 880.
  float wx = info->x >= 0 ? static_cast<float>(info->x) : (desktop_w - w) / 2;
  if (wx + w > desktop_w) wx = desktop_w - w;
  float wy = info->y >= 0 ? static_cast<float>(info->y) : (desktop_h - h) / 2;
  if (wy + h > desktop_h) wy = desktop_h - h;
  if (font_scale > 1) {
    w *= font_scale;
    h *= font_scale;
    // Scales the distance from the desktop's middle, so a centred window stays centred. On a 1280
    // desktop a window 400 wide at 440, scaled by 1.5, becomes 600 wide at 340, and its middle
    // remains at 640.
    if (wx >= 0) wx = desktop_w / 2 - (desktop_w / 2 - wx) * font_scale;
    if (wy >= 0) wy = desktop_h / 2 - (desktop_h / 2 - wy) * font_scale;
  }
  x = wx;
  y = wy;
  width = w;
  height = h;
  // Without a platform window the window still counts as made; the calls
  // that need the native window then report that it is missing.
  CreateMainWindow_LINUX(info);
  controls.clear();
  control_count = 0;
  created = 1;
  // Cleared here so that a window made after an earlier QuitWindowLoop processes messages again.
  quit = 0;
  return 1;
}

void SWin::DestroyMainWindow() {
  if (!DebugCheckOkAlt(created, ENG_FUNC, "No window")) return;
  // CreateMainWindow can succeed without a native window, so the platform part is torn down only
  // if something of it exists.
  if (platform_window || controller) DestroyMainWindow_LINUX();
  // The native controls went with the window.
  controls.clear();
  control_count = 0;
  created = 0;
}

char SWin::GetSize(int* w, int* h) {
  if (!DebugCheckOkAlt(created, ENG_FUNC, "No window")) return 0;
  if (w) *w = static_cast<int>(width);
  if (h) *h = static_cast<int>(height);
  return 1;
}

// Enlarges a rectangle about the middle of the given area. In an area 800 wide, x 300 and width
// 200 at scale 2 become x 200 and width 400. Negative positions are left as they are, and a scale
// of 1 or less changes nothing.
void SWin::AdjustSizeForFontScale(const char*, Dimension* rect, float area_width, float area_height, char) {
  if (!rect || !(font_scale > 1)) return;
  rect->width *= font_scale;
  rect->height *= font_scale;
  if (rect->x >= 0) rect->x = area_width / 2 - (area_width / 2 - rect->x) * font_scale;
  if (rect->y >= 0) rect->y = area_height / 2 - (area_height / 2 - rect->y) * font_scale;
}

// ---- Controls --------------------------------------------------------------------------

int SWin::AddButtonToWindow(SWinButtonType type, int bx, int by, int bw, int bh, const char* text) {
  if (!DebugCheckOkAlt(created, ENG_FUNC, "No window")) return -1;
  float w = width < bw ? width : static_cast<float>(bw);
  float h = height < bh ? height : static_cast<float>(bh);
  if (w < 1) w = 1;
  if (h < 1) h = 1;
  // A negative position centres the control: 100 wide in a window of 400 gives 150. A control that
  // would pass the far edge is moved back, so 350 becomes 300.
  float cx = bx >= 0 ? static_cast<float>(bx) : width / 2 - w / 2;
  if (cx + w > width) cx = width - w;
  float cy = by >= 0 ? static_cast<float>(by) : height / 2 - h / 2;
  if (cy + h > height) cy = height - h;
  if (font_scale > 1) {
    w *= font_scale;
    h *= font_scale;
    if (cx >= 0) cx *= font_scale;
    if (cy >= 0) cy *= font_scale;
  }
  SWinButton button;
  // Clears the callbacks, variable pointers and native control pointer, which HandleButtonCallback
  // and CheckIndex test for null.
  memset(&button, 0, sizeof(button));
  button.type = type;
  button.x = static_cast<EngInt32>(cx);
  button.y = static_cast<EngInt32>(cy);
  button.width = static_cast<EngInt32>(w);
  button.height = static_cast<EngInt32>(h);
  // The native control stands where the caller asked for it.
  if (!AddButtonToWindow_LINUX(&button, control_count, bx, by, bw, bh, text)) return -1;
  controls.push_back(button);
  control_count++;
  return control_count - 1;
}

int SWin::AddTextButtonToWindow(int bx, int by, int bw, int bh, const char* text, SWinTextAlign align) {
  int index = AddButtonToWindow(SWIN_BUTTON_TEXT, bx, by, bw, bh, text);
  if (index >= 0) SetButtonTextAlign(index, align);
  return index;
}

int SWin::AddTextButtonToWindow(const IDimension* rect, const char* text, SWinTextAlign align) {
  if (!rect) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return -1;
  }
  return AddTextButtonToWindow(rect->x, rect->y, rect->width, rect->height, text, align);
}

int SWin::AddPushButtonToWindow(int bx, int by, int bw, int bh, const char* text, SWIN_PRESS_CB cb) {
  int index = AddButtonToWindow(SWIN_BUTTON_PUSH, bx, by, bw, bh, text);
  if (index >= 0) PushButtonSetCallback(index, cb);
  return index;
}

int SWin::AddGroupFrameToWindow(int bx, int by, int bw, int bh, const char* text) {
  return AddButtonToWindow(SWIN_BUTTON_GROUP_FRAME, bx, by, bw, bh, text);
}

// The pointer leads into the controls vector. Adding another control may move the storage, so
// don't keep the pointer across an add call.
const SWinButton* SWin::GetButton(int index) const {
  if (index < 0 || index >= control_count) return nullptr;
  return &controls[static_cast<size_t>(index)];
}

void* SWin::GetPlatformControlForTests(int index) const {
  const SWinButton* button = GetButton(index);
  return button ? button->platform_control : nullptr;
}

char SWin::PushButtonSetCallback(int index, SWIN_PRESS_CB cb) {
  // Unlike the text calls, this needs no native control, as the callback is only stored in the
  // record for HandleButtonCallback to use.
  if (index < 0 || !created || index >= control_count) return 0;
  SWinButton& button = controls[static_cast<size_t>(index)];
  if (!DebugCheckOkAlt(button.type == SWIN_BUTTON_PUSH, ENG_FUNC, "Not a push button")) return 0;
  button.press_cb = cb;
  return 1;
}

// Shared gate for calls that touch the native control. A bad index or a missing window gives null
// silently, while a record without a native control is reported under the caller's name in func.
SWinButton* SWin::CheckIndex(int index, const char* func) {
  if (index < 0 || !created || index >= control_count) return nullptr;
  SWinButton* button = &controls[static_cast<size_t>(index)];
  if (!button->platform_control) {
    DebugStandardError(func, 'DNEX');
    return nullptr;
  }
  return button;
}

char SWin::SetButtonText(int index, const char* text) {
  SWinButton* button = CheckIndex(index, ENG_FUNC);
  if (!button) return 0;
  return SetButtonText_LINUX(button, text);
}

char SWin::GetButtonText(int index, char* buffer, int size) {
  if (!buffer || size < 1) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return 0;
  }
  // The buffer is made an empty string first, so the caller can read it even if the index turns
  // out to be bad.
  buffer[0] = 0;
  SWinButton* button = CheckIndex(index, ENG_FUNC);
  if (!button) return 0;
  return GetButtonText_LINUX(button, buffer, size);
}

char SWin::SetButtonTextAlign(int index, SWinTextAlign align) {
  SWinButton* button = CheckIndex(index, ENG_FUNC);
  if (!button) return 0;
  return SetButtonTextAlign_LINUX(button, align);
}

void SWin::HandleButtonCallback(int index) {
  if (index < 0 || index >= control_count) return;
  // Copies: a callback may add controls or destroy the window.
  SWinButton button = controls[static_cast<size_t>(index)];
  if (button.type == SWIN_BUTTON_PUSH) {
    if (button.press_cb) button.press_cb(this, callback_context);
  } else if (button.type == SWIN_BUTTON_LIST) {
    DebugStandardError(ENG_FUNC, 'NIMP');
    if (button.int_var) *button.int_var = button.selection;
    if (button.char_var) *button.char_var = static_cast<char>(button.selection);
    if (button.list_cb) button.list_cb(this, button.selection, callback_context);
    if (button.choice_cb) button.choice_cb(this, static_cast<char>(button.selection), callback_context);
  }
}

// ---- The modal session -----------------------------------------------------------------

char SWin::ProcessAnyWindowsMessages() {
  if (!DebugCheckOkAlt(created, ENG_FUNC, "No window")) return 0;
  // After QuitWindowLoop this returns 0 without a report, which is the normal end of a message
  // loop. A missing modal session is an error.
  if (quit) return 0;
  if (!modal_session) {
    DebugStandardError(ENG_FUNC, 'NSTP');
    return 0;
  }
  return ProcessAnyWindowsMessages_LINUX();
}

void SWin::QuitWindowLoop() {
  if (!DebugCheckOkAlt(created, ENG_FUNC, "No window")) return;
  // The flag is set before the platform call, so any message processing that starts from there on
  // already sees it.
  quit = 1;
  QuitWindowLoop_LINUX();
}

// ---- Menu model ------------------------------------------------------------------------

int SWin::AddMenuColumn(const char* title) {
  // The menu can only be described while no window exists. The returned index is what AddMenuRow
  // expects as its column.
  if (!DebugCheckOkAlt(!created, ENG_FUNC, "Call before creating window.")) return -1;
  SWinMenuCol column;
  memset(&column, 0, sizeof(column));
  EngSafeStrcpy(column.title, title ? title : "", sizeof(column.title));
  menu_columns.push_back(column);
  return static_cast<int>(menu_columns.size()) - 1;
}

char SWin::AddMenuRow(int column, const char* title, int command) {
  if (!DebugCheckOkAlt(!created, ENG_FUNC, "Call before creating window.")) return 0;
  // The column must have been added already, so each stored row refers to an existing entry of
  // menu_columns.
  if (column < 0 || column >= static_cast<int>(menu_columns.size())) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return 0;
  }
  SWinMenuRow row;
  memset(&row, 0, sizeof(row));
  row.column = column;
  // A null title is stored as an empty one, and the copy is given the size of the field as its
  // limit.
  EngSafeStrcpy(row.title, title ? title : "", sizeof(row.title));
  row.command = command;
  menu_rows.push_back(row);
  return 1;
}
