// The file handle, the named-file functions (copy, move and rename included),
// the path functions and the user folder lookups.
#include <glib.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <iostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "DirList.h"
#include "EngDebug.h"
#include "EngFile.h"
#include "EngMisc.h"
#include "TestLog.h"
#include "TestSupport.h"

using testsupport::FileExists;
using testsupport::Has;
using testsupport::LogCount;
using testsupport::LogHas;
using testsupport::LogText;
using testsupport::ReadFile;
using testsupport::StderrOf;
using testsupport::TempDir;
using testsupport::WriteFile;

namespace {

// The names in a folder (DirList is tested on its own elsewhere; here a
// plain listing of what is left behind).
std::set<std::string> Names(const std::string& folder) {
  // Returned as a set, so the tests compare names without caring about the order in which DirList
  // delivers them.
  std::set<std::string> names;
  DirList list;
  // A folder that cannot be opened gives the same empty set as an empty folder, so a test
  // expecting an empty result proves only that no names were found there.
  if (!list.OpenDir(folder.c_str(), nullptr, nullptr, 0) || !list.PrepareToGetFilenamesInDir()) return names;
  // The listing marks its end with an empty string, not with null, hence the test of the first
  // character.
  for (const char* n = list.GetNextFilenameInDir(); n[0]; n = list.GetNextFilenameInDir()) names.insert(n);
  list.CloseDir();
  return names;
}

// Runs `body` in a child process whose files may not grow beyond `limit`
// bytes (writes past it fail as on a full disk, also for root); returns
// the child's exit status, 0 meaning every check in `body` held (100 when
// it did not end by itself within 30 s).
int WithFileSizeLimit(rlim_t limit, const std::function<int()>& body) {
  // Empties the stdio buffers before the fork; otherwise the child would inherit a copy of pending
  // output and could write it a second time.
  fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    // By default the signal for passing the size limit kills the process. Ignored, it lets the
    // write return an error instead, which is the path the tests want to see.
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit rl = {limit, limit};
    setrlimit(RLIMIT_FSIZE, &rl);
    // Leaves without running exit handlers or the destructors of the copied fixture, so cleaning
    // up stays with the parent. Only the exit status reaches the parent: failed expectations in
    // the child would be lost, so `body` has to return a number from 0 to 255, with a different
    // one for each failure.
    _exit(body());
  }
  int status = 0;
  testsupport::WaitForChild(pid, 30, &status, "the child with a file size limit");
  // A child ended by a signal has no exit status of its own and is mapped to 100, which the bodies
  // here do not use.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

// Counts calls of the replacement below, so that a test can prove the rename was tried before the
// copy. SetUp sets it back to 0. A forked child counts in its own copy, which the parent does not
// see.
int failing_rename_calls = 0;
// Fails the way rename does when source and target lie on different file systems, so the copying
// fallback can be tested inside one temporary folder.
int RenameAcrossFileSystems(const char*, const char*) {
  failing_rename_calls++;
  errno = EXDEV;
  return -1;
}

// Gives each test a new pair of folders and an empty message log. Tests with a table call ResetLog
// again at the start of each row, so that the message counts belong to that row alone.
class EngFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLog();
    failing_rename_calls = 0;
  }
  // An empty ring, and the log file in the test folder.
  void ResetLog() {
    // The ring is emptied before the log file is named. A failed ASSERT here returns only from
    // ResetLog; a test that called it carries on with the failure recorded.
    DebugResetForTests();
    ASSERT_EQ(1, DebugSetLogFilename(log_dir_.File("log.txt").c_str(), 1));
  }
  // The rename hook belongs to the process and not to the fixture, so a replacement left in place
  // would also serve the tests that run afterwards.
  void TearDown() override { EngFileSetRenameFuncForTests(nullptr); }
  std::string File(const std::string& name) const { return dir_.File(name); }
  // Creates the file and hands back its full path, so a test can declare a path and have the file
  // behind it in one step.
  std::string Make(const std::string& name, const std::string& bytes) {
    WriteFile(File(name), bytes);
    return File(name);
  }
  TempDir dir_;
  TempDir log_dir_;  // apart, so that listings of dir_ show only the test's files
};

// ---- The handle ----------------------------------------------------------------------

TEST_F(EngFileTest, HandleStateFollowsOpenAndClose) {
  EngFile file;
  EXPECT_EQ(0, file.IsOpen());
  ASSERT_EQ(1, file.OpenForWriting(File("a").c_str(), 1));
  EXPECT_EQ(1, file.IsOpen());
  EXPECT_EQ(0, file.IsOpenForReading());
  EXPECT_EQ(1, file.IsTextMode());
  EXPECT_EQ(1, file.Write("xyz", 3));
  EXPECT_EQ(1, file.Close());
  EXPECT_EQ(0, file.IsOpen());
  // Close also resets the text mode flag, so nothing of the earlier open shows on the closed
  // handle.
  EXPECT_EQ(0, file.IsTextMode());
  EXPECT_EQ(1, file.Close());  // closing a closed handle does nothing
  EXPECT_EQ("xyz", ReadFile(File("a")));

  {
    // The second constructor argument chooses the direction: 0 gives a reader here, and 1 below
    // gives a writer that creates its file.
    EngFile reader(File("a").c_str(), 0, 0);
    EXPECT_EQ(1, reader.IsOpenForReading());
    {
      EngFile writer(File("b").c_str(), 1, 0);
      EXPECT_EQ(1, writer.Printf("%d-%s", 7, "x"));
    }  // the destructor closes and so flushes
    EXPECT_EQ("7-x", ReadFile(File("b")));
  }
  EXPECT_EQ("", LogText());
}

// Each row fails to open for its own reason, and the table fixes where the message goes. A missing
// folder is used because even the modes that create files cannot succeed there. A null `text`
// demands complete silence, not merely the absence of one message.
TEST_F(EngFileTest, OpenFailuresAreReportedWhereEachOperationReportsThem) {
  const std::string missing = File("no/such/folder/f.txt");
  struct Case {
    const char* name;
    std::function<char(EngFile&)> open;
    const char* text;  // expected message, or null for none
    bool stderr_only;
  };
  const Case cases[] = {
      {"writing", [&](EngFile& f) { return f.OpenForWriting(missing.c_str(), 0); }, "Could not open or create file <",
       true},
      {"creating", [&](EngFile& f) { return f.CreateForWriting(missing.c_str(), 0); }, "Could not create file <",
       false},
      {"appending", [&](EngFile& f) { return f.OpenForAppending(missing.c_str(), 0); },
       "Could not open or create file <", false},
      {"reading, report", [&](EngFile& f) { return f.OpenForReading(missing.c_str(), 0, 1); }, "Could not open file <",
       false},
      {"reading, no report", [&](EngFile& f) { return f.OpenForReading(missing.c_str(), 0, 0); }, nullptr, false},
      {"reading if exists", [&](EngFile& f) { return f.OpenForReadingIfExists(missing.c_str(), 1); }, nullptr, false},
      {"writing, empty name", [](EngFile& f) { return f.OpenForWriting("", 0); }, "No filename specified", false},
      {"reading, null name, report", [](EngFile& f) { return f.OpenForReading(nullptr, 0, 1); },
       "No filename specified", false},
      {"reading, null name, no report", [](EngFile& f) { return f.OpenForReading(nullptr, 0, 0); }, nullptr, false},
  };
  for (const Case& c : cases) {
    ResetLog();
    EngFile file;
    // Starts with the value for success, so a row passes only if the call really ran and returned
    // 0.
    char result = 1;
    std::string err = StderrOf([&] { result = c.open(file); });
    EXPECT_EQ(0, result) << c.name;
    EXPECT_EQ(0, file.IsOpen()) << c.name;
    if (!c.text) {
      EXPECT_EQ(0, DebugGetNumMessages()) << c.name << ": " << LogText();
      continue;
    }
    EXPECT_TRUE(Has(err, c.text)) << c.name << ": " << err;
    // Reported failures appear on stderr in all rows, but the row marked `stderr_only` must leave
    // no entry in the log. That is why the expected count there is 0 and not 1.
    EXPECT_EQ(c.stderr_only ? 0 : 1, LogCount(c.text)) << c.name << ": " << LogText();
  }
}

// The second open succeeds although it is reported. The handle closes the first stream itself, so
// bytes already written to it are kept.
TEST_F(EngFileTest, OpeningAnOpenHandleReportsAndClosesTheFirstStream) {
  EngFile file;
  ASSERT_EQ(1, file.OpenForWriting(File("first").c_str(), 0));
  ASSERT_EQ(1, file.Write("1234", 4));
  ASSERT_EQ(1, file.OpenForWriting(File("second").c_str(), 0));
  // The message names the file being opened, not the one that was still open.
  EXPECT_TRUE(LogHas("File was already opened [" + File("second") + "]")) << LogText();
  EXPECT_EQ("1234", ReadFile(File("first")));  // closed, so flushed
  ASSERT_EQ(1, file.Write("5", 1));
  // The single byte may still sit in the stream's buffer, so the file has to be closed before its
  // contents are compared.
  file.Close();
  EXPECT_EQ("5", ReadFile(File("second")));
}

// Read succeeds only when the full count arrives. A partial read is logged whatever the report
// flag says, while a read that gets nothing at the end of the file is logged only on request.
// FRead is the variant that returns the number of bytes and leaves a short read to the caller.
TEST_F(EngFileTest, ReadIsAllOrNothing) {
  const std::string path = Make("ten", "0123456789");
  struct Case {
    const char* name;
    EngUInt32 skip;  // bytes read before the read under test
    EngUInt32 count;
    char report;
    char result;
    const char* text;  // expected message, null for silence
  };
  // With 10 bytes in the file, skipping 6 and asking for 8 leaves 4 to read, hence "read 4 not 8".
  // Skipping all 10 leaves nothing, which is the ordinary end of the file and not a short read.
  const Case cases[] = {
      {"whole file", 0, 10, 1, 1, nullptr},
      {"zero count", 0, 0, 1, 1, nullptr},
      {"one byte more than the file", 0, 11, 0, 0, "Problem reading from file [ read 10 not 11 ]"},
      {"short file, report off still logs", 6, 8, 0, 0, "Problem reading from file [ read 4 not 8 ]"},
      {"at the end, report off", 10, 1, 0, 0, nullptr},
      {"at the end, report on", 10, 1, 1, 0, "Could not read from file"},
  };
  for (const Case& c : cases) {
    ResetLog();
    EngFile file;
    ASSERT_EQ(1, file.OpenForReading(path.c_str(), 0, 1));
    char skip[16];
    if (c.skip) {
      ASSERT_EQ(1, file.Read(skip, c.skip, 1));
    }
    char buffer[32] = {};
    EXPECT_EQ(c.result, file.Read(buffer, c.count, c.report)) << c.name;
    if (c.text)
      EXPECT_EQ(1, LogCount(c.text)) << c.name << ": " << LogText();
    else
      EXPECT_EQ(0, DebugGetNumMessages()) << c.name << ": " << LogText();
  }
  ResetLog();
  EngFile file;
  ASSERT_EQ(1, file.OpenForReading(path.c_str(), 0, 1));
  char buffer[32] = {};
  EXPECT_EQ(6u, file.FRead(buffer, 6));
  // Six of the ten bytes are gone, so a request for 10 returns the remaining 4.
  EXPECT_EQ(4u, file.FRead(buffer, 10));  // short, not reported
  EXPECT_EQ(0, DebugGetNumMessages()) << LogText();
}

// Three handles in different states serve all rows: never opened, open for reading and open for
// writing. A rejected call must return 0, log its own message and leave the handle usable for the
// rows that follow.
TEST_F(EngFileTest, MisuseOfReadAndWriteIsReported) {
  const std::string path = Make("f", "abc\ndef\n");
  EngFile closed, reading, writing;
  ASSERT_EQ(1, reading.OpenForReading(path.c_str(), 0, 1));
  ASSERT_EQ(1, writing.OpenForWriting(File("w").c_str(), 0));
  char buffer[8];
  struct Case {
    const char* name;
    // The calls return different types; the cast to long lets one table hold them all.
    std::function<long()> run;
    const char* text;
  };
  const Case cases[] = {
      {"read closed", [&] { return long(closed.Read(buffer, 1)); }, "File is not open"},
      {"read writer", [&] { return long(writing.Read(buffer, 1)); }, "File is not open for reading"},
      {"read to null", [&] { return long(reading.Read(nullptr, 1)); }, "Nowhere to read to"},
      {"fread writer", [&] { return long(writing.FRead(buffer, 1)); }, "File is not open for reading"},
      {"readline closed", [&] { return long(closed.ReadLine(buffer, 8)); }, "File is not open"},
      {"readline to null", [&] { return long(reading.ReadLine(nullptr, 8)); }, "Nowhere to read to"},
      {"write closed", [&] { return long(closed.Write("x", 1)); }, "File is not open"},
      {"write reader", [&] { return long(reading.Write("x", 1)); }, "File is not open for writing"},
      {"write from null", [&] { return long(writing.Write(nullptr, 1)); }, "Nowhere to write from"},
      {"write zero bytes", [&] { return long(writing.Write("x", 0)); }, "Could not write to file"},
      {"fwrite reader", [&] { return long(reading.FWrite("x", 1)); }, "File is not open for writing"},
      {"printf closed", [&] { return long(closed.Printf("x")); }, "File is not open"},
      {"printf reader", [&] { return long(reading.Printf("x")); }, "File is not open for writing"},
      {"size closed", [&] { return long(closed.GetSize()); }, "File is not opened"},
      {"position closed", [&] { return long(closed.GetPosition()); }, "File is not opened"},
      {"at end closed", [&] { return long(closed.IsAtEnd()); }, "File is not opened"},
      {"rewind closed", [&] { return long(closed.Rewind()); }, "File is not opened"},
      {"move closed", [&] { return long(closed.MoveToPosition(1)); }, "File is not opened"},
      {"move on closed", [&] { return long(closed.MoveToPositionFromCurrentPosition(1)); }, "File is not opened"},
      {"move to end closed", [&] { return long(closed.MoveToEnd()); }, "File is not opened"},
  };
  for (const Case& c : cases) {
    ResetLog();
    // Zero is the failure value for the queries too. On a closed handle a size or position of 0,
    // or "not at the end", therefore means an error and cannot be told from a true answer without
    // the log.
    EXPECT_EQ(0, c.run()) << c.name;
    EXPECT_EQ(1, LogCount(c.text)) << c.name << ": " << LogText();
  }
  writing.Close();
  // Opening for writing had already created the file, so it exists but is empty: the null and
  // zero-length writes added nothing.
  EXPECT_EQ("", ReadFile(File("w")));  // nothing reached the file
}

// A line longer than the buffer comes back in pieces, and only the piece that reaches the end of
// the line carries the line feed. A caller can tell by it whether a line is complete, except for a
// last line without one.
TEST_F(EngFileTest, ReadLineKeepsLineFeedsAndStopsAtTheEnd) {
  const std::string path = Make("lines", "one\ntwo-long-line\nlast");
  EngFile file;
  ASSERT_EQ(1, file.OpenForReading(path.c_str(), 1, 1));
  // Room for 7 characters and the ending zero. The 14 characters of "two-long-line" and its line
  // feed thus come out as two pieces of 7, "two-lon" and "g-line" with the line feed.
  char line[8];
  std::vector<std::string> got;
  while (file.ReadLine(line, sizeof(line))) got.push_back(line);
  EXPECT_EQ((std::vector<std::string>{"one\n", "two-lon", "g-line\n", "last"}), got);
  EXPECT_EQ(1, file.IsAtEnd());
  EXPECT_EQ(0, DebugGetNumMessages()) << LogText();
}

TEST_F(EngFileTest, ShortWriteFailsInBothModes) {
  // Files may not grow past 1000 bytes: the first 1000 of 5000 reach the
  // disk. Text mode used to call that a success.
  for (char text_mode : {char(0), char(1)}) {
    const std::string path = File(text_mode ? "short-text" : "short-binary");
    // Each return number stands for one broken check: 1 the open failed, 2 the short write was
    // taken for a success, 3 the message was missing.
    int status = WithFileSizeLimit(1000, [&] {
      // The child starts with a copy of the parent's messages, so it clears them before looking
      // for its own.
      DebugResetForTests();
      DebugSetLogFilename(log_dir_.File("log.txt").c_str(), 0);
      EngFile file;
      if (!file.OpenForWriting(path.c_str(), text_mode)) return 1;
      std::string data(5000, 'x');
      if (file.Write(data.data(), 5000) != 0) return 2;
      // The ring is searched for the two fixed parts of the message, because the number between
      // them depends on how much the stream passed on before the limit struck.
      bool reported = false;
      for (int i = 0; i < DebugGetNumMessages(); i++)
        if (Has(DebugGetMessage(i), "Only wrote ") && Has(DebugGetMessage(i), " of 5000 bytes to file"))
          reported = true;
      if (!reported) return 3;
      // The result is ignored on purpose: bytes still in the buffer may fail again here, and the
      // failed write is what this test is about.
      file.Close();
      return 0;
    });
    EXPECT_EQ(0, status) << "text mode " << int(text_mode);
    EXPECT_LE(ReadFile(path).size(), 1000u);
  }
}

// A successful Write does not yet mean the bytes are stored. Callers that care about their data
// have to check the result of Close as well.
TEST_F(EngFileTest, CloseReportsDataThatCouldNotBeWritten) {
  // 10 bytes fit the stream's buffer, so the write itself succeeds; the
  // full device refuses them when the stream is closed.
  EngFile file;
  ASSERT_EQ(1, file.OpenForWriting("/dev/full", 0));
  EXPECT_EQ(1, file.Write("0123456789", 10));
  EXPECT_EQ(0, file.Close());
  EXPECT_EQ(1, LogCount("Could not close file")) << LogText();
  // The handle counts as closed even though Close returned 0, so the failure does not leave a
  // half-open handle behind.
  EXPECT_EQ(0, file.IsOpen());
}

TEST_F(EngFileTest, PrintfWritesTheWholeResultWhateverItsLength) {
  const std::string long_text(10000, 'q');
  EngFile file;
  ASSERT_EQ(1, file.OpenForWriting(File("p").c_str(), 1));
  // This differs from Write, where a count of zero is reported as an error.
  EXPECT_EQ(1, file.Printf("%s", ""));  // empty: nothing written, still success
  // 10002 bytes in one call, so a formatting buffer of fixed, modest size would show up as cut
  // text in the comparison below.
  EXPECT_EQ(1, file.Printf("<%s>", long_text.c_str()));
  EXPECT_EQ(1, file.Printf("%05d|%s", 42, "end"));
  file.Close();
  EXPECT_EQ("<" + long_text + ">00042|end", ReadFile(File("p")));
  EXPECT_EQ(0, DebugGetNumMessages()) << LogText();
}

TEST_F(EngFileTest, PrintfOnSeveralThreadsKeepsEachThreadsText) {
  // Each thread formats long lines of its own letter into its own file;
  // a formatting buffer shared between threads would mix the letters.
  const int kThreads = 4;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; t++) {
    threads.emplace_back([this, t] {
      EngFile file;
      // A thread that cannot open its file just returns; the comparison after the join then fails
      // for that file.
      if (!file.OpenForWriting(File("thread" + std::to_string(t)).c_str(), 1)) return;
      std::string line(3000, static_cast<char>('a' + t));
      for (int i = 0; i < 200; i++) file.Printf("%s\n", line.c_str());
      file.Close();
    });
  }
  // The threads use the fixture through `this`, and the files are complete only after each thread
  // has closed its own, so all are joined before anything is read.
  for (auto& th : threads) th.join();
  for (int t = 0; t < kThreads; t++) {
    std::string expected;
    for (int i = 0; i < 200; i++) expected += std::string(3000, static_cast<char>('a' + t)) + "\n";
    // Compared as a plain truth value, so that a mismatch does not print two texts of about 600 KB
    // each.
    EXPECT_TRUE(ReadFile(File("thread" + std::to_string(t))) == expected) << "thread " << t;
  }
}

// The handle is moved step by step, and each check depends on the position left by the one before:
// 3, then 3 + 2 = 5, then 6 after reading the '5'.
TEST_F(EngFileTest, PositioningAndSize) {
  const std::string path = Make("pos", "0123456789");
  EngFile file;
  ASSERT_EQ(1, file.OpenForReading(path.c_str(), 0, 1));
  ASSERT_EQ(1, file.MoveToPosition(3));
  EXPECT_EQ(10u, file.GetSize());
  EXPECT_EQ(3u, file.GetPosition());  // the size left the position alone
  ASSERT_EQ(1, file.MoveToPositionFromCurrentPosition(2));
  char c = 0;
  ASSERT_EQ(1, file.Read(&c, 1));
  EXPECT_EQ('5', c);
  // The offset is unsigned: a "negative" one moves far forwards, never
  // back, so nothing is left to read.
  ASSERT_EQ(1, file.MoveToPositionFromCurrentPosition(static_cast<EngUInt32>(-2)));
  EXPECT_EQ(0, file.Read(&c, 1, 0));
  EXPECT_EQ(1, file.IsAtEnd());
  // Rewind has to clear the end state as well as the position, otherwise IsAtEnd would still
  // answer 1 at the start of the file.
  ASSERT_EQ(1, file.Rewind());
  EXPECT_EQ(0, file.IsAtEnd());
  ASSERT_EQ(1, file.Read(&c, 1));
  EXPECT_EQ('0', c);
  ASSERT_EQ(1, file.MoveToEnd());
  EXPECT_EQ(10u, file.GetPosition());
  EXPECT_EQ(0, DebugGetNumMessages()) << LogText();

  EngFile writer;
  ASSERT_EQ(1, writer.OpenForAppending(path.c_str(), 0));
  ASSERT_EQ(1, writer.Write("ab", 2));
  // 10 bytes from before plus the 2 just written. A size taken from the folder entry could still
  // be 10 at this moment, since nothing has flushed the stream.
  EXPECT_EQ(12u, writer.GetSize());  // counts what is still buffered
  writer.Close();
  EXPECT_EQ("0123456789ab", ReadFile(path));
}

// ---- Named files ---------------------------------------------------------------------

TEST_F(EngFileTest, ExistenceAndFolders) {
  const std::string file = Make("here", "x");
  struct Case {
    const char* name;
    std::string path;
    char report;
    char result;
    const char* text;
  };
  // EngFileExists accepts files and folders alike. The report flag silences only a missing file;
  // an empty name is logged even when the flag is 0.
  const Case cases[] = {
      {"file", file, 1, 1, nullptr},
      {"folder counts", dir_.Path(), 1, 1, nullptr},
      {"missing, report", File("gone"), 1, 0, "File not found: "},
      {"missing, no report", File("gone"), 0, 0, nullptr},
      {"empty name, no report", "", 0, 0, "No filename specified"},
  };
  for (const Case& c : cases) {
    ResetLog();
    EXPECT_EQ(c.result, EngFileExists(c.path.c_str(), c.report)) << c.name;
    if (c.text)
      EXPECT_EQ(1, LogCount(c.text)) << c.name << ": " << LogText();
    else
      EXPECT_EQ(0, DebugGetNumMessages()) << c.name << ": " << LogText();
  }
  // The log still holds the message of the last row, the empty name, because it is reset only at
  // the start of a row.
  EXPECT_TRUE(LogHas("( EngFileExists )    No filename specified")) << LogText();

  EXPECT_EQ(1, EngFileDirectoryExists(dir_.Path().c_str()));
  EXPECT_EQ(0, EngFileDirectoryExists(file.c_str()));
  EXPECT_EQ(1, EngFileCreateDirectory(File("new").c_str(), 1));
  EXPECT_EQ(1, EngFileDirectoryExists(File("new").c_str()));
  ResetLog();
  // An existing folder counts as a failure, not as success. A caller that only needs the folder to
  // be there has to check for it separately.
  EXPECT_EQ(0, EngFileCreateDirectory(File("new").c_str(), 0));  // exists already
  EXPECT_EQ(0, DebugGetNumMessages());
  EXPECT_EQ(0, EngFileCreateDirectory(File("new").c_str(), 1));
  EXPECT_TRUE(LogHas("Failed to create directory <" + File("new") + ">")) << LogText();
  EXPECT_EQ(1, EngFileDeleteDirectory(File("new").c_str()));
  EXPECT_FALSE(FileExists(File("new")));
}

TEST_F(EngFileTest, WholeFileReadsAndSizes) {
  const std::string path = Make("five", "abcde");
  EXPECT_EQ(5u, EngFileGetFileSize(path.c_str(), 0));
  // A missing file gives 0, the same as an empty one; only the log message tells the two apart.
  EXPECT_EQ(0u, EngFileGetFileSize(File("none").c_str(), 0));
  EXPECT_TRUE(LogHas("Could not open file <" + File("none") + ">"));

  struct Case {
    const char* name;
    std::string path;
    EngUInt32 size;
    char result;
    const char* text;
  };
  // The size has to match exactly. It is checked before anything is read, so with 5 bytes in the
  // file a request for 4 or 6 fails and leaves the caller's buffer as it was.
  const Case cases[] = {
      {"exact size", path, 5, 1, nullptr},
      {"file one byte longer than asked", path, 4, 0, "Invalid file size in <"},
      {"file one byte shorter than asked", path, 6, 0, "Invalid file size in <"},
      {"missing", File("none"), 5, 0, "Could not open file <"},
      {"no name", "", 5, 0, "No filename specified"},
  };
  for (const Case& c : cases) {
    ResetLog();
    char buffer[8];
    // The fill character makes any byte written to the buffer visible, including one behind the
    // requested size.
    memset(buffer, '#', sizeof(buffer));
    EXPECT_EQ(c.result, EngFileOpenReadAndClose(c.path.c_str(), 0, buffer, c.size)) << c.name;
    if (c.result) {
      EXPECT_EQ("abcde", std::string(buffer, 5)) << c.name;
    } else {
      EXPECT_EQ(std::string(8, '#'), std::string(buffer, 8)) << c.name << ": nothing read";
      EXPECT_EQ(1, LogCount(c.text)) << c.name << ": " << LogText();
    }
  }
  // Every path closed the file it opened: it can be deleted and is gone.
  EXPECT_EQ(1, EngFileDelete(path.c_str(), 1));
  EXPECT_EQ(0, EngFileDelete(path.c_str(), 0));
  EXPECT_EQ(0, EngFileDelete(path.c_str(), 1));
  // One message after two failed deletions proves that the first, with the report flag 0, was
  // silent.
  EXPECT_EQ(1, LogCount("Deletion failed.")) << LogText();
  // For this variant a missing file is the wanted end state, so it returns success without a file
  // to delete.
  EXPECT_EQ(1, EngFileDeleteIfExists(path.c_str(), 1));
}

TEST_F(EngFileTest, WriteMemoryContentsReplacesTheFileWhole) {
  const std::string path = Make("mem", "old contents");
  // Under the usual umask a new file gets 0644, and a temporary file from mkstemp gets 0600.
  // Finding 0640 afterwards therefore shows that the mode was taken over from the old file.
  chmod(path.c_str(), 0640);
  EXPECT_EQ(1, EngFileWriteMemoryContentsToFile(path.c_str(), 0, "new", 3));
  EXPECT_EQ("new", ReadFile(path));
  struct stat st;
  ASSERT_EQ(0, stat(path.c_str(), &st));
  EXPECT_EQ(0640u, st.st_mode & 0777);  // the replaced file keeps its permissions
  EXPECT_EQ(0, EngFileWriteMemoryContentsToFile(File("no/folder/x").c_str(), 0, "new", 3));
  EXPECT_TRUE(LogHas("Could not open file.")) << LogText();
  // A size of zero is refused, so this function cannot be used to empty a file.
  EXPECT_EQ(0, EngFileWriteMemoryContentsToFile(path.c_str(), 0, "new", 0));
  EXPECT_TRUE(LogHas("Bad parameters.")) << LogText();
  // Neither the replacement nor the two failed calls may leave another name in the folder.
  EXPECT_EQ((std::set<std::string>{"mem"}), Names(dir_.Path()));

  EXPECT_GT(EngFileGetLastModifiedTime(path.c_str()), 1600000000u);
  // Zero is the answer for a file that is not there.
  EXPECT_EQ(0u, EngFileGetLastModifiedTime(File("none").c_str()));
}

// ---- Copy, move and rename -----------------------------------------------------------

TEST_F(EngFileTest, CopyFile) {
  // The length is given because the text contains a zero byte; without it the string would end
  // after "bytes". The copy must treat such bytes as data.
  const std::string source = Make("src.dat", std::string("bytes\0with nul", 14));
  mkdir(File("folder").c_str(), 0777);
  struct Case {
    const char* name;
    std::string target;
    const char* old_target;  // contents of a target present before, or null
    char fail_if_exists;
    char result;
    const char* text;
  };
  // The row with "/./" shows that source and target are recognised as one file even when their
  // paths differ as text. The last two rows fail because of where the target lies, not because of
  // the source.
  const Case cases[] = {
      {"new target", File("new.dat"), nullptr, 1, 1, nullptr},
      {"existing target replaced", File("old.dat"), "previous", 0, 1, nullptr},
      {"existing target kept when asked", File("keep.dat"), "previous", 1, 0, "File <"},
      {"same name", source, nullptr, 0, 0, "Files are the same <"},
      {"same file by another name", dir_.Path() + "/./src.dat", nullptr, 0, 0, "Files are the same <"},
      {"folder target", File("folder"), nullptr, 0, 0, "File was not copied: <"},
      {"target folder missing", File("none/new.dat"), nullptr, 0, 0, "File was not copied: <"},
  };
  for (const Case& c : cases) {
    ResetLog();
    if (c.old_target) WriteFile(c.target, c.old_target);
    EXPECT_EQ(c.result, EngFileCopyFile(source.c_str(), c.target.c_str(), c.fail_if_exists)) << c.name;
    if (c.result) {
      EXPECT_EQ(ReadFile(source), ReadFile(c.target)) << c.name;
    } else {
      EXPECT_EQ(1, LogCount(c.text)) << c.name << ": " << LogText();
      if (c.old_target) {
        EXPECT_EQ(c.old_target, ReadFile(c.target)) << c.name;
      }
    }
    // This matters most in the rows where source and target are the same file: opening the target
    // for writing would empty the source before it was read.
    EXPECT_EQ(std::string("bytes\0with nul", 14), ReadFile(source)) << c.name;
  }
  ResetLog();
  EXPECT_EQ(0, EngFileCopyFile(source.c_str(), File("keep.dat").c_str(), 1));
  EXPECT_TRUE(LogHas("( EngFileCopyFile )    File <" + File("keep.dat") + "> exists")) << LogText();
  EXPECT_EQ(0, EngFileCopyFile(File("none").c_str(), File("x").c_str(), 0));
  EXPECT_TRUE(LogHas("File <" + File("none") + "> does not exist"));
  EXPECT_EQ(0, EngFileCopyFile("", File("x").c_str(), 0));
  EXPECT_TRUE(LogHas("Invalid parameters"));
  // No temporary file is left anywhere.
  EXPECT_EQ((std::set<std::string>{"src.dat", "new.dat", "old.dat", "keep.dat", "folder"}), Names(dir_.Path()));
  // A folder as the target of a copy is an error and does not mean "copy into it", unlike
  // EngFileMoveFile.
  EXPECT_TRUE(Names(File("folder")).empty());
}

// The old target may be given up only once the new contents are complete. The test breaks the copy
// half way, then in a folder where no new file can be made, and expects the old bytes both times.
TEST_F(EngFileTest, FailedCopyKeepsTheOldTarget) {
  const std::string source = Make("big", std::string(200000, 'n'));
  const std::string target = Make("target", "the old target");
  // The disk "fills" after 50000 bytes of the copy.
  int status = WithFileSizeLimit(50000, [&] {
    DebugResetForTests();
    DebugSetLogFilename(log_dir_.File("log.txt").c_str(), 0);
    if (EngFileCopyFile(source.c_str(), target.c_str(), 0) != 0) return 1;
    // Status 1 means the cut-off copy was called a success, 2 that it failed without the message.
    return LogHas("File was not copied: <") ? 0 : 2;
  });
  EXPECT_EQ(0, status);
  EXPECT_EQ("the old target", ReadFile(target));
  // The partly written copy has to be removed too, under whatever name it was begun.
  EXPECT_EQ((std::set<std::string>{"big", "target"}), Names(dir_.Path()));

  // A folder that refuses new files; permission bits do not stop root.
  mkdir(File("locked").c_str(), 0777);
  const std::string locked_target = File("locked/t");
  // Written before the folder is locked, since afterwards this user could not create it.
  WriteFile(locked_target, "locked old");
  chmod(File("locked").c_str(), 0555);
  if (access(File("locked").c_str(), W_OK) == 0) {
    std::cout << "[ note ] read-only folder row skipped: this user may write into read-only folders\n";
  } else {
    // The target file itself is still writable; only its folder is not. The copy must fail rather
    // than fall back to overwriting the file in place.
    EXPECT_EQ(0, EngFileCopyFile(source.c_str(), locked_target.c_str(), 0));
    EXPECT_EQ("locked old", ReadFile(locked_target));
  }
  // Write permission is given back because without it the file inside, and so the folder, could
  // not be removed.
  chmod(File("locked").c_str(), 0777);
}

// A move never replaces a file. When the target is a folder, the source keeps its own name inside
// it, and the check for an existing file applies to that final path.
TEST_F(EngFileTest, MoveFile) {
  mkdir(File("folder").c_str(), 0777);
  struct Case {
    const char* name;
    const char* target;    // relative to the test folder
    const char* existing;  // a file present before (relative), or null
    const char* lands;     // where the file should end up, or null
    const char* text;      // failure message, or null
  };
  const Case cases[] = {
      {"new name", "moved.txt", nullptr, "moved.txt", nullptr},
      {"onto an existing file", "exists.txt", "exists.txt", nullptr, "File <"},
      {"into a folder", "folder", nullptr, "folder/src.txt", nullptr},
      {"into a folder with a file of that name", "folder", "folder/src.txt", nullptr, "File <"},
      {"target folder missing", "none/x.txt", nullptr, nullptr, "File was not moved: <"},
  };
  for (const Case& c : cases) {
    ResetLog();
    // Made anew for each row, because a successful move takes the source away.
    const std::string source = Make("src.txt", "payload");
    if (c.existing) WriteFile(File(c.existing), "already here");
    char result = EngFileMoveFile(source.c_str(), File(c.target).c_str());
    if (c.lands) {
      EXPECT_EQ(1, result) << c.name;
      EXPECT_EQ("payload", ReadFile(File(c.lands))) << c.name;
      EXPECT_FALSE(FileExists(source)) << c.name;
      // Clears the landing place, so that a file left by one row cannot make a later one fail as
      // already existing.
      unlink(File(c.lands).c_str());
    } else {
      EXPECT_EQ(0, result) << c.name;
      EXPECT_EQ(1, LogCount(c.text)) << c.name << ": " << LogText();
      EXPECT_EQ("payload", ReadFile(source)) << c.name;
      if (c.existing) {
        EXPECT_EQ("already here", ReadFile(File(c.existing))) << c.name;
      }
    }
    if (c.existing) unlink(File(c.existing).c_str());
  }
  // The name reported is the one inside the folder.
  ResetLog();
  WriteFile(File("folder/src.txt"), "already here");
  EXPECT_EQ(0, EngFileMoveFile(Make("src.txt", "payload").c_str(), File("folder").c_str()));
  EXPECT_TRUE(LogHas("File <" + File("folder/src.txt") + "> exists")) << LogText();
  EXPECT_EQ(0, EngFileMoveFile(File("none").c_str(), File("x").c_str()));
  EXPECT_TRUE(LogHas("File <" + File("none") + "> does not exist"));
}

// When rename reports different file systems, the move copies the file and deletes the source only
// after the copy is complete. Contents and permissions have to survive, although the target is a
// new file.
TEST_F(EngFileTest, MoveAcrossFileSystemsCopiesThenRemovesTheSource) {
  EngFileSetRenameFuncForTests(RenameAcrossFileSystems);
  const std::string source = Make("src", std::string(300000, 's'));
  chmod(source.c_str(), 0600);
  ASSERT_EQ(1, EngFileMoveFile(source.c_str(), File("dst").c_str()));
  // The rename is tried first and exactly once; the copy must not go through the hook again.
  EXPECT_EQ(1, failing_rename_calls);
  EXPECT_FALSE(FileExists(source));
  EXPECT_EQ(std::string(300000, 's'), ReadFile(File("dst")));
  struct stat st;
  ASSERT_EQ(0, stat(File("dst").c_str(), &st));
  EXPECT_EQ(0600u, st.st_mode & 0777);

  // The copy fails part way: the source stays, nothing else is left.
  const std::string again = Make("src2", std::string(300000, 't'));
  // 300000 bytes against a limit of 100000, so the copy breaks off part way. The move must then
  // return 0, which the child turns into exit status 0.
  int status = WithFileSizeLimit(100000, [&] {
    EngFileSetRenameFuncForTests(RenameAcrossFileSystems);
    return EngFileMoveFile(again.c_str(), File("dst2").c_str()) == 0 ? 0 : 1;
  });
  EXPECT_EQ(0, status);
  EXPECT_EQ(std::string(300000, 't'), ReadFile(again));
  // Neither "dst2" nor a partial file under another name may remain.
  EXPECT_EQ((std::set<std::string>{"dst", "src2"}), Names(dir_.Path()));
}

TEST_F(EngFileTest, RenameDirectory) {
  mkdir(File("old").c_str(), 0777);
  WriteFile(File("old/a"), "A");
  mkdir(File("taken").c_str(), 0777);
  // "taken" is an empty folder, which the system's own rename would replace without complaint. The
  // function therefore has to look for an existing target before it renames.
  EXPECT_EQ(0, EngFileRenameDirectory(File("old").c_str(), File("taken").c_str()));
  EXPECT_TRUE(LogHas("File <" + File("taken") + "> exists"));
  EXPECT_EQ(0, EngFileRenameDirectory(File("none").c_str(), File("new").c_str()));
  EXPECT_TRUE(LogHas("File <" + File("none") + "> does not exist"));
  EXPECT_EQ(0, EngFileRenameDirectory(nullptr, File("new").c_str()));
  EXPECT_TRUE(LogHas("Invalid parameters"));
  EXPECT_EQ(0, EngFileRenameDirectory(File("old").c_str(), File("none/new").c_str()));
  EXPECT_TRUE(LogHas("Dir was not renamed: <"));
  // The same source is used after the failed attempts above, so success here also shows that they
  // left it whole.
  ASSERT_EQ(1, EngFileRenameDirectory(File("old").c_str(), File("new").c_str()));
  EXPECT_EQ("A", ReadFile(File("new/a")));
  EXPECT_FALSE(FileExists(File("old")));
}

// The fallback has to carry over the entire tree: nested folders, hidden names, links and the mode
// of the top folder. The old tree goes only when all of that has worked.
TEST_F(EngFileTest, RenameDirectoryAcrossFileSystemsCopiesTheTree) {
  EngFileSetRenameFuncForTests(RenameAcrossFileSystems);
  mkdir(File("old").c_str(), 0750);
  mkdir(File("old/inner").c_str(), 0777);
  WriteFile(File("old/a.txt"), "A");
  WriteFile(File("old/inner/b.bin"), std::string(70000, 'b'));
  WriteFile(File("old/.hidden"), "H");
  // The link is relative, so it finds the "a.txt" beside it under the new name as well. Reading
  // through it after "old" is gone shows that it does not depend on the old path.
  ASSERT_EQ(0, symlink("a.txt", File("old/link").c_str()));
  ASSERT_EQ(1, EngFileRenameDirectory(File("old").c_str(), File("new").c_str()));
  EXPECT_FALSE(FileExists(File("old")));
  EXPECT_EQ("A", ReadFile(File("new/a.txt")));
  EXPECT_EQ("H", ReadFile(File("new/.hidden")));
  EXPECT_EQ(std::string(70000, 'b'), ReadFile(File("new/inner/b.bin")));
  EXPECT_EQ("A", ReadFile(File("new/link")));
  struct stat st;
  ASSERT_EQ(0, stat(File("new").c_str(), &st));
  EXPECT_EQ(0750u, st.st_mode & 0777);

  // Something that cannot be copied (a named pipe): the old tree stays
  // whole and no half copy is left beside the new name.
  mkdir(File("odd").c_str(), 0777);
  WriteFile(File("odd/a"), "A");
  // Opening a pipe for reading normally waits until someone writes to it, so the copy has to
  // recognise the type instead of opening it like a file; otherwise this test would hang.
  ASSERT_EQ(0, mkfifo(File("odd/pipe").c_str(), 0600));
  EXPECT_EQ(0, EngFileRenameDirectory(File("odd").c_str(), File("odd2").c_str()));
  EXPECT_TRUE(LogHas("Dir was not renamed: <")) << LogText();
  EXPECT_EQ((std::set<std::string>{"a", "pipe"}), Names(File("odd")));
  EXPECT_EQ((std::set<std::string>{"new", "odd"}), Names(dir_.Path()));
}

// If any of these functions handed a name to a shell, blanks and quotes would split it and the
// last three names would run a command that creates "pwned".
TEST_F(EngFileTest, NamesWithShellCharactersAreOrdinaryNames) {
  const char* names[] = {"with blank", "quote\"d",       "single'quote",   "dollar$HOME",
                         "semi;colon", "x; touch pwned", "$(touch pwned)", "`touch pwned`"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    const std::string source = Make(name, name);
    const std::string copy = File(std::string(name) + " copy");
    ASSERT_EQ(1, EngFileCopyFile(source.c_str(), copy.c_str(), 1));
    EXPECT_EQ(name, ReadFile(copy));
    const std::string moved = File(std::string(name) + " moved");
    ASSERT_EQ(1, EngFileMoveFile(copy.c_str(), moved.c_str()));
    EXPECT_EQ(name, ReadFile(moved));
    const std::string folder = File(std::string(name) + " dir");
    ASSERT_EQ(0, mkdir(folder.c_str(), 0777));
    ASSERT_EQ(1, EngFileRenameDirectory(folder.c_str(), (folder + "2").c_str()));
    EXPECT_TRUE(EngFileDirectoryExists((folder + "2").c_str()));
  }
  EXPECT_FALSE(FileExists(File("pwned")));
  EXPECT_FALSE(FileExists("pwned"));
  // Three entries remain for each of the 8 names, 24 in all: the source, the moved copy and the
  // renamed folder.
  EXPECT_EQ(3u * (sizeof(names) / sizeof(names[0])), Names(dir_.Path()).size());
}

// ---- Path functions ------------------------------------------------------------------

TEST_F(EngFileTest, ExtensionAndBasename) {
  struct Case {
    const char* name;
    const char* extension;  // null: fails
    const char* base;
    const char* text;
  };
  // The last dot decides, but only if something stands on both sides of it. In "dir.d/file" that
  // is the dot in the folder name, so the extension is "d/file" and the base is "dir".
  const Case cases[] = {
      {"picture.png", "png", "picture", nullptr},
      {"archive.tar.gz", "gz", "archive.tar", nullptr},
      {"dir.d/file", "d/file", "dir", nullptr},  // separators are not considered
      {".hidden", nullptr, nullptr, "No extension in [.hidden]."},
      {"trailing.", nullptr, nullptr, "No extension in [trailing.]."},
      {"plain", nullptr, nullptr, "No extension in [plain]."},
      {"", nullptr, nullptr, "No filename."},
  };
  for (const Case& c : cases) {
    ResetLog();
    const char* extension = EngMiscGetExtensionFromFilename(c.name);
    ENG_CHAR* base = EngMiscGetBasenameFromFilename(c.name);
    if (c.extension) {
      ASSERT_NE(nullptr, extension) << c.name;
      EXPECT_STREQ(c.extension, extension) << c.name;
      // The extension is not a new string: it lives only as long as the argument and must not be
      // freed. The base name, in contrast, is allocated and is freed by the caller below.
      EXPECT_TRUE(extension >= c.name && extension < c.name + strlen(c.name)) << "points into the argument";
      ASSERT_NE(nullptr, base) << c.name;
      EXPECT_STREQ(c.base, base) << c.name;
      EngFree(base, 1, "EngMiscGetBasenameFromFilename");
    } else {
      EXPECT_EQ(nullptr, extension) << c.name;
      EXPECT_EQ(nullptr, base) << c.name;
      // Both functions were called with the same name and each reports on its own, hence two
      // messages.
      EXPECT_EQ(2, LogCount(c.text)) << c.name << ": " << LogText();
    }
  }
  EXPECT_EQ(nullptr, EngMiscGetExtensionFromFilename(nullptr));
}

TEST_F(EngFileTest, FilenameInPath) {
  struct Case {
    const char* path;
    const char* result;  // null: fails
    int separator;
    const char* text;
  };
  // The name begins after the last separator that still has something behind it. In "folder/sub/"
  // the one at the end is passed over and the one at index 6 is used; "x/" has no other and fails.
  const Case cases[] = {
      {"a/b/c.txt", "c.txt", 3, nullptr},
      {"a\\b\\c.txt", "c.txt", 3, nullptr},
      {"a\\b/c", "c", 3, nullptr},
      {"folder/sub/", "sub/", 6, nullptr},  // a trailing separator stays with the name
      {"/name", "name", 0, nullptr},
      {"name", nullptr, -1, "No path/filename found"},
      {"x/", nullptr, -1, "No path/filename found"},
      {"/", nullptr, -1, "Path too small"},
      {"", nullptr, -1, "No path"},
  };
  for (const Case& c : cases) {
    for (char report : {char(0), char(1)}) {
      ResetLog();
      // Both start with a value that is never a right answer, so an output left unset is noticed.
      // The separator is set to -1 on failure as well.
      int separator = 99, length = 99;
      const char* name = EngMiscGetFilenameInPathWithFilenameString(c.path, &separator, &length, report);
      EXPECT_EQ(c.separator, separator) << c.path;
      if (c.result) {
        ASSERT_NE(nullptr, name) << c.path;
        EXPECT_STREQ(c.result, name) << c.path;
        // The length is that of the whole path, not of the name found: 9 for "a/b/c.txt".
        EXPECT_EQ(static_cast<int>(strlen(c.path)), length) << c.path;
        EXPECT_EQ(0, DebugGetNumMessages());
      } else {
        EXPECT_EQ(nullptr, name) << c.path;
        EXPECT_EQ(report ? 1 : 0, LogCount(c.text)) << c.path << ": " << LogText();
      }
    }
  }
  // Both outputs may be null when the caller wants only the name.
  EXPECT_STREQ("f", EngMiscGetFilenameInPathWithFilenameString("d/f", nullptr, nullptr, 1));
}

TEST_F(EngFileTest, RootFolderFromPath) {
  struct Case {
    const char* path;
    const char* result;  // null: fails
    char allocated;
    int length;
    const char* text;
  };
  // The root is cut at the first backslash if there is one, else at the first slash, so the
  // backslash at index 3 gives "a/b". Without a separator, or with only one at the end, the path
  // is returned unchanged. A leading slash would leave an empty root and is an error.
  const Case cases[] = {
      {"root/sub/file", "root", 1, 4, nullptr},
      {"a/b\\c", "a/b", 1, 3, nullptr},  // a backslash wins over an earlier slash
      {"plain", "plain", 0, 5, nullptr},
      {"folder/", "folder/", 0, 7, nullptr},
      {"/abs/path", nullptr, 0, 0, "Internal error."},
      {"", nullptr, 0, 0, "Bad parameters."},
  };
  for (const Case& c : cases) {
    ResetLog();
    int length = -1;
    char allocated = 9;
    const char* root = EngMiscGetRootFolderFromPath(c.path, &length, &allocated);
    if (c.result) {
      ASSERT_NE(nullptr, root) << c.path;
      EXPECT_STREQ(c.result, root) << c.path;
      EXPECT_EQ(c.allocated, allocated) << c.path;
      EXPECT_EQ(c.length, length) << c.path;
      // The flag tells the caller who owns the result: a cut-off root is a new string to be freed,
      // while an uncut one is the argument itself and must not be.
      if (allocated)
        EngFree(const_cast<ENG_CHAR*>(root), 1, "EngMiscGetRootFolderFromPath");
      else
        EXPECT_EQ(c.path, root) << "the path itself";
    } else {
      EXPECT_EQ(nullptr, root) << c.path;
      EXPECT_EQ(1, LogCount(c.text)) << c.path << ": " << LogText();
    }
  }
  // Unlike the function before, this one fails when the outputs are null; without the flag a
  // caller could not know whether to free the result.
  EXPECT_EQ(nullptr, EngMiscGetRootFolderFromPath("a/b", nullptr, nullptr));
}

// ---- User folders --------------------------------------------------------------------

class UserFolderTest : public EngFileTest {
 protected:
  // The switch is process-wide and "TestSub" lies in the user's data folder, not in the test
  // folder, so the temporary folders do not cover them and both are undone here. The base class
  // still has to run to clear the rename hook.
  void TearDown() override {
    EngMiscUseApplicationsSupportDirectoryForApplicationDataDirectory(0);
    testsupport::RemoveTree(std::string(g_get_user_data_dir()) + "/TestSub");
    EngFileTest::TearDown();
  }
};

// The switch chooses between two GLib folders: on gives the user data folder, off the user
// configuration folder.
TEST_F(UserFolderTest, ApplicationDataFollowsTheSwitch) {
  char buffer[512];
  EngMiscUseApplicationsSupportDirectoryForApplicationDataDirectory(1);
  EXPECT_EQ(1, EngMiscIsApplicationsSupportDirectoryBeingUsed());
  ASSERT_EQ(1, EngMiscGetUserApplicationDataDirectory(buffer, sizeof(buffer)));
  EXPECT_STREQ(g_get_user_data_dir(), buffer);  // named, made only by the data folder's set-up
  EngMiscUseApplicationsSupportDirectoryForApplicationDataDirectory(0);
  EXPECT_EQ(0, EngMiscIsApplicationsSupportDirectoryBeingUsed());
  ASSERT_EQ(1, EngMiscGetUserApplicationDataDirectory(buffer, sizeof(buffer)));
  EXPECT_STREQ(g_get_user_config_dir(), buffer);
}

// A path that does not fit must give 0, not a shortened path, because a shortened one could name a
// different folder. The sizes sit on both sides of the limit, with the ending zero counted.
TEST_F(UserFolderTest, SubFolderPathsFailRatherThanOverflow) {
  EngMiscUseApplicationsSupportDirectoryForApplicationDataDirectory(1);
  const std::string base = g_get_user_data_dir();
  const std::string sub = base + "/TestSub";
  const std::string subsub = sub + "/Inner";
  // The characters of the whole path and one for the ending zero; one less must fail.
  const int exact = static_cast<int>(subsub.size()) + 1;
  struct Case {
    const char* name;
    int size;
    std::function<char(char*, int)> run;
    std::string expected;  // empty: fails
  };
  const Case cases[] = {
      {"sub, exact fit", static_cast<int>(sub.size()) + 1,
       [](char* b, int s) { return EngMiscGetUserApplicationDataSubDirectory("TestSub", b, s); }, sub},
      {"sub, one short", static_cast<int>(sub.size()),
       [](char* b, int s) { return EngMiscGetUserApplicationDataSubDirectory("TestSub", b, s); }, ""},
      {"sub, tiny buffer", 3, [](char* b, int s) { return EngMiscGetUserApplicationDataSubDirectory("TestSub", b, s); },
       ""},
      {"sub, name longer than the buffer", 8,
       [](char* b, int s) { return EngMiscGetUserApplicationDataSubDirectory("AVeryLongSubFolderName", b, s); }, ""},
      {"subsub, exact fit", exact,
       [](char* b, int s) { return EngMiscGetUserApplicationDataSubSubDirectory("TestSub", "Inner", b, s); }, subsub},
      {"subsub, one short", exact - 1,
       [](char* b, int s) { return EngMiscGetUserApplicationDataSubSubDirectory("TestSub", "Inner", b, s); }, ""},
      {"create subsub, one short", exact - 1,
       [](char* b, int s) { return EngMiscCreateUserApplicationDataSubSubDirectoryIfNeeded("TestSub", "Inner", b, s); },
       ""},
      {"create subsub, exact fit", exact,
       [](char* b, int s) { return EngMiscCreateUserApplicationDataSubSubDirectoryIfNeeded("TestSub", "Inner", b, s); },
       subsub},
  };
  for (const Case& c : cases) {
    // Exactly the size given, so that AddressSanitizer sees any overflow.
    std::vector<char> buffer(static_cast<size_t>(c.size));
    char result = c.run(buffer.data(), c.size);
    if (c.expected.empty()) {
      EXPECT_EQ(0, result) << c.name;
    } else {
      EXPECT_EQ(1, result) << c.name;
      EXPECT_EQ(c.expected, std::string(buffer.data())) << c.name;
    }
  }
  EXPECT_TRUE(EngFileDirectoryExists(subsub.c_str()));
  // Nothing but the complete path was ever created.
  EXPECT_EQ((std::set<std::string>{"Inner"}), Names(sub));

  char buffer[64];
  ResetLog();
  // An empty folder name or a null buffer fails without a message, so callers have to look at the
  // result.
  EXPECT_EQ(0, EngMiscGetUserApplicationDataSubDirectory("", buffer, sizeof(buffer)));
  EXPECT_EQ(0, EngMiscGetUserApplicationDataSubDirectory("x", nullptr, 64));
  EXPECT_EQ(0, EngMiscCreateUserApplicationDataSubSubDirectoryIfNeeded("x", "", buffer, sizeof(buffer)));
  EXPECT_EQ(0, DebugGetNumMessages()) << LogText();
}

TEST_F(UserFolderTest, UserAndCurrentFolders) {
  // The desktop folder is used when it exists (the fallback when it does
  // not is tested with the system services).
  g_mkdir_with_parents(g_get_user_special_dir(G_USER_DIRECTORY_DESKTOP), 0700);
  char buffer[1024];
  ASSERT_EQ(1, EngMiscGetDesktopDirectory(buffer, sizeof(buffer)));
  EXPECT_STREQ(g_get_user_special_dir(G_USER_DIRECTORY_DESKTOP), buffer);
  ASSERT_EQ(1, EngMiscGetApplicationsDirectory(buffer, sizeof(buffer)));
  EXPECT_EQ(std::string(g_get_user_data_dir()) + "/applications", buffer);
  char cwd[1024];
  ASSERT_NE(nullptr, getcwd(cwd, sizeof(cwd)));
  ASSERT_EQ(1, EngMiscGetCurrentDirectory(buffer, sizeof(buffer)));
  EXPECT_STREQ(cwd, buffer);
  // One character and the ending zero, too little for any absolute path except "/" itself.
  char small[2];
  EXPECT_EQ(0, EngMiscGetCurrentDirectory(small, sizeof(small)));
  EXPECT_EQ(0, EngMiscGetDesktopDirectory(small, sizeof(small)));
  EXPECT_TRUE(LogHas("Could not get path")) << LogText();
  EngMiscOutputCurrentDirectory();
  EXPECT_TRUE(LogHas(std::string("CWD: <") + cwd + ">")) << LogText();
}

// Each flag changes exactly one number, `current_screen` the x position and `visible_only` the
// height, so the results show that the flags were passed through. Null outputs are skipped, as the
// calls below ask for single values.
char FakeDesktop(int* x, int* y, int* width, int* height, char visible_only, char current_screen) {
  if (x) *x = current_screen ? 100 : 0;
  if (y) *y = 0;
  if (width) *width = 1920;
  if (height) *height = visible_only ? 1030 : 1080;
  return 1;
}

TEST_F(UserFolderTest, DesktopDimensionsComeFromTheInstalledQuery) {
  IDimension d = {};
  // Without an installed query the call fails and does not invent a size. This has to come first,
  // because the query installed below stays until it is replaced.
  EXPECT_EQ(0, EngMiscGetDesktopDimensions(&d, 1, 0));
  EXPECT_TRUE(LogHas("No desktop query installed"));
  EngMiscSetDesktopDimensionsFunc(FakeDesktop);
  ASSERT_EQ(1, EngMiscGetDesktopDimensions(&d, 1, 1));
  EXPECT_EQ(100, d.x);
  EXPECT_EQ(1920, d.width);
  EXPECT_EQ(1030, d.height);
  int width = 0;
  EXPECT_EQ(1, EngMiscGetDesktopDimensions(nullptr, nullptr, &width, nullptr, 0, 0));
  EXPECT_EQ(1920, width);
  // With a query in place, a null result structure is still an error, while the form with separate
  // pointers accepts null for values not wanted.
  EXPECT_EQ(0, EngMiscGetDesktopDimensions(nullptr, 0, 0));
  EXPECT_TRUE(LogHas("Bad parameters."));
  // The query is process-wide and TearDown does not touch it, so the test removes it itself.
  EngMiscSetDesktopDimensionsFunc(nullptr);
}

}  // namespace
