// Opening web pages (asking first with a toolkit popup, leaving full screen
// or the program first as the caller's flags say) and the clipboard.
#ifndef VARIOUS_H
#define VARIOUS_H

#include "EngToolkitHooks.h"

#include "QuobeWebSite.h"

// The makers' web site (no "/" at the end): the build setting
// QUOBE_WEB_SITE; empty, no page of the site opens.
#ifndef VARIOUS_BRENK_GAMES_SITE
#define VARIOUS_BRENK_GAMES_SITE QUOBE_WEB_SITE
#endif

// Room for the address of the page to open; addresses of
// VARIOUS_MAX_URL_LENGTH characters or more are refused.
#define VARIOUS_ONLINE_STR_SIZE 512
#define VARIOUS_MAX_URL_LENGTH 507

// The address of the page to open; it outlives the call, since the page may
// be opened later from a popup's answer or after the program has exited.
extern char various_online_str[VARIOUS_ONLINE_STR_SIZE];

// Opens `url`. In full screen (eng_main_window_windowed 0) the *_fullscreen
// flags apply, in a window the *_windowed ones. With a toolkit and asking
// on, an OK/Cancel popup asks first (`message`, or the language text of
// "Misc_ExitProgramAndGoOnline" / "Misc_GoOnline", or "Exit Program and Go
// Online ?" / "Go Online ?") and OK goes on. With exit on, the program ends
// and the page opens after it has shut down; otherwise full screen is left
// first and the page opens at once, after a short "Opening browser..."
// notice when the toolkit is on and shows no popup.
void VariousGoOnline(MWin* mwin, const char* message, const char* url, char ask_fullscreen, char ask_windowed,
                     char exit_fullscreen, char exit_windowed);
// The same for a page of the makers' web site: the site's address, then "/"
// and `path` when a path is given.
void VariousGoOnlineToBrenkGames(MWin* mwin, const char* message, const char* path, char ask_fullscreen,
                                 char ask_windowed, char exit_fullscreen, char exit_windowed);
// Opens the address at once in the user's default web browser, without a
// shell and without waiting. Only http:// and https:// addresses without
// control characters are opened ("Bad url" otherwise); "No url" for a null
// or empty one. 1 when the browser was started.
char VariousGoOnlineNow(const char* url);

// Test seam: what opens an accepted address (default: the user's browser
// through GIO). Null puts the default back.
typedef char (*VariousUrlOpener)(const char* url);
void VariousSetUrlOpenerForTests(VariousUrlOpener opener);

// ---- Clipboard ----
// Puts the text on the clipboard: "Invalid parameters" and 0 for null; an
// empty text does nothing (0); 1 when it is on the clipboard.
char VariousCopyClipboardFromString(const char* text);
// The clipboard's text into `buffer`, cut to size - 1 characters and always
// terminated; empty when the clipboard holds no text. "Invalid parameters"
// and 0 for a null buffer or a size below 2.
char VariousPasteClipboardToString(char* buffer, int size);
char VariousAreClipboardFunctionsImplemented();

// Test seam: what puts text on the system clipboard and what reads it back
// (default: the platform's clipboard). Both calls above keep their checks;
// only the platform's part is replaced. Null puts a default back.
typedef char (*VariousClipboardCopier)(const char* text);
typedef char (*VariousClipboardPaster)(char* buffer, int size);
void VariousSetClipboardForTests(VariousClipboardCopier copier, VariousClipboardPaster paster);

#endif
