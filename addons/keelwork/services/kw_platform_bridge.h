#pragma once
// The device's other business: the system back request, the safe area and its margins (polled
// on the frame step, changes announced), keeping the screen awake and leaving the app.
// Runs whatever the tree-wide stop, so back and safe-area changes still arrive during a pause.
#include <array>

#include "platform/core/geometry.h"
#include "platform/scene/node.h"

class KWPlatformBridge : public Node {
public:
    static constexpr double DEFAULT_SAFE_AREA_POLL_INTERVAL = 0.25;
    // The least width and height of the safe area, however far the insets reach.
    static constexpr double MIN_SAFE_SIZE = 1.0;

    explicit KWPlatformBridge(std::string name = "PlatformBridge");
    const char* kind() const override { return "KWPlatformBridge"; }

    // Off keeps `request_exit` from leaving the app (it still announces).
    void set_quit_enabled(bool enabled) { _quit_enabled = enabled; }
    bool is_quit_enabled() const { return _quit_enabled; }
    // Frame time between two readings of the safe area; 0 reads every frame.
    void set_safe_area_poll_interval(double seconds);
    double get_safe_area_poll_interval() const { return _poll_interval; }

    // Announces `exit_requested`, then asks the device layer to quit while quitting is enabled.
    void request_exit();
    // The safe area now, in layout units; always of positive width and height.
    Rect2 get_safe_area() const;
    // Distances from each edge of the layout to the safe area: left, top, right, bottom; never
    // negative.
    std::array<double, 4> get_safe_margins() const;
    void set_screen_awake(bool on);
    bool is_screen_awake() const { return _screen_awake; }

    Signal<> back_requested;
    Signal<Rect2> safe_area_changed;
    Signal<> exit_requested;

protected:
    void _enter_tree() override;
    void _exit_tree() override;
    void _process(double delta) override;

private:
    void _on_back();

    bool _quit_enabled = true;
    double _poll_interval = DEFAULT_SAFE_AREA_POLL_INTERVAL;
    Rect2 _last_area;
    double _poll_timer = 0;
    bool _screen_awake = false;
    Connection _back;
};
