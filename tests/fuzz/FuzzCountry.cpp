// The country of the user's locale, and the country codes that players'
// files and score lists carry. The first byte chooses: 0-2 the locale
// identifier in LC_ALL, LC_MESSAGES or LANG (the others unset), otherwise
// a code looked up as it is; the rest is the identifier or the code.
//
// The locale's country is exactly the row of the capitals that follow the
// identifier's first "_" ("UK" counting as "GB"), or none, and its code is
// that row's code or "??"; a code's row and name are those of the table's
// row with exactly that code, or none and "(Unknown Country)". A violation
// aborts.
//
// The seeds are locale identifiers as the system sets them, and codes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Country.h"
#include "FuzzHarness.h"

namespace {

void Require(bool condition, const char* what) {
  if (condition) return;
  fprintf(stderr, "FuzzCountry: %s\n", what);
  abort();
}

const char* const kVariables[] = {"LC_ALL", "LC_MESSAGES", "LANG"};

void MakeSeeds(const fuzz::Seeds& seeds) {
  const char* const locales[] = {"en_GB.UTF-8", "en_US_POSIX", "de_DE@euro", "pt_BR.ISO-8859-1", "sr_RS@latin", "fr",
                                 "C",           "POSIX",       "en_UK",      "gd_G3.UTF-8"};
  int n = 0;
  for (const char* locale : locales) {
    seeds.Write("locale-" + std::to_string(n), std::string(1, static_cast<char>(n % 3)) + locale);
    n++;
  }
  for (const char* code : {"GB", "UK", "G4", "??", "ZZ", "gb"})
    seeds.Write(std::string("code-") + code, "\3" + std::string(code));
}

// The table's row with exactly this code, or -1.
int Row(const std::string& code) {
  for (int i = 0; i < COUNTRY_NUM_COUNTRIES; i++)
    if (code == country_infos[i].code) return i;
  return -1;
}

void CheckLocale(int variable, const std::string& identifier) {
  for (const char* v : kVariables) unsetenv(v);
  setenv(kVariables[variable], identifier.c_str(), 1);
  int want = -1;
  const size_t underscore = identifier.find('_');
  if (!identifier.empty() && identifier.size() < 256 && underscore != std::string::npos) {
    const std::string part = identifier.substr(underscore + 1);
    if (!part.empty() && part.size() <= 62) {
      size_t n = 0;
      while (n < part.size() && part[n] >= 'A' && part[n] <= 'Z') n++;
      const std::string code = part.substr(0, n);
      if (n > 0) want = Row(code == "UK" ? "GB" : code);
    }
  }
  const int row = CountryGetLocalCountryPos();
  Require(row == want, "the row of the locale's country");
  Require(strcmp(CountryGetLocalCountryCode(), want >= 0 ? country_infos[want].code : "??") == 0, "its code");
}

void CheckCode(const std::string& code) {
  const int row = Row(code);
  for (char map = 0; map <= 1; map++) {
    int want = row;
    if (code == "UK") want = map ? Row("GB") : COUNTRY_UK_FLAG_CELL;
    if (code.empty()) want = -1;
    Require(CountryGetCountryNumFromCode(code.c_str(), map) == want, "the code's row");
  }
  const int named = code == "UK" ? Row("GB") : row;
  Require(strcmp(CountryGetCountryNameFromCode(code.c_str()),
                 named >= 0 && !code.empty() ? country_infos[named].name : COUNTRY_UNKNOWN_NAME) == 0,
          "the code's name");
}

}  // namespace

QUOBE_FUZZ_HARNESS(MakeSeeds)
// A locale identifier longer than 255 characters is not used.
QUOBE_FUZZ_MAX_LEN(1 + 300)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const char* rest = reinterpret_cast<const char*>(data) + 1;
  // What an environment variable or a C string can hold: up to the first NUL.
  const std::string text(rest, strnlen(rest, size - 1));
  if (data[0] < 3)
    CheckLocale(data[0], text);
  else
    CheckCode(text);
  return 0;
}
