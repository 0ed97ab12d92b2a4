// The persistent store: small named records kept apart from the program's
// own files. A record is a block of bytes that the caller hands over with a
// cipher key text; the store keeps it as the text chain of the zlib utilities
// (encrypted with that key, compressed, encoded as printable text) in an
// item named from a folder name, a key and a flag. Reading reverses the
// chain.
//
// Every call forwards to the platform half (EngPersistentStorage_LINUX.h).
// Cipher keys and record data are never logged. Main thread only.
#ifndef ENGPERSISTENTSTORAGE_H
#define ENGPERSISTENTSTORAGE_H

#include "EngTypes.h"

// Stores `length` bytes of `data` under the item for (folder, key, flag),
// replacing an earlier record of that item. The cipher key text and the key
// must not be empty; the chain needs at least 8 data bytes and a cipher key
// text of at least 8 characters. 1 when the record is stored; 0 otherwise,
// and then an earlier record of the item is kept unchanged.
char EngPersistentStorageEncryptAndWriteData(const char* cipher_key, const char* folder, const char* key,
                                             const void* data, EngUInt32 length, char flag);

// Reads the record of the item for (folder, key, flag): a new buffer (free
// it with EngFree) with the plain data followed by a zero byte, its length
// in `length_out`; or null. An item whose stored text is `max_length`
// characters or longer is refused. A missing item is reported only with
// `report_missing`. `length_out` is left as it was when the item cannot be
// read, and set to 0 first when its text cannot be decoded.
char* EngPersistentStorageReadDataAndDecryptIt(const char* cipher_key, const char* folder, const char* key,
                                               EngInt32 max_length, EngUInt32* length_out, char report_missing,
                                               char flag);

// Plain texts are not kept: always 0 (or null), reported as not
// implemented, or as bad parameters when the key (or text) is missing.
char EngPersistentStorageWriteString(const char* folder, const char* key, const char* text);
char* EngPersistentStorageReadString(const char* folder, const char* key, EngInt32 max_length, char report);

#endif
