// The log file as the log viewer lists it: line by line, each line taken by
// its length whatever bytes it holds, so that a damaged or odd line costs
// no other line. Plain C library calls only (the fuzz harness of the log
// reading links this file alone).
#ifndef LOG_FILE_LINES_H
#define LOG_FILE_LINES_H

// The most lines listed, and the room of one line (longer lines are cut to
// LOG_LINE_SIZE - 1 bytes).
#define LOG_MAX_LINES 20000
#define LOG_LINE_SIZE 512
// The line put in front when the first lines were left out.
#define LOG_TRUNCATED_TEXT "(Entries Truncated)"

// Given each listed line, in the file's order.
typedef void (*LogFileLineFunc)(const char* line, void* context);

// Reads the file at `path`. A line ends at a line feed or at the end of the
// file; a carriage return at its end is removed, it is cut to
// LOG_LINE_SIZE - 1 bytes, every NUL in it shows as a blank and every "|"
// as ">", and empty lines are left out. Of more than LOG_MAX_LINES lines
// only the last LOG_MAX_LINES are listed, after LOG_TRUNCATED_TEXT.
// 1 when the file was read; 0, with nothing listed, when it cannot be
// opened or read.
char LogFileReadLines(const char* path, LogFileLineFunc add, void* context);

#endif
