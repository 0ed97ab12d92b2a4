// What the benchmark programs share: clocks, the median of timed runs, a
// temporary folder of their own and its removal, and a file writer. Header
// only; everything is in namespace `bench`.
#ifndef BENCH_SUPPORT_H
#define BENCH_SUPPORT_H

#include <ftw.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

// Seconds since `start` on the steady clock.
inline double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The reading of one of clock_gettime's clocks, in seconds.
inline double ClockSeconds(clockid_t id) {
  struct timespec ts;
  clock_gettime(id, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}
inline double Wall() { return ClockSeconds(CLOCK_MONOTONIC); }
inline double ThreadCpu() { return ClockSeconds(CLOCK_THREAD_CPUTIME_ID); }
inline double ProcessCpu() { return ClockSeconds(CLOCK_PROCESS_CPUTIME_ID); }

// The median of `values` (0 for none).
inline double MedianOf(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// This program's own path (empty when it cannot be read).
inline std::string ProgramPath() {
  char exe[512];
  ssize_t n = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
  if (n <= 0) return "";
  return std::string(exe, static_cast<size_t>(n));
}

// The median of `runs` timings of `body`, in seconds.
template <typename F>
double Median(int runs, F body) {
  std::vector<double> times;
  for (int i = 0; i < runs; i++) {
    Clock::time_point start = Clock::now();
    body();
    times.push_back(Seconds(start));
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// For nftw with FTW_DEPTH: removes each entry, a folder after what it holds.
inline int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) { return remove(path); }

// A new folder "<name>-XXXXXX" in $TMPDIR (or /tmp); "" after reporting
// when it cannot be made.
inline std::string MakeTempFolder(const std::string& name) {
  const char* base = getenv("TMPDIR");
  std::string templ = std::string(base && *base ? base : "/tmp") + "/" + name + "-XXXXXX";
  std::vector<char> path(templ.begin(), templ.end());
  path.push_back(0);
  if (!mkdtemp(path.data())) {
    perror("mkdtemp");
    return "";
  }
  return path.data();
}

// Removes a folder made by MakeTempFolder with everything in it.
inline void RemoveFolder(const std::string& folder) { nftw(folder.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS); }

// Whether there is a display to draw on; without one, a note naming the
// program on the standard error stream.
inline bool HaveDisplay(const char* program) {
  if (getenv("DISPLAY")) return true;
  fprintf(stderr, "%s: no DISPLAY\n", program);
  return false;
}

// Writes `bytes` as the whole file; a file that cannot be written ends the
// program.
inline void WriteFileOrExit(const std::string& path, const std::string& bytes) {
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) {
    fprintf(stderr, "cannot write %s\n", path.c_str());
    exit(1);
  }
  fwrite(bytes.data(), 1, bytes.size(), f);
  fclose(f);
}

}  // namespace bench

#endif
