// WAV files: a sound effect loaded through ALUT (after the engine's own
// check of the file), played and stopped, on OpenAL's null output.
#include <cstdlib>
#include <string>

#include "BadInputs.h"
#include "EngSound.h"
#include "FuzzHarness.h"
#include "FuzzSound.h"

static void MakeSeeds(const fuzz::Seeds& seeds) {
  std::string samples8, samples16;
  for (int i = 0; i < 64; i++) {
    samples8 += static_cast<char>(128 + (i % 16) * 4);
    badinputs::Put16(samples16, static_cast<uint32_t>((i % 32) * 900));
  }
  seeds.Write("mono16.wav", badinputs::WavWith(22050, static_cast<uint32_t>(samples16.size()), samples16));
  std::string eight = badinputs::WavWith(11025, static_cast<uint32_t>(samples8.size()), samples8);
  eight[34] = 8;  // 8 bits per sample
  eight[32] = 1;  // 1 byte per frame
  seeds.Write("mono8.wav", eight);
  std::string stereo = badinputs::WavWith(44100, static_cast<uint32_t>(samples16.size()), samples16);
  stereo[22] = 2;  // two channels
  stereo[32] = 4;
  seeds.Write("stereo16.wav", stereo);
  int i = 0;
  for (const badinputs::Input& input : badinputs::Wavs()) seeds.Write("bad-" + std::to_string(i++), input.bytes);
}

QUOBE_FUZZ_HARNESS_WITH_SET_UP(MakeSeeds, fuzz::StartNullSound)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = fuzz::WorkFile("input.wav");
  if (!fuzz::WriteFile(path, data, size)) return 0;
  EngSound sound(path.c_str(), 0, "Fuzz");
  if (sound.loaded) {
    sound.Play();
    sound.Stop();
  }
  return 0;
}
