// Throughput of the encrypted files (write and read of a 200 KB record) and
// of the URL-safe text chain (both directions) on a 4 KB buffer. Prints its
// figures; it checks results only to make sure it measured real work.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "EngDebug.h"
#include "EngEncryption.h"
#include "EngMisc.h"
#include "EngZlibUtils.h"

// Runs `work` `count` times; returns the mean time of one run in seconds.
template <typename Work>
static double TimeEach(int count, Work&& work) {
  bench::Clock::time_point start = bench::Clock::now();
  for (int i = 0; i < count; i++) work();
  return bench::Seconds(start) / count;
}

static void Print(const char* what, double seconds, size_t bytes) {
  printf("%-44s %10.1f us/op %10.1f MB/s\n", what, seconds * 1e6, bytes / seconds / 1e6);
}

int main() {
  const std::string folder = bench::MakeTempFolder("bench_eng_codec");
  if (folder.empty()) return 1;
  std::string log = folder + "/log.txt";
  DebugSetLogFilename(log.c_str(), 1);
  int failures = 0;

  // A key of the benchmark's own.
  if (!EngEncryptionInit("Bench-Key-123")) return 1;

  // ---- Encrypted file of a 200 KB record ----
  const size_t record_size = 200 * 1024;
  std::vector<char> record(record_size);
  for (size_t i = 0; i < record_size; i++) record[i] = static_cast<char>((i * 7919) ^ (i >> 8));
  std::vector<char> back(record_size);
  std::string path = folder + "/Record.dat";
  const int file_runs = 200;
  double write = TimeEach(file_runs, [&] {
    if (!EngEncryptionEncryptAndWriteToFile(path.c_str(), record.data(), record_size)) failures++;
  });
  double read = TimeEach(file_runs, [&] {
    if (!EngEncryptionReadFromFileAndDecrypt(path.c_str(), back.data(), record_size)) failures++;
  });
  if (memcmp(record.data(), back.data(), record_size) != 0) failures++;
  double encrypt_only = TimeEach(file_runs, [&] {
    char* out = EngEncryptionEncrypt(record.data(), record_size);
    if (!out) failures++;
    EngFree(out, 0, "Bench");
  });

  // ---- Text chain on a 4 KB buffer ----
  const size_t chain_size = 4096;
  std::string data;
  while (data.size() < chain_size) data += "{\"name\":\"Player " + std::to_string(data.size() % 97) + "\",\"score\":" +
                                          std::to_string(data.size() * 31 % 100000) + "},";
  data.resize(chain_size);
  const char* key = "Chain-Bench-Key";
  const int chain_runs = 2000;
  char* text = nullptr;
  double encode = TimeEach(chain_runs, [&] {
    EngFree(text, 0, "Bench");
    text = EngZlibEncryptCompressAndEncodeToBase64Data(key, data.data(), chain_size, 0, 0, nullptr);
    if (!text) failures++;
  });
  size_t text_length = text ? strlen(text) : 0;
  double decode = TimeEach(chain_runs, [&] {
    EngUInt32 length = 0;
    char* plain = EngZlibDecodeDataFromBase64UncompressItAndDecrpytIt(key, text, &length);
    if (!plain || length != chain_size || memcmp(plain, data.data(), chain_size) != 0) failures++;
    EngFree(plain, 0, "Bench");
  });
  EngFree(text, 0, "Bench");

  printf("bench_eng_codec (%d file runs, %d chain runs)\n", file_runs, chain_runs);
  Print("encrypted file write, 200 KB (with fsync)", write, record_size);
  Print("encrypted file read, 200 KB", read, record_size);
  Print("AES-CTR encrypt in memory, 200 KB", encrypt_only, record_size);
  Print("chain encode, 4 KB", encode, chain_size);
  Print("chain decode, 4 KB", decode, chain_size);
  printf("chain text of 4 KB: %zu characters\n", text_length);
  if (failures) printf("FAILURES: %d\n", failures);

  bench::RemoveFolder(folder);
  return failures ? 1 : 0;
}
