/*
 * Each ".txt" file of a folder stands for one language, whose "token=text" lines are loaded into a
 * table that lookups search by token or by number. EngLanguagesInit scans the folder and reads the
 * headers, more folders may then be added, and EngLanguagesInitFinished loads the texts of the
 * current language. A token missing from a translation is copied in from language 0, which is
 * loaded into the second table when first needed. Parser and lookups both work on the table that
 * el_texts_index selects, so code that changes the index for a load puts it back afterwards.
 * Running out of memory while parsing empties the whole module, which is why callers test
 * el_lang_infos again after a load.
 */
#include "EngLanguages.h"

#include <strings.h>

#include <cstring>
#include <new>
#include <set>

#include "DirList.h"
#include "EngDebug.h"
#include "EngFile.h"
#include "EngMisc.h"
#include "TextFile.h"

char el_setup = 0;
std::vector<EngLangInfoC> el_lang_infos;
std::vector<EngLangPathC> el_lang_paths;
int el_cur_lang = -1;
char el_cur_lang_is_not_english = 0;
EngLangTextTable el_texts[2];
int el_texts_index = 0;

// Tokens (with their sub-text numbers) already reported missing: a text
// asked for every frame is reported once, not every frame.
static std::set<std::string> el_reported_missing;

// Failed lookups return this instead of null, so callers can read the first character without a
// test, as EngLanguagesSetStringFromTokenWith2Args does.
static const char kEmpty[] = "";

// A line of this many bytes or more is ignored as a whole, so 4095 bytes is the longest that
// counts.
#define EL_MAX_LINE_LENGTH 4096
#define EL_MAX_TOKEN_LENGTH 63
#define EL_MAX_NATIVE_NAME_LENGTH 63
#define EL_LANG_NAME_BUFFER_SIZE 64
#define EL_REPORT_JOIN_LIMIT 510

static bool Empty(const char* s) { return !s || !s[0]; }

// Reads el_texts_index at each call. A reference kept across a change of the index still names the
// old table.
static EngLangTextTable& CurrentTable() { return el_texts[el_texts_index]; }

// Also false for an empty language list, since no index is below a size of 0.
static bool CurrentInRange() { return el_cur_lang >= 0 && el_cur_lang < static_cast<int>(el_lang_infos.size()); }

// ---- Lines and sub-texts -------------------------------------------------------------

// The index of the line's "=" when the line is a token line, else -1.
static int TokenLineEquals(const char* line) {
  size_t length = strlen(line);
  if (length == 0 || length >= EL_MAX_LINE_LENGTH) return -1;
  // Lines starting with ";" or "[" are passed over even when they contain "=".
  if (line[0] == ';' || line[0] == '[') return -1;
  // The first "=" ends the token, so the value may hold more of them: "A=b=c" gives index 1 and
  // the value "b=c".
  const char* equals = strchr(line, '=');
  if (!equals) return -1;
  int index = static_cast<int>(equals - line);
  // Index 0 would be an empty token and is refused. Spaces before the "=" are not trimmed and
  // belong to the token.
  return index >= 1 && index <= EL_MAX_TOKEN_LENGTH ? index : -1;
}

// Backslash-n becomes a line feed everywhere, then the first "##" a single "#".
static std::string FinishSubText(const char* start, size_t length) {
  std::string text;
  text.reserve(length);
  for (size_t i = 0; i < length; i++) {
    // The bound on i + 1 keeps the test inside this piece, so a backslash that ends the piece is
    // kept as it is.
    if (start[i] == '\\' && i + 1 < length && start[i + 1] == 'n') {
      text += '\n';
      i++;
    } else {
      text += start[i];
    }
  }
  // One "#" is removed, at the first pair: "a##b##c" becomes "a#b##c".
  size_t doubled = text.find("##");
  if (doubled != std::string::npos) text.erase(doubled, 1);
  return text;
}

// Splits at every "#" with no "#" directly before or after it.
static void SplitSubTexts(const char* text, std::vector<EngLangSubTextC>* out) {
  size_t length = strlen(text);
  size_t start = 0;
  // "One#Two##x" splits at the first "#" only and gives "One" and "Two#x". In a run of two or
  // more, each "#" has a neighbour, so none of them separates.
  for (size_t i = 0; i < length; i++) {
    if (text[i] != '#') continue;
    bool before = i > 0 && text[i - 1] == '#';
    bool after = i + 1 < length && text[i + 1] == '#';
    if (before || after) continue;
    out->push_back(EngLangSubTextC{FinishSubText(text + start, i - start)});
    start = i + 1;
  }
  // The rest is added even when empty, so a parsed token has at least sub-text 0: "T=" gives one
  // empty sub-text, and "T=a#" gives "a" and an empty one.
  out->push_back(EngLangSubTextC{FinishSubText(text + start, length - start)});
}

static void TrimEnd(std::string* s) {
  while (!s->empty() && (s->back() == ' ' || s->back() == '\t' || s->back() == '\r' || s->back() == '\n'))
    s->pop_back();
}

// ---- Conversion from UTF-8 -----------------------------------------------------------

// The conversion table: entry i holds the two UTF-8 bytes of U+0080 + i for
// U+00A1 to U+00FF except U+00AD, which start with 0xC2 or 0xC3; the other
// entries match nothing.
int GetExtendedAsciiCharNum(const ENG_CHAR* text, int* length) {
  // Length 1 is set before any test so that a caller looping over the text steps past an unmatched
  // byte instead of standing still.
  if (length) *length = 1;
  if (!text) return -1;
  unsigned char first = static_cast<unsigned char>(text[0]);
  if (first != 0xC2 && first != 0xC3) return -1;
  // The first byte is not the terminator here, so reading the second stays inside the string. If
  // the second is the terminator, the next test refuses it.
  unsigned char second = static_cast<unsigned char>(text[1]);
  if ((second & 0xC0) != 0x80) return -1;
  // The low bits of both bytes form the code point: 0xC3 0xA9 gives (3 << 6) | 0x29 = 0xE9,
  // returned as index 0x69. The converter adds 0x80 again and writes the single byte 0xE9.
  int code = ((first & 0x1F) << 6) | (second & 0x3F);
  if (code < 0xA1 || code == 0xAD) return -1;
  if (length) *length = 2;
  return code - 0x80;
}

ENG_CHAR* ConvertUtf8ToExtendedAscii(ENG_CHAR* text, char* allocated) {
  // Without the flag a caller could not tell a new string from its own, so nothing is allocated.
  if (!allocated) return text;
  *allocated = 0;
  if (!text) return nullptr;
  size_t count = 0;
  bool matched = false;
  // The first pass only counts the output bytes. The second must decide in the same way for each
  // byte, because the buffer is sized from this count.
  for (const char* p = text; *p;) {
    if (static_cast<unsigned char>(*p) < 0x80) {
      count++;
      p++;
      continue;
    }
    int length = 1;
    if (GetExtendedAsciiCharNum(p, &length) >= 0) {
      matched = true;
      count++;
    }
    p += length;
  }
  // Without a match the text comes back with its unconvertible bytes still in it; those are
  // dropped only when a new string is built.
  if (!matched) return text;
  ENG_CHAR* converted = static_cast<ENG_CHAR*>(EngMalloc(count + 1, "ConvertUtf8ToExtendedAscii", 0));
  // When memory is short the unconverted text is returned with the flag still 0, so the caller
  // frees nothing.
  if (!converted) return text;
  ENG_CHAR* out = converted;
  for (const char* p = text; *p;) {
    if (static_cast<unsigned char>(*p) < 0x80) {
      *out++ = *p++;
      continue;
    }
    int length = 1;
    int index = GetExtendedAsciiCharNum(p, &length);
    if (index >= 0) *out++ = static_cast<char>(0x80 + index);
    // Unmatched bytes are skipped one at a time, so a three-byte character takes three steps and
    // writes nothing.
    p += length;
  }
  *out = 0;
  *allocated = 1;
  return converted;
}

// The result belongs to the caller. Null comes back for a null text, which is logged, and when the
// allocation fails.
char* EngLangChangeNewLinesToSlashNsInString(const char* text) {
  if (!text) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return nullptr;
  }
  size_t length = strlen(text);
  // In the worst case each character is a line feed and becomes two, plus one byte for the
  // terminator.
  char* result = static_cast<char*>(EngMalloc(2 * length + 1, "EngLangChangeNewLinesToSlashNsInString", 0));
  if (!result) return nullptr;
  char* out = result;
  for (const char* p = text; *p; p++) {
    if (*p == '\r') continue;
    if (*p == '\n') {
      *out++ = '\\';
      *out++ = 'n';
    } else {
      *out++ = *p;
    }
  }
  *out = 0;
  return result;
}

// ---- Reading the files ---------------------------------------------------------------

char EngLangParseLanguageFile(const char* path, eint language, char header_only) {
  // `language` is used as an index without a test here; EngLangParseLanguage checks the range
  // before it calls.
  TextFile file;
  if (file.Open(path, TF_READ, TF_DETECT, 0) != TF_OK) {
    DebugErrorAlt(ENG_FUNC, "Could not open file <%s>", path);
    return 0;
  }
  // This reference dies when EngLanguagesExit clears the list, so it must not be used after the
  // teardown further down.
  EngLangInfoC& info = el_lang_infos[static_cast<size_t>(language)];
  bool got_name = false, got_flag = false;
  // ReadLine gets the address of this pointer, and the buffer is released once, after the loop.
  // Nothing may keep a pointer into it.
  char* line = nullptr;
  char ok = 1;
  while (file.ReadLine(nullptr, &line) == TF_OK) {
    // Header mode fills the EngLangInfoC entry and adds nothing to the token table.
    if (header_only) {
      int equals = TokenLineEquals(line);
      if (equals < 0) continue;
      const char* value = line + equals + 1;
      // Checking the position of "=" as well makes this an exact match: "LanguageX=" has its "="
      // at 9 and is not taken.
      if (equals == 8 && strncmp(line, "Language", 8) == 0) {
        char allocated = 0;
        // The cast only fits the parameter type, as the converter does not write to its input.
        // Cutting to 63 bytes comes after conversion, when a converted character is one byte and
        // can't be split.
        char* converted = ConvertUtf8ToExtendedAscii(const_cast<char*>(value), &allocated);
        std::string name(converted, strnlen(converted, EL_MAX_NATIVE_NAME_LENGTH));
        if (allocated) EngFree(converted, 1, "ConvertUtf8ToExtendedAscii");
        TrimEnd(&name);
        info.native_name = name;
        got_name = true;
      } else if (equals == 15 && strncmp(line, "FlagCountryCode", 15) == 0) {
        std::string code(value, strnlen(value, 2));
        TrimEnd(&code);
        info.flag_country_code = code;
        got_flag = true;
      }
      // Reading stops as soon as both entries are known, so header lines near the top keep the
      // scan of all languages short.
      if (got_name && got_flag) break;
      continue;
    }

    char* text = line;
    char allocated = 0;
    // English lines are taken byte for byte. The flag must therefore match the language being read
    // before the load starts, which is why callers run EngLangCheckIfCurrentLangEnglish first.
    if (el_cur_lang_is_not_english) {
      if (!line[0]) continue;
      text = ConvertUtf8ToExtendedAscii(line, &allocated);
    }
    // Measured on the converted text, so the limits on line and token length count converted
    // bytes, and the index fits `text`, not `line`.
    int equals = TokenLineEquals(text);
    if (equals >= 0) {
      EngLangTextTable& table = CurrentTable();
      // Chooses only the wording of the out-of-memory message: 3 while the sub-texts are split, 1
      // for the token and the table.
      int stage = 1;
      try {
        EngLangTextC entry;
        entry.token.assign(text, static_cast<size_t>(equals));
        stage = 3;
        SplitSubTexts(text + equals + 1, &entry.sub_texts);
        stage = 1;
        // The entry goes into the table once it is complete, so a failure during the split leaves
        // no half-filled token behind.
        table.push_back(std::move(entry));
      } catch (const std::bad_alloc&) {
        DebugErrorAlt(ENG_FUNC, stage == 1 ? "No memory (1)" : "No memory (3)");
        ok = 0;
      }
    }
    // Done before the break on failure, so the converted line is released on that path too.
    if (allocated) EngFree(text, 1, "ConvertUtf8ToExtendedAscii");
    if (!ok) break;
  }
  free_block(line);
  file.Close();
  if (!ok) {
    // The line buffer and the file are already released here. This clears the languages, paths and
    // both tables, and callers notice it by the empty el_lang_infos.
    EngLanguagesExit();
    return 0;
  }
  // Whichever of the two values was found stays stored in the language entry, even though the
  // result is 0.
  if (header_only && !(got_name && got_flag)) {
    if (!got_name) DebugErrorAlt(ENG_FUNC, "Could not get language name.");
    if (!got_flag) DebugErrorAlt(ENG_FUNC, "No FlagCountryCode entry.");
    return 0;
  }
  return 1;
}

// Reads the language's file from each text path in the order the paths were added. Since FindToken
// returns the first match, a token in an earlier folder hides the same token in a later one.
char EngLangParseLanguage(eint language, char header_only) {
  // Headers may be read while el_setup is still 0, as EngLanguagesInit does; texts need stage 2.
  if ((!header_only && el_setup != 2) || el_lang_paths.empty()) {
    DebugStandardError(ENG_FUNC, 'NSTP');
    return 0;
  }
  if (language < 0 || language >= static_cast<eint>(el_lang_infos.size())) {
    DebugStandardError(ENG_FUNC, 'IERR');
    return 0;
  }
  // Empties the table selected by el_texts_index, in header mode as well, which ends the life of
  // the strings handed out from it.
  CurrentTable().clear();
  // Copied: a failure tears the module down, list and names included.
  const std::string name = el_lang_infos[static_cast<size_t>(language)].name_in_english;
  const std::vector<EngLangPathC> paths = el_lang_paths;
  for (const EngLangPathC& path : paths) {
    if (path.path.empty() || name.empty()) continue;
    std::string file = path.path + "/" + name + ".txt";
    // The first file that fails ends the load. Unless the module was torn down, the texts from
    // earlier folders remain in the table.
    if (!EngLangParseLanguageFile(file.c_str(), language, header_only)) return 0;
  }
  return 1;
}

// ---- Set-up and switching ------------------------------------------------------------

struct ScanContext {
  // Non-zero narrows the scan to exactly "English.txt", letter case included.
  char english_only;
};

// Filter that EngLanguagesInit hands to DirList. The name without ".txt" becomes the language
// name, so what passes here decides which languages exist.
static char AcceptLanguageFile(int, const char* name, const char*, void* context) {
  size_t length = strlen(name);
  // At least one character must stand before ".txt", and at most 55 may. EngLanguagesInit relies
  // on this when it cuts off the last four characters.
  if (length < 5 || length > 59 || strcmp(name + length - 4, ".txt") != 0) return 0;
  if (static_cast<ScanContext*>(context)->english_only && strcmp(name, "English.txt") != 0) return 0;
  return 1;
}

// Only records the folder; its files are read by the next EngLangParseLanguage.
char EngLanguagesAddTextsPath(const char* folder) {
  if (Empty(folder) || !EngFileDirectoryExists(folder)) {
    DebugErrorAlt(ENG_FUNC, "Languages directory does not exists <%s>", EngReturnSafeString(folder));
    return 0;
  }
  for (const EngLangPathC& path : el_lang_paths) {
    // Compares the spelling and not the place, so "Texts" and "Texts/" count as two different
    // folders.
    if (path.path == folder) {
      DebugErrorAlt(ENG_FUNC, "Path already present <%s>", folder);
      return 0;
    }
  }
  el_lang_paths.push_back(EngLangPathC{folder});
  return 1;
}

char EngLanguagesInit(const char* folder, const char* default_language, char english_only) {
  // A second set-up is logged but still carried out; it starts again from empty state.
  if (el_setup) DebugStandardError(ENG_FUNC, 'ALSU');
  el_setup = 0;
  el_cur_lang = -1;
  el_lang_infos.clear();
  el_lang_paths.clear();
  el_texts[0].clear();
  el_texts[1].clear();
  el_texts_index = 0;
  el_reported_missing.clear();

  // No path is recorded in this branch. A folder added later is searched for "English.txt", the
  // name taken from this single entry.
  if (Empty(folder)) {
    EngLangInfoC english;
    english.name_in_english = english.native_name = english.name_in_english_ansi = "English";
    el_lang_infos.push_back(english);
    el_cur_lang = 0;
  } else {
    if (!EngFileDirectoryExists(folder)) {
      DebugErrorAlt(ENG_FUNC, "Languages directory does not exists <%s>", folder);
      EngLanguagesExit();
      return 0;
    }
    ScanContext context = {english_only};
    DirList list;
    if (!list.OpenDir(folder, AcceptLanguageFile, &context, 1)) {
      DebugErrorAlt(ENG_FUNC, "dir_list.OpenDir() failed");
      EngLanguagesExit();
      return 0;
    }
    if (!list.PrepareToGetFilenamesInDir()) {
      EngLanguagesExit();
      return 0;
    }
    const char* wanted = Empty(default_language) ? "English" : default_language;
    // An empty name marks the end of the listing. The order of the listing becomes the numbering
    // of the languages.
    for (const char* name = list.GetNextFilenameInDir(); name[0]; name = list.GetNextFilenameInDir()) {
      EngLangInfoC info;
      info.name_in_english.assign(name, strlen(name) - 4);
      info.name_in_english_ansi = info.name_in_english;
      // The size before push_back is the index this language is about to get.
      if (strcasecmp(info.name_in_english.c_str(), wanted) == 0) el_cur_lang = static_cast<int>(el_lang_infos.size());
      el_lang_infos.push_back(info);
    }
    list.CleanupAfterGettingFilenamesInDir();
    list.CloseDir();
    if (el_lang_infos.empty()) {
      DebugErrorAlt(ENG_FUNC, "No language files found in directory <%s>", folder);
      EngLanguagesExit();
      return 0;
    }
    if (el_cur_lang < 0) {
      if (!Empty(default_language))
        DebugErrorAlt(ENG_FUNC, "Could not find default language <%s> - using language 0 <%s>", default_language,
                      el_lang_infos[0].name_in_english.c_str());
      else
        DebugErrorAlt(ENG_FUNC, "Could not find default language - using language 0 <%s>",
                      el_lang_infos[0].name_in_english.c_str());
      el_cur_lang = 0;
    }
    // The headers below are read through el_lang_paths, so the folder has to be recorded first.
    if (!EngLanguagesAddTextsPath(folder)) {
      EngLanguagesExit();
      return 0;
    }
    // A language with an incomplete header is logged but stays in the list, so the numbers of the
    // others don't shift.
    for (size_t n = 0; n < el_lang_infos.size(); n++) {
      if (!EngLangParseLanguage(static_cast<eint>(n), 1)) {
        if (el_lang_infos.empty()) return 0;  // torn down (out of memory)
        DebugErrorAlt(ENG_FUNC, "Could not read the header of language <%s>", el_lang_infos[n].name_in_english.c_str());
      }
    }
  }
  // Has to follow the header pass, because the check compares native_name, which is filled there.
  EngLangCheckIfCurrentLangEnglish();
  el_setup = 1;
  return 1;
}

char EngLanguagesInitWithCommonTexts(const char* default_language, char english_only) {
  return EngLanguagesInit("CommonTexts", default_language, english_only);
}

char EngLanguagesInitAddExtraTextsPath(const char* folder) {
  // Extra folders are accepted only between EngLanguagesInit and EngLanguagesInitFinished, since
  // the texts are loaded from the recorded paths in the latter.
  if (el_setup != 1) {
    DebugStandardError(ENG_FUNC, 'NSTP');
    return 0;
  }
  return EngLanguagesAddTextsPath(folder);
}

char EngLanguagesInitAddCommonTextsPath() { return EngLanguagesInitAddExtraTextsPath("CommonTexts"); }

char EngLanguagesInitAddCardsTextsPath() { return EngLanguagesInitAddExtraTextsPath("CardsTexts"); }

char EngLanguagesInitFinished() {
  if (el_setup != 1) {
    DebugStandardError(ENG_FUNC, 'NSTP');
    return 0;
  }
  // Set before the load because EngLangParseLanguage refuses to read texts at any other stage.
  el_setup = 2;
  // Tokens asked for before the texts were loaded may be there now.
  el_reported_missing.clear();
  char loaded = EngLangParseLanguage(el_cur_lang, 0);
  // Skipped for language 0, which is what the report compares with, and after a teardown, which
  // leaves el_cur_lang at -1.
  if (el_cur_lang >= 1) EngLangCheckTranslation();
  return loaded;
}

// Can be called at any stage, also from inside a load. Strings and names handed out earlier are
// dead afterwards.
void EngLanguagesExit() {
  el_texts[0].clear();
  el_texts[1].clear();
  el_texts_index = 0;
  el_lang_infos.clear();
  el_lang_paths.clear();
  el_reported_missing.clear();
  el_cur_lang = -1;
  el_cur_lang_is_not_english = 0;
  el_setup = 0;
}

char EngLanguagesSetCurrentLanguage(int language) {
  if (language < 0 || language >= static_cast<int>(el_lang_infos.size())) {
    DebugErrorAlt(ENG_FUNC, "Bad lang num %d.", language);
    return 0;
  }
  // Choosing the current language again reloads nothing, so strings already handed out stay valid.
  if (language == el_cur_lang) return 1;
  // Table 1 is kept: the fallback texts do not depend on which language is current.
  el_texts[0].clear();
  el_reported_missing.clear();
  el_cur_lang = language;
  // Must come before the load, which uses this flag to decide whether lines are converted.
  EngLangCheckIfCurrentLangEnglish();
  // The load has to go into table 0 whatever table is selected at the moment.
  int saved_index = el_texts_index;
  el_texts_index = 0;
  char loaded = EngLangParseLanguage(language, 0);
  el_texts_index = saved_index;
  // A result of 0 reports a failed load; it does not mean that the previous language is still
  // current.
  return loaded;
}

char EngLanguagesSetCurrentLanguage(const char* name_in_english) {
  if (el_lang_infos.empty()) return 0;
  for (size_t n = 0; n < el_lang_infos.size(); n++) {
    if (name_in_english && strcasecmp(el_lang_infos[n].name_in_english.c_str(), name_in_english) == 0)
      return EngLanguagesSetCurrentLanguage(static_cast<int>(n));
  }
  DebugErrorAlt(ENG_FUNC, "Language <%s> not found", EngReturnSafeString(name_in_english));
  return 0;
}

// Unlike EngLangIsCurrentLangEnglish this changes state: it sets the conversion flag and resets an
// out-of-range el_cur_lang to 0. Call it after each change of el_cur_lang.
char EngLangCheckIfCurrentLangEnglish() {
  // An empty list counts as English, so nothing would be converted.
  if (el_lang_infos.empty()) {
    el_cur_lang_is_not_english = 0;
    return 1;
  }
  if (!CurrentInRange()) {
    DebugErrorAlt(ENG_FUNC, "Bad cur lang value %d (%d)", el_cur_lang, static_cast<int>(el_lang_infos.size()));
    el_cur_lang = 0;
  }
  const EngLangInfoC& info = el_lang_infos[static_cast<size_t>(el_cur_lang)];
  // Both names must match exactly. A file "English.txt" with another "Language=" value counts as a
  // translation and has its lines converted.
  char english = info.name_in_english == "English" && info.native_name == "English";
  el_cur_lang_is_not_english = english ? 0 : 1;
  return english;
}

char EngLangIsCurrentLangEnglish() {
  if (!CurrentInRange()) return 0;
  const EngLangInfoC& info = el_lang_infos[static_cast<size_t>(el_cur_lang)];
  return info.name_in_english == "English" && info.native_name == "English" ? 1 : 0;
}

// ---- Information ---------------------------------------------------------------------

char EngLanguagesIsSetup() { return el_lang_infos.empty() ? 0 : 1; }

int EngLanguagesGetNumberOfLanguages() { return static_cast<int>(el_lang_infos.size()); }

int EngLanguagesGetCurrentLanguageNumber() {
  if (el_lang_infos.empty()) {
    DebugStandardError(ENG_FUNC, 'NSTP');
    return 0;
  }
  // A bad number is repaired here as well, and the conversion flag is brought into line with it.
  if (!CurrentInRange()) {
    DebugErrorAlt(ENG_FUNC, "Bad cur lang %d.", el_cur_lang);
    el_cur_lang = 0;
    EngLangCheckIfCurrentLangEnglish();
  }
  return el_cur_lang;
}

// Null for a number outside the list, -1 included, which the name functions turn into the empty
// string. The pointer lasts until the list is changed.
static const EngLangInfoC* Info(int language) {
  if (language < 0 || language >= static_cast<int>(el_lang_infos.size())) return nullptr;
  return &el_lang_infos[static_cast<size_t>(language)];
}

const char* EngLanguagesGetLanguageNameInEnglish(int language) {
  const EngLangInfoC* info = Info(language);
  return info ? info->name_in_english.c_str() : kEmpty;
}

const char* EngLanguagesGetLanguageNameInEnglishAnsi(int language) {
  const EngLangInfoC* info = Info(language);
  return info ? info->name_in_english_ansi.c_str() : kEmpty;
}

const char* EngLanguagesGetLanguageNameNative(int language) {
  const EngLangInfoC* info = Info(language);
  return info ? info->native_name.c_str() : kEmpty;
}

const char* EngLanguagesGetLanguageCountryFlagCode(int language) {
  const EngLangInfoC* info = Info(language);
  return info ? info->flag_country_code.c_str() : kEmpty;
}

const char* EngLanguagesGetCurrentLanguageNameInEnglish() { return EngLanguagesGetLanguageNameInEnglish(el_cur_lang); }
const char* EngLanguagesGetCurrentLanguageNameInEnglishAnsi() {
  return EngLanguagesGetLanguageNameInEnglishAnsi(el_cur_lang);
}
const char* EngLanguagesGetCurrentLanguageNameNative() { return EngLanguagesGetLanguageNameNative(el_cur_lang); }
const char* EngLanguagesGetCurrentLanguageFlagCode() { return EngLanguagesGetLanguageCountryFlagCode(el_cur_lang); }

// Returns 1 only when it wrote to the buffer, so a caller can tell whether the name changed.
char EngLanguagesSetLangNameStringToEnglish(char* buffer, char only_if_empty, char note_if_empty) {
  if (!buffer) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return 0;
  }
  if (only_if_empty && buffer[0]) return 0;
  if (note_if_empty && !buffer[0]) DebugNoteAlt(DEBUG_NOTE_TYPE_STANDARD, ENG_FUNC, "String empty.");
  if (strcmp(buffer, "English") == 0) return 0;
  EngSafeStrcpy(buffer, "English", EL_LANG_NAME_BUFFER_SIZE);
  return 1;
}

// ---- Lookups -------------------------------------------------------------------------

// The first text of `table` with the token, or -1.
static int FindToken(const EngLangTextTable& table, const char* token) {
  // A linear search that respects letter case; with duplicates the first entry wins.
  for (size_t n = 0; n < table.size(); n++)
    if (table[n].token == token) return static_cast<int>(n);
  return -1;
}

// `found` must be a valid index into `table`. It is passed through when the sub-text exists, so
// callers can return the result directly.
static int CheckSubText(const EngLangTextTable& table, int found, const char* token, int sub_text, const char* func) {
  if (sub_text < 0 || sub_text >= static_cast<int>(table[static_cast<size_t>(found)].sub_texts.size())) {
    DebugErrorAlt(func, "Invalid sub text num %d for token <%s>", sub_text, token);
    return -1;
  }
  return found;
}

// Loads language 0's texts into the English table, language 0 being
// current while it reads.
static void LoadEnglishTexts(const char* func) {
  DebugInfoAlt(func, "Loading english texts");
  int current = el_cur_lang;
  int saved_index = el_texts_index;
  // Current language, conversion flag and table index are switched together: the flag so that the
  // lines are read as language 0 needs, the index so that table 0 and the strings handed out from
  // it stay untouched.
  el_cur_lang = 0;
  EngLangCheckIfCurrentLangEnglish();
  el_texts_index = 1;
  EngLangParseLanguage(0, 0);
  // EngLanguagesExit has already reset the index and the language. Putting the old number back
  // would point into an empty list.
  if (el_lang_infos.empty()) return;  // torn down (out of memory)
  el_texts_index = saved_index;
  el_cur_lang = current;
  EngLangCheckIfCurrentLangEnglish();
}

// The lookup; `quiet_not_found` leaves the last "not found" line to the caller.
static int TokenNum(const char* token, int sub_text, char fall_back, char quiet_not_found, const char* func) {
  if (Empty(token)) {
    DebugErrorAlt(func, "Invalid token name");
    return -1;
  }
  int found = FindToken(CurrentTable(), token);
  // A token present in the current table never falls back: if a translation has two sub-texts and
  // number 2 is asked for, the result is -1 even when English has three.
  if (found >= 0) return CheckSubText(CurrentTable(), found, token, sub_text, func);
  if (!fall_back) return -1;
  // Language 0 has nothing to fall back to, and the copy below goes into table 0, so that table
  // must be the selected one.
  if (el_cur_lang_is_not_english && el_cur_lang >= 1 && el_texts_index == 0) {
    DebugNoteAlt(DEBUG_NOTE_TYPE_STANDARD, func, "Token <%s:%d> not translated", token, sub_text);
    // Loaded at the first missing token and then kept until EngLanguagesInit or EngLanguagesExit.
    // The second test catches a load that brought nothing.
    if (el_texts[1].empty()) LoadEnglishTexts(func);
    if (el_texts[1].empty()) {
      DebugErrorAlt(func, "No english texts.");
      return -1;
    }
    int english = FindToken(el_texts[1], token);
    if (english < 0) {
      if (!quiet_not_found) DebugErrorAlt(func, "Token not found [%s].", token);
      return -1;
    }
    // Kept in the current table, so the next lookup finds it there.
    el_texts[0].push_back(el_texts[1][static_cast<size_t>(english)]);
    // The copy was appended, so its number is the new size minus one. Numbers of the earlier
    // entries do not change.
    return CheckSubText(el_texts[0], static_cast<int>(el_texts[0].size()) - 1, token, sub_text, func);
  }
  if (!quiet_not_found) DebugErrorAlt(func, "Token not found [%s].", token);
  return -1;
}

int EngLanguagesGetTokenNumForToken(const char* token, int sub_text, char fall_back) {
  return TokenNum(token, sub_text, fall_back, 0, ENG_FUNC);
}

int EngLanguagesGetTokenNumForToken(const char* token, char fall_back) {
  return TokenNum(token, 0, fall_back, 0, ENG_FUNC);
}

// The sub-text when the current table has the token, without fallback and
// without messages; null otherwise.
static const char* QuietLookup(const char* token, int sub_text) {
  if (el_lang_infos.empty() || Empty(token)) return nullptr;
  int found = FindToken(CurrentTable(), token);
  if (found < 0) return nullptr;
  const EngLangTextC& text = CurrentTable()[static_cast<size_t>(found)];
  if (sub_text < 0 || sub_text >= static_cast<int>(text.sub_texts.size())) return nullptr;
  return text.sub_texts[static_cast<size_t>(sub_text)].text.c_str();
}

char EngLangTokenExists(const char* token) { return QuietLookup(token, 0) ? 1 : 0; }

char EngLangTokenExists(const char* token, int sub_text) { return QuietLookup(token, sub_text) ? 1 : 0; }

const char* EngLanguagesGetString(const char* token, int sub_text) {
  const char* name = token ? token : "(none)";
  // The sub-text number is part of the key, so "Play:0" and "Play:1" are reported separately.
  std::string key = std::string(name) + ":" + std::to_string(sub_text);
  // Neither table can gain it before the language changes: answer at once.
  if (el_reported_missing.count(key)) return kEmpty;
  // Asks for the quiet form because the message below, which names the sub-text as well, takes its
  // place.
  int found = TokenNum(token, sub_text, 1, 1, ENG_FUNC);
  if (found < 0) {
    el_reported_missing.insert(key);
    DebugErrorAlt(ENG_FUNC, "Token <%s:%d> not found", name, sub_text);
    return kEmpty;
  }
  // TokenNum has already checked the sub-text number, and a fallback text was copied into the
  // current table, so both indexes fit.
  return CurrentTable()[static_cast<size_t>(found)].sub_texts[static_cast<size_t>(sub_text)].text.c_str();
}

const char* EngLanguagesGetString(const char* token) { return EngLanguagesGetString(token, 0); }

// Neither loads English nor marks the token as reported. With a null `default_text` the result can
// be null.
const char* EngLanguagesGetStringIfExists(const char* token, int sub_text, const char* default_text) {
  const char* text = QuietLookup(token, sub_text);
  return text ? text : default_text;
}

const char* EngLanguagesGetStringIfExists(const char* token, const char* default_text) {
  return EngLanguagesGetStringIfExists(token, 0, default_text);
}

// Numbers count entries of the current table. One obtained earlier stays right while the table
// only grows and is meaningless once it has been reloaded.
const char* EngLanguagesGetString(int text_num, int sub_text) {
  const EngLangTextTable& table = CurrentTable();
  if (text_num < 0 || text_num >= static_cast<int>(table.size())) {
    DebugErrorAlt(ENG_FUNC, "Token <%d> does not exist", text_num);
    return kEmpty;
  }
  const EngLangTextC& text = table[static_cast<size_t>(text_num)];
  if (sub_text < 0 || sub_text >= static_cast<int>(text.sub_texts.size())) {
    DebugErrorAlt(ENG_FUNC, "Sub text num <%d> does not exist in token <%s>", sub_text, text.token.c_str());
    return kEmpty;
  }
  return text.sub_texts[static_cast<size_t>(sub_text)].text.c_str();
}

const char* EngLanguagesGetString(int text_num) { return EngLanguagesGetString(text_num, 0); }

const char* EngLanguagesGetTokenAtPos(int text_num) {
  const EngLangTextTable& table = CurrentTable();
  if (!CurrentInRange() || text_num < 0 || text_num >= static_cast<int>(table.size())) return kEmpty;
  return table[static_cast<size_t>(text_num)].token.c_str();
}

const char* EngLanguagesGetTextAtPos(int text_num) {
  const EngLangTextTable& table = CurrentTable();
  if (!CurrentInRange() || text_num < 0 || text_num >= static_cast<int>(table.size())) return kEmpty;
  const EngLangTextC& text = table[static_cast<size_t>(text_num)];
  return text.sub_texts.empty() ? kEmpty : text.sub_texts[0].text.c_str();
}

int EngLanguagesGetTokenNumAndNumSubTextsForToken(const char* token, int* num_sub_texts) {
  // Set first, so the count is defined on the failing paths too.
  if (num_sub_texts) *num_sub_texts = 0;
  if (Empty(token)) {
    DebugErrorAlt(ENG_FUNC, "Invalid token");
    return -1;
  }
  int found = FindToken(CurrentTable(), token);
  if (found < 0) {
    DebugErrorAlt(ENG_FUNC, "Could not find token [%s]", token);
    return -1;
  }
  if (num_sub_texts) *num_sub_texts = static_cast<int>(CurrentTable()[static_cast<size_t>(found)].sub_texts.size());
  return found;
}

// With no second argument, a "%2" in the text is copied as it stands.
char EngLanguagesSetStringFromTokenWithArg(const char* token, const char* argument, char* buffer, int size) {
  return EngLanguagesSetStringFromTokenWith2Args(token, argument, nullptr, buffer, size);
}

char EngLanguagesSetStringFromTokenWith2Args(const char* token, const char* first, const char* second, char* buffer,
                                             int size) {
  if (!token || !first || !buffer) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return 0;
  }
  const char* text = EngLanguagesGetString(token);
  // Covers a missing token as well as an empty text, since the lookup gives the empty string for
  // both.
  if (!text[0]) return 0;
  // Signed 64-bit: lengths larger than the buffer must make the room
  // negative, never wrap around to a large unsigned value.
  EngInt64 text_length = static_cast<EngInt64>(strlen(text));
  EngInt64 first_length = static_cast<EngInt64>(strlen(first));
  EngInt64 second_length = second ? static_cast<EngInt64>(strlen(second)) : 0;
  // The "%1" and "%2" are not subtracted, so the estimate is on the high side. With a text of 10
  // and an argument of 5, size 15 is refused (10 >= 10), while size 16 passes (10 < 11) and leaves
  // room for the terminator.
  if (text_length >= static_cast<EngInt64>(size) - first_length - second_length) {
    DebugErrorAlt(ENG_FUNC, "Lengths not ok (%d > %d - %d - %d)", static_cast<int>(text_length), size,
                  static_cast<int>(first_length), static_cast<int>(second_length));
    return 0;
  }
  char* out = buffer;
  bool first_done = false, second_done = false;
  for (const char* p = text; *p;) {
    // Only the text is scanned and not what was inserted, so a "%2" inside `first` stays as it is.
    // Later "%1"s are copied literally.
    if (!first_done && p[0] == '%' && p[1] == '1') {
      memcpy(out, first, static_cast<size_t>(first_length));
      out += first_length;
      p += 2;
      first_done = true;
    } else if (second && !second_done && p[0] == '%' && p[1] == '2') {
      memcpy(out, second, static_cast<size_t>(second_length));
      out += second_length;
      p += 2;
      second_done = true;
    } else {
      *out++ = *p++;
    }
  }
  *out = 0;
  return 1;
}

// ---- The translation report ----------------------------------------------------------

static void Blank() { DebugPlainText("%s", ""); }

// Keeps a text with line feeds on a single line of the report.
static std::string WithSlashNs(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\r') continue;
    if (c == '\n')
      out += "\\n";
    else
      out += c;
  }
  return out;
}

static const EngLangTextC* FindIn(const EngLangTextTable& table, const std::string& token) {
  for (const EngLangTextC& text : table)
    if (text.token == token) return &text;
  return nullptr;
}

// Report sections begin with their heading and an empty line at the first
// line they report, and end with two empty lines when they reported any.
class ReportSection {
 public:
  // The heading is kept as a pointer and not copied, so it must outlive the section; the callers
  // here pass literals.
  explicit ReportSection(const char* heading) : heading_(heading), started_(false) {}
  // The closing lines are printed when the object goes out of scope, so the braces around a
  // section decide where it ends in the log.
  ~ReportSection() {
    if (started_) {
      Blank();
      Blank();
    }
  }
  void Line(const std::string& text) {
    if (!started_) {
      DebugPlainText("%s", heading_);
      Blank();
      started_ = true;
    }
    DebugPlainText("%s", text.c_str());
  }

 private:
  const char* heading_;
  bool started_;
};

static void ReportDuplicates(const EngLangTextTable& table, const char* heading) {
  ReportSection section(heading);
  // Each entry is compared with all earlier ones, so a token present three times gives three
  // lines: one from the second entry and two from the third.
  for (size_t i = 1; i < table.size(); i++) {
    const std::string& token = table[i].token;
    // Each file brings its own header lines, so with several text paths these two repeat without
    // being duplicates.
    if (token == "Language" || token == "FlagCountryCode") continue;
    for (size_t j = 0; j < i; j++)
      if (table[j].token == token) section.Line(token);
  }
}

void EngLangCheckTranslation() {
  Blank();
  DebugPlainText("%s", "Checking translation...");
  Blank();
  Blank();
  if (!CurrentInRange()) {
    DebugErrorAlt(ENG_FUNC, "Bad cur lang value %d (%d)", el_cur_lang, static_cast<int>(el_lang_infos.size()));
    return;
  }
  // For English there is nothing to compare, so only the duplicates are listed.
  if (EngLangCheckIfCurrentLangEnglish()) {
    DebugNoteAlt(DEBUG_NOTE_TYPE_STANDARD, ENG_FUNC, "Current language is English.");
    ReportDuplicates(el_texts[0], "Duplicate texts in English file:");
    return;
  }

  // The translation without its empty sub-texts.
  EngLangTextTable translated;
  // Copied before the switch below, because loading language 0 empties table 0.
  for (const EngLangTextC& text : el_texts[0]) {
    EngLangTextC copy;
    copy.token = text.token;
    // Later sub-texts move up when an empty one is left out: "A", "", "C" is compared as "A", "C",
    // and the numbers in the report count in that form.
    for (const EngLangSubTextC& sub : text.sub_texts)
      if (!sub.text.empty()) copy.sub_texts.push_back(sub);
    translated.push_back(copy);
  }
  int remembered = el_cur_lang;
  // Loads language 0 into table 0 from its files, so fallback texts copied in earlier play no
  // part.
  EngLanguagesSetCurrentLanguage(0);
  if (!EngLangCheckIfCurrentLangEnglish()) {
    DebugNoteAlt(DEBUG_NOTE_TYPE_STANDARD, ENG_FUNC, "Language 0 is not English.");
    EngLanguagesSetCurrentLanguage(remembered);
    return;
  }
  // A reference to the live table, good only until the switch back at the end reloads it.
  const EngLangTextTable& english = el_texts[0];

  {
    ReportSection section("Missing texts:");
    for (const EngLangTextC& text : english) {
      if (text.token.empty()) continue;
      const EngLangTextC* found = FindIn(translated, text.token);
      size_t english_count = text.sub_texts.size();
      // A text starting with "^" counts as not translated. Here it is the first sub-text, so the
      // whole token is listed with its English text.
      if (!found || found->sub_texts.empty() || found->sub_texts[0].text[0] == '^') {
        std::string joined;
        for (size_t s = 0; s < english_count; s++) {
          std::string piece = (s ? "#" : "") + WithSlashNs(text.sub_texts[s].text);
          // Only whole pieces are joined, and the result stays below 510 bytes: with 500 already
          // joined, a piece of 10 is left out and ends the loop.
          if (joined.size() + piece.size() >= EL_REPORT_JOIN_LIMIT) break;
          joined += piece;
        }
        section.Line(text.token + "=" + joined);
      } else if (found->sub_texts.size() == english_count) {
        for (size_t s = 0; s < english_count; s++) {
          const std::string& mine = found->sub_texts[s].text;
          if (mine.empty() || mine[0] == '^')
            section.Line("[" + text.token + ":" + std::to_string(s) + "]=" + WithSlashNs(text.sub_texts[s].text));
        }
      } else if (found->sub_texts.size() < english_count) {
        // With three English sub-texts and one translated, numbers 1 and 2 are listed. Surplus
        // sub-texts in the translation are left to the next section.
        for (size_t s = found->sub_texts.size(); s < english_count; s++)
          section.Line("[" + text.token + ":" + std::to_string(s) + "]=" + WithSlashNs(text.sub_texts[s].text));
      }
    }
  }
  {
    ReportSection section("Texts that don't exist:");
    for (const EngLangTextC& text : translated) {
      const EngLangTextC* found = FindIn(english, text.token);
      if (!found) {
        section.Line(text.token + "=" + (text.sub_texts.empty() ? std::string() : WithSlashNs(text.sub_texts[0].text)));
      } else if (found->sub_texts.size() < text.sub_texts.size()) {
        // The token exists in English but with fewer sub-texts, so only the surplus ones are
        // listed.
        for (size_t s = found->sub_texts.size(); s < text.sub_texts.size(); s++)
          section.Line("[" + text.token + ":" + std::to_string(s) + "]=" + WithSlashNs(text.sub_texts[s].text));
      }
    }
  }
  ReportDuplicates(english, "Duplicate texts in English file:");
  ReportDuplicates(translated, "Duplicate texts in translated file:");

  // Reads the translation again, as table 0 held English during the comparison. Strings taken from
  // the table before the report are no longer valid.
  EngLanguagesSetCurrentLanguage(remembered);
  DebugPlainText("%s", "Check complete.");
  Blank();
}
