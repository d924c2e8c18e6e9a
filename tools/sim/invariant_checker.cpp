/*
 * Records the signals a game emits during one call and replays them against the free cells and
 * coins noted beforehand, so a signal that disagrees with the model shows up. The order of use is
 * attach once, then before, the call itself, and after; before and after both dereference the game
 * that attach stored. The signal order is checked first, then the replayed totals, then the energy
 * values and finally the general state, and the first failure is the one returned.
 */
#include "tools/sim/invariant_checker.h"

#include "platform/core/log.h"

void InvariantChecker::attach(MergeGame& game) {
    // Dropping the old connections first keeps a repeated attach from recording signals twice or
    // from a previous game.
    for (auto& c : _connections) c.disconnect();
    _connections.clear();
    _game = &game;
    // Tracking ties each slot to this object's lifetime, so a destroyed checker is no longer
    // called through the captured this.
    auto track = [this](auto f) { return sigc::track_object(f, *this); };
    _connections.push_back(game.produced.connect(track([this](Cell, Name, int) { _hear("produced"); })));
    _connections.push_back(game.merged.connect(track([this](Cell, Name, int l, bool) { _hear("merged", l); })));
    _connections.push_back(game.sold.connect(track([this](Cell, int64_t coins) { _hear("sold", coins); })));
    _connections.push_back(
        game.order_delivered.connect(track([this](int, int64_t coins, int64_t) { _hear("order_delivered", coins); })));
    // The number stored is 1 when the signal names something and 0 otherwise; the replay takes
    // away a free cell only for 1.
    _connections.push_back(game.restored.connect(track([this](int, Name id) { _hear("restored", !id.empty()); })));
    _connections.push_back(
        game.level_changed.connect(track([this](int, int, int64_t paid) { _hear("level_changed", paid); })));
    _connections.push_back(game.discovered.connect(track([this](Name, int) { _hear("discovered"); })));
    _connections.push_back(game.energy_changed.connect(track([this](int c, int) { _hear("energy_changed", c); })));
    _connections.push_back(game.wallet_changed.connect(track([this](int64_t c, int64_t) { _hear("wallet_changed", c); })));
    _connections.push_back(game.refused.connect(track([this](Name) { _hear("refused"); })));
}

void InvariantChecker::before(Call, int taken) {
    _heard.clear();
    _free_before = _game->board.free_squares();
    _taken = taken;
    _coins_before = _game->coins;
}

// Returns an empty string when the order is right, otherwise the short phrase that after builds
// its sentence around.
std::string InvariantChecker::_check_order(Call call, bool done) const {
    std::vector<std::string> names;
    for (const Heard& h : _heard) names.push_back(h.name);
    auto leading = [&](const char* name) {
        std::size_t n = 0;
        while (n < names.size() && names[n] == name) ++n;
        return n;
    };
    // The length is compared too, so a surplus signal fails as surely as a missing one, and
    // std::equal stays inside names.
    auto tail_is = [&](std::size_t from, std::vector<std::string> rest) {
        return names.size() == from + rest.size() && std::equal(rest.begin(), rest.end(), names.begin() + from);
    };
    // A refresh is judged before done is looked at: it may be silent or announce energy once.
    if (call == Call::REFRESH) return names.empty() || names == std::vector<std::string>{"energy_changed"} ? "" : "refresh";
    if (!done) {
        // A failed drop or sale must make no signal at all, while the other calls must emit
        // exactly one "refused".
        const bool silent = call == Call::DROP || call == Call::SELL;
        if (silent ? names.empty() : names == std::vector<std::string>{"refused"}) return "";
        return "a refused call";
    }
    // Discoveries come first: at most one for a tap, merge or restore, as many as there are for an
    // advance, and none for a sale or delivery, whose tails are matched from index 0.
    const std::size_t d = leading("discovered");
    switch (call) {
    case Call::TAP: return d <= 1 && tail_is(d, {"energy_changed", "produced"}) ? "" : "tap";
    case Call::DROP: return d <= 1 && tail_is(d, {"merged"}) ? "" : "merge";
    case Call::SELL: return tail_is(0, {"wallet_changed", "sold"}) ? "" : "sell";
    case Call::DELIVER: return tail_is(0, {"wallet_changed", "order_delivered"}) ? "" : "deliver";
    case Call::RESTORE: return d <= 1 && tail_is(d, {"wallet_changed", "restored"}) ? "" : "restore";
    case Call::ADVANCE: return tail_is(d, {"wallet_changed", "level_changed"}) ? "" : "advance_level";
    case Call::REFRESH: break;
    }
    return "";
}

std::string InvariantChecker::_check_state() const {
    const MergeGame& g = *_game;
    if (g.coins < 0 || g.stars < 0) return "The wallet went negative.";
    if (g.energy.current() < 0 || g.energy.current() > g.energy.maximum()) return "Energy left its range.";
    for (int i = 0; i < g.board.capacity(); ++i) {
        const BoardItem* item = g.board.item_at(g.board.cell_of(i));
        if (!item) continue;
        const MergeChain* chain = g.catalogue ? g.catalogue->chain(item->chain_id) : nullptr;
        if (!chain) return format_text("Cell %d holds %s, which the isle lacks.", i, item->chain_id.c_str());
        const GeneratorProfile* p = MergeBoard::generator_profile_for(chain);
        // A source is limited by its profile, other items by their chain. A source without a
        // profile gets -1, so any level it has is reported.
        const int top = item->is_generator ? (p ? p->max_generator_level : -1) : chain->top_level();
        if (item->level < 0 || item->level > top)
            return format_text("Cell %d holds %s at level %d, out of its range.", i, item->chain_id.c_str(), item->level);
    }
    return "";
}

std::string InvariantChecker::after(Call call, bool done) {
    if (std::string order = _check_order(call, done); !order.empty()) {
        std::string heard;
        for (const Heard& h : _heard) heard += " " + h.name;
        return "The signals of " + order + " came out of order:" + heard + ".";
    }
    const MergeGame& g = *_game;
    int expected = _free_before;
    int64_t coins = _coins_before;
    // From 5 free cells and 100 coins, a delivery that takes 2 items and pays 30 must end at 7
    // free cells and 130 coins. The taken count comes from the caller of before.
    for (const Heard& h : _heard) {
        if (h.name == "produced") --expected;
        if (h.name == "merged") ++expected;
        if (h.name == "sold") ++expected, coins += h.a;
        if (h.name == "order_delivered") expected += _taken, coins += h.a;
        if (h.name == "restored" && h.a) --expected;
        // After a level change the free count is adopted from the board as it stands, so only the
        // coins are really tested for an advance.
        if (h.name == "level_changed") expected = g.board.free_squares(), coins += h.a;
    }
    if (expected != g.board.free_squares())
        return format_text("The board has %d free cells; its signals say %d.", g.board.free_squares(), expected);
    if (coins != g.coins)
        return format_text("The wallet holds %lld coins; its signals say %lld.", static_cast<long long>(g.coins),
                           static_cast<long long>(coins));
    // Every energy_changed is compared with the energy after the call, so an intermediate value in
    // any of them is reported.
    for (const Heard& h : _heard)
        if (h.name == "energy_changed" && h.a != g.energy.current()) return "energy_changed carried a stale value.";
    return _check_state();
}
