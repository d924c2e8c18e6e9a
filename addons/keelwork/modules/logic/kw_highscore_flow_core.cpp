/*
 * Takes a score from the end of a run to the list the host shows. offer either answers with
 * table_ready at once or starts a wait, which submit_name or decline_name ends with table_ready.
 * Storage is touched only by load_table and save_table.
 */
#include "addons/keelwork/modules/logic/kw_highscore_flow_core.h"

#include <utility>

#include "addons/keelwork/modules/logic/kw_daily_seed.h"

KWHighscoreFlowCore::KWHighscoreFlowCore() : _table(DEFAULT_PLACES, DEFAULT_MAX_NAME_LENGTH) {}

void KWHighscoreFlowCore::set_places(int places) { _table.set_capacity(places); }

void KWHighscoreFlowCore::set_max_name_length(int length) { _table.set_max_name_length(length); }

void KWHighscoreFlowCore::configure_storage(Reader reader, Writer writer) {
    _reader = std::move(reader);
    _writer = std::move(writer);
}

void KWHighscoreFlowCore::load_table() { _table.from_array(_reader ? _reader() : Value()); }

void KWHighscoreFlowCore::save_table() {
    Value rows = _table.to_array();
    if (_writer) _writer(rows);
    table_changed.emit(rows);
}

void KWHighscoreFlowCore::offer(int64_t score) {
    int rank = _table.qualifies_rank(score);
    if (rank < 0) {
        _awaiting = false;
        table_ready.emit(_table.get_entries(), -1);
        return;
    }
    // Nothing reaches storage until the name arrives.
    _awaiting = true;
    _awaited_score = score;
    // Emitted after the waiting state is set, so a listener may call submit_name or decline_name
    // from inside the signal.
    name_wanted.emit(rank, score);
}

void KWHighscoreFlowCore::submit_name(std::string_view name) {
    if (!_awaiting) return;
    // Cleared before anything is emitted, so a second answer from a listener is ignored.
    _awaiting = false;
    // The table may have changed under the wait (a reload); then the run may place no more.
    int rank = _table.submit(_awaited_score, name, today_key());
    if (rank >= 0) save_table();
    table_ready.emit(_table.get_entries(), rank);
}

void KWHighscoreFlowCore::decline_name() {
    if (!_awaiting) return;
    _awaiting = false;
    table_ready.emit(_table.get_entries(), -1);
}

void KWHighscoreFlowCore::show_table() { table_ready.emit(_table.get_entries(), -1); }

void KWHighscoreFlowCore::seed_from_record(int64_t score) {
    // Call this after load_table: before it the table is still empty, and the save below would
    // write a single row over the stored ones.
    if (_table.size() > 0 || score <= 0) return;
    if (_table.submit(score, {}, today_key()) >= 0) save_table();
}

std::string KWHighscoreFlowCore::today_key() { return KWDailySeed::day_key(KWDate::today()); }
