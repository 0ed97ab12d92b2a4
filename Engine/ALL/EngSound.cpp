// Sound effects: module switches and the `EngSound` facade over the OpenAL
// half.
#include "EngSound.h"

#include "EngDebug.h"
#include "EngFile.h"
#include "EngMath.h"
#include "EngSoundAL.h"

// Chooses a sound system, brings it up and down, and passes the operations of each effect on to
// their OpenAL halves. es_sound_system holds the choice and es_last_sound_system_loaded what
// actually came up; EngSoundUpdate compares the two and does the bring-up when they differ. The
// operations of an effect test the choice first, and those that start playback also test
// es_sound_on. Destroy goes by `created` instead, so a sound can be released after the choice has
// changed.
EngSoundSystem es_sound_system = ENG_SOUND_SYSTEM_NONE;
char es_3d_enabled = 0;
EngSoundSystem es_last_sound_system_loaded = ENG_SOUND_SYSTEM_NONE;
char es_sound_on = 0;
float es_sound_3d_min_pos = 1.0f;
float es_sound_3d_max_pos = 10000.0f;

// ---- Module functions -------------------------------------------------------------

char EngSoundInit(EngSoundSystem system, char enable_3d, char, char, const char*, int) {
  // Both values are stored before the check, so a call with system 0 also drops the earlier
  // choice, and EngSoundIsSetup then answers 0.
  es_sound_system = system;
  es_3d_enabled = enable_3d;
  if (system == ENG_SOUND_SYSTEM_NONE) {
    DebugErrorAlt(ENG_FUNC, "Sound parameters not setup");
    return 0;
  }
  return EngSoundUpdate(nullptr);
}

char EngSoundUpdate(const char*) {
  // The first test matters at the start, when both are 0 and equal though nothing is up. A changed
  // 3D switch alone does not bring the system up again.
  if (es_sound_system != ENG_SOUND_SYSTEM_NONE && es_sound_system == es_last_sound_system_loaded) return 1;
  EngSoundExit_AL();
  // Only a system that came up counts as loaded, so that a later call tries
  // again instead of reporting success.
  es_last_sound_system_loaded = ENG_SOUND_SYSTEM_NONE;
  if (es_sound_system == ENG_SOUND_SYSTEM_OPENAL) {
    if (!EngSoundInit_AL(es_3d_enabled)) return 0;
    es_last_sound_system_loaded = es_sound_system;
    return 1;
  }
  DebugErrorAlt(ENG_FUNC, "Unknown sound system %d", static_cast<int>(es_sound_system));
  return 0;
}

// Keeps es_sound_system, so EngSoundUpdate can bring the same system up again.
void EngSoundExit() {
  EngSoundExit_AL();
  es_last_sound_system_loaded = ENG_SOUND_SYSTEM_NONE;
}

// Tells about the choice only: the answer is still 1 after a failed bring-up or after
// EngSoundExit.
char EngSoundIsSetup() { return es_sound_system != ENG_SOUND_SYSTEM_NONE ? 1 : 0; }

void EngSoundOn() { es_sound_on = 0; }

// Blocks later starts; it does not itself stop an effect that is already playing.
void EngSoundOff() { es_sound_on = 1; }

void EngSoundEnable3dSound(char on) { es_3d_enabled = on; }

char EngSoundIs3DEnabled() { return es_3d_enabled; }

void EngSoundSet3dMinMaxValues(float min, float max) {
  es_sound_3d_min_pos = min;
  es_sound_3d_max_pos = max;
}

char EngSoundSetOverallVolume(float) {
  DebugStandardError(ENG_FUNC, 'NIMP');
  return 0;
}

void EngSoundAllowSoundsToPlayWhenApplicationLosesFocus(char) {}

// ---- The facade -------------------------------------------------------------------

// 1 when the chosen system is OpenAL; otherwise the not-implemented note for
// `func`.
static char EngSoundUsesOpenAL(const char* func) {
  // Tests the choice and not the bring-up, so the OpenAL halves are also called when the bring-up
  // failed.
  if (es_sound_system == ENG_SOUND_SYSTEM_OPENAL) return 1;
  DebugNoteAlt(DEBUG_NOTE_TYPE_STANDARD, func, "%s", DebugGetStringFromErrorNumber('NIMP'));
  return 0;
}

static char EngSoundEmptyName(const char* file) { return !file || !file[0]; }

// Only writes the fields and releases nothing, so it must not run on a sound that still holds a
// buffer or source; Destroy is for that.
void EngSound::SetEmpty() {
  loaded = 0;
  created = 0;
  looping = 0;
  buffer = 0;
  source = 0;
  owns_buffer = 0;
  al_session = 0;
}

EngSound::EngSound(const char*) { SetEmpty(); }

EngSound::EngSound(const char* file, char, const char*) {
  // The members have no initial values, and the destructor reads `created` even when this
  // constructor returns early.
  SetEmpty();
  if (EngSoundEmptyName(file)) {
    DebugErrorAlt(ENG_FUNC, "No filename");
    return;
  }
  if (!EngFileExists(file, 0)) {
    DebugErrorAlt(ENG_FUNC, "Filename does not exist <%s>", file);
    return;
  }
  loaded = LoadSoundFromFile(file, 0);
  if (!loaded) DebugErrorAlt(ENG_FUNC, "Could not load sound");
}

EngSound::EngSound(EngSound* other, const char*) {
  SetEmpty();
  if (!other) {
    DebugErrorAlt(ENG_FUNC, "No sound passed in");
    return;
  }
  // A successful copy has `loaded` set and passes as well, so copies can be copied.
  if (!other->loaded) {
    DebugErrorAlt(ENG_FUNC, "sound passed in not ok");
    return;
  }
  loaded = EngSoundUsesOpenAL(ENG_FUNC) ? LoadSoundFromOtherSoundAL(other) : 0;
  if (!loaded) DebugErrorAlt(ENG_FUNC, "Could not duplicate sound");
}

EngSound::~EngSound() { Destroy(); }

// Whatever system is chosen now, a sound that holds OpenAL names gives them
// back; an empty sound has nothing to do.
void EngSound::Destroy() {
  if (created) DestroyAL();
}

char EngSound::LoadSoundFromFile(const char* file, char) {
  if (!EngSoundUsesOpenAL(ENG_FUNC)) return 0;
  return LoadSoundFromFileAL(file);
}

char EngSound::LoadMusicFromFile(const char* file, char, char) {
  if (!EngSoundUsesOpenAL(ENG_FUNC)) return 0;
  return LoadSoundFromFileAL(file);
}

char EngSound::LoadSoundFromFileIfNeeded(const char* file, char flag) {
  // Asks only whether some sound is held, not which one: with a.wav loaded, a call for b.wav
  // returns 1 and keeps a.wav. Call Destroy first to change the file.
  if (Exists()) return 1;
  return LoadSoundFromFile(file, flag);
}

char EngSound::LoadMusicFromFileIfNeeded(const char* file, char flag_a, char flag_b) {
  if (Exists()) return 1;
  return LoadMusicFromFile(file, flag_a, flag_b);
}

char EngSound::LoadSoundFromOggFile(const char*, char, char) {
  DebugErrorAlt(ENG_FUNC, "Filled.");
  return 0;
}

char EngSound::Play() {
  // Tested first, so a call while effects are switched off returns 0 without logging a note about
  // the system.
  if (es_sound_on) return 0;
  if (!EngSoundUsesOpenAL(ENG_FUNC)) return 0;
  return PlayAL();
}

char EngSound::PlayLooped() {
  if (es_sound_on) return 0;
  if (!EngSoundUsesOpenAL(ENG_FUNC)) return 0;
  return PlayLoopedAL();
}

char EngSound::ResumePlaying() {
  if (es_sound_on) return 0;
  if (!EngSoundUsesOpenAL(ENG_FUNC)) return 0;
  return ResumePlayingAL();
}

void EngSound::Stop() {
  if (!EngSoundUsesOpenAL(ENG_FUNC)) return;
  StopAL();
}

char EngSound::IsPlaying() {
  if (!EngSoundUsesOpenAL(ENG_FUNC)) return 0;
  return IsPlayingAL();
}

void EngSound::SetVolume(float gain) {
  if (!EngSoundUsesOpenAL(ENG_FUNC)) return;
  SetVolumeAL(gain);
}

float EngSound::GetVolume() {
  if (!EngSoundUsesOpenAL(ENG_FUNC)) return 0.0f;
  return GetVolumeAL();
}

void EngSound::SetPitch(float pitch) {
  if (!EngSoundUsesOpenAL(ENG_FUNC)) return;
  SetPitchAL(pitch);
}

float EngSound::GetPitch() {
  if (!EngSoundUsesOpenAL(ENG_FUNC)) return 0.0f;
  return GetPitchAL();
}

EngUInt32 EngSound::GetPlayBufferSize() {
  if (!EngSoundUsesOpenAL(ENG_FUNC)) return 0;
  return GetPlayBufferSizeAL();
}

EngUInt32 EngSound::GetPlayBufferPos() {
  // 0 is also a valid position, so the answer alone does not tell the start of the buffer from a
  // system other than OpenAL.
  if (!EngSoundUsesOpenAL(ENG_FUNC)) return 0;
  return GetPlayBufferPosAL();
}

char EngSound::SetPlayBufferPos(EngUInt32 pos) {
  if (!EngSoundUsesOpenAL(ENG_FUNC)) return 0;
  return SetPlayBufferPosAL(pos);
}

void EngSound::Enable3dSound(char) {
  if (!EngSoundUsesOpenAL(ENG_FUNC)) return;
  DebugErrorAlt(ENG_FUNC, "Not supported");
}

void EngSound::Set3dMinMaxValues(float, float) {
  if (!EngSoundUsesOpenAL(ENG_FUNC)) return;
  // Silent while 3D is off, whereas Enable3dSound logs its error either way.
  if (!es_3d_enabled) return;
  DebugErrorAlt(ENG_FUNC, "Not supported");
}

void EngSound::Set3dPosition(const Vector3d* pos) {
  if (!EngSoundUsesOpenAL(ENG_FUNC)) return;
  if (!es_3d_enabled) return;
  // A null position is reported only while 3D is on; with it off the call has already returned.
  if (!pos) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return;
  }
  Set3dPositionAL(pos->x, pos->y, pos->z);
}

void EngSound::Set3dPosition(float x, float y, float z) {
  if (!EngSoundUsesOpenAL(ENG_FUNC)) return;
  if (!es_3d_enabled) return;
  Set3dPositionAL(x, y, z);
}
