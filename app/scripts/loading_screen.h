#pragma once
// The loading screen (app/scenes/loading_screen): the key art and a progress bar while the shell
// screen loads in the background. It fades in, shows the smaller of the load's own share and the
// share of its minimum time passed, stays at least that long, fades out and switches to the
// loaded shell screen, or loads it directly when the background load cannot start or fails.
// Meanwhile it warms the fonts with the glyphs of every translation table.
#include <memory>
#include <vector>

#include "platform/render/text_style.h"
#include "platform/ui/control.h"

class AppConfig;
class Label;
class ProgressBar;
class TextureRect;

class LoadingScreen : public Control {
public:
    static constexpr const char* SCENE_PATH = "app/scenes/loading_screen";
    static constexpr const char* SHELL_SCENE_PATH = "app/scenes/app_shell";
    static constexpr const char* KEY_ART = "assets/branding/loading_screen.png";
    static constexpr double DEFAULT_MINIMUM_DISPLAY_TIME = 1.4;
    static constexpr double DEFAULT_FADE_TIME = 0.45;
    static constexpr double DEFAULT_PULSE_AMOUNT = 0.025;
    static constexpr double DEFAULT_PULSE_TIME = 1.6;

    explicit LoadingScreen(std::string name = "LoadingScreen");
    ~LoadingScreen() override;
    const char* kind() const override { return "LoadingScreen"; }

    // Settings, given before the screen is attached. Times that are not positive and finite,
    // and a pulse amount that is not finite, are ignored.
    void set_config(std::shared_ptr<const AppConfig> config) { _config = std::move(config); }
    const std::shared_ptr<const AppConfig>& get_config() const { return _config; }
    void set_minimum_display_time(double seconds);
    double get_minimum_display_time() const { return _minimum_display_time; }
    void set_fade_time(double seconds);
    double get_fade_time() const { return _fade_time; }
    void set_pulse_amount(double share);
    double get_pulse_amount() const { return _pulse_amount; }
    void set_pulse_time(double seconds);
    double get_pulse_time() const { return _pulse_time; }

    // Seconds since the screen started, and whether it is handing over.
    double get_elapsed() const { return _elapsed; }
    bool is_handing_over() const { return _handing_over; }
    bool is_pulsing() const { return _pulsing; }

    // The screen with the app's configuration and its layout, and its registry entry.
    static std::unique_ptr<LoadingScreen> build();
    static void register_scene();

protected:
    void _ready() override;
    void _process(double delta) override;
    void _exit_tree() override;

private:
    void _hand_over(std::unique_ptr<Node> shell);
    void _finish_hand_over();
    void _show_pulse();
    void _warm_next_font();
    TextureRect* _logo() const;
    ProgressBar* _progress() const;
    Label* _hint() const;

    std::shared_ptr<const AppConfig> _config;
    double _minimum_display_time = DEFAULT_MINIMUM_DISPLAY_TIME;
    double _fade_time = DEFAULT_FADE_TIME;
    double _pulse_amount = DEFAULT_PULSE_AMOUNT;
    double _pulse_time = DEFAULT_PULSE_TIME;

    bool _started = false;
    double _elapsed = 0;
    bool _pulsing = false;
    double _pulse_clock = 0;
    bool _handing_over = false;
    double _fade_out_clock = 0;
    double _fade_out_from = 1;
    bool _done = false;
    std::unique_ptr<Node> _shell;  // the loaded shell screen, held during the fade-out
    std::vector<TextStyle> _font_warmups;
    std::string _warmup_text;
};
