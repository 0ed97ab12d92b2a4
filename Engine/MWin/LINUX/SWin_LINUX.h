// The GTK half of SWin: the window controller, which owns the GtkWindow
// with a GtkFixed content area (controls at exact pixel positions from the
// top left), and the modal session that the caller pumps.
#ifndef SWIN_LINUX_H
#define SWIN_LINUX_H

#include "SWin.h"

typedef struct _GtkWidget GtkWidget;

// A running modal session: stopped once the window was closed.
struct SWinModalSession_LINUX {
  char stopped;
};

// The controller of the dialog window (the role of a window controller):
// it loads the window, forwards button presses to its SWin and stops the
// modal session when the window is closed.
class SWinDlgController {
 public:
  SWinDlgController();
  ~SWinDlgController();
  SWinDlgController(const SWinDlgController&) = delete;
  SWinDlgController& operator=(const SWinDlgController&) = delete;

  // Makes the window (titled only: no close, minimise or resize control)
  // with a content area of `width` x `height` at `x`, `y`, then
  // initValues and activateButtons. 1 when the window exists.
  char windowDidLoad(int x, int y, int width, int height);
  void setParent(SWin* parent) { swin = parent; }
  void initValues() {}
  void activateButtons() {}
  void windowDidBecomeKey() {}
  // The window is being closed: the modal session stops.
  void windowWillClose();
  // The window is gone (destroyed by anyone): nothing refers to it any more.
  void windowDestroyed();
  // A push button was pressed.
  void windowButtonPressed(int tag);

  GtkWidget* GetWindow() const { return window; }
  GtkWidget* GetContent() const { return content; }

 private:
  SWin* swin;
  GtkWidget* window;
  GtkWidget* content;
};

#endif
