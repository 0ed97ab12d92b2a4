// Language texts: the language files of a folder (one per language, lines
// of token "=" text), the current language's texts in a token table,
// lookups by token or number with the first language (English) as
// fallback, one or two arguments filled into a text, UTF-8 turned into the
// engine's 8-bit text, and a report comparing a translation with English.
//
// Main thread only. The strings that lookups return belong to the tables
// and stay valid until the table they came from is emptied (a change of
// language, or EngLanguagesExit).
#ifndef ENGLANGUAGES_H
#define ENGLANGUAGES_H

#include <deque>
#include <string>
#include <vector>

#include "EngTypes.h"

// One language.
class EngLangInfoC {
 public:
  EngLangInfoC() = default;
  EngLangInfoC(const EngLangInfoC& other) = default;
  EngLangInfoC& operator=(const EngLangInfoC& other) = default;

  std::string name_in_english;       // the file name without ".txt"
  std::string native_name;           // the "Language=" value
  std::string name_in_english_ansi;  // the same as name_in_english here
  std::string flag_country_code;     // the "FlagCountryCode=" value, at most 2 characters
};

class EngLangSubTextC {
 public:
  std::string text;
};

// One token with its sub-texts; sub-text 0 is what plain lookups return.
class EngLangTextC {
 public:
  std::string token;
  std::vector<EngLangSubTextC> sub_texts;
};

// A folder searched for language files.
class EngLangPathC {
 public:
  std::string path;
};

// A token table. Entries never move once added, so the texts handed out
// stay where they are while the table grows.
typedef std::deque<EngLangTextC> EngLangTextTable;

// Module state.
extern char el_setup;  // 0 not set up, 1 languages found, 2 texts loaded
extern std::vector<EngLangInfoC> el_lang_infos;
extern std::vector<EngLangPathC> el_lang_paths;
extern int el_cur_lang;                  // -1 before the scan
extern char el_cur_lang_is_not_english;  // lines are converted from UTF-8 while set
extern EngLangTextTable el_texts[2];     // 0 the current language, 1 English for the fallback
extern int el_texts_index;               // the table loading and lookups use at the moment

// ---- Set-up and switching ---------------------------------------------------------
// Finds the language files ("*.txt") in `folder` (null: one language
// "English" without files) and reads their headers; with `english_only`
// only "English.txt" is taken. `default_language` (null: "English") becomes
// current when found, compared without regard to letter case.
char EngLanguagesInit(const char* folder, const char* default_language, char english_only);
// EngLanguagesInit("CommonTexts", ...).
char EngLanguagesInitWithCommonTexts(const char* default_language, char english_only);
char EngLanguagesInitAddExtraTextsPath(const char* folder);
char EngLanguagesInitAddCommonTextsPath();
char EngLanguagesInitAddCardsTextsPath();
char EngLanguagesAddTextsPath(const char* folder);
// Loads the current language's texts (and reports on a translation).
char EngLanguagesInitFinished();
void EngLanguagesExit();
char EngLanguagesSetCurrentLanguage(int language);
char EngLanguagesSetCurrentLanguage(const char* name_in_english);
// Recomputes (and returns) whether the current language is English.
char EngLangCheckIfCurrentLangEnglish();
char EngLangIsCurrentLangEnglish();

// ---- Information -----------------------------------------------------------------
char EngLanguagesIsSetup();
int EngLanguagesGetNumberOfLanguages();
int EngLanguagesGetCurrentLanguageNumber();
const char* EngLanguagesGetLanguageNameInEnglish(int language);
const char* EngLanguagesGetLanguageNameInEnglishAnsi(int language);
const char* EngLanguagesGetLanguageNameNative(int language);
const char* EngLanguagesGetLanguageCountryFlagCode(int language);
const char* EngLanguagesGetCurrentLanguageNameInEnglish();
const char* EngLanguagesGetCurrentLanguageNameInEnglishAnsi();
const char* EngLanguagesGetCurrentLanguageNameNative();
const char* EngLanguagesGetCurrentLanguageFlagCode();
// Puts "English" into a 64-character buffer unless it reads so already.
char EngLanguagesSetLangNameStringToEnglish(char* buffer, char only_if_empty, char note_if_empty);

// ---- Lookups ---------------------------------------------------------------------
// The number of the token's text in the table, -1 when not found.
int EngLanguagesGetTokenNumForToken(const char* token, int sub_text, char fall_back);
int EngLanguagesGetTokenNumForToken(const char* token, char fall_back);
char EngLangTokenExists(const char* token);
char EngLangTokenExists(const char* token, int sub_text);
// The text, with the English fallback; the empty string when neither has
// it. A missing token is logged once ("Token <%s:%d> not found"), not at
// every lookup.
const char* EngLanguagesGetString(const char* token);
const char* EngLanguagesGetString(const char* token, int sub_text);
// The text when the current table has it, else `default_text`; silent.
const char* EngLanguagesGetStringIfExists(const char* token, const char* default_text);
const char* EngLanguagesGetStringIfExists(const char* token, int sub_text, const char* default_text);
// By number in the table.
const char* EngLanguagesGetString(int text_num);
const char* EngLanguagesGetString(int text_num, int sub_text);
const char* EngLanguagesGetTokenAtPos(int text_num);
const char* EngLanguagesGetTextAtPos(int text_num);
int EngLanguagesGetTokenNumAndNumSubTextsForToken(const char* token, int* num_sub_texts);
// The token's text with the first "%1" replaced by `argument`.
char EngLanguagesSetStringFromTokenWithArg(const char* token, const char* argument, char* buffer, int size);
// The first "%1" replaced by `first` and (when given) the first "%2" by
// `second`. 0, buffer untouched, when the text is empty or the result might
// not fit.
char EngLanguagesSetStringFromTokenWith2Args(const char* token, const char* first, const char* second, char* buffer,
                                             int size);

// ---- Text functions --------------------------------------------------------------
// UTF-8 to 8-bit text: the two-byte forms of U+00A1 to U+00FF (U+00AD
// excepted) become one byte. Without `allocated` the text is returned
// untouched; when nothing converts the text itself is returned (allocated
// 0); otherwise a new EngMalloc string (allocated 1, tag
// "ConvertUtf8ToExtendedAscii") without the other bytes of 0x80 and above.
ENG_CHAR* ConvertUtf8ToExtendedAscii(ENG_CHAR* text, char* allocated);
// The conversion-table index (0 to 127) of the two bytes at `text`, with
// length 2; otherwise -1 with length 1.
int GetExtendedAsciiCharNum(const ENG_CHAR* text, int* length);
// A new EngMalloc string (tag "EngLangChangeNewLinesToSlashNsInString")
// with carriage returns dropped and line feeds written as "\n".
char* EngLangChangeNewLinesToSlashNsInString(const char* text);

// ---- Reading the files -----------------------------------------------------------
// Reads a language's header (header_only) or texts from every text path.
char EngLangParseLanguage(eint language, char header_only);
char EngLangParseLanguageFile(const char* path, eint language, char header_only);
// The translation report, as plain log lines.
void EngLangCheckTranslation();

#endif
