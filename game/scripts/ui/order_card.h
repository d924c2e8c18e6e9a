#pragma once
// One order of the orders row: the tiles it wants with their counts, the reward line and the
// Deliver button. It only shows what it is given; the screen decides whether the order can be
// delivered and what a press does.
#include <memory>
#include <vector>

#include "platform/core/signal.h"
#include "platform/ui/panel_container.h"

class Button;
class MergeCatalogue;
class MergeOrder;
class VBoxContainer;

class OrderCard : public PanelContainer {
public:
    static constexpr double ART_SIZE = 158.0;
    static constexpr double SEPARATION = 6.0;
    // Between two wanted tiles, beside or above one another.
    static constexpr double WANT_SEPARATION = 12.0;

    explicit OrderCard(std::string name = "OrderCard");
    ~OrderCard() override;
    const char* kind() const override { return "OrderCard"; }
    Name default_theme_role() const override { return Name("OrderCard"); }

    // Rebuilds the card for an order (or none) of the current isle's catalogue; the Deliver
    // button is enabled only when `fillable`.
    void show_order(const MergeOrder* order, const MergeCatalogue* catalogue, bool fillable);

    VBoxContainer* column() const { return _column; }
    // The Deliver button of the order shown; null while the card shows no order.
    Button* deliver_button() const { return _deliver; }

    // The Deliver button was pressed.
    Signal<> delivered;

protected:
    void _enter_tree() override;

private:
    void _build_column();
    void _discard_content();
    void _on_deliver_pressed();

    VBoxContainer* _column = nullptr;
    Button* _deliver = nullptr;
    // Content taken out of the column lives to the end of the frame: a press of the old Deliver
    // button may still be on its way out when the card is rebuilt.
    std::vector<std::unique_ptr<Node>> _discarded;
};
