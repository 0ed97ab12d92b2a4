// Sound effects: the module switches that choose the sound system and bring
// it up and down, and `EngSound`, one effect held as one decoded sound (an
// OpenAL buffer) with one OpenAL source that plays it.
//
// The operations of `EngSound` forward to their OpenAL halves (the names
// ending in "AL", in EngSoundAL.cpp) while the chosen system is OpenAL; with
// any other system they log "Not implemented." and answer 0.
//
// Main thread only.
#ifndef ENGSOUND_H
#define ENGSOUND_H

#include "EngTypes.h"

struct Vector3d;

// The sound system: 0 none, 1 OpenAL.
typedef EngInt32 EngSoundSystem;
#define ENG_SOUND_SYSTEM_NONE 0
#define ENG_SOUND_SYSTEM_OPENAL 1

// ---- Module state ----
extern EngSoundSystem es_sound_system;
extern char es_3d_enabled;
// The system last brought up; 0 after EngSoundExit and after a failed
// bring-up.
extern EngSoundSystem es_last_sound_system_loaded;
// Despite the name: 1 while effects are switched OFF, 0 while they are on
// (the start value). EngSoundOff sets 1, EngSoundOn sets 0.
extern char es_sound_on;
extern float es_sound_3d_min_pos;
extern float es_sound_3d_max_pos;

// ---- Module functions ----
// Stores the system and the 3D switch and brings the system up. System 0:
// "Sound parameters not setup", 0. 0 also when the system could not be
// brought up (no sound device): the game then runs silent. The last four
// arguments are not used.
char EngSoundInit(EngSoundSystem system, char enable_3d, char unused_a = 0, char unused_b = 0,
                  const char* unused_name = nullptr, int unused_count = 0);
// Brings the chosen system up unless it is the one already up. 1 when it is
// up.
char EngSoundUpdate(const char* unused = nullptr);
// Shuts the sound system down (music players are released first).
void EngSoundExit();
char EngSoundIsSetup();
void EngSoundOn();
void EngSoundOff();
void EngSoundEnable3dSound(char on);
char EngSoundIs3DEnabled();
void EngSoundSet3dMinMaxValues(float min, float max);
// Not supported: "Not implemented.", 0.
char EngSoundSetOverallVolume(float volume);
// Does nothing.
void EngSoundAllowSoundsToPlayWhenApplicationLosesFocus(char allow);

// ---- One effect ----
class EngSound {
 public:
  // An empty sound. The name is not kept.
  explicit EngSound(const char* name = nullptr);
  // An empty sound, then loaded from a WAV file (16-bit or 8-bit PCM).
  // `loaded` tells whether that worked.
  EngSound(const char* file, char flag_3d, const char* name);
  // An empty sound, then a copy of `other` that plays the same data on a
  // source of its own (several instances of one effect at once). `other`
  // must have been made by the loading constructor.
  EngSound(EngSound* other, const char* name);
  ~EngSound();
  EngSound(const EngSound&) = delete;
  EngSound& operator=(const EngSound&) = delete;

  // Stops and releases the buffer and source; the sound is empty again and
  // may be loaded again.
  void Destroy();

  // Loading from a WAV file; the flags are not used.
  char LoadSoundFromFile(const char* file, char flag = 0);
  char LoadMusicFromFile(const char* file, char flag_a = 0, char flag_b = 0);
  char LoadSoundFromFileIfNeeded(const char* file, char flag = 0);
  char LoadMusicFromFileIfNeeded(const char* file, char flag_a = 0, char flag_b = 0);
  // Ogg files are not supported: "Filled.", 0.
  char LoadSoundFromOggFile(const char* file, char flag_a = 0, char flag_b = 0);

  char Exists() const { return created; }

  // Plays once from the start (looping switched off). 0 while effects are
  // switched off.
  char Play();
  // Starts looping; 0 and nothing done while the sound is already looping
  // (until Stop), or while effects are switched off.
  char PlayLooped();
  // Plays the source again from where it paused; the looping setting stays.
  char ResumePlaying();
  // Stops (also while effects are switched off) and ends looping.
  void Stop();
  char IsPlaying();

  // Gain of the source; OpenAL keeps the effective gain within 0..1.
  void SetVolume(float gain);
  // 0.0 always.
  float GetVolume();
  void SetPitch(float pitch);
  float GetPitch();

  // Size of the buffer in bytes, and the play position as a byte offset
  // into it. Not for copies.
  EngUInt32 GetPlayBufferSize();
  EngUInt32 GetPlayBufferPos();
  char SetPlayBufferPos(EngUInt32 pos);

  // 3D: only source positions exist.
  void Enable3dSound(char on);
  void Set3dMinMaxValues(float min, float max);
  void Set3dPosition(const Vector3d* pos);
  void Set3dPosition(float x, float y, float z);

  // ---- The OpenAL halves (EngSoundAL.cpp) ----
  char LoadSoundFromFileAL(const char* file);
  char LoadSoundFromDataAL(const void* data, EngInt32 format, EngInt32 size, EngInt32 frequency);
  char LoadSoundFromOtherSoundAL(EngSound* other);
  void DestroyAL();
  char PlayAL();
  char PlayLoopedAL();
  char ResumePlayingAL();
  void StopAL();
  char IsPlayingAL();
  void SetVolumeAL(float gain);
  float GetVolumeAL();
  void SetPitchAL(float pitch);
  float GetPitchAL();
  EngUInt32 GetPlayBufferSizeAL();
  EngUInt32 GetPlayBufferPosAL();
  char SetPlayBufferPosAL(EngUInt32 pos);
  void Set3dPositionAL(float x, float y, float z);

  // ---- State (a plain record; read by the OpenAL half and by tests) ----
  // 1 when the loading or copying constructor succeeded (a sound loaded
  // with LoadSoundFromFile keeps 0); only copying reads it.
  char loaded;
  // Buffer and source exist.
  char created;
  // Started with PlayLooped and not stopped since.
  char looping;
  // OpenAL names.
  EngUInt32 buffer;
  EngUInt32 source;
  // This sound created the buffer; a copy shares it and does not own it.
  char owns_buffer;
  // The bring-up of OpenAL the names belong to.
  EngUInt32 al_session;

 private:
  void SetEmpty();
};

#endif
