#pragma once
// A level's name zooms in over a shade, holds, and rushes past: the announcement of a level. The
// title starts far out and unseen, lands by three tenths of the way, drifts very slightly while
// it holds and rushes out toward the viewer at the end; the subtitle fades with it but never
// zooms. Under reduced motion the title does not zoom either. Everything moves at compositing
// time (scale and opacity of drawn layers). It also offers the curve of a camera that flies in at
// a level's start. The texts are translation keys (a text with no translation shows as it is).
#include <string>

#include "platform/ui/control.h"

class ColorRect;
class Label;

class KWLevelIntro : public Control {
public:
    static constexpr double TOTAL_TIME = 2.0;
    static constexpr double CAMERA_FLIGHT = 1.5;
    static constexpr Color SHADE_COLOR{0.01, 0.02, 0.05, 0.62};

    struct TitleLook {
        double scale = 1;
        double opacity = 0;
    };

    KWLevelIntro();
    const char* kind() const override { return "KWLevelIntro"; }

    // Shows the intro from its start (also while one plays); the subtitle may be left out.
    void play(const std::string& title, const std::string& subtitle = {});
    bool is_playing() const { return _playing; }
    void set_reduced_motion(bool reduced) { _reduced_motion = reduced; }
    bool get_reduced_motion() const { return _reduced_motion; }

    Label* get_title_label() const { return _title; }
    Label* get_subtitle_label() const { return _subtitle; }
    ColorRect* get_shade() const { return _shade; }

    // The title at `progress` (0 at the start, 1 at the end), held within 0 and 1.
    static TitleLook title_at(double progress, bool reduced);
    // The shade's opacity: in over the start, full while the title holds, out at the end.
    static double shade_at(double progress);
    // How far out a camera stands `seconds` after a level starts, as a factor of its resting
    // distance: 3 at the start, easing in to 1 over CAMERA_FLIGHT.
    static double zoom_scale(double seconds);

    Signal<> finished;

protected:
    void _process(double delta) override;
    void _resized() override;

private:
    void _pose(double progress);

    ColorRect* _shade = nullptr;
    Label* _title = nullptr;
    Label* _subtitle = nullptr;
    bool _playing = false;
    bool _reduced_motion = false;
    double _time = 0;
};
