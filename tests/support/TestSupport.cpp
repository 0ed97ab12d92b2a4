/*
 * Gives the test programs scratch folders and files, captures a stream, and runs child programs
 * under a time limit. Temporary names are made by mkdtemp or mkstemp under one base folder, so
 * tests running side by side do not collide. RunProgram forks the child, may signal it, and leaves
 * the reaping to WaitForChild before it reads the output file. StreamCapture redirects the
 * descriptor itself, so the whole process is affected until Stop() puts it back.
 */
#include "TestSupport.h"

#include <fcntl.h>
#include <ftw.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace testsupport {

// A variable that is set but empty counts as unset, and the next choice is tried.
static std::string TempBase() {
  const char* base = getenv("QUOBE_TEST_TMP");
  if (!base || !*base) base = getenv("TMPDIR");
  if (!base || !*base) base = "/tmp";
  return base;
}

TempDir::TempDir() : TempDir(std::string()) {}

TempDir::TempDir(const std::string& base) {
  std::string templ = (base.empty() ? TempBase() : base) + "/qtest-XXXXXX";
  std::vector<char> buf(templ.begin(), templ.end());
  // mkdtemp writes the final name over the X's, so it needs a writable buffer with its own NUL.
  buf.push_back(0);
  if (!mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed");
  path_ = buf.data();
}

TempDir::~TempDir() { RemoveTree(path_); }

// A non-zero result ends the nftw walk, so the first entry that cannot be removed leaves the rest
// in place.
static int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) { return remove(path); }

// FTW_DEPTH visits a folder after its contents, as remove() refuses a folder that is not empty.
// FTW_PHYS removes a symbolic link itself and never walks into its target.
void RemoveTree(const std::string& path) { nftw(path.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS); }

bool FileExists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// A file that cannot be opened reads as empty text, which lets RunProgram poll a file its child
// has yet to create.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

StreamCapture::StreamCapture(int fd) : fd_(fd), saved_(-1), stopped_(false) {
  // Text buffered earlier must reach the real stream now, or it would end up in the capture.
  fflush(nullptr);
  std::string templ = TempBase() + "/qcapture-XXXXXX";
  std::vector<char> buf(templ.begin(), templ.end());
  buf.push_back(0);
  int tmp = mkstemp(buf.data());
  if (tmp < 0) throw std::runtime_error("mkstemp failed");
  file_ = buf.data();
  saved_ = dup(fd_);
  dup2(tmp, fd_);
  close(tmp);
}

StreamCapture::~StreamCapture() { Stop(); }

std::string StreamCapture::Stop() {
  if (stopped_) return std::string();
  stopped_ = true;
  // Flushed while the descriptor still points at the file; after the dup2 this text would miss the
  // capture.
  fflush(nullptr);
  dup2(saved_, fd_);
  close(saved_);
  std::string text = ReadFile(file_);
  unlink(file_.c_str());
  return text;
}

bool WaitForChild(pid_t pid, double seconds, int* status, const std::string& what) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  const double end = static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9 + seconds;
  for (;;) {
    // With WNOHANG the answer is 0 while the child runs, its pid once it has ended, and negative
    // when there is no such child.
    pid_t ended = waitpid(pid, status, WNOHANG);
    if (ended == pid) return true;
    if (ended < 0) {
      fprintf(stderr, "%s (process %d): not a child to wait for\n", what.c_str(), static_cast<int>(pid));
      return false;
    }
    clock_gettime(CLOCK_MONOTONIC, &now);
    if (static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9 >= end) break;
    struct timespec step = {0, 10 * 1000 * 1000};
    nanosleep(&step, nullptr);
  }
  fprintf(stderr, "%s (process %d) still running after %g s: killed\n", what.c_str(), static_cast<int>(pid), seconds);
  kill(pid, SIGKILL);
  // This wait may block, since SIGKILL cannot be ignored; it reaps the child so that no zombie
  // stays behind.
  waitpid(pid, status, 0);
  return false;
}

int RunProgram(const std::string& path, const std::string& args, int send_signal, double signal_after,
               std::string* output, const std::string& signal_once_file_has, const std::string& signal_once_text) {
  std::vector<std::string> parts;
  std::istringstream ss(args);
  // Splits at white space only: quotes have no meaning, so an argument cannot hold a space.
  for (std::string a; ss >> a;) parts.push_back(a);
  std::string out_file;
  if (output) {
    std::string templ = TempBase() + "/qoutput-XXXXXX";
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back(0);
    int fd = mkstemp(buf.data());
    if (fd < 0) return -1;
    close(fd);
    out_file = buf.data();
  }
  fflush(nullptr);
  pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    if (output) {
      int fd = open(out_file.c_str(), O_WRONLY | O_TRUNC);
      dup2(fd, 1);
      dup2(fd, 2);
      close(fd);
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (auto& p : parts) argv.push_back(const_cast<char*>(p.c_str()));
    argv.push_back(nullptr);
    execv(path.c_str(), argv.data());
    // Reached only when execv fails. _exit skips the exit handlers and stream buffers copied from
    // the parent, which then sees status 127.
    _exit(127);
  }
  if (send_signal && !signal_once_file_has.empty() && !signal_once_text.empty()) {
    // A busy machine may start the program slowly: the wait counts from
    // when it has got that far.
    for (int i = 0; i < 6000; i++) {
      if (Has(ReadFile(signal_once_file_has), signal_once_text)) break;
      siginfo_t info = {};
      // WNOWAIT leaves an ended child unreaped, so WaitForChild can still collect its status.
      // si_pid stays 0 while the child runs.
      if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid) break;
      struct timespec step = {0, 10 * 1000 * 1000};
      nanosleep(&step, nullptr);
    }
  }
  if (send_signal) {
    struct timespec ts;
    ts.tv_sec = static_cast<time_t>(signal_after);
    // The fraction becomes nanoseconds: 1.25 gives 1 s and 250000000 ns.
    ts.tv_nsec = static_cast<long>((signal_after - static_cast<double>(ts.tv_sec)) * 1e9);
    nanosleep(&ts, nullptr);
    kill(pid, send_signal);
  }
  int status = 0;
  const bool ended = WaitForChild(pid, 120, &status, path);
  if (output) {
    *output = ReadFile(out_file);
    unlink(out_file.c_str());
  }
  if (!ended) return -1;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // A child ended by SIGTERM (15) gives 143.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

std::string ThisProgramDir() {
  char buf[4096];
  // readlink adds no NUL, so one byte of the buffer is kept free for it.
  ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
  if (n <= 0) return ".";
  buf[n] = 0;
  std::string p(buf);
  return p.substr(0, p.rfind('/'));
}

}  // namespace testsupport
