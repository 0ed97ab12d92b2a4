// A small HTTP/1.1 server inside the test program, on 127.0.0.1 and a port
// of the system's choosing, for the tests of everything that speaks to a
// web server. Each connection is answered on its own thread by a reply
// plan: exact bytes, slow or stalled replies, cut replies, resets. Every
// request is recorded byte for byte. It never connects anywhere itself.
#ifndef TEST_HTTP_SERVER_H
#define TEST_HTTP_SERVER_H

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testsupport {

struct RecordedRequest {
  std::string raw;      // the request exactly as received: head and body
  std::string method;   // "GET", "POST", ...
  std::string target;   // as on the request line: path and query, raw
  std::string path;     // the target before "?"
  std::string version;  // "HTTP/1.1"
  std::vector<std::pair<std::string, std::string>> query;  // in order, not decoded
  std::map<std::string, std::string> headers;              // names in lower case
  std::string body;     // exact bytes (may hold NULs)

  // The value of query key `key` ("" when missing).
  std::string Query(const std::string& key) const;
};

// What the server does with one connection, step by step; the connection
// is closed after the last step.
class ReplyPlan {
 public:
  // A complete reply with Content-Length and "Connection: close".
  static ReplyPlan Text(const std::string& body, int status = 200);
  // Status line and headers without Content-Length; the body ends with the
  // connection.
  static ReplyPlan CloseDelimited(const std::string& body, int status = 200);
  // A chunked reply, one chunk per piece.
  static ReplyPlan Chunked(const std::vector<std::string>& chunks);
  // These exact bytes, whatever they are.
  static ReplyPlan Raw(const std::string& bytes);
  // Headers that promise `declared` bytes, then `body` (shorter), then the
  // connection closes.
  static ReplyPlan Truncated(const std::string& body, size_t declared);
  // A complete reply whose body goes out `piece` bytes at a time, `gap`
  // apart.
  static ReplyPlan Drip(const std::string& body, std::chrono::milliseconds gap, size_t piece = 1);
  // Headers that promise a body, then nothing until the client closes or
  // the server stops.
  static ReplyPlan HeadersThenStall();
  // Reads the request and never answers.
  static ReplyPlan Silent();
  // Resets the connection (TCP RST) right after the request.
  static ReplyPlan Reset();
  // A complete reply of `n` bytes of `fill`.
  static ReplyPlan Large(size_t n, char fill = 'x', int status = 200);

  // Waits this long before the first byte.
  ReplyPlan& DelayFirstByte(std::chrono::milliseconds delay);
  // After the plan's bytes, holds the connection open until the client
  // closes it or the server stops.
  ReplyPlan& ThenStall();

  enum StepKind { kSend, kSleep, kDrip, kStall, kReset };
  struct Step {
    StepKind kind;
    std::string bytes;
    std::chrono::milliseconds gap{0};
    size_t piece = 1;
  };
  const std::vector<Step>& Steps() const { return steps_; }

 private:
  std::vector<Step> steps_;
};

// The status line and headers of a reply with `body_length` bytes.
std::string HttpHead(int status, size_t body_length, bool with_length = true);

class TestHttpServer {
 public:
  // Where the server listens: 127.0.0.1, or the IPv6 loopback ::1.
  enum class Loopback { kIPv4, kIPv6 };
  explicit TestHttpServer(Loopback loopback = Loopback::kIPv4);
  ~TestHttpServer();
  TestHttpServer(const TestHttpServer&) = delete;
  TestHttpServer& operator=(const TestHttpServer&) = delete;

  // Ends every connection and joins every thread (stalled ones included).
  void Stop();

  int Port() const { return port_; }
  // "http://127.0.0.1:<port>" (or "http://[::1]:<port>"): a base address,
  // no "/" at the end.
  std::string Base() const;
  std::string Url(const std::string& path) const { return Base() + path; }

  // The reply for requests of `path` (the target before "?"), until changed.
  void On(const std::string& path, const ReplyPlan& plan);
  // A reply for the next request of `path` only; queued before On's.
  void OnNext(const std::string& path, const ReplyPlan& plan);
  // A reply made from each request of `path`; used when no OnNext waits.
  void OnFn(const std::string& path, std::function<ReplyPlan(const RecordedRequest&)> fn);
  // Unknown paths get 404 with the body " X unknown path".

  std::vector<RecordedRequest> Requests() const;
  size_t RequestCount() const;
  void ClearRequests();
  // Waits until at least `n` requests have been recorded.
  bool WaitForRequests(size_t n, std::chrono::milliseconds timeout) const;
  // Connections accepted so far, and those still open.
  int Connections() const { return connections_; }
  int OpenConnections() const { return open_connections_; }
  // Connections that the client closed while the server held them open
  // (a stalled or silent plan).
  int ClientCloses() const { return client_closes_; }
  bool WaitForClientCloses(int n, std::chrono::milliseconds timeout) const;
  bool WaitForNoOpenConnections(std::chrono::milliseconds timeout) const;

  // A base address on 127.0.0.1 where nothing listens.
  static std::string RefusedBase();

 private:
  void AcceptLoop();
  void Serve(int fd);
  bool ReadRequest(int fd, RecordedRequest* request);
  ReplyPlan PlanFor(const RecordedRequest& request);
  bool Send(int fd, const std::string& bytes);
  bool WaitForClientClose(int fd);
  bool SleepUnlessStopped(std::chrono::milliseconds duration);

  int listen_fd_ = -1;
  int port_ = 0;
  Loopback loopback_;
  std::atomic<bool> stop_{false};
  std::atomic<int> connections_{0};
  std::atomic<int> open_connections_{0};
  std::atomic<int> client_closes_{0};
  std::thread accept_thread_;
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::vector<std::thread> threads_;
  std::vector<RecordedRequest> requests_;
  std::map<std::string, ReplyPlan> plans_;
  std::map<std::string, std::vector<ReplyPlan>> next_plans_;
  std::map<std::string, std::function<ReplyPlan(const RecordedRequest&)>> plan_fns_;
};

// Removes the proxy variables, so that requests to 127.0.0.1 go straight
// to the test server.
void UnsetProxies();

}  // namespace testsupport

#endif
