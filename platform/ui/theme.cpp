/*
 * Holds named style roles and resolves fonts, sizes, colours, style boxes and constants from them.
 * A theme is filled from a record or through setters, whose effective edits go through touch() to
 * raise the version and tell listeners. The resolving getters share walk(), which searches the
 * role's chain, then the chain of the control's kind, then the role stored under the empty name.
 * Only font and font size add a theme-wide default; the others report that nothing was found.
 */
#include "platform/ui/theme.h"

#include "platform/core/log.h"

namespace {
// One number fills all four places, so 8 gives {8, 8, 8, 8}. An array must hold exactly four
// entries: [1, 2, 3] yields the whole fallback, while each entry of a full array has its own
// fallback.
std::array<double, 4> read_four(const Value& v, std::array<double, 4> fallback, double max) {
    if (is_number(v)) {
        double x = read_real_clamped(v, 0, 0, max);
        return {x, x, x, x};
    }
    const auto& arr = read_array(v);
    if (arr.size() != 4) return fallback;
    std::array<double, 4> out{};
    for (size_t i = 0; i < 4; ++i) out[i] = read_real_clamped(arr[i], fallback[i], 0, max);
    return out;
}

constexpr double MAX_METRIC = 4096;
}  // namespace

StyleBox read_style_box(const Value& v, const StyleBox& fallback) {
    if (!is_object(v)) return fallback;
    StyleBox s = fallback;
    s.fill = read_color(member(v, "fill"), s.fill);
    s.corner_radius = read_four(member(v, "corner_radius"), s.corner_radius, MAX_METRIC);
    s.border_width = read_real_clamped(member(v, "border_width"), s.border_width, 0, MAX_METRIC);
    s.border_color = read_color(member(v, "border_color"), s.border_color);
    s.shadow_color = read_color(member(v, "shadow_color"), s.shadow_color);
    s.shadow_size = read_real_clamped(member(v, "shadow_size"), s.shadow_size, 0, MAX_METRIC);
    s.shadow_offset = read_vec2(member(v, "shadow_offset"), s.shadow_offset);
    s.content_margin = read_four(member(v, "content_margin"), s.content_margin, MAX_METRIC);
    return s;
}

ThemeFont read_theme_font(const Value& v, const ThemeFont& fallback) {
    if (v.is_string()) {
        ThemeFont f = fallback;
        f.family = read_string(v, fallback.family, 256);
        return f;
    }
    if (!is_object(v)) return fallback;
    ThemeFont f;
    f.family = read_string(member(v, "family"), fallback.family, 256);
    f.weight = static_cast<int>(read_int_clamped(member(v, "weight"), fallback.weight, 100, 900));
    f.italic = read_bool(member(v, "italic"), fallback.italic);
    return f;
}

Theme::Theme() = default;

std::shared_ptr<Theme> Theme::from_record(const Value& record) {
    // Fields are written directly, without touch(): nobody can listen to this theme yet, and its
    // version stays at 1.
    auto t = std::make_shared<Theme>();
    if (has_member(record, "default_font")) t->_default_font = read_theme_font(member(record, "default_font"));
    t->_default_font_size = read_real_clamped(member(record, "default_font_size"), DEFAULT_FONT_SIZE, 1, 1000);
    const Value& roles = member(record, "roles");
    if (roles.is_object()) {
        for (auto it = roles.begin(); it != roles.end(); ++it) {
            const Value& r = it.value();
            if (!r.is_object()) {
                log_warning("Theme: the role \"%s\" is not an object; it is skipped.", it.key().c_str());
                continue;
            }
            Role& role = t->_roles[Name(it.key())];
            role.base = read_name(member(r, "base"));
            // Omitted font members come from a plain ThemeFont, not from this theme's default
            // font.
            if (has_member(r, "font")) role.font = read_theme_font(member(r, "font"));
            // The number check leaves the size unset when none is given, so lookup goes on to the
            // base; reading it unconditionally would pin such a role to one size.
            if (is_number(member(r, "font_size"))) role.font_size = read_real_clamped(member(r, "font_size"), 40, 1, 1000);
            const Value& colors = member(r, "colors");
            if (colors.is_object())
                for (auto c = colors.begin(); c != colors.end(); ++c) role.colors[Name(c.key())] = read_color(c.value());
            const Value& styles = member(r, "styles");
            if (styles.is_object())
                for (auto s = styles.begin(); s != styles.end(); ++s)
                    role.styles[Name(s.key())] = read_style_box(s.value());
            const Value& constants = member(r, "constants");
            if (constants.is_object())
                for (auto k = constants.begin(); k != constants.end(); ++k)
                    if (is_number(k.value())) role.constants[Name(k.key())] = read_real(k.value(), 0);
        }
    }
    return t;
}

namespace {
std::shared_ptr<Theme>& app_theme_slot() {
    static std::shared_ptr<Theme> theme = std::make_shared<Theme>();
    return theme;
}
}  // namespace

const std::shared_ptr<Theme>& Theme::app_theme() { return app_theme_slot(); }

void Theme::set_app_theme(std::shared_ptr<Theme> theme) {
    app_theme_slot() = theme ? std::move(theme) : std::make_shared<Theme>();
}

void Theme::touch() {
    // Raised before the signal, so a listener that reads version() sees the new number.
    ++_version;
    changed.emit();
}

void Theme::set_base_role(Name role, Name base) {
    // This stops only a role that is its own base; a longer loop such as A to B to A is accepted
    // here and bounded in walk().
    if (role == base) return;
    _roles[role].base = base;
    touch();
}

Name Theme::base_role(Name role) const {
    auto it = _roles.find(role);
    return it == _roles.end() ? Name() : it->second.base;
}

void Theme::set_default_font(std::optional<ThemeFont> font) {
    if (_default_font == font) return;
    _default_font = std::move(font);
    touch();
}

void Theme::set_default_font_size(double size) {
    // Written as a negation so that NaN is refused along with zero and negatives.
    if (!(size > 0) || size == _default_font_size) return;
    _default_font_size = size;
    touch();
}

void Theme::set_font(Name role, const ThemeFont& font) {
    Role& r = _roles[role];
    if (r.font == font) return;
    r.font = font;
    touch();
}

// Together with own_font() and set_font() this undoes a temporary font: save own_font() first,
// then set it again, or clear if it was empty so that the role inherits as before.
void Theme::clear_font(Name role) {
    auto it = _roles.find(role);
    if (it == _roles.end() || !it->second.font) return;
    it->second.font.reset();
    touch();
}

std::optional<ThemeFont> Theme::own_font(Name role) const {
    auto it = _roles.find(role);
    return it == _roles.end() ? std::nullopt : it->second.font;
}

void Theme::set_font_size(Name role, double size) {
    if (!(size > 0)) return;
    _roles[role].font_size = size;
    touch();
}

void Theme::clear_font_size(Name role) {
    auto it = _roles.find(role);
    if (it == _roles.end()) return;
    it->second.font_size.reset();
    touch();
}

void Theme::set_color(Name role, Name name, const Color& color) {
    _roles[role].colors[name] = color;
    touch();
}

void Theme::clear_color(Name role, Name name) {
    auto it = _roles.find(role);
    if (it != _roles.end() && it->second.colors.erase(name)) touch();
}

void Theme::set_style(Name role, Name name, const StyleBox& style) {
    _roles[role].styles[name] = style;
    touch();
}

void Theme::clear_style(Name role, Name name) {
    auto it = _roles.find(role);
    if (it != _roles.end() && it->second.styles.erase(name)) touch();
}

void Theme::set_constant(Name role, Name name, double value) {
    _roles[role].constants[name] = value;
    touch();
}

// The visitor `f` returns something that tests false when a role has no entry, and the first true
// result wins. A stored constant of 0 still counts as found, since the optional is tested and not
// its number. An unknown role ends its chain, and the search moves on to `kind`.
template <class F>
auto Theme::walk(Name role, Name kind, F&& f) const -> decltype(f(std::declval<const Role&>())) {
    // A chain is short; the bound stops a cycle of bases.
    for (Name start : {role, kind}) {
        Name at = start;
        for (int depth = 0; depth < 16 && !at.empty(); ++depth) {
            auto it = _roles.find(at);
            if (it == _roles.end()) break;
            if (auto found = f(it->second)) return found;
            at = it->second.base;
        }
    }
    // Entries under the empty name are the last resort for every role. The loops above cannot
    // reach them, as they stop at an empty name.
    auto base = _roles.find(Name());
    if (base != _roles.end())
        if (auto found = f(base->second)) return found;
    return {};
}

// The first face found is taken whole: its family, weight and italic are not merged with those of
// a base.
ThemeFont Theme::font(Name role, Name kind) const {
    auto found = walk(role, kind, [](const Role& r) { return r.font; });
    if (found) return *found;
    return _default_font.value_or(ThemeFont{});
}

double Theme::font_size(Name role, Name kind) const {
    auto found = walk(role, kind, [](const Role& r) { return r.font_size; });
    return found.value_or(_default_font_size);
}

std::optional<Color> Theme::color(Name role, Name kind, Name name) const {
    return walk(role, kind, [name](const Role& r) -> std::optional<Color> {
        auto it = r.colors.find(name);
        if (it == r.colors.end()) return std::nullopt;
        return it->second;
    });
}

// The pointer refers into the theme's own map, so it lasts until that style is cleared or the
// theme is destroyed. Adding other styles does not move it, as map nodes stay put.
const StyleBox* Theme::style(Name role, Name kind, Name name) const {
    return walk(role, kind, [name](const Role& r) -> const StyleBox* {
        auto it = r.styles.find(name);
        return it == r.styles.end() ? nullptr : &it->second;
    });
}

std::optional<double> Theme::constant(Name role, Name kind, Name name) const {
    return walk(role, kind, [name](const Role& r) -> std::optional<double> {
        auto it = r.constants.find(name);
        if (it == r.constants.end()) return std::nullopt;
        return it->second;
    });
}
