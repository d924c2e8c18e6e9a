#pragma once
// A readout for a headline value such as a score: a panel showing the value as text, with an
// optional crown picture sitting on the panel's top edge. A game may hand the badge a display
// control of its own that takes the plain label's place. Every part is reachable for dressing,
// and the panel and the value carry theme roles. Every setting applies within the call.
//
// The value is shown as given (a formatted number, "--" while there is nothing to show).
#include <functional>
#include <memory>
#include <string>

#include "platform/core/picture.h"
#include "platform/ui/control.h"

class Label;
class MarginContainer;
class Panel;
class TextureRect;

class KWCrownedBadge : public Control {
public:
    static constexpr const char* PANEL_VARIATION = "CrownedBadgePanel";
    static constexpr const char* VALUE_VARIATION = "CrownedBadgeValue";
    static constexpr Vec2 DEFAULT_CROWN_SIZE{104, 78};
    // Keeps a 78 px crown clear of the value under a 16 px margin.
    static constexpr double DEFAULT_CROWN_OVERLAP = 0.18;
    static constexpr Vec2 DEFAULT_BADGE_MIN_SIZE{320, 120};
    static constexpr Vec2 DEFAULT_CONTENT_MARGIN{34, 16};

    // Writes a value into a host's control that is not a label, button or field.
    using ValueWriter = std::function<void(Control& control, const std::string& value)>;

    KWCrownedBadge();
    const char* kind() const override { return "KWCrownedBadge"; }

    void set_crown_size(Vec2 size);
    Vec2 get_crown_size() const { return _crown_size; }
    // The share (0 to 1) of the crown's height that lies over the badge, below its top edge.
    void set_crown_overlap(double overlap);
    double get_crown_overlap() const { return _crown_overlap; }
    // No picture: the crown is not drawn.
    void set_crown_texture(Picture picture);
    const Picture& get_crown_texture() const { return _crown_texture; }
    // The part of the art that is the crown (art pixels); empty shows the whole picture.
    void set_crown_region(const Rect2& region);
    const Rect2& get_crown_region() const { return _crown_region; }
    void set_badge_min_size(Vec2 size);
    Vec2 get_badge_min_size() const { return _badge_min_size; }
    // x: between each end of the panel and the value; y: above and below it.
    void set_content_margin(Vec2 margin);
    Vec2 get_content_margin() const { return _content_margin; }

    TextureRect* get_crown() const { return _crown; }
    Panel* get_panel() const { return _panel; }
    Label* get_value_label() const { return _value_label; }
    Control* get_value_control() const;

    void set_value(const std::string& text);
    const std::string& get_value() const { return _value; }
    // The host's control takes the value's place inside the panel and shows the value; the plain
    // label hides. A second control replaces the first (which is freed). Nothing given: nothing
    // changes. Labels, buttons and fields take the text themselves; any other control needs
    // `writer`.
    void set_value_control(std::unique_ptr<Control> control, ValueWriter writer = {});
    // How far the crown reaches down into the badge below its top edge.
    double get_crown_reach() const { return _crown_size.y * _crown_overlap; }

    Vec2 get_minimum_size() const override;

protected:
    void _resized() override;

private:
    void _layout_crown();
    void _write_value();
    void _place(Control& value_control) const;

    Panel* _panel = nullptr;
    MarginContainer* _margin = nullptr;
    Label* _value_label = nullptr;
    TextureRect* _crown = nullptr;
    Handle<Control> _host_control;
    ValueWriter _writer;
    std::string _value;
    Vec2 _crown_size = DEFAULT_CROWN_SIZE;
    double _crown_overlap = DEFAULT_CROWN_OVERLAP;
    Picture _crown_texture;
    Rect2 _crown_region;
    Vec2 _badge_min_size = DEFAULT_BADGE_MIN_SIZE;
    Vec2 _content_margin = DEFAULT_CONTENT_MARGIN;
};
