// Helpers of the system-service tests: child processes (a private D-Bus
// daemon, xclip, xdotool) started and ended by their own process id, the log
// ring, and waiting with a deadline while something is pumped.
#ifndef SYSTEM_TEST_SUPPORT_H
#define SYSTEM_TEST_SUPPORT_H

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "EngDebug.h"
#include "TestLog.h"
#include "TestSupport.h"

namespace systest {

// Calls `pump` until `done` answers true or `seconds` have passed; true
// when it was done.
inline bool PumpUntil(const std::function<bool()>& done, const std::function<void()>& pump, double seconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    pump();
    usleep(2000);
  }
  return true;
}

// A child process with its standard input and output on pipes. Ended (by
// its own process id) when the object goes: SIGTERM, then SIGKILL if it
// is still running 10 s later.
class Child {
 public:
  explicit Child(const std::vector<std::string>& argv, const std::string& input = "", bool close_input = true)
      : argv0_(argv.empty() ? "" : argv[0]) {
    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      std::vector<char*> args;
      for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      execvp(args[0], args.data());
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    input_ = in[1];
    output_ = out[0];
    if (!input.empty()) {
      ssize_t n = write(input_, input.data(), input.size());
      (void)n;
    }
    if (close_input) CloseInput();
  }
  ~Child() {
    CloseInput();
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGTERM);
      int status = 0;
      if (!testsupport::WaitForChild(pid_, 10, &status, argv0_)) ADD_FAILURE() << argv0_ << " did not end on SIGTERM";
    }
    if (output_ >= 0) close(output_);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  bool Started() const { return pid_ > 0; }
  void CloseInput() {
    if (input_ >= 0) close(input_);
    input_ = -1;
  }
  // Reads what the child wrote until a newline (without it), its end, or
  // the deadline.
  std::string ReadLine(double seconds) {
    std::string line;
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      struct pollfd p = {output_, POLLIN, 0};
      if (poll(&p, 1, 50) <= 0) continue;
      char c;
      if (read(output_, &c, 1) != 1) break;
      if (c == '\n') break;
      line += c;
    }
    return line;
  }
  // Non-blocking: everything written so far; `eof` set once it is closed.
  std::string ReadAvailable(bool* eof) {
    std::string s;
    *eof = false;
    for (;;) {
      struct pollfd p = {output_, POLLIN, 0};
      if (poll(&p, 1, 0) <= 0) break;
      char buf[256];
      ssize_t n = read(output_, buf, sizeof(buf));
      if (n <= 0) {
        *eof = true;
        break;
      }
      s.append(buf, static_cast<size_t>(n));
    }
    return s;
  }
  // 1 and the exit status once it has ended (without waiting).
  bool Exited(int* status) {
    if (exited_) {
      *status = status_;
      return true;
    }
    if (pid_ > 0 && waitpid(pid_, &status_, WNOHANG) == pid_) exited_ = true;
    *status = status_;
    return exited_;
  }

 private:
  std::string argv0_;
  pid_t pid_ = -1;
  int input_ = -1;
  int output_ = -1;
  bool exited_ = false;
  int status_ = 0;
};

// A private message bus of our own (dbus-daemon --session) listening in
// `folder`; ended with the object.
class PrivateBus {
 public:
  explicit PrivateBus(const std::string& folder)
      : address_("unix:path=" + folder + "/bus"),
        daemon_({"dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=" + address_,
                 "--print-address=1"}) {
    printed_ = daemon_.ReadLine(10);
  }
  // The address the daemon printed once it was ready; empty when it did
  // not start.
  const std::string& Address() const { return printed_; }

 private:
  std::string address_;
  Child daemon_;
  std::string printed_;
};

}  // namespace systest

#endif
