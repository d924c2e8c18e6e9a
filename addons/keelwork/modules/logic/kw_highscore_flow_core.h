#pragma once
// What happens to a score at the end of a run: a name is asked for only when the run earns a
// place, the run is stored under that name with the day's date when it comes, nothing is
// recorded when the player declines, and the host is then handed the list to show.
//
// The rows live wherever the host keeps its settings: the flow reads and writes them through a
// reader and a writer the host supplies (a save store stands behind them as two small lambdas).
// KWHighscoreFlow is the scene-tree node over this.
#include <cstdint>
#include <functional>
#include <string_view>

#include "addons/keelwork/modules/logic/kw_score_table.h"
#include "platform/core/signal.h"
#include "platform/core/value.h"

class KWHighscoreFlowCore {
public:
    // Whatever the host stored (a list of rows, or anything else).
    using Reader = std::function<Value()>;
    // The list of rows to store.
    using Writer = std::function<void(const Value& rows)>;

    static constexpr int DEFAULT_PLACES = 5;
    static constexpr int DEFAULT_MAX_NAME_LENGTH = 12;

    KWHighscoreFlowCore();
    virtual ~KWHighscoreFlowCore() = default;
    KWHighscoreFlowCore(const KWHighscoreFlowCore&) = delete;
    KWHighscoreFlowCore& operator=(const KWHighscoreFlowCore&) = delete;

    // The table's places and longest name; a change reaches the table's rows at once.
    void set_places(int places);
    int get_places() const { return _table.get_capacity(); }
    void set_max_name_length(int length);
    int get_max_name_length() const { return _table.get_max_name_length(); }

    // Either may be empty: reading nothing gives an empty table, and with no writer a write is
    // only announced. Reading is left to load_table.
    void configure_storage(Reader reader, Writer writer);
    // Replaces the table with the usable rows the reader answers; anything but a list gives
    // an empty table. Reading announces nothing.
    void load_table();
    // Writes the rows and announces them through table_changed.
    void save_table();

    // A run ended. A placing score waits for a name (name_wanted), any other is shown the list
    // at once. An offer while a name is awaited replaces the unnamed run.
    void offer(int64_t score);
    bool is_awaiting_name() const { return _awaiting; }
    // The score waiting for a name, 0 when none waits.
    int64_t get_awaited_score() const { return _awaiting ? _awaited_score : 0; }
    // The name for the waiting run (ignored when none waits): stored with today's date,
    // written out, and the list shown with the run picked out.
    void submit_name(std::string_view name);
    // The player gives no name (ignored when none waits): nothing is recorded or written.
    void decline_name();
    // The list outside a run, nothing picked out.
    void show_table();
    // Carries a single best score kept from before the game had a table into an empty one.
    void seed_from_record(int64_t score);

    Value get_entries() const { return _table.get_entries(); }
    int64_t get_best_score() const { return _table.get_best_score(); }
    KWScoreTable& get_table() { return _table; }
    const KWScoreTable& get_table() const { return _table; }

    Signal<int, int64_t> name_wanted;         // (rank, score)
    Signal<const Value&> table_changed;       // (entries) after every write
    Signal<const Value&, int> table_ready;    // (entries, rank picked out or -1)

private:
    static std::string today_key();

    KWScoreTable _table;
    Reader _reader;
    Writer _writer;
    bool _awaiting = false;
    int64_t _awaited_score = 0;
};
