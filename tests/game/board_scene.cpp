/*
 * Builds a small play screen over a real game and fills it with fixed board positions for tests.
 * The constructor loads the texts and worlds, starts the game, builds the control tree and last
 * hands the game's board to the view. Cards and strip stay unfilled until show_orders() and
 * show_discoveries() copy game state into them. The arrange methods write straight into the game's
 * board and then refresh the view. arrange_showcase() builds on arrange_still(), which clears the
 * board, so its own items have to come after that call.
 */
#include "tests/game/board_scene.h"

#include "game/scripts/ui/board_view.h"
#include "game/scripts/ui/game_palette.h"
#include "game/scripts/ui/merge_tile.h"
#include "game/scripts/ui/order_card.h"
#include "game/scripts/world_set.h"
#include "platform/core/records.h"
#include "platform/i18n/translation_server.h"
#include "platform/ui/color_rect.h"
#include "platform/ui/hbox_container.h"
#include "platform/ui/theme.h"
#include "platform/ui/margin_container.h"
#include "platform/ui/vbox_container.h"

BoardScene::BoardScene() : Control("Main") {
    set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    set_mouse_filter(MouseFilter::Ignore);
    // The screen's own strings are not shipped yet; the cards need three.
    TranslationServer::instance().load_table_text(
        Name("board_scene"),
        "keys,en\nORDER_REWARD,%d coins · %d stars\nORDER_DELIVER,Deliver\nORDER_EMPTY,No order\n", "board scene");

    // The load can answer null; the game is then made from an empty list of worlds.
    auto worlds = RecordLoader::instance().load<WorldSet>(WorldSet::SHIPPED_PATH);
    _game = MergeGame::in_worlds(worlds ? worlds->playable() : MergeGame::Worlds{}, 7);
    _game->start_new();

    // A theme like the game's: quieter secondary text and smaller buttons than the defaults.
    auto theme = std::make_shared<Theme>();
    theme->set_base_role(Name("HintLabel"), Name("Label"));
    theme->set_font_size(Name("HintLabel"), 30);
    theme->set_color(Name("HintLabel"), Name("font_color"), Color(0.78, 0.82, 0.9, 1));
    theme->set_font_size(Name("Button"), 34);
    set_theme(theme);
    auto* backdrop = make_child<ColorRect>("Backdrop", GamePalette::BACKDROP);
    backdrop->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    auto* margins = make_child<MarginContainer>("Safe");
    margins->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    margins->set_mouse_filter(MouseFilter::Ignore);
    for (Side s : {SIDE_LEFT, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM}) margins->set_margin(s, 24);
    auto* layout = margins->make_child<VBoxContainer>("Layout");
    layout->set_separation(24);
    layout->set_mouse_filter(MouseFilter::Ignore);
    auto* orders = layout->make_child<HBoxContainer>("Orders");
    orders->set_separation(16);
    orders->set_mouse_filter(MouseFilter::Ignore);
    // The loop variable is a reference, so the new card's pointer lands in _cards; a copy would
    // leave the array null. The strip loop below works the same way.
    for (auto& card : _cards) card = orders->make_child<OrderCard>("OrderCard");
    _board = layout->make_child<BoardView>("Board");
    _board->set_v_size_flags(SIZE_EXPAND_FILL);
    // The view takes its time from the game's own source, because the recharge times set further
    // down are relative to _game->now().
    _board->time_source = _game->time_source;
    auto* strip = layout->make_child<HBoxContainer>("Strip");
    strip->set_alignment(BoxAlignment::Center);
    strip->set_mouse_filter(MouseFilter::Ignore);
    for (auto& tile : _strip) {
        tile = strip->make_child<MergeTile>("Tile");
        tile->set_custom_minimum_size({132, 132});
    }
    // The view gets the address of the game's board, not a copy, so _game must not be replaced
    // while the view is in use.
    _board->setup(&_game->board, _game->catalogue);
}

// The translation server is shared by the whole process, so the table would outlive the scene. The
// name must match the one loaded in the constructor.
BoardScene::~BoardScene() { TranslationServer::instance().remove_table(Name("board_scene")); }

void BoardScene::show_orders() {
    for (int slot = 0; slot < 3; ++slot) {
        const MergeOrder* order = _game->orders.order_at(slot);
        // An empty slot gives a null order; the && then passes false without touching it.
        _cards[static_cast<size_t>(slot)]->show_order(order, _game->catalogue.get(),
                                                      order && order->is_fillable(_game->board));
    }
}

void BoardScene::show_discoveries(Name chain_id) {
    const MergeChain* chain = _game->catalogue->chain(chain_id);
    // An unknown chain leaves the strip as it was.
    if (!chain) return;
    for (int level = 0; level < 6; ++level) {
        MergeTile* tile = _strip[static_cast<size_t>(level)];
        // A level without a rung gets an empty picture, so no texture stays behind from a chain
        // shown earlier.
        tile->set_texture(chain->rung(level) ? chain->rung(level)->texture : Picture());
        tile->set_accent(chain->accent);
        // With a highest seen level of 2, tiles 0 to 2 show their pictures and 3 to 5 are
        // silhouettes.
        tile->set_silhouette(level > _game->highest_seen(chain_id));
    }
}

void BoardScene::arrange_still() {
    MergeBoard& b = _game->board;
    b.clear();
    const auto& ids = _game->catalogue->starting_chains();
    for (size_t i = 0; i < ids.size(); ++i) {
        const MergeChain* chain = _game->catalogue->chain(ids[i]);
        const int charges = chain && chain->generator ? chain->generator->charges_at(1) : 10;
        // Generators stand two columns apart in row 0, and chain i's six levels fill row i + 2.
        // Two starting chains thus use rows 2 and 3 and leave row 4 to the pair below.
        b.set_item({static_cast<int>(i) * 2, 0}, std::make_shared<BoardItem>(ids[i], 1, true, charges));
        for (int level = 0; level < 6; ++level)
            b.set_item({level, static_cast<int>(i) + 2}, std::make_shared<BoardItem>(ids[i], level));
    }
    // Same chain and same level, which makes the two a pair. This indexing needs at least one
    // starting chain.
    b.set_item(MERGE_FROM, std::make_shared<BoardItem>(ids[0], 2));
    b.set_item(MERGE_INTO, std::make_shared<BoardItem>(ids[0], 2));
    _board->refresh();
    // Comes after the board is filled, since whether an order is fillable depends on the items
    // lying there.
    show_orders();
}

void BoardScene::spend_a_generator(double seconds_left) {
    const Name id = _game->catalogue->starting_chains().front();
    auto g = std::make_shared<BoardItem>(id, 0, true, 0);
    // Changes the board's data without refreshing the view; arrange_showcase() does that at its
    // end.
    g->recharge_at = _game->now() + seconds_left;
    _game->board.set_item(SPENT_SOURCE, g);
}

void BoardScene::arrange_showcase() {
    arrange_still();
    MergeBoard& b = _game->board;
    const auto& ids = _game->catalogue->starting_chains();
    const Name first = ids.front(), second = ids.size() > 1 ? ids[1] : ids.front();
    // A second generator of the first chain mid-recharge, one recharged but not yet tapped, and
    // the second chain's generator at its top level.
    spend_a_generator(38);
    auto recovered = std::make_shared<BoardItem>(second, 0, true, 0);
    // No charges, but a recharge time five seconds in the past, so the view no longer dims it.
    recovered->recharge_at = _game->now() - 5;
    b.set_item({6, 0}, recovered);
    const MergeChain* chain = _game->catalogue->chain(second);
    const int top = chain && chain->generator ? chain->generator->max_generator_level : 3;
    b.set_item({4, 0}, std::make_shared<BoardItem>(second, top, true, chain && chain->generator ? chain->generator->charges_at(top) : 25));
    b.set_item({0, 6}, std::make_shared<BoardItem>(first, 1));
    b.set_item({1, 6}, std::make_shared<BoardItem>(first, 1));
    b.set_item({5, 6}, std::make_shared<BoardItem>(second, 0));
    b.set_item({6, 7}, std::make_shared<BoardItem>(second, 3));
    // Both chains on the board are fully seen; a third, seen up to its rung 2, shows the rest of
    // its rungs as silhouettes in the strip.
    _game->seen[first] = 5;
    _game->seen[second] = 5;
    const auto all = _game->catalogue->ids();
    // With fewer than three chains the second stands in, and its seen level drops from 5 to 2.
    const Name third = all.size() > 2 ? all[2] : second;
    _game->seen[third] = 2;
    _board->refresh();
    show_orders();
    show_discoveries(third);
}
