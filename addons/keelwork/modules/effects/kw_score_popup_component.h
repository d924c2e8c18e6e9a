#pragma once
// Short texts, such as a score gain, that pop up at a point, rise and fade. Each popup is a label
// of the component's own: it pops in at 1.25 times its size, settles to its size early in its
// life, rises quickly and then slowly to `rise` pixels above where it appeared, and fades over
// the second half of its life. Beyond `maximum` popups the oldest goes first. The texts are
// translation keys (a text with no translation, such as "+250", shows as it is); the animation
// is scale, position and opacity at compositing time, so each label is drawn once.
#include <string>
#include <vector>

#include "platform/core/name.h"
#include "platform/ui/control.h"

class Label;

class KWScorePopupComponent : public Control {
public:
    static constexpr int DEFAULT_MAXIMUM = 8;
    static constexpr double DEFAULT_LIFE = 0.9;
    static constexpr double DEFAULT_RISE = 48;
    static constexpr double START_SCALE = 1.25;
    // The share of a life over which the scale settles.
    static constexpr double SETTLE_SHARE = 0.3;
    // The popups' size while no theme role is given.
    static constexpr double DEFAULT_FONT_SIZE = 60;

    KWScorePopupComponent();
    const char* kind() const override { return "KWScorePopupComponent"; }

    // Below 1 is refused.
    void set_maximum(int maximum);
    int get_maximum() const { return _maximum; }
    // Seconds; 0, below or not a number is refused.
    void set_life(double seconds);
    double get_life() const { return _life; }
    void set_rise(double pixels);
    double get_rise() const { return _rise; }
    // The theme role of the popups' labels (empty: the default label look).
    void set_popup_variation(Name role) { _popup_variation = role; }
    Name get_popup_variation() const { return _popup_variation; }

    // Shows `text` centred on `point` (the component's own coordinates) and answers its label.
    Label* show_popup(const std::string& text, Vec2 point);
    int get_active_count() const { return static_cast<int>(_popups.size()); }

    static double alpha_at(double age, double life);
    static double rise_at(double age, double life, double rise);
    static double scale_at(double age, double life);

protected:
    void _process(double delta) override;

private:
    struct Popup {
        Handle<Label> label;
        Vec2 point;
        double age = 0;
    };
    void _drop(size_t index);
    void _pose(const Popup& p);

    std::vector<Popup> _popups;
    int _maximum = DEFAULT_MAXIMUM;
    double _life = DEFAULT_LIFE;
    double _rise = DEFAULT_RISE;
    Name _popup_variation;
};
