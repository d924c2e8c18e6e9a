/*
 * Builds the content of one order card afresh on each show_order call, inside a column that is
 * made once and kept. The old content is moved to _discarded rather than destroyed on the spot,
 * then either the empty hint or the tiles, reward and Deliver button are added. A press of that
 * button leaves the card as the delivered signal.
 */
#include "game/scripts/ui/order_card.h"

#include "game/scripts/merge_catalogue.h"
#include "game/scripts/merge_order.h"
#include "game/scripts/ui/merge_tile.h"
#include "platform/i18n/format_translated.h"
#include "platform/i18n/translation_server.h"
#include "platform/ui/button.h"
#include "platform/ui/flow_container.h"
#include "platform/ui/label.h"
#include "platform/ui/vbox_container.h"

OrderCard::OrderCard(std::string name) : PanelContainer(std::move(name)) {
    set_v_size_flags(SIZE_SHRINK_CENTER);
    set_h_size_flags(SIZE_EXPAND_FILL);
}

OrderCard::~OrderCard() = default;

void OrderCard::_enter_tree() {
    PanelContainer::_enter_tree();
    _build_column();
}

void OrderCard::_build_column() {
    // Entering the tree and show_order both come here, so an order can be shown before the card is
    // in a tree; the later caller must not add a second column.
    if (_column) return;
    auto column = std::make_unique<VBoxContainer>("Column");
    column->set_separation(SEPARATION);
    column->set_alignment(BoxAlignment::Center);
    column->set_mouse_filter(MouseFilter::Ignore);
    _column = add(std::move(column));
}

void OrderCard::_discard_content() {
    // Cleared first, so deliver_button() does not return a button that has been taken out; it
    // stays null when no order follows.
    _deliver = nullptr;
    while (_column->child_count() > 0) _discarded.push_back(_column->remove_child(_column->child(0)));
    if (_discarded.empty()) return;
    // Outside the tree nothing is scheduled: the nodes wait in _discarded until a later show_order
    // clears them or the card is destroyed.
    if (is_inside_tree()) call_deferred([this] { _discarded.clear(); });
}

void OrderCard::show_order(const MergeOrder* order, const MergeCatalogue* catalogue, bool fillable) {
    _build_column();
    if (!is_inside_tree()) _discarded.clear();
    _discard_content();
    if (!order) {
        auto* empty = _column->make_child<Label>("Empty", "ORDER_EMPTY", TextKind::Key);
        empty->set_theme_role(Name("HintLabel"));
        empty->set_horizontal_alignment(TextAlign::Center);
        empty->set_h_size_flags(SIZE_SHRINK_CENTER);
        return;
    }
    // Wants that cannot stand side by side at their least size go on to further lines, so the
    // card grows taller rather than the row wider.
    auto* wants = _column->make_child<HFlowContainer>("Wants");
    wants->set_alignment(BoxAlignment::Center);
    wants->set_separation(WANT_SEPARATION);
    wants->set_line_separation(WANT_SEPARATION);
    wants->set_h_size_flags(SIZE_FILL);
    wants->set_mouse_filter(MouseFilter::Ignore);
    for (const MergeOrder::Want& want : order->wants) {
        const MergeChain* chain = catalogue ? catalogue->chain(want.chain) : nullptr;
        const MergeItem* rung = chain ? chain->rung(want.level) : nullptr;
        // A want without a catalogue, chain or rung gets no tile, while the other wants, the
        // reward and the button still appear.
        if (!rung) continue;
        auto* tile = wants->make_child<MergeTile>("Tile");
        tile->set_texture(rung->texture);
        tile->set_accent(chain->accent);
        tile->set_count(want.needed());
        tile->set_custom_minimum_size({ART_SIZE, ART_SIZE});
    }
    auto* reward = _column->make_child<Label>(
        "Reward", tr_format("ORDER_REWARD", {Value(order->coins), Value(order->stars)}));
    reward->set_theme_role(Name("HintLabel"));
    reward->set_horizontal_alignment(TextAlign::Center);
    // Wrapped, so a long translation makes the card taller rather than the row wider.
    reward->set_autowrap(TextWrap::Word);
    reward->set_h_size_flags(SIZE_FILL);
    _deliver = _column->make_child<Button>("Deliver", "ORDER_DELIVER", TextKind::Key);
    _deliver->set_disabled(!fillable);
    _deliver->set_h_size_flags(SIZE_SHRINK_CENTER);
    _deliver->pressed.connect(sigc::mem_fun(*this, &OrderCard::_on_deliver_pressed));
}

void OrderCard::_on_deliver_pressed() { delivered.emit(); }
