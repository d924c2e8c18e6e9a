#pragma once
// The model of one running game: board, energy, orders, wallet, discoveries and the journey over
// isles and worlds. Every change is announced by signal, every refusal through `refused`.
//
// Calling order: make the model, replace `time_source` if wanted, connect the signals, set
// `difficulty`, then start_new() or from_save(record). Play actions come one at a time after that.
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "addons/keelwork/progress/kw_progress_track.h"
#include "game/scripts/cell.h"
#include "game/scripts/difficulty.h"
#include "game/scripts/energy_pool.h"
#include "game/scripts/level_definition.h"
#include "game/scripts/merge_board.h"
#include "game/scripts/merge_catalogue.h"
#include "game/scripts/order_book.h"
#include "game/scripts/restoration_track.h"
#include "game/scripts/world_definition.h"
#include "platform/core/name.h"
#include "platform/core/random.h"
#include "platform/core/signal.h"
#include "platform/core/time_source.h"
#include "platform/core/value.h"

class MergeGame : public Trackable {
public:
    static inline const Name REFUSED_NO_ENERGY{"no_energy"};
    static inline const Name REFUSED_NO_ROOM{"no_room"};
    static inline const Name REFUSED_RECHARGING{"recharging"};
    static inline const Name REFUSED_NOT_A_SOURCE{"not_a_source"};
    static inline const Name REFUSED_NOT_ENOUGH_STARS{"not_enough_stars"};
    static inline const Name REFUSED_TRACK_COMPLETE{"track_complete"};
    static inline const Name REFUSED_ORDER_UNFILLED{"order_unfilled"};
    static inline const Name REFUSED_LEVEL_UNFINISHED{"level_unfinished"};
    static inline const Name REQUIRES_TOP_ORDERS{"top_orders"};
    static inline const Name REQUIRES_FULL_COLLECTION{"full_collection"};
    static constexpr int STARTING_ITEMS_PER_CHAIN = 2;
    static constexpr int ENERGY_MAXIMUM = 60;
    static constexpr double ENERGY_REFILL_SECONDS = 12.0;

    using Levels = std::vector<std::shared_ptr<const LevelDefinition>>;
    using Worlds = std::vector<std::shared_ptr<const WorldDefinition>>;

    // On isle 0 of the given isles, with an empty board; nothing is announced.
    explicit MergeGame(Levels game_levels = {}, uint64_t seed_value = 0);
    // On isle 0 of the first world's playable isles.
    static std::unique_ptr<MergeGame> in_worlds(Worlds game_worlds, uint64_t seed_value = 0);

    Worlds worlds;
    int world = 0;
    Levels levels;
    int level = 0;
    std::shared_ptr<const Difficulty> difficulty;  // none asks nothing beyond the track; never saved
    int top_orders_delivered = 0;
    std::shared_ptr<const MergeCatalogue> catalogue;
    std::shared_ptr<const RestorationTrack> track;
    KWProgressTrack progression;
    MergeBoard board;
    EnergyPool energy{ENERGY_MAXIMUM, ENERGY_REFILL_SECONDS};
    OrderBook orders;
    int64_t coins = 0;
    int64_t stars = 0;
    std::map<Name, int> seen;  // highest rung seen of each chain, over the whole journey
    std::shared_ptr<TimeSource> time_source = app_time_source();
    bool unlocked_for_testing = false;

    int completed_steps() const { return progression.completed_steps(); }
    void set_completed_steps(int count) { progression.set_completed_steps(count); }

    double now() const;

    // Play actions.
    bool tap(Cell cell);
    MergeBoard::Drop drop(Cell from, Cell to);
    int64_t sell(Cell cell);
    bool deliver(int slot);
    bool restore();
    int refresh_energy();

    std::vector<Name> unlocked_chains() const;
    int highest_seen(Name chain_id) const;
    bool has_seen(Name chain_id, int rung) const { return highest_seen(chain_id) >= rung; }

    // The journey.
    Name world_name_key() const;
    std::shared_ptr<const WorldMap> world_map() const;
    Name level_name_key() const;
    bool is_level_complete() const;
    bool track_complete() const;
    std::vector<Name> unmet_requirements() const;
    std::pair<int, int> isle_discovery() const;  // (found, total)
    bool is_untouched() const;
    bool has_next_level() const;
    bool has_next_world() const;
    void start_new();
    bool advance_level();

    // Whether every record of the current isle loaded: its catalogue, its track and each chain the
    // catalogue names. When one did not, reading a record has dropped what it could not draw, and
    // writing the game back would make a damaged install's loss permanent.
    bool isle_loaded_whole() const { return _isle_loaded_whole; }

    // The game record.
    Value to_save() const;
    // True when the record was restored; false when a new game was started instead.
    bool from_save(const Value& data);

    Signal<Cell, Name, int> produced;
    Signal<Cell, Name, int, bool> merged;
    Signal<Cell, int64_t> sold;
    Signal<int, int64_t, int64_t> order_delivered;
    Signal<int, Name> restored;
    Signal<int, int, int64_t> level_changed;
    Signal<Name, int> discovered;
    Signal<int, int> energy_changed;
    Signal<int64_t, int64_t> wallet_changed;
    Signal<Name> refused;

private:
    void _enter_level(int index);
    void _enter_world(int index, int level_index = 0);
    void _record(Name chain_id, int rung);
    Cell _place_source(Name chain_id);
    Cell _place_item(Name chain_id, int rung);
    void _lay_out_isle();
    void _place_starter_order();
    void _place_missing_sources();
    void _discard_unreadable_board_items(double moment);
    bool _is_a_top_order(const MergeOrder& order) const;
    int64_t _worth(const BoardItem& item) const;
    bool _refuse(Name reason);
    void _announce_energy();
    void _announce_wallet() { wallet_changed.emit(coins, stars); }

    Rng _random;
    uint64_t _seed = 0;
    // What energy_changed last carried, so a grant made inside a refused tap still reaches the screen.
    int _announced_current;
    int _announced_maximum;
    // While a record is read, discoveries are stored without being announced.
    bool _quiet = false;
    bool _isle_loaded_whole = false;
};
