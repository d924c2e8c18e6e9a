#pragma once
// A label that counts up to a number instead of showing it at once (a final score, a percentage):
// fast at first and slowing as it lands, always ending exactly on the number, and announcing when
// it has landed. A short count takes a short time and a huge one never takes long; under reduced
// motion the number is simply there. It works per frame only while a count is under way.
#include <string>

#include "platform/ui/label.h"

class KWCountUpLabel : public Label {
public:
    static constexpr double SHORTEST = 0.4;
    static constexpr double LONGEST = 1.6;
    // The distance at which a count takes LONGEST.
    static constexpr double FAR = 1e12;

    KWCountUpLabel();
    const char* kind() const override { return "KWCountUpLabel"; }

    // Written after the number ("%").
    void set_suffix(std::string suffix);
    const std::string& get_suffix() const { return _suffix; }
    // Switched on during a count, the count lands at once.
    void set_reduced_motion(bool reduced);
    bool get_reduced_motion() const { return _reduced_motion; }

    // Counts from the value shown now (0 on a label that never counted) to `target`, over
    // `seconds` when given above 0, otherwise over duration_for the distance. A target that is
    // not a finite number is refused.
    void count_to(double target, double seconds = 0);
    double get_target() const { return _target; }
    bool is_counting() const { return _counting; }
    // The value shown now (before rounding).
    double get_shown_value() const { return _shown; }

    // The value a count from `from` to `to` of `duration` seconds shows `elapsed` seconds in:
    // the ease-out cubic; `to` at once for a duration of 0 or less.
    static double value_at(double from, double to, double elapsed, double duration);
    // The length of a count: SHORTEST for no distance, growing with the distance's order of
    // magnitude up to LONGEST at FAR and beyond.
    static double duration_for(double from, double to);
    // A value as the label writes it: a whole number, rounded, followed by the suffix.
    static std::string format_value(double value, const std::string& suffix);

    Signal<> finished;

protected:
    void _process(double delta) override;

private:
    void _show(double value);
    void _land();

    std::string _suffix;
    bool _reduced_motion = false;
    bool _counting = false;
    double _from = 0, _target = 0, _shown = 0;
    double _elapsed = 0, _duration = 0;
};
