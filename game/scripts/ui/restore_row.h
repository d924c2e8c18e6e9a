#pragma once
// The restore row's controls: the isle row (which isle, which step of how many), the step line
// (the step to pay, or what the isle still lacks) and the restore button, which pays the step or
// travels on. The screen composes them from the game; the row only holds and lays them out.
#include <optional>
#include <string>

#include "platform/core/picture.h"
#include "platform/ui/box_container.h"
#include "platform/ui/style_box.h"

class Button;
class FittedLabel;
class VBoxContainer;

class RestoreRow : public BoxContainer {
public:
    static constexpr double SEPARATION = 20;
    static constexpr double ICON_WIDTH = 56;
    static constexpr double MIN_FONT_SIZE = 24;

    explicit RestoreRow(std::string name = "Row");

    Button* button() const { return _button; }
    FittedLabel* step_line() const { return _step; }
    FittedLabel* isle_row() const { return _level; }

    // The button as the row's state has it; a hidden button keeps its enabled flag.
    void show_button(bool shown, const std::string& text, std::optional<bool> enabled);
    // While covered the button is hidden whatever the state says.
    void set_covered(bool covered);
    bool button_wanted() const { return _wanted; }
    // The icon, and the style of the pill: none takes the theme's ordinary pill (and its disabled
    // look), a style is kept for every state so hovering and pressing keep it.
    void dress_button(const Picture& icon, const std::optional<StyleBox>& pill);

private:
    VBoxContainer* _text = nullptr;
    FittedLabel* _level = nullptr;
    FittedLabel* _step = nullptr;
    Button* _button = nullptr;
    std::optional<StyleBox> _pill;
    bool _dressed = false;
    bool _wanted = true;
    bool _covered = false;
};
