/*
 * Asks an update server whether a program version is out of date, shows the answer in a small
 * native window and, if the user presses Download, fetches the linked file. Updater runs the whole
 * path: it builds the address, reads the reply, splits the download link from the text, and then
 * hands over to UpdaterStartDownload, which saves to a part file and moves it to its final folder.
 * The steps pass their results through the static variables below rather than through arguments,
 * so just one check or download can be under way at a time. The download blocks its caller, and
 * curl's progress callback keeps the window responding meanwhile.
 */
#include "Updater.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "CurlInterface.h"
#include "EngDebug.h"
#include "EngFile.h"
#include "EngInternet.h"
#include "EngLanguages.h"
#include "EngMain.h"
#include "EngMisc.h"
#include "OnlineSettings.h"
#include "PrefFolder.h"
#include "QuobeOnlineSettings.h"
#include "Resolution.h"
#include "SWin.h"
#include "ServerText.h"

// ---- Products and editions ------------------------------------------------------------

struct UpdaterProduct {
  const char* code;          // sent as program=
  const char* display_name;  // shown in the download window
};

// Product numbers 1 to 17; 16 is not used.
static const UpdaterProduct up_products[18] = {
    {nullptr, nullptr},
    {"TileTide", "Tile Tide"},
    {"Quobe", "Quobe!"},
    {"LanternDrift", "Lantern Drift"},
    {"GemGarden", "Gem Garden"},
    {"OrbitGolf", "Orbit Golf"},
    {"CardMeadow", "Card Meadow"},
    {"BrassWorks", "Brass Works"},
    {"SnowSlope", "Snow Slope"},
    {"WordTower", "Word Tower"},
    {"BubbleReef", "Bubble Reef"},
    {"SkyBlocks", "Sky Blocks"},
    {"Hexacrest", "Hexacrest"},
    {"Marbleden", "Marbleden"},
    {"Pebblestack", "Pebblestack"},
    {"Orbitrail", "Orbitrail"},
    {nullptr, nullptr},
    {"Starloom", "Starloom"},
};

// Indexed by the program type, 0 to 3, and sent as program_type=, so the order and spelling are
// part of what the server receives.
static const char* const up_editions[4] = {"Full", "Lite", "Trial", "Special"};

// ---- Module state -----------------------------------------------------------------------

static SWin up_swin;
// -1 means there is no text control; the text helpers then do nothing and the progress callback
// stops the transfer.
static int up_text_but = -1;
static char up_url[UPDATER_URL_SIZE];
// Holds the whole reply at first; UpdaterTakeReply then ends it at the link marker, so what
// remains is the text for the user.
static char up_html[UPDATER_HTML_SIZE];
// Filled from a reply or from the argument of UpdaterStartDownload, which downloads whatever is
// here when it is given no link.
static char up_link[UPDATER_LINK_SIZE];
static char up_str[1024];
static const char up_platform_str[] = "Linux";
static const char* up_program_str = "";
static const char* up_program_type_str = "";
static UpdaterProgramName up_program_name = UPDATER_PROGRAM_QUOBE;
static UpdaterProgramType up_program_type = 0;
// 0 for no request, 1 once Download has been pressed, 2 after a transfer that curl reported as
// complete.
static char up_do_download = 0;
// 1 when the caller supplied the link itself; this selects the wording of the final message.
static char up_custom_download = 0;
static char up_cancelled = 0;
static char up_link_filename[UPDATER_FILE_NAME_MAX + 1];
// The last text put into the window's text control.
static char up_shown[512];
// These three limits are variables rather than constants so that UpdaterSetDownloadLimitsForTests
// can shorten them.
static long up_connect_timeout = QUOBE_DOWNLOAD_CONNECT_TIMEOUT;
static long up_low_speed_time = QUOBE_DOWNLOAD_LOW_SPEED_TIME;
static long long up_max_bytes = QUOBE_DOWNLOAD_MAX_BYTES;

// The download in progress.
struct UpdaterTransfer {
  FILE* file;
  long long written;
  // Curl reports a stop by the write callback as a general write error, the same as a full disk;
  // this flag tells the log which it was.
  char too_big;
  double last_percent;
};

// Until the languages are set up the English fallback is used, so the window can be shown early in
// the program's start.
static const char* Text(const char* token, const char* fallback) {
  if (!EngLanguagesIsSetup()) return fallback;
  return EngLanguagesGetStringIfExists(token, fallback);
}

// ---- The native window ----------------------------------------------------------------

static void UpdaterProcessWindowMessages() {
  // The pass limit keeps a steady stream of messages from holding the caller here; the window is
  // checked on each pass because a message may close it.
  for (int pass = 0; pass < 100 && up_swin.IsCreated(); pass++) {
    if (!up_swin.ProcessAnyWindowsMessages()) break;
    EngMainSleep(0.0001);
  }
}

static void UpdaterClearText() {
  if (up_text_but < 0) return;
  up_swin.SetButtonText(up_text_but, "");
  UpdaterProcessWindowMessages();
}

// Reads the control's present text back and adds to it. Reading is limited to 5000 of the 6024
// bytes, which leaves room for about a thousand more; snprintf cuts anything longer.
static void UpdaterAppendText(const char* text) {
  if (up_text_but < 0 || !text) return;
  static char buffer[6024];
  if (!up_swin.GetButtonText(up_text_but, buffer, 5000)) buffer[0] = 0;
  size_t used = strlen(buffer);
  snprintf(buffer + used, sizeof(buffer) - used, "%s", text);
  up_swin.SetButtonText(up_text_but, buffer);
  EngSafeStrcpy(up_shown, buffer, sizeof(up_shown));
  UpdaterProcessWindowMessages();
}

static void UpdaterSetText(const char* text) {
  UpdaterClearText();
  UpdaterAppendText(text);
}

// Replaces any window still open. The text control's number belonged to the old window, so it is
// reset, and the caller must add a new control and store its number.
static void UpdaterOpenWindow(int width, int height) {
  if (up_swin.IsCreated()) up_swin.DestroyMainWindow();
  SWinCreateInfo info = {};
  info.x = -1;
  info.y = -1;
  info.width = width;
  info.height = height;
  up_swin.CreateMainWindow(&info);
  up_text_but = -1;
}

static void UpdaterCloseWindow() {
  if (up_swin.IsCreated()) up_swin.DestroyMainWindow();
  up_text_but = -1;
}

// Leaves up_do_download at 0, which is how Updater knows that the window was closed without a
// download being wanted.
static void UpdaterCloseCB(SWin* swin, void*) { swin->QuitWindowLoop(); }

static void UpdaterDownloadCB(SWin* swin, void*) {
  up_do_download = 1;
  swin->QuitWindowLoop();
}

// Runs while the progress callback is processing messages; the flag makes that callback return 1,
// and curl then ends the transfer.
static void UpdaterCancelDownloadCB(SWin* swin, void*) {
  DebugInfoAlt(ENG_FUNC, "Download cancelled.");
  up_cancelled = 1;
  swin->QuitWindowLoop();
}

// ---- Products and the check address ------------------------------------------------

static bool IsKnownProduct(UpdaterProgramName program) {
  // The range test must come before the table is read. Entries 0 and 16 have no code, so they
  // count as unknown even though they are inside the table.
  return program >= 1 && program <= 17 && up_products[program].code;
}

// Returns 0 just for an unknown product. With no server, or an address that does not fit, it
// returns 1 and leaves the address empty, which UpdaterReadURL then refuses. It also records the
// product whose name the download window shows.
char UpdaterSetupUrl(UpdaterProgramName program, float version, UpdaterProgramType type) {
  up_url[0] = 0;
  if (!IsKnownProduct(program)) {
    DebugErrorAlt(ENG_FUNC, "Unknown program name");
    return 0;
  }
  if (type < 0 || type > 3) type = 0;
  up_program_name = program;
  up_program_type = type;
  up_program_str = up_products[program].code;
  up_program_type_str = up_editions[type];
  const char* base = OnlineSettingsGetUpdateBase();
  if (!base) return 1;
  // The version gets three decimals, so 1.5 is sent as 1.500. The values go in without URL
  // escaping, which works because the product codes and editions consist of letters; a new code
  // with other characters would need escaping.
  int n = snprintf(up_url, sizeof(up_url),
                   "%s/cgi-bin/common/updater/CheckVersionV2.cgi?platform=%s&program=%s&program_type=%s&version=%.3f",
                   base, up_platform_str, up_program_str, up_program_type_str, static_cast<double>(version));
  // snprintf returns the length it needed, so a value of the buffer size or more means the address
  // was cut. It is dropped, since a cut one could ask about the wrong version.
  if (n < 0 || n >= static_cast<int>(sizeof(up_url))) {
    DebugErrorAlt(ENG_FUNC, "Check address too long");
    up_url[0] = 0;
  }
  return 1;
}

const char* UpdaterGetUrl() { return up_url; }

// The argument is ignored: the name is that of the last product given to UpdaterSetupUrl, also for
// a download with a custom link.
const char* UpdaterGetProgramName(char) {
  if (!IsKnownProduct(up_program_name)) {
    DebugErrorAlt(ENG_FUNC, "Unknown program name");
    return nullptr;
  }
  return up_products[up_program_name].display_name;
}

// ---- Reading the reply --------------------------------------------------------------------

static void SetError(const char* text) { EngSafeStrcpy(up_str, text, sizeof(up_str)); }

// With raw set, the page stays in up_html untouched and no link is taken from it. On failure the
// buffer is empty and the reason can be read with UpdaterGetErrorText.
char UpdaterReadURL(const char* url, char raw) {
  up_html[0] = 0;
  if (!EngInternetIsConnected()) {
    SetError("No connection to the internet found");
    return 0;
  }
  if (!url || !url[0] ||
      EngInternetConnectAndReadURL(url, up_html, UPDATER_HTML_SIZE - 1, nullptr, nullptr, nullptr, 5, 0) <= 0) {
    SetError("Could not read result from the URL");
    up_html[0] = 0;
    return 0;
  }
  if (raw) return 1;
  return UpdaterTakeReply(up_html, strlen(up_html));
}

// Accepts the module's own buffer, in which case nothing is copied, or outside text, which is cut
// to fit. An empty reply, or one starting with a space and an X, is an error.
char UpdaterTakeReply(const char* reply, size_t length) {
  if (reply != up_html) {
    size_t n = reply ? length : 0;
    if (n > UPDATER_HTML_SIZE - 1) n = UPDATER_HTML_SIZE - 1;
    if (n) memcpy(up_html, reply, n);
    up_html[n] = 0;
  }
  if (!up_html[0] || (up_html[0] == ' ' && up_html[1] == 'X')) {
    char shown[SERVER_TEXT_LOG_SIZE];
    ServerTextForLog(up_html, strlen(up_html), 64, shown, sizeof(shown));
    DebugErrorAlt(ENG_FUNC, "Got result <%s>", shown);
    SetError("Error returned from the URL");
    return 0;
  }
  // The server appends the link as #DL:<...>. Everything from the marker on is cut off at the end,
  // so the user does not see it.
  char* marker = strstr(up_html, "#DL:<");
  if (!marker) return 1;
  size_t rest = strlen(marker);
  if (rest >= 256) {
    marker[256] = 0;
    char shown[SERVER_TEXT_LOG_SIZE];
    ServerTextForLog(marker, strlen(marker), 64, shown, sizeof(shown));
    DebugErrorAlt(ENG_FUNC, "Link too long <%s...>", shown);
    return 1;
  }
  // A marker of 11 characters is the shortest accepted: 5 for the opening, leaving 6 for the link
  // and its closing bracket. With at most 255 in all, a link has at most 249 characters.
  if (rest >= 11) {
    // The link counts only when its closing ">" is there.
    const char* start = marker + 5;
    const char* end = strchr(start, '>');
    if (end) {
      size_t length = static_cast<size_t>(end - start);
      memcpy(up_link, start, length);
      up_link[length] = 0;
    } else {
      DebugErrorAlt(ENG_FUNC, "Link not closed");
    }
  }
  *marker = 0;
  return 1;
}

const char* UpdaterGetReply() { return up_html; }
const char* UpdaterGetLink() { return up_link; }
const char* UpdaterGetErrorText() { return up_str; }

// Leaves the window and the download limits alone. The cancel flag and file name need no reset
// here, as UpdaterStartDownload clears both when it begins.
void UpdaterResetForTests() {
  up_shown[0] = 0;
  up_html[0] = 0;
  up_link[0] = 0;
  up_str[0] = 0;
  up_url[0] = 0;
  up_do_download = 0;
  up_custom_download = 0;
  up_program_name = UPDATER_PROGRAM_QUOBE;
}

// ---- The check -----------------------------------------------------------------------------

char UpdaterDoWeeklyVersionCheck(EngMiscDate* last_check, UpdaterProgramName program, float version,
                                 UpdaterProgramType type) {
  // The date is kept by the caller and updated through the pointer, so it has to be stored there
  // for the weekly interval to hold.
  if (!last_check) return 0;
  EngMiscDate today;
  EngMiscGetTodaysDate(&today);
  EngMiscDate limit = today;
  // Steps back seven days. With a last check on the 10th, the limit on the 16th is the 9th and
  // nothing happens; on the 17th it is the 10th, which is no longer earlier, and the check runs.
  for (int i = 0; i < 7; i++) EngMiscGetPreviousDay(&limit);
  if (EngMiscDateIsDateLaterThanDate(*last_check, limit)) return 0;
  *last_check = today;
  // The date has been updated by now, so a build without a server, or a check that fails, also
  // waits a week before the next try.
  if (!OnlineSettingsGetUpdateBase()) return 0;
  return Updater(program, version, type);
}

static void ShowAndWait(const char* text) {
  UpdaterSetText(text);
  UpdaterProcessWindowMessages();
  EngMiscSleep(2.0);
  UpdaterCloseWindow();
}

// Returns 1 just when a download was completed and placed. A failed check, no new version and a
// closed window all give 0.
char Updater(UpdaterProgramName program, float version, UpdaterProgramType type) {
  UpdaterOpenWindow(400, 90);
  up_text_but = up_swin.AddTextButtonToWindow(0, 22, 400, 20, "Updating", SWIN_TEXT_ALIGN_CENTRE);
  // A build without an update server has no update checks at all: nothing
  // is checked, so no check has failed.
  if (!OnlineSettingsGetUpdateBase()) {
    ShowAndWait(Text("Updater_UpdateChecksNotAvailable", "Update checks are not available in this version."));
    return 0;
  }
  UpdaterSetText(Text("Updater_CheckingForUpdates", "Checking for updates ..."));

  if (!UpdaterSetupUrl(program, version, type) || !UpdaterReadURL(up_url, 0)) {
    ShowAndWait(Text("Updater_CheckFailed", "Check Failed."));
    return 0;
  }
  // The decision rests on this exact English phrase in the reply; if the server's wording changed,
  // each check would report that no new version exists.
  if (!strstr(up_html, "is out of date.")) {
    ShowAndWait(Text("Updater_NoNewVersionExists", "No new version exists at this time."));
    return 0;
  }

  UpdaterCloseWindow();
  UpdaterOpenWindow(640, 420);
  up_text_but = up_swin.AddButtonToWindow(SWIN_BUTTON_EDIT_TEXT, 20, 20, 600, 320, up_html);
  EngSafeStrcpy(up_shown, up_html, sizeof(up_shown));
  if (up_text_but >= 0) up_swin.SetButtonTextAlign(up_text_but, SWIN_TEXT_ALIGN_LEFT);
  up_swin.AddPushButtonToWindow(480, 360, 140, 20, "Close", UpdaterCloseCB);
  up_swin.AddPushButtonToWindow(20, 360, 140, 20, "Download", UpdaterDownloadCB);
  // A finished earlier download leaves 2 here, which would read as a request, so the flag is
  // cleared before the buttons can set it.
  up_do_download = 0;
  while (up_swin.IsCreated() && up_swin.ProcessAnyWindowsMessages()) EngMainSleep(0.00001);
  UpdaterCloseWindow();
  if (!up_do_download) return 0;
  up_do_download = 0;
  // Null means the link that UpdaterTakeReply stored from this reply.
  return UpdaterStartDownload(nullptr) ? 1 : 0;
}

// ---- Links and file names --------------------------------------------------------------------

static bool IsFileNameChar(char c) {
  // Slashes, percent signs, spaces and control characters are excluded, so an accepted name stays
  // a single path component.
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
         c == '+' || c == '-';
}

// Takes the last path component as the file name: a path of /get/Game_1.2.zip?id=3 gives
// Game_1.2.zip. The name is written in the last step, so after a refusal it is empty, provided the
// buffer itself was usable.
char UpdaterFileNameFromLink(const char* link, char* name, int size) {
  if (!link || !name || size <= 0) return 0;
  name[0] = 0;
  const char* host;
  if (strncmp(link, "http://", 7) == 0) {
    host = link + 7;
  } else if (strncmp(link, "https://", 8) == 0) {
    host = link + 8;
  } else {
    return 0;
  }
  // The host ends at the first slash, question mark or hash. Unless that is a slash there is no
  // path, and so no file name.
  const char* path = host + strcspn(host, "/?#");
  if (*path != '/') return 0;
  size_t path_length = strcspn(path, "?#");
  const char* last = path;
  for (const char* p = path; p < path + path_length; p++)
    if (*p == '/') last = p;
  const char* file = last + 1;
  size_t length = static_cast<size_t>(path + path_length - file);
  // A path ending in a slash gives length 0. The leading dot test refuses hidden files as well as
  // "." and "..", and the size test keeps a byte for the terminator.
  if (length < 1 || length > UPDATER_FILE_NAME_MAX || file[0] == '.' || length >= static_cast<size_t>(size))
    return 0;
  for (size_t i = 0; i < length; i++)
    if (!IsFileNameChar(file[i])) return 0;
  memcpy(name, file, length);
  name[length] = 0;
  return 1;
}

// ---- The download ---------------------------------------------------------------------------------

static size_t UpdaterCurlWriteFunctionCB(char* data, size_t size, size_t count, void* user) {
  UpdaterTransfer* transfer = static_cast<UpdaterTransfer*>(user);
  size_t bytes = size * count;
  // Tested before writing, so the file never grows past the limit, even when the server sends no
  // length in advance. With a limit of 1000 and 900 written, a block of 200 is refused whole.
  // Returning fewer bytes than were offered makes curl stop, which also covers a short fwrite.
  if (transfer->written + static_cast<long long>(bytes) > up_max_bytes) {
    transfer->too_big = 1;
    return 0;
  }
  size_t done = fwrite(data, 1, bytes, transfer->file);
  transfer->written += static_cast<long long>(done);
  return done;
}

// Curl calls this during curl_easy_perform, also while no data arrives, so it is where the window
// gets its messages. Any result other than 0 ends the transfer; a closed window counts as a
// cancel.
static int UpdaterCurlProgressCB(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
  UpdaterTransfer* transfer = static_cast<UpdaterTransfer*>(user);
  if (!up_swin.IsCreated() || up_cancelled || up_text_but < 0) return 1;
  double percent = total > 0 ? static_cast<double>(now) * 100.0 / static_cast<double>(total) : 0.0;
  // Rounds to one decimal, so 33.37 becomes 33.4. The text is then redrawn just when the shown
  // figure changes, not on each call.
  percent = static_cast<double>(static_cast<long long>(percent * 10.0 + 0.5)) / 10.0;
  if (percent != transfer->last_percent) {
    transfer->last_percent = percent;
    char text[160];
    const char* name = UpdaterGetProgramName(up_custom_download);
    if (up_link_filename[0] && name)
      snprintf(text, sizeof(text), "Downloading %s (%.1f%%) ...", name, percent);
    else
      snprintf(text, sizeof(text), "Downloading (%.1f%%) ...", percent);
    up_swin.SetButtonText(up_text_but, text);
    EngSafeStrcpy(up_shown, text, sizeof(up_shown));
  }
  if (!up_swin.ProcessAnyWindowsMessages()) return 1;
  // Tested again because the messages just processed may have included the Cancel button.
  return up_cancelled ? 1 : 0;
}

// The folder a download is placed in: the Desktop (which falls back to the
// downloads and home folders), else the data folder.
static void DestinationFolder(char* folder, int size, char* on_desktop) {
  *on_desktop = 0;
  if (EngMiscGetDesktopDirectory(folder, size) && folder[0] && EngFileDirectoryExists(folder)) {
    // The folder may be one of the fallbacks, so its last component is compared; the final message
    // says "Desktop" just for that name and otherwise gives the path.
    const char* slash = strrchr(folder, '/');
    *on_desktop = slash && strcmp(slash + 1, "Desktop") == 0;
    return;
  }
  EngSafeStrcpy(folder, PrefFolderGetMainFolder(), size);
}

// The common way out for failures once the window is open. Null is passed while there is no part
// file to delete; the result is 0 so that callers can return it directly.
static char DownloadFailed(const char* part_path) {
  if (part_path && part_path[0]) EngFileDeleteIfExists(part_path, 0);
  UpdaterCloseWindow();
  EngMiscShowPopupMessage(ENG_POPUP_ERROR, "", "The download was not completed.");
  return 0;
}

char UpdaterStartDownload(const char* link) {
  if (link) {
    EngSafeStrcpy(up_link, link, sizeof(up_link));
    up_custom_download = 1;
  } else {
    up_custom_download = 0;
  }
  up_cancelled = 0;
  up_link_filename[0] = 0;
  // Checked before a window opens or anything is fetched. The name found here later becomes the
  // name of the saved file.
  if (!UpdaterFileNameFromLink(up_link, up_link_filename, sizeof(up_link_filename)) || strlen(up_link) >= 256) {
    up_link_filename[0] = 0;
    DebugErrorAlt(ENG_FUNC, "Invalid link name");
    EngMiscShowPopupMessage(ENG_POPUP_ERROR, "", "Internal Error 3.");
    return 0;
  }

  UpdaterOpenWindow(450, 90);
  up_text_but = up_swin.AddTextButtonToWindow(10, 22, 330, 20, "Downloading...", SWIN_TEXT_ALIGN_LEFT);
  EngSafeStrcpy(up_shown, "Downloading...", sizeof(up_shown));
  int cancel = up_swin.AddPushButtonToWindow(360, 20, 80, 20, "Cancel", UpdaterCancelDownloadCB);
  (void)cancel;
  UpdaterProcessWindowMessages();

  if (!CurlInterface_IsCurlInitialised() && !CurlInterface_InitCurl()) return DownloadFailed(nullptr);
  CURL* curl = CurlInterface_CallCurlEasyInit();
  if (!curl) {
    DebugErrorAlt(ENG_FUNC, "CurlInterface_CallCurlEasyInit() failed");
    return DownloadFailed(nullptr);
  }

  char part_path[1024];
  EngSafeStrcpy(part_path, PrefFolderGetMainFolderWithFileAppended(UPDATER_PART_FILE_NAME), sizeof(part_path));
  // A part file left by an interrupted run must go first, because O_EXCL makes open fail when the
  // name exists.
  EngFileDeleteIfExists(part_path, 0);
  // A fresh file, never through a link, readable and never executable.
  int fd = open(part_path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  FILE* file = fd >= 0 ? fdopen(fd, "wb") : nullptr;
  if (!file) {
    // When fdopen fails the descriptor is still ours to close; once it succeeds, fclose closes
    // both.
    if (fd >= 0) close(fd);
    curl_easy_cleanup(curl);
    DebugErrorAlt(ENG_FUNC, "Could not create file for downloading <%s>", part_path);
    return DownloadFailed(nullptr);
  }
  // The mode given to open is reduced by the process's umask, so it is set again explicitly.
  fchmod(fd, 0644);

  // The last percentage starts at -1, a value that cannot occur, so the first progress call writes
  // its text even at 0%.
  UpdaterTransfer transfer = {file, 0, 0, -1.0};
  // Tells the log how far the set-up got: the options below count it from 1 to 5, and 8 means the
  // transfer itself failed.
  int step = 0;
  CURLcode code = CURLE_OK;
  // The chain stops at the first option that fails and keeps its code. NOPROGRESS must be 0 or
  // curl would not call the progress callback, and the window would freeze. Redirects are not
  // followed, and HTTP errors of 400 and above fail instead of being saved as the file. There is
  // no limit on total time: a transfer ends when it stays below one byte per second for the
  // low-speed time.
  if ((code = curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer)) == CURLE_OK && ++step &&
      (code = curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, UpdaterCurlWriteFunctionCB)) == CURLE_OK && ++step &&
      (code = curl_easy_setopt(curl, CURLOPT_URL, up_link)) == CURLE_OK && ++step &&
      (code = curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L)) == CURLE_OK && ++step &&
      (code = curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, UpdaterCurlProgressCB)) == CURLE_OK &&
      (code = curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer)) == CURLE_OK && ++step &&
      (code = curl_easy_setopt(curl, CURLOPT_IPRESOLVE, CurlInterfaceIpResolveFor(up_link))) == CURLE_OK &&
      (code = curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L)) == CURLE_OK &&
      (code = curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https")) == CURLE_OK &&
      (code = curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L)) == CURLE_OK &&
      (code = curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L)) == CURLE_OK &&
      (code = curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, up_connect_timeout)) == CURLE_OK &&
      (code = curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L)) == CURLE_OK &&
      (code = curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, up_low_speed_time)) == CURLE_OK &&
      (code = curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(up_max_bytes))) == CURLE_OK) {
    step = 8;
    code = curl_easy_perform(curl);
  }
  // Closing writes out buffered data, so a full disk may show up just here. It also has to happen
  // before the size is checked and the file is moved.
  bool write_failed = fclose(file) != 0;
  curl_easy_cleanup(curl);

  // A cancel is no error, so it is not logged as one, though the part file is removed and the user
  // gets the same message.
  if (code == CURLE_ABORTED_BY_CALLBACK) return DownloadFailed(part_path);
  if (code != CURLE_OK || write_failed) {
    if (transfer.too_big || code == CURLE_FILESIZE_EXCEEDED)
      DebugErrorAlt(ENG_FUNC, "Download larger than %lld bytes", up_max_bytes);
    DebugErrorAlt(ENG_FUNC, "Problem (from: %d  error: %d)", step, static_cast<int>(code));
    return DownloadFailed(part_path);
  }
  up_do_download = 2;
  if (!EngFileExists(part_path, 0)) {
    DebugErrorAlt(ENG_FUNC, "Part file does not exist: %s", part_path);
    return DownloadFailed(nullptr);
  }
  // A transfer can succeed and still deliver too little to be a program, so the size is checked
  // before anything reaches the user's folder.
  if (EngFileGetFileSize(part_path, 0) < UPDATER_MIN_DOWNLOAD_BYTES) {
    DebugErrorAlt(ENG_FUNC, "Part file is too small: %s", part_path);
    return DownloadFailed(part_path);
  }

  char folder[1024];
  char on_desktop = 0;
  DestinationFolder(folder, sizeof(folder), &on_desktop);
  char destination[1200];
  snprintf(destination, sizeof(destination), "%s/%s", folder, up_link_filename);
  // A file already there is kept and the new one gets a prefix: with Game.zip present, the
  // download becomes Latest_Game.zip, replacing an earlier Latest_Game.zip.
  if (EngFileExists(destination, 0)) {
    snprintf(destination, sizeof(destination), "%s/Latest_%s", folder, up_link_filename);
    EngFileDeleteIfExists(destination, 0);
  }
  // The move never replaces a file: a name still taken fails.
  if (EngFileExists(destination, 0) || !EngFileMoveFile(part_path, destination)) {
    DebugErrorAlt(ENG_FUNC, "There was a problem moving the file to the folder <%s> ( <%s> -> <%s> )", folder,
                  part_path, destination);
    return DownloadFailed(part_path);
  }
  chmod(destination, 0644);

  char where[1100];
  if (on_desktop)
    EngSafeStrcpy(where, "on your Desktop", sizeof(where));
  else
    snprintf(where, sizeof(where), "in the folder \"%s\"", folder);
  char message[1400];
  // Taken from the destination because the name may have gained the prefix. The path was built
  // with a slash, so the search finds one.
  const char* placed = strrchr(destination, '/') + 1;
  if (!up_custom_download) {
    snprintf(message, sizeof(message),
             "The file \"%s\" has been placed %s.\n\nPlease remove any older versions of the program, then install "
             "the program as you did the previous version.",
             placed, where);
  } else if (strstr(up_link_filename, ".zip")) {
    // The archive is only saved, never opened or unpacked.
    const char* name = UpdaterGetProgramName(1);
    if (name)
      snprintf(message, sizeof(message), "The archive \"%s\" of the program \"%s\" has been saved %s.", placed, name,
               where);
    else
      snprintf(message, sizeof(message), "The archive \"%s\" has been saved %s.", placed, where);
  } else {
    snprintf(message, sizeof(message), "The file \"%s\" is now %s.", placed, where);
  }
  UpdaterCloseWindow();
  EngMiscShowPopupMessage(ENG_POPUP_INFORMATION, "Download Complete", message);
  return 1;
}

// ---- Set-up ----------------------------------------------------------------------------------------

void UpdaterInstallResolutionHooks() {
  // The resolution code receives these two functions as pointers and so can start a check through
  // them.
  ResolutionUpdaterHooks hooks = {UpdaterDoWeeklyVersionCheck, Updater};
  ResolutionInstallUpdaterHooks(&hooks);
}

const char* UpdaterGetShownTextForTests() { return up_shown; }

SWin* UpdaterGetWindowForTests() { return up_swin.IsCreated() ? &up_swin : nullptr; }

// For each limit a positive value sets it, a negative one restores the default and 0 leaves it as
// it is: (5, 0, -1) sets the connect timeout to 5, keeps the low-speed time and resets the size.
void UpdaterSetDownloadLimitsForTests(long connect_timeout_s, long low_speed_time_s, long long max_bytes) {
  if (connect_timeout_s < 0) up_connect_timeout = QUOBE_DOWNLOAD_CONNECT_TIMEOUT;
  if (connect_timeout_s > 0) up_connect_timeout = connect_timeout_s;
  if (low_speed_time_s < 0) up_low_speed_time = QUOBE_DOWNLOAD_LOW_SPEED_TIME;
  if (low_speed_time_s > 0) up_low_speed_time = low_speed_time_s;
  if (max_bytes < 0) up_max_bytes = QUOBE_DOWNLOAD_MAX_BYTES;
  if (max_bytes > 0) up_max_bytes = max_bytes;
}
