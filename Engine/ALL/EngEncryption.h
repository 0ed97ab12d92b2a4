// Encryption: one AES-128 key for the run with encrypted files (a 16-byte
// initialisation vector followed by AES-128 counter-mode data of the same
// length as the plain data; the counter counts little-endian over the whole
// 16-byte block), and Blowfish in ECB over a buffer.
//
// Encrypted form of n plain bytes (files and EngEncryptionEncrypt):
//   bytes 0-15   the initialisation vector, which is the first counter block
//   bytes 16-    the n plain bytes XORed with the keystream
// No header, length or checksum: readers are told n and demand n + 16 bytes.
//
// Every failure is logged under the reporting function's name and returns 0
// or null. Keys are never logged. Main thread only.
#ifndef ENGENCRYPTION_H
#define ENGENCRYPTION_H

#include <cstddef>

#include "EngTypes.h"

class EngFile;

// ---- AES-128 -----------------------------------------------------------------------

#define ENG_ENCRYPTION_KEY_SIZE 16
#define ENG_ENCRYPTION_IV_SIZE 16

// Sets the key for the run: the characters of `key_text` (1 to 16) followed
// by zero bytes up to 16. A later call replaces the key. "Invalid password"
// for a null, empty or longer text (the key stays as it was).
char EngEncryptionInit(const char* key_text);

// A new buffer (free it with EngFree) of n + 16 bytes in the encrypted form
// with a fresh initialisation vector, or null.
char* EngEncryptionEncrypt(const void* data, EngUInt32 n);
// `buffer` holds the encrypted form of n bytes (n + 16 bytes in all). On
// success its first n bytes hold the plain data and byte n is 0.
char EngEncryptionDecrypt(void* buffer, EngUInt32 n);
// Decrypts `size` bytes of the encrypted form (at least 16; the vector
// alone is an empty record) into a new buffer of size - 16 plain bytes
// followed by a zero byte; `out_length` (optional) is set to 0 first and
// receives size - 16.
char* EngEncryptionDecryptData(const void* data, EngUInt32 size, EngUInt32* out_length);

// Encrypts n bytes and writes them as the file `path`. The file is written
// under a temporary name in the same folder and renamed over the old one,
// so a failure never loses the previous copy.
char EngEncryptionEncryptAndWriteToFile(const char* path, const void* data, EngUInt32 n);
// Reads a file of exactly n + 16 bytes and writes the n plain bytes to
// `out`; `out` is untouched on failure ("Bad size in file <path>" for a
// file of another size).
char EngEncryptionReadFromFileAndDecrypt(const ENG_CHAR* path, void* out, EngUInt32 n);
// 1 when the file opens and is exactly n + 16 bytes long.
char EngEncryptionCheckEncryptedFileSizeOk(const char* path, EngUInt32 n);

// The same on a file that the caller has opened and will close. The
// reading form does not check the size.
char EngEncryptionEncryptAndWriteToOpenFile(EngFile* file, const void* data, EngUInt32 n);
char EngEncryptionReadFromOpenFileAndDecrypt(EngFile* file, void* out, EngUInt32 n);
char EngEncryptionCheckOpenEncryptedFileSizeOk(EngFile* file, EngUInt32 n);

// Source of the initialisation vectors: fills `size` bytes with
// cryptographically secure random bytes; 1 on success, 0 (logged) on
// failure. The default reads the kernel's generator (getrandom).
typedef char (*EngEncryptionIVSourceFunc)(unsigned char* buffer, size_t size);
// Test seam: replaces the source; null restores the default.
void EngEncryptionSetIVSource(EngEncryptionIVSourceFunc func);

// ---- Blowfish ----------------------------------------------------------------------

// The key schedule: the P-array, then the four S-boxes.
struct BlowFishCtx {
  EngUInt32 P[16 + 2];
  EngUInt32 S[4][256];
};

// The standard key schedule over `key_length` key bytes (taken cyclically).
void BlowFishInit(BlowFishCtx* ctx, const unsigned char* key, int key_length);
// One 64-bit block as its left and right halves, in place.
void BlowFishEncrypt(BlowFishCtx* ctx, EngUInt32* left, EngUInt32* right);
void BlowFishDecrypt(BlowFishCtx* ctx, EngUInt32* left, EngUInt32* right);

// Blowfish in ECB, in place, over the complete 8-byte blocks of `data`
// (halves read big-endian); the last n mod 8 bytes stay as they are. The
// key schedule uses every character of `key_text`. Fails for fewer than 8
// data bytes ("Invalid data (must be at least 8 bytes long).") or a key
// text under 8 characters ("Invalid key.").
char EngEncryptionEncryptDataUsingBlowfishEncryption(const char* key_text, void* data, EngUInt32 n);
char EngEncryptionDecryptDataUsingBlowfishEncryption(const char* key_text, void* data, EngUInt32 n);
// The same, reporting under their own names.
char EngEncryptionEncryptDataUsingBlowfishEncryptionNew(const char* key_text, void* data, EngUInt32 n);
char EngEncryptionDecryptDataUsingBlowfishEncryptionNew(const char* key_text, void* data, EngUInt32 n);

#endif
