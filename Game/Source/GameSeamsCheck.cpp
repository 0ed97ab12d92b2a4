/*
 * Gathers into one Findings every call that leads nowhere: registry entries still at their
 * default, null operations in the engine's tables, and differences between the screen map and the
 * expected list. All three sources end in Findings::Add, which filters, counts, logs and passes on
 * each name. The installed state is read as it stands at that moment, so the check has to run
 * after all installing and before the first change of screen. At start-up the findings are only
 * logged, unless strict mode is on, which also prints them and ends the process.
 */
#include "GameSeamsCheck.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "EngDebug.h"
#include "EngDeviceGL.h"
#include "EngDeviceHooks.h"
#include "EngMain.h"
#include "EngMisc.h"
#include "EngScreens.h"
#include "EngToolkitHooks.h"
#include "EngWindow.h"
#include "GameSeams.h"
#include "QuobeScreens.h"
#include "Resolution.h"

namespace {

// Operations of the installed tables that stay empty in the whole game, each
// with its reason. Nothing else may be null.
struct AllowedEmpty {
  const char* name;
  const char* reason;
};
// C++ has no empty arrays, so a row with a null name holds the place. It matches nothing and can
// stay when real rows are added.
const AllowedEmpty kAllowedEmpty[] = {
    {nullptr, nullptr},  // none: every operation of every table is installed
};

bool IsAllowedEmpty(const char* name) {
  for (const AllowedEmpty& a : kAllowedEmpty) {
    // The null test must come first, since strcmp may not be given the placeholder's null name.
    if (a.name && strcmp(a.name, name) == 0) return true;
  }
  return false;
}

// The screen map the game must have, 'uUSR' its start screen.
const euint kScreens[] = {'MAIN', 'OPTN', 'SLCT', 'CTRL', 'LVDN', 'CPPR', 'SPUZ', 'CRED', 'HELP',
                          'PAUS', 'LOGS', 'GADS', 'uSEL', 'uUSR', 'uLOD', 'uNEW', 'mCTY'};
const euint kStartScreen = 'uUSR';

struct Findings {
  int count = 0;
  void (*cb)(const char*, void*) = nullptr;
  void* context = nullptr;

  // An allowed name leaves before the count, so it is neither logged nor handed on. The name is
  // only lent for the call: CheckScreenMap passes a local buffer that it reuses, so a callback
  // that keeps names must copy them.
  void Add(const char* name) {
    if (IsAllowedEmpty(name)) return;
    count++;
    DebugErrorAlt(ENG_FUNC, "Seam not connected: %s", name);
    if (cb) cb(name, context);
  }
  void AddIfNull(const void* op, const char* name) {
    if (!op) Add(name);
  }
};

// Fits Findings::Add to the plain function pointer GameSeamsListDefaults takes; the context
// carries the Findings.
void RegistryDefault(const char* name, void* context) { static_cast<Findings*>(context)->Add(name); }

// A table that gains an operation must have it checked below.
template <typename Table>
constexpr bool HasOps(size_t n) {
  // Works only for a table made up of nothing but function pointers. With 8-byte pointers, 11
  // operations must give 88 bytes; a twelfth makes 96 and stops the build until the count and the
  // list below it are brought up to date.
  return sizeof(Table) == n * sizeof(void (*)());
}

// The cast gives operations of different signatures one type for AddIfNull. The name is built from
// the macro's arguments, as in "EngDeviceHooks.create", and that spelling is what an allow-list
// row must use.
#define QUOBE_CHECK_OP(found, table, object, op) \
  (found).AddIfNull(reinterpret_cast<const void*>((object).op), #table "." #op)

void CheckTables(Findings& f) {
  static_assert(HasOps<EngDeviceHooks>(11), "check every operation of EngDeviceHooks");
  const EngDeviceHooks& d = eng_device_hooks;
  QUOBE_CHECK_OP(f, EngDeviceHooks, d, new_device);
  QUOBE_CHECK_OP(f, EngDeviceHooks, d, delete_device);
  QUOBE_CHECK_OP(f, EngDeviceHooks, d, create);
  QUOBE_CHECK_OP(f, EngDeviceHooks, d, destroy);
  QUOBE_CHECK_OP(f, EngDeviceHooks, d, is_created);
  QUOBE_CHECK_OP(f, EngDeviceHooks, d, is_ready);
  QUOBE_CHECK_OP(f, EngDeviceHooks, d, going_to_be_destroyed);
  QUOBE_CHECK_OP(f, EngDeviceHooks, d, swap_buffers);
  QUOBE_CHECK_OP(f, EngDeviceHooks, d, clear);
  QUOBE_CHECK_OP(f, EngDeviceHooks, d, set_full_viewport_size);
  QUOBE_CHECK_OP(f, EngDeviceHooks, d, window_resized);

  static_assert(HasOps<EngPlatformHooks>(4), "check every operation of EngPlatformHooks");
  const EngPlatformHooks& p = eng_platform_hooks;
  QUOBE_CHECK_OP(f, EngPlatformHooks, p, show_native_popup);
  QUOBE_CHECK_OP(f, EngPlatformHooks, p, register_power_notifications);
  QUOBE_CHECK_OP(f, EngPlatformHooks, p, deregister_power_notifications);
  QUOBE_CHECK_OP(f, EngPlatformHooks, p, main_window_created);

  static_assert(HasOps<EngWindowBackend>(16), "check every operation of EngWindowBackend");
  const EngWindowBackend& w = eng_window_backend;
  QUOBE_CHECK_OP(f, EngWindowBackend, w, construct);
  QUOBE_CHECK_OP(f, EngWindowBackend, w, create);
  QUOBE_CHECK_OP(f, EngWindowBackend, w, destroy);
  QUOBE_CHECK_OP(f, EngWindowBackend, w, events_run_loop);
  QUOBE_CHECK_OP(f, EngWindowBackend, w, process_messages);
  QUOBE_CHECK_OP(f, EngWindowBackend, w, events_clear_input);
  QUOBE_CHECK_OP(f, EngWindowBackend, w, show_cursor);
  QUOBE_CHECK_OP(f, EngWindowBackend, w, recreate);
  QUOBE_CHECK_OP(f, EngWindowBackend, w, adjust_mode);
  QUOBE_CHECK_OP(f, EngWindowBackend, w, update_corner);
  QUOBE_CHECK_OP(f, EngWindowBackend, w, get_window_pos);
  QUOBE_CHECK_OP(f, EngWindowBackend, w, set_cursor_pos);
  QUOBE_CHECK_OP(f, EngWindowBackend, w, get_cursor_pos);
  QUOBE_CHECK_OP(f, EngWindowBackend, w, show);
  QUOBE_CHECK_OP(f, EngWindowBackend, w, minimize);
  QUOBE_CHECK_OP(f, EngWindowBackend, w, set_client_size);

  static_assert(HasOps<EngToolkitHooks>(6), "check every operation of EngToolkitHooks");
  const EngToolkitHooks& t = eng_toolkit_hooks;
  QUOBE_CHECK_OP(f, EngToolkitHooks, t, is_on);
  QUOBE_CHECK_OP(f, EngToolkitHooks, t, popup_is_on);
  QUOBE_CHECK_OP(f, EngToolkitHooks, t, popup_ok_cancel);
  QUOBE_CHECK_OP(f, EngToolkitHooks, t, popup_notice_show_it_and_remove_it);
  QUOBE_CHECK_OP(f, EngToolkitHooks, t, set_screen_layout);
  QUOBE_CHECK_OP(f, EngToolkitHooks, t, update_orientation);

  static_assert(HasOps<ResolutionUpdaterHooks>(2), "check every operation of ResolutionUpdaterHooks");
  const ResolutionUpdaterHooks& u = *ResolutionGetUpdaterHooks();
  QUOBE_CHECK_OP(f, ResolutionUpdaterHooks, u, weekly_version_check);
  QUOBE_CHECK_OP(f, ResolutionUpdaterHooks, u, updater);

  // The device's calls into the light records.
  f.AddIfNull(reinterpret_cast<const void*>(eng_device_gl_lights_init), "EngLightsDeviceHooks.lights_init");
  // The two light calls are separate variables and not members of a table, so no size assertion
  // covers them: a further one must be added here by hand.
  f.AddIfNull(reinterpret_cast<const void*>(eng_device_gl_lights_local_viewpoint),
              "EngLightsDeviceHooks.lights_local_viewpoint");
}

#undef QUOBE_CHECK_OP

// The first loop finds expected screens that are missing, the second finds registered ones that
// are not expected. Without a registry there is nothing to compare, so that is reported as a
// single finding.
void CheckScreenMap(Findings& f) {
  EngScreens* registry = screens.GetRegistry();
  if (!registry) {
    f.Add("QuobeScreens (no screen registry)");
    return;
  }
  char name[64];
  for (euint id : kScreens) {
    // A missing screen is also logged by the registry itself.
    if (!registry->GetScreenFromID(id, nullptr)) {
      snprintf(name, sizeof(name), "QuobeScreens '%s'", EngGetFourCharIDAsString(id));
      f.Add(name);
    }
  }
  for (int i = 0; i < registry->GetNumScreens(); i++) {
    euint id = registry->GetScreenIDAt(i);
    // An ID of 0 counts as no screen and is not reported as an extra.
    if (id == 0) continue;
    bool known = false;
    for (euint expected : kScreens) known = known || id == expected;
    if (!known) {
      snprintf(name, sizeof(name), "QuobeScreens extra '%s'", EngGetFourCharIDAsString(id));
      f.Add(name);
    }
  }
  // Compares the screen that is current now, so this holds only until the game first moves to
  // another screen.
  if (registry->GetCurrentScreenID() != kStartScreen) {
    snprintf(name, sizeof(name), "QuobeScreens start screen '%s'",
             registry->GetCurrentScreenID() ? EngGetFourCharIDAsString(registry->GetCurrentScreenID()) : "none");
    f.Add(name);
  }
}

char game_strict_seams = 0;

// The context is the number of names printed so far. The heading appears only before the first
// name, so a fully connected game prints nothing.
void PrintToStderr(const char* name, void* context) {
  if (*static_cast<int*>(context) == 0) fputs("Seams not connected:\n", stderr);
  ++*static_cast<int*>(context);
  fprintf(stderr, "  %s\n", name);
}

}  // namespace

int GameCheckSeams(void (*cb)(const char* name, void* context), void* context) {
  Findings f;
  f.cb = cb;
  f.context = context;
  GameSeamsListDefaults(RegistryDefault, &f);
  CheckTables(f);
  CheckScreenMap(f);
  return f.count;
}

// Any non-zero value is stored as 1.
void GameSetStrictSeams(char strict) { game_strict_seams = strict ? 1 : 0; }
char GameGetStrictSeams() { return game_strict_seams; }

void GameCheckSeamsAtStartup() {
  if (!game_strict_seams) {
    // The count can be dropped here because each finding has already been logged.
    GameCheckSeams();
    return;
  }
  int printed = 0;
  if (GameCheckSeams(PrintToStderr, &printed) == 0) return;
  // Nothing of the half-made program is torn down: the process ends here.
  fflush(nullptr);
  // _exit runs no exit handlers or static destructors and does not flush stdio, so without the
  // fflush before it buffered log lines could be lost.
  _exit(255);
}
