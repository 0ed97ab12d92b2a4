// Small helpers every module uses: tagged memory, bounded strings, string
// searches, four-character codes, colours and version texts; and the
// program-level helpers for popups, closing down and sleeping.
#ifndef ENG_MISC_H
#define ENG_MISC_H

#include "EngTypes.h"

// ---- Memory ---------------------------------------------------------------
void* EngMalloc(size_t size, const char* tag, char zero_fill);
void* EngRealloc(void* ptr, size_t size, const char* tag);
// Tests only: the next `count` calls of EngMalloc fail as if memory had run
// out (reported as such); 0 ends it.
void EngMallocFailForTests(int count);
void EngFree(void* ptr, char complain, const char* tag);
char* EngMallocStringFromString(const char* src, char complain, const char* tag);
void EngZeroMemory(void* ptr, size_t size);
void EngCopyMemory(void* dst, const void* src, size_t size);

// ---- Strings --------------------------------------------------------------
ENG_CHAR* EngSafeStrcpy(ENG_CHAR* dst, const ENG_CHAR* src, size_t size);
const ENG_CHAR* EngStrStr(const ENG_CHAR* text, const ENG_CHAR* search, char whole_word);
ENG_CHAR* EngStrStr(ENG_CHAR* text, const ENG_CHAR* search, char whole_word);
const ENG_CHAR* EngStrIStr(const ENG_CHAR* text, const ENG_CHAR* search, char whole_word);
ENG_CHAR* EngStrIStr(ENG_CHAR* text, const ENG_CHAR* search, char whole_word);
const char* EngReturnSafeString(const char* s);
int EngAnsiStrnicmp(const char* a, const char* b, size_t n);

char EngMiscIsCharAlphaNumeric(char c, char space, char dot, char comma, char minus);
char EngMiscIsStringAlphaNumeric(const char* s, char space, char dot, char comma, char minus);
char EngMiscRemoveAnyCarriageReturnsFromEndOfString(char* s);
char EngMiscRemoveAnySpacesFromStartOrEndOfString(char* s);
const char* EngMiscStrIStr(const char* text, const char* search);
const char* EngMiscMatchStringInString(const char* text, const char* search, char after);
char* EngMiscGetStringInBetweenStrings(const char* text, const char* start, const char* end);
int EngMiscGetFirstOccurenceOfCharacterInString(const char* s, char c);
char EngMiscRemoveFirstOccurenceOfStringFromString(char* text, const char* remove, const char* add);
ENG_CHAR* EngMiscGetStringAfterReplacingStringInStringOnce(const ENG_CHAR* text, const ENG_CHAR* find,
                                                           const ENG_CHAR* replace, char case_sensitive,
                                                           char whole_word);
void EngMiscMakeStringUpperCase(char* s);
const char* EngMiscGetStringFromInt32(int value);
const char* EngMiscGetVersionAsString(float version);
char EngMiscIsFilenamePicture(const char* name);
char EngMiscIsEmailAddressValid(const char* address, int max_length);
// The login name of the user running the program, ASCII only; a name all
// in small letters gets a capital first letter.
char EngMiscGetDefaultUsersName(char* buffer, int size);
// The rule above applied to a given login name (1 ok; 0 when it is not
// ASCII or does not fit).
char EngMiscFormatUsersName(const char* login, char* buffer, int size);
void EngMiscShowBinary(EngUInt32 value, int bits, char* buffer);

// ---- Four-character codes and colours -------------------------------------
const char* EngGetFourCharIDAsString(euint id);
euint EngGetFourCharStringAsID(const char* text);
void EngSetColourRGB(ColourRGB* c, float r, float g, float b);
void EngSetColourRGBA(ColourRGBA* c, float r, float g, float b, float a);
// Moves each channel toward the smallest channel by `amount` (0 to 1).
void EngMiscDesaturateColour(ColourRGB* c, float amount);
// The colour of 0xRRGGBB, in a shared record.
const ColourRGB* EngMiscHexColourToRGB(unsigned rgb);
// The colour of the titles and texts of error popups.
extern const ColourRGBA eng_bad_colour;

// ---- Popups, closing down and sleeping ------------------------------------
enum EngMiscPopupType {
  ENG_POPUP_NONE = 0,
  ENG_POPUP_INFORMATION = 1,
  ENG_POPUP_WARNING = 2,
  ENG_POPUP_ERROR = 3,
};

void EngMiscSetPopupMessageTexts(EngMiscPopupType type, const char* title, const char* message);
char EngMiscArePopupMessageTextsSet();
int EngMiscShowPopupMessage(EngMiscPopupType type, const char* title, const char* message);
char EngMiscExitProgramNow(char popup_follows);
void EngMiscCloseProgram();
void EngMiscCallPlatformSleepFunc(double seconds);
void EngMiscRenderAndSwapBuffers(char render, char calc_frame_rate, char do_not_swap);
char EngMiscSleep(double seconds);
void EngMiscSleepWithHang(double seconds);

#endif
