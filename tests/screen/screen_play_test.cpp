// Play on the game screen through synthetic input: taps and drags on the board, the sell zone,
// orders handed in by drag and by button, the readouts and the status line, the restore row and
// the orders row, all against the real model of the shipped journey.
#include "tests/screen/screen_fixture.h"

#include "app/scripts/app_settings.h"
#include "game/scripts/difficulty.h"
#include "game/scripts/merge_catalogue.h"
#include "game/scripts/merge_order.h"
#include "game/scripts/restoration_track.h"
#include "game/scripts/ui/isle_map.h"
#include "platform/i18n/format_translated.h"
#include "platform/ui/texture_rect.h"
#include "platform/ui/tween.h"

namespace {

const Name DRIFTWOOD{"driftwood"};
const Name SHELL{"shell"};

// Translated in the locale in force at the moment of the call, so an expected text follows any
// set_locale() made before it.
std::string fmt(const char* key, std::vector<Value> args) { return format_translated(tr(key), args); }

// Each test starts on the game screen with an empty vibration log. Tests set the board and the
// model's fields directly, then act through input and read back both the model and what the screen
// shows.
class ScreenPlay : public ScreenFixture {
public:
    void SetUp() override {
        boot_and_play();
        // Emptied after the boot, so a null last_pulse() means that nothing in the test itself has
        // vibrated.
        Device::instance().clear_vibrations();
    }
    // Counts by walking every cell index and leaving out generators, so a board holding one
    // generator and one item it produced gives 1.
    int plain_items() const {
        int n = 0;
        for (int i = 0; i < game().board.capacity(); ++i)
            if (auto* item = game().board.item_at(game().board.cell_of(i)); item && !item->is_generator) ++n;
        return n;
    }
    // The orders and the rows composed again from the model, as after a pause.
    void refresh() {
        // Tests write fields such as coins, seen or an order slot without any signal being
        // emitted, so the screen would go on showing the old values. The pause and resume make it
        // read the model again.
        shell()->request_pause(Name("test"));
        shell()->resume();
        step();
    }
    // Puts a single-want order in the slot and refreshes so that the card agrees with it. The
    // refresh composes the row anew, so fetch a card with order_card() after this call, not
    // before.
    void want_in_slot(int slot, Name chain, int level, int count = 1, int64_t coins = 10, int64_t stars = 2) {
        game().orders.set_order(slot, std::make_shared<MergeOrder>(std::vector<MergeOrder::Want>{{chain, level, count}},
                                                                 coins, stars));
        refresh();
    }
    Vec2 card_centre(int slot) const { return centre_of(screen()->order_card(slot)); }
    Vec2 sell_zone_centre() const { return centre_of(status()->sell_zone()); }
    // The newest pulse, or null when there is none. It points into the device's own log, so read
    // it before a further move can add to that log.
    const VibrationPulse* last_pulse() const {
        const auto& v = Device::instance().vibrations();
        return v.empty() ? nullptr : &v.back();
    }
};

TEST_F(ScreenPlay, TappingAGeneratorSpendsEnergyPlacesAnItemAndVibrates) {
    clear_board();
    put({0, 0}, DRIFTWOOD, 0, true);
    settle();
    tap_cell({0, 0});
    // Energy starts full at 60 and one tap costs 1, which leaves 59; the readout below must agree
    // with the model.
    EXPECT_EQ(game().energy.current(), 59);
    EXPECT_EQ(shown("Game/Safe/Layout/Hud/Row/Energy/Value"), "59/60");
    // The generator is still on the board but is not counted, so the 1 is the item it has just
    // placed.
    EXPECT_EQ(plain_items(), 1);
    ASSERT_NE(last_pulse(), nullptr);
    EXPECT_EQ(last_pulse()->duration_ms, 12);
    EXPECT_NEAR(last_pulse()->amplitude, 0.4, 1e-6);
    // The tap schedules a save instead of writing at once: more than 1.4 is still left on the
    // countdown after the tap's own frames.
    EXPECT_GT(screen()->save_due(), 1.4);
    // A plain item is named, an empty square does nothing.
    clear_board();
    put({3, 3}, SHELL, 2);
    settle();
    tap_cell({3, 3});
    EXPECT_EQ(message(), tr("ITEM_SHELL_2"));
    tap_cell({5, 5});
    // The name from the previous tap must still stand: a tap on an empty square neither replaces
    // nor clears the line.
    EXPECT_EQ(message(), tr("ITEM_SHELL_2"));
}

TEST_F(ScreenPlay, TheModelsRefusalsAreSaid) {
    // No energy.
    clear_board();
    put({0, 0}, DRIFTWOOD, 0, true);
    // Spending exactly what is left brings energy to 0 while the generator keeps its charges, so
    // energy is the only thing lacking.
    game().energy.spend(game().energy.current(), game().now());
    settle();
    tap_cell({0, 0});
    EXPECT_EQ(message(), tr("REFUSED_NO_ENERGY"));
    // A spent generator.
    game().energy.grant(60, game().now());
    // Spent means both no charges and a recharge time still ahead of the model's clock, here by
    // 100.
    game().board.item_at({0, 0})->charges_left = 0;
    game().board.item_at({0, 0})->recharge_at = game().now() + 100;
    settle();
    tap_cell({0, 0});
    EXPECT_EQ(message(), tr("REFUSED_RECHARGING"));
    // A full board.
    for (int i = 1; i < game().board.capacity(); ++i) put(game().board.cell_of(i), SHELL, i % 2);
    // Charges are back, so only room is lacking. The recharge time still lies ahead, and the tap
    // must be refused for room all the same.
    game().board.item_at({0, 0})->charges_left = 5;
    settle();
    tap_cell({0, 0});
    EXPECT_EQ(message(), tr("REFUSED_NO_ROOM"));
    // Too few stars for the step (the button itself is disabled then).
    EXPECT_FALSE(game().restore());
    EXPECT_EQ(message(), tr("REFUSED_NOT_ENOUGH_STARS"));
}

TEST_F(ScreenPlay, MergingPlaysTheCueSaysTheNewRungAndMarksTheRecord) {
    clear_board();
    put({2, 2}, DRIFTWOOD, 1);
    put({3, 2}, DRIFTWOOD, 1);
    settle();
    game().seen[DRIFTWOOD] = 1;  // rung 2 was never seen: the discovery's text gives way to the name
    drag_cells({2, 2}, {3, 2});
    // The result lands on the square dropped on and the source square empties: two items of level
    // 1 leave one of level 2.
    ASSERT_NE(game().board.item_at({3, 2}), nullptr);
    EXPECT_EQ(game().board.item_at({3, 2})->level, 2);
    EXPECT_EQ(game().board.item_at({2, 2}), nullptr);
    EXPECT_EQ(message(), tr("ITEM_DRIFTWOOD_2"));
    ASSERT_NE(last_pulse(), nullptr);
    // Each action has its own pulse length, 18 ms here against 12 for a generator's tap, so a
    // mixed-up cue shows.
    EXPECT_EQ(last_pulse()->duration_ms, 18);
    EXPECT_GT(screen()->save_due(), 1.0);
    // Two generators of level 0 come out at level 1, said counted from 1.
    put({5, 5}, SHELL, 0, true);
    put({6, 5}, SHELL, 0, true);
    settle();
    drag_cells({5, 5}, {6, 5});
    EXPECT_EQ(message(), fmt("SOURCE_UPGRADED", {Value(2)}));
}

TEST_F(ScreenPlay, ADragShowsTheSellZoneUntilItEndsWherever) {
    clear_board();
    put({3, 3}, SHELL, 2);
    settle();
    EXPECT_FALSE(status()->is_sell_zone_shown());
    // Press, move and release are sent one by one, not through drag(), because the zone has to be
    // looked at while the item is still held.
    app->press(at({3, 3}));
    step();
    app->move(at({3, 3}) + Vec2(0, 60));
    step();
    ASSERT_TRUE(status()->is_sell_zone_shown());
    EXPECT_EQ(status()->sell_label()->shown_text(), tr("SELL_HINT"));
    // Shown as soon as the drag begins, but dimmed until the pointer is over it; the next move
    // brings it to full alpha.
    EXPECT_NEAR(status()->sell_zone()->modulate().a, StatusPanel::SELL_DIMMED, 1e-9);
    app->move(sell_zone_centre());
    step();
    EXPECT_EQ(status()->sell_zone()->modulate().a, 1.0);
    // Released over the HUD: off the board, nothing happens.
    app->move(centre_of(part("Game/Safe/Layout/Hud")));
    step();
    app->release(centre_of(part("Game/Safe/Layout/Hud")));
    step();
    EXPECT_FALSE(status()->is_sell_zone_shown());
    // Alpha is back at 1.0 when the zone hides, so the dimming does not outlast the drag.
    EXPECT_EQ(status()->sell_zone()->modulate().a, 1.0);
    ASSERT_NE(game().board.item_at({3, 3}), nullptr);
    // An empty line also shows that the release was not taken for a tap, which would have named
    // the item.
    EXPECT_TRUE(message().empty());
    // Released on a card: hidden too.
    drag(at({3, 3}), card_centre(1));
    EXPECT_FALSE(status()->is_sell_zone_shown());
}

TEST_F(ScreenPlay, TheSellZoneSellsItemsAndRefusesGenerators) {
    clear_board();
    put({3, 3}, SHELL, 2);
    put({0, 0}, DRIFTWOOD, 0, true);
    settle();
    const int64_t coins = game().coins;
    drag(at({3, 3}), sell_zone_centre());
    EXPECT_EQ(game().board.item_at({3, 3}), nullptr);
    // A shell of level 2 sells for 4, and the message must name that same amount.
    EXPECT_EQ(game().coins, coins + 4);
    EXPECT_EQ(message(), fmt("SOLD_FOR", {Value(4)}));
    ASSERT_NE(last_pulse(), nullptr);
    EXPECT_EQ(last_pulse()->duration_ms, 10);
    EXPECT_GT(screen()->save_due(), 1.0);
    drag(at({0, 0}), sell_zone_centre());
    // The generator has to survive the drop on its board square, and the total stays at the 4
    // coins of the first sale.
    ASSERT_NE(game().board.item_at({0, 0}), nullptr);
    EXPECT_EQ(message(), tr("SELL_REFUSED_SOURCE"));
    EXPECT_EQ(game().coins, coins + 4);
}

TEST_F(ScreenPlay, SoldItemsLeaveTheDeliverButtons) {
    clear_board();
    put({3, 3}, SHELL, 1);
    // Slot 1 asks for the very shell on the board, the only one there, so its button starts
    // enabled and has to go dark once the shell is sold.
    want_in_slot(1, SHELL, 1);
    ASSERT_TRUE(screen()->order_card(1)->deliver_button()->is_enabled());
    drag(at({3, 3}), sell_zone_centre());
    step();
    EXPECT_FALSE(screen()->order_card(1)->deliver_button()->is_enabled());
}

TEST_F(ScreenPlay, DroppingOnACardDeliversWhatTheOrderWants) {
    clear_board();
    put({3, 3}, DRIFTWOOD, 1);
    put({4, 4}, SHELL, 0);
    put({5, 5}, DRIFTWOOD, 1);
    // 12 coins and 3 stars differ from each other and from the defaults, so a swapped or default
    // payment would fail below.
    want_in_slot(0, DRIFTWOOD, 1, 1, 12, 3);
    const int64_t coins = game().coins, stars = game().stars;

    // Not what the order asks for: it stays and nothing is paid.
    drag(at({4, 4}), card_centre(0));
    EXPECT_NE(game().board.item_at({4, 4}), nullptr);
    EXPECT_EQ(message(), tr("ORDER_NOT_WANTED"));
    EXPECT_EQ(game().coins, coins);

    // The later of two equal items dropped: the earlier one (board order) goes, the dragged one
    // settles back on its square.
    drag(at({5, 5}), card_centre(0));
    EXPECT_EQ(game().board.item_at({3, 3}), nullptr);
    EXPECT_NE(game().board.item_at({5, 5}), nullptr);
    EXPECT_EQ(game().coins, coins + 12);
    EXPECT_EQ(game().stars, stars + 3);
    EXPECT_EQ(message(), fmt("ORDER_PAID", {Value(12), Value(3)}));
    ASSERT_NE(last_pulse(), nullptr);
    // The first pulse is checked, not the last, since others may follow the delivery's own. The
    // log was empty at the start, so the refused drop before it cannot have left a pulse of
    // another length.
    EXPECT_EQ(Device::instance().vibrations().front().duration_ms, 20);
    // The slot shows its replacement, not the empty state.
    step();
    ASSERT_NE(game().orders.order_at(0), nullptr);
    // A card with a deliver button is one that holds an order, which tells the replacement from an
    // empty slot.
    EXPECT_NE(screen()->order_card(0)->deliver_button(), nullptr);
}

// The dropped item is one the order wants, but it asks for two and the board holds one. The
// refusal is therefore about the count and differs from ORDER_NOT_WANTED; nothing is taken and
// nothing paid.
TEST_F(ScreenPlay, AnOrderTheBoardCannotFillIsRefused) {
    clear_board();
    put({3, 3}, DRIFTWOOD, 1);
    want_in_slot(0, DRIFTWOOD, 1, 2);
    const int64_t coins = game().coins;
    drag(at({3, 3}), card_centre(0));
    EXPECT_NE(game().board.item_at({3, 3}), nullptr);
    EXPECT_EQ(message(), tr("REFUSED_ORDER_UNFILLED"));
    EXPECT_EQ(game().coins, coins);
}

TEST_F(ScreenPlay, DeliverButtonsPayAndTheRowShowsTheReplacement) {
    clear_board();
    put({3, 3}, DRIFTWOOD, 1);
    want_in_slot(2, DRIFTWOOD, 1, 1, 7, 1);
    // Fetched after want_in_slot(), which has composed the row anew.
    OrderCard* card = screen()->order_card(2);
    ASSERT_TRUE(card->deliver_button()->is_enabled());
    const int64_t coins = game().coins;
    app->tap(centre_of(card->deliver_button()));
    // The pressed card leaves at the end of that frame; the new one is the slot's replacement.
    EXPECT_EQ(game().coins, coins + 7);
    EXPECT_EQ(game().board.item_at({3, 3}), nullptr);
    step();
    EXPECT_EQ(part("Game/Safe/Layout/Orders")->child_count(), 3);
    // The old card is gone by now, so the pointer is only compared, not followed. The new card is
    // built while the old one still exists, so the two cannot share an address.
    EXPECT_NE(screen()->order_card(2), card);
    EXPECT_NE(screen()->order_card(2)->deliver_button(), nullptr);
}

TEST_F(ScreenPlay, ARebuildOffersTheNewCardsAtOnceAndDropsTheOldOnesAfterTheFrame) {
    clear_board();
    put({3, 3}, DRIFTWOOD, 1);
    want_in_slot(0, DRIFTWOOD, 1);
    OrderCard* before = screen()->order_card(0);
    // Delivered on the model with no frame run afterwards, which keeps the moment between the two
    // rows open for inspection.
    ASSERT_TRUE(game().deliver(0));
    Node* row = part("Game/Safe/Layout/Orders");
    // Three old cards and three new ones: 3 + 3 = 6 until the frame ends.
    EXPECT_EQ(row->child_count(), 6);
    EXPECT_NE(screen()->order_card(0), before);
    // The new cards stand after the old ones, at children 3 to 5, and order_card() must already
    // point there so that input in this frame reaches the live card.
    EXPECT_EQ(screen()->order_card(0), row->child(3));
    step();
    ASSERT_EQ(row->child_count(), 3);
    for (int slot = 0; slot < 3; ++slot) {
        // The new cards were added while the old row was still there, yet must end up with the
        // plain names Order0 to Order2, which paths rely on.
        EXPECT_EQ(row->child(slot)->name(), "Order" + std::to_string(slot));
        EXPECT_EQ(screen()->order_card(slot), row->child(slot));
    }
}

TEST_F(ScreenPlay, ReadoutsAreCompactInEveryLanguageWithTheirNamesAsTooltips) {
    for (const char* locale : {"en", "sv"}) {
        TranslationServer::instance().set_locale(locale);
        // Leaves exactly 10 whatever the level was: the first pass spends 60 - 10 = 50, the second
        // 10 - 10 = 0.
        game().energy.spend(game().energy.current() - 10, game().now());
        game().coins = 478;
        game().stars = 0;
        refresh();
        const std::pair<const char*, const char*> readouts[] = {
            {"Energy", "10/60"}, {"Coins", "478"}, {"Stars", "0"}};
        for (const auto& [name, value] : readouts) {
            const std::string path = std::string("Game/Safe/Layout/Hud/Row/") + name;
            EXPECT_EQ(shown(path + "/Value"), value) << locale;
            // The tooltip must contain the value and, by the next check, more than the value
            // alone, since the compact readout itself shows no name.
            EXPECT_NE(part(path)->tooltip_text().find(value), std::string::npos) << locale << " " << name;
            EXPECT_NE(part(path)->tooltip_text(), value) << locale;
        }
    }
    // The translation server is one shared instance, so English is put back before the test ends.
    TranslationServer::instance().set_locale("en");
}

TEST_F(ScreenPlay, CoinsThatGrowPulseTheirReadoutAndEndAtScaleOne) {
    auto* coins = part("Game/Safe/Layout/Hud/Row/Coins");
    game().coins += 3;
    // Coins were written straight to the field, so the signal is sent by hand. The screen compares
    // the new amount with the one it last showed.
    game().wallet_changed.emit(game().coins, game().stars);
    // Readouts are counted along the row from 0: Energy, Coins, Stars. So 1 is Coins and 2 is
    // Stars.
    auto pulse = screen()->readout_pulse(1);
    ASSERT_TRUE(pulse);
    step(3);
    const Vec2 reached = coins->scale();
    EXPECT_GT(reached.x, 1.0);
    // Falling back starts none and leaves the running one alone.
    game().coins -= 3;
    game().wallet_changed.emit(game().coins, game().stars);
    // The same pulse object, neither stopped nor replaced by the fall in coins.
    EXPECT_EQ(screen()->readout_pulse(1), pulse);
    // Half a second outlasts the pulse. Afterwards it is gone and the scale is exactly 1, so
    // repeated gains cannot leave the readout a little larger each time.
    wait(0.5);
    EXPECT_FALSE(screen()->readout_pulse(1));
    EXPECT_EQ(coins->scale(), Vec2(1, 1));
    // Stars did not change, although each wallet signal carries both amounts.
    EXPECT_FALSE(screen()->readout_pulse(2));

    shell()->set_setting(AppSettings::KEY_REDUCED_MOTION, true);
    game().stars += 2;
    game().wallet_changed.emit(game().coins, game().stars);
    // With reduced motion on, a gain starts no pulse at all, and the scale is not touched.
    EXPECT_FALSE(screen()->readout_pulse(2));
    EXPECT_EQ(part("Game/Safe/Layout/Hud/Row/Stars")->scale(), Vec2(1, 1));
}

// Traced in seconds: the first text comes at 0, the second at 1.5. At 3.0 the second is 1.5 old
// and still shown; at 3.8 it is 2.3 old and gone. A timer left running from the first text would
// have emptied the line before 3.0, so each message must start its time afresh.
TEST_F(ScreenPlay, TheStatusMessageEmptiesAfterItsTimeUnlessReplaced) {
    clear_board();
    put({3, 3}, SHELL, 2);
    put({4, 4}, DRIFTWOOD, 3);
    settle();
    tap_cell({3, 3});
    wait(1.5);
    tap_cell({4, 4});
    wait(1.5);
    EXPECT_EQ(message(), tr("ITEM_DRIFTWOOD_3"));
    wait(0.8);
    EXPECT_TRUE(message().empty());
}

// ---------------------------------------------------------------- the restore row

TEST_F(ScreenPlay, TheRestoreRowSellsTheNextStepForItsPrice) {
    const RestorationStep* first = game().track->step(0);
    ASSERT_NE(first, nullptr);
    // Level and step are both counted from 1 for the player, so a new game reads level 1 and step
    // 1 while the model's indexes are 0.
    EXPECT_EQ(shown("Game/Safe/Layout/Restore/Row/Text/Level"),
              fmt("LEVEL_READOUT", {Value(tr(game().level_name_key().str())), Value(1),
                                    Value(static_cast<int>(game().levels.size())), Value(1), Value(game().track->size())}));
    EXPECT_EQ(shown("Game/Safe/Layout/Restore/Row/Text/Step"), tr(first->name_key.str()));
    EXPECT_EQ(restore_button()->shown_text(), fmt("RESTORE_COST", {Value(first->stars)}));
    EXPECT_FALSE(restore_button()->is_enabled());
    EXPECT_EQ(restore_button()->icon().path(), BenchScreen::BUILD_ICON);

    // One star short must still be refused and the exact price accepted, which pins the comparison
    // at its edge.
    game().stars = first->stars - 1;
    game().wallet_changed.emit(game().coins, game().stars);
    EXPECT_FALSE(restore_button()->is_enabled());
    game().stars = first->stars;
    game().wallet_changed.emit(game().coins, game().stars);
    ASSERT_TRUE(restore_button()->is_enabled());

    app->tap(centre_of(restore_button()));
    step();
    EXPECT_EQ(game().completed_steps(), 1);
    // Exactly the price was held, so paying leaves 0.
    EXPECT_EQ(game().stars, 0);
    // The step opened a chain: its text is what stays.
    ASSERT_FALSE(first->unlocks_chain.empty());
    EXPECT_EQ(message(), fmt("CHAIN_OPENED", {Value(tr(game().catalogue->chain(first->unlocks_chain)->name_key.str()))}));
    EXPECT_NE(shown("Game/Safe/Layout/Restore/Row/Text/Level").find("2/"), std::string::npos);
}

TEST_F(ScreenPlay, APaidTrackOffersTravelOnTheGoldPill) {
    // Plenty of stars, so the loop ends because the track has no step left and not because the
    // stars ran out.
    game().stars = 1000;
    while (game().restore()) {
    }
    step();
    EXPECT_EQ(shown("Game/Safe/Layout/Restore/Row/Text/Step"),
              fmt("LEVEL_COMPLETE", {Value(tr(game().level_name_key().str()))}));
    const int size = game().track->size();
    // With every step paid the readout stops at size/size and does not go on to size + 1.
    EXPECT_NE(shown("Game/Safe/Layout/Restore/Row/Text/Level").find(std::to_string(size) + "/" + std::to_string(size)),
              std::string::npos);
    ASSERT_TRUE(restore_button()->is_visible_in_tree());
    EXPECT_TRUE(restore_button()->is_enabled());
    EXPECT_EQ(restore_button()->shown_text(), tr("LEVEL_ADVANCE"));
    EXPECT_EQ(restore_button()->icon().path(), BenchScreen::TRAVEL_ICON);
    const StyleBox& pill = restore_button()->style_for(ButtonState::Normal);
    EXPECT_EQ(pill.shadow_size, 22);
    EXPECT_NEAR(pill.shadow_color.a, 0.34, 1e-9);
    EXPECT_NEAR(pill.shadow_color.r, BenchScreen::TRAVEL_GOLD.r, 1e-9);
    // Everything else is the ordinary pill's, which glows smaller and fainter.
    const StyleBox* ordinary = restore_button()->theme_style(Name("normal"));
    ASSERT_NE(ordinary, nullptr);
    EXPECT_EQ(pill.fill, ordinary->fill);
    EXPECT_EQ(pill.corner_radius, ordinary->corner_radius);
    EXPECT_LT(ordinary->shadow_size, 22);
    EXPECT_LT(ordinary->shadow_color.a, 0.34);
    EXPECT_EQ(restore_button()->style_for(ButtonState::Hover), pill);

    // Travel: the model moves on at once, the map opens with its flight, the row shows the new isle.
    const Name before = game().level_name_key();
    // A known wallet before travelling, so that what the left-behind items pay can be told apart
    // from what was already there.
    game().coins = 50;
    app->tap(centre_of(restore_button()));
    EXPECT_EQ(game().level, 1);
    auto* map = part<IsleMap>("Overlay/IsleMap");
    EXPECT_TRUE(map->is_open());
    EXPECT_TRUE(map->is_travelling());
    EXPECT_EQ(restore_button()->icon().path(), BenchScreen::BUILD_ICON);
    // The gold glow belongs to the offer of travel and has to come off again for the new isle's
    // first step.
    EXPECT_NE(restore_button()->style_for(ButtonState::Normal).shadow_size, 22);
    EXPECT_EQ(board()->catalogue(), game().catalogue.get());
    EXPECT_NE(game().level_name_key(), before);
    EXPECT_NE(shown("Game/Safe/Layout/Restore/Row/Text/Level").find(tr(game().level_name_key().str())), std::string::npos);
    // The message names what the items left behind paid, not the wallet.
    EXPECT_GT(game().coins, 50) << "the starting board leaves items behind";
    EXPECT_EQ(message(), fmt("LEVEL_ENTERED", {Value(tr(game().level_name_key().str())), Value(game().coins - 50)}));
    // The back button closes the map.
    app->back();
    step();
    EXPECT_FALSE(map->is_open());
}

TEST_F(ScreenPlay, AHardIsleLacksItsCollectionUntilTheLastRungIsMade) {
    game().difficulty = screen()->difficulties()[2];
    ASSERT_TRUE(game().difficulty && game().difficulty->requires_full_collection);
    game().stars = 1000;
    while (game().restore()) {
    }
    step();
    ASSERT_FALSE(game().unmet_requirements().empty());
    EXPECT_FALSE(restore_button()->is_enabled());
    EXPECT_EQ(restore_button()->shown_text(), tr("LEVEL_ADVANCE"));
    EXPECT_EQ(restore_button()->icon().path(), BenchScreen::TRAVEL_ICON);
    // The button already says travel and has the travel icon, but while it is disabled it must not
    // have the gold glow.
    EXPECT_NE(restore_button()->style_for(ButtonState::Normal).shadow_size, 22);
    const auto [found, total] = game().isle_discovery();
    EXPECT_EQ(shown("Game/Safe/Layout/Restore/Row/Text/Step"), fmt("NEEDS_FULL_COLLECTION", {Value(found), Value(total)}));

    // Everything but one top rung seen; the merge that makes it offers travel at once.
    for (Name id : game().catalogue->ids()) game().seen[id] = game().catalogue->chain(id)->size() - 1;
    const MergeChain* last = game().catalogue->chain(game().catalogue->ids().back());
    const int top = last->size() - 1;
    // One chain is put a single rung short. With 8 rungs, say, top is 7, seen becomes 6, and the
    // two items of level 6 below merge into the missing 7.
    game().seen[last->id] = top - 1;
    clear_board();
    put({2, 2}, last->id, top - 1);
    put({3, 2}, last->id, top - 1);
    settle();
    refresh();
    EXPECT_FALSE(restore_button()->is_enabled());
    drag_cells({2, 2}, {3, 2});
    // No refresh() comes between the drag and this check: the merge itself has to bring the row up
    // to date.
    EXPECT_TRUE(restore_button()->is_enabled());
    EXPECT_EQ(restore_button()->style_for(ButtonState::Normal).shadow_size, 22);
}

TEST_F(ScreenPlay, WithBothDemandsUnmetOnlyTheTopOrdersAreSaidAndNeverBelowNought) {
    // A difficulty made for this test, since both demands must be unmet at the same time.
    auto both = std::make_shared<Difficulty>();
    both->name_key = Name("DIFFICULTY_HARD");
    both->top_orders_required = 2;
    both->top_order_depth = 1;
    both->requires_full_collection = true;
    game().difficulty = both;
    game().stars = 1000;
    while (game().restore()) {
    }
    step();
    const std::string step_line = "Game/Safe/Layout/Restore/Row/Text/Step";
    EXPECT_EQ(shown(step_line), fmt("NEEDS_TOP_ORDERS", {Value(2)}));
    game().top_orders_delivered = 1;
    // The counter was set directly; the wallet signal is what makes the row work out its line
    // again.
    game().wallet_changed.emit(game().coins, game().stars);
    EXPECT_EQ(shown(step_line), fmt("NEEDS_TOP_ORDERS", {Value(1)}));
    // Delivered as asked: the collection is what is said now.
    game().top_orders_delivered = 2;
    game().wallet_changed.emit(game().coins, game().stars);
    // With 2 of 2 delivered that demand drops out of the list, and only the collection is left to
    // name.
    ASSERT_EQ(game().unmet_requirements(), std::vector<Name>{MergeGame::REQUIRES_FULL_COLLECTION});
    const auto [found, total] = game().isle_discovery();
    EXPECT_EQ(shown(step_line), fmt("NEEDS_FULL_COLLECTION", {Value(found), Value(total)}));
    // More delivered than asked: the count of top orders still owed says nought, not less.
    for (int delivered : {2, 5}) {
        game().top_orders_delivered = delivered;
        // Asked directly, because the row no longer shows a demand once it is met. 2 - 2 is 0 and
        // 2 - 5 would be -3, which must also be said as 0.
        EXPECT_EQ(screen()->what_is_missing(MergeGame::REQUIRES_TOP_ORDERS), fmt("NEEDS_TOP_ORDERS", {Value(0)}))
            << delivered;
    }
}

TEST_F(ScreenPlay, TheJourneysEndHidesTheButtonAlsoAfterAnOverlay) {
    // Lets advance_level() pass without paid tracks, so the loop runs until no isle is left. It is
    // switched off again before the last track is paid for under the ordinary rules.
    game().unlocked_for_testing = true;
    while (game().advance_level()) {
    }
    game().unlocked_for_testing = false;
    game().stars = 1000;
    while (game().restore()) {
    }
    step();
    ASSERT_FALSE(game().has_next_level());
    // On the last isle a finished track has a text of its own, not LEVEL_COMPLETE, as there is
    // nowhere to travel.
    EXPECT_EQ(shown("Game/Safe/Layout/Restore/Row/Text/Step"), tr("TRACK_COMPLETE"));
    EXPECT_FALSE(restore_button()->is_visible_in_tree());
    app->tap(centre_of(part("Game/CollectionButton")));
    step();
    EXPECT_FALSE(part("Game/CollectionButton")->is_visible_in_tree());
    app->back();
    step();
    EXPECT_TRUE(part("Game/CollectionButton")->is_visible_in_tree());
    EXPECT_TRUE(part("Game/MapButton")->is_visible_in_tree());
    // Closing the overlay shows the screen's buttons again. The restore button must not come back
    // with them, since its hiding has a reason of its own.
    EXPECT_FALSE(restore_button()->is_visible_in_tree());
}

TEST_F(ScreenPlay, AnIsleChangeKeepsTheBoardsCatalogueAliveUntilTheViewMovesOn) {
    // A weak pointer, so the test sees whether the catalogue is alive without keeping it so.
    std::weak_ptr<const MergeCatalogue> first = game().catalogue;
    // The model announces the wallet before the new isle: by then it has let the old catalogue
    // go, and the board view, still on the old isle, must not be left with a dangling one.
    bool checked = false;
    game().wallet_changed.connect(sigc::track_object(
        [&](int64_t, int64_t) {
            // Signals sent while the model still holds the old catalogue are passed over; only
            // those after the switch matter.
            if (game().catalogue == first.lock()) return;
            checked = true;
            EXPECT_FALSE(first.expired());
            EXPECT_EQ(board()->catalogue(), first.lock().get());
        },
        *this));
    game().unlocked_for_testing = true;
    ASSERT_TRUE(game().advance_level());
    game().unlocked_for_testing = false;
    // Without this the test would also pass if no signal had come after the switch and nothing had
    // been compared.
    EXPECT_TRUE(checked);
    EXPECT_EQ(board()->catalogue(), game().catalogue.get());
    // Two frames for the views to let go of the old catalogue, which must then be freed and not
    // merely unused.
    step(2);
    EXPECT_TRUE(first.expired()) << "a view still holds the catalogue of the isle left behind";
}

}  // namespace
