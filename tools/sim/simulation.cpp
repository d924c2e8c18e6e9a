/*
 * Plays one game by asking the player for an action, making that call on the model and letting the
 * checker judge the result. Game time comes from one manual clock shared with the model, moved on
 * by waits and by the cost of each action. The last entry of _isles gathers the figures of the
 * isle in play, so an isle must be open before anything is timed, spent or checked. The first
 * failure fills _error and ends the run. The model is regularly exchanged for one read back from
 * its own record.
 */
#include "tools/sim/simulation.h"

#include <algorithm>
#include <chrono>

#include "platform/core/json.h"
#include "platform/core/log.h"

using Kind = GreedyPlayer::Action::Kind;
using Call = InvariantChecker::Call;

Simulation::Simulation(MergeGame::Worlds worlds, std::shared_ptr<const Difficulty> difficulty, uint64_t seed,
                       int isles, const PlayerTimes& player)
    : _worlds(std::move(worlds)), _difficulty(std::move(difficulty)), _seed(seed), _isles_wanted(isles),
      _times(player) {}

// Depends on the pair alone, so a repeated run gets the same reload seeds.
uint64_t Simulation::reload_seed(uint64_t run_seed, int actions) {
    // splitmix64 over the pair, so neighbouring seeds and reloads share no draws.
    uint64_t z = run_seed * 0x9E3779B97F4A7C15ULL + static_cast<uint64_t>(actions) + 0x632BE59BD9B4E019ULL;
    // Multiplication carries bits only upward, so each shift first folds the high bits into the
    // low ones. The products wrap at 64 bits, as unsigned arithmetic does.
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    return z == 0 ? 1 : z;  // 0 would ask the model for a random seed
}

void Simulation::_spend(double seconds) {
    _clock->advance(seconds);
    _isles.back().play_seconds += seconds;
}

// Returns false so that callers can fail and return in one statement. _actions goes up only after
// an action has passed, so a failure in the very first one reads "action 0".
bool Simulation::_fail(std::string why) {
    const MergeGame& g = *_game;
    _error = format_text("seed %llu, world %d isle %d, action %d: %s\nThe game stood so: %s",
                         static_cast<unsigned long long>(_seed), g.world, g.level, _actions, why.c_str(),
                         dump_json(g.to_save()).c_str());
    return false;
}

// The isle is looked up after the call, and advance_level() opens no entry itself, so its time
// counts for the isle being left. The call must return a value, which is handed on by value.
template <class F>
auto Simulation::_timed(const char* name, F&& call) {
    const auto start = std::chrono::steady_clock::now();
    auto result = call();
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    IsleStats& s = _isles.back();
    if (us > s.slowest_call_us) {
        s.slowest_call_us = us;
        s.slowest_call = name;
    }
    return result;
}

void Simulation::_new_model() {
    _game = MergeGame::in_worlds(_worlds, _seed);
    _game->time_source = _clock;
    _game->difficulty = _difficulty;
    _checker.attach(*_game);
}

// Reads world and level from the model, so the model must already stand on the new isle. The
// push_back may move the entries, which ends any reference taken from _isles.back().
void Simulation::_open_isle() {
    IsleStats s;
    s.world = _game->world;
    s.isle = _game->level;
    s.name_key = _game->level_name_key().str();
    _isles.push_back(s);
    _actions_on_isle = 0;
    _isle_started = _clock->now();
}

// Refused drops and sales are not counted as refusals. A refused tap is, and the run goes on;
// after a refused delivery, restoration or advance _act() ends it.
bool Simulation::_check(Call call, bool done) {
    std::string broken = _checker.after(call, done);
    if (!broken.empty()) return _fail(broken);
    if (!done && call != Call::DROP && call != Call::SELL) ++_isles.back().refusals;
    return true;
}

bool Simulation::run() {
    _new_model();
    _game->start_new();
    _open_isle();
    while (true) {
        // _isles includes the isle in play, hence the + 1: with 8 wanted and 3 opened, 6 are left,
        // this one among them.
        const int left = _isles_wanted - static_cast<int>(_isles.size()) + 1;
        const GreedyPlayer::Action action = _player.choose(*_game, _clock->now(), left);
        if (action.kind == Kind::FINISHED) return true;
        if (action.kind == Kind::STUCK) return _fail("The player found nothing to do and nothing to wait for.");
        if (!_act(action)) return false;
        // Travelling on resets both limits inside _act(), so that action already counts as the
        // first of the new isle.
        if (++_actions_on_isle > MAX_ACTIONS_PER_ISLE || _clock->now() - _isle_started > MAX_HOURS_PER_ISLE * 3600)
            return _fail("Soft lock: the isle did not finish within its limits.");
        if (++_actions % SAVE_EVERY == 0 && !_save_and_compare()) return false;
    }
}

bool Simulation::_act(const GreedyPlayer::Action& action) {
    IsleStats& s = _isles.back();
    MergeGame& g = *_game;
    bool done = false;
    switch (action.kind) {
    case Kind::WAIT: {
        const double now = _clock->now();
        const double wait = action.until - now;
        // An empty pool stays empty until its next point; a wait beyond that is for a source.
        const double energy = g.energy.current() == 0 ? std::min(wait, g.energy.seconds_to_next(now)) : 0.0;
        // The split is worked out before the clock moves. With an empty pool, a wait of 300 s and
        // the next point 120 s away, 120 s go to energy and 180 s to recharge.
        _clock->set(action.until);
        s.wait_seconds += wait;
        s.energy_wait_seconds += energy;
        s.recharge_wait_seconds += wait - energy;
        _checker.before(Call::REFRESH);
        _timed("refresh_energy", [&] { return g.refresh_energy(); });
        return _check(Call::REFRESH, true);
    }
    case Kind::TAP:
        _checker.before(Call::TAP);
        done = _timed("tap", [&] { return g.tap(action.from); });
        // A refused tap adds 0 here but still costs its play time.
        s.taps += done;
        _spend(_times.tap);
        if (!_check(Call::TAP, done)) return false;
        break;
    case Kind::DROP: {
        _checker.before(Call::DROP);
        const auto result = _timed("drop", [&] { return g.drop(action.from, action.to); });
        // Any other result ends the run, though only after _check(), so that a broken invariant is
        // named first.
        done = result == MergeBoard::Drop::MERGED;
        s.merges += done;
        _spend(_times.drag);
        if (!_check(Call::DROP, done)) return false;
        if (!done) return _fail("A merge the board allowed did not merge.");
        break;
    }
    case Kind::SELL: {
        _checker.before(Call::SELL);
        const int64_t paid = _timed("sell", [&] { return g.sell(action.from); });
        // A sale that pays 0 is not counted, yet the run goes on.
        done = paid > 0;
        s.sales += done;
        s.coins += paid;
        _spend(_times.drag);
        if (!_check(Call::SELL, done)) return false;
        break;
    }
    case Kind::DELIVER: {
        // Order size and balances are read before the call, since deliver() may change them. An
        // empty slot gives 0, and the earnings are the difference in the wallet.
        const MergeOrder* order = g.orders.order_at(action.slot);
        const int taken = order ? static_cast<int>(order->total_needed()) : 0;
        const int64_t coins = g.coins, stars = g.stars;
        _checker.before(Call::DELIVER, taken);
        done = _timed("deliver", [&] { return g.deliver(action.slot); });
        s.deliveries += done;
        s.coins += g.coins - coins;
        s.stars += g.stars - stars;
        _spend(_times.button);
        if (!_check(Call::DELIVER, done)) return false;
        if (!done) return _fail("An order the board could fill was refused.");
        break;
    }
    case Kind::RESTORE:
        _checker.before(Call::RESTORE);
        done = _timed("restore", [&] { return g.restore(); });
        s.steps += done;
        _spend(_times.button);
        if (!_check(Call::RESTORE, done)) return false;
        if (!done) return _fail("A restoration step the wallet could pay was refused.");
        break;
    case Kind::ADVANCE: {
        const int64_t coins = g.coins;
        _checker.before(Call::ADVANCE);
        done = _timed("advance_level", [&] { return g.advance_level(); });
        if (!_check(Call::ADVANCE, done)) return false;
        if (!done) return _fail("Travelling on from a finished isle was refused.");
        // Payout and button time belong to the isle being left, so both are booked before
        // _open_isle(), after which s must not be used.
        s.coins += g.coins - coins;
        _spend(_times.button);
        _open_isle();
        break;
    }
    // run() handles both before it calls _act().
    case Kind::FINISHED:
    case Kind::STUCK: break;
    }
    // The screen refreshes energy every frame; once per action stands in for that.
    _checker.before(Call::REFRESH);
    _timed("refresh_energy", [&] { return g.refresh_energy(); });
    return _check(Call::REFRESH, true);
}

bool Simulation::_save_and_compare() {
    const Value record = _timed("to_save", [&] { return _game->to_save(); });
    const std::string text = dump_json(record);
    auto parsed = parse_json(text);
    if (!parsed.value) return _fail("The game record did not parse back: " + parsed.error);
    auto fresh = MergeGame::in_worlds(_worlds, reload_seed(_seed, _actions));
    fresh->time_source = _clock;
    fresh->difficulty = _difficulty;
    const bool restored = _timed("from_save", [&] { return fresh->from_save(*parsed.value); });
    if (!restored) return _fail("A saved game did not read back.");
    const std::string again = dump_json(fresh->to_save());
    // Compared with the parsed record dumped again, not with the first text, so only what the
    // model changes on reading counts as a difference.
    if (again != dump_json(*parsed.value)) return _fail("A saved game read back differently:\n" + text + "\n" + again);
    // Play on with the model that was read back, as the app would after a restart.
    const int top = _game->top_orders_delivered;
    // This destroys the old model, so top is taken from it beforehand and the checker is attached
    // anew.
    _game = std::move(fresh);
    _checker.attach(*_game);
    if (_game->top_orders_delivered != top) return _fail("Top orders were lost on reading.");
    return true;
}
