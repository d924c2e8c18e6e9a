#pragma once
// The status panel at the foot of the play area: the guide marker (a plate holding the guide
// button) and the status message with room for two lines, and over the same place the sell zone,
// shown only while an item is dragged. Its height never changes, so the message and the sell
// zone coming and going never move the rows above it.
#include <string>

#include "platform/ui/container.h"

class Button;
class HBoxContainer;
class Label;
class PanelContainer;

class StatusPanel : public Container {
public:
    static constexpr double HEIGHT = 150;
    static constexpr double MARKER_SIZE = 104;
    static constexpr double GUIDE_SIZE = 84;
    static constexpr double ROW_SEPARATION = 20;
    static constexpr const char* INFO_ICON = "assets/game/art/icons/info.png";
    static constexpr double SELL_DIMMED = 0.55;

    explicit StatusPanel(std::string name = "Status");
    const char* kind() const override { return "StatusPanel"; }
    Name default_theme_role() const override { return Name("StatusPanel"); }

    HBoxContainer* row() const { return _row; }
    PanelContainer* marker() const { return _marker; }
    Button* guide() const { return _guide; }
    Label* message() const { return _message; }
    PanelContainer* sell_zone() const { return _sell_zone; }
    Label* sell_label() const { return _sell_label; }

    // The message as it is shown now.
    const std::string& message_text() const;
    void set_message(const std::string& text);

    void show_sell_zone(const std::string& hint);
    // Fully opaque while the dragged item is over it, dimmed otherwise.
    void set_sell_highlighted(bool over);
    // Hidden, with its full opacity back.
    void hide_sell_zone();
    bool is_sell_zone_shown() const;
    bool sell_zone_contains(Vec2 screen_point) const;

    Vec2 get_minimum_size() const override;
    Rect2 draw_rect() const override;
    void _draw(Canvas& canvas) override;

protected:
    void _sort() override;

private:
    const StyleBox& _plate() const;

    HBoxContainer* _row = nullptr;
    PanelContainer* _marker = nullptr;
    Button* _guide = nullptr;
    Label* _message = nullptr;
    PanelContainer* _sell_zone = nullptr;
    Label* _sell_label = nullptr;
};
