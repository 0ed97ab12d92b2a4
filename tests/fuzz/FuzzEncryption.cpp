// Encrypted files and the text chain. The input's first byte chooses what
// its other bytes are: 0 an encrypted record in memory, 1 an encrypted file
// (read as a record of the file's size less 16), 2 a chain text (Base64 of
// deflated Blowfish data), 3 zlib data and 4 gzip data for the inflater.
#include <cstdlib>
#include <string>
#include <vector>

#include "EngEncryption.h"
#include "EngMisc.h"
#include "EngZlib.h"
#include "EngZlibUtils.h"
#include "FuzzHarness.h"

// Keys of the harness's own.
static const char kFileKey[] = "FUZZ_KEY_TEXT";
static const char kChainKey[] = "Fuzz-Chain-Key";

static void SetUp() {
  if (!EngEncryptionInit(kFileKey)) exit(1);
}

static void MakeSeeds(const fuzz::Seeds& seeds) {
  const std::string record = "a player record of a few bytes, Zo\xe9";
  char* encrypted = EngEncryptionEncrypt(record.data(), static_cast<EngUInt32>(record.size()));
  if (!encrypted) exit(1);
  std::string form(encrypted, record.size() + 16);
  EngFree(encrypted, 0, "Fuzz");
  seeds.Write("record", std::string(1, '\0') + form);
  seeds.Write("file", std::string(1, '\1') + form);
  seeds.Write("vector-only", std::string(1, '\0') + form.substr(0, 16));
  char* chain = EngZlibEncryptCompressAndEncodeToBase64Data(kChainKey, record.data(),
                                                           static_cast<EngUInt32>(record.size()), 0, 0, nullptr);
  if (!chain) exit(1);
  seeds.Write("chain", std::string(1, '\2') + chain);
  EngFree(chain, 0, "Fuzz");
  for (char gzip = 0; gzip <= 1; gzip++) {
    std::vector<char> deflated(256);
    unsigned length = static_cast<unsigned>(deflated.size());
    if (!EngZlibDeflateData(record.data(), static_cast<unsigned>(record.size()), deflated.data(), &length, 9, gzip))
      exit(1);
    seeds.Write(gzip ? "gzip" : "zlib", std::string(1, static_cast<char>(3 + gzip)) + std::string(deflated.data(), length));
  }
}

QUOBE_FUZZ_HARNESS_WITH_SET_UP(MakeSeeds, SetUp)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const char* bytes = reinterpret_cast<const char*>(data + 1);
  EngUInt32 n = static_cast<EngUInt32>(size - 1);
  EngUInt32 length = 0;
  switch (data[0] % 5) {
    case 0: {
      char* plain = EngEncryptionDecryptData(bytes, n, &length);
      if (plain && length != (n >= 16 ? n - 16 : 0)) abort();
      EngFree(plain, 0, "Fuzz");
      break;
    }
    case 1: {
      static const std::string path = fuzz::WorkFile("record.dat");
      if (!fuzz::WriteFile(path, data + 1, n)) return 0;
      if (n > 16 && EngEncryptionCheckEncryptedFileSizeOk(path.c_str(), n - 16)) {
        std::vector<char> out(n - 16);
        EngEncryptionReadFromFileAndDecrypt(path.c_str(), out.data(), n - 16);
      }
      break;
    }
    case 2: {
      std::string text(bytes, n);  // terminated, as the store reads it
      char* plain = EngZlibDecodeDataFromBase64UncompressItAndDecrpytIt(kChainKey, text.c_str(), &length);
      EngFree(plain, 0, "Fuzz");
      break;
    }
    default: {
      char* plain = EngZlibInflateData(bytes, n, &length, data[0] % 5 == 4 ? 1 : 0);
      EngFree(plain, 0, "Fuzz");
      break;
    }
  }
  return 0;
}
