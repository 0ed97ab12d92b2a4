// Starting the test program as a child process with its own environment,
// waiting for what it writes to its trace file and for its exit status.
#ifndef CHILD_PROCESS_H
#define CHILD_PROCESS_H

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "TestSupport.h"

extern char** environ;

namespace childprocess {

inline double Now() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

inline void SleepSeconds(double seconds) {
  struct timespec ts;
  ts.tv_sec = static_cast<time_t>(seconds);
  ts.tv_nsec = static_cast<long>((seconds - static_cast<double>(ts.tv_sec)) * 1e9);
  nanosleep(&ts, nullptr);
}

// Environment changes: a value sets the variable, nullptr removes it.
using EnvChanges = std::map<std::string, const char*>;

class Child {
 public:
  Child() = default;
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  // The next Start runs the program as this user (a test run as root, to
  // whom no folder is read-only, hands the program to an ordinary user).
  void SetUser(uid_t uid, gid_t gid) {
    user_set_ = true;
    uid_ = uid;
    gid_ = gid;
  }

  // Starts `program` with `args`; its standard output and error go to
  // `output_file`. false when it could not be started.
  bool Start(const std::string& program, const std::vector<std::string>& args, const EnvChanges& env,
             const std::string& output_file) {
    std::vector<std::string> env_strings;
    for (char** e = environ; *e; e++) {
      std::string entry = *e;
      std::string name = entry.substr(0, entry.find('='));
      if (env.count(name)) continue;
      env_strings.push_back(entry);
    }
    for (const auto& change : env) {
      if (change.second) env_strings.push_back(change.first + "=" + change.second);
    }
    std::vector<char*> envp;
    for (auto& s : env_strings) envp.push_back(&s[0]);
    envp.push_back(nullptr);
    std::vector<std::string> argv_strings;
    argv_strings.push_back(program);
    argv_strings.insert(argv_strings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& s : argv_strings) argv.push_back(&s[0]);
    argv.push_back(nullptr);

    pid_ = fork();
    if (pid_ < 0) return false;
    if (pid_ == 0) {
      int fd = open(output_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd >= 0) {
        dup2(fd, 1);
        dup2(fd, 2);
        close(fd);
      }
      if (user_set_ && (setgroups(0, nullptr) != 0 || setgid(gid_) != 0 || setuid(uid_) != 0)) _exit(126);
      execve(program.c_str(), argv.data(), envp.data());
      _exit(127);
    }
    return true;
  }

  pid_t Pid() const { return pid_; }

  // The exit status (0 to 255), 128 + signal when killed by one, or -1 when
  // it did not end within `seconds` (it is then killed).
  int Wait(double seconds) {
    if (pid_ > 0) {
      int status = 0;
      finished_ = testsupport::WaitForChild(pid_, seconds, &status, "the program under test");
      if (finished_) status_ = status;
      pid_ = -1;
    }
    if (!finished_) return -1;
    if (WIFEXITED(status_)) return WEXITSTATUS(status_);
    if (WIFSIGNALED(status_)) return 128 + WTERMSIG(status_);
    return -1;
  }

  // Still running (an ended child is reaped and its status kept).
  bool Running() {
    if (pid_ <= 0) return false;
    int status = 0;
    pid_t r = waitpid(pid_, &status, WNOHANG);
    if (r == 0) return true;
    if (r == pid_) {
      finished_ = true;
      status_ = status;
    }
    pid_ = -1;
    return false;
  }

 private:
  pid_t pid_ = -1;
  bool finished_ = false;
  int status_ = 0;
  bool user_set_ = false;
  uid_t uid_ = 0;
  gid_t gid_ = 0;
};

// Waits until the file holds the line `line` (true), or the child has ended
// or `seconds` have passed (false).
inline bool WaitForLine(Child& child, const std::string& file, const std::string& line, double seconds) {
  double end = Now() + seconds;
  for (;;) {
    std::string text = testsupport::FileExists(file) ? testsupport::ReadFile(file) : "";
    if (testsupport::Has("\n" + text, "\n" + line + "\n")) return true;
    if (!child.Running() || Now() >= end) return false;
    SleepSeconds(0.02);
  }
}

// The lines of a file.
inline std::vector<std::string> Lines(const std::string& file) {
  std::vector<std::string> lines;
  if (!testsupport::FileExists(file)) return lines;
  std::string text = testsupport::ReadFile(file);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// Runs a command line and returns its output without the last line feed.
inline std::string Output(const std::string& command) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  char buf[256];
  while (fgets(buf, sizeof(buf), p)) out += buf;
  pclose(p);
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

// Index of the first line equal to `line`, or -1.
inline int IndexOf(const std::vector<std::string>& lines, const std::string& line) {
  for (size_t i = 0; i < lines.size(); i++) {
    if (lines[i] == line) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace childprocess

#endif
