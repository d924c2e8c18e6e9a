#pragma once
// Named style roles ("Button", "PanelTitle", "FormValueButton"...): fonts, font sizes, colours,
// style boxes and constants. A role without an entry falls back to its base role, then to the
// control's own kind, then to the theme's defaults. A role's font can be replaced and later
// restored exactly, including whether it had one of its own.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/geometry.h"
#include "platform/core/name.h"
#include "platform/core/signal.h"
#include "platform/ui/style_box.h"

struct ThemeFont {
    std::string family = "Noto Sans";
    int weight = 400;  // 400 regular, 700 bold
    bool italic = false;
    bool operator==(const ThemeFont&) const = default;
};

class Theme {
public:
    static constexpr const char* RECORD_TYPE = "theme";
    static constexpr double DEFAULT_FONT_SIZE = 40;

    Theme();
    // Members: "default_font" {"family","weight","italic"}, "default_font_size", and "roles":
    // {"Button": {"base": "...", "font": {...}, "font_size": 36, "colors": {"font_color": [...]},
    // "styles": {"normal": {...}}, "constants": {"separation": 12}}}.
    static std::shared_ptr<Theme> from_record(const Value& record);

    // The app's one theme, used by every control that names none of its own.
    static const std::shared_ptr<Theme>& app_theme();
    static void set_app_theme(std::shared_ptr<Theme> theme);  // null restores a fresh default theme

    void set_base_role(Name role, Name base);
    Name base_role(Name role) const;

    // The face every role without one of its own takes; none means the built-in face.
    void set_default_font(std::optional<ThemeFont> font);
    const std::optional<ThemeFont>& default_font() const { return _default_font; }
    void set_default_font_size(double size);
    double default_font_size() const { return _default_font_size; }

    void set_font(Name role, const ThemeFont& font);
    void clear_font(Name role);
    // The role's own face, without fallback.
    std::optional<ThemeFont> own_font(Name role) const;
    bool has_own_font(Name role) const { return own_font(role).has_value(); }

    void set_font_size(Name role, double size);
    void clear_font_size(Name role);
    void set_color(Name role, Name name, const Color& color);
    void clear_color(Name role, Name name);
    void set_style(Name role, Name name, const StyleBox& style);
    void clear_style(Name role, Name name);
    void set_constant(Name role, Name name, double value);

    // Resolved through the chain: `role`, its bases, then `kind` (the control's own role) and its
    // bases. The face and size fall back to the theme's defaults.
    ThemeFont font(Name role, Name kind = {}) const;
    double font_size(Name role, Name kind = {}) const;
    std::optional<Color> color(Name role, Name kind, Name name) const;
    const StyleBox* style(Name role, Name kind, Name name) const;
    std::optional<double> constant(Name role, Name kind, Name name) const;

    // Any change; controls that use the theme lay out and draw again.
    Signal<> changed;
    uint64_t version() const { return _version; }

private:
    struct Role {
        Name base;
        std::optional<ThemeFont> font;
        std::optional<double> font_size;
        std::map<Name, Color> colors;
        std::map<Name, StyleBox> styles;
        std::map<Name, double> constants;
    };
    template <class F>
    auto walk(Name role, Name kind, F&& f) const -> decltype(f(std::declval<const Role&>()));
    void touch();

    std::map<Name, Role> _roles;
    std::optional<ThemeFont> _default_font;
    double _default_font_size = DEFAULT_FONT_SIZE;
    uint64_t _version = 1;
};

ThemeFont read_theme_font(const Value& v, const ThemeFont& fallback = {});
