// The log file as the log viewer reads it, whatever bytes it holds. The
// lines listed must be exactly those of a plain model of the viewer's
// rules: the file split at its line feeds, a carriage return at the end of
// a line removed, each line cut to LOG_LINE_SIZE - 1 bytes, NUL shown as a
// blank and "|" as ">", empty lines left out, and of more than
// LOG_MAX_LINES lines the last ones after the truncation line. A
// difference aborts.
//
// The seeds are logs the engine's own logger wrote, and a log just long
// enough to be truncated.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "EngDebug.h"
#include "FuzzHarness.h"
#include "LogFileLines.h"

namespace {

// What the engine's logger writes for a few kinds of lines.
std::string LoggedLines(int kind) {
  const std::string path = fuzz::WorkFile("seed-log.txt");
  remove(path.c_str());
  if (!DebugSetLogFilename(path.c_str(), 1)) abort();
  if (kind == 0) {
    DebugInfoAlt("Main", "Game version %.3f | started", 2.42);
    DebugErrorAlt("ScoresMain::TakeReply", "Error received: <%s>", "a\\x01b\\r\\n");
    DebugNoteAlt(DEBUG_NOTE_TYPE_STANDARD, "Puzzles", "Ignoring invalid puzzle filename: [%s]", "x.bpz");
  } else {
    DebugPlainText("%s", "");
    DebugErrorAlt("Probe", "two\nlines|and a carriage return\r");
    DebugInfoAlt("Probe", "%s", std::string(700, 'L').c_str());
  }
  DebugSetLogFilename("/dev/null", 0);
  return fuzz::ReadFile(path);
}

void MakeSeeds(const fuzz::Seeds& seeds) {
  seeds.Write("logged", LoggedLines(0));
  seeds.Write("logged-odd-lines", LoggedLines(1));
  std::string many;
  for (int i = 0; i <= LOG_MAX_LINES; i++) many += "a\n";
  seeds.Write("one-line-too-many", many);
  seeds.Write("nul-inside", std::string("one\0two\nnext\r\n\0\n", 16));
}

// The viewer's rules, written out plainly.
std::vector<std::string> Model(const uint8_t* data, size_t size) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < size) {
    size_t end = start;
    while (end < size && data[end] != '\n') end++;
    std::string line(reinterpret_cast<const char*>(data) + start, end - start);
    if (line.size() <= LOG_LINE_SIZE - 1 && !line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > LOG_LINE_SIZE - 1) line.resize(LOG_LINE_SIZE - 1);
    for (char& c : line) {
      if (c == 0) c = ' ';
      if (c == '|') c = '>';
    }
    if (!line.empty()) lines.push_back(line);
    start = end + 1;
  }
  if (lines.size() > LOG_MAX_LINES) {
    lines.erase(lines.begin(), lines.end() - LOG_MAX_LINES);
    lines.insert(lines.begin(), LOG_TRUNCATED_TEXT);
  }
  return lines;
}

}  // namespace

QUOBE_FUZZ_HARNESS(MakeSeeds)
// Room for a log of more than LOG_MAX_LINES short lines.
QUOBE_FUZZ_MAX_LEN(48 * 1024)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::WorkFile("LogFile.txt");
  if (!fuzz::WriteFile(path, data, size)) abort();
  std::vector<std::string> listed;
  auto add = [](const char* line, void* context) {
    if (strlen(line) >= LOG_LINE_SIZE) abort();
    static_cast<std::vector<std::string>*>(context)->push_back(line);
  };
  if (!LogFileReadLines(path.c_str(), add, &listed)) abort();
  if (listed != Model(data, size)) {
    fprintf(stderr, "FuzzLogFile: %zu lines listed, %zu expected\n", listed.size(), Model(data, size).size());
    abort();
  }
  return 0;
}
