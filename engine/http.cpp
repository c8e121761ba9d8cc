// The libcurl HTTP client: each GET runs on its own worker thread and
// publishes its result into the shared request handle. A build without libcurl
// (MAHJONG_HTTP_CURL 0, the browser's) keeps the URL rules and answers every
// request offline.
#include "engine/http.h"

#include <algorithm>
#include <cctype>
#include <mutex>

#if MAHJONG_HTTP_CURL
#include <curl/curl.h>
#endif

#include "engine/log.h"
#include "engine/strings.h"

namespace engine {

#if MAHJONG_HTTP_CURL
namespace {

void initCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Transfer {
  BasicHttpRequest* request;
  std::size_t maxBytes;
  std::vector<std::uint8_t> body;
  bool tooLarge = false;
};

size_t onData(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  if (t->body.size() + n > t->maxBytes) {
    t->tooLarge = true;
    return 0;  // makes curl stop with a write error
  }
  t->body.insert(t->body.end(), data, data + n);
  return n;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<Transfer*>(user)->request->cancelRequested() ? 1 : 0;
}

void perform(const std::string& url, const HttpOptions& options, BasicHttpRequest& request) {
  CURL* curl = curl_easy_init();
  if (!curl) {
    request.finish(0, {}, "could not start the request");
    return;
  }
  Transfer transfer{&request, options.maxBytes, {}, false};
  char errorBuffer[CURL_ERROR_SIZE] = {0};
  const long timeoutMs = static_cast<long>(std::max(0.001, options.timeoutSeconds) * 1000.0);

  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, redirectProtocolsFor(url));
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, static_cast<long>(std::max(0, options.maxRedirects)));
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBytes));
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // no SIGALRM from worker threads
  curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "mahjong/" MAHJONG_VERSION);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &onData);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &onProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);

  CURLcode code = curl_easy_perform(curl);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_easy_cleanup(curl);

  std::string error;
  if (code == CURLE_OK) {
    request.finish(static_cast<int>(status), std::move(transfer.body), {});
    return;
  }
  if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
    error = "reply larger than " + std::to_string(options.maxBytes) + " bytes";
  else if (code == CURLE_OPERATION_TIMEDOUT) error = "timed out";
  else if (code == CURLE_ABORTED_BY_CALLBACK) error = "cancelled";
  else error = errorBuffer[0] ? std::string(errorBuffer) : std::string(curl_easy_strerror(code));
  // A cut-off body is no use to anyone: only whole replies are handed on.
  request.finish(static_cast<int>(status), {}, error);
}

}  // namespace
#endif

const char* redirectProtocolsFor(std::string_view url) {
  return startsWithNoCase(url, "https://") ? "https" : "http,https";
}

bool isHttpUrl(std::string_view url) {
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  if (!startsWithNoCase(url, "http://") && !startsWithNoCase(url, "https://")) return false;

#if MAHJONG_HTTP_CURL
  CURLU* parsed = curl_url();
  if (!parsed) return false;
  bool ok = false;
  if (curl_url_set(parsed, CURLUPART_URL, std::string(url).c_str(), 0) == CURLUE_OK) {
    char* host = nullptr;
    if (curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK && host && *host) ok = true;
    curl_free(host);
  }
  curl_url_cleanup(parsed);
  return ok;
#else
  // Without curl's parser: the authority (after any user part, before any port) is the host.
  std::string_view rest = url.substr(url.find("://") + 3);
  std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  if (size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  return !authority.substr(0, authority.find(':')).empty();
#endif
}

void BasicHttpRequest::finish(int status, std::vector<std::uint8_t> body, std::string error) {
  if (isDone()) return;
  status_ = status;
  body_ = std::move(body);
  error_ = std::move(error);
  done_.store(true, std::memory_order_release);
}

#if MAHJONG_HTTP_CURL
CurlHttpClient::CurlHttpClient() { initCurlOnce(); }

CurlHttpClient::~CurlHttpClient() {
  std::vector<Worker> workers;
  {
    std::lock_guard lock(mutex_);
    workers.swap(workers_);
  }
  for (auto& w : workers) w.request->cancel();
  for (auto& w : workers)
    if (w.thread.joinable()) w.thread.join();
}

void CurlHttpClient::pruneFinished() {
  // A request is marked done as its thread's last act, so joining is quick.
  for (auto it = workers_.begin(); it != workers_.end();) {
    if (it->request->isDone()) {
      if (it->thread.joinable()) it->thread.join();
      it = workers_.erase(it);
    } else {
      ++it;
    }
  }
}

std::shared_ptr<HttpRequest> CurlHttpClient::get(const std::string& url, const HttpOptions& options) {
  auto request = std::make_shared<BasicHttpRequest>();
  if (!isHttpUrl(url)) {
    log::warning("http: refused URL '" + url + "' (only http:// and https:// are allowed)");
    request->finish(0, {}, "refused URL (only http:// and https:// are allowed)");
    return request;
  }
  std::lock_guard lock(mutex_);
  pruneFinished();
  try {
    workers_.reserve(workers_.size() + 1);  // a throwing push_back would drop a running thread
    workers_.push_back({std::thread([url, options, request] { perform(url, options, *request); }), request});
  } catch (const std::exception& e) {
    request->finish(0, {}, std::string("could not start a worker thread: ") + e.what());
  }
  return request;
}
#endif

namespace {
HttpClient* gHttp = nullptr;
}

HttpClient& http() {
#if MAHJONG_HTTP_CURL
  static CurlHttpClient defaultClient;
#else
  static OfflineHttpClient defaultClient;
#endif
  return gHttp ? *gHttp : defaultClient;
}

void setHttpClient(HttpClient* client) { gHttp = client; }

std::shared_ptr<HttpRequest> OfflineHttpClient::get(const std::string& url, const HttpOptions&) {
  auto request = std::make_shared<BasicHttpRequest>();
  request->finish(0, {}, "offline: no request made for " + url);
  return request;
}

}  // namespace engine
