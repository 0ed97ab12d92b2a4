/*
 * Shows the start-up dialog, built from a GTK interface file, in which the player chooses screen
 * mode, anti-aliasing, sound and texture settings. ResolutionDoDialog_LINUX loads the settings,
 * lists the display's modes, creates a controller and runs it until its stop flag is set. GTK's
 * signals reach small static handlers, which count themselves and call the controller; its actions
 * write the choices straight into the global settings record. In the other direction the record is
 * copied into the controls with those handlers blocked. The outcome travels in global flags,
 * because the controller is gone when they are read. A test driver can act in the player's place.
 */
#include "ResolutionDialog_LINUX.h"

#include <SDL.h>
#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "EngAlerts_LINUX.h"
#include "EngDebug.h"
#include "EngFile.h"
#include "EngLanguages.h"
#include "EngMain.h"
#include "EngMisc.h"
#include "EngResModes.h"
#include "EngSystem_LINUX.h"
#include "EngWindow_LINUX.h"
#include "Resolution.h"
#include "Various.h"

// Owned by ResolutionDoDialog_LINUX, which makes a new list for each showing and deletes it
// afterwards. It is null between showings, so the methods that use it check it first.
EngResModes* r_res_modes = nullptr;
char r_license_accepted = 1;
// Set by the version button and read once the controller has been deleted;
// ResolutionDoDialog_LINUX clears it before the updater hook runs.
char r_show_updater = 0;
char r_start_game = 0;
// 1 while the card-texture popup serves as the music off/on list. The popup's action then writes
// music_on instead of the card texture quality, and activateButtons selects its entry from
// music_on.
char r_music_uses_ctex = 0;

// The test driver and the handler figures.
static ResDialogDriverFunc rd_driver = nullptr;
static void* rd_driver_context = nullptr;
// Keyed by handler name. Cleared when ResolutionDoDialog_LINUX starts and not when it ends, so the
// counts cover all showings of one call and can still be read after it.
static std::map<std::string, int> rd_handler_calls;
static int rd_handler_depth = 0;
static int rd_max_handler_depth = 0;
// Number of the current showing within one call, starting at 1. The driver receives it and can so
// tell the first showing from one that follows the version button.
static int rd_showing = 0;

// ---- Screens ---------------------------------------------------------------------------

static char ResPointInRect(int x, int y, int rx, int ry, int rw, int rh) {
  // The left and top edges belong to the rectangle, the right and bottom ones do not, so
  // neighbouring displays never share a point: with x 0 and width 1920, 1919 is inside and 1920
  // belongs to the display on the right.
  return x >= rx && y >= ry && x < rx + rw && y < ry + rh ? 1 : 0;
}

// Gives 1 for a point on a screen, 0 for a point outside them all and -1 when not even the
// desktop's size can be found, so a caller must not take every non-zero answer for a yes.
int ResolutionIsPointOnAScreen_LINUX(int x, int y) {
  // SDL can list displays only after its video part has been initialised. Before that, or when it
  // reports no display, the desktop rectangle below decides.
  if (SDL_WasInit(SDL_INIT_VIDEO)) {
    int count = SDL_GetNumVideoDisplays();
    if (count >= 1) {
      for (int i = 0; i < count; i++) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(i, &bounds) == 0 && ResPointInRect(x, y, bounds.x, bounds.y, bounds.w, bounds.h)) {
          return 1;
        }
      }
      return 0;
    }
  }
  // Without SDL's displays: the main desktop.
  int dx = 0, dy = 0, dw = 0, dh = 0;
  if (!EngMiscGetDesktopDimensions(&dx, &dy, &dw, &dh, 0, 0)) return -1;
  return ResPointInRect(x, y, dx, dy, dw, dh);
}

// ---- Control helpers -------------------------------------------------------------------

static GtkComboBox* ResAsCombo(GtkWidget* control) {
  // A null or a widget of another kind gives null, so the popup helpers can be handed an outlet
  // that the interface file does not contain.
  return control && GTK_IS_COMBO_BOX(control) ? GTK_COMBO_BOX(control) : nullptr;
}

char EngGuiEnableControl_LINUX(GtkWidget* control, char enable) {
  if (!control) {
    DebugErrorAlt(ENG_FUNC, "No control.");
    return 0;
  }
  gtk_widget_set_sensitive(control, enable ? TRUE : FALSE);
  return 1;
}

char EngGuiDisableControl_LINUX(GtkWidget* control) {
  if (!control) {
    DebugErrorAlt(ENG_FUNC, "No control.");
    return 0;
  }
  gtk_widget_set_sensitive(control, FALSE);
  return 1;
}

// GTK redraws a widget by itself when its contents change, so there is nothing to do here.
char EngGuiRefreshControl_LINUX(GtkWidget*) { return 1; }

int EngGuiGetMenuCount_LINUX(GtkWidget* control) {
  GtkComboBox* combo = ResAsCombo(control);
  if (!combo) return 0;
  // With a null parent the model counts its top-level rows, which are the entries of the list. A
  // missing control and an empty list both give 0.
  GtkTreeModel* model = gtk_combo_box_get_model(combo);
  return model ? gtk_tree_model_iter_n_children(model, nullptr) : 0;
}

void EngGuiResetMenu_LINUX(GtkWidget* control) {
  // Emptying the list also loses the selection. Callers that want to keep it read the index first
  // and set it again after refilling.
  if (control && GTK_IS_COMBO_BOX_TEXT(control)) gtk_combo_box_text_remove_all(GTK_COMBO_BOX_TEXT(control));
}

void EngGuiAddStringToMenu_LINUX(GtkWidget* control, const char* text) {
  if (!control || !text || !GTK_IS_COMBO_BOX_TEXT(control)) return;
  // Text inside the program is ISO-8859-1 while GTK expects UTF-8, so each string is converted on
  // its way in, and back again in EngGuiGetMenuItemString_LINUX.
  gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(control), EngSystemLatin1ToUtf8_LINUX(text).c_str());
}

void EngGuiGetMenuItemString_LINUX(GtkWidget* control, int index, char* buffer, int size) {
  if (!buffer || size < 1) return;
  // Emptied before the checks, so that a missing control or an index out of range leaves an empty
  // string rather than old contents.
  buffer[0] = 0;
  GtkComboBox* combo = ResAsCombo(control);
  if (!combo || index < 0) return;
  GtkTreeModel* model = gtk_combo_box_get_model(combo);
  GtkTreeIter iter;
  if (!model || !gtk_tree_model_iter_nth_child(model, &iter, nullptr, index)) return;
  // GTK reports -1 when no text column has been set; the first column is read then.
  int column = gtk_combo_box_get_entry_text_column(combo);
  if (column < 0) column = 0;
  gchar* text = nullptr;
  // The model hands out a newly allocated copy of the string, which is why it is freed below.
  gtk_tree_model_get(model, &iter, column, &text, -1);
  if (text) {
    EngSystemUtf8ToLatin1_LINUX(text, buffer, static_cast<size_t>(size));
    g_free(text);
  }
}

void EngGuiSetPopupControlCurrentSelection_LINUX(GtkWidget* control, int index) {
  GtkComboBox* combo = ResAsCombo(control);
  if (!combo) {
    DebugErrorAlt(ENG_FUNC, "No control.");
    return;
  }
  // An index outside the list clears the selection instead of failing. FillRateList relies on
  // this: a mode without rates passes -1.
  if (index < 0 || index >= EngGuiGetMenuCount_LINUX(control)) index = -1;
  gtk_combo_box_set_active(combo, index);
}

int EngGuiGetPopupControlCurrentSelection_LINUX(GtkWidget* control) {
  GtkComboBox* combo = ResAsCombo(control);
  if (!combo) {
    DebugErrorAlt(ENG_FUNC, "No control.");
    // The same -1 also means that the list has no selected entry, so callers treat both cases
    // alike.
    return -1;
  }
  return gtk_combo_box_get_active(combo);
}

// A GTK combo box holds its entries and the shown selection in one widget, so no separate button
// has to be brought into step.
char EngGuiSyncPopupButtonToMenu_LINUX(GtkWidget*) { return 0; }

// Sets the text of a label, a button or a frame, each through its own GTK call. A missing control
// or a widget of another kind is left alone without a message.
void EngGuiSetStaticTextString_LINUX(GtkWidget* control, const char* text) {
  if (!control) return;
  std::string utf8 = EngSystemLatin1ToUtf8_LINUX(text);
  if (GTK_IS_LABEL(control)) {
    gtk_label_set_text(GTK_LABEL(control), utf8.c_str());
  } else if (GTK_IS_BUTTON(control)) {
    gtk_button_set_label(GTK_BUTTON(control), utf8.c_str());
  } else if (GTK_IS_FRAME(control)) {
    gtk_frame_set_label(GTK_FRAME(control), utf8.c_str());
  }
}

// Puts an image file on an image or button widget. The texture coordinates are ignored: the whole
// picture is shown.
char EngGuiSetHiViewControlsPicture_LINUX(GtkWidget* control, const char* filename, const TexCoords*) {
  if (!control) {
    DebugErrorAlt(ENG_FUNC, "No control.");
    return 0;
  }
  if (!filename || !filename[0]) {
    DebugErrorAlt(ENG_FUNC, "No filename.");
    return 0;
  }
  if (!EngFileExists(filename, 0)) {
    DebugErrorAlt(ENG_FUNC, "File does not exist: [%s]", filename);
    return 0;
  }
  // Scaled to fill the control on both axes.
  int width = -1, height = -1;
  // GTK gives -1 on an axis without a requested size. Scaling needs both sizes, so if either is
  // missing the picture keeps its own.
  gtk_widget_get_size_request(control, &width, &height);
  GError* error = nullptr;
  GdkPixbuf* picture = width > 0 && height > 0 ? gdk_pixbuf_new_from_file_at_scale(filename, width, height, FALSE, &error)
                                               : gdk_pixbuf_new_from_file(filename, &error);
  if (error) g_error_free(error);
  // The type of the control is checked only after loading, so a picture loaded for an unsuitable
  // widget has to be released here.
  if (!picture || !(GTK_IS_IMAGE(control) || GTK_IS_BUTTON(control))) {
    if (picture) g_object_unref(picture);
    DebugErrorAlt(ENG_FUNC, "Could not load image: %s", filename);
    return 0;
  }
  if (GTK_IS_IMAGE(control)) {
    gtk_image_set_from_pixbuf(GTK_IMAGE(control), picture);
  } else {
    gtk_button_set_image(GTK_BUTTON(control), gtk_image_new_from_pixbuf(picture));
    // Without this, the desktop's GTK settings may hide pictures on buttons.
    gtk_button_set_always_show_image(GTK_BUTTON(control), TRUE);
  }
  // The widget holds its own reference by now; this gives up the one that came from loading.
  g_object_unref(picture);
  return 1;
}

void EngGuiHideControl_LINUX(GtkWidget* control) {
  if (!control) {
    DebugErrorAlt(ENG_FUNC, "No control.");
    return;
  }
  gtk_widget_hide(control);
}

// ---- The controller --------------------------------------------------------------------

// Counts each entry into a handler and how deeply handlers nest.
class ResHandlerScope {
 public:
  // Made as the first thing in a handler, and its destructor lowers the depth on every way out,
  // early returns included. A depth of 2 means that GTK called a second handler before the first
  // had returned.
  explicit ResHandlerScope(const char* action) {
    rd_handler_calls[action]++;
    rd_handler_depth++;
    if (rd_handler_depth > rd_max_handler_depth) rd_max_handler_depth = rd_handler_depth;
  }
  ~ResHandlerScope() { rd_handler_depth--; }
  ResHandlerScope(const ResHandlerScope&) = delete;
  ResHandlerScope& operator=(const ResHandlerScope&) = delete;
};

// Owns the builder and the window; the outlets are only borrowed from the builder. A null window
// after construction means that the interface file could not be used, and the caller must check
// this before showing the dialog. Outlets may be null too: the methods either test them or hand
// them to helpers that accept null.
class ResWindowController {
 public:
  explicit ResWindowController(const char* interface_file);
  ~ResWindowController();
  ResWindowController(const ResWindowController&) = delete;
  ResWindowController& operator=(const ResWindowController&) = delete;

  GtkWidget* Outlet(const char* id) const;
  void RunModal();
  void CloseDialog();
  // GTK tells of a selection made by code just as of one made by the
  // player; while the dialog fills and selects its lists its own handlers
  // are held back.
  void BlockHandlers(bool block);

  // The window's life.
  void windowDidLoad();
  void setMenuItemTexts();
  void initValues();
  void setupModesList();
  void setupAaList();
  void setupOtherLists();
  void activateButtons();
  void setTexts();
  void resModeChanged(bool rate_list_caused);
  void windowDidBecomeKey();
  void windowWillClose();

  // Actions.
  void homePageClicked();
  void forumsClicked();
  void checkNewVersionClicked();
  void graphicsModeRadioButtonAction(GtkWidget* sender);
  void resModeSelected();
  void freqSelected();
  void aaSelected();
  void aaInfoClicked();
  void soundsOnOrOffSelected();
  void cardTexQualitySelected();
  void boardTexQualitySelected();
  void langSelected();
  void startGameClicked();

  GtkBuilder* builder = nullptr;
  // Becomes null again if GTK destroys the window during the run, so it is tested before each use
  // after that point.
  GtkWidget* window = nullptr;
  // Ends the loop in RunModal. It is set when the dialog is closed and when the window is
  // destroyed.
  bool stopped = false;
  // A window can be mapped more than once, for example after being minimised; this keeps the
  // driver to one run per showing.
  bool driver_scheduled = false;

  GtkWidget* titleImageButton = nullptr;
  GtkWidget* versionLabel = nullptr;
  GtkWidget* versionButton = nullptr;
  GtkWidget* startGameButton = nullptr;
  GtkWidget* graphicsModeFullscreenRadioButton = nullptr;
  GtkWidget* graphicsModeWindowedRadioButton = nullptr;
  GtkWidget* modeListPopupButton = nullptr;
  GtkWidget* freqListPopupButton = nullptr;
  GtkWidget* aaListPopupButton = nullptr;
  GtkWidget* miscSettingsBox = nullptr;
  GtkWidget* soundListPopupButton = nullptr;
  GtkWidget* cardTexLabel = nullptr;
  // Doubles as the music list; see r_music_uses_ctex.
  GtkWidget* cardTexListPopupButton = nullptr;
  GtkWidget* boardTexLabel = nullptr;
  GtkWidget* boardTexListPopupButton = nullptr;

 private:
  void OpenLink(ResolutionLinkType link);
  // Rebuilds the rate list for a mode: the last rate equal to the record's
  // full-screen rate is selected, else the mode's last rate; the list is
  // usable only with two rates or more.
  void FillRateList(const EngResMode* mode);
  void FillOffOnList(GtkWidget* list);
  void FillTextureList(GtkWidget* list, ResolutionTexQualityOptions options);

  // Rates of the mode selected in the mode list (0: none).
  int selected_mode_rates_ = 0;
};

// Blocks the dialog's handlers for the length of a scope. Scopes may nest, as when activateButtons
// calls FillRateList: GLib counts blocks, so the handlers come back only when the outermost scope
// ends.
class ResHandlersBlocked {
 public:
  explicit ResHandlersBlocked(ResWindowController* controller) : controller_(controller) {
    controller_->BlockHandlers(true);
  }
  ~ResHandlersBlocked() { controller_->BlockHandlers(false); }
  ResHandlersBlocked(const ResHandlersBlocked&) = delete;
  ResHandlersBlocked& operator=(const ResHandlersBlocked&) = delete;

 private:
  ResWindowController* controller_;
};

static ResWindowController* Ctl(gpointer data) { return static_cast<ResWindowController*>(data); }

// ---- GTK's side of the handlers (named in the interface file) ----

static gboolean ResOnWindowWillClose(GtkWidget*, GdkEvent*, gpointer data) {
  ResHandlerScope scope("windowWillClose");
  Ctl(data)->windowWillClose();
  // The window is destroyed once the modal run has ended.
  return TRUE;
}
static gboolean ResOnWindowDidBecomeKey(GtkWidget*, GdkEvent*, gpointer data) {
  ResHandlerScope scope("windowDidBecomeKey");
  Ctl(data)->windowDidBecomeKey();
  // FALSE lets GTK go on with its own handling of the event.
  return FALSE;
}
static void ResOnGraphicsModeRadioButtonAction(GtkToggleButton* button, gpointer data) {
  ResHandlerScope scope("graphicsModeRadioButtonAction");
  // A radio button that goes off tells of it too; the choice is the one
  // that comes on.
  if (!gtk_toggle_button_get_active(button)) return;
  Ctl(data)->graphicsModeRadioButtonAction(GTK_WIDGET(button));
}

// The handlers that only run the controller's action of the same name.
#define RES_ACTION_HANDLER(action)                       \
  static void ResOn_##action(GtkWidget*, gpointer data) { \
    ResHandlerScope scope(#action);                      \
    Ctl(data)->action();                                 \
  }
// The action's name also becomes the counter's key, so the calls of ResOn_freqSelected are found
// under "freqSelected".
RES_ACTION_HANDLER(homePageClicked)
RES_ACTION_HANDLER(forumsClicked)
RES_ACTION_HANDLER(checkNewVersionClicked)
RES_ACTION_HANDLER(resModeSelected)
RES_ACTION_HANDLER(freqSelected)
RES_ACTION_HANDLER(aaSelected)
RES_ACTION_HANDLER(aaInfoClicked)
RES_ACTION_HANDLER(soundsOnOrOffSelected)
RES_ACTION_HANDLER(cardTexQualitySelected)
RES_ACTION_HANDLER(boardTexQualitySelected)
RES_ACTION_HANDLER(langSelected)
RES_ACTION_HANDLER(startGameClicked)
#undef RES_ACTION_HANDLER

// Whatever the interface file says, a destroyed window ends the run.
static void ResOnWindowDestroyed(GtkWidget*, gpointer data) {
  ResWindowController* controller = Ctl(data);
  // Clearing the pointer keeps the destructor from destroying the window a second time, and the
  // stop flag keeps RunModal from waiting for a window that no longer exists.
  controller->window = nullptr;
  controller->stopped = true;
}

// ---- Building ----

ResWindowController::ResWindowController(const char* interface_file) {
  // setupOtherLists only ever sets this flag, so each new dialog has to start by clearing it.
  r_music_uses_ctex = 0;
  builder = gtk_builder_new();
  // Registers the functions behind the handler names used in the interface file. This has to
  // happen before gtk_builder_connect_signals, which looks the names up here. A new action needs
  // an entry in this list as well as its handler.
  gtk_builder_add_callback_symbols(builder,
                                   "windowWillClose", G_CALLBACK(ResOnWindowWillClose),
                                   "windowDidBecomeKey", G_CALLBACK(ResOnWindowDidBecomeKey),
                                   "graphicsModeRadioButtonAction", G_CALLBACK(ResOnGraphicsModeRadioButtonAction),
                                   "homePageClicked", G_CALLBACK(ResOn_homePageClicked),
                                   "forumsClicked", G_CALLBACK(ResOn_forumsClicked),
                                   "checkNewVersionClicked", G_CALLBACK(ResOn_checkNewVersionClicked),
                                   "resModeSelected", G_CALLBACK(ResOn_resModeSelected),
                                   "freqSelected", G_CALLBACK(ResOn_freqSelected),
                                   "aaSelected", G_CALLBACK(ResOn_aaSelected),
                                   "aaInfoClicked", G_CALLBACK(ResOn_aaInfoClicked),
                                   "soundsOnOrOffSelected", G_CALLBACK(ResOn_soundsOnOrOffSelected),
                                   "cardTexQualitySelected", G_CALLBACK(ResOn_cardTexQualitySelected),
                                   "boardTexQualitySelected", G_CALLBACK(ResOn_boardTexQualitySelected),
                                   "langSelected", G_CALLBACK(ResOn_langSelected),
                                   "startGameClicked", G_CALLBACK(ResOn_startGameClicked),
                                   nullptr);
  GError* error = nullptr;
  // The existence test comes first, so a missing file leaves the error null and gets the plain "no
  // such file" text. On either failure the window stays null, which the caller takes as the sign
  // to give up.
  if (!EngFileExists(interface_file, 0) || !gtk_builder_add_from_file(builder, interface_file, &error)) {
    DebugErrorAlt(ENG_FUNC, "Could not load the interface file <%s>: %s", interface_file,
                  error ? error->message : "no such file");
    if (error) g_error_free(error);
    return;
  }
  GObject* object = gtk_builder_get_object(builder, "window");
  if (!object || !GTK_IS_WINDOW(object)) return;
  window = GTK_WIDGET(object);
  g_signal_connect(window, "destroy", G_CALLBACK(ResOnWindowDestroyed), this);

  titleImageButton = Outlet("titleImageButton");
  versionLabel = Outlet("versionLabel");
  versionButton = Outlet("versionButton");
  startGameButton = Outlet("startGameButton");
  graphicsModeFullscreenRadioButton = Outlet("graphicsModeFullscreenRadioButton");
  graphicsModeWindowedRadioButton = Outlet("graphicsModeWindowedRadioButton");
  modeListPopupButton = Outlet("modeListPopupButton");
  freqListPopupButton = Outlet("freqListPopupButton");
  aaListPopupButton = Outlet("aaListPopupButton");
  miscSettingsBox = Outlet("miscSettingsBox");
  soundListPopupButton = Outlet("soundListPopupButton");
  cardTexLabel = Outlet("cardTexLabel");
  cardTexListPopupButton = Outlet("cardTexListPopupButton");
  boardTexLabel = Outlet("boardTexLabel");
  boardTexListPopupButton = Outlet("boardTexListPopupButton");
  // Makes this controller the user data of the handlers named in the interface file. BlockHandlers
  // and the destructor later find handlers by this same pointer.
  gtk_builder_connect_signals(builder, this);
}

ResWindowController::~ResWindowController() {
  if (window) {
    GtkWidget* w = window;
    // The window's handlers go first; otherwise destroying the window would call
    // ResOnWindowDestroyed on a controller that is itself being destroyed.
    g_signal_handlers_disconnect_by_data(w, this);
    window = nullptr;
    gtk_widget_destroy(w);
  }
  if (builder) g_object_unref(builder);
  // Let the window go from the screen before the program goes on.
  EngSystemDispatchPending_LINUX();
}

GtkWidget* ResWindowController::Outlet(const char* id) const {
  if (!builder || !id) return nullptr;
  GObject* object = gtk_builder_get_object(builder, id);
  // An id the file does not contain, or one that belongs to something other than a widget, gives
  // null.
  return object && GTK_IS_WIDGET(object) ? GTK_WIDGET(object) : nullptr;
}

void ResWindowController::BlockHandlers(bool block) {
  if (!builder) return;
  // The list is newly made but its objects still belong to the builder, so only the list itself is
  // freed at the end.
  GSList* objects = gtk_builder_get_objects(builder);
  for (GSList* o = objects; o; o = o->next) {
    // The window is left out, so closing or destroying it is noticed even while the lists are
    // being filled.
    if (!GTK_IS_WIDGET(o->data) || o->data == window) continue;
    if (block) {
      // Picks out handlers by their user data, so only those connected with this controller are
      // held back; GTK's own handlers on the widgets keep working.
      g_signal_handlers_block_matched(o->data, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, this);
    } else {
      g_signal_handlers_unblock_matched(o->data, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, this);
    }
  }
  g_slist_free(objects);
}

// ---- The modal run ----

static gboolean ResRunTestDriver(gpointer data) {
  ResWindowController* controller = Ctl(data);
  if (rd_driver && !controller->stopped) {
    ResDialogDriver driver(controller, rd_showing);
    rd_driver(driver, rd_driver_context);
    // A driver that returned without closing the dialog would leave RunModal waiting for ever,
    // since no player is there to do it.
    if (!controller->stopped) {
      DebugErrorAlt(ENG_FUNC, "The test driver left the dialog open: closing it");
      controller->CloseDialog();
    }
  }
  return G_SOURCE_REMOVE;
}

static gboolean ResOnWindowMapped(GtkWidget*, GdkEvent*, gpointer data) {
  ResWindowController* controller = Ctl(data);
  if (rd_driver && !controller->driver_scheduled) {
    controller->driver_scheduled = true;
    // The driver waits for an idle moment instead of running inside the map event, so GTK can
    // finish showing the window first.
    g_idle_add(ResRunTestDriver, controller);
  }
  return FALSE;
}

void ResWindowController::RunModal() {
  if (!window) return;
  // Only a test run needs this event; with no driver installed the dialog simply waits for the
  // player.
  if (rd_driver) g_signal_connect(window, "map-event", G_CALLBACK(ResOnWindowMapped), this);
  gtk_window_set_modal(GTK_WINDOW(window), TRUE);
  // The loop that follows sleeps until GTK has something to deliver, so the stop flag has to be
  // set from a callback that runs inside it.
  gtk_window_present(GTK_WINDOW(window));
  while (!stopped) g_main_context_iteration(nullptr, TRUE);
  // A driver that has not run yet must not run on a gone controller.
  while (g_idle_remove_by_data(this)) {
  }
}

// Stops the run and hides the window but destroys nothing. Actions can therefore go on using the
// controller and its widgets after calling this; the destructor removes the window once RunModal
// has returned.
void ResWindowController::CloseDialog() {
  windowWillClose();
  if (window) gtk_widget_hide(window);
}

// ---- The window's life ----

void ResWindowController::windowDidLoad() {
  if (startGameButton && window) {
    // GTK accepts a widget as a window's default only if it is allowed to be one, so this comes
    // before the next call. Enter then starts the game.
    gtk_widget_set_can_default(startGameButton, TRUE);
    gtk_window_set_default(GTK_WINDOW(window), startGameButton);
  }
  // The order matters: initValues fills the lists and decides whether the card-texture popup
  // carries music, and activateButtons then selects entries in those lists according to that
  // decision.
  setMenuItemTexts();
  initValues();
  activateButtons();
  setTexts();
}

void ResWindowController::setMenuItemTexts() { EngWindow_ChangeMenuEntriesForGameName(); }

void ResWindowController::initValues() {
  char text[256];
  const char* label = EngLanguagesGetStringIfExists("Startup_Version", "Version");
  snprintf(text, sizeof(text), "%s %s", label, EngMiscGetVersionAsString(res_module_info.game_version));
  EngGuiSetStaticTextString_LINUX(versionLabel, text);
  setupModesList();
  setupAaList();
  setupOtherLists();
  EngGuiSetHiViewControlsPicture_LINUX(titleImageButton, res_module_info.title_picture, nullptr);
}

// Gives 0 for a missing list and for one that is not set up, so callers need only one range check
// before they use a mode.
static int ResModeCount() { return r_res_modes && r_res_modes->IsSetup() ? r_res_modes->GetNumModes() : 0; }

void ResWindowController::setupModesList() {
  if (!modeListPopupButton) return;
  ResHandlersBlocked blocked(this);
  EngGuiResetMenu_LINUX(modeListPopupButton);
  int count = ResModeCount();
  for (int i = 0; i < count; i++) {
    const EngResMode* mode = r_res_modes->GetMode(i);
    if (!mode) continue;
    char text[64];
    // This text is more than a label: activateButtons compares it with the record's mode and
    // resModeChanged reads the numbers back out of it, as in "1920 x 1080 x 32". All three places
    // must keep the same format.
    snprintf(text, sizeof(text), "%d x %d x %d", mode->width, mode->height, mode->bits_per_pixel);
    EngGuiAddStringToMenu_LINUX(modeListPopupButton, text);
  }
  // This entry stands for no mode. It can be selected, but with a mode count of 0 resModeChanged
  // rejects index 0 and leaves the record alone.
  if (count < 1) EngGuiAddStringToMenu_LINUX(modeListPopupButton, "No Resolution Modes");
}

void ResWindowController::setupAaList() {
  if (!aaListPopupButton) return;
  ResHandlersBlocked blocked(this);
  static const char* const defaults[4] = {"Off", "Low", "Medium", "High"};
  static const char* const sizes[4] = {"", " [2x2]", " [4x4]", " [8x8]"};
  // Read before the reset, which loses it, and put back after refilling. -1 means that nothing was
  // selected, and then nothing is restored.
  int selected = EngGuiGetPopupControlCurrentSelection_LINUX(aaListPopupButton);
  EngGuiResetMenu_LINUX(aaListPopupButton);
  for (int i = 0; i < 4; i++) {
    char text[128];
    // The entries stand in the order of the sample table in aaSelected: index 2, "Medium [4x4]",
    // stores 4 samples.
    snprintf(text, sizeof(text), "%s%s", EngLanguagesGetStringIfExists("Startup_AAList", i, defaults[i]), sizes[i]);
    EngGuiAddStringToMenu_LINUX(aaListPopupButton, text);
  }
  if (selected >= 0) EngGuiSetPopupControlCurrentSelection_LINUX(aaListPopupButton, selected);
}

// Fills a list whose index is the setting's value: 0 for off, 1 for on. Sound and music both use
// it, and their actions test for index 1.
void ResWindowController::FillOffOnList(GtkWidget* list) {
  int selected = EngGuiGetPopupControlCurrentSelection_LINUX(list);
  EngGuiResetMenu_LINUX(list);
  EngGuiAddStringToMenu_LINUX(list, EngLanguagesGetStringIfExists("Common_OffOnList", 0, "Off"));
  EngGuiAddStringToMenu_LINUX(list, EngLanguagesGetStringIfExists("Common_OffOnList", 1, "On"));
  if (selected >= 0) EngGuiSetPopupControlCurrentSelection_LINUX(list, selected);
}

void ResWindowController::FillTextureList(GtkWidget* list, ResolutionTexQualityOptions options) {
  static const char* const defaults[4] = {"Low", "Medium", "High", "High Blurred"};
  int selected = EngGuiGetPopupControlCurrentSelection_LINUX(list);
  EngGuiResetMenu_LINUX(list);
  if (options == 0) {
    // Two entries: low and high.
    EngGuiAddStringToMenu_LINUX(list, EngLanguagesGetStringIfExists("Startup_CardTextureList", 0, "Low"));
    EngGuiAddStringToMenu_LINUX(list, EngLanguagesGetStringIfExists("Startup_CardTextureList", 1, "High"));
  } else {
    // Option 2 gives four entries, another non-zero option three. The actions store the index and
    // not the text, so the order of the entries must not change.
    int count = options == 2 ? 4 : 3;
    for (int i = 0; i < count; i++) {
      EngGuiAddStringToMenu_LINUX(list, EngLanguagesGetStringIfExists("Startup_CardTextureList", i, defaults[i]));
    }
  }
  if (selected >= 0) EngGuiSetPopupControlCurrentSelection_LINUX(list, selected);
}

void ResWindowController::setupOtherLists() {
  // Resetting and reselecting a list sends the same signals as a player's choice; unblocked, the
  // actions would write half-filled lists into the record.
  ResHandlersBlocked blocked(this);
  const ResolutionModuleInfo& m = res_module_info;
  // 1. Sound.
  if (soundListPopupButton) {
    if (m.sound_list) {
      FillOffOnList(soundListPopupButton);
    } else {
      DebugErrorAlt(ENG_FUNC, "Update sounds not included functionality.");
    }
  }
  // 2. Music, in the card-texture slot.
  if (m.music_list) {
    // Music borrows the card-texture popup, so it needs that slot to be free, and it is offered
    // only together with the sound list. Otherwise the matching error is logged and the flag stays
    // 0.
    if (!m.sound_list) {
      DebugStandardError(ENG_FUNC, 'NIMP');
    } else if (m.card_texture_list) {
      DebugErrorAlt(ENG_FUNC, "Add music functionality (inc musicNoteClicked() and musicOnOrOffSelected() buttons and connections).");
    } else {
      r_music_uses_ctex = 1;
      EngGuiSetStaticTextString_LINUX(cardTexLabel, "Music");
      FillOffOnList(cardTexListPopupButton);
    }
  }
  // 3. Board textures.
  if (boardTexListPopupButton) {
    if (m.board_texture_list) {
      FillTextureList(boardTexListPopupButton, m.board_texture_options);
    } else {
      // The row goes and the box closes up around what is left.
      EngGuiHideControl_LINUX(boardTexLabel);
      EngGuiHideControl_LINUX(boardTexListPopupButton);
      if (miscSettingsBox) gtk_widget_queue_resize(miscSettingsBox);
    }
    // An empty label in the module's settings keeps the text from the interface file.
    if (m.board_texture_label[0]) EngGuiSetStaticTextString_LINUX(boardTexLabel, m.board_texture_label);
  }
  // 4. Card textures.
  if (cardTexListPopupButton) {
    if (m.card_texture_list) {
      FillTextureList(cardTexListPopupButton, m.card_texture_options);
    } else if (!r_music_uses_ctex) {
      DebugErrorAlt(ENG_FUNC, "Update card tex not included functionality.");
    }
    // Comes after the "Music" label of step 2, so a label given here replaces that one too.
    if (m.card_texture_label[0]) EngGuiSetStaticTextString_LINUX(cardTexLabel, m.card_texture_label);
  }
}

void ResWindowController::setTexts() {}

// The record's full-screen mode becomes the closest one the display has;
// modes that could not be listed report that they are not set up.
static void ResolutionEnsureCurrentFullScreenSettingsOk() {
  if (!r_res_modes) {
    DebugErrorAlt(ENG_FUNC, "No modes.");
    return;
  }
  ResolutionSettings& r = resolution;
  int width = r.fullscreen_width, height = r.fullscreen_height, bits = r.fullscreen_bits;
  int rate = r.fullscreen_refresh_rate;
  // Works on copies, so a failed search leaves the record's mode untouched.
  if (!r_res_modes->GetClosestFullScreenModeToMode(&width, &height, &bits, &rate)) return;
  r.fullscreen_width = width;
  r.fullscreen_height = height;
  r.fullscreen_bits = bits;
  r.fullscreen_refresh_rate = rate;
}

// A rate as the rate list shows it: a display that reports none (0) gives
// "unknown"; and back, 0 for that entry.
static void ResRateText(int rate, char* text, size_t size) {
  if (rate > 0) {
    snprintf(text, size, "%d Hz", rate);
  } else {
    snprintf(text, size, "unknown");
  }
}

static int ResRateFromText(const char* text) {
  int rate = 0;
  // "60 Hz" gives 60. "unknown" contains no number, so sscanf converts nothing and the rate is 0,
  // which is what ResRateText turned into "unknown".
  return sscanf(text, "%d Hz", &rate) == 1 ? rate : 0;
}

void ResWindowController::FillRateList(const EngResMode* mode) {
  ResHandlersBlocked blocked(this);
  EngGuiResetMenu_LINUX(freqListPopupButton);
  int count = mode ? mode->refresh_rate_count : 0;
  int selected = -1;
  for (int i = 0; i < count; i++) {
    char text[32];
    ResRateText(mode->refresh_rates[i], text, sizeof(text));
    EngGuiAddStringToMenu_LINUX(freqListPopupButton, text);
    if (mode->refresh_rates[i] == resolution.fullscreen_refresh_rate) selected = i;
  }
  // With rates of 60, 75 and 144 and 100 in the record, nothing matches and index 2, 144 Hz, is
  // selected. An empty list gives -1, which clears the selection.
  if (selected < 0) selected = count - 1;
  EngGuiSetPopupControlCurrentSelection_LINUX(freqListPopupButton, selected);
  EngGuiEnableControl_LINUX(freqListPopupButton, count >= 2 ? 1 : 0);
  // Kept because activateButtons first fills this list and only afterwards decides, from the
  // screen kind, whether it may be used.
  selected_mode_rates_ = count;
}

void ResWindowController::activateButtons() {
  // Switching a radio button on below would otherwise call its action, which leads through
  // resModeChanged back into this method.
  ResHandlersBlocked blocked(this);
  ResolutionSettings& r = resolution;
  // 1.
  EngGuiEnableControl_LINUX(modeListPopupButton, 1);
  EngGuiEnableControl_LINUX(freqListPopupButton, 1);
  // 2. Anti-aliasing of the current mode.
  int samples = r.windowed ? r.windowed_anti_aliasing : r.fullscreen_anti_aliasing;
  // Turns a sample count into a list index, the reverse of the table in aaSelected: 2, 4 and 8
  // give 1, 2 and 3. Another value shows as "Off" but stays in the record until the player
  // chooses.
  int aa_index = samples == 4 ? 2 : samples == 8 ? 3 : samples == 2 ? 1 : 0;
  EngGuiSetPopupControlCurrentSelection_LINUX(aaListPopupButton, aa_index);
  // 3. Qualities, sound and music.
  if (!r_music_uses_ctex) {
    // A quality outside 0 to 3 shows as entry 1, the same fallback that cardTexQualitySelected
    // uses when it stores one.
    int card = r.card_texture_quality;
    EngGuiSetPopupControlCurrentSelection_LINUX(cardTexListPopupButton,
                                                card == 2 ? 2 : card == 0 ? 0 : card == 3 ? 3 : 1);
  }
  int board = r.board_texture_quality;
  EngGuiSetPopupControlCurrentSelection_LINUX(boardTexListPopupButton, board == 2 ? 2 : board == 1 ? 1 : 0);
  EngGuiSetPopupControlCurrentSelection_LINUX(soundListPopupButton, r.sounds_on == 1 ? 1 : 0);
  if (r_music_uses_ctex) {
    EngGuiSetPopupControlCurrentSelection_LINUX(cardTexListPopupButton, r.music_on == 1 ? 1 : 0);
  } else if (res_module_info.music_list) {
    DebugStandardError(ENG_FUNC, 'UPDT');
  }
  // 4. A mode the display no longer has becomes its closest one.
  ResolutionEnsureCurrentFullScreenSettingsOk();
  // 5. The record's mode in the lists.
  char wanted[64];
  // Built after step 4, so it names a mode the display has, provided that a closest one was found.
  snprintf(wanted, sizeof(wanted), "%d x %d x %d", r.fullscreen_width, r.fullscreen_height, r.fullscreen_bits);
  int entries = EngGuiGetMenuCount_LINUX(modeListPopupButton);
  int found = -1;
  for (int i = 0; i < entries && found < 0; i++) {
    char text[64];
    EngGuiGetMenuItemString_LINUX(modeListPopupButton, i, text, sizeof(text));
    if (strcmp(text, wanted) == 0) found = i;
  }
  // Zero unless FillRateList runs below, so step 6 keeps the rate list unusable when the mode was
  // not found.
  selected_mode_rates_ = 0;
  // The count check keeps the "No Resolution Modes" entry from being taken for a mode.
  if (found >= 0 && found < ResModeCount()) {
    EngGuiSetPopupControlCurrentSelection_LINUX(modeListPopupButton, found);
    FillRateList(r_res_modes->GetMode(found));
  } else {
    DebugErrorAlt(ENG_FUNC, "Internal Error");
    // The record's mode is not in the list, so the first entry is shown if none is selected yet.
    // The record is not changed here.
    if (entries > 0 && EngGuiGetPopupControlCurrentSelection_LINUX(modeListPopupButton) < 0) {
      EngGuiSetPopupControlCurrentSelection_LINUX(modeListPopupButton, 0);
    }
    EngGuiDisableControl_LINUX(freqListPopupButton);
  }
  // 6. Full screen or a window.
  if (r.windowed) {
    // The mode and rate apply to full screen only. In a window the lists keep showing them but
    // cannot be changed.
    EngGuiDisableControl_LINUX(modeListPopupButton);
    EngGuiDisableControl_LINUX(freqListPopupButton);
    if (graphicsModeWindowedRadioButton) {
      gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(graphicsModeWindowedRadioButton), TRUE);
    }
  } else {
    if (graphicsModeFullscreenRadioButton) {
      gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(graphicsModeFullscreenRadioButton), TRUE);
    }
    EngGuiEnableControl_LINUX(modeListPopupButton, 1);
    // The rate list stays unusable for a mode with a single rate.
    EngGuiEnableControl_LINUX(freqListPopupButton, selected_mode_rates_ >= 2 ? 1 : 0);
  }
}

// Carries a choice from the mode and rate lists into the record and then refreshes the controls
// from it. The argument says whether the player picked a rate: refilling the rate list then would
// reselect the record's old rate and lose the new one.
void ResWindowController::resModeChanged(bool rate_list_caused) {
  if (!modeListPopupButton || !freqListPopupButton) return;
  if (!r_res_modes) {
    DebugErrorAlt(ENG_FUNC, "No modes.");
    return;
  }
  int selected = EngGuiGetPopupControlCurrentSelection_LINUX(modeListPopupButton);
  // No selection, or the placeholder entry, leaves the record as it was.
  if (selected < 0 || selected >= ResModeCount()) return;
  const EngResMode* mode = r_res_modes->GetMode(selected);
  if (!mode) return;
  if (!rate_list_caused) FillRateList(mode);
  // Read after a possible refill, so it is the player's rate when the rate list was used, and
  // otherwise the one FillRateList selected for the mode.
  int rate_index = EngGuiGetPopupControlCurrentSelection_LINUX(freqListPopupButton);
  if (rate_index < 0 || rate_index >= mode->refresh_rate_count) return;

  ResolutionSettings& r = resolution;
  char text[64];
  int width = 0, height = 0, bits = 0;
  EngGuiGetMenuItemString_LINUX(modeListPopupButton, selected, text, sizeof(text));
  // The mode is stored only if all three numbers could be read, so width, height and depth always
  // change together.
  if (sscanf(text, "%d x %d x %d", &width, &height, &bits) == 3) {
    r.fullscreen_width = width;
    r.fullscreen_height = height;
    r.fullscreen_bits = bits;
  }
  EngGuiGetMenuItemString_LINUX(freqListPopupButton, rate_index, text, sizeof(text));
  r.fullscreen_refresh_rate = ResRateFromText(text);
  // Must follow the lines that store the mode and rate, because activateButtons fills and selects
  // the lists from the record and would bring the old choice back.
  activateButtons();
}

void ResWindowController::windowDidBecomeKey() {}

// Only raises the flag; RunModal sees it when the current callback has returned.
void ResWindowController::windowWillClose() { stopped = true; }

// ---- Actions ----

void ResWindowController::OpenLink(ResolutionLinkType link) {
  // Without a callback, or when it has no address for this link, the click does nothing and the
  // dialog stays open.
  if (!res_module_info.link_cb) return;
  const char* url = res_module_info.link_cb(link);
  if (!url) return;
  // Following a link ends the dialog. The start flag is not set here, so a click on a link alone
  // makes ResolutionDoDialog_LINUX return -1.
  CloseDialog();
  VariousGoOnline(nullptr, nullptr, url, 0, 0, 0, 0);
}

void ResWindowController::homePageClicked() { OpenLink(RESOLUTION_LINK_HOME_PAGE); }

void ResWindowController::forumsClicked() { OpenLink(RESOLUTION_LINK_FORUM); }

void ResWindowController::checkNewVersionClicked() {
  // The updater is not run from inside this click. ResolutionDoDialog_LINUX does it once the
  // controller, and with it the window, is gone.
  CloseDialog();
  r_show_updater = 1;
}

// The radio buttons carry their tag in their widget name: "tag1" for the
// windowed one, "tag0" (or no tag) for full screen.
static int ResTagOf(GtkWidget* widget) {
  const char* name = widget ? gtk_widget_get_name(widget) : nullptr;
  // A widget that was given no name reports its type name, such as "GtkRadioButton", which lacks
  // the prefix and so counts as tag 0.
  if (!name || strncmp(name, "tag", 3) != 0) return 0;
  return atoi(name + 3);
}

void ResWindowController::graphicsModeRadioButtonAction(GtkWidget* sender) {
  // Stored first, because the call below ends in activateButtons, which reads it to lock the mode
  // lists and to pick the anti-aliasing value to show.
  resolution.windowed = ResTagOf(sender) != 0 ? 1 : 0;
  resModeChanged(false);
}

// A new mode has rates of its own, so the rate list is rebuilt; freqSelected passes true to keep
// it as it is.
void ResWindowController::resModeSelected() { resModeChanged(false); }

void ResWindowController::freqSelected() { resModeChanged(true); }

void ResWindowController::aaSelected() {
  static const EngInt32 samples[4] = {0, 2, 4, 8};
  int index = EngGuiGetPopupControlCurrentSelection_LINUX(aaListPopupButton);
  if (index < 0 || index > 3) return;
  // Full screen and window each have their own value, so a choice made for one leaves the other
  // alone, and switching between them shows the other value.
  if (resolution.windowed) {
    resolution.windowed_anti_aliasing = samples[index];
  } else {
    resolution.fullscreen_anti_aliasing = samples[index];
  }
}

void ResWindowController::aaInfoClicked() {
  EngMisc_ShowNativePopupAsSheet_LINUX(
      window ? GTK_WINDOW(window) : nullptr, ENG_POPUP_INFORMATION,
      EngLanguagesGetStringIfExists("Startup_Antialiasing", "Anti-Aliasing"),
      EngLanguagesGetStringIfExists("Startup_AntialiasingMessage",
                                    "Anti-Aliasing can improve visual quality if it is turned on,but can also slow "
                                    "things down, so it is only recommenced toturn this on if you have a good graphics "
                                    "card"));
}

void ResWindowController::soundsOnOrOffSelected() {
  // Anything but the second entry counts as off, also when nothing is selected.
  resolution.sounds_on = EngGuiGetPopupControlCurrentSelection_LINUX(soundListPopupButton) == 1 ? 1 : 0;
}

void ResWindowController::cardTexQualitySelected() {
  int index = EngGuiGetPopupControlCurrentSelection_LINUX(cardTexListPopupButton);
  // In the music case the card texture quality is left untouched, because the popup shows off and
  // on instead of qualities.
  if (r_music_uses_ctex) {
    resolution.music_on = index == 1 ? 1 : 0;
  } else {
    // Index 1 and a missing selection both store 1, matching the fallback in activateButtons.
    resolution.card_texture_quality = static_cast<EngUInt8>(index == 0 ? 0 : index == 2 ? 2 : index == 3 ? 3 : 1);
  }
}

void ResWindowController::boardTexQualitySelected() {
  int index = EngGuiGetPopupControlCurrentSelection_LINUX(boardTexListPopupButton);
  resolution.board_texture_quality = static_cast<EngUInt8>(index == 2 ? 2 : index == 1 ? 1 : 0);
}

void ResWindowController::langSelected() {}

void ResWindowController::startGameClicked() {
  // The flag outlives the controller and becomes the return value after the run.
  r_start_game = 1;
  CloseDialog();
}

// ---- The dialog ------------------------------------------------------------------------

char ResolutionDoDialog_LINUX() {
  // A Start in any showing of this call counts.
  r_start_game = 0;
  r_show_updater = 0;
  rd_handler_calls.clear();
  rd_handler_depth = 0;
  rd_max_handler_depth = 0;
  rd_showing = 0;
  // Each pass is one complete showing with freshly loaded settings and modes. Only an updater run
  // that returns 0 leads to another pass.
  for (;;) {
    ResolutionLoadSettings();

    // The agreement comes first, for as long as it has not been accepted.
    r_license_accepted = 1;
    EngUInt8* pending = ResolutionGetAgreementFlag(&resolution);
    // A missing or zero flag means there is nothing left to accept, and the agreement is skipped.
    if (pending && *pending) {
      ResolutionDoLicenseDialog();
      // Refusing ends the call before a mode list or a window is made, with the same -1 as closing
      // the dialog without Start.
      if (!r_license_accepted) return -1;
    }

    delete r_res_modes;
    r_res_modes = new EngResModes();
    if (!r_res_modes->IsSetup()) DebugErrorAlt(ENG_FUNC, "Could not get any resolution modes");

    char interface_file[RESOLUTION_NAME_SIZE + 8];
    // The extra 8 bytes hold ".ui" and the NUL; a name that is still too long is cut and not
    // written past the end.
    snprintf(interface_file, sizeof(interface_file), "%s.ui", res_module_info.dialog_file);
    ResWindowController* controller = EngSystemStartGtk_LINUX() ? new ResWindowController(interface_file) : nullptr;
    if (!controller || !controller->window) {
      DebugErrorAlt(ENG_FUNC, "No window.");
      // The controller can be null here if GTK did not start; deleting null does nothing. The mode
      // list is released as well, so the global does not point to freed memory.
      delete controller;
      delete r_res_modes;
      r_res_modes = nullptr;
      return 0;
    }
    rd_showing++;
    controller->windowDidLoad();
    controller->RunModal();
    // Removes the window from the screen before the updater may run, and before the mode list that
    // its methods use is deleted.
    delete controller;

    delete r_res_modes;
    r_res_modes = nullptr;

    if (r_show_updater) {
      // Cleared before the hook runs, so that a later showing closed in the ordinary way does not
      // start the updater again.
      r_show_updater = 0;
      // Nothing newer found: the dialog comes back.
      if (ResolutionRunUpdaterHook(res_module_info.updater_program, res_module_info.game_version,
                                   res_module_info.updater_edition) == 0) {
        continue;
      }
    }
    break;
  }
  // 1 means start the game, -1 that the player left without Start; 0 is returned above only when
  // there was no window.
  return r_start_game ? 1 : -1;
}

// Shows the agreement file with an agree and a disagree button and leaves the answer in
// r_license_accepted. The text is held twice, as read and as converted, and each way out after an
// allocation frees what it has.
void ResolutionDoLicenseDialog() {
  const char* name = res_module_info.agreement_file;
  if (!name[0]) return;
  EngFile file;
  if (!file.OpenForReading(name, 1, 1)) return;
  size_t size = file.GetSize();
  if (size == 0) return;
  // One byte more than the file, for the NUL added below; the file's contents need not end in one.
  char* text = static_cast<char*>(EngMalloc(size + 1, "ResolutionDoLicenseDialog", 1));
  if (!text) return;
  char read = file.Read(text, static_cast<EngUInt32>(size));
  file.Close();
  if (!read) {
    EngFree(text, 1, "ResolutionDoLicenseDialog");
    return;
  }
  text[size] = 0;
  // The file may be UTF-8 or ISO-8859-1; inside, text is ISO-8859-1.
  char* latin1 = static_cast<char*>(EngMalloc(size + 1, "ResolutionDoLicenseDialog", 1));
  if (!latin1) {
    EngFree(text, 1, "ResolutionDoLicenseDialog");
    return;
  }
  // The converted text always fits a buffer of the same size: each character takes at least one
  // byte in the file and one here. An é in UTF-8 shrinks from two bytes to one.
  EngSystemOutsideTextToLatin1_LINUX(text, latin1, size + 1);
  // Headed by the game's name: without a title the alert would show "None".
  char agreed = EngMisc_ShowNativeOkCancelPopup_LINUX(ENG_POPUP_INFORMATION, MainGetGameName(), latin1, "I Agree",
                                                      "I Do Not Agree");
  EngFree(latin1, 1, "ResolutionDoLicenseDialog");
  EngFree(text, 1, "ResolutionDoLicenseDialog");
  r_license_accepted = agreed ? 1 : 0;
  if (agreed) {
    // Accepted once is accepted for good, even when the dialog is closed
    // without Start or comes back after the version button.
    EngUInt8* pending = ResolutionGetAgreementFlag(&resolution);
    // The flag means "still to be accepted", so 0 stops later passes and later calls from asking
    // again. It is part of the settings record and has to be cleared before the save.
    if (pending) *pending = 0;
    ResolutionSaveSettings();
  }
}

// ---- Test driver -----------------------------------------------------------------------

void ResolutionDialogSetTestDriver(ResDialogDriverFunc driver, void* context) {
  // Has to be set before the dialog is shown, since RunModal checks for a driver when it starts. A
  // null driver gives the dialog back to the player.
  rd_driver = driver;
  rd_driver_context = context;
}

int ResolutionDialogHandlerCallsForTests(const char* action) {
  // Uses find and not the index operator, which would add an entry for each name merely asked
  // about. A null name is looked up as an empty one.
  auto it = rd_handler_calls.find(action ? action : "");
  return it == rd_handler_calls.end() ? 0 : it->second;
}

int ResolutionDialogMaxHandlerDepthForTests() { return rd_max_handler_depth; }

GtkWidget* ResDialogDriver::Widget(const char* id) const { return controller_->Outlet(id); }

GtkWidget* ResDialogDriver::Window() const { return controller_->window; }

void ResDialogDriver::Select(const char* id, int index) {
  GtkWidget* w = Widget(id);
  // Takes the same signal path as a player's choice, so the handlers run before this returns.
  // Choosing the entry that is already active sends no signal.
  if (w && GTK_IS_COMBO_BOX(w)) gtk_combo_box_set_active(GTK_COMBO_BOX(w), index);
}

void ResDialogDriver::Toggle(const char* id) {
  GtkWidget* w = Widget(id);
  // Only ever switches on, as a click on a radio button does; a button that is already on stays so
  // and no handler runs.
  if (w && GTK_IS_TOGGLE_BUTTON(w)) gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(w), TRUE);
}

void ResDialogDriver::Click(const char* id) {
  GtkWidget* w = Widget(id);
  if (w && GTK_IS_BUTTON(w)) gtk_button_clicked(GTK_BUTTON(w));
}

void ResDialogDriver::CloseWindow() {
  // The delete event a window manager's close button sends (what
  // gtk_window_close sends from an idle callback), delivered at once.
  GtkWidget* w = controller_->window;
  GdkWindow* gdk_window = w ? gtk_widget_get_window(w) : nullptr;
  // A window that has not been realised has no GDK window to address the event to.
  if (!gdk_window) return;
  GdkEvent* event = gdk_event_new(GDK_DELETE);
  // The event must own a reference of its own, because gdk_event_free releases the window along
  // with the event.
  event->any.window = GDK_WINDOW(g_object_ref(gdk_window));
  event->any.send_event = TRUE;
  // Delivered directly and not queued, so the close handler has already run when this returns.
  gtk_main_do_event(event);
  gdk_event_free(event);
}

std::vector<std::string> ResDialogDriver::Items(const char* id) const {
  std::vector<std::string> items;
  GtkWidget* w = Widget(id);
  // A missing control or one that is not a combo box counts as 0 entries and gives an empty list.
  int count = EngGuiGetMenuCount_LINUX(w);
  for (int i = 0; i < count; i++) {
    char text[256];
    EngGuiGetMenuItemString_LINUX(w, i, text, sizeof(text));
    items.push_back(text);
  }
  return items;
}

int ResDialogDriver::Active(const char* id) const {
  GtkWidget* w = Widget(id);
  // -2 tells a missing combo box from one without a selection, which gives -1.
  return w && GTK_IS_COMBO_BOX(w) ? gtk_combo_box_get_active(GTK_COMBO_BOX(w)) : -2;
}

bool ResDialogDriver::IsOn(const char* id) const {
  GtkWidget* w = Widget(id);
  return w && GTK_IS_TOGGLE_BUTTON(w) && gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(w));
}

bool ResDialogDriver::Sensitive(const char* id) const {
  GtkWidget* w = Widget(id);
  // Reads the widget's own setting; a parent that is disabled does not show here. Visible works in
  // the same way.
  return w && gtk_widget_get_sensitive(w);
}

bool ResDialogDriver::Visible(const char* id) const {
  GtkWidget* w = Widget(id);
  return w && gtk_widget_get_visible(w);
}

std::string ResDialogDriver::Text(const char* id) const {
  GtkWidget* w = Widget(id);
  // Stays null for a missing widget, for other kinds and for a button without a label; the
  // conversion below then gets an empty string.
  const char* utf8 = nullptr;
  if (w && GTK_IS_LABEL(w)) {
    utf8 = gtk_label_get_text(GTK_LABEL(w));
  } else if (w && GTK_IS_BUTTON(w)) {
    utf8 = gtk_button_get_label(GTK_BUTTON(w));
  } else if (w && GTK_IS_WINDOW(w)) {
    utf8 = gtk_window_get_title(GTK_WINDOW(w));
  }
  char text[1024];
  EngSystemUtf8ToLatin1_LINUX(utf8 ? utf8 : "", text, sizeof(text));
  return text;
}

int ResDialogDriver::HandlerCalls(const char* action) const { return ResolutionDialogHandlerCallsForTests(action); }

int ResDialogDriver::MaxHandlerDepth() const { return rd_max_handler_depth; }

// Lets a driver deal with events that are still waiting, so it can check their effect before its
// next step.
void ResDialogDriver::Pump() const { EngSystemDispatchPending_LINUX(); }
