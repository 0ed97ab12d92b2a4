// Reading web addresses over HTTP: the engine's side of the platform reader.
//
// Two forms:
// - a blocking read that fetches a whole reply into the caller's buffer
//   within a time-out (EngInternetConnectAndReadURL);
// - a non-blocking reader (EngInternetThread_LINUX, in the platform half)
//   that a background worker drives once per tick until the reply ends,
//   with the read results below.
//
// The caller-visible texts of the blocking read are fixed: callers show
// them, and some compare them.
#ifndef ENGINTERNET_H
#define ENGINTERNET_H

#include "EngTypes.h"

// Results of one step of the non-blocking reader, as the background reader
// keeps them for its status (it also uses -3, -1 and 0 itself). Any 32-bit
// value can be held: users of the reader add meanings of their own below -3.
enum EngInternetThreadReadResult : EngInt32 {
  ENG_INTERNET_THREAD_READ_CANCELLED = -3,
  ENG_INTERNET_THREAD_READ_FAILED = -2,
  ENG_INTERNET_THREAD_READ_TIMED_OUT = -1,
  ENG_INTERNET_THREAD_READ_NOTHING = 0,
  ENG_INTERNET_THREAD_READ_IN_PROGRESS = 1,
  ENG_INTERNET_THREAD_READ_FINISHED = 2,
};

// Room of the caller's error text buffer: at most 127 characters and the
// terminating zero are written into it.
#define ENG_INTERNET_ERROR_TEXT_SIZE 128

// Time-out of the blocking read when the caller gives none above 0.
#define ENG_INTERNET_DEFAULT_TIMEOUT_SECONDS 10

// Texts handed to the caller of the blocking read.
#define ENG_INTERNET_TEXT_PARAMETERS_ERROR "Parameters Error"
#define ENG_INTERNET_TEXT_NO_MEMORY "No memory"
#define ENG_INTERNET_TEXT_INTERNAL_ERROR_URL "Internal Error EIM:01"
#define ENG_INTERNET_TEXT_INTERNAL_ERROR_REQUEST "Internal Error EIM:02"
#define ENG_INTERNET_TEXT_INTERNAL_ERROR_STREAM "Internal Error EIM:03"
#define ENG_INTERNET_TEXT_INTERNAL_ERROR_OPEN "Internal Error EIM:04"
// The read's lock could not be taken: the read is not attempted.
#define ENG_INTERNET_TEXT_INTERNAL_ERROR_LOCK "Internal Error EIM:05"
#define ENG_INTERNET_TEXT_TIMEOUT "Timeout occured"
#define ENG_INTERNET_TEXT_DOWNLOAD_PROBLEM "Download Problem"

// Reads `url` (http or https only, GET, HTTP/1.1, no redirects followed)
// into `buffer`:
//   1  the reply was read: the buffer holds it, cut to size - 1 bytes and
//      terminated; `length` (optional) receives its length (0 for an empty
//      reply);
//   0  the request could not be made, or the time-out passed;
//  -1  reading failed (refused, reset, broken reply, HTTP status other
//      than 2xx).
// `timeout_seconds` bounds the whole transfer; 0 or less means 10 seconds.
// On failure the buffer is left empty (terminated at byte 0), `length` is
// set to 0, and `error_text` (optional, room for 128 characters) receives
// the failure's text, after "<error_prefix> - " when a non-empty prefix is
// given, cut to 127 characters. The last argument is not used. One
// blocking read runs at a time in the process.
char EngInternetConnectAndReadURL(const char* url, char* buffer, EngUInt32 size, EngUInt32* length,
                                  char* error_text, const char* error_prefix, int timeout_seconds, char unused);

// Always 1: the platform offers no cheap and reliable connectivity test;
// a read that cannot connect reports its own failure.
char EngInternetIsConnected();

// Writes `text` into `error_text` (ENG_INTERNET_ERROR_TEXT_SIZE bytes of
// room), after "<prefix> - " when `prefix` is given and not empty. Always
// terminated; a longer result is cut. Nothing happens without a buffer.
void EngInternetSetErrorText(char* error_text, const char* prefix, const char* text);

#endif
