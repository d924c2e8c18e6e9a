/*
 * Builds one scrolling page that shows the UI controls, text styles, picture modes and canvas
 * drawing together. build() nests a scroll container, a margin and a single column, and most
 * groups enter that column as a titled panel made by section(). Controls that react are wired to a
 * label beside them, with each connection tied to the life of the object it touches. Node names
 * form the paths by which scripts and tests find controls, so renaming or regrouping a node
 * changes its path.
 */
#include "platform/harness/gallery_scene.h"

#include <cmath>
#include <numbers>

#include "platform/render/canvas.h"
#include "platform/render/image.h"
#include "platform/ui/button.h"
#include "platform/ui/center_container.h"
#include "platform/ui/check_button.h"
#include "platform/ui/color_rect.h"
#include "platform/ui/hbox_container.h"
#include "platform/ui/label.h"
#include "platform/ui/line_edit.h"
#include "platform/ui/margin_container.h"
#include "platform/ui/panel.h"
#include "platform/ui/panel_container.h"
#include "platform/ui/scroll_container.h"
#include "platform/ui/slider.h"
#include "platform/ui/texture_rect.h"
#include "platform/ui/tween.h"
#include "platform/ui/vbox_container.h"

namespace {
// Long enough to need wrapping or cutting, and its å, ä and ö exercise accented glyphs. Two labels
// below share it, one for each treatment.
constexpr const char* SWEDISH =
    "Välkommen till ön! Här sammanfogar du föremål, fyller beställningar och återställer skärgårdens "
    "gamla fyrar, bryggor och sjöbodar, en ö i taget, tills hela ögruppen lyser igen.";

// Canvas primitives in one control: lines, dashes, arcs, a bezier, circles, polygons, gradients.
class PrimitivesView : public Control {
public:
    // The width is left to the column, but the height of 300 is needed: _draw() uses fixed
    // vertical positions, and its lowest shape, the faded disc, ends at 260 + 36 = 296.
    PrimitivesView() : Control("Primitives") {
        set_draws(true);
        set_custom_minimum_size({0, 300});
        set_mouse_filter(MouseFilter::Ignore);
    }
    const char* kind() const override { return "PrimitivesView"; }
    // Coordinates are local to the control. Only the top bar, the end of the curve and the faded
    // disc follow the width; the row of shapes is fixed and reaches x = 860 at the star's right
    // side.
    void _draw(Canvas& c) override {
        double w = size().x;
        Gradient g = Gradient::linear({0, 0}, {w, 0}, {{0, Color::hex(0x2E86AB)}, {1, Color::hex(0xF6AE2D)}});
        // The radius is half the bar's height of 60, so both ends become half circles.
        c.fill_rounded_rect({0, 0, w, 60}, CornerRadii(30), Paint(g));
        Stroke thick(10, LineCap::Round, LineJoin::Round);
        c.draw_line({20, 100}, {240, 100}, Color::hex(0xE8E8E8), thick);
        // Static storage keeps the array valid whether the stroke copies it or just refers to it.
        // One dash and gap take 38, so the line of 220 holds five full periods (190) and a sixth
        // dash.
        static constexpr double DASHES[] = {24, 14};
        Stroke dashed(6);
        dashed.dashes = DASHES;
        c.draw_line({20, 140}, {240, 140}, Color::hex(0xF26419), dashed);
        c.draw_arc({340, 150}, 60, -std::numbers::pi / 2, std::numbers::pi, Color::hex(0x86BBD8), thick);
        c.fill_circle({500, 150}, 50, Color::hex(0x33658A));
        c.stroke_circle({500, 150}, 50, Color::hex(0xF6AE2D), Stroke(4));
        c.fill_pie({640, 150}, 55, 0, std::numbers::pi * 1.4, Color::hex(0x758E4F));
        Vec2 star[10];
        // Ten corners, 36 degrees apart, alternate between radius 60 for the tips and 24 for the
        // notches. Since y grows downwards, starting at -90 degrees points the first tip up: i = 0
        // gives (800, 90) and i = 5, a notch, gives (800, 174).
        for (int i = 0; i < 10; ++i) {
            double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
            double r = i % 2 ? 24 : 60;
            star[i] = {800 + r * std::cos(a), 150 + r * std::sin(a)};
        }
        c.fill_polygon(star, Color::hex(0xF6AE2D));
        c.draw_bezier({20, 280}, {200, 180}, {400, 300}, {w - 20, 200}, Color::hex(0xC5D86D), thick);
        // Both stops are white and only the alpha falls, so the colour does not shift as it fades.
        // The gradient's radius equals the circle's, which brings the alpha to 0 right at the rim.
        Gradient radial = Gradient::radial({w - 80, 260}, 36, {{0, Color(1, 1, 1, 1)}, {1, Color(1, 1, 1, 0)}});
        c.fill_circle({w - 80, 260}, 36, Paint(radial));
    }
};

// The image is wider than it is high and has a round disc in the middle, so a stretch mode that
// distorts shows at once: the disc turns into an ellipse.
std::shared_ptr<Image> make_checker() {
    auto img = Image::create(64, 40);
    Canvas c(*img);
    // Eight columns and five rows of 8 pixels fill the 64 by 40 image exactly; change one and the
    // other has to follow. The sum of the indices picks the colour: cell (0, 0) is even and blue,
    // (1, 0) odd and yellow.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 8; ++x)
            c.fill_rect({x * 8.0, y * 8.0, 8, 8}, (x + y) % 2 ? Color::hex(0xF6AE2D) : Color::hex(0x33658A));
    c.fill_circle({32, 20}, 14, Color(1, 1, 1, 0.85));
    return img;
}

// The size override comes on top of the theme role, so headings stay at 44 whatever size the role
// has.
Label* heading(Control* parent, const char* name, const char* text) {
    auto* l = parent->make_child<Label>(name, text);
    l->set_theme_role("PanelTitle");
    l->set_font_size_override(44);
    return l;
}

// Returns the inner column, not the panel, so what the caller adds lands below the heading. This
// puts a "Rows" level in each path: "PressMe" sits under Scroll, Margin, Content, Buttons, Rows
// and PressRow.
VBoxContainer* section(VBoxContainer* content, const char* name, const char* title) {
    auto* panel = content->make_child<PanelContainer>(name);
    auto* rows = panel->make_child<VBoxContainer>("Rows");
    rows->set_separation(18);
    heading(rows, "Heading", title);
    return rows;
}
}  // namespace

// Only the root is held by a smart pointer here; the other nodes belong to their parents, and the
// raw pointers below are good for as long as the tree stands.
std::unique_ptr<Node> GallerySceneBuilder::build() {
    auto root = std::make_unique<Control>("Gallery");
    root->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    auto* bg = root->make_child<ColorRect>("Background", Color::hex(0x10151E));
    bg->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    // The background covers the whole page, so it must not take pointer events itself.
    bg->set_mouse_filter(MouseFilter::Ignore);

    auto* scroll = root->make_child<ScrollContainer>("Scroll");
    scroll->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    auto* margin = scroll->make_child<MarginContainer>("Margin");
    margin->set_margin_all(40);
    auto* content = margin->make_child<VBoxContainer>("Content");
    content->set_separation(32);
    heading(content, "Title", "Control gallery");

    // Labels
    auto* labels = section(content, "Labels", "Labels");
    labels->make_child<Label>("Literal", "A literal label in the theme's face.");
    // Unlike the literal above, this text is looked up by the translator; with no entry in the
    // tables the key itself shows.
    labels->make_child<Label>("Key", "GALLERY_KEY_LABEL", TextKind::Key);
    auto* wrapped = labels->make_child<Label>("Wrapped", SWEDISH);
    wrapped->set_autowrap(TextWrap::Word);
    auto* ellipsis = labels->make_child<Label>("Ellipsis", SWEDISH);
    ellipsis->set_ellipsis(TextEllipsis::End);
    auto* centred = labels->make_child<Label>("Centered", "Centred, in a colour of its own");
    centred->set_horizontal_alignment(TextAlign::Center);
    centred->set_font_color_override(Color::hex(0xF6AE2D));
    auto* big = labels->make_child<Label>("Big", "Bold 64");
    big->set_font_size_override(64);
    big->set_font_override(ThemeFont{"Noto Sans", 700, false});

    // Buttons
    auto* buttons = section(content, "Buttons", "Buttons");
    auto* press_row = buttons->make_child<HBoxContainer>("PressRow");
    press_row->set_separation(24);
    auto* press_me = press_row->make_child<Button>("PressMe", "Press me");
    auto* count = press_row->make_child<Label>("PressCount", "Pressed 0 times");
    count->set_v_size_flags(SIZE_SHRINK_CENTER);
    // The count lives inside the closure, hence `mutable`, and starts at 0 with each build.
    // Tracking the label drops the connection when the label is destroyed, so a press cannot reach
    // a dead pointer. The text reads "1 time", then "2 times".
    press_me->pressed.connect(sigc::track_object(
        [count, n = 0]() mutable {
            ++n;
            count->set_text("Pressed " + std::to_string(n) + (n == 1 ? " time" : " times"));
        },
        *count));
    auto* row2 = buttons->make_child<HBoxContainer>("StateRow");
    row2->set_separation(24);
    auto* disabled = row2->make_child<Button>("Disabled", "Disabled");
    disabled->set_disabled(true);
    auto* toggle = row2->make_child<Button>("Toggle", "Toggle");
    toggle->set_toggle_mode(true);
    auto* with_icon = row2->make_child<Button>("WithIcon", "Icon");
    with_icon->set_icon(Picture::from_data(make_checker(), "gallery/checker"));
    // The icon is 64 wide, so this limit really takes effect.
    with_icon->set_icon_max_width(48);
    auto* wide = buttons->make_child<Button>("Wide", "A button that fills its row");
    wide->set_h_size_flags(SIZE_EXPAND_FILL);

    // Inputs
    auto* inputs = section(content, "Inputs", "Inputs");
    auto* check = inputs->make_child<CheckButton>("Check", "Vibration");
    auto* check_state = inputs->make_child<Label>("CheckState", "Vibration is off");
    // The signal speaks up on a change, so the label has to start out with the text for the off
    // state.
    check->toggled.connect(sigc::track_object(
        [check_state](bool on) { check_state->set_text(on ? "Vibration is on" : "Vibration is off"); }, *check_state));
    auto* slider = inputs->make_child<Slider>("Slider");
    // Range and step come before the value, so that 70 is measured against 0 to 100 and not
    // against the slider's defaults. The handler is connected later and misses this first value,
    // which is why the label's starting text repeats the 70; change both together.
    slider->set_range(0, 100);
    slider->set_step(1);
    slider->set_value(70);
    auto* slider_value = inputs->make_child<Label>("SliderValue", "Volume 70");
    // Rounds to the nearest whole number: 69.6 would show as 70, where a plain cast to int would
    // cut it to 69.
    slider->value_changed.connect(sigc::track_object(
        [slider_value](double v) { slider_value->set_text("Volume " + std::to_string(int(std::lround(v)))); },
        *slider_value));
    auto* name = inputs->make_child<LineEdit>("Name");
    name->set_placeholder("Type a name (at most 12)");
    // The placeholder names this limit in words, so the two have to change together.
    name->set_max_length(12);
    auto* echo = inputs->make_child<Label>("Echo", "Hello, nobody");
    // Clearing the field brings back the label's starting text instead of leaving "Hello, " with
    // nothing after it.
    name->text_changed.connect(sigc::track_object(
        [echo](const std::string& t) { echo->set_text("Hello, " + (t.empty() ? std::string("nobody") : t)); },
        *echo));

    // Pictures
    auto* pictures = section(content, "Pictures", "Pictures");
    auto* pic_row = pictures->make_child<HBoxContainer>("Modes");
    pic_row->set_separation(16);
    Picture checker = Picture::from_data(make_checker(), "gallery/checker");
    const std::pair<const char*, StretchMode> modes[] = {
        {"Scale", StretchMode::Scale},
        {"Tile", StretchMode::Tile},
        {"KeepCentered", StretchMode::KeepCentered},
        {"KeepAspectCentered", StretchMode::KeepAspectCentered},
        {"KeepAspectCovered", StretchMode::KeepAspectCovered},
    };
    // The tiles have no minimum width and the same expand flag, so they share the row evenly. Each
    // one is named after its mode, which lets a script find it by that.
    for (const auto& [mode_name, mode] : modes) {
        auto* t = pic_row->make_child<TextureRect>(mode_name, checker);
        t->set_stretch_mode(mode);
        t->set_custom_minimum_size({0, 150});
        t->set_h_size_flags(SIZE_EXPAND_FILL);
    }
    auto* tinted = pictures->make_child<TextureRect>("Tinted", checker);
    // The tint is set on this control, so the same checker in the row above keeps its own colours.
    tinted->set_tint(Color(0.6, 1.0, 0.7, 1));
    tinted->set_stretch_mode(StretchMode::KeepAspectCentered);
    tinted->set_custom_minimum_size({0, 100});

    // Colours and containers
    auto* boxes = section(content, "Containers", "Containers");
    auto* ratios = boxes->make_child<HBoxContainer>("Ratios");
    ratios->set_separation(12);
    const unsigned colours[] = {0x2E86AB, 0xF6AE2D, 0xF26419};
    // The ratios 1, 2 and 3 match the numbers in the node names, so the third box gets the largest
    // share. The minimum width of 40 keeps the first one visible in a narrow row.
    for (int i = 0; i < 3; ++i) {
        auto* r = ratios->make_child<ColorRect>("Ratio" + std::to_string(i + 1), Color::hex(colours[i]));
        r->set_custom_minimum_size({40, 60});
        r->set_h_size_flags(SIZE_EXPAND_FILL);
        r->set_stretch_ratio(i + 1);
    }
    auto* centre = boxes->make_child<CenterContainer>("Center");
    centre->set_custom_minimum_size({0, 140});
    auto* card = centre->make_child<PanelContainer>("Card");
    StyleBox card_style = StyleBox::flat(Color::hex(0x33658A), 28, 28);
    card_style.border_width = 4;
    card_style.border_color = Color::hex(0x86BBD8);
    card_style.shadow_color = Color(0, 0, 0, 0.5);
    card_style.shadow_size = 16;
    card_style.shadow_offset = {0, 8};
    // Set after all the fields are filled in, so it does not matter whether the card copies the
    // style.
    card->set_style(card_style);
    card->make_child<Label>("Text", "A centred card with a border and a shadow");
    auto* plate = boxes->make_child<Panel>("Plate");
    plate->set_custom_minimum_size({0, 60});
    StyleBox plate_style = StyleBox::flat(Color::hex(0x86BBD8, 0.35), 0, 0);
    // A radius of 30 is half the plate's minimum height, so the rounded corners fit even at its
    // smallest.
    plate_style.corner_radius = {0, 30, 0, 30};
    plate->set_style(plate_style);

    // Primitives and motion
    auto* drawing = section(content, "Drawing", "Primitives");
    // This view passes its own name to Control, so it is built first and handed over with add().
    drawing->add(std::make_unique<PrimitivesView>());
    auto* pulse_row = drawing->make_child<HBoxContainer>("Motion");
    pulse_row->set_separation(24);
    auto* pulse = pulse_row->make_child<ColorRect>("Pulse", Color::hex(0xF6AE2D));
    pulse->set_custom_minimum_size({80, 80});
    // Half of the 80 by 80 size, so the square scales about its centre; a new size needs a new
    // pivot.
    pulse->set_pivot_offset({40, 40});
    auto* pulse_label = pulse_row->make_child<Label>("PulseLabel", "A tween pulses this square (sine, forever)");
    pulse_label->set_v_size_flags(SIZE_SHRINK_CENTER);
    pulse_label->set_h_size_flags(SIZE_EXPAND_FILL);
    pulse_label->set_autowrap(TextWrap::Word);
    // The tween waits for ready because the square is not in a running tree while build() works.
    // Each pulse takes 1.2 seconds, 0.6 down to 0.8 and 0.6 back to 1, and ends at the scale it
    // began with, so the repeat has no jump. A loop count of 0 means without end.
    pulse->ready.connect(sigc::track_object(
        [pulse] {
            auto t = Tween::create(*pulse);
            t->tween_property(*pulse, "scale", Vec2{0.8, 0.8}, 0.6).set_ease(Ease::SineInOut);
            t->tween_property(*pulse, "scale", Vec2{1, 1}, 0.6).set_ease(Ease::SineInOut);
            t->set_loops(0);
        },
        *pulse));

    // Added straight to the column, so its path has no section or "Rows" level. The accessible
    // name is separate from the button's visible text.
    auto* tooltip = content->make_child<Button>("Tooltip", "Hover me for a tooltip");
    tooltip->set_tooltip_text("Tooltips show after a short hover.");
    tooltip->set_accessible_name("Tooltip demo");
    return root;
}
