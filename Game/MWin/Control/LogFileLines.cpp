#include "LogFileLines.h"

#include <cstdio>

namespace {

// Reads one line of `f` into `line` (LOG_LINE_SIZE bytes) as the viewer
// shows it; the part of a longer line that does not fit is skipped, so one
// line of the file stays one line. 0 at the end of the file or on a read
// error.
char ReadLine(FILE* f, char* line) {
  size_t kept = 0;
  size_t length = 0;
  int c;
  while ((c = getc_unlocked(f)) != EOF && c != '\n') {
    if (kept < LOG_LINE_SIZE - 1) line[kept++] = static_cast<char>(c);
    length++;
  }
  if (ferror(f) || (c == EOF && length == 0)) return 0;
  // A carriage return ends the line only when the whole line was kept.
  if (length == kept && kept > 0 && line[kept - 1] == '\r') kept--;
  line[kept] = 0;
  for (size_t i = 0; i < kept; i++) {
    if (line[i] == 0) line[i] = ' ';
    if (line[i] == '|') line[i] = '>';
  }
  return 1;
}

}  // namespace

char LogFileReadLines(const char* path, LogFileLineFunc add, void* context) {
  if (!path || !add) return 0;
  FILE* f = fopen(path, "rb");
  if (!f) return 0;
  char line[LOG_LINE_SIZE];
  long count = 0;
  while (ReadLine(f, line))
    if (line[0]) count++;
  if (ferror(f)) {
    fclose(f);
    return 0;
  }
  long skip = count > LOG_MAX_LINES ? count - LOG_MAX_LINES : 0;
  if (skip) add(LOG_TRUNCATED_TEXT, context);
  rewind(f);
  while (ReadLine(f, line)) {
    if (!line[0]) continue;
    if (skip > 0) {
      skip--;
      continue;
    }
    add(line, context);
  }
  fclose(f);
  return 1;
}
