#pragma once
// One asset credit of the licences page.
#include <string>

#include "platform/core/value.h"

class AppCredit {
public:
    std::string title;
    std::string author;
    std::string license;
    std::string url;

    // The title, then on a second line, indented by four spaces, those of author, licence and
    // address that are set, joined by "  ·  ". Only the title when none of them is set.
    std::string describe() const;

    // From a nested record object; missing or damaged members stay empty.
    static AppCredit from_value(const Value& record);
};
