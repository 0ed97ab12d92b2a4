/*
 * Shows the log as a list and copies or clears it. LoadLogs fills the line list when the screen
 * starts, and the panel does not get the texts themselves: it asks FillLogCB for each row, which
 * reads the same list. The list must therefore stay filled while the panel shows it, and is
 * emptied on leaving, on clearing and before each load.
 */
#include "LogCC.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "EngDebug.h"
#include "EngIndexedList.h"
#include "EngMain.h"
#include "EngMisc.h"
#include "EngMiscDate.h"
#include "EngWhichDevice.h"
#include "MWin.h"
#include "MWinButton.h"
#include "MWinScreens.h"
#include "MWinWindow.h"
#include "Main.h"
#include "QuobeScreens.h"
#include "Various.h"

namespace {

const char kNoEntries[] = "No log entries.";
const char kNothingToCopy[] = "There are no log entries to copy.";
// The header line is cut to this many characters.
#define LOG_HEADER_SIZE 128

void Popup(const char* text, char error) {
  MWin* mw = screens.GetMWin();
  if (!mw) return;
  if (error) {
    mw->PopupErrorMessage(nullptr, text, nullptr, nullptr);
  } else {
    mw->PopupMessage(nullptr, text, nullptr, nullptr);
  }
}

}  // namespace

LogCC::LogCC(MWinScreens* screens) : lines(new EngIndexedList(1024)), log_panel(nullptr) { SetScreensVar(screens); }

LogCC::~LogCC() {
  Exit();
  delete lines;
}

// The panel belongs to the window's controls, so the copy of its pointer is dropped together with
// the base class's own.
void LogCC::RemoveVars() {
  LogCollectionController::RemoveVars();
  log_panel = nullptr;
}

void LogCC::Exit() {
  if (lines) lines->RemoveAllEntries();
}

int LogCC::GetNumLines() const { return lines ? lines->GetNumEntriesQuick() : 0; }

// Null for an index outside the list, which FillLogCB shows as an empty row and DoCopy passes
// over.
const char* LogCC::GetLine(int index) const {
  if (index < 0 || index >= GetNumLines()) return nullptr;
  return static_cast<const char*>(lines->GetEntryDataQuick(index));
}

// The terminating NUL is stored too, so GetLine can hand the entry out as a C string.
void LogCC::AddLine(const char* text) { lines->AddEntry(text, static_cast<int>(strlen(text)) + 1); }

void LogCC::LoadLogs() {
  Exit();
  const char* path = DebugGetLogFilename();
  if (!path || !path[0] || access(path, F_OK) != 0) return;
  // A failed read has listed nothing, so the fallback below starts from an empty list.
  if (LogFileReadLines(
          path, [](const char* line, void* self) { static_cast<LogCC*>(self)->AddLine(line); }, this))
    return;
  // A log that exists but cannot be read: the messages kept in memory.
  DebugErrorAlt(ENG_FUNC, "Could not load logfile.");
  char line[LOG_LINE_SIZE];
  const int n = DebugGetNumMessages();
  // Keeps the newest messages: with 20500 in memory and a limit of 20000 the loop starts at 500.
  for (int i = n > LOG_MAX_LINES ? n - LOG_MAX_LINES : 0; i < n; i++) {
    const char* m = DebugGetMessage(i);
    if (!m || !m[0]) continue;
    EngSafeStrcpy(line, m, sizeof(line));
    AddLine(line);
  }
}

const char* LogCC::FillLogCB(int index, MWinButton*, void* context) {
  const LogCC* self = static_cast<const LogCC*>(context);
  if (self->GetNumLines() == 0) return index == 0 ? kNoEntries : "";
  const char* text = self->GetLine(index);
  return text ? text : "";
}

void LogCC::BackCB(MWinButton*, void* context) {
  LogCC* self = static_cast<LogCC*>(context);
  self->Exit();
  self->GetScreensVar()->GoBack();
}

void LogCC::StartingCB(void*) {
  LoadLogs();
  log_panel = mwinLogMainWinLogPanel;
  if (mwinLogMainWinWindow) {
    mwinLogMainWinWindow->SetExtraButtonPlainCallback([](void* context) { BackCB(nullptr, context); }, this);
  }
  if (!log_panel) return;
  log_panel->SetTransparency(0.6f);
  log_panel->PanelAllowNoPos();
  log_panel->PanelAllowMultisel(1, 1);
  const int n = GetNumLines();
  // At least one row is asked for, so that an empty log still has row 0 for the "No log entries."
  // text.
  log_panel->PanelSetStringsCallback(n > 1 ? n : 1, -2, FillLogCB, this);
  // Opens at the newest entry, which is the last row.
  log_panel->PanelSetDisplayPos(static_cast<float>(n > 0 ? n - 1 : 0));
  if (!VariousAreClipboardFunctionsImplemented()) {
    for (MWinButton* b : {mwinLogMainWinCopySelButton, mwinLogMainWinCopyAllButton, mwinLogMainWinHelpButton})
      if (b) b->Hide();
  }
}

// Builds the header and the chosen lines in one buffer and gives it to the clipboard. Two passes
// over the same rows are made, one to measure and one to copy, so both must choose and skip lines
// alike or the buffer would be too small.
void LogCC::DoCopy(char selected_only) {
  const int n = GetNumLines();
  int count = n;
  if (selected_only) count = log_panel ? log_panel->PanelGetNumSelectedItems() : 0;
  EngMiscDate date;
  EngMiscTime time;
  EngMiscGetTodaysDate(&date);
  EngMiscGetCurrentTime(&time);
  char header[LOG_HEADER_SIZE];
  snprintf(header, sizeof(header), "%s%s version %.3f [%s, %d/%02d/%04d %d:%02d]\n\n",
           selected_only ? "Selected log entries for " : "Log entries for ", MainGetGameName(), MAIN_GAME_VERSION,
           EngWhichDeviceGetDeviceName(0), date.day, date.month, date.year, time.hours, time.minutes);
  // Room for the header and the final NUL, then for each line and its line feed. A header of 60
  // characters with lines of 10 and 5 needs 61 + 11 + 6 = 78 bytes; the copy fills 77 and the NUL
  // takes the last.
  size_t size = strlen(header) + 1;
  for (int i = 0; i < count; i++) {
    const char* text = GetLine(selected_only ? log_panel->PanelGetNthSelectedItemNum(i) : i);
    if (text) size += strlen(text) + 1;
  }
  char* all = static_cast<char*>(EngMalloc(size, "LogCopy", 0));
  if (!all) {
    Popup("Not enough memory to perform copy.\n\nTry selecting fewer lines.", 1);
    return;
  }
  char* p = all;
  size_t used = strlen(header);
  memcpy(p, header, used);
  for (int i = 0; i < count; i++) {
    const char* text = GetLine(selected_only ? log_panel->PanelGetNthSelectedItemNum(i) : i);
    if (!text) continue;
    size_t len = strlen(text);
    memcpy(p + used, text, len);
    used += len;
    p[used++] = '\n';
  }
  p[used] = 0;
  if (VariousCopyClipboardFromString(all)) {
    Popup(
        "Copy successful.\n\nYou can now use an external app's \"Paste\" "
        "command to paste the log entries into "
        "an e-mail or forum posting.",
        0);
  } else {
    Popup("A problem occurred copying the log to the clipboard.", 1);
  }
  EngFree(all, 1, "LogCopy");
}

char LogCC::ButtonsCallback(MWinButton* button, MWinButtonCallbackInfo*) {
  if (!button) return 0;
  if (button == mwinLogMainWinCopySelButton) {
    if (GetNumLines() == 0) {
      Popup(kNothingToCopy, 0);
    } else if (!log_panel || log_panel->PanelGetNumSelectedItems() == 0) {
      Popup("You have not selected any lines.", 0);
    } else {
      DoCopy(1);
    }
  } else if (button == mwinLogMainWinCopyAllButton) {
    if (GetNumLines() == 0) {
      Popup(kNothingToCopy, 0);
    } else {
      DoCopy(0);
    }
  } else if (button == mwinLogMainWinHelpButton) {
    Popup(
        "Use the copy buttons to copy the log entries to the system "
        "clipboard.\n\nYou can then use an external "
        "app's \"Paste\" command to paste the entries into an e-mail or "
        "forum posting.",
        0);
  } else if (button == mwinLogMainWinClearButton) {
    // The panel is emptied before the lines it reads through FillLogCB are removed. The reload
    // comes last and fills the list anew from what the log holds by then.
    if (log_panel) log_panel->PanelEmpty();
    Exit();
    DebugResetLogFile(0);
    DebugInfoAlt(ENG_FUNC, "Cleared logs.");
    GetScreensVar()->ReloadCurrentScreen();
  } else if (mwinLogMainWinWindow && button == mwinLogMainWinWindow->GetExtraButton()) {
    BackCB(button, this);
  }
  // Every control of the window is taken, the list's own presses included.
  return 1;
}
