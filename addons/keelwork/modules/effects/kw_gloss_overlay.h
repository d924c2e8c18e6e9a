#pragma once
// A glossy sheen over any panel: a still sheen along its top and a bright band that sweeps across
// once per period, then waits off the panel until the next sweep. Added as a child of the panel it
// dresses, it covers exactly that panel, lets every press through, and keeps its gloss material's
// parameters equal to its settings (pushed at once, also before it is attached). Overlays with
// equal periods and different offsets shine out of step. While the band waits, nothing is drawn
// again.
#include <memory>

#include "platform/ui/control.h"

class KWGlossKernel;

class KWGlossOverlay : public Control {
public:
    static constexpr double DEFAULT_SWEEP_PERIOD = 6.0;
    static constexpr double DEFAULT_SWEEP_DURATION = 0.9;
    // Where the band waits between sweeps: off the panel to the left, this far or farther, so
    // that nothing of a wide or steeply slanted band reaches the panel.
    static constexpr double PARKED_PROGRESS = -2.0;

    KWGlossOverlay();
    ~KWGlossOverlay() override;
    const char* kind() const override { return "KWGlossOverlay"; }

    void set_gloss_color(const Color& color);
    Color get_gloss_color() const;
    void set_band_width(double width);
    double get_band_width() const;
    void set_band_strength(double strength);
    double get_band_strength() const;
    void set_band_lean(double lean);
    double get_band_lean() const;
    void set_top_sheen(double sheen);
    double get_top_sheen() const;
    void set_top_falloff(double falloff);
    double get_top_falloff() const;
    void set_edge_fade(double fade);
    double get_edge_fade() const;

    // Seconds from the start of one sweep to the next; 0, below or not a number is refused.
    void set_sweep_period(double seconds);
    double get_sweep_period() const { return _sweep_period; }
    // Seconds the band takes to cross; as long as the period or longer, it crosses all the time.
    void set_sweep_duration(double seconds);
    double get_sweep_duration() const { return _sweep_duration; }
    // Seconds into its cycle at which this overlay's clock starts (0: at a sweep's start).
    void set_sweep_offset(double seconds);
    double get_sweep_offset() const { return _sweep_offset; }

    // Moves the sweep clock on by `delta` seconds and pushes the new progress.
    void _advance(double delta);
    double get_elapsed() const { return _elapsed; }
    // Where the band stands across the panel (0 to 1 spans it).
    double get_progress() const;
    KWGlossKernel& get_material() const { return *_material; }

    void _draw(Canvas&) override {}

protected:
    void _enter_tree() override;
    void _exit_tree() override;
    void _process(double delta) override { _advance(delta); }

private:
    void _push_progress();
    // How far past either edge the band reaches at most, in shares of the panel's width.
    double _band_reach() const;
    void _fit_parent();
    bool _set(const char* param, double value);

    std::shared_ptr<KWGlossKernel> _material;
    double _sweep_period = DEFAULT_SWEEP_PERIOD;
    double _sweep_duration = DEFAULT_SWEEP_DURATION;
    double _sweep_offset = 0;
    double _elapsed = 0;
    Connection _parent_sorted;
    Connection _parent_resized;
};
