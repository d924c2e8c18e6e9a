/*
 * Checks the rules for release metadata as plain functions on strings, with no server or scene.
 * Most cases start from one well-formed document and one valid channel, change a single thing, and
 * compare the exact error sentence, so the order in which the rules apply is tested along with the
 * rules. The version comparison and the store address are tested separately at the end. The tests
 * share just constants and helpers, so they can run in any order.
 */
#include <gtest/gtest.h>

#include "app/scripts/services/app_version_protocol.h"
#include "platform/core/json.h"

namespace {

// Ends right before the version, so prefix, version and ".apk" make the whole download address:
// "Game-v" becomes "Game-v1.2.3.apk".
constexpr const char* PREFIX = "https://h.example/storage/v1/object/public/apps/game/Game-v";
// The accepted form of a digest: 64 lowercase hex digits.
const std::string SHA(64, 'a');

AppReleaseChannel valid_channel() {
    AppReleaseChannel c;
    c.metadata_url = "https://h.example/storage/v1/object/public/apps/game/Game-version.json";
    c.apk_url_prefix = PREFIX;
    return c;
}

// A document with every member well formed; `edit` changes it before it is printed.
std::string doc(const std::function<void(Value&)>& edit = {}) {
    // The address repeats the version, so an edit that changes just one of the two makes the
    // document contradict itself.
    Value v{{"version", "1.2.3"},
            {"apkUrl", std::string(PREFIX) + "1.2.3.apk"},
            {"releaseNotes", "Fixes."},
            {"sha256", SHA}};
    // An empty function means no change; calling it would throw std::bad_function_call.
    if (edit) edit(v);
    return dump_json(v);
}

std::string error_of(const std::string& text, const AppReleaseChannel* ch) {
    Value r = AppVersionProtocol::parse_metadata(text, ch);
    // An empty result stands for "accepted", so one string comparison covers both outcomes.
    if (r.value("ok", false)) return "";
    // A refusal that carries no sentence gets this marker and cannot pass for an accepted
    // document.
    return r.value("error", std::string("<no error>"));
}

TEST(AppVersionProtocol, AcceptedDocumentCarriesItsValuesUnchanged) {
    AppReleaseChannel ch = valid_channel();
    // Two- and four-byte UTF-8 characters, a line break, a tab and quotes: the notes have to
    // survive being escaped into JSON and read back.
    std::string notes = "R\xC3\xA4ttelser\n\t\"quoted\" \xF0\x9F\x8C\x8A";
    Value r = AppVersionProtocol::parse_metadata(doc([&](Value& v) {
                                                     v["releaseNotes"] = notes;
                                                     v["extra"] = Value::array({1, 2});
                                                 }),
                                                 &ch);
    ASSERT_TRUE(r.value("ok", false)) << dump_json(r);
    // Comparing the whole object also shows that the unknown member "extra" is accepted but not
    // passed on.
    EXPECT_EQ(r, (Value{{"ok", true},
                        {"version", "1.2.3"},
                        {"apk_url", std::string(PREFIX) + "1.2.3.apk"},
                        {"release_notes", notes},
                        {"sha256", SHA}}));
}

TEST(AppVersionProtocol, RepeatedMemberLastOneCounts) {
    AppReleaseChannel ch = valid_channel();
    std::string text = doc();
    // Position 1 is just behind the opening brace, so the bad version comes before the good one.
    // If the first counted, the result would be the SemVer error.
    text.insert(1, R"("version": "not-a-version", )");
    EXPECT_EQ(error_of(text, &ch), "");
}

TEST(AppVersionProtocol, ChannelIsCheckedFirst) {
    AppReleaseChannel fresh;
    // "{}" would be refused as a document too, so getting the channel's sentence shows that the
    // channel is looked at first.
    EXPECT_EQ(error_of("{}", nullptr), "No release channel is configured.");
    EXPECT_EQ(error_of("{}", &fresh), "The release channel is missing its metadata URL or download prefix.");
    AppReleaseChannel http = valid_channel();
    http.metadata_url = "http://h.example/v.json";
    EXPECT_EQ(error_of(doc(), &http), "Release channel URLs must use HTTPS.");
    AppReleaseChannel off = valid_channel();
    // The distribution matters to the check, which sends nothing for "store", but not to the
    // parser.
    off.distribution = "store";
    EXPECT_EQ(error_of(doc(), &off), "") << "a switched-off but valid channel still parses";
}

TEST(AppVersionProtocol, DocumentRefusals) {
    const std::string ok_url = std::string(PREFIX) + "1.2.3.apk";
    // Apart from the combined cases at the end, each text breaks one rule, so the sentence can
    // come from that rule alone. The tail after the NUL is built with an explicit length of 8,
    // because a plain C string would end at the NUL and add nothing.
    struct Case {
        const char* name;
        std::string text;
        std::string error;
    } cases[] = {
        {"not json", "{ not json", "Version metadata is not valid JSON."},
        {"empty text", "", "Version metadata is not valid JSON."},
        {"truncated", doc().substr(0, 40), "Version metadata is not valid JSON."},
        {"invalid UTF-8", "{\"version\": \"1.2.3\xFF\"}", "Version metadata is not valid JSON."},
        {"too deep", std::string(100, '[') + std::string(100, ']'), "Version metadata is not valid JSON."},
        {"a NUL and a tail", doc() + std::string("\0garbage", 8), "Version metadata is not valid JSON."},
        {"array", "[1, 2]", "Version metadata must be a JSON object."},
        {"string", "\"1.2.3\"", "Version metadata must be a JSON object."},
        {"only version", R"({"version": "1.2.3"})", "Version metadata has an invalid 'apkUrl' field."},
        {"version a number", doc([](Value& v) { v["version"] = 1; }), "Version metadata has an invalid 'version' field."},
        {"notes null", doc([](Value& v) { v["releaseNotes"] = nullptr; }),
         "Version metadata has an invalid 'releaseNotes' field."},
        {"no sha256", doc([](Value& v) { v.erase("sha256"); }), "Version metadata has an invalid 'sha256' field."},
        {"sha ABC", doc([](Value& v) { v["sha256"] = "ABC"; }), "Version metadata contains an invalid SHA-256."},
        {"sha upper", doc([](Value& v) { v["sha256"] = std::string(64, 'A'); }),
         "Version metadata contains an invalid SHA-256."},
        {"sha 63", doc([](Value& v) { v["sha256"] = std::string(63, 'a'); }),
         "Version metadata contains an invalid SHA-256."},
        {"sha 65", doc([](Value& v) { v["sha256"] = std::string(65, 'a'); }),
         "Version metadata contains an invalid SHA-256."},
        {"sha newline", doc([](Value& v) { v["sha256"] = std::string(63, 'a') + "\n"; }),
         "Version metadata contains an invalid SHA-256."},
        {"sha g", doc([](Value& v) { v["sha256"] = std::string(63, 'a') + "g"; }),
         "Version metadata contains an invalid SHA-256."},
        {"query added", doc([&](Value& v) { v["apkUrl"] = ok_url + "?download=1"; }),
         "APK URL is not the exact allowlisted download for this version."},
        {"fragment added", doc([&](Value& v) { v["apkUrl"] = ok_url + "#x"; }),
         "APK URL is not the exact allowlisted download for this version."},
        {"other version", doc([](Value& v) { v["apkUrl"] = std::string(PREFIX) + "1.2.4.apk"; }),
         "APK URL is not the exact allowlisted download for this version."},
        {"other prefix", doc([](Value& v) { v["apkUrl"] = "https://h.example/storage/v1/object/public/apps/game/Other-v1.2.3.apk"; }),
         "APK URL is not the exact allowlisted download for this version."},
        {"other project", doc([](Value& v) { v["apkUrl"] = "https://h.example/storage/v1/object/public/apps/evil/Game-v1.2.3.apk"; }),
         "APK URL is not the exact allowlisted download for this version."},
        {"other host", doc([](Value& v) { v["apkUrl"] = "https://evil.example/storage/v1/object/public/apps/game/Game-v1.2.3.apk"; }),
         "APK URL is not the exact allowlisted download for this version."},
        {"trailing newline", doc([&](Value& v) { v["apkUrl"] = ok_url + "\n"; }),
         "APK URL is not the exact allowlisted download for this version."},
        // Earliest rule wins.
        {"bad version and long notes",
         doc([](Value& v) {
             // Two faults at once show which rule speaks first. This case and the next two give
             // the order: version, length of the notes, digest, address.
             v["version"] = "v1";
             v["releaseNotes"] = std::string(20001, 'n');
         }),
         "Version metadata contains invalid SemVer."},
        {"long notes and bad digest",
         doc([](Value& v) {
             // One character over the limit of 20000, next to a digest that is wrong as well.
             v["releaseNotes"] = std::string(20001, 'n');
             v["sha256"] = "x";
         }),
         "Release notes are too long."},
        {"bad digest and wrong address",
         doc([](Value& v) {
             // The digest is judged before the address, so the foreign host goes unmentioned here.
             // The last case shows that all members are checked for presence and type before any
             // content is judged.
             v["sha256"] = "x";
             v["apkUrl"] = "https://evil.example/x.apk";
         }),
         "Version metadata contains an invalid SHA-256."},
        {"missing member before bad version", R"({"version": "x", "apkUrl": 1})",
         "Version metadata has an invalid 'apkUrl' field."},
    };
    AppReleaseChannel ch = valid_channel();
    for (const auto& c : cases) EXPECT_EQ(error_of(c.text, &ch), c.error) << c.name;
}

TEST(AppVersionProtocol, VersionForm) {
    // Three plain numbers without leading zeros, signs, suffixes or white space. The 21-digit part
    // is valid although it does not fit into 64 bits, so the form has to be judged as text. The
    // entry written in byte escapes starts with a full-width digit one, which is not an ASCII
    // digit.
    struct Case {
        const char* version;
        bool valid;
    } cases[] = {
        {"0.0.0", true},          {"1.2.3", true},         {"10.20.30", true},     {"0.2.0", true},
        {"123456789012345678901.0.0", true},
        {"01.2.3", false},        {"1.02.3", false},       {"1.2.03", false},      {"00.1.1", false},
        {"v1.2.3", false},        {"1.2", false},          {"1.2.3.4", false},     {"1.2.3-beta", false},
        {"1.2.3+build", false},   {"1.2.3\n", false},      {" 1.2.3", false},      {"1.2.3 ", false},
        {"1..3", false},          {".1.2", false},         {"1.2.", false},        {"", false},
        {"1.2.x", false},         {"-1.2.3", false},       {"\xEF\xBC\x91.2.3", false},
        {"latest", false},
    };
    AppReleaseChannel ch = valid_channel();
    for (const auto& c : cases) {
        std::string v = c.version;
        std::string text = doc([&](Value& d) {
            d["version"] = v;
            // The address is built from the same text, so a refusal can only be about the version.
            d["apkUrl"] = ch.build_apk_url(v);
        });
        // The quotes in the message make leading and trailing spaces visible.
        EXPECT_EQ(error_of(text, &ch), c.valid ? "" : "Version metadata contains invalid SemVer.") << '"' << v << '"';
    }
    // A NUL inside the text is not the end of it.
    std::string nul("1.2.3\0", 6);
    // The string holds six bytes, the NUL included. Code that stopped at the NUL would see "1.2.3"
    // and accept it.
    std::string text = doc([&](Value& d) {
        d["version"] = nul;
        d["apkUrl"] = ch.build_apk_url(nul);
    });
    EXPECT_EQ(error_of(text, &ch), "Version metadata contains invalid SemVer.");
}

TEST(AppVersionProtocol, SizeBounds) {
    AppReleaseChannel ch = valid_channel();
    // Pad a valid document with spaces to an exact size.
    auto padded = [](std::string text, std::size_t size) {
        // The spaces go in front of the closing brace, where JSON allows them: a text of 200 bytes
        // padded to 210 gets ten at position 199. The size must not be below the text's own, or
        // the unsigned subtraction wraps around.
        text.insert(text.size() - 1, size - text.size(), ' ');
        return text;
    };
    EXPECT_EQ(error_of(padded(doc(), AppVersionProtocol::MAX_METADATA_BYTES), &ch), "");
    // Together with the line above this fixes the limit to the byte: the maximum itself still
    // passes.
    EXPECT_EQ(error_of(padded(doc(), AppVersionProtocol::MAX_METADATA_BYTES + 1), &ch),
              "Version metadata is too large.");
    EXPECT_EQ(error_of(std::string(AppVersionProtocol::MAX_METADATA_BYTES + 1, 'x'), &ch),
              "Version metadata is too large.") << "size comes before the JSON rule";

    // Notes are counted in code points: 20000 two-byte letters pass, one more does not.
    std::string ae = "\xC3\xA4";
    std::string at_limit;
    // This makes 40000 bytes, so a limit counted in bytes would refuse notes that are exactly long
    // enough.
    for (std::size_t i = 0; i < AppVersionProtocol::MAX_RELEASE_NOTES_LENGTH; ++i) at_limit += ae;
    EXPECT_EQ(error_of(doc([&](Value& v) { v["releaseNotes"] = at_limit; }), &ch), "");
    EXPECT_EQ(error_of(doc([&](Value& v) { v["releaseNotes"] = at_limit + "a"; }), &ch), "Release notes are too long.");
    // Empty notes are fine, but the member itself has to be there as a string: null is refused in
    // DocumentRefusals.
    EXPECT_EQ(error_of(doc([](Value& v) { v["releaseNotes"] = ""; }), &ch), "");
}

TEST(AppVersionProtocol, IsNewer) {
    // Parts compare as numbers: 1.10.0 is newer than 1.9.0, though as text "10" sorts before "9".
    // They may exceed 64 bits: as doubles, 18446744073709551617 and 18446744073709551616 would
    // round to the same value and look equal. Equal versions are not newer, and a malformed
    // version on either side gives false, so nothing is offered on a guess.
    struct Case {
        const char* candidate;
        const char* current;
        bool newer;
    } cases[] = {
        {"0.2.0", "0.1.9", true},
        {"1.10.0", "1.9.0", true},
        {"1.0.1", "1.0.0", true},
        {"2.0.0", "1.99.99", true},
        {"1.0.10", "1.0.9", true},
        {"100000000000000000000.0.0", "99999999999999999999.0.0", true},
        {"18446744073709551617.0.0", "18446744073709551616.0.0", true},
        {"0.1.0", "0.1.0", false},
        {"1.0.0", "1.0.1", false},
        {"1.9.0", "1.10.0", false},
        {"0.1.9", "0.2.0", false},
        {"latest", "0.1.0", false},
        {"not-a-version", "0.1.0", false},
        {"1.0.0", "", false},
        {"1.0.0", "v0.9.0", false},
        {"1.0.0\n", "0.9.0", false},
        {"01.0.0", "0.9.0", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AppVersionProtocol::is_newer(c.candidate, c.current), c.newer) << c.candidate << " over " << c.current;
}

TEST(AppVersionProtocol, StoreListing) {
    // Trimming removes spaces, tabs and line breaks at both ends, and text made of nothing else
    // becomes empty.
    EXPECT_EQ(AppVersionProtocol::trim_listing_id(""), "");
    EXPECT_EQ(AppVersionProtocol::trim_listing_id(" \t\n "), "");
    EXPECT_EQ(AppVersionProtocol::trim_listing_id("  com.example.game\n"), "com.example.game");
    // An empty address means that the id is no listing. Letters, digits, dots and underscores
    // pass. An "&" is refused, since it would add a further parameter to the address.
    struct Case {
        const char* id;
        const char* url;
    } cases[] = {
        {"com.example.game", "market://details?id=com.example.game"},
        {"Com.Example_2.game", "market://details?id=Com.Example_2.game"},
        {"", ""},
        {"com.example game", ""},
        {"com.example&referrer=x", ""},
        {"com.example/../x", ""},
        {"com.example\n", ""},
        {"com.ex\xC3\xA4mple", ""},
        {"com-example", ""},
    };
    // The builder does not trim: "com.example\n" gives "", so the caller has to run
    // trim_listing_id() first.
    for (const auto& c : cases) EXPECT_EQ(AppVersionProtocol::build_store_listing_url(c.id), c.url) << c.id;
}

}  // namespace
