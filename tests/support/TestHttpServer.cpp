/*
 * Serves scripted HTTP replies over loopback sockets, with one thread that accepts and a further
 * thread per connection. Each connection is read into a RecordedRequest, recorded, matched to a
 * ReplyPlan by its path, and then the plan's steps run in order until one of them ends the
 * connection. The ReplyPlan functions only build lists of steps; no socket is touched until Serve
 * carries them out. One mutex guards the plans, the recorded requests and the thread list, and the
 * waiting loops poll the atomic stop_ at short intervals. A reply must be registered before the
 * client sends its request, because the plan is looked up as soon as the request has been read.
 */
#include "TestHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace testsupport {

namespace {

// Requests and bodies are read up to these sizes.
const size_t kHeadCap = 64 * 1024;
// A declared length above this makes ReadRequest give up, so the connection closes with no reply
// and the request is not recorded.
const size_t kBodyCap = 1024 * 1024;
// No connection is served longer than this.
const auto kConnectionCap = std::chrono::seconds(30);
// Poll interval of every wait, so that Stop is seen quickly.
const int kPollMs = 10;

// A status not listed still gives a well-formed status line: 418 becomes "HTTP/1.1 418 Status".
const char* Reason(int status) {
  switch (status) {
    case 100: return "Continue";
    case 200: return "OK";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
  }
}

std::string Lower(std::string s) {
  // The cast matters because tolower is undefined for negative values, which a char above 0x7f can
  // be.
  for (char& c : s) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t");
  return s.substr(a, b - a + 1);
}

}  // namespace

// The first pair wins when a key is repeated. A key sent without a value and a missing key both
// give "".
std::string RecordedRequest::Query(const std::string& key) const {
  for (const auto& pair : query)
    if (pair.first == key) return pair.second;
  return "";
}

// Ends with the blank line, so a body can be appended directly. The length is written as given and
// not compared with any body, which Truncated and HeadersThenStall rely on.
std::string HttpHead(int status, size_t body_length, bool with_length) {
  std::string head = "HTTP/1.1 " + std::to_string(status) + " " + Reason(status) + "\r\n";
  head += "Content-Type: text/plain\r\n";
  if (with_length) head += "Content-Length: " + std::to_string(body_length) + "\r\n";
  head += "Connection: close\r\n\r\n";
  return head;
}

// ---- Plans -----------------------------------------------------------------------------

ReplyPlan ReplyPlan::Text(const std::string& body, int status) {
  ReplyPlan plan;
  plan.steps_.push_back({kSend, HttpHead(status, body.size()) + body});
  return plan;
}

ReplyPlan ReplyPlan::CloseDelimited(const std::string& body, int status) {
  ReplyPlan plan;
  plan.steps_.push_back({kSend, HttpHead(status, 0, false) + body});
  return plan;
}

ReplyPlan ReplyPlan::Chunked(const std::vector<std::string>& chunks) {
  std::string bytes =
      "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n";
  char size[32];
  for (const std::string& chunk : chunks) {
    // An empty chunk would be written with size 0, which marks the end of a chunked body and would
    // cut the reply short.
    if (chunk.empty()) continue;
    // Chunk sizes are in hexadecimal without a prefix: 26 bytes are announced as "1a".
    snprintf(size, sizeof(size), "%zx\r\n", chunk.size());
    bytes += size + chunk + "\r\n";
  }
  bytes += "0\r\n\r\n";
  ReplyPlan plan;
  plan.steps_.push_back({kSend, bytes});
  return plan;
}

ReplyPlan ReplyPlan::Raw(const std::string& bytes) {
  ReplyPlan plan;
  plan.steps_.push_back({kSend, bytes});
  return plan;
}

ReplyPlan ReplyPlan::Truncated(const std::string& body, size_t declared) {
  ReplyPlan plan;
  plan.steps_.push_back({kSend, HttpHead(200, declared) + body});
  return plan;
}

ReplyPlan ReplyPlan::Drip(const std::string& body, std::chrono::milliseconds gap, size_t piece) {
  ReplyPlan plan;
  // The head goes out at once, so the first gap falls between the head and the first piece of the
  // body.
  plan.steps_.push_back({kSend, HttpHead(200, body.size())});
  Step drip{kDrip, body};
  drip.gap = gap;
  // A piece of 0 would never advance the sending loop in Serve, so it becomes 1.
  drip.piece = piece > 0 ? piece : 1;
  plan.steps_.push_back(drip);
  return plan;
}

ReplyPlan ReplyPlan::HeadersThenStall() {
  ReplyPlan plan;
  plan.steps_.push_back({kSend, HttpHead(200, 100)});
  plan.steps_.push_back({kStall, ""});
  return plan;
}

ReplyPlan ReplyPlan::Silent() {
  ReplyPlan plan;
  plan.steps_.push_back({kStall, ""});
  return plan;
}

ReplyPlan ReplyPlan::Reset() {
  ReplyPlan plan;
  plan.steps_.push_back({kReset, ""});
  return plan;
}

ReplyPlan ReplyPlan::Large(size_t n, char fill, int status) { return Text(std::string(n, fill), status); }

// The step goes to the front, so this works on a plan that already has its bytes. The delay starts
// once the request has been read and recorded, and two calls add their delays together.
ReplyPlan& ReplyPlan::DelayFirstByte(std::chrono::milliseconds delay) {
  Step sleep{kSleep, ""};
  sleep.gap = delay;
  steps_.insert(steps_.begin(), sleep);
  return *this;
}

// Serve returns from a stall, so a step added after this one is never reached.
ReplyPlan& ReplyPlan::ThenStall() {
  steps_.push_back({kStall, ""});
  return *this;
}

// ---- Server ----------------------------------------------------------------------------

TestHttpServer::TestHttpServer(Loopback loopback) : loopback_(loopback) {
  // The storage is zeroed and big enough for either address family. The port stays 0, which makes
  // the system pick a free one.
  sockaddr_storage storage = {};
  socklen_t length = 0;
  if (loopback == Loopback::kIPv6) {
    auto* address = reinterpret_cast<sockaddr_in6*>(&storage);
    address->sin6_family = AF_INET6;
    address->sin6_addr = in6addr_loopback;
    length = sizeof(*address);
  } else {
    auto* address = reinterpret_cast<sockaddr_in*>(&storage);
    address->sin_family = AF_INET;
    address->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    length = sizeof(*address);
  }
  listen_fd_ = socket(storage.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listen_fd_ < 0 || bind(listen_fd_, reinterpret_cast<sockaddr*>(&storage), length) != 0 ||
      listen(listen_fd_, 64) != 0) {
    fprintf(stderr, "TestHttpServer: could not listen on %s\n", loopback == Loopback::kIPv6 ? "::1" : "127.0.0.1");
    abort();
  }
  // Reads back the port that bind chose, overwriting the address in storage.
  getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&storage), &length);
  port_ = ntohs(loopback == Loopback::kIPv6 ? reinterpret_cast<sockaddr_in6*>(&storage)->sin6_port
                                            : reinterpret_cast<sockaddr_in*>(&storage)->sin_port);
  // Started last, when the listening socket and the port are ready for use.
  accept_thread_ = std::thread([this] { AcceptLoop(); });
}

TestHttpServer::~TestHttpServer() { Stop(); }

void TestHttpServer::Stop() {
  // A second call, such as the destructor's after an explicit Stop, returns at once.
  if (stop_.exchange(true)) return;
  // The accept thread ends first: after that nothing polls the listening socket and no connection
  // thread can be added.
  if (accept_thread_.joinable()) accept_thread_.join();
  if (listen_fd_ >= 0) close(listen_fd_);
  listen_fd_ = -1;
  std::vector<std::thread> threads;
  {
    std::lock_guard<std::mutex> guard(mutex_);
    // The threads are taken out under the lock but joined without it, since each needs the mutex
    // to finish and would otherwise deadlock with this one.
    threads.swap(threads_);
  }
  for (std::thread& thread : threads) thread.join();
}

std::string TestHttpServer::Base() const {
  return (loopback_ == Loopback::kIPv6 ? "http://[::1]:" : "http://127.0.0.1:") + std::to_string(port_);
}

void TestHttpServer::On(const std::string& path, const ReplyPlan& plan) {
  std::lock_guard<std::mutex> guard(mutex_);
  plans_[path] = plan;
}

void TestHttpServer::OnNext(const std::string& path, const ReplyPlan& plan) {
  std::lock_guard<std::mutex> guard(mutex_);
  next_plans_[path].push_back(plan);
}

// Takes precedence over On for the same path. The function runs on connection threads, possibly
// several at once, so state it shares needs its own guard.
void TestHttpServer::OnFn(const std::string& path, std::function<ReplyPlan(const RecordedRequest&)> fn) {
  std::lock_guard<std::mutex> guard(mutex_);
  plan_fns_[path] = std::move(fn);
}

std::vector<RecordedRequest> TestHttpServer::Requests() const {
  std::lock_guard<std::mutex> guard(mutex_);
  return requests_;
}

size_t TestHttpServer::RequestCount() const {
  std::lock_guard<std::mutex> guard(mutex_);
  return requests_.size();
}

void TestHttpServer::ClearRequests() {
  // WaitForRequests counts what is in this list, so after a clear its n starts from zero again.
  // The connection counters are not reset.
  std::lock_guard<std::mutex> guard(mutex_);
  requests_.clear();
}

bool TestHttpServer::WaitForRequests(size_t n, std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> lock(mutex_);
  // Returns at once if the count is already reached; on a timeout the result is the condition's
  // last value.
  return changed_.wait_for(lock, timeout, [&] { return requests_.size() >= n; });
}

bool TestHttpServer::WaitForClientCloses(int n, std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return client_closes_ >= n; });
}

bool TestHttpServer::WaitForNoOpenConnections(std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> lock(mutex_);
  // Also true before the first connection has been accepted.
  return changed_.wait_for(lock, timeout, [&] { return open_connections_ == 0; });
}

std::string TestHttpServer::RefusedBase() {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system choose a free port. The socket is closed again without ever listening,
  // and only the number is kept.
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
  socklen_t length = sizeof(address);
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  close(fd);
  return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
}

void TestHttpServer::AcceptLoop() {
  while (!stop_) {
    pollfd p = {listen_fd_, POLLIN, 0};
    if (poll(&p, 1, kPollMs) <= 0) continue;
    int fd = accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    connections_++;
    open_connections_++;
    std::lock_guard<std::mutex> guard(mutex_);
    // Finished threads stay in the list until Stop joins them.
    threads_.emplace_back([this, fd] {
      Serve(fd);
      close(fd);
      {
        std::lock_guard<std::mutex> inner(mutex_);
        // Lowered after the close, so a count of zero means the sockets are closed. Holding the
        // mutex keeps a waiter from missing the change between its check and its sleep.
        open_connections_--;
      }
      changed_.notify_all();
    });
  }
}

bool TestHttpServer::SleepUnlessStopped(std::chrono::milliseconds duration) {
  auto end = std::chrono::steady_clock::now() + duration;
  while (!stop_) {
    auto now = std::chrono::steady_clock::now();
    if (now >= end) return true;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - now);
    // Sleeps in slices of at most kPollMs: 25 ms takes about 10, 10 and 5, with stop_ checked
    // before each.
    std::this_thread::sleep_for(std::min(left, std::chrono::milliseconds(kPollMs)));
  }
  return false;
}

bool TestHttpServer::Send(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size() && !stop_) {
    pollfd p = {fd, POLLOUT, 0};
    if (poll(&p, 1, kPollMs) <= 0) continue;
    // send may take only part of the bytes, so the loop goes on from done. MSG_NOSIGNAL turns a
    // closed peer into an error instead of a SIGPIPE that would end the test program.
    ssize_t n = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return done == bytes.size();
}

// Holds the connection until the client closes it (true) or the server
// stops or the connection's time is up (false).
bool TestHttpServer::WaitForClientClose(int fd) {
  auto end = std::chrono::steady_clock::now() + kConnectionCap;
  while (!stop_ && std::chrono::steady_clock::now() < end) {
    pollfd p = {fd, POLLIN, 0};
    if (poll(&p, 1, kPollMs) <= 0) continue;
    char scrap[512];
    ssize_t n = recv(fd, scrap, sizeof(scrap), 0);
    // Both an orderly close (0) and a reset (negative) count as closed; bytes that arrive before
    // that are thrown away.
    if (n <= 0) return true;
  }
  return false;
}

bool TestHttpServer::ReadRequest(int fd, RecordedRequest* request) {
  std::string bytes;
  size_t head_end = std::string::npos;
  auto end = std::chrono::steady_clock::now() + kConnectionCap;
  // Gives 1 when bytes were added, 0 when none came within one poll interval, and -1 when the
  // connection ended or failed.
  auto read_more = [&]() -> int {
    pollfd p = {fd, POLLIN, 0};
    if (poll(&p, 1, kPollMs) <= 0) return 0;
    char chunk[4096];
    ssize_t n = recv(fd, chunk, sizeof(chunk), 0);
    if (n <= 0) return -1;
    bytes.append(chunk, static_cast<size_t>(n));
    return 1;
  };
  while ((head_end = bytes.find("\r\n\r\n")) == std::string::npos) {
    if (stop_ || bytes.size() > kHeadCap || std::chrono::steady_clock::now() > end) return false;
    if (read_more() < 0) return false;
  }
  std::string head = bytes.substr(0, head_end);
  size_t line_end = head.find("\r\n");
  std::string line = head.substr(0, line_end);
  // For "GET /a?x=1&y HTTP/1.1", a is 3 and b is 12, so the target is "/a?x=1&y", the path "/a",
  // and the query holds x with "1" and y with "".
  size_t a = line.find(' ');
  size_t b = line.find(' ', a == std::string::npos ? 0 : a + 1);
  if (a == std::string::npos || b == std::string::npos) return false;
  request->method = line.substr(0, a);
  request->target = line.substr(a + 1, b - a - 1);
  request->version = line.substr(b + 1);
  size_t q = request->target.find('?');
  request->path = request->target.substr(0, q);
  if (q != std::string::npos) {
    std::string query = request->target.substr(q + 1);
    size_t start = 0;
    while (start <= query.size()) {
      size_t amp = query.find('&', start);
      std::string pair = query.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
      size_t eq = pair.find('=');
      if (!pair.empty())
        request->query.emplace_back(pair.substr(0, eq), eq == std::string::npos ? "" : pair.substr(eq + 1));
      if (amp == std::string::npos) break;
      start = amp + 1;
    }
  }
  // The head was cut before its final line break, so the last header has no "\r\n" after it and
  // ends the loop below.
  size_t pos = line_end == std::string::npos ? head.size() : line_end + 2;
  while (pos < head.size()) {
    size_t next = head.find("\r\n", pos);
    std::string header = head.substr(pos, next == std::string::npos ? std::string::npos : next - pos);
    size_t colon = header.find(':');
    // Splitting at the first colon keeps later ones in the value, as in a host with a port. A
    // repeated header keeps its last value.
    if (colon != std::string::npos) request->headers[Lower(header.substr(0, colon))] = Trim(header.substr(colon + 1));
    if (next == std::string::npos) break;
    pos = next + 2;
  }
  size_t length = 0;
  auto cl = request->headers.find("content-length");
  if (cl != request->headers.end()) length = static_cast<size_t>(strtoull(cl->second.c_str(), nullptr, 10));
  if (length > kBodyCap) return false;
  auto expect = request->headers.find("expect");
  // Such a client holds its body back until it is told to continue. Nothing is sent when the whole
  // body is already here; the 4 is the length of the blank-line marker.
  if (expect != request->headers.end() && Lower(expect->second) == "100-continue" &&
      bytes.size() < head_end + 4 + length)
    Send(fd, "HTTP/1.1 100 Continue\r\n\r\n");
  while (bytes.size() < head_end + 4 + length) {
    if (stop_ || std::chrono::steady_clock::now() > end) return false;
    if (read_more() < 0) return false;
  }
  request->body = bytes.substr(head_end + 4, length);
  request->raw = bytes.substr(0, head_end + 4 + length);
  return true;
}

// Looks for a queued one-time plan first, then a function, then the fixed plan, and falls back to
// the 404.
ReplyPlan TestHttpServer::PlanFor(const RecordedRequest& request) {
  std::function<ReplyPlan(const RecordedRequest&)> fn;
  {
    std::lock_guard<std::mutex> guard(mutex_);
    auto next = next_plans_.find(request.path);
    if (next != next_plans_.end() && !next->second.empty()) {
      ReplyPlan plan = next->second.front();
      next->second.erase(next->second.begin());
      return plan;
    }
    auto made = plan_fns_.find(request.path);
    if (made != plan_fns_.end()) {
      fn = made->second;
    } else {
      auto fixed = plans_.find(request.path);
      if (fixed != plans_.end()) return fixed->second;
      return ReplyPlan::Text(" X unknown path", 404);
    }
  }
  // Called after the lock is released, so the function may itself use the server's locking
  // methods, such as RequestCount.
  return fn(request);
}

void TestHttpServer::Serve(int fd) {
  RecordedRequest request;
  if (!ReadRequest(fd, &request)) return;
  {
    std::lock_guard<std::mutex> guard(mutex_);
    // Recorded before the plan is chosen, so an OnFn function already finds this request in
    // Requests, and WaitForRequests can return before any reply byte is sent.
    requests_.push_back(request);
  }
  changed_.notify_all();
  ReplyPlan plan = PlanFor(request);
  for (const ReplyPlan::Step& step : plan.Steps()) {
    if (stop_) return;
    switch (step.kind) {
      case ReplyPlan::kSend:
        if (!Send(fd, step.bytes)) return;
        break;
      case ReplyPlan::kSleep:
        if (!SleepUnlessStopped(step.gap)) return;
        break;
      case ReplyPlan::kDrip:
        // The last piece may be shorter: 5 bytes in pieces of 2 go out as 2, 2 and 1, with a gap
        // before each.
        for (size_t i = 0; i < step.bytes.size(); i += step.piece) {
          if (!SleepUnlessStopped(step.gap)) return;
          if (!Send(fd, step.bytes.substr(i, step.piece))) return;
        }
        break;
      case ReplyPlan::kStall:
        if (WaitForClientClose(fd)) {
          {
            std::lock_guard<std::mutex> guard(mutex_);
            client_closes_++;
          }
          changed_.notify_all();
        }
        return;
      case ReplyPlan::kReset: {
        // Lingering switched on with a time of zero makes the close that follows Serve send a
        // reset instead of an orderly end.
        linger hard = {1, 0};
        setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof(hard));
        return;
      }
    }
  }
  // Let the client read everything before the close.
  shutdown(fd, SHUT_WR);
  // Closing while unread input is waiting can reset the connection and lose reply bytes the client
  // has not read yet. This close is not added to client_closes_.
  WaitForClientClose(fd);
}

// Changes the environment of the whole process, so call it before other threads may be reading it.
void UnsetProxies() {
  for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY",
                           "no_proxy", "NO_PROXY"})
    unsetenv(name);
}

}  // namespace testsupport
