#pragma once
// The card that shows a score table: a title, one row per place (place number, name, score, date)
// and a way out. It always draws every place, claimed or not, so the card keeps its size however
// full the table is; it can pick out the row of a run just stored, pad the scores to a fixed
// number of characters, let the host draw the scores with its own element, and offer a second
// way out when the host asks for one. The buttons do not close the card: the host does.
//
// The host's texts (title, buttons, the name of an unnamed run, the score of an unclaimed place)
// are translation keys (a text with no translation shows as it is); names, scores and dates show
// as stored. The rows are composed again when the language changes.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/name.h"
#include "platform/core/value.h"
#include "platform/ui/panel_container.h"

class Button;
class HBoxContainer;
class Label;
class VBoxContainer;

class KWHighscorePanel : public PanelContainer {
public:
    // Makes the element that shows a row's score text in the score cell.
    using ScoreBuilder = std::function<std::unique_ptr<Control>(const std::string& score_text)>;

    static constexpr int DEFAULT_PLACES = 5;
    static constexpr double DEFAULT_SCORE_WIDTH = 240;
    static constexpr double DEFAULT_SPACING = 24;
    static constexpr double DEFAULT_ROW_SPACING = 6;
    static constexpr Vec2 DEFAULT_BUTTON_MIN_SIZE{300, 100};
    static constexpr double CARD_WIDTH = 920;

    KWHighscorePanel();
    ~KWHighscorePanel() override;
    const char* kind() const override { return "KWHighscorePanel"; }

    // Below 1 is refused. Applies from the next showing.
    void set_places(int places);
    int get_places() const { return _places; }
    // 0 pads nothing; below 0 counts as 0.
    void set_score_digits(int digits);
    int get_score_digits() const { return _score_digits; }
    void set_score_width(double width);
    double get_score_width() const { return _score_width; }
    // The gaps between the card's parts and between a row's cells.
    void set_spacing(double spacing);
    double get_spacing() const { return _spacing; }
    void set_row_spacing(double spacing);
    double get_row_spacing() const { return _row_spacing; }
    // Both buttons take it.
    void set_button_min_size(Vec2 size);
    Vec2 get_button_min_size() const { return _button_min_size; }
    // The title's role applies at once; the cells' from the next showing.
    void set_title_variation(Name role);
    Name get_title_variation() const { return _title_variation; }
    void set_rank_variation(Name role) { _rank_variation = role; }
    Name get_rank_variation() const { return _rank_variation; }
    void set_name_variation(Name role) { _name_variation = role; }
    Name get_name_variation() const { return _name_variation; }
    void set_date_variation(Name role) { _date_variation = role; }
    Name get_date_variation() const { return _date_variation; }

    void set_texts(const std::string& done, const std::string& unnamed, const std::string& empty_score,
                   const std::string& alternate = {});
    // Rows of a KWScoreTable, top place first; `rank` -1 picks out nothing.
    void show_table(const std::string& title, const Value& entries, int rank = -1);
    void close();
    // The alternate button stays hidden until asked for; turning the buttons off hides both, and
    // turning them on again shows the alternate only if it was asked for.
    void set_alternate_visible(bool visible);
    void set_buttons_visible(bool visible);
    // Null goes back to plain labels. Applies from the next showing.
    void set_score_builder(ScoreBuilder builder);

    Label* get_title_label() const { return _title; }
    Button* get_done_button() const { return _done; }
    Button* get_alternate_button() const { return _alternate; }
    // One row per place; each row holds a line of four cells named Rank, Name, Score and Date.
    VBoxContainer* get_rows_container() const { return _rows; }
    // The place picked out at the latest showing, -1 for none.
    int get_picked_rank() const { return _picked; }
    double get_score_cell_width() const;

    // Puts "-" in front of `text` until it is `digits` characters long; never clips.
    static std::string pad_to_digits(std::string_view text, int digits);

    Signal<> done_pressed;
    Signal<> alternate_pressed;

private:
    void _build_rows();
    std::unique_ptr<Control> _make_row(int place);
    void _update_buttons();
    void _relayout();
    void _locale_changed();

    Label* _title = nullptr;
    VBoxContainer* _content = nullptr;
    VBoxContainer* _rows = nullptr;
    HBoxContainer* _button_row = nullptr;
    Button* _done = nullptr;
    Button* _alternate = nullptr;
    std::vector<std::unique_ptr<Node>> _retired;

    int _places = DEFAULT_PLACES;
    int _score_digits = 0;
    double _score_width = DEFAULT_SCORE_WIDTH;
    double _spacing = DEFAULT_SPACING;
    double _row_spacing = DEFAULT_ROW_SPACING;
    Vec2 _button_min_size = DEFAULT_BUTTON_MIN_SIZE;
    Name _title_variation, _rank_variation, _name_variation, _date_variation;
    std::string _unnamed_text, _empty_score_text;
    ScoreBuilder _score_builder;
    bool _alternate_wanted = false;
    bool _buttons_on = true;

    Value _entries = Value::array();
    int _picked = -1;
    Connection _locale;
};
