#include "EngAlerts_LINUX.h"

#include <SDL.h>
#include <gtk/gtk.h>

#include <string>

#include "EngDebug.h"
#include "EngSystem_LINUX.h"

static EngAlertDriver eal_driver = nullptr;
static void* eal_driver_context = nullptr;

void EngAlertsSetDriverForTests(EngAlertDriver driver, void* context) {
  eal_driver = driver;
  eal_driver_context = context;
}

static GtkMessageType EngAlertsMessageType(EngMiscPopupType type) {
  if (type == ENG_POPUP_ERROR) return GTK_MESSAGE_ERROR;
  if (type == ENG_POPUP_WARNING) return GTK_MESSAGE_WARNING;
  return GTK_MESSAGE_INFO;
}

static Uint32 EngAlertsSDLFlags(EngMiscPopupType type) {
  if (type == ENG_POPUP_ERROR) return SDL_MESSAGEBOX_ERROR;
  if (type == ENG_POPUP_WARNING) return SDL_MESSAGEBOX_WARNING;
  return SDL_MESSAGEBOX_INFORMATION;
}

// The driver runs once the dialog is on the screen, from the main loop
// that shows it.
static gboolean EngAlertsRunDriver(gpointer dialog) {
  if (eal_driver) eal_driver(GTK_DIALOG(dialog), eal_driver_context);
  g_object_unref(dialog);
  return G_SOURCE_REMOVE;
}

static void EngAlertsOnMap(GtkWidget* dialog, gpointer) {
  if (eal_driver) g_idle_add(EngAlertsRunDriver, g_object_ref(dialog));
}

// Room left above the alert for a window manager's title bar.
static const int EAL_TITLE_BAR_ROOM = 48;
// The least height the informative text keeps when it scrolls.
static const int EAL_MIN_TEXT_HEIGHT = 100;

// The informative text in a scrolled window as high as the text needs, at
// most as high as leaves the whole alert (its buttons too) on the screen's
// usable area: a long text scrolls instead of pushing the buttons off a
// small screen. The label's own wrapping is kept.
static void EngAlertsFitOnScreen(GtkWidget* dialog) {
  GtkWidget* area = gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(dialog));
  GList* children = gtk_container_get_children(GTK_CONTAINER(area));
  GtkWidget* text = g_list_length(children) >= 2 ? GTK_WIDGET(g_list_nth_data(children, 1)) : nullptr;
  g_list_free(children);
  if (!text || !GTK_IS_LABEL(text)) return;
  GtkWidget* scroller = gtk_scrolled_window_new(nullptr, nullptr);
  GtkScrolledWindow* sw = GTK_SCROLLED_WINDOW(scroller);
  gtk_scrolled_window_set_policy(sw, GTK_POLICY_NEVER, GTK_POLICY_AUTOMATIC);
  gtk_scrolled_window_set_propagate_natural_width(sw, TRUE);
  gtk_scrolled_window_set_propagate_natural_height(sw, TRUE);
  g_object_ref(text);
  gtk_container_remove(GTK_CONTAINER(area), text);
  gtk_container_add(GTK_CONTAINER(scroller), text);
  g_object_unref(text);
  gtk_box_pack_start(GTK_BOX(area), scroller, TRUE, TRUE, 0);
  gtk_widget_show(scroller);

  GdkDisplay* display = gtk_widget_get_display(dialog);
  GdkMonitor* monitor = display ? gdk_display_get_primary_monitor(display) : nullptr;
  if (!monitor && display && gdk_display_get_n_monitors(display) > 0) monitor = gdk_display_get_monitor(display, 0);
  if (!monitor) return;
  GdkRectangle usable;
  gdk_monitor_get_workarea(monitor, &usable);
  GtkRequisition whole, text_size;
  gtk_widget_get_preferred_size(dialog, nullptr, &whole);
  gtk_widget_get_preferred_size(scroller, nullptr, &text_size);
  int excess = whole.height + EAL_TITLE_BAR_ROOM - usable.height;
  if (excess <= 0) return;
  int height = text_size.height - excess;
  gtk_scrolled_window_set_max_content_height(sw, height < EAL_MIN_TEXT_HEIGHT ? EAL_MIN_TEXT_HEIGHT : height);
}

// A message dialog with the title as message text and the text as
// informative text; buttons as given, the first one the default.
static GtkWidget* EngAlertsMakeDialog(GtkWindow* parent, EngMiscPopupType type, const char* title, const char* text,
                                      const char* ok_caption, const char* cancel_caption) {
  std::string primary = EngSystemLatin1ToUtf8_LINUX(title);
  std::string secondary = EngSystemLatin1ToUtf8_LINUX(text);
  GtkWidget* dialog = gtk_message_dialog_new(parent, parent ? GTK_DIALOG_DESTROY_WITH_PARENT : GtkDialogFlags(0),
                                             EngAlertsMessageType(type), GTK_BUTTONS_NONE, "%s", primary.c_str());
  if (!secondary.empty()) {
    gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s", secondary.c_str());
  }
  gtk_window_set_title(GTK_WINDOW(dialog), primary.c_str());
  // The affirmative button stands last, where this desktop expects it.
  if (cancel_caption) {
    gtk_dialog_add_button(GTK_DIALOG(dialog), EngSystemLatin1ToUtf8_LINUX(cancel_caption).c_str(),
                          ENG_ALERT_RESPONSE_CANCEL);
  }
  gtk_dialog_add_button(GTK_DIALOG(dialog), EngSystemLatin1ToUtf8_LINUX(ok_caption).c_str(), ENG_ALERT_RESPONSE_OK);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), ENG_ALERT_RESPONSE_OK);
  if (!secondary.empty()) EngAlertsFitOnScreen(dialog);
  // Return presses the first button, not the text (which can be selected).
  gtk_window_set_focus(GTK_WINDOW(dialog),
                       gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), ENG_ALERT_RESPONSE_OK));
  gtk_window_set_keep_above(GTK_WINDOW(dialog), TRUE);
  g_signal_connect(dialog, "map", G_CALLBACK(EngAlertsOnMap), nullptr);
  return dialog;
}

// Runs a modal GTK alert; the response id.
static int EngAlertsRunGtk(EngMiscPopupType type, const char* title, const char* text, const char* ok_caption,
                           const char* cancel_caption) {
  GtkWidget* dialog = EngAlertsMakeDialog(nullptr, type, title, text, ok_caption, cancel_caption);
  int response = gtk_dialog_run(GTK_DIALOG(dialog));
  gtk_widget_destroy(dialog);
  // Let the window go from the screen before the program goes on.
  EngSystemDispatchPending_LINUX();
  return response;
}

// SDL's message box; 1 for the first button, 0 for the second or a closed
// box, -1 when it could not be shown.
static int EngAlertsRunSDL(EngMiscPopupType type, const char* title, const char* text, const char* ok_caption,
                           const char* cancel_caption) {
  std::string t = EngSystemLatin1ToUtf8_LINUX(title);
  std::string m = EngSystemLatin1ToUtf8_LINUX(text);
  std::string ok = EngSystemLatin1ToUtf8_LINUX(ok_caption);
  std::string cancel = EngSystemLatin1ToUtf8_LINUX(cancel_caption);
  SDL_MessageBoxButtonData buttons[2];
  int count = 0;
  buttons[count++] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, ok.c_str()};
  if (cancel_caption) buttons[count++] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, cancel.c_str()};
  SDL_MessageBoxData data = {};
  data.flags = EngAlertsSDLFlags(type);
  data.title = t.c_str();
  data.message = m.c_str();
  data.numbuttons = count;
  data.buttons = buttons;
  int pressed = -1;
  if (SDL_ShowMessageBox(&data, &pressed) != 0) {
    DebugErrorAlt(ENG_FUNC, "No alert could be shown (%s): <%s> <%s>", SDL_GetError(), title ? title : "",
                  text ? text : "");
    return -1;
  }
  return pressed == 1 ? 1 : 0;
}

void EngMiscShowPopupMessage_LINUX(EngMiscPopupType type, const char* title, const char* text) {
  EngMisc_ShowNativePopup_LINUX(type, title, text);
}

void EngMisc_ShowNativePopup_LINUX(EngMiscPopupType type, const char* title, const char* text) {
  if (EngSystemStartGtk_LINUX()) {
    EngAlertsRunGtk(type, title, text, "Ok", nullptr);
    return;
  }
  EngAlertsRunSDL(type, title, text, "Ok", nullptr);
}

char EngMisc_ShowNativeOkCancelPopup_LINUX(EngMiscPopupType type, const char* title, const char* text,
                                           const char* ok_caption, const char* cancel_caption) {
  if (!title) title = "None";
  if (!ok_caption) ok_caption = "Ok";
  if (!cancel_caption) cancel_caption = "Cancel";
  if (EngSystemStartGtk_LINUX()) {
    return EngAlertsRunGtk(type, title, text, ok_caption, cancel_caption) == ENG_ALERT_RESPONSE_OK ? 1 : 0;
  }
  return EngAlertsRunSDL(type, title, text, ok_caption, cancel_caption) == 1 ? 1 : 0;
}

static void EngAlertsSheetAnswered(GtkDialog* dialog, gint, gpointer) { gtk_widget_destroy(GTK_WIDGET(dialog)); }

void EngMisc_ShowNativePopupAsSheet_LINUX(GtkWindow* window, EngMiscPopupType type, const char* title,
                                          const char* text) {
  if (!EngSystemStartGtk_LINUX()) {
    EngMisc_ShowNativePopup_LINUX(type, title, text);
    return;
  }
  GtkWidget* dialog = EngAlertsMakeDialog(window, type, title, text, "Ok", nullptr);
  gtk_window_set_modal(GTK_WINDOW(dialog), FALSE);
  g_signal_connect(dialog, "response", G_CALLBACK(EngAlertsSheetAnswered), nullptr);
  gtk_widget_show_all(dialog);
}
