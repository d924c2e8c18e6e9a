/*
 * Shows the key art with a progress bar while the shell screen loads in the background, then fades
 * out and changes to it. _ready starts the load, and _process drives everything after that: one
 * font warmed per frame, the logo's pulse, the fade-in and the polling of the load. _hand_over
 * switches _process to fading out, and _finish_hand_over makes the scene change. A load that
 * cannot start or fails takes the same path with a null shell, which is then built directly.
 */
#include "app/scripts/loading_screen.h"

#include <algorithm>
#include <cmath>

#include "app/scripts/app_boot.h"
#include "app/scripts/app_config.h"
#include "app/scripts/app_scene_preloader.h"
#include "app/scripts/app_settings.h"
#include "platform/core/log.h"
#include "platform/i18n/translation_server.h"
#include "platform/render/compositor.h"
#include "platform/render/font_system.h"
#include "platform/scene/scene_registry.h"
#include "platform/scene/scene_tree.h"
#include "platform/ui/color_rect.h"
#include "platform/ui/label.h"
#include "platform/ui/progress_bar.h"
#include "platform/ui/texture_rect.h"
#include "platform/ui/theme.h"
#include "platform/ui/ui_root.h"
#include "platform/ui/vbox_container.h"

namespace {

// The roles whose faces and sizes the app's texts are drawn in: each one warmed once.
const char* const WARMED_ROLES[] = {"Label",     "Button",       "SecondaryButton", "PanelTitle",     "HintLabel",
                                    "TitleName", "Tagline",      "FormValueButton", "HelpTab",        "HelpTabActive",
                                    "AccentLabel", "TooltipLabel", "LoadingHint",   "NavigationButton"};

// Guards the times used as divisors below: zero, negative, infinite and NaN values are refused.
bool positive(double v) { return std::isfinite(v) && v > 0; }

}  // namespace

LoadingScreen::LoadingScreen(std::string name) : Control(std::move(name)) {
    set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    set_mouse_filter(MouseFilter::Ignore);
}

LoadingScreen::~LoadingScreen() = default;

// A refused value leaves the previous one in force, here and in the other setters.
void LoadingScreen::set_minimum_display_time(double seconds) {
    if (positive(seconds)) _minimum_display_time = seconds;
}
void LoadingScreen::set_fade_time(double seconds) {
    if (positive(seconds)) _fade_time = seconds;
}
// Zero or less is accepted and means no pulse. _ready decides this once, so the amount has to be
// set before the screen enters the tree.
void LoadingScreen::set_pulse_amount(double share) {
    if (std::isfinite(share)) _pulse_amount = share;
}
void LoadingScreen::set_pulse_time(double seconds) {
    if (positive(seconds)) _pulse_time = seconds;
}

// Looked up by path on each call, so these names must match the ones build() gives. Callers test
// for null.
TextureRect* LoadingScreen::_logo() const { return get_node_as<TextureRect>("Logo"); }
ProgressBar* LoadingScreen::_progress() const { return get_node_as<ProgressBar>("Footer/Progress"); }
Label* LoadingScreen::_hint() const { return get_node_as<Label>("Footer/Hint"); }

void LoadingScreen::_ready() {
    Control::_ready();
    // Start-up happens once per instance. _exit_tree sets _done for good, so a screen put back
    // into the tree stays idle.
    if (_started) return;
    _started = true;
    set_modulate(modulate().with_alpha(0));
    if (_config)
        if (Label* hint = _hint()) hint->set_text_key(_config->loading_message_key.str());
    if (TextureRect* logo = _logo()) logo->set_pivot_offset(logo->size() * 0.5);

    // The glyphs of every table, in each face the app draws text with.
    if (const auto& theme = Theme::app_theme()) {
        for (const char* role : WARMED_ROLES) {
            const ThemeFont face = theme->font(role);
            TextStyle style;
            style.family = face.family;
            style.weight = face.weight;
            style.italic = face.italic;
            style.size = theme->font_size(role);
            // Roles often share a face and size; such a style is queued once.
            if (std::find(_font_warmups.begin(), _font_warmups.end(), style) == _font_warmups.end())
                _font_warmups.push_back(style);
        }
    }
    _warmup_text = TranslationServer::instance().characters_in_use();

    // Comes before the request because the fade-out of a failed request also runs in _process.
    set_process(true);
    if (AppScenePreloader::request_scene(SHELL_SCENE_PATH) != ResourceLoader::OK) {
        log_warning("Threaded load unavailable; falling back to a direct scene change.");
        _hand_over(nullptr);
        return;
    }
    _elapsed = 0;
    // The reduced motion choice is read straight from the save file, as the shell that owns the
    // settings does not exist yet. Without a configuration the pulse depends on its amount alone.
    _pulsing = _pulse_amount > 0 &&
               !(_config && AppSettings::read_reduced_motion(_config->save_path, _config->save_schema_version));
}

void LoadingScreen::_process(double delta) {
    if (_done) return;
    _warm_next_font();
    if (_pulsing) {
        _pulse_clock += delta;
        _show_pulse();
    }
    // Once the hand-over has begun, the load is no longer polled, so the scene is taken only once.
    if (_handing_over) {
        _fade_out_clock += delta;
        const double t = std::clamp(_fade_out_clock / _fade_time, 0.0, 1.0);
        // Fades from the alpha reached so far, which avoids a jump when the fade-in was cut short:
        // from 0.6, half the fade time gives 0.3.
        set_modulate(modulate().with_alpha(_fade_out_from * (1 - t)));
        if (t >= 1) _finish_hand_over();
        return;
    }
    _elapsed += delta;
    set_modulate(modulate().with_alpha(std::clamp(_elapsed / _fade_time, 0.0, 1.0)));

    double ratio = 0;
    const auto status = AppScenePreloader::get_status(SHELL_SCENE_PATH, &ratio);
    if (ProgressBar* bar = _progress())
        bar->set_value(std::min(ratio, _elapsed / _minimum_display_time) * 100.0);
    switch (status) {
    case AppScenePreloader::Status::Loaded:
        // A finished load waits here, polled again each frame, until the minimum time is over.
        if (_elapsed >= _minimum_display_time) _hand_over(AppScenePreloader::take_scene(SHELL_SCENE_PATH));
        break;
    case AppScenePreloader::Status::InProgress:
        if (Label* hint = _hint()) hint->show();
        break;
    case AppScenePreloader::Status::Failed:
    case AppScenePreloader::Status::Invalid:
        log_error("Could not load %s in the background.", SHELL_SCENE_PATH);
        // Does not wait for the minimum time; the null shell makes _finish_hand_over build the
        // screen itself.
        _hand_over(nullptr);
        break;
    }
}

void LoadingScreen::_show_pulse() {
    TextureRect* logo = _logo();
    if (!logo) return;
    // 1 to 1 + amount over one pulse time and back over the next, eased at both ends.
    const double phase = _pulse_clock / _pulse_time;
    // With an amount of 0.04 the scale is 1 at phase 0, 1.02 at 0.5, 1.04 at 1 and 1 again at 2.
    const double s = 1 + _pulse_amount * (1 - std::cos(M_PI * phase)) / 2;
    const Vec2 pivot = logo->size() * 0.5;
    // The logo's size follows the layout and may change after _ready; scaling about an old centre
    // would shift the picture sideways.
    if (logo->pivot_offset() != pivot) logo->set_pivot_offset(pivot);
    logo->set_scale({s, s});
}

void LoadingScreen::_warm_next_font() {
    // One face a frame, so no frame pays for them all.
    if (_font_warmups.empty()) return;
    // Glyphs are prepared at the scale the viewport draws with; 1 stands in when there is no
    // compositor to ask.
    double scale = 1.0;
    if (UiRoot* ui = UiRoot::of(tree()))
        if (Compositor* c = ui->compositor()) scale = c->viewport().scale;
    FontSystem::instance().warm_up({_font_warmups.back()}, scale, _warmup_text);
    _font_warmups.pop_back();
}

// The first call wins, and a shell passed to a later one is dropped. The scene change itself waits
// until the fade-out ends.
void LoadingScreen::_hand_over(std::unique_ptr<Node> shell) {
    if (_handing_over) return;
    _handing_over = true;
    _shell = std::move(shell);
    if (ProgressBar* bar = _progress()) bar->set_value(100);
    _fade_out_clock = 0;
    _fade_out_from = modulate().a;
}

void LoadingScreen::_finish_hand_over() {
    _done = true;
    set_process(false);
    SceneTree* t = tree();
    if (!t) return;
    // Moved into a local first, so that nothing of this screen is needed once change_scene
    // replaces it.
    std::unique_ptr<Node> next = std::move(_shell);
    // The direct route for a failed background load: it builds the screen within this frame, at
    // the cost of a pause.
    if (!next) next = SceneRegistry::instance().instantiate(SHELL_SCENE_PATH);
    if (next) t->change_scene(std::move(next));
}

void LoadingScreen::_exit_tree() {
    // Leaving before the hand-over was done changes no screen; a screen already taken goes too.
    _done = true;
    Control::_exit_tree();
}

std::unique_ptr<LoadingScreen> LoadingScreen::build() {
    auto screen = std::make_unique<LoadingScreen>();
    screen->set_config(AppBoot::app_config());

    // The key art's own night sky, should its pulse ever show an edge.
    auto* ground = screen->make_child<ColorRect>("Ground", Color(0.03, 0.09, 0.16, 1));
    ground->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    ground->set_mouse_filter(MouseFilter::Ignore);
    auto* logo = screen->make_child<TextureRect>("Logo", Picture::load(KEY_ART));
    logo->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    logo->set_stretch_mode(StretchMode::KeepAspectCovered);
    logo->set_mouse_filter(MouseFilter::Ignore);

    auto* footer = screen->make_child<VBoxContainer>("Footer");
    // Anchored to the middle of the lower edge: 660 wide and 120 tall, its foot 180 above the
    // screen's. At 1080 x 1920 that is x 210 to 870 and y 1620 to 1740.
    footer->set_anchor(SIDE_LEFT, 0.5);
    footer->set_anchor(SIDE_RIGHT, 0.5);
    footer->set_anchor(SIDE_TOP, 1);
    footer->set_anchor(SIDE_BOTTOM, 1);
    footer->set_offset(SIDE_LEFT, -330);
    footer->set_offset(SIDE_RIGHT, 330);
    footer->set_offset(SIDE_TOP, -300);
    footer->set_offset(SIDE_BOTTOM, -180);
    footer->set_separation(26);
    // Packs the children against the lower end, so the bar keeps its place whatever height the
    // hint takes.
    footer->set_alignment(BoxAlignment::End);
    footer->set_mouse_filter(MouseFilter::Ignore);
    // The key is a default; _ready replaces it with the configuration's message when there is one.
    auto* hint = footer->make_child<Label>("Hint", "LOADING_MESSAGE", TextKind::Key);
    hint->set_theme_role("LoadingHint");
    hint->set_horizontal_alignment(TextAlign::Center);
    auto* progress = footer->make_child<ProgressBar>("Progress");
    // Matches the factor of 100 in _process and the full value set by _hand_over.
    progress->set_range(0, 100);
    progress->set_custom_minimum_size({0, 22});
    return screen;
}

void LoadingScreen::register_scene() {
    SceneRegistry::instance().register_scene(SCENE_PATH, [] { return std::unique_ptr<Node>(build()); }, {KEY_ART});
}
