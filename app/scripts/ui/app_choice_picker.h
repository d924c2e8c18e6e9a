#pragma once
// The one list-choice card: a title, one row per option, a filter field for long lists and a
// cancel button. It closes before it answers, so a listener may ask the next question from its
// handler. A solid card: it never shows a decorative picture.
#include <memory>
#include <string>
#include <vector>

#include "app/scripts/ui/app_overlay_card.h"

class Button;
class Label;
class LineEdit;
class ScrollContainer;
class VBoxContainer;

class AppChoicePicker : public AppOverlayCard {
public:
    static constexpr const char* SCENE_PATH = "app/scenes/ui/choice_picker";

    static constexpr int FILTER_THRESHOLD = 8;
    static constexpr int MAX_VISIBLE_ROWS = 6;
    static constexpr double ROW_HEIGHT = 92.0;
    static constexpr double ROW_SEPARATION = 14.0;
    static constexpr double FILTER_HEIGHT = 80.0;
    static constexpr double PADDING = 30.0;
    static constexpr double TITLE_TEXT_HEIGHT = 80.0;
    static constexpr double TITLE_HEIGHT = TITLE_TEXT_HEIGHT + 2 * PADDING;
    static constexpr double FOOTER_HEIGHT = 84.0 + 2 * PADDING;

    // A bare picker; build() gives the picker's screen with all of its parts.
    explicit AppChoicePicker(std::string name = "ChoicePicker");
    ~AppChoicePicker() override;
    const char* kind() const override { return "AppChoicePicker"; }
    static std::unique_ptr<AppChoicePicker> build(std::string name = "ChoicePicker");
    static void register_scene();

    void set_row_font_size(int size) { _row_font_size = size; }
    int get_row_font_size() const { return _row_font_size; }
    void set_row_color(const Color& c) { _row_color = c; }
    const Color& get_row_color() const { return _row_color; }
    void set_row_current_color(const Color& c) { _row_current_color = c; }
    const Color& get_row_current_color() const { return _row_current_color; }

    // Fills and shows the picker; the options are shown exactly as given. A current index
    // outside the list marks no row. Opening again while open asks the new question.
    void open(Name title_key, const std::vector<std::string>& options, int current);
    // Hides it, announcing nothing.
    void close();
    bool is_open() const { return is_visible(); }

    // The card height that fits a number of options.
    static double fitted_height(int option_count);

    Signal<int> chosen;
    Signal<> cancelled;

protected:
    void _wire() override;

private:
    void _rebuild_rows(const std::vector<std::string>& options, int current);
    void _fit(int option_count, bool with_filter);
    void _filter(const std::string& text);
    void _answer(int index);
    void _cancel();

    int _row_font_size = 30;
    Color _row_color{0.82, 0.95, 0.92, 0.9};
    Color _row_current_color{1, 0.9, 0.4, 1};
    std::vector<std::string> _options;
    int _current = -1;
    // Rows taken out by a rebuild live until the end of the frame: the press being handled may
    // be one of theirs.
    std::vector<std::unique_ptr<Node>> _retired;
};
