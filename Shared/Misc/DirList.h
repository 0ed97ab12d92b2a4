// The names in one folder, one at a time, filtered by a caller's callback.
//
// Order of use: OpenDir, PrepareToGetFilenamesInDir, GetNextFilenameInDir
// until it returns the empty string, CleanupAfterGettingFilenamesInDir,
// CloseDir. Names come in the order the file system gives them; "." is
// never listed and ".." only after IncludeParentDirectory(1); names that
// begin with a dot are offered like any other.
#ifndef DIRLIST_H
#define DIRLIST_H

#include <dirent.h>

#include "EngTypes.h"

// Accepts (non-zero) or skips a name. `index` is the number of names
// accepted so far, `name` the bare name, `folder` the listed path.
typedef char (*DIR_LIST_NEW_NAME_MATCH_CB)(int index, const char* name, const char* folder, void* context);

class DirList {
 public:
  DirList();
  ~DirList();
  DirList(const DirList&) = delete;
  DirList& operator=(const DirList&) = delete;

  // A null callback accepts every name.
  char OpenDir(const ENG_CHAR* path, DIR_LIST_NEW_NAME_MATCH_CB callback, void* context, char report);
  void IncludeParentDirectory(char include) { include_parent_ = include ? 1 : 0; }
  char PrepareToGetFilenamesInDir();
  // The next accepted name (valid until the next call), or the empty string
  // at the end of the folder.
  const ENG_CHAR* GetNextFilenameInDir();
  char CleanupAfterGettingFilenamesInDir();
  void CloseDir();

  // *folder*/*name*; the empty string when it does not fit or on misuse.
  const ENG_CHAR* GetFilenameWithPath(const ENG_CHAR* name);
  // The number of names the callback accepts (0 on misuse).
  int CountMatchedFilesInDir();

  // 0 closed, 1 opened, 2 names being read.
  char GetState() const { return state_; }
  int GetNumNamesReturned() const { return names_returned_; }

 private:
  void FreeBuffers();
  // The next entry that is neither "." nor (unless asked) ".."; null at the end.
  struct dirent* NextEntry(DIR* stream);

  ENG_CHAR* path_;
  ENG_CHAR* name_;
  ENG_CHAR* full_path_;
  DIR_LIST_NEW_NAME_MATCH_CB callback_;
  void* context_;
  char state_;
  int buffer_length_;
  int names_returned_;
  DIR* stream_;
  struct dirent* entry_;
  char include_parent_;
};

#endif
