// Sound effects over OpenAL with ALUT: one buffer and one source per loaded
// effect, WAV files decoded by ALUT.
#include "EngSoundAL.h"

#include <AL/al.h>
#include <AL/alut.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "EngBgMusic_LINUX.h"
#include "EngDebug.h"
#include "EngFile.h"
#include "EngSound.h"

char csal_init_ok = 0;
// Counts the bring-ups of OpenAL. A sound's names belong to the bring-up it
// was made in: after OpenAL went down and up again they name nothing of
// this sound's any more (possibly another sound's), and are left alone.
static EngUInt32 csal_session = 0;

// 1 when the sound's buffer and source exist in the OpenAL now up.
static char EngSoundNamesValid(const EngSound* sound) {
  return sound->created && csal_init_ok && sound->al_session == csal_session ? 1 : 0;
}

// How many sounds (a loaded sound and its copies) use each buffer. Never
// destroyed, so that sounds that are themselves static may go at any time.
static std::map<ALuint, int>& EngSoundBufferUsers() {
  static std::map<ALuint, int>* users = new std::map<ALuint, int>();
  return *users;
}

// ---- Module functions -------------------------------------------------------------

const char* EngSoundGetErrorText_AL(EngInt32 error) {
  static char unknown[40];
  switch (error) {
    case AL_INVALID_NAME:
      return "Invalid name parameter";
    case AL_INVALID_ENUM:
      return "Invalid parameter";
    case AL_INVALID_VALUE:
      return "Invalid enum parameter value";
    case AL_INVALID_OPERATION:
      return "Invalid operation";
    case AL_OUT_OF_MEMORY:
      return "Unable to allocate memory";
    default:
      snprintf(unknown, sizeof(unknown), "Unknown Error 0x%x", static_cast<unsigned>(error));
      return unknown;
  }
}

char EngSoundErrorCheck_AL(const char* function, const char* what, char report) {
  ALenum error = alGetError();
  if (error == AL_NO_ERROR) return 1;
  if (report) DebugError(function, "AL Error : %s (%s)", what ? what : "", EngSoundGetErrorText_AL(error));
  return 0;
}

char EngSoundInit_AL(char enable_3d) {
  if (!csal_init_ok) {
    // Without a device nothing below may be called: the game runs silent.
    if (!alutInit(nullptr, nullptr)) {
      DebugErrorAlt(ENG_FUNC, "alutInit failed: %s", alutGetErrorString(alutGetError()));
      return 0;
    }
    // Pending errors are cleared (one per call; a handful at most).
    for (int i = 0; i < 16 && alGetError() != AL_NO_ERROR; i++) {
    }
    EngSoundBufferUsers().clear();
    csal_session++;
    csal_init_ok = 1;
  }
  alDistanceModel(enable_3d ? AL_INVERSE_DISTANCE : AL_NONE);
  EngSoundErrorCheck_AL(ENG_FUNC, "alDistanceModel", 1);
  return 1;
}

void EngSoundExit_AL() {
  if (csal_init_ok) {
    // Music plays on the same context: its players go first.
    EngBgMusicReleaseAllPlayers_LINUX();
    EngSoundBufferUsers().clear();
    if (!alutExit()) DebugErrorAlt(ENG_FUNC, "alutExit failed: %s", alutGetErrorString(alutGetError()));
  }
  csal_init_ok = 0;
}

char EngSoundIsSetup_AL() { return csal_init_ok; }

void EngSoundAlFixDeleteThenCreateProblem_AL() {
  if (!csal_init_ok) return;
  ALuint name = 0;
  alGenBuffers(1, &name);
  if (EngSoundErrorCheck_AL(ENG_FUNC, "alGenBuffers", 1)) {
    alDeleteBuffers(1, &name);
    EngSoundErrorCheck_AL(ENG_FUNC, "alDeleteBuffers", 1);
  }
}

// ---- WAV kind --------------------------------------------------------------------

static EngUInt32 EngSoundReadLE32(const unsigned char* p) {
  return static_cast<EngUInt32>(p[0]) | (static_cast<EngUInt32>(p[1]) << 8) | (static_cast<EngUInt32>(p[2]) << 16) |
         (static_cast<EngUInt32>(p[3]) << 24);
}

static EngUInt32 EngSoundReadLE16(const unsigned char* p) {
  return static_cast<EngUInt32>(p[0]) | (static_cast<EngUInt32>(p[1]) << 8);
}

// Sample rates a sound effect may have.
static const EngUInt32 kSoundMinRate = 1000;
static const EngUInt32 kSoundMaxRate = 384000;

// 1 for a RIFF/WAVE file whose format chunk says PCM with 8 or 16 bits per
// sample in one or two channels at a rate of 1,000 to 384,000 Hz, followed
// by a data chunk that the file holds whole. ALUT also reads other kinds
// (mu-law WAV, AU, raw files), which effects do not accept, and it believes
// a data chunk's size: a few bytes claiming gigabytes are refused here,
// before ALUT sees them.
static char EngSoundIsPcmWavFile(const char* file) {
  EngFile f;
  if (!f.OpenForReading(file, 0, 0)) return 0;
  unsigned char header[12];
  if (f.FRead(header, sizeof(header)) != sizeof(header)) return 0;
  if (memcmp(header, "RIFF", 4) != 0 || memcmp(header + 8, "WAVE", 4) != 0) return 0;
  EngUInt64 file_size = f.GetSize();
  EngUInt64 pos = 12;
  char format_ok = 0;
  // The chunks up to the data chunk (a bounded walk).
  for (int chunk = 0; chunk < 64 && pos + 8 <= file_size; chunk++) {
    unsigned char chunk_header[8];
    if (!f.MoveToPosition(static_cast<EngUInt32>(pos)) || f.FRead(chunk_header, 8) != 8) return 0;
    EngUInt64 size = EngSoundReadLE32(chunk_header + 4);
    if (memcmp(chunk_header, "fmt ", 4) == 0) {
      unsigned char fmt[16];
      if (size < sizeof(fmt) || f.FRead(fmt, sizeof(fmt)) != sizeof(fmt)) return 0;
      EngUInt32 tag = EngSoundReadLE16(fmt);
      EngUInt32 channels = EngSoundReadLE16(fmt + 2);
      EngUInt32 rate = EngSoundReadLE32(fmt + 4);
      EngUInt32 bits = EngSoundReadLE16(fmt + 14);
      if (tag != 1 || (channels != 1 && channels != 2) || (bits != 8 && bits != 16)) return 0;
      if (rate < kSoundMinRate || rate > kSoundMaxRate) return 0;
      format_ok = 1;
    } else if (memcmp(chunk_header, "data", 4) == 0) {
      return format_ok && size > 0 && pos + 8 + size <= file_size ? 1 : 0;
    }
    // Chunks are padded to an even size.
    EngUInt64 next = pos + 8 + size + (size & 1);
    if (next > file_size) return 0;
    pos = next;
  }
  return 0;
}

// ---- Loading ------------------------------------------------------------------------

// A new source's gain stays within 0..1, whatever gain it is given.
static void EngSoundSetGainLimits(ALuint source, const char* func) {
  alSourcef(source, AL_MIN_GAIN, 0.0f);
  EngSoundErrorCheck_AL(func, "AL_MIN_GAIN", 1);
  alSourcef(source, AL_MAX_GAIN, 1.0f);
  EngSoundErrorCheck_AL(func, "AL_MAX_GAIN", 1);
}

char EngSound::LoadSoundFromFileAL(const char* file) {
  if (!file || !file[0] || !EngFileExists(file, 0)) {
    DebugErrorAlt(ENG_FUNC, "Sound <%s> does not exist", file ? file : "");
    return 0;
  }
  if (!csal_init_ok) {
    // No device: ALUT is not asked at all.
    DebugErrorAlt(ENG_FUNC, "Sound not setup.");
    return 0;
  }
  ALenum format = 0;
  ALsizei size = 0;
  ALfloat frequency = 0;
  void* data = nullptr;
  if (EngSoundIsPcmWavFile(file)) data = alutLoadMemoryFromFile(file, &format, &size, &frequency);
  // The rate as ALUT read it, checked again before it becomes an integer.
  bool rate_ok = frequency >= static_cast<ALfloat>(kSoundMinRate) && frequency <= static_cast<ALfloat>(kSoundMaxRate);
  if (!data || size <= 0 || format == 0 || !rate_ok) {
    free(data);
    DebugErrorAlt(ENG_FUNC, "Problem loading file <%s>", file);
    return 0;
  }
  char ok = LoadSoundFromDataAL(data, format, size, static_cast<EngInt32>(frequency));
  // The decoded block has been copied into the buffer (or was refused).
  free(data);
  if (!ok) {
    DebugErrorAlt(ENG_FUNC, "Problem loading sound from data");
    return 0;
  }
  EngSoundErrorCheck_AL(ENG_FUNC, "alutUnloadWAV", 1);
  return 1;
}

char EngSound::LoadSoundFromDataAL(const void* data, EngInt32 format, EngInt32 size, EngInt32 frequency) {
  static const char* const kBufferStep = "EngSound::LoadSoundFromDataA";
  static const char* const kSourceStep = "EngSound::LoadSoundFromDataAL";
  if (!csal_init_ok) {
    DebugErrorAlt(ENG_FUNC, "Sound not setup.");
    return 0;
  }
  if (created) {
    DebugErrorAlt(ENG_FUNC, "Sound already created");
    return 0;
  }
  if (format == 0 || size == 0 || !data) {
    DebugErrorAlt(ENG_FUNC, "Invalid parameters passed in for sound");
    return 0;
  }
  // The sound takes the names only once both exist and are joined.
  ALuint new_buffer = 0;
  alGenBuffers(1, &new_buffer);
  if (!EngSoundErrorCheck_AL(kBufferStep, "alGenBuffers", 1)) return 0;
  alBufferData(new_buffer, format, data, size, frequency);
  if (!EngSoundErrorCheck_AL(kBufferStep, "alBufferData", 1)) {
    alDeleteBuffers(1, &new_buffer);
    return 0;
  }
  ALuint new_source = 0;
  alGenSources(1, &new_source);
  if (!EngSoundErrorCheck_AL(kSourceStep, "alGenSources", 1)) {
    alDeleteBuffers(1, &new_buffer);
    return 0;
  }
  alSourcei(new_source, AL_BUFFER, static_cast<ALint>(new_buffer));
  if (!EngSoundErrorCheck_AL(kSourceStep, "alSourcei", 1)) {
    alDeleteSources(1, &new_source);
    alDeleteBuffers(1, &new_buffer);
    return 0;
  }
  buffer = new_buffer;
  owns_buffer = 1;
  source = new_source;
  EngSoundSetGainLimits(new_source, kSourceStep);
  EngSoundBufferUsers()[new_buffer] = 1;
  al_session = csal_session;
  created = 1;
  return 1;
}

char EngSound::LoadSoundFromOtherSoundAL(EngSound* other) {
  // A copy of a copy is refused: only the owner of a buffer hands it on.
  if (!other || other == this || !other->loaded || !other->owns_buffer || !EngSoundNamesValid(other)) return 0;
  if (created) DestroyAL();
  ALint shared = 0;
  alGetSourcei(other->source, AL_BUFFER, &shared);
  if (!EngSoundErrorCheck_AL(ENG_FUNC, "alGetSourcei - AL_BUFFER", 1)) return 0;
  ALuint new_source = 0;
  alGenSources(1, &new_source);
  if (!EngSoundErrorCheck_AL(ENG_FUNC, "alGenSources", 1)) return 0;
  alSourcei(new_source, AL_BUFFER, shared);
  if (!EngSoundErrorCheck_AL(ENG_FUNC, "alSourcei - AL_BUFFER", 1)) {
    alDeleteSources(1, &new_source);
    return 0;
  }
  source = new_source;
  buffer = static_cast<EngUInt32>(shared);
  owns_buffer = 0;
  EngSoundSetGainLimits(new_source, ENG_FUNC);
  // The owner is counted already.
  int& users = EngSoundBufferUsers()[buffer];
  users = users < 1 ? 2 : users + 1;
  al_session = csal_session;
  created = 1;
  return 1;
}

void EngSound::DestroyAL() {
  static const char* const kRelease = "EngSound::ReleaseAL";
  // After OpenAL went down the names are gone with the context.
  if (EngSoundNamesValid(this)) {
    ALuint name = source;
    alSourceStop(name);
    EngSoundErrorCheck_AL(kRelease, "alSourceStop", 1);
    alDeleteSources(1, &name);
    EngSoundErrorCheck_AL(kRelease, "alDeleteSources", 1);
    // The last of the sounds that share the buffer deletes it.
    char last_user = owns_buffer;
    std::map<ALuint, int>& users = EngSoundBufferUsers();
    auto it = users.find(buffer);
    if (it != users.end()) {
      last_user = --it->second <= 0 ? 1 : 0;
      if (last_user) users.erase(it);
    }
    if (last_user) {
      ALuint buffer_name = buffer;
      alDeleteBuffers(1, &buffer_name);
      EngSoundErrorCheck_AL(kRelease, "alDeleteBuffers", 1);
    }
  }
  owns_buffer = 0;
  created = 0;
  looping = 0;
  buffer = 0;
  source = 0;
  al_session = 0;
}

// ---- Playing ------------------------------------------------------------------------

// 1 when the play buffer of a sound that owns it may be used; a sound not
// created answers `not_created`, a copy "No buffer for sound".
static char EngSoundOwnBufferReady(const EngSound* sound, const char* func, const char* not_created) {
  if (!sound->created) {
    DebugErrorAlt(func, "%s", not_created);
    return 0;
  }
  if (!sound->owns_buffer) {
    DebugErrorAlt(func, "No buffer for sound");
    return 0;
  }
  return EngSoundNamesValid(sound);
}

// 1 when the sound's source may be used. A sound not created answers 'DNEX'
// while OpenAL is up and nothing while it is down.
static char EngSoundSourceReady(const EngSound* sound, const char* func) {
  if (!sound->created) {
    if (csal_init_ok) DebugStandardError(func, 'DNEX');
    return 0;
  }
  return EngSoundNamesValid(sound);
}

// The same for the pitch, whose note for a sound not created is another.
static char EngSoundPitchReady(const EngSound* sound, const char* func) {
  if (!sound->created) {
    if (csal_init_ok) DebugErrorAlt(func, "No buffer for sound");
    return 0;
  }
  return EngSoundNamesValid(sound);
}

char EngSound::PlayAL() {
  if (!EngSoundSourceReady(this, ENG_FUNC)) return 0;
  alSourcei(source, AL_LOOPING, AL_FALSE);
  alSourcePlay(source);
  return EngSoundErrorCheck_AL(ENG_FUNC, "alSourcePlay", 1);
}

char EngSound::PlayLoopedAL() {
  if (!EngSoundSourceReady(this, ENG_FUNC)) return 0;
  // A looping sound is never restarted by asking again.
  if (looping) return 0;
  alSourcei(source, AL_LOOPING, AL_TRUE);
  alSourcePlay(source);
  if (!EngSoundErrorCheck_AL(ENG_FUNC, "alSourcePlay", 1)) return 0;
  looping = 1;
  return 1;
}

char EngSound::ResumePlayingAL() {
  if (!EngSoundSourceReady(this, ENG_FUNC)) return 0;
  ALint state = 0;
  alGetSourcei(source, AL_SOURCE_STATE, &state);
  // Playing again from where it is; a sound already playing goes on.
  if (state != AL_PLAYING) alSourcePlay(source);
  return EngSoundErrorCheck_AL(ENG_FUNC, "alSourcePlay", 1);
}

void EngSound::StopAL() {
  if (!EngSoundSourceReady(this, ENG_FUNC)) return;
  alSourcei(source, AL_LOOPING, AL_FALSE);
  alSourceStop(source);
  EngSoundErrorCheck_AL(ENG_FUNC, "alSourceStop", 1);
  looping = 0;
}

char EngSound::IsPlayingAL() {
  if (!EngSoundNamesValid(this)) return 0;
  ALint state = 0;
  alGetSourcei(source, AL_SOURCE_STATE, &state);
  EngSoundErrorCheck_AL(ENG_FUNC, "AL_SOURCE_STATE", 1);
  return state == AL_PLAYING ? 1 : 0;
}

void EngSound::SetVolumeAL(float gain) {
  if (!EngSoundSourceReady(this, ENG_FUNC)) return;
  // Handed on unchanged: the source's gain limits (0..1) bound the effect.
  alSourcef(source, AL_GAIN, gain);
  EngSoundErrorCheck_AL(ENG_FUNC, "AL_GAIN", 1);
}

float EngSound::GetVolumeAL() {
  EngSoundSourceReady(this, ENG_FUNC);
  return 0.0f;
}

void EngSound::SetPitchAL(float pitch) {
  if (!EngSoundPitchReady(this, ENG_FUNC)) return;
  alSourcef(source, AL_PITCH, pitch);
  EngSoundErrorCheck_AL(ENG_FUNC, "AL_PITCH", 1);
}

float EngSound::GetPitchAL() {
  if (!EngSoundPitchReady(this, ENG_FUNC)) return 0.0f;
  ALfloat pitch = 0.0f;
  alGetSourcef(source, AL_PITCH, &pitch);
  if (!EngSoundErrorCheck_AL(ENG_FUNC, "AL_PITCH", 1)) return 0.0f;
  return pitch;
}

// ---- Buffer size and play position --------------------------------------------------

EngUInt32 EngSound::GetPlayBufferSizeAL() {
  if (!EngSoundOwnBufferReady(this, ENG_FUNC, "Sound not created.")) return 0;
  ALint size = 0;
  alGetBufferi(buffer, AL_SIZE, &size);
  if (!EngSoundErrorCheck_AL(ENG_FUNC, "AL_SIZE", 1) || size < 0) return 0;
  return static_cast<EngUInt32>(size);
}

EngUInt32 EngSound::GetPlayBufferPosAL() {
  if (!EngSoundOwnBufferReady(this, ENG_FUNC, "Sound not created")) return 0;
  ALint offset = 0;
  alGetSourcei(source, AL_BYTE_OFFSET, &offset);
  if (!EngSoundErrorCheck_AL(ENG_FUNC, "AL_BYTE_OFFSET", 1) || offset < 0) return 0;
  return static_cast<EngUInt32>(offset);
}

char EngSound::SetPlayBufferPosAL(EngUInt32 pos) {
  if (!EngSoundOwnBufferReady(this, ENG_FUNC, "Sound not created")) return 0;
  // Beyond the buffer OpenAL refuses the offset; so it is for values that
  // do not fit its signed parameter.
  ALint offset = pos > static_cast<EngUInt32>(INT_MAX) ? INT_MAX : static_cast<ALint>(pos);
  alSourcei(source, AL_BYTE_OFFSET, offset);
  return EngSoundErrorCheck_AL(ENG_FUNC, "AL_BYTE_OFFSET", 1);
}

void EngSound::Set3dPositionAL(float x, float y, float z) {
  if (!EngSoundNamesValid(this)) return;
  alSource3f(source, AL_POSITION, x, y, z);
  EngSoundErrorCheck_AL(ENG_FUNC, "AL_POSITION", 1);
}
