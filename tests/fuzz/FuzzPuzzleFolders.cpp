// The puzzle folders as the game lists them: the built-in puzzles (the
// Puzzle game type, by difficulty and level) and the player's own (My
// Puzzles, by name), each folder holding files of fuzzed names and
// contents, then the lists by difficulty. The input is a list of files:
// a byte whose top bit chooses the folder (0 built in, 1 the player's) and
// whose other bits give the length of the name, the name, the length of
// the contents (2 bytes, little-endian; 0xFFFF: the contents of the file
// before) and the contents. Names a folder cannot hold ("/", NUL, "." and
// "..") are left out.
//
// Whatever the folders hold: each list has at most PUZZLE_MAX_FILES
// entries, every entry is a valid name of a file there that reads as a
// puzzle of the list's type, no name is listed twice, every such file is
// listed while the list has room, the order is the list's own, the current
// puzzle is what it was, and each difficulty list names exactly the
// built-in puzzles of its difficulty in their order. A violation aborts.
//
// The seeds are the shipped puzzles and puzzles as the game writes them.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <set>
#include <string>
#include <vector>

#include "FuzzHarness.h"
#include "PrefFolder.h"
#include "Puzzles.h"

namespace {

void Require(bool condition, const char* what) {
  if (condition) return;
  fprintf(stderr, "FuzzPuzzleFolders: %s\n", what);
  abort();
}

std::string& BuiltIn() {
  static std::string folder;
  return folder;
}

std::string Mine() { return PrefFolderGetSubFolder(PUZZLE_MY_PUZZLES_FOLDER, 1); }

void SetUp() {
  PrefFolderSetup("Quobe", 0, nullptr, 1);
  BuiltIn() = fuzz::WorkFile("BuiltInPuzzles");
  mkdir(BuiltIn().c_str(), 0700);
  PuzzlesSetBuiltInFolder(BuiltIn().c_str());
}

struct File {
  bool mine;
  std::string name;
  std::string contents;  // empty with `same`
  bool same;
};

std::string Input(const std::vector<File>& files) {
  std::string in;
  for (const File& f : files) {
    in.push_back(static_cast<char>((f.mine ? 0x80 : 0) | f.name.size()));
    in += f.name;
    const size_t n = f.same ? 0xFFFF : f.contents.size();
    in.push_back(static_cast<char>(n & 0xff));
    in.push_back(static_cast<char>(n >> 8));
    if (!f.same) in += f.contents;
  }
  return in;
}

void MakeSeeds(const fuzz::Seeds& seeds) {
  // The shipped puzzles.
  std::vector<File> shipped;
  DIR* dir = opendir(QUOBE_SHIPPED_PUZZLES);
  if (!dir) abort();
  std::vector<std::string> names;
  while (struct dirent* e = readdir(dir))
    if (e->d_name[0] != '.') names.push_back(e->d_name);
  closedir(dir);
  std::sort(names.begin(), names.end());
  for (const std::string& name : names)
    shipped.push_back({false, name, fuzz::ReadFile(std::string(QUOBE_SHIPPED_PUZZLES) + "/" + name), false});
  seeds.Write("shipped", Input(shipped));
  seeds.Write("shipped-first-three", Input({shipped.begin(), shipped.begin() + 3}));

  // The player's puzzles as the game writes them.
  std::vector<File> mine;
  const char* const kNames[] = {"ZED", "ALPHA", "MY PUZZLE-1", "B_2"};
  for (const char* name : kNames) {
    if (!PuzzlesReset(GT_MY_PUZZLES, name)) abort();
    puzzle.width = 9 + static_cast<int>(strlen(name)) % 3;
    puzzle.cells[2][0] = 1;
    if (!PuzzlesSaveToFile()) abort();
    mine.push_back({true, std::string(name) + ".bpz", fuzz::ReadFile(cp_filename), false});
  }
  seeds.Write("mine", Input(mine));
  // More files than a list takes.
  std::vector<File> many = {mine[0]};
  for (int i = 0; i <= PUZZLE_MAX_FILES; i++) many.push_back({true, "P" + std::to_string(i) + ".bpz", "", true});
  seeds.Write("mine-too-many", Input(many));
  // Spellings of the extension, names of every length.
  seeds.Write("spellings", Input({{true, "ABC.BPZ", mine[1].contents, false},
                                  {true, "ABC.bpz", "", true},
                                  {true, "Abc.Bpz", "", true},
                                  {true, "ABCDEFGHIJKLMN.bpz", "", true},
                                  {true, "ABCDEFGHIJKLMNO.bpz", "", true},
                                  {false, "X.bpz", shipped[0].contents, false}}));
}

void EmptyFolder(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  std::vector<std::string> names;
  while (struct dirent* e = readdir(dir))
    if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0) names.push_back(e->d_name);
  closedir(dir);
  for (const std::string& name : names) unlink((folder + "/" + name).c_str());
}

// The base name of a file that the listing looks at, or "".
std::string ListedBase(const std::string& file) {
  if (file.size() < 5 || file.size() > 4 + PUZZLE_MAX_NAME_LENGTH) return "";
  if (strcasecmp(file.c_str() + file.size() - 4, ".bpz") != 0) return "";
  return file.substr(0, file.size() - 4);
}

void CheckList(GameType type, const PuzzleFileEntry* list, int count, const std::set<std::string>& files) {
  Require(count >= 0 && count <= PUZZLE_MAX_FILES, "list size");
  // What can be listed: the files whose base name reads as a puzzle of the type.
  std::set<std::string> readable;
  const PuzzleData before = puzzle;
  for (const std::string& file : files) {
    const std::string base = ListedBase(file);
    if (!base.empty() && PuzzlesLoadFromFile(type, base.c_str())) readable.insert(base);
  }
  puzzle = before;
  std::set<std::string> listed;
  for (int i = 0; i < count; i++) {
    const PuzzleFileEntry& e = list[i];
    Require(memchr(e.name, 0, sizeof(e.name)) != nullptr, "name terminated");
    Require(PuzzlesIsNameOk(e.name), "a valid name");
    Require(readable.count(e.name) == 1, "a file that reads as a puzzle of the type");
    Require(listed.insert(e.name).second, "listed once");
    if (i == 0) continue;
    const PuzzleFileEntry& p = list[i - 1];
    if (type == GT_PUZZLE)
      Require(
          p.difficulty < e.difficulty || (p.difficulty == e.difficulty &&
                                          (p.level < e.level || (p.level == e.level && strcmp(p.name, e.name) < 0))),
          "by difficulty, level and name");
    else
      Require(strcmp(p.name, e.name) < 0, "by name");
  }
  if (count < PUZZLE_MAX_FILES) Require(listed == readable, "every readable file listed");
  if (type == GT_PUZZLE) {
    for (int i = 0; i < count; i++) {
      Require(PuzzlesLoadFromFile(type, list[i].name), "reads again");
      Require(puzzle.difficulty == list[i].difficulty && puzzle.level == list[i].level, "its difficulty and level");
    }
    puzzle = before;
  }
}

}  // namespace

QUOBE_FUZZ_HARNESS_WITH_SET_UP(MakeSeeds, SetUp)
// Room for the shipped puzzles, and for more files than a list takes.
QUOBE_FUZZ_MAX_LEN(64 * 1024)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EmptyFolder(BuiltIn());
  EmptyFolder(Mine());
  std::set<std::string> files[2];
  std::string previous;
  size_t at = 0;
  while (at < size) {
    const bool mine = (data[at] & 0x80) != 0;
    const size_t name_length = data[at] & 0x7f;
    at++;
    if (name_length > size - at) break;
    const std::string name(reinterpret_cast<const char*>(data) + at, name_length);
    at += name_length;
    if (size - at < 2) break;
    const size_t length = data[at] | data[at + 1] << 8;
    at += 2;
    std::string contents = previous;
    if (length != 0xFFFF) {
      contents.assign(reinterpret_cast<const char*>(data) + at, length < size - at ? length : size - at);
      at += contents.size();
    }
    previous = contents;
    if (name.empty() || name == "." || name == ".." || name.find_first_of(std::string("/\0", 2)) != std::string::npos)
      continue;
    const std::string folder = mine ? Mine() : BuiltIn();
    if (!fuzz::WriteFile(folder + "/" + name, reinterpret_cast<const uint8_t*>(contents.data()), contents.size()))
      continue;
    files[mine].insert(name);
  }

  PuzzleData current;
  memset(&current, 0x5A, sizeof(current));
  puzzle = current;
  PuzzlesLoadAllPuzzles();
  Require(memcmp(&current, &puzzle, sizeof(puzzle)) == 0, "the current puzzle is kept");
  CheckList(GT_PUZZLE, puzzle_files, num_puzzles, files[0]);
  CheckList(GT_MY_PUZZLES, my_puzzle_files, num_my_puzzles, files[1]);

  for (int d = -1; d <= PUZZLE_NUM_DIFFICULTIES; d++) {
    std::vector<std::string> want;
    for (int i = 0; i < num_puzzles; i++)
      if (puzzle_files[i].difficulty == d && d >= 0 && d < PUZZLE_NUM_DIFFICULTIES)
        want.push_back(puzzle_files[i].name);
    Require(PuzzlesDiffListCount(d) == static_cast<int>(want.size()), "difficulty list length");
    for (int i = 0; i < static_cast<int>(want.size()); i++) {
      const char* name = PuzzlesDiffListName(d, i);
      Require(name && want[static_cast<size_t>(i)] == name, "difficulty list names");
    }
    Require(!PuzzlesDiffListName(d, static_cast<int>(want.size())) && !PuzzlesDiffListName(d, -1), "outside the list");
  }
  return 0;
}
