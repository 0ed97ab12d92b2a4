/*
 * Builds paths below the program's data folder, the desktop and the downloads folder in shared
 * static buffers. A folder getter fills pf_buffer, then a helper joins one checked name to it in
 * pf_buffer2, so the folder has to be fetched first each time. The rest serves start-up: moving an
 * old folder, locking the main folder against a second process and testing whether it can be
 * written. Locking and testing use the name PrefFolderSetup stored; while that is empty, the main
 * folder is the current one.
 */
#include "PrefFolder.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "EngDebug.h"
#include "EngFile.h"
#include "EngMisc.h"

ENG_CHAR pf_folder_name[PF_FOLDER_NAME_SIZE] = "";
ENG_CHAR pf_buffer[PF_BUFFER_SIZE] = "";
ENG_CHAR pf_buffer2[PF_BUFFER_SIZE] = "";
ENG_CHAR pf_buffer3[PF_BUFFER_SIZE] = "";

#define PF_MAKER_FOLDER "BrenkGames"
#define PF_DEFAULT_LOG_FILE "LogFile.txt"
#define PF_TEMP_FILE "Temp.dat"
// mkostemp needs the six X's at the end and replaces them to get a name not yet in use.
#define PF_WRITE_CHECK_FILE ".write-check-XXXXXX"

// The lock on the main folder: its file, open for the process's life.
static int pf_lock_fd = -1;
static ENG_CHAR pf_lock_path[PF_BUFFER_SIZE] = "";
// The last writability check found the main folder read-only.
static char pf_main_folder_read_only = 0;

// `max_length` counts the terminator: with 128 a name may have 127 characters. The length is
// compared as a signed number so that a negative limit refuses every name. ".." is refused
// anywhere, even in "a..b".
char PrefFolderIsNameUsable(const ENG_CHAR* name, int max_length) {
  if (!name || !name[0]) return 0;
  size_t length = strlen(name);
  if (static_cast<long long>(length) >= max_length) return 0;
  if (strchr(name, '/') || strstr(name, "..")) return 0;
  for (size_t i = 0; i < length; i++) {
    // As signed chars, bytes from 0x80 up would be negative and count as control characters;
    // unsigned, the bytes of UTF-8 names pass.
    unsigned char c = static_cast<unsigned char>(name[i]);
    if (c < 0x20 || c == 0x7F) return 0;
  }
  return 1;
}

// A copy of a name fit for a log line: control characters shown as '?'.
static void Printable(const ENG_CHAR* name, char* out, size_t size) {
  EngSafeStrcpy(out, name ? name : "", size);
  for (char* p = out; *p; p++) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (c < 0x20 || c == 0x7F) *p = '?';
  }
}

// *folder*/*name* into `out`; 0 when it does not fit (nothing is cut).
static char JoinPath(ENG_CHAR* out, size_t size, const ENG_CHAR* folder, const ENG_CHAR* name) {
  int written = snprintf(out, size, "%s/%s", folder, name);
  // snprintf leaves the terminator out of its count, so a buffer of 768 holds a path of 767
  // characters; at 768 the last one is already cut.
  if (written < 0 || static_cast<size_t>(written) >= size) {
    out[0] = 0;
    return 0;
  }
  return 1;
}

const ENG_CHAR* PrefFolderSetup(const ENG_CHAR* name, char set_log_file, const ENG_CHAR* log_file_name,
                                char use_application_support) {
  // Comes first because the switch decides where the main folder is looked for. A zero leaves the
  // switch as it is rather than turning it off.
  if (use_application_support) EngMiscUseApplicationsSupportDirectoryForApplicationDataDirectory(1);
  if (PrefFolderIsNameUsable(name, PF_FOLDER_NAME_SIZE)) {
    EngSafeStrcpy(pf_folder_name, name, sizeof(pf_folder_name));
  } else {
    DebugErrorAlt(ENG_FUNC, "Invalid folder name");
    pf_folder_name[0] = 0;
  }
  pf_main_folder_read_only = 0;
  if (set_log_file) PrefFolderSetDebugLogFile(log_file_name);
  // Needed even after the log file was set: a refused log name returns before the folder is
  // fetched, and pf_buffer must be filled for the return below.
  PrefFolderGetMainFolder();
  return pf_buffer;
}

char PrefFolderSetDebugLogFile(const ENG_CHAR* name) {
  if (!name) name = PF_DEFAULT_LOG_FILE;
  if (!PrefFolderIsNameUsable(name, PF_FOLDER_NAME_SIZE)) {
    char shown[PF_FOLDER_NAME_SIZE];
    Printable(name, shown, sizeof(shown));
    DebugErrorAlt(ENG_FUNC, "Invalid log file name <%s>", shown);
    return 0;
  }
  const ENG_CHAR* main_folder = PrefFolderGetMainFolder();
  if (!JoinPath(pf_buffer2, sizeof(pf_buffer2), main_folder, name)) {
    DebugErrorAlt(ENG_FUNC, "Path too long <%s/%s>", main_folder, name);
    return 0;
  }
  return DebugSetLogFilename(pf_buffer2, 1);
}

const ENG_CHAR* PrefFolderGetMainFolder() {
  if (!pf_folder_name[0]) {
    DebugErrorAlt(ENG_FUNC, "Folder name is empty");
    EngSafeStrcpy(pf_buffer, ".", sizeof(pf_buffer));
    return pf_buffer;
  }
  if (!EngMiscCreateUserApplicationDataSubSubDirectoryIfNeeded(PF_MAKER_FOLDER, pf_folder_name, pf_buffer,
                                                               sizeof(pf_buffer))) {
    DebugErrorAlt(ENG_FUNC, "Could not create/get directory");
    EngSafeStrcpy(pf_buffer, ".", sizeof(pf_buffer));
  }
  return pf_buffer;
}

// *folder*/*file* in pf_buffer2 for the folder already in pf_buffer.
static const ENG_CHAR* WithFileAppended(const ENG_CHAR* file, const char* func) {
  if (!file || !file[0]) {
    DebugErrorAlt(func, "No file specified");
    return pf_buffer;
  }
  // Names that are too long or unusable all become the same file, so two refused names share one
  // path.
  if (strlen(file) >= PF_FOLDER_NAME_SIZE) {
    DebugErrorAlt(func, "Filename too long");
    file = PF_TEMP_FILE;
  } else if (!PrefFolderIsNameUsable(file, PF_FOLDER_NAME_SIZE)) {
    // A name that would lead out of the folder is treated as one that is
    // too long: it never reaches the path.
    char shown[PF_FOLDER_NAME_SIZE];
    Printable(file, shown, sizeof(shown));
    DebugErrorAlt(func, "Invalid file name <%s>", shown);
    file = PF_TEMP_FILE;
  }
  if (!JoinPath(pf_buffer2, sizeof(pf_buffer2), pf_buffer, file)) {
    DebugErrorAlt(func, "Path too long <%s/%s>", pf_buffer, file);
    return pf_buffer;
  }
  return pf_buffer2;
}

// *folder*/*name* in pf_buffer2 for the folder already in pf_buffer,
// created when asked; the folder itself on failure.
static const ENG_CHAR* SubFolder(const ENG_CHAR* name, char create, const char* func) {
  if (!PrefFolderIsNameUsable(name, PF_FOLDER_NAME_SIZE)) {
    DebugErrorAlt(func, "Invalid sub folder name");
    return pf_buffer;
  }
  if (!JoinPath(pf_buffer2, sizeof(pf_buffer2), pf_buffer, name)) {
    DebugErrorAlt(func, "Path too long <%s/%s>", pf_buffer, name);
    return pf_buffer;
  }
  // With `create` off the path is returned whether or not the folder exists.
  if (create && !EngFileDirectoryExists(pf_buffer2) && !EngFileCreateDirectory(pf_buffer2, 1)) {
    DebugErrorAlt(func, "Could not create directory <%s>", pf_buffer2);
    return pf_buffer;
  }
  return pf_buffer2;
}

// `file` must not point into pf_buffer, which is refilled before the name is read.
const ENG_CHAR* PrefFolderGetMainFolderWithFileAppended(const ENG_CHAR* file) {
  PrefFolderGetMainFolder();
  return WithFileAppended(file, ENG_FUNC);
}

const ENG_CHAR* PrefFolderGetSubFolder(const ENG_CHAR* name, char create) {
  PrefFolderGetMainFolder();
  return SubFolder(name, create, ENG_FUNC);
}

const ENG_CHAR* PrefFolderGetDesktopFolder() {
  if (!EngMiscGetDesktopDirectory(pf_buffer, sizeof(pf_buffer))) {
    DebugErrorAlt(ENG_FUNC, "Could not get directory");
    EngSafeStrcpy(pf_buffer, ".", sizeof(pf_buffer));
  }
  return pf_buffer;
}

const ENG_CHAR* PrefFolderGetDownloadsFolder() {
  if (!EngMiscGetDownloadsDirectory(pf_buffer, sizeof(pf_buffer))) {
    DebugErrorAlt(ENG_FUNC, "Could not get directory");
    EngSafeStrcpy(pf_buffer, ".", sizeof(pf_buffer));
  }
  return pf_buffer;
}

const ENG_CHAR* PrefFolderGetDesktopFolderWithFileAppended(const ENG_CHAR* file) {
  PrefFolderGetDesktopFolder();
  return WithFileAppended(file, ENG_FUNC);
}

const ENG_CHAR* PrefFolderGetDownloadsFolderWithFileAppended(const ENG_CHAR* file) {
  PrefFolderGetDownloadsFolder();
  return WithFileAppended(file, ENG_FUNC);
}

const ENG_CHAR* PrefFolderGetDesktopSubFolder(const ENG_CHAR* name, char create) {
  PrefFolderGetDesktopFolder();
  return SubFolder(name, create, ENG_FUNC);
}

const ENG_CHAR* PrefFolderGetDownloadsSubFolder(const ENG_CHAR* name, char create) {
  PrefFolderGetDownloadsFolder();
  return SubFolder(name, create, ENG_FUNC);
}

char PrefFolderMoveOldFolderIfExistsToApplicationSupportFolder_LINUX(const ENG_CHAR* name) {
  // Set before the first return, so that the switch is on whichever way the function ends.
  EngMiscUseApplicationsSupportDirectoryForApplicationDataDirectory(1);
  if (!name || !name[0]) return 0;
  if (!PrefFolderIsNameUsable(name, PF_FOLDER_NAME_SIZE)) {
    DebugErrorAlt(ENG_FUNC, "Invalid folder name");
    return 0;
  }
  // The data folder is there already: nothing to move.
  if (EngMiscGetUserApplicationDataSubSubDirectory(PF_MAKER_FOLDER, name, pf_buffer, sizeof(pf_buffer)) &&
      EngFileDirectoryExists(pf_buffer))
    return 0;

  // The switch is off just for the look at the older place. pf_buffer2 keeps the path found there
  // as the source of the move.
  EngMiscUseApplicationsSupportDirectoryForApplicationDataDirectory(0);
  if (EngMiscGetUserApplicationDataSubSubDirectory(PF_MAKER_FOLDER, name, pf_buffer2, sizeof(pf_buffer2)) &&
      EngFileDirectoryExists(pf_buffer2)) {
    EngMiscUseApplicationsSupportDirectoryForApplicationDataDirectory(1);
    // Creates the parent alone: the rename needs it, while the folder itself is to come from the
    // move. Its path goes to pf_buffer3 so that the source in pf_buffer2 is not overwritten.
    if (EngMiscCreateUserApplicationDataSubDirectoryIfNeeded(PF_MAKER_FOLDER, pf_buffer3, sizeof(pf_buffer3)) &&
        EngMiscGetUserApplicationDataSubSubDirectory(PF_MAKER_FOLDER, name, pf_buffer, sizeof(pf_buffer))) {
      DebugInfoAlt(ENG_FUNC, "Moving preferences folder from <%s> to <%s>", pf_buffer2, pf_buffer);
      EngFileRenameDirectory(pf_buffer2, pf_buffer);
    }
  }
  EngMiscUseApplicationsSupportDirectoryForApplicationDataDirectory(1);
  // 1 says that no folder was found at the new place; it does not tell whether one was moved.
  return 1;
}

PrefFolderLockResult PrefFolderLockMainFolder(const ENG_CHAR* lock_file) {
  const ENG_CHAR* path = PrefFolderGetMainFolderWithFileAppended(lock_file);
  // An flock belongs to the opened file, not to the process: opening the same file again and
  // locking it would fail against this process's own lock and report the folder as held elsewhere.
  if (pf_lock_fd >= 0 && strcmp(path, pf_lock_path) == 0) return PF_LOCK_TAKEN;
  // Never inherited by a program this one starts (a browser would keep the
  // folder locked after the game has ended); a link is not followed.
  int fd = open(path, O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
  if (fd < 0) {
    // A read-only folder may still hold the file from an earlier run.
    const int error = errno;
    // flock does not need write access. When this open fails too, the errno of the first is put
    // back, since it tells why the file could not be made.
    fd = open(path, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
      errno = error;
      return PF_LOCK_UNAVAILABLE;
    }
  }
  struct stat st;
  // A FIFO or the folder itself may open for reading and is turned away here; O_NONBLOCK keeps the
  // open of a FIFO from waiting for a writer. A successful fstat sets no errno, hence the EINVAL.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    errno = EINVAL;
    return PF_LOCK_UNAVAILABLE;
  }
  // LOCK_NB answers at once instead of waiting for the other process. errno is saved because close
  // may change it.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    close(fd);
    errno = error;
    return error == EWOULDBLOCK ? PF_LOCK_HELD_ELSEWHERE : PF_LOCK_UNAVAILABLE;
  }
  // The lock of a folder used before (tests set up several) is let go.
  if (pf_lock_fd >= 0) close(pf_lock_fd);
  // Reached only with the new lock in hand, so a failure further up leaves the former lock in
  // force.
  pf_lock_fd = fd;
  EngSafeStrcpy(pf_lock_path, path, sizeof(pf_lock_path));
  return PF_LOCK_TAKEN;
}

char PrefFolderCheckMainFolderWritable() {
  // mkostemp writes the chosen name into its argument, so the template needs a buffer of its own,
  // from which unlink then takes the name.
  ENG_CHAR probe[PF_BUFFER_SIZE];
  pf_main_folder_read_only = 0;
  // A path too long to be tested gives 1 and leaves the flag clear.
  if (!JoinPath(probe, sizeof(probe), PrefFolderGetMainFolder(), PF_WRITE_CHECK_FILE)) return 1;
  int fd = mkostemp(probe, O_CLOEXEC);
  if (fd < 0) {
    // Every failure to make the file counts, a full disk as well as a missing permission.
    pf_main_folder_read_only = 1;
    return 0;
  }
  close(fd);
  unlink(probe);
  return 1;
}

char PrefFolderIsMainFolderReadOnly() { return pf_main_folder_read_only; }
