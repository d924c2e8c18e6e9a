/*
 * Fills a credit from a record object and lays it out as text, leaving out the parts that are
 * empty.
 */
#include "app/scripts/app_credit.h"

#include "app/scripts/app_record_reader.h"

std::string AppCredit::describe() const {
    std::string line;
    for (const std::string* part : {&author, &license, &url}) {
        if (part->empty()) continue;
        // The separator goes in only after something was written, so a credit with just a licence
        // and an address has no leading dot.
        if (!line.empty()) line += "  \xC2\xB7  ";
        line += *part;
    }
    if (line.empty()) return title;
    return title + "\n    " + line;
}

AppCredit AppCredit::from_value(const Value& record) {
    AppRecordReader r(record, "app_credit");
    AppCredit c;
    c.title = r.text("title", "");
    c.author = r.text("author", "");
    c.license = r.text("license", "");
    c.url = r.text("url", "");
    return c;
}
