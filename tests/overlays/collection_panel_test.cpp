/*
 * Exercises the collection panel, which lists the merge chains of one isle at a time and shows how
 * far the player has got in each. Tests build a game and a panel, open the panel on the game, and
 * then move the view with show_world or a tap on a tab. What is shown is read back from named
 * controls, mostly through the fixture's lookups. Looking around must leave the game's own world
 * and level as they were. The panel works on a game it does not own, so it has to be closed before
 * that game may go.
 */
#include <gtest/gtest.h>

#include <array>

#include "game/scripts/level_definition.h"
#include "game/scripts/merge_catalogue.h"
#include "game/scripts/merge_chain.h"
#include "game/scripts/ui/collection_panel.h"
#include "game/scripts/ui/collection_tab.h"
#include "game/scripts/ui/merge_tile.h"
#include "game/scripts/world_definition.h"
#include "game/scripts/world_set.h"
#include "platform/i18n/format_translated.h"
#include "platform/ui/button.h"
#include "platform/ui/hbox_container.h"
#include "platform/ui/label.h"
#include "platform/ui/margin_container.h"
#include "platform/ui/panel.h"
#include "platform/ui/scroll_container.h"
#include "platform/ui/texture_rect.h"
#include "platform/ui/vbox_container.h"
#include "tests/overlays/overlay_fixture.h"
#include "tests/support/word_breaks.h"

namespace {
// No inset and the layout case's phone: the panel's frame grows by each.
const std::array<std::array<double, 4>, 2> INSETS{{{0, 0, 0, 0}, {0, 96, 0, 120}}};

// Holds the host tree, the panel and the lookups that the tests share. The game stays a local of
// each test and is already destroyed when TearDown runs.
class CollectionTest : public ::testing::Test {
protected:
    void SetUp() override { set_up_app_services(); }
    void TearDown() override {
        // The tests' games go before the panel does: it must not read them any more.
        if (panel) panel->close();
        // Comes after the close, because a change of language makes an open panel compose its
        // contents again. Locale and data root are shared by the process and go back to their
        // usual values here.
        TranslationServer::instance().set_locale("en");
        RecordLoader::instance().set_data_root(data_tree());
    }

    // Leaves the panel configured but closed, so a test can look at it before opening. The host's
    // screen owns it, and the fixture keeps a plain pointer.
    CollectionPanel& make_panel(std::shared_ptr<const WorldSet> worlds) {
        panel = host.screen->make_child<CollectionPanel>();
        panel->configure(std::move(worlds));
        host.frame();
        return *panel;
    }
    // A started game over the shipped worlds. The caller must keep the returned pointer for as
    // long as the panel is open, since open is given only the bare address.
    std::unique_ptr<MergeGame> shipped_game() {
        auto game = MergeGame::in_worlds(shipped_worlds()->playable(), 3);
        game->start_new();
        return game;
    }
    // These lookups search by name on each call instead of keeping pointers, because the panel
    // builds its tabs and rows anew when the view or the language changes.
    Button* world_button() const { return find_named<Button>(panel, "World"); }
    HBoxContainer* tabs() const { return find_named<HBoxContainer>(panel, "Tabs"); }
    VBoxContainer* rows() const { return find_named<VBoxContainer>(panel, "Rows"); }
    Panel* locked() const { return find_named<Panel>(panel, "Locked"); }
    // The row of a chain: its count and its rungs' names.
    struct Row {
        // The lists run in parallel: entry i of each describes the same rung, counted from 0.
        std::string count;
        std::vector<std::string> names;
        std::vector<double> name_opacity;
        std::vector<bool> silhouette;
        std::vector<std::string> texture;
    };
    // Collects what one chain's row shows. A chain without a row gives an empty result, so callers
    // check the count or the size before indexing.
    Row row_of(const std::string& chain) const {
        Row out;
        auto* row = find_named(rows(), chain);
        if (!row) return out;
        out.count = find_named<Label>(row, "Count")->shown_text();
        for (const auto& slot : find_named(row, "Tiles")->children()) {
            auto* name = find_named<Label>(slot.get(), "Name");
            out.names.push_back(name->shown_text());
            out.name_opacity.push_back(name->modulate().a);
            auto* tile = find_named<MergeTile>(slot.get(), "Tile");
            out.silhouette.push_back(tile->silhouette());
            out.texture.push_back(tile->texture().path());
        }
        return out;
    }

    // Owns the screen and with it the panel, which is why the pointer below is never deleted.
    OverlayTree host;
    CollectionPanel* panel = nullptr;
};

TEST_F(CollectionTest, ANewGameOpensOnThePlayersIsleWithARowForEveryChain) {
    auto game = shipped_game();
    make_panel(shipped_worlds());
    EXPECT_FALSE(panel->is_open());
    // -1 stands for showing nothing, both before the first open and after a close.
    EXPECT_EQ(panel->showing_world(), -1);
    panel->open(game.get());
    host.frame();
    EXPECT_TRUE(panel->is_open());
    EXPECT_EQ(panel->showing_world(), 0);
    EXPECT_EQ(panel->showing_isle(), 0);
    EXPECT_TRUE(world_button()->is_visible());
    EXPECT_EQ(world_button()->shown_text(), "The Driftwood Isles · World 1 of 2");
    EXPECT_EQ(tabs()->child_count(), 4);
    EXPECT_TRUE(tabs()->is_visible());
    EXPECT_EQ(tabs()->get_node_as<Button>("Tab0")->theme_role(), Name("HelpTabActive"));
    EXPECT_EQ(tabs()->get_node_as<Button>("Tab1")->theme_role(), Name("HelpTab"));
    EXPECT_EQ(tabs()->get_node_as<Button>("Tab1")->shown_text(), "2 · Reedmere");
    const auto ids = game->catalogue->ids();
    ASSERT_FALSE(ids.empty());
    // Counting the rows as well as finding each one rules out extra rows, such as leftovers or
    // duplicates.
    EXPECT_EQ(rows()->child_count(), static_cast<int>(ids.size())) << "a row for every chain, opened or not";
    for (Name id : ids) EXPECT_TRUE(find_named(rows(), id.str())) << id;
    EXPECT_FALSE(locked()->is_visible());
    // Opening the panel must not move the player.
    EXPECT_EQ(game->world, 0);
}

TEST_F(CollectionTest, DiscoveredRungsShowTheirNamesAndTheRestStayUnknown) {
    auto game = shipped_game();
    const Name chain = game->catalogue->ids().front();
    // The value is the index of the highest rung found, counted from 0. With 3, rungs 0 to 3 are
    // known, so the row reads 4/6 and rungs 4 and 5 stay dark.
    game->seen[chain] = 3;
    make_panel(shipped_worlds());
    panel->open(game.get());
    const Row row = row_of(chain.str());
    EXPECT_EQ(row.count, "4/6");
    ASSERT_EQ(row.names.size(), 6u);
    const MergeChain* c = game->catalogue->chain(chain);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(row.silhouette[static_cast<std::size_t>(i)], i > 3);
        // The texture is the real one even for an unknown rung. The silhouette flag alone hides
        // it, so losing that flag would reveal the item.
        EXPECT_EQ(row.texture[static_cast<std::size_t>(i)], c->rung(i)->texture.path());
        if (i <= 3) {
            EXPECT_EQ(row.names[static_cast<std::size_t>(i)], tr(c->rung(i)->name_key.str()));
            EXPECT_EQ(row.name_opacity[static_cast<std::size_t>(i)], 1.0);
        } else {
            EXPECT_EQ(row.names[static_cast<std::size_t>(i)], "Unknown");
            EXPECT_EQ(row.name_opacity[static_cast<std::size_t>(i)], CollectionPanel::UNKNOWN_NAME_OPACITY);
        }
    }
}

TEST_F(CollectionTest, AWorldAheadIsCoveredAndShowsNothingUntilThePlayerStandsInIt) {
    auto game = shipped_game();
    // Marks the chains the game knows as found up to rung 5, so an empty list in the world ahead
    // comes from the cover rule and not from an empty record.
    for (auto& [id, rung] : game->seen) rung = 5;
    make_panel(shipped_worlds());
    panel->open(game.get());
    EXPECT_FALSE(locked()->is_visible()) << "the player's own world is never covered";
    panel->show_world(1);
    EXPECT_EQ(panel->showing_world(), 1);
    EXPECT_EQ(panel->showing_isle(), 0);
    EXPECT_EQ(tabs()->child_count(), 4);
    EXPECT_TRUE(locked()->is_visible());
    expect_app_cover(*locked());
    EXPECT_DOUBLE_EQ(rows()->modulate().a, CollectionPanel::LOCKED_CONTENT);
    for (const auto& row : rows()->children()) {
        SCOPED_TRACE(row->name());
        const Row r = row_of(row->name());
        // Compares the number together with its slash, so a count such as 10/12 is not taken for
        // zero.
        EXPECT_EQ(r.count.substr(0, 2), "0/");
        for (const auto& name : r.names) EXPECT_EQ(name, "Unknown");
        for (bool dark : r.silhouette) EXPECT_TRUE(dark) << "no tile of a world ahead is drawn as discovered";
    }
    EXPECT_EQ(game->world, 0) << "looking never moves the player";

    // Once the player stands in the second world its finds appear, though the cover and the rows
    // are checked only after show_world has composed them again.
    travel_to(*game, 1, 0);
    panel->show_world(1);
    EXPECT_FALSE(locked()->is_visible());
    EXPECT_DOUBLE_EQ(rows()->modulate().a, 1.0);
    // One row with a find is enough here; which chains the journey there uncovers is not fixed by
    // this test.
    bool any_found = false;
    for (const auto& row : rows()->children()) any_found |= row_of(row->name()).count.substr(0, 2) != "0/";
    EXPECT_TRUE(any_found);

    panel->show_world(0);
    EXPECT_FALSE(locked()->is_visible()) << "a world behind is reached";
    EXPECT_EQ(panel->showing_isle(), 0);
}

// Three cases decide the isle: the player's own world opens on the player's isle, another world on
// its first, and an index out of range is clamped and also opens on the first.
TEST_F(CollectionTest, ShowingAWorldOpensThePlayersIsleThereAndTheFirstElsewhere) {
    auto game = shipped_game();
    travel_to(*game, 0, 2);
    make_panel(shipped_worlds());
    panel->open(game.get());
    EXPECT_EQ(panel->showing_isle(), 2);
    panel->show_world(1);
    EXPECT_EQ(panel->showing_isle(), 0);
    panel->show_world(0);
    EXPECT_EQ(panel->showing_isle(), 2);
    // With two worlds, 9 is clamped to 1.
    panel->show_world(9);
    EXPECT_EQ(panel->showing_world(), 1);
    EXPECT_EQ(panel->showing_isle(), 0);
    // -4 is clamped to 0, the player's own world. It still opens on isle 0, whereas asking for
    // world 0 directly gave isle 2.
    panel->show_world(-4);
    EXPECT_EQ(panel->showing_world(), 0);
    EXPECT_EQ(panel->showing_isle(), 0) << "a clamped index opens on the first isle";
    panel->open(game.get());
    EXPECT_EQ(panel->showing_isle(), 2) << "opening again shows the player's isle again";

    panel->close();
    EXPECT_FALSE(panel->is_open());
    EXPECT_EQ(panel->showing_world(), -1);
    EXPECT_EQ(panel->showing_isle(), -1);
    // Asking a closed panel for a world must not wake it, as there is no game for it to read any
    // more.
    panel->show_world(1);
    EXPECT_EQ(panel->showing_world(), -1) << "a closed panel shows nothing";
}

TEST_F(CollectionTest, ATabShowsItsIsleAndThePanelHoldsOnlyTheShownCatalogue) {
    auto game = shipped_game();
    travel_to(*game, 0, 1);
    make_panel(shipped_worlds());
    panel->open(game.get());
    EXPECT_EQ(panel->showing_isle(), 1);
    // For the isle being played, the panel uses the same object as the game. For other isles it
    // holds one of its own, which the comparison after the tap shows.
    EXPECT_EQ(panel->catalogue(), game->catalogue) << "the game's own copy is shared";
    // Lays the tabs out, so that the tap lands on the right one.
    host.frame();
    host.tap(tabs()->get_node_as<Control>("Tab0"));
    host.frame();
    EXPECT_EQ(panel->showing_isle(), 0);
    ASSERT_TRUE(panel->catalogue());
    EXPECT_NE(panel->catalogue(), game->catalogue);
    // A weak pointer watches the catalogue without keeping it alive. A shared one here would
    // itself prevent the release that is tested below.
    std::weak_ptr<const MergeCatalogue> first = panel->catalogue();
    EXPECT_EQ(tabs()->get_node_as<Button>("Tab0")->theme_role(), Name("HelpTabActive"));
    host.tap(tabs()->get_node_as<Control>("Tab0"));
    host.frame();
    EXPECT_EQ(panel->showing_isle(), 0) << "the shown isle's tab shows it again";
    panel->close();
    EXPECT_FALSE(panel->catalogue());
    EXPECT_TRUE(first.expired()) << "the catalogue stays in memory after closing";
    EXPECT_EQ(game->level, 1);
}

// Runs with one, two and ten worlds. A single world leaves nothing to choose, so the button is
// hidden; otherwise it passes on the full list of names and the index now shown.
TEST_F(CollectionTest, TheWorldButtonAsksWithEveryNameAndNamesOnlyTheShownWorld) {
    struct Case {
        int worlds;
        bool visible;
    };
    double width_of_two = 0;
    for (const Case& c : {Case{1, false}, Case{2, true}, Case{10, true}}) {
        SCOPED_TRACE(c.worlds);
        std::vector<ScratchJourney::World> list(static_cast<std::size_t>(c.worlds), ScratchJourney::World{{1, 1}});
        ScratchJourney journey(list);
        auto game = journey.game();
        panel = host.screen->make_child<CollectionPanel>();
        panel->configure(journey.set);
        std::vector<std::pair<std::vector<std::string>, int>> asked;
        panel->world_choice_requested.connect(
            [&asked](std::vector<std::string> options, int current) { asked.emplace_back(std::move(options), current); });
        panel->open(game.get());
        host.frame();
        EXPECT_EQ(world_button()->is_visible(), c.visible);
        // Activated even while hidden: in that state it must ask for nothing.
        world_button()->activate();
        if (!c.visible) {
            EXPECT_TRUE(asked.empty());
        } else {
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_EQ(asked[0].first.size(), static_cast<std::size_t>(c.worlds));
            // The scratch worlds have no translations, so the key itself appears as the name. The
            // last one, WORLD_10 for ten worlds, shows that the list is not cut short.
            EXPECT_EQ(asked[0].first.back(), "WORLD_" + std::to_string(c.worlds));
            EXPECT_EQ(asked[0].second, 0);
            // The button names only the shown world, so ten worlds may not make it wider than two
            // did. The case with two has to run first to give the width to compare with.
            if (c.worlds == 2) width_of_two = world_button()->size().x;
            else EXPECT_LE(world_button()->size().x, width_of_two);
        }
        // The game and the journey end with this pass, so the panel is closed while both still
        // exist. Clearing the pointer keeps TearDown from touching a panel that has been removed.
        panel->close();
        host.screen->remove_child(panel);
        panel = nullptr;
    }
}

TEST_F(CollectionTest, ATableLoadedLateComposesTheWorldButtonAndTabsAgain) {
    ScratchJourney journey({{{1, 1}}, {{1}}});
    auto game = journey.game();
    make_panel(journey.set);
    panel->open(game.get());
    // With no table loaded for them, the names are shown as their bare keys.
    EXPECT_EQ(world_button()->shown_text(), "WORLD_1 · World 1 of 2");
    EXPECT_EQ(tabs()->get_node_as<Button>("Tab1")->shown_text(), "2 · ISLE_1_2");
    TranslationServer::instance().load_table_text(
        Name("late"), "keys,en,sv\nWORLD_1,Fjord,Fjorden\nISLE_1_2,Skerry,Skäret\n", "late");
    // Loading the table is not enough by itself; this notice makes the open panel compose its
    // texts again.
    UiTranslator::instance().notify_tables_changed();
    EXPECT_EQ(world_button()->shown_text(), "Fjord · World 1 of 2");
    EXPECT_EQ(tabs()->get_node_as<Button>("Tab1")->shown_text(), "2 · Skerry");
    // The tables are shared by the process, so the extra one is taken out again, and the panel is
    // told once more.
    TranslationServer::instance().remove_table(Name("late"));
    UiTranslator::instance().notify_tables_changed();
}

// Puts each playable isle's name into one real tab and each rung's name into one real slot, for
// both insets and both languages. Reusing two laid-out controls measures the texts at their true
// widths without opening the panel on every isle.
TEST_F(CollectionTest, EveryShippedIsleNameFitsItsTabWholeAndEveryRungNameItsSlot) {
    auto game = shipped_game();
    make_panel(shipped_worlds());
    panel->open(game.get());
    host.frame();
    const auto playable = shipped_worlds()->playable();
    for (const auto& inset : INSETS) {
        for (const char* locale : {"en", "sv"}) {
            TranslationServer::instance().set_locale(locale);
            panel->set_safe_margins(inset);
            // The new language and margins take effect in the layout of this frame. The controls
            // are looked up only afterwards, since the earlier ones may be gone.
            host.frame();
            // The panel's own controls at their places (a new language builds them anew), given
            // every shipped name in turn.
            auto* rung = find_named<Label>(find_named<Control>(panel, "Rung0"), "Name");
            auto* tab = tabs()->get_node_as<CollectionTab>("Tab0");
            ASSERT_TRUE(rung && tab);
            ASSERT_EQ(tabs()->child_count(), 4) << "the narrowest tabs: a quarter of the row";
            // A width of 0 would mean the slot has not been laid out, and the fit checks below
            // would be measuring nothing.
            ASSERT_GT(rung->size().x, 0);
            for (const auto& world : playable) {
                const auto isles = world->playable_levels();
                for (std::size_t i = 0; i < isles.size(); ++i) {
                    const std::string name = tr(isles[i]->name_key.str());
                    // Composes the text from the number and the name, giving for example 2 ·
                    // Reedmere. Numbers start at 1, hence the added one.
                    tab->set_text(
                        format_translated(tr("ISLE_MAP_ROW"), {Value(static_cast<int>(i) + 1), Value(name)}));
                    SCOPED_TRACE(std::string(locale) + " inset " + std::to_string(static_cast<int>(inset[1])) + " " +
                                 tab->shown_text());
                    // An isle name keeps its words whole at the theme's size, and stands beside its
                    // number: the names are worded to fit.
                    auto shown = tab->text_layout();
                    EXPECT_FALSE(breaks_inside_a_word(*shown));
                    EXPECT_FALSE(has_a_line_without_a_letter(*shown)) << "the number stands alone";
                    EXPECT_FALSE(shown->is_ellipsized());
                    EXPECT_LE(tab->line_count(), 2);
                    EXPECT_LE(tab->text_width(), tab->size().x);
                    // A text that was shrunk to fit would pass the width checks, so its size is
                    // compared with the theme's as well.
                    EXPECT_EQ(shown->style().size, tab->text_style().size) << "a tab's text is never set smaller";
                    auto catalogue = isles[i]->load_catalogue();
                    ASSERT_TRUE(catalogue);
                    for (Name id : catalogue->ids()) {
                        const MergeChain* chain = catalogue->chain(id);
                        // An id whose chain cannot be given back is passed over by the loop's
                        // condition.
                        for (int r = 0; chain && r < chain->size(); ++r) {
                            rung->set_text_key(chain->rung(r)->name_key.str());
                            SCOPED_TRACE(rung->shown_text());
                            // Wrapped between words, never inside one, and never cut.
                            auto layout = rung->current_layout();
                            EXPECT_FALSE(breaks_inside_a_word(*layout));
                            EXPECT_FALSE(layout->is_ellipsized());
                            // Half a pixel is allowed for rounding in the text's measure.
                            EXPECT_LE(layout->size().x, rung->size().x + 0.5);
                        }
                    }
                }
            }
        }
    }
}

// Two kinds of empty list are told apart. A catalogue that loads but has no usable chain shows a
// notice, while one that does not load shows nothing at all.
TEST_F(CollectionTest, AnIsleWithoutChainsSaysSoAndOneThatCannotLoadListsNothing) {
    ScratchJourney journey({{{1, 1}}});
    // Names a chain that does not exist, in an otherwise readable catalogue. It is written before
    // the reload, so the game starts with it.
    journey.write("isles/1_1_catalogue", R"({"type": "merge_catalogue", "chains": ["nowhere"]})");
    auto worlds = journey.reload();
    auto game = MergeGame::in_worlds(worlds->playable(), 5);
    game->start_new();
    make_panel(worlds);
    panel->open(game.get());
    // The one child is the notice, not a chain's row.
    ASSERT_EQ(rows()->child_count(), 1) << "a chain the catalogue cannot give back is skipped";
    EXPECT_EQ(find_named<Label>(rows(), "Empty")->shown_text(), "No items to collect on this isle.");

    // Damaged while the panel is already open. The tap still meets the damage, because an isle's
    // catalogue is read when its tab is shown.
    journey.write("isles/1_2_catalogue", "{ damaged");
    host.frame();
    host.tap(tabs()->get_node_as<Control>("Tab1"));
    host.frame();
    EXPECT_EQ(panel->showing_isle(), 1);
    EXPECT_FALSE(panel->catalogue());
    EXPECT_EQ(rows()->child_count(), 0) << "nothing listed, and no notice";
    EXPECT_FALSE(locked()->is_visible());
}

TEST_F(CollectionTest, SafeMarginsAndTheDoneButton) {
    auto game = shipped_game();
    // Takes margins before it has been configured or placed in a tree; getting through the call is
    // all that is asked of it.
    CollectionPanel loose;
    loose.set_safe_margins({7, 11, 13, 17});
    make_panel(shipped_worlds());
    auto* frame = find_named<MarginContainer>(panel, "Frame");
    panel->set_safe_margins({7.6, 11, 13, 17.2});
    // The panel adds its own margin to each inset, 32 at the left, top and right and 40 at the
    // bottom, and drops the fraction. Left is 7.6 + 32 = 39.6, which becomes 39, and bottom is
    // 17.2 + 40 = 57.2, which becomes 57.
    EXPECT_EQ(frame->margin(SIDE_LEFT), 39);
    EXPECT_EQ(frame->margin(SIDE_TOP), 43);
    EXPECT_EQ(frame->margin(SIDE_RIGHT), 45);
    EXPECT_EQ(frame->margin(SIDE_BOTTOM), 57);
    int asked = 0;
    panel->close_requested.connect([&asked] { ++asked; });
    panel->open(game.get());
    for (const auto& inset : INSETS) {
        panel->set_safe_margins(inset);
        for (const char* locale : {"en", "sv"}) {
            SCOPED_TRACE(std::string(locale) + " bottom inset " + std::to_string(static_cast<int>(inset[3])));
            TranslationServer::instance().set_locale(locale);
            host.frame(2);
            auto* done = find_named<Button>(panel, "Done");
            const Rect2 r = done->global_rect();
            EXPECT_DOUBLE_EQ(r.size.y, CollectionPanel::BACK_BUTTON_HEIGHT);
            EXPECT_DOUBLE_EQ(r.size.x, 300);
            EXPECT_LT(r.size.x, 0.75 * panel->size().x);
            EXPECT_LE(done->get_minimum_size().x, r.size.x);
            // Measured up from a screen height of 1920: the button ends at 1880 without an inset
            // and at 1760 with the bottom inset of 120.
            EXPECT_NEAR(r.bottom(), 1920 - 40 - inset[3], 0.5);
            // The gap on the left must equal the gap on the right of the 1080 wide screen.
            EXPECT_NEAR(r.left(), 1080 - r.right(), 2) << "Done stands in the middle of its line";
        }
    }
    TranslationServer::instance().set_locale("en");
    host.tap(find_named<Button>(panel, "Done"));
    EXPECT_EQ(asked, 1);
    // Done only asks to be closed. The panel stays open until whoever listens calls close.
    EXPECT_TRUE(panel->is_open());
}

TEST_F(CollectionTest, TheListFadesOnlyWhereMoreOfItLies) {
    auto game = shipped_game();
    make_panel(shipped_worlds());
    panel->open(game.get());
    host.frame(2);
    auto* scroll = find_named<ScrollContainer>(panel, "Scroll");
    auto* top = find_named<TextureRect>(panel, "FadeTop");
    auto* bottom = find_named<TextureRect>(panel, "FadeBottom");
    auto* list = find_named(panel, "List");
    // The rest of the test needs a list that overflows; with a shorter one neither fade would ever
    // appear.
    ASSERT_GT(scroll->max_scroll(), 0) << "the first isle's list is longer than the panel";
    EXPECT_FALSE(top->is_visible());
    EXPECT_TRUE(bottom->is_visible());
    // The fades follow the scroll position at once, with no frame between this call and the
    // checks.
    scroll->set_scroll(scroll->max_scroll());
    EXPECT_TRUE(top->is_visible());
    EXPECT_FALSE(bottom->is_visible());
    host.frame();
    const Rect2 l = list->global_rect(), t = top->global_rect(), b = bottom->global_rect();
    // The fades lie over the list's own edges at its full width, not over the edges of the panel.
    EXPECT_EQ(t.top(), l.top());
    EXPECT_EQ(b.bottom(), l.bottom());
    EXPECT_EQ(t.size, Vec2(l.size.x, CollectionPanel::LIST_FADE));
    EXPECT_EQ(b.size, Vec2(l.size.x, CollectionPanel::LIST_FADE));
    // The fades and the cover lie on top of the list, so they must let touches through or the list
    // could not be dragged beneath them.
    EXPECT_EQ(top->mouse_filter(), MouseFilter::Ignore);
    EXPECT_EQ(locked()->mouse_filter(), MouseFilter::Ignore);

    // A short list fits without scrolling and fades nowhere.
    ScratchJourney journey(std::vector<ScratchJourney::World>{ScratchJourney::World{{1}}});
    auto small = journey.game();
    // Gives the same panel another set of worlds. The scroll was left at the far end, so this also
    // shows that it returns to 0 and that both fades go away.
    panel->configure(journey.set);
    panel->open(small.get());
    host.frame(2);
    EXPECT_EQ(scroll->max_scroll(), 0);
    EXPECT_EQ(scroll->scroll(), 0);
    EXPECT_FALSE(top->is_visible());
    EXPECT_FALSE(bottom->is_visible());
}

TEST_F(CollectionTest, EveryTabsTextFitsItsShareInEveryLanguage) {
    auto game = shipped_game();
    make_panel(shipped_worlds());
    for (const auto& inset : INSETS) {
        panel->set_safe_margins(inset);
        for (const char* locale : {"en", "sv"}) {
            TranslationServer::instance().set_locale(locale);
            for (int w = 0; w < 2; ++w) {
                SCOPED_TRACE(std::string(locale) + " inset " + std::to_string(static_cast<int>(inset[1])) + " world " +
                             std::to_string(w + 1));
                // Opening again returns the view to the player's world, so each pass starts from
                // the same place before show_world moves it.
                panel->open(game.get());
                panel->show_world(w);
                host.frame(3);
                ASSERT_EQ(tabs()->child_count(), 4);
                const double share = tabs()->get_node_as<Control>("Tab0")->size().x;
                // The width is 1080 less 32 at each side, less three gaps of 14, shared by four
                // tabs: 974 / 4 = 243.5. Neither inset changes it, since both are 0 at the sides.
                EXPECT_NEAR(share, (1080 - 64 - 3 * 14) / 4.0, 0.5);
                for (const auto& child : tabs()->children()) {
                    auto* tab = dynamic_cast<CollectionTab*>(child.get());
                    ASSERT_TRUE(tab);
                    EXPECT_NEAR(tab->size().x, share, 0.5) << tab->shown_text();
                    // The room left for text inside the tab's padding, which is narrower than the
                    // tab itself.
                    const double content = tab->style_for(ButtonState::Normal).content_rect({{}, tab->size()}).size.x;
                    EXPECT_LE(tab->text_width(), content + 0.5) << tab->shown_text();
                    EXPECT_LE(tab->line_count(), 3) << tab->shown_text();
                    // Guards the height: a text wrapped onto more lines must still make the tab
                    // tall enough to hold it.
                    EXPECT_GE(tab->size().y, tab->get_minimum_size().y) << tab->shown_text();
                }
            }
        }
    }
}

// The new texts are read directly after set_locale, with no frame between, so the panel has to
// compose them during the change itself. Before the first open and after a close, a change must
// not list anything.
TEST_F(CollectionTest, ALanguageChangeComposesWhatIsShownAgain) {
    auto game = shipped_game();
    make_panel(shipped_worlds());
    TranslationServer::instance().set_locale("sv");  // while never opened: nothing to compose
    TranslationServer::instance().set_locale("en");
    panel->open(game.get());
    const std::string chain = game->catalogue->ids().front().str();
    TranslationServer::instance().set_locale("sv");
    EXPECT_EQ(world_button()->shown_text(), "Drivvedsöarna · Värld 1 av 2");
    EXPECT_EQ(tabs()->get_node_as<Button>("Tab1")->shown_text(), "2 · Vassmaren");
    EXPECT_EQ(find_named<Label>(panel, "Title")->shown_text(), "Samling");
    EXPECT_EQ(find_named<Button>(panel, "Done")->shown_text(), "Klar");
    // In a new game the last rung has not been found, so its slot shows the translated word for
    // unknown.
    EXPECT_EQ(row_of(chain).names.back(), "Okänd");
    panel->close();
    TranslationServer::instance().set_locale("en");
    EXPECT_EQ(rows()->child_count(), 0) << "a closed panel lists nothing";
}
}  // namespace
