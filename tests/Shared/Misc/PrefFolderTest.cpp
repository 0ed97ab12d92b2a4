// The data folder, its files and sub-folders, the one-time move from the
// older place, its lock for one process at a time and the check that it can
// be written. The program runs with its own HOME and XDG folders; every
// test removes what it made there.
#include <glib.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <functional>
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

// ---- One program per data folder, and a folder that cannot be written ----------------------

namespace {

// The answer of `flock(1)` for the file: 0 free, 7 held by another.
int FlockToolAnswer(const std::string& file) {
  int status = system(("flock -n -E 7 '" + file + "' true").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// One byte from a child process, waited for 30 s at most.
bool ReadFromChild(int fd, char* byte) {
  struct pollfd ready = {fd, POLLIN, 0};
  return poll(&ready, 1, 30000) > 0 && read(fd, byte, 1) == 1;
}

// A process of its own that takes the lock of a data folder it has not
// locked before, tells `to_parent` its answer, then runs `then`.
pid_t LockInAnotherProcess(int to_parent, const std::function<void()>& then) {
  pid_t pid = fork();
  if (pid == 0) {
    char answer = static_cast<char>(PrefFolderLockMainFolder("Quobe.lock"));
    if (write(to_parent, &answer, 1) != 1) _exit(2);
    then();
    _exit(0);
  }
  return pid;
}

}  // namespace

TEST_F(PrefFolderTest, OneProcessAtATimeHoldsTheDataFolder) {
  PrefFolderSetup("Quobe", 0, nullptr, 1);
  const std::string lock = Main() + "/Quobe.lock";
  int to_parent[2], to_child[2];
  ASSERT_EQ(pipe(to_parent), 0);
  ASSERT_EQ(pipe(to_child), 0);
  char answer = 0;

  // A holder that starts another program lets go as it does: the program
  // never inherits the lock.
  pid_t holder = LockInAnotherProcess(to_parent[1], [&] {
    dup2(to_parent[1], 3);
    execl("/bin/sh", "sh", "-c", "printf x >&3; sleep 30", static_cast<char*>(nullptr));
  });
  ASSERT_TRUE(ReadFromChild(to_parent[0], &answer));
  EXPECT_EQ(answer, PF_LOCK_TAKEN);
  ASSERT_TRUE(ReadFromChild(to_parent[0], &answer));  // the started program runs
  EXPECT_EQ(FlockToolAnswer(lock), 0) << "the started program keeps the lock";
  kill(holder, SIGKILL);
  waitpid(holder, nullptr, 0);

  // While another process holds it, this one is refused; once that one
  // ends, this one takes it, for good.
  holder = LockInAnotherProcess(to_parent[1], [&] {
    char go;
    if (read(to_child[0], &go, 1) != 1) _exit(3);
  });
  ASSERT_TRUE(ReadFromChild(to_parent[0], &answer));
  EXPECT_EQ(answer, PF_LOCK_TAKEN);
  EXPECT_EQ(PrefFolderLockMainFolder("Quobe.lock"), PF_LOCK_HELD_ELSEWHERE);
  EXPECT_EQ(FlockToolAnswer(lock), 7);
  ASSERT_EQ(write(to_child[1], "x", 1), 1);
  int status = 0;
  EXPECT_TRUE(testsupport::WaitForChild(holder, 30, &status, "the holder of the lock"));
  EXPECT_EQ(FlockToolAnswer(lock), 0);
  EXPECT_EQ(PrefFolderLockMainFolder("Quobe.lock"), PF_LOCK_TAKEN);
  EXPECT_EQ(PrefFolderLockMainFolder("Quobe.lock"), PF_LOCK_TAKEN) << "the holder asking again";
  EXPECT_EQ(FlockToolAnswer(lock), 7);
  EXPECT_EQ(0, DebugGetNumMessages()) << "nothing is logged: the log has no file yet at start-up";
  for (int fd : {to_parent[0], to_parent[1], to_child[0], to_child[1]}) close(fd);

  // A lock file that is a folder or a link is not used.
  ASSERT_EQ(0, g_mkdir_with_parents((Main() + "/Folder.lock").c_str(), 0777));
  EXPECT_EQ(PrefFolderLockMainFolder("Folder.lock"), PF_LOCK_UNAVAILABLE);
  ASSERT_EQ(symlink(lock.c_str(), (Main() + "/Link.lock").c_str()), 0);
  EXPECT_EQ(PrefFolderLockMainFolder("Link.lock"), PF_LOCK_UNAVAILABLE);
}

TEST_F(PrefFolderTest, ADataFolderThatCannotBeWrittenIsFoundSo) {
  PrefFolderSetup("Quobe", 0, nullptr, 1);
  EXPECT_EQ(1, PrefFolderCheckMainFolderWritable());
  EXPECT_EQ(0, PrefFolderIsMainFolderReadOnly());
  EXPECT_EQ(0, system(("test -z \"$(ls -A '" + Main() + "')\"").c_str())) << "the check leaves nothing behind";

  // Read-only to an ordinary user (root may write anywhere: the check then
  // runs as "nobody", in a process of its own).
  ASSERT_EQ(0, chmod(Main().c_str(), 0555));
  pid_t pid = fork();
  if (pid == 0) {
    if (geteuid() == 0) {
      // The way to the folder, inside the test's own HOME, is open to every
      // user.
      const std::string home = getenv("HOME");
      for (std::string folder = Main(); folder.size() > home.size(); folder = folder.substr(0, folder.rfind('/')))
        if (folder != Main()) chmod(folder.c_str(), 0755);
      if (setgid(65534) != 0 || setuid(65534) != 0) _exit(9);
    }
    const char writable = PrefFolderCheckMainFolderWritable();
    _exit(writable * 10 + PrefFolderIsMainFolderReadOnly());
  }
  int status = 0;
  testsupport::WaitForChild(pid, 30, &status, "the check as another user");
  chmod(Main().c_str(), 0755);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1) << "writable * 10 + read-only";

  // Found so in this process: the set-up of a folder forgets the answer.
  ASSERT_EQ(0, chmod(Main().c_str(), 0555));
  if (access(Main().c_str(), W_OK) != 0) {
    EXPECT_EQ(0, PrefFolderCheckMainFolderWritable());
    EXPECT_EQ(1, PrefFolderIsMainFolderReadOnly());
    PrefFolderSetup("Quobe", 0, nullptr, 1);
    EXPECT_EQ(0, PrefFolderIsMainFolderReadOnly());
  }
  chmod(Main().c_str(), 0755);
}
