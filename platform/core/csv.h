#pragma once
// RFC 4180 CSV: quoted fields with doubled quotes, embedded commas and newlines, CRLF or LF.
#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

struct CsvRow {
    std::vector<std::string> fields;
    int line = 0;            // the line the row starts on, from 1
    bool malformed = false;  // an unterminated quote, or a stray one
    // Past the reader's limits: fields beyond the count are not kept, nor bytes beyond the size.
    bool too_many_fields = false;
    bool field_too_long = false;
};

struct CsvLimits {
    std::size_t max_fields = std::numeric_limits<std::size_t>::max();
    std::size_t max_field_bytes = std::numeric_limits<std::size_t>::max();
};

// Reads a text row by row; blank lines are skipped.
class CsvReader {
public:
    explicit CsvReader(std::string_view text, CsvLimits limits = {});
    // The next row, or false at the end of the text.
    bool next(CsvRow& row);
    // Reading goes on at the line after the first line of the row just read, not after its end:
    // a quote opened by mistake then costs that one row, not every line up to the next quote.
    void restart_after_row();

private:
    std::string_view _text;
    CsvLimits _limits;
    std::size_t _pos = 0;
    int _line = 1;
    std::size_t _row_start = 0;
    int _row_line = 1;
};

struct CsvResult {
    std::vector<CsvRow> rows;
    // Lines of rows that could not be read (an unterminated or stray quote); the rest still load.
    std::vector<int> bad_lines;
};

// Every well-formed row; a malformed one is left out and reading restarts after its first line.
CsvResult parse_csv(std::string_view text);
