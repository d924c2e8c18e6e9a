#pragma once
// One run of the app, shared by `main` and the in-process AppHarness: reads the command line,
// installs the seed, clock and data root, opens the window (or the headless one), builds the UI
// root and compositor, mounts the scene, and then steps frames while it plays the --script,
// writes the --screenshot and --dump files, and feeds window events through the same path.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/files.h"
#include "platform/core/signal.h"
#include "platform/core/value.h"
#include "platform/harness/harness_script.h"
#include "platform/input/app_runner.h"

class Compositor;
class Image;
class UiRoot;
struct ServicesOptions;

class AppSession : public Trackable {
public:
    // Builds the scene to mount; null mounts an empty scene.
    using MountHook = std::function<std::unique_ptr<Node>(AppSession&)>;

    AppSession();
    ~AppSession();
    AppSession(const AppSession&) = delete;
    AppSession& operator=(const AppSession&) = delete;

    // What `wendmoor` mounts when the command line names no scene (the app shell, later).
    static void set_default_mount(MountHook mount);
    // The scenes of the platform itself ("platform/scenes/gallery", the drawing test) in the registry.
    static void register_platform_scenes();

    // False when the flags are unreadable (exit code 2), another copy of the app holds the user
    // data folder (1) or the window cannot open (1); the reason is logged. `mount` wins over the default; --scene and --gallery win over both.
    bool boot(const std::vector<std::string>& args, MountHook mount = {});
    // One frame; false once the run is over.
    bool step();
    // Steps until the run is over; answers the exit code.
    int run();
    int exit_code() const { return _exit_code; }
    bool help_requested() const { return _options.help; }

    SceneTree& tree() const { return *_tree; }
    UiRoot& ui() const { return *_ui; }
    AppRunner& runner() const { return *_runner; }
    Compositor* compositor() const { return _compositor.get(); }
    const RunOptions& options() const { return _options; }
    Node* scene() const;

    // The frame last composited (null before the first frame).
    std::shared_ptr<Image> capture() const;
    Value dump() const;

    // Input as the script sends it, for the next frame.
    void send_pointer(InputType type, Vec2 layout_point);
    // Press and release at the centre of the node's rect on screen; false (logged) when there is
    // no such visible control.
    bool tap_node(const std::string& path);
    // The centre of a control on screen, when the path names a control.
    std::optional<Vec2> node_center(const std::string& path) const;
    void send_key(Key key);
    void send_text(const std::string& text);
    void send_back();
    void send_background();
    void send_foreground();
    // The window loses or regains the keyboard focus.
    void send_focus_lost();
    void send_focus_gained();

private:
    void on_frame_starting(int64_t frame);
    void on_frame_finished(int64_t frame);
    void run_command(const ScriptCommand& c);
    void set_text_input(bool on);
    void connect_translator();
    static void register_service_flags();
    bool hold_data_folder(const ServicesOptions& services);

    // Declared first, so it is let go last: after the scene's final writes.
    FolderLock _data_folder;
    RunOptions _options;
    std::unique_ptr<AppRunner> _runner;
    std::unique_ptr<SceneTree> _tree;
    std::unique_ptr<Compositor> _compositor;
    std::unique_ptr<UiRoot> _ui;
    HarnessScript _script;
    int _exit_code = 0;
    bool _booted = false;
    bool _services_started = false;
    int64_t _last_finished = -1;
};

// Boots and runs (the body of `main`).
int run_app(const std::vector<std::string>& args, AppSession::MountHook mount = {});
