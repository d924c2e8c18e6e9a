/*
 * Runs the rules of one game: it checks each play action, changes board, energy, orders and
 * wallet, and tells listeners through signals. Entering an isle loads its catalogue and track, on
 * which unlocked chains, prices and orders then depend, so it comes before anything is placed or
 * read from a save. Board changes that bring a new piece pass through _record, which keeps the
 * highest rung seen per chain. start_new, advance_level and from_save follow the same path: enter
 * the isle, set the steps, fill the board, then refill the orders.
 */
#include "game/scripts/merge_game.h"

#include <algorithm>
#include <limits>

#include "game/scripts/merge_values.h"

// `energy` is declared before the two _announced_ members, so it is already built when they read
// it. Moving it below them in the class would break this.
MergeGame::MergeGame(Levels game_levels, uint64_t seed_value)
    : levels(std::move(game_levels)),
      _random(seed_value),
      _seed(seed_value),
      _announced_current(energy.current()),
      _announced_maximum(energy.maximum()) {
    _enter_level(0);
}

std::unique_ptr<MergeGame> MergeGame::in_worlds(Worlds game_worlds, uint64_t seed_value) {
    Levels first;
    if (!game_worlds.empty() && game_worlds.front()) first = game_worlds.front()->playable_levels();
    auto game = std::make_unique<MergeGame>(std::move(first), seed_value);
    // The constructor knows only isles, so the worlds are attached afterwards; `world` is still 0
    // and matches the isles passed in.
    game->worlds = std::move(game_worlds);
    return game;
}

double MergeGame::now() const { return (time_source ? time_source : app_time_source())->now(); }

// Returns false so that an action can announce its refusal and leave in one statement.
bool MergeGame::_refuse(Name reason) {
    refused.emit(reason);
    return false;
}

void MergeGame::_announce_energy() {
    _announced_current = energy.current();
    _announced_maximum = energy.maximum();
    energy_changed.emit(_announced_current, _announced_maximum);
}

// ---- isles and discoveries

void MergeGame::_enter_level(int index) {
    // The floor of 0 keeps the clamp range valid when there are no isles. With three isles, an
    // index of 7 becomes 2.
    const int last = std::max(0, static_cast<int>(levels.size()) - 1);
    level = std::clamp(index, 0, last);
    const LevelDefinition* definition = levels.empty() ? nullptr : levels[static_cast<std::size_t>(level)].get();
    // Let go first, so the isle left behind can leave memory before the next one loads.
    catalogue.reset();
    track.reset();
    orders = OrderBook();
    if (definition) {
        catalogue = definition->load_catalogue();
        track = definition->load_track();
    }
    // An empty path means the isle has no such record, which is not a failure; a path that is set
    // must have produced its object.
    _isle_loaded_whole = definition && (definition->catalogue_path.empty() || catalogue) &&
                         (definition->track_path.empty() || track) && (!catalogue || catalogue->unloaded_chains() == 0);
    progression.configure(track ? track->size() : 0);
    orders = OrderBook(catalogue, _seed);
}

void MergeGame::_record(Name chain_id, int rung) {
    // An unseen chain reads as -1, so rung 0 counts as a first discovery. The stored rung only
    // rises here: after 3, seeing 2 changes nothing.
    if (highest_seen(chain_id) >= rung) return;
    seen[chain_id] = rung;
    if (!_quiet) discovered.emit(chain_id, rung);
}

int MergeGame::highest_seen(Name chain_id) const {
    auto it = seen.find(chain_id);
    return it == seen.end() ? -1 : it->second;
}

// Gives NO_CELL, with nothing placed or recorded, when the chain is unknown, has no generator or
// finds no free square. A negative x is the sign for "no cell" throughout.
Cell MergeGame::_place_source(Name chain_id) {
    const GeneratorProfile* profile =
        MergeBoard::generator_profile_for(catalogue ? catalogue->chain(chain_id) : nullptr);
    if (!profile) return NO_CELL;
    const Cell cell = board.leftmost_free();
    if (cell.x < 0) return NO_CELL;
    board.set_item(cell, std::make_shared<BoardItem>(chain_id, 0, true, profile->charges_at(0)));
    _record(chain_id, 0);
    return cell;
}

Cell MergeGame::_place_item(Name chain_id, int rung) {
    // Searches outward from the middle square; the halves round down, so a 7 by 9 board starts at
    // {3, 4}.
    const Cell cell = board.nearest_free({board.columns() / 2, board.rows() / 2});
    if (cell.x < 0) return NO_CELL;
    board.set_item(cell, std::make_shared<BoardItem>(chain_id, rung));
    _record(chain_id, rung);
    return cell;
}

void MergeGame::_lay_out_isle() {
    if (!catalogue) return;
    // Two starting chains ask for two sources and four rung 0 pieces. Placement results are
    // ignored, so a board without room simply gets fewer.
    for (Name id : catalogue->starting_chains()) {
        _place_source(id);
        for (int i = 0; i < STARTING_ITEMS_PER_CHAIN; ++i) _place_item(id, 0);
    }
}

void MergeGame::_place_starter_order() {
    if (!catalogue || catalogue->starting_chains().empty()) return;
    const MergeChain* chain = catalogue->chain(catalogue->starting_chains().front());
    // Rung 1 must exist, because its value is read without a null check below.
    if (!chain || chain->size() < 2) return;
    const int64_t worth = chain->rung(1)->value;
    // Overwrites slot 0, so start_new calls this after the refill. It asks for rung 1, the next
    // step above the rung 0 pieces laid out at the start.
    orders.set_order(0, std::make_shared<MergeOrder>(std::vector<MergeOrder::Want>{{chain->id, 1, 1}},
                                                     MergeOrder::reward_coins(worth), 1));
}

int64_t MergeGame::_worth(const BoardItem& item) const {
    const MergeItem* rung = catalogue ? catalogue->item(item.chain_id, item.level) : nullptr;
    // A piece the current catalogue does not know is worth 1. The answer depends on the isle, so
    // price pieces before leaving it.
    return rung ? rung->value : 1;
}

std::vector<Name> MergeGame::unlocked_chains() const {
    std::vector<Name> out;
    if (!catalogue) return out;
    // Starting chains come first, then those opened by completed steps, without repeating one
    // already listed.
    out = catalogue->starting_chains();
    if (!track) return out;
    for (Name id : track->chains_unlocked_by(completed_steps())) {
        // A step whose chain has no generator opened nothing.
        if (!MergeBoard::generator_profile_for(catalogue->chain(id))) continue;
        if (std::find(out.begin(), out.end(), id) == out.end()) out.push_back(id);
    }
    return out;
}

// ---- play actions

bool MergeGame::tap(Cell cell) {
    BoardItem* item = board.item_at(cell);
    if (!item || !item->is_generator) return _refuse(REFUSED_NOT_A_SOURCE);
    const GeneratorProfile* profile =
        MergeBoard::generator_profile_for(catalogue ? catalogue->chain(item->chain_id) : nullptr);
    if (!profile) return _refuse(REFUSED_NOT_A_SOURCE);
    const double moment = now();
    // Recovery comes before the charge check, so a source whose cooldown has passed can be used by
    // this very tap.
    item->recover(*profile, moment);
    if (item->charges_left <= 0) return _refuse(REFUSED_RECHARGING);
    const Cell target = board.nearest_free(cell);
    if (target.x < 0) return _refuse(REFUSED_NO_ROOM);
    // Spending is the last check, so a tap refused for lack of charges or room costs no energy.
    if (!energy.spend(profile->energy_cost, moment)) return _refuse(REFUSED_NO_ENERGY);
    item->charges_left -= 1;
    // The cooldown starts only when the last charge goes: emptied at 100 with a cooldown of 30,
    // the source is due at 130.
    if (item->charges_left <= 0) item->recharge_at = moment + profile->cooldown_at(item->level);
    const Name chain_id = item->chain_id;
    const int rung = profile->roll_output(item->level, _random);
    board.set_item(target, std::make_shared<BoardItem>(chain_id, rung));
    _record(chain_id, rung);
    _announce_energy();
    produced.emit(target, chain_id, rung);
    return true;
}

MergeBoard::Drop MergeGame::drop(Cell from, Cell to) {
    const MergeBoard::Drop result = board.drop(from, to, catalogue.get());
    if (result == MergeBoard::Drop::MERGED) {
        const BoardItem* piece = board.item_at(to);
        // Copied out before any signal, because a listener that changes the board could leave
        // `piece` dangling.
        const Name chain_id = piece->chain_id;
        const int new_level = piece->level;
        const bool generator = piece->is_generator;
        // `seen` tracks rungs of ordinary pieces; the level of a merged generator is a different
        // scale and must not enter it.
        if (!generator) _record(chain_id, new_level);
        merged.emit(to, chain_id, new_level, generator);
    }
    return result;
}

int64_t MergeGame::sell(Cell cell) {
    const BoardItem* item = board.item_at(cell);
    if (!item || item->is_generator) return 0;
    // Priced before removal, which may destroy the item. A piece worth 0 is still removed and
    // announced, so a result of 0 does not prove that nothing was sold.
    const int64_t worth = _worth(*item);
    board.remove_at(cell);
    coins = saturating_add(coins, worth);
    _announce_wallet();
    sold.emit(cell, worth);
    return worth;
}

bool MergeGame::_is_a_top_order(const MergeOrder& order) const {
    // With no top orders required, none are counted. Otherwise a single want high enough on its
    // chain makes the whole order count.
    if (!difficulty || difficulty->top_orders_required <= 0 || !catalogue) return false;
    for (const auto& want : order.wants) {
        const MergeChain* chain = catalogue->chain(want.chain);
        if (chain && difficulty->counts_as_top(want.level, chain->size())) return true;
    }
    return false;
}

bool MergeGame::deliver(int slot) {
    auto order = orders.deliver(slot, board);
    if (!order) return _refuse(REFUSED_ORDER_UNFILLED);
    coins = saturating_add(coins, order->coins);
    stars = saturating_add(stars, order->stars);
    if (_is_a_top_order(*order) && top_orders_delivered < std::numeric_limits<int>::max()) ++top_orders_delivered;
    // Refilled before the signals, so listeners already see the next orders. The reward reported
    // below comes from the local `order`, since the slot may hold another by then.
    orders.refill(unlocked_chains(), completed_steps());
    _announce_wallet();
    order_delivered.emit(slot, order->coins, order->stars);
    return true;
}

bool MergeGame::restore() {
    // The number of completed steps is also the index of the next one: with two done, step 2 is
    // bought.
    const RestorationStep* step = track ? track->step(completed_steps()) : nullptr;
    if (!step) return _refuse(REFUSED_TRACK_COMPLETE);
    if (stars < step->stars) return _refuse(REFUSED_NOT_ENOUGH_STARS);
    const Name chain_id = step->unlocks_chain;
    // Checked before the stars are taken, because a newly opened chain needs a square for its
    // source.
    if (!chain_id.empty() && board.is_full()) return _refuse(REFUSED_NO_ROOM);
    stars -= step->stars;
    progression.advance(1);
    Name opened;
    // `opened` stays empty when the step names no chain or its source could not be placed.
    if (!chain_id.empty() && _place_source(chain_id).x >= 0) opened = chain_id;
    _announce_wallet();
    // The count has already advanced, so one is subtracted to report the index of the step just
    // finished.
    restored.emit(completed_steps() - 1, opened);
    orders.refill(unlocked_chains(), completed_steps());
    return true;
}

int MergeGame::refresh_energy() {
    const int granted = energy.refresh(now());
    // Compares with the last announced figures as well as the grant, so a change made elsewhere
    // without a signal is reported here.
    if (granted > 0 || energy.current() != _announced_current || energy.maximum() != _announced_maximum)
        _announce_energy();
    return granted;
}

// ---- the journey

void MergeGame::_enter_world(int index, int level_index) {
    if (worlds.empty()) {
        _enter_level(level_index);
        return;
    }
    const int wanted = std::clamp(index, 0, static_cast<int>(worlds.size()) - 1);
    const auto& definition = worlds[static_cast<std::size_t>(wanted)];
    // An unplayable world leaves `world` and `levels` as they are, so the two keep matching; the
    // level index then applies to the current isles.
    if (!definition || !definition->is_playable()) {
        _enter_level(level_index);
        return;
    }
    world = wanted;
    levels = definition->playable_levels();
    _enter_level(level_index);
}

Name MergeGame::world_name_key() const {
    if (world < 0 || world >= static_cast<int>(worlds.size())) return {};
    const auto& w = worlds[static_cast<std::size_t>(world)];
    return w ? w->name_key : Name();
}

std::shared_ptr<const WorldMap> MergeGame::world_map() const {
    if (world < 0 || world >= static_cast<int>(worlds.size())) return nullptr;
    const auto& w = worlds[static_cast<std::size_t>(world)];
    return w ? w->map : nullptr;
}

Name MergeGame::level_name_key() const {
    if (level < 0 || level >= static_cast<int>(levels.size())) return {};
    const auto& l = levels[static_cast<std::size_t>(level)];
    return l ? l->name_key : Name();
}

bool MergeGame::is_level_complete() const {
    // The testing switch skips track and requirements but still needs somewhere to go next.
    if (unlocked_for_testing) return has_next_level();
    return track_complete() && unmet_requirements().empty();
}

// An isle without a track is never complete by this test.
bool MergeGame::track_complete() const { return track && progression.is_complete(); }

std::vector<Name> MergeGame::unmet_requirements() const {
    std::vector<Name> out;
    if (!difficulty) return out;
    if (top_orders_delivered < difficulty->top_orders_required) out.push_back(REQUIRES_TOP_ORDERS);
    if (difficulty->requires_full_collection) {
        auto [found, total] = isle_discovery();
        // A total of 0 leaves the requirement unmet, so an isle without readable chains does not
        // pass as fully collected.
        if (!(total > 0 && found >= total)) out.push_back(REQUIRES_FULL_COLLECTION);
    }
    return out;
}

std::pair<int, int> MergeGame::isle_discovery() const {
    if (!catalogue) return {0, 0};
    int found = 0, total = 0;
    for (const auto& chain : catalogue->chains()) {
        if (!chain || chain->id.empty()) continue;
        total += chain->size();
        // Rungs count from 0, so a highest rung of 3 means four found, including any skipped below
        // it. Unseen gives 0, and a stored rung beyond the ladder counts as the full chain.
        found += std::clamp(highest_seen(chain->id) + 1, 0, chain->size());
    }
    return {found, total};
}

bool MergeGame::is_untouched() const {
    if (level != 0 || completed_steps() != 0 || coins != 0 || stars != 0 || top_orders_delivered != 0) return false;
    // Laying out the isle itself records rung 0, so only higher rungs show that someone has
    // played.
    for (const auto& [id, rung] : seen)
        if (rung > 0) return false;
    return true;
}

bool MergeGame::has_next_world() const {
    const std::size_t next = static_cast<std::size_t>(world) + 1;
    return world >= 0 && next < worlds.size() && worlds[next] && worlds[next]->is_playable();
}

bool MergeGame::has_next_level() const {
    return level + 1 < static_cast<int>(levels.size()) || has_next_world();
}

void MergeGame::start_new() {
    // The isle comes first, since layout and orders read its catalogue and track. `seen` is
    // cleared before the layout, so the starting pieces are recorded and announced afresh.
    _enter_world(0, 0);
    board.clear();
    coins = 0;
    stars = 0;
    set_completed_steps(0);
    top_orders_delivered = 0;
    seen.clear();
    energy = EnergyPool(ENERGY_MAXIMUM, ENERGY_REFILL_SECONDS);
    energy.refresh(now());
    _lay_out_isle();
    orders.refill(unlocked_chains(), completed_steps());
    _place_starter_order();
    _announce_energy();
    _announce_wallet();
}

bool MergeGame::advance_level() {
    if (!is_level_complete()) return _refuse(REFUSED_LEVEL_UNFINISHED);
    if (!has_next_level()) return _refuse(REFUSED_TRACK_COMPLETE);
    // Added up before the next isle is entered, while _worth still has this isle's prices. Sources
    // pay nothing.
    int64_t payout = 0;
    for (int i = 0; i < board.capacity(); ++i) {
        const BoardItem* item = board.item_at(board.cell_of(i));
        if (item && !item->is_generator) payout = saturating_add(payout, _worth(*item));
    }
    const int left = level;
    if (level + 1 < static_cast<int>(levels.size()))
        _enter_level(level + 1);
    else
        _enter_world(world + 1, 0);
    board.clear();
    // Steps, top orders and stars belong to one isle and start again; coins, energy and `seen`
    // carry over.
    set_completed_steps(0);
    top_orders_delivered = 0;
    stars = 0;
    coins = saturating_add(coins, payout);
    _lay_out_isle();
    orders.refill(unlocked_chains(), completed_steps());
    _announce_wallet();
    // Isle indexes are relative to their world: going from isle 2, the last of its world, to the
    // next world reports 2 and 0.
    level_changed.emit(left, level, payout);
    return true;
}

// ---- the game record

Value MergeGame::to_save() const {
    // Names become plain string keys, which from_save turns back into names.
    Value seen_out = Value::object();
    for (const auto& [id, rung] : seen) seen_out[id.str()] = rung;
    return Value{{"board", board.to_save()},
                 {"energy", energy.to_save()},
                 {"orders", orders.to_save()},
                 {"coins", coins},
                 {"stars", stars},
                 {"world", world},
                 {"level", level},
                 {"steps", completed_steps()},
                 {"top_orders", top_orders_delivered},
                 {"seen", std::move(seen_out)}};
}

void MergeGame::_discard_unreadable_board_items(double moment) {
    for (int i = 0; i < board.capacity(); ++i) {
        const Cell cell = board.cell_of(i);
        BoardItem* item = board.item_at(cell);
        if (!item) continue;
        const MergeChain* chain = catalogue ? catalogue->chain(item->chain_id) : nullptr;
        bool keep = chain != nullptr;
        if (keep && item->is_generator) {
            const GeneratorProfile* profile = MergeBoard::generator_profile_for(chain);
            keep = profile != nullptr;
            // The clamp comes before the recharge is settled, because the cooldown depends on the
            // level.
            if (keep) {
                // A level out of range is pulled back rather than taking the chain's only source away.
                item->level = std::clamp(item->level, 0, profile->max_generator_level);
                item->settle_recharge(profile->cooldown_at(item->level), moment);
            }
        } else if (keep) {
            // Valid rungs run from 0 to size - 1; on a six-rung chain, 5 stays and 6 is removed.
            keep = item->level >= 0 && item->level < chain->size();
        }
        if (!keep) board.remove_at(cell);
    }
}

void MergeGame::_place_missing_sources() {
    for (Name id : unlocked_chains()) {
        bool present = false;
        for (int i = 0; i < board.capacity() && !present; ++i) {
            const BoardItem* item = board.item_at(board.cell_of(i));
            // Only a generator counts as present; ordinary pieces of the chain do not. On a full
            // board _place_source does nothing.
            present = item && item->is_generator && item->chain_id == id;
        }
        if (!present) _place_source(id);
    }
}

bool MergeGame::from_save(const Value& data) {
    // A record that is not an object, or an empty one, starts a new game.
    if (!data.is_object() || data.empty()) {
        start_new();
        return false;
    }
    // Read once, so energy and source recharges are settled against the same instant.
    const double moment = now();
    const int64_t most = std::numeric_limits<int64_t>::max();
    coins = read_whole64(member(data, "coins"), 0, 0, most);
    stars = read_whole64(member(data, "stars"), 0, 0, most);
    // Entering the isle replaces `orders` and sets up the track's progress, so it must come before
    // either is read from the record.
    _enter_world(read_whole(member(data, "world"), 0), read_whole(member(data, "level"), 0));
    board.from_save(member(data, "board"));
    energy.from_save(member(data, "energy"), moment);
    // The steps first, so the orders know which chains are open: each of them keeps a source on
    // the board, and an order that needs more than the squares left could never be filled.
    progression.configure(track ? track->size() : 0, read_whole(member(data, "steps"), 0));
    // With 63 squares and three open chains, the limit passed is 60.
    orders.from_save(member(data, "orders"), board.capacity() - static_cast<int>(unlocked_chains().size()));
    top_orders_delivered = read_whole(member(data, "top_orders"), 0, 0);
    seen.clear();
    const Value& seen_in = member(data, "seen");
    if (seen_in.is_object()) {
        for (const auto& [key, rung] : seen_in.items()) {
            if (key.empty() || !is_number(rung)) continue;
            // -1 is the value for "nothing seen", the same as a missing entry.
            seen[Name(key)] = read_whole(rung, -1, -1, GeneratorProfile::MAX_LEVEL);
        }
    }
    // Placements from here on still record what they show, but the player is not told of
    // discoveries while a game loads.
    _quiet = true;
    // Runs before the empty check below, so a board whose pieces were all dropped is also laid out
    // anew.
    _discard_unreadable_board_items(moment);
    // An unreadable board costs the board, not the journey: the isle is laid out as on arrival.
    if (board.free_squares() == board.capacity()) _lay_out_isle();
    // Adds sources the layout does not cover, such as those of chains opened by completed steps,
    // and replaces ones just discarded.
    _place_missing_sources();
    _quiet = false;
    orders.refill(unlocked_chains(), completed_steps());
    _announce_energy();
    _announce_wallet();
    return true;
}
