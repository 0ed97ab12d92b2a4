// The Linux half of the player files.
#ifndef USER_LINUX_H
#define USER_LINUX_H

// 1 when `path` names a regular file (a link is followed).
char UserIsRegularFile_LINUX(const char* path);

#endif
