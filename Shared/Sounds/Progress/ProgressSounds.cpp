/*
 * Turns a place from 0 to 100 into a tone's two numbers and a pitch, and a tone into the name of
 * its sound file.
 */
#include "ProgressSounds.h"

#include <cstdio>

#include "EngDebug.h"
#include "EngFile.h"
#include "EngMisc.h"

char ProgressGetNumbersFromRangeOfZeroToOneHundred(int value, EngInt8* a, EngInt8* b, float* pitch, char top) {
  EngInt8 ta = 0, tb = 0;
  float tp = 1.0f;
  char ok = 1;
  if (value == 100 && top) {
    ta = 4;
    tb = 3;
  } else {
    int q = value / 5, s = value / 20, r = q - 4 * s;
    if (value >= -19 && value <= 99) {
      // Integer division counts steps of five in q and groups of twenty in s. 37 gives q 7, s 1
      // and r 3, so tone (1, 3), and its remainder of 2 gives pitch 2 * 0.075 + 0.7 = 0.85.
      tp = static_cast<float>(value - 5 * q) * 0.25f * 0.3f + 0.7f;
      ta = static_cast<EngInt8>(s);
      tb = static_cast<EngInt8>(top && value >= 80 && r == 3 ? 2 : r);
    } else {
      DebugErrorAlt(ENG_FUNC, "Bad value [%d=>%d=>%d:%d]", value, q, s, r);
      ok = 0;
    }
  }
  if (a) *a = ta;
  if (b) *b = tb;
  if (pitch) *pitch = tp;
  return ok;
}

char ProgressSoundsIsToneValid(int a, int b) {
  return a >= 0 && a < PROGRESS_SOUNDS_NUM_A && b >= 0 && b < PROGRESS_SOUNDS_NUM_B;
}

char* ProgressSoundsGetFilename(EngInt8 a, EngInt8 b) {
  if (!ProgressSoundsIsToneValid(a, b)) {
    DebugErrorAlt(ENG_FUNC, "Bad value [%d:%d]", a, b);
    return nullptr;
  }
  char name[32];
  snprintf(name, sizeof(name), "Progress%d%d.%s", a, b, "wav");
  if (!EngFileExists(name, 0)) return nullptr;
  return EngMallocStringFromString(name, 1, "Progress sound");
}
