// The collection in the running app, rendered headless at 1080 x 1920 and held to goldens.
#include <gtest/gtest.h>

#include "game/scripts/ui/collection_panel.h"
#include "platform/render/image.h"
#include "platform/ui/scroll_container.h"
#include "tests/overlays/overlay_screen_host.h"
#include "tests/support/golden.h"

namespace {
// Each test puts the game and the locale in place before opening the panel, then steps two frames
// and compares a screenshot with a stored picture. The app, its game and the mounted panel are
// made anew for every test, so counts written into `seen` do not carry over.
class CollectionScreen : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(shell.app.booted());
        panel = shell.host->mount<CollectionPanel>();
        game = shell.host->game.get();
        shell.app.step();
    }
    void TearDown() override {
        panel->close();
        // The translation server is one shared instance, so without this a Swedish test would set
        // the language of the next one.
        TranslationServer::instance().set_locale("en");
    }
    void expect_golden(const char* name) {
        auto shot = shell.app.screenshot();
        // A failed ASSERT leaves just this helper, which keeps the dereference below away from a
        // missing shot; the calling test goes on.
        ASSERT_TRUE(shot);
        EXPECT_TRUE(matches_golden(*shot, std::string("tests/overlays/goldens/") + name + ".png"));
    }

    OverlayApp shell;
    CollectionPanel* panel = nullptr;
    MergeGame* game = nullptr;
};

TEST_F(CollectionScreen, DiscoveredAndUndiscoveredRungsOfThePlayersIsle) {
    const auto ids = game->catalogue->ids();
    ASSERT_GE(ids.size(), 3u);
    game->seen[ids[0]] = 3;
    game->seen[ids[1]] = 5;
    // An explicit 0 makes an entry that exists yet counts nothing.
    game->seen[ids[2]] = 0;
    panel->open(game);
    shell.app.step(2);
    expect_golden("collection_world1_isle1");

    // Scrolled to its end the lower fade is gone and the upper one shows.
    auto* scroll = find_named<ScrollContainer>(panel, "Scroll");
    scroll->set_scroll(scroll->max_scroll());
    shell.app.step(2);
    expect_golden("collection_world1_isle1_end");
}

TEST_F(CollectionScreen, EveryRungNamedUnderATallTopAndBottomInsetInSwedish) {
    for (Name id : game->catalogue->ids()) game->seen[id] = 5;
    TranslationServer::instance().set_locale("sv");
    panel->set_safe_margins({0, 96, 0, 120});
    panel->open(game);
    shell.app.step(2);
    expect_golden("collection_world1_isle1_inset_sv");
}

TEST_F(CollectionScreen, AWorldAheadUnderItsCoverInSwedish) {
    TranslationServer::instance().set_locale("sv");
    panel->open(game);
    // Worlds count from 0, so 1 is the golden's world2.
    panel->show_world(1);
    shell.app.step(2);
    expect_golden("collection_world2_locked_sv");
}
}  // namespace
