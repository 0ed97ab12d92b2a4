/*
 * Joins the platform-neutral store calls to their Linux counterparts, passing arguments and
 * results through unchanged. No state is kept and nothing is checked here, so refusals and reports
 * come from the Linux half. The buffer a read returns goes straight on to the caller, who owns it;
 * a changed signature must be changed on both sides.
 */
#include "EngPersistentStorage.h"

#include "EngPersistentStorage_LINUX.h"

char EngPersistentStorageEncryptAndWriteData(const char* cipher_key, const char* folder, const char* key,
                                             const void* data, EngUInt32 length, char flag) {
  return EngPersistentStorageEncryptAndWriteData_LINUX(cipher_key, folder, key, data, length, flag);
}

char* EngPersistentStorageReadDataAndDecryptIt(const char* cipher_key, const char* folder, const char* key,
                                               EngInt32 max_length, EngUInt32* length_out, char report_missing,
                                               char flag) {
  return EngPersistentStorageReadDataAndDecryptIt_LINUX(cipher_key, folder, key, max_length, length_out,
                                                        report_missing, flag);
}

char EngPersistentStorageWriteString(const char* folder, const char* key, const char* text) {
  return EngPersistentStorageWriteString_LINUX(folder, key, text);
}

char* EngPersistentStorageReadString(const char* folder, const char* key, EngInt32 max_length, char report) {
  return EngPersistentStorageReadString_LINUX(folder, key, max_length, report);
}
