// HTTP and HTTPS GET for the game's few web requests (consent text,
// promotions). A request runs off the main thread; the main thread polls its
// handle, typically from a frame task:
//   auto req = engine::http().get(url);
//   co_await until([&] { return req->isDone(); });
//   if (req->succeeded()) use(req->text());
// Only http:// and https:// URLs are accepted, TLS peers are verified,
// redirects are few and stay on http/https, and every reply has a time-out
// and a size bound. The interface stays small so a browser build can bring
// its own client.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace engine {

struct HttpOptions {
  // The whole request, connection included.
  double timeoutSeconds = 15.0;
  // Replies larger than this are cut off and reported as an error.
  std::size_t maxBytes = 4 * 1024 * 1024;
  int maxRedirects = 5;
};

// The state of one request. Until isDone() is true the other readers return
// empty values; afterwards nothing changes any more.
class HttpRequest {
 public:
  virtual ~HttpRequest() = default;
  virtual bool isDone() const = 0;
  // Empty unless the request failed to produce a reply (refused URL, no
  // connection, time-out, reply too large). An HTTP error status such as 404
  // is a reply, not an error: read status().
  virtual std::string error() const = 0;
  // The HTTP status code of the reply, 0 when there was none.
  virtual int status() const = 0;
  virtual std::string text() const = 0;
  virtual std::vector<std::uint8_t> bytes() const = 0;
  // Asks a running request to stop; it then finishes with an error.
  virtual void cancel() = 0;

  // Done, no error and a 2xx status.
  bool succeeded() const { return isDone() && error().empty() && status() >= 200 && status() < 300; }
};

class HttpClient {
 public:
  virtual ~HttpClient() = default;
  // Never null. A refused URL gives a request that is done at once with an error.
  virtual std::shared_ptr<HttpRequest> get(const std::string& url, const HttpOptions& options = {}) = 0;
};

// True for an absolute http:// or https:// URL with a host and no spaces or
// control characters.
bool isHttpUrl(std::string_view url);
// The schemes a request for `url` may be redirected to: an https request
// stays on https (a downgrade to plain http is refused); an http one may go
// to either.
const char* redirectProtocolsFor(std::string_view url);

// The request state shared between the worker and the main thread; also the
// handle that fake clients in tests hand out.
class BasicHttpRequest : public HttpRequest {
 public:
  bool isDone() const override { return done_.load(std::memory_order_acquire); }
  std::string error() const override { return isDone() ? error_ : std::string(); }
  int status() const override { return isDone() ? status_ : 0; }
  std::string text() const override { return isDone() ? std::string(body_.begin(), body_.end()) : std::string(); }
  std::vector<std::uint8_t> bytes() const override { return isDone() ? body_ : std::vector<std::uint8_t>(); }
  void cancel() override { cancelled_.store(true, std::memory_order_relaxed); }

  bool cancelRequested() const { return cancelled_.load(std::memory_order_relaxed); }
  // Called once, by whoever performs the request; publishes the result.
  void finish(int status, std::vector<std::uint8_t> body, std::string error);

 private:
  std::atomic<bool> done_{false};
  std::atomic<bool> cancelled_{false};
  int status_ = 0;
  std::vector<std::uint8_t> body_;
  std::string error_;
};

// The libcurl client: one worker thread per request. Destroying the client
// cancels what still runs and waits for it.
class CurlHttpClient : public HttpClient {
 public:
  CurlHttpClient();
  ~CurlHttpClient() override;
  std::shared_ptr<HttpRequest> get(const std::string& url, const HttpOptions& options = {}) override;

 private:
  struct Worker {
    std::thread thread;
    std::shared_ptr<BasicHttpRequest> request;
  };
  void pruneFinished();

  std::mutex mutex_;
  std::vector<Worker> workers_;
};

// A client for runs that must not reach the network (tests): every request is
// done at once with an error, as with no connection.
class OfflineHttpClient : public HttpClient {
 public:
  std::shared_ptr<HttpRequest> get(const std::string& url, const HttpOptions& options = {}) override;
};

// The process-wide client (a CurlHttpClient unless one is set).
HttpClient& http();
// Makes `client` the current one (nullptr restores the default). The caller
// keeps ownership.
void setHttpClient(HttpClient* client);

}  // namespace engine
