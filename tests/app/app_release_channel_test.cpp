/*
 * Checks the release channel as a plain value first and then as a record read from JSON. A channel
 * has two separate states: valid, when its addresses pass an ordered list of rules, and disabled,
 * when it is switched off. One can hold without the other. The record tests go through the same
 * rules after parsing, with the shipped record loaded by way of the shared data root and a
 * replacement loaded from a direct file path.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "app/scripts/services/app_release_channel.h"
#include "platform/core/json.h"
#include "platform/core/log.h"
#include "platform/core/records.h"
#include "tests/support/test_paths.h"

namespace {

// The reasons are compared as whole strings, so a change of wording in the channel must be made
// here too.
constexpr const char* MISSING = "The release channel is missing its metadata URL or download prefix.";
constexpr const char* HTTPS = "Release channel URLs must use HTTPS.";
constexpr const char* EXACT_HOST = "Release channel URLs must name one exact host.";
constexpr const char* NO_HOST = "The metadata URL has no host.";
constexpr const char* SAME_HOST = "The download prefix must live on the same host as the metadata.";

// The suffix is left at its default, so tests that need another one set it afterwards.
AppReleaseChannel channel(std::string metadata, std::string prefix, std::string distribution = "direct") {
    AppReleaseChannel c;
    c.metadata_url = std::move(metadata);
    c.apk_url_prefix = std::move(prefix);
    c.distribution = std::move(distribution);
    return c;
}

// Only the first broken rule is reported, so a row that breaks several also pins their order:
// missing address, then scheme and exact host for the metadata, and the same host last.
TEST(AppReleaseChannel, RejectionReasonsInRuleOrder) {
    struct Case {
        const char* metadata;
        const char* prefix;
        const char* reason;
        // True only when both addresses are empty. With just one of them empty the channel is on
        // but invalid, so a half-filled configuration shows up as an error and not as a deliberate
        // switch-off.
        bool disabled;
    } cases[] = {
        {"", "", MISSING, true},
        {"https://h.example/v.json", "", MISSING, false},
        {"", "https://h.example/app-v", MISSING, false},
        {"http://h.example/v.json", "http://h.example/app-v", HTTPS, false},
        {"HTTPS://h.example/v.json", "https://h.example/app-v", HTTPS, false},
        {" https://h.example/v.json", "https://h.example/app-v", HTTPS, false},
        {"https://h.example/v.json", "http://h.example/app-v", HTTPS, false},
        {"https://*.example/v.json", "https://*.example/app-v", EXACT_HOST, false},
        {"https://h.example/v.json", "https://user@h.example/app-v", EXACT_HOST, false},
        {"https://h.example/v.json", "https://h.example/app-v*", EXACT_HOST, false},
        // The metadata address's host rule comes before the prefix's scheme rule.
        {"https://a@h.example/v.json", "http://h.example/app-v", EXACT_HOST, false},
        {"https://h.example?x=/v.json", "https://h.example?x=/app-v", EXACT_HOST, false},
        {"https://h.example#f/v.json", "https://h.example#f/app-v", EXACT_HOST, false},
        {"https://h.example\\evil.example/v.json", "https://h.example\\evil.example/app-v", EXACT_HOST, false},
        {"https://h.example:/v.json", "https://h.example:/app-v", EXACT_HOST, false},
        {"https://h.example:123456/v.json", "https://h.example:123456/app-v", EXACT_HOST, false},
        {"https://h example/v.json", "https://h example/app-v", EXACT_HOST, false},
        {"https:///v.json", "https:///app-v", NO_HOST, false},
        {"https://", "https://h.example/app-v", NO_HOST, false},
        {"https://h.example/v.json", "https://other.example/app-v", SAME_HOST, false},
        {"https://h.example/v.json", "https:///app-v", SAME_HOST, false},
        {"https://h.example/v.json", "https://h.example:443/app-v", SAME_HOST, false},
        {"https://h.example/v.json", "https://H.example/app-v", SAME_HOST, false},
        {"https://h.example/v.json", "https://h.example/app-v", "", false},
        {"https://h.example", "https://h.example/app-v", "", false},
        {"https://h-1.example:8443/v.json", "https://h-1.example:8443/d/app-v", "", false},
        {"https://127.0.0.1:4443/v.json", "https://127.0.0.1:4443/app-v", "", false},
    };
    for (const auto& c : cases) {
        AppReleaseChannel ch = channel(c.metadata, c.prefix);
        EXPECT_EQ(ch.get_rejection_reason(), c.reason) << c.metadata << " | " << c.prefix;
        // Validity is expected exactly when the reason is empty, so the two can't drift apart.
        EXPECT_EQ(ch.is_valid(), std::string(c.reason).empty()) << c.metadata << " | " << c.prefix;
        EXPECT_EQ(ch.is_disabled(), c.disabled) << c.metadata << " | " << c.prefix;
    }
}

// With both addresses empty, a default channel is switched off as well as invalid, although its
// distribution is "direct".
TEST(AppReleaseChannel, FreshChannelIsSwitchedOffAndInvalid) {
    AppReleaseChannel fresh;
    EXPECT_TRUE(fresh.is_disabled());
    EXPECT_FALSE(fresh.is_valid());
    EXPECT_EQ(fresh.get_rejection_reason(), MISSING);
    EXPECT_EQ(fresh.apk_url_suffix, ".apk");
    EXPECT_EQ(fresh.distribution, "direct");
}

TEST(AppReleaseChannel, OnlyDirectDistributionKeepsItOn) {
    // The word must match exactly: another case, a trailing space or an empty string all switch
    // the channel off.
    for (const char* d : {"store", "", "Direct", "direct "}) {
        AppReleaseChannel ch = channel("https://h.example/v.json", "https://h.example/app-v", d);
        EXPECT_TRUE(ch.is_disabled()) << '"' << d << '"';
        EXPECT_TRUE(ch.is_valid()) << "switched off is not invalid";
    }
}

// The address is plain joining of prefix, version and suffix. The version "x?y" goes in unescaped,
// and an empty suffix simply ends the address after the version.
TEST(AppReleaseChannel, BuildApkUrlValidatesNothing) {
    AppReleaseChannel ch = channel("https://h.example/v.json", "https://h.example/app-v");
    EXPECT_EQ(ch.build_apk_url("1.2.3"), "https://h.example/app-v1.2.3.apk");
    EXPECT_EQ(ch.build_apk_url("x?y"), "https://h.example/app-vx?y.apk");
    ch.apk_url_suffix = "";
    EXPECT_EQ(ch.build_apk_url("1.2.3"), "https://h.example/app-v1.2.3");
}

TEST(AppReleaseChannelRecord, MissingAndDamagedMembersTakeDefaults) {
    LogCapture log;
    // The parse result is a temporary that lives until the end of this full statement, so the
    // value taken from it can be read during the call. The channel comes back by value and
    // outlives it.
    AppReleaseChannel ch = release_channel_from_record(*parse_json(
        R"({"type": "release_channel", "metadata_url": "https://h.example/v.json", "apk_url_prefix": 42,
            "distribution": null})").value);
    EXPECT_EQ(ch.metadata_url, "https://h.example/v.json");
    EXPECT_EQ(ch.apk_url_prefix, "");
    EXPECT_EQ(ch.apk_url_suffix, ".apk");
    EXPECT_EQ(ch.distribution, "direct");
    // Three members fall back to defaults here, the prefix, the suffix and the distribution, but
    // just two warnings are logged.
    EXPECT_EQ(log.count(LogLevel::Warning), 2);
}

TEST(AppReleaseChannelRecord, ShippedChannelIsOnValidAndOffline) {
    RecordLoader::instance().set_data_root(source_dir());
    auto ch = load_release_channel(RELEASE_CHANNEL_RECORD);
    // The loader is shared by the whole process. Its root is put back before the first assertion,
    // because a failed ASSERT leaves the test at once and would skip it.
    RecordLoader::instance().set_data_root(".");
    ASSERT_TRUE(ch);
    EXPECT_TRUE(ch->is_valid()) << ch->get_rejection_reason();
    EXPECT_FALSE(ch->is_disabled());

    const std::string scheme = "https://";
    // This has to stop the test on failure, since the next line cuts off the scheme by its length.
    ASSERT_TRUE(ch->metadata_url.starts_with(scheme));
    std::string rest = ch->metadata_url.substr(scheme.size());
    std::string host = rest.substr(0, rest.find('/'));
    // Until a storage host is configured no request may leave the machine.
    EXPECT_TRUE(host.ends_with(".invalid")) << host;
    // Both addresses are rebuilt from the host just read, so the storage host can change without
    // touching the path checks.
    const std::string base = scheme + host + "/storage/v1/object/public/apps/wendmoor/";
    EXPECT_EQ(ch->metadata_url, base + "Wendmoor-version.json");
    EXPECT_EQ(ch->apk_url_prefix, base + "Wendmoor-v");
    EXPECT_EQ(ch->apk_url_suffix, ".apk");
    EXPECT_TRUE(ch->build_apk_url("1.2.3").ends_with("/Wendmoor-v1.2.3.apk"));
}

TEST(AppReleaseChannelRecord, ReplacedFromAFile) {
    TempDir dir;
    auto file = dir / "channel.json";
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // it is loaded. The suffix is left out on purpose of the check below, which expects the
    // default.
    std::ofstream(file) << R"({"type": "release_channel", "metadata_url": "https://127.0.0.1:4443/v.json",
                              "apk_url_prefix": "https://127.0.0.1:4443/app-v"})";
    auto ch = load_release_channel_file(file);
    ASSERT_TRUE(ch);
    EXPECT_TRUE(ch->is_valid());
    EXPECT_EQ(ch->apk_url_suffix, ".apk");

    LogCapture log;
    std::ofstream(dir / "wrong.json") << R"({"type": "app_config"})";
    // A record of another type and a file that doesn't exist both give null, not a channel filled
    // with defaults, so a caller can tell a failed load from a channel that is switched off.
    EXPECT_FALSE(load_release_channel_file(dir / "wrong.json"));
    EXPECT_FALSE(load_release_channel_file(dir / "missing.json"));
}

}  // namespace
