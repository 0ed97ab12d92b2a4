// Temporary stand-in.
#include "EngMain.h"

#include <cstdio>
#include <cstdlib>

#include "EngMisc.h"

EngProgram* eng_main_program = nullptr;
std::atomic<double> eng_main_current_time{0.0};
float eng_main_frames_per_second = 1.0f / 60.0f;
float eng_main_frame_rate = 60.0f;
EngDeviceType eng_main_device_type = ENG_DEVICE_TYPE_GL;

int EngMiscShowPopupMessage(EngMiscPopupType type, const char* title, const char* message) {
  fprintf(stderr, "POPUP %d <%s> <%s>\n", type, title ? title : "", message ? message : "");
  return 0;
}
void EngMainForceExitOfMainProgramNow(const char* title, const char* text) {
  fprintf(stderr, "FORCE EXIT <%s> <%s>\n", title ? title : "", text ? text : "");
}
void EngMainCallExit(int status) { exit(status); }
void EngMiscCallPlatformSleepFunc(double) {}
