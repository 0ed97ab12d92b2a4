// The update check and the download of the makers' programs.
//
// Once a week at start-up (before the game's window exists) the update
// server is asked whether a newer version of this program exists; the
// exchange runs in a small native window (SWin). When the reply says the
// program is out of date, its text is shown with Close and Download;
// Download fetches the file named by the reply's link. The same download
// serves the other-games page after the game window has closed.
//
// A download is never opened or run: it stays, mode 0644, in the user's
// Desktop folder (falling back to the downloads folder, the home folder,
// then the data folder), and the final message names where it is. Only
// http and https links are fetched, no redirect is followed, a reply
// status other than 2xx fails, and a download is bounded by a connect
// time-out, a low-speed abort and a size cap (build settings).
//
// Main thread only; the check and the download block it while the native
// window is pumped.
#ifndef UPDATER_H
#define UPDATER_H

#include <cstddef>

#include "EngMiscDate.h"
#include "EngTypes.h"

class SWin;

// Product number (1 to 17; this game is 2) and edition number (0 to 3).
typedef EngInt32 UpdaterProgramName;
typedef EngInt32 UpdaterProgramType;

#define UPDATER_PROGRAM_QUOBE 2
#define UPDATER_URL_SIZE 512
#define UPDATER_HTML_SIZE 2048
#define UPDATER_LINK_SIZE 256
// A download's file name: 1 to 63 characters.
#define UPDATER_FILE_NAME_MAX 63
// A download must hold at least this many bytes.
#define UPDATER_MIN_DOWNLOAD_BYTES 2047
// Name of the partial download in the data folder.
#define UPDATER_PART_FILE_NAME "Download.part"

// Checks once a week: 0 with a null date, and 0 without checking while
// *last_check is later than the day seven days before today. Otherwise
// *last_check becomes today (whatever the outcome) and the result is
// Updater's; with no update server set it is 0 and no window opens.
char UpdaterDoWeeklyVersionCheck(EngMiscDate* last_check, UpdaterProgramName program, float version,
                                 UpdaterProgramType type);
// Asks the update server and shows the answer (with no update server set,
// that update checks are not available in this version); 1 only when a
// newer version was downloaded and placed, else 0.
char Updater(UpdaterProgramName program, float version, UpdaterProgramType type);
// Takes the product and edition (the download window shows the product's
// name) and builds the check address. 0 for an unknown product ("Unknown
// program name"); with no update server set the address stays empty (the
// check then fails) and the result is 1.
char UpdaterSetupUrl(UpdaterProgramName program, float version, UpdaterProgramType type);
// The check address of the last UpdaterSetupUrl ("" when none).
const char* UpdaterGetUrl();
// Downloads `link` (null: the link of the last update reply) and places
// the file. 1 only when the file was placed; on every failure the part
// file is removed and 0 returned after the player was told.
char UpdaterStartDownload(const char* link);
// The display name of the current product ("Quobe!" for this game); null
// for an unknown one ("Unknown program name").
const char* UpdaterGetProgramName(char custom);

// Reads the reply of `url` into the reply buffer. With `raw` the reply is
// taken as it is; otherwise an empty reply or one beginning " X" fails and
// the link marker "#DL:<...>" is taken out (its link kept when it is
// whole). 1 on success, else 0 with the error text set.
char UpdaterReadURL(const char* url, char raw);
// Takes the first `length` bytes of `reply` (at most UPDATER_HTML_SIZE - 1,
// as far as a NUL) as the reply read, as UpdaterReadURL does when not raw.
char UpdaterTakeReply(const char* reply, size_t length);
// The reply as last read (without the link marker), the last link and the
// last error text.
const char* UpdaterGetReply();
const char* UpdaterGetLink();
const char* UpdaterGetErrorText();
// Forgets the last reply and link.
void UpdaterResetForTests();

// The file name a link gives: the last segment of its path (query and
// fragment dropped). 1 when the link is http or https and that name is 1
// to 63 characters of A-Z a-z 0-9 . _ + - not beginning with "."; the name
// is then written to `name` (size bytes of room).
char UpdaterFileNameFromLink(const char* link, char* name, int size);

// Installs UpdaterDoWeeklyVersionCheck and Updater in the start-up settings
// module (before its weekly check runs).
void UpdaterInstallResolutionHooks();

// Tests: the native window in use (null when none), and the download's
// bounds (0 keeps a value; negative puts the build's back).
SWin* UpdaterGetWindowForTests();
// The text last shown in the window's text control.
const char* UpdaterGetShownTextForTests();
void UpdaterSetDownloadLimitsForTests(long connect_timeout_s, long low_speed_time_s, long long max_bytes);

#endif
