#pragma once
// The bridge from the platform's boot splash to the app's first card: it paints the boot
// splash's ground, shows the launch icon where the boot splash drew it, holds it whole for a
// moment, dissolves it with the kit's disintegrate look while the ground settles on the next
// card's colour, and announces `finished` exactly once however it ends.
#include <memory>

#include "platform/core/picture.h"
#include "platform/ui/control.h"

class ColorRect;
class KWDisintegrateKernel;
class TextureRect;

class KWSplashHandoff : public Control {
public:
    static constexpr double DEFAULT_HOLD = 0.35;
    static constexpr double DEFAULT_SECONDS = 0.9;
    // 432 px on the 1080 px reference width: the adaptive icon's own canvas, drawn 1:1.
    static constexpr double DEFAULT_ICON_SHARE = 0.4;
    // What the handoff gives the dissolve's look.
    static constexpr double DISSOLVE_GRAIN = 0.45;
    static constexpr double DISSOLVE_EMBER_WIDTH = 0.5;
    static constexpr double DISSOLVE_DRIFT = 0.6;

    explicit KWSplashHandoff(std::string name = "SplashHandoff");
    ~KWSplashHandoff() override;
    const char* kind() const override { return "KWSplashHandoff"; }

    // Settings, given before the handoff is attached. A null icon finishes in the first frame.
    void set_icon(Picture icon) { _icon = std::move(icon); }
    const Picture& get_icon() const { return _icon; }
    void set_ground(const Color& ground) { _ground = ground; }
    const Color& get_ground() const { return _ground; }
    void set_settles_to(const Color& color) { _settles_to = color; }
    const Color& get_settles_to() const { return _settles_to; }
    // Seconds; a negative value counts as 0.
    void set_hold(double seconds) { _hold = seconds; }
    double get_hold() const { return _hold; }
    void set_seconds(double seconds) { _seconds = seconds; }
    double get_seconds() const { return _seconds; }
    // The icon's edge as a share of the handoff's shorter side.
    void set_icon_share(double share) { _icon_share = share; }
    double get_icon_share() const { return _icon_share; }

    // Ends the handoff at once: the ground takes `settles_to`, the icon goes, and `finished` is
    // announced inside the call. Later skips announce nothing.
    void skip();
    bool is_finished() const { return _state == State::Finished; }
    // How far the dissolve has gone, 0 (whole) to 1 (nothing left).
    double get_progress() const { return _progress; }
    // The ground's colour now.
    Color get_ground_color() const;
    // Where the icon stands in the handoff, for the size it has now.
    Rect2 icon_rect() const;
    const std::shared_ptr<KWDisintegrateKernel>& get_material() const { return _material; }

    Signal<> finished;

protected:
    void _ready() override;
    void _process(double delta) override;
    void _resized() override;

private:
    enum class State { Holding, Dissolving, Finished };
    void _build();
    void _layout_icon();
    void _show(double progress);
    void _finish();

    Picture _icon;
    Color _ground{0, 0, 0, 1};
    Color _settles_to{0, 0, 0, 1};
    double _hold = DEFAULT_HOLD;
    double _seconds = DEFAULT_SECONDS;
    double _icon_share = DEFAULT_ICON_SHARE;

    State _state = State::Holding;
    bool _built = false;
    double _clock = 0;
    double _progress = 0;
    Color _ground_now{0, 0, 0, 1};
    ColorRect* _backdrop = nullptr;
    ColorRect* _settle = nullptr;  // `settles_to` laid over the ground while it turns
    TextureRect* _icon_rect = nullptr;
    std::shared_ptr<KWDisintegrateKernel> _material;
};
