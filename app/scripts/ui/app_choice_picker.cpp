/*
 * Builds a list-choice card in code and turns a press into one signal. open() replaces the rows,
 * sizes the card for the number of options and shows it; a row press then goes through _answer()
 * to chosen, while the cancel button and the dimmed surround both go through _cancel() to
 * cancelled. Typing in the filter field runs _filter(), which hides rows without removing them.
 * Parts are looked up by node name at each use, so the names given in build() must match the paths
 * in the other methods.
 */
#include "app/scripts/ui/app_choice_picker.h"

#include <algorithm>

#include "platform/i18n/text_case.h"
#include "platform/scene/scene_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/line_edit.h"
#include "platform/ui/panel.h"
#include "platform/ui/scroll_container.h"
#include "platform/ui/vbox_container.h"

namespace {

const Name ROW_ROLE{"FormValueButton"};
const Name SURFACE_ROLE{"ChoiceSurface"};
constexpr double SIDE_PADDING = 40.0;
constexpr double CANCEL_HEIGHT = 84.0;

std::string trimmed(const std::string& text) {
    const char* space = " \t\r\n\f\v";
    auto b = text.find_first_not_of(space);
    // Text of white space alone ends here; going on would call substr() with npos as its start,
    // which throws.
    if (b == std::string::npos) return {};
    auto e = text.find_last_not_of(space);
    return text.substr(b, e - b + 1);
}

// Places a child between two heights measured from the card area's vertical centre line.
void place_band(Control* c, double margin_x, double top, double bottom) {
    if (!c) return;
    c->set_anchor(SIDE_LEFT, 0);
    c->set_anchor(SIDE_RIGHT, 1);
    // Both vertical anchors sit at the middle, so the offsets are signed distances from it: -294
    // to 294 is a centred band 588 high.
    c->set_anchor(SIDE_TOP, 0.5);
    c->set_anchor(SIDE_BOTTOM, 0.5);
    c->set_offset(SIDE_LEFT, margin_x);
    c->set_offset(SIDE_RIGHT, -margin_x);
    c->set_offset(SIDE_TOP, top);
    c->set_offset(SIDE_BOTTOM, bottom);
}

}  // namespace

AppChoicePicker::AppChoicePicker(std::string name) : AppOverlayCard(std::move(name)) {
    set_backdrop_enabled(false);
    hide();
}

AppChoicePicker::~AppChoicePicker() = default;

std::unique_ptr<AppChoicePicker> AppChoicePicker::build(std::string name) {
    auto picker = std::make_unique<AppChoicePicker>(std::move(name));
    // The rows are the form's cream value buttons, so their words take the cards' ink.
    picker->set_row_color(Color(0.29, 0.22, 0.15, 1));
    picker->set_row_current_color(Color(0.20, 0.52, 0.14, 1));
    auto* surface = picker->make_child<Panel>("ChoiceSurface");
    surface->set_theme_role(SURFACE_ROLE);
    surface->set_mouse_filter(MouseFilter::Ignore);

    auto* title = picker->make_child<Label>("Title");
    title->set_theme_role("PanelTitle");
    title->set_horizontal_alignment(TextAlign::Center);
    title->set_vertical_alignment(VerticalAlign::Center);
    title->set_ellipsis(TextEllipsis::End);

    auto* filter = picker->make_child<LineEdit>("Filter");
    filter->hide();

    auto* scroll = picker->make_child<ScrollContainer>("Scroll");
    auto* rows = scroll->make_child<VBoxContainer>("Rows");
    rows->set_separation(ROW_SEPARATION);
    rows->set_h_size_flags(SIZE_EXPAND_FILL);

    auto* cancel = picker->make_child<Button>("CloseButton", "COMMON_CANCEL", TextKind::Key);
    cancel->set_theme_role("SecondaryButton");
    // Gives the parts a layout before the first open(): for no options the card is 376 high, with
    // room for one row.
    picker->_fit(0, false);
    return picker;
}

void AppChoicePicker::register_scene() {
    SceneRegistry::instance().register_scene(SCENE_PATH, [] { return build(); });
}

// The base connects the dim button and passes its press on as dim_pressed, so a press on the
// surround cancels only while dim dismissal is on.
void AppChoicePicker::_wire() {
    AppOverlayCard::_wire();
    dim_pressed.connect(sigc::mem_fun(*this, &AppChoicePicker::_cancel));
    if (auto* cancel = get_node_as<Button>("CloseButton")) cancel->pressed.connect(sigc::mem_fun(*this, &AppChoicePicker::_cancel));
    if (auto* filter = get_node_as<LineEdit>("Filter"))
        filter->text_changed.connect(sigc::mem_fun(*this, &AppChoicePicker::_filter));
}

// With 3 options the list is 3 * 106 - 14 = 304 and the card 140 + 304 + 144 = 588. With 8, the
// list stops at 6 rows (622), the filter band adds 110 and the card is 1016. No options would make
// the list -14, hence the floor of one row.
double AppChoicePicker::fitted_height(int option_count) {
    const int shown = std::clamp(option_count, 0, MAX_VISIBLE_ROWS);
    const double list = shown * (ROW_HEIGHT + ROW_SEPARATION) - ROW_SEPARATION;
    const double list_area = std::max(list, ROW_HEIGHT);
    const double filter_band = option_count >= FILTER_THRESHOLD ? FILTER_HEIGHT + PADDING : 0.0;
    return TITLE_HEIGHT + filter_band + list_area + FOOTER_HEIGHT;
}

void AppChoicePicker::open(Name title_key, const std::vector<std::string>& options, int current) {
    _options = options;
    _current = current >= 0 && current < static_cast<int>(options.size()) ? current : -1;
    if (auto* title = get_node_as<Label>("Title")) title->set_text(title_key.str(), TextKind::Key);
    const bool with_filter = static_cast<int>(options.size()) >= FILTER_THRESHOLD;
    auto* filter = get_node_as<LineEdit>("Filter");
    if (filter) {
        // Cleared before the rows are rebuilt, so a query left from the last question can't hide
        // any of the new rows.
        filter->clear();
        filter->set_placeholder("PICKER_FILTER", TextKind::Key);
        filter->set_visible(with_filter);
    }
    _rebuild_rows(options, _current);
    _fit(static_cast<int>(options.size()), with_filter);
    // _fit() places the title, list and button around the middle without the card's offset, which
    // the panel does follow; at another offset the two would part.
    set_card_offset_y(0);
    show();
    if (filter && with_filter) filter->grab_focus();
}

void AppChoicePicker::close() { hide(); }

void AppChoicePicker::_rebuild_rows(const std::vector<std::string>& options, int current) {
    auto* rows = get_node_as<Control>("Scroll/Rows");
    if (!rows) return;
    while (rows->child_count() > 0) _retired.push_back(rows->remove_child(rows->child(rows->child_count() - 1)));
    // Deferred because a chosen handler may call open() again, which brings control here while the
    // pressed row is still emitting its signal.
    if (!_retired.empty()) call_deferred([this] { _retired.clear(); });
    if (auto* scroll = get_node_as<ScrollContainer>("Scroll")) scroll->set_scroll(0);
    for (int i = 0; i < static_cast<int>(options.size()); ++i) {
        auto* row = rows->make_child<Button>("Row" + std::to_string(i), options[i], TextKind::Literal);
        row->set_theme_role(ROW_ROLE);
        row->set_custom_minimum_size({0, ROW_HEIGHT});
        row->set_h_size_flags(SIZE_EXPAND_FILL);
        // A text too long for the card is cut rather than let the row run past it.
        row->set_text_overrun(TextEllipsis::End);
        row->set_font_size_override(static_cast<double>(_row_font_size));
        row->set_font_color_override(i == current ? _row_current_color : _row_color);
        row->set_focus_mode(FocusMode::None);
        // The captured i is the option's index in the list given to open(), so hiding rows doesn't
        // shift the answer. track_object ties the connection to the picker's lifetime.
        row->pressed.connect(sigc::track_object([this, i] { _answer(i); }, *this));
    }
}

void AppChoicePicker::_fit(int option_count, bool with_filter) {
    const int shown = std::clamp(option_count, 0, MAX_VISIBLE_ROWS);
    // The same sum as the list area in fitted_height(); change both together or the list and the
    // button no longer fit the card. With 3 options half is 294, the list spans -154 to 150 and
    // the button 180 to 264.
    const double list = std::max(shown * (ROW_HEIGHT + ROW_SEPARATION) - ROW_SEPARATION, ROW_HEIGHT);
    const double height = fitted_height(option_count);
    set_card_height(height);
    const double half = height / 2;
    const double inner = get_card_margin_x() + SIDE_PADDING;
    place_band(get_node_as<Control>("ChoiceSurface"), get_card_margin_x(), -half, half);
    place_band(get_node_as<Control>("Title"), inner, -half + PADDING, -half + PADDING + TITLE_TEXT_HEIGHT);
    if (with_filter) place_band(get_node_as<Control>("Filter"), inner, -half + TITLE_HEIGHT, -half + TITLE_HEIGHT + FILTER_HEIGHT);
    const double list_top = -half + TITLE_HEIGHT + (with_filter ? FILTER_HEIGHT + PADDING : 0.0);
    place_band(get_node_as<Control>("Scroll"), inner, list_top, list_top + list);
    // CANCEL_HEIGHT has to equal the 84 inside FOOTER_HEIGHT, which counts on PADDING above and
    // below the button.
    place_band(get_node_as<Control>("CloseButton"), inner, half - PADDING - CANCEL_HEIGHT, half - PADDING);
}

// Matches the query anywhere in a row's text, ignoring case and white space around the query; an
// empty query shows all rows again. The card keeps the height that open() gave it.
void AppChoicePicker::_filter(const std::string& text) {
    const std::string query = lower_case(trimmed(text));
    auto* rows = get_node_as<Control>("Scroll/Rows");
    if (!rows) return;
    for (int i = 0; i < rows->child_count(); ++i) {
        auto* row = dynamic_cast<Button*>(rows->child(i));
        if (!row) continue;
        row->set_visible(query.empty() || lower_case(row->text()).find(query) != std::string::npos);
    }
}

void AppChoicePicker::_answer(int index) {
    close();
    chosen.emit(index);
}

void AppChoicePicker::_cancel() {
    close();
    cancelled.emit();
}
