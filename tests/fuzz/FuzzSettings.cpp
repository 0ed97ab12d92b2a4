// The settings record: "Resolution.dat" read (exactly 412 bytes, the file
// version first), put right where a damaged file could hold nonsense, and
// applied to the window parameters.
#include <cstdlib>
#include <string>

#include "EngMain.h"
#include "FuzzHarness.h"
#include "PrefFolder.h"
#include "Resolution.h"

static void SetUp() {
  // As the game sets the module up.
  ResolutionSetupModule(2, 0, 2.42f, 2.2f, nullptr, 0, 1, 1, 0, 0, "Resolution", "LicenseFull", "LicenseWebDaro.txt",
                        "Resolution", "QuobeDaroText.png", nullptr, nullptr, 1, 2);
  PrefFolderSetup("Quobe", 0, nullptr, 1);
}

static std::string Record(const ResolutionSettings& settings) {
  EngUInt8 bytes[RESOLUTION_FILE_SIZE];
  ResolutionEncode(&settings, bytes);
  return std::string(reinterpret_cast<const char*>(bytes), RESOLUTION_FILE_SIZE);
}

static void MakeSeeds(const fuzz::Seeds& seeds) {
  ResolutionSetDefaultResolution();
  ResolutionSettings settings = resolution;
  settings.file_version = 2.2f;
  seeds.Write("defaults.dat", Record(settings));
  settings.windowed = 1;
  settings.windowed_anti_aliasing = 4;
  settings.window_x = 30;
  settings.window_y = 40;
  seeds.Write("windowed.dat", Record(settings));
  settings.windowed_width = 100000;
  settings.fullscreen_anti_aliasing = 3;
  seeds.Write("odd.dat", Record(settings));
}

QUOBE_FUZZ_HARNESS_WITH_SET_UP(MakeSeeds, SetUp)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = std::string(PrefFolderGetMainFolder()) + "/Resolution.dat";
  if (!fuzz::WriteFile(path, data, size)) return 0;
  ResolutionLoadSettings();
  return 0;
}
