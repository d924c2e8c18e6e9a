#pragma once
// A tab of the collection's isle row: a button in the theme's tab look whose text wraps onto as
// many lines as its share of the row needs, so an isle name is never cut or set smaller however
// many isles share the row. Its sides keep less room than a help tab's: a quarter of the row is
// narrow. A single word longer than the whole tab breaks rather than leaving the button.
#include <memory>

#include "platform/ui/button.h"

class TextLayout;

class CollectionTab : public Button {
public:
    static constexpr double SIDE_MARGIN = 10;

    CollectionTab(std::string name, std::string text, bool active);
    const char* kind() const override { return "Button"; }

    // The lines the text takes at the tab's present width.
    int line_count() const;
    // The widest line, in px.
    double text_width() const;
    // The text as laid out at the tab's present width.
    std::shared_ptr<const TextLayout> text_layout() const;

    Vec2 get_minimum_size() const override;

protected:
    void draw_content(Canvas& canvas, const Rect2& content) override;
    void _resized() override;
    void _theme_changed() override;

private:
    void take_theme_look();

    std::shared_ptr<const TextLayout> layout_at(double width) const;

    bool _taking_look = false;
    mutable std::shared_ptr<const TextLayout> _layout;
    mutable double _layout_width = -2;
    mutable std::string _layout_text;
    mutable TextStyle _layout_base;
    double content_width() const;
    double margin_x() const;
    double margin_y() const;
};
