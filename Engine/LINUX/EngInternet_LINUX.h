// HTTP reading over libcurl: the blocking read, the non-blocking reader
// that a background worker drives, and the connectivity answer.
//
// Every transfer: GET, HTTP/1.1, http and https only, no redirects
// followed, no signals (CURLOPT_NOSIGNAL, safe on worker threads), the
// caller's time-out over the whole transfer, a reply with an HTTP status
// other than 2xx counts as failed. libcurl's global set-up runs once while
// the program loads, on the main thread, before any worker exists.
#ifndef ENGINTERNET_LINUX_H
#define ENGINTERNET_LINUX_H

#include <curl/curl.h>

#include <vector>

#include "EngInternet.h"
#include "EngMutex.h"
#include "EngTypes.h"

class EngInternetThreadWorker;

// The blocking read; see EngInternetConnectAndReadURL.
char EngInternetConnectAndReadURL_LINUX(const char* url, char* buffer, EngUInt32 size, EngUInt32* length,
                                        char* error_text, const char* error_prefix, int timeout_seconds,
                                        char unused);
// Always 1.
char EngInternetIsConnected_LINUX();

// libcurl's global set-up; runs once (later calls do nothing) and returns
// 1 when the library is ready. Called while the program loads.
char EngInternetGlobalInit_LINUX();

// Test seam: the process-wide lock of the blocking read (set up with its
// 5-second lock time), so that a test can hold it.
EngMutex* EngInternetGetReadLockForTests_LINUX();

// The non-blocking reader, one per background worker, created and used on
// the worker's thread. Its own lock (2 seconds) guards its fields.
class EngInternetThread_LINUX {
 public:
  EngInternetThread_LINUX(EngInternetThreadWorker* parent, const char* name);
  ~EngInternetThread_LINUX();
  EngInternetThread_LINUX(const EngInternetThread_LINUX&) = delete;
  EngInternetThread_LINUX& operator=(const EngInternetThread_LINUX&) = delete;

  // Starts a request for `url`; 1 when it is under way. The transfer ends
  // at the latest `timeout_seconds` later (15 when 0 or less). Fails (0)
  // without a parent, without an address, for an address that is not
  // http or https, and while an earlier request has not been cleaned up
  // (which it then releases).
  char PrepareForReading(const char* url, int timeout_seconds);

  // One step, never waiting: hands out up to `size` bytes that have
  // arrived, their count in `got`. Results:
  //   1 (in progress) with 0 or more bytes;
  //   2 (finished) once the whole reply has been handed out, 0 bytes;
  //  -2 (failed): not prepared, bad arguments, transfer failed or timed
  //     out, HTTP status other than 2xx, or the lock not taken. A failure
  //     keeps the request until Cleanup; later steps fail again.
  EngInternetThreadReadResult ReadFromOpenStream(char* buffer, EngUInt32 size, EngUInt32* got);

  // Releases the request (closing any connection) and clears the flags;
  // both do the same.
  void Cleanup();
  void DoneReading();

  const char* GetName() const { return name; }
  EngInternetThreadWorker* GetParent() const { return parent; }

  // Test seam: the reader's own lock.
  EngMutex* GetLockForTests() { return &lock; }

 private:
  void ReleaseRequest();
  void UnpauseIfRoom();
  static size_t WriteCB(char* data, size_t one, size_t count, void* self);

  EngInternetThreadWorker* parent;
  char name[16];
  CURLU* url_handle;
  CURL* easy_handle;
  CURLM* multi_handle;
  char opened;         // the transfer has been started
  char got_data;       // at least one step has returned data or the end
  char done;           // libcurl has finished the transfer
  int done_code;       // its CURLcode
  char bad_status;     // the reply's HTTP status is not 2xx
  char paused;         // libcurl holds back data until there is room
  int timeout_seconds;
  std::vector<char> pending;  // arrived, not yet handed out: [pending_start, size)
  size_t pending_start;
  EngMutex lock;
};

#endif
