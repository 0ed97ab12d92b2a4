// The end-to-end tests' way of driving the real program on the test display.
//
// The program starts from a folder of its own with a data folder of its
// own, settings that need no dialog and a player who is always loaded, and
// comes to the title menu. xdotool moves the pointer, clicks and presses
// keys; where the game is comes from the window's pixels, read with
// XGetImage at the rectangles of the screens' controls, and from the log.
#ifndef JOURNEY_FIXTURE_H
#define JOURNEY_FIXTURE_H

#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "EngEncryption.h"
#include "GameTestSupport.h"
#include "Modules.h"
#include "PrefFolder.h"
#include "QuobeSecrets.h"
#include "Resolution.h"
#include "TestSupport.h"
#include "User.h"
#include "UserInfo.h"

// Last: Xlib defines short macro names.
#include "WindowPixels.h"

namespace gametest {

class JourneyFixture : public ::testing::Test {
 protected:
  static constexpr const char* kPlayer = "JOURNEY";

  // The test's folder (the program, its data folder, its output) lies in
  // the test run's own folder, or in `base` when one is given.
  explicit JourneyFixture(const std::string& base = "") : dir(base) {}

  void SetUp() override {
    const char* display = getenv("DISPLAY");
    ASSERT_TRUE(display && *display) << "no DISPLAY: start Xvfb first";
    ASSERT_TRUE(pixels.Ok());
    ASSERT_EQ(chdir(dir.Path().c_str()), 0);
    mkdir(dir.File("game").c_str(), 0755);
    CopyFile(QUOBE_GAME_EXE, game);
    ASSERT_EQ(chmod(game.c_str(), 0755), 0);
    ASSERT_EQ(system(("cp -R '" + std::string(QUOBE_RESOURCES_DIR) + "' '" + dir.File("game/Resources") + "'").c_str()),
              0);
    PrepareResources(dir.File("game/Resources"));
    const char* shots = getenv("QUOBE_JOURNEY_SHOTS");
    shots_folder = shots ? shots : "";
    if (!shots_folder.empty()) mkdir(shots_folder.c_str(), 0755);
  }

  void TearDown() override {
    if (HasFailure() && child.Running()) Shot("failure");
    if (child.Running()) {
      kill(child.Pid(), SIGKILL);
      child.Wait(30);
    }
    // A data folder made read-only is removed with the rest.
    EXPECT_EQ(system(("chmod -R u+w '" + data + "' 2>/dev/null; true").c_str()), 0);
  }

  // The data folder as a returning player leaves it: settings that need no
  // dialog (a 640 x 480 window, unless `adjust` changes them) naming the
  // last player, and that player's file, which asks to be loaded without a
  // choice. `before_save` may change the player's record before it is
  // written.
  void PreparePlayer(const std::function<void(UserInfo*)>& before_save = nullptr,
                     const std::function<void(ResolutionSettings&)>& adjust = nullptr) {
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    // A new player's options are stamped with the game's version.
    ResolutionSetupModule(2, 0, 2.42f, 2.2f, nullptr, 0, 1, 1, 0, 0, "Resolution", "LicenseFull", "", "Resolution", "",
                          nullptr, nullptr, 1, 2);
    std::string folder = DataFolder(data);
    std::string bytes = SettingsFile(0, 2.42f, true);
    ResolutionSettings settings;
    ResolutionDecode(reinterpret_cast<const EngUInt8*>(bytes.data()), &settings);
    snprintf(settings.last_player_name, sizeof(settings.last_player_name), "%s", kPlayer);
    if (adjust) adjust(settings);
    EngUInt8 encoded[RESOLUTION_FILE_SIZE];
    ResolutionEncode(&settings, encoded);
    WriteSettings(folder, std::string(reinterpret_cast<const char*>(encoded), sizeof(encoded)));

    WritePlayer(kPlayer, "GB", true, before_save);
  }

  std::string PlayerFile(const std::string& name) { return DataFolder(data) + "/Users/" + name + ".usr"; }

  // The record that a player's file holds, as the next start reads it; null
  // when the file cannot be read.
  std::unique_ptr<UserInfo> ReadPlayer(const std::string& name) {
    EngEncryptionInit(QUOBE_PLAYER_FILE_KEY);
    std::vector<EngUInt8> bytes(USER_INFO_FILE_SIZE);
    if (!EngEncryptionReadFromFileAndDecrypt(PlayerFile(name).c_str(), bytes.data(), USER_INFO_FILE_SIZE))
      return nullptr;
    std::unique_ptr<UserInfo> record(new UserInfo());
    UserInfoDecode(bytes.data(), record.get());
    return record;
  }

  // A player's file written as the game writes it; with `always_load` the
  // player asks to be loaded without a choice. Written straight to the
  // test's data folder: GLib keeps the data home that a process looked up
  // first, and each test has a folder of its own. `before_save` may change
  // the new player's record before it is written.
  void WritePlayer(const char* name, const char* country, bool always_load,
                   const std::function<void(UserInfo*)>& before_save = nullptr) {
    EngEncryptionInit(QUOBE_PLAYER_FILE_KEY);
    UserModule user_module;
    memset(&user_module, 0, sizeof(user_module));
    user_module.file_mode = 1;
    user_module.device_choice = 1;
    ASSERT_EQ(ModulesSetup(&user_module, nullptr), 1);
    UserClass user(nullptr, "Quobe", 0);
    ASSERT_EQ(user.CreateNewUser(name, country), 1);
    if (always_load) user.AlwaysLoadThisUser(1);
    if (before_save) before_save(user.GetInfo());
    WritePlayerRecord(name, *user.GetInfo());
  }

  // Writes `record` as the player's file of `name`, encrypted as the game
  // writes it.
  void WritePlayerRecord(const std::string& name, const UserInfo& record) {
    EngEncryptionInit(QUOBE_PLAYER_FILE_KEY);
    std::vector<EngUInt8> bytes(USER_INFO_FILE_SIZE);
    UserInfoEncode(&record, bytes.data());
    mkdir((DataFolder(data) + "/Users").c_str(), 0755);
    ASSERT_EQ(EngEncryptionEncryptAndWriteToFile(PlayerFile(name).c_str(), bytes.data(), USER_INFO_FILE_SIZE), 1);
  }

  // Takes write permission away from every folder and file of the data
  // folder. Root may write anywhere, so a run as root hands the program and
  // the data folder to the user "nobody", to whom the folder is then
  // read-only. That user must be able to reach the test's folder (a test
  // that calls this one puts it in the system's temporary folder: the test
  // run's own folder may lie where only its owner can enter, as root's
  // home), and gets a home of its own there.
  void MakeDataFolderReadOnly() {
    if (geteuid() == 0) {
      struct passwd* nobody = getpwnam("nobody");
      const uid_t uid = nobody ? nobody->pw_uid : 65534;
      const gid_t gid = nobody ? nobody->pw_gid : 65534;
      ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);
      for (std::string folder = dir.Path(); !folder.empty(); folder = folder.substr(0, folder.rfind('/'))) {
        struct stat st;
        ASSERT_EQ(stat(folder.c_str(), &st), 0) << folder;
        ASSERT_TRUE(st.st_mode & S_IXOTH) << folder << " cannot be entered by the user the program is handed to";
      }
      ASSERT_EQ(system(("chown -R " + std::to_string(uid) + ":" + std::to_string(gid) + " '" + data + "'").c_str()), 0);
      const std::string home = dir.File("home");
      ASSERT_EQ(mkdir(home.c_str(), 0755), 0);
      ASSERT_EQ(chown(home.c_str(), uid, gid), 0);
      child_env = {{"HOME", home}, {"XDG_CONFIG_HOME", home + "/.config"}, {"XDG_CACHE_HOME", home + "/.cache"}};
      child.SetUser(uid, gid);
    }
    ASSERT_EQ(system(("chmod -R a-w '" + data + "'").c_str()), 0);
  }

  // Every file under the data folder with its bytes.
  std::map<std::string, std::string> DataFiles() {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(data))
      if (e.is_regular_file()) files[e.path().string()] = testsupport::ReadFile(e.path().string());
    return files;
  }

  // The windows of a process other than the game's own, "<id> <title>" each.
  // A window gone between the search and the reading of its title (an alert
  // being answered) is left out.
  static std::vector<std::string> AlertsOf(pid_t pid) {
    std::string out = childprocess::Output("for w in $(xdotool search --onlyvisible --pid " + std::to_string(pid) +
                                           " --name '.' 2>/dev/null); do n=$(xdotool getwindowname $w 2>/dev/null) "
                                           "&& [ -n \"$n\" ] && [ \"$n\" != 'Quobe!' ] && echo \"$w $n\"; done");
    std::vector<std::string> alerts;
    size_t start = 0;
    while (start < out.size()) {
      size_t end = out.find('\n', start);
      if (end == std::string::npos) end = out.size();
      if (end > start) alerts.push_back(out.substr(start, end - start));
      start = end + 1;
    }
    return alerts;
  }
  // Answers every alert that the process shows (Return presses its
  // button), adding the title of each to `titles`.
  void AnswerAlerts(pid_t pid, std::vector<std::string>* titles) {
    for (const std::string& alert : AlertsOf(pid)) {
      const std::string id = alert.substr(0, alert.find(' '));
      if (answered_alerts.insert(id).second) titles->push_back(alert.substr(alert.find(' ') + 1));
      // An alert gone meanwhile is no failure.
      if (system(("xdotool windowfocus --sync " + id + " key Return 2>/dev/null").c_str()) != 0) continue;
      childprocess::SleepSeconds(0.3);
    }
  }
  std::set<std::string> answered_alerts;

  // Starts the program with the test's data folder, no sound device and,
  // when given, further environment settings.
  void Start(const childprocess::EnvChanges& extra = {}) {
    const char* asan = getenv("ASAN_OPTIONS");
    asan_options = std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "detect_leaks=0";
    childprocess::EnvChanges env = {
        {"ASAN_OPTIONS", asan_options.c_str()}, {"XDG_DATA_HOME", data.c_str()}, {"ALSOFT_DRIVERS", "null"}};
    for (const auto& change : child_env) env[change.first] = change.second.c_str();
    for (const auto& change : extra) env[change.first] = change.second;
    ASSERT_TRUE(child.Start(game, {}, env, output));
  }
  // Settings of the environment that every start gets.
  std::map<std::string, std::string> child_env;

  // Finds the game's window and gives it the keyboard. The settings
  // dialog's toolkit may keep a hidden window of the same title, so the one
  // of the game's width is taken.
  void FindWindow(int width = 640) {
    std::string id;
    const std::string wanted = "'^WIDTH=" + std::to_string(width) + "$'";
    ASSERT_TRUE(WaitFor(
        [&] {
          id = childprocess::Output("for w in $(xdotool search --onlyvisible --pid " + std::to_string(child.Pid()) +
                                    " --name '^Quobe!$'); do xdotool getwindowgeometry --shell $w | grep -q " + wanted +
                                    " && echo $w && break; done");
          return !id.empty();
        },
        60))
        << testsupport::ReadFile(output);
    window = static_cast<Window>(std::stoul(id));
    ASSERT_EQ(system(("xdotool windowfocus --sync " + id).c_str()), 0);
  }

  // Waits until `ready` holds (true), or the child ended or `seconds`
  // passed (false).
  bool WaitFor(const std::function<bool()>& ready, double seconds) {
    double end = childprocess::Now() + seconds;
    for (;;) {
      if (ready()) return true;
      if (!child.Running() || childprocess::Now() >= end) return false;
      childprocess::SleepSeconds(0.1);
    }
  }

  void Shot(const std::string& name) {
    if (!shots_folder.empty()) pixels.Save(window, shots_folder + "/" + name + ".ppm");
  }

  // Clicks at a point of the 640 x 480 layout: the pointer is moved there,
  // then nudged a pixel, then pressed (the warp alone is a move to the
  // program too, and the press is read where it is made).
  void Click(double x, double y) {
    std::string w = std::to_string(window);
    std::string xs = std::to_string(static_cast<int>(x)), ys = std::to_string(static_cast<int>(y));
    ASSERT_EQ(system(("xdotool mousemove --window " + w + " " + xs + " " + ys).c_str()), 0);
    childprocess::SleepSeconds(0.2);
    ASSERT_EQ(system(("xdotool mousemove --window " + w + " " + std::to_string(static_cast<int>(x) + 1) + " " + ys +
                      " mousedown 1")
                         .c_str()),
              0);
    childprocess::SleepSeconds(0.1);
    ASSERT_EQ(system("xdotool mouseup 1"), 0);
  }
  void ClickCentre(const Rect& r) { Click(r.x + r.w / 2.0, r.y + r.h / 2.0); }

  void Key(const std::string& key) {
    ASSERT_EQ(system(("xdotool key --window " + std::to_string(window) + " " + key).c_str()), 0);
  }
  // A key held a moment: play reads the keyboard once a frame, and a tap
  // whose press and release come within one frame, as on a busy machine, is
  // not seen.
  void Press(const std::string& key) {
    const std::string w = std::to_string(window);
    ASSERT_EQ(system(("xdotool keydown --window " + w + " " + key).c_str()), 0);
    childprocess::SleepSeconds(0.15);
    ASSERT_EQ(system(("xdotool keyup --window " + w + " " + key).c_str()), 0);
  }
  // Several keys, a moment apart.
  void Keys(const std::string& keys) {
    ASSERT_EQ(system(("xdotool key --delay 60 --window " + std::to_string(window) + " " + keys).c_str()), 0);
  }
  void Type(const std::string& text) {
    ASSERT_EQ(system(("xdotool type --delay 80 --window " + std::to_string(window) + " '" + text + "'").c_str()), 0);
  }

  // The one way into the game: the returning player's data folder, the
  // program started, its window found, the splash waited out and the
  // player taken over, until the title menu shows.
  void StartAtTitleMenu(const std::function<void(UserInfo*)>& before_save = nullptr) {
    PreparePlayer(before_save);
    Start();
    FindWindow();
    ASSERT_TRUE(WaitFor([this] { return OnTitleMenu(); }, 90)) << testsupport::ReadFile(log);
    // The menus' fade-in ends.
    childprocess::SleepSeconds(1.5);
  }

  // The start after a run that ended abnormally: the start-up dialog shows,
  // and its Start (Alt+S) goes on to the title menu of the player taken
  // over without a choice.
  void StartAfterAKill() {
    Start();
    const std::string dialog =
        childprocess::Output("timeout 60 xdotool search --sync --onlyvisible --pid " + std::to_string(child.Pid()) +
                             " --name '^Quobe! - Settings$' | head -n 1");
    ASSERT_FALSE(dialog.empty()) << "the start after the kill shows no start-up dialog\n"
                                 << testsupport::ReadFile(output);
    childprocess::SleepSeconds(0.3);
    ASSERT_EQ(system(("xdotool windowfocus --sync " + dialog + " key alt+s").c_str()), 0);
    FindWindow();
    ASSERT_TRUE(WaitFor([this] { return OnTitleMenu(); }, 90))
        << "the player was not taken over after the kill: " << testsupport::ReadFile(log);
    // The menus' fade-in ends.
    childprocess::SleepSeconds(1.5);
  }

  // Ends the program the normal way (its settings are saved at exit):
  // SIGTERM, and status 0.
  void Stop() {
    kill(child.Pid(), SIGTERM);
    EXPECT_EQ(child.Wait(60), 0) << testsupport::ReadFile(output);
  }

  // The log holds no error.
  void CheckLog() {
    for (const std::string& line : childprocess::Lines(log)) {
      if (testsupport::Has(line, "Could not register for sleep and wake notifications")) continue;
      // While the menus open with no player taken over, the score's entry
      // names no player.
      if (testsupport::Has(line, "No player") || testsupport::Has(line, "No user id")) continue;
      EXPECT_FALSE(testsupport::Has(line, "<ERROR>") || testsupport::Has(line, "EXITING")) << line;
    }
  }

  void EndAndCheckLog() {
    Stop();
    CheckLog();
  }

  testsupport::TempDir dir;
  std::string game = dir.File("game/Quobe");
  std::string data = dir.File("data");
  std::string log = DataFolder(data) + "/LogFile.txt";
  std::string output = dir.File("output.txt");
  std::string asan_options;
  std::string shots_folder;
  childprocess::Child child;
  WindowPixels pixels;
  Window window = 0;

  Look At(const Rect& r) { return pixels.At(window, r); }

  // The title menu: the ARCADE and EXIT buttons drawn, nothing where the
  // set-up screen has its START button.
  bool OnTitleMenu() {
    return At(kArcadeButton).spread > 30 && At(kExitButton).mean > 50 && At(kExitButton).spread > 20 &&
           At(kStartButton).spread < 20;
  }
  // The set-up screen: its START button and the score box's header row.
  bool OnSetUpScreen() {
    return At(kStartButton).mean > 80 && At(kStartButton).spread > 40 && At(kScoresHeader).spread > 20 &&
           At(kMenuButtonFrame).mean < 60;
  }
  // Play: the field's background where the menus have none.
  bool Playing() { return At(kMenuButtonFrame).mean > 60 && !GameOver(); }
  // Game over: the MENU button in the field's upper right corner, its light
  // frame around a plain dark inside.
  bool GameOver() { return At(kMenuButtonFrame).mean > 180 && At(kMenuButtonInside).spread < 5; }

  // Controls of the title menu, the set-up screen and the field.
  static constexpr Rect kArcadeButton = {209, 195, 221, 51};
  static constexpr Rect kExitButton = {5, 430, 110, 45};
  static constexpr Rect kStartButton = {520, 125, 100, 78};
  static constexpr Rect kOnlineButton = {540, 240, 85, 22};
  static constexpr Rect kRangeButton = {540, 265, 85, 22};
  static constexpr Rect kSubmitButton = {540, 390, 85, 22};
  static constexpr Rect kScoresHeader = {20, 246, 500, 12};
  static constexpr Rect kFirstScoreRow = {20, 262, 500, 14};
  static constexpr Rect kMenuButton = {575, 4, 60, 30};
  static constexpr Rect kAutoSubmitNo = {324, 241, 50, 26};
  static constexpr Rect kNoteOk = {294, 250, 50, 24};
  static constexpr Rect kMenuButtonFrame = {576, 5, 58, 1};
  static constexpr Rect kMenuButtonInside = {580, 7, 50, 3};
};

}  // namespace gametest

#endif  // JOURNEY_FIXTURE_H
