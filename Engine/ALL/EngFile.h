// The engine's contact with the file system: the file handle `EngFile`, the
// functions on named files and folders, the path functions and the user
// folder lookups.
//
// Paths are 8-bit strings with "/" as separator. Every failure is logged
// under the reporting function's name and returns 0 (a size or count of 0,
// a null pointer, or the empty string where a function returns text).
#ifndef ENGFILE_H
#define ENGFILE_H

#include <cstdio>

#include "EngTypes.h"

// ---- The file handle ---------------------------------------------------------------

// A stdio stream with all-or-nothing reads and writes. Text mode and binary
// mode behave the same on this platform. Not copyable; the destructor
// closes the stream.
class EngFile {
 public:
  EngFile();
  // Opens at once: for writing `OpenForWriting(path, text_mode)`, else
  // `OpenForReading(path, text_mode, 1)`.
  EngFile(const ENG_CHAR* path, char for_writing, char text_mode);
  ~EngFile();
  EngFile(const EngFile&) = delete;
  EngFile& operator=(const EngFile&) = delete;

  // Opening. A handle that is already open is reported and closed first.
  // The open failure of OpenForWriting goes to the standard error stream
  // only (never into the log).
  char OpenForWriting(const ENG_CHAR* path, char text_mode);
  char CreateForWriting(const ENG_CHAR* path, char text_mode);
  char OpenForAppending(const ENG_CHAR* path, char text_mode);
  char OpenForReading(const ENG_CHAR* path, char text_mode, char report = 1);
  char OpenForReadingIfExists(const ENG_CHAR* path, char text_mode);

  // Closes the stream and clears the handle; nothing on a closed handle.
  // Returns 0 (with "Could not close file") when the system reported an
  // error while closing, such as buffered data that could not be written;
  // 1 otherwise.
  char Close();

  // All or nothing: 1 only when exactly `count` bytes were read. No byte
  // read gives 0, reported only with `report`; a partial read is always
  // reported.
  char Read(void* buffer, EngUInt32 count, char report = 1);
  // The number of bytes read; a short read is not reported.
  EngUInt32 FRead(void* buffer, EngUInt32 count);
  // One line of at most size - 1 characters, line feed kept; 0 at the end.
  char ReadLine(ENG_CHAR* buffer, int size);

  // All or nothing: 1 only when exactly `count` (more than 0) bytes were
  // written.
  char Write(const void* data, EngUInt32 count);
  // The number of bytes written.
  EngUInt32 FWrite(const void* data, EngUInt32 count);
  // Formats and writes the whole result (any length); an empty result
  // writes nothing and returns 1.
  char Printf(const char* format, ...) ENG_PRINTF(2, 3);
  // Hands the bytes the stream still buffers to the system; 0 (with "Could
  // not flush file") when that failed.
  char Flush();

  // Positioning. Positions and sizes are unsigned 32-bit; the offset of
  // MoveToPositionFromCurrentPosition only moves forwards.
  char Rewind();
  char MoveToPosition(EngUInt32 position);
  char MoveToPositionFromCurrentPosition(EngUInt32 offset);
  char MoveToEnd();
  EngUInt32 GetPosition();
  char IsAtEnd();
  // The size of the file; the position stays where it was.
  EngUInt32 GetSize();

  char IsOpen() const { return open_; }
  char IsOpenForReading() const { return for_reading_; }
  char IsTextMode() const { return text_mode_; }

 private:
  char OpenWithMode(const ENG_CHAR* path, char text_mode, const char* mode);
  // The checks below report under `func`, the public function's name.
  // Before opening by name for writing: a name ("No filename specified"),
  // and a handle still open reported and closed.
  char ReadyToOpen(const char* func, const ENG_CHAR* path);
  // A stream open for reading (`reading`) or for writing.
  char IsOpenFor(const char* func, char reading) const;
  // A stream at all, for positioning.
  char HasStream(const char* func) const;
  // fseek, for the Move functions.
  char MoveTo(const char* func, long offset, int whence);

  char open_;
  char for_reading_;
  char text_mode_;
  FILE* stream_;
};

// ---- Named files and folders -------------------------------------------------------

// 1 when the file can be opened for reading (a folder counts as existing).
char EngFileExists(const ENG_CHAR* path, char report);
// 1 when the folder can be opened for listing.
char EngFileDirectoryExists(const ENG_CHAR* path);
// Creates one folder (permission bits 0777 less the process mask); an
// existing folder is a failure.
char EngFileCreateDirectory(const ENG_CHAR* path, char report);
EngUInt32 EngFileGetFileSize(const ENG_CHAR* path, char text_mode);
// Reads a whole file of exactly `size` bytes into the buffer.
char EngFileOpenReadAndClose(const ENG_CHAR* path, char text_mode, void* buffer, EngUInt32 size);
char EngFileDelete(const ENG_CHAR* path, char report);
// 1 when the file is absent, else EngFileDelete.
char EngFileDeleteIfExists(const ENG_CHAR* path, char report);
// Removes an empty folder.
char EngFileDeleteDirectory(const ENG_CHAR* path);

// Copy, move and rename never run a command: characters in the names have
// no special meaning. A copy is written to a temporary file in the
// target's folder and renamed over the target only once it is whole, so a
// failed copy leaves an existing target as it was. A move onto an existing
// folder puts the file inside it under its own name; a move or rename to
// another file system copies first and removes the source only after the
// copy was written completely.
char EngFileCopyFile(const ENG_CHAR* source, const ENG_CHAR* target, char fail_if_exists);
char EngFileMoveFile(const ENG_CHAR* source, const ENG_CHAR* target);
char EngFileRenameDirectory(const ENG_CHAR* old_path, const ENG_CHAR* new_path);
char EngFileMoveToTrash(const ENG_CHAR* path);

// Writes `size` bytes to a new (or replaced) file.
char EngFileWriteMemoryContentsToFile(const ENG_CHAR* path, char text_mode, const void* data, EngUInt32 size);
// Modification time in seconds since 1970; 0 on failure.
EngUInt32 EngFileGetLastModifiedTime(const ENG_CHAR* path);
// Nothing to do on this little-endian platform.
void EngFileReverseWordBitsForPlatform(void* data, EngUInt32 count);
// Logs the system's text for the last error (errno), naming the caller
// when one is given.
void EngFileOutputLastError(const char* caller = nullptr);

// ---- Path functions ----------------------------------------------------------------

// The text after the last "." (which must be neither the first nor the last
// character); points into `name`. Null on failure.
const ENG_CHAR* EngMiscGetExtensionFromFilename(const ENG_CHAR* name);
// A new EngMalloc string of everything before the last "."; the caller
// frees it (tag "EngMiscGetBasenameFromFilename"). Null on failure.
ENG_CHAR* EngMiscGetBasenameFromFilename(const ENG_CHAR* name);
// The text after the last slash or backslash found searching backwards from
// the second-last character (so a trailing separator is kept with the last
// name). `separator_index` and `length` may be null.
const ENG_CHAR* EngMiscGetFilenameInPathWithFilenameString(const ENG_CHAR* path, int* separator_index, int* length,
                                                           char report);
// The text before the first backslash (or else the first slash). With no
// separator, or only one that ends the path, the path itself (allocated
// 0); otherwise a new EngMalloc string (tag "EngMiscGetRootFolderFromPath",
// allocated 1) that the caller frees.
const ENG_CHAR* EngMiscGetRootFolderFromPath(const ENG_CHAR* path, int* length, char* allocated);

// ---- User folders ------------------------------------------------------------------

// The application-data switch: set, the application-data folder is the
// user's data folder; cleared (at start), it is the older place, the user's
// configuration folder.
void EngMiscUseApplicationsSupportDirectoryForApplicationDataDirectory(char on);
char EngMiscIsApplicationsSupportDirectoryBeingUsed();

// Each writes a path into the caller's buffer of `size` characters and
// fails (0) rather than cut a path that does not fit. The lookups only name
// their folder; the ...IfNeeded forms make what is missing, the
// application-data folder itself included.
char EngMiscGetUserApplicationDataDirectory(ENG_CHAR* buffer, int size);
char EngMiscGetUserApplicationDataSubDirectory(const ENG_CHAR* sub, ENG_CHAR* buffer, int size);
char EngMiscCreateUserApplicationDataSubDirectoryIfNeeded(const ENG_CHAR* sub, ENG_CHAR* buffer, int size);
char EngMiscGetUserApplicationDataSubSubDirectory(const ENG_CHAR* sub, const ENG_CHAR* subsub, ENG_CHAR* buffer,
                                                  int size);
char EngMiscCreateUserApplicationDataSubSubDirectoryIfNeeded(const ENG_CHAR* sub, const ENG_CHAR* subsub,
                                                             ENG_CHAR* buffer, int size);
char EngMiscGetDesktopDirectory(ENG_CHAR* buffer, int size);
char EngMiscGetDocumentsDirectory(ENG_CHAR* buffer, int size);
char EngMiscGetDownloadsDirectory(ENG_CHAR* buffer, int size);
char EngMiscGetApplicationsDirectory(ENG_CHAR* buffer, int size);
char EngMiscGetTrashDirectory(ENG_CHAR* buffer, int size);
char EngMiscGetUserPhotosFolder(ENG_CHAR* buffer, int size);
char EngMiscGetCurrentDirectory(ENG_CHAR* buffer, int size);
// Logs the info line "CWD: <...>".
void EngMiscOutputCurrentDirectory();

// The desktop's size: the screen that holds the main window (current_screen)
// or the main display; visible_only leaves room for panels. The platform
// layer installs the query; without one the call fails. Every output may
// be null.
typedef char (*EngMiscDesktopDimensionsFunc)(int* x, int* y, int* width, int* height, char visible_only,
                                             char current_screen);
void EngMiscSetDesktopDimensionsFunc(EngMiscDesktopDimensionsFunc func);
char EngMiscGetDesktopDimensions(int* x, int* y, int* width, int* height, char visible_only, char current_screen);
char EngMiscGetDesktopDimensions(IDimension* dimension, char visible_only, char current_screen);

// ---- Linux halves ------------------------------------------------------------------

// Folder lookups (GLib): application data is the user's data folder while
// the switch is set, else the user's configuration folder; the user folders
// follow the XDG user directories.
char EngMiscGetUserApplicationDataDirectory_LINUX(ENG_CHAR* buffer, int size);
void EngMiscUseApplicationsSupportDirectoryForApplicationDataDirectory_LINUX(char on);
char EngMiscIsApplicationsSupportDirectoryBeingUsed_LINUX();
char EngMiscGetDesktopDirectory_LINUX(ENG_CHAR* buffer, int size);
char EngMiscGetDocumentsDirectory_LINUX(ENG_CHAR* buffer, int size);
char EngMiscGetDownloadsDirectory_LINUX(ENG_CHAR* buffer, int size);
char EngMiscGetApplicationsDirectory_LINUX(ENG_CHAR* buffer, int size);
char EngMiscGetTrashDirectory_LINUX(ENG_CHAR* buffer, int size);
char EngMiscGetUserPhotosFolder_LINUX(ENG_CHAR* buffer, int size);
char EngMiscGetCurrentDirectory_LINUX(ENG_CHAR* buffer, int size);

// File-system work behind copy, move and rename; no messages, the callers
// judge by the file system afterwards.
// Copies the bytes of `source` into a temporary file in the target's
// folder, checking every read, write and close, and renames it over
// `target`; the temporary is removed on failure. 1 when all went well.
char EngFileCopyFileContents_LINUX(const ENG_CHAR* source, const ENG_CHAR* target);
// Renames a file or folder without replacing an existing target; across
// file systems it copies (a folder with everything in it) and removes the
// source only after the copy is complete. 1 when all went well.
char EngFileRenameNoReplace_LINUX(const ENG_CHAR* old_path, const ENG_CHAR* new_path);
// Writes `size` bytes into a temporary file beside `path`, checking every
// write and the close, and renames it over `path`. 0 when all went well;
// 1 when the temporary file could not be made; 2 when writing, closing or
// renaming failed (the temporary is removed, an old file stays as it was).
int EngFileWriteWholeFile_LINUX(const ENG_CHAR* path, const void* data, EngUInt32 size);
// 1 when anything (file, folder, link) exists under the name.
char EngFilePathExists_LINUX(const ENG_CHAR* path);
// 1 when the name is an existing folder (following links).
char EngFileIsDirectory_LINUX(const ENG_CHAR* path);
// 1 when both names are the same file on the same device.
char EngFileIsSameFile_LINUX(const ENG_CHAR* a, const ENG_CHAR* b);
// Makes the folder and any folders above it that are missing (each readable
// by its owner only); 1 when the folder exists afterwards.
char EngFileCreateDirectoryWithParents_LINUX(const ENG_CHAR* path);

// Test seam: the rename call behind move and rename (default: rename(2)
// refusing to replace). A replacement returns 0 or -1 with errno set, so
// tests can make it report a cross-file-system rename (EXDEV). Null
// restores the default.
typedef int (*EngFileRenameFunc)(const char* old_path, const char* new_path);
void EngFileSetRenameFuncForTests(EngFileRenameFunc func);

#endif
