// Temporary stand-in with the few helpers other modules need at once.
#include "EngMisc.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "EngDebug.h"

void* EngMalloc(size_t size, const char* tag, char zero_fill) {
  (void)tag;
  if (size == 0) return nullptr;
  return zero_fill ? calloc(1, size) : malloc(size);
}

void EngFree(void* ptr, char complain, const char* tag) {
  (void)complain;
  (void)tag;
  free(ptr);
}

ENG_CHAR* EngSafeStrcpy(ENG_CHAR* dst, const ENG_CHAR* src, size_t size) {
  if (!dst) return nullptr;
  if (size == 0) return dst;
  memset(dst, 0, size);
  if (src) strncpy(dst, src, size - 1);
  return dst;
}

const char* EngGetFourCharIDAsString(euint id) {
  static char buf[5];
  buf[0] = static_cast<char>((id >> 24) & 0xFF);
  buf[1] = static_cast<char>((id >> 16) & 0xFF);
  buf[2] = static_cast<char>((id >> 8) & 0xFF);
  buf[3] = static_cast<char>(id & 0xFF);
  buf[4] = 0;
  return buf;
}
