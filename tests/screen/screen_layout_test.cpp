// The screen's layout on the reference screen in every shipped language, with no inset and with
// a phone's: the margins from the safe area and the shell's band, the bottom row between the
// shell's corner buttons, the rows clear of one another and inside the play area whatever they
// show, and every game text fitting where it is shown.
#include "tests/screen/screen_fixture.h"

#include "game/scripts/merge_catalogue.h"
#include "game/scripts/merge_chain.h"
#include "game/scripts/merge_item.h"
#include "game/scripts/merge_order.h"
#include "game/scripts/restoration_track.h"
#include "game/scripts/ui/fitted_label.h"
#include "game/scripts/ui/merge_tile.h"
#include "game/scripts/ui/readout_row.h"
#include "game/scripts/ui/restore_row.h"
#include "game/scripts/world_set.h"
#include "platform/core/records.h"
#include "platform/i18n/format_translated.h"
#include "platform/ui/margin_container.h"
#include "platform/ui/vbox_container.h"

namespace {

// The key is translated first and the arguments are filled in afterwards, because the placeholders
// stand in the translated text and may sit elsewhere in each language.
std::string fmt(const std::string& key, std::vector<Value> args) { return format_translated(tr(key), args); }

const Name DRIFTWOOD{"driftwood"};
const Name SHELL{"shell"};

// Walks the tree below the node depth first and appends to the list without clearing it, so a
// caller passes an empty one. The starting node itself is not tested.
void collect_tiles(const Node& node, std::vector<Rect2>& out) {
    for (const auto& child : node.children()) {
        // The cast gives null for any other kind of node. The visibility test leaves out a tile
        // that is hidden itself or through an ancestor, so the result counts what a player sees.
        if (auto* tile = dynamic_cast<const MergeTile*>(child.get()); tile && tile->is_visible_in_tree())
            out.push_back(tile->global_rect());
        collect_tiles(*child, out);
    }
}

std::string text_of(const Rect2& r) {
    return "(" + std::to_string(r.position.x) + ", " + std::to_string(r.position.y) + ", " + std::to_string(r.size.x) +
           " x " + std::to_string(r.size.y) + ")";
}

class LayoutFixture : public ScreenFixture {
public:
    // Starts from settings with the tour finished, so the tour does not stand over the rows being
    // measured. The last check compares two letters only, so a locale with a region, such as
    // "en_GB", still matches "en"; without it a language that failed to load would be measured
    // under the wrong name.
    void boot_in(const char* locale, std::vector<std::string> args = {}) {
        Value settings = finished_tour_settings();
        settings["locale"] = locale;
        boot(settings, std::move(args), true);
        play();
        step(2);
        ASSERT_EQ(TranslationServer::instance().get_locale().substr(0, 2), locale);
    }
    // Paths here start at the game's main node, while shell_rect() starts at the shell. Both use
    // the node unchecked, so the path must exist.
    Rect2 rect(const std::string& path) const { return part(path)->global_rect(); }
    Rect2 shell_rect(const char* path) const { return shell()->get_node_as<Control>(path)->global_rect(); }
    // Within half a pixel.
    static bool encloses(const Rect2& outer, const Rect2& inner) {
        // The half pixel is allowed on each edge separately: against an outer right edge of 1056,
        // an inner one of 1056.4 passes and 1056.6 does not.
        return inner.position.x >= outer.position.x - 0.5 && inner.position.y >= outer.position.y - 0.5 &&
               inner.end().x <= outer.end().x + 0.5 && inner.end().y <= outer.end().y + 0.5;
    }
    static bool overlap(const Rect2& a, const Rect2& b) {
        // The comparisons are strict, so rectangles that merely touch do not overlap: one spanning
        // 0 to 100 and one spanning 100 to 200 give 100 < 100, which is false.
        return a.position.x < b.end().x && b.position.x < a.end().x && a.position.y < b.end().y && b.position.y < a.end().y;
    }
    // Every isle of the journey, with what names its texts.
    std::vector<std::shared_ptr<const LevelDefinition>> isles() const {
        // Goes through the playable worlds in order and flattens their levels into one list. The
        // shared pointers keep each definition alive after the world set goes out of scope.
        std::vector<std::shared_ptr<const LevelDefinition>> out;
        auto worlds = RecordLoader::instance().load<WorldSet>(BenchScreen::WORLDS);
        for (const auto& w : worlds->playable())
            for (const auto& l : w->playable_levels()) out.push_back(l);
        return out;
    }
    // The orders and the rows composed again from the model, as after a pause.
    void refresh() {
        // The wide orders test writes coins and stars into the model without emitting
        // wallet_changed, so it relies on this round trip to bring them to the readouts. Call it
        // after the last change to the model and before taking any rectangle.
        shell()->request_pause(Name("test"));
        shell()->resume();
        step(2);
    }
};

// Each entry of Where::EVERYWHERE supplies a locale, the insets and the matching start-up
// arguments. The tests compute their expected positions from the same insets the app was started
// with.
class ScreenLayout : public LayoutFixture, public ::testing::WithParamInterface<Where> {
public:
    void boot_here() { boot_in(GetParam().locale, GetParam().arguments()); }
    double inset(Side side) const { return GetParam().insets[side]; }
    // Where the play area may lie: the safe area less the margins and the shell's band.
    Rect2 play_bounds() const {
        const double left = BenchScreen::EDGE_MARGIN + inset(SIDE_LEFT);
        const double top = BenchScreen::EDGE_MARGIN + inset(SIDE_TOP);
        const double right = BenchScreen::EDGE_MARGIN + inset(SIDE_RIGHT);
        const double bottom = BenchScreen::EDGE_MARGIN + BenchScreen::SHELL_BUTTON_BAND + inset(SIDE_BOTTOM);
        // The last two values are a size, not an end point, so both margins come off each
        // dimension. With the edge margin of 24 and no side insets the width is 1080 - 24 - 24 =
        // 1032.
        return {left, top, 1080 - left - right, 1920 - top - bottom};
    }
    // Replaces whatever the slot held with an order paying 9999 coins and 99 stars, which gives
    // the card wide reward numbers. Each want is a chain, a level and an optional count. Callers
    // follow with refresh() before they measure.
    void order(int slot, std::vector<MergeOrder::Want> wants) {
        game().orders.set_order(slot, std::make_shared<MergeOrder>(std::move(wants), 9999, 99));
    }
};

TEST_P(ScreenLayout, TheBottomRowStandsBetweenTheCornerButtonsOnTheirLine) {
    boot_here();
    const Rect2 settings = shell_rect("UI/Safe/SettingsButton");
    const Rect2 help = shell_rect("UI/Safe/HelpButton");
    const Rect2 collection = rect("Game/CollectionButton");
    const Rect2 map = rect("Game/MapButton");
    // Strict comparisons from left to right: settings, collection, map, help. Each pair must leave
    // a gap, so touching buttons fail.
    EXPECT_LT(settings.end().x, collection.position.x);
    EXPECT_LT(collection.end().x, map.position.x);
    EXPECT_LT(map.end().x, help.position.x);
    // The gap left of the pair must equal the gap right of it within two pixels, which keeps the
    // pair centred between the corner buttons even when those differ in width.
    EXPECT_NEAR(collection.position.x - settings.end().x, help.position.x - map.end().x, 2);
    for (const Rect2& r : {collection, map}) {
        EXPECT_NEAR(r.end().y, settings.end().y, 1);
        EXPECT_NEAR(r.end().y, 1920 - BenchScreen::SHELL_BUTTON_INSET - inset(SIDE_BOTTOM), 1);
        EXPECT_NEAR(r.size.y, BenchScreen::BUTTON_HEIGHT, 0.5);
    }
    for (const char* b : {"Game/CollectionButton", "Game/MapButton"})
        EXPECT_GE(part(b)->size().x + 1, part(b)->get_minimum_size().x) << b;
    // The play area keeps the band free: the board, the orders and the sell zone end above it.
    for (const char* p : {"Game/Safe/Layout/Board", "Game/Safe/Layout/Orders", "Game/Safe/Layout/Status/SellZone"})
        EXPECT_LE(rect(p).end().y, 1920 - BenchScreen::SHELL_BUTTON_BAND - inset(SIDE_BOTTOM)) << p;
}

// Takes only a locale, since the insets are fixed in the test and its expected values are written
// out as plain pixels.
class ScreenInsets : public LayoutFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(ScreenInsets, InsetsMoveThePlayAreaAndTheBottomRow) {
    // The insets are given as left, top, right, bottom. The top margin becomes 24 + 96 = 120. The
    // bottom inset carries a fraction on purpose of the check below: the margin must still come
    // out as the whole number 296.
    boot_in(GetParam(), {"--safe-area", "0,96,0,120.6"});
    auto* safe = part<MarginContainer>("Game/Safe");
    EXPECT_EQ(safe->margin(SIDE_LEFT), 24);
    EXPECT_EQ(safe->margin(SIDE_TOP), 120);
    EXPECT_EQ(safe->margin(SIDE_RIGHT), 24);
    EXPECT_EQ(safe->margin(SIDE_BOTTOM), 296);
    for (const char* b : {"Game/CollectionButton", "Game/MapButton"}) {
        EXPECT_NEAR(rect(b).end().y, 1760, 1) << b;
        EXPECT_NEAR(rect(b).size.y, 96, 0.5) << b;
    }
    EXPECT_NEAR(rect("Game/MapButton").end().y, shell_rect("UI/Safe/HelpButton").end().y, 1);
    // The rows stand apart, each inside the play area.
    const char* rows[] = {"Game/Safe/Layout/Hud", "Game/Safe/Layout/Restore", "Game/Safe/Layout/Orders",
                          "Game/Safe/Layout/Board", "Game/Safe/Layout/Status"};
    // Compares each pair of rows once, ten pairs for the five rows. The lower limit is 1920 - 296
    // = 1624, the bottom margin checked above.
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_GE(rect(rows[i]).position.y, 120 - 0.5) << rows[i];
        EXPECT_LE(rect(rows[i]).end().y, 1920 - 296 + 0.5) << rows[i];
        for (std::size_t j = i + 1; j < std::size(rows); ++j)
            EXPECT_FALSE(overlap(rect(rows[i]), rect(rows[j]))) << rows[i] << " and " << rows[j];
    }
    // The sell zone lies clear of the orders, every card and the board.
    const Rect2 sell = rect("Game/Safe/Layout/Status/SellZone");
    // An area of zero would let the overlap checks below pass without the zone having been laid
    // out, so its size is checked first. The zone is measured here without a drag to show it.
    EXPECT_GT(sell.size.x * sell.size.y, 0);
    EXPECT_FALSE(overlap(sell, rect("Game/Safe/Layout/Board")));
    EXPECT_FALSE(overlap(sell, rect("Game/Safe/Layout/Orders")));
    // The cards are tested as well as their row, because a card that stuck out of the row would
    // not show in the row's own rectangle.
    for (int slot = 0; slot < 3; ++slot) EXPECT_FALSE(overlap(sell, screen()->order_card(slot)->global_rect()));
}

TEST_P(ScreenLayout, EveryStatusMessageFitsTwoLinesInsideThePanel) {
    boot_here();
    // The longest names each message can carry.
    std::string longest_item, longest_chain, longest_isle, longest_step;
    // Compares byte lengths and keeps the first of equals. The best text starts empty, so the
    // first non-empty one is taken.
    auto keep_longest = [](std::string& best, const std::string& text) {
        if (text.size() > best.size()) best = text;
    };
    for (const auto& isle : isles()) {
        keep_longest(longest_isle, tr(isle->name_key.str()));
        // The assertion ends the test before the loop below would use a null catalogue; the track
        // further down is guarded in the same way.
        auto catalogue = isle->load_catalogue();
        ASSERT_TRUE(catalogue);
        for (const auto& chain : catalogue->chains()) {
            keep_longest(longest_chain, tr(chain->name_key.str()));
            for (const auto& rung : chain->rungs) keep_longest(longest_item, tr(rung.name_key.str()));
        }
        auto track = RecordLoader::instance().load<RestorationTrack>(isle->track_path);
        ASSERT_TRUE(track);
        // Uses done_key, the text for a step already paid; the restore row test measures name_key
        // instead.
        for (int i = 0; i < track->size(); ++i) keep_longest(longest_step, tr(track->step(i)->done_key.str()));
    }
    // A list kept by hand: a new status message is covered only once it is added here. The numbers
    // are chosen wide, and 9999 and 99 match the reward that order() gives.
    const std::vector<std::string> messages = {
        fmt("SOURCE_UPGRADED", {Value(4)}),
        fmt("SOLD_FOR", {Value(9999)}),
        fmt("ORDER_PAID", {Value(9999), Value(99)}),
        fmt("LEVEL_ENTERED", {Value(longest_isle), Value(99999)}),
        fmt("CHAIN_OPENED", {Value(longest_chain)}),
        fmt("DISCOVERED", {Value(longest_item)}),
        longest_item,
        longest_step,
        tr("SELL_REFUSED_SOURCE"),
        tr("ORDER_NOT_WANTED"),
        tr("REFUSED_NO_ENERGY"),
        tr("REFUSED_NO_ROOM"),
        tr("REFUSED_RECHARGING"),
        tr("REFUSED_NOT_ENOUGH_STARS"),
        tr("REFUSED_TRACK_COMPLETE"),
        tr("REFUSED_ORDER_UNFILLED"),
        tr("UNLOCKED_ON"),
        tr("UNLOCKED_OFF"),
    };
    Label* label = status()->message();
    // Taken once, before any message is set. A message that pushed the label out beyond the
    // panel's first size therefore fails, even if the panel grew along with it.
    const Rect2 panel = rect("Game/Safe/Layout/Status");
    for (const std::string& text : messages) {
        status()->set_message(text);
        // The frames let the new text be laid out before it is measured; without them the checks
        // could read the previous message's geometry.
        step(2);
        EXPECT_FALSE(label->is_ellipsized()) << text;
        EXPECT_LE(label->line_count(), 2) << text;
        const Rect2 r = label->global_rect();
        EXPECT_TRUE(encloses(panel, r)) << text;
        // Asks how tall the text would be at the width the label really has. This catches lines
        // cut off at the bottom, which the line count alone would not show.
        EXPECT_LE(label->height_for_width(r.size.x), r.size.y + 0.5) << text;
    }
}

// Writes the texts straight into the labels and the button, so isles, steps and costs that a new
// game could not show yet are measured too.
TEST_P(ScreenLayout, TheRestoreRowFitsEveryIsleAndStepAndItsButton) {
    boot_here();
    auto* step_line = part<FittedLabel>("Game/Safe/Layout/Restore/Row/Text/Step");
    auto* isle_row = part<FittedLabel>("Game/Safe/Layout/Restore/Row/Text/Level");
    // The row's right edge is taken before the button text changes, so a wider button that
    // stretched the row would still be caught.
    const Rect2 row = rect("Game/Safe/Layout/Restore/Row");
    std::vector<std::string> steps = {fmt("NEEDS_TOP_ORDERS", {Value(5)}), fmt("NEEDS_FULL_COLLECTION", {Value(88), Value(96)}),
                                      tr("TRACK_COMPLETE")};
    std::vector<std::string> isle_rows;
    for (const auto& isle : isles()) {
        const std::string name = tr(isle->name_key.str());
        steps.push_back(fmt("LEVEL_COMPLETE", {Value(name)}));
        isle_rows.push_back(fmt("LEVEL_READOUT", {Value(name), Value(8), Value(8), Value(6), Value(6)}));
        auto track = RecordLoader::instance().load<RestorationTrack>(isle->track_path);
        for (int i = 0; i < track->size(); ++i) steps.push_back(tr(track->step(i)->name_key.str()));
    }
    // The button and the texts share one row, so each text is tried beside both button texts: a
    // wider button leaves less room for the step and the isle.
    for (const std::string& button : {fmt("RESTORE_COST", {Value(99)}), tr("LEVEL_ADVANCE")}) {
        restore_button()->set_text(button);
        step(2);
        EXPECT_LE(restore_button()->global_rect().end().x, row.end().x + 1) << button;
        EXPECT_GE(restore_button()->size().x + 1, restore_button()->get_minimum_size().x) << button;
        for (const std::string& s : steps) {
            step_line->set_fitted_text(s);
            step();
            EXPECT_TRUE(step_line->fits()) << s << " beside " << button;
            // The label makes its font smaller to fit, so fitting is not enough: the size it ends
            // at must not be below the row's minimum.
            EXPECT_GE(step_line->fitted_font_size(), RestoreRow::MIN_FONT_SIZE) << s;
        }
        for (const std::string& s : isle_rows) {
            isle_row->set_fitted_text(s);
            step();
            EXPECT_TRUE(isle_row->fits()) << s << " beside " << button;
        }
    }
    // After the last texts the row must be exactly as tall as its content asks, neither stretched
    // nor squeezed.
    EXPECT_NEAR(rect("Game/Safe/Layout/Restore").size.y, part("Game/Safe/Layout/Restore")->get_combined_minimum_size().y, 0.5);
}

TEST_P(ScreenLayout, ReadoutsOrdersAndTheSellZoneShowTheirTextsWhole) {
    boot_here();
    game().coins = 999999;
    game().stars = 9999;
    // Setting the two fields tells nobody, so the signal is emitted by hand to bring the new
    // numbers to the readouts.
    game().wallet_changed.emit(game().coins, game().stars);
    step(2);
    for (const char* r : {"Energy", "Coins", "Stars"}) {
        auto* value = part<Label>(std::string("Game/Safe/Layout/Hud/Row/") + r + "/Value");
        EXPECT_GE(value->size().x + 0.5, value->get_minimum_size().x) << r;
    }
    // Shown directly with its hint, without a drag, and hidden again before the cards are
    // measured.
    status()->show_sell_zone(tr("SELL_HINT"));
    step(2);
    EXPECT_GE(status()->sell_label()->size().x + 0.5, status()->sell_label()->get_minimum_size().x);
    status()->hide_sell_zone();
    for (int slot = 0; slot < 3; ++slot) {
        const Rect2 card = screen()->order_card(slot)->global_rect();
        EXPECT_TRUE(encloses(rect("Game/Safe/Layout/Orders"), card)) << slot;
    }
}

// Saved records may hold orders of two and three wants and a wallet near the 64-bit limit; none
// of it may push a row, a readout or the restore button past the play area.
TEST_P(ScreenLayout, WideOrdersAndAHugeWalletStayInsideThePlayArea) {
    boot_here();
    game().coins = std::numeric_limits<int64_t>::max();
    // One less than the coins, so the two readouts hold different numbers of nineteen digits each.
    game().stars = std::numeric_limits<int64_t>::max() - 1;
    // The three cards get two, three and two wants. {SHELL, 2, 3} asks for three shells of level
    // 2, while {DRIFTWOOD, 1} leaves its count at the default.
    order(0, {{DRIFTWOOD, 1}, {SHELL, 2, 3}});
    order(1, {{SHELL, 1}, {DRIFTWOOD, 3}, {SHELL, 4, 12}});
    order(2, {{DRIFTWOOD, 2, 2}, {SHELL, 0}});
    refresh();
    wait(0.5);  // past the readouts' pulses, which scale them about their centres
    const Rect2 bounds = play_bounds();
    EXPECT_TRUE(encloses(bounds, rect("Game/Safe/Layout")));
    for (const char* p : {"Game/Safe/Layout/Hud", "Game/Safe/Layout/Hud/Row/Stars", "Game/Safe/Layout/Restore",
                          "Game/Safe/Layout/Restore/Row/Button", "Game/Safe/Layout/Orders", "Game/Safe/Layout/Board",
                          "Game/Safe/Layout/Status"})
        EXPECT_TRUE(encloses(bounds, rect(p))) << p << " " << text_of(rect(p));
    // Wide content elsewhere could squeeze the board down to nothing, and a flat rectangle would
    // still count as enclosed above.
    EXPECT_GT(rect("Game/Safe/Layout/Board").size.y, 0);
    // Each readout shows its number whole, set smaller where it must be, never below the floor.
    for (const char* r : {"Energy", "Coins", "Stars"}) {
        auto* value = part<FittedLabel>(std::string("Game/Safe/Layout/Hud/Row/") + r + "/Value");
        ASSERT_NE(value, nullptr) << r;
        EXPECT_TRUE(value->fits()) << r;
        EXPECT_FALSE(value->is_ellipsized()) << r;
        EXPECT_GE(value->fitted_font_size(), ReadoutRow::MIN_VALUE_FONT_SIZE) << r;
    }
    // The largest signed 64-bit value digit for digit: no rounding, no short form and no
    // separators.
    EXPECT_EQ(shown("Game/Safe/Layout/Hud/Row/Coins/Value"), "9223372036854775807");
    // Every wanted tile, at its least size, stands inside its card, and no two overlap.
    for (int slot = 0; slot < 3; ++slot) {
        OrderCard* card = screen()->order_card(slot);
        const Rect2 c = card->global_rect();
        EXPECT_TRUE(encloses(rect("Game/Safe/Layout/Orders"), c)) << slot;
        std::vector<Rect2> tiles;
        collect_tiles(*card, tiles);
        // One tile for each want, not for each item wanted: {SHELL, 4, 12} adds a single tile, so
        // the second card must show three.
        EXPECT_EQ(tiles.size(), game().orders.order_at(slot)->wants.size()) << slot;
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            EXPECT_TRUE(encloses(c, tiles[i])) << slot << " tile " << i;
            EXPECT_GE(tiles[i].size.x, OrderCard::ART_SIZE - 0.5) << slot;
            EXPECT_GE(tiles[i].size.y, OrderCard::ART_SIZE - 0.5) << slot;
            // Starting at i + 1 compares each pair once and never a tile with itself, which would
            // always overlap.
            for (std::size_t j = i + 1; j < tiles.size(); ++j) EXPECT_FALSE(overlap(tiles[i], tiles[j])) << slot;
        }
        EXPECT_TRUE(encloses(c, card->deliver_button()->global_rect())) << slot;
    }
}

// Each card is as tall as what it shows, and stands centred in the height of the row.
TEST_P(ScreenLayout, EachOrderCardIsAsTallAsItsContentCentredInTheRow) {
    boot_here();
    order(0, {{DRIFTWOOD, 1}});
    order(1, {{SHELL, 1}, {DRIFTWOOD, 3}});
    // A null order empties the slot. The row then holds cards with one want, two wants and none,
    // so their natural heights can differ.
    game().orders.set_order(2, nullptr);
    refresh();
    const Rect2 row = rect("Game/Safe/Layout/Orders");
    double tallest = 0;
    for (int slot = 0; slot < 3; ++slot) {
        OrderCard* card = screen()->order_card(slot);
        const Rect2 c = card->global_rect();
        EXPECT_NEAR(c.size.y, card->get_combined_minimum_size().y, 0.5) << slot;
        EXPECT_NEAR(c.center().y, row.center().y, 1) << slot;
        tallest = std::max(tallest, c.size.y);
    }
    // The row takes its height from the tallest card and adds nothing to it.
    EXPECT_NEAR(row.size.y, tallest, 0.5);
    EXPECT_LT(screen()->order_card(2)->global_rect().size.y, tallest) << "the empty card does not stretch";
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenLayout, ::testing::ValuesIn(Where::EVERYWHERE), Where::name);
// The languages are listed by hand here, so a newly shipped one must be added for this suite to
// run in it.
INSTANTIATE_TEST_SUITE_P(Languages, ScreenInsets, ::testing::Values("en", "sv"));

}  // namespace
