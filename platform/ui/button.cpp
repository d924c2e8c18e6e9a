/*
 * Draws a push or toggle button and turns pointer and key input into its signals. The flags for
 * disabled, held, pointer over and toggled on feed draw_state, which picks the style and
 * influences the font colour. Setters ask for a redraw, and for a new minimum size where the
 * content or margins may change. The minimum size covers the styles of all four states, so a
 * change of state asks for no new one. Listeners may destroy the button, so activate and the
 * release branch test a Handle before going on to click.
 */
#include "platform/ui/button.h"

#include <cmath>

#include "platform/render/canvas.h"
#include "platform/render/text_layout.h"

namespace {
// Indexed by the numeric value of ButtonState, as are the default styles and _styles, so the
// entries must keep the order of the enumerators.
const Name STATE_NAMES[4] = {"normal", "hover", "pressed", "disabled"};

const StyleBox& default_button_style(ButtonState s) {
    static const StyleBox styles[4] = {
        StyleBox::flat(Color(0.22, 0.42, 0.62, 1), 22, 24),
        StyleBox::flat(Color(0.27, 0.49, 0.70, 1), 22, 24),
        StyleBox::flat(Color(0.15, 0.30, 0.46, 1), 22, 24),
        StyleBox::flat(Color(0.30, 0.33, 0.38, 1), 22, 24),
    };
    return styles[static_cast<int>(s)];
}

constexpr double ICON_SEPARATION = 16;
}  // namespace

Button::Button(std::string name, std::string text, TextKind kind) : Control(std::move(name)) {
    set_draws(true);
    _text.set(std::move(text), kind);
    // The callback captures a bare this; track_object ties it to the button, so sigc drops the
    // connection when the button is destroyed. A retranslated text may differ in width, hence the
    // new minimum size.
    _text.retranslated.connect(sigc::track_object(
        [this] {
            update_minimum_size();
            queue_redraw();
        },
        *this));
}

Button::~Button() = default;

void Button::set_text(std::string text, TextKind kind) {
    if (!_text.set(std::move(text), kind)) return;
    update_minimum_size();
    queue_redraw();
}

void Button::set_icon(Picture icon) {
    if (icon == _icon) return;
    _icon = std::move(icon);
    update_minimum_size();
    queue_redraw();
}

void Button::set_icon_max_width(double width) {
    width = std::max(0.0, width);
    if (width == _icon_max_width) return;
    _icon_max_width = width;
    update_minimum_size();
    queue_redraw();
}

void Button::set_disabled(bool disabled) {
    if (_disabled == disabled) return;
    _disabled = disabled;
    if (disabled) {
        // Forgets a press in progress, so enabling the button again before the pointer is released
        // neither draws it as pressed nor lets that release click.
        _down = false;
        _over = false;
    }
    state_changed();
}

void Button::set_toggle_mode(bool toggle) { _toggle = toggle; }

void Button::set_button_pressed(bool on) {
    // Setting the present value emits nothing, so a toggled listener may write the same value back
    // without starting a loop.
    if (_on == on) return;
    _on = on;
    state_changed();
    toggled.emit(on);
}

void Button::set_alignment(TextAlign align) {
    _align = align;
    queue_redraw();
}

void Button::set_font_override(std::optional<ThemeFont> font) {
    _font = std::move(font);
    update_minimum_size();
    queue_redraw();
}

void Button::set_font_size_override(std::optional<double> size) {
    // Refuses zero, negative and NaN sizes. An empty optional passes and brings back the theme's
    // size.
    if (size && !(*size > 0)) return;
    _font_size = size;
    update_minimum_size();
    queue_redraw();
}

void Button::set_font_color_override(std::optional<Color> color) {
    _color = color;
    queue_redraw();
}

void Button::set_style_override(ButtonState state, std::optional<StyleBox> style) {
    _styles[static_cast<int>(state)] = std::move(style);
    update_minimum_size();
    queue_redraw();
    // draw_rect is merged from the styles' paint rects, so a new style can change the area this
    // button paints.
    mark_geometry_changed();
}

void Button::state_changed() {
    queue_redraw();
    mark_geometry_changed();
}

ButtonState Button::draw_state() const {
    if (_disabled) return ButtonState::Disabled;
    // A held button looks pressed only while the pointer is over it. A toggle that is on looks
    // pressed without being held, provided toggle_uses_pressed_style agrees.
    if ((_down && _over) || (_toggle && _on && toggle_uses_pressed_style())) return ButtonState::Pressed;
    if (is_hovered()) return ButtonState::Hover;
    return ButtonState::Normal;
}

// Tries the state's own override, then the theme's style for it, then the same two for normal, and
// last the built-in style. An override for normal therefore also shows on hover when hover has
// neither an override nor a theme style.
const StyleBox& Button::style_for(ButtonState state) const {
    int i = static_cast<int>(state);
    if (_styles[i]) return *_styles[i];
    if (const StyleBox* s = theme_style(STATE_NAMES[i])) return *s;
    // A state the theme leaves out looks like the normal one.
    if (state != ButtonState::Normal) {
        if (_styles[0]) return *_styles[0];
        if (const StyleBox* s = theme_style(STATE_NAMES[0])) return *s;
    }
    return default_style(state);
}

const StyleBox& Button::default_style(ButtonState state) const { return default_button_style(state); }

TextStyle Button::text_style() const {
    TextStyle s;
    ThemeFont f = _font.value_or(theme_font());
    s.family = f.family;
    s.weight = f.weight;
    s.italic = f.italic;
    s.size = _font_size.value_or(theme_font_size());
    s.align = _align;
    s.wrap = TextWrap::None;
    return s;
}

Color Button::font_color() const {
    // Tested before the override, so a disabled button takes the disabled colour even when a
    // colour of its own is set. The override in turn beats the theme's pressed colour.
    if (_disabled) return theme_color("font_disabled_color", Color(0.75, 0.77, 0.80, 0.6));
    if (_color) return *_color;
    if (draw_state() == ButtonState::Pressed)
        if (auto c = theme().color(theme_role(), default_theme_role(), "font_pressed_color")) return *c;
    return theme_color("font_color", Color(1, 1, 1, 1));
}

Vec2 Button::icon_size() const {
    Vec2i px = _icon.size();
    if (px.x <= 0 || px.y <= 0) return {};
    Vec2 s{double(px.x), double(px.y)};
    // Only ever scales down, keeping the proportions: 64 by 32 with a maximum of 48 becomes 48 by
    // 24. A maximum of 0 means no limit.
    if (_icon_max_width > 0 && s.x > _icon_max_width) s = {_icon_max_width, s.y * _icon_max_width / s.x};
    return s;
}

void Button::set_text_overrun(TextEllipsis overrun) {
    if (_overrun == overrun) return;
    _overrun = overrun;
    update_minimum_size();
    queue_redraw();
}

std::shared_ptr<const TextLayout> Button::text_layout() const {
    TextStyle style = text_style();
    if (_overrun == TextEllipsis::None) return TextLayout::make(_text.shown(), style, -1);
    const Vec2 icon = icon_size();
    double room = style_for(draw_state()).content_rect({{}, size()}).size.x;
    // The text gets what the icon and the gap leave: a content width of 200 with an icon of 32
    // leaves 152.
    if (icon.x > 0) room -= icon.x + ICON_SEPARATION;
    style.align = TextAlign::Left;  // placed by draw_content like an unshortened text
    style.ellipsis = _overrun;
    // A button narrower than its icon would give a negative width, the value the unshortened case
    // passes, so it is clamped to 0.
    return TextLayout::make(_text.shown(), style, std::max(0.0, room));
}

bool Button::is_text_shortened() const { return !_text.empty() && text_layout()->is_ellipsized(); }

Vec2 Button::get_minimum_size() const {
    Vec2 content;
    if (!_text.empty()) content = TextLayout::make(_text.shown(), text_style(), -1)->size();
    // Text that may be shortened claims no width, so a container can make the button narrower than
    // the text. Its height still counts, and the icon then adds no gap either.
    if (_overrun != TextEllipsis::None) content.x = 0;
    Vec2 icon = icon_size();
    if (icon.x > 0) {
        content.x += icon.x + (content.x > 0 ? ICON_SEPARATION : 0);
        content.y = std::max(content.y, icon.y);
    }
    Vec2 extra = extra_content_size();
    content.x += extra.x;
    content.y = std::max(content.y, extra.y);
    Vec2 margins;
    // Each margin is the largest found among the four states, so hovering or pressing leaves the
    // minimum size as it is.
    for (int i = 0; i < 4; ++i) {
        Vec2 m = style_for(static_cast<ButtonState>(i)).minimum_size();
        margins = {std::max(margins.x, m.x), std::max(margins.y, m.y)};
    }
    return {std::ceil(content.x + margins.x), std::ceil(content.y + margins.y)};
}

Rect2 Button::draw_rect() const {
    Rect2 r{{}, size()};
    // Starts from the button's own bounds and adds the paint area of all four states, so the
    // result does not depend on the state being shown.
    Rect2 out = r;
    for (int i = 0; i < 4; ++i) out = out.merge(style_for(static_cast<ButtonState>(i)).paint_rect(r));
    return out;
}

Rect2 Button::icon_rect() const {
    Vec2 icon = icon_size();
    if (icon.x <= 0) return {};
    Rect2 content = style_for(draw_state()).content_rect({{}, size()});
    Vec2 text = _text.empty() ? Vec2{} : text_layout()->size();
    // Icon and text are aligned as one run. An icon of 24 and a text of 60 make 24 + 16 + 60 =
    // 100; centred in a content width of 160, the icon starts 30 in.
    double run = icon.x + (text.x > 0 ? ICON_SEPARATION + text.x : 0);
    double x = content.position.x;
    if (_align == TextAlign::Center) x += (content.size.x - run) / 2;
    else if (_align == TextAlign::Right) x += content.size.x - run;
    return {std::floor(x), std::floor(content.position.y + (content.size.y - icon.y) / 2), icon.x, icon.y};
}

void Button::_draw(Canvas& canvas) {
    const StyleBox& style = style_for(draw_state());
    Rect2 r{{}, size()};
    style.draw(canvas, r);
    draw_content(canvas, style.content_rect(r));
}

void Button::draw_content(Canvas& canvas, const Rect2& content) {
    Rect2 icon = icon_rect();
    if (!icon.empty()) canvas.draw_picture(_icon, icon);
    if (_text.empty()) return;
    auto layout = text_layout();
    Vec2 sz = layout->size();
    double x = content.position.x;
    if (!icon.empty()) {
        // icon_rect has already aligned the whole run, so the text simply follows the icon. The
        // branches below align a text that stands alone.
        x = icon.right() + ICON_SEPARATION;
    } else if (_align == TextAlign::Center) {
        x += (content.size.x - sz.x) / 2;
    } else if (_align == TextAlign::Right) {
        x += content.size.x - sz.x;
    }
    double y = content.position.y + (content.size.y - sz.y) / 2;
    canvas.draw_text(*layout, {std::round(x), std::round(y)}, font_color());
}

void Button::click() {
    // The toggle flips before pressed goes out, so a pressed listener reads the new value.
    if (_toggle) set_button_pressed(!_on);
    pressed.emit();
}

void Button::activate() {
    if (_disabled || !accepts_input()) return;
    // Plays a whole press without a pointer: down, up, click. Either of the first two signals may
    // destroy the button, so the handle is tested before members are used again.
    Handle<Node> self(this);
    button_down.emit();
    if (!self) return;
    button_up.emit();
    if (!self) return;
    click();
}

bool Button::_gui_input(const InputEvent& e) {
    if (_disabled) return e.type != InputType::Wheel;  // a disabled button still covers what lies below
    switch (e.type) {
    case InputType::PointerPress: {
        _down = true;
        _over = true;
        state_changed();
        button_down.emit();
        return true;
    }
    case InputType::PointerMove: {
        if (!_down) return false;
        bool over = has_point(e.position);
        if (over != _over) {
            // Sliding off takes the pressed look away and sliding back restores it. _down stays
            // set throughout, so the release is still handled as the end of this press.
            _over = over;
            state_changed();
        }
        return true;
    }
    case InputType::PointerRelease: {
        if (!_down) return false;
        bool inside = has_point(e.position);
        // The flags are cleared before button_up, so its listeners find the button already
        // released. A release outside ends the press without a click.
        _down = false;
        _over = false;
        state_changed();
        Handle<Node> self(this);
        button_up.emit();
        if (self && inside) click();
        return true;
    }
    case InputType::Key:
        // Keys act on the press and not on the release; repeats are left out so that holding the
        // key clicks once.
        if (e.pressed && !e.repeat && (e.key == Key::Return || e.key == Key::Space)) {
            activate();
            return true;
        }
        return false;
    default: return false;
    }
}

void Button::_pointer_cancelled() {
    // Does nothing without a press in progress, so button_up goes out at most once for each press.
    // No click follows a cancelled press.
    if (!_down) return;
    _down = false;
    _over = false;
    state_changed();
    button_up.emit();
}

void Button::_visibility_changed() {
    // A button hidden while held has its press ended here, so _down is not still set when it is
    // shown again.
    if (!is_visible_in_tree() && _down) _pointer_cancelled();
}

void Button::describe(Value& out) const {
    // Written only in toggle mode, so a missing "pressed" entry tells a plain button from a toggle
    // that is off.
    if (_toggle) out["pressed"] = _on;
    out["down"] = is_down();
}
