// The persistent store over real files in the program's own data folder:
// item names, refused inputs, the store-replace-read round trip, the
// maximum length, missing items, file names that stay inside the folder,
// and failed writes that keep the old record.
#include <dirent.h>
#include <glib.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "EngDebug.h"
#include "EngMisc.h"
#include "EngPersistentStorage.h"
#include "EngPersistentStorage_LINUX.h"
#include "PrefFolder.h"
#include "TestLog.h"
#include "TestSupport.h"

using testsupport::FileExists;
using testsupport::Has;
using testsupport::LogHas;
using testsupport::ReadFile;
using testsupport::RemoveTree;
using testsupport::TempDir;
using testsupport::WriteFile;

namespace {

// Stores records under an item name and reads them back by that name, checking the returned text,
// the files on disk and the messages logged. Store and Load wrap the encrypting write and the
// decrypting read; Folder and ItemPath work out where the record should lie, so that a test can
// look at the file itself. SetUp has to name the data folder before anything is stored, and
// TearDown empties that name and deletes the files, because both outlive a test. The debug log is
// shared as well, so tests reset it before they check for a message that an earlier step could
// have left.
const char kCipher[] = "TestCipherKey1";

// GLib takes the base from XDG_DATA_HOME, or ~/.local/share when that is unset. TearDown removes
// this whole folder, not just what a test stored.
std::string DataPlace() { return std::string(g_get_user_data_dir()) + "/BrenkGames"; }

// Entries of a folder other than "." and "..".
std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  // A folder that does not exist gives the same empty list as an empty one, so refused writes can
  // be checked before the store has made its folder.
  if (!dir) return names;
  // readdir promises no order, so callers compare the count, or look at the first name after
  // checking that there is just one.
  while (struct dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(dir);
  return names;
}

// gtest builds a new fixture for each test, so the log folder is fresh, while pf_folder_name and
// the debug log are globals that SetUp and TearDown must put in order.
class PersistentStorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLog();
    PrefFolderSetup("Quobe", 0, nullptr, 1);
  }
  void TearDown() override {
    RemoveTree(DataPlace());
    pf_folder_name[0] = 0;
    ResetLog();
  }
  // Clears the logged messages and names the log file again. Naming it adds no message:
  // MissingItemIsReportedOnlyWhenAsked counts 0 messages after a reset.
  void ResetLog() {
    DebugResetForTests();
    DebugSetLogFilename(log_dir_.File("log.txt").c_str(), 1);
  }
  std::string Folder() const { return DataPlace() + "/Quobe/Persistent"; }
  // Builds the path in the two steps a record goes through: folder, key and flag make the item
  // name, then that name and the key again make the file name. For "f", "k" and flag 0 the name is
  // "f k " and the file "f_20k_20.k.item". A refused file name gives an empty path.
  std::string ItemPath(const char* folder, const char* key, char flag) const {
    char* name = EngPersistentStorageGetNameFromFolderAndKey_LINUX(folder, key, flag);
    char file[256];
    bool ok = EngKeychainGetItemFileName_LINUX(name, key, file, sizeof(file));
    EngFree(name, 1, "test");
    return ok ? Folder() + "/" + file : "";
  }

  // The length goes along with the data, so zero bytes inside a record are stored too.
  bool Store(const std::string& data, const char* folder = "Scores", const char* key = "best", char flag = 0) {
    return EngPersistentStorageEncryptAndWriteData(kCipher, folder, key, data.data(),
                                                   static_cast<EngUInt32>(data.size()), flag) == 1;
  }
  // The stored record, or "<null>".
  std::string Load(const char* folder = "Scores", const char* key = "best", char flag = 0, EngInt32 max = 4096,
                   const char* cipher = kCipher) {
    // No record here is 777 bytes long, so the value still being there shows that a failed read
    // left the caller's length alone.
    EngUInt32 length = 777;
    char* data = EngPersistentStorageReadDataAndDecryptIt(cipher, folder, key, max, &length, 1, flag);
    if (!data) {
      EXPECT_EQ(length, 777u) << "length changed on failure";
      return "<null>";
    }
    // The buffer has one more byte than the length says, a closing zero. The string is still built
    // from the length, or a record with a zero byte inside would be cut short.
    EXPECT_EQ(data[length], 0);
    std::string result(data, length);
    EngFree(data, 1, "test");
    return result;
  }

  TempDir log_dir_;
};

// The name is the folder and a space, the key and a space, then "S" when the flag is set. A null
// or empty folder drops out together with its space, but a null or empty key is refused. The space
// at the end counts: it becomes part of the file name, so a changed format would no longer find
// records already stored.
TEST_F(PersistentStorageTest, ItemNamesFromFolderKeyAndFlag) {
  struct Case {
    const char* folder;
    const char* key;
    char flag;
    const char* name;  // null: refused
  } cases[] = {
      {"f", "k", 0, "f k "},       {"f", "k", 1, "f k S"},     {nullptr, "k", 0, "k "},
      {"", "k", 1, "k S"},         {"My Game", "top score", 0, "My Game top score "},
      {"f", nullptr, 0, nullptr},  {"f", "", 1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.folder ? c.folder : "(null)") + "/" + (c.key ? c.key : "(null)"));
    // Without a reset for each case, the message of an earlier refusal would satisfy the next one.
    ResetLog();
    char* name = EngPersistentStorageGetNameFromFolderAndKey_LINUX(c.folder, c.key, c.flag);
    if (c.name) {
      ASSERT_NE(name, nullptr);
      EXPECT_STREQ(name, c.name);
      EngFree(name, 1, "test");
    } else {
      EXPECT_EQ(name, nullptr);
      EXPECT_TRUE(LogHas("Bad parameters."));
    }
  }
}

// Each case spoils one argument and leaves the others good, so a refusal can be put down to that
// argument. Data and cipher key both need at least 8 bytes.
TEST_F(PersistentStorageTest, ShortDataShortCipherKeyAndMissingArgumentsAreRefused) {
  const std::string data = "twelve bytes";
  struct Case {
    const char* name;
    const char* cipher;
    const char* key;
    const void* data;
    EngUInt32 length;
  } cases[] = {
      {"data of 7 bytes", kCipher, "best", data.data(), 7},
      {"cipher key of 7 characters", "Cipher7", "best", data.data(), 12},
      {"empty cipher key", "", "best", data.data(), 12},
      {"no cipher key", nullptr, "best", data.data(), 12},
      {"empty key", kCipher, "", data.data(), 12},
      {"no data", kCipher, "best", nullptr, 12},
      {"length 0", kCipher, "best", data.data(), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(EngPersistentStorageEncryptAndWriteData(c.cipher, "Scores", c.key, c.data, c.length, 0), 0);
  }
  EXPECT_TRUE(Entries(Folder()).empty());
  // The same limits hold for eight: stored and read back.
  EXPECT_TRUE(Store("8 bytes!", "Scores", "best"));
  // Only the data is at its limit here; the cipher key has 14 characters.
  EXPECT_EQ(Load(), "8 bytes!");

  // The record now exists, so for a maximum of 0 and an empty cipher key the null comes from the
  // argument and not from a missing item.
  EngUInt32 length = 5;
  EXPECT_EQ(EngPersistentStorageReadDataAndDecryptIt(kCipher, "Scores", "best", 0, &length, 1, 0), nullptr);
  EXPECT_EQ(EngPersistentStorageReadDataAndDecryptIt("", "Scores", "best", 100, &length, 1, 0), nullptr);
  EXPECT_EQ(EngPersistentStorageReadDataAndDecryptIt(kCipher, "Scores", nullptr, 100, &length, 1, 0), nullptr);
  EXPECT_EQ(length, 5u);
}

TEST_F(PersistentStorageTest, StoreReplaceAndReadBack) {
  // The text has 12 + 1 + 23 = 36 characters, and the literal's own closing zero makes 37. The
  // record thus has a zero byte inside and another at its end, and both must come back.
  std::string first("first record\0with a zero byte inside", 37);
  ASSERT_TRUE(Store(first));
  EXPECT_EQ(Load(), first);

  // The file holds the chain text, not the plain record; only the user may
  // enter the folder; no temporary file is left behind.
  std::string stored = ReadFile(ItemPath("Scores", "best", 0));
  EXPECT_FALSE(stored.empty());
  EXPECT_FALSE(Has(stored, "first record"));
  struct stat st;
  ASSERT_EQ(stat(Folder().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(Entries(Folder()).size(), 1u);

  std::string second(300, 'r');
  ASSERT_TRUE(Store(second));
  EXPECT_EQ(Load(), second);
  EXPECT_EQ(Entries(Folder()).size(), 1u);

  // Folder, key and flag each name another item.
  EXPECT_EQ(Load("Scores", "best", 1), "<null>");
  EXPECT_EQ(Load(nullptr, "best", 0), "<null>");
  ASSERT_TRUE(Store("flagged record", "Scores", "best", 1));
  EXPECT_EQ(Load("Scores", "best", 1), "flagged record");
  EXPECT_EQ(Load(), second);

  // Another cipher key does not give the record back (the chain has no
  // check of its own, so it may give other bytes).
  EXPECT_NE(Load("Scores", "best", 0, 4096, "OtherCipherKey"), second);
}

// The maximum is compared with the stored text, not with the plain record, and the text must be
// shorter than it. Were the text 64 bytes long, a maximum of 64 would be refused with "[64 < 64]"
// and 65 would do.
TEST_F(PersistentStorageTest, ItemTextOfExactlyTheMaximumLengthIsRefused) {
  ASSERT_TRUE(Store("a record of some length"));
  EngInt32 text_length = static_cast<EngInt32>(ReadFile(ItemPath("Scores", "best", 0)).size());
  ASSERT_GT(text_length, 0);

  ResetLog();
  EXPECT_EQ(Load("Scores", "best", 0, text_length), "<null>");
  std::string length_text = std::to_string(text_length);
  std::string expected = "Length too small [" + length_text + " < " + length_text + "].";
  EXPECT_TRUE(LogHas(expected)) << expected;
  EXPECT_TRUE(LogHas("EPSRDD"));
  // The number tells this refusal from an item that cannot be read, which logs -1.
  EXPECT_TRUE(LogHas("-2."));

  EXPECT_EQ(Load("Scores", "best", 0, text_length + 1), "a record of some length");
}

TEST_F(PersistentStorageTest, MissingItemIsReportedOnlyWhenAsked) {
  EngUInt32 length = 42;
  EXPECT_EQ(EngPersistentStorageReadDataAndDecryptIt(kCipher, "Scores", "none", 100, &length, 1, 0), nullptr);
  EXPECT_TRUE(LogHas("Does not exist."));
  EXPECT_TRUE(LogHas("Not found."));
  EXPECT_EQ(length, 42u);

  ResetLog();
  EXPECT_EQ(EngPersistentStorageReadDataAndDecryptIt(kCipher, "Scores", "none", 100, &length, 0, 0), nullptr);
  EXPECT_EQ(DebugGetNumMessages(), 0);
  EXPECT_EQ(length, 42u);
}

// A byte that may not stand in a file name becomes "_" and two upper-case hex digits, so "/" turns
// into "_2F". The dot is escaped as well, which leaves plain dots just before the account and
// before "item". Escaping "_" itself as "_5F" keeps two different names from ending in the same
// file.
TEST_F(PersistentStorageTest, FileNamesStayInsideTheFolder) {
  const std::string too_long(260, 'x');
  struct Case {
    const char* service;
    const char* account;
    const char* file;  // null: refused
  } cases[] = {
      {"f k ", "k", "f_20k_20.k.item"},
      {"..", "/", "_2E_2E._2F.item"},
      {"a/../../b", "x\n", "a_2F_2E_2E_2F_2E_2E_2Fb.x_0A.item"},
      {"a b", "c", "a_20b.c.item"},
      {"a_20b", "c", "a_5F20b.c.item"},  // never the same as "a b"
      {"\xe9t\xe9", "-", "_E9t_E9.-.item"},
      {"", "k", nullptr},
      {"s", "", nullptr},
      {too_long.c_str(), "k", nullptr},  // too long for a file name
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file ? c.file : "(refused)");
    char file[256] = "untouched";
    char ok = EngKeychainGetItemFileName_LINUX(c.service, c.account, file, sizeof(file));
    if (c.file) {
      EXPECT_EQ(ok, 1);
      EXPECT_STREQ(file, c.file);
    } else {
      EXPECT_EQ(ok, 0);
    }
  }

  // Names that would climb out of the folder are stored inside it.
  ASSERT_TRUE(Store("escape attempt", "../../..", "../../x/y"));
  std::vector<std::string> entries = Entries(Folder());
  // Stops the test before entries[0] is read from an empty list.
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].find('/'), std::string::npos);
  EXPECT_NE(entries[0][0], '.');
  EXPECT_EQ(Load("../../..", "../../x/y"), "escape attempt");
  EXPECT_EQ(Entries(DataPlace() + "/Quobe").size(), 1u);  // only "Persistent"
}

TEST_F(PersistentStorageTest, FailedWriteReportsFailureAndKeepsTheOldRecord) {
  ASSERT_TRUE(Store("old record"));
  std::string old_text = ReadFile(ItemPath("Scores", "best", 0));

  // A file size limit holds for every user, root included: the new text
  // cannot be written, the old one must survive.
  struct rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  struct sigaction ignore = {}, previous;
  // The default action of SIGXFSZ ends the process. With the signal ignored, the write fails with
  // EFBIG instead, which is the error looked for in the log.
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &previous);
  struct rlimit small = saved;
  // Only the soft limit is lowered: a process without special rights may raise it again up to the
  // hard limit, but could not get a lowered hard limit back.
  small.rlim_cur = 8;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  ResetLog();
  char result = EngPersistentStorageEncryptAndWriteData(kCipher, "Scores", "best", "a much longer new record", 24, 0);
  // The limit holds for every file the process writes, so it is lifted before any expectation can
  // fail and print.
  setrlimit(RLIMIT_FSIZE, &saved);
  sigaction(SIGXFSZ, &previous, nullptr);

  EXPECT_EQ(result, 0);
  EXPECT_TRUE(LogHas("Err: " + std::to_string(EFBIG) + "."));
  EXPECT_EQ(ReadFile(ItemPath("Scores", "best", 0)), old_text);
  EXPECT_EQ(Load(), "old record");
  EXPECT_EQ(Entries(Folder()).size(), 1u);  // no temporary file left
}

TEST_F(PersistentStorageTest, ItemPathTakenByAFolderFailsBothWays) {
  ASSERT_TRUE(Store("first record"));  // makes the folder
  std::string path = ItemPath("Scores", "other", 0);
  ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
  // With a file inside, the folder cannot be removed by a plain rmdir or replaced by a rename, and
  // its content shows whether the failed write touched it.
  WriteFile(path + "/inside", "x");

  ResetLog();
  EXPECT_EQ(EngPersistentStorageEncryptAndWriteData(kCipher, "Scores", "other", "new record", 10, 0), 0);
  EXPECT_TRUE(LogHas("Err: "));
  EXPECT_EQ(ReadFile(path + "/inside"), "x");

  ResetLog();
  EXPECT_EQ(Load("Scores", "other"), "<null>");
  EXPECT_TRUE(LogHas("No access [" + std::to_string(EISDIR) + "]"));
  EXPECT_TRUE(LogHas("-1."));
  EXPECT_EQ(Load(), "first record");
}

TEST_F(PersistentStorageTest, WithoutADataFolderNothingIsWrittenElsewhere) {
  pf_folder_name[0] = 0;
  TempDir work;
  char cwd[1024];
  ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
  // Without a folder name a relative path could end up in the working directory. An empty one is
  // entered for the call, so that any stray file would show, and left again before the checks.
  ASSERT_EQ(chdir(work.Path().c_str()), 0);
  char result = EngPersistentStorageEncryptAndWriteData(kCipher, "Scores", "best", "record data", 11, 0);
  ASSERT_EQ(chdir(cwd), 0);
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(LogHas("No access [" + std::to_string(ENOENT) + "]"));
  EXPECT_TRUE(Entries(work.Path()).empty());
}

TEST_F(PersistentStorageTest, PlainTextsAreNotKept) {
  EXPECT_EQ(EngPersistentStorageWriteString("f", "k", "text"), 0);
  EXPECT_TRUE(LogHas("Not implemented."));
  // Arguments are checked before the call answers "Not implemented.", so after this reset only
  // "Bad parameters." may appear.
  ResetLog();
  EXPECT_EQ(EngPersistentStorageWriteString("f", "", "text"), 0);
  EXPECT_EQ(EngPersistentStorageWriteString("f", "k", nullptr), 0);
  EXPECT_TRUE(LogHas("Bad parameters."));
  EXPECT_FALSE(LogHas("Not implemented."));

  ResetLog();
  EXPECT_EQ(EngPersistentStorageReadString("f", "k", 10, 1), nullptr);
  EXPECT_TRUE(LogHas("Not implemented."));
  ResetLog();
  EXPECT_EQ(EngPersistentStorageReadString("f", "k", 0, 1), nullptr);
  EXPECT_EQ(EngPersistentStorageReadString("f", nullptr, 10, 1), nullptr);
  EXPECT_TRUE(LogHas("Bad parameters."));
  EXPECT_FALSE(LogHas("Not implemented."));
}

}  // namespace
