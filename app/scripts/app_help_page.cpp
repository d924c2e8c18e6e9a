/*
 * Reads both keys through AppRecordReader; a missing or damaged one becomes the empty Name, which
 * makes is_complete() answer false.
 */
#include "app/scripts/app_help_page.h"

#include "app/scripts/app_record_reader.h"

AppHelpPage AppHelpPage::from_value(const Value& record) {
    AppRecordReader r(record, "app_help_page");
    AppHelpPage page;
    page.tab_key = r.name("tab_key", Name());
    page.body_key = r.name("body_key", Name());
    return page;
}
