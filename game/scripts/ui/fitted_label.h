#pragma once
// A one-line label that sets its text smaller, down to a least size, rather than let a long text
// (a long step name, a long translation) wrap and make its row taller: the rows around it keep
// their place whatever the text. Below the least size it is cut with an ellipsis, unless it keeps
// its text whole: then it asks for the width the text takes at the least size.
#include <string>

#include "platform/ui/label.h"

// The size, from the style's own down to `min_size`, at which `text` on one line fits `width`.
double font_size_to_fit(const std::string& text, TextStyle style, double width, double min_size);

class FittedLabel : public Label {
public:
    FittedLabel(std::string name, double min_font_size);
    const char* kind() const override { return "Label"; }

    // Sets the text and fits it to the width the label has.
    void set_fitted_text(std::string text);
    double fitted_font_size() const { return _fitted; }
    double min_font_size() const { return _min_font_size; }
    // Never cut: a number shows every digit.
    void set_keeps_whole(bool whole);
    bool keeps_whole() const { return _whole; }
    // Whether the text fits whole at the size it is set in.
    bool fits() const;

    Vec2 get_minimum_size() const override;

protected:
    void _resized() override;
    void _theme_changed() override;

private:
    void fit();

    double _min_font_size;
    double _fitted = 0;
    double _fitted_width = -1;
    bool _whole = false;
};
