/*
 * Checks that a translated label builds its shown text from a key, the row for the current
 * language and a list of arguments, and builds it again when one of these changes. The fixture
 * loads one small table into the shared translation server before each test and resets the server
 * afterwards, so a table or language from one test does not leak into the next.
 */
#include <gtest/gtest.h>

#include "addons/keelwork/ui/kw_translated_label.h"
#include "platform/i18n/translation_server.h"

namespace {

constexpr const char* TABLE = "keys,en,sv\n"
                              "GREETING,Good morning,God morgon\n"
                              "MOVES_LEFT,%d moves left,%d drag kvar\n"
                              "PLAIN,No placeholder here,Ingen platshållare\n"
                              "TWO_TEXTS,%s and %s,%s och %s\n"
                              "ODD,%n %x 100%,%n %x 100%\n";

class TranslatedLabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ts().reset();
        ASSERT_TRUE(ts().load_table_text("kw_test", TABLE, "kw_test"));
        ASSERT_TRUE(ts().set_locale("en"));
    }
    void TearDown() override { ts().reset(); }
    static TranslationServer& ts() { return TranslationServer::instance(); }
};

TEST_F(TranslatedLabelTest, ComposesTheTranslationWithItsArguments) {
    // Arguments fill placeholders from the left: "salt" takes the first %s and leaves the second
    // standing, and the surplus 5 for PLAIN is dropped. %d also takes the text "many", while %n,
    // %x and a lone % are no placeholders and come through as written.
    struct Case {
        const char* key;
        std::vector<Value> args;
        const char* shown;
    } cases[] = {
        {"GREETING", {}, "Good morning"},
        {"MOVES_LEFT", {7}, "7 moves left"},
        {"PLAIN", {5}, "No placeholder here"},
        {"TWO_TEXTS", {"salt"}, "salt and %s"},
        {"MOVES_LEFT", {"many"}, "many moves left"},
        {"ODD", {1, 2}, "%n %x 100%"},
        {"NO_SUCH_KEY", {}, "NO_SUCH_KEY"},
    };
    for (const auto& c : cases) {
        KWTranslatedLabel label;
        label.set_key(c.key, c.args);
        EXPECT_EQ(label.shown_text(), c.shown) << c.key;
        // This holds for NO_SUCH_KEY too, although its shown text equals the key.
        EXPECT_FALSE(label.text_is_key());
    }
    KWTranslatedLabel label;
    label.set_key("MOVES_LEFT", {7});
    label.set_format_arguments({8});
    EXPECT_EQ(label.shown_text(), "8 moves left");
    EXPECT_EQ(label.get_translation_key(), Name("MOVES_LEFT"));
    label.set_translation_key("GREETING");
    EXPECT_EQ(label.shown_text(), "Good morning");
}

TEST_F(TranslatedLabelTest, FollowsTheLanguage) {
    KWTranslatedLabel counted, plain;
    counted.set_key("MOVES_LEFT", {3});
    plain.set_key("GREETING");
    // Neither label is touched after this; counted must have kept its 3 to fill the Swedish row.
    ASSERT_TRUE(ts().set_locale("sv"));
    EXPECT_EQ(counted.shown_text(), "3 drag kvar");
    EXPECT_EQ(plain.shown_text(), "God morgon");
    ASSERT_TRUE(ts().set_locale("en"));
    EXPECT_EQ(counted.shown_text(), "3 moves left");
    EXPECT_EQ(plain.shown_text(), "Good morning");
}

TEST_F(TranslatedLabelTest, ATableLoadedAfterTheKeyWasSetIsShown) {
    KWTranslatedLabel label;
    label.set_key("LATE", {2});
    EXPECT_EQ(label.shown_text(), "LATE");
    // The key and its argument 2 outlive the missing row, so loading the table is enough to fill
    // it in.
    ASSERT_TRUE(ts().load_table_text("late", "keys,en\nLATE,%d came late\n", "late"));
    EXPECT_EQ(label.shown_text(), "2 came late");
    ts().remove_table("late");
    EXPECT_EQ(label.shown_text(), "LATE");
}

TEST_F(TranslatedLabelTest, WithoutAKeyTheHandSetTextStays) {
    KWTranslatedLabel label;
    label.set_text("Set by hand");
    label.set_key("");
    EXPECT_EQ(label.shown_text(), "Set by hand");
    ASSERT_TRUE(ts().set_locale("sv"));
    EXPECT_EQ(label.shown_text(), "Set by hand");
}

}  // namespace
