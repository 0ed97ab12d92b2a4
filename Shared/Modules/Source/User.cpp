/*
 * Keeps one player's record in memory and moves it to and from a file named after the player.
 * Saving encodes the record into a byte buffer and writes it plain or encrypted, by the module's
 * file mode; loading goes the opposite way into a scratch record, checks it, and only then
 * replaces the object's own. CreateNewUser or a full LoadUser has to succeed before Save writes
 * anything, since these set `loaded`. Saving, loading and deleting also change the last player's
 * name in the shared `resolution` settings, so the order of those steps matters.
 */
#include "User.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "EngDebug.h"
#include "EngEncryption.h"
#include "EngFile.h"
#include "EngMath.h"
#include "EngMisc.h"
#include "GameSeams.h"
#include "Modules.h"
#include "PrefFolder.h"
#include "Resolution.h"
#include "User_LINUX.h"

// The early returns leave `info` null, which is why the methods that use the record test it first.
UserClass::UserClass(Game* game_context, const char* label_text, char remember_last_player)
    : game(game_context), label(nullptr), info(nullptr), loaded(0), remember(remember_last_player) {
  if (label_text) {
    if (!EngMiscIsStringAlphaNumeric(label_text, 0, 0, 0, 0)) {
      DebugAssertAlt(0, ENG_FUNC, "%s", DebugGetStringFromErrorNumber('BAPA'));
      return;
    }
    label = EngMallocStringFromString(label_text, 1, "UserClass label");
    if (!label) {
      DebugAssertAlt(0, ENG_FUNC, "%s", DebugGetStringFromErrorNumber('OMEM'));
      return;
    }
  }
  info = static_cast<UserInfo*>(EngMalloc(sizeof(UserInfo), "UserClass info", 1));
  DebugAssertAlt(info != nullptr, ENG_FUNC, "No memory for user");
}

UserClass::~UserClass() {
  if (info) {
    // The record is personal data, so it is zeroed before its memory goes back to the allocator.
    memset(info, 0, sizeof(*info));
    EngFree(info, 1, "UserClass info");
    info = nullptr;
  }
  if (label) {
    EngFree(label, 1, "UserClass label");
    label = nullptr;
  }
}

void UserClass::Unload() {
  if (info) memset(info, 0, sizeof(*info));
  loaded = 0;
}

// ---- Names and paths -----------------------------------------------------------------

const char* UserGetUsersFolder(char create) { return PrefFolderGetSubFolder(USER_FOLDER_NAME, create); }

const char* UserGetUserFileName(const char* name, char* buffer, const char* ending) {
  if (!buffer) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return nullptr;
  }
  buffer[0] = 0;
  if (!name || !name[0]) {
    DebugErrorAlt(ENG_FUNC, "No name");
    return nullptr;
  }
  // Only one plain name of at most 20 characters becomes a path.
  if (!PrefFolderIsNameUsable(name, USER_NAME_MAX_LENGTH + 1)) {
    DebugErrorAlt(ENG_FUNC, "Invlalid name parameter");
    return nullptr;
  }
  // The folder is created here even when the caller only wants to test for a file, because every
  // path is built through this function.
  const char* folder = UserGetUsersFolder(1);
  int written = snprintf(buffer, USER_PATH_SIZE, "%s/%s%s", folder, name, ending ? ending : USER_FILE_ENDING);
  // snprintf returns the length the whole path would have had, so a result of USER_PATH_SIZE or
  // more means it was cut short. A cut path could name a different file, so the buffer is emptied
  // instead.
  if (written < 0 || written >= USER_PATH_SIZE) {
    DebugErrorAlt(ENG_FUNC, "Path too long");
    buffer[0] = 0;
    return nullptr;
  }
  return buffer;
}

// ---- The game version text -------------------------------------------------------------

// The number a record's version text holds, 0 when it holds none.
static long UserReadVersionText(const UserInfo* record) {
  char text[USER_INFO_GAME_VERSION_SIZE];
  EngSafeStrcpy(text, record->game_version, sizeof(text));
  // Text that does not begin with a number gives 0, which the callers treat as no valid version.
  return strtol(text, nullptr, 10);
}

// The running game's version as the record stores it: round(version x 1000).
static void UserWriteVersionText(UserInfo* record) {
  // A game version of 1.25 is stored as the text "1250", and GetGameVersion divides by 1000 to get
  // 1.25 back. Rounding matters because a product such as 1249.9999 would otherwise be cut to
  // 1249.
  snprintf(record->game_version, sizeof(record->game_version), "%d",
           EngMathRound(res_module_info.game_version * 1000.0f));
}

float UserClass::GetGameVersion(const UserInfo* record) const {
  if (!record) record = info;
  if (!record) {
    DebugStandardError(ENG_FUNC, 'NSTP');
    return 0;
  }
  if (!record->game_version[0]) {
    DebugNoteAlt(DEBUG_NOTE_TYPE_STANDARD, ENG_FUNC, "No game version set.");
    return 0;
  }
  long version = UserReadVersionText(record);
  if (version <= 0) {
    DebugStandardError(ENG_FUNC, 'OPFA');
    return 0;
  }
  return static_cast<float>(version) / 1000.0f;
}

// ---- Creating --------------------------------------------------------------------------

void UserClass::SetDefaultOptions() {
  if (!info) {
    DebugStandardError(ENG_FUNC, 'NSTP');
    return;
  }
  memset(&info->options, 0, sizeof(info->options));
  // The text is written before the callback runs and read back after it, so a version that the
  // callback spoilt is reported too.
  UserWriteVersionText(info);
  UserInfoSetDefaultOptionsCB(game, info);
  if (UserReadVersionText(info) <= 0) DebugStandardError(ENG_FUNC, 'IERR');
}

char UserClass::CreateNewUser(const char* name, const char* country) {
  if (!info || !name || !name[0] || !country || strlen(name) > USER_NAME_MAX_LENGTH ||
      strlen(country) > USER_INFO_COUNTRY_SIZE) {
    DebugErrorAlt(ENG_FUNC, "Invalid name or country");
    EngMiscCloseProgram();
    return 0;
  }
  SetDefaultOptions();
  info->file_version = USER_INFO_FILE_VERSION;
  // The remainder runs from 0 to 29,999, so adding 1 keeps the id off 0, which AlwaysLoadThisUser
  // takes to mean that no player is loaded.
  info->user_id = static_cast<EngUInt16>(rand() % 30000 + 1);
  EngSafeStrcpy(info->name, name, sizeof(info->name));
  EngSafeStrcpy(info->country, country, sizeof(info->country));
  // From here on Save accepts the record; until it is called the player exists in memory only.
  loaded = 1;
  return 1;
}

void UserClass::AfterUserCreatedOrLoaded(char created, char flag) {
  if (created) {
    // The new player is written before the callback and the game's seam run, so both find the save
    // already attempted.
    Save(1);
    UserInfoNewUserJustSavedCB();
  }
  game_seams.GameAfterUserCreatedOrLoaded(created, flag);
  game_seams.UserLoadCleanup();
}

void UserClass::AlwaysLoadThisUser(char flag) {
  if (!loaded || !info || !info->name[0] || info->user_id == 0) {
    DebugErrorAlt(ENG_FUNC, "User not loaded.");
    return;
  }
  info->options.always_load = static_cast<EngUInt8>(flag);
}

// ---- Saving ----------------------------------------------------------------------------

char UserClass::Save(char stamp_version) {
  if (!loaded || !info) return 0;
  char path[USER_PATH_SIZE];
  // The file name comes from the record itself, so whatever name the record holds decides which
  // file is replaced.
  if (!UserGetUserFileName(info->name, path, nullptr)) {
    DebugErrorAlt(ENG_FUNC, "Could not set filename");
    return 0;
  }
  if (remember) {
    EngSafeStrcpy(resolution.last_player_name, info->name, sizeof(resolution.last_player_name));
    ResolutionSaveSettings();
  }
  if (stamp_version) UserWriteVersionText(info);
  if (!mwm_user_mod.setup) DebugErrorAlt(ENG_FUNC, "User module not setup.");

  EngUInt8* bytes = static_cast<EngUInt8*>(EngMalloc(USER_INFO_FILE_SIZE, "UserClass save", 0));
  if (!bytes) return 0;
  UserInfoEncode(info, bytes);
  // Both write through a temporary file renamed over the old one.
  char ok;
  if (mwm_user_mod.file_mode == 0) {
    ok = EngFileWriteMemoryContentsToFile(path, 0, bytes, USER_INFO_FILE_SIZE);
    if (!ok) DebugErrorAlt(ENG_FUNC, "Could not write to user file");
  } else {
    ok = EngEncryptionEncryptAndWriteToFile(path, bytes, USER_INFO_FILE_SIZE);
    if (!ok) DebugErrorAlt(ENG_FUNC, "Error writing to user file");
  }
  // The buffer holds the record unencrypted, so it is wiped whether or not the write succeeded.
  memset(bytes, 0, USER_INFO_FILE_SIZE);
  EngFree(bytes, 0, "UserClass save");
  return ok;
}

// ---- Loading ---------------------------------------------------------------------------

char UserClass::DoesUserFileExist(const char* name) {
  if (!name || !name[0]) {
    DebugErrorAlt(ENG_FUNC, "No name");
    return 0;
  }
  char path[USER_PATH_SIZE];
  // The path is tested only if it could be built; a refused name counts as a player without a
  // file.
  return UserGetUserFileName(name, path, nullptr) && UserIsRegularFile_LINUX(path);
}

// A problem with a file's content: an error for a full load, a note for a
// check (the screens check every file they list).
static void UserReportFileProblem(char check_only, const char* func, const char* fmt, ...) ENG_PRINTF(3, 4);
static void UserReportFileProblem(char check_only, const char* func, const char* fmt, ...) {
  char text[DEBUG_FORMAT_BUFFER_SIZE];
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(text, sizeof(text), fmt, ap);
  va_end(ap);
  if (check_only) {
    // The finished text is passed through "%s", so a percent sign in a player name is not read as
    // a format.
    DebugNoteAlt(DEBUG_NOTE_TYPE_STANDARD, func, "%s", text);
  } else {
    DebugErrorAlt(func, "%s", text);
  }
}

// The record bytes of an open player file by the module's file mode, into
// `bytes` (USER_INFO_FILE_SIZE). 0 on failure, reported.
static char UserReadRecordBytes(EngFile* file, EngUInt8* bytes, const char* name, char check_only, const char* func) {
  EngUInt32 size = file->GetSize();
  if (mwm_user_mod.file_mode == 0) {
    // The size is checked before the read, so a short file never leaves part of the buffer
    // unfilled and a longer one is not accepted by its first bytes.
    if (size != USER_INFO_FILE_SIZE) {
      UserReportFileProblem(check_only, func, "Invalid user size (%s)", name);
      return 0;
    }
    return file->Read(bytes, USER_INFO_FILE_SIZE, 0);
  }
  // The size tells the two forms apart: an encrypted file is exactly 16 bytes longer than a plain
  // record. A file of any other size is not even decrypted.
  if (size == USER_ENCRYPTED_FILE_SIZE && EngEncryptionReadFromOpenFileAndDecrypt(file, bytes, USER_INFO_FILE_SIZE))
    return 1;
  // Mode 2 also takes a plain record whose version is exactly right.
  if (mwm_user_mod.file_mode == 2 && size == USER_INFO_FILE_SIZE && file->Rewind() &&
      file->Read(bytes, USER_INFO_FILE_SIZE, 0)) {
    float version;
    // The version is the first float of the record bytes. It is copied out because the byte buffer
    // should not be read through a float pointer.
    memcpy(&version, bytes, sizeof(version));
    if (version == USER_INFO_FILE_VERSION) return 1;
  }
  UserReportFileProblem(check_only, func, "Could not load user file (%s)", name);
  return 0;
}

// Reads, decodes and checks a player file into `work`. 0 on failure,
// reported.
static char UserReadRecordFile(const char* path, const char* name, char check_only, UserInfo* work,
                               const char* func) {
  if (!mwm_user_mod.setup) DebugErrorAlt(func, "User module is not setup.");
  EngUInt8* bytes = static_cast<EngUInt8*>(EngMalloc(USER_INFO_FILE_SIZE, "UserClass load", 1));
  if (!bytes) return 0;
  char ok = 0;
  EngFile file;
  if (file.OpenForReadingIfExists(path, 0)) {
    ok = UserReadRecordBytes(&file, bytes, name, check_only, func);
    file.Close();
  } else if (mwm_user_mod.file_mode != 0) {
    UserReportFileProblem(check_only, func, "Could not load user file (%s)", name);
  }
  // Only a completely read buffer is decoded; the wipe and the free below run on both outcomes.
  if (ok) UserInfoDecode(bytes, work);
  memset(bytes, 0, USER_INFO_FILE_SIZE);
  EngFree(bytes, 0, "UserClass load");
  if (!ok) return 0;

  // The version is checked before the other fields are touched, since the repair below is meant
  // for records of this version alone.
  if (work->file_version != USER_INFO_FILE_VERSION) {
    DebugNoteAlt(DEBUG_NOTE_TYPE_STANDARD, func, "Invalid version in user file (%f not %f) (%s)",
                 static_cast<double>(work->file_version), static_cast<double>(USER_INFO_FILE_VERSION), name);
    return 0;
  }
  // This has to come before the comparison below: it ends the texts inside their fields, and
  // strcmp on an unended name would read past the field.
  UserInfoPutRightLoadedRecord(work);
  // The record must be the player the file is named after: a save writes
  // to the file of the record's name.
  if (strcmp(work->name, name) != 0) {
    UserReportFileProblem(check_only, func, "User file of another player (%s)", name);
    return 0;
  }
  return 1;
}

char UserClass::LoadUser(const char* name, char check_only, char* out_always_load, char* out_country) {
  if (!name || !name[0]) {
    DebugErrorAlt(ENG_FUNC, "No name");
    return 0;
  }
  char path[USER_PATH_SIZE];
  if (!UserGetUserFileName(name, path, nullptr)) return 0;
  if (!UserIsRegularFile_LINUX(path)) {
    // In a check a missing file is an ordinary answer and stays silent; in a full load it is an
    // error.
    if (!check_only) DebugErrorAlt(ENG_FUNC, "User file does not exist <%s>", path);
    return 0;
  }
  // The file is read into a scratch record, so a file refused at any stage leaves the object's
  // current player and the caller's outputs unchanged.
  UserInfo* work = static_cast<UserInfo*>(EngMalloc(sizeof(UserInfo), "UserClass load", 1));
  if (!work) return 0;
  char ok = UserReadRecordFile(path, name, check_only, work, ENG_FUNC);
  if (ok) {
    if (out_always_load) *out_always_load = static_cast<char>(work->options.always_load);
    // The caller's buffer must have room for USER_INFO_COUNTRY_SIZE characters.
    if (out_country) EngSafeStrcpy(out_country, work->country, USER_INFO_COUNTRY_SIZE);
    if (!check_only) {
      // The copy and the flag come before Save, which takes the file name from `info` and refuses
      // to run while `loaded` is 0.
      memcpy(info, work, sizeof(*info));
      loaded = 1;
      // Written again at once (under a new initialisation vector); the last
      // player stays unrecorded until the next save.
      Save(0);
      // This follows Save because an object with `remember` set has just written the name there;
      // clearing it earlier would be undone.
      resolution.last_player_name[0] = 0;
      ResolutionSaveSettings();
    }
  }
  memset(work, 0, sizeof(*work));
  EngFree(work, 0, "UserClass load");
  return ok;
}

// ---- Deleting --------------------------------------------------------------------------

char UserDeleteUser(const char* name, char reset) {
  if (!name || !name[0]) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return 0;
  }
  char path[USER_PATH_SIZE];
  if (!UserGetUserFileName(name, path, nullptr)) return 0;
  if (!UserIsRegularFile_LINUX(path)) {
    DebugErrorAlt(ENG_FUNC, "User <%s> does not exist.", name);
    return 0;
  }
  if (reset) {
    // The new record's save replaces the file: nothing is lost when the
    // reset stops half-way.
    DebugInfoAlt(ENG_FUNC, "Reseting user %s", name);
  } else {
    DebugInfoAlt(ENG_FUNC, "Deleting user %s", name);
    // The settings forget the player before the file goes: a kill in
    // between leaves a player that no setting names, never a name without
    // a player.
    if (strcmp(resolution.last_player_name, name) == 0) {
      resolution.last_player_name[0] = 0;
      ResolutionSaveSettings();
    }
    // When the player file cannot be deleted the function stops here, so the extra file and the
    // hook's files are kept with it.
    if (!EngFileDelete(path, 1)) return 0;
    char extra[USER_PATH_SIZE];
    // The ".dat" file is optional, and its removal does not affect the result.
    if (UserGetUserFileName(name, extra, ".dat") && UserIsRegularFile_LINUX(extra)) EngFileDelete(extra, 1);
  }
  // The hook runs for a reset as well as a deletion, and `reset` tells it which of the two is
  // happening.
  if (mwm_user_mod.delete_user_files_cb)
    mwm_user_mod.delete_user_files_cb(name, reset, mwm_user_mod.delete_user_files_context);
  return 1;
}

// ---- Start-up and seams ----------------------------------------------------------------

void UserInfoTakeOverLastPlayersOptions() {
  if (!resolution.last_player_name[0]) return;
  char kept[RESOLUTION_PLAYER_NAME_SIZE];
  // The full load below empties last_player_name, so the name is copied first. The copy is also
  // what LoadUser gets, as the settings' own buffer would change under it.
  EngSafeStrcpy(kept, resolution.last_player_name, sizeof(kept));
  {
    // With `remember` 0 the save inside LoadUser leaves the settings alone. The block ends the
    // object's life, wiping its record, before the name is put back.
    UserClass last(nullptr, nullptr, 0);
    // The options are copied as one block, so they are taken only if their version matches;
    // otherwise the defaults already in `options` stay.
    if (last.LoadUser(kept, 0, nullptr, nullptr) && last.GetInfo()->options.version == USER_OPTIONS_VERSION)
      options = last.GetInfo()->options;
  }
  // The name is restored after a failed load too, so one unreadable file does not make the
  // settings forget the player.
  EngSafeStrcpy(resolution.last_player_name, kept, sizeof(resolution.last_player_name));
  ResolutionSaveSettings();
}

void UserInstallSeams() { game_seams.UserInfoTakeOverLastPlayersOptions = UserInfoTakeOverLastPlayersOptions; }
