/*
 * Turns an app_config record into an AppConfig and answers the few values derived from its fields.
 * Both loaders pass through app_config_from_record: one by way of the record loader's typed cache,
 * the other straight from a file. Reading starts from a default-built config and overwrites it
 * member by member, so the defaults stay in the class alone.
 */
#include "app/scripts/app_config.h"

#include <cmath>

#include "app/scripts/app_record_reader.h"
#include "platform/core/records.h"

double AppConfig::get_navigation_button_width() const {
    constexpr double base = DEFAULT_NAVIGATION_BUTTON_WIDTH;
    // The tolerance is 300 * 1e-5 = 0.003: a width of 300.002 counts as untouched and follows the
    // metrics, while 300.01 or 280 is returned as it is.
    if (!(std::abs(navigation_button_width - base) < base * 1e-5)) return navigation_button_width;
    if (ui_metrics) return ui_metrics->navigation_button_width;
    return base;
}

double AppConfig::get_menu_button_width() const {
    return ui_metrics ? ui_metrics->menu_button_width : AppUiMetrics::DEFAULT_MENU_BUTTON_WIDTH;
}

bool AppConfig::has_valid_languages() const {
    // Two codes with one name answer false, and so do two empty lists.
    return !locales.empty() && language_names.size() == locales.size();
}

std::vector<AppHelpPage> AppConfig::usable_help_pages() const {
    std::vector<AppHelpPage> pages;
    for (const auto& page : help_pages)
        if (page && page->is_complete()) pages.push_back(*page);
    return pages;
}

namespace {

// A list of nested records: an object is an entry, null an absent one; anything else is damage
// and stands as an absent entry so the positions of the others keep their meaning.
template <class T>
std::vector<std::optional<T>> read_entries(const AppRecordReader& r, std::string_view key) {
    // A list of an object, a 5 and a null gives three entries, the last two empty, with one
    // warning for the 5. A missing key gives an empty list without a warning; a value that is not
    // an array gives an empty list with one.
    std::vector<std::optional<T>> out;
    if (!r.has(key)) return out;
    if (!r.get(key).is_array()) {
        r.warn_damaged(key);
        return out;
    }
    for (const Value& e : read_array(r.get(key))) {
        if (e.is_object()) {
            out.emplace_back(T::from_value(e));
        } else {
            if (!e.is_null()) r.warn_damaged(key);
            out.emplace_back(std::nullopt);
        }
    }
    return out;
}

// The loader's typed cache needs the record protocol; the config keeps it off its own surface.
struct AppConfigRecord {
    static constexpr const char* RECORD_TYPE = APP_CONFIG_RECORD_TYPE;
    AppConfig config;
    static std::shared_ptr<AppConfigRecord> from_record(const Value& record) {
        return std::make_shared<AppConfigRecord>(AppConfigRecord{app_config_from_record(record)});
    }
};

}  // namespace

AppConfig app_config_from_record(const Value& record) {
    AppRecordReader r(record, APP_CONFIG_RECORD_TYPE);
    AppConfig c;
    c.gameplay_scene = r.text("gameplay_scene", c.gameplay_scene);

    c.show_producer_logo = r.flag("show_producer_logo", c.show_producer_logo);
    c.title_image = r.picture("title_image");
    c.launch_icon = r.picture("launch_icon");
    c.ui_font = r.text("ui_font", c.ui_font);
    c.display_font = r.text("display_font", c.display_font);
    c.launch_ground = r.colour("launch_ground", c.launch_ground);

    // Three outcomes: a missing or damaged member keeps the default metrics, null removes them so
    // that the width getters fall back to their constants, and an object replaces them.
    if (r.has("ui_metrics")) {
        const Value& m = r.get("ui_metrics");
        if (m.is_null()) {
            c.ui_metrics.reset();
        } else if (m.is_object()) {
            c.ui_metrics = AppUiMetrics::from_value(m);
        } else {
            r.warn_damaged("ui_metrics");
        }
    }
    c.navigation_button_width = r.real("navigation_button_width", c.navigation_button_width);

    c.play_package_id = r.text("play_package_id", c.play_package_id);

    c.title_name_key = r.name("title_name_key", c.title_name_key);
    c.title_tagline_key = r.name("title_tagline_key", c.title_tagline_key);
    c.help_title_key = r.name("help_title_key", c.help_title_key);
    c.help_body_key = r.name("help_body_key", c.help_body_key);
    c.loading_message_key = r.name("loading_message_key", c.loading_message_key);
    c.help_pages = read_entries<AppHelpPage>(r, "help_pages");

    c.panel_backdrop = r.picture("panel_backdrop");
    c.panel_backdrop_opacity = r.real("panel_backdrop_opacity", c.panel_backdrop_opacity);

    c.save_path = r.text("save_path", c.save_path);
    c.save_schema_version = r.integer("save_schema_version", c.save_schema_version);

    c.credits = read_entries<AppCredit>(r, "credits");

    c.locales = r.texts("locales", c.locales);
    c.language_names = r.texts("language_names", c.language_names);
    return c;
}

std::shared_ptr<const AppConfig> load_app_config(std::string_view record_path) {
    auto record = RecordLoader::instance().load<AppConfigRecord>(record_path);
    if (!record) return nullptr;
    // Shares ownership of the whole cached record while pointing at the config inside it, so the
    // record lives as long as a caller holds the pointer.
    return {record, &record->config};
}

std::shared_ptr<const AppConfig> load_app_config_file(const std::filesystem::path& file) {
    auto value = RecordLoader::load_value_from_file(file, APP_CONFIG_RECORD_TYPE);
    if (!value) return nullptr;
    // Built anew on each call, so callers that need one shared instance must keep the pointer, as
    // AppBoot does for the run.
    return std::make_shared<const AppConfig>(app_config_from_record(*value));
}
