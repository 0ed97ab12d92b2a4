/*
 * Tells regular files from folders, devices and missing paths.
 */
#include "User_LINUX.h"

#include <sys/stat.h>

char UserIsRegularFile_LINUX(const char* path) {
  struct stat st;
  return path && path[0] && stat(path, &st) == 0 && S_ISREG(st.st_mode) ? 1 : 0;
}
