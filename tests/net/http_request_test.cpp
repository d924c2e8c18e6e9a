/*
 * Runs HTTPS requests against a local TLS server and checks results, limits, redirects and
 * cancelling. Certificates are made once for the whole suite, while each test gets a new server
 * and request node. A request makes progress only while `HttpClient::poll` is called, so the tests
 * call `wait` or `poll_for`, and the `completed` signal then stores the answer in `response`. The
 * server's own counters show what really reached it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <thread>

#include "platform/net/http_client.h"
#include "platform/net/http_request.h"
#include "platform/scene/scene_tree.h"
#include "tests/net/tls_test_server.h"
#include "tests/support/test_paths.h"

namespace {

using Clock = std::chrono::steady_clock;

class Https : public ::testing::Test, public Trackable {
protected:
    static void SetUpTestSuite() {
        // These variables conventionally send requests through a proxy, which could not reach a
        // server on this machine's loopback address.
        for (const char* var : {"https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) unsetenv(var);
        certs_dir = new TempDir();
        certs = new TestCertificates();
        // The authority must exist on disk before the client is pointed at its file.
        ASSERT_TRUE(certs->make(certs_dir->path()));
        HttpClient::instance().set_test_ca_file(certs->trusted_ca_file);
    }
    static void TearDownTestSuite() {
        // The client lets go of the CA file before the objects behind it are deleted.
        HttpClient::instance().set_test_ca_file({});
        delete certs;
        delete certs_dir;
    }
    void SetUp() override {
        // A new server per test means no scripts or hit counts carry over.
        server = std::make_unique<TlsTestServer>(certs->trusted);
        ASSERT_TRUE(server->start());
        // Tracking the fixture disconnects the handler when the fixture is destroyed, so it cannot
        // run on a dead object.
        request.completed.connect(sigc::track_object([this](const HttpResponse& r) { on_completed(r); }, *this));
    }
    void on_completed(const HttpResponse& r) {
        ++completions;
        response = r;
    }
    // Polls as the frame loop does until the answer came or `limit` passed.
    bool wait(double limit = 5.0) {
        // The loop ends as soon as `response` is set. A test that fetches twice must reset it
        // first, or this returns at once with the previous answer.
        auto end = Clock::now() + std::chrono::duration<double>(limit);
        while (!response && Clock::now() < end) {
            HttpClient::instance().poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return response.has_value();
    }
    // Runs for the full time whatever arrives. That gives an unwanted completion the chance to
    // show up, and the server's threads time to notice a lost client.
    void poll_for(double seconds) {
        auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < end) {
            HttpClient::instance().poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    HttpResult fetch(const std::string& path) {
        // `request` only starts the transfer; its return code covers the address and the busy
        // state, and the outcome comes later through `completed`.
        EXPECT_EQ(request.request(server->url(path)), HttpRequest::OK);
        EXPECT_TRUE(wait()) << path;
        return response ? response->result : HttpResult::Failed;
    }

    static TempDir* certs_dir;
    static TestCertificates* certs;
    // Members are destroyed in reverse order, so the request node goes before the server does.
    std::unique_ptr<TlsTestServer> server;
    HttpRequest request;
    std::optional<HttpResponse> response;
    int completions = 0;
};
TempDir* Https::certs_dir = nullptr;
TestCertificates* Https::certs = nullptr;

TEST_F(Https, TrustedServerAnswers) {
    server->script("/meta.json", {200, R"({"version": "1.2.3"})"});
    EXPECT_EQ(request.request(server->url("/meta.json")), HttpRequest::OK);
    EXPECT_TRUE(request.is_busy());
    // The refused second call must leave the first transfer running, which the single completion
    // below confirms.
    EXPECT_EQ(request.request(server->url("/meta.json")), HttpRequest::ERR_BUSY);
    EXPECT_EQ(completions, 0);  // never inside request()
    ASSERT_TRUE(wait());
    EXPECT_EQ(response->result, HttpResult::Success);
    EXPECT_TRUE(response->ok());
    EXPECT_EQ(response->status_code, 200);
    EXPECT_EQ(response->body, R"({"version": "1.2.3"})");
    EXPECT_EQ(response->final_host, "127.0.0.1");
    EXPECT_EQ(response->final_url, server->url("/meta.json"));
    EXPECT_FALSE(request.is_busy());
    EXPECT_EQ(completions, 1);
}

TEST_F(Https, UntrustedCertificateFails) {
    TlsTestServer stranger(certs->stranger);
    ASSERT_TRUE(stranger.start());
    stranger.script("/meta.json", {200, "{}"});
    ASSERT_EQ(request.request(stranger.url("/meta.json")), HttpRequest::OK);
    ASSERT_TRUE(wait());
    EXPECT_EQ(response->result, HttpResult::TlsFailed);
    EXPECT_TRUE(response->body.empty());
    EXPECT_FALSE(response->error.empty());
    // The server counts a hit after the handshake and the request head, so zero shows that the
    // client left before sending its request.
    EXPECT_EQ(stranger.hits("/meta.json"), 0);
}

TEST_F(Https, OnlyHttpsAddressesAreFetched) {
    server->script("/meta.json", {200, "{}"});
    const std::string plain = "http://127.0.0.1:" + std::to_string(server->port()) + "/meta.json";
    EXPECT_EQ(request.request(plain), HttpRequest::ERR_NOT_HTTPS);
    EXPECT_EQ(request.request("ftp://127.0.0.1/meta.json"), HttpRequest::ERR_NOT_HTTPS);
    // An address with the right scheme but no host gets a different error from one with the wrong
    // scheme.
    EXPECT_EQ(request.request("https://"), HttpRequest::ERR_INVALID_URL);
    EXPECT_EQ(request.request("not a url at all"), HttpRequest::ERR_INVALID_URL);
    EXPECT_FALSE(request.is_busy());
    // A refused address must not produce a late completion either.
    poll_for(0.1);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(server->hits("/meta.json"), 0);
}

TEST_F(Https, RedirectsAreFollowedOnlyWithinTheLimitAndOnlyToHttps) {
    const std::string http_target = "http://127.0.0.1:" + std::to_string(server->port()) + "/end";
    server->script("/end", {200, "arrived"});
    // The third value is the filler size, where -1 means that the given body is sent. The fourth
    // announces the length and the fifth is the redirect target.
    server->script("/one", {302, "", -1, true, server->url("/end")});
    server->script("/two", {302, "", -1, true, server->url("/one")});
    server->script("/to-http", {302, "", -1, true, http_target});
    struct Case {
        const char* path;
        int limit;
        HttpResult expected;
    };
    // "/two" leads to "/one" and then "/end", which makes two redirects: a limit of 2 just
    // suffices and 1 stops at the second hop. The last case has redirects to spare, so the plain
    // http target alone must stop it.
    const Case cases[] = {
        {"/two", 2, HttpResult::Success},
        {"/two", 1, HttpResult::TooManyRedirects},
        {"/one", 0, HttpResult::TooManyRedirects},
        {"/to-http", 5, HttpResult::RedirectRefused},
    };
    for (const Case& c : cases) {
        response.reset();
        request.set_max_redirects(c.limit);
        EXPECT_EQ(fetch(c.path), c.expected) << c.path << " with " << c.limit;
    }
    EXPECT_EQ(server->hits("/end"), 1);  // only the first case got there
}

TEST_F(Https, ErrorStatusesAreAnswersNotSuccesses) {
    server->script("/server-error", {500, "broken"});
    // "/missing" has no script, so the server answers with its 404. `Success` means that an answer
    // came through, while `ok()` also looks at the status.
    for (auto [path, status] : {std::pair{"/missing", 404}, std::pair{"/server-error", 500}}) {
        response.reset();
        EXPECT_EQ(fetch(path), HttpResult::Success);
        EXPECT_EQ(response->status_code, status);
        EXPECT_FALSE(response->ok());
    }
    EXPECT_EQ(response->body, "broken");
}

TEST_F(Https, AStalledServerTimesOut) {
    server->script("/stall", ScriptedReply{.stall = true});
    request.set_timeout(1.0);
    auto start = Clock::now();
    // The timeout of 1 s is shorter than the 5 s limit of `wait`, so the request itself must end
    // the stall. The bounds allow for timer and scheduling slack.
    EXPECT_EQ(fetch("/stall"), HttpResult::Timeout);
    double took = std::chrono::duration<double>(Clock::now() - start).count();
    EXPECT_GE(took, 0.9);
    EXPECT_LT(took, 3.0);
}

TEST_F(Https, TheBodyCapHoldsWhileStreaming) {
    request.set_body_size_limit(50000);
    // No length announced: only the running count can stop it.
    server->script("/slow", ScriptedReply{.filler_bytes = 400000, .announce_length = false, .chunk_bytes = 4096,
                                          .chunk_delay_ms = 2});
    // Twelve chunks of 4096 make 49152 bytes and the thirteenth passes the cap at 53248, so the
    // transfer should break off long before 400000.
    EXPECT_EQ(fetch("/slow"), HttpResult::BodyTooLarge);
    // What arrived before the cap is dropped, not handed over as a partial body.
    EXPECT_TRUE(response->body.empty());
    poll_for(0.2);
    EXPECT_TRUE(server->client_left_early("/slow"));
    EXPECT_LT(server->body_bytes_sent("/slow"), 400000);

    // Announced too large: refused before the body.
    server->script("/big", ScriptedReply{.filler_bytes = 50001});
    response.reset();
    EXPECT_EQ(fetch("/big"), HttpResult::BodyTooLarge);

    // Exactly the cap passes, announced or not.
    server->script("/exact", ScriptedReply{.filler_bytes = 50000, .announce_length = false, .chunk_bytes = 7000});
    response.reset();
    EXPECT_EQ(fetch("/exact"), HttpResult::Success);
    EXPECT_EQ(response->body.size(), 50000u);
}

TEST_F(Https, CancelDropsTheRequestAtOnceAndReportsNothing) {
    server->script("/stall", ScriptedReply{.stall = true});
    ASSERT_EQ(request.request(server->url("/stall")), HttpRequest::OK);
    // The hit shows that the request had reached the server, so this cancels a live transfer and
    // not one still queued.
    poll_for(0.2);  // connected and waiting
    EXPECT_EQ(server->hits("/stall"), 1);
    auto start = Clock::now();
    request.cancel();
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 0.05);
    EXPECT_FALSE(request.is_busy());
    // The client must forget the transfer within `cancel` itself, as no poll has run since.
    EXPECT_EQ(HttpClient::instance().active_count(), 0);
    poll_for(0.2);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(server->client_left_early("/stall"));
    // The node can ask again.
    server->script("/after", {200, "ok"});
    EXPECT_EQ(fetch("/after"), HttpResult::Success);
}

TEST_F(Https, LeavingTheTreeCancels) {
    server->script("/stall", ScriptedReply{.stall = true});
    SceneTree tree;
    auto* child = tree.root()->make_child<HttpRequest>("MetadataRequest");
    int seen = 0;
    child->completed.connect(sigc::track_object([&seen](const HttpResponse&) { ++seen; }, *this));
    ASSERT_EQ(child->request(server->url("/stall")), HttpRequest::OK);
    poll_for(0.05);
    // `detached` keeps the removed node alive, so `child` can still be questioned afterwards.
    auto detached = tree.root()->remove_child(child);
    EXPECT_FALSE(child->is_busy());
    poll_for(0.1);
    EXPECT_EQ(seen, 0);
}

TEST_F(Https, InvalidHostsAreRefusedWithoutALookup) {
    // The `.invalid` ending is reserved and never resolves. The call still returns OK and the
    // failure comes through the signal, so callers handle it in the same place as other failed
    // transfers.
    ASSERT_EQ(request.request("https://updates.example.invalid/meta.json"), HttpRequest::OK);
    EXPECT_EQ(completions, 0);
    // A single poll has to deliver the failure, which leaves no room for waiting on a name lookup.
    HttpClient::instance().poll();
    ASSERT_EQ(completions, 1);
    EXPECT_EQ(response->result, HttpResult::CantResolve);
    EXPECT_FALSE(response->error.empty());
}

}  // namespace
