// The toolkit's screen manager.
#include "MWinScreens.h"

#include "EngDebug.h"
#include "EngDeviceHooks.h"
#include "EngDim.h"
#include "EngMain.h"
#include "EngProgram.h"
#include "MWin.h"
#include "MWinDesktop.h"

// The registry's change callbacks reach the screen manager through the
// registry's context.
static MWinScreens* ScreensOf(void* context) {
  // Both thunks test the returned pointer again, so if the assertion returns, a null context makes
  // the callback do nothing.
  DebugAssert(context != nullptr, "MWinScreens", "No user data");
  return static_cast<MWinScreens*>(context);
}

static void PreChangeThunk(MWin*, void* context) {
  if (MWinScreens* s = ScreensOf(context)) s->PreChangingCB();
}

static void PostChangeThunk(MWin*, void* context) {
  if (MWinScreens* s = ScreensOf(context)) s->PostChangingCB();
}

// The registry is made before SetScreens publishes this object, because the toolkit forwards ticks
// and render stages to it and those need a registry.
MWinScreens::MWinScreens(MWin* mw_in, char fades_in) : registry(nullptr), fades(fades_in), mw(mw_in) {
  DebugAssert(mw != nullptr, ENG_FUNC, "No m_mwinp");
  registry = new EngScreens(mw, this);
  if (mw) mw->SetScreens(this);
}

MWinScreens::~MWinScreens() {
  // The controllers usually belong to the derived screen set, which is gone
  // by now: they are not called (a screen set that wants them told calls
  // RemoveAllScreens in its own destructor).
  if (registry) registry->ForgetAll();
  delete registry;
  registry = nullptr;
  // The toolkit's link is cleared only while it still points here. If another screen set has
  // registered itself since, it stays attached.
  if (mw && mw->GetScreensIfAny() == this) mw->SetScreens(nullptr);
}

char MWinScreens::HasRegistry(const char* func) const {
  if (registry) return 1;
  DebugStandardError(func, 'NSTP');
  return 0;
}

// The registry is emptied first, so a repeated set-up does not add to the old screens. The thunks
// go in before the program's hook runs, so a change made by the hook is already reported. If the
// hook fails, the screens it had added stay registered and the caller gets its 0.
char MWinScreens::SetupAllScreens() {
  if (!HasRegistry(ENG_FUNC)) return 0;
  registry->RemoveAll();
  registry->RegisterPreChangeCallback(PreChangeThunk);
  registry->RegisterPostChangeCallback(PostChangeThunk);
  char ok = SetupProgramScreens();
  if (!ok) DebugErrorAlt(ENG_FUNC, "Could not setup program's screens");
  return ok;
}

char MWinScreens::AddScreen(euint id, MWinCollectionController* controller) {
  if (!HasRegistry(ENG_FUNC)) return 0;
  // A controller that already has a screen manager keeps it; one without is tied to this one. A
  // null controller is handed on to the registry.
  if (controller && !controller->GetScreens()) controller->SetScreens(this);
  return registry->Add(id, controller);
}

char MWinScreens::SetCurrentScreen(euint id) {
  if (!HasRegistry(ENG_FUNC)) return 0;
  return registry->SetCurrentScreenID(id);
}

euint MWinScreens::GetCurrentScreen() { return HasRegistry(ENG_FUNC) ? registry->GetCurrentScreenID() : 0; }

char MWinScreens::AreScreensOn() { return registry ? registry->AreOn() : 0; }

char MWinScreens::AreOn() { return (mw && mw->IsOn() && AreScreensOn()) ? 1 : 0; }

// ---- Navigation ---------------------------------------------------------------------------

void MWinScreens::Start(char turn_on_mode, char fade_out, char fade_in) {
  if (!HasRegistry(ENG_FUNC)) return;
  // The entry marks a toolkit call in progress for the whole change, so a control released
  // meanwhile is freed when the call ends, not under running code.
  MWinEntry entry(mw);
  if (fade_out && fades) Fade(-1);
  PreScreensStartCB();
  registry->TurnOn(turn_on_mode);
  // This hook runs before the fade in, so what it sets up is already there when the picture
  // returns.
  PostScreensStartCB(registry->GetCurrentScreenID());
  if (fade_in && fades) Fade(1);
}

void MWinScreens::StartScreen(euint id, char turn_on_mode) {
  if (!HasRegistry(ENG_FUNC)) return;
  MWinEntry entry(mw);
  // The ID has to be set before TurnOn, which opens the registry's current screen.
  registry->SetCurrentScreenID(id);
  if (fades) Fade(-1);
  PreScreensStartCB();
  registry->TurnOn(turn_on_mode);
  if (fades) Fade(1);
}

void MWinScreens::End(char turn_off_mode) {
  if (!HasRegistry(ENG_FUNC)) return;
  MWinEntry entry(mw);
  if (fades) Fade(-1);
  registry->TurnOff(turn_off_mode);
  // The desktop is emptied after TurnOff, so the controllers are turned off while their
  // collections still exist. The finish hook below runs even when the toolkit is off.
  if (mw && mw->IsOn() && mw->GetDesktop()) mw->GetDesktop()->RemoveAllCollections();
  PostScreensFinishCB();
  if (fades) Fade(1);
}

void MWinScreens::GotoScreen(euint id, void* parameter) {
  if (!HasRegistry(ENG_FUNC) || !mw) return;
  MWinEntry entry(mw);
  if (mw->PopupIsOn()) {
    DebugErrorAlt(ENG_FUNC, "Called when a popup was on. Turning popup off...");
    mw->PopupTurnOff();
  }
  if (fades) Fade(-1);
  registry->GotoScreen(id, parameter);
  if (fades) Fade(1);
}

void MWinScreens::GoBack() {
  if (!HasRegistry(ENG_FUNC)) return;
  MWinEntry entry(mw);
  if (fades) Fade(-1);
  registry->GoBack();
  if (fades) Fade(1);
}

void MWinScreens::ReloadCurrentScreen() {
  if (!HasRegistry(ENG_FUNC)) return;
  registry->ReloadCurrentScreen();
}

void MWinScreens::StartOrGotoScreen(euint id) {
  if (!HasRegistry(ENG_FUNC)) return;
  if (!registry->AreOn()) {
    StartScreen(id, -1);
  } else {
    GotoScreen(id, nullptr);
  }
}

void MWinScreens::SetPreviousScreen(euint id) {
  if (HasRegistry(ENG_FUNC)) registry->SetPreviousScreenID(id);
}

euint MWinScreens::GetPreviousScreen() { return registry ? registry->GetPreviousScreenID() : 0; }

void MWinScreens::SetFromScreen(euint id) {
  if (HasRegistry(ENG_FUNC)) registry->SetFromScreenID(id);
}

euint MWinScreens::GetFromScreen() { return registry ? registry->GetFromScreenID() : 0; }

char MWinScreens::Tick() { return HasRegistry(ENG_FUNC) ? registry->Tick() : 0; }

void MWinScreens::Render(MWinRenderStage stage) {
  if (HasRegistry(ENG_FUNC)) registry->Render(stage);
}

void MWinScreens::RemoveAllScreens() {
  if (registry) registry->RemoveAll();
}

// ---- Change callbacks ------------------------------------------------------------------------

void MWinScreens::PreChangingCB() {
  // ID 0 means that no screen is current, as when the first one opens: there is nothing to leave,
  // so neither the hook nor the clearing runs.
  if (!registry || !registry->GetCurrentScreenID()) return;
  // The hook comes before the desktop is emptied, so the program can still read the controls of
  // the screen being left.
  PreScreenChangeCB();
  if (mw && mw->GetDesktop()) mw->GetDesktop()->RemoveAllCollections();
}

void MWinScreens::PostChangingCB() {
  if (registry) PostScreenChangeCB(registry->GetCurrentScreenID());
}

// ---- Fades ---------------------------------------------------------------------------------------

// One frame: the program's drawing, darkened, shown.
static void FadeFrame(float darkness) {
  // The program pointer is used unchecked here; DoFade tests it and the device before the first
  // frame.
  eng_main_program->RenderCB();
  EngDimDarkenScreen(darkness);
  EngDeviceHooksSwapBuffers(eng_main_device);
}

void MWinScreens::Fade(char direction) { DoFade(direction, 0.15); }

void MWinScreens::DoFade(char direction, double seconds) {
  // The tests are written as negations so that a NaN is refused too.
  if (!(seconds > 0) || !(eng_main_frame_rate > 1) || !eng_main_program || !eng_main_device) return;
  // The first frame is timed; the fade then takes as many frames as fit.
  double start = EngMainGetCurrentTimeWithoutUpdatingGlobalCurrentTime();
  FadeFrame(direction < 0 ? 0.0f : 1.0f);
  double dt = EngMainGetCurrentTimeWithoutUpdatingGlobalCurrentTime() - start;
  if (!(dt > 0)) return;
  // A first frame of 0.0375 s in a fade of 0.15 s gives n = 4, so the level goes 0.25, 0.5, 0.75,
  // 1. If that frame took longer than the whole fade, n is below 1 and one more frame finishes it.
  double n = seconds / dt;
  if (!(n > 0 && n <= 1000000.0)) return;
  double level = 0;
  while (level < 1) {
    level += 1.0 / n;
    // When later frames are slower than the first, the fade jumps to its end after twice its time.
    // The last frame drawn is thus at level 1, fully dark or fully clear.
    if (EngMainGetCurrentTimeWithoutUpdatingGlobalCurrentTime() - start > 2 * seconds) level = 1;
    if (level > 1) level = 1;
    FadeFrame(static_cast<float>(direction < 0 ? level : 1 - level));
  }
}
