#pragma once
// The phone's device services on a desktop: safe-area insets, keep-awake, vibration (a recorder),
// app background/foreground and back notices, quit, URL opening, the user data folder, the
// debug-build flag and the command line. Tests drive every notice through the notify_* calls.
#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/geometry.h"
#include "platform/core/signal.h"

struct VibrationPulse {
    int duration_ms = 0;
    double amplitude = 1.0;  // 0..1; a negative strength asks for the device default
    double at_time = 0.0;    // app time source seconds when it was asked for
};

class Device {
public:
    static Device& instance();

    // Insets in layout units, in the order left, top, right, bottom.
    std::array<double, 4> safe_margins() const { return _safe_margins; }
    void set_safe_margins(const std::array<double, 4>& margins);  // announces a change
    // The safe part of a screen of `layout_size`: never of negative size.
    Rect2 safe_area(Vec2 layout_size) const;
    Signal<> safe_area_changed;

    void set_keep_screen_on(bool on);
    bool keep_screen_on() const { return _keep_screen_on; }

    bool has_vibrator() const { return true; }
    void vibrate(int duration_ms, double amplitude);
    const std::vector<VibrationPulse>& vibrations() const { return _vibrations; }
    void clear_vibrations() { _vibrations.clear(); }

    // Notices from the window (or tests). Each is announced once per change: a second
    // background notice while away, or a focus notice that changes nothing, announces nothing.
    void notify_background();
    void notify_foreground();
    // The window lost or regained the keyboard focus (another window came in front, a system
    // dialog, the notification shade). The app starts with the focus.
    void notify_focus_lost();
    void notify_focus_gained();
    void notify_back_request();
    bool in_background() const { return _in_background; }
    bool has_focus() const { return _has_focus; }
    Signal<> went_to_background;
    Signal<> came_to_foreground;
    Signal<> focus_lost;
    Signal<> focus_gained;
    Signal<> back_requested;

    // Asks the app to leave; the runner ends the loop after the frame.
    void request_quit(int exit_code = 0);
    bool quit_requested() const { return _quit_requested; }
    int quit_code() const { return _quit_code; }
    Signal<int> quit_asked;

    // Hands the address to the operating system (SDL_OpenURL, never a shell). Tests install an
    // opener that records instead. Answers whether it was handed over.
    bool open_url(const std::string& url);
    void set_url_opener(std::function<bool(const std::string&)> opener);  // empty restores the system's
    const std::vector<std::string>& opened_urls() const { return _opened_urls; }

    std::filesystem::path user_data_dir() const;
    void set_user_data_dir(const std::filesystem::path& dir) { _user_data_dir = dir; }

    bool is_debug_build() const;
    const std::vector<std::string>& arguments() const { return _arguments; }
    void set_arguments(std::vector<std::string> args) { _arguments = std::move(args); }
    bool has_argument(const std::string& flag) const;

    // Back to the start state (tests).
    void reset();

private:
    std::array<double, 4> _safe_margins{0, 0, 0, 0};
    bool _keep_screen_on = false;
    bool _in_background = false;
    bool _has_focus = true;
    bool _quit_requested = false;
    int _quit_code = 0;
    std::vector<VibrationPulse> _vibrations;
    std::vector<std::string> _opened_urls;
    std::function<bool(const std::string&)> _url_opener;
    std::filesystem::path _user_data_dir;
    std::vector<std::string> _arguments;
};
