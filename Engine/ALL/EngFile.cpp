/*
 * Wraps a stdio stream in an object that remembers its direction, and builds operations on named
 * files, folders and path strings around it. The open functions end in OpenWithMode, which fills
 * the object's fields, and Close clears them again; reads and writes first check the direction,
 * while moves need just a stream. Failures come back as 0 or null, mostly with a log line under
 * the name of the reporting function. Copying, renaming and existence tests rest on the _LINUX
 * helpers. The user-folder functions reserve space in the caller's buffer before the lookup and
 * then append the folder names to the path found.
 */
#include "EngFile.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <string>

#include "EngDebug.h"
#include "EngMisc.h"

// ---- EngFile -----------------------------------------------------------------------

EngFile::EngFile() : open_(0), for_reading_(0), text_mode_(0), stream_(nullptr) {}

// A constructor cannot return failure. After a failed open the stream stays null, so a later Read
// or Write reports that the file is not open and returns 0.
EngFile::EngFile(const ENG_CHAR* path, char for_writing, char text_mode)
    : open_(0), for_reading_(0), text_mode_(0), stream_(nullptr) {
  if (for_writing)
    OpenForWriting(path, text_mode);
  else
    OpenForReading(path, text_mode, 1);
}

// The result of Close is lost here. Buffered bytes may reach the disk only at fclose, so a writer
// that must know whether they did calls Close itself and checks it.
EngFile::~EngFile() { Close(); }

// Text mode and binary mode are the same here, so the mode strings carry no
// "t"; "e" keeps the descriptor out of programs started later.
char EngFile::OpenWithMode(const ENG_CHAR* path, char text_mode, const char* mode) {
  // The fields change only after fopen succeeds, so a failed open leaves the object closed and
  // ready for another try.
  stream_ = fopen(path, mode);
  if (!stream_) return 0;
  open_ = 1;
  // The first letter of the mode decides the direction: "re" allows reading, while "we" and "ae"
  // allow writing. No mode used here allows both.
  for_reading_ = mode[0] == 'r';
  text_mode_ = text_mode ? 1 : 0;
  return 1;
}

// Shared start of the three opens for writing. An empty path is refused before the open file is
// looked at, so that file stays open. With a usable path, a file still open is reported and
// closed, and the new open goes ahead.
char EngFile::ReadyToOpen(const char* func, const ENG_CHAR* path) {
  if (!path || !path[0]) {
    DebugErrorAlt(func, "No filename specified");
    return 0;
  }
  if (open_ || stream_) {
    DebugErrorAlt(func, "File was already opened [%s]", path);
    Close();
  }
  return 1;
}

char EngFile::OpenForWriting(const ENG_CHAR* path, char text_mode) {
  if (!ReadyToOpen(ENG_FUNC, path)) return 0;
  // Mode "w" cuts an existing file to zero length at once, so its old contents are gone even if
  // nothing is written afterwards.
  if (!OpenWithMode(path, text_mode, "we")) {
    // The log itself may be what failed to open: standard error only.
    DebugErrorQuickAlt(ENG_FUNC, "Could not open or create file <%s>", path);
    return 0;
  }
  return 1;
}

char EngFile::CreateForWriting(const ENG_CHAR* path, char text_mode) {
  if (!ReadyToOpen(ENG_FUNC, path)) return 0;
  if (!OpenWithMode(path, text_mode, "we")) {
    DebugErrorAlt(ENG_FUNC, "Could not create file <%s>", path);
    return 0;
  }
  return 1;
}

// Existing contents are kept. In append mode the C library puts each write at the end of the file,
// even after a move to another position.
char EngFile::OpenForAppending(const ENG_CHAR* path, char text_mode) {
  if (!ReadyToOpen(ENG_FUNC, path)) return 0;
  if (!OpenWithMode(path, text_mode, "ae")) {
    DebugErrorAlt(ENG_FUNC, "Could not open or create file <%s>", path);
    return 0;
  }
  return 1;
}

char EngFile::OpenForReading(const ENG_CHAR* path, char text_mode, char report) {
  // Does not use ReadyToOpen, for two reasons: an open file is closed here even when the new path
  // is empty, and `report` can silence the messages about a missing name or file. The message
  // about a file still open is logged regardless.
  if (open_ || stream_) {
    DebugErrorAlt(ENG_FUNC, "File was already opened [%s]", EngReturnSafeString(path));
    Close();
  }
  if (!path || !path[0]) {
    if (report) DebugErrorAlt(ENG_FUNC, "No filename specified");
    return 0;
  }
  if (!OpenWithMode(path, text_mode, "re")) {
    if (report) DebugErrorAlt(ENG_FUNC, "Could not open file <%s>", path);
    return 0;
  }
  return 1;
}

char EngFile::OpenForReadingIfExists(const ENG_CHAR* path, char text_mode) {
  return OpenForReading(path, text_mode, 0);
}

// Closing an object that has nothing open counts as success, so calling this twice, or once before
// the destructor, does no harm.
char EngFile::Close() {
  if (!open_ && !stream_) return 1;
  int rc = stream_ ? fclose(stream_) : 0;
  // The fields are cleared before the result is examined, because fclose gives up the stream even
  // when it fails. A second fclose on the same pointer would be undefined.
  open_ = 0;
  for_reading_ = 0;
  text_mode_ = 0;
  stream_ = nullptr;
  if (rc != 0) {
    DebugErrorAlt(ENG_FUNC, "Could not close file");
    return 0;
  }
  return 1;
}

// `reading` names the direction that the caller needs: 1 for the reading functions, 0 for the
// writing ones, Printf and Flush. The message appears under `func`, so the log names the public
// method and not this check.
char EngFile::IsOpenFor(const char* func, char reading) const {
  if (!stream_) {
    DebugErrorAlt(func, "File is not open");
    return 0;
  }
  if (reading && !for_reading_) {
    DebugErrorAlt(func, "File is not open for reading");
    return 0;
  }
  if (!reading && for_reading_) {
    DebugErrorAlt(func, "File is not open for writing");
    return 0;
  }
  return 1;
}

char EngFile::HasStream(const char* func) const {
  if (stream_) return 1;
  DebugErrorAlt(func, "File is not opened");
  return 0;
}

// All or nothing: 1 means that exactly `count` bytes arrived. With a count of 0 the comparison
// holds at once and the call succeeds.
char EngFile::Read(void* buffer, EngUInt32 count, char report) {
  if (!IsOpenFor(ENG_FUNC, 1)) return 0;
  if (!buffer) {
    DebugErrorAlt(ENG_FUNC, "Nowhere to read to");
    return 0;
  }
  size_t got = fread(buffer, 1, count, stream_);
  if (got == count) return 1;
  // `report` silences just the case where nothing was read, which lets a caller read up to the end
  // of a file quietly. A partial read is logged in either case: asking for 10 bytes with 4 left
  // logs "read 4 not 10", returns 0 and has still moved the position and changed the buffer.
  if (got == 0) {
    if (report) DebugErrorAlt(ENG_FUNC, "Could not read from file");
    return 0;
  }
  DebugErrorAlt(ENG_FUNC, "Problem reading from file [ read %u not %u ]", static_cast<unsigned>(got),
                static_cast<unsigned>(count));
  return 0;
}

// Unlike Read, a short count is a normal result and is not logged. The value 0 can mean the end of
// the file, an error or a refused call.
EngUInt32 EngFile::FRead(void* buffer, EngUInt32 count) {
  if (!IsOpenFor(ENG_FUNC, 1)) return 0;
  if (!buffer) {
    DebugErrorAlt(ENG_FUNC, "Nowhere to read to");
    return 0;
  }
  return static_cast<EngUInt32>(fread(buffer, 1, count, stream_));
}

char EngFile::ReadLine(ENG_CHAR* buffer, int size) {
  if (!IsOpenFor(ENG_FUNC, 1)) return 0;
  // A buffer with no room for a character besides the terminator could
  // never receive a line.
  if (!buffer || size < 2) {
    DebugErrorAlt(ENG_FUNC, "Nowhere to read to");
    return 0;
  }
  // fgets stores at most size - 1 characters and keeps the newline. With size 6 the line
  // "abcdefgh" arrives as "abcde" and then as "fgh" with its newline. The end of the file and a
  // read error both give 0 without a message.
  return fgets(buffer, size, stream_) ? 1 : 0;
}

char EngFile::Write(const void* data, EngUInt32 count) {
  if (!IsOpenFor(ENG_FUNC, 0)) return 0;
  if (!data) {
    DebugErrorAlt(ENG_FUNC, "Nowhere to write from");
    return 0;
  }
  // Writing zero bytes ends in the failure below, so callers with possibly empty data must test
  // the length first, as Printf does.
  size_t put = count ? fwrite(data, 1, count, stream_) : 0;
  if (put == 0) {
    DebugErrorAlt(ENG_FUNC, "Could not write to file");
    return 0;
  }
  // Whatever the mode, bytes that did not reach the file are lost data.
  if (put != count) {
    DebugErrorAlt(ENG_FUNC, "Only wrote %u of %u bytes to file", static_cast<unsigned>(put),
                  static_cast<unsigned>(count));
    return 0;
  }
  return 1;
}

// Returns the number of bytes accepted and leaves a short count for the caller to judge. Unlike
// Write, it logs nothing about one.
EngUInt32 EngFile::FWrite(const void* data, EngUInt32 count) {
  if (!IsOpenFor(ENG_FUNC, 0)) return 0;
  if (!data) {
    DebugErrorAlt(ENG_FUNC, "Nowhere to write from");
    return 0;
  }
  return static_cast<EngUInt32>(fwrite(data, 1, count, stream_));
}

// Formats into a buffer of this call (the log writes from any thread, so
// no buffer is shared); output longer than the stack buffer gets a block
// of its own size, so nothing is ever cut.
char EngFile::Printf(const char* format, ...) {
  if (!IsOpenFor(ENG_FUNC, 0)) return 0;
  if (!format) {
    DebugErrorAlt(ENG_FUNC, "No format specified");
    return 0;
  }
  char local[2058];
  va_list ap;
  va_start(ap, format);
  va_list again;
  // The first vsnprintf uses up `ap`, and a second pass over the same list would be undefined. The
  // copy has to be taken before that pass, and it is ended below whether or not it was used.
  va_copy(again, ap);
  int length = vsnprintf(local, sizeof(local), format, ap);
  va_end(ap);
  char* text = local;
  // vsnprintf returns the full length without the terminator, even when it had to cut. A text of
  // 2057 characters just fits in the 2058 bytes; one of 2058 gets a block of 2059 and is formatted
  // again.
  if (length >= static_cast<int>(sizeof(local))) {
    text = static_cast<char*>(EngMalloc(static_cast<size_t>(length) + 1, "EngFile::Printf", 0));
    if (text) vsnprintf(text, static_cast<size_t>(length) + 1, format, again);
  }
  va_end(again);
  if (length < 0) {
    DebugErrorAlt(ENG_FUNC, "Could not format text");
    return 0;
  }
  if (!text) return 0;  // EngMalloc reported it
  char ok = 1;
  // An empty text is a success with nothing to do, whereas Write would refuse a count of 0.
  if (length > 0 && !Write(text, static_cast<EngUInt32>(length))) {
    DebugErrorAlt(ENG_FUNC, "Could not write to file");
    ok = 0;
  }
  // `text` points either at the stack buffer or at the block from EngMalloc, and only the block
  // may be freed. This is reached after a failed write too, so the block does not leak.
  if (text != local) EngFree(text, 1, "EngFile::Printf");
  return ok;
}

char EngFile::Flush() {
  if (!IsOpenFor(ENG_FUNC, 0)) return 0;
  if (fflush(stream_) != 0) {
    DebugErrorAlt(ENG_FUNC, "Could not flush file");
    return 0;
  }
  return 1;
}

// Needs a stream but no particular direction. clearerr also removes an error mark that fseek may
// leave in place.
char EngFile::Rewind() {
  if (!HasStream(ENG_FUNC)) return 0;
  if (fseek(stream_, 0, SEEK_SET) != 0) {
    DebugErrorAlt(ENG_FUNC, "Error rewinding file");
    return 0;
  }
  clearerr(stream_);
  return 1;
}

// Every move reports its failure with the same text.
char EngFile::MoveTo(const char* func, long offset, int whence) {
  if (!HasStream(func)) return 0;
  if (fseek(stream_, offset, whence) != 0) {
    DebugErrorAlt(func, "Error moving to end of file");
    return 0;
  }
  return 1;
}

char EngFile::MoveToPosition(EngUInt32 position) { return MoveTo(ENG_FUNC, static_cast<long>(position), SEEK_SET); }

char EngFile::MoveToPositionFromCurrentPosition(EngUInt32 offset) {
  return MoveTo(ENG_FUNC, static_cast<long>(offset), SEEK_CUR);
}

char EngFile::MoveToEnd() { return MoveTo(ENG_FUNC, 0, SEEK_END); }

// Both a failure and the start of the file give 0, so the value alone does not tell them apart.
EngUInt32 EngFile::GetPosition() {
  if (!HasStream(ENG_FUNC)) return 0;
  long position = ftell(stream_);
  return position < 0 ? 0 : static_cast<EngUInt32>(position);
}

char EngFile::IsAtEnd() {
  if (!HasStream(ENG_FUNC)) return 0;
  // The end mark is set by a read that ran into the end, not by the position. After reading
  // exactly the last byte, or after MoveToEnd, this is still 0 until another read is tried.
  return feof(stream_) ? 1 : 0;
}

// Measures by moving to the end and back, so the caller's position survives the call. Failure
// gives 0, the same value as an empty file, and differs from it only by the log line.
EngUInt32 EngFile::GetSize() {
  if (!HasStream(ENG_FUNC)) return 0;
  long position = ftell(stream_);
  long end = -1;
  if (fseek(stream_, 0, SEEK_END) == 0) end = ftell(stream_);
  if (position >= 0) fseek(stream_, position, SEEK_SET);
  if (end < 0) {
    DebugErrorAlt(ENG_FUNC, "Problem getting size");
    return 0;
  }
  return static_cast<EngUInt32>(end);
}

// ---- Named files and folders -------------------------------------------------------

static bool Empty(const ENG_CHAR* s) { return !s || !s[0]; }

char EngFileExists(const ENG_CHAR* path, char report) {
  if (Empty(path)) {
    DebugErrorAlt(ENG_FUNC, "No filename specified");
    return 0;
  }
  EngFile file;
  // Existence is tested by opening for reading, so a file that this process may not read counts as
  // absent. EngFilePathExists_LINUX is used elsewhere in this file where the path itself matters.
  if (file.OpenForReading(path, 0, 0)) {
    file.Close();
    return 1;
  }
  if (report) DebugErrorAlt(ENG_FUNC, "File not found: %s", path);
  return 0;
}

char EngFileDirectoryExists(const ENG_CHAR* path) {
  if (Empty(path)) {
    DebugErrorAlt(ENG_FUNC, "No filename specified");
    return 0;
  }
  DIR* dir = opendir(path);
  if (!dir) return 0;
  closedir(dir);
  return 1;
}

char EngFileCreateDirectory(const ENG_CHAR* path, char report) {
  if (Empty(path)) {
    DebugErrorAlt(ENG_FUNC, "No filename specified");
    return 0;
  }
  // mkdir makes one level and fails when the path already exists, so callers that accept an
  // existing folder test for it first. The process's umask narrows the 0777 rights.
  if (mkdir(path, 0777) != 0) {
    if (report) DebugErrorAlt(ENG_FUNC, "Failed to create directory <%s>", path);
    return 0;
  }
  if (!EngFileDirectoryExists(path)) {
    if (report) DebugErrorAlt(ENG_FUNC, "Directory was not created <%s>", path);
    return 0;
  }
  return 1;
}

// An open failure is logged twice, once by OpenForReading and once here. The result 0 stands for a
// failure as well as for an empty file.
EngUInt32 EngFileGetFileSize(const ENG_CHAR* path, char text_mode) {
  if (Empty(path)) {
    DebugErrorAlt(ENG_FUNC, "No filename specified");
    return 0;
  }
  EngFile file;
  if (!file.OpenForReading(path, text_mode, 1)) {
    DebugErrorAlt(ENG_FUNC, "Could not open file <%s>", path);
    return 0;
  }
  EngUInt32 size = file.GetSize();
  file.Close();
  return size;
}

char EngFileOpenReadAndClose(const ENG_CHAR* path, char text_mode, void* buffer, EngUInt32 size) {
  if (Empty(path)) {
    DebugErrorAlt(ENG_FUNC, "No filename specified");
    return 0;
  }
  EngFile file;
  if (!file.OpenForReading(path, text_mode, 0)) {
    DebugErrorAlt(ENG_FUNC, "Could not open file <%s>", path);
    return 0;
  }
  // The size must match exactly, so a longer file is refused as well as a shorter one, before
  // `buffer` is touched. GetSize puts the position back to the start, which the read below relies
  // on.
  if (file.GetSize() != size) {
    DebugErrorAlt(ENG_FUNC, "Invalid file size in <%s>", path);
    file.Close();
    return 0;
  }
  if (!file.Read(buffer, size, 1)) {
    DebugErrorAlt(ENG_FUNC, "Could not read from file <%s>", path);
    file.Close();
    return 0;
  }
  file.Close();
  return 1;
}

char EngFileDelete(const ENG_CHAR* path, char report) {
  if (Empty(path)) {
    DebugErrorAlt(ENG_FUNC, "No filename specified");
    return 0;
  }
  if (unlink(path) != 0) {
    if (report) DebugErrorAlt(ENG_FUNC, "Deletion failed.");
    return 0;
  }
  return 1;
}

char EngFileDeleteIfExists(const ENG_CHAR* path, char report) {
  if (Empty(path)) {
    DebugErrorAlt(ENG_FUNC, "No filename specified");
    return 0;
  }
  // A path that is already gone is the wanted outcome and returns 1 without a message.
  if (!EngFilePathExists_LINUX(path)) return 1;
  return EngFileDelete(path, report);
}

char EngFileDeleteDirectory(const ENG_CHAR* path) {
  if (Empty(path)) {
    DebugErrorAlt(ENG_FUNC, "No name specified");
    return 0;
  }
  // rmdir removes empty folders only; the contents have to be deleted beforehand.
  if (rmdir(path) != 0) {
    DebugErrorAlt(ENG_FUNC, "Deletion failed.");
    return 0;
  }
  return 1;
}

char EngFileCopyFile(const ENG_CHAR* source, const ENG_CHAR* target, char fail_if_exists) {
  if (Empty(source) || Empty(target)) {
    DebugErrorAlt(ENG_FUNC, "Invalid parameters");
    return 0;
  }
  // Equal strings are the quick case. The helper then compares the files themselves, because two
  // different spellings can lead to one file. This comes before the exists check, so copying a
  // file onto itself gets its own message.
  if (strcmp(source, target) == 0 || EngFileIsSameFile_LINUX(source, target)) {
    DebugErrorAlt(ENG_FUNC, "Files are the same <%s>", source);
    return 0;
  }
  if (fail_if_exists && EngFilePathExists_LINUX(target)) {
    DebugErrorAlt(ENG_FUNC, "File <%s> exists", target);
    return 0;
  }
  if (!EngFileExists(source, 0)) {
    DebugErrorAlt(ENG_FUNC, "File <%s> does not exist", source);
    return 0;
  }
  // The old target stays until the new copy is whole and replaces it.
  char copied = EngFileCopyFileContents_LINUX(source, target);
  if (copied && EngFilePathExists_LINUX(target)) return 1;
  DebugErrorAlt(ENG_FUNC, "File was not copied: <%s> to <%s>", source, target);
  return 0;
}

// The last name of a path, without trailing separators.
static std::string LastName(const ENG_CHAR* path) {
  std::string p(path);
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  size_t slash = p.rfind('/');
  return slash == std::string::npos ? p : p.substr(slash + 1);
}

char EngFileMoveFile(const ENG_CHAR* source, const ENG_CHAR* target) {
  if (Empty(source) || Empty(target)) {
    DebugErrorAlt(ENG_FUNC, "Invalid parameters");
    return 0;
  }
  // An existing folder as target means "move into it"; anything else already there is refused.
  // Moving "a/b.txt" to the folder "out" therefore gives "out/b.txt".
  char into_folder = EngFileIsDirectory_LINUX(target);
  if (!into_folder && EngFilePathExists_LINUX(target)) {
    DebugErrorAlt(ENG_FUNC, "File <%s> exists", target);
    return 0;
  }
  if (!EngFilePathExists_LINUX(source)) {
    DebugErrorAlt(ENG_FUNC, "File <%s> does not exist", source);
    return 0;
  }
  std::string destination(target);
  if (into_folder) {
    // A folder receives the file under its own name, but never in place of
    // a file of that name already there.
    if (destination.back() != '/') destination += '/';
    destination += LastName(source);
    if (EngFilePathExists_LINUX(destination.c_str())) {
      DebugErrorAlt(ENG_FUNC, "File <%s> exists", destination.c_str());
      return 0;
    }
  }
  // The result of the rename is not used. Success is judged by what is on disk afterwards: the
  // destination exists and the source is gone. The rename does not replace, which covers a file
  // that appears there after the check above.
  EngFileRenameNoReplace_LINUX(source, destination.c_str());
  char target_there = EngFilePathExists_LINUX(destination.c_str());
  char source_there = EngFilePathExists_LINUX(source);
  if (target_there && !source_there) return 1;
  if (target_there)
    DebugErrorAlt(ENG_FUNC, "Existing file still exists: <%s> to <%s>", source, target);
  else
    DebugErrorAlt(ENG_FUNC, "File was not moved: <%s> to <%s>", source, target);
  return 0;
}

char EngFileRenameDirectory(const ENG_CHAR* old_path, const ENG_CHAR* new_path) {
  if (Empty(old_path) || Empty(new_path)) {
    DebugErrorAlt(ENG_FUNC, "Invalid parameters");
    return 0;
  }
  // Unlike EngFileMoveFile, an existing folder at the new path is a refusal and not a place to
  // move into.
  if (EngFilePathExists_LINUX(new_path)) {
    DebugErrorAlt(ENG_FUNC, "File <%s> exists", new_path);
    return 0;
  }
  if (!EngFilePathExists_LINUX(old_path)) {
    DebugErrorAlt(ENG_FUNC, "File <%s> does not exist", old_path);
    return 0;
  }
  EngFileRenameNoReplace_LINUX(old_path, new_path);
  char new_there = EngFilePathExists_LINUX(new_path);
  char old_there = EngFilePathExists_LINUX(old_path);
  if (new_there && !old_there) return 1;
  if (new_there)
    DebugErrorAlt(ENG_FUNC, "Existing directory still exists: <%s> to <%s>", old_path, new_path);
  else
    DebugErrorAlt(ENG_FUNC, "Dir was not renamed: <%s> to <%s>", old_path, new_path);
  return 0;
}

char EngFileMoveToTrash(const ENG_CHAR* path) {
  if (Empty(path)) {
    DebugErrorAlt(ENG_FUNC, "No filename");
    return 0;
  }
  if (!EngFilePathExists_LINUX(path)) {
    DebugErrorAlt(ENG_FUNC, "File does not exist");
    return 0;
  }
  char trash[4096];
  if (!EngMiscGetTrashDirectory(trash, sizeof(trash))) return 0;
  std::string name = LastName(path);
  // Folder, slash, name and terminator: a folder path of 10 characters and a name of 5 need 10 + 1
  // + 5 + 1 = 17 bytes.
  size_t size = strlen(trash) + 1 + name.size() + 1;
  char* in_trash = static_cast<char*>(EngMalloc(size, "EngFileMoveToTrash", 0));
  if (!in_trash) {
    DebugStandardError(ENG_FUNC, 'OMEM');
    return 0;
  }
  snprintf(in_trash, size, "%s/%s", trash, name.c_str());
  // EngFileMoveFile refuses a destination that exists, so an earlier file of the same name in the
  // trash is deleted for good first.
  if (EngFilePathExists_LINUX(in_trash)) EngFileDelete(in_trash, 1);
  DebugInfoAlt(ENG_FUNC, "Moving <%s> to trash <%s>", path, in_trash);
  char moved = EngFileMoveFile(path, in_trash);
  EngFree(in_trash, 1, "EngFileMoveToTrash");
  return moved;
}

char EngFileWriteMemoryContentsToFile(const ENG_CHAR* path, char text_mode, const void* data, EngUInt32 size) {
  (void)text_mode;
  // A size of 0 is a bad parameter here, so this function cannot be used to create an empty file.
  if (Empty(path) || !data || size == 0) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return 0;
  }
  // Written beside the file and renamed over it, so that a failed write
  // never leaves a damaged file in place of the old one.
  int result = EngFileWriteWholeFile_LINUX(path, data, size);
  // The helper's result 1 stands for a failed open and other non-zero values for a failed write; 0
  // is success.
  if (result == 1) {
    DebugErrorAlt(ENG_FUNC, "Could not open file.");
    return 0;
  }
  if (result != 0) {
    DebugErrorAlt(ENG_FUNC, "Could not write to file.");
    return 0;
  }
  return 1;
}

EngUInt32 EngFileGetLastModifiedTime(const ENG_CHAR* path) {
  if (Empty(path)) {
    DebugErrorAlt(ENG_FUNC, "No filename");
    return 0;
  }
  // The file is opened and not just looked up, so the time is available only for files that this
  // process can read. The result is in seconds since 1970, with 0 for failure.
  FILE* file = fopen(path, "rb");
  if (!file) {
    DebugErrorAlt(ENG_FUNC, "Could not open file <%s>", path);
    return 0;
  }
  struct stat st;
  int rc = fstat(fileno(file), &st);
  fclose(file);
  if (rc != 0) {
    DebugErrorAlt(ENG_FUNC, "fstat failed");
    return 0;
  }
  return static_cast<EngUInt32>(st.st_mtime);
}

// Leaves the data as it is; callers can make the call without a platform test of their own.
void EngFileReverseWordBitsForPlatform(void* data, EngUInt32 count) {
  (void)data;
  (void)count;
}

void EngFileOutputLastError(const char* caller) {
  // errno is saved first, since the logging below may change it. For the same reason, callers
  // should call this directly after the failed operation.
  int error = errno;
  if (caller && caller[0])
    DebugErrorAlt(ENG_FUNC, "Last error %d: %s (called by %s)", error, strerror(error), caller);
  else
    DebugErrorAlt(ENG_FUNC, "Last error %d: %s", error, strerror(error));
}

// ---- Path functions ----------------------------------------------------------------

// The index of the extension's dot, or -1 after reporting under `func`.
static int ExtensionDot(const ENG_CHAR* name, const char* func) {
  if (Empty(name)) {
    DebugErrorAlt(func, "No filename.");
    return -1;
  }
  const char* dot = strrchr(name, '.');
  size_t length = strlen(name);
  // A dot at the very start or the very end does not count: "game.dat" gives 4, while ".profile"
  // and "name." give -1.
  if (!dot || dot == name || static_cast<size_t>(dot - name) == length - 1) {
    DebugErrorAlt(func, "No extension in [%s].", name);
    return -1;
  }
  return static_cast<int>(dot - name);
}

const ENG_CHAR* EngMiscGetExtensionFromFilename(const ENG_CHAR* name) {
  int dot = ExtensionDot(name, ENG_FUNC);
  // Points into the caller's string, so it is valid only as long as `name` is and must not be
  // freed.
  return dot < 0 ? nullptr : name + dot + 1;
}

ENG_CHAR* EngMiscGetBasenameFromFilename(const ENG_CHAR* name) {
  int dot = ExtensionDot(name, ENG_FUNC);
  if (dot < 0) return nullptr;
  // The last dot decides: "archive.tar.gz" has it at index 11, so 12 bytes are allocated and hold
  // "archive.tar". The caller owns the new string.
  ENG_CHAR* base = static_cast<ENG_CHAR*>(EngMalloc(static_cast<size_t>(dot) + 1, "EngMiscGetBasenameFromFilename", 0));
  if (!base) return nullptr;
  memcpy(base, name, static_cast<size_t>(dot));
  base[dot] = 0;
  return base;
}

const ENG_CHAR* EngMiscGetFilenameInPathWithFilenameString(const ENG_CHAR* path, int* separator_index, int* length,
                                                           char report) {
  if (separator_index) *separator_index = -1;
  if (length) *length = 0;
  if (Empty(path)) {
    if (report) DebugErrorAlt(ENG_FUNC, "No path");
    return nullptr;
  }
  int len = static_cast<int>(strlen(path));
  if (length) *length = len;
  if (len < 2) {
    if (report) DebugErrorAlt(ENG_FUNC, "Path too small");
    return nullptr;
  }
  // Starting at len - 2 skips a separator in the last place. For "a/b/c.txt" the length is 9 and
  // the separator is found at 3, giving "c.txt"; "a/b/" gives "b/", and "dir/" has no match and
  // gives null. `length` receives the length of the whole path, not of the name.
  for (int i = len - 2; i >= 0; i--) {
    if (path[i] == '/' || path[i] == '\\') {
      if (separator_index) *separator_index = i;
      return path + i + 1;
    }
  }
  if (report) DebugErrorAlt(ENG_FUNC, "No path/filename found");
  return nullptr;
}

const ENG_CHAR* EngMiscGetRootFolderFromPath(const ENG_CHAR* path, int* length, char* allocated) {
  if (!allocated || Empty(path)) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return nullptr;
  }
  *allocated = 0;
  // A backslash anywhere wins over a slash, so "a/b\c" has the root "a/b".
  const char* separator = strchr(path, '\\');
  if (!separator) separator = strchr(path, '/');
  int len = static_cast<int>(strlen(path));
  // With no separator, or with the first one at the very end, the caller's own pointer comes back
  // and `allocated` stays 0. "data/" is thus returned whole with length 5, while "data/maps" gives
  // a new "data" of length 4 that the caller must free.
  if (!separator || separator - path == len - 1) {
    if (length) *length = len;
    return path;
  }
  int index = static_cast<int>(separator - path);
  // A leading separator leaves no folder name in front of it, so a path such as "/usr/x" is an
  // error.
  if (index == 0) {
    DebugStandardError(ENG_FUNC, 'IERR');
    return nullptr;
  }
  ENG_CHAR* root = static_cast<ENG_CHAR*>(EngMalloc(static_cast<size_t>(index) + 1, "EngMiscGetRootFolderFromPath", 0));
  if (!root) return nullptr;
  memcpy(root, path, static_cast<size_t>(index));
  root[index] = 0;
  if (length) *length = index;
  *allocated = 1;
  return root;
}

// ---- User folders ------------------------------------------------------------------

void EngMiscUseApplicationsSupportDirectoryForApplicationDataDirectory(char on) {
  EngMiscUseApplicationsSupportDirectoryForApplicationDataDirectory_LINUX(on);
}

char EngMiscIsApplicationsSupportDirectoryBeingUsed() { return EngMiscIsApplicationsSupportDirectoryBeingUsed_LINUX(); }

char EngMiscGetUserApplicationDataDirectory(ENG_CHAR* buffer, int size) {
  return EngMiscGetUserApplicationDataDirectory_LINUX(buffer, size);
}

// Appends "/" and `name` to the path in `buffer`; fails (buffer emptied)
// when the result would not fit.
static char AppendName(ENG_CHAR* buffer, int size, const ENG_CHAR* name, const char* func) {
  size_t have = strlen(buffer);
  size_t add = strlen(name);
  // The two ones are the slash and the terminator. "/home" and "save" need 5 + 1 + 4 + 1 = 11
  // bytes, so a size of 11 fits and 10 fails.
  if (have + 1 + add + 1 > static_cast<size_t>(size)) {
    DebugErrorAlt(func, "Path too long <%s/%s>", buffer, name);
    buffer[0] = 0;
    return 0;
  }
  buffer[have] = '/';
  // The extra byte copies the terminator of `name`; the old one in `buffer` has just been
  // overwritten by the slash.
  memcpy(buffer + have + 1, name, add + 1);
  return 1;
}

// The application-data folder looked up with room left for "/" and a name
// of `room_for` characters. The lengths are checked before the lookup.
static char LookupWithRoom(ENG_CHAR* buffer, int size, size_t room_for, const char* func) {
  // With size 20 and a name of 4 the lookup gets 15 bytes: 14 characters and a terminator, and 14
  // + 1 + 4 + 1 is 20 again. The 64-bit sum can go negative for a long name instead of wrapping,
  // and a result under 2 leaves no room for even a one-character path.
  long long lookup_size = static_cast<long long>(size) - 1 - static_cast<long long>(room_for);
  if (lookup_size < 2) {
    DebugErrorAlt(func, "Path too long for buffer of %d", size);
    buffer[0] = 0;
    return 0;
  }
  return EngMiscGetUserApplicationDataDirectory(buffer, static_cast<int>(lookup_size));
}

char EngMiscGetUserApplicationDataSubDirectory(const ENG_CHAR* sub, ENG_CHAR* buffer, int size) {
  if (Empty(sub) || !buffer || size < 1) return 0;
  if (!LookupWithRoom(buffer, size, strlen(sub), ENG_FUNC)) return 0;
  return AppendName(buffer, size, sub, ENG_FUNC);
}

char EngMiscCreateUserApplicationDataSubDirectoryIfNeeded(const ENG_CHAR* sub, ENG_CHAR* buffer, int size) {
  if (Empty(sub) || !buffer || size < 1) return 0;
  if (!LookupWithRoom(buffer, size, strlen(sub), ENG_FUNC)) return 0;
  // A fresh account may not have its application-data folder yet.
  if (!EngFileDirectoryExists(buffer) && !EngFileCreateDirectoryWithParents_LINUX(buffer)) {
    DebugErrorAlt(ENG_FUNC, "Could not create dir <%s>", buffer);
    return 0;
  }
  if (!AppendName(buffer, size, sub, ENG_FUNC)) return 0;
  // The existing folder must be tested for first, because EngFileCreateDirectory fails on one.
  if (EngFileDirectoryExists(buffer)) return 1;
  if (!EngFileCreateDirectory(buffer, 1)) {
    DebugErrorAlt(ENG_FUNC, "Could not create dir <%s>", buffer);
    return 0;
  }
  return 1;
}

char EngMiscGetUserApplicationDataSubSubDirectory(const ENG_CHAR* sub, const ENG_CHAR* subsub, ENG_CHAR* buffer,
                                                  int size) {
  if (Empty(sub) || Empty(subsub) || !buffer || size < 1) return 0;
  size_t subsub_length = strlen(subsub);
  // Checked before the subtraction in the call below, which narrows the length to int.
  if (static_cast<long long>(size) - 1 - static_cast<long long>(subsub_length) < 2) {
    DebugErrorAlt(ENG_FUNC, "Path too long for buffer of %d", size);
    buffer[0] = 0;
    return 0;
  }
  // Each level reserves its own part. With size 30, a `subsub` of 5 leaves 24, and a `sub` of 4
  // then leaves 19 for the lookup. The append below uses the full size again.
  if (!EngMiscGetUserApplicationDataSubDirectory(sub, buffer, size - 1 - static_cast<int>(subsub_length))) return 0;
  return AppendName(buffer, size, subsub, ENG_FUNC);
}

char EngMiscCreateUserApplicationDataSubSubDirectoryIfNeeded(const ENG_CHAR* sub, const ENG_CHAR* subsub,
                                                             ENG_CHAR* buffer, int size) {
  if (Empty(sub) || Empty(subsub) || !buffer || size < 1) return 0;
  size_t subsub_length = strlen(subsub);
  if (static_cast<long long>(size) - 1 - static_cast<long long>(subsub_length) < 2) {
    DebugErrorAlt(ENG_FUNC, "Path too long for buffer of %d", size);
    buffer[0] = 0;
    return 0;
  }
  // The outer folder has to exist before the inner one, since EngFileCreateDirectory makes a
  // single level. On failure later on, folders already made stay in place.
  if (!EngMiscCreateUserApplicationDataSubDirectoryIfNeeded(sub, buffer, size - 1 - static_cast<int>(subsub_length)))
    return 0;
  if (!AppendName(buffer, size, subsub, ENG_FUNC)) return 0;
  if (EngFileDirectoryExists(buffer)) return 1;
  if (!EngFileCreateDirectory(buffer, 1)) {
    DebugErrorAlt(ENG_FUNC, "Could not create dir <%s>", buffer);
    return 0;
  }
  return 1;
}

char EngMiscGetDesktopDirectory(ENG_CHAR* buffer, int size) { return EngMiscGetDesktopDirectory_LINUX(buffer, size); }
char EngMiscGetDocumentsDirectory(ENG_CHAR* buffer, int size) {
  return EngMiscGetDocumentsDirectory_LINUX(buffer, size);
}
char EngMiscGetDownloadsDirectory(ENG_CHAR* buffer, int size) {
  return EngMiscGetDownloadsDirectory_LINUX(buffer, size);
}
char EngMiscGetApplicationsDirectory(ENG_CHAR* buffer, int size) {
  return EngMiscGetApplicationsDirectory_LINUX(buffer, size);
}
char EngMiscGetTrashDirectory(ENG_CHAR* buffer, int size) { return EngMiscGetTrashDirectory_LINUX(buffer, size); }
char EngMiscGetUserPhotosFolder(ENG_CHAR* buffer, int size) { return EngMiscGetUserPhotosFolder_LINUX(buffer, size); }
char EngMiscGetCurrentDirectory(ENG_CHAR* buffer, int size) { return EngMiscGetCurrentDirectory_LINUX(buffer, size); }

void EngMiscOutputCurrentDirectory() {
  char cwd[1024];
  // The buffer is emptied on failure, so the log shows "<>" and not leftover bytes.
  if (!EngMiscGetCurrentDirectory(cwd, sizeof(cwd))) cwd[0] = 0;
  DebugInfoAlt(ENG_FUNC, "CWD: <%s>", cwd);
}

// Null until a desktop query is installed, and the dimension functions fail with a log line until
// then. Setting null again removes the query.
static EngMiscDesktopDimensionsFunc emm_desktop_dimensions_func = nullptr;

void EngMiscSetDesktopDimensionsFunc(EngMiscDesktopDimensionsFunc func) { emm_desktop_dimensions_func = func; }

char EngMiscGetDesktopDimensions(int* x, int* y, int* width, int* height, char visible_only, char current_screen) {
  if (!emm_desktop_dimensions_func) {
    DebugErrorAlt(ENG_FUNC, "No desktop query installed");
    return 0;
  }
  return emm_desktop_dimensions_func(x, y, width, height, visible_only, current_screen);
}

char EngMiscGetDesktopDimensions(IDimension* dimension, char visible_only, char current_screen) {
  if (!dimension) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return 0;
  }
  // The fields are filled in place by the query; without an installed one they keep their old
  // values.
  return EngMiscGetDesktopDimensions(&dimension->x, &dimension->y, &dimension->width, &dimension->height, visible_only,
                                     current_screen);
}
