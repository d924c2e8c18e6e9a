// Both overlays under a stand-in for the game screen, wired the way the game screen wires them:
// Done answered with close(), a world question answered through one pending question.
#include <gtest/gtest.h>

#include "game/scripts/ui/collection_panel.h"
#include "game/scripts/ui/isle_map.h"
#include "platform/ui/button.h"
#include "tests/overlays/overlay_fixture.h"

namespace {
class ScreenStandIn : public Control {
public:
    explicit ScreenStandIn(std::shared_ptr<const WorldSet> worlds) : Control("Game") {
        set_anchors_and_offsets_preset(LayoutPreset::FullRect);
        set_mouse_filter(MouseFilter::Ignore);
        game = MergeGame::in_worlds(worlds->playable(), 9);
        game->start_new();
        map = make_child<IsleMap>();
        collection = make_child<CollectionPanel>();
        map->configure(worlds);
        collection->configure(worlds);
        map->close_requested.connect(sigc::mem_fun(*map, &IsleMap::close));
        collection->close_requested.connect(sigc::mem_fun(*collection, &CollectionPanel::close));
        map->world_choice_requested.connect(sigc::mem_fun(*this, &ScreenStandIn::on_map_world_question));
        collection->world_choice_requested.connect(sigc::mem_fun(*this, &ScreenStandIn::on_collection_world_question));
    }
    ~ScreenStandIn() override {
        map->close();
        collection->close();
    }

    // The shell's choice list answers at once with the row `answer`.
    void on_map_world_question(std::vector<std::string> options, int current) {
        asked = options;
        marked = current;
        pending = "map_world";
        answer_pending();
    }
    void on_collection_world_question(std::vector<std::string> options, int current) {
        asked = options;
        marked = current;
        pending = "world";
        answer_pending();
    }
    void answer_pending() {
        const std::string question = std::exchange(pending, "");
        if (question == "map_world") map->show_world(answer);
        else if (question == "world") collection->show_world(answer);
    }

    std::unique_ptr<MergeGame> game;
    IsleMap* map = nullptr;
    CollectionPanel* collection = nullptr;
    std::vector<std::string> asked;
    int marked = -1;
    int answer = 1;
    std::string pending;
};

class OverlayHost : public ::testing::Test {
protected:
    void SetUp() override {
        set_up_app_services();
        screen = host.screen->add(std::make_unique<ScreenStandIn>(shipped_worlds()));
        host.frame();
    }
    Button* button(Control* overlay, const char* name) const { return find_named<Button>(overlay, name); }

    OverlayTree host;
    ScreenStandIn* screen = nullptr;
};

TEST_F(OverlayHost, EachWorldAnswerMovesOnlyTheOverlayThatAsked) {
    screen->map->open(screen->game.get());
    host.frame();
    host.tap(button(screen->map, "World"));
    EXPECT_EQ(screen->asked, (std::vector<std::string>{"The Driftwood Isles", "The Lantern Reach"}));
    EXPECT_EQ(screen->marked, 0);
    EXPECT_EQ(screen->map->showing_world(), 1);
    EXPECT_EQ(screen->collection->showing_world(), -1) << "the collection did not ask";
    EXPECT_EQ(screen->game->world, 0);

    screen->collection->open(screen->game.get());
    host.frame();
    host.tap(button(screen->collection, "World"));
    EXPECT_EQ(screen->collection->showing_world(), 1);
    EXPECT_EQ(screen->map->showing_world(), 1);
    EXPECT_EQ(screen->game->world, 0);
}

TEST_F(OverlayHost, DoneClosesEachOverlayThroughItsOwner) {
    screen->map->open(screen->game.get());
    screen->collection->open(screen->game.get());
    host.frame();
    host.tap(button(screen->collection, "Done"));
    EXPECT_FALSE(screen->collection->is_open());
    EXPECT_TRUE(screen->map->is_open());
    host.tap(button(screen->map, "Done"));
    EXPECT_FALSE(screen->map->is_open());
    EXPECT_EQ(screen->map->showing_world(), -1);
}

TEST_F(OverlayHost, AnOpenOverlayTakesThePressesMeantForTheBoardBeneath) {
    auto* board = host.screen->make_child<Button>("Board");
    board->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    host.screen->move_child(board, 0);
    int pressed = 0;
    board->pressed.connect([&pressed] { ++pressed; });
    host.frame();
    for (Control* overlay : {static_cast<Control*>(screen->map), static_cast<Control*>(screen->collection)}) {
        if (overlay == screen->map) screen->map->open(screen->game.get());
        else screen->collection->open(screen->game.get());
        host.frame();
        host.tap(Vec2(540, 1000));
        EXPECT_EQ(pressed, 0) << overlay->name();
        if (overlay == screen->map) screen->map->close();
        else screen->collection->close();
    }
    host.frame();
    host.tap(Vec2(540, 1000));
    EXPECT_EQ(pressed, 1);
}
}  // namespace
