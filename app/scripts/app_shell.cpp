/*
 * Runs the app around a game: it mounts the game's scene, keeps its settings and moves between the
 * title, play and the cards shown during an interruption. _ready() fixes the order of start-up.
 * Pausing is a round trip: request_pause() asks the lifecycle part, whose signal returns to
 * _on_pause_requested(), which shows the card for the reason; resume() ends in _on_resumed() the
 * same way. Child parts are held through handles that may be empty, so they are tested before use.
 * A stack of open panels gets the back button first.
 */
#include "app/scripts/app_shell.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>

#include "addons/keelwork/services/kw_app_lifecycle.h"
#include "addons/keelwork/services/kw_audio_director.h"
#include "addons/keelwork/services/kw_haptic_pattern.h"
#include "addons/keelwork/services/kw_haptics_component.h"
#include "addons/keelwork/services/kw_platform_bridge.h"
#include "app/scripts/app_game_screen.h"
#include "app/scripts/app_language_tag.h"
#include "app/scripts/app_settings.h"
#include "app/scripts/services/app_version_check.h"
#include "app/scripts/services/app_version_protocol.h"
#include "app/scripts/ui/app_choice_picker.h"
#include "app/scripts/ui/app_overlay_card.h"
#include "app/scripts/ui/app_ui_accessibility.h"
#include "platform/audio/audio_stream_player.h"
#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/engine_info/engine_info.h"
#include "platform/i18n/format_translated.h"
#include "platform/i18n/translation_server.h"
#include "platform/scene/scene_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/slider.h"
#include "platform/ui/texture_rect.h"
#include "platform/ui/tween.h"

namespace {

const Name SHELL_TICK{"shell_tick"};
const Name HELP_TAB_ROLE{"HelpTab"};
const Name HELP_TAB_ACTIVE_ROLE{"HelpTabActive"};
const Name LABEL_ROLE{"Label"};

const char* const NAVIGATION_BUTTONS[] = {"UI/SettingsOverlay/DoneButton", "UI/CreditsOverlay/DoneButton"};
const char* const PAUSE_MENU[] = {"UI/PauseOverlay/ResumeButton", "UI/PauseOverlay/SettingsButton",
                                  "UI/PauseOverlay/QuitButton"};
const char* const TITLE_MENU[] = {"UI/TitleOverlay/PlayButton", "UI/TitleOverlay/TitleActionButton",
                                  "UI/TitleOverlay/SettingsButton"};
// Space between two buttons of a vertical menu.
constexpr double MENU_GAP = 28.0;

// One shared default for the whole process, so the reference config() hands out stays valid when
// no configuration was set.
std::shared_ptr<const AppConfig> default_config() {
    static const auto config = std::make_shared<const AppConfig>();
    return config;
}

// A configured face: a family of the shipped fonts, optionally ":700" for its bold.
std::optional<ThemeFont> face_of(const std::string& text) {
    if (text.empty()) return std::nullopt;
    ThemeFont face;
    // The last colon splits the text: "Serif:700" is family "Serif" at weight 700. Without a
    // colon, substr() up to npos keeps the whole text as the family.
    auto colon = text.rfind(':');
    face.family = text.substr(0, colon);
    if (colon != std::string::npos) {
        const std::string weight = text.substr(colon + 1);
        // At most three digits are accepted, so std::stoi can neither throw nor overflow.
        // "Serif:50" is raised to weight 100, while "Serif:Bold" and "Serif:1000" are not weights
        // and stay whole as the family name.
        if (!weight.empty() && weight.size() <= 3 && std::all_of(weight.begin(), weight.end(), ::isdigit))
            face.weight = std::clamp(std::stoi(weight), 100, 900);
        else
            face.family = text;
    }
    // A text such as ":700" names a weight but no family, and counts as no face.
    if (face.family.empty()) return std::nullopt;
    return face;
}

std::string trim(const std::string& text) {
    const char* space = " \t\r\n\f\v";
    auto b = text.find_first_not_of(space);
    // A text of nothing but white space ends here; substr() would throw if it were given npos as
    // its start.
    if (b == std::string::npos) return {};
    return text.substr(b, text.find_last_not_of(space) - b + 1);
}

// Rounded, not cut off: 0.29 * 100 is slightly below 29 in floating point and would otherwise be
// shown as 28.
double level_percent(double level) { return std::round(std::clamp(level, 0.0, 1.0) * 100.0); }

// Pins both sides to the parent's middle and spreads them by half the width each way: 560 gives
// offsets -280 and 280. The top and bottom are left alone, which _layout_menus() relies on when it
// stacks the buttons.
void centre_at_width(Control* c, double width) {
    c->set_anchor(SIDE_LEFT, 0.5);
    c->set_anchor(SIDE_RIGHT, 0.5);
    c->set_offset(SIDE_LEFT, -width / 2);
    c->set_offset(SIDE_RIGHT, width / 2);
}

// Keeps the order of first appearance, and skips empty names and those already in the list,
// including repeats within `names` itself.
void join_once(std::vector<std::string>& into, const std::vector<std::string>& names) {
    for (const auto& n : names)
        if (!n.empty() && std::find(into.begin(), into.end(), n) == into.end()) into.push_back(n);
}

std::string joined(const std::vector<std::string>& parts, const std::string& sep) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) out += (i ? sep : "") + parts[i];
    return out;
}

}  // namespace

AppShell::AppShell(std::string name) : Control(std::move(name)) {
    set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    // The shell fills its parent, so it must not take presses itself that are meant for what lies
    // beneath it.
    set_mouse_filter(MouseFilter::Ignore);
}

AppShell::~AppShell() = default;

// Call this before the shell is attached: _enter_tree() takes the fonts from the configuration and
// _ready() builds the screen from it. Neither is run again by a later call here.
void AppShell::set_config(std::shared_ptr<const AppConfig> config) { _config = std::move(config); }

const AppConfig& AppShell::config() const { return _config ? *_config : *default_config(); }

template <class T>
T* AppShell::_child_as(const char* path) const {
    return get_node_as<T>(path);
}

Node* AppShell::_child(const char* path) const { return get_node(path); }

// ---------------------------------------------------------------- attach, start-up, leaving

void AppShell::_enter_tree() {
    // Each entry puts the fonts in and _exit_tree() gives them back, so the pair stays balanced
    // when the shell is attached more than once.
    Control::_enter_tree();
    _put_fonts_in();
}

void AppShell::_ready() {
    // A second run would connect every signal again and mount a second game.
    if (_started) return;
    // 1. A configuration.
    if (!_config) {
        log_warning("The app shell has no AppConfig; falling back to defaults.");
        _config = default_config();
    }
    // Comes before everything else that follows, since the later steps read the handles it fills.
    _find_children();
    // 2. Menu and navigation widths.
    _watch_menu_buttons();
    _layout_navigation_buttons();
    _layout_menus();
    // 3. Settings over the shell's sound, vibration and pause loop.
    _build_settings();
    // 4. The shell's own controls.
    _connect_controls();
    // 5. The game, instanced but not attached; its defaults before the file is read.
    _mount_game();
    // 6-7. The stored settings, applied and shown.
    _settings->load_and_apply(config().save_path, config().save_schema_version);
    // The sliders and toggles show held values, so they are filled only after the load.
    _refresh_settings_controls();
    // 8. Services.
    _connect_services();
    // 9. The pause loop loops.
    if (auto* music = _pause_music.get()) KWAudioDirector::set_stream_looping(music->get_stream(), true);
    // 10-13. Cards hidden, texts rendered, the safe layer inset, the title up.
    _hide_cards();
    _render_product_texts();
    _inset_safe_area();
    // Runs before the game is attached, so the game's root enters the tree with the title already
    // showing.
    show_title();
    // 14. One update check; a store listing id of the wrong form is told at once.
    _store_listing();
    if (auto* check = _version_check.get()) check->check();
    // 15. The game starts now, once everything it may touch is ready.
    if (_game) {
        if (Node* host = _game_host.get()) {
            // The host takes ownership of the game here; the shell keeps only _game_root to reach
            // it by.
            _game_root = host->add_child(std::move(_game));
        } else {
            // Without a host there is nowhere to attach the game, so the instance is destroyed,
            // not kept detached.
            _game.reset();
        }
    }
    // 16. Backdrops last, so the game's cards get them too.
    _hand_out_backdrops();
    _started = true;
}

void AppShell::_exit_tree() {
    // The sound stops and the shared theme gets its own fonts back while the shell is leaving,
    // since the theme is used beyond this shell.
    _stop_pause_music();
    _give_fonts_back();
    Control::_exit_tree();
}

void AppShell::_find_children() {
    _audio = get_node_checked_as<KWAudioDirector>("AudioDirector");
    _pause_music = get_node_checked_as<AudioStreamPlayer>("PauseMusic");
    _haptics = get_node_checked_as<KWHapticsComponent>("Haptics");
    _lifecycle = get_node_checked_as<KWAppLifecycle>("AppLifecycle");
    _bridge = get_node_checked_as<KWPlatformBridge>("PlatformBridge");
    _version_check = get_node_checked_as<AppVersionCheck>("VersionCheck");
    _game_host = get_node_checked("GameHost");
    get_node_checked("UI");
    _safe = get_node_checked_as<Control>("UI/Safe");
    _title_card = get_node_checked_as<AppOverlayCard>("UI/TitleOverlay");
    _pause_card = get_node_checked_as<AppOverlayCard>("UI/PauseOverlay");
    _help_card = get_node_checked_as<AppOverlayCard>("UI/HelpOverlay");
    _settings_card = get_node_checked_as<AppOverlayCard>("UI/SettingsOverlay");
    _credits_card = get_node_checked_as<AppOverlayCard>("UI/CreditsOverlay");
    _picker = get_node_checked_as<AppChoicePicker>("UI/ChoicePicker");
    _help_button = get_node_checked_as<Button>("UI/Safe/HelpButton");
}

// Needs the handles from _find_children(), as the settings take the parts at construction, and
// must come before _mount_game(), which registers the game's defaults. Connecting before the load
// lets a problem with the file reach the log.
void AppShell::_build_settings() {
    _settings = std::make_unique<AppSettings>(_audio.get(), _haptics.get(), _pause_music.get());
    _settings->problem_reported.connect(sigc::mem_fun(*this, &AppShell::_on_settings_problem));
    _settings->changed.connect(sigc::mem_fun(*this, &AppShell::_on_setting_changed));
}

void AppShell::_connect_controls() {
    auto on_press = [this](const char* path, void (AppShell::*handler)()) {
        // A button the scene does not have is passed over, and the rest are still connected.
        if (auto* b = _child_as<Button>(path)) b->pressed.connect(sigc::mem_fun(*this, handler));
    };
    on_press("UI/Safe/SettingsButton", &AppShell::_on_corner_settings_pressed);
    on_press("UI/Safe/HelpButton", &AppShell::_on_help_pressed);
    on_press("UI/TitleOverlay/PlayButton", &AppShell::_on_play_pressed);
    on_press("UI/TitleOverlay/SettingsButton", &AppShell::_on_title_settings_pressed);
    on_press("UI/TitleOverlay/TitleActionButton", &AppShell::_on_title_action_pressed);
    on_press("UI/TitleOverlay/UpdateCard/Column/DownloadButton", &AppShell::_on_update_download);
    on_press("UI/TitleOverlay/UpdateCard/Column/LaterButton", &AppShell::_on_update_later);
    on_press("UI/PauseOverlay/ResumeButton", &AppShell::resume);
    on_press("UI/PauseOverlay/QuitButton", &AppShell::return_to_title);
    on_press("UI/PauseOverlay/SettingsButton", &AppShell::_on_pause_settings_pressed);
    // A press on the dimmed ground of the pause or help card leaves it just as the resume button
    // does.
    on_press("UI/PauseOverlay/Dim", &AppShell::resume);
    on_press("UI/HelpOverlay/Dim", &AppShell::resume);
    on_press("UI/SettingsOverlay/DoneButton", &AppShell::_on_settings_done);
    on_press("UI/SettingsOverlay/LicensesButton", &AppShell::_on_licenses_pressed);
    on_press("UI/SettingsOverlay/Rows/VibrationRow/Slot/VibrationToggle", &AppShell::_on_vibration_toggle);
    on_press("UI/SettingsOverlay/Rows/MotionRow/Slot/MotionToggle", &AppShell::_on_motion_toggle);
    on_press("UI/SettingsOverlay/Rows/LanguageRow/Slot/LanguageButton", &AppShell::_on_language_pressed);
    on_press("UI/SettingsOverlay/Rows/GameRow/Slot/GameActionButton", &AppShell::_on_settings_action_pressed);
    on_press("UI/CreditsOverlay/DoneButton", &AppShell::_credits_back);

    struct Level {
        const char* slider;
        Name key;
        Name label_key;
    };
    const Level levels[] = {
        {"UI/SettingsOverlay/Rows/MusicRow/Slot/MusicSlider", AppSettings::KEY_MUSIC_VOLUME, "SETTINGS_MUSIC"},
        {"UI/SettingsOverlay/Rows/PauseMusicRow/Slot/PauseMusicSlider", AppSettings::KEY_PAUSE_MUSIC_VOLUME,
         "SETTINGS_PAUSE_MUSIC"},
        {"UI/SettingsOverlay/Rows/SfxRow/Slot/SfxSlider", AppSettings::KEY_SFX_VOLUME, "SETTINGS_SFX"},
    };
    for (const Level& l : levels) {
        auto* slider = _child_as<Slider>(l.slider);
        if (!slider) continue;
        // The lambda gets copies: the table is local to this method and is gone by the time a
        // slider moves.
        Name key = l.key, label_key = l.label_key;
        // A lambda that captures `this` is not tracked by itself. Tying it to the shell ends the
        // connection when the shell is destroyed, so it cannot be called on a dead object.
        slider->value_changed.connect(sigc::track_object(
            [this, key, slider, label_key](double v) { _on_level_slider(key, slider, label_key, v); }, *this));
    }
    if (auto* picker = _picker.get()) picker->chosen.connect(sigc::mem_fun(*this, &AppShell::_on_picker_chosen));
    if (auto* title = _title_card.get())
        title->visibility_changed.connect(sigc::mem_fun(*this, &AppShell::_sync_title_scenery));
}

// Creates the game without attaching it, so it can give its defaults while the settings still
// accept them; after load_and_apply() they are refused. An empty path, or a scene that cannot be
// made, leaves the shell running without a game.
void AppShell::_mount_game() {
    const std::string& path = config().gameplay_scene;
    if (path.empty()) return;
    _game = SceneRegistry::instance().instantiate(path);
    if (!_game) return;
    // The hooks are optional: a root of another type skips this block and is still attached at the
    // end of _ready().
    if (auto* hooks = dynamic_cast<AppGameScreen*>(_game.get())) {
        Value defaults = hooks->get_save_defaults();
        if (defaults.is_object()) _settings->register_defaults(KWSaveStore::values_from_object(defaults));
        hooks->configure_shell(*this);
    }
}

// _ready() calls this after the settings were loaded and applied, so putting in the stored
// language does not come back here as a change. The translation service belongs to the whole
// process; its connection to the shell ends when the shell is destroyed.
void AppShell::_connect_services() {
    if (auto* lifecycle = _lifecycle.get()) {
        lifecycle->pause_requested.connect(sigc::mem_fun(*this, &AppShell::_on_pause_requested));
        lifecycle->resume_available.connect(sigc::mem_fun(*this, &AppShell::_on_resume_available));
        lifecycle->resumed.connect(sigc::mem_fun(*this, &AppShell::_on_resumed));
    }
    if (auto* bridge = _bridge.get()) {
        bridge->back_requested.connect(sigc::mem_fun(*this, &AppShell::_on_back_requested));
        bridge->safe_area_changed.connect(sigc::mem_fun(*this, &AppShell::_on_safe_area_changed));
    }
    if (auto* check = _version_check.get()) {
        check->update_available.connect(sigc::mem_fun(*this, &AppShell::_on_update_available));
        check->check_failed.connect(sigc::mem_fun(*this, &AppShell::_on_check_failed));
    }
    TranslationServer::instance().locale_changed.connect(sigc::mem_fun(*this, &AppShell::_on_locale_changed));
}

void AppShell::_hide_cards() {
    _hide_interruption_cards();
    _set_update_notice_visible(false);
}

void AppShell::_hand_out_backdrops() {
    const AppConfig& c = config();
    // Walks the tree with its own stack in place of recursion. Children are pushed last to first,
    // so they are visited in tree order. Starting at the shell takes in the cards under the game's
    // root as well.
    std::vector<Node*> stack{this};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        if (auto* card = dynamic_cast<AppOverlayCard*>(n)) card->set_backdrop(c.panel_backdrop, c.panel_backdrop_opacity);
        const auto& kids = n->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(it->get());
    }
}

// ---------------------------------------------------------------- the contract's operations

KWAudioDirector* AppShell::get_audio() const { return _audio.get(); }

bool AppShell::register_haptic_pattern(const KWHapticPattern* pattern) {
    auto* haptics = _haptics.get();
    // Answers false when the scene has no haptics part, the same as for a pattern that was
    // refused.
    return haptics && haptics->register_pattern(pattern);
}

bool AppShell::play_haptic(Name pattern_id) {
    auto* haptics = _haptics.get();
    return haptics && haptics->play(pattern_id);
}

bool AppShell::is_reduced_motion() const { return _settings && _settings->is_reduced_motion(); }

std::array<double, 4> AppShell::get_safe_margins() const {
    if (auto* bridge = _bridge.get()) return bridge->get_safe_margins();
    return {0, 0, 0, 0};
}

Value AppShell::get_setting(Name key, const Value& fallback) const {
    // Before _build_settings() has run there is nothing to ask, so the caller's own fallback comes
    // back.
    return _settings ? _settings->get_value(key, fallback) : fallback;
}

void AppShell::set_setting(Name key, const Value& value) {
    if (_settings) _settings->set_value(key, value);
}

// Only asks. The card, the music and the pause_requested signal follow from _on_pause_requested()
// when the lifecycle part reports back; without that part nothing happens.
void AppShell::request_pause(Name reason) {
    if (auto* lifecycle = _lifecycle.get()) lifecycle->request_pause(reason);
}

// Hides nothing itself: the cards go in _on_resumed(), once the lifecycle part reports that the
// interruption is over.
void AppShell::resume() {
    if (auto* lifecycle = _lifecycle.get()) lifecycle->resume();
}

bool AppShell::is_interrupted() const {
    auto* lifecycle = _lifecycle.get();
    return lifecycle && lifecycle->is_interrupted();
}

// The game is told last, so a handler of quit_to_title_requested finds the interruption ended and
// the title already up.
void AppShell::return_to_title() {
    _leave_interruption();
    show_title();
    quit_to_title_requested.emit();
}

// The panel registered last answers the back button first. An entry is used up when it is taken
// from the stack, so a panel has to be registered again each time it opens. One closed by other
// means leaves its entry behind until _close_top_panel() finds it closed and drops it.
bool AppShell::register_panel(PanelIsOpen is_open, PanelClose close) {
    if (is_open.empty() || close.empty()) {
        log_error("A back-stack panel requires valid is_open and close callables.");
        return false;
    }
    _back_stack.push_back({std::move(is_open), std::move(close)});
    return true;
}

// An empty key takes the button off the title again.
void AppShell::set_title_action(Name text_key) {
    _title_action_key = text_key;
    _render_title_action();
}

void AppShell::close_title_action() {
    // The flag is cleared before the signal goes out, so a handler that calls this method again
    // returns here and title_action_closed is not emitted twice.
    if (!_title_action_open) return;
    _title_action_open = false;
    title_action_closed.emit();
    show_title();
}

bool AppShell::is_title_action_open() const { return _title_action_open; }

void AppShell::set_settings_action(Name label_key, const std::string& value_text) {
    _settings_action_key = label_key;
    _settings_action_value = value_text;
    _render_settings_action();
}

void AppShell::set_settings_action_value(const std::string& value_text) {
    _settings_action_value = value_text;
    _render_settings_action();
}

void AppShell::set_settings_action_enabled(bool enabled) {
    _settings_action_enabled = enabled;
    _render_settings_action();
}

void AppShell::open_settings_choice(Name title_key, const std::vector<std::string>& options, int current) {
    auto* picker = _picker.get();
    if (options.empty() || !picker) return;
    // The picker is shared with the language choice. The owner noted here tells
    // _on_picker_chosen() whose answer the index is.
    _picker_owner = PICKER_OWNER_GAME;
    register_panel(sigc::mem_fun(*this, &AppShell::_picker_open), sigc::mem_fun(*this, &AppShell::_close_picker));
    picker->open(title_key, options, current);
}

void AppShell::show_title() {
    // Set before the interruption is left: _on_resumed() reads it and so does not ask for the
    // screen to be kept awake on the title.
    _showing_title = true;
    _title_action_open = false;
    _leave_interruption();
    if (auto* bridge = _bridge.get()) bridge->set_screen_awake(false);
    // Needed even after leaving the interruption, as _on_resumed() does not run when nothing was
    // interrupted.
    _hide_interruption_cards();
    // A question left open would otherwise be answered on the title.
    _close_picker();
    // The entries belong to the screen being left. They are dropped without calling their close,
    // so the next back press on the title cannot reach them.
    _back_stack.clear();
    if (auto* title = _title_card.get()) title->show();
    if (auto* safe = _safe.get()) safe->hide();
    _show_update_notice_if_held();
    set_help_button_dimmed(false);
}

void AppShell::set_help_button_dimmed(bool dimmed) {
    const double target = dimmed ? HELP_BUTTON_DIM_ALPHA : 1.0;
    // A fade still running would go on towards its old target, so it is ended before the button's
    // present alpha is compared with the new one.
    if (_help_fade) {
        _help_fade->kill();
        _help_fade.reset();
    }
    auto* button = _help_button.get();
    if (!button) return;
    // Compared with a small tolerance, since a fade may stop a rounding error away from its
    // target. A button already there starts no new fade.
    if (std::abs(button->modulate().a - target) < 1e-6) return;
    // Outside the tree the alpha is set at once and no fade is created.
    if (!button->is_inside_tree()) {
        button->set_modulate(button->modulate().with_alpha(target));
        return;
    }
    _help_fade = Tween::create(*button);
    // Only the alpha is animated, which leaves the button's colour as it is.
    _help_fade->tween_property(*button, "modulate:a", target, HELP_BUTTON_FADE_TIME);
}

// Answers the store listing if there is one, else the address from the update check. The result is
// empty when neither is known, and _on_update_download() then opens nothing.
std::string AppShell::update_destination() const {
    // With a store listing the package address is never handed out.
    std::string listing = _store_listing();
    return listing.empty() ? _update_apk_url : listing;
}

std::string AppShell::_store_listing() const {
    // One rule for the button's text and its destination: an id of other characters than the
    // listing form allows is no listing, said once for each id configured.
    const std::string id = AppVersionProtocol::trim_listing_id(config().play_package_id);
    if (id.empty()) return {};
    std::string url = AppVersionProtocol::build_store_listing_url(id);
    // This method runs at start-up, for the button's text and for each destination asked for.
    // Remembering the refused id keeps those calls from repeating the warning.
    if (url.empty() && id != _refused_listing_id) {
        _refused_listing_id = id;
        log_warning("AppConfig: the play_package_id \"%.*s\" is not a store listing id; updates are offered as a download.",
                    static_cast<int>(std::min<std::size_t>(id.size(), 64)), id.data());
    }
    return url;
}

// ---------------------------------------------------------------- title, play, pause and back

void AppShell::_leave_interruption() {
    // Resumes only when something is interrupted, so callers may run this before any change of
    // screen, even twice in a row as return_to_title() does through show_title().
    if (is_interrupted()) resume();
}

void AppShell::_on_play_pressed() {
    _leave_interruption();
    // Changed only after the interruption was left, because _on_resumed() sets the screen's
    // wakefulness from it; the next line then turns it on for play.
    _showing_title = false;
    if (auto* bridge = _bridge.get()) bridge->set_screen_awake(true);
    if (auto* title = _title_card.get()) title->hide();
    if (auto* safe = _safe.get()) safe->show();
    // The game starts before the first help card appears, so the pause that the card asks for
    // meets a game already in play.
    play_requested.emit();
    if (!read_bool(get_setting(AppSettings::KEY_HAS_PLAYED, false), false)) {
        // Noted and saved before the help opens, so leaving the app from the help card does not
        // bring it up again on the next play.
        set_setting(AppSettings::KEY_HAS_PLAYED, true);
        _show_help();
    }
}

void AppShell::_on_title_settings_pressed() { _on_corner_settings_pressed(); }

void AppShell::_on_corner_settings_pressed() {
    // An open interruption is ended first, so the request below starts a new one with its own
    // reason and thereby its own card.
    _leave_interruption();
    // Done is to resume play from here, not to go to a pause card that was never shown.
    _settings_return_to_pause = false;
    request_pause(PAUSE_REASON_SETTINGS);
}

void AppShell::_on_help_pressed() { _show_help(); }

void AppShell::_on_pause_settings_pressed() {
    // The interruption goes on, so the two cards are only swapped and no new pause is requested.
    // The flag leads Done back to the pause card, and the controls are refreshed here because
    // _on_pause_requested() does not run.
    _settings_return_to_pause = true;
    if (auto* pause = _pause_card.get()) pause->hide();
    _refresh_settings_controls();
    if (auto* settings = _settings_card.get()) settings->show();
}

// Chooses the card by reason: help and settings have their own, and any other reason, such as the
// back button, gets the pause card. The game hears pause_requested before the card is shown.
void AppShell::_on_pause_requested(Name reason) {
    if (auto* bridge = _bridge.get()) bridge->set_screen_awake(false);
    _start_pause_music();
    pause_requested.emit(reason);
    if (reason == PAUSE_REASON_HELP) {
        if (auto* help = _help_card.get()) help->show();
    } else if (reason == PAUSE_REASON_SETTINGS) {
        _refresh_settings_controls();
        if (auto* settings = _settings_card.get()) settings->show();
    } else {
        // The hint starts as "stopped" each time; _on_resume_available() changes it once play can
        // go on.
        if (auto* hint = _child_as<Label>("UI/PauseOverlay/PauseHint")) hint->set_text_key("PAUSE_HINT_STOPPED");
        if (auto* pause = _pause_card.get()) pause->show();
    }
}

void AppShell::_on_resume_available() {
    auto* pause = _pause_card.get();
    // The hint belongs to the pause card, so it changes only while that card is showing. The
    // signal goes out in either case.
    if (pause && pause->is_visible())
        if (auto* hint = _child_as<Label>("UI/PauseOverlay/PauseHint")) hint->set_text_key("PAUSE_HINT_RESUME");
    resume_available.emit();
}

void AppShell::_on_resumed() {
    // Play keeps the screen awake and the title does not, so an interruption that ends on the
    // title leaves it free to sleep.
    if (auto* bridge = _bridge.get()) bridge->set_screen_awake(!_showing_title);
    _stop_pause_music();
    _hide_interruption_cards();
    resumed.emit();
}

// Asks in a fixed order: an open panel, an interruption, the title, and last the running game,
// which is paused. A panel comes first because it may lie over an interruption: closing the
// language picker must leave the settings card up and the game paused.
void AppShell::_on_back_requested() {
    if (_close_top_panel()) return;
    if (is_interrupted()) {
        resume();
        return;
    }
    if (_showing_title) {
        // An open update notice takes the back press as "later"; only a title without one asks to
        // leave the app.
        auto* dim = _child_as<Control>("UI/TitleOverlay/UpdateDim");
        if (dim && dim->is_visible()) {
            _on_update_later();
        } else if (auto* bridge = _bridge.get()) {
            bridge->request_exit();
        }
        return;
    }
    request_pause(PAUSE_REASON_BACK_BUTTON);
}

bool AppShell::_close_top_panel() {
    while (!_back_stack.empty()) {
        // The entry is moved out and removed before its callables run, because they may change the
        // stack: close_title_action() ends in show_title(), which clears it. A reference into the
        // vector would then dangle.
        BackEntry entry = std::move(_back_stack.back());
        _back_stack.pop_back();
        // An entry whose owner is gone has empty callables: its panel counts as closed.
        if (entry.is_open.empty() || !entry.is_open()) continue;
        if (!entry.close.empty()) entry.close();
        // One back press closes one panel. Closed entries met on the way are dropped without using
        // up the press.
        return true;
    }
    return false;
}

void AppShell::_start_pause_music() {
    auto* music = _pause_music.get();
    // A loop already playing is left alone, so a second pause request does not start it from the
    // beginning.
    if (music && music->get_stream() && !music->is_playing()) music->play();
}

void AppShell::_stop_pause_music() {
    if (auto* music = _pause_music.get()) music->stop();
}

void AppShell::_hide_interruption_cards() {
    for (auto* card : {_help_card.get(), _pause_card.get(), _settings_card.get(), _credits_card.get()})
        if (card) card->hide();
    // The way back to the pause card ends with the interruption it belonged to.
    _settings_return_to_pause = false;
}

void AppShell::_sync_title_scenery() {
    auto* title = _title_card.get();
    // Follows the title card through its visibility signal, so code that shows or hides the title
    // need not mention the scenery. Without a title card it is hidden.
    if (auto* scenery = _child_as<Control>("UI/TitleScenery")) scenery->set_visible(title && title->is_visible());
}

void AppShell::_show_update_notice_if_held() { _set_update_notice_visible(!_update_version.empty()); }

// ---------------------------------------------------------------- help, settings and licences

void AppShell::_show_help() {
    // Leaves any interruption first, then renders the first page before asking for the pause, so
    // the card appears with its text and tabs in place.
    _leave_interruption();
    _help_page = 0;
    _render_help();
    request_pause(PAUSE_REASON_HELP);
}

void AppShell::_render_help() {
    auto* text = _child_as<Label>("UI/HelpOverlay/HelpText");
    auto* tabs = _child_as<Control>("UI/HelpOverlay/HelpTabs");
    const std::vector<AppHelpPage> pages = config().usable_help_pages();
    if (tabs) tabs->set_visible(pages.size() >= 2);
    // Without usable pages the card shows the configuration's single help text. That text also
    // stands in when pages exist but the scene has no row for their tabs.
    if (pages.empty() || !tabs) {
        if (!pages.empty()) log_warning("AppConfig has help pages but the shell scene has no UI/HelpOverlay/HelpTabs.");
        if (text) text->set_text_key(config().help_body_key.str());
        return;
    }
    // Keeps the index within the pages there are: with three pages it is held to 0 to 2.
    _help_page = std::clamp(_help_page, 0, static_cast<int>(pages.size()) - 1);
    if (text) text->set_text_key(pages[_help_page].body_key.str());
    while (tabs->child_count() > 0) _retired_tabs.push_back(tabs->remove_child(tabs->child(tabs->child_count() - 1)));
    // This can run inside the pressed signal of one of these very tabs, through _on_help_tab().
    // Destroying that button now would free it during its own signal, so the removed tabs are kept
    // until the deferred call.
    if (!_retired_tabs.empty()) call_deferred([this] { _retired_tabs.clear(); });
    // A single page has nothing to switch to, so no tab is made and the row stays hidden.
    if (pages.size() == 1) return;
    for (int i = 0; i < static_cast<int>(pages.size()); ++i) {
        auto* tab = tabs->make_child<Button>("HelpTab" + std::to_string(i), pages[i].tab_key.str(), TextKind::Key);
        tab->set_h_size_flags(SIZE_EXPAND_FILL);
        tab->set_theme_role(i == _help_page ? HELP_TAB_ACTIVE_ROLE : HELP_TAB_ROLE);
        // The help card is up during a pause, so its tabs have to keep answering while the game
        // stands still.
        tab->set_process_mode(ProcessMode::Always);
        // The index is captured by value, so each tab keeps its own page number after the loop has
        // moved on.
        tab->pressed.connect(sigc::track_object([this, i] { _on_help_tab(i); }, *this));
    }
}

void AppShell::_on_help_tab(int index) {
    _help_page = index;
    _render_help();
}

void AppShell::_refresh_settings_controls() {
    if (!_settings) return;
    struct Level {
        const char* slider;
        Name row;
        Name key;
        Name label_key;
    };
    const Level levels[] = {
        {"UI/SettingsOverlay/Rows/MusicRow/Slot/MusicSlider", "MusicRow", AppSettings::KEY_MUSIC_VOLUME, "SETTINGS_MUSIC"},
        {"UI/SettingsOverlay/Rows/PauseMusicRow/Slot/PauseMusicSlider", "PauseMusicRow",
         AppSettings::KEY_PAUSE_MUSIC_VOLUME, "SETTINGS_PAUSE_MUSIC"},
        {"UI/SettingsOverlay/Rows/SfxRow/Slot/SfxSlider", "SfxRow", AppSettings::KEY_SFX_VOLUME, "SETTINGS_SFX"},
    };
    for (const Level& l : levels) {
        const double level = read_real(_settings->get_value(l.key), 0.0);
        // Set without a signal, since the signal would run _on_level_slider() and write the whole
        // settings file just for showing the value.
        if (auto* slider = _child_as<Slider>(l.slider)) slider->set_value_no_signal(level);
        _label_level_row(l.row, l.label_key, level);
    }
    // The toggle shows what the haptics part is really set to. Without that part it reads as off,
    // whatever is stored.
    auto* haptics = _haptics.get();
    if (auto* b = _child_as<Button>("UI/SettingsOverlay/Rows/VibrationRow/Slot/VibrationToggle"))
        b->set_text_key(haptics && haptics->is_enabled() ? "COMMON_ON" : "COMMON_OFF");
    if (auto* b = _child_as<Button>("UI/SettingsOverlay/Rows/MotionRow/Slot/MotionToggle"))
        b->set_text_key(_settings->is_reduced_motion() ? "COMMON_ON" : "COMMON_OFF");
    if (auto* b = _child_as<Button>("UI/SettingsOverlay/Rows/LanguageRow/Slot/LanguageButton")) {
        const AppConfig& c = config();
        // The index comes from the list of locales but is used on the list of names, so this is
        // done only when has_valid_languages() answers true.
        if (c.has_valid_languages()) b->set_text(c.language_names[_current_language_index()]);
        b->set_visible(c.locales.size() > 1);
    }
}

void AppShell::_label_level_row(Name row, Name label_key, double level) {
    const std::string path = "UI/SettingsOverlay/Rows/" + row.str() + "/Label";
    // The text carries a number, so it is formatted here and not set as a key. It has to be
    // rendered again when the language changes, which _on_locale_changed() does through
    // _refresh_settings_controls().
    if (auto* label = get_node_as<Label>(path))
        label->set_text(tr_format(label_key.str(), {Value(static_cast<int64_t>(level_percent(level)))}));
}

void AppShell::_on_level_slider(Name key, Slider* slider, Name label_key, double value) {
    set_setting(key, value);
    // Any key other than the two named falls to the effects row, so a new slider needs its own
    // branch here as well as a line in both level tables.
    const std::string row = key == AppSettings::KEY_MUSIC_VOLUME         ? "MusicRow"
                            : key == AppSettings::KEY_PAUSE_MUSIC_VOLUME ? "PauseMusicRow"
                                                                         : "SfxRow";
    _label_level_row(Name(row), label_key, slider ? slider->value() : value);
    // Only the effects slider gives a tick, and not when it is drawn down to silence.
    if (key == AppSettings::KEY_SFX_VOLUME && value > AppSettings::SILENT_VOLUME) play_haptic(SHELL_TICK);
}

void AppShell::_on_vibration_toggle() {
    auto* haptics = _haptics.get();
    // The new value is the opposite of the part's present state. Setting it reaches the part
    // through AppSettings, so the test further down sees the new state and ticks only when
    // vibration was turned on.
    set_setting(AppSettings::KEY_HAPTICS_ENABLED, !(haptics && haptics->is_enabled()));
    _refresh_settings_controls();
    if (haptics && haptics->is_enabled()) play_haptic(SHELL_TICK);
}

void AppShell::_on_motion_toggle() {
    set_setting(AppSettings::KEY_REDUCED_MOTION, !is_reduced_motion());
    _refresh_settings_controls();
}

void AppShell::_on_language_pressed() {
    auto* picker = _picker.get();
    const AppConfig& c = config();
    if (!picker || !c.has_valid_languages()) return;
    _picker_owner = PICKER_OWNER_LANGUAGE;
    register_panel(sigc::mem_fun(*this, &AppShell::_picker_open), sigc::mem_fun(*this, &AppShell::_close_picker));
    picker->open("SETTINGS_LANGUAGE_TITLE", c.language_names, _current_language_index());
}

// Finds which configured language to mark as current. The outer loop runs over the wanted tags, so
// an earlier one in the chain wins over a later one, wherever they stand in the configured list.
int AppShell::_current_language_index() const {
    const AppConfig& c = config();
    if (!c.has_valid_languages()) return 0;
    // The stored tag as the translation service reads it ("SV" is "sv"); one the settings refused
    // was never applied, so the service's own language is the one shown.
    std::string code = read_string(get_setting(AppSettings::KEY_LOCALE), "");
    // An empty setting fails this test too, so with no stored choice the service's present
    // language is shown.
    if (!is_language_tag(code)) code = TranslationServer::instance().get_locale();
    // Then the languages the service falls back through.
    for (const std::string& wanted : TranslationServer::fallback_chain(TranslationServer::normalize_locale(code)))
        for (size_t i = 0; i < c.locales.size(); ++i)
            if (!c.locales[i].empty() && TranslationServer::normalize_locale(c.locales[i]) == wanted)
                return static_cast<int>(i);
    // None of the wanted languages is configured, so the first entry is marked.
    return 0;
}

void AppShell::_on_language_chosen(int index) {
    const AppConfig& c = config();
    // An index outside the list changes nothing.
    if (index < 0 || index >= static_cast<int>(c.locales.size())) return;
    set_setting(AppSettings::KEY_LOCALE, c.locales[index]);
    // The locale signal refreshes the controls as well, but it need not come for every choice, so
    // the row is brought up to date here in any case.
    _refresh_settings_controls();
}

void AppShell::_on_settings_done() {
    if (auto* settings = _settings_card.get()) settings->hide();
    // Reached from the pause card, the settings only give way to it and the interruption goes on.
    // Opened from the corner or the title, they end the interruption, and _on_resumed() hides what
    // is left.
    if (_settings_return_to_pause) {
        _settings_return_to_pause = false;
        if (auto* pause = _pause_card.get()) pause->show();
        return;
    }
    resume();
}

void AppShell::_on_licenses_pressed() {
    // Registered at each opening, so the back button leads to the settings card like the Done
    // button does.
    register_panel(sigc::mem_fun(*this, &AppShell::_credits_open), sigc::mem_fun(*this, &AppShell::_credits_back));
    _render_credits();
    if (auto* settings = _settings_card.get()) settings->hide();
    if (auto* credits = _credits_card.get()) credits->show();
}

bool AppShell::_credits_open() const {
    auto* credits = _credits_card.get();
    return credits && credits->is_visible();
}

// Serves both the Done button and the back stack. After Done the entry is still on the stack, but
// _credits_open() then answers false and the next back press passes over it.
void AppShell::_credits_back() {
    if (auto* credits = _credits_card.get()) credits->hide();
    if (auto* settings = _settings_card.get()) settings->show();
}

void AppShell::_render_credits() {
    auto* body = _child_as<Label>("UI/CreditsOverlay/Scroll/CreditsBody");
    if (!body) return;
    std::vector<std::string> sections;
    auto section = [&](const char* heading, const std::string& content) {
        sections.push_back(tr(heading) + "\n" + content);
    };
    const std::string version = AppVersionCheck::get_current_version();
    if (!version.empty()) section("CREDITS_VERSION", version);
    std::vector<std::string> assets;
    // Null entries are skipped, and so are credits that describe themselves as an empty text,
    // which would leave blank lines in the list.
    for (const auto& credit : config().credits)
        if (credit && !credit->describe().empty()) assets.push_back(credit->describe());
    if (!assets.empty()) section("CREDITS_ASSETS", joined(assets, "\n"));

    auto engine = EngineInfo::load();
    section("CREDITS_ENGINE", engine->name() + " " + engine->version_full() + "\n" + trim(engine->license_text()));
    std::vector<std::string> authors;
    // Someone who holds several of these roles is named once, at the first place.
    join_once(authors, engine->founders());
    join_once(authors, engine->project_managers());
    join_once(authors, engine->lead_developers());
    section("CREDITS_AUTHORS", joined(authors, ", "));
    std::vector<std::string> components;
    for (const auto& component : engine->components()) {
        // The engine has its own section above, so it is not listed again among the components.
        if (component.name.empty() || component.name == engine->name()) continue;
        std::vector<std::string> holders, licenses;
        for (const auto& part : component.parts) {
            // Holders and licences are gathered over all parts of a component: two parts under the
            // same licence name it once.
            join_once(holders, part.copyright);
            join_once(licenses, {part.license});
        }
        components.push_back(component.name + "\n    " + joined(holders, ", ") + "  \u00B7  " + joined(licenses, ", "));
    }
    if (!components.empty()) section("CREDITS_THIRD_PARTY", joined(components, "\n"));
    // The whole text is built anew each time. The headings are already translated when they go in,
    // so a change of language while the card is open needs another run.
    body->set_text(joined(sections, "\n\n"));
}

// ---------------------------------------------------------------- game hooks

void AppShell::_render_title_action() {
    if (auto* b = _child_as<Button>("UI/TitleOverlay/TitleActionButton")) {
        b->set_visible(!_title_action_key.empty());
        if (!_title_action_key.empty()) b->set_text_key(_title_action_key.str());
    }
    // Showing the button or changing its text alters the column, so the menus are laid out again,
    // deferred so that several changes share one pass.
    _queue_menu_layout();
}

void AppShell::_on_title_action_pressed() {
    _leave_interruption();
    register_panel(sigc::mem_fun(*this, &AppShell::is_title_action_open),
                   sigc::mem_fun(*this, &AppShell::close_title_action));
    // Set before the signal goes out, so a game that asks is_title_action_open() in its handler
    // gets true. The panel registered above uses the same flag to tell whether it is open.
    _title_action_open = true;
    if (auto* title = _title_card.get()) title->hide();
    title_action_pressed.emit();
}

void AppShell::_render_settings_action() {
    auto* row = _child_as<Control>("UI/SettingsOverlay/Rows/GameRow");
    if (!row) {
        // A scene without this row is accepted as long as no game asks for it.
        if (!_settings_action_key.empty())
            log_warning("A game asked for a settings row but the shell scene has no UI/SettingsOverlay/Rows/GameRow.");
        return;
    }
    // Disabling the action hides the whole row, not just its button, and the key and value are
    // kept for when it is enabled again.
    row->set_visible(_settings_action_enabled && !_settings_action_key.empty());
    auto* button = _child_as<Button>("UI/SettingsOverlay/Rows/GameRow/Slot/GameActionButton");
    if (button) button->set_disabled(!_settings_action_enabled);
    if (_settings_action_key.empty()) return;
    if (auto* label = _child_as<Label>("UI/SettingsOverlay/Rows/GameRow/Label")) label->set_text_key(_settings_action_key.str());
    if (button) button->set_text(_settings_action_value);
}

void AppShell::_on_settings_action_pressed() {
    // Tested here as well as on the button, so a press that still arrives after disabling emits
    // nothing.
    if (!_settings_action_enabled) return;
    settings_action_pressed.emit();
}

void AppShell::_on_picker_chosen(int index) {
    // The index goes to whoever opened the picker last, as noted in _picker_owner at opening.
    if (_picker_owner == PICKER_OWNER_GAME) {
        settings_action_chosen.emit(index);
    } else {
        _on_language_chosen(index);
    }
}

bool AppShell::_picker_open() const {
    auto* picker = _picker.get();
    return picker && picker->is_open();
}

void AppShell::_close_picker() {
    if (auto* picker = _picker.get()) picker->close();
}

// ---------------------------------------------------------------- update notice

void AppShell::_on_update_available(const std::string& version, const std::string&, const std::string& apk_url) {
    // A version that is not empty marks a notice as held. During play it is only stored and
    // rendered, and show_title() brings it up at the next return to the title.
    _update_version = version;
    _update_apk_url = apk_url;
    _render_update_notice();
    if (_showing_title) _set_update_notice_visible(true);
}

void AppShell::_on_check_failed(const std::string& reason) { log_warning("Version check: %s", reason.c_str()); }

void AppShell::_render_update_notice() {
    // The version is formatted into the text, so this label must be rendered again after a change
    // of language.
    if (auto* label = _child_as<Label>("UI/TitleOverlay/UpdateCard/Column/UpdateLabel"))
        label->set_text(tr_format("UPDATE_AVAILABLE", {Value(_update_version)}));
    if (auto* download = _child_as<Button>("UI/TitleOverlay/UpdateCard/Column/DownloadButton"))
        download->set_text_key(_store_listing().empty() ? "UPDATE_DOWNLOAD" : "UPDATE_VIA_PLAY");
}

void AppShell::_set_update_notice_visible(bool visible) {
    for (const char* path : {"UI/TitleOverlay/UpdateDim", "UI/TitleOverlay/UpdateCard"})
        if (auto* c = _child_as<Control>(path)) c->set_visible(visible);
    // The pause card lies under the title card, so the title's buttons answer during a pause; the
    // notice blocks those buttons anyway, and while it shows the pause card lies over it.
    auto* pause = _pause_card.get();
    auto* title = _title_card.get();
    // The two cards can change places only as children of one parent; in any other layout the
    // order is left as it is.
    if (!pause || !title || pause->parent() != title->parent()) return;
    const int title_at = title->index_in_parent();
    const bool over = pause->index_in_parent() > title_at;
    // Moves the pause card only when it is on the wrong side. With pause at 2 and title at 3,
    // showing the notice moves pause to 3 and the title slips to 2; hiding it puts pause back at
    // 2, under the title.
    if (visible != over) title->parent()->move_child(pause, title_at);
}

void AppShell::_on_update_download() {
    const std::string destination = update_destination();
    if (!destination.empty()) Device::instance().open_url(destination);
}

// The version stays held, so the notice comes up again the next time show_title() runs.
void AppShell::_on_update_later() { _set_update_notice_visible(false); }

// ---------------------------------------------------------------- fonts, widths, texts

void AppShell::_put_fonts_in() {
    if (!_config) return;
    const std::shared_ptr<Theme>& theme = Theme::app_theme();
    if (!theme) return;
    // The theme is kept, so _give_fonts_back() restores the very one that was changed.
    _font_theme = theme;
    const auto ui_font = face_of(_config->ui_font);
    if (ui_font) {
        // The old default is noted before it is overwritten. The flag records that there is
        // something to give back, because the old default may itself have been none.
        _displaced_default_font = theme->default_font();
        theme->set_default_font(ui_font);
        _owns_default_font = true;
    }
    _display_font = face_of(_config->display_font);
    // Without a display face of its own, the configuration's interface face is used for the
    // display roles too.
    if (!_display_font) _display_font = ui_font;
    if (_display_font) {
        for (Name role : DISPLAY_FONT_THEME_TYPES) {
            // An empty previous font means the role had none of its own; giving back then clears
            // it instead of setting one.
            _display_roles.push_back({role, theme->own_font(role)});
            theme->set_font(role, *_display_font);
        }
    }
    // Body text follows the label role's own font, else the default. This must come after the
    // default was replaced, so that the new interface face is the one picked up.
    _body_font = theme->own_font(LABEL_ROLE);
    if (!_body_font) _body_font = theme->default_font();
    if (_body_font) {
        for (Name role : BODY_FONT_THEME_TYPES) {
            _body_roles.push_back({role, theme->own_font(role)});
            theme->set_font(role, *_body_font);
        }
    }
}

void AppShell::_give_fonts_back() {
    std::shared_ptr<Theme> theme = _font_theme;
    // No theme is held when nothing was put in or it was already given back, so a second call does
    // nothing.
    if (!theme) return;
    const auto ui_font = _config ? face_of(_config->ui_font) : std::nullopt;
    // The default is restored only if it is still the face put in by this shell; one set by others
    // in the meantime is kept.
    if (_owns_default_font && theme->default_font() == ui_font) theme->set_default_font(_displaced_default_font);
    _owns_default_font = false;
    _displaced_default_font.reset();
    auto restore = [&theme](std::vector<ThemeFontSlot>& slots, const std::optional<ThemeFont>& face) {
        for (const ThemeFontSlot& slot : slots) {
            if (theme->own_font(slot.role) != face) continue;  // someone else changed it meanwhile
            if (slot.previous) theme->set_font(slot.role, *slot.previous);
            else theme->clear_font(slot.role);
        }
        slots.clear();
    };
    // restore() recognises the shell's own changes by comparing faces, so each face is cleared
    // only after its roles were restored.
    restore(_display_roles, _display_font);
    _display_font.reset();
    restore(_body_roles, _body_font);
    _body_font.reset();
    _font_theme.reset();
}

// A longer translation or another font changes a button's minimum size, and each such change asks
// for a new layout of the menus.
void AppShell::_watch_menu_buttons() {
    for (const auto* group : {PAUSE_MENU, TITLE_MENU})
        for (int i = 0; i < 3; ++i)
            if (auto* b = _child_as<Control>(group[i]))
                b->minimum_size_changed.connect(sigc::mem_fun(*this, &AppShell::_queue_menu_layout));
}

void AppShell::_layout_navigation_buttons() {
    const double width = config().get_navigation_button_width();
    for (const char* path : NAVIGATION_BUTTONS)
        if (auto* b = _child_as<Control>(path)) centre_at_width(b, width);
}

void AppShell::_queue_menu_layout() {
    if (_menu_layout_queued) return;
    _menu_layout_queued = true;
    call_deferred([this] {
        // Cleared before the layout runs, so a size change caused by the layout itself can queue
        // another pass.
        _menu_layout_queued = false;
        _layout_menus();
    });
}

// Gives all buttons of a menu one width, the larger of the configured floor and the widest visible
// minimum: a floor of 400 with minimums of 360 and 520 gives 520. The visible ones are then
// stacked without holes.
void AppShell::_layout_menus() {
    const double floor = config().get_menu_button_width();
    for (const auto* group : {PAUSE_MENU, TITLE_MENU}) {
        std::vector<Control*> buttons;
        double width = floor;
        for (int i = 0; i < 3; ++i) {
            auto* b = _child_as<Control>(group[i]);
            if (!b) continue;
            buttons.push_back(b);
            // A hidden button does not widen the menu, but it still gets the common width below,
            // so it fits when it is shown.
            if (b->is_visible()) width = std::max(width, b->get_combined_minimum_size().x);
        }
        // One column: the visible buttons stacked from where the first one starts.
        double y = buttons.empty() ? 0 : buttons.front()->offset(SIDE_TOP);
        for (Control* b : buttons) {
            centre_at_width(b, width);
            if (!b->is_visible()) continue;
            // The height is the larger of the present one and the minimum, so a button can grow
            // with its text but is not shrunk here.
            const double h = std::max(b->offset(SIDE_BOTTOM) - b->offset(SIDE_TOP), b->get_combined_minimum_size().y);
            b->set_offset(SIDE_TOP, y);
            b->set_offset(SIDE_BOTTOM, y + h);
            // With a top of 100 and heights of 90, the buttons start at 100, 218 and 336. If the
            // middle one is hidden, the last starts at 218.
            y += h + MENU_GAP;
        }
    }
}

void AppShell::_render_product_texts() {
    const AppConfig& c = config();
    // An icon button has no written text, so its label is passed in translated and has to be set
    // again at each change of language.
    AppUiAccessibility::label_icon_button(_child_as<Control>("UI/Safe/SettingsButton"), tr("SETTINGS_BUTTON"));
    AppUiAccessibility::label_icon_button(_child_as<Control>("UI/Safe/HelpButton"), tr(c.help_title_key.str()));
    auto* title = _child_as<Label>("UI/TitleOverlay/GameTitle");
    if (title) title->set_text_key(c.title_name_key.str());
    auto* wordmark = _child_as<TextureRect>("UI/TitleOverlay/GameWordmark");
    // A wordmark whose file did not load letters nothing: the written title stands in.
    const bool lettered = c.title_image.is_loaded() && wordmark;
    if (wordmark) {
        wordmark->set_picture(c.title_image);
        wordmark->set_visible(lettered);
    }
    // Exactly one of the two names the game: the written title is hidden only while the wordmark
    // is shown.
    if (title) title->set_visible(!lettered);
    if (auto* tagline = _child_as<Label>("UI/TitleOverlay/Tagline")) tagline->set_text_key(c.title_tagline_key.str());
    if (auto* help_title = _child_as<Label>("UI/HelpOverlay/HelpTitle")) help_title->set_text_key(c.help_title_key.str());
    _render_help();
}

void AppShell::_on_locale_changed() {
    // A change during start-up is passed over, since the texts are rendered in _ready() anyway.
    if (!_started) return;
    _render_product_texts();
    _render_title_action();
    _render_settings_action();
    _refresh_settings_controls();
    if (!_update_version.empty()) _render_update_notice();
    // A closed credits card needs nothing, as it is rendered anew each time it opens.
    if (_credits_open()) _render_credits();
}

void AppShell::_inset_safe_area() {
    auto* safe = _safe.get();
    if (!safe) return;
    const auto m = get_safe_margins();
    // The margins come in the order left, top, right, bottom. The far sides are measured from the
    // parent's right and bottom edges, so theirs are negated: a bottom margin of 34 becomes the
    // offset -34.
    safe->set_anchors_preset(LayoutPreset::FullRect);
    safe->set_offset(SIDE_LEFT, m[0]);
    safe->set_offset(SIDE_TOP, m[1]);
    safe->set_offset(SIDE_RIGHT, -m[2]);
    safe->set_offset(SIDE_BOTTOM, -m[3]);
}

void AppShell::_on_safe_area_changed(const Rect2&) {
    // The shell's own layer is moved first, so a game that reacts to the signal finds it already
    // in its new place.
    _inset_safe_area();
    safe_margins_changed.emit(get_safe_margins());
}

void AppShell::_on_setting_changed(Name key, const Value& value) { setting_changed.emit(key, value); }

void AppShell::_on_settings_problem(const std::string& message) { log_warning("Save store: %s", message.c_str()); }
