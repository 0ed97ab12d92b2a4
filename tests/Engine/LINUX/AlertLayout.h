// Where an alert and its parts lie on the screen, read from its real
// widgets once it is shown: the window, its two buttons, and how much of
// its informative text is shown when the text scrolls.
#ifndef ALERT_LAYOUT_H
#define ALERT_LAYOUT_H

#include <gtk/gtk.h>

#include "EngAlerts_LINUX.h"

namespace alertlayout {

// A widget's rectangle on the screen.
inline GdkRectangle OnScreen(GtkWidget* widget) {
  GdkRectangle r = {0, 0, 0, 0};
  if (!widget) return r;
  GtkWidget* top = gtk_widget_get_toplevel(widget);
  int x = 0, y = 0, ox = 0, oy = 0;
  gtk_widget_translate_coordinates(widget, top, 0, 0, &x, &y);
  gdk_window_get_origin(gtk_widget_get_window(top), &ox, &oy);
  GtkAllocation a;
  gtk_widget_get_allocation(widget, &a);
  return GdkRectangle{ox + x, oy + y, a.width, a.height};
}

struct AlertLayout {
  GdkRectangle window = {0, 0, 0, 0}, ok = {0, 0, 0, 0}, cancel = {0, 0, 0, 0};
  // The text's whole height and the height shown; -1 when it does not
  // lie in a scrolled window.
  double text_height = -1, text_shown = -1;
};

inline AlertLayout Measure(GtkDialog* dialog) {
  AlertLayout layout;
  layout.window = OnScreen(GTK_WIDGET(dialog));
  layout.ok = OnScreen(gtk_dialog_get_widget_for_response(dialog, ENG_ALERT_RESPONSE_OK));
  layout.cancel = OnScreen(gtk_dialog_get_widget_for_response(dialog, ENG_ALERT_RESPONSE_CANCEL));
  GtkWidget* area = gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(dialog));
  GList* children = gtk_container_get_children(GTK_CONTAINER(area));
  for (GList* l = children; l; l = l->next) {
    if (!GTK_IS_SCROLLED_WINDOW(l->data)) continue;
    GtkAdjustment* v = gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(l->data));
    layout.text_height = gtk_adjustment_get_upper(v);
    layout.text_shown = gtk_adjustment_get_page_size(v);
  }
  g_list_free(children);
  return layout;
}

// Whether a rectangle lies wholly on a screen of the given size.
inline bool OnTheScreen(const GdkRectangle& r, int width, int height) {
  return r.width > 0 && r.height > 0 && r.x >= 0 && r.y >= 0 && r.x + r.width <= width && r.y + r.height <= height;
}

}  // namespace alertlayout

#endif
