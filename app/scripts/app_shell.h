#pragma once
// The root of the shell screen: it owns the app's services (audio, pause loop, haptics,
// lifecycle, platform bridge, update check), builds the settings, mounts the one game screen
// that the configuration names and serves it through a fixed contract. It runs with no game.
//
// Its public surface is closed: the `config` setting, the 22 operations and the 11 signals below
// are what every game on the shell is built against. The children it needs are looked up by
// name when it starts (see AppShellScene for the screen).
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/scripts/app_config.h"
#include "platform/core/name.h"
#include "platform/core/signal.h"
#include "platform/core/value.h"
#include "platform/ui/control.h"
#include "platform/ui/theme.h"

class AppChoicePicker;
class AppOverlayCard;
class AppSettings;
class AppVersionCheck;
class AudioStreamPlayer;
class Button;
class KWAppLifecycle;
class KWAudioDirector;
class KWHapticPattern;
class KWHapticsComponent;
class KWPlatformBridge;
class Label;
class Slider;
class TextureRect;
class Tween;

class AppShell : public Control {
public:
    static constexpr const char* SCENE_PATH = "app/scenes/app_shell";

    static inline const Name PAUSE_REASON_HELP{"help"};
    static inline const Name PAUSE_REASON_SETTINGS{"settings"};
    static inline const Name PAUSE_REASON_BACK_BUTTON{"back_button"};
    static inline const Name PICKER_OWNER_LANGUAGE{"language"};
    static inline const Name PICKER_OWNER_GAME{"game"};

    static inline const std::array<Name, 3> DISPLAY_FONT_THEME_TYPES{Name("Button"), Name("PanelTitle"),
                                                                     Name("MapDisplay")};
    static inline const std::array<Name, 1> BODY_FONT_THEME_TYPES{Name("FormValueButton")};
    static constexpr double HELP_BUTTON_DIM_ALPHA = 0.15;
    static constexpr double HELP_BUTTON_FADE_TIME = 0.18;

    // A back-stack panel's callables. Bind them to their owner (sigc::mem_fun or
    // sigc::track_object), so a panel whose owner is gone counts as closed.
    using PanelIsOpen = sigc::slot<bool()>;
    using PanelClose = sigc::slot<void()>;

    explicit AppShell(std::string name = "AppShell");
    ~AppShell() override;
    const char* kind() const override { return "AppShell"; }

    // The configuration the shell runs with; set before the shell is attached. None: defaults.
    void set_config(std::shared_ptr<const AppConfig> config);
    const AppConfig& config() const;

    // --- The contract's operations ---
    KWAudioDirector* get_audio() const;
    bool register_haptic_pattern(const KWHapticPattern* pattern);
    bool play_haptic(Name pattern_id);
    bool is_reduced_motion() const;
    // Left, top, right, bottom, in layout pixels, never negative.
    std::array<double, 4> get_safe_margins() const;
    Value get_setting(Name key, const Value& fallback = Value()) const;
    void set_setting(Name key, const Value& value);
    void request_pause(Name reason);
    void resume();
    bool is_interrupted() const;
    void return_to_title();
    bool register_panel(PanelIsOpen is_open, PanelClose close);
    void set_title_action(Name text_key);
    void close_title_action();
    bool is_title_action_open() const;
    void set_settings_action(Name label_key, const std::string& value_text = "");
    void set_settings_action_value(const std::string& value_text);
    void set_settings_action_enabled(bool enabled);
    void open_settings_choice(Name title_key, const std::vector<std::string>& options, int current);
    void show_title();
    void set_help_button_dimmed(bool dimmed);
    std::string update_destination() const;

    // --- The contract's signals ---
    Signal<> play_requested;
    Signal<> quit_to_title_requested;
    Signal<Name> pause_requested;
    Signal<> resume_available;
    Signal<> resumed;
    Signal<const std::array<double, 4>&> safe_margins_changed;
    Signal<Name, const Value&> setting_changed;
    Signal<> title_action_pressed;
    Signal<> title_action_closed;
    Signal<> settings_action_pressed;
    Signal<int> settings_action_chosen;

protected:
    void _enter_tree() override;
    void _ready() override;
    void _exit_tree() override;

private:
    struct BackEntry {
        PanelIsOpen is_open;
        PanelClose close;
    };
    struct ThemeFontSlot {
        Name role;
        std::optional<ThemeFont> previous;
    };

    // Start-up, in order.
    void _find_children();
    void _watch_menu_buttons();
    void _layout_navigation_buttons();
    void _build_settings();
    void _connect_controls();
    void _mount_game();
    void _connect_services();
    void _hide_cards();
    void _hand_out_backdrops();

    // Title, play, pause and back.
    void _leave_interruption();
    void _on_play_pressed();
    void _on_title_settings_pressed();
    void _on_corner_settings_pressed();
    void _on_help_pressed();
    void _on_pause_settings_pressed();
    void _on_pause_requested(Name reason);
    void _on_resume_available();
    void _on_resumed();
    void _on_back_requested();
    bool _close_top_panel();
    void _start_pause_music();
    void _stop_pause_music();
    void _hide_interruption_cards();
    void _show_update_notice_if_held();
    void _sync_title_scenery();

    // Help, settings and licences cards.
    void _show_help();
    void _render_help();
    void _on_help_tab(int index);
    void _refresh_settings_controls();
    void _on_level_slider(Name key, Slider* slider, Name label_key, double value);
    void _label_level_row(Name row, Name label_key, double level);
    void _on_vibration_toggle();
    void _on_motion_toggle();
    void _on_language_pressed();
    int _current_language_index() const;
    void _on_language_chosen(int index);
    void _on_settings_done();
    void _on_licenses_pressed();
    bool _credits_open() const;
    void _credits_back();
    void _render_credits();

    // Game hooks on the title and settings cards.
    void _render_title_action();
    void _on_title_action_pressed();
    void _render_settings_action();
    void _on_settings_action_pressed();
    void _on_picker_chosen(int index);
    bool _picker_open() const;
    void _close_picker();

    // Update notice.
    void _on_update_available(const std::string& version, const std::string& notes, const std::string& apk_url);
    void _on_check_failed(const std::string& reason);
    void _render_update_notice();
    // The store listing address of the configured id; "" for none or an id of another form.
    std::string _store_listing() const;
    void _set_update_notice_visible(bool visible);
    void _on_update_download();
    void _on_update_later();

    // Fonts, widths, backdrops and texts.
    void _put_fonts_in();
    void _give_fonts_back();
    void _queue_menu_layout();
    void _layout_menus();
    void _render_product_texts();
    void _on_locale_changed();
    void _inset_safe_area();
    void _on_safe_area_changed(const Rect2& area);
    void _on_setting_changed(Name key, const Value& value);
    void _on_settings_problem(const std::string& message);

    Node* _child(const char* path) const;
    template <class T>
    T* _child_as(const char* path) const;

    std::shared_ptr<const AppConfig> _config;
    std::unique_ptr<AppSettings> _settings;
    std::unique_ptr<Node> _game;  // instanced, not yet attached
    Handle<Node> _game_root;
    bool _started = false;

    bool _settings_return_to_pause = false;
    bool _showing_title = true;
    Name _title_action_key;
    bool _title_action_open = false;
    Name _settings_action_key;
    std::string _settings_action_value;
    bool _settings_action_enabled = true;
    Name _picker_owner = PICKER_OWNER_LANGUAGE;
    std::string _update_version;
    std::string _update_apk_url;
    mutable std::string _refused_listing_id;
    std::shared_ptr<Tween> _help_fade;
    bool _menu_layout_queued = false;
    int _help_page = 0;
    std::vector<BackEntry> _back_stack;

    // Font bookkeeping: the theme, the default face displaced, whether the shell owns the
    // default face, the display and body roles it set with their previous faces.
    std::shared_ptr<Theme> _font_theme;
    std::optional<ThemeFont> _displaced_default_font;
    bool _owns_default_font = false;
    std::optional<ThemeFont> _display_font;
    std::vector<ThemeFontSlot> _display_roles;
    std::optional<ThemeFont> _body_font;
    std::vector<ThemeFontSlot> _body_roles;

    // Children, found at start.
    Handle<KWAudioDirector> _audio;
    Handle<AudioStreamPlayer> _pause_music;
    Handle<KWHapticsComponent> _haptics;
    Handle<KWAppLifecycle> _lifecycle;
    Handle<KWPlatformBridge> _bridge;
    Handle<AppVersionCheck> _version_check;
    Handle<Node> _game_host;
    Handle<Control> _safe;
    Handle<AppOverlayCard> _title_card;
    Handle<AppOverlayCard> _pause_card;
    Handle<AppOverlayCard> _help_card;
    Handle<AppOverlayCard> _settings_card;
    Handle<AppOverlayCard> _credits_card;
    Handle<AppChoicePicker> _picker;
    Handle<Button> _help_button;
    // Help tabs taken out by a rendering live until the end of the frame: the press being
    // handled may be one of theirs.
    std::vector<std::unique_ptr<Node>> _retired_tabs;
};
