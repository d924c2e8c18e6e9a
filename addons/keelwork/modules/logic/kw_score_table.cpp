#include "addons/keelwork/modules/logic/kw_score_table.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;

// One code point of `text` at `pos`, advancing `pos`; a malformed sequence yields U+FFFD and
// moves on by one byte, so clipping never splits a character and never keeps invalid bytes.
char32_t next_code_point(std::string_view text, std::size_t& pos) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    int extra = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, cp = lead & 0x1F, min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, cp = lead & 0x0F, min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, cp = lead & 0x07, min = 0x10000;
    } else {
        ++pos;
        return REPLACEMENT;
    }
    if (pos + static_cast<std::size_t>(extra) >= text.size()) {
        ++pos;
        return REPLACEMENT;
    }
    for (int i = 1; i <= extra; ++i) {
        unsigned char c = byte(pos + static_cast<std::size_t>(i));
        if ((c & 0xC0) != 0x80) {
            ++pos;
            return REPLACEMENT;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return REPLACEMENT;
    }
    pos += static_cast<std::size_t>(extra) + 1;
    return cp;
}

void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Unicode's White_Space property: a name of no-break or ideographic spaces is blank too.
bool is_white_space(char32_t cp) {
    return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
           (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F || cp == 0x205F ||
           cp == 0x3000;
}

}  // namespace

KWScoreTable::KWScoreTable(int capacity, int max_name_length, int64_t max_score)
    : _capacity(std::max(capacity, 1)),
      _max_name_length(std::max(max_name_length, 0)),
      _max_score(max_score <= 0 || max_score > MAX_SAFE_SCORE ? MAX_SAFE_SCORE : max_score) {}

void KWScoreTable::set_capacity(int capacity) {
    _capacity = std::max(capacity, 1);
    if (size() > _capacity) _rows.resize(static_cast<std::size_t>(_capacity));
}

void KWScoreTable::set_max_name_length(int max_name_length) {
    _max_name_length = std::max(max_name_length, 0);
    for (Row& row : _rows) row.name = sanitize_name(row.name);
}

std::string KWScoreTable::sanitize_name(std::string_view name) const {
    std::string out;
    std::size_t pos = 0;
    // Leading white space first, so it never takes room from the name.
    while (pos < name.size()) {
        std::size_t at = pos;
        if (!is_white_space(next_code_point(name, pos))) {
            pos = at;
            break;
        }
    }
    // Then the first characters, and the white space the clip left at the end.
    std::size_t kept_bytes = 0;
    for (int taken = 0; taken < _max_name_length && pos < name.size(); ++taken) {
        char32_t cp = next_code_point(name, pos);
        append_utf8(out, cp);
        if (!is_white_space(cp)) kept_bytes = out.size();
    }
    out.resize(kept_bytes);
    return out;
}

int64_t KWScoreTable::score_at(int rank) const {
    if (rank < 0 || rank >= size()) return 0;
    return _rows[static_cast<std::size_t>(rank)].score;
}

int KWScoreTable::qualifies_rank(int64_t score) const {
    if (score <= 0 || score > _max_score) return -1;
    if (is_full() && score <= _rows.back().score) return -1;
    // Below every run of the same score: the earlier run keeps the higher place.
    auto it = std::find_if(_rows.begin(), _rows.end(), [score](const Row& r) { return r.score < score; });
    return static_cast<int>(it - _rows.begin());
}

int KWScoreTable::submit(int64_t score, std::string_view name, std::string_view date) {
    int rank = qualifies_rank(score);
    if (rank < 0) return -1;
    Row row{sanitize_name(name), score, std::string(date)};
    _rows.insert(_rows.begin() + rank, std::move(row));
    if (size() > _capacity) _rows.pop_back();
    entry_placed.emit(rank, row_value(_rows[static_cast<std::size_t>(rank)]));
    return rank;
}

Value KWScoreTable::row_value(const Row& row) {
    return Value{{KEY_NAME, row.name}, {KEY_SCORE, row.score}, {KEY_DATE, row.date}};
}

Value KWScoreTable::get_entries() const {
    Value list = Value::array();
    for (const Row& row : _rows) list.push_back(row_value(row));
    return list;
}

int64_t KWScoreTable::stored_score(const Value& score) const {
    if (score.is_number_unsigned()) {
        uint64_t u = score.get<uint64_t>();
        return u >= 1 && u <= static_cast<uint64_t>(_max_score) ? static_cast<int64_t>(u) : -1;
    }
    if (score.is_number_integer()) {
        int64_t i = score.get<int64_t>();
        return i >= 1 && i <= _max_score ? i : -1;
    }
    if (score.is_number_float()) {
        // Compared as a real before any conversion: 1e300 does not fit a whole number.
        double d = score.get<double>();
        if (!std::isfinite(d) || d < 1.0 || d > static_cast<double>(_max_score)) return -1;
        // A fraction is no score this table wrote; truncating 0.5 would make a score of 0.
        if (d != std::floor(d)) return -1;
        return static_cast<int64_t>(d);
    }
    return -1;
}

void KWScoreTable::from_array(const Value& rows) {
    std::vector<Row> kept;
    for (const Value& row : read_array(rows)) {
        if (!row.is_object()) continue;
        int64_t score = stored_score(member(row, KEY_SCORE));
        if (score < 0) continue;
        // Stored names pass the same rule as submitted ones, so a tampered file cannot put an
        // endless name on a panel.
        kept.push_back(Row{sanitize_name(read_string(row, KEY_NAME, "")), score, read_string(row, KEY_DATE, "")});
    }
    std::stable_sort(kept.begin(), kept.end(), [](const Row& a, const Row& b) { return a.score > b.score; });
    if (kept.size() > static_cast<std::size_t>(_capacity)) kept.resize(static_cast<std::size_t>(_capacity));
    _rows = std::move(kept);
}
