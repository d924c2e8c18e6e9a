#pragma once
// A ranked table of a game's best runs: a fixed number of places, highest score first, earlier
// runs above later ones of equal score. Rows are maps of KEY_NAME, KEY_SCORE and KEY_DATE; the
// stored form is a plain list of them, and a stored list is read back without trusting it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/signal.h"
#include "platform/core/value.h"

class KWScoreTable {
public:
    // The largest whole number that survives a trip through JSON as a 64-bit real.
    static constexpr int64_t MAX_SAFE_SCORE = 9007199254740992;  // 2^53
    static constexpr int DEFAULT_CAPACITY = 5;
    static constexpr int DEFAULT_MAX_NAME_LENGTH = 12;
    // The stored form's keys: never change them once rows have been stored.
    static constexpr const char* KEY_NAME = "name";
    static constexpr const char* KEY_SCORE = "score";
    static constexpr const char* KEY_DATE = "date";

    // A capacity below 1 is read as 1 and a longest name below 0 as 0 (every name empty); a
    // ceiling of 0 or less, or above MAX_SAFE_SCORE, is read as MAX_SAFE_SCORE.
    explicit KWScoreTable(int capacity = DEFAULT_CAPACITY, int max_name_length = DEFAULT_MAX_NAME_LENGTH,
                          int64_t max_score = MAX_SAFE_SCORE);
    // Copies would share their listeners (signals copy by reference), so a table only moves.
    KWScoreTable(const KWScoreTable&) = delete;
    KWScoreTable& operator=(const KWScoreTable&) = delete;
    KWScoreTable(KWScoreTable&&) = default;
    KWScoreTable& operator=(KWScoreTable&&) = default;

    int get_capacity() const { return _capacity; }
    int get_max_name_length() const { return _max_name_length; }
    int64_t get_max_score() const { return _max_score; }
    // Settings changed later apply to the rows at once: rows past a smaller capacity fall off,
    // names are clipped again to a shorter length.
    void set_capacity(int capacity);
    void set_max_name_length(int max_name_length);

    // Trimmed of white space at both ends, then clipped to the longest name in characters
    // (code points); bytes that are not UTF-8 become U+FFFD. Never made up: blank stays empty.
    std::string sanitize_name(std::string_view name) const;

    int size() const { return static_cast<int>(_rows.size()); }
    bool is_full() const { return size() >= _capacity; }
    int64_t get_best_score() const { return _rows.empty() ? 0 : _rows.front().score; }
    int64_t score_at(int rank) const;

    bool qualifies(int64_t score) const { return qualifies_rank(score) >= 0; }
    // The place `score` would take now, or -1.
    int qualifies_rank(int64_t score) const;
    // Places the run and answers its rank, or -1 with nothing changed.
    int submit(int64_t score, std::string_view name = {}, std::string_view date = {});

    // The rows, top place first, as maps of the three keys.
    Value get_entries() const;
    Value to_array() const { return get_entries(); }
    // Replaces the rows with the usable rows of a stored list (anything but a list gives none).
    void from_array(const Value& rows);
    void clear() { _rows.clear(); }

    // A run took place `rank`; `entry` is its row. Reading a stored list announces nothing.
    Signal<int, const Value&> entry_placed;

private:
    struct Row {
        std::string name;
        int64_t score = 0;
        std::string date;
    };
    static Value row_value(const Row& row);
    // The stored score as a whole number from 1 to the ceiling, or -1 when it is not one.
    int64_t stored_score(const Value& score) const;

    int _capacity;
    int _max_name_length;
    int64_t _max_score;
    std::vector<Row> _rows;
};
