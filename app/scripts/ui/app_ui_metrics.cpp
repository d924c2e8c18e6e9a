/*
 * Builds the widths from a record, handing the reader each compile-time default as the fallback
 * for its own member.
 */
#include "app/scripts/ui/app_ui_metrics.h"

#include "app/scripts/app_record_reader.h"

AppUiMetrics AppUiMetrics::from_value(const Value& record) {
    AppRecordReader r(record, "app_ui_metrics");
    AppUiMetrics m;
    m.menu_button_width = r.real("menu_button_width", DEFAULT_MENU_BUTTON_WIDTH);
    m.navigation_button_width = r.real("navigation_button_width", DEFAULT_NAVIGATION_BUTTON_WIDTH);
    return m;
}
