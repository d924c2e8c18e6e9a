#pragma once
// A play screen's board, orders and a discovery strip over a real game of the shipped journey:
// what the frame, picture and benchmark tests look at. The game is arranged to show every look
// of the board at once (see arrange_showcase).
#include <array>
#include <memory>

#include "game/scripts/merge_game.h"
#include "platform/ui/control.h"

class BoardView;
class MergeTile;
class OrderCard;

class BoardScene : public Control {
public:
    BoardScene();
    ~BoardScene() override;

    MergeGame& game() { return *_game; }
    BoardView& board() { return *_board; }
    // Redraws the orders row from the game.
    void show_orders();
    // Shows a chain's rungs, those above the highest seen as silhouettes.
    void show_discoveries(Name chain);

    // Two chains with every rung, generators with charges, mid-recharge and recharged, a pair to
    // merge, and a third chain's rungs in the strip, the unseen ones as silhouettes.
    void arrange_showcase();
    // Only generators with charges and plain items: nothing on the board changes by itself.
    void arrange_still();
    // One generator of the first chain without charges, its recharge ahead.
    void spend_a_generator(double seconds_left);

    // Cells used by the showcase.
    static constexpr Cell MERGE_FROM{1, 4};
    static constexpr Cell MERGE_INTO{4, 4};
    static constexpr Cell EMPTY_CELL{3, 6};
    static constexpr Cell SPENT_SOURCE{6, 1};

private:
    std::unique_ptr<MergeGame> _game;
    BoardView* _board = nullptr;
    std::array<OrderCard*, 3> _cards{};
    std::array<MergeTile*, 6> _strip{};
};
