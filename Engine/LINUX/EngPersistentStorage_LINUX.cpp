/*
 * Keeps encrypted records as one file per item in a private data sub-folder. A write builds the
 * item name from folder and key, turns the data into text with the caller's cipher key and stores
 * that text under the pair (item name, key); a read takes the same steps backwards. Both reach the
 * disk through the path helpers, which encode the names and locate the folder, and only a write
 * asks for the folder to be made. The item name and the read buffer are freed before returning,
 * while decoded data passes to the caller. Nothing is remembered between calls.
 */
#include "EngPersistentStorage_LINUX.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <string>

#include "EngDebug.h"
#include "EngFile.h"
#include "EngMisc.h"
#include "PrefFolder.h"
#include "EngZlibUtils.h"

// Longest file name the file system takes.
#define EPS_MAX_FILE_NAME 255
#define EPS_FILE_SUFFIX ".item"

// ---- Item names ------------------------------------------------------------------------

char* EngPersistentStorageGetNameFromFolderAndKey_LINUX(const char* folder, const char* key, char flag) {
  if (!key || !key[0]) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return nullptr;
  }
  std::string name;
  if (folder && folder[0]) {
    name += folder;
    name += ' ';
  }
  // The key is followed by a space with or without the flag. Folder "Save" and key "Slot" give
  // "Save Slot ", and "Save Slot S" with the flag set. Stored items are found by this exact text,
  // so changing the spacing would orphan them.
  name += key;
  name += ' ';
  if (flag) name += 'S';
  char* result = static_cast<char*>(EngMalloc(name.size() + 1, "EngPersistentStorageGetNameFromFolderAndKey_LINUX", 0));
  if (!result) return nullptr;
  memcpy(result, name.c_str(), name.size() + 1);
  return result;
}

// ---- Item files --------------------------------------------------------------------------

// Appends `text` in the safe alphabet: letters, digits and '-' as they are,
// every other byte as '_' and two capital hex digits.
static void EpsAppendEncoded(std::string* out, const char* text) {
  static const char hex[] = "0123456789ABCDEF";
  // Bytes are read as unsigned, so one of 0x80 or more still gives a table index from 0 to 15. The
  // underscore is itself encoded, as "_5F", which keeps the escapes unambiguous.
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; p++) {
    unsigned char c = *p;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-') {
      *out += static_cast<char>(c);
    } else {
      *out += '_';
      *out += hex[c >> 4];
      *out += hex[c & 15];
    }
  }
}

// The dot between the parts cannot come out of the encoder (a dot in a name becomes "_2E"), so it
// marks one split only. Service "Save Slot " with account "Slot" gives "Save_20Slot_20.Slot.item".
char EngKeychainGetItemFileName_LINUX(const char* service, const char* account, char* out, int size) {
  if (!out || size <= 0) return 0;
  out[0] = 0;
  if (!service || !service[0] || !account || !account[0]) return 0;
  std::string name;
  EpsAppendEncoded(&name, service);
  name += '.';
  EpsAppendEncoded(&name, account);
  name += EPS_FILE_SUFFIX;
  // The limits apply to the encoded length, in which one escaped byte counts as three. `out` also
  // needs room for the zero byte, and it stays an empty string when the name is refused.
  if (name.size() > EPS_MAX_FILE_NAME || name.size() >= static_cast<size_t>(size)) return 0;
  memcpy(out, name.c_str(), name.size() + 1);
  return 1;
}

// The folder of the items, made when asked; false when the data folder is
// not set up or the folder cannot be had (errno says why).
static bool EpsGetFolder(char create, std::string* folder) {
  // Without a data folder there is nowhere to look, so errno is set by hand for the callers, which
  // print it.
  if (!pf_folder_name[0]) {
    errno = ENOENT;
    return false;
  }
  const ENG_CHAR* path = PrefFolderGetSubFolder(EPS_FOLDER_NAME, create);
  std::string found = path ? path : "";
  const std::string tail = std::string("/") + EPS_FOLDER_NAME;
  // The path must end in "/Persistent" with something in front of it. This tells the real
  // sub-folder from the fallback path, where items must not be written.
  if (found.size() <= tail.size() || found.compare(found.size() - tail.size(), tail.size(), tail) != 0) {
    // The data folder's fallback (its main folder or "."): not ours.
    errno = ENOENT;
    return false;
  }
  // Only a writer checks the folder and narrows its access; a reader takes the path as it is and
  // lets open() report what is wrong.
  if (create) {
    if (!EngFileIsDirectory_LINUX(found.c_str())) {
      errno = ENOTDIR;
      return false;
    }
    // The items are the user's own.
    chmod(found.c_str(), 0700);
  }
  *folder = found;
  return true;
}

// The item's whole path: 1 ok; 0 folder not reachable (errno set); -1 name
// too long for a file name.
static int EpsGetItemPath(const char* service, const char* account, char create, std::string* path) {
  // Room for the longest file name and its zero byte, so here only the file system's limit can
  // refuse a name that has both parts.
  char file_name[EPS_MAX_FILE_NAME + 1];
  if (!EngKeychainGetItemFileName_LINUX(service, account, file_name, sizeof(file_name))) return -1;
  std::string folder;
  if (!EpsGetFolder(create, &folder)) return 0;
  *path = folder + "/" + file_name;
  return 1;
}

char EngKeychainGetPasswordEntry_LINUX(const char* service, const char* account, char* buffer, EngInt32 size,
                                       char report) {
  if (!service || !service[0] || !account || !account[0] || !buffer || size <= 0) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return -2;
  }
  std::string path;
  int found_path = EpsGetItemPath(service, account, 0, &path);
  if (found_path < 0) {
    DebugErrorAlt("EKCM::GPE", "Item name too long");
    return -2;
  }
  if (found_path == 0) {
    DebugErrorAlt("EKCM::GPE", "No access [%d]", errno);
    return -1;
  }
  // O_NOFOLLOW makes open() fail when the item itself is a symbolic link, which then counts as no
  // access and not as a missing item.
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) {
    // Only a missing file is the harmless result 0; every other failure to open is -1, so that
    // callers can tell "never saved" from "cannot read".
    if (errno == ENOENT) {
      if (report) DebugStandardError(ENG_FUNC, 'DNEX');
      return 0;
    }
    DebugErrorAlt("EKCM::GPE", "No access [%d]", errno);
    return -1;
  }
  struct stat st;
  int error = 0;
  // The checks use the open descriptor and not the path, so they concern the very file that is
  // read below.
  if (fstat(fd, &st) != 0)
    error = errno;
  else if (!S_ISREG(st.st_mode))
    error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
  if (error != 0) {
    close(fd);
    DebugErrorAlt("EKCM::GPE", "No access [%d]", error);
    return -1;
  }
  // The text needs one byte more for its terminator: a `size` of 10 takes at most 9 characters. A
  // longer item is refused whole, never cut.
  if (st.st_size >= static_cast<off_t>(size)) {
    int item_length = st.st_size > INT_MAX ? INT_MAX : static_cast<int>(st.st_size);
    close(fd);
    DebugErrorAlt("EKCM::GPE", "Length too small [%d < %d].", static_cast<int>(size), item_length);
    return -2;
  }
  size_t length = static_cast<size_t>(st.st_size);
  size_t done = 0;
  // read() may deliver less than asked or be interrupted by a signal, so it is repeated until the
  // size taken from fstat is reached.
  while (done < length) {
    ssize_t n = read(fd, buffer + done, length - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  close(fd);
  // The file ended early or a read failed. A partial text could not be decoded, so it is reported
  // as an input/output error.
  if (done != length) {
    DebugErrorAlt("EKCM::GPE", "No access [%d]", EIO);
    return -1;
  }
  buffer[length] = 0;
  return 1;
}

char EngKeychainAddPasswordEntry_LINUX(const char* service, const char* account, const char* password) {
  if (!service || !service[0] || !account || !account[0] || !password || !password[0]) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return 0;
  }
  std::string path;
  int found_path = EpsGetItemPath(service, account, 1, &path);
  if (found_path < 0) {
    DebugErrorAlt("EKCM::APE", "Item name too long");
    return 0;
  }
  if (found_path == 0) {
    DebugErrorAlt("EKCM::APE", "No access [%d]", errno);
    return 0;
  }
  // An existing item is replaced; anything that blocks even the look-up
  // is reported before writing.
  struct stat st;
  // lstat looks at the entry itself without following a link. ENOENT is the normal case of a new
  // item.
  if (lstat(path.c_str(), &st) != 0 && errno != ENOENT) {
    DebugErrorAlt("EKCM::APE", "No access [%d]", errno);
    return 0;
  }
  // Cleared so that an old errno is not mistaken for the reason of a failed write; if it is still
  // 0 afterwards, the function's own result is printed.
  errno = 0;
  int written = EngFileWriteWholeFile_LINUX(path.c_str(), password, static_cast<EngUInt32>(strlen(password)));
  if (written != 0) {
    int error = errno != 0 ? errno : written;
    DebugErrorAlt("EKCM::APE", "Err: %d.", error);
    return 0;
  }
  return 1;
}

// ---- The store ---------------------------------------------------------------------------

char EngPersistentStorageEncryptAndWriteData_LINUX(const char* cipher_key, const char* folder, const char* key,
                                                   const void* data, EngUInt32 length, char flag) {
  if (!cipher_key || !cipher_key[0] || !key || !key[0] || !data || length == 0) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return 0;
  }
  char* name = EngPersistentStorageGetNameFromFolderAndKey_LINUX(folder, key, flag);
  if (!name) return 0;
  char* text = EngZlibEncryptCompressAndEncodeToBase64Data(cipher_key, data, length, 0, 0, nullptr);
  if (!text) {
    EngFree(name, 1, "EngPersistentStorageEncryptAndWriteData_LINUX");
    return 0;
  }
  // The item name serves as the service and the bare key as the account, so the key appears twice
  // in the file name. The read must use the same pair.
  char result = EngKeychainAddPasswordEntry_LINUX(name, key, text);
  EngFree(name, 1, "EngPersistentStorageEncryptAndWriteData_LINUX");
  EngFree(text, 1, "EngPersistentStorageEncryptAndWriteData_LINUX");
  return result;
}

// `max_length` limits the stored text including its zero byte, not the decoded data. `length_out`
// is handed to the decoder alone, so returns before decoding leave it untouched.
char* EngPersistentStorageReadDataAndDecryptIt_LINUX(const char* cipher_key, const char* folder, const char* key,
                                                     EngInt32 max_length, EngUInt32* length_out,
                                                     char report_missing, char flag) {
  if (!cipher_key || !cipher_key[0] || !key || !key[0] || max_length < 1) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return nullptr;
  }
  char* name = EngPersistentStorageGetNameFromFolderAndKey_LINUX(folder, key, flag);
  if (!name) return nullptr;
  char* buffer = static_cast<char*>(EngMalloc(static_cast<size_t>(max_length) + 1, "EPSRDD", 0));
  if (!buffer) {
    EngFree(name, 1, "EPSRDD");
    return nullptr;
  }
  char result = EngKeychainGetPasswordEntry_LINUX(name, key, buffer, max_length, report_missing);
  EngFree(name, 1, "EPSRDD");
  if (result == 1) {
    char* data = EngZlibDecodeDataFromBase64UncompressItAndDecrpytIt(cipher_key, buffer, length_out);
    EngFree(buffer, 1, "EPSRDD");
    return data;
  }
  // With `report_missing` an absent item is logged twice, by the look-up and here; without it the
  // absence is silent. Real errors are logged either way.
  if (result == 0) {
    if (report_missing) DebugErrorAlt("EPSRDD", "Not found.");
  } else {
    DebugErrorAlt("EPSRDD", "%d.", static_cast<int>(result));
  }
  EngFree(buffer, 1, "EPSRDD");
  return nullptr;
}

char EngPersistentStorageWriteString_LINUX(const char* folder, const char* key, const char* text) {
  (void)folder;
  DebugStandardError(ENG_FUNC, key && key[0] && text ? 'NIMP' : 'BAPA');
  return 0;
}

char* EngPersistentStorageReadString_LINUX(const char* folder, const char* key, EngInt32 max_length, char report) {
  (void)folder;
  (void)report;
  DebugStandardError(ENG_FUNC, key && key[0] && max_length >= 1 ? 'NIMP' : 'BAPA');
  return nullptr;
}
