#pragma once
// Starts the platform's services and runs their per-frame work, for the app's main and for the
// headless harness.
//
// Headless runs are repeatable: audio renders into the loopback output with each frame step,
// background loads requested in one frame are finished before the next, and the language is
// English until settings choose one.
#include <string>
#include <vector>

#include "platform/core/signal.h"
#include "platform/device/device_flags.h"

class SceneTree;

struct ServicesOptions {
    bool headless = false;
    DeviceFlags device;
    std::vector<std::string> arguments;
};

class PlatformServices : public Trackable {
public:
    static PlatformServices& instance();

    // Reads the flags the services own (--data-dir, --safe-area); see options.device.errors.
    static ServicesOptions parse_options(const std::vector<std::string>& args, bool headless);

    // Audio output, the picture loader, device flags and arguments. Never fails: without a
    // sound card the app runs silently.
    void start(const ServicesOptions& options);
    // Runs frame work with the tree: finished loads and HTTPS answers at the start of each frame
    // (its events phase), audio after the nodes have processed (its process phase).
    void attach(SceneTree& tree);
    void detach();
    // The same work by hand, for loops that do not use attach.
    static void begin_frame();
    static void end_frame(double delta);

    void stop();
    bool is_started() const { return _started; }

private:
    PlatformServices() = default;
    void on_events(double delta) { (void)delta; begin_frame(); }
    void on_process(double delta) { end_frame(delta); }

    bool _started = false;
    Connection _events;
    Connection _process;
};
