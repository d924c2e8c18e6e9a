#pragma once
// Counts down on the frame step under its process mode and emits `timeout`.
#include "platform/scene/node.h"

class Timer : public Node {
public:
    explicit Timer(std::string name = "Timer") : Node(std::move(name)) {}
    const char* kind() const override { return "Timer"; }

    void set_wait_time(double seconds) { _wait_time = seconds; }
    double wait_time() const { return _wait_time; }
    void set_one_shot(bool one_shot) { _one_shot = one_shot; }
    bool one_shot() const { return _one_shot; }
    void set_autostart(bool autostart) { _autostart = autostart; }

    // Starts (or restarts) the countdown; a positive argument replaces the wait time.
    void start(double seconds = -1);
    void stop();
    bool is_stopped() const { return !_running; }
    double time_left() const { return _running ? _left : 0.0; }

    Signal<> timeout;

protected:
    void _ready() override;
    void _process(double delta) override;

private:
    double _wait_time = 1.0;
    double _left = 0;
    bool _one_shot = false;
    bool _autostart = false;
    bool _running = false;
};
