#pragma once
// A tab of the collection's isle row: a button in the theme's tab look whose text keeps one line
// in its share of the row, set a little smaller where a long name needs it, and takes two lines
// between words only past the least size. A word is never broken. Its sides keep less room than a
// help tab's: a quarter of the row is narrow.
#include <memory>

#include "platform/ui/button.h"

class TextLayout;

class CollectionTab : public Button {
public:
    static constexpr double SIDE_MARGIN = 10;
    // The least size a long name is set in before it takes a second line.
    static constexpr double MIN_FONT_SIZE = 26;

    CollectionTab(std::string name, std::string text, bool active);
    const char* kind() const override { return "Button"; }

    // The lines the text takes at the tab's present width.
    int line_count() const;
    // The widest line, in px.
    double text_width() const;
    // The text as laid out at the tab's present width.
    std::shared_ptr<const TextLayout> text_layout() const;
    // The size the text is set in at the tab's present width.
    double fitted_font_size() const;

    Vec2 get_minimum_size() const override;

protected:
    void draw_content(Canvas& canvas, const Rect2& content) override;
    void _resized() override;
    void _theme_changed() override;

private:
    void take_theme_look();

    std::shared_ptr<const TextLayout> layout_at(double width) const;

    bool _taking_look = false;
    mutable std::shared_ptr<const TextLayout> _fit;
    mutable double _fit_width = -2;
    mutable std::string _fit_text;
    mutable TextStyle _fit_base;
    double content_width() const;
    double margin_x() const;
    double margin_y() const;
};
