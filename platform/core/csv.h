#pragma once
// RFC 4180 CSV: quoted fields with doubled quotes, embedded commas and newlines, CRLF or LF.
#include <string>
#include <string_view>
#include <vector>

struct CsvRow {
    std::vector<std::string> fields;
    int line = 0;  // the line the row starts on, from 1
};

struct CsvResult {
    std::vector<CsvRow> rows;
    // Lines of rows that could not be read (an unterminated or stray quote); the rest still load.
    std::vector<int> bad_lines;
};

CsvResult parse_csv(std::string_view text);
