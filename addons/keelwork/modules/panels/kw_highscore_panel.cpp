/*
 * Shows a score table as a card with a title, one row per place and up to two buttons.
 * show_table() stores the entries and the picked place, then _build_rows() replaces every row with
 * one from _make_row(), which reads the stored entries and settings. A change of language rebuilds
 * the rows from the same stored entries. Setters for places, digits, score width and row texts
 * only store their value, so they show at the next rebuild, while title, button and outer spacing
 * setters act at once.
 */
#include "addons/keelwork/modules/panels/kw_highscore_panel.h"

#include <cmath>

#include "addons/keelwork/modules/logic/kw_score_table.h"
#include "platform/core/log.h"
#include "platform/ui/ui_translator.h"
#include "platform/ui/button.h"
#include "platform/ui/hbox_container.h"
#include "platform/ui/label.h"
#include "platform/ui/vbox_container.h"

namespace {
// Names are clipped by the table already; a tampered row still cannot widen the card past this.
constexpr int MAX_SHOWN_CHARACTERS = 256;
constexpr double RANK_WIDTH = 64;
constexpr double DATE_WIDTH = 230;
const Color PICKED_INK(1.0, 0.84, 0.38);

// Counts UTF-8 characters by skipping continuation bytes, which have the form 10xxxxxx: an "é"
// stored in two bytes counts as 1.
int code_points(std::string_view text) {
    int n = 0;
    for (unsigned char c : text) n += (c & 0xC0) != 0x80;
    return n;
}

// A stored text as it is shown: its first characters, never split inside one; empty when it is not
// a text.
std::string stored_text(const Value& stored) {
    return std::string(first_code_points(read_string(stored), MAX_SHOWN_CHARACTERS));
}

// A stored score as a whole number, printed in full; empty for anything that is not a finite
// number.
std::string score_text(const Value& score) {
    // Printed straight from the integer, because a double cannot hold every whole number above
    // 2^53 and would change the last digits of a huge score.
    if (score.is_number_integer()) return score.dump();
    if (!score.is_number_float()) return {};
    double v = score.get<double>();
    if (!std::isfinite(v)) return {};
    return format_text("%.0f", std::round(v));
}

// Both kinds of row share the same margins; the picked one adds a fill and a border.
StyleBox row_style(bool picked) {
    StyleBox s = StyleBox::flat(Color(0, 0, 0, 0), 14);
    s.content_margin = {14, 6, 14, 6};
    if (picked) {
        s.fill = Color(1.0, 0.84, 0.38, 0.16);
        s.border_width = 3;
        s.border_color = Color(1.0, 0.84, 0.38, 0.85);
    }
    return s;
}
}  // namespace

// The children are made first because the setters and layout calls further down use them through
// their pointers. The panel starts hidden and stays so until it is shown.
KWHighscorePanel::KWHighscorePanel() : PanelContainer("HighscorePanel") {
    set_custom_minimum_size({CARD_WIDTH, 0});
    set_anchors_and_offsets_preset(LayoutPreset::Center);
    set_grow_direction(GrowDirection::Both, GrowDirection::Both);
    _content = make_child<VBoxContainer>("Content");
    _title = _content->make_child<Label>("Title");
    _title->set_horizontal_alignment(TextAlign::Center);
    _title->set_autowrap(TextWrap::Word);
    _rows = _content->make_child<VBoxContainer>("Rows");
    _button_row = _content->make_child<HBoxContainer>("Buttons");
    _button_row->set_alignment(BoxAlignment::Center);
    _done = _button_row->make_child<Button>("Done");
    _alternate = _button_row->make_child<Button>("Alternate");
    // track_object ties the connection to the panel, so the lambda cannot be called through it
    // once the panel is gone.
    _done->pressed.connect(sigc::track_object([this] { done_pressed.emit(); }, *this));
    _alternate->pressed.connect(sigc::track_object([this] { alternate_pressed.emit(); }, *this));
    set_button_min_size(_button_min_size);
    _relayout();
    _update_buttons();
    // The translator is a shared instance, so the connection is kept and cut in the destructor.
    _locale = UiTranslator::instance().texts_changed.connect(sigc::mem_fun(*this, &KWHighscorePanel::_locale_changed));
    hide();
}

KWHighscorePanel::~KWHighscorePanel() { _locale.disconnect(); }

void KWHighscorePanel::set_places(int places) {
    // A count below 1 is ignored and the former one stays.
    if (places < 1) return;
    _places = places;
}

// A digit count of 0, which a negative one becomes, turns the padding off.
void KWHighscorePanel::set_score_digits(int digits) { _score_digits = std::max(0, digits); }

void KWHighscorePanel::set_score_width(double width) {
    if (!std::isfinite(width) || width < 0) return;
    _score_width = width;
}

void KWHighscorePanel::set_spacing(double spacing) {
    if (!std::isfinite(spacing) || spacing < 0) return;
    _spacing = spacing;
    _relayout();
}

void KWHighscorePanel::set_row_spacing(double spacing) {
    if (!std::isfinite(spacing) || spacing < 0) return;
    _row_spacing = spacing;
    _relayout();
}

void KWHighscorePanel::_relayout() {
    // Rows already built keep the gap between their cells, since _make_row() applies _spacing to
    // those only when it makes a row.
    _content->set_separation(_spacing);
    _button_row->set_separation(_spacing);
    _rows->set_separation(_row_spacing);
}

void KWHighscorePanel::set_button_min_size(Vec2 size) {
    _button_min_size = {std::max(0.0, size.x), std::max(0.0, size.y)};
    _done->set_custom_minimum_size(_button_min_size);
    _alternate->set_custom_minimum_size(_button_min_size);
}

void KWHighscorePanel::set_title_variation(Name role) {
    _title_variation = role;
    _title->set_theme_role(role);
}

// The two button texts are set at once as translation keys. The other two are kept as keys and
// looked up when a row needs them.
void KWHighscorePanel::set_texts(const std::string& done, const std::string& unnamed, const std::string& empty_score,
                                 const std::string& alternate) {
    _done->set_text(done, TextKind::Key);
    _alternate->set_text(alternate, TextKind::Key);
    _unnamed_text = unnamed;
    _empty_score_text = empty_score;
}

void KWHighscorePanel::set_score_builder(ScoreBuilder builder) { _score_builder = std::move(builder); }

// The width of one character when the score width is shared among the digits: 240 over 6 digits
// gives 40. With no digit count it is the whole width.
double KWHighscorePanel::get_score_cell_width() const {
    return _score_digits > 0 ? _score_width / _score_digits : _score_width;
}

// Fills up on the left with dashes and never shortens: "42" at 5 digits becomes "---42", and
// "123456" at 5 stays whole. Length is counted in characters, not bytes, so a translated text pads
// correctly.
std::string KWHighscorePanel::pad_to_digits(std::string_view text, int digits) {
    int have = code_points(text);
    if (digits <= 0 || have >= digits) return std::string(text);
    return std::string(static_cast<size_t>(digits - have), '-') + std::string(text);
}

void KWHighscorePanel::set_alternate_visible(bool visible) {
    _alternate_wanted = visible;
    _update_buttons();
}

void KWHighscorePanel::set_buttons_visible(bool visible) {
    _buttons_on = visible;
    _update_buttons();
}

void KWHighscorePanel::_update_buttons() {
    _done->set_visible(_buttons_on);
    // Turning the buttons off hides this one without forgetting the wish for it, so it comes back
    // when they are turned on again.
    _alternate->set_visible(_buttons_on && _alternate_wanted);
    _button_row->set_visible(_buttons_on);
}

// Counts `place` from 0 and shows it from 1. A place past the end of the entries, or one whose
// entry is not an object, still gets a row, with its rank, an empty name and date, and the empty
// score text.
std::unique_ptr<Control> KWHighscorePanel::_make_row(int place) {
    const Value& entry = place < static_cast<int>(read_array(_entries).size()) ? read_array(_entries)[static_cast<size_t>(place)]
                                                                              : Value();
    bool claimed = is_object(entry);
    bool picked = place == _picked;
    auto row = std::make_unique<PanelContainer>("Row" + std::to_string(place + 1));
    row->set_style(row_style(picked));
    auto* cells = row->make_child<HBoxContainer>("Cells");
    cells->set_separation(_spacing);
    auto cell = [&](const char* name, Name role, TextAlign align) {
        auto* l = cells->make_child<Label>(name);
        l->set_theme_role(role);
        l->set_horizontal_alignment(align);
        l->set_vertical_alignment(VerticalAlign::Center);
        if (picked) l->set_font_color_override(PICKED_INK);
        return l;
    };

    Label* rank = cell("Rank", _rank_variation, TextAlign::Right);
    rank->set_text(std::to_string(place + 1));
    rank->set_custom_minimum_size({RANK_WIDTH, 0});

    Label* name = cell("Name", _name_variation, TextAlign::Left);
    name->set_h_size_flags(SIZE_EXPAND_FILL);
    name->set_ellipsis(TextEllipsis::End);
    if (claimed) {
        std::string n = stored_text(member(entry, KWScoreTable::KEY_NAME));
        // The fallback is a translation key, while a stored name is set as it is and not marked as
        // a key.
        if (n.empty()) name->set_text(_unnamed_text, TextKind::Key);
        else name->set_text(std::move(n));
    }

    std::string score = claimed ? score_text(member(entry, KWScoreTable::KEY_SCORE)) : std::string();
    // Translated here and not by the label, because the padding and the score builder need the
    // final text. This is why a change of language has to rebuild the rows.
    if (score.empty()) score = UiTranslator::instance().translate(_empty_score_text);
    score = pad_to_digits(score, _score_digits);
    // The builder may return null for a score, and the plain label then takes its place.
    std::unique_ptr<Control> shown = _score_builder ? _score_builder(score) : nullptr;
    if (shown) {
        // Given the same name as the plain label, so that the lookup below finds either one.
        shown->set_name("Score");
        cells->add_child(std::move(shown));
    } else {
        Label* s = cell("Score", Name(), TextAlign::Right);
        s->set_text(score);
    }
    // The score width is a lower limit: a built control that already asks for more keeps its own
    // width, and its minimum height is left alone.
    auto* score_cell = dynamic_cast<Control*>(cells->get_node("Score"));
    if (score_cell)
        score_cell->set_custom_minimum_size({std::max(score_cell->custom_minimum_size().x, _score_width),
                                             score_cell->custom_minimum_size().y});

    Label* date = cell("Date", _date_variation, TextAlign::Right);
    date->set_custom_minimum_size({DATE_WIDTH, 0});
    if (claimed) date->set_text(stored_text(member(entry, KWScoreTable::KEY_DATE)));
    return row;
}

void KWHighscorePanel::_build_rows() {
    // Detached now, so they stop counting at once; freed at the end of the frame.
    while (_rows->child_count() > 0) _retired.push_back(_rows->remove_child(_rows->child(0)));
    for (int place = 0; place < _places; ++place) _rows->add_child(_make_row(place));
    // Outside the tree the old rows are freed right away instead of through a deferred call.
    if (!is_inside_tree()) _retired.clear();
    else if (!_retired.empty()) call_deferred([this] { _retired.clear(); });
}

void KWHighscorePanel::show_table(const std::string& title, const Value& entries, int rank) {
    _title->set_text(title, TextKind::Key);
    // Anything but an array counts as an empty table, so all places show as unclaimed.
    _entries = entries.is_array() ? entries : Value::array();
    // `rank` counts from 0. With 10 places, 0 to 9 mark a row; anything else becomes -1, which
    // matches no place. This has to be set before _build_rows(), which reads it through
    // _make_row().
    _picked = rank >= 0 && rank < _places ? rank : -1;
    _build_rows();
    _update_buttons();
    show();
}

void KWHighscorePanel::close() { hide(); }

void KWHighscorePanel::_locale_changed() {
    // A hidden panel is skipped, since show_table() builds its rows afresh before showing it.
    if (is_visible()) _build_rows();
}
