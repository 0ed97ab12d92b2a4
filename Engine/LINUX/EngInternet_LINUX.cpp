// HTTP reading over libcurl. Both forms run one easy handle in a multi
// handle of their own and step it with curl_multi_perform, which never
// waits: the blocking read waits between steps (outside its lock) with
// curl_multi_poll, the non-blocking reader is stepped by its owner.
//
// Addresses are never logged: they may carry query data.
#include "EngInternet_LINUX.h"

#include <strings.h>

#include <cstring>

#include "EngDebug.h"
#include "EngMain.h"
#include "EngMisc.h"

// The only protocols ever used, for requests and (never followed) redirects.
#define EIM_PROTOCOLS "http,https"
// Lock time of the blocking read's lock and of each reader's lock.
#define EIM_READ_LOCK_SECONDS 5.0
#define EIM_READER_LOCK_SECONDS 2.0
// Longest wait between two steps of the blocking read.
#define EIM_STEP_WAIT_MS 100
// Time-out of the non-blocking reader when none above 0 is given.
#define EIM_READER_DEFAULT_TIMEOUT_SECONDS 15
// Bytes the non-blocking reader keeps before it holds libcurl back.
#define EIM_READER_PENDING_CAP (64 * 1024)

// ---- Library set-up ------------------------------------------------------------------

char EngInternetGlobalInit_LINUX() {
  // Runs once; a function-local static is initialised exactly once even
  // if two threads got here together.
  static const char ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK ? 1 : 0;
  return ready;
}

// While the program loads: on the main thread, before any worker exists.
[[maybe_unused]] static const char eim_global_init_at_load = EngInternetGlobalInit_LINUX();

// ---- Shared pieces -------------------------------------------------------------------

// Results of EimParseUrl.
#define EIM_URL_OK 0
#define EIM_URL_NOT_PARSED 1
#define EIM_URL_NOT_HTTP 2

// Parses `url` into a new URL handle and checks its scheme.
static int EimParseUrl(const char* url, CURLU** out) {
  *out = nullptr;
  CURLU* handle = curl_url();
  if (!handle) return EIM_URL_NOT_PARSED;
  if (curl_url_set(handle, CURLUPART_URL, url, 0) != CURLUE_OK) {
    curl_url_cleanup(handle);
    return EIM_URL_NOT_PARSED;
  }
  char* scheme = nullptr;
  if (curl_url_get(handle, CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK || !scheme) {
    curl_url_cleanup(handle);
    return EIM_URL_NOT_PARSED;
  }
  bool http = strcasecmp(scheme, "http") == 0 || strcasecmp(scheme, "https") == 0;
  curl_free(scheme);
  if (!http) {
    curl_url_cleanup(handle);
    return EIM_URL_NOT_HTTP;
  }
  *out = handle;
  return EIM_URL_OK;
}

typedef size_t (*EimWriteFunc)(char* data, size_t one, size_t count, void* user);

// The request: GET of the parsed address, HTTP/1.1, http and https only,
// no redirects, no signals, the whole transfer within `timeout_seconds`.
static CURLcode EimSetOptions(CURL* easy, CURLU* url, int timeout_seconds, EimWriteFunc write, void* user) {
  CURLcode code;
  if ((code = curl_easy_setopt(easy, CURLOPT_CURLU, url)) != CURLE_OK) return code;
  if ((code = curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L)) != CURLE_OK) return code;
  if ((code = curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1))) != CURLE_OK)
    return code;
  if ((code = curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L)) != CURLE_OK) return code;
  if ((code = curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, EIM_PROTOCOLS)) != CURLE_OK) return code;
  if ((code = curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, EIM_PROTOCOLS)) != CURLE_OK) return code;
  if ((code = curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L)) != CURLE_OK) return code;
  if ((code = curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout_seconds) * 1000L)) != CURLE_OK)
    return code;
  if ((code = curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, write)) != CURLE_OK) return code;
  return curl_easy_setopt(easy, CURLOPT_WRITEDATA, user);
}

// Parses `url` and sets up its GET: one easy handle with the options above,
// added to a multi handle of its own. Each failure is logged for `func` and
// answered with the blocking read's text for it; null when all is set up.
// The handles made stay in `*url_handle` and `*multi` for the caller to
// release; `*easy` is set only once it is in the multi handle.
static const char* EimOpen(const char* func, const char* url, int timeout_seconds, EimWriteFunc write, void* user,
                           CURLU** url_handle, CURL** easy, CURLM** multi) {
  int parsed = EimParseUrl(url, url_handle);
  if (parsed == EIM_URL_NOT_PARSED) {
    DebugErrorAlt(func, "curl_url_set() failed");
    return ENG_INTERNET_TEXT_INTERNAL_ERROR_URL;
  }
  if (parsed == EIM_URL_NOT_HTTP) {
    DebugErrorAlt(func, "Unsupported scheme (only http and https)");
    return ENG_INTERNET_TEXT_INTERNAL_ERROR_OPEN;
  }
  CURL* handle = curl_easy_init();
  if (!handle) {
    DebugErrorAlt(func, "curl_easy_init() failed");
    return ENG_INTERNET_TEXT_INTERNAL_ERROR_REQUEST;
  }
  const char* failure = nullptr;
  CURLcode option = EimSetOptions(handle, *url_handle, timeout_seconds, write, user);
  CURLMcode added = CURLM_OK;
  if (option != CURLE_OK) {
    DebugErrorAlt(func, "curl_easy_setopt() failed (%d)", static_cast<int>(option));
    failure = ENG_INTERNET_TEXT_INTERNAL_ERROR_REQUEST;
  } else if ((*multi = curl_multi_init()) == nullptr) {
    DebugErrorAlt(func, "curl_multi_init() failed");
    failure = ENG_INTERNET_TEXT_INTERNAL_ERROR_STREAM;
  } else if ((added = curl_multi_add_handle(*multi, handle)) != CURLM_OK) {
    DebugErrorAlt(func, "curl_multi_add_handle() failed (%d)", static_cast<int>(added));
    failure = ENG_INTERNET_TEXT_INTERNAL_ERROR_STREAM;
  }
  if (failure) {
    curl_easy_cleanup(handle);
    return failure;
  }
  *easy = handle;
  return nullptr;
}

// The reply's HTTP status (0 before the status line has arrived).
static long EimStatus(CURL* easy) {
  long status = 0;
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
  return status;
}

static bool EimStatusOk(long status) { return status >= 200 && status <= 299; }

// Steps the transfer once; true once libcurl has finished it, with its
// result in `result`. A failing step finishes it with that failure.
static bool EimStep(CURLM* multi, CURLcode* result) {
  int running = 0;
  CURLMcode step = curl_multi_perform(multi, &running);
  bool finished = false;
  int left = 0;
  CURLMsg* message;
  while ((message = curl_multi_info_read(multi, &left)) != nullptr) {
    if (message->msg == CURLMSG_DONE) {
      finished = true;
      *result = message->data.result;
    }
  }
  if (!finished && step != CURLM_OK) {
    finished = true;
    *result = step == CURLM_OUT_OF_MEMORY ? CURLE_OUT_OF_MEMORY : CURLE_FAILED_INIT;
  }
  return finished;
}

// ---- Blocking read -------------------------------------------------------------------

// Created while the program loads; set up with its lock time on first use.
static EngMutex eim_mutex;

static EngMutex* EimReadLock() {
  eim_mutex.SetupIfNeeded(EIM_READ_LOCK_SECONDS);
  return &eim_mutex;
}

EngMutex* EngInternetGetReadLockForTests_LINUX() { return EimReadLock(); }

// Where the blocking read's reply goes: at most `room` bytes.
struct EimSink {
  CURL* easy;
  char* data;
  size_t room;
  size_t length;
  char full;
  char bad_status;
};

static size_t EimSinkWrite(char* data, size_t one, size_t count, void* user) {
  EimSink* sink = static_cast<EimSink*>(user);
  size_t n = one * count;
  if (!EimStatusOk(EimStatus(sink->easy))) {
    // An error page is not the reply: stop here.
    sink->bad_status = 1;
    return 0;
  }
  size_t free_room = sink->room - sink->length;
  size_t take = n < free_room ? n : free_room;
  memcpy(sink->data + sink->length, data, take);
  sink->length += take;
  if (take < n) {
    // The buffer is full: the reply ends here (a short count stops it).
    sink->full = 1;
    return take;
  }
  return n;
}

// Everything one blocking read holds; released when it goes out of scope.
struct EimRequest {
  CURLU* url = nullptr;
  CURL* easy = nullptr;
  CURLM* multi = nullptr;
  char* work = nullptr;
  EngMutex* lock = nullptr;
  bool locked = false;

  ~EimRequest() {
    if (multi && easy) curl_multi_remove_handle(multi, easy);
    if (easy) curl_easy_cleanup(easy);
    if (multi) curl_multi_cleanup(multi);
    if (url) curl_url_cleanup(url);
    if (work) EngFree(work, 1, "EngInternetConnectAndReadURL");
    if (locked) lock->Unlock();
  }
};

char EngInternetConnectAndReadURL_LINUX(const char* url, char* buffer, EngUInt32 size, EngUInt32* length,
                                        char* error_text, const char* error_prefix, int timeout_seconds, char) {
  const char* func = ENG_FUNC;
  // Every failure: the caller's text, an empty reply.
  auto fail = [&](char result, const char* text) -> char {
    EngInternetSetErrorText(error_text, error_prefix, text);
    if (buffer && size > 0) buffer[0] = 0;
    if (length) *length = 0;
    return result;
  };

  if (!url || !url[0] || !buffer || size == 0) {
    DebugErrorAlt(func, "%s", ENG_INTERNET_TEXT_PARAMETERS_ERROR);
    return fail(0, ENG_INTERNET_TEXT_PARAMETERS_ERROR);
  }
  if (timeout_seconds <= 0) timeout_seconds = ENG_INTERNET_DEFAULT_TIMEOUT_SECONDS;

  EimRequest request;
  request.lock = EimReadLock();
  if (!request.lock->Lock()) {
    // Never go on unguarded.
    DebugErrorAlt(func, "Could not lock mutex.");
    return fail(0, ENG_INTERNET_TEXT_INTERNAL_ERROR_LOCK);
  }
  request.locked = true;

  request.work = static_cast<char*>(EngMalloc(static_cast<size_t>(size) + 1, "EngInternetConnectAndReadURL", 0));
  if (!request.work) {
    DebugErrorAlt(func, "%s", ENG_INTERNET_TEXT_NO_MEMORY);
    return fail(0, ENG_INTERNET_TEXT_NO_MEMORY);
  }
  request.work[0] = 0;

  EimSink sink = {nullptr, request.work, static_cast<size_t>(size) - 1, 0, 0, 0};
  const char* failure =
      EimOpen(func, url, timeout_seconds, EimSinkWrite, &sink, &request.url, &request.easy, &request.multi);
  if (failure) return fail(0, failure);
  // The sink is written to only while the transfer is stepped, below.
  sink.easy = request.easy;

  // Each step under the lock; the waits between steps outside it. libcurl
  // ends the transfer at the time-out; the deadline here is the same bound
  // on the engine's clock.
  double deadline = EngMainUpdateCurrentTime() + timeout_seconds;
  CURLcode result = CURLE_OK;
  bool finished = false;
  bool timed_out = false;
  for (;;) {
    finished = EimStep(request.multi, &result);
    request.lock->Unlock();
    request.locked = false;
    if (finished) break;
    double now = EngMainUpdateCurrentTime();
    if (now >= deadline) {
      timed_out = true;
      break;
    }
    double wait_ms = (deadline - now) * 1000.0;
    int wait = wait_ms < EIM_STEP_WAIT_MS ? static_cast<int>(wait_ms) + 1 : EIM_STEP_WAIT_MS;
    curl_multi_poll(request.multi, nullptr, 0, wait, nullptr);
    if (!request.lock->Lock()) {
      DebugErrorAlt(func, "Could not lock mutex.");
      return fail(0, ENG_INTERNET_TEXT_INTERNAL_ERROR_LOCK);
    }
    request.locked = true;
  }

  if (timed_out || result == CURLE_OPERATION_TIMEDOUT) {
    DebugErrorAlt(func, "Timeout after %d seconds", timeout_seconds);
    return fail(0, ENG_INTERNET_TEXT_TIMEOUT);
  }
  long status = EimStatus(request.easy);
  bool whole = result == CURLE_OK || (result == CURLE_WRITE_ERROR && sink.full);
  if (sink.bad_status || (whole && !EimStatusOk(status))) {
    DebugErrorAlt(func, "HTTP status %ld", status);
    return fail(-1, ENG_INTERNET_TEXT_DOWNLOAD_PROBLEM);
  }
  if (!whole) {
    if (result == CURLE_UNSUPPORTED_PROTOCOL) {
      DebugErrorAlt(func, "Unsupported protocol");
      return fail(0, ENG_INTERNET_TEXT_INTERNAL_ERROR_OPEN);
    }
    if (result == CURLE_URL_MALFORMAT) {
      DebugErrorAlt(func, "curl_url_set() failed");
      return fail(0, ENG_INTERNET_TEXT_INTERNAL_ERROR_URL);
    }
    if (result == CURLE_OUT_OF_MEMORY) {
      DebugErrorAlt(func, "%s", ENG_INTERNET_TEXT_NO_MEMORY);
      return fail(0, ENG_INTERNET_TEXT_NO_MEMORY);
    }
    DebugErrorAlt(func, "Transfer Error %d (%s)", static_cast<int>(result), curl_easy_strerror(result));
    return fail(-1, ENG_INTERNET_TEXT_DOWNLOAD_PROBLEM);
  }

  // The reply, at most size - 1 bytes, into the caller's buffer.
  if (!request.lock->Lock()) {
    DebugErrorAlt(func, "Could not lock mutex.");
    return fail(0, ENG_INTERNET_TEXT_INTERNAL_ERROR_LOCK);
  }
  request.locked = true;
  size_t n = sink.length < static_cast<size_t>(size) - 1 ? sink.length : static_cast<size_t>(size) - 1;
  memcpy(buffer, request.work, n);
  buffer[n] = 0;
  if (length) *length = static_cast<EngUInt32>(n);
  return 1;
}

char EngInternetIsConnected_LINUX() { return 1; }

// ---- Non-blocking reader -------------------------------------------------------------

EngInternetThread_LINUX::EngInternetThread_LINUX(EngInternetThreadWorker* parent_, const char* name_)
    : parent(parent_),
      url_handle(nullptr),
      easy_handle(nullptr),
      multi_handle(nullptr),
      opened(0),
      got_data(0),
      done(0),
      done_code(0),
      bad_status(0),
      paused(0),
      timeout_seconds(EIM_READER_DEFAULT_TIMEOUT_SECONDS),
      pending_start(0),
      lock(EIM_READER_LOCK_SECONDS) {
  EngSafeStrcpy(name, name_ ? name_ : "", sizeof(name));
}

EngInternetThread_LINUX::~EngInternetThread_LINUX() {
  // Nobody else may use a reader that is being destroyed: release it even
  // when the lock cannot be had.
  char locked = lock.Lock();
  ReleaseRequest();
  if (locked) lock.Unlock();
}

void EngInternetThread_LINUX::ReleaseRequest() {
  if (multi_handle && easy_handle) curl_multi_remove_handle(multi_handle, easy_handle);
  if (easy_handle) curl_easy_cleanup(easy_handle);
  if (multi_handle) curl_multi_cleanup(multi_handle);
  if (url_handle) curl_url_cleanup(url_handle);
  easy_handle = nullptr;
  multi_handle = nullptr;
  url_handle = nullptr;
  opened = 0;
  got_data = 0;
  done = 0;
  done_code = 0;
  bad_status = 0;
  paused = 0;
  pending.clear();
  pending.shrink_to_fit();
  pending_start = 0;
}

void EngInternetThread_LINUX::Cleanup() {
  if (!lock.Lock()) {
    DebugErrorAlt(ENG_FUNC, "Could not lock mutex.");
    return;
  }
  ReleaseRequest();
  lock.Unlock();
}

void EngInternetThread_LINUX::DoneReading() { Cleanup(); }

size_t EngInternetThread_LINUX::WriteCB(char* data, size_t one, size_t count, void* self) {
  EngInternetThread_LINUX* reader = static_cast<EngInternetThread_LINUX*>(self);
  size_t n = one * count;
  if (!EimStatusOk(EimStatus(reader->easy_handle))) {
    reader->bad_status = 1;
    return 0;
  }
  if (reader->pending.size() - reader->pending_start >= EIM_READER_PENDING_CAP) {
    // Enough is waiting to be handed out: libcurl keeps this piece and
    // offers it again once the reader has made room.
    reader->paused = 1;
    return CURL_WRITEFUNC_PAUSE;
  }
  reader->pending.insert(reader->pending.end(), data, data + n);
  return n;
}

void EngInternetThread_LINUX::UnpauseIfRoom() {
  if (!paused || !easy_handle) return;
  if (pending.size() - pending_start >= EIM_READER_PENDING_CAP) return;
  paused = 0;
  // May hand over the held piece at once (through WriteCB).
  curl_easy_pause(easy_handle, CURLPAUSE_CONT);
}

char EngInternetThread_LINUX::PrepareForReading(const char* url, int timeout) {
  if (!parent) {
    DebugErrorAlt(ENG_FUNC, "No parent.");
    return 0;
  }
  if (!lock.Lock()) {
    DebugErrorAlt(ENG_FUNC, "Could not lock mutex.");
    return 0;
  }
  if (!url || !url[0]) {
    DebugErrorAlt(ENG_FUNC, "No URL");
    lock.Unlock();
    return 0;
  }
  char ok = 0;
  int seconds = timeout > 0 ? timeout : EIM_READER_DEFAULT_TIMEOUT_SECONDS;
  if (url_handle || easy_handle || multi_handle) {
    DebugErrorAlt(ENG_FUNC, "Streams are not NULL.");
  } else if (!EimOpen(ENG_FUNC, url, seconds, WriteCB, this, &url_handle, &easy_handle, &multi_handle)) {
    timeout_seconds = seconds;
    opened = 1;
    ok = 1;
  }
  // Every failure after the address check releases the request fields.
  if (!ok) ReleaseRequest();
  lock.Unlock();
  return ok;
}

EngInternetThreadReadResult EngInternetThread_LINUX::ReadFromOpenStream(char* buffer, EngUInt32 size,
                                                                       EngUInt32* got) {
  if (got) *got = 0;
  if (!lock.Lock()) {
    // Never go on unguarded.
    DebugErrorAlt(ENG_FUNC, "Could not lock mutex.");
    return ENG_INTERNET_THREAD_READ_FAILED;
  }
  if (!url_handle || !easy_handle || !multi_handle) {
    DebugErrorAlt(ENG_FUNC, "Not setup properly");
    lock.Unlock();
    return ENG_INTERNET_THREAD_READ_FAILED;
  }
  if (!buffer || !got || size == 0) {
    DebugErrorAlt(ENG_FUNC, "Parameters error");
    lock.Unlock();
    return ENG_INTERNET_THREAD_READ_FAILED;
  }

  if (!done) {
    CURLcode result = CURLE_OK;
    if (EimStep(multi_handle, &result)) {
      done = 1;
      done_code = static_cast<int>(result);
    }
  }

  size_t waiting = pending.size() - pending_start;
  if (waiting > 0) {
    size_t n = waiting < size ? waiting : size;
    memcpy(buffer, pending.data() + pending_start, n);
    pending_start += n;
    if (pending_start == pending.size()) {
      pending.clear();
      pending_start = 0;
    } else if (pending_start >= EIM_READER_PENDING_CAP) {
      pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(pending_start));
      pending_start = 0;
    }
    *got = static_cast<EngUInt32>(n);
    got_data = 1;
    UnpauseIfRoom();
    lock.Unlock();
    return ENG_INTERNET_THREAD_READ_IN_PROGRESS;
  }
  if (!done) {
    lock.Unlock();
    return ENG_INTERNET_THREAD_READ_IN_PROGRESS;
  }

  // Finished, and everything that arrived has been handed out.
  CURLcode result = static_cast<CURLcode>(done_code);
  long status = EimStatus(easy_handle);
  if (result == CURLE_OK && !bad_status && EimStatusOk(status)) {
    got_data = 1;
    lock.Unlock();
    return ENG_INTERNET_THREAD_READ_FINISHED;
  }
  if (result == CURLE_OPERATION_TIMEDOUT) {
    DebugErrorAlt(ENG_FUNC, "Timeout after %d seconds", timeout_seconds);
  } else if (bad_status || result == CURLE_OK) {
    DebugErrorAlt(ENG_FUNC, "HTTP status %ld", status);
  } else if (!got_data) {
    DebugNote(DEBUG_NOTE_TYPE_STANDARD, "EITM > Could not read any data.");
  } else {
    DebugErrorAlt(ENG_FUNC, "Transfer Error %d (%s)", static_cast<int>(result), curl_easy_strerror(result));
  }
  lock.Unlock();
  return ENG_INTERNET_THREAD_READ_FAILED;
}
