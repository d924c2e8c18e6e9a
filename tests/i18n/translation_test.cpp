/*
 * Exercises the shared TranslationServer from loading CSV tables to looking up keys in the current
 * language, and format_translated, which fills the placeholders of such texts. Most server tests
 * load a table from a string or a temporary file, read keys back with tr and count the captured
 * warnings, so both what is kept and what is reported are checked. The server is one instance for
 * the whole process, so the fixture resets it before and after each test. The language has to be
 * set again after a reset, because the expected texts depend on it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>

#include "platform/core/csv.h"
#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/core/records.h"
#include "platform/i18n/format_translated.h"
#include "platform/i18n/translation_server.h"
#include "tests/support/test_paths.h"

namespace {

// Being Trackable ties handlers connected through sigc::track_object to the fixture, so they are
// dropped with it, while the server they listen to lives on into the next test.
class Translation : public ::testing::Test, public Trackable {
protected:
    void SetUp() override {
        server().reset();
        server().set_locale("en");
    }
    void TearDown() override { server().reset(); }
    static TranslationServer& server() { return TranslationServer::instance(); }
};

TEST_F(Translation, TwoTablesTwoLocalesWithFallbackAndTheChangeNotice) {
    // The two tables name their languages in opposite order (en,sv and sv,en), so a column has to
    // be found by its header and not by its position.
    ASSERT_TRUE(server().load_table_text("shell_strings",
                                         "keys,en,sv\n"
                                         "SETTINGS_MUSIC,Music %d%%,Musik %d%%\n"
                                         "COMMON_ON,On,\n",  // no Swedish yet
                                         "shell_strings.csv"));
    // The quotes keep the comma inside one field; without them "Betalt, tack" would split in two
    // and the row would have more fields than the header.
    ASSERT_TRUE(server().load_table_text("strings",
                                         "keys,sv,en\n"
                                         "ORDER_PAID,\"Betalt, tack\",\"Paid, thanks\"\n",
                                         "strings.csv"));
    int changes = 0;
    // Connected after SetUp has chosen English, so the count starts at zero and covers just the
    // switches made below.
    server().locale_changed.connect(sigc::track_object([&] { ++changes; }, *this));

    EXPECT_EQ(server().tr("ORDER_PAID"), "Paid, thanks");
    EXPECT_TRUE(server().set_locale("sv_SE"));
    EXPECT_EQ(changes, 1);
    // The full tag is kept as the language although no table has an sv_SE column; the shortening
    // to sv happens at lookup.
    EXPECT_EQ(server().get_locale(), "sv_SE");
    EXPECT_EQ(server().tr("ORDER_PAID"), "Betalt, tack");   // sv_SE -> sv, in the second table
    EXPECT_EQ(server().tr("SETTINGS_MUSIC"), "Musik %d%%");
    EXPECT_EQ(tr("COMMON_ON"), "On");                       // -> en
    EXPECT_EQ(server().tr("NOT_A_KEY"), "NOT_A_KEY");       // -> the key
    EXPECT_FALSE(server().has_translation("NOT_A_KEY"));

    // A true answer means the tag was accepted, not that the language changed: sv-SE normalises to
    // the sv_SE already in force.
    EXPECT_TRUE(server().set_locale("sv-SE"));  // the same language: no notice
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(server().set_locale("en"));
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(server().tr("SETTINGS_MUSIC"), "Music %d%%");
    // A language no table has still becomes the language; texts fall back to English.
    EXPECT_TRUE(server().set_locale("fi"));
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(server().tr("ORDER_PAID"), "Paid, thanks");
    // The list comes from the headers of the tables: the current language fi is missing from it,
    // and en and sv, named by both tables, stand in it once.
    EXPECT_EQ(server().get_loaded_locales(), (std::vector<std::string>{"en", "sv"}));

    // Replacing a table by name drops its old rows; every table that comes or goes is announced.
    int table_changes = 0;
    server().tables_changed.connect(sigc::track_object([&] { ++table_changes; }, *this));
    // Swapping the old table for the new one counts as a single change, not as a removal followed
    // by an addition. ORDER_PAID was in the old table alone, so it now answers with its own key.
    ASSERT_TRUE(server().load_table_text("strings", "keys,en\nOTHER,Other\n", "strings.csv"));
    EXPECT_EQ(table_changes, 1);
    EXPECT_EQ(server().tr("ORDER_PAID"), "ORDER_PAID");
    EXPECT_TRUE(server().remove_table("shell_strings"));
    EXPECT_EQ(table_changes, 2);
    EXPECT_EQ(server().tr("COMMON_ON"), "COMMON_ON");
    {
        LogCapture quiet;
        EXPECT_FALSE(server().load_table_text("strings", "keys\nA\n", "strings.csv"));  // no language: refused
    }
    EXPECT_FALSE(server().remove_table("shell_strings"));
    EXPECT_EQ(table_changes, 2) << "a refused change announces nothing";
    // The three language changes were en to sv_SE, back to en, and then to fi; loading and
    // removing tables has added none.
    EXPECT_EQ(changes, 3) << "nor is a table a new language";
}

TEST_F(Translation, MalformedRowsAreSkippedNamingFileAndLine) {
    TempDir dir;
    using namespace std::string_literals;
    // The s suffix on one piece applies to the whole joined literal and makes it a std::string of
    // full length. A plain C string would end at the \0 in the NUL row, and neither the rest of
    // that row nor the QUOTE row would reach the file.
    std::ofstream(dir / "t.csv") << "keys,en,sv\n"
                                    "GOOD,Good,Bra\n"
                                    "SHORT,Only English\n"
                                    ",No key,Ingen nyckel\n"
                                    "LONG,a,b,c\n"
                                    "GOOD,Again,Igen\n"
                                    "BAD_UTF8,\xff\xfe,x\n"
                                    "\n"
                                    "NUL,cut\0short,x\n"s
                                    "QUOTE,\"never closed,x\n";
    LogCapture log;
    ASSERT_TRUE(server().load_table_file("strings", dir / "t.csv"));
    for (int line : {3, 4, 5, 6, 7, 9, 10}) {
        std::string where = "line " + std::to_string(line);
        EXPECT_EQ(log.count(LogLevel::Warning, where), 1) << where;
    }
    // Seven warnings for the seven bad rows, each naming the file by its full path.
    EXPECT_EQ(log.count(LogLevel::Warning, (dir / "t.csv").string()), 7);
    EXPECT_EQ(server().tr("NUL"), "NUL") << "a text holding U+0000 is refused like bad UTF-8";
    EXPECT_EQ(server().tr("GOOD"), "Good");  // the first row is kept
    // A row with too few fields is dropped whole, so even the English text it did have is not
    // served.
    EXPECT_EQ(server().tr("SHORT"), "SHORT");

    // Cleared so that the count below holds just the two failed loads, one warning apiece.
    log.clear();
    EXPECT_FALSE(server().load_table_text("strings", "keys\nA\n", "nolang.csv"));
    EXPECT_FALSE(server().load_table_file("strings", dir / "missing.csv"));
    EXPECT_EQ(log.count(LogLevel::Warning), 2);
    EXPECT_EQ(server().tr("GOOD"), "Good");  // a failed load keeps the table in force
}

TEST_F(Translation, AnUnclosedQuoteCostsOnlyItsOwnRow) {
    // A quote opened by mistake would run on to the next quote in the table; the row is dropped
    // and every line after it read again. Quoted texts that span lines still read whole.
    LogCapture log;
    ASSERT_TRUE(server().load_table_text("strings",
                                         "keys,en\n"
                                         "A,\"oops\n"
                                         "B,Bee\n"
                                         "C,Sea\n"
                                         "HELP,\"two\nlines\"\n"
                                         "D,Dee\n",
                                         "t.csv"));
    EXPECT_EQ(log.count(LogLevel::Warning), 1);
    EXPECT_EQ(log.count(LogLevel::Warning, "t.csv: line 2 "), 1);
    EXPECT_EQ(server().tr("A"), "A");
    EXPECT_EQ(server().tr("B"), "Bee");
    EXPECT_EQ(server().tr("C"), "Sea");
    EXPECT_EQ(server().tr("HELP"), "two\nlines");
    EXPECT_EQ(server().tr("D"), "Dee");
}

TEST_F(Translation, AQuoteOpenedByMistakeInTheShippedTableCostsOneRow) {
    // Read under the server's own size limit for tables, so the test fails here if the shipped
    // file outgrows it.
    auto file = read_file(source_dir() / "game/localization/strings.csv", TranslationServer::MAX_TABLE_BYTES);
    ASSERT_TRUE(file.ok);
    const CsvResult shipped = parse_csv(file.data);
    // The table has to parse without a bad line before it is damaged; otherwise the single warning
    // expected below could not be put down to the inserted quote.
    ASSERT_TRUE(shipped.bad_lines.empty());
    ASSERT_GT(shipped.rows.size(), 100u);
    // Each candidate row's English text gets an opening quote and no closing one: the first row,
    // one in the middle, and the row just before a text that spans lines.
    std::vector<std::size_t> picks{1, shipped.rows.size() / 2};
    // Row 0 is the header. Starting at row 2 keeps r - 1 at 1 or more, so the header is never
    // picked for damage.
    for (std::size_t r = 2; r < shipped.rows.size(); ++r)
        if (shipped.rows[r].fields[1].find('\n') != std::string::npos) {
            picks.push_back(r - 1);
            break;
        }
    ASSERT_EQ(picks.size(), 3u) << "the shipped table has a text that spans lines";
    for (std::size_t pick : picks) {
        const CsvRow& damaged = shipped.rows[pick];
        SCOPED_TRACE(damaged.fields[0]);
        // A text with a line break or a quote is written quoted in the file, and the search for
        // the plain "key,text," below would not find it.
        ASSERT_EQ(damaged.fields[1].find_first_of("\n\""), std::string::npos);
        // The row's first line, with its English text opened by a quote.
        std::string text = file.data;
        const std::string plain = damaged.fields[0] + "," + damaged.fields[1] + ",";
        // The leading line break anchors the match to the start of a line, so a key that ends
        // another key, or appears within a text, is not hit.
        const std::size_t at = text.find("\n" + plain);
        ASSERT_NE(at, std::string::npos);
        // Skips the line break, the key and the comma. With a two-letter key and the break at 10,
        // the key fills 11 and 12, the comma is at 13 and the quote goes in at 14.
        text.insert(at + 1 + damaged.fields[0].size() + 1, "\"");
        // Every pick starts from an empty server; rows left from the previous round could hide one
        // that this round lost.
        server().reset();
        server().set_locale("en");
        LogCapture log;
        ASSERT_TRUE(server().load_table_text("strings", text, "strings.csv"));
        EXPECT_EQ(log.count(LogLevel::Warning), 1);
        EXPECT_EQ(log.count(LogLevel::Warning, "strings.csv: line " + std::to_string(damaged.line) + " "), 1);
        // Compares against the undamaged parse: the picked row has to be gone and all others must
        // read exactly as before, including the text that spans lines.
        for (std::size_t r = 1; r < shipped.rows.size(); ++r) {
            const std::string& key = shipped.rows[r].fields[0];
            if (r == pick) EXPECT_FALSE(server().has_translation(key));
            else EXPECT_EQ(server().tr(key), shipped.rows[r].fields[1]) << key;
        }
    }
}

TEST_F(Translation, OversizedTextsAndHeadersAreRefusedQuickly) {
    // The limit is in bytes and inclusive: a text of exactly this size loads, one byte more costs
    // the row.
    const std::size_t cap = TranslationServer::MAX_ENTRY_BYTES;
    std::string huge;  // 1 MB in 500,000 lines
    for (int i = 0; i < 500000; ++i) huge += "x\n";
    {
        LogCapture log;
        ASSERT_TRUE(server().load_table_text("strings",
                                             "keys,en\n"
                                             "AT_CAP," + std::string(cap, 'a') + "\n"
                                             "OVER_CAP," + std::string(cap + 1, 'a') + "\n"
                                             "HUGE,\"" + huge + "\"\n"
                                             "AFTER,fine\n",
                                             "big.csv"));
        EXPECT_EQ(server().tr("AT_CAP").size(), cap);
        EXPECT_FALSE(server().has_translation("OVER_CAP"));
        EXPECT_FALSE(server().has_translation("HUGE"));
        EXPECT_EQ(server().tr("AFTER"), "fine") << "the whole oversized row goes, and nothing after it";
        EXPECT_EQ(log.count(LogLevel::Warning), 2);
        EXPECT_EQ(log.count(LogLevel::Warning, "big.csv: line 3 "), 1);
        EXPECT_EQ(log.count(LogLevel::Warning, "big.csv: line 4 "), 1);
    }
    // A header of the key, "en", then `more` columns of `name`, and one row to fit it.
    auto table = [](std::size_t more, const char* name) {
        // For more = 2 and the name sv this builds "keys,en,sv,sv" and the row "K,k,,", four
        // fields each, so the row itself never gives cause for a warning.
        std::string text = "keys,en";
        for (std::size_t i = 0; i < more; ++i) text += std::string(",") + name;
        return text + "\nK,k" + std::string(more, ',') + "\n";
    };
    const std::size_t columns = TranslationServer::MAX_TABLE_COLUMNS;
    {
        LogCapture log;
        // The key and en take two columns, so columns - 2 more fill the table exactly to the
        // limit. The repeated "_notes" columns bring no warning, unlike a repeated language.
        EXPECT_TRUE(server().load_table_text("wide", table(columns - 2, "_notes"), "wide.csv")) << "at the cap";
        EXPECT_EQ(log.count(LogLevel::Warning), 0);
        EXPECT_EQ(server().tr("K"), "k");
    }
    for (std::size_t more : {columns - 1, std::size_t{200000}}) {
        LogCapture log;
        EXPECT_FALSE(server().load_table_text("wider", table(more, "sv"), "wider.csv")) << more;
        EXPECT_EQ(log.count(LogLevel::Warning), 1);
        EXPECT_EQ(log.count(LogLevel::Warning, "wider.csv: line 1 "), 1);
    }
    {
        // Every column of a language named before is reported, each once.
        LogCapture log;
        EXPECT_TRUE(server().load_table_text("wide", table(columns - 2, "sv"), "wide.csv"));
        // Of the columns - 2 columns called sv, the first introduces the language and the other
        // columns - 3 repeat it. With a limit of 10 that would be eight sv columns and seven
        // warnings. The table still loads.
        EXPECT_EQ(log.count(LogLevel::Warning, "is not a new language"), static_cast<int>(columns) - 3);
    }
}

TEST_F(Translation, TablesLoadOnlyFromInsideTheDataRoot) {
    TempDir dir;
    std::filesystem::create_directories(dir / "data/app/localization");
    std::ofstream(dir / "data/app/localization/shell_strings.csv") << "keys,en\nHELLO,Hello\n";
    // This file exists and is well formed, so the refusal below comes from where it lies and not
    // from a missing or broken file.
    std::ofstream(dir / "outside.csv") << "keys,en\nHELLO,Outside\n";
    // load_table takes paths relative to this root, so "../outside.csv" leads from data up to the
    // file beside it.
    RecordLoader::instance().set_data_root(dir / "data");
    LogCapture log;
    EXPECT_FALSE(server().load_table("strings", "../outside.csv"));
    EXPECT_EQ(log.count(LogLevel::Warning, "outside the data folder"), 1);
    EXPECT_TRUE(server().load_table("shell_strings", "app/localization/shell_strings.csv"));
    EXPECT_EQ(server().tr("HELLO"), "Hello");
}

TEST_F(Translation, LocaleTagsAreNormalisedOrRefused) {
    // Case is corrected, a hyphen becomes an underscore, and an encoding (.UTF-8) or modifier
    // (@euro) is cut off. A tag with an empty part, as in sv__SE or en_, or with a foreign
    // character gives the empty string, which stands for refused.
    const std::pair<const char*, const char*> cases[] = {
        {"sv", "sv"},           {"SV_se", "sv_SE"},      {"sv-SE.UTF-8", "sv_SE"}, {"de_DE@euro", "de_DE"},
        {"zh_Hant_TW", "zh_Hant_TW"}, {"es_419", "es_419"}, {"", ""}, {"sv__SE", ""}, {"sv;rm", ""},
        {"../etc", ""},         {"en_", ""},
    };
    for (auto [in, out] : cases) EXPECT_EQ(TranslationServer::normalize_locale(in), out) << in;
    LogCapture log;
    EXPECT_FALSE(server().set_locale("sv;rm"));
    // A refused tag leaves the language chosen in SetUp in force.
    EXPECT_EQ(server().get_locale(), "en");
    EXPECT_EQ(log.count(LogLevel::Warning), 1);
}

TEST_F(Translation, SystemLocaleReadsTheEnvironmentAsATagOnly) {
    // A null pointer means the variable is unset, which differs from an empty string: the second
    // case sets LC_ALL to nothing and still expects LANG to decide.
    struct Env {
        const char* lc_all;
        const char* lc_messages;
        const char* lang;
        const char* expected;
    };
    // LC_ALL goes before LC_MESSAGES and that before LANG, and the first with a value settles it.
    // In the fourth case C in LC_ALL gives en at once, without going on to the sv_SE in LANG.
    const Env cases[] = {
        {nullptr, "sv_SE.UTF-8", "en_US.UTF-8", "sv_SE"},
        {"", nullptr, "de_DE.UTF-8", "de_DE"},
        {"fr_FR", "sv_SE", "de_DE", "fr_FR"},
        {"C", nullptr, "sv_SE", "en"},
        {nullptr, nullptr, "POSIX", "en"},
        {nullptr, nullptr, "$(reboot)", "en"},
        {nullptr, nullptr, nullptr, "en"},
    };
    auto set = [](const char* var, const char* value) {
        // setenv needs a real string, so null takes the other branch; the 1 makes it overwrite a
        // value already there.
        if (value) setenv(var, value, 1);
        else unsetenv(var);
    };
    // All three variables are written in each round, so nothing from the round before or from the
    // machine running the test takes part.
    for (const Env& e : cases) {
        set("LC_ALL", e.lc_all);
        set("LC_MESSAGES", e.lc_messages);
        set("LANG", e.lang);
        EXPECT_EQ(TranslationServer::system_locale(), e.expected) << (e.lang ? e.lang : "-");
    }
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    unsetenv("LANG");
}

TEST(FormatTranslated, FillsPlaceholdersAndToleratesMismatches) {
    struct Case {
        const char* text;
        std::vector<Value> args;
        // Null where the exact text does not matter and just its length is checked.
        const char* expected;
    };
    // Numbered placeholders pick by position: in "%2$s, %1$s" the second argument comes first.
    // Widths work as in printf, so 42 in %05d gives 00042 and 7 in %-3d is padded on the right. An
    // empty Value prints as nothing, which leaves the space at the end of "true 2.5 ".
    const Case cases[] = {
        {"Music %d%%", {70}, "Music 70%"},
        {"%s has %d coins", {"Ann", 3}, "Ann has 3 coins"},
        {"%2$s, %1$s", {"first", "second"}, "second, first"},
        {"%d", {0.7 * 100}, "70"},
        {"%.1f km", {3.14159}, "3.1 km"},
        {"%05d|%-3d|%4s", {42, 7, "ab"}, "00042|7  |  ab"},
        {"%s %s %s", {true, 2.5, Value()}, "true 2.5 "},
        {"%d", {"seven"}, "seven"},
        // More placeholders than arguments: the rest show as written.
        {"%d of %d", {1}, "1 of %d"},
        {"%3$s", {"a"}, "%3$s"},
        // More arguments than placeholders: the text as it is.
        {"No placeholder", {5}, "No placeholder"},
        // Never handed to printf: these stay text.
        {"%n%p%x %", {1, 2}, "%n%p%x %"},
        {"%99999999999d", {1}, nullptr},
    };
    for (const Case& c : cases) {
        std::string got = format_translated(c.text, c.args);
        if (c.expected) EXPECT_EQ(got, c.expected) << c.text;
        else EXPECT_LE(got.size(), 100u) << c.text;  // widths are capped
    }
}

TEST_F(Translation, CharactersInUseAreEveryTextsOnce) {
    // The å occurs in both tables and the 7 twice in one text, yet each is expected once; the
    // empty Swedish cell adds nothing.
    ASSERT_TRUE(server().load_table_text("a", "keys,en,sv\nHI,Hej,Hej då\nNUM,\"7, 7\",\n", "a.csv"));
    ASSERT_TRUE(server().load_table_text("b", "keys,en\nAA,Åå\n", "b.csv"));
    std::string chars = server().characters_in_use();
    // A multiset keeps duplicates, so a character returned twice fails the comparison where a set
    // would hide it.
    std::multiset<std::string> seen;
    for (std::size_t i = 0; i < chars.size();) {
        // Steps through UTF-8 by hand: a byte with its top bit set starts a two-byte character.
        // That is enough here because å and Å, the only characters beyond ASCII in these tables,
        // take two bytes each.
        const std::size_t n = (static_cast<unsigned char>(chars[i]) & 0x80) ? 2 : 1;
        seen.insert(chars.substr(i, n));
        i += n;
    }
    // Every table and language, each character once; keys and spaces are not texts to draw.
    EXPECT_EQ(seen, (std::multiset<std::string>{"H", "e", "j", "d", "\u00e5", "7", ",", "\u00c5"}));
}

}  // namespace
