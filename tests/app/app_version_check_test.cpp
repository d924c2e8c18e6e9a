// The update check against a real HTTPS server on 127.0.0.1, trusted only through the test
// certificate authority: every answer ends in one signal with its sentence, nothing is followed
// off the channel's host, nothing bigger than the document cap is read.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "app/scripts/services/app_version_check.h"
#include "app/scripts/services/app_version_protocol.h"
#include "platform/net/http_client.h"
#include "platform/net/http_request.h"
#include "platform/net/http_response.h"
#include "platform/scene/scene_tree.h"
#include "tests/app/update_server.h"

namespace {

using Strings = std::vector<std::string>;
using Clock = std::chrono::steady_clock;

// Runs a real check node in a small scene tree and records its signals as strings in events.
// Trackable ties the recording lambdas to the fixture's lifetime through sigc::track_object.
class VersionCheckTest : public ::testing::Test, public Trackable {
protected:
    static constexpr const char* METADATA_PATH = UpdateServer::METADATA_PATH;
    static constexpr const char* APK_PREFIX_PATH = UpdateServer::APK_PREFIX_PATH;

    void SetUp() override {
        ASSERT_TRUE(updates.started());
        server = &updates.server();
        holder = std::make_unique<Node>("Root");
        // Taken before the move: the tree owns the root from then on and holder is empty.
        holder_raw = holder.get();
        tree.set_current_scene(std::move(holder));
        attach_check(AppVersionCheck::DEFAULT_TIMEOUT_SECONDS);
    }
    // A check on the test's channel, attached with this time limit, its signals recorded.
    void attach_check(double timeout) {
        // A second call replaces the check that SetUp attached, so a single node records into
        // events.
        if (check) holder_raw->remove_child(check);
        auto node = std::make_unique<AppVersionCheck>();
        check = node.get();
        check->set_timeout_seconds(timeout);
        check->set_channel(channel());
        // The signals are connected before the node enters the tree, so nothing it emits from then
        // on is missed.
        check->update_available.connect(sigc::track_object(
            [this](const std::string& v, const std::string& notes, const std::string& url) {
                // One signal becomes one string with its values separated by bars, for example
                // "update_available:1.1.0|Faster tides.|" and the address. A comparison thus
                // covers the signal and all its values.
                events.push_back("update_available:" + v + "|" + notes + "|" + url);
            },
            *this));
        check->up_to_date.connect(
            sigc::track_object([this](const std::string& v) { events.push_back("up_to_date:" + v); }, *this));
        check->check_failed.connect(
            sigc::track_object([this](const std::string& why) { events.push_back("check_failed:" + why); }, *this));
        holder_raw->add_child(std::move(node));
    }
    // Polls as the frame loop does until a signal came or `limit` passed.
    bool wait(double limit = 5.0) {
        auto end = Clock::now() + std::chrono::duration<double>(limit);
        // Answers are delivered from inside poll(), on this thread, so events needs no lock. If
        // events already holds something the loop ends at once, which is why callers clear it
        // first.
        while (events.empty() && Clock::now() < end) {
            HttpClient::instance().poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return !events.empty();
    }
    // One check of the scripted metadata answer; the one signal it ended in.
    std::string answer(ScriptedReply reply) {
        events.clear();
        // The reply has to be in place before check() sends the request.
        server->script(METADATA_PATH, std::move(reply));
        EXPECT_TRUE(check->check());
        EXPECT_TRUE(check->is_checking());
        EXPECT_TRUE(wait());
        EXPECT_FALSE(check->is_checking());
        // Exactly one signal: none would be a lost answer, two would be an answer reported twice.
        EXPECT_EQ(events.size(), 1u) << ::testing::PrintToString(events);
        // front() on an empty vector is undefined, so a missing signal gets a text of its own that
        // matches no expectation.
        return events.empty() ? "(nothing)" : events.front();
    }

    std::shared_ptr<AppReleaseChannel> channel() const { return updates.channel(); }
    std::string metadata_url() const { return updates.metadata_url(); }
    std::string apk_url(const std::string& version) const { return updates.apk_url(version); }
    std::string document(const std::string& version, const std::string& notes = "") const {
        return updates.document(version, notes);
    }

    // Declared first and so destroyed last, after the tree with the check in it.
    UpdateServer updates;
    TlsTestServer* server = nullptr;
    SceneTree tree;
    std::unique_ptr<Node> holder;
    Node* holder_raw = nullptr;
    // Not owned. It points at the node in the tree, and attach_check() sets it anew.
    AppVersionCheck* check = nullptr;
    Strings events;
};

TEST_F(VersionCheckTest, OnlyANewerVersionIsAnnounced) {
    const std::string current = AppVersionCheck::get_current_version();
    // The cases below are chosen around this version, so raising it means choosing them again.
    ASSERT_EQ(current, "1.0.0");
    EXPECT_EQ(answer({200, document("1.1.0", "Faster tides.")}),
              "update_available:1.1.0|Faster tides.|" + apk_url("1.1.0"));
    EXPECT_EQ(answer({200, document("1.0.0")}), "up_to_date:1.0.0");
    // up_to_date carries the version the document names, not the running one: 0.0.1 here, although
    // 1.0.0 is running.
    EXPECT_EQ(answer({200, document("0.0.1")}), "up_to_date:0.0.1");
    // Exactly the cap is read; trailing white space is still one JSON document.
    std::string padded = document("1.0.1");
    padded.resize(AppVersionProtocol::MAX_METADATA_BYTES, ' ');
    // rfind with position 0 can match only at the start, so this tests the beginning of the string
    // and leaves the address out.
    EXPECT_EQ(answer({200, padded}).rfind("update_available:1.0.1|", 0), 0u);
    // Four answers, four requests: nothing is repeated and nothing is served from an earlier
    // answer.
    EXPECT_EQ(server->hits(METADATA_PATH), 4);
    EXPECT_EQ(server->hits(APK_PREFIX_PATH + std::string("1.1.0.apk")), 0) << "nothing is downloaded";
}

TEST_F(VersionCheckTest, EveryFailureEndsInItsSentence) {
    const std::string moved = server->url("/elsewhere.json");
    // The redirect target holds a valid, newer release, so following the redirect would end in
    // update_available and leave a hit on this path.
    server->script("/elsewhere.json", {200, document("9.0.0")});
    std::string too_big = document("1.1.0");
    // One byte past the cap, while OnlyANewerVersionIsAnnounced reads exactly the cap.
    too_big.resize(AppVersionProtocol::MAX_METADATA_BYTES + 1, ' ');
    std::string other_host = document("1.1.0");
    const std::string own = apk_url("1.1.0");
    other_host.replace(other_host.find(own), own.size(),
                       "https://downloads.example.org/storage/v1/object/public/apps/wendmoor/Wendmoor-v1.1.0.apk");
    struct Case {
        const char* what;
        ScriptedReply reply;
        std::string reason;
    };
    // The streamed case has to stay last, because the checks after the loop read the server's
    // record of the latest metadata reply. It announces no length, so its size shows only while
    // reading: 400000 bytes in pieces of 8192 make 49 pieces, a millisecond apart.
    const Case cases[] = {
        {"404", {404, "{}"},
         "No release published on this channel yet, or it is pointed elsewhere (HTTP 404 from " + metadata_url() + ")."},
        {"403", {403, ""},
         "No release published on this channel yet, or it is pointed elsewhere (HTTP 403 from " + metadata_url() + ")."},
        {"500", {500, "oops"}, "The version metadata answered with HTTP 500."},
        {"204", {204, ""}, "The version metadata answered with HTTP 204."},
        {"redirect", {302, "", -1, true, moved},
         "The version metadata could not be reached (result " + std::to_string(int(HttpResult::TooManyRedirects)) + ")."},
        {"announced too large", {200, too_big}, "The version metadata is too large."},
        {"not json", {200, "not json"}, "Version metadata is not valid JSON."},
        {"another host", {200, other_host}, "APK URL is not the exact allowlisted download for this version."},
        {"a version with a newline", {200, document("1.2.3\\n")}, "Version metadata contains invalid SemVer."},
        {"streamed too large",
         ScriptedReply{.filler_bytes = 400000, .announce_length = false, .chunk_bytes = 8192, .chunk_delay_ms = 1},
         "The version metadata is too large."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases go through the same node, which also shows that a failed check leaves it ready
        // for the next one.
        EXPECT_EQ(answer(c.reply), "check_failed:" + c.reason);
    }
    EXPECT_EQ(server->hits("/elsewhere.json"), 0) << "a redirect is never followed";
    // The streamed body (the last case) was cut off once it passed the cap.
    auto end = Clock::now() + std::chrono::milliseconds(200);
    while (Clock::now() < end) HttpClient::instance().poll();
    // The polling above gives the server time to notice the closed connection. Fewer bytes sent
    // than the 400000 scripted confirms that the client stopped in the middle of the body.
    EXPECT_TRUE(server->client_left_early(METADATA_PATH));
    EXPECT_LT(server->body_bytes_sent(METADATA_PATH), 400000);
}

TEST_F(VersionCheckTest, TimeOutAndStrangersFail) {
    // One second is well inside the five that wait() allows, so the node's own limit ends the
    // request and not the test's.
    attach_check(1.0);
    auto start = Clock::now();
    EXPECT_EQ(answer(ScriptedReply{.stall = true}),
              "check_failed:The version metadata could not be reached (result " + std::to_string(int(HttpResult::Timeout)) +
                  ").");
    // An upper bound with some slack, which shows that the limit set above is the one that
    // counted.
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 3.0);

    // A server whose certificate nobody trusts never gets the request.
    TlsTestServer stranger(UpdateServer::certificates()->stranger);
    // A second server with a certificate outside the test authority. Its reply would announce a
    // release, so accepting the certificate could not go unnoticed.
    ASSERT_TRUE(stranger.start());
    stranger.script(METADATA_PATH, {200, document("1.1.0")});
    auto other = std::make_shared<AppReleaseChannel>();
    other->metadata_url = stranger.url(METADATA_PATH);
    other->apk_url_prefix = stranger.url(APK_PREFIX_PATH);
    check->set_channel(other);
    // The time-out sentence is still in events and would end wait() at once. answer() cannot be
    // used here, since it scripts the fixture's own server.
    events.clear();
    EXPECT_TRUE(check->check());
    ASSERT_TRUE(wait());
    EXPECT_EQ(events, Strings{"check_failed:The version metadata could not be reached (result " +
                              std::to_string(int(HttpResult::TlsFailed)) + ")."});
    // The TLS handshake fails before any HTTP request is sent, so the path is never asked for.
    EXPECT_EQ(stranger.hits(METADATA_PATH), 0);
}

TEST_F(VersionCheckTest, ChecksThatSendNothing) {
    // A newer release lies ready, so a request that did go out would leave a hit.
    server->script(METADATA_PATH, {200, document("1.1.0")});
    auto with = [](std::string metadata, std::string prefix, std::string distribution = "direct") {
        auto c = std::make_shared<AppReleaseChannel>();
        c->metadata_url = std::move(metadata);
        c->apk_url_prefix = std::move(prefix);
        c->distribution = std::move(distribution);
        return c;
    };
    const std::string plain = "http://127.0.0.1:" + std::to_string(server->port());
    struct Case {
        const char* what;
        std::shared_ptr<const AppReleaseChannel> channel;
        bool enabled;
        Strings expected;
    };
    // A check that is switched off, a channel with both addresses empty and one of another
    // distribution stay silent. A missing, half-filled or malformed channel is reported. Names
    // under .invalid are reserved and never resolve, so the last case fails without any server.
    const Case cases[] = {
        {"switched off", channel(), false, {}},
        {"no channel", nullptr, true, {"check_failed:No release channel is configured."}},
        {"both addresses empty", with("", ""), true, {}},
        {"another distribution", with(metadata_url(), server->url(APK_PREFIX_PATH), "store"), true, {}},
        {"only a metadata address", with(metadata_url(), ""), true,
         {"check_failed:The release channel is missing its metadata URL or download prefix."}},
        {"plain http", with(plain + METADATA_PATH, plain + APK_PREFIX_PATH), true,
         {"check_failed:Release channel URLs must use HTTPS."}},
        {"a host with a query", with("https://127.0.0.1?x/a.json", "https://127.0.0.1?x/a-v"), true,
         {"check_failed:Release channel URLs must name one exact host."}},
        {"a reserved host", with("https://releases.wendmoor.invalid/v.json", "https://releases.wendmoor.invalid/W-v"), true,
         {"check_failed:The version metadata could not be reached (result " + std::to_string(int(HttpResult::CantResolve)) +
          ")."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        events.clear();
        // Set for each case, since the first one switches the check off and the others would
        // inherit that.
        check->set_enabled(c.enabled);
        check->set_channel(c.channel);
        // Nothing polls between this call and the comparison, so a refusal has to be reported from
        // within check() itself, the unresolvable host included.
        EXPECT_FALSE(check->check());
        EXPECT_FALSE(check->is_checking());
        EXPECT_EQ(HttpClient::instance().active_count(), 0) << "nothing went out";
        EXPECT_EQ(events, c.expected);
    }
    EXPECT_EQ(server->hits(METADATA_PATH), 0);
}

TEST_F(VersionCheckTest, OneRequestAtATimeAndLeavingCancelsIt) {
    // A reply that never comes keeps the request open for the whole test.
    server->script(METADATA_PATH, ScriptedReply{.stall = true});
    ASSERT_TRUE(check->check());
    EXPECT_FALSE(check->check()) << "one request at a time";
    // Time for the connection to reach the server, so a second request would be counted as well.
    auto end = Clock::now() + std::chrono::milliseconds(300);
    while (Clock::now() < end) HttpClient::instance().poll();
    EXPECT_EQ(server->hits(METADATA_PATH), 1);
    // The local node keeps the removed check alive, because the lines below still use the raw
    // pointer.
    auto node = holder_raw->remove_child(check);
    EXPECT_FALSE(check->is_checking());
    EXPECT_EQ(HttpClient::instance().active_count(), 0);
    // Leaving the tree ends the check without a signal: no time-out or failure arrives afterwards.
    EXPECT_FALSE(wait(0.3));
    EXPECT_TRUE(events.empty());

    // Answers handed in directly take the same road.
    check->handle_response(int(HttpResult::CantConnect), 0, "");
    // The number is written out here, where the other tests take it from HttpResult, so
    // renumbering CantConnect fails this line. The node is outside the tree and has no request
    // open, yet the sentence is formed as usual.
    EXPECT_EQ(events, Strings{"check_failed:The version metadata could not be reached (result 2)."});
    EXPECT_FALSE(check->is_checking());
}

}  // namespace
