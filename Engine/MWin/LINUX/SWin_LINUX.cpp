/*
 * Shows an SWin as a modal GTK dialog and runs its session until it ends. CreateMainWindow_LINUX
 * has to come first: it makes the controller, the window and the session, and
 * AddButtonToWindow_LINUX then puts controls on the content area. The caller pumps
 * ProcessAnyWindowsMessages_LINUX, in which GTK signals reach the controller and, for a button
 * press, go on to the SWin. Closing the window only sets `stopped` in the shared session; the next
 * check in the pump ends it, and DestroyMainWindow_LINUX takes the window down. Texts are
 * ISO-8859-1 on the SWin side and UTF-8 on the GTK side.
 */
#include "SWin_LINUX.h"

#include <gtk/gtk.h>

#include <cstring>
#include <string>

#include "EngDebug.h"
#include "EngSystem_LINUX.h"

// ---- The controller ----------------------------------------------------------------------

SWinDlgController::SWinDlgController() : swin(nullptr), window(nullptr), content(nullptr) {}

// Destroying the widget runs windowDestroyed at once, which still reads `swin`, so the SWin has to
// outlive its controller.
SWinDlgController::~SWinDlgController() {
  if (window) gtk_widget_destroy(window);  // clears `window` through the destroy handler
  window = nullptr;
  content = nullptr;
}

// The window manager closes the window (there is no close control of our
// own): the window is hidden and the session stops; the SWin destroys it.
static gboolean SWinOnDeleteEvent(GtkWidget* widget, GdkEvent*, gpointer data) {
  static_cast<SWinDlgController*>(data)->windowWillClose();
  gtk_widget_hide(widget);
  // TRUE stops GTK's default handling, which would destroy the window while the SWin still refers
  // to it.
  return TRUE;
}

static void SWinOnDestroy(GtkWidget*, gpointer data) { static_cast<SWinDlgController*>(data)->windowDestroyed(); }

static void SWinOnClicked(GtkButton* button, gpointer data) {
  // The tag is the index that AddButtonToWindow_LINUX stored on the widget, so one handler serves
  // every push button.
  int tag = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(button), "swin-tag"));
  static_cast<SWinDlgController*>(data)->windowButtonPressed(tag);
}

// On a 0 return no handler is connected yet and `window` is null, so the caller can simply delete
// the controller.
char SWinDlgController::windowDidLoad(int x, int y, int width, int height) {
  if (!EngSystemStartGtk_LINUX()) return 0;
  window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  if (!window) return 0;
  gtk_window_set_deletable(GTK_WINDOW(window), FALSE);
  gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
  gtk_window_set_modal(GTK_WINDOW(window), TRUE);
  gtk_window_set_type_hint(GTK_WINDOW(window), GDK_WINDOW_TYPE_HINT_DIALOG);
  gtk_window_set_keep_above(GTK_WINDOW(window), TRUE);
  content = gtk_fixed_new();
  // A window that cannot be resized takes its size from its child, so this request on the content
  // sets the window's inner size.
  gtk_widget_set_size_request(content, width, height);
  gtk_container_add(GTK_CONTAINER(window), content);
  gtk_window_move(GTK_WINDOW(window), x, y);
  // Both handlers get the bare controller pointer and are never disconnected, so the controller
  // must not go before its window; its destructor destroys the window first.
  g_signal_connect(window, "delete-event", G_CALLBACK(SWinOnDeleteEvent), this);
  g_signal_connect(window, "destroy", G_CALLBACK(SWinOnDestroy), this);
  initValues();
  activateButtons();
  return 1;
}

void SWinDlgController::windowWillClose() {
  // Only marks the session. It is freed in ProcessAnyWindowsMessages_LINUX, once the dispatch that
  // led here has returned.
  if (swin && swin->modal_session) swin->modal_session->stopped = 1;
}

void SWinDlgController::windowDestroyed() {
  // A window can be destroyed without a delete event before it, so the session is stopped from
  // here too.
  windowWillClose();
  // Cleared only while it still names this window; DestroyMainWindow_LINUX has already set it to
  // null when it gets here.
  if (swin && swin->platform_window == window) swin->platform_window = nullptr;
  window = nullptr;
  content = nullptr;
}

void SWinDlgController::windowButtonPressed(int tag) {
  if (swin) swin->HandleButtonCallback(tag);
}

// ---- The window ------------------------------------------------------------------------

char SWin::CreateMainWindow_LINUX(SWinCreateInfo* info) {
  if (modal_session) {
    DebugErrorAlt(ENG_FUNC, "Session already active.");
    return 0;
  }
  int frame_w = 200, frame_h = 200;
  // The size is taken only when both values are positive: 300 x 0 gives the standard 200 x 200,
  // not 300 x 200.
  if (info->width > 0 && info->height > 0) {
    frame_w = info->width;
    frame_h = info->height;
  }
  SWinDlgController* made = new SWinDlgController();
  made->setParent(this);
  if (!made->windowDidLoad(static_cast<int>(x), static_cast<int>(y), frame_w, frame_h)) {
    DebugErrorAlt(ENG_FUNC, "No window.");
    delete made;
    return 0;
  }
  controller = made;
  GtkWidget* window = made->GetWindow();
  // One byte longer than the field, so a title that fills it without a terminator still ends
  // properly.
  char title[sizeof(info->title) + 1];
  memcpy(title, info->title, sizeof(info->title));
  title[sizeof(info->title)] = 0;
  gtk_window_set_title(GTK_WINDOW(window), EngSystemLatin1ToUtf8_LINUX(title).c_str());
  platform_window = window;
  // The session shows the window.
  modal_session = new SWinModalSession_LINUX();
  modal_session->stopped = 0;
  gtk_widget_show_all(window);
  gtk_window_present(GTK_WINDOW(window));
  return 1;
}

// The session and both pointers are cleared before the controller is deleted, because the deletion
// runs the destroy handler, which would otherwise work on them. With no window open the deletes do
// nothing.
void SWin::DestroyMainWindow_LINUX() {
  delete modal_session;
  modal_session = nullptr;
  SWinDlgController* old = controller;
  controller = nullptr;
  platform_window = nullptr;
  delete old;
  // Let the window go from the screen.
  EngSystemDispatchPending_LINUX();
}

// ---- Controls --------------------------------------------------------------------------

char SWin::AddButtonToWindow_LINUX(SWinButton* button, int index, int bx, int by, int bw, int bh,
                                   const char* text) {
  if (!platform_window) {
    DebugStandardError(ENG_FUNC, 'NSTP');
    return 0;
  }
  if (!controller || !controller->GetContent()) {
    DebugStandardError(ENG_FUNC, 'IERR');
    return 0;
  }
  std::string utf8 = EngSystemLatin1ToUtf8_LINUX(text);
  GtkWidget* control = nullptr;  // what the SWin addresses
  GtkWidget* placed = nullptr;   // what stands in the window
  switch (button->type) {
    case SWIN_BUTTON_TEXT: {
      control = gtk_label_new(utf8.c_str());
      gtk_label_set_line_wrap(GTK_LABEL(control), TRUE);
      gtk_label_set_line_wrap_mode(GTK_LABEL(control), PANGO_WRAP_WORD_CHAR);
      gtk_label_set_justify(GTK_LABEL(control), GTK_JUSTIFY_CENTER);
      gtk_label_set_xalign(GTK_LABEL(control), 0.5f);
      gtk_label_set_yalign(GTK_LABEL(control), 0.0f);
      placed = control;
      break;
    }
    case SWIN_BUTTON_PUSH: {
      control = gtk_button_new_with_label(utf8.c_str());
      // The index comes back as the tag of the press: button 3 ends in HandleButtonCallback(3).
      // Index 0 is stored as a null pointer, which reads back as 0 as well.
      g_object_set_data(G_OBJECT(control), "swin-tag", GINT_TO_POINTER(index));
      g_signal_connect(control, "clicked", G_CALLBACK(SWinOnClicked), controller);
      placed = control;
      break;
    }
    case SWIN_BUTTON_EDIT_TEXT: {
      control = gtk_text_view_new();
      gtk_text_view_set_editable(GTK_TEXT_VIEW(control), FALSE);
      gtk_text_view_set_cursor_visible(GTK_TEXT_VIEW(control), FALSE);
      gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(control), GTK_WRAP_WORD_CHAR);
      gtk_text_view_set_justification(GTK_TEXT_VIEW(control), GTK_JUSTIFY_CENTER);
      gtk_text_buffer_set_text(gtk_text_view_get_buffer(GTK_TEXT_VIEW(control)), utf8.c_str(), -1);
      // A long text scrolls inside the field's own rectangle.
      placed = gtk_scrolled_window_new(nullptr, nullptr);
      // The text wraps, so only the vertical bar may appear, and only when it is needed.
      gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(placed), GTK_POLICY_NEVER, GTK_POLICY_AUTOMATIC);
      gtk_container_add(GTK_CONTAINER(placed), control);
      break;
    }
    default:
      DebugErrorAlt(ENG_FUNC, "Type %d not implemented yet.", static_cast<int>(button->type));
      return 0;
  }
  // GTK takes this as a minimum: a control that needs more room than bw x bh becomes larger.
  gtk_widget_set_size_request(placed, bw, bh);
  gtk_fixed_put(GTK_FIXED(controller->GetContent()), placed, bx, by);
  // The window may already be on screen, and a widget added later stays hidden until it is shown
  // itself.
  gtk_widget_show_all(placed);
  // Borrowed: the content area owns the widget, so the pointer is good only as long as the window.
  // For an edit text it is the text view, not the scrolled window around it.
  button->platform_control = control;
  return 1;
}

char SWin::SetButtonText_LINUX(SWinButton* button, const char* text) {
  std::string utf8 = EngSystemLatin1ToUtf8_LINUX(text);
  GtkWidget* control = static_cast<GtkWidget*>(button->platform_control);
  if (button->type == SWIN_BUTTON_TEXT) {
    gtk_label_set_text(GTK_LABEL(control), utf8.c_str());
    return 1;
  }
  if (button->type == SWIN_BUTTON_EDIT_TEXT) {
    gtk_text_buffer_set_text(gtk_text_view_get_buffer(GTK_TEXT_VIEW(control)), utf8.c_str(), -1);
    return 1;
  }
  DebugErrorAlt(ENG_FUNC, "Type %d not implemented yet.", static_cast<int>(button->type));
  return 0;
}

char SWin::GetButtonText_LINUX(SWinButton* button, char* buffer, int size) {
  GtkWidget* control = static_cast<GtkWidget*>(button->platform_control);
  if (button->type == SWIN_BUTTON_TEXT) {
    EngSystemUtf8ToLatin1_LINUX(gtk_label_get_text(GTK_LABEL(control)), buffer, static_cast<size_t>(size));
    return 1;
  }
  if (button->type == SWIN_BUTTON_EDIT_TEXT) {
    GtkTextBuffer* text_buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(control));
    GtkTextIter start, end;
    gtk_text_buffer_get_bounds(text_buffer, &start, &end);
    // This is a fresh copy that has to be freed, unlike the label's text above, which the label
    // keeps.
    gchar* text = gtk_text_buffer_get_text(text_buffer, &start, &end, TRUE);
    EngSystemUtf8ToLatin1_LINUX(text, buffer, static_cast<size_t>(size));
    g_free(text);
    return 1;
  }
  DebugErrorAlt(ENG_FUNC, "Type %d not implemented yet.", static_cast<int>(button->type));
  return 0;
}

char SWin::SetButtonTextAlign_LINUX(SWinButton* button, SWinTextAlign align) {
  GtkJustification justify = align == SWIN_TEXT_ALIGN_LEFT    ? GTK_JUSTIFY_LEFT
                             : align == SWIN_TEXT_ALIGN_RIGHT ? GTK_JUSTIFY_RIGHT
                                                              : GTK_JUSTIFY_CENTER;
  // A label needs both values: the justification lines up wrapped lines with each other, xalign
  // places the whole block within the label's width.
  float xalign = align == SWIN_TEXT_ALIGN_LEFT ? 0.0f : align == SWIN_TEXT_ALIGN_RIGHT ? 1.0f : 0.5f;
  GtkWidget* control = static_cast<GtkWidget*>(button->platform_control);
  switch (button->type) {
    case SWIN_BUTTON_TEXT:
      gtk_label_set_justify(GTK_LABEL(control), justify);
      gtk_label_set_xalign(GTK_LABEL(control), xalign);
      return 1;
    case SWIN_BUTTON_PUSH: {
      // The caption is a label inside the button; a child of another kind is left alone, and the
      // call still answers 1.
      GtkWidget* label = gtk_bin_get_child(GTK_BIN(control));
      if (label && GTK_IS_LABEL(label)) {
        gtk_label_set_justify(GTK_LABEL(label), justify);
        gtk_label_set_xalign(GTK_LABEL(label), xalign);
      }
      return 1;
    }
    case SWIN_BUTTON_EDIT_TEXT:
      gtk_text_view_set_justification(GTK_TEXT_VIEW(control), justify);
      return 1;
    default:
      DebugErrorAlt(ENG_FUNC, "Type %d not implemented yet.", static_cast<int>(button->type));
      return 0;
  }
}

// ---- The modal session -----------------------------------------------------------------

char SWin::ProcessAnyWindowsMessages_LINUX() {
  // Press callbacks run in here.
  EngSystemDispatchPending_LINUX();
  // Checked after the dispatch, since a press callback may have ended the session in it.
  if (quit || !modal_session) return 0;
  // Only the session ends here; the window itself stays until DestroyMainWindow_LINUX.
  if (modal_session->stopped) {
    delete modal_session;
    modal_session = nullptr;
    return 0;
  }
  return 1;
}

// Ends the session but leaves the window; the next pump call finds no session and returns 0.
void SWin::QuitWindowLoop_LINUX() {
  delete modal_session;
  modal_session = nullptr;
}
