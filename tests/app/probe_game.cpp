/*
 * Stands in for a mounted game and logs both shell hooks, its attachment, its detachment and the
 * shell's signals into one ordered event list. The scene factory copies the shared next options
 * when it builds a probe, so a test has to fill them before the scene is created. configure_shell
 * must run before _ready, because _ready takes its snapshot and connects its handlers only through
 * the stored shell pointer. The two cards can then be opened as panels, which the shell queries
 * and closes through callbacks.
 */
#include "tests/app/probe_game.h"

#include "app/scripts/app_settings.h"
#include "app/scripts/app_shell.h"
#include "app/scripts/ui/app_overlay_card.h"
#include "platform/core/json.h"
#include "platform/scene/scene_registry.h"
#include "platform/scene/scene_tree.h"

ProbeGame::Options& ProbeGame::next_options() {
    static Options options;
    return options;
}

void ProbeGame::register_scene() {
    // Options are read when the scene is built, not here, so one registration per suite still
    // gives each test its own options. The probe holds a copy, and resetting the shared ones
    // leaves a live probe unchanged.
    SceneRegistry::instance().register_scene(SCENE_PATH, [] { return std::make_unique<ProbeGame>(next_options()); });
}

ProbeGame::ProbeGame() : ProbeGame(Options{}) {}

ProbeGame::ProbeGame(Options options) : Control("Main"), _options(std::move(options)) {
    set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    set_mouse_filter(MouseFilter::Ignore);
    auto* game = make_child<Control>("Game");
    game->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    game->hide();
    for (int i = 0; i < 2; ++i) {
        auto* card = make_child<AppOverlayCard>("ProbePanel" + std::to_string(i));
        card->set_card_height(500);
        card->hide();
    }
}

ProbeGame::~ProbeGame() = default;

Value ProbeGame::get_save_defaults() {
    _record("hook:get_save_defaults");
    return _options.save_defaults;
}

void ProbeGame::configure_shell(AppShell& shell) {
    _record("hook:configure_shell");
    _shell = &shell;
}

void ProbeGame::_ready() {
    _record("attached");
    // Without a shell only "attached" is logged and the start state keeps its initial values,
    // three of which are true.
    if (!_shell) return;
    AppShell& s = *_shell;
    _start.probe_level = s.get_setting("probe_level");
    _start.stored_game = s.get_setting("game", Value::object());
    auto* title = s.get_node_as<Control>("UI/TitleOverlay");
    auto* safe = s.get_node_as<Control>("UI/Safe");
    // A missing node counts as not visible.
    _start.title_visible = title && title->is_visible();
    _start.safe_visible = safe && safe->is_visible();
    _start.interrupted = s.is_interrupted();
    _start.tree_paused = tree() && tree()->is_paused();

    // Makes handlers for signals without arguments. The name is kept as a bare pointer, so pass
    // string literals. track_object drops the connection when the probe is destroyed.
    auto record = [this](const char* name) {
        return sigc::track_object([this, name] { _record(std::string("signal:") + name); }, *this);
    };
    s.play_requested.connect(sigc::track_object([this] {
        _record("signal:play_requested");
        get_node_as<Control>("Game")->show();
        // Runs after the event is logged, so anything this write triggers is listed behind
        // play_requested.
        if (_options.guide_sets_has_played) _shell->set_setting(AppSettings::KEY_HAS_PLAYED, true);
    }, *this));
    s.quit_to_title_requested.connect(sigc::track_object([this] {
        _record("signal:quit_to_title_requested");
        get_node_as<Control>("Game")->hide();
    }, *this));
    s.pause_requested.connect(sigc::track_object([this](Name reason) { _record("signal:pause_requested:" + reason.str()); }, *this));
    s.resume_available.connect(record("resume_available"));
    s.resumed.connect(record("resumed"));
    s.safe_margins_changed.connect(sigc::track_object([this](const std::array<double, 4>& m) {
        _record("signal:safe_margins_changed:" + dump_json(Value(std::vector<double>(m.begin(), m.end()))));
    }, *this));
    s.setting_changed.connect(sigc::track_object([this](Name key, const Value& v) {
        _record("signal:setting_changed:" + key.str() + "=" + dump_json(v));
    }, *this));
    s.title_action_pressed.connect(record("title_action_pressed"));
    s.title_action_closed.connect(record("title_action_closed"));
    s.settings_action_pressed.connect(record("settings_action_pressed"));
    s.settings_action_chosen.connect(
        sigc::track_object([this](int i) { _record("signal:settings_action_chosen:" + std::to_string(i)); }, *this));
    // Called last, so signals raised by the callback are already recorded.
    if (_options.on_start) _options.on_start(*this, s);
}

void ProbeGame::_exit_tree() {
    _record("detached");
    Control::_exit_tree();
}

// Keeps only events that begin with "signal:" and cuts those 7 characters, so "signal:resumed"
// becomes "resumed".
std::vector<std::string> ProbeGame::signals() const {
    std::vector<std::string> out;
    for (const auto& e : _events)
        if (e.rfind("signal:", 0) == 0) out.push_back(e.substr(7));
    return out;
}

AppOverlayCard* ProbeGame::panel(int index) const {
    return get_node_as<AppOverlayCard>("ProbePanel" + std::to_string(index));
}

void ProbeGame::open_panel(int index) {
    // Shown before registering, so the open query already answers true when the shell receives it.
    panel(index)->show();
    if (!_shell) return;
    _shell->register_panel(sigc::track_object([this, index] { return is_panel_open(index); }, *this),
                           sigc::track_object([this, index] { close_panel(index); }, *this));
}

bool ProbeGame::is_panel_open(int index) const { return panel(index)->is_visible(); }

void ProbeGame::close_panel(int index) {
    // Counts calls, even for a card already hidden. The index must be 0 or 1.
    ++_closes[index];
    panel(index)->hide();
}
