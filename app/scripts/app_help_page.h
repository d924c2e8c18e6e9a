#pragma once
// One page of the help card: the translation keys of its tab and of its text.
#include "platform/core/name.h"
#include "platform/core/value.h"

class AppHelpPage {
public:
    Name tab_key;
    Name body_key;

    // A page is shown only with both keys.
    bool is_complete() const { return !tab_key.empty() && !body_key.empty(); }

    // From a nested record object; missing or damaged keys stay empty.
    static AppHelpPage from_value(const Value& record);
};
