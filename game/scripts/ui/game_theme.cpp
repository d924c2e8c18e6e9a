/*
 * Builds the game's theme by laying its record's roles over the app's, then copies the app theme's
 * current faces into it. build() runs both steps in that order, so faces set at run time win over
 * those in the records.
 */
#include "game/scripts/ui/game_theme.h"

#include "app/scripts/app_boot.h"
#include "app/scripts/app_shell.h"
#include "platform/core/records.h"
#include "platform/ui/theme.h"

std::shared_ptr<Theme> GameTheme::build() {
    RecordLoader& records = RecordLoader::instance();
    Value merged = Value::object();
    if (auto app = records.load_value(AppBoot::THEME_RECORD, Theme::RECORD_TYPE)) merged = *app;
    if (auto game = records.load_value(RECORD, Theme::RECORD_TYPE)) {
        const Value& roles = member(*game, "roles");
        if (roles.is_object()) {
            if (!member(merged, "roles").is_object()) merged["roles"] = Value::object();
            // Assigning the whole value drops any app property that the game's role does not
            // repeat.
            for (auto it = roles.begin(); it != roles.end(); ++it) merged["roles"][it.key()] = it.value();
        }
    }
    auto theme = Theme::from_record(merged);
    follow_app_fonts(*theme);
    return theme;
}

void GameTheme::follow_app_fonts(Theme& game_theme) {
    const Theme& app = *Theme::app_theme();
    if (app.default_font() != game_theme.default_font()) game_theme.set_default_font(app.default_font());
    auto follow = [&](Name role) {
        const auto font = app.own_font(role);
        // Both sides may be unset, which also counts as equal. A face the app no longer sets is
        // cleared below, so no old one lingers.
        if (font == game_theme.own_font(role)) return;
        if (font) game_theme.set_font(role, *font);
        else game_theme.clear_font(role);
    };
    for (Name role : AppShell::DISPLAY_FONT_THEME_TYPES) follow(role);
    for (Name role : AppShell::BODY_FONT_THEME_TYPES) follow(role);
}
