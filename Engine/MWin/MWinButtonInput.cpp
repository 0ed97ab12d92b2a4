// A button's input: filters and base handlers, enabling, tab stops,
// callbacks with the still-exists check, and registered variables.
#include <cstring>

#include "EngDebug.h"
#include "EngMain.h"
#include "EngWindow.h"
#include "MWin.h"
#include "MWinButton.h"
#include "MWinCollection.h"
#include "MWinGroup.h"
#include "MWinWindow.h"

// ---- Filters ----------------------------------------------------------------------------

char MWinButton::ShouldHandleMouseButtonPressed(char button, char, char) {
  if (!set_up) return 0;
  if (active && enabled && visible && button == 0) return 1;
  // Refusing is not a pure query: it also drops a press in progress, so a later release finds no
  // press to complete. A button that is not set up has been turned away above with its flags
  // untouched.
  pressed = 0;
  press_state = 0;
  return 0;
}

// Unlike the press filter this one changes nothing. HandleMouseButtonDoubleClicked calls it again,
// so that handler is guarded even when it is called directly.
char MWinButton::ShouldHandleMouseButtonDoubleClicked(char button) {
  return (set_up && active && visible && enabled && button == 0) ? 1 : 0;
}

// Movement needs neither active nor enabled, so a disabled button still sees the pointer. The
// wheel and key-down filters below leave enabled out too; HandleMouseWheel and HandleKeyDown test
// it themselves.
char MWinButton::ShouldHandleMouseMove() { return (set_up && visible) ? 1 : 0; }
char MWinButton::ShouldKeepFocusOnMouseMove() { return (set_up && active) ? 1 : 0; }
char MWinButton::ShouldHandleMouseWheel() { return (set_up && active && visible) ? 1 : 0; }
char MWinButton::ShouldHandleKeyDown() { return (set_up && active && visible) ? 1 : 0; }
char MWinButton::ShouldHandleKeyDownUChar() { return (set_up && active && visible) ? 1 : 0; }
char MWinButton::ShouldHandleKeyUp() { return (set_up && active && visible) ? 1 : 0; }
// Ticking does not depend on active, so an attached picture goes on animating while another button
// is the active one.
char MWinButton::ShouldTick() { return (set_up && enabled && visible) ? 1 : 0; }

// ---- Handlers -----------------------------------------------------------------------------

char MWinButton::HandleMouseButtonPressed(char button, char down, char) {
  if (!set_up) return 0;
  // The filter's conditions are tested again because HandleMouseButtonDoubleClicked comes here
  // directly, and the callback of its down half may have disabled or hidden the button before the
  // up half arrives.
  if (!active || !enabled || !visible || button != 0) {
    pressed = 0;
    press_state = 0;
    return 0;
  }
  // Asked for before the dispatch, because the dispatch can run a callback that removes the
  // button.
  RenderNeeded();
  // These kinds handle their presses themselves; the press is theirs.
  switch (kind) {
    case MWIN_BUTTON_LIST:
      ListHandleMouseButtonPressed(button, down);
      return 1;
    case MWIN_BUTTON_CHECK_BOX:
      CheckboxHandleMouseButtonPressed(button, down);
      return 1;
    case MWIN_BUTTON_CHOICE:
      ChoiceHandleMouseButtonPressed(button, down);
      return 1;
    case MWIN_BUTTON_PANEL:
      PanelHandleMouseButtonPressed(button, down);
      return 1;
    case MWIN_BUTTON_RANGE:
      RangeHandleMouseButtonPressed(button, down);
      return 1;
    default:
      return HandleBasePress(down);
  }
}

// Turns a down and an up into one callback, and callback_on_press picks the half that fires. With
// it clear, the down only sets pressed, and the up clears pressed and calls. With it set, the down
// calls and the up just clears pressed. An up without a down before it returns 1 and calls
// nothing.
char MWinButton::HandleBasePress(char down) {
  if (down) {
    pressed = 1;
    // Nothing of the button is touched after its callback.
    if (callback_on_press) CallCallback();
    return 1;
  }
  // A set press_state swallows the release: it is cleared, no callback runs and the release is
  // reported as not handled.
  if (press_state) {
    press_state = 0;
    return 0;
  }
  if (!pressed) return 1;
  // Cleared before the callback or the edit handler runs, since the button may be gone when they
  // return.
  pressed = 0;
  if (kind == MWIN_BUTTON_TEXT_EDIT) {
    TextEditHandleMousePress();
    return 1;
  }
  if (!callback_on_press) CallCallback();
  return 1;
}

// A push button takes a double click as one more full click. The check box, choice and panel have
// handlers of their own, and the other kinds refuse it with 0.
char MWinButton::HandleMouseButtonDoubleClicked(char button) {
  if (!ShouldHandleMouseButtonDoubleClicked(button)) return 0;
  switch (kind) {
    case MWIN_BUTTON_PUSH:
      break;
    case MWIN_BUTTON_CHECK_BOX:
      return CheckboxHandleMouseButtonDoubleClicked(button);
    case MWIN_BUTTON_CHOICE:
      return ChoiceHandleMouseButtonDoubleClicked(button);
    case MWIN_BUTTON_PANEL:
      return PanelHandleMouseButtonDoubleClicked(button);
    default:
      return 0;
  }
  // A complete click: down, then up.
  MWinStillExistsInfo still;
  // With callback_on_press set, the down half already runs the callback, which may remove the
  // button. The up half is therefore sent only to a button that is still there; otherwise the
  // click counts as handled.
  FillStillExistsCheckInfo(&still);
  HandleMouseButtonPressed(button, 1, 0);
  if (!DoWeStillExist(&still)) return 1;
  return HandleMouseButtonPressed(button, 0, 0);
}

// Drops both press flags without a callback, so a release that still arrives finds pressed at 0
// and fires nothing.
void MWinButton::HandleMouseButtonPressCanceled() {
  pressed = 0;
  press_state = 0;
}

char MWinButton::HandleMouseMove() {
  // These kinds track the pointer themselves.
  switch (kind) {
    case MWIN_BUTTON_LIST:
      return ListHandleMouseMove();
    case MWIN_BUTTON_CHOICE:
      return ChoiceHandleMouseMove();
    case MWIN_BUTTON_PANEL:
      // For the panel and the range a move means something only as a drag, that is while
      // press_state is set.
      return press_state ? PanelHandleDragging() : 0;
    case MWIN_BUTTON_RANGE:
      return press_state ? RangeHandleDragging() : 0;
    default:
      // A move ends press_state, which would have swallowed the release. The pressed flag is left
      // alone, so a release can still complete the click.
      if (press_state) press_state = 0;
      return 0;
  }
}

// A disabled button may still be the active one (the pointer lights up
// whatever lies under it), but it takes no wheel steps and no keys: a
// disabled push button never fires, a disabled list keeps its item.
char MWinButton::HandleMouseWheel(int delta) {
  if (!active || !visible || !enabled) return 0;
  // A wheel callback replaces the kind's own wheel handling altogether, and its result is passed
  // back as it is.
  if (wheel_cb) return wheel_cb(delta);
  if (kind == MWIN_BUTTON_PANEL) return PanelHandleMouseWheel(delta);
  if (kind == MWIN_BUTTON_LIST) return ListHandleMouseWheel(delta);
  return 0;
}

// The kind gets the key first, and key_down_cb sees only what the kind left unhandled. On a push
// button, space and return fire the callback, while any other key leaves handled at 0 and goes on
// to key_down_cb.
char MWinButton::HandleKeyDown(int key) {
  if (!active || !visible || !enabled) return 0;
  MWinStillExistsInfo still;
  // Taken before the dispatch, because a key can end in a callback that removes the button.
  FillStillExistsCheckInfo(&still);
  char handled = 0;
  switch (kind) {
    case MWIN_BUTTON_PUSH:
      if (key == MWIN_KEY_SPACE || key == MWIN_KEY_RETURN) {
        MWinButtonCallbackInfo info;
        FillCallbackInfo(&info);
        CallCallback(&info);
        // The key counts as taken even when the push button has no callback to run, so key_down_cb
        // does not see it.
        handled = 1;
      }
      break;
    case MWIN_BUTTON_TEXT_EDIT:
      handled = TextEditHandleKeyDown(key);
      break;
    case MWIN_BUTTON_LIST:
      handled = ListHandleKeyDown(key);
      break;
    case MWIN_BUTTON_CHOICE:
      handled = ChoiceHandleKeyDown(key);
      break;
    case MWIN_BUTTON_PANEL:
      handled = PanelHandleKeyDown(key);
      break;
    case MWIN_BUTTON_RANGE:
      handled = RangeHandleKeyDown(key);
      break;
    default:
      break;
  }
  // With the button gone only the local result may be used; reading key_down_cb would already
  // touch a removed object.
  if (!DoWeStillExist(&still)) return handled;
  if (handled) return 1;
  if (key_down_cb) return key_down_cb(key, this);
  return 0;
}

// An earlier handler's success is passed through, and the key is offered to key_down_cb only
// without one. Active, visible and enabled are not tested here, so that is left to the caller.
char MWinButton::PostHandleKeyDown(int key, char handled) {
  if (handled) return 1;
  return key_down_cb ? key_down_cb(key, this) : 0;
}

char MWinButton::HandleKeyDownUChar(unsigned char c) {
  return kind == MWIN_BUTTON_TEXT_EDIT ? TextEditHandleKeyDownUChar(c) : 0;
}

char MWinButton::HandleKeyUp(int) { return 0; }

// Nonzero while the button is in the middle of something that a passing pointer must not
// interrupt: a drag, an open list or an edit.
char MWinButton::KeepFocusOnMouseMove() {
  switch (kind) {
    case MWIN_BUTTON_PANEL:
    case MWIN_BUTTON_SCRIPT:
    case MWIN_BUTTON_RANGE:
      return press_state ? 1 : 0;
    case MWIN_BUTTON_LIST:
      return list_open;
    case MWIN_BUTTON_TEXT_EDIT:
      return editing;
    default:
      return 0;
  }
}

void MWinButton::Activate() {
  // Only a real change asks for a redraw, so repeated calls cost nothing.
  if (active) return;
  active = 1;
  RenderNeeded();
}

void MWinButton::Deactivate() {
  // The kind's own part first: an open list closes without callback, a
  // panel ends a drag, a field being edited stops (its callback may remove
  // the button).
  if (kind == MWIN_BUTTON_LIST && list_open) ListClose(0, 0);
  if (kind == MWIN_BUTTON_PANEL) PanelDeactivate();
  if (kind == MWIN_BUTTON_TEXT_EDIT && textedit.editing) {
    MWinStillExistsInfo still;
    FillStillExistsCheckInfo(&still);
    TextEditDeactivate();
    if (!DoWeStillExist(&still)) return;
  }
  HandleMouseButtonPressCanceled();
  press_state = 0;
  // The press flags have been cleared even for a button that was not active; only a real change of
  // active asks for a redraw.
  if (!active) return;
  active = 0;
  RenderNeeded();
}

// A running edit has to end through the text edit's own routine. In the other case there is no
// edit to close, and clearing the flag is enough.
void MWinButton::StopEditing() {
  if (kind == MWIN_BUTTON_TEXT_EDIT && textedit.editing) {
    TextEditTurnOffEditing(0);
  } else {
    editing = 0;
  }
}

char MWinButton::Tick() {
  // The same test as ShouldTick, so that a direct call is guarded too.
  if (!set_up || !enabled || !visible) return 0;
  switch (kind) {
    case MWIN_BUTTON_TEXT_EDIT:
      return TextEditTick();
    case MWIN_BUTTON_LIST:
      return ListTick();
    case MWIN_BUTTON_PANEL:
      return PanelTick();
    default:
      // Kinds without a tick of their own advance their picture. A text edit, list or panel does
      // not reach PictureTick from here.
      return PictureTick();
  }
}

// ---- Enabling and tab stops ------------------------------------------------------------------

void MWinButton::Enable() {
  // The inside_enable flag guards against re-entry while the window handles the mouse move below:
  // a nested Enable returns at once, even if the button was disabled again in between.
  if (enabled || inside_enable) return;
  inside_enable = 1;
  enabled = 1;
  if (kind == MWIN_BUTTON_CHOICE) ChoiceUpdateArrows();
  if (visible && window && mw && mw->IsMouseViewportCursorInArea(&actual_area, nullptr)) {
    // The button under the pointer lights up at once.
    window->HandleMouseMove();
  }
  inside_enable = 0;
  RenderNeeded();
}

void MWinButton::Disable() {
  if (!enabled) return;
  if (active) Deactivate();
  enabled = 0;
  // As in Enable, the arrows are updated only after enabled has its new value, so that they can
  // follow it.
  if (kind == MWIN_BUTTON_CHOICE) ChoiceUpdateArrows();
  RenderNeeded();
}

char MWinButton::IsATabStop() {
  if (!enabled || !visible) return 0;
  switch (kind) {
    case MWIN_BUTTON_PUSH:
      // A push button with nothing to call is skipped when tabbing. A controller on the window
      // counts as a callback for a button that is not internal.
      return HasCallback();
    case MWIN_BUTTON_STATIC_TEXT:
    case MWIN_BUTTON_FRAME:
      return 0;
    default:
      return 1;
  }
}

// ---- Callbacks ---------------------------------------------------------------------------------

void MWinButton::RemoveAllCallbacks() {
  // The setters run this first, so at most one of the four pointers is set and the order of the
  // tests in CallCallback never has to choose between two.
  cb = nullptr;
  cb_2 = nullptr;
  plain_cb = nullptr;
  plain_cb_2 = nullptr;
  // ItemText hands this same pointer to the item string callback, so whatever clears or replaces
  // it here does so for the item texts as well.
  callback_context = nullptr;
}

// With refuse_with_controller set, a callback is refused on a window that has a controller,
// because CallCallback sends the events of a button that is not internal to the controller
// instead. A refusal keeps the old callback. A null new_cb passes the test in any case and removes
// the callbacks.
char MWinButton::SetCallback(MWIN_BUTTON_CB new_cb, int a, int b, char refuse_with_controller) {
  if (new_cb && refuse_with_controller && window && window->GetController(0)) {
    DebugErrorAlt(ENG_FUNC, "Use controller");
    return 0;
  }
  RemoveAllCallbacks();
  cb = new_cb;
  callback_values[0] = a;
  callback_values[1] = b;
  return 1;
}

// Follows the same rules as the overload above. The context is kept as a bare pointer and handed
// to cb_2 last, so what it points to must live as long as the callback is set.
char MWinButton::SetCallback(MWIN_BUTTON_CB_2 new_cb, int a, int b, void* context, char refuse_with_controller) {
  if (new_cb && refuse_with_controller && window && window->GetController(0)) {
    DebugErrorAlt(ENG_FUNC, "Use controller");
    return 0;
  }
  RemoveAllCallbacks();
  cb_2 = new_cb;
  callback_values[0] = a;
  callback_values[1] = b;
  callback_context = context;
  return 1;
}

// The plain forms have no flag to skip the controller test: on a window with a controller a
// callback that is not null is refused.
char MWinButton::SetPlainCallback(MWIN_BUTTON_PLAIN_CB new_cb) {
  if (new_cb && window && window->GetController(0)) {
    DebugErrorAlt(ENG_FUNC, "Use controller");
    return 0;
  }
  RemoveAllCallbacks();
  plain_cb = new_cb;
  return 1;
}

char MWinButton::SetPlainCallback(MWIN_BUTTON_PLAIN_CB_2 new_cb, void* context) {
  if (new_cb && window && window->GetController(0)) {
    DebugErrorAlt(ENG_FUNC, "Use controller");
    return 0;
  }
  SetPlainCallbackDirect(new_cb, context);
  return 1;
}

// Skips the controller test. On a window with a controller the callback is stored all the same,
// but CallCallback gets to it only if the button is internal.
void MWinButton::SetPlainCallbackDirect(MWIN_BUTTON_PLAIN_CB_2 new_cb, void* context) {
  RemoveAllCallbacks();
  plain_cb_2 = new_cb;
  callback_context = context;
}

// A controller counts as a callback because CallCallback would pass the event to it. An internal
// button looks only at its own four pointers.
char MWinButton::HasCallback() {
  if (!internal && window && window->GetController(0)) return 1;
  return (cb || cb_2 || plain_cb || plain_cb_2) ? 1 : 0;
}

void MWinButton::FillCallbackInfo(MWinButtonCallbackInfo* info) {
  if (!info) return;
  // Without a window, window_id stays zeroed. The IDs are copies and remain usable after the
  // button has gone, which info->button does not.
  memset(info, 0, sizeof(*info));
  memcpy(info->button_id, id, sizeof(info->button_id));
  if (window) memcpy(info->window_id, window->GetID(), sizeof(info->window_id));
  info->button = this;
}

char MWinButton::CallCallback() { return CallCallback(nullptr); }

char MWinButton::CallCallback(MWinButtonCallbackInfo* info) {
  // Whatever the callback releases (a screen change takes this very button
  // away) is freed only once this call has returned, even when it is called
  // from outside the toolkit's own input and tick.
  MWinEntry entry(mw);
  // The record of where the button was lives on this call's stack, so a
  // nested callback cannot disturb it.
  MWinStillExistsInfo still;
  FillStillExistsCheckInfo(&still);
  MWinButtonCallbackInfo local;
  if (!info) {
    FillCallbackInfo(&local);
    info = &local;
  }
  // What is needed after the callback is copied to locals now, since the callback may remove the
  // button: toolkit and button_kind replace mw and kind below.
  MWin* toolkit = mw;
  MWinButtonType button_kind = kind;
  // A controller takes precedence over the button's own callbacks, and an internal button bypasses
  // it.
  MWinCollectionController* controller = (window && !internal) ? window->GetController(0) : nullptr;
  if (controller) {
    char result = controller->ButtonsCallback(this, info);
    if (!DoWeStillExist(&still)) return 0;
    // The controller decides through its result whether a push button clicks. For the button's own
    // callbacks further down the sound depends only on the button having survived.
    if (result && button_kind == MWIN_BUTTON_PUSH) toolkit->PlaySound(MWIN_SOUND_CLICK);
    toolkit->RenderNeeded();
    return 1;
  }
  if (cb) {
    cb(mw, info, callback_values[0], callback_values[1]);
  } else if (plain_cb) {
    plain_cb();
  } else if (plain_cb_2) {
    plain_cb_2(callback_context);
  } else if (cb_2) {
    cb_2(mw, info, callback_values[0], callback_values[1], callback_context);
  } else {
    return 0;
  }
  // A result of 0 therefore covers two cases: no callback was set, or the button did not outlive
  // the one that ran.
  if (!DoWeStillExist(&still)) return 0;
  if (button_kind == MWIN_BUTTON_PUSH) toolkit->PlaySound(MWIN_SOUND_CLICK);
  toolkit->RenderNeeded();
  return 1;
}

// The result tells only whether the button survived, not whether anything was called: with no
// callback it is 1. On 0 the kind's code must return without touching a member.
char MWinButton::CallKindCallback(MWinButtonCallbackInfo* info) {
  if (!HasCallback()) return 1;
  MWinStillExistsInfo still;
  FillStillExistsCheckInfo(&still);
  CallCallback(info);
  return DoWeStillExist(&still);
}

// ---- Still-exists check ---------------------------------------------------------------------------

void MWinButton::FillStillExistsCheckInfo(MWinStillExistsInfo* info) {
  if (!info) return;
  // A button without a window, or a window without a collection, leaves its ID zeroed.
  // DoWeStillExist answers 0 for a record in which an ID is empty.
  memset(info, 0, sizeof(*info));
  info->mw = mw;
  memcpy(info->button_id, id, sizeof(info->button_id));
  if (window) {
    memcpy(info->window_id, window->GetID(), sizeof(info->window_id));
    if (window->GetCollection()) memcpy(info->collection_id, window->GetCollection()->GetID(), MWIN_ID_SIZE);
  }
  // The serial tells this button from a later one made under the same IDs, even if that one lies
  // at the same address.
  info->serial = serial;
}

// This may run on an object that has already been removed, so the toolkit is taken from the record
// and not from the member mw. Everything the lookup needs has to be in the record beforehand.
char MWinButton::DoWeStillExist(const MWinStillExistsInfo* info) {
  if (!info || !eng_main_program || !eng_main_window) return 0;
  if (!info->mw || MWinIsIDEmpty(info->collection_id) || MWinIsIDEmpty(info->window_id) ||
      MWinIsIDEmpty(info->button_id)) {
    DebugStandardError(ENG_FUNC, 'NSTP');
    return 0;
  }
  if (!info->mw->IsOn()) return 0;
  MWinButton* found = info->mw->GetButtonFromIDs(info->collection_id, info->window_id, info->button_id, 0);
  // Only a button found alive under the IDs is read: it must be this very
  // one, with the serial number it had.
  if (found != this || found->serial != info->serial) return 0;
  return AreWeStillCreatedOk();
}

// ---- Registered variables ---------------------------------------------------------------------------

// Binds a variable, or unbinds for a null pointer.
#define MWIN_REGISTER(tag_value, pointer) \
  registered = _MWinRegisteredVar{};      \
  if (!(pointer)) return 1;               \
  registered.tag = (tag_value);           \
  registered.var = (pointer)

char MWinButton::RegisterCharVariable(char* var) {
  // For a null pointer the macro itself returns 1 after clearing the binding, so lines after it
  // run only for a real variable.
  MWIN_REGISTER(MWIN_VAR_CHAR, var);
  return 1;
}

char MWinButton::RegisterUnsignedCharVariable(unsigned char* var) {
  MWIN_REGISTER(MWIN_VAR_UCHAR, var);
  return 1;
}

// A zero multiplier is refused (the binding stays as it was).
#define MWIN_REFUSE_ZERO(pointer, mult_value)                                    \
  if ((pointer) && (mult_value) == 0) {                                          \
    DebugErrorAlt(ENG_FUNC, "ID: %s - 0 val passed as mult", MWinDisplayID(id)); \
    return 0;                                                                    \
  }

char MWinButton::RegisterIntVariable(int* var, int mult) {
  // The zero test applies only together with a pointer, so unbinding with null works whatever mult
  // is.
  MWIN_REFUSE_ZERO(var, mult);
  MWIN_REGISTER(MWIN_VAR_INT, var);
  // The multiplier has to be set after MWIN_REGISTER, which resets the whole record.
  registered.mult.i = mult;
  return 1;
}

char MWinButton::RegisterInt16Variable(short* var, short mult) {
  MWIN_REFUSE_ZERO(var, mult);
  MWIN_REGISTER(MWIN_VAR_INT16, var);
  registered.mult.i16 = mult;
  return 1;
}

char MWinButton::RegisterUInt16Variable(unsigned short* var, unsigned short mult) {
  MWIN_REFUSE_ZERO(var, mult);
  MWIN_REGISTER(MWIN_VAR_UINT16, var);
  registered.mult.u16 = mult;
  return 1;
}

char MWinButton::RegisterInt8Variable(signed char* var) {
  MWIN_REGISTER(MWIN_VAR_INT8, var);
  return 1;
}

char MWinButton::RegisterUInt8Variable(unsigned char* var) {
  MWIN_REGISTER(MWIN_VAR_UINT8, var);
  return 1;
}

// Long means a 32-bit int here: the variable is read and stored in the same way as one bound with
// RegisterIntVariable.
char MWinButton::RegisterLongVariable(int* var, int mult) {
  MWIN_REFUSE_ZERO(var, mult);
  MWIN_REGISTER(MWIN_VAR_INT32, var);
  registered.mult.i = mult;
  return 1;
}

char MWinButton::RegisterUnsignedLongVariable(unsigned int* var, unsigned int mult) {
  MWIN_REFUSE_ZERO(var, mult);
  MWIN_REGISTER(MWIN_VAR_UINT32, var);
  registered.mult.u32 = mult;
  return 1;
}

char MWinButton::RegisterFloatVariable(float* var, float mult) {
  MWIN_REGISTER(MWIN_VAR_FLOAT, var);
  registered.mult.f = mult;
  return 1;
}

char MWinButton::RegisterTwoFloatVariables(float* var, float* var2, float mult) {
  MWIN_REFUSE_ZERO(var, mult);
  // A first variable without its second is refused before the old binding is touched. A null first
  // pointer unbinds, whatever var2 is.
  if (var && !var2) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return 0;
  }
  MWIN_REGISTER(MWIN_VAR_TWO_FLOATS, var);
  registered.var2 = var2;
  registered.mult.f = mult;
  return 1;
}

char MWinButton::RegisterColourRGBVariable(ColourRGB* var) {
  MWIN_REGISTER(MWIN_VAR_COLOUR_RGB, var);
  registered.mult.f = 1.0f;
  return 1;
}

// ---- Integer variables of the kinds ---------------------------------------------------------

char MWinButton::StoreRegisteredInteger(long long value) {
  // Writes the low bits of the value at the variable's width, through an unsigned type that also
  // serves the signed variables. Nothing is clamped: 300 stored in an 8-bit variable leaves 44.
  // The multiplier is not applied, and float or colour bindings give 0.
  if (!registered.var) return 0;
  switch (registered.tag) {
    case MWIN_VAR_CHAR:
    case MWIN_VAR_UCHAR:
    case MWIN_VAR_INT8:
    case MWIN_VAR_UINT8:
      *static_cast<unsigned char*>(registered.var) = static_cast<unsigned char>(value);
      return 1;
    case MWIN_VAR_INT16:
    case MWIN_VAR_UINT16:
      *static_cast<EngUInt16*>(registered.var) = static_cast<EngUInt16>(value);
      return 1;
    case MWIN_VAR_INT:
    case MWIN_VAR_INT32:
    case MWIN_VAR_UINT32:
      *static_cast<EngUInt32*>(registered.var) = static_cast<EngUInt32>(value);
      return 1;
    default:
      return 0;
  }
}

// Each signedness needs its own case here, because widening depends on it: a byte with all bits
// set reads as 255 from MWIN_VAR_UINT8 and as -1 from MWIN_VAR_INT8. On a result of 0 the value is
// left untouched.
char MWinButton::ReadRegisteredInteger(long long* value) const {
  if (!registered.var || !value) return 0;
  switch (registered.tag) {
    // Plain char is read as char, so whether bytes above 127 come out negative depends on the
    // platform.
    case MWIN_VAR_CHAR:
      *value = *static_cast<const char*>(registered.var);
      return 1;
    case MWIN_VAR_INT8:
      *value = *static_cast<const signed char*>(registered.var);
      return 1;
    case MWIN_VAR_UCHAR:
    case MWIN_VAR_UINT8:
      *value = *static_cast<const unsigned char*>(registered.var);
      return 1;
    case MWIN_VAR_INT16:
      *value = *static_cast<const EngInt16*>(registered.var);
      return 1;
    case MWIN_VAR_UINT16:
      *value = *static_cast<const EngUInt16*>(registered.var);
      return 1;
    case MWIN_VAR_INT:
    case MWIN_VAR_INT32:
      *value = *static_cast<const EngInt32*>(registered.var);
      return 1;
    case MWIN_VAR_UINT32:
      *value = *static_cast<const EngUInt32*>(registered.var);
      return 1;
    default:
      return 0;
  }
}
