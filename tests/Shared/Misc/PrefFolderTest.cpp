// The data folder, its files and sub-folders, and the one-time move from the
// older place. The program runs with its own HOME and XDG folders; every
// test removes what it made there.
#include <glib.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "EngDebug.h"
#include "EngFile.h"
#include "PrefFolder.h"
#include "TestLog.h"
#include "TestSupport.h"

using testsupport::FileExists;
using testsupport::Has;
using testsupport::LogCount;
using testsupport::ReadFile;
using testsupport::RemoveTree;
using testsupport::TempDir;
using testsupport::WriteFile;

namespace {

const std::string& DataPlace() {
  static const std::string place = std::string(g_get_user_data_dir()) + "/BrenkGames";
  return place;
}
const std::string& OldPlace() {
  static const std::string place = std::string(g_get_user_config_dir()) + "/BrenkGames";
  return place;
}

class PrefFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLog();
    pf_folder_name[0] = 0;
    EngMiscUseApplicationsSupportDirectoryForApplicationDataDirectory(0);
  }
  void TearDown() override {
    RemoveTree(DataPlace());
    RemoveTree(OldPlace());
    pf_folder_name[0] = 0;
    ResetLog();
  }
  void ResetLog() {
    DebugResetForTests();
    DebugSetLogFilename(log_dir_.File("log.txt").c_str(), 1);
  }
  std::string Main() const { return DataPlace() + "/Quobe"; }
  TempDir log_dir_;
};

TEST_F(PrefFolderTest, DataFolderLiesUnderTheUsersDataFolderAndHoldsTheLog) {
  // With the test's HOME the user's data folder is HOME/.local/share.
  const char* home = getenv("HOME");
  ASSERT_NE(nullptr, home);
  EXPECT_EQ(std::string(home) + "/.local/share/BrenkGames/Quobe", Main());

  const char* main_folder = PrefFolderSetup("Quobe", 1, "LogFile.txt", 1);
  EXPECT_EQ(Main(), main_folder);
  EXPECT_EQ(pf_buffer, main_folder);
  EXPECT_EQ(1, EngMiscIsApplicationsSupportDirectoryBeingUsed());
  EXPECT_TRUE(EngFileDirectoryExists(Main().c_str()));
  EXPECT_EQ(Main() + "/LogFile.txt", DebugGetLogFilename());
  DebugInfo("into the data folder");
  EXPECT_TRUE(Has(ReadFile(Main() + "/LogFile.txt"), "into the data folder"));
  ResetLog();

  // Removed while the program runs: made again by the next call.
  RemoveTree(DataPlace());
  EXPECT_EQ(Main(), PrefFolderGetMainFolder());
  EXPECT_TRUE(EngFileDirectoryExists(Main().c_str()));
}

// A fresh account without the user's data folder: the lookups name the
// folder and leave it missing; the data folder's set-up makes it, with the
// folders above it.
TEST_F(PrefFolderTest, LookupsNameTheFolderAndTheSetUpMakesIt) {
  const std::string user_data = g_get_user_data_dir();
  RemoveTree(user_data);
  ASSERT_FALSE(EngFileDirectoryExists(user_data.c_str()));
  EngMiscUseApplicationsSupportDirectoryForApplicationDataDirectory(1);
  char buffer[512];
  ASSERT_EQ(1, EngMiscGetUserApplicationDataDirectory(buffer, sizeof(buffer)));
  EXPECT_EQ(user_data, buffer);
  ASSERT_EQ(1, EngMiscGetUserApplicationDataSubSubDirectory("BrenkGames", "Quobe", buffer, sizeof(buffer)));
  EXPECT_EQ(Main(), buffer);
  EXPECT_FALSE(EngFileDirectoryExists(user_data.c_str())) << "a lookup creates nothing";

  EXPECT_EQ(Main(), PrefFolderSetup("Quobe", 0, nullptr, 1));
  EXPECT_TRUE(EngFileDirectoryExists(Main().c_str()));
  struct stat st;
  ASSERT_EQ(0, stat(user_data.c_str(), &st));
  EXPECT_EQ(0700u, st.st_mode & 0777u);
  EXPECT_EQ(0, LogCount("Could not create")) << testsupport::LogText();
}

TEST_F(PrefFolderTest, FolderNamesAtTheLengthLimit) {
  const std::string longest(127, 'q');
  EXPECT_EQ(DataPlace() + "/" + longest, PrefFolderSetup(longest.c_str(), 0, nullptr, 1));
  EXPECT_TRUE(EngFileDirectoryExists((DataPlace() + "/" + longest).c_str()));
  EXPECT_EQ(0, DebugGetNumMessages());

  const std::string too_long(128, 'q');
  EXPECT_STREQ(".", PrefFolderSetup(too_long.c_str(), 0, nullptr, 1));
  EXPECT_EQ(1, LogCount("Invalid folder name"));
  EXPECT_STREQ(".", PrefFolderGetMainFolder());
  EXPECT_EQ(2, LogCount("Folder name is empty"));
  EXPECT_STREQ("./File.dat", PrefFolderGetMainFolderWithFileAppended("File.dat"));

  // A name that is not one plain folder name is refused the same way.
  for (const char* bad : {"../Quobe", "a/b", "..", "x\ny"}) {
    ResetLog();
    EXPECT_STREQ(".", PrefFolderSetup(bad, 0, nullptr, 1)) << bad;
    EXPECT_EQ(1, LogCount("Invalid folder name")) << bad;
  }
  EXPECT_FALSE(FileExists(std::string(g_get_user_data_dir()) + "/Quobe"));
}

TEST_F(PrefFolderTest, FilesInTheDataFolder) {
  PrefFolderSetup("Quobe", 0, nullptr, 1);
  const char* first = PrefFolderGetMainFolderWithFileAppended("One.dat");
  EXPECT_EQ(Main() + "/One.dat", first);
  const char* second = PrefFolderGetMainFolderWithFileAppended("Two.dat");
  // One shared buffer: the first result now reads as the second.
  EXPECT_EQ(first, second);
  EXPECT_EQ(Main() + "/Two.dat", first);
  EXPECT_EQ(pf_buffer2, first);
  EXPECT_EQ(0, DebugGetNumMessages());

  struct Case {
    const char* name;
    std::string file;
    std::string expected;
    const char* text;
  };
  const Case cases[] = {
      {"empty", "", Main(), "No file specified"},
      {"127 characters", std::string(127, 'f'), Main() + "/" + std::string(127, 'f'), nullptr},
      {"128 characters", std::string(128, 'f'), Main() + "/Temp.dat", "Filename too long"},
      {"parent folder", "../Escape.dat", Main() + "/Temp.dat", "Invalid file name <../Escape.dat>"},
      {"deeper", "../../../../etc/passwd", Main() + "/Temp.dat", "Invalid file name <"},
      {"separator", "Users/x.dat", Main() + "/Temp.dat", "Invalid file name <Users/x.dat>"},
      {"dots only", "..", Main() + "/Temp.dat", "Invalid file name <..>"},
      {"control character", "bad\tname", Main() + "/Temp.dat", "Invalid file name <bad?name>"},
      {"blanks and dots are fine", "My puzzle.v2.bpz", Main() + "/My puzzle.v2.bpz", nullptr},
  };
  for (const Case& c : cases) {
    ResetLog();
    EXPECT_EQ(c.expected, PrefFolderGetMainFolderWithFileAppended(c.file.c_str())) << c.name;
    if (c.text) {
      EXPECT_EQ(1, LogCount(c.text)) << c.name;
    } else {
      EXPECT_EQ(0, DebugGetNumMessages()) << c.name;
    }
  }
  EXPECT_EQ(Main(), PrefFolderGetMainFolderWithFileAppended(nullptr));
}

TEST_F(PrefFolderTest, SubFolders) {
  PrefFolderSetup("Quobe", 0, nullptr, 1);
  EXPECT_EQ(Main() + "/Users", PrefFolderGetSubFolder("Users", 0));
  EXPECT_FALSE(FileExists(Main() + "/Users"));
  EXPECT_EQ(Main() + "/Users", PrefFolderGetSubFolder("Users", 1));
  EXPECT_TRUE(EngFileDirectoryExists((Main() + "/Users").c_str()));
  EXPECT_EQ(Main() + "/Users", PrefFolderGetSubFolder("Users", 1));  // exists: fine
  EXPECT_EQ(0, DebugGetNumMessages());

  struct Case {
    const char* name;
    std::string folder;
    const char* text;
  };
  const Case cases[] = {
      {"empty", "", "Invalid sub folder name"},
      {"128 characters", std::string(128, 's'), "Invalid sub folder name"},
      {"parent folder", "..", "Invalid sub folder name"},
      {"out of the data folder", "../../Escaped", "Invalid sub folder name"},
      {"separator", "a/b", "Invalid sub folder name"},
      {"control character", "x\x01", "Invalid sub folder name"},
      {"a file is in the way", "Blocked", "Could not create directory <"},
  };
  WriteFile(Main() + "/Blocked", "a file");
  for (const Case& c : cases) {
    ResetLog();
    EXPECT_EQ(Main(), PrefFolderGetSubFolder(c.folder.c_str(), 1)) << c.name;
    EXPECT_EQ(1, LogCount(c.text)) << c.name;
  }
  EXPECT_FALSE(FileExists(DataPlace() + "/Escaped"));
  EXPECT_FALSE(FileExists(std::string(g_get_user_data_dir()) + "/Escaped"));
}

TEST_F(PrefFolderTest, DesktopFolder) {
  const char* desktop = g_get_user_special_dir(G_USER_DIRECTORY_DESKTOP);
  ASSERT_NE(nullptr, desktop);
  g_mkdir_with_parents(desktop, 0700);
  EXPECT_STREQ(desktop, PrefFolderGetDesktopFolder());
  EXPECT_EQ(std::string(desktop) + "/Update.zip", PrefFolderGetDesktopFolderWithFileAppended("Update.zip"));
  EXPECT_EQ(std::string(desktop), PrefFolderGetDesktopSubFolder("..", 0));
}

TEST_F(PrefFolderTest, OldFolderMovesOnlyWhenTheNewOneIsMissing) {
  struct Case {
    const char* name;
    bool old_there;
    bool new_there;
    bool moves;
  };
  const Case cases[] = {
      {"only old", true, false, true},
      {"only new", false, true, false},
      {"both", true, true, false},
      {"neither", false, false, false},
  };
  for (const Case& c : cases) {
    ResetLog();
    RemoveTree(DataPlace());
    RemoveTree(OldPlace());
    if (c.old_there) {
      ASSERT_EQ(0, g_mkdir_with_parents((OldPlace() + "/Quobe/Users").c_str(), 0777));
      WriteFile(OldPlace() + "/Quobe/Users/Player one.dat", "old player");
    }
    if (c.new_there) {
      ASSERT_EQ(0, g_mkdir_with_parents(Main().c_str(), 0777));
      WriteFile(Main() + "/Settings.dat", "new settings");
    }
    EngMiscUseApplicationsSupportDirectoryForApplicationDataDirectory(0);
    char result = PrefFolderMoveOldFolderIfExistsToApplicationSupportFolder_LINUX("Quobe");
    EXPECT_EQ(c.new_there ? 0 : 1, result) << c.name;
    EXPECT_EQ(1, EngMiscIsApplicationsSupportDirectoryBeingUsed()) << c.name;
    EXPECT_EQ(c.moves ? 1 : 0,
              LogCount("Moving preferences folder from <" + OldPlace() + "/Quobe> to <" + Main() + ">"))
        << c.name;
    if (c.moves) {
      EXPECT_EQ("old player", ReadFile(Main() + "/Users/Player one.dat")) << c.name;
      EXPECT_FALSE(FileExists(OldPlace() + "/Quobe")) << c.name;
    } else if (c.old_there) {
      EXPECT_EQ("old player", ReadFile(OldPlace() + "/Quobe/Users/Player one.dat")) << c.name;
    }
    if (c.new_there) {
      EXPECT_EQ("new settings", ReadFile(Main() + "/Settings.dat")) << c.name;
    }
    if (!c.old_there && !c.new_there) {
      EXPECT_FALSE(FileExists(Main())) << c.name;
    }
    // Set-up afterwards finds the data folder in its new place.
    EXPECT_EQ(Main(), PrefFolderSetup("Quobe", 0, nullptr, 1)) << c.name;
  }
  EXPECT_EQ(0, PrefFolderMoveOldFolderIfExistsToApplicationSupportFolder_LINUX(""));
  EXPECT_EQ(1, EngMiscIsApplicationsSupportDirectoryBeingUsed());
}

}  // namespace
