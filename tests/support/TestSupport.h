// Small helpers shared by the test programs.
#ifndef TEST_SUPPORT_H
#define TEST_SUPPORT_H

#include <sys/types.h>

#include <string>

namespace testsupport {

// A fresh folder that is removed with everything in it at the end.
class TempDir {
 public:
  // In the test's folder (QUOBE_TEST_TMP, else TMPDIR, else /tmp), or in
  // `base` when one is given.
  TempDir();
  explicit TempDir(const std::string& base);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

bool FileExists(const std::string& path);
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);
void RemoveTree(const std::string& path);

// Captures what is written to the standard error (or output) stream
// between construction and Stop().
class StreamCapture {
 public:
  explicit StreamCapture(int fd = 2);
  ~StreamCapture();
  std::string Stop();

 private:
  int fd_;
  int saved_;
  std::string file_;
  bool stopped_;
};

// What was written to the standard error stream while `f` ran.
template <typename F>
std::string StderrOf(F f) {
  StreamCapture capture;
  f();
  return capture.Stop();
}

inline bool Has(const std::string& haystack, const std::string& needle) {
  return haystack.find(needle) != std::string::npos;
}

// Waits for the child process `pid` to end, `seconds` at most, and puts
// its status (as waitpid gives it) in `status`. A child still running then
// is killed (SIGKILL) and reaped, a line on the standard error names it
// with `what`, and the answer is false.
bool WaitForChild(pid_t pid, double seconds, int* status, const std::string& what);

// Runs a program with arguments, optionally sending it a signal after
// `signal_after_seconds` (counted from when the file `signal_once_file_has`
// names holds the text `signal_once_text`, at most 60 s, when both are
// given); returns the exit status as the shell shows it (0..255), or
// 128 + signal when it was killed, or -1 when it could not be started or
// was still running after 120 s (it is then killed).
int RunProgram(const std::string& path, const std::string& args_joined_by_spaces, int send_signal = 0,
               double signal_after_seconds = 0, std::string* output = nullptr,
               const std::string& signal_once_file_has = "", const std::string& signal_once_text = "");

// The folder of the running test program.
std::string ThisProgramDir();

}  // namespace testsupport

#endif
