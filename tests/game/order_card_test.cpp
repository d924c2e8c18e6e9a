/*
 * Drives one order card with the first shipped catalogue and looks at what it puts in its column:
 * a row of tiles, the reward text and the deliver button, or a single label when there is no
 * order. The fixture loads its own texts and installs a translator, so the expected strings do not
 * depend on shipped ones. Since show_order() rebuilds the content, the tests fetch tiles and
 * buttons again after a call.
 */
#include <gtest/gtest.h>

#include "game/scripts/merge_catalogue.h"
#include "game/scripts/merge_order.h"
#include "game/scripts/ui/merge_tile.h"
#include "game/scripts/ui/order_card.h"
#include "platform/i18n/translation_server.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_translator.h"
#include "platform/ui/label.h"
#include "platform/ui/vbox_container.h"
#include "tests/game/shipped_data.h"
#include "tests/ui/ui_fixture.h"

namespace {
class OrderCardTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto catalogues = ShippedData::catalogues();
        // A fatal failure here leaves SetUp and keeps the test body from running, so front() is
        // not reached on an empty list.
        ASSERT_FALSE(catalogues.empty());
        catalogue = catalogues.front();
        first = catalogue->starting_chains().front();
        TranslationServer::instance().load_table_text(
            Name("order_card_test"), "keys,en\nORDER_REWARD,%d coins and %d stars\nORDER_EMPTY,No order\n", "test");
        TranslationServer::instance().set_locale("en");
        UiTranslator::instance().install([](std::string_view key) { return tr(key); });
        card = ui.scene->add(std::make_unique<OrderCard>());
    }
    // The translator and the translation server are shared by the process; without this the
    // handler and table would reach later tests.
    void TearDown() override {
        UiTranslator::instance().install({});
        TranslationServer::instance().remove_table(Name("order_card_test"));
    }

    // Looks two levels down, at the children of whatever the column holds, and keeps those that
    // are tiles.
    std::vector<MergeTile*> tiles() const {
        std::vector<MergeTile*> out;
        for (const auto& row : card->column()->children())
            for (const auto& n : row->children())
                if (auto* t = dynamic_cast<MergeTile*>(n.get())) out.push_back(t);
        return out;
    }

    UiFixture ui;
    std::shared_ptr<const MergeCatalogue> catalogue;
    Name first;
    OrderCard* card = nullptr;
};

TEST_F(OrderCardTest, WithoutAnOrderTheColumnHoldsOneLabel) {
    // The order is passed as fillable, yet without one there must be no button.
    card->show_order(nullptr, catalogue.get(), true);
    ASSERT_EQ(card->child_count(), 1) << "the column is the card's only child";
    ASSERT_EQ(card->column()->child_count(), 1);
    auto* label = dynamic_cast<Label*>(card->column()->child(0));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->theme_role(), Name("HintLabel"));
    EXPECT_EQ(label->shown_text(), "No order");
    EXPECT_EQ(card->deliver_button(), nullptr);
}

TEST_F(OrderCardTest, AnOrderShowsItsTilesRewardAndDeliverLast) {
    MergeOrder order({{first, 1, 1}}, 25, 2);
    struct Count : Trackable {
        int n = 0;
    } delivered;
    card->delivered.connect(sigc::track_object([&delivered] { ++delivered.n; }, delivered));
    card->show_order(&order, catalogue.get(), true);
    auto* column = card->column();
    // The tile row is child 0, the reward child 1 and the button child 2.
    ASSERT_EQ(column->child_count(), 3);
    auto* reward = dynamic_cast<Label*>(column->child(1));
    ASSERT_TRUE(reward);
    EXPECT_EQ(reward->shown_text(), "25 coins and 2 stars") << "coins first, then stars";
    auto* deliver = dynamic_cast<Button*>(column->child(column->child_count() - 1));
    ASSERT_TRUE(deliver);
    EXPECT_EQ(deliver, card->deliver_button());
    EXPECT_TRUE(deliver->is_enabled());
    deliver->activate();
    EXPECT_EQ(delivered.n, 1);
    const auto shown = tiles();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->texture(), catalogue->item(first, 1)->texture);
    EXPECT_EQ(shown[0]->accent(), catalogue->chain(first)->accent);
    EXPECT_EQ(shown[0]->custom_minimum_size(), Vec2(OrderCard::ART_SIZE, OrderCard::ART_SIZE));

    // The card is rebuilt, so the button is asked for anew instead of reusing deliver.
    card->show_order(&order, catalogue.get(), false);
    EXPECT_FALSE(card->deliver_button()->is_enabled()) << "unfillable orders cannot be delivered";
}

TEST_F(OrderCardTest, CountsBadgesAndUnknownRungs) {
    // Counts of 0 (read as one), 2, and a rung and a chain the catalogue lacks.
    MergeOrder order({{first, 0, 0}, {first, 2, 2}, {first, 17, 1}, {Name("no_such_chain"), 0, 1}}, 5, 0);
    card->show_order(&order, catalogue.get(), false);
    const auto shown = tiles();
    // Four wants give two tiles: level 17 and the unknown chain are skipped, and the count of 0
    // becomes 1.
    ASSERT_EQ(shown.size(), 2u) << "wants the catalogue cannot show get no tile";
    EXPECT_EQ(shown[0]->count(), 1);
    EXPECT_EQ(shown[1]->count(), 2);
    EXPECT_EQ(card->column()->child_count(), 3) << "the reward and the button stay";
}

TEST_F(OrderCardTest, RebuildingDuringTheDeliverPressIsSafe) {
    MergeOrder order({{first, 1, 1}}, 25, 2);
    struct Rebuilder : Trackable {
        OrderCard* card;
        const MergeOrder* order;
        const MergeCatalogue* catalogue;
        void again() { card->show_order(order, catalogue, true); }
    } rebuilder{{}, card, &order, catalogue.get()};
    // The handler calls show_order() while the old button is still sending its signal, so that
    // button has to last until activate() returns.
    card->delivered.connect(sigc::mem_fun(rebuilder, &Rebuilder::again));
    card->show_order(&order, catalogue.get(), true);
    Button* old = card->deliver_button();
    old->activate();  // the press rebuilds the card from inside the old button's signal
    ui.frame();
    // From here old serves as an address to compare and is not dereferenced.
    EXPECT_NE(card->deliver_button(), old);
    EXPECT_EQ(card->column()->child_count(), 3);
}
}  // namespace
