// Linux half of the file services: the user folders through GLib, and the
// file-system work behind copy, move and rename (temporary files renamed
// into place, copies across file systems).
#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "EngDebug.h"
#include "EngFile.h"

// ---- User folders ------------------------------------------------------------------

// Set: application data is the user's data folder; cleared (at start): the
// user's configuration folder, where older versions kept their data.
static char emm_use_app_support_folder = 0;

void EngMiscUseApplicationsSupportDirectoryForApplicationDataDirectory_LINUX(char on) {
  emm_use_app_support_folder = on ? 1 : 0;
}

char EngMiscIsApplicationsSupportDirectoryBeingUsed_LINUX() { return emm_use_app_support_folder; }

// Copies a folder path into the caller's buffer; a path that does not fit
// is a failure, never cut.
static char CopyPath(const char* path, ENG_CHAR* buffer, int size, const char* func) {
  if (!buffer || size < 1 || !path || strlen(path) >= static_cast<size_t>(size)) {
    DebugErrorAlt(func, "Could not get path");
    if (buffer && size > 0) buffer[0] = 0;
    return 0;
  }
  memcpy(buffer, path, strlen(path) + 1);
  return 1;
}

char EngMiscGetUserApplicationDataDirectory_LINUX(ENG_CHAR* buffer, int size) {
  const char* folder = emm_use_app_support_folder ? g_get_user_data_dir() : g_get_user_config_dir();
  if (!folder || !folder[0]) {
    DebugErrorAlt(ENG_FUNC, "Could not get preferences folder");
    if (buffer && size > 0) buffer[0] = 0;
    return 0;
  }
  // Only named: a fresh account may not have the folder yet, and the
  // data-folder set-up makes it when it makes its own folders inside.
  return CopyPath(folder, buffer, size, ENG_FUNC);
}

char EngFileCreateDirectoryWithParents_LINUX(const ENG_CHAR* path) {
  if (!path || !path[0]) return 0;
  return g_mkdir_with_parents(path, 0700) == 0 && EngFileIsDirectory_LINUX(path) ? 1 : 0;
}

static char SpecialFolder(GUserDirectory which, const char* what, ENG_CHAR* buffer, int size, const char* func) {
  const char* folder = g_get_user_special_dir(which);
  if (!folder || !folder[0]) {
    DebugErrorAlt(func, "No %s folder known", what);
    if (buffer && size > 0) buffer[0] = 0;
    return 0;
  }
  return CopyPath(folder, buffer, size, func);
}

// The desktop folder; a desktop that does not exist (a server, a fresh
// account) is replaced by the download folder, then by the home folder, so
// that files put "on the desktop" land in a real folder.
char EngMiscGetDesktopDirectory_LINUX(ENG_CHAR* buffer, int size) {
  const char* candidates[] = {g_get_user_special_dir(G_USER_DIRECTORY_DESKTOP),
                              g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD), g_get_home_dir()};
  for (const char* folder : candidates) {
    if (folder && folder[0] && g_file_test(folder, G_FILE_TEST_IS_DIR)) return CopyPath(folder, buffer, size, ENG_FUNC);
  }
  DebugErrorAlt(ENG_FUNC, "No %s folder known", "Desktop");
  if (buffer && size > 0) buffer[0] = 0;
  return 0;
}

char EngMiscGetDocumentsDirectory_LINUX(ENG_CHAR* buffer, int size) {
  return SpecialFolder(G_USER_DIRECTORY_DOCUMENTS, "Documents", buffer, size, ENG_FUNC);
}

char EngMiscGetDownloadsDirectory_LINUX(ENG_CHAR* buffer, int size) {
  return SpecialFolder(G_USER_DIRECTORY_DOWNLOAD, "Downloads", buffer, size, ENG_FUNC);
}

char EngMiscGetUserPhotosFolder_LINUX(ENG_CHAR* buffer, int size) {
  return SpecialFolder(G_USER_DIRECTORY_PICTURES, "Pictures", buffer, size, ENG_FUNC);
}

char EngMiscGetApplicationsDirectory_LINUX(ENG_CHAR* buffer, int size) {
  std::string folder = std::string(g_get_user_data_dir()) + "/applications";
  return CopyPath(folder.c_str(), buffer, size, ENG_FUNC);
}

char EngMiscGetTrashDirectory_LINUX(ENG_CHAR* buffer, int size) {
  std::string folder = std::string(g_get_user_data_dir()) + "/Trash/files";
  // The trash is made when it is first needed, readable by its owner only.
  if (!g_file_test(folder.c_str(), G_FILE_TEST_IS_DIR)) g_mkdir_with_parents(folder.c_str(), 0700);
  return CopyPath(folder.c_str(), buffer, size, ENG_FUNC);
}

char EngMiscGetCurrentDirectory_LINUX(ENG_CHAR* buffer, int size) {
  if (!buffer || size < 1 || !getcwd(buffer, static_cast<size_t>(size))) {
    DebugErrorAlt(ENG_FUNC, "Could not get current folder");
    if (buffer && size > 0) buffer[0] = 0;
    return 0;
  }
  return 1;
}

// ---- File-system helpers -----------------------------------------------------------

char EngFilePathExists_LINUX(const ENG_CHAR* path) {
  struct stat st;
  return path && path[0] && lstat(path, &st) == 0 ? 1 : 0;
}

char EngFileIsDirectory_LINUX(const ENG_CHAR* path) {
  struct stat st;
  return path && path[0] && stat(path, &st) == 0 && S_ISDIR(st.st_mode) ? 1 : 0;
}

char EngFileIsSameFile_LINUX(const ENG_CHAR* a, const ENG_CHAR* b) {
  struct stat sa, sb;
  if (!a || !b || stat(a, &sa) != 0 || stat(b, &sb) != 0) return 0;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino ? 1 : 0;
}

static std::string WithoutTrailingSlashes(const char* path) {
  std::string p(path);
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  return p;
}

static std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

static std::atomic<unsigned> ef_temp_counter{0};

// A name in `folder` that nothing uses yet (the caller creates it
// exclusively and tries again when another got there first).
static std::string TempName(const std::string& folder) {
  char name[96];
  snprintf(name, sizeof(name), "/.engtmp-%ld-%u-%08x", static_cast<long>(getpid()), ++ef_temp_counter,
           static_cast<unsigned>(g_random_int()));
  return folder + name;
}

// Creates a new empty file in `folder`; its descriptor, or -1.
static int CreateTempFile(const std::string& folder, std::string* path) {
  for (int attempt = 0; attempt < 100; attempt++) {
    std::string name = TempName(folder);
    int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      *path = name;
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}

static bool CreateTempFolder(const std::string& folder, std::string* path) {
  for (int attempt = 0; attempt < 100; attempt++) {
    std::string name = TempName(folder);
    if (mkdir(name.c_str(), 0700) == 0) {
      *path = name;
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

static bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Copies everything from `in` to `out`; the number of bytes in `copied`.
static bool CopyBytes(int in, int out, long long* copied) {
  std::vector<char> block(65536);
  *copied = 0;
  for (;;) {
    ssize_t n = read(in, block.data(), block.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    if (!WriteAll(out, block.data(), static_cast<size_t>(n))) return false;
    *copied += n;
  }
}

// The data on the disk before the descriptor is closed; both must work.
static bool SyncAndClose(int fd) {
  bool ok = fsync(fd) == 0 || errno == EINVAL;
  if (close(fd) != 0) ok = false;
  return ok;
}

// Copies a regular file into a new temporary file in `folder`; the copy is
// checked (every read and write, the close and the size). On failure
// nothing is left behind.
static bool CopyFileToTemp(const char* source, const std::string& folder, std::string* temp) {
  int in = open(source, O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  struct stat st;
  if (fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(in);
    return false;
  }
  int out = CreateTempFile(folder, temp);
  if (out < 0) {
    close(in);
    return false;
  }
  long long copied = 0;
  bool ok = CopyBytes(in, out, &copied);
  ok = SyncAndClose(out) && ok;
  close(in);
  struct stat written;
  if (ok) ok = stat(temp->c_str(), &written) == 0 && written.st_size == copied;
  if (!ok) unlink(temp->c_str());
  return ok;
}

char EngFileCopyFileContents_LINUX(const ENG_CHAR* source, const ENG_CHAR* target) {
  if (!source || !target || EngFileIsDirectory_LINUX(target)) return 0;
  std::string temp;
  if (!CopyFileToTemp(source, FolderOf(WithoutTrailingSlashes(target)), &temp)) return 0;
  if (rename(temp.c_str(), target) != 0) {
    unlink(temp.c_str());
    return 0;
  }
  return 1;
}

int EngFileWriteWholeFile_LINUX(const ENG_CHAR* path, const void* data, EngUInt32 size) {
  std::string temp;
  int fd = CreateTempFile(FolderOf(WithoutTrailingSlashes(path)), &temp);
  if (fd < 0) return 1;
  bool ok = WriteAll(fd, static_cast<const char*>(data), size);
  // A file that is replaced keeps its permission bits.
  struct stat old;
  if (ok && stat(path, &old) == 0 && S_ISREG(old.st_mode)) ok = fchmod(fd, old.st_mode & 07777) == 0;
  ok = SyncAndClose(fd) && ok;
  if (ok) ok = rename(temp.c_str(), path) == 0;
  if (!ok) {
    unlink(temp.c_str());
    return 2;
  }
  return 0;
}

// rename(2) that never replaces what exists under the new name.
static int RenameNoReplace(const char* old_path, const char* new_path) {
  if (renameat2(AT_FDCWD, old_path, AT_FDCWD, new_path, RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return -1;
  // A file system without the flag: look first.
  if (EngFilePathExists_LINUX(new_path)) {
    errno = EEXIST;
    return -1;
  }
  return rename(old_path, new_path);
}

static std::atomic<EngFileRenameFunc> ef_rename_func{RenameNoReplace};

void EngFileSetRenameFuncForTests(EngFileRenameFunc func) { ef_rename_func = func ? func : RenameNoReplace; }

static int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) { return remove(path); }

static bool RemoveTree(const std::string& path) {
  return nftw(path.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS) == 0;
}

// Copies the contents of folder `source` into the existing folder `target`:
// folders, regular files and symbolic links; anything else fails the copy.
static bool CopyTree(const std::string& source, const std::string& target) {
  DIR* dir = opendir(source.c_str());
  if (!dir) return false;
  bool ok = true;
  for (;;) {
    errno = 0;
    struct dirent* entry = readdir(dir);
    if (!entry) {
      if (errno != 0) ok = false;
      break;
    }
    if (strcmp(entry->d_name, ".") == 0 || strcmp(entry->d_name, "..") == 0) continue;
    std::string from = source + "/" + entry->d_name;
    std::string to = target + "/" + entry->d_name;
    struct stat st;
    if (lstat(from.c_str(), &st) != 0) {
      ok = false;
    } else if (S_ISDIR(st.st_mode)) {
      ok = mkdir(to.c_str(), 0700) == 0 && CopyTree(from, to) && chmod(to.c_str(), st.st_mode & 07777) == 0;
    } else if (S_ISREG(st.st_mode)) {
      int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
      int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
      long long copied = 0;
      ok = in >= 0 && out >= 0 && CopyBytes(in, out, &copied) && copied == st.st_size &&
           fchmod(out, st.st_mode & 07777) == 0;
      if (out >= 0) ok = SyncAndClose(out) && ok;
      if (in >= 0) close(in);
    } else if (S_ISLNK(st.st_mode)) {
      std::vector<char> link(static_cast<size_t>(st.st_size > 0 ? st.st_size : 4095) + 1);
      ssize_t n = readlink(from.c_str(), link.data(), link.size() - 1);
      ok = n >= 0 && static_cast<size_t>(n) < link.size();
      if (ok) {
        link[static_cast<size_t>(n)] = 0;
        ok = symlink(link.data(), to.c_str()) == 0;
      }
    } else {
      ok = false;  // devices, pipes and sockets are not copied
    }
    if (!ok) break;
  }
  closedir(dir);
  return ok;
}

char EngFileRenameNoReplace_LINUX(const ENG_CHAR* old_path, const ENG_CHAR* new_path) {
  if (!old_path || !new_path) return 0;
  EngFileRenameFunc rename_func = ef_rename_func;
  if (rename_func(old_path, new_path) == 0) return 1;
  if (errno != EXDEV) return 0;

  // Another file system: copy into a temporary beside the new name, put it
  // in place, and only then remove the source.
  std::string destination = WithoutTrailingSlashes(new_path);
  std::string folder = FolderOf(destination);
  struct stat st;
  if (lstat(old_path, &st) != 0) return 0;
  if (S_ISDIR(st.st_mode)) {
    std::string temp;
    if (!CreateTempFolder(folder, &temp)) return 0;
    if (!CopyTree(old_path, temp) || chmod(temp.c_str(), st.st_mode & 07777) != 0 ||
        RenameNoReplace(temp.c_str(), destination.c_str()) != 0) {
      RemoveTree(temp);
      return 0;
    }
    return RemoveTree(old_path) ? 1 : 0;
  }
  if (S_ISREG(st.st_mode)) {
    std::string temp;
    if (!CopyFileToTemp(old_path, folder, &temp)) return 0;
    if (fchmodat(AT_FDCWD, temp.c_str(), st.st_mode & 07777, 0) != 0 ||
        RenameNoReplace(temp.c_str(), destination.c_str()) != 0) {
      unlink(temp.c_str());
      return 0;
    }
    return unlink(old_path) == 0 ? 1 : 0;
  }
  if (S_ISLNK(st.st_mode)) {
    std::vector<char> link(static_cast<size_t>(st.st_size > 0 ? st.st_size : 4095) + 1);
    ssize_t n = readlink(old_path, link.data(), link.size() - 1);
    if (n < 0 || static_cast<size_t>(n) >= link.size()) return 0;
    link[static_cast<size_t>(n)] = 0;
    if (symlink(link.data(), destination.c_str()) != 0) return 0;
    return unlink(old_path) == 0 ? 1 : 0;
  }
  return 0;
}
