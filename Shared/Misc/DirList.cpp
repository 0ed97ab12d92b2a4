/*
 * Walks one directory with readdir and hands out its names through a small state machine. OpenDir
 * copies the path and allocates three buffers sized from it, the prepare step opens the stream,
 * and each fetch copies one accepted entry into name_. Counting runs on a stream of its own but
 * shares the entry filter and the callback with the fetch. CloseDir undoes all of it from every
 * state, which the destructor relies on.
 */
#include "DirList.h"

#include <cstring>

#include "EngDebug.h"
#include "EngFile.h"
#include "EngMisc.h"

static const char kEmpty[] = "";

DirList::DirList()
    : path_(nullptr),
      name_(nullptr),
      full_path_(nullptr),
      callback_(nullptr),
      context_(nullptr),
      state_(0),
      buffer_length_(0),
      names_returned_(0),
      stream_(nullptr),
      entry_(nullptr),
      include_parent_(0) {}

DirList::~DirList() { CloseDir(); }

void DirList::FreeBuffers() {
  // Each pointer is tested by itself because OpenDir also comes here when only some of the three
  // allocations succeeded.
  if (path_) EngFree(path_, 1, "AllocBuffers");
  if (name_) EngFree(name_, 1, "AllocBuffers");
  if (full_path_) EngFree(full_path_, 1, "AllocBuffers");
  path_ = name_ = full_path_ = nullptr;
  buffer_length_ = 0;
}

// `path` must not be a text this object returned, since CloseDir frees those buffers before it is
// read. After a failure the object is closed.
char DirList::OpenDir(const ENG_CHAR* path, DIR_LIST_NEW_NAME_MATCH_CB callback, void* context, char report) {
  // Whatever was open before is closed: its buffers and stream go.
  CloseDir();
  if (!path || !path[0]) {
    DebugErrorAlt(ENG_FUNC, "Invalid Path Passed In");
    return 0;
  }
  size_t length = strlen(path);
  if (length < 1) {
    DebugErrorAlt(ENG_FUNC, "Invalid path len");
    return 0;
  }
  size_t size = length + 513;
  path_ = static_cast<ENG_CHAR*>(EngMalloc(size, "AllocBuffers", 1));
  name_ = static_cast<ENG_CHAR*>(EngMalloc(size, "AllocBuffers", 1));
  full_path_ = static_cast<ENG_CHAR*>(EngMalloc(size, "AllocBuffers", 1));
  if (!path_ || !name_ || !full_path_) {
    FreeBuffers();
    return 0;
  }
  // The capacity without the terminator: "/tmp" has length 4, so 517 bytes are allocated and 516
  // is kept here.
  buffer_length_ = static_cast<int>(length + 512);
  if (!EngFileDirectoryExists(path)) {
    if (report) DebugErrorAlt(ENG_FUNC, "Directory does not exist [%s]", path);
    FreeBuffers();
    return 0;
  }
  memcpy(path_, path, length + 1);
  callback_ = callback;
  context_ = context;
  names_returned_ = 0;
  state_ = 1;
  return 1;
}

char DirList::PrepareToGetFilenamesInDir() {
  if (state_ == 0 || !path_) {
    DebugErrorAlt(ENG_FUNC, "Directory not opened - call DirList::OpenDir() first.");
    return 0;
  }
  // Reaching the end of the folder leaves the state at 2, so the cleanup step has to come before
  // another pass.
  if (state_ == 2) {
    DebugErrorAlt(ENG_FUNC, "Error - get filenames in progress");
    return 0;
  }
  stream_ = opendir(path_);
  if (!stream_) {
    DebugErrorAlt(ENG_FUNC, "Could not open directory");
    return 0;
  }
  rewinddir(stream_);
  entry_ = nullptr;
  names_returned_ = 0;
  state_ = 2;
  return 1;
}

struct dirent* DirList::NextEntry(DIR* stream) {
  for (;;) {
    struct dirent* entry = readdir(stream);
    // readdir gives null for the end and for an error alike, so a failed read ends the listing
    // too.
    if (!entry) return nullptr;
    if (strcmp(entry->d_name, ".") == 0) continue;
    if (!include_parent_ && strcmp(entry->d_name, "..") == 0) continue;
    return entry;
  }
}

const ENG_CHAR* DirList::GetNextFilenameInDir() {
  if (state_ != 2) {
    DebugErrorAlt(ENG_FUNC, "Call DirList::PrepareToGetFilenamesInDir() first.");
    return kEmpty;
  }
  // The end was reached before: the stream is closed and stays so.
  if (!stream_) return kEmpty;
  for (;;) {
    entry_ = NextEntry(stream_);
    if (!entry_) {
      closedir(stream_);
      stream_ = nullptr;
      return kEmpty;
    }
    // Entry names are at most 255 bytes and the buffer holds 512 more
    // than the path; a longer one is passed over rather than cut.
    size_t length = strlen(entry_->d_name);
    if (length >= static_cast<size_t>(buffer_length_)) continue;
    memcpy(name_, entry_->d_name, length + 1);
    // The callback gets the count before this name is added: with the first name refused and the
    // second accepted, both calls see index 0.
    if (!callback_ || callback_(names_returned_, name_, path_, context_)) {
      names_returned_++;
      return name_;
    }
  }
}

char DirList::CleanupAfterGettingFilenamesInDir() {
  if (state_ != 2) {
    DebugErrorAlt(ENG_FUNC, "Not getting files in dir");
    return 0;
  }
  if (stream_) closedir(stream_);
  stream_ = nullptr;
  entry_ = nullptr;
  state_ = 1;
  return 1;
}

void DirList::CloseDir() {
  if (stream_) closedir(stream_);
  stream_ = nullptr;
  entry_ = nullptr;
  FreeBuffers();
  names_returned_ = 0;
  callback_ = nullptr;
  context_ = nullptr;
  state_ = 0;
}

const ENG_CHAR* DirList::GetFilenameWithPath(const ENG_CHAR* name) {
  if (state_ == 0 || !path_) {
    DebugStandardError(ENG_FUNC, 'NSTP');
    return kEmpty;
  }
  if (!name || !name[0]) {
    DebugErrorAlt(ENG_FUNC, "No filename");
    return kEmpty;
  }
  // The root already ends in the separator: "/" and "etc" give "/etc", not "//etc".
  const char* separator = strcmp(path_, "/") == 0 ? "" : "/";
  int written = snprintf(full_path_, static_cast<size_t>(buffer_length_) + 1, "%s%s%s", path_, separator, name);
  // snprintf returns the length the whole text needs, so a value above the capacity means it was
  // cut. With "/tmp" a name may have up to 511 characters.
  if (written < 0 || written > buffer_length_) {
    DebugErrorAlt(ENG_FUNC, "Filename too long [%s]", name);
    full_path_[0] = 0;
    return kEmpty;
  }
  return full_path_;
}

int DirList::CountMatchedFilesInDir() {
  if (state_ == 2) {
    DebugErrorAlt(ENG_FUNC, "Error - get filenames in progress");
    return 0;
  }
  if (state_ == 0 || !path_) {
    DebugErrorAlt(ENG_FUNC, "Directory not opened - call DirList::OpenDir() first.");
    return 0;
  }
  // A local stream leaves stream_ and names_returned_ alone, but the callback runs for the entries
  // once more, so a context it changes is changed here too.
  DIR* stream = opendir(path_);
  if (!stream) {
    DebugErrorAlt(ENG_FUNC, "Could not open directory");
    return 0;
  }
  int count = 0;
  while (struct dirent* entry = NextEntry(stream)) {
    if (!callback_ || callback_(count, entry->d_name, path_, context_)) count++;
  }
  closedir(stream);
  return count;
}
