// Text files: the input read line by line and character by character, its
// encoding found from its byte-order mark, through a small buffer so that
// lines cross buffer fills.
#include <cstdlib>
#include <string>

#include "FuzzHarness.h"
#include "TextFile.h"

static void MakeSeeds(const fuzz::Seeds& seeds) {
  seeds.Write("ansi.txt", "first line\r\nsecond\rthird\nZo\xe9\n\nlast");
  seeds.Write("utf8.txt", "\xef\xbb\xbfZo\xc3\xa9 \xe2\x82\xac\r\n\xf0\x9f\x98\x80 end\n");
  std::string utf16le = "\xff\xfe";
  for (char c : std::string("Ab\r\nc\xe9")) {
    utf16le += c;
    utf16le += '\0';
  }
  utf16le += std::string("\x3d\xd8\x00\xde", 4);  // a surrogate pair
  seeds.Write("utf16le.txt", utf16le);
  std::string utf16be = "\xfe\xff";
  for (char c : std::string("Ab\nc")) {
    utf16be += '\0';
    utf16be += c;
  }
  utf16be += std::string("\xd8\x3d", 2);  // a lone high surrogate at the end
  seeds.Write("utf16be.txt", utf16be);
}

QUOBE_FUZZ_HARNESS(MakeSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = fuzz::WorkFile("input.txt");
  if (!fuzz::WriteFile(path, data, size)) return 0;
  TextFile lines;
  if (lines.Open(path.c_str(), TF_READ, TF_DETECT, 16) == TF_OK) {
    char* line = nullptr;
    char flag = 0;
    for (int i = 0; i < 100000 && lines.ReadLine(&flag, &line) == TF_OK; i++) {
    }
    free_block(line);
    lines.Close();
  }
  TextFile characters;
  if (characters.Open(path.c_str(), TF_READ, TF_DETECT, 16) == TF_OK) {
    for (int i = 0; i < 200000 && characters.ReadChar() >= 0; i++) {
    }
    characters.Close();
  }
  return 0;
}
