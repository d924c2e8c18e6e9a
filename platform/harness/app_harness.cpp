/*
 * Runs the whole app headless for tests, on a user data folder of its own unless the caller names
 * one. The constructor resets Device, chooses the folders and boots an AppSession; afterwards the
 * input calls queue events and step runs the frames that handle them. The destructor undoes this
 * in reverse, as Device is shared by the process and would carry state into the next harness.
 */
#include "platform/harness/app_harness.h"

#include <cstdlib>
#include <random>

#include "platform/core/files.h"
#include "platform/core/json.h"
#include "platform/device/device.h"
#include "platform/render/compositor.h"

namespace {
std::filesystem::path fresh_folder() {
    std::random_device rd;
    std::filesystem::path base = std::filesystem::temp_directory_path();
    for (int i = 0; i < 100; ++i) {
        std::filesystem::path p = base / ("wm-harness-" + std::to_string(rd()));
        std::error_code ec;
        // create_directory answers false for a folder that already exists, so a name in use is
        // passed over and another number drawn.
        if (std::filesystem::create_directory(p, ec)) return p;
    }
    return base / "wm-harness";
}

// An empty path means that the variable is unset or names no build with a data folder; the
// constructor then passes no --data-root.
std::filesystem::path build_data_root() {
    if (const char* b = std::getenv("WM_BINARY_DIR")) {
        std::filesystem::path p = std::filesystem::path(b) / "data";
        std::error_code ec;
        if (std::filesystem::is_directory(p, ec)) return p;
    }
    return {};
}
}  // namespace

AppHarness::AppHarness(std::vector<std::string> args, AppSession::MountHook mount)
    : _log(std::make_unique<LogCapture>(false)) {
    // A folder the caller names is the one the app uses, and the caller's to remove.
    for (size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == "--data-dir") _data_dir = args[i + 1];
    // Only a folder made here is removed by the destructor.
    _owns_data_dir = _data_dir.empty();
    if (_owns_data_dir) _data_dir = fresh_folder();
    Device::instance().reset();
    Device::instance().set_user_data_dir(_data_dir);
    std::vector<std::string> all{"--headless"};
    if (auto root = build_data_root(); !root.empty()) {
        all.push_back("--data-root");
        all.push_back(root.string());
    }
    all.push_back("--data-dir");
    all.push_back(_data_dir.string());
    // The caller's arguments come last; a --data-dir among them repeats the folder already passed.
    all.insert(all.end(), args.begin(), args.end());
    _session = std::make_unique<AppSession>();
    _booted = _session->boot(all, std::move(mount));
}

AppHarness::~AppHarness() {
    // The session ends while its folder and Device's settings are still there; removing the folder
    // first could let a closing write bring it back.
    _session.reset();
    std::error_code ec;
    if (_owns_data_dir) std::filesystem::remove_all(_data_dir, ec);
    Device::instance().reset();
}

// Stops early once the session reports its end, and runs nothing if the boot failed.
bool AppHarness::step(int frames) {
    bool more = _booted;
    for (int i = 0; i < frames && more; ++i) more = _session->step();
    return more;
}

// Press and release both come before the one step, so they fall into the same frame.
void AppHarness::tap(Vec2 at) {
    press(at);
    release(at);
    step();
}

bool AppHarness::tap(const std::string& path) {
    if (!_session->tap_node(path)) return false;
    step();
    return true;
}

void AppHarness::drag(Vec2 from, Vec2 to, int steps) {
    // At least one move is made. From x = 0 to 100 in 4 steps the moves are at 25, 50, 75 and 100,
    // and the drag takes 6 frames with press and release.
    steps = std::max(1, steps);
    press(from);
    step();
    for (int i = 1; i <= steps; ++i) {
        move(from.lerp(to, double(i) / steps));
        step();
    }
    release(to);
    step();
}

Node* AppHarness::node(const std::string& path) const {
    Node* s = _session->scene();
    return s ? s->get_node(path) : nullptr;
}

FrameStats AppHarness::last_frame_stats() const {
    Compositor* c = _session->compositor();
    return c ? c->last_frame() : FrameStats{};
}

// Reads the file on disk, up to 16 MiB, so changes that the app has not yet saved do not show.
std::optional<Value> AppHarness::settings(const std::string& file_name) const {
    FileReadResult r = read_file(_data_dir / file_name, 16 << 20);
    if (!r.ok) return std::nullopt;
    auto parsed = parse_json(r.data);
    return parsed.value;
}
