// Puzzle files and lists: the writer's exact bytes and the lenient reader,
// names that never reach a path unchecked, the lists with their limits,
// sorts and difficulty lists, deletion, the test file, and putting a puzzle
// on the grid. Real files in the test program's own data folder and in a
// temporary built-in folder.
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "DirList.h"
#include "EngDebug.h"
#include "GameSeams.h"
#include "PrefFolder.h"
#include "Puzzles.h"
#include "TestLog.h"
#include "TestSupport.h"

namespace {

using testsupport::FileExists;
using testsupport::LogHas;
using testsupport::ReadFile;
using testsupport::WriteFile;

// SetUp runs PrefFolderSetup before either folder helper is first called. Both return std::string,
// so file names can be joined with + and whole paths compared.
std::string MyPuzzlesDir() { return PrefFolderGetSubFolder(PUZZLE_MY_PUZZLES_FOLDER, 1); }
std::string TestingDir() { return PrefFolderGetSubFolder(PUZZLE_TESTING_FOLDER, 1); }

// The 22 cells of a row as the writer puts them, after "%02d: ".
std::string Row(int r, const std::vector<int>& cells) {
  // Cells past the end of the list are written as -1, so Row(14, {}) is a complete row of 22 empty
  // cells. The last number also gets its trailing space, which the byte-for-byte comparison with
  // the writer's output needs.
  char head[8];
  snprintf(head, sizeof(head), "%02d: ", r);
  std::string s = head;
  for (int c = 0; c < 22; c++) s += std::to_string(c < static_cast<int>(cells.size()) ? cells[c] : -1) + " ";
  return s + "\r\n";
}

// A valid puzzle file of `type` with three coming balls and two rows.
std::string ValidText(int type = 3) {
  // Type 3 is what a My Puzzles load asks for, type 2 what a built-in load asks for. Other tests
  // rely on the exact values here, such as width 9, level 4 and the coming balls 0 1 2, so a
  // change must be carried over to them.
  std::string s = "VERSION: 2.00\r\nTYPE: " + std::to_string(type) +
                  "\r\nWIDTH: 9\r\nNUM_BALL_TYPES: 4\r\nNUM_NEXT_BALLS: 3\r\nNEXT_BALLS_TYPES: 0 1 2 \r\n"
                  "MOVE_DOWN_AMOUNT: 5\r\nREMOVE_UP_AMOUNT: 2\r\nFALL_UP_AMOUNT: 5\r\n"
                  "ARCADE_LAND_UP_AMOUNT: 1\r\nDIFFICULTY: 1\r\nLEVEL: 4\r\n";
  // The list runs along a row, while puzzle.cells is indexed by column first: the 12 in row 1
  // below arrives in cells[3][1].
  s += Row(0, {-1, 0, 0, 1, 1, 2, 2, 3, -1});
  s += Row(1, {-1, 3, 3, 12, 10, -1, -1, -1, -1});
  return s;
}

// Replaces the first line that starts with `start` (or appends `line`).
std::string WithLine(std::string text, const std::string& start, const std::string& line) {
  // find matches anywhere in the text, so the key's first occurrence must be at the start of its
  // own line; anything before it on that line would be kept.
  size_t at = text.find(start);
  if (at == std::string::npos || start.empty()) return text + line;
  size_t end = text.find('\n', at);
  // The replaced stretch includes the '\n', so `line` has to bring its own line end. An empty
  // `line` removes the key altogether, which is how the "no type" and "no width" cases are made.
  return text.replace(at, end - at + 1, line);
}

// A record every byte of which is known, to see that a failed read leaves
// `puzzle` alone.
PuzzleData Sentinel() {
  // No byte is zero, so the name has no terminator and must not be read as a string. The record is
  // only meant for memcmp.
  PuzzleData p;
  memset(&p, 0x5A, sizeof(p));
  return p;
}

// The functions under test share global state (the puzzle record, the lists, the log,
// cp_testing_mode) and work on real folders, so each test starts from emptied folders and a zeroed
// record.
class PuzzlesFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DebugResetForTests();
    GameSeamsResetAll();
    // Has to come before the two RemoveTree calls, whose paths are looked up through the
    // preference folder.
    PrefFolderSetup("Quobe", 0, nullptr, 1);
    testsupport::RemoveTree(MyPuzzlesDir());
    testsupport::RemoveTree(TestingDir());
    built_in_ = std::unique_ptr<testsupport::TempDir>(new testsupport::TempDir());
    PuzzlesSetBuiltInFolder(built_in_->Path().c_str());
    memset(&puzzle, 0, sizeof(puzzle));
    cp_testing_mode = 0;
  }
  // Goes back to the default folder before built_in_ is destroyed with the fixture, so that no
  // later code is left pointing at this test's folder.
  void TearDown() override { PuzzlesSetBuiltInFolder(nullptr); }

  // The file name is given with its extension, which lets a test choose spellings such as ".BPZ".
  void WriteMy(const std::string& file, const std::string& text) { WriteFile(MyPuzzlesDir() + "/" + file, text); }
  void WriteBuiltIn(const std::string& file, const std::string& text) { WriteFile(built_in_->File(file), text); }

  // Loads a My Puzzles file holding `text`; `puzzle` starts as the sentinel.
  bool LoadText(const std::string& text, GameType type = GT_MY_PUZZLES) {
    // The same file is overwritten for every text, and the log is cleared just before the load, so
    // messages checked afterwards belong to this load alone.
    WriteMy("CASE.bpz", text);
    puzzle = Sentinel();
    DebugResetForTests();
    return PuzzlesLoadFromFile(type, "CASE");
  }

  std::unique_ptr<testsupport::TempDir> built_in_;
};

// ---- Writing and reading ---------------------------------------------------------

TEST_F(PuzzlesFilesTest, WrittenFileHasTheExactBytesAndReadsBackToTheSameRecordWithItsNameInCapitals) {
  memset(&puzzle, 0, sizeof(puzzle));
  // Given in small letters on purpose: saving must turn both puzzle.name and the file's name into
  // capitals.
  snprintf(puzzle.name, sizeof(puzzle.name), "golden_1");
  puzzle.type = GT_MY_PUZZLES;
  puzzle.width = 9;
  puzzle.num_ball_types = 4;
  puzzle.num_next_balls = 3;
  puzzle.next_balls_types[0] = 0;
  puzzle.next_balls_types[1] = 11;
  puzzle.next_balls_types[2] = 12;
  puzzle.next_balls_types[49] = 3;  // past the count: written all the same
  // The amounts 0 and 29 lie at the ends of the accepted range; the reader cases below show -1 and
  // 30 being refused.
  puzzle.move_down_amount = 7;
  puzzle.remove_up_amount = 0;
  puzzle.fall_up_amount = 29;
  puzzle.arcade_land_up_amount = 1;
  puzzle.difficulty = 2;
  puzzle.level = 19;
  memset(puzzle.cells, -1, sizeof(puzzle.cells));
  // The first index is the column and the second the row, so cells[7][0] is the eighth number on
  // line "00:", and cells[21][13] the last number on the last line.
  puzzle.cells[1][0] = 0;
  puzzle.cells[7][0] = 3;
  puzzle.cells[4][1] = 10;
  puzzle.cells[21][13] = 12;
  ASSERT_TRUE(PuzzlesSaveToFile());
  EXPECT_STREQ("GOLDEN_1", puzzle.name);

  // All 50 places are written whatever the count says: three set values, 46 zeros for places 3 to
  // 48, then the 3 in place 49.
  std::string next = "NEXT_BALLS_TYPES: 0 11 12 ";
  for (int i = 3; i < 49; i++) next += "0 ";
  next += "3 \r\n";
  std::string golden =
      "VERSION: 2.00\r\nTYPE: 3\r\nWIDTH: 9\r\nNUM_BALL_TYPES: 4\r\nNUM_NEXT_BALLS: 3\r\n" + next +
      "MOVE_DOWN_AMOUNT: 7\r\nREMOVE_UP_AMOUNT: 0\r\nFALL_UP_AMOUNT: 29\r\nARCADE_LAND_UP_AMOUNT: 1\r\n"
      "DIFFICULTY: 2\r\nLEVEL: 19\r\n"
      "00: -1 0 -1 -1 -1 -1 -1 3 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 \r\n"
      "01: -1 -1 -1 -1 10 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 \r\n";
  for (int r = 2; r < 13; r++) golden += Row(r, {});
  golden += "13: -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 12 \r\n";
  EXPECT_EQ(golden, ReadFile(MyPuzzlesDir() + "/GOLDEN_1.bpz"));

  // Copied after the save, so it already holds the name in capitals that the load will give.
  const PuzzleData written = puzzle;
  // Cleared so that the comparison below cannot succeed on values left over from the saved record.
  memset(&puzzle, 0, sizeof(puzzle));
  ASSERT_TRUE(PuzzlesLoadFromFile(GT_MY_PUZZLES, "GOLDEN_1"));
  EXPECT_EQ(0, memcmp(&written, &puzzle, sizeof(puzzle)));
}

TEST_F(PuzzlesFilesTest, WriterReplacesTheOldFileWholeAndLeavesNoTemporaryFile) {
  ASSERT_TRUE(PuzzlesReset(GT_MY_PUZZLES, "ONE"));
  ASSERT_TRUE(PuzzlesSaveToFile());
  // A new puzzle has width 11, so finding 15 in the file proves that the second save replaced the
  // first.
  puzzle.width = 15;
  ASSERT_TRUE(PuzzlesSaveToFile());
  EXPECT_TRUE(testsupport::Has(ReadFile(MyPuzzlesDir() + "/ONE.bpz"), "WIDTH: 15\r\n"));
  // Counts every name the listing gives; a temporary file left by either save would make it more
  // than one. The listing ends with an empty name.
  int files = 0;
  DirList dir;
  ASSERT_TRUE(dir.OpenDir(MyPuzzlesDir().c_str(), nullptr, nullptr, 1));
  dir.PrepareToGetFilenamesInDir();
  while (*dir.GetNextFilenameInDir()) files++;
  dir.CleanupAfterGettingFilenamesInDir();
  dir.CloseDir();
  EXPECT_EQ(1, files);
}

TEST_F(PuzzlesFilesTest, BuiltInPuzzlesAreNeverWritten) {
  // Made as a My Puzzles record and changed afterwards, because PuzzlesReset itself refuses
  // GT_PUZZLE.
  ASSERT_TRUE(PuzzlesReset(GT_MY_PUZZLES, "BUILT"));
  puzzle.type = GT_PUZZLE;
  EXPECT_FALSE(PuzzlesSaveToFile());
  EXPECT_TRUE(LogHas("Invalid puzzle type"));
  EXPECT_FALSE(FileExists(built_in_->File("BUILT.bpz")));
  // The type is still the refused one here, so the missing name must be reported even when the
  // type is wrong too.
  puzzle.name[0] = 0;
  EXPECT_FALSE(PuzzlesSaveToFile());
  EXPECT_TRUE(LogHas("No puzzle name"));
}

// One text and the outcome expected of it. `logged` is searched for as a part of the log; a case
// that loads with "" requires the log to be completely empty.
struct ReaderCase {
  const char* what;
  std::string text;
  GameType asked;
  bool loads;
  const char* logged;  // a message the log must hold ("" for none)
};

TEST_F(PuzzlesFilesTest, ReaderAcceptsWhatItMayAndEveryFailureLeavesThePuzzleUnchanged) {
  const std::string valid = ValidText();
  std::string row21;
  // One value short of a row. A line must yield its number and all 22 cells before the number is
  // checked: "14: " with 21 values is skipped with a message and the file still loads, while a
  // full row 14 or -1 fails the whole file.
  for (int c = 0; c < 21; c++) row21 += "0 ";
  // Each limit case changes a single line of a valid file, so a refusal can only come from that
  // value. Keys that are missing count as 0, which is why the messages speak of type 0 and version
  // 0.000000. The empty file must report its type although its version is missing as well.
  const ReaderCase cases[] = {
      {"valid", valid, GT_MY_PUZZLES, true, ""},
      {"version 2.01", WithLine(valid, "VERSION:", "VERSION: 2.01\r\n"), GT_MY_PUZZLES, false,
       "Invalid version [2.010000] in file <"},
      {"built-in file asked for as My Puzzles", ValidText(2), GT_MY_PUZZLES, false, "File type:2  !=  Type: 3"},
      {"51 coming balls", WithLine(valid, "NUM_NEXT_BALLS:", "NUM_NEXT_BALLS: 51\r\n"), GT_MY_PUZZLES, false,
       "Error in file <"},
      {"-1 coming balls", WithLine(valid, "NUM_NEXT_BALLS:", "NUM_NEXT_BALLS: -1\r\n"), GT_MY_PUZZLES, false,
       "Error in file <"},
      {"width 6", WithLine(valid, "WIDTH:", "WIDTH: 6\r\n"), GT_MY_PUZZLES, false, "Error in file <"},
      {"width 23", WithLine(valid, "WIDTH:", "WIDTH: 23\r\n"), GT_MY_PUZZLES, false, "Error in file <"},
      {"no colours", WithLine(valid, "NUM_BALL_TYPES:", "NUM_BALL_TYPES: 0\r\n"), GT_MY_PUZZLES, false,
       "Error in file <"},
      {"11 colours", WithLine(valid, "NUM_BALL_TYPES:", "NUM_BALL_TYPES: 11\r\n"), GT_MY_PUZZLES, false,
       "Error in file <"},
      {"move-down 30", WithLine(valid, "MOVE_DOWN", "MOVE_DOWN_AMOUNT: 30\r\n"), GT_MY_PUZZLES, false,
       "Error in file <"},
      {"remove-up -1", WithLine(valid, "REMOVE_UP", "REMOVE_UP_AMOUNT: -1\r\n"), GT_MY_PUZZLES, false,
       "Error in file <"},
      {"fall-up 30", WithLine(valid, "FALL_UP", "FALL_UP_AMOUNT: 30\r\n"), GT_MY_PUZZLES, false, "Error in file <"},
      {"land-up -1", WithLine(valid, "ARCADE_LAND", "ARCADE_LAND_UP_AMOUNT: -1\r\n"), GT_MY_PUZZLES, false,
       "Error in file <"},
      {"a coming ball of 13", WithLine(valid, "NEXT_BALLS_TYPES:", "NEXT_BALLS_TYPES: 0 13 2 \r\n"), GT_MY_PUZZLES,
       false, "Error in file <"},
      {"a coming ball of -1", WithLine(valid, "NEXT_BALLS_TYPES:", "NEXT_BALLS_TYPES: 0 1 -1 \r\n"), GT_MY_PUZZLES,
       false, "Error in file <"},
      {"13 past the count is no coming ball", WithLine(valid, "NEXT_BALLS_TYPES:", "NEXT_BALLS_TYPES: 0 1 2 13\r\n"),
       GT_MY_PUZZLES, true, ""},
      {"row 14", valid + Row(14, {}), GT_MY_PUZZLES, false, "Invalid line num: 14"},
      {"row -1", valid + "-1: " + row21 + "0 \r\n", GT_MY_PUZZLES, false, "Invalid line num: -1"},
      {"row of 21 values", valid + "05: " + row21 + "\r\n", GT_MY_PUZZLES, true, "Invalid line: [05: 0 0"},
      {"row 14 of 21 values is only skipped", valid + "14: " + row21 + "\r\n", GT_MY_PUZZLES, true,
       "Invalid line: [14: "},
      {"a CR LF line", valid + "\r\n", GT_MY_PUZZLES, true, "Invalid line: []"},
      {"a comment", "# made by hand\r\n" + valid, GT_MY_PUZZLES, true, ""},
      {"an empty line", valid + "\n", GT_MY_PUZZLES, true, ""},
      {"older keys", "USE_NEXT_BALLS: 1\r\nSPECIAL_BALL_FREQ: 9\r\n" + valid, GT_MY_PUZZLES, true, ""},
      {"no type", WithLine(valid, "TYPE:", ""), GT_MY_PUZZLES, false, "File type:0  !=  Type: 3"},
      {"no version", WithLine(valid, "VERSION:", ""), GT_MY_PUZZLES, false, "Invalid version [0.000000]"},
      {"no width", WithLine(valid, "WIDTH:", ""), GT_MY_PUZZLES, false, "Error in file <"},
      {"empty file", "", GT_MY_PUZZLES, false, "File type:0  !=  Type: 3"},
  };
  for (const ReaderCase& c : cases) {
    SCOPED_TRACE(c.what);
    const bool loaded = LoadText(c.text, c.asked);
    EXPECT_EQ(c.loads, loaded);
    // The whole record is compared, so a reader that filled in some fields of `puzzle` before
    // finding the error would be caught.
    if (!c.loads) {
      const PuzzleData sentinel = Sentinel();
      EXPECT_EQ(0, memcmp(&sentinel, &puzzle, sizeof(puzzle)));
    } else {
      // The file has no key for the name; it comes from the name the caller asked for.
      EXPECT_STREQ("CASE", puzzle.name);
    }
    // Checked for files that load as well, since a skipped line is logged without failing the
    // load.
    if (c.logged[0]) {
      EXPECT_TRUE(LogHas(c.logged)) << testsupport::LogText();
    } else if (c.loads) {
      // This is what shows that comments, empty lines and the older keys are accepted silently. A
      // line of only CR LF differs from a bare LF: it is logged as invalid.
      EXPECT_EQ(0, DebugGetNumMessages()) << testsupport::LogText();
    }
  }
}

TEST_F(PuzzlesFilesTest, ReaderTakesLowBytesAndCellsAndKeepsUnreadValues) {
  std::string text = ValidText();
  // A later key line overwrites; one whose value cannot be read (or whose
  // key does not start the line) leaves the field as it was.
  text += "LEVEL: x\r\n  WIDTH: 12\r\nDIFFICULTY: 258\r\nLEVEL: 99999999999\r\n";
  // A short list replaces only its first entries.
  text += "NEXT_BALLS_TYPES: 7 \r\n";
  // The second number belongs to column 1. 265 is 256 + 9, so its low byte, 9, is what the cell
  // keeps.
  text += Row(3, {-1, 265, 4});
  ASSERT_TRUE(LoadText(text));
  // The indented "  WIDTH: 12" is not taken as a key, so the 9 from the valid text stays.
  EXPECT_EQ(9, puzzle.width);
  // 258 is 256 + 2, and only the low byte is kept.
  EXPECT_EQ(2, puzzle.difficulty);
  // "LEVEL: x" changes nothing, and the later 99999999999 is held at the largest 32-bit int
  // instead of wrapping round.
  EXPECT_EQ(2147483647, puzzle.level);
  EXPECT_EQ(7, puzzle.next_balls_types[0]);
  EXPECT_EQ(1, puzzle.next_balls_types[1]);
  EXPECT_EQ(2, puzzle.next_balls_types[2]);
  // LoadText filled `puzzle` with 0x5A, so a reader working directly on it would leave 90 here.
  // Zero shows that the values are gathered in a separate cleared record.
  EXPECT_EQ(0, puzzle.next_balls_types[3]);  // the cleared scratch record
  EXPECT_EQ(9, puzzle.cells[1][3]);          // 265: low byte
  EXPECT_EQ(4, puzzle.cells[2][3]);
  EXPECT_EQ(-1, puzzle.cells[5][7]);  // rows not in the file stay empty
  EXPECT_EQ(12, puzzle.cells[3][1]);
  EXPECT_EQ(GT_MY_PUZZLES, puzzle.type);
}

TEST_F(PuzzlesFilesTest, LinesLongerThan510CharactersArriveInPieces) {
  // The comment's second piece starts with "x": an invalid line, skipped.
  std::string text = "#" + std::string(600, 'x') + "\r\n" + ValidText();
  // With pieces of 510 characters the first is the '#' and 509 of the x's, and the other 91 x's
  // start the next piece. That piece no longer looks like a comment, but a skipped line does not
  // stop the load.
  ASSERT_TRUE(LoadText(text));
  EXPECT_TRUE(LogHas("Invalid line: [xxx"));
}

// ---- Names ---------------------------------------------------------------------------

TEST_F(PuzzlesFilesTest, NamesAreCheckedBeforeAnyPath) {
  // Fourteen characters is the longest name accepted and fifteen is refused. Spaces, '-' and '_'
  // may stand inside a name, but a leading space, a dot, a separator, a control character or a
  // byte above 127 rules it out.
  const struct {
    const char* name;
    bool ok;
  } cases[] = {
      {"MY PUZ-1", true},  {"a_b", true},          {"12345678901234", true}, {"../x", false},
      {"a/b", false},      {".", false},           {".x", false},            {" x", false},
      {"", false},         {"123456789012345", false}, {"a\tb", false},     {"a\\b", false},
      {"\xe9t\xe9", false}, {"x\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.ok, PuzzlesIsNameOk(c.name) != 0);
    // Both path builders must agree with PuzzlesIsNameOk on every name, so neither can be used to
    // get round the check.
    EXPECT_EQ(c.ok, PuzzlesSetFilename(GT_MY_PUZZLES, c.name, 0) != 0);
    EXPECT_EQ(c.ok, PuzzlesSetTestFilename(GT_MY_PUZZLES, c.name, 0) != 0);
  }
  EXPECT_FALSE(PuzzlesIsNameOk(nullptr));
}

TEST_F(PuzzlesFilesTest, NothingIsWrittenOrDeletedForARefusedName) {
  // The main folder is one level above the puzzle and testing folders, so "../victim" would lead
  // to exactly these two files if it were joined to a path unchecked.
  const std::string data = PrefFolderGetMainFolder();
  WriteFile(data + "/victim.bpz", "keep");
  WriteFile(data + "/victim.tes", "keep");

  EXPECT_FALSE(PuzzleDeleteFile(GT_MY_PUZZLES, "../victim"));
  EXPECT_TRUE(LogHas("Invalid name"));
  EXPECT_TRUE(FileExists(data + "/victim.bpz"));
  EXPECT_TRUE(FileExists(data + "/victim.tes"));

  memset(&puzzle, 0, sizeof(puzzle));
  // The type is a valid one, which leaves the name as the only reason for the saves to fail.
  puzzle.type = GT_MY_PUZZLES;
  // Written straight into the record, past the check in PuzzlesReset, so the save functions have
  // to refuse it themselves.
  snprintf(puzzle.name, sizeof(puzzle.name), "../x");
  EXPECT_FALSE(PuzzlesSaveToFile());
  EXPECT_FALSE(PuzzlesSaveTestFile());
  // Both spellings are looked for because saving turns names into capitals.
  EXPECT_FALSE(FileExists(data + "/X.bpz"));
  EXPECT_FALSE(FileExists(data + "/x.bpz"));
  EXPECT_FALSE(FileExists(data + "/X.tes"));

  // The set-up screen's new puzzle takes the same check.
  memset(&puzzle, 0, sizeof(puzzle));
  EXPECT_FALSE(PuzzlesReset(GT_MY_PUZZLES, "a/b"));
  // A refused name must not reach the record, not even in part.
  EXPECT_EQ(0, puzzle.name[0]);
  EXPECT_FALSE(PuzzlesLoadFromFile(GT_MY_PUZZLES, "../victim"));
}

TEST_F(PuzzlesFilesTest, PathsAreBuiltInTheirFoldersAndAPathTooLongFailsUncut) {
  ASSERT_TRUE(PuzzlesSetFilename(GT_MY_PUZZLES, "ABC", 0));
  EXPECT_EQ(MyPuzzlesDir() + "/ABC.bpz", cp_filename);
  ASSERT_TRUE(PuzzlesSetTestFilename(GT_MY_PUZZLES, "ABC", 1));
  EXPECT_EQ(TestingDir() + "/ABC.tes", cp_filename);
  ASSERT_TRUE(PuzzlesSetFilename(GT_PUZZLE, "ABC", 1));
  EXPECT_EQ(built_in_->File("ABC.bpz"), cp_filename);

  // With 0 as the last argument a built-in puzzle gets no path, while with 1 above it did. Arcade
  // is refused even with 1.
  EXPECT_FALSE(PuzzlesSetFilename(GT_PUZZLE, "ABC", 0));
  EXPECT_FALSE(PuzzlesSetFilename(GT_ARCADE, "ABC", 1));
  EXPECT_TRUE(LogHas("Invalid puzzle type"));
  DebugResetForTests();
  // Test files exist for My Puzzles only, so GT_PUZZLE fails either way. Here the last argument
  // decides whether the refusal is logged; the log is cleared first because the calls above
  // already put the same message there.
  EXPECT_FALSE(PuzzlesSetTestFilename(GT_PUZZLE, "ABC", 0));
  EXPECT_FALSE(LogHas("Invalid puzzle type"));
  EXPECT_FALSE(PuzzlesSetTestFilename(GT_PUZZLE, "ABC", 1));
  EXPECT_TRUE(LogHas("Invalid puzzle type"));
  EXPECT_FALSE(PuzzlesSetFilename(GT_MY_PUZZLES, "", 0));
  EXPECT_TRUE(LogHas("No name"));

  // 1,010 characters of folder and a name of 14 do not fit in 1,024.
  const std::string deep(1010, 'd');
  // The full path would be 1,010 + 1 for the slash + 14 + 4 for ".bpz" = 1,029 characters.
  PuzzlesSetBuiltInFolder(deep.c_str());
  EXPECT_FALSE(PuzzlesSetFilename(GT_PUZZLE, "ABCDEFGHIJKLMN", 1));
  // The path is emptied instead of being cut short, since a cut path could name some other file.
  EXPECT_STREQ("", cp_filename);
  EXPECT_FALSE(PuzzlesLoadFromFile(GT_PUZZLE, "ABCDEFGHIJKLMN"));
  PuzzlesSetBuiltInFolder(built_in_->Path().c_str());
  // The default built-in folder, from the working folder.
  PuzzlesSetBuiltInFolder(nullptr);
  EXPECT_STREQ("../Resources/Puzzles", PuzzlesGetBuiltInFolder());
  ASSERT_TRUE(PuzzlesSetFilename(GT_PUZZLE, "ABC", 1));
  EXPECT_STREQ("../Resources/Puzzles/ABC.bpz", cp_filename);
}

// ---- Lists ------------------------------------------------------------------------------

std::string BuiltInText(int difficulty, int level) {
  // Difficulty and level are not held to a range by the reader: the list test uses -1 and 5 and
  // both files are listed.
  std::string text = ValidText(2);
  text = WithLine(text, "DIFFICULTY:", "DIFFICULTY: " + std::to_string(difficulty) + "\r\n");
  return WithLine(text, "LEVEL:", "LEVEL: " + std::to_string(level) + "\r\n");
}

// Copies the names out so that a list's order and length can be compared in a single expectation.
std::vector<std::string> Names(const PuzzleFileEntry* list, int count) {
  std::vector<std::string> names;
  for (int i = 0; i < count; i++) names.push_back(list[i].name);
  return names;
}

TEST_F(PuzzlesFilesTest, AFolderOf101PuzzlesListsTheFirst100SortedByName) {
  for (int i = 0; i <= 100; i++) {
    char name[16];
    // 101 is prime, so i * 37 modulo 101 gives each number from 0 to 100 exactly once, but
    // scattered: 0, 37, 74, 10 and so on. The files are therefore not created in name order, and
    // the list must be sorted by the code.
    snprintf(name, sizeof(name), "P%03d.bpz", (i * 37) % 101);
    WriteMy(name, ValidText());
  }
  PuzzlesLoadPuzzlesType(GT_MY_PUZZLES);
  ASSERT_EQ(100, num_my_puzzles);
  // Strictly less, so a name listed twice would fail as well as a wrong order.
  for (int i = 1; i < num_my_puzzles; i++) EXPECT_LT(strcmp(my_puzzle_files[i - 1].name, my_puzzle_files[i].name), 0);
  // The files hold difficulty 1 and level 4; entries of the player's list do not take these over.
  EXPECT_EQ(0, my_puzzle_files[0].difficulty);
  EXPECT_EQ(0, my_puzzle_files[0].level);
}

TEST_F(PuzzlesFilesTest, ListsSortFilterAndKeepTheCurrentPuzzle) {
  // Built in: by difficulty, level, then name; bad files left out.
  WriteBuiltIn("ZED.bpz", BuiltInText(0, 1));
  // Same difficulty and level as ZED, so only the name can put it first.
  WriteBuiltIn("ALPHA.bpz", BuiltInText(0, 1));
  WriteBuiltIn("FIRST.bpz", BuiltInText(0, 0));
  WriteBuiltIn("HARD1.bpz", BuiltInText(2, 0));
  WriteBuiltIn("MID.bpz", BuiltInText(1, 3));
  WriteBuiltIn("NEGATIVE.bpz", BuiltInText(-1, 0));
  WriteBuiltIn("FIVE.bpz", BuiltInText(5, 0));
  WriteBuiltIn("CAPS.BPZ", BuiltInText(1, 0));
  // One name under two spellings of the extension: one puzzle.
  WriteBuiltIn("TWICE.bpz", BuiltInText(1, 1));
  WriteBuiltIn("TWICE.BPZ", BuiltInText(1, 1));
  WriteBuiltIn("BROKEN.bpz", WithLine(BuiltInText(0, 0), "VERSION:", "VERSION: 1.0\r\n"));
  WriteBuiltIn("MINE.bpz", ValidText(3));
  // One character over the longest valid name, so it is left out of the list and logged.
  WriteBuiltIn("ABCDEFGHIJKLMNO.bpz", BuiltInText(0, 0));  // 15 characters before ".bpz"
  WriteBuiltIn("a.b.bpz", BuiltInText(0, 0));
  WriteBuiltIn("NOTES.txt", "not a puzzle");
  // The player's: by name in byte order.
  WriteMy("abc.bpz", ValidText());
  // "ABD", "Abc" and "abc" must be three separate puzzles, so the test needs a file system that
  // tells capitals from small letters.
  WriteMy("ABD.bpz", ValidText());
  WriteMy("Abc.bpz", ValidText());
  WriteMy("abc.Bpz", ValidText());

  memset(&puzzle, 0, sizeof(puzzle));
  snprintf(puzzle.name, sizeof(puzzle.name), "CURRENT");
  puzzle.width = 17;
  // Building the lists reads puzzle files, yet the record being played or edited must come through
  // unchanged in every byte.
  const PuzzleData current = puzzle;
  DebugResetForTests();
  PuzzlesLoadAllPuzzles();
  EXPECT_EQ(0, memcmp(&current, &puzzle, sizeof(puzzle)));

  // As difficulty/level this is -1/0, 0/0, 0/1, 0/1, 1/0, 1/1, 1/3, 2/0, 5/0, with ALPHA before
  // ZED by name.
  EXPECT_EQ((std::vector<std::string>{"NEGATIVE", "FIRST", "ALPHA", "ZED", "CAPS", "TWICE", "MID", "HARD1", "FIVE"}),
            Names(puzzle_files, num_puzzles));
  // Capitals come before small letters in byte order, so "ABD" precedes "Abc" although D follows c
  // in the alphabet. "abc.Bpz" adds no second "abc".
  EXPECT_EQ((std::vector<std::string>{"ABD", "Abc", "abc"}), Names(my_puzzle_files, num_my_puzzles));
  EXPECT_TRUE(LogHas("Ignoring invalid puzzle filename: [ABCDEFGHIJKLMNO.bpz]"));
  EXPECT_TRUE(LogHas("Invalid version"));
  EXPECT_TRUE(LogHas("File type:3  !=  Type: 2"));

  // Difficulty lists: places in puzzle_files, in list order.
  EXPECT_EQ(3, puzzle_diff_num[0]);
  EXPECT_EQ(3, puzzle_diff_num[1]);
  EXPECT_EQ(1, puzzle_diff_num[2]);
  // NEGATIVE takes place 0 of puzzle_files but belongs to no difficulty list, so the first puzzle
  // of difficulty 0 is at place 1. FIVE is likewise listed without a difficulty list.
  EXPECT_EQ(1, puzzle_diff_list[0][0]);
  EXPECT_EQ(4, puzzle_diff_list[1][0]);
  EXPECT_STREQ("ZED", PuzzlesDiffListName(0, 2));
  EXPECT_STREQ("CAPS", PuzzlesDiffListName(1, 0));
  EXPECT_STREQ("TWICE", PuzzlesDiffListName(1, 1));
  EXPECT_STREQ("HARD1", PuzzlesDiffListName(2, 0));
  // A place past the end of its list, or a difficulty without a list, gives null, and a count for
  // such a difficulty gives 0; neither reads outside the arrays.
  EXPECT_EQ(nullptr, PuzzlesDiffListName(2, 1));
  EXPECT_EQ(nullptr, PuzzlesDiffListName(3, 0));
  EXPECT_EQ(0, PuzzlesDiffListCount(-1));

  // The file listed under its capital extension loads under that spelling.
  ASSERT_TRUE(PuzzlesLoadFromFile(GT_PUZZLE, "CAPS"));
  EXPECT_STREQ("CAPS", puzzle.name);
  EXPECT_EQ(built_in_->File("CAPS.BPZ"), cp_filename);
}

TEST_F(PuzzlesFilesTest, ListingReportsAMissingOrEmptyFolder) {
  PuzzlesLoadPuzzlesType(GT_PUZZLE);
  EXPECT_EQ(0, num_puzzles);
  EXPECT_TRUE(LogHas("No puzzles found in dir <" + built_in_->Path() + ">"));
  PuzzlesSetBuiltInFolder((built_in_->Path() + "/missing").c_str());
  PuzzlesLoadPuzzlesType(GT_PUZZLE);
  EXPECT_TRUE(LogHas("Could not open directory <" + built_in_->Path() + "/missing>"));
  DebugResetForTests();
  PuzzlesLoadPuzzlesType(GT_ARCADE);
  EXPECT_TRUE(LogHas("Invalid type"));
}

TEST_F(PuzzlesFilesTest, DeletingRemovesThePuzzleAndItsTestFileButAMissingPuzzleFailsAndKeepsIt) {
  WriteMy("GONE.bpz", ValidText());
  // 1004 bytes is the size of a complete test file: a 4-byte version and 50 records of 20 bytes.
  WriteFile(TestingDir() + "/GONE.tes", std::string(1004, '\0'));
  EXPECT_TRUE(PuzzleDeleteFile(GT_MY_PUZZLES, "GONE"));
  EXPECT_FALSE(FileExists(MyPuzzlesDir() + "/GONE.bpz"));
  EXPECT_FALSE(FileExists(TestingDir() + "/GONE.tes"));

  WriteFile(TestingDir() + "/ORPHAN.tes", std::string(1004, '\0'));
  // The puzzle file decides the result: when it is missing, deletion stops there and does not
  // touch the test file.
  EXPECT_FALSE(PuzzleDeleteFile(GT_MY_PUZZLES, "ORPHAN"));
  EXPECT_TRUE(LogHas("File <" + MyPuzzlesDir() + "/ORPHAN.bpz> does not exist"));
  EXPECT_TRUE(FileExists(TestingDir() + "/ORPHAN.tes"));

  // A file spelt ".BPZ" is the puzzle's file too.
  WriteMy("UPPER.BPZ", ValidText());
  EXPECT_TRUE(PuzzleDeleteFile(GT_MY_PUZZLES, "UPPER"));
  EXPECT_FALSE(FileExists(MyPuzzlesDir() + "/UPPER.BPZ"));
  // Built-in puzzles are never deleted.
  WriteBuiltIn("KEEP.bpz", BuiltInText(0, 0));
  EXPECT_FALSE(PuzzleDeleteFile(GT_PUZZLE, "KEEP"));
  EXPECT_TRUE(FileExists(built_in_->File("KEEP.bpz")));
}

TEST_F(PuzzlesFilesTest, SavingAPuzzleListedAsCapitalExtensionKeepsOneFile) {
  WriteMy("UP.BPZ", ValidText());
  ASSERT_TRUE(PuzzlesLoadFromFile(GT_MY_PUZZLES, "UP"));
  puzzle.width = 12;
  ASSERT_TRUE(PuzzlesSaveToFile());
  // A second file beside UP.BPZ would leave two files for one name, so the save must write to the
  // spelling already present.
  EXPECT_FALSE(FileExists(MyPuzzlesDir() + "/UP.bpz"));
  EXPECT_TRUE(testsupport::Has(ReadFile(MyPuzzlesDir() + "/UP.BPZ"), "WIDTH: 12\r\n"));
}

// ---- A new puzzle ---------------------------------------------------------------------

TEST_F(PuzzlesFilesTest, ResetMakesANewMyPuzzleAndTurnOffClearsIt) {
  memset(&puzzle, 0, sizeof(puzzle));
  // A mark past the single coming ball of a new puzzle. PuzzlesReset sets only the places it
  // counts, so the 9 is still there afterwards.
  puzzle.next_balls_types[5] = 9;
  ASSERT_TRUE(PuzzlesReset(GT_MY_PUZZLES, nullptr));
  EXPECT_STREQ("Untitled", puzzle.name);
  EXPECT_EQ(GT_MY_PUZZLES, puzzle.type);
  EXPECT_EQ(11, puzzle.width);
  EXPECT_EQ(5, puzzle.num_ball_types);
  EXPECT_EQ(5, puzzle.move_down_amount);
  EXPECT_EQ(2, puzzle.remove_up_amount);
  EXPECT_EQ(5, puzzle.fall_up_amount);
  EXPECT_EQ(1, puzzle.arcade_land_up_amount);
  EXPECT_EQ(1, puzzle.num_next_balls);
  EXPECT_EQ(0, puzzle.next_balls_types[0]);
  EXPECT_EQ(9, puzzle.next_balls_types[5]);
  for (int c = 0; c < 22; c++)
    for (int r = 0; r < 14; r++) ASSERT_EQ(-1, puzzle.cells[c][r]);
  // Reset also fills the separate list the turret draws from, not just the record.
  EXPECT_EQ(1, num_next_balls);
  EXPECT_EQ(0, next_balls_types[0]);
  ASSERT_TRUE(PuzzlesReset(GT_MY_PUZZLES, "New one"));
  EXPECT_STREQ("New one", puzzle.name);

  EXPECT_FALSE(PuzzlesReset(GT_PUZZLE, "X"));
  EXPECT_TRUE(LogHas("Invalid type"));
  // The refused type must be noticed before anything is changed, so the earlier puzzle is still in
  // place.
  EXPECT_STREQ("New one", puzzle.name);

  use_next_balls = 1;
  PuzzlesTurnOff();
  const PuzzleData zero = {};
  EXPECT_EQ(0, memcmp(&zero, &puzzle, sizeof(puzzle)));
  EXPECT_EQ(0, use_next_balls);
}

// ---- The test file --------------------------------------------------------------------

class PuzzlesTestFileTest : public PuzzlesFilesTest {
 protected:
  void SetUp() override {
    // The base set-up comes first because it empties the folders and zeroes the record; the name
    // TRIAL given after it is what the test file is named by.
    PuzzlesFilesTest::SetUp();
    ASSERT_TRUE(PuzzlesReset(GT_MY_PUZZLES, "TRIAL"));
    Fill(1.0f);
  }
  // Every record holds numbers from `base`, its flag set, padding not zero.
  void Fill(float base) {
    // The base tells records apart: x in record 2 is 3 from base 1 and 9 from base 7, so a test
    // can see whether a record was read from the file or left as it was.
    for (int i = 0; i < PUZZLE_MAX_NEXT_BALLS; i++) {
      PuzzleLaunchInfo& info = cp_next_balls_launch_infos[i];
      info.x = base + i;
      info.y = base - i;
      info.z = 0.0f;
      info.angle = base / 10.0f;
      info.recorded = 1;
      // Filled with non-zero bytes so that zeros in the file can only come from the writer, not
      // from memory that happened to be clear.
      memset(info.padding, 0xEE, sizeof(info.padding));
    }
  }
  std::string TestFile() { return TestingDir() + "/TRIAL.tes"; }
};

TEST_F(PuzzlesTestFileTest, TestFileIs1004BytesWithZeroPaddingAndReadsBack) {
  ASSERT_TRUE(PuzzlesSaveTestFile());
  const std::string bytes = ReadFile(TestFile());
  ASSERT_EQ(1004u, bytes.size());
  // The version is a little-endian float, 0x40000000. The length is given because the string would
  // otherwise end at its first zero byte.
  EXPECT_EQ(std::string("\x00\x00\x00\x40", 4), bytes.substr(0, 4));  // 2.0
  for (int i = 0; i < 50; i++) {
    // Each record is four floats (16 bytes), the flag at offset 16 and three padding bytes. Record
    // 49 starts at 984 and ends exactly at 1004.
    const size_t at = 4 + 20 * i;
    float x;
    memcpy(&x, bytes.data() + at, 4);
    EXPECT_EQ(1.0f + i, x);
    EXPECT_EQ(1, bytes[at + 16]);
    EXPECT_EQ(std::string(3, '\0'), bytes.substr(at + 17, 3));
  }
  // Overwrites the records in memory, so the values checked next must have come from the file.
  Fill(7.0f);
  ASSERT_TRUE(PuzzlesLoadTestFile());
  EXPECT_EQ(1.0f, cp_next_balls_launch_infos[0].x);
  EXPECT_EQ(1.0f - 49, cp_next_balls_launch_infos[49].y);
  EXPECT_FLOAT_EQ(0.1f, cp_next_balls_launch_infos[49].angle);
}

TEST_F(PuzzlesTestFileTest, ReadingKeepsWhatItCannotReplace) {
  ASSERT_TRUE(PuzzlesSaveTestFile());  // records from 1
  const std::string whole = ReadFile(TestFile());

  // Another version leaves every record.
  std::string other = whole;
  // Changing the highest byte makes the version 0x3F000000, or 0.5. Such a file is not an error:
  // the load returns true but takes no records.
  other[3] = 0x3F;  // 0.5
  WriteFile(TestFile(), other);
  Fill(7.0f);
  EXPECT_TRUE(PuzzlesLoadTestFile());
  EXPECT_EQ(7.0f, cp_next_balls_launch_infos[0].x);

  // A short file keeps the records read before it ended.
  WriteFile(TestFile(), whole.substr(0, 4 + 20 * 3 + 10));
  DebugResetForTests();
  EXPECT_FALSE(PuzzlesLoadTestFile());
  EXPECT_TRUE(LogHas("Problem reading file"));
  EXPECT_EQ(3.0f, cp_next_balls_launch_infos[2].x);
  // The half-read fourth record is not taken over: it keeps 10 from base 7, where the file's value
  // would have been 4.
  EXPECT_EQ(7.0f + 3, cp_next_balls_launch_infos[3].x);

  WriteFile(TestFile(), whole.substr(0, 2));
  EXPECT_FALSE(PuzzlesLoadTestFile());
  EXPECT_TRUE(LogHas("Problem reading version from file"));

  // A folder where the file should be cannot be opened.
  unlink(TestFile().c_str());
  mkdir(TestFile().c_str(), 0700);
  DebugResetForTests();
  EXPECT_FALSE(PuzzlesLoadTestFile());
  // Some systems let a folder be opened for reading and fail only at the first read, so either
  // message is right.
  EXPECT_TRUE(LogHas("Could not open testing file <" + TestFile() + ">") || LogHas("Problem reading version"));
  // Leaves nothing under that name, which the last case depends on.
  rmdir(TestFile().c_str());

  // Without a test file the records of the puzzle before stay (as the game
  // always did).
  Fill(9.0f);
  DebugResetForTests();
  EXPECT_TRUE(PuzzlesLoadTestFile());
  EXPECT_EQ(9.0f + 10, cp_next_balls_launch_infos[10].x);
  EXPECT_EQ(0, DebugGetNumMessages());
}

// ---- On the grid --------------------------------------------------------------------

class PuzzlesPlacementTest : public PuzzlesFilesTest {
 protected:
  void SetUp() override {
    PuzzlesFilesTest::SetUp();
    ASSERT_TRUE(PuzzlesReset(GT_MY_PUZZLES, "PLACE"));
    // With width 9 the borders are columns 0 and 8, so balls may stand in columns 1 to 7, and with
    // three ball types the valid colours are 0 to 2.
    puzzle.width = 9;
    puzzle.num_ball_types = 3;
    // Colour 0 becomes 9, 1 becomes 8 and 2 becomes 7. No colour maps to itself, so a mapped cell
    // can never be mistaken for an unmapped one.
    for (int i = 0; i < 10; i++) ball_type_num[i] = static_cast<EngInt8>(9 - i);
    // Every cell starts as a ball of the layout, so a cell the placement fails to rewrite shows up
    // as 4 instead of empty.
    for (auto& column : grid)
      for (GridCell& cell : column) {
        cell.type = 4;
        cell.start_layout = 1;
      }
    num_moving_balls = 3;
    num_removing_balls = 4;
    num_falling_balls = 5;
  }
};

TEST_F(PuzzlesPlacementTest, PuzzleCellsBecomeGridCellsOnlyWhereABallMayStand) {
  const struct {
    int column, row, value;
    EngUInt8 mapped, unmapped;
  } cases[] = {
      {1, 0, 0, 9, 0},            // colour: mapped through ball_type_num
      {2, 0, 2, 7, 2},            // the last colour
      {3, 0, 3, BALL_NONE, BALL_NONE},  // a colour at or above the count
      {4, 0, 10, 10, 10},         // wildcard as it is
      {5, 0, 12, 12, 12},         // stone as it is
      {6, 0, 11, BALL_NONE, BALL_NONE},  // exploding: never on the grid
      {7, 0, 40, BALL_NONE, BALL_NONE},  // not a ball type
      {0, 0, 1, BALL_NONE, BALL_NONE},   // left border
      {8, 0, 1, BALL_NONE, BALL_NONE},   // right border (width - 1)
      {15, 3, 1, BALL_NONE, BALL_NONE},  // beyond the width
      {7, 13, 1, 8, 1},           // the bottom row
      {2, 5, -1, BALL_NONE, BALL_NONE},  // empty
  };
  // The cells not named here are still -1 from PuzzlesReset.
  for (const auto& c : cases) puzzle.cells[c.column][c.row] = static_cast<EngInt8>(c.value);

  for (int pass = 0; pass < 3; pass++) {
    // Mapped; asked unmapped; asked mapped during a test run.
    const char map = pass == 1 ? 0 : 1;
    cp_testing_mode = pass == 2 ? 1 : 0;
    PuzzleUpdateGridAndNextBallsFromPuzzle(map);
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << "pass " << pass << " cell " << c.column << "," << c.row);
      // Only the first pass expects mapped colours: in the third, mapping is asked for but the
      // test run overrides it.
      const EngUInt8 want = pass == 0 ? c.mapped : c.unmapped;
      EXPECT_EQ(want, grid[c.column][c.row].type);
      // The layout flag goes with the ball, so a cell that ends up empty must lose the flag it was
      // given in SetUp.
      EXPECT_EQ(want == BALL_NONE ? 0 : 1, grid[c.column][c.row].start_layout);
    }
    EXPECT_EQ(BALL_NONE, grid[20][10].type);
  }
  cp_testing_mode = 0;
}

TEST_F(PuzzlesPlacementTest, ComingBallsFillTheTurretsListAndBallsInPlayAreCleared) {
  puzzle.num_next_balls = 5;
  // Only the colours 0 and 2 are mapped, to 9 and 7; the special types stay as they are. Type 11
  // is kept as a coming ball although it is refused on the grid.
  const EngInt8 list[5] = {0, 2, 10, 11, 12};
  memcpy(puzzle.next_balls_types, list, sizeof(list));
  // Turned off beforehand to show that placing the puzzle turns it on.
  use_next_balls = 0;
  PuzzleUpdateGridAndNextBallsFromPuzzle(1);
  EXPECT_EQ(1, use_next_balls);
  EXPECT_TRUE(PuzzlesUsingNextBalls());
  ASSERT_EQ(5, PuzzlesNumNextBalls());
  EXPECT_EQ(9, next_balls_types[0]);
  EXPECT_EQ(7, next_balls_types[1]);
  EXPECT_EQ(10, next_balls_types[2]);
  EXPECT_EQ(11, next_balls_types[3]);
  EXPECT_EQ(12, next_balls_types[4]);
  EXPECT_EQ(0, num_moving_balls);
  EXPECT_EQ(0, num_removing_balls);
  EXPECT_EQ(0, num_falling_balls);

  // Taken from the front; the rest move up.
  EXPECT_EQ(9, PuzzlesGetNextBallType(0, 0));
  // With 0 as the first argument the front ball is only looked at, so the count stays 5; with 1 it
  // is taken out.
  EXPECT_EQ(5, num_next_balls);
  EXPECT_EQ(9, PuzzlesGetNextBallType(1, 0));
  EXPECT_EQ(7, PuzzlesGetNextBallType(1, 0));
  // Two balls have been taken, which leaves 10, 11 and 12 at places 0 to 2; place 3 is past the
  // end and gives -1.
  EXPECT_EQ(10, PuzzlesGetNextBallTypeAt(0));
  EXPECT_EQ(12, PuzzlesGetNextBallTypeAt(2));
  EXPECT_EQ(-1, PuzzlesGetNextBallTypeAt(3));
  EXPECT_EQ(3, num_next_balls);
  for (int i = 0; i < 3; i++) PuzzlesGetNextBallType(1, 0);
  DebugResetForTests();
  // An empty list gives -1 whether or not it is logged; the second argument alone decides about
  // the message.
  EXPECT_EQ(-1, PuzzlesGetNextBallType(1, 0));
  EXPECT_FALSE(LogHas("No next balls"));
  EXPECT_EQ(-1, PuzzlesGetNextBallType(1, 1));
  EXPECT_TRUE(LogHas("No next balls"));
  // Taking from an empty list must not push the count below zero.
  EXPECT_EQ(0, num_next_balls);
}

}  // namespace
