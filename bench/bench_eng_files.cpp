// Figures for the file services: loading a language file of 2,000 lines,
// looking its tokens up, and listing a folder of 1,000 files with DirList.
// Prints the figures; checks nothing.
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "DirList.h"
#include "EngDebug.h"
#include "EngLanguages.h"

int main() {
  const std::string folder = bench::MakeTempFolder("bench-eng-files");
  if (folder.empty()) return 1;
  DebugSetLogFilename((folder + "/log.txt").c_str(), 1);

  // A language file of 2,000 lines: the header, then tokens with one to
  // three sub-texts and a line feed here and there.
  const int kLines = 2000;
  const std::string texts = folder + "/Texts";
  mkdir(texts.c_str(), 0777);
  std::string file = "Language=English\nFlagCountryCode=GB\n";
  std::vector<std::string> tokens;
  for (int i = 2; i < kLines; i++) {
    std::string token = "Menu_Item_" + std::to_string(i);
    tokens.push_back(token);
    file += token + "=The text of item " + std::to_string(i);
    if (i % 3 == 0) file += "#A second part\\nwith a line feed";
    if (i % 7 == 0) file += "#Third";
    file += "\n";
  }
  bench::WriteFileOrExit(texts + "/English.txt", file);

  int loaded = 0;
  double load = bench::Median(21, [&] {
    EngLanguagesExit();
    if (EngLanguagesInit(texts.c_str(), "English", 1) && EngLanguagesInitFinished()) loaded++;
  });
  int found = 0;
  double lookups = bench::Median(5, [&] {
    for (const std::string& token : tokens)
      if (EngLanguagesGetString(token.c_str())[0]) found++;
  });
  EngLanguagesExit();

  // A folder of 1,000 files.
  const int kFiles = 1000;
  const std::string listed = folder + "/Listed";
  mkdir(listed.c_str(), 0777);
  for (int i = 0; i < kFiles; i++) bench::WriteFileOrExit(listed + "/Player " + std::to_string(i) + ".dat", "x");
  int names = 0;
  double listing = bench::Median(21, [&] {
    DirList list;
    if (!list.OpenDir(listed.c_str(), nullptr, nullptr, 1) || !list.PrepareToGetFilenamesInDir()) return;
    for (const char* n = list.GetNextFilenameInDir(); n[0]; n = list.GetNextFilenameInDir()) names++;
    list.CleanupAfterGettingFilenamesInDir();
    list.CloseDir();
  });

  printf("Language file of %d lines: load (scan, header, texts) %.3f ms (median of 21; %d of 21 loaded)\n", kLines,
         load * 1e3, loaded);
  printf("Lookups of all %zu tokens by name: %.3f ms, %.2f us per lookup (median of 5; %d found per pass)\n",
         tokens.size(), lookups * 1e3, lookups * 1e6 / static_cast<double>(tokens.size()), found / 5);
  printf("DirList over a folder of %d files: %.3f ms (median of 21; %d names per listing)\n", kFiles, listing * 1e3,
         names / 21);

  bench::RemoveFolder(folder);
  return 0;
}
