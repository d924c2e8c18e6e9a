#pragma once
// The app's first screen of its own (app/scenes/producer_logo): it starts loading the shell
// screen in the background at once, plays the splash handoff from the launch icon (only when
// the configuration names one) and the producer card, then hands over to the loading screen,
// once. With `show_producer_logo` off it hands over at the end of its first frame.
#include <memory>

#include "platform/ui/control.h"

class AppConfig;
class KWProducerLogo;
class KWSplashHandoff;

class ProducerLogoScreen : public Control {
public:
    static constexpr const char* SCENE_PATH = "app/scenes/producer_logo";
    static constexpr const char* SHELL_SCENE_PATH = "app/scenes/app_shell";
    static constexpr const char* LOADING_SCENE_PATH = "app/scenes/loading_screen";
    static constexpr const char* PRODUCER_LOGO = "addons/keelwork/branding/pellwick_productions_logo.png";
    static constexpr const char* PRODUCER_JINGLE = "addons/keelwork/branding/pellwick_productions_jingle.mp3";
    static constexpr const char* PRODUCER_NAME_KEY = "PRODUCER_NAME";
    static constexpr const char* PRODUCER_SUBTITLE_KEY = "PRODUCER_SUBTITLE";

    explicit ProducerLogoScreen(std::string name = "ProducerLogoScreen");
    ~ProducerLogoScreen() override;
    const char* kind() const override { return "ProducerLogoScreen"; }

    // The configuration, set before the screen is attached; none plays the card alone.
    void set_config(std::shared_ptr<const AppConfig> config) { _config = std::move(config); }
    const std::shared_ptr<const AppConfig>& get_config() const { return _config; }

    // What the screen has built so far (null when it has not, or has let it go).
    KWSplashHandoff* get_handoff() const;
    KWProducerLogo* get_card() const;
    bool is_handed_over() const { return _handed_over; }

    // The screen with the app's configuration, and its entry in the scene registry.
    static std::unique_ptr<ProducerLogoScreen> build();
    static void register_scene();

protected:
    void _ready() override;

private:
    void _on_handoff_finished();
    void _start_card();
    void _hand_over();

    std::shared_ptr<const AppConfig> _config;
    bool _started = false;
    bool _handed_over = false;
    Handle<KWSplashHandoff> _handoff;
    Handle<KWProducerLogo> _card;
};
