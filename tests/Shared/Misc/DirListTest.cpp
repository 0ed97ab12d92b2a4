// Listing the names in a folder with DirList.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <set>
#include <string>
#include <vector>

#include "DirList.h"
#include "EngDebug.h"
#include "TestLog.h"
#include "TestSupport.h"

using testsupport::Has;
using testsupport::LogCount;
using testsupport::TempDir;
using testsupport::WriteFile;

namespace {

// Each test gets a fresh folder holding four files, one of them a dot-file, and a sub-folder. The
// log goes to a second temporary folder, so the log file never turns up among the listed names.
// The tests take a DirList through open, prepare, repeated next calls, clean-up and close, and
// check its state (0 closed, 1 open, 2 listing) and the messages it logs.
class DirListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLog();
    WriteFile(dir_.File("a.txt"), "a");
    WriteFile(dir_.File("b.dat"), "b");
    WriteFile(dir_.File(".hidden"), "h");
    WriteFile(dir_.File("c.txt"), "c");
    // An unfiltered listing returns the sub-folder like a file, which makes five names in all. It
    // has to stay empty, because a later test removes it with rmdir, which refuses a folder with
    // content.
    mkdir(dir_.File("sub").c_str(), 0777);
  }
  // Tests call this again between cases, so that an expected count of 1 covers one case alone.
  void ResetLog() {
    DebugResetForTests();
    DebugSetLogFilename(log_dir_.File("log.txt").c_str(), 1);
  }
  // Needs a prepared listing and leaves it in progress, so the caller still has to clean up. The
  // end is marked by an empty string, not by null, hence the test of n[0].
  std::vector<std::string> ReadAll(DirList& list) {
    std::vector<std::string> names;
    for (const char* n = list.GetNextFilenameInDir(); n[0]; n = list.GetNextFilenameInDir()) names.push_back(n);
    return names;
  }
  TempDir dir_;
  TempDir log_dir_;
};

// What the callback was told. The two vectors grow in step, so indices[i] belongs to offered[i];
// folder keeps just the last value.
struct Seen {
  std::vector<int> indices;
  std::vector<std::string> offered;
  std::string folder;
};

// The context is the pointer handed to OpenDir, so the Seen must outlive the listing. Each offer
// is recorded before the decision, which keeps refused names visible to the test; a non-zero
// answer accepts the name.
char AcceptTxt(int index, const char* name, const char* folder, void* context) {
  Seen* seen = static_cast<Seen*>(context);
  seen->indices.push_back(index);
  seen->offered.push_back(name);
  seen->folder = folder;
  std::string n(name);
  // The size test comes first because n.size() - 4 is unsigned: for "sub" it would wrap to a huge
  // position and compare would throw.
  return n.size() > 4 && n.compare(n.size() - 4, 4, ".txt") == 0;
}

TEST_F(DirListTest, ListsEveryNameButDotAndDotDot) {
  DirList list;
  ASSERT_EQ(1, list.OpenDir(dir_.Path().c_str(), nullptr, nullptr, 1));
  EXPECT_EQ(1, list.GetState());
  ASSERT_EQ(1, list.PrepareToGetFilenamesInDir());
  std::vector<std::string> names = ReadAll(list);
  // A multiset leaves the order of the entries open but still fails on a name returned twice.
  EXPECT_EQ((std::multiset<std::string>{"a.txt", "b.dat", ".hidden", "c.txt", "sub"}),
            std::multiset<std::string>(names.begin(), names.end()));
  // The closing empty string is not counted: ReadAll made six calls for five names.
  EXPECT_EQ(5, list.GetNumNamesReturned());
  // After the end: the empty string again, the listing still in progress.
  EXPECT_STREQ("", list.GetNextFilenameInDir());
  EXPECT_EQ(2, list.GetState());
  EXPECT_EQ(1, list.CleanupAfterGettingFilenamesInDir());
  EXPECT_EQ(1, list.GetState());
  // A second listing after the clean-up gives the same names.
  ASSERT_EQ(1, list.PrepareToGetFilenamesInDir());
  EXPECT_EQ(5u, ReadAll(list).size());
  list.CleanupAfterGettingFilenamesInDir();
  list.CloseDir();
  EXPECT_EQ(0, list.GetState());
  EXPECT_EQ(0, DebugGetNumMessages());

  DirList with_parent;
  // Set before the folder is opened. It adds ".." alone; "." stays left out.
  with_parent.IncludeParentDirectory(1);
  ASSERT_EQ(1, with_parent.OpenDir(dir_.Path().c_str(), nullptr, nullptr, 1));
  ASSERT_EQ(1, with_parent.PrepareToGetFilenamesInDir());
  names = ReadAll(with_parent);
  std::set<std::string> set(names.begin(), names.end());
  EXPECT_EQ(1u, set.count(".."));
  EXPECT_EQ(0u, set.count("."));
}

TEST_F(DirListTest, CallbackChoosesWithCountFolderAndContext) {
  Seen seen;
  DirList list;
  ASSERT_EQ(1, list.OpenDir(dir_.Path().c_str(), AcceptTxt, &seen, 1));
  ASSERT_EQ(1, list.PrepareToGetFilenamesInDir());
  std::vector<std::string> names = ReadAll(list);
  EXPECT_EQ((std::set<std::string>{"a.txt", "c.txt"}), std::set<std::string>(names.begin(), names.end()));
  // Every entry was offered, the dot-file too, never "." or "..".
  EXPECT_EQ((std::multiset<std::string>{"a.txt", "b.dat", ".hidden", "c.txt", "sub"}),
            std::multiset<std::string>(seen.offered.begin(), seen.offered.end()));
  EXPECT_EQ(dir_.Path(), seen.folder);
  // The index is the number accepted before each offer.
  int accepted = 0;
  // The order of entries is not fixed, so the expected index is worked out again from the order
  // seen. For an order starting b.dat, a.txt, sub, c.txt the indices are 0, 0, 1, 1.
  for (size_t i = 0; i < seen.offered.size(); i++) {
    EXPECT_EQ(accepted, seen.indices[i]) << seen.offered[i];
    const std::string& n = seen.offered[i];
    if (n.size() > 4 && n.compare(n.size() - 4, 4, ".txt") == 0) accepted++;
  }
  list.CleanupAfterGettingFilenamesInDir();
  // Counting is refused while a listing is in progress, so the clean-up has to come first.
  EXPECT_EQ(2, list.CountMatchedFilesInDir());
}

TEST_F(DirListTest, MisuseIsReported) {
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas can capture nothing and get the list and the
    // folder's path as arguments.
    void (*run)(DirList&, const std::string&);
    const char* text;
  };
  const Case cases[] = {
      {"prepare before open", [](DirList& l, const std::string&) { EXPECT_EQ(0, l.PrepareToGetFilenamesInDir()); },
       "Directory not opened - call DirList::OpenDir() first."},
      {"next before prepare",
       [](DirList& l, const std::string& p) {
         l.OpenDir(p.c_str(), nullptr, nullptr, 1);
         EXPECT_STREQ("", l.GetNextFilenameInDir());
       },
       "Call DirList::PrepareToGetFilenamesInDir() first."},
      {"prepare during a listing",
       [](DirList& l, const std::string& p) {
         l.OpenDir(p.c_str(), nullptr, nullptr, 1);
         l.PrepareToGetFilenamesInDir();
         // One name is taken first. With five entries there is a second one left, so a non-empty
         // answer after the refused call shows that the listing kept its place.
         l.GetNextFilenameInDir();
         EXPECT_EQ(0, l.PrepareToGetFilenamesInDir());
         EXPECT_STRNE("", l.GetNextFilenameInDir());  // the listing goes on
       },
       "Error - get filenames in progress"},
      {"count during a listing",
       [](DirList& l, const std::string& p) {
         l.OpenDir(p.c_str(), nullptr, nullptr, 1);
         l.PrepareToGetFilenamesInDir();
         EXPECT_EQ(0, l.CountMatchedFilesInDir());
       },
       "Error - get filenames in progress"},
      {"clean-up without a listing",
       [](DirList& l, const std::string& p) {
         l.OpenDir(p.c_str(), nullptr, nullptr, 1);
         EXPECT_EQ(0, l.CleanupAfterGettingFilenamesInDir());
       },
       "Not getting files in dir"},
      {"open null, report off",
       [](DirList& l, const std::string&) { EXPECT_EQ(0, l.OpenDir(nullptr, nullptr, nullptr, 0)); },
       "Invalid Path Passed In"},
      {"open missing folder",
       [](DirList& l, const std::string& p) {
         EXPECT_EQ(0, l.OpenDir((p + "/none").c_str(), nullptr, nullptr, 1));
         EXPECT_EQ(0, l.GetState());
       },
       "Directory does not exist ["},
      {"open a file",
       [](DirList& l, const std::string& p) { EXPECT_EQ(0, l.OpenDir((p + "/a.txt").c_str(), nullptr, nullptr, 1)); },
       "Directory does not exist ["},
      {"path of a name before open",
       [](DirList& l, const std::string&) { EXPECT_STREQ("", l.GetFilenameWithPath("x")); }, "Not setup."},
  };
  // Some cases expect the same text, so each starts with a new list and a reset log.
  for (const Case& c : cases) {
    ResetLog();
    DirList list;
    c.run(list, dir_.Path());
    EXPECT_EQ(1, LogCount(c.text)) << c.name;
  }
  ResetLog();
  DirList quiet;
  // With 0 as the last argument a missing folder is refused without a message, whereas the null
  // path above is logged even then.
  EXPECT_EQ(0, quiet.OpenDir(dir_.File("none").c_str(), nullptr, nullptr, 0));
  EXPECT_EQ(0, DebugGetNumMessages());
}

TEST_F(DirListTest, EmptyFolderAndFolderRemovedBeforeTheListing) {
  TempDir empty;
  DirList list;
  ASSERT_EQ(1, list.OpenDir(empty.Path().c_str(), nullptr, nullptr, 1));
  ASSERT_EQ(1, list.PrepareToGetFilenamesInDir());
  EXPECT_STREQ("", list.GetNextFilenameInDir());
  list.CleanupAfterGettingFilenamesInDir();
  EXPECT_EQ(0, list.CountMatchedFilesInDir());

  const std::string gone = dir_.File("sub");
  DirList late;
  // Opening succeeds while the folder exists; its removal is noticed by the prepare call, which
  // then fails and logs.
  ASSERT_EQ(1, late.OpenDir(gone.c_str(), nullptr, nullptr, 1));
  rmdir(gone.c_str());
  EXPECT_EQ(0, late.PrepareToGetFilenamesInDir());
  EXPECT_EQ(1, LogCount("Could not open directory"));
}

TEST_F(DirListTest, FilenameWithPath) {
  DirList list;
  ASSERT_EQ(1, list.OpenDir(dir_.Path().c_str(), nullptr, nullptr, 1));
  EXPECT_EQ(dir_.File("a.txt"), list.GetFilenameWithPath("a.txt"));
  EXPECT_STREQ("", list.GetFilenameWithPath(""));
  EXPECT_EQ(1, LogCount("No filename"));
  // The buffer holds the folder and 512 more characters, and a name that
  // does not fit is refused, not cut.
  EXPECT_EQ(dir_.Path() + "/" + std::string(511, 'n'), list.GetFilenameWithPath(std::string(511, 'n').c_str()));
  // The slash between folder and name takes one of the 512 characters: 511 + 1 just fits, 512 + 1
  // does not.
  EXPECT_STREQ("", list.GetFilenameWithPath(std::string(512, 'n').c_str()));
  EXPECT_EQ(1, LogCount("Filename too long"));

  DirList root;
  ASSERT_EQ(1, root.OpenDir("/", nullptr, nullptr, 1));
  // The path "/" already ends in a slash, so no second one is added.
  EXPECT_STREQ("/etc", root.GetFilenameWithPath("etc"));
}

}  // namespace
