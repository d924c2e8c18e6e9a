#pragma once
// The Done button of the game's overlays: exactly the navigation width and the corner buttons'
// height, its back icon and text from its left edge. Its text is set small enough to fit that box
// in the theme's style and in every language, rather than the box growing around it.
#include "platform/ui/button.h"

class OverlayDoneButton : public Button {
public:
    static constexpr double ICON_MAX_WIDTH = 76;
    static constexpr double MIN_FONT_SIZE = 20;

    OverlayDoneButton(std::string text_key, std::string icon_path, Vec2 box);
    const char* kind() const override { return "Button"; }

    // The font size the text is set in now.
    double fitted_font_size() const { return _fitted; }

protected:
    void _theme_changed() override;

private:
    void fit();
    void on_retranslated();

    Vec2 _box;
    double _fitted = 0;
    bool _fitting = false;
};
