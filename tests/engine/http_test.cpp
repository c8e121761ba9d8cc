// HTTP client against a loopback server: replies, errors, bounds, refused URLs.
#include "engine/http.h"

#include <httplib.h>

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

using namespace std::chrono_literals;

// An HTTP server on a thread of its own. Routes are registered before listening starts, and the
// constructor returns only once the server is running, so a test can send requests at once.
class LoopbackServer {
 public:
  LoopbackServer() {
    server_.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("hello, player", "text/plain");
    });
    server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("not here", "text/plain");
    });
    server_.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
      // Longer than the 0.2 s timeout used below, and long enough for a cancel to arrive before
      // the reply.
      std::this_thread::sleep_for(500ms);
      res.set_content("late", "text/plain");
    });
    server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(10000, 'x'), "text/plain");
    });
    // No Content-Length up front: the bound must hold while the body streams.
    server_.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
      // Ten chunks of 1000 bytes: a limit of 1000 is passed when the second one arrives, after
      // part of the body has already been received.
      res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
        std::string chunk(1000, 'y');
        for (int i = 0; i < 10; ++i) sink.write(chunk.data(), chunk.size());
        sink.done();
        return true;
      });
    });
    server_.Get("/to-hello", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
    server_.Get("/to-file",
                [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/hostname"); });
    // Redirects to itself, so only a limit on the number of redirects can end the request.
    server_.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
    server_.Get("/binary", [](const httplib::Request&, httplib::Response& res) {
      // The explicit length is needed because of the zero byte: taken as a C string, the data
      // would end after four bytes.
      res.set_content(std::string("\x89PNG\0\x01", 6), "image/png");
    });
    // The system picks a free port, so test runs side by side do not collide. Binding comes before
    // the thread starts, so the port is known by the time url() is used.
    port_ = server_.bind_to_any_port("127.0.0.1");
    // Listening blocks until stop() is called. The lambda holds this, so the object must stay
    // where it was built.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(1ms);
  }
  ~LoopbackServer() {
    // Stop makes the listening call return; joining first would wait for ever.
    server_.stop();
    thread_.join();
  }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

// Polls as a frame task would; the deadline only guards against a hang.
void waitDone(const engine::HttpRequest& r) {
  auto deadline = std::chrono::steady_clock::now() + 20s;
  while (!r.isDone() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(5ms);
  // A failed assertion here leaves only this helper, and the calling test goes on.
  ASSERT_TRUE(r.isDone());
}

// Each test gets a new server and client. Members are destroyed in reverse order, so the client
// goes while the server is still there.
class HttpTest : public ::testing::Test {
 protected:
  LoopbackServer server;
  engine::CurlHttpClient client;
};

}  // namespace

TEST_F(HttpTest, TextAndBinaryReplies) {
  auto r = client.get(server.url("/hello"));
  waitDone(*r);
  EXPECT_EQ(r->error(), "");
  EXPECT_EQ(r->status(), 200);
  EXPECT_EQ(r->text(), "hello, player");
  EXPECT_TRUE(r->succeeded());

  auto b = client.get(server.url("/binary"));
  waitDone(*b);
  // All six bytes must arrive, the zero among them, so the body cannot be handled as a terminated
  // string.
  EXPECT_EQ(b->bytes(), (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', 0, 1}));

  auto redirected = client.get(server.url("/to-hello"));
  waitDone(*redirected);
  EXPECT_EQ(redirected->text(), "hello, player");
}

// An https request's redirects stay on https: a Location of plain http would
// hand the reply (consent text, promotion) to anyone on the path.
TEST(HttpRedirects, AnHttpsRequestIsNeverRedirectedToPlainHttp) {
  EXPECT_STREQ(engine::redirectProtocolsFor("https://example.com/consent.xml"), "https");
  // Schemes are compared without regard to case; otherwise an upper-case https address would be
  // given the wider list.
  EXPECT_STREQ(engine::redirectProtocolsFor("HTTPS://EXAMPLE.COM/"), "https");
  EXPECT_STREQ(engine::redirectProtocolsFor("http://example.com/"), "http,https");
}

TEST_F(HttpTest, AnErrorStatusIsAReplyNotAFailure) {
  auto r = client.get(server.url("/missing"));
  waitDone(*r);
  // error() tells whether a reply arrived at all, while succeeded() also looks at the status. A
  // caller that needs the content has to check the latter.
  EXPECT_EQ(r->error(), "");
  EXPECT_EQ(r->status(), 404);
  EXPECT_EQ(r->text(), "not here");
  EXPECT_FALSE(r->succeeded());
}

TEST_F(HttpTest, FailuresCarryAnErrorAndNoBody) {
  struct Case {
    const char* path;
    engine::HttpOptions options;
    const char* errorPart;
  };
  engine::HttpOptions quick;
  // Less than the 0.5 s the slow route takes, so the timeout strikes first.
  quick.timeoutSeconds = 0.2;
  engine::HttpOptions small;
  small.maxBytes = 1000;
  const std::vector<Case> cases = {
      {"/slow", quick, "timed out"},
      {"/big", small, "larger than 1000 bytes"},
      {"/big-chunked", small, "larger than 1000 bytes"},
      {"/to-file", {}, ""},  // a redirect off http/https is refused by curl
      {"/loop", {}, ""},     // redirects are limited
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    auto r = client.get(server.url(c.path), c.options);
    waitDone(*r);
    EXPECT_NE(r->error(), "");
    EXPECT_NE(r->error().find(c.errorPart), std::string::npos) << r->error();
    // Bytes that came in before the failure are dropped, so a caller never sees a cut-off body.
    EXPECT_TRUE(r->bytes().empty());
    EXPECT_FALSE(r->succeeded());
  }
}

TEST_F(HttpTest, OnlyHttpUrlsAreRequested) {
  // Other schemes, a missing host or scheme, a space in the host, and a line break that could add
  // a header of its own to the request.
  for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://127.0.0.1/", "javascript:alert(1)", "",
                          "http://", "127.0.0.1/hello", "http://exa mple.com/", "https://host/\nHeader: x"}) {
    SCOPED_TRACE(url);
    EXPECT_FALSE(engine::isHttpUrl(url));
    auto r = client.get(url);
    // Checked without waiting: the refusal is complete when get() returns, but it is still
    // reported through a request object like other failures.
    EXPECT_TRUE(r->isDone()) << "refused before any request";
    EXPECT_NE(r->error(), "");
  }
  EXPECT_TRUE(engine::isHttpUrl("HTTPS://example.com/consent.xml?lang=en"));
  EXPECT_TRUE(engine::isHttpUrl(server.url("/hello")));
}

TEST_F(HttpTest, ACancelledRequestFinishesWithAnError) {
  auto r = client.get(server.url("/slow"));
  r->cancel();
  // Cancelling need not take effect at once, so the test waits for the request to finish as it
  // would for a normal one.
  waitDone(*r);
  EXPECT_NE(r->error(), "");
}
