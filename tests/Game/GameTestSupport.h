// Fixtures of the game's tests: a resources folder with what the game's
// start-up reads, and settings files in the game's data folder.
//
// The resources folder takes the build's own file where it exists and
// otherwise a minimal stand-in made here (the language file with its two
// headers, a small window-corner picture, a short agreement text), so the
// tests run before and after the real assets are generated.
#ifndef GAME_TEST_SUPPORT_H
#define GAME_TEST_SUPPORT_H

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "Resolution.h"
#include "TestSupport.h"

namespace gametest {

// What a resources folder holds.
struct ResourceSet {
  bool language = true;    // CommonTexts/English.txt
  bool dialog = true;      // the start-up dialog's interface file
  bool font = true;        // VeraBd.ttf
  bool agreement = false;  // LicenseWebDaro.txt
};

inline void CopyFile(const std::string& from, const std::string& to) {
  testsupport::WriteFile(to, testsupport::ReadFile(from));
}

// A 16 x 16 32-bit TGA, rows from the top: opaque grey on and below the
// diagonal from the lower left to the upper right corner, clear above it.
inline std::string MinimalCornerPicture() {
  std::string tga(18, '\0');
  tga[2] = 2;  // uncompressed true colour
  tga[12] = 16;
  tga[14] = 16;
  tga[16] = 32;
  tga[17] = 8 | 0x20;  // alpha bits; first row at the top
  for (int y = 0; y < 16; y++)
    for (int x = 0; x < 16; x++) {
      char a = x + y >= 15 ? static_cast<char>(255) : 0;
      tga += std::string{static_cast<char>(160), static_cast<char>(160), static_cast<char>(160), a};
    }
  return tga;
}

// The build's file `name` into `dir`, or `stand_in` when the build has none.
inline void Provide(const std::string& dir, const std::string& name, const std::string& stand_in) {
  std::string built = std::string(QUOBE_RESOURCES_DIR) + "/" + name;
  if (testsupport::FileExists(built)) {
    CopyFile(built, dir + "/" + name);
  } else {
    testsupport::WriteFile(dir + "/" + name, stand_in);
  }
}

inline void Remove(const std::string& path) { unlink(path.c_str()); }

// Fills (or empties again) the resources folder `dir` as `set` says.
inline void PrepareResources(const std::string& dir, const ResourceSet& set = ResourceSet()) {
  mkdir(dir.c_str(), 0755);
  mkdir((dir + "/CommonTexts").c_str(), 0755);
  std::string built = QUOBE_RESOURCES_DIR;
  CopyFile(built + "/QuobeDaroText.png", dir + "/QuobeDaroText.png");
  if (set.dialog) {
    CopyFile(built + "/Resolution.ui", dir + "/Resolution.ui");
  } else {
    Remove(dir + "/Resolution.ui");
  }
  if (set.font) {
    CopyFile(built + "/VeraBd.ttf", dir + "/VeraBd.ttf");
  } else {
    Remove(dir + "/VeraBd.ttf");
  }
  if (set.language) {
    Provide(dir, "CommonTexts/English.txt", "Language=English\nFlagCountryCode=GB\n");
  } else {
    Remove(dir + "/CommonTexts/English.txt");
  }
  if (set.agreement) {
    Provide(dir, "LicenseWebDaro.txt", "Play fair.\n");
  } else {
    Remove(dir + "/LicenseWebDaro.txt");
  }
  Provide(dir, "WinCorner.tga", MinimalCornerPicture());
}

// The build's whole resources folder into `dir`, one symbolic link per
// entry (an entry already there is replaced); for the programs that draw
// the play field and its menus.
inline void LinkBuiltResources(const std::string& dir) {
  mkdir(dir.c_str(), 0755);
  const std::string built = QUOBE_RESOURCES_DIR;
  DIR* folder = opendir(built.c_str());
  if (!folder) return;
  while (dirent* e = readdir(folder)) {
    if (e->d_name[0] == '.') continue;
    std::string link = dir + "/" + e->d_name;
    unlink(link.c_str());
    if (symlink((built + "/" + e->d_name).c_str(), link.c_str()) != 0) perror(link.c_str());
  }
  closedir(folder);
}

// The game's data folder under a data home (XDG_DATA_HOME).
inline std::string DataFolder(const std::string& data_home) { return data_home + "/BrenkGames/Quobe"; }
inline std::string DataFolder() {
  const char* home = getenv("XDG_DATA_HOME");
  return DataFolder(home ? home : "");
}

// The 412 bytes of a settings file: a 640 x 480 window, English, sounds
// and music on, with the given show-dialog flag, stored game version and
// agreement state, and the window's anti-aliasing (samples; 0 off).
inline std::string SettingsFile(EngUInt8 show_dialog, float game_version, bool agreement_accepted,
                                EngInt32 windowed_anti_aliasing = 0) {
  ResolutionSettings r = {};
  r.file_version = 2.2f;
  r.game_version = game_version;
  r.show_startup_dialog = show_dialog;
  r.windowed = 1;
  r.window_x = -1;
  r.window_y = -1;
  r.windowed_width = 640;
  r.windowed_height = 480;
  r.windowed_bits = 32;
  r.windowed_anti_aliasing = windowed_anti_aliasing;
  r.fullscreen_width = 1280;
  r.fullscreen_height = 1024;
  r.fullscreen_bits = 32;
  r.fullscreen_refresh_rate = 60;
  r.board_texture_quality = 1;
  r.card_texture_quality = 1;
  std::string language = "English";
  language.copy(r.language, language.size());
  r.language_chosen = 1;
  r.sounds_on = 1;
  r.music_on = 1;
  r.agreement_pending[0] = agreement_accepted ? 0 : 1;
  EngUInt8 bytes[RESOLUTION_FILE_SIZE];
  ResolutionEncode(&r, bytes);
  return std::string(reinterpret_cast<const char*>(bytes), sizeof(bytes));
}

inline void WriteSettings(const std::string& data_folder, const std::string& bytes) {
  for (size_t i = 1; i <= data_folder.size(); i++) {
    if (i == data_folder.size() || data_folder[i] == '/') mkdir(data_folder.substr(0, i).c_str(), 0700);
  }
  testsupport::WriteFile(data_folder + "/Resolution.dat", bytes);
}

}  // namespace gametest

#endif
