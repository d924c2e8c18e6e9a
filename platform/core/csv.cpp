/*
 * Reads CSV rows one at a time from text that the caller must keep alive, since the reader holds
 * just a view of it. next reports damage and exceeded limits as flags on the row instead of
 * stopping, and restart_after_row lets the caller resume on the line after a damaged row's first
 * line. parse_csv combines the two.
 */
#include "platform/core/csv.h"

CsvReader::CsvReader(std::string_view text, CsvLimits limits) : _text(text), _limits(limits) {
    // A UTF-8 byte-order mark is not part of the first key.
    if (_text.substr(0, 3) == "\xEF\xBB\xBF") _text.remove_prefix(3);
}

bool CsvReader::next(CsvRow& out) {
    const std::string_view text = _text;
    const std::size_t n = text.size();
    std::size_t i = _pos;
    int line = _line;
    while (i < n) {
        CsvRow row;
        row.line = line;
        _row_start = i;
        _row_line = line;
        std::string field;
        // Bytes over the limit are dropped and flagged, but scanning goes on, so the following
        // fields are still split correctly.
        auto keep = [&](char c) {
            if (field.size() < _limits.max_field_bytes) field += c;
            else row.field_too_long = true;
        };
        bool row_done = false;
        while (!row_done) {
            field.clear();
            if (i < n && text[i] == '"') {
                ++i;
                bool closed = false;
                while (i < n) {
                    char c = text[i];
                    if (c == '"') {
                        if (i + 1 < n && text[i + 1] == '"') {
                            keep('"');
                            i += 2;
                            continue;
                        }
                        ++i;
                        closed = true;
                        break;
                    }
                    if (c == '\n') ++line;
                    keep(c);
                    ++i;
                }
                // An unclosed quote has swallowed the rest of the text by now, later rows
                // included.
                if (!closed) row.malformed = true;
                // Only a separator or the end of the line may follow a closing quote.
                if (closed && i < n && text[i] != ',' && text[i] != '\n' && text[i] != '\r') {
                    row.malformed = true;
                    while (i < n && text[i] != ',' && text[i] != '\n') ++i;
                }
            } else {
                while (i < n && text[i] != ',' && text[i] != '\n' && text[i] != '\r') {
                    if (text[i] == '"') row.malformed = true;
                    keep(text[i++]);
                }
            }
            if (row.fields.size() < _limits.max_fields) row.fields.push_back(field);
            else row.too_many_fields = true;
            if (i < n && text[i] == ',') {
                ++i;
                // Goes round again even at the end of the text, so "a," gives two fields, the
                // second empty.
                continue;
            }
            if (i < n && text[i] == '\r') ++i;
            if (i < n && text[i] == '\n') {
                ++i;
                ++line;
            }
            row_done = true;
        }
        // Skips empty lines, and also a line holding just a pair of quotes; a lone comma makes two
        // fields and is kept.
        const bool blank = !row.malformed && row.fields.size() == 1 && row.fields[0].empty();
        if (blank) continue;
        _pos = i;
        _line = line;
        out = std::move(row);
        return true;
    }
    _pos = n;
    _line = line;
    return false;
}

void CsvReader::restart_after_row() {
    const std::size_t end = _text.find('\n', _row_start);
    _pos = end == std::string_view::npos ? _text.size() : end + 1;
    _line = _row_line + 1;
}

CsvResult parse_csv(std::string_view text) {
    CsvResult result;
    CsvReader reader(text);
    CsvRow row;
    while (reader.next(row)) {
        // Rows that merely exceed a limit are kept with their flags set.
        if (row.malformed) {
            result.bad_lines.push_back(row.line);
            reader.restart_after_row();
        } else {
            result.rows.push_back(std::move(row));
        }
    }
    return result;
}
