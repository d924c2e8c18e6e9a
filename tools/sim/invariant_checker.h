#pragma once
// Watches one model through its signals and checks, after every action, that the announcements
// came in their fixed order and agree with the board, the wallet and the energy pool.
#include <cstdint>
#include <string>
#include <vector>

#include "game/scripts/merge_game.h"

class InvariantChecker : public Trackable {
public:
    enum class Call { TAP, DROP, SELL, DELIVER, RESTORE, ADVANCE, REFRESH };

    void attach(MergeGame& game);
    // Notes the state before a call; `taken` is how many items a delivery will take.
    void before(Call call, int taken = 0);
    // Empty when every check holds, otherwise what broke, in a sentence.
    std::string after(Call call, bool done);

private:
    struct Heard {
        std::string name;
        int64_t a = 0;  // the first number the signal carried, where it matters
    };
    void _hear(const char* name, int64_t a = 0) { _heard.push_back({name, a}); }
    std::string _check_order(Call call, bool done) const;
    std::string _check_state() const;

    MergeGame* _game = nullptr;
    std::vector<sigc::connection> _connections;
    std::vector<Heard> _heard;
    int _free_before = 0;
    int _taken = 0;
    int64_t _coins_before = 0;
};
