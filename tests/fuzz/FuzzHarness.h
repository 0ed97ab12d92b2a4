// What every fuzz harness shares. A harness is one source file that defines
// LLVMFuzzerTestOneInput (the loader run on one input) and, once, the macro
// QUOBE_FUZZ_HARNESS(MakeSeeds) with its function that writes its seeds:
//
//   static void MakeSeeds(const fuzz::Seeds& seeds) { seeds.Write("name", bytes); ... }
//   QUOBE_FUZZ_HARNESS(MakeSeeds)
//   extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { ...; return 0; }
//
// The macro defines LLVMFuzzerInitialize: the harness gets a work folder of
// its own (QUOBE_FUZZ_WORK, or a new one under /tmp), used as HOME and as the
// XDG folders, and the engine's log goes to /dev/null. A harness that needs
// more set-up names its function with QUOBE_FUZZ_HARNESS_WITH_SET_UP(MakeSeeds,
// SetUp); it runs next. Started with "--make-seeds=DIR" a harness writes its
// seeds and the inputs of tests/support/BadInputs.h that concern it into DIR
// and ends.
//
// A harness whose format is longer than 16,384 bytes declares its longest
// input once with QUOBE_FUZZ_MAX_LEN(bytes); started with "--print-max-len"
// a harness prints that length (16,384 when it declares none) and ends.
// run-fuzzers.sh fuzzes it with -max_len of that length (libFuzzer cuts
// every longer input, a seed too).
#ifndef FUZZ_HARNESS_H
#define FUZZ_HARNESS_H

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "EngDebug.h"

namespace fuzz {

// The longest input the harness runs with.
inline size_t& MaxLen() {
  static size_t bytes = 16384;
  return bytes;
}

// Where a harness writes its seeds.
class Seeds {
 public:
  explicit Seeds(const std::string& folder) : folder_(folder) {}
  void Write(const std::string& name, const std::string& bytes) const {
    std::string path = folder_ + "/" + name;
    FILE* f = fopen(path.c_str(), "wb");
    if (!f || fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) {
      fprintf(stderr, "cannot write the seed %s\n", path.c_str());
      exit(1);
    }
    fclose(f);
  }

 private:
  std::string folder_;
};

// The harness's work folder (set up before anything else runs).
inline std::string& WorkFolder() {
  static std::string folder;
  return folder;
}

// A file in the work folder.
inline std::string WorkFile(const std::string& name) { return WorkFolder() + "/" + name; }

// The whole file ("" when it cannot be read).
inline std::string ReadFile(const std::string& path) {
  std::string bytes;
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) return bytes;
  char buffer[65536];
  size_t n;
  while ((n = fread(buffer, 1, sizeof(buffer), f)) > 0) bytes.append(buffer, n);
  fclose(f);
  return bytes;
}

// Writes bytes as the whole file; false when that fails.
inline bool WriteFile(const std::string& path, const uint8_t* data, size_t size) {
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = size == 0 || fwrite(data, 1, size, f) == size;
  return fclose(f) == 0 && ok;
}

inline void Start(int* argc, char*** argv, void (*make_seeds)(const Seeds&), void (*set_up)()) {
  const char* work = getenv("QUOBE_FUZZ_WORK");
  std::string folder;
  if (work && *work) {
    folder = work;
    mkdir(folder.c_str(), 0700);
  } else {
    char templ[] = "/tmp/quobe-fuzz-XXXXXX";
    if (!mkdtemp(templ)) {
      perror("mkdtemp");
      exit(1);
    }
    folder = templ;
  }
  WorkFolder() = folder;
  // The user's folders lie in the work folder (GLib reads them on first use).
  setenv("HOME", folder.c_str(), 1);
  setenv("XDG_DATA_HOME", (folder + "/data").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
  setenv("XDG_CACHE_HOME", (folder + "/cache").c_str(), 1);
  DebugSetLogFilename("/dev/null", 0);
  for (int i = 1; i < *argc; i++) {
    const char* arg = (*argv)[i];
    if (strcmp(arg, "--print-max-len") == 0) {
      printf("%zu\n", MaxLen());
      exit(0);
    }
    if (strncmp(arg, "--make-seeds=", 13) == 0) {
      std::string seeds = arg + 13;
      mkdir(seeds.c_str(), 0700);
      if (set_up) set_up();
      make_seeds(Seeds(seeds));
      exit(0);
    }
  }
  if (set_up) set_up();
}

}  // namespace fuzz

#define QUOBE_FUZZ_HARNESS_WITH_SET_UP(make_seeds, set_up)       \
  extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) { \
    fuzz::Start(argc, argv, make_seeds, set_up);                 \
    return 0;                                                    \
  }
#define QUOBE_FUZZ_HARNESS(make_seeds) QUOBE_FUZZ_HARNESS_WITH_SET_UP(make_seeds, nullptr)
#define QUOBE_FUZZ_MAX_LEN(bytes) static const bool quobe_fuzz_max_len_declared = (fuzz::MaxLen() = (bytes), true);

#endif
