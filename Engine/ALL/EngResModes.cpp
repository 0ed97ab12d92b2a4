// Display modes: the device-independent checks, forwarding to the OpenGL
// versions (Engine/GL/EngResModes_GL.cpp).
#include "EngResModes.h"

#include "EngDebug.h"
#include "EngMain.h"
#include "EngMisc.h"

// Owns two heap records, the list of display modes and the single windowed mode, and answers
// questions about them. Construction fills both through GetModesAvailable, which can be called
// again to rebuild them. The queries first pass through IsSetup, then read the records or hand
// over to the OpenGL versions.
const char* const eng_res_modes_aa_entries[4] = {"Off", "Low [2x2]", "Medium [4x4]", "High [8x8]"};

EngResModes::EngResModes()
    : set_up(0), mode_count(0), modes(nullptr), windowed_mode(nullptr), text_buffer(nullptr),
      use_highest_frequencies(0) {
  // Allocated here and freed in the destructor, not in Destroy, so it survives each rebuild of the
  // mode list.
  text_buffer = static_cast<char*>(EngMalloc(128, "EngResModes", 1));
  GetModesAvailable();
}

EngResModes::~EngResModes() {
  Destroy();
  if (text_buffer) EngFree(text_buffer, 1, "EngResModes");
  text_buffer = nullptr;
}

// Nulling the pointers makes a second call harmless, which matters because GetModesAvailable
// starts with Destroy and its failure paths call it again.
void EngResModes::Destroy() {
  if (modes) EngFree(modes, 1, "AllocModesList");
  if (windowed_mode) EngFree(windowed_mode, 1, "GetModesAvailable");
  modes = nullptr;
  windowed_mode = nullptr;
  mode_count = 0;
  set_up = 0;
}

char EngResModes::GetModesAvailable() {
  Destroy();
  // With no device type yet, the object stays empty until GetModesAvailable is called again.
  if (eng_main_device_type == ENG_DEVICE_TYPE_NONE) {
    DebugErrorAlt(ENG_FUNC, "Device type not set");
    return 0;
  }
  windowed_mode = static_cast<EngResMode*>(EngMalloc(sizeof(EngResMode), "GetModesAvailable", 1));
  if (!windowed_mode) {
    Destroy();
    return 0;
  }
  if (eng_main_device_type == ENG_DEVICE_TYPE_GL) {
    if (!GetModesAvailable_GL()) {
      Destroy();
      return 0;
    }
  }
  // The only place set_up becomes 1, so a partly built list never passes IsSetup.
  if (modes && mode_count > 0) {
    set_up = 1;
    return 1;
  }
  DebugErrorAlt(ENG_FUNC, "No modes.");
  Destroy();
  return 0;
}

char EngResModes::IsSetup() {
  if (set_up && modes && windowed_mode && mode_count > 0) return 1;
  // Reached when AllocModesList fails on an object already set up: it zeroes mode_count but leaves
  // set_up at 1.
  if (set_up && mode_count == 0) {
    DebugErrorAlt(ENG_FUNC, "No modes.");
    Destroy();
  }
  return 0;
}

char EngResModes::AllocModesList(int count) {
  // A bad count returns before the free, so the existing list stays intact.
  if (count < 1) {
    DebugErrorAlt(ENG_FUNC, "Bad num %d.", count);
    return 0;
  }
  if (modes) EngFree(modes, 1, "AllocModesList");
  modes = static_cast<EngResMode*>(EngMalloc(sizeof(EngResMode) * static_cast<size_t>(count), "AllocModesList", 1));
  if (!modes) {
    mode_count = 0;
    return 0;
  }
  mode_count = count;
  return 1;
}

int EngResModes::GetNumModes() {
  if (!IsSetup()) {
    DebugStandardError(ENG_FUNC, 'NSTP');
    return 0;
  }
  return mode_count;
}

const EngResMode* EngResModes::GetMode(int index) {
  if (!IsSetup()) {
    DebugStandardError(ENG_FUNC, 'NSTP');
    return nullptr;
  }
  if (index < 0 || index >= mode_count) {
    DebugErrorAlt(ENG_FUNC, "Bad mode num %d (%d).", index, mode_count);
    return nullptr;
  }
  // Points into the object's own array, so it dangles after Destroy, a rebuild or AllocModesList.
  return &modes[index];
}

const EngResMode* EngResModes::GetWindowedMode() {
  if (!IsSetup()) {
    DebugStandardError(ENG_FUNC, 'NSTP');
    return nullptr;
  }
  return windowed_mode;
}

char EngResModes::GetClosestFullScreenModeToMode(int* width, int* height, int* bits, int* refresh) {
  if (!IsSetup()) {
    DebugStandardError(ENG_FUNC, 'NSTP');
    return 0;
  }
  // Returns 0 with the caller's values untouched.
  if (eng_main_device_type != ENG_DEVICE_TYPE_GL) return 0;
  return GetClosestFullScreenModeToMode_GL(width, height, bits, refresh);
}

char EngResModes::GetWindowedModeDetails(int* width, int* height, int* bits, int* refresh) {
  if (!IsSetup()) {
    DebugStandardError(ENG_FUNC, 'NSTP');
    return 0;
  }
  if (eng_main_device_type != ENG_DEVICE_TYPE_GL) return 0;
  return GetWindowedModeDetails_GL(width, height, bits, refresh);
}

char EngResModes::EnsureWindowedModeOk(int* width, int* height, int* bits, int* refresh) {
  if (!IsSetup()) {
    DebugStandardError(ENG_FUNC, 'NSTP');
    return 0;
  }
  if (eng_main_device_type != ENG_DEVICE_TYPE_GL) return 0;
  return EnsureWindowedModeOk_GL(width, height, bits, refresh);
}
