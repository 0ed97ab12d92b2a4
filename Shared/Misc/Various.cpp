/*
 * Opens web pages and moves text to and from the clipboard, checking arguments before handing over
 * to replaceable platform functions. VariousGoOnline checks the address, stores it in
 * various_online_str and picks the flags for full screen or window; then it either asks by popup
 * or goes on at once. The popup callbacks and the after-exit callback are given no address, so
 * they rely on the stored one. These paths end in VariousGoOnlineNow, which checks the address
 * again.
 */
#include "Various.h"

#include <cstring>

#include "EngDebug.h"
#include "EngLanguages.h"
#include "EngMain.h"
#include "EngMisc.h"
#include "EngSystem_LINUX.h"
#include "EngWindow.h"

char various_online_str[VARIOUS_ONLINE_STR_SIZE];

static VariousUrlOpener various_url_opener = VariousGoOnlineNow_LINUX;

void VariousSetUrlOpenerForTests(VariousUrlOpener opener) {
  various_url_opener = opener ? opener : VariousGoOnlineNow_LINUX;
}

// ---- Web pages -------------------------------------------------------------------------

// Only web pages reach the browser: an address that starts with http:// or
// https:// (in any case) and holds no control character.
static char VariousIsWebAddress(const char* url) {
  if (strncasecmp(url, "http://", 7) != 0 && strncasecmp(url, "https://", 8) != 0) return 0;
  // Read as unsigned, so that bytes of 0x80 and up do not turn negative and get refused as control
  // characters.
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(url); *p; p++) {
    if (*p < 0x20 || *p == 0x7F) return 0;
  }
  return 1;
}

// Whether `url` can open, logged under the caller's name when not.
static char VariousCanOpen(const char* url, const char* caller) {
  if (!url || !url[0]) {
    DebugErrorAlt(caller, "No url");
    return 0;
  }
  if (!VariousIsWebAddress(url)) {
    DebugErrorAlt(caller, "Bad url");
    return 0;
  }
  return 1;
}

char VariousGoOnlineNow(const char* url) {
  if (!VariousCanOpen(url, ENG_FUNC)) return 0;
  return various_url_opener(url);
}

// Has the argument-free form that SetAfterExitCB is given, hence the stored address.
static void VariousOpenStoredAddressAfterExit() { VariousGoOnlineNow(various_online_str); }

// Step "open now": a short notice first when the toolkit can show one.
static void VariousOpenNow(MWin* mwin) {
  if (mwin && EngToolkitIsOn(mwin) && !EngToolkitPopupIsOn(mwin)) {
    EngToolkitPopupNoticeShowItAndRemoveIt(mwin, nullptr, "Opening browser...");
  }
  VariousGoOnlineNow(various_online_str);
}

// Step "exit and open": the page opens once the program has shut down.
static void VariousExitAndOpen(MWin* mwin) {
  if (eng_main_program) {
    // Registered before Exit, so that the callback is in place when the shutdown begins.
    eng_main_program->SetAfterExitCB(VariousOpenStoredAddressAfterExit);
    eng_main_program->Exit(1);
    return;
  }
  // Without a main program there is nothing to shut down, so the page opens at once.
  VariousOpenNow(mwin);
}

// Step "leave full screen and open".
static void VariousLeaveFullScreenAndOpen(MWin* mwin) {
  // A toggle works both ways, so it is called only while the window is in full screen.
  if (!eng_main_window_windowed && eng_main_window) eng_main_window->ToggleFullscreenMode(0);
  VariousOpenNow(mwin);
}

// Only a result of 1 goes on; after any other answer the program keeps running and no page opens.
static void VariousAskedExitCB(MWin* mwin, char result, void*) {
  if (result == 1) VariousExitAndOpen(mwin);
}

static void VariousAskedStayCB(MWin* mwin, char result, void*) {
  if (result == 1) VariousLeaveFullScreenAndOpen(mwin);
}

void VariousGoOnline(MWin* mwin, const char* message, const char* url, char ask_fullscreen, char ask_windowed,
                     char exit_fullscreen, char exit_windowed) {
  // An address that cannot open neither asks nor closes the program first.
  if (!VariousCanOpen(url, ENG_FUNC)) return;
  // The longest accepted address has 506 characters; with its terminator it takes 507 of the
  // buffer's 512 bytes, so the copy below has room for it.
  if (strlen(url) >= VARIOUS_MAX_URL_LENGTH) {
    DebugErrorAlt(ENG_FUNC, "Path too long");
    return;
  }
  // VariousGoOnlineToBrenkGames passes the stored buffer itself, which must not be copied onto
  // itself.
  if (url != various_online_str) EngSafeStrcpy(various_online_str, url, sizeof(various_online_str));

  // The screen mode is read here, before the popup. Whether OK will exit the program is settled by
  // the callback chosen now, even if the mode changes while the popup is open.
  char full_screen = eng_main_window_windowed ? 0 : 1;
  char ask = full_screen ? ask_fullscreen : ask_windowed;
  char exit_first = full_screen ? exit_fullscreen : exit_windowed;

  if (mwin && ask) {
    const char* text = message;
    if (!text || !text[0]) {
      const char* token = exit_first ? "Misc_ExitProgramAndGoOnline" : "Misc_GoOnline";
      // Checked first, so that a language set without the token gets the English text.
      if (EngLangTokenExists(token)) {
        text = EngLanguagesGetString(token);
      } else {
        text = exit_first ? "Exit Program and Go Online ?" : "Go Online ?";
      }
    }
    EngToolkitPopupOkCancel(mwin, nullptr, text, exit_first ? VariousAskedExitCB : VariousAskedStayCB, nullptr);
    return;
  }
  if (exit_first) {
    VariousExitAndOpen(mwin);
  } else {
    VariousOpenNow(mwin);
  }
}

void VariousGoOnlineToBrenkGames(MWin* mwin, const char* message, const char* path, char ask_fullscreen,
                                 char ask_windowed, char exit_fullscreen, char exit_windowed) {
  if (!VARIOUS_BRENK_GAMES_SITE[0]) {
    DebugInfoAlt(ENG_FUNC, "No web site set (build setting QUOBE_WEB_SITE): no page is opened.");
    return;
  }
  if (path && path[0]) {
    // snprintf cuts an overlong address to 511 characters. That is still above the limit in
    // VariousGoOnline, so such an address is refused there instead of being opened in shortened
    // form.
    snprintf(various_online_str, sizeof(various_online_str), "%s/%s", VARIOUS_BRENK_GAMES_SITE, path);
  } else {
    EngSafeStrcpy(various_online_str, VARIOUS_BRENK_GAMES_SITE, sizeof(various_online_str));
  }
  VariousGoOnline(mwin, message, various_online_str, ask_fullscreen, ask_windowed, exit_fullscreen, exit_windowed);
}

// ---- Clipboard -------------------------------------------------------------------------

static VariousClipboardCopier various_clipboard_copier = VariousCopyClipboardFromString_LINUX;
static VariousClipboardPaster various_clipboard_paster = VariousPasteClipboardToString_LINUX;

void VariousSetClipboardForTests(VariousClipboardCopier copier, VariousClipboardPaster paster) {
  various_clipboard_copier = copier ? copier : VariousCopyClipboardFromString_LINUX;
  various_clipboard_paster = paster ? paster : VariousPasteClipboardToString_LINUX;
}

char VariousCopyClipboardFromString(const char* text) {
  if (!text) {
    DebugErrorAlt(ENG_FUNC, "Invalid parameters");
    return 0;
  }
  // An empty text never reaches the copier, so the clipboard keeps what it held.
  if (!text[0]) return 0;
  return various_clipboard_copier(text);
}

char VariousPasteClipboardToString(char* buffer, int size) {
  // Two bytes are the least that hold one character and the terminator.
  if (!buffer || size < 2) {
    DebugErrorAlt(ENG_FUNC, "Invalid parameters");
    return 0;
  }
  return various_clipboard_paster(buffer, size);
}

char VariousAreClipboardFunctionsImplemented() { return 1; }
