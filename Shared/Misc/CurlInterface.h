// One blocking HTTP GET or POST into a memory buffer of bounded size, over
// libcurl's easy interface. One object per transfer, used by one thread;
// another thread may only ask it to stop (Exit, ExitWithWait).
//
// Every transfer: http and https only, redirects never followed, the peer's
// certificate and host name verified for https, IPv4 name resolution, no
// signals, the caller's time-out for the connection and for the whole
// transfer (an address given as a bracketed IPv6 literal names no host to
// resolve and is reached as written). A reply whose HTTP status is not 2xx is a failure.
//
// libcurl's library-wide set-up is done once while the program loads (the
// engine's HTTP reader does it, before any worker thread exists) and is
// never undone while the program runs: no object of this class sets the
// library up or tears it down.
#ifndef CURL_INTERFACE_H
#define CURL_INTERFACE_H

#include <curl/curl.h>

#include <atomic>

#include "EngMutex.h"
#include "EngTypes.h"

// Room of the object's name, terminator included.
#define CURL_INTERFACE_NAME_SIZE 12
// Time-out used when the caller gives none above 0.
#define CURL_INTERFACE_DEFAULT_TIMEOUT_SECONDS 15

// The name resolution for a transfer of `url`: IPv4 only (CURL_IPRESOLVE_V4),
// except for an address whose host is a bracketed IPv6 literal
// ("http://[::1]:8080/..."), which has no name to resolve and would find no
// IPv4 address (CURL_IPRESOLVE_WHATEVER). Every transfer of the program
// (these objects and the update download) asks it.
long CurlInterfaceIpResolveFor(const char* url);

class CurlInterface {
 public:
  // `name` labels the object's log lines (at most 11 characters, "CurlI"
  // when none is given); `verbose` adds information lines.
  CurlInterface(const char* name, char verbose);
  ~CurlInterface();
  CurlInterface(const CurlInterface&) = delete;
  CurlInterface& operator=(const CurlInterface&) = delete;

  // Reads `url` (with "?" and `query` behind it when a query is given) into
  // a buffer of max_size + 1 bytes, of which at most max_size - 1 are
  // filled: a longer reply is cut there and still counts as received.
  // 1 when a reply was received (GetDownloadedData holds it), 0 otherwise.
  // `was_exiting` (optional) is cleared first and set to 1 when the
  // transfer ended because an exit was asked for during it.
  char DownloadFromUrl(const char* url, const char* query, EngUInt32 max_size, char skip_newlines, int timeout_s,
                       char* was_exiting);
  // The same as a POST of the `post_size` bytes at `post_data`, sent
  // unchanged; without a body (or with a size of 0) the request is a GET.
  char DownloadFromUrlUsingPost(const char* url, const char* query, EngUInt32 max_size, const void* post_data,
                                EngUInt32 post_size, char skip_newlines, int timeout_s, char* was_exiting);

  // The reply, NUL-terminated; with skip newlines set a first "\n" is left
  // out, and a second one right behind it. Null ("No Data") when there is
  // none. Valid until the next transfer, Exit or destruction.
  const char* GetDownloadedData();
  // The size that matches GetDownloadedData.
  EngUInt32 GetDownloadedDataSize();

  // Drops the reply and the handle. During a transfer (from another thread)
  // it only asks the transfer to stop; the transfer cleans up as it ends.
  void Exit();
  // Asks a running transfer to stop and waits for its end (at most 60 s,
  // checking every 0.1 s), then runs Exit. 1 when no transfer is left.
  char ExitWithWait();
  // Releases the handle; during a transfer it only asks for the stop.
  void CleanupHandles();

  // The write callback that libcurl calls, with the object as `user`.
  static size_t WriteDataFunctionCB_Static(char* data, size_t size, size_t count, void* user);

 private:
  char DoDownloadFromUrl(const char* url, const char* query, EngUInt32 max_size, const void* post_data,
                         EngUInt32 post_size, char skip_newlines, int timeout_s, char* was_exiting);
  size_t WriteDataFunctionCB(const char* data, size_t size, size_t count);
  static int ProgressCB_Static(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t);
  // Frees the reply and releases the handle (not during a transfer).
  void Release();
  EngUInt32 SkippedNewlines() const;

  char* data;
  EngUInt32 bytes_received;
  EngUInt32 max_size;
  char skip_newlines;
  char bad_status;  // the reply's status was not 2xx: its body is not kept
  std::atomic<char> m_doing_perform;
  std::atomic<char> m_exiting;
  std::atomic<char> exit_running;
  char name[CURL_INTERFACE_NAME_SIZE];
  CURL* m_curl_e;
  char verbose;
  EngMutex mutex;  // guards the handle and the flags' changes
};

// 1 when libcurl's library-wide set-up has been done (it is done while the
// program loads); on a failed set-up "curl_global_init() failed." and 0.
// When it is done already it logs "Already setup.".
char CurlInterface_InitCurl();
// 1 when libcurl is set up.
char CurlInterface_IsCurlInitialised();
// Does nothing: libcurl stays set up until the process ends, as worker
// threads may use it to the last moment.
void CurlInterface_ExitCurl();
// A new easy handle, or null ("Curl is not setup." or "curl_easy_init()
// failed.").
CURL* CurlInterface_CallCurlEasyInit();

#endif
