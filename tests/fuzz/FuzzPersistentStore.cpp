// The persistent store: an item's stored text replaced by the input, then
// read back through the store (the text chain undone with the item's key).
#include <dirent.h>

#include <cstdlib>
#include <string>

#include "EngMisc.h"
#include "EngPersistentStorage.h"
#include "FuzzHarness.h"
#include "PrefFolder.h"

static const char kCipher[] = "Fuzz-Store-Key";
static const char kFolder[] = "Quobe";
static const char kKey[] = "Scores";
static std::string item_path;

// Stores one record through the store and finds the file it went into.
static void SetUp() {
  PrefFolderSetup("Quobe", 0, nullptr, 1);
  const char record[] = "eight or more bytes of a record";
  if (!EngPersistentStorageEncryptAndWriteData(kCipher, kFolder, kKey, record, sizeof(record), 0)) exit(1);
  std::string folder = std::string(PrefFolderGetMainFolder()) + "/Persistent";
  DIR* dir = opendir(folder.c_str());
  if (!dir) exit(1);
  while (struct dirent* entry = readdir(dir)) {
    if (entry->d_name[0] != '.') item_path = folder + "/" + entry->d_name;
  }
  closedir(dir);
  if (item_path.empty()) exit(1);
}

static std::string ReadItem() {
  std::string text;
  FILE* f = fopen(item_path.c_str(), "rb");
  if (!f) exit(1);
  char buffer[4096];
  size_t got;
  while ((got = fread(buffer, 1, sizeof(buffer), f)) > 0) text.append(buffer, got);
  fclose(f);
  return text;
}

static void MakeSeeds(const fuzz::Seeds& seeds) {
  std::string stored = ReadItem();
  seeds.Write("stored", stored);
  seeds.Write("stored-cut", stored.substr(0, stored.size() / 2));
  seeds.Write("empty", "");
}

QUOBE_FUZZ_HARNESS_WITH_SET_UP(MakeSeeds, SetUp)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!fuzz::WriteFile(item_path, data, size)) return 0;
  EngUInt32 length = 0;
  char* record = EngPersistentStorageReadDataAndDecryptIt(kCipher, kFolder, kKey, 4096, &length, 1, 0);
  EngFree(record, 0, "Fuzz");
  return 0;
}
