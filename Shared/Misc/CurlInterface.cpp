// Blocking transfers over libcurl's easy interface. The options are set in
// a fixed order, each with its step number, which a failure names in the
// log; the transfer itself is step 10.
#include "CurlInterface.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "EngDebug.h"
#include "EngInternet_LINUX.h"
#include "EngMain.h"
#include "EngMisc.h"

// Handed to the mutex when an object is built. Lock can fail, so each call below tests its result
// before it touches what the mutex guards.
#define CI_LOCK_SECONDS 2.0
#define CI_EXIT_WAIT_SECONDS 60.0
#define CI_EXIT_WAIT_STEP 0.1
// The only protocols ever used, for requests and (never followed) redirects.
#define CI_PROTOCOLS "http,https"
// Step numbers of the options that every transfer gets besides the listed
// ones, and of the transfer itself.
#define CI_STEP_TRANSPORT 9
#define CI_STEP_PERFORM 10

// ---- Library set-up ----------------------------------------------------------------

long CurlInterfaceIpResolveFor(const char* url) {
  const char* host = url ? strstr(url, "://") : nullptr;
  if (host && host[3] == '[') return CURL_IPRESOLVE_WHATEVER;
  return CURL_IPRESOLVE_V4;
}

// Asking and setting up are the same call, so a question put before the set-up would itself
// trigger it.
char CurlInterface_IsCurlInitialised() { return EngInternetGlobalInit_LINUX(); }

char CurlInterface_InitCurl() {
  if (!EngInternetGlobalInit_LINUX()) {
    DebugErrorAlt(ENG_FUNC, "curl_global_init() failed.");
    return 0;
  }
  DebugInfoAlt(ENG_FUNC, "Already setup.");
  return 1;
}

void CurlInterface_ExitCurl() {}

// The caller owns the handle and ends it with curl_easy_cleanup; no object of the class keeps
// track of it.
CURL* CurlInterface_CallCurlEasyInit() {
  if (!CurlInterface_IsCurlInitialised()) {
    DebugErrorAlt(ENG_FUNC, "Curl is not setup.");
    return nullptr;
  }
  CURL* handle = curl_easy_init();
  if (!handle) DebugErrorAlt(ENG_FUNC, "curl_easy_init() failed.");
  return handle;
}

// ---- Object ------------------------------------------------------------------------

CurlInterface::CurlInterface(const char* name_, char verbose_)
    : data(nullptr),
      bytes_received(0),
      max_size(0),
      skip_newlines(0),
      bad_status(0),
      m_doing_perform(0),
      m_exiting(0),
      exit_running(0),
      m_curl_e(nullptr),
      verbose(verbose_),
      mutex(CI_LOCK_SECONDS) {
  EngSafeStrcpy(name, name_ && name_[0] ? name_ : "CurlI", sizeof(name));
}

CurlInterface::~CurlInterface() { ExitWithWait(); }

// The handle goes before the buffer, because the write callback reached through the handle stores
// into that buffer. CleanupHandles takes the mutex itself, which is why Exit gives it up before
// calling here.
void CurlInterface::Release() {
  CleanupHandles();
  if (data) EngFree(data, 1, "CurlInterface");
  data = nullptr;
  bytes_received = 0;
  max_size = 0;
  skip_newlines = 0;
  bad_status = 0;
}

void CurlInterface::Exit() {
  if (!CurlInterface_IsCurlInitialised()) {
    DebugErrorAlt(ENG_FUNC, "Curl is not setup.");
    return;
  }
  if (!mutex.Lock()) return;
  // Release runs without the mutex, so this flag is what keeps a second Exit from freeing the same
  // buffer at the same time.
  if (exit_running) {
    mutex.Unlock();
    if (verbose) DebugInfoAlt(ENG_FUNC, "Already exiting.");
    return;
  }
  if (m_doing_perform) {
    // The transfer's own thread cleans up as it ends; the reply buffer is
    // in use until then.
    m_exiting = 1;
    mutex.Unlock();
    if (verbose) DebugInfoAlt(ENG_FUNC, "Will exit when finished performing.");
    return;
  }
  if (verbose) DebugInfoAlt(ENG_FUNC, "[%s] Exiting1... [dp: %d ex: %d]", name, m_doing_perform.load(), m_exiting.load());
  exit_running = 1;
  m_exiting = 1;
  mutex.Unlock();

  Release();

  // With the flags back at 0 the object can carry another transfer; DoDownloadFromUrl relies on
  // this, as it calls Exit before it starts.
  if (mutex.Lock()) {
    m_doing_perform = 0;
    m_exiting = 0;
    exit_running = 0;
    mutex.Unlock();
  }
  if (verbose) DebugInfoAlt(ENG_FUNC, "[%s] Exiting done.", name);
}

// Leaves the reply alone, so a successful transfer can drop its handle and still offer its data.
// Setting the handle to null makes a repeated call harmless and lets the next transfer pass its
// "already exists" test.
void CurlInterface::CleanupHandles() {
  if (!mutex.Lock()) return;
  if (m_doing_perform) {
    if (!m_exiting) DebugInfoAlt(ENG_FUNC, "Exiting not on.");
    m_exiting = 1;
    mutex.Unlock();
    if (verbose) DebugInfoAlt(ENG_FUNC, "Will exit when finished performing.");
    return;
  }
  if (m_curl_e) curl_easy_cleanup(m_curl_e);
  m_curl_e = nullptr;
  mutex.Unlock();
}

char CurlInterface::ExitWithWait() {
  if (!m_doing_perform) {
    Exit();
    return 1;
  }
  m_exiting = 1;
  if (verbose) DebugInfoAlt(ENG_FUNC, "Waiting for perform to complete...");
  double waited = 0;
  int checks = 0;
  // The time is the sum of the sleeps asked for, not a clock reading: 60 s in steps of 0.1 s is
  // about 600 checks, with a log line at every seventh, roughly each 0.7 s.
  while (m_doing_perform && waited < CI_EXIT_WAIT_SECONDS) {
    EngMiscCallPlatformSleepFunc(CI_EXIT_WAIT_STEP);
    waited += CI_EXIT_WAIT_STEP;
    if (++checks % 7 == 0 && verbose) DebugInfoAlt(ENG_FUNC, "  waiting...");
  }
  if (m_doing_perform) {
    DebugErrorAlt(ENG_FUNC, "Perform did not complete.");
    return 0;
  }
  // Still needed after the transfer has ended: one that had succeeded before it noticed the
  // request keeps its reply, and this call drops it.
  Exit();
  return 1;
}

char CurlInterface::DownloadFromUrl(const char* url, const char* query, EngUInt32 max, char skip, int timeout_s,
                                    char* was_exiting) {
  return DoDownloadFromUrl(url, query, max, nullptr, 0, skip, timeout_s, was_exiting);
}

char CurlInterface::DownloadFromUrlUsingPost(const char* url, const char* query, EngUInt32 max,
                                             const void* post_data, EngUInt32 post_size, char skip, int timeout_s,
                                             char* was_exiting) {
  return DoDownloadFromUrl(url, query, max, post_data, post_size, skip, timeout_s, was_exiting);
}

int CurlInterface::ProgressCB_Static(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  // A non-zero answer stops the transfer (an exit was asked for).
  CurlInterface* self = static_cast<CurlInterface*>(user);
  // libcurl then ends curl_easy_perform with CURLE_ABORTED_BY_CALLBACK. It calls this function
  // only because the options set CURLOPT_NOPROGRESS to 0.
  return self && self->m_exiting ? 1 : 0;
}

// Runs one transfer from start to end on the calling thread. Any earlier reply is dropped first,
// even if the parameters then turn out to be wrong. curl_easy_perform feeds the write callback,
// which fills the buffer, and polls the progress callback, which watches for a stop. Afterwards
// the libcurl code, the HTTP status and the byte count together decide the result: success keeps
// the buffer, while failure goes through Exit, which frees it.
char CurlInterface::DoDownloadFromUrl(const char* url, const char* query, EngUInt32 max, const void* post_data,
                                      EngUInt32 post_size, char skip, int timeout_s, char* was_exiting) {
  // 1. The library is set up while the program loads.
  if (!CurlInterface_IsCurlInitialised() && !CurlInterface_InitCurl()) return 0;
  // 2.
  Exit();
  // 3.
  if (!url || !url[0] || max == 0) {
    DebugErrorAlt(ENG_FUNC, "Parameters error.");
    return 0;
  }
  if (was_exiting) *was_exiting = 0;
  if (timeout_s <= 0) timeout_s = CURL_INTERFACE_DEFAULT_TIMEOUT_SECONDS;
  // 4.
  data = static_cast<char*>(EngMalloc(static_cast<size_t>(max) + 1, "DoDownloadFromUrl", 1));
  if (!data) {
    Exit();
    return 0;
  }
  // 5.
  if (m_curl_e) {
    DebugErrorAlt(ENG_FUNC, "m_curl_e already exists.");
    Exit();
    return 0;
  }
  // The handle is created under the same mutex under which CleanupHandles tests and releases it.
  if (!mutex.Lock()) {
    Exit();
    return 0;
  }
  m_curl_e = curl_easy_init();
  mutex.Unlock();
  if (!m_curl_e) {
    DebugErrorAlt(ENG_FUNC, "curl_easy_init() failed");
    Exit();
    return 0;
  }
  // 6.
  std::string full_url = url;
  if (query) {
    full_url += "?";
    full_url += query;
  }
  if (verbose) fprintf(stderr, "Downloading from: <%s>\n", full_url.c_str());
  // 7.
  max_size = max;
  skip_newlines = skip;
  bytes_received = 0;
  bad_status = 0;

  // 8. The options, stopping at the first that fails.
  int step = 0;
  CURLcode code = CURLE_OK;
  if (!mutex.Lock()) {
    Exit();
    return 0;
  }
  CURL* e = m_curl_e;
  // Keeps the first failure only: if option 2 fails, step stays 2 and code keeps that error
  // whatever follows. The curl_easy_setopt call is an argument, so it has already run when this
  // body starts; later options are still applied, but their results are ignored.
  auto set = [&](int number, CURLcode result) {
    if (code != CURLE_OK) return;
    step = number;
    code = result;
  };
  set(0, curl_easy_setopt(e, CURLOPT_WRITEDATA, this));
  set(1, curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, WriteDataFunctionCB_Static));
  set(2, curl_easy_setopt(e, CURLOPT_URL, full_url.c_str()));
  set(3, curl_easy_setopt(e, CURLOPT_TIMEOUT, static_cast<long>(timeout_s)));
  set(4, curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, static_cast<long>(timeout_s)));
  set(5, curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L));
  // libcurl does not copy a body given by CURLOPT_POSTFIELDS, so the caller's bytes must stay
  // valid until this function returns. The explicit size lets the body contain zero bytes.
  if (post_data && post_size > 0) {
    set(6, curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE, static_cast<long>(post_size)));
    set(7, curl_easy_setopt(e, CURLOPT_POSTFIELDS, post_data));
    set(8, curl_easy_setopt(e, CURLOPT_POST, 1L));
  }
  set(CI_STEP_TRANSPORT, curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L));
  set(CI_STEP_TRANSPORT, curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L));
  set(CI_STEP_TRANSPORT, curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, CI_PROTOCOLS));
  set(CI_STEP_TRANSPORT, curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, CI_PROTOCOLS));
  set(CI_STEP_TRANSPORT, curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L));
  set(CI_STEP_TRANSPORT, curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, ProgressCB_Static));
  set(CI_STEP_TRANSPORT, curl_easy_setopt(e, CURLOPT_XFERINFODATA, this));
  set(CI_STEP_TRANSPORT, curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L));
  // Set outside the numbered steps: a failure here is not recorded and does not stop the transfer.
  curl_easy_setopt(e, CURLOPT_IPRESOLVE, CurlInterfaceIpResolveFor(full_url.c_str()));
  // 9.
  if (m_doing_perform || m_exiting)
    DebugErrorAlt(ENG_FUNC, "m_doing_perform = %d,  m_exiting = %d", m_doing_perform.load(), m_exiting.load());
  // Raised before the mutex is released, so that an Exit from another thread finds a transfer
  // running and only asks for the stop instead of freeing the handle and buffer.
  m_doing_perform = 1;
  m_exiting = 0;
  mutex.Unlock();

  // 10.
  if (code == CURLE_OK) {
    // Reached only when all recorded options succeeded. The tests below compare step with this
    // value to tell an error of the transfer from an error of an option.
    step = CI_STEP_PERFORM;
    code = curl_easy_perform(e);
  }
  long status = 0;
  curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);

  // 11.-14. The transfer's end; the reply stays in use until the decision.
  char result = 0;
  bool exiting = m_exiting;
  // A stop request wins even over a reply that arrived in full: the result stays 0 and the data is
  // dropped.
  if (exiting) {
    if (verbose) DebugInfoAlt(ENG_FUNC, "Done as exiting.");
    if (was_exiting) *was_exiting = 1;
  } else if (step == CI_STEP_PERFORM && code == CURLE_ABORTED_BY_CALLBACK) {
    // Stopped by a callback: nothing to report.
  } else if (bad_status || (step == CI_STEP_PERFORM && code == CURLE_OK && (status < 200 || status > 299))) {
    // bad_status comes from the write callback refusing a body; the direct status test also covers
    // an error reply for which no body was refused.
    DebugErrorAlt(ENG_FUNC, "[%s] HTTP status %ld", name, status);
  } else if (step == CI_STEP_PERFORM && code == CURLE_WRITE_ERROR && bytes_received == max_size - 1) {
    // A cut reply looks like a write error to libcurl, because the callback took fewer bytes than
    // it was offered. The full byte count, 99 for a maximum of 100, marks it as a cut and not a
    // real failure.
    if (verbose) DebugInfoAlt(ENG_FUNC, "More data available to download is ignored.");
    result = 1;
  } else if (step == CI_STEP_PERFORM && code == CURLE_OK) {
    result = 1;
  } else if (step == CI_STEP_PERFORM && code == CURLE_COULDNT_CONNECT) {
    DebugErrorAlt(ENG_FUNC, "[%s] Could not connect.", name);
  } else {
    DebugErrorAlt(ENG_FUNC, "[%s] Problem ( from: %d  error: %d (%s) )", name, step, static_cast<int>(code),
                  curl_easy_strerror(code));
  }

  if (mutex.Lock()) {
    // Must be cleared before the clean-up below, or CleanupHandles and Exit would take the
    // transfer as still running and only ask for a stop.
    m_doing_perform = 0;
    mutex.Unlock();
  } else {
    // Cleared even without the mutex, since otherwise ExitWithWait would wait out its whole time.
    m_doing_perform = 0;
  }
  if (result) {
    CleanupHandles();
  } else {
    Exit();
  }
  return result;
}

size_t CurlInterface::WriteDataFunctionCB_Static(char* incoming, size_t size, size_t count, void* user) {
  CurlInterface* self = static_cast<CurlInterface*>(user);
  if (!self) {
    DebugStandardError(ENG_FUNC, 'IERR');
    return 0;
  }
  return self->WriteDataFunctionCB(incoming, size, count);
}

size_t CurlInterface::WriteDataFunctionCB(const char* incoming, size_t size, size_t count) {
  // An error page is not the reply: refuse it (the transfer then fails).
  long status = 0;
  if (m_curl_e) curl_easy_getinfo(m_curl_e, CURLINFO_RESPONSE_CODE, &status);
  if (status < 200 || status > 299) {
    // Returning 0 for a body that has bytes gives CURLE_WRITE_ERROR, the same code as a cut reply;
    // this flag keeps the two apart. As redirects are not followed, the body of a 302 is refused
    // here too.
    bad_status = 1;
    return 0;
  }
  size_t n = size * count;
  if (n == 0) return 0;
  if (!data) {
    DebugErrorAlt(ENG_FUNC, "No data");
    return 0;
  }
  if (bytes_received + n >= static_cast<size_t>(max_size) - 1) {
    if (size != 1) {
      DebugErrorAlt(ENG_FUNC, "Expected a size of 1");
      return 0;
    }
    // With a maximum of 100, 90 bytes held and 20 arriving, room is 9: those 9 are stored, the
    // total becomes 99, and returning 9 instead of 20 makes libcurl stop. If exactly 9 arrive, all
    // are taken and the transfer ends normally.
    size_t room = static_cast<size_t>(max_size) - bytes_received - 1;
    if (room == 0) {
      if (verbose) DebugInfoAlt(ENG_FUNC, "Nothing left to write");
      return 0;
    }
    n = room;
  }
  if (bytes_received + n < max_size) {
    memcpy(data + bytes_received, incoming, n);
    bytes_received += static_cast<EngUInt32>(n);
    // Terminated after every block, so the text is complete wherever the transfer stops. The index
    // is at most max_size - 1, inside the max_size + 1 bytes allocated.
    data[bytes_received] = 0;
    return n;
  }
  DebugErrorAlt(ENG_FUNC, "Too much data being downloaded.");
  return 0;
}

// Counted afresh on each call, leaving the buffer unchanged. "\n\nab" gives 2, so the reader sees
// "ab" with size 2; of three leading newlines the third stays.
EngUInt32 CurlInterface::SkippedNewlines() const {
  if (!skip_newlines || !data) return 0;
  EngUInt32 skipped = 0;
  while (skipped < 2 && skipped < bytes_received && data[skipped] == '\n') skipped++;
  return skipped;
}

const char* CurlInterface::GetDownloadedData() {
  // A transfer can return 1 with an empty reply, such as a 204 status, so callers need to check
  // for null even after success.
  if (!data || bytes_received == 0) {
    DebugErrorAlt(ENG_FUNC, "No Data");
    return nullptr;
  }
  return data + SkippedNewlines();
}

EngUInt32 CurlInterface::GetDownloadedDataSize() {
  if (!data) return 0;
  return bytes_received - SkippedNewlines();
}
