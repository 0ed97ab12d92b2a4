// Language files: the input as the English texts and as another language's
// (whose lines are turned from UTF-8 into 8-bit text), scanned, loaded and
// looked up.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "EngLanguages.h"
#include "FuzzHarness.h"

static void MakeSeeds(const fuzz::Seeds& seeds) {
  seeds.Write("english.txt",
              "Language=English\nFlagCountryCode=GB\nStartup_Version=Version\n"
              "Common_OffOnList=Off|On\nMenu_Title=Quobe %1 of %2\n# a note\n\nMisc_GoOnline=Go Online ?\n");
  seeds.Write("utf8.txt", "\xef\xbb\xbfLanguage=Fran\xc3\xa7" "ais\r\nFlagCountryCode=FR\r\nMenu_Title=Jou\xc3\xa9 %1\r\n");
  seeds.Write("latin1.txt", "Language=Deutsch\nFlagCountryCode=DE\nStartup_Version=Gr\xf6\xdf" "e\n");
}

static void SetUp() {
  // The texts lie in "CommonTexts" inside the working folder.
  std::string folder = fuzz::WorkFolder();
  if (chdir(folder.c_str()) != 0) exit(1);
  mkdir("CommonTexts", 0700);
  mkdir("Other", 0700);
}

QUOBE_FUZZ_HARNESS_WITH_SET_UP(MakeSeeds, SetUp)

static void LookUp() {
  const char* tokens[] = {"Startup_Version", "Common_OffOnList", "Menu_Title", "Missing_Token"};
  for (const char* token : tokens) {
    EngLanguagesGetStringIfExists(token, "default");
    int count = 0;
    int n = EngLanguagesGetTokenNumAndNumSubTextsForToken(token, &count);
    for (int s = 0; n >= 0 && s < count && s < 8; s++) EngLanguagesGetString(n, s);
  }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  // As the English texts.
  fuzz::WriteFile("CommonTexts/English.txt", data, size);
  if (EngLanguagesInit("CommonTexts", "English", 0) && EngLanguagesInitFinished()) LookUp();
  EngLanguagesExit();
  // As another language beside English (converted from UTF-8).
  std::string english = "Language=English\nStartup_Version=Version\nMenu_Title=Title %1\n";
  std::string other = "Language=Other\n" + text;
  fuzz::WriteFile("Other/English.txt", reinterpret_cast<const uint8_t*>(english.data()), english.size());
  fuzz::WriteFile("Other/Other.txt", reinterpret_cast<const uint8_t*>(other.data()), other.size());
  if (EngLanguagesInit("Other", "Other", 0) && EngLanguagesInitFinished()) {
    EngLanguagesSetCurrentLanguage("Other");
    LookUp();
  }
  EngLanguagesExit();
  return 0;
}
