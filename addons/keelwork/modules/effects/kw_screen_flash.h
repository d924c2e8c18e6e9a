#pragma once
// The whole screen flashes a colour for a moment: up to 0.55 opacity in 0.05 s, back to nothing
// over 0.25 s. The element never takes input, and under reduced motion no flash shows at all.
// The flash is only the element's opacity and tint at compositing time: it draws once.
#include "platform/ui/control.h"

class KWScreenFlash : public Control {
public:
    static constexpr double RISE = 0.05;
    static constexpr double RELEASE = 0.25;
    static constexpr double PEAK = 0.55;
    static constexpr Color DEFAULT_COLOR{1, 1, 1, 1};

    KWScreenFlash();
    const char* kind() const override { return "KWScreenFlash"; }

    // Starts a flash from its beginning in that colour (a flash under way starts over); nothing
    // under reduced motion.
    void flash(const Color& colour = DEFAULT_COLOR);
    bool is_flashing() const { return _flashing; }
    void set_color(const Color& color);
    const Color& get_color() const { return _color; }
    // Switching it on ends a flash under way.
    void set_reduced_motion(bool reduced);
    bool get_reduced_motion() const { return _reduced_motion; }
    // The element's overall opacity now: 0 whenever no flash is under way.
    double get_opacity() const { return modulate().a; }

    // The opacity `time` seconds after a flash started: a straight rise to `peak` over `rise`,
    // then an easing fall to 0 over `release`; 0 before the start and from rise + release on.
    static double alpha_at(double time, double rise, double release, double peak);

    void _draw(Canvas& canvas) override;

protected:
    void _process(double delta) override;

private:
    void _end();

    Color _color = DEFAULT_COLOR;
    bool _reduced_motion = false;
    bool _flashing = false;
    double _time = 0;
};
