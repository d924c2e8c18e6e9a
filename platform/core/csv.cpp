#include "platform/core/csv.h"

CsvResult parse_csv(std::string_view text) {
    CsvResult result;
    // A UTF-8 byte-order mark is not part of the first key.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);

    size_t i = 0;
    int line = 1;
    const size_t n = text.size();
    while (i < n) {
        CsvRow row;
        row.line = line;
        bool bad = false;
        std::string field;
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
                            field += '"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        closed = true;
                        break;
                    }
                    if (c == '\n') ++line;
                    field += c;
                    ++i;
                }
                if (!closed) bad = true;
                // Only a separator or the end of the line may follow a closing quote.
                if (closed && i < n && text[i] != ',' && text[i] != '\n' && text[i] != '\r') {
                    bad = true;
                    while (i < n && text[i] != ',' && text[i] != '\n') ++i;
                }
            } else {
                while (i < n && text[i] != ',' && text[i] != '\n' && text[i] != '\r') {
                    if (text[i] == '"') bad = true;
                    field += text[i++];
                }
            }
            row.fields.push_back(field);
            if (i < n && text[i] == ',') {
                ++i;
                continue;
            }
            if (i < n && text[i] == '\r') ++i;
            if (i < n && text[i] == '\n') {
                ++i;
                ++line;
            }
            row_done = true;
        }
        bool blank = row.fields.size() == 1 && row.fields[0].empty();
        if (bad) result.bad_lines.push_back(row.line);
        else if (!blank) result.rows.push_back(std::move(row));
    }
    return result;
}
