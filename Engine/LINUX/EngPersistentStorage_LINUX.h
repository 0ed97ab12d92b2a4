// The persistent store on Linux: one file per item in the data sub-folder
// "Persistent" (made on demand, readable by the user only). An item is
// found by its service name and account, like an entry of a key store; its
// file holds the item's text (the chain text of the record, which is
// encrypted with the caller's cipher key) without a terminating zero.
// Files are written under a temporary name and renamed over the old one,
// so a failed write keeps the previous record.
//
// The file name is made from the service name and the account with a safe
// alphabet (letters, digits and '-' stand for themselves, every other byte
// becomes "_" and two hex digits; a "." separates the two parts), so no
// name can reach outside the folder or collide with another.
//
// Main thread only.
#ifndef ENGPERSISTENTSTORAGE_LINUX_H
#define ENGPERSISTENTSTORAGE_LINUX_H

#include "EngTypes.h"

// Name of the data sub-folder that holds the items.
#define EPS_FOLDER_NAME "Persistent"

// The item name: "<folder> <key> " or, without a folder (null or empty),
// "<key> ", followed by "S" when `flag` is set. A new EngMalloc string (the
// caller frees it), or null (with 'BAPA' for a null or empty key).
char* EngPersistentStorageGetNameFromFolderAndKey_LINUX(const char* folder, const char* key, char flag);

// The store's operations; see EngPersistentStorage.h.
char EngPersistentStorageEncryptAndWriteData_LINUX(const char* cipher_key, const char* folder, const char* key,
                                                   const void* data, EngUInt32 length, char flag);
char* EngPersistentStorageReadDataAndDecryptIt_LINUX(const char* cipher_key, const char* folder, const char* key,
                                                     EngInt32 max_length, EngUInt32* length_out,
                                                     char report_missing, char flag);
char EngPersistentStorageWriteString_LINUX(const char* folder, const char* key, const char* text);
char* EngPersistentStorageReadString_LINUX(const char* folder, const char* key, EngInt32 max_length, char report);

// ---- The item files ------------------------------------------------------------------

// Reads the item (service, account) into `buffer` of `size` bytes:
//   1  found: its text and a zero byte are in the buffer;
//   0  no such item ('DNEX' with `report`);
//  -1  the item could not be read ("No access [<errno>]");
//  -2  bad arguments ('BAPA'), a name too long for a file name, or an item
//      text of `size` characters or more ("Length too small [%d < %d].").
// Messages under "EKCM::GPE".
char EngKeychainGetPasswordEntry_LINUX(const char* service, const char* account, char* buffer, EngInt32 size,
                                       char report);

// Adds the item (service, account) with the text `password`, or replaces
// its text. 1 when written; 0 on bad arguments ('BAPA'), when the folder or
// an existing item cannot be reached ("No access [<errno>]"), or when
// writing fails ("Err: <errno>.", the old text is kept). Messages under
// "EKCM::APE".
char EngKeychainAddPasswordEntry_LINUX(const char* service, const char* account, const char* password);

// The item's file name (no folder) into `out` of `size` bytes; 0 when
// service or account is null or empty, or when the name does not fit or is
// too long for the file system.
char EngKeychainGetItemFileName_LINUX(const char* service, const char* account, char* out, int size);

#endif
