// Native alerts: GTK message dialogs (critical, warning or informational by
// the popup type) whose title is the message text and whose text is the
// informative text; SDL's message box when GTK cannot start, and a log line
// when neither can show anything. Texts are ISO-8859-1 and reach the
// toolkit as UTF-8. Main thread only.
#ifndef ENG_ALERTS_LINUX_H
#define ENG_ALERTS_LINUX_H

#include "EngMisc.h"

typedef struct _GtkWindow GtkWindow;
typedef struct _GtkDialog GtkDialog;

// Shows the popup through the native alert (the engine's popup ends here).
void EngMiscShowPopupMessage_LINUX(EngMiscPopupType type, const char* title, const char* text);
// A modal alert with one button "Ok"; returns when it is closed.
void EngMisc_ShowNativePopup_LINUX(EngMiscPopupType type, const char* title, const char* text);
// A modal alert with two buttons, `ok_caption` (null: "Ok", the default
// button) and `cancel_caption` (null: "Cancel"); a null title shows "None".
// 1 when the first button was pressed; 0 for the other button, for a closed
// window and when no alert could be shown.
char EngMisc_ShowNativeOkCancelPopup_LINUX(EngMiscPopupType type, const char* title, const char* text,
                                           const char* ok_caption, const char* cancel_caption);
// The one-button alert attached to `window` (a dialog of the program) and
// not modal: it returns at once, and the alert goes when it is answered.
// Without GTK it is shown as EngMisc_ShowNativePopup_LINUX.
void EngMisc_ShowNativePopupAsSheet_LINUX(GtkWindow* window, EngMiscPopupType type, const char* title,
                                          const char* text);

// The answers a dialog can give (GTK response ids).
#define ENG_ALERT_RESPONSE_OK (-5)      /* GTK_RESPONSE_OK */
#define ENG_ALERT_RESPONSE_CANCEL (-6)  /* GTK_RESPONSE_CANCEL */

// Test seam: when set, the driver is called once from GLib's main loop for
// every alert or sheet after it is shown, with the real dialog; it answers
// it with gtk_dialog_response() (or closes the window), so the real
// modal path runs. Null removes it.
typedef void (*EngAlertDriver)(GtkDialog* dialog, void* context);
void EngAlertsSetDriverForTests(EngAlertDriver driver, void* context);

#endif
