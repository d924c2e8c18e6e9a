// Both overlays under a stand-in for the game screen, wired the way the game screen wires them:
// Done answered with close(), a world question answered through one pending question.
#include <gtest/gtest.h>

#include <array>

#include "game/scripts/ui/collection_panel.h"
#include "game/scripts/ui/fitted_button.h"
#include "game/scripts/ui/isle_map.h"
#include "platform/render/text_layout.h"
#include "platform/ui/button.h"
#include "platform/ui/margin_container.h"
#include "tests/overlays/overlay_fixture.h"

namespace {
// Plays the owner's part for both overlays. It holds the game they are opened with, closes them
// when they ask, and passes each world answer back to the overlay that raised the question. The
// overlays are its child nodes, so `map` and `collection` are plain pointers that live as long as
// it does.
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
        // An overlay only asks to be closed; this connection is what makes its Done button work.
        map->close_requested.connect(sigc::mem_fun(*map, &IsleMap::close));
        collection->close_requested.connect(sigc::mem_fun(*collection, &CollectionPanel::close));
        // Both questions carry the same arguments and do not say who asked, so each overlay gets
        // its own handler.
        map->world_choice_requested.connect(sigc::mem_fun(*this, &ScreenStandIn::on_map_world_question));
        collection->world_choice_requested.connect(sigc::mem_fun(*this, &ScreenStandIn::on_collection_world_question));
    }
    // The game is a member and goes before the base class releases the child nodes. Closing both
    // overlays first means neither is still open on a game that no longer exists.
    ~ScreenStandIn() override {
        map->close();
        collection->close();
    }

    // The shell's choice list answers at once with the row `answer`.
    void on_map_world_question(std::vector<std::string> options, int current) {
        asked = options;
        marked = current;
        // Records who asked, since the answer is only a row number. "map_world" leads back to the
        // map and "world" to the collection.
        pending = "map_world";
        answer_pending();
    }
    void on_collection_world_question(std::vector<std::string> options, int current) {
        asked = options;
        marked = current;
        pending = "world";
        answer_pending();
    }
    // The pending question is cleared before the answer is applied, so it is answered once: a
    // second call finds an empty string and moves neither overlay. A question raised while
    // show_world runs would also not be wiped out afterwards.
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
    // Row 1 is the second world. A new game starts in world 0, so the answer makes a visible
    // change.
    int answer = 1;
    std::string pending;
};

class OverlayHost : public ::testing::Test {
protected:
    void SetUp() override {
        set_up_app_services();
        // The scene takes ownership and `screen` keeps a plain pointer. The frame after it lays
        // out both overlays while they are still closed.
        screen = host.screen->add(std::make_unique<ScreenStandIn>(shipped_worlds()));
        host.frame();
    }
    // Searches below one overlay, because both have buttons named "World" and "Done" and a search
    // from the screen would find the map's first.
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

    // The map stays open underneath. The collection was added after it and so lies on top, where
    // its buttons receive the taps.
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
    // The upper overlay is closed first; until then it covers the map's own Done button.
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
TEST_F(OverlayHost, AWorldNameTooLongForItsButtonNeverWidensEitherOverlay) {
    // Two worlds are needed for the World button to show at all. The first name is long but fits
    // at a smaller size, while the second is 120 wide letters with no break, too long even at the
    // least size.
    ScratchJourney journey({{{1}}, {{1}}});
    TranslationServer::instance().load_table_text(
        Name("long"),
        "keys,en,sv\n"
        "WORLD_1,The Sunken Lanterns of the Far Northern Reach,De sjunkna lyktorna i det fjärran nordliga sundet\n"
        "WORLD_2," + std::string(120, 'W') + "," + std::string(120, 'V') + "\n",
        "long");
    auto* stand_in = host.screen->add(std::make_unique<ScreenStandIn>(journey.set));
    // Left, top, right, bottom: once without insets and once with 96 at the top and 120 at the
    // bottom.
    const std::array<std::array<double, 4>, 2> insets{{{0, 0, 0, 0}, {0, 96, 0, 120}}};
    for (const auto& inset : insets) {
        stand_in->map->set_safe_margins(inset);
        stand_in->collection->set_safe_margins(inset);
        for (const char* locale : {"en", "sv"}) {
            TranslationServer::instance().set_locale(locale);
            for (Control* overlay : {static_cast<Control*>(stand_in->map), static_cast<Control*>(stand_in->collection)}) {
                for (int world = 0; world < 2; ++world) {
                    SCOPED_TRACE(std::string(overlay->name()) + " " + locale + " inset " +
                                 std::to_string(static_cast<int>(inset[1])) + " world " + std::to_string(world + 1));
                    if (overlay == stand_in->map) {
                        stand_in->map->open(stand_in->game.get());
                        stand_in->map->show_world(world);
                    } else {
                        stand_in->collection->open(stand_in->game.get());
                        stand_in->collection->show_world(world);
                    }
                    host.frame(2);
                    auto* frame = find_named<MarginContainer>(overlay, "Frame");
                    // The column holds the overlay's content, so a button that grew with its text
                    // would push its right edge past the frame's margin. Half a pixel is allowed
                    // for rounding.
                    const Rect2 column = find_named(frame, "Column")->global_rect();
                    EXPECT_LE(column.right(), 1080 - frame->margin(SIDE_RIGHT) + 0.5) << "the column outgrew the screen";
                    const Rect2 done = find_named<Button>(overlay, "Done")->global_rect();
                    EXPECT_NEAR(done.left(), 1080 - done.right(), 2) << "Done left the middle of its line";
                    auto* button = find_named<FittedButton>(overlay, "World");
                    ASSERT_TRUE(button);
                    const auto text = button->text_layout();
                    // The width left for text once the padding of the button's normal style is
                    // taken off.
                    const double room =
                        button->style_for(ButtonState::Normal).content_rect({{}, button->size()}).size.x;
                    EXPECT_LE(text->size().x, room + 0.5);
                    EXPECT_GE(text->style().size, FittedButton::MIN_FONT_SIZE);
                    if (world == 0) {
                        EXPECT_FALSE(text->is_ellipsized()) << "a long name is set smaller first";
                        // The size in use must be below the size the button's style asks for,
                        // which shows that the name was shrunk and did not simply fit.
                        EXPECT_LT(text->style().size, button->text_style().size);
                    } else {
                        EXPECT_TRUE(text->is_ellipsized()) << "past the least size it is cut";
                    }
                    // Closed before the next pass, so that no pass starts with the other overlay
                    // still open.
                    if (overlay == stand_in->map) stand_in->map->close();
                    else stand_in->collection->close();
                }
            }
        }
    }
    // The table is shared by the whole process and would go on naming the worlds in later tests.
    TranslationServer::instance().set_locale("en");
    TranslationServer::instance().remove_table(Name("long"));
}
}  // namespace
