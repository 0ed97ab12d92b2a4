// A sound system for the game's sound module that plays nothing: sounds
// "load" as handles that are never used for anything but telling them
// apart, the song starts and takes its volume. What the module did shows
// in its own state (sounds_loaded, s_sounds, the song's volumes), in the
// count of volumes set on loaded sounds and in the sounds played with
// their pitch.
#ifndef QUIET_SOUNDS_H
#define QUIET_SOUNDS_H

#include <utility>
#include <vector>

#include "Sound.h"

namespace quietsound {

// Volumes set on loaded sounds since Install.
inline int volume_sets = 0;
// The sounds played since Install, each with the pitch it had.
inline std::vector<std::pair<EngSound*, float>> played;
inline float pitch = 1.0f;

inline char handles[2 * SOUND_NUM_SOUNDS];
inline int next_handle = 0;
inline EngSound* Handle() {
  return reinterpret_cast<EngSound*>(&handles[next_handle++ % static_cast<int>(sizeof(handles))]);
}

inline char Up() { return 1; }
inline void Down() {}
inline EngSound* Load(const char*) { return Handle(); }
inline EngSound* Copy(EngSound*) { return Handle(); }
inline void Leave(EngSound*) {}
inline void Play(EngSound* sound, char) { played.emplace_back(sound, pitch); }
inline void Volume(EngSound*, float) { volume_sets++; }
inline void Pitch(EngSound*, float p) { pitch = p; }
inline char SongLoad(const char*, float) { return 1; }
inline void SongVolume(float) {}
inline float SongPosition() { return 0.0f; }
inline void SongSetPosition(float) {}
inline void SongStop() {}

inline const SoundBackEnd kBackEnd = {
    Up,    Down,     Load,       Copy,         Leave,           Play,    Leave, Volume,
    Pitch, SongLoad, SongVolume, SongPosition, SongSetPosition, SongStop};

inline void Install() {
  volume_sets = 0;
  played.clear();
  pitch = 1.0f;
  SoundSetBackEnd(&kBackEnd);
}
// Everything unloaded and the engine's sound system back in place.
inline void Remove() {
  SoundExit();
  SoundSetBackEnd(nullptr);
}

}  // namespace quietsound

#endif
