// The start-up settings dialog on GTK 3, shown before the game's window
// exists: full screen or a window, the full-screen mode and refresh rate,
// anti-aliasing, sound and music (or texture qualities where a game offers
// them), the makers' home page and forum, a newer version, and Start. The
// window comes from the GtkBuilder file "<dialog file>.ui" in the resources
// folder; its widget ids are the controller's outlet names and its signal
// handlers the controller's action names. The dialog edits `resolution`
// directly; the module applies and saves it after Start.
//
// Also here: the agreement alert, the small control helpers the dialog
// uses, and which points of the desktop lie on a screen.
//
// Texts inside are ISO-8859-1 and reach GTK as UTF-8; texts read back from
// GTK are ISO-8859-1 again ('?' for what it cannot hold). Main thread only.
#ifndef RESOLUTION_DIALOG_LINUX_H
#define RESOLUTION_DIALOG_LINUX_H

#include <string>
#include <vector>

#include "EngTypes.h"

class EngResModes;
typedef struct _GtkWidget GtkWidget;
struct TexCoords;

// ---- The dialog ----------------------------------------------------------------------

// Shows the dialog (again after the version button, as long as the updater
// finds nothing): 1 when Start was pressed, -1 when it ended otherwise or
// the agreement was refused, 0 when the window could not be made ("No
// window.").
char ResolutionDoDialog_LINUX();
// Shows the agreement text (the module's agreement file, relative to the
// resources folder) in an alert headed by the game's name, with "I Agree"
// and "I Do Not Agree".
// Agreeing clears the edition's agreement-pending flag and saves the
// record at once; refusing sets r_license_accepted to 0. A missing or
// empty file shows nothing and leaves the flag as it was.
void ResolutionDoLicenseDialog();

// Dialog state.
extern EngResModes* r_res_modes;     // the display modes while the dialog is open
extern char r_license_accepted;      // 0 after the agreement was refused
extern char r_show_updater;          // set by the version button
extern char r_start_game;            // set by Start
extern char r_music_uses_ctex;       // the card-texture list is the music list

// ---- Screens ---------------------------------------------------------------------------

// 1 when the desktop point lies on one of the screens, 0 when it lies on
// none, -1 when the screens cannot be read.
int ResolutionIsPointOnAScreen_LINUX(int x, int y);

// ---- Control helpers -------------------------------------------------------------------
// Each takes the GTK widget; where stated, a null control logs "No
// control." and does nothing.

// Enables or disables; "No control."; 1 when a control was given.
char EngGuiEnableControl_LINUX(GtkWidget* control, char enable);
char EngGuiDisableControl_LINUX(GtkWidget* control);
// Nothing; 1.
char EngGuiRefreshControl_LINUX(GtkWidget* control);
// Items of a list; 0 without a control.
int EngGuiGetMenuCount_LINUX(GtkWidget* control);
// Removes all items.
void EngGuiResetMenu_LINUX(GtkWidget* control);
// Appends an item; nothing when control or text is null.
void EngGuiAddStringToMenu_LINUX(GtkWidget* control, const char* text);
// The item's text into `buffer` of `size` bytes: at most size - 1 bytes,
// always terminated; "" when the item is missing.
void EngGuiGetMenuItemString_LINUX(GtkWidget* control, int index, char* buffer, int size);
// Selects the item (an index outside the list selects none); "No control.".
void EngGuiSetPopupControlCurrentSelection_LINUX(GtkWidget* control, int index);
// The selected item's index, -1 for none; -1 and "No control." without a
// control.
int EngGuiGetPopupControlCurrentSelection_LINUX(GtkWidget* control);
// Nothing; 0.
char EngGuiSyncPopupButtonToMenu_LINUX(GtkWidget* control);
// Sets a label's (or a button's) text.
void EngGuiSetStaticTextString_LINUX(GtkWidget* control, const char* text);
// Shows the picture file of the resources folder in the control (an image,
// or a button given an image), scaled to fill the control's size on both
// axes; 1 when shown. Errors "No control.", "No filename.", "File does not
// exist: [%s]", "Could not load image: %s". The coordinates are not used.
char EngGuiSetHiViewControlsPicture_LINUX(GtkWidget* control, const char* filename, const TexCoords* coords);
// Hides; "No control.".
void EngGuiHideControl_LINUX(GtkWidget* control);

// ---- Test driver -----------------------------------------------------------------------
// Tests work the dialog through its real widgets: once the dialog's window
// is on the screen, the driver is called from the main loop (once per
// showing) and acts with the same GTK calls and signals as a player would.

class ResWindowController;

class ResDialogDriver {
 public:
  // Made by the dialog for each showing.
  ResDialogDriver(ResWindowController* controller, int showing) : controller_(controller), showing_(showing) {}

  // 1 for the first showing of this call of ResolutionDoDialog_LINUX, 2
  // after the version button brought it back, ...
  int Showing() const { return showing_; }

  // A list's item chosen (emits "changed" like a choice by the player).
  void Select(const char* id, int index);
  // A radio or check button turned on (emits "toggled").
  void Toggle(const char* id);
  // A button pressed (emits "clicked").
  void Click(const char* id);
  // The window's close button (the delete event, delivered at once).
  void CloseWindow();

  // What the widgets show. Texts are ISO-8859-1.
  std::vector<std::string> Items(const char* id) const;
  int Active(const char* id) const;
  bool IsOn(const char* id) const;
  bool Sensitive(const char* id) const;
  bool Visible(const char* id) const;
  std::string Text(const char* id) const;
  GtkWidget* Widget(const char* id) const;
  GtkWidget* Window() const;

  // Entries into the dialog's handlers so far in this call (by action
  // name) and the deepest nesting of one handler inside another.
  int HandlerCalls(const char* action) const;
  int MaxHandlerDepth() const;

  // Runs GLib's pending work (after a Select or Click that opens an alert).
  void Pump() const;

 private:
  ResWindowController* controller_;
  int showing_;
};

typedef void (*ResDialogDriverFunc)(ResDialogDriver& driver, void* context);
// Null removes the driver.
void ResolutionDialogSetTestDriver(ResDialogDriverFunc driver, void* context);
// After the dialog: the handler figures of the last call.
int ResolutionDialogHandlerCallsForTests(const char* action);
int ResolutionDialogMaxHandlerDepthForTests();

#endif
