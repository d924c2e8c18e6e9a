#pragma once
// Boots the real app in-process for tests, with the same options and boot as `wendmoor`:
// headless, a private user data folder, the build's data tree. Steps frames, sends input to
// layout points and to node paths, reads nodes, the log and the settings file.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/harness/app_session.h"
#include "platform/render/frame_stats.h"

class AppHarness {
public:
    // `args` come after the harness's own ("--headless", "--data-root" of the build's data tree,
    // "--data-dir" of a fresh folder), so they can override them; a "--data-dir" among them is
    // the folder the harness reads the settings file from, and it is left in place afterwards.
    explicit AppHarness(std::vector<std::string> args = {}, AppSession::MountHook mount = {});
    ~AppHarness();
    AppHarness(const AppHarness&) = delete;
    AppHarness& operator=(const AppHarness&) = delete;

    bool booted() const { return _booted; }
    AppSession& session() { return *_session; }
    SceneTree& tree() { return _session->tree(); }
    Node* scene() { return _session->scene(); }

    // Runs frames; false once the app has ended.
    bool step(int frames = 1);

    void press(Vec2 at) { _session->send_pointer(InputType::PointerPress, at); }
    void move(Vec2 at) { _session->send_pointer(InputType::PointerMove, at); }
    void release(Vec2 at) { _session->send_pointer(InputType::PointerRelease, at); }
    // Press and release in one frame, then one frame to deliver them.
    void tap(Vec2 at);
    bool tap(const std::string& path);
    // Press, `steps` frames of moves, release; every part delivered.
    void drag(Vec2 from, Vec2 to, int steps = 6);
    void key(Key k) { _session->send_key(k); }
    void text(const std::string& t) { _session->send_text(t); }
    void back() { _session->send_back(); }
    void background() { _session->send_background(); }
    void foreground() { _session->send_foreground(); }
    void focus_lost() { _session->send_focus_lost(); }
    void focus_gained() { _session->send_focus_gained(); }

    Node* node(const std::string& path) const;
    template <class T>
    T* node_as(const std::string& path) const {
        return dynamic_cast<T*>(node(path));
    }
    std::optional<Vec2> center_of(const std::string& path) const { return _session->node_center(path); }

    Value dump() const { return _session->dump(); }
    std::shared_ptr<Image> screenshot() const { return _session->capture(); }
    FrameStats last_frame_stats() const;

    const LogCapture& log() const { return *_log; }
    const std::filesystem::path& data_dir() const { return _data_dir; }
    // The settings file parsed, or nothing when it is missing or unreadable.
    std::optional<Value> settings(const std::string& file_name = "app_settings.json") const;

private:
    std::unique_ptr<LogCapture> _log;
    std::filesystem::path _data_dir;
    bool _owns_data_dir = true;
    std::unique_ptr<AppSession> _session;
    bool _booted = false;
};
