#pragma once
// A one-line text button that never widens its row or column: its least width leaves the text
// out, and the text is set smaller to fit the width the button is given, down to a least size,
// and cut with an ellipsis past that. A long name from the records or a translation thus never
// pushes the rest of a screen aside.
#include <memory>

#include "platform/ui/button.h"

class TextLayout;

class FittedButton : public Button {
public:
    static constexpr double MIN_FONT_SIZE = 24;

    explicit FittedButton(std::string name, double min_font_size = MIN_FONT_SIZE);
    const char* kind() const override { return "Button"; }

    // The text as it is drawn at the button's present width.
    std::shared_ptr<const TextLayout> text_layout() const;

    Vec2 get_minimum_size() const override;

protected:
    void draw_content(Canvas& canvas, const Rect2& content) override;

private:
    std::shared_ptr<const TextLayout> layout_at(double width) const;

    double _min_font_size;
};
