// The three cards drawn headless, each as the host would first show it.
#include <gtest/gtest.h>

#include "addons/keelwork/modules/logic/kw_score_table.h"
#include "addons/keelwork/modules/panels/kw_highscore_panel.h"
#include "addons/keelwork/modules/panels/kw_name_entry.h"
#include "addons/keelwork/modules/panels/kw_round_over_panel.h"
#include "platform/render/image.h"
#include "platform/ui/line_edit.h"
#include "tests/fxmods/screens_fixture.h"
#include "tests/support/golden.h"

namespace {

// Two of the rows carry a name and one has none, so the picture also covers the "Anonymous"
// fallback and scores padded to six digits.
TEST(PanelScreens, HighscorePanelWithTheNewRunPickedOut) {
    ModuleScreen s([](Control& root) {
        auto* panel = root.make_child<KWHighscorePanel>();
        panel->set_texts("Done", "Anonymous", "---", "Play again");
        panel->set_score_digits(6);
        panel->set_alternate_visible(true);
        KWScoreTable table(5, 12);
        table.submit(11510, "Mira", "2026-07-30");
        table.submit(7100, "Jonas", "2026-07-31");
        table.submit(5200, "", "2026-08-01");
        panel->show_table("High scores", table.get_entries(), 1);
    });
    ASSERT_TRUE(s.app.booted());
    s.app.step(2);
    auto shot = s.app.screenshot();
    ASSERT_TRUE(shot);
    EXPECT_TRUE(matches_golden(*shot, "tests/fxmods/goldens/highscore_panel.png"));
}

TEST(PanelScreens, NameEntryOpenedWithAName) {
    // Filled in by the builder below, which runs inside the screen; it stays null until then,
    // hence the boot check before its first use.
    KWNameEntry* entry = nullptr;
    ModuleScreen s([&](Control& root) {
        entry = root.make_child<KWNameEntry>();
        entry->set_max_length(8);
        entry->set_show_skip(true);
        entry->set_texts("A new best!", "Place 2", "Up to 8 letters", "Save", "Skip", "Your name");
        entry->open("  Ada  ");
    });
    ASSERT_TRUE(s.app.booted());
    s.app.step(2);
    EXPECT_TRUE(entry->get_field()->has_focus());
    // The opened name was trimmed and the caret stands after it, so one typed letter turns "Ada"
    // into "Adam". Untrimmed blanks would have ended up in between.
    s.app.text("m");
    s.app.step(2);
    EXPECT_EQ(entry->get_entered_name(), "Adam");
    auto shot = s.app.screenshot();
    ASSERT_TRUE(shot);
    EXPECT_TRUE(matches_golden(*shot, "tests/fxmods/goldens/name_entry.png"));
}

TEST(PanelScreens, RoundOverPanelWithThreeWaysOn) {
    // Declared before the screen and so destroyed after it, because the handler below keeps a
    // reference to it.
    std::vector<int> answers;
    KWRoundOverPanel* card = nullptr;
    ModuleScreen s([&](Control& root) {
        card = root.make_child<KWRoundOverPanel>();
        card->open("Time!", {"Level 3 reached", "11510 points"}, {"Play again", "High scores", "Menu"});
        card->chosen.connect([&](int i) { answers.push_back(i); });
    });
    ASSERT_TRUE(s.app.booted());
    s.app.step(2);
    auto shot = s.app.screenshot();
    ASSERT_TRUE(shot);
    EXPECT_TRUE(matches_golden(*shot, "tests/fxmods/goldens/round_over_panel.png"));
    // Tapped only after the picture is taken, so no pressed look gets into it. The button names
    // count from 1 and the answers from 0, so Choice2 answers 1.
    ASSERT_TRUE(s.app.tap("RoundOverPanel/Content/Buttons/Choice2"));
    EXPECT_EQ(answers, (std::vector<int>{1}));
}

}  // namespace
