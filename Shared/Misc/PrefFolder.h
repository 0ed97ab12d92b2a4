// The program's data folder, "Quobe" in the maker folder "BrenkGames" in
// the user's data folder, created on demand, with the paths of files and
// sub-folders inside it.
//
// Every function returns a pointer into one of this module's static
// buffers, valid until the next call of any of them: copy a path you keep.
// None returns null: a folder that cannot be had is "." (the current
// folder). Main thread only.
#ifndef PREFFOLDER_H
#define PREFFOLDER_H

#include "EngTypes.h"

#define PF_FOLDER_NAME_SIZE 128
#define PF_BUFFER_SIZE 768

extern ENG_CHAR pf_folder_name[PF_FOLDER_NAME_SIZE];
extern ENG_CHAR pf_buffer[PF_BUFFER_SIZE];
extern ENG_CHAR pf_buffer2[PF_BUFFER_SIZE];
extern ENG_CHAR pf_buffer3[PF_BUFFER_SIZE];

// Sets the folder name (non-empty, under 128 characters, one plain name),
// optionally the log file inside the folder, and returns the main folder.
const ENG_CHAR* PrefFolderSetup(const ENG_CHAR* name, char set_log_file, const ENG_CHAR* log_file_name,
                                char use_application_support);
// Hands *main*/*name* (null: "LogFile.txt") to the log as its file, to be
// begun afresh. 0 when the name or path is unusable.
char PrefFolderSetDebugLogFile(const ENG_CHAR* name);

// The main folder, created again when it went missing.
const ENG_CHAR* PrefFolderGetMainFolder();
// *main*/*file*. A file name that is too long (128 characters or more) or
// that is not one plain name (holding "/", ".." or control characters)
// becomes "Temp.dat"; a missing one gives the main folder itself.
const ENG_CHAR* PrefFolderGetMainFolderWithFileAppended(const ENG_CHAR* file);
// *main*/*name*, created when asked; a bad name or a folder that cannot be
// created gives the main folder.
const ENG_CHAR* PrefFolderGetSubFolder(const ENG_CHAR* name, char create);

const ENG_CHAR* PrefFolderGetDesktopFolder();
const ENG_CHAR* PrefFolderGetDownloadsFolder();
const ENG_CHAR* PrefFolderGetDesktopFolderWithFileAppended(const ENG_CHAR* file);
const ENG_CHAR* PrefFolderGetDownloadsFolderWithFileAppended(const ENG_CHAR* file);
const ENG_CHAR* PrefFolderGetDesktopSubFolder(const ENG_CHAR* name, char create);
const ENG_CHAR* PrefFolderGetDownloadsSubFolder(const ENG_CHAR* name, char create);

// Run once at start-up before PrefFolderSetup: a data folder left at the
// older place (the configuration folder) moves to the data folder unless
// one is there already. Leaves the application-data switch set.
char PrefFolderMoveOldFolderIfExistsToApplicationSupportFolder_LINUX(const ENG_CHAR* name);

// 1 when `name` can stand as one entry of a folder: non-empty, shorter
// than `max_length`, without "/", ".." or control characters.
char PrefFolderIsNameUsable(const ENG_CHAR* name, int max_length);

// ---- One program per folder, and a folder that cannot be written --------------------

typedef enum {
  PF_LOCK_UNAVAILABLE = -1,    // no lock could be had (no lock file can be made)
  PF_LOCK_HELD_ELSEWHERE = 0,  // another process holds the folder
  PF_LOCK_TAKEN = 1,           // this process holds it until it ends
} PrefFolderLockResult;

// Takes the main folder for this process: an exclusive `flock` on
// *main*/*lock_file* (made when missing, never removed), held until the
// process ends; a process that holds it already answers taken again. Logs
// nothing, since it runs before the log has its file; the cause of an
// unavailable lock is in errno.
PrefFolderLockResult PrefFolderLockMainFolder(const ENG_CHAR* lock_file);
// Whether a new file can be made in the main folder (one is made and
// removed again); the answer is kept for PrefFolderIsMainFolderReadOnly.
char PrefFolderCheckMainFolderWritable();
// 1 when the last check found that nothing can be written into the main
// folder; 0 before any check and after PrefFolderSetup.
char PrefFolderIsMainFolderReadOnly();

#endif
