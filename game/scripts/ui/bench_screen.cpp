/*
 * Joins the merge game's model to its controls, its sounds, the app shell and the guided tour.
 * Construction builds the controls, and _ready then creates the model, connects signals and loads
 * the saved game, in an order later steps rely on. Input goes from the board, cards and buttons to
 * the model, whose signals come back to handlers that show messages, refresh rows and mark the
 * game for saving. The tour stands between the two: until it is complete, and during a replay, the
 * input handlers let through little or nothing. _process drives what waits on time, such as the
 * delayed save, message expiry and the tour's wait for layout.
 */
#include "game/scripts/ui/bench_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "addons/keelwork/modules/ui/kw_guided_gesture_overlay.h"
#include "addons/keelwork/services/kw_audio_director.h"
#include "addons/keelwork/services/kw_haptic_pattern.h"
#include "app/scripts/app_config.h"
#include "app/scripts/app_settings.h"
#include "app/scripts/app_shell.h"
#include "game/scripts/difficulty.h"
#include "game/scripts/merge_catalogue.h"
#include "game/scripts/merge_chain.h"
#include "game/scripts/merge_game.h"
#include "game/scripts/merge_item.h"
#include "game/scripts/merge_order.h"
#include "game/scripts/restoration_track.h"
#include "game/scripts/world_set.h"
#include "game/scripts/ui/board_view.h"
#include "game/scripts/ui/collection_panel.h"
#include "game/scripts/ui/fitted_label.h"
#include "game/scripts/ui/game_palette.h"
#include "game/scripts/ui/game_theme.h"
#include "game/scripts/ui/isle_map.h"
#include "game/scripts/ui/order_card.h"
#include "game/scripts/ui/play_area_layout.h"
#include "game/scripts/ui/readout_row.h"
#include "game/scripts/ui/restore_row.h"
#include "game/scripts/ui/status_panel.h"
#include "game/scripts/ui/tour_targets.h"
#include "platform/audio/audio_stream_player.h"
#include "platform/core/log.h"
#include "platform/core/records.h"
#include "platform/device/device.h"
#include "platform/i18n/format_translated.h"
#include "platform/i18n/translation_server.h"
#include "platform/render/compositor.h"
#include "platform/render/font_system.h"
#include "platform/res/resource_loader.h"
#include "platform/scene/scene_registry.h"
#include "platform/scene/scene_tree.h"
#include "platform/ui/button.h"
#include "platform/ui/color_rect.h"
#include "platform/ui/hbox_container.h"
#include "platform/ui/label.h"
#include "platform/ui/margin_container.h"
#include "platform/ui/panel_container.h"
#include "platform/ui/theme.h"
#include "platform/ui/tween.h"
#include "platform/ui/ui_root.h"
#include "platform/ui/ui_translator.h"
#include "platform/ui/vbox_container.h"

namespace {

const Name MUSIC_BUS{"Music"};

// The roles of the game's own texts: the loading screen warms the app theme's faces, these are
// the screen's.
const char* const TEXT_ROLES[] = {"GameValue",     "IsleRow",       "StepLine",      "RestoreButton",
                                  "StatusMessage", "SellZoneLabel", "GameNavButton", "GuidedTourMessage"};

// The layer ignores the mouse, so an empty full-screen control does not take presses meant for
// what lies beneath it.
Control* full_rect_layer(Node& parent, const char* name) {
    auto* layer = parent.make_child<Control>(name);
    layer->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    layer->set_mouse_filter(MouseFilter::Ignore);
    return layer;
}

// FNV-1a over what an orders row shows.
struct ShownKey {
    uint64_t h = 1469598103934665603ull;
    // Feeds the value in as eight bytes, lowest first. Order matters to the hash, so the same
    // orders in other slots give another key.
    void add(uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            h ^= (v >> (8 * i)) & 0xff;
            h *= 1099511628211ull;
        }
    }
};

}  // namespace

BenchScreen::BenchScreen() : Control("Main") {
    set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    set_mouse_filter(MouseFilter::Ignore);
    // The whole game stops with the app.
    set_process_mode(ProcessMode::Pausable);
    // Only the controls are made here. The model does not exist until _ready, so handlers that can
    // run earlier must not count on _game.
    _build();
}

BenchScreen::~BenchScreen() = default;

// ---------------------------------------------------------------- the contract

Value BenchScreen::get_save_defaults() {
    Value defaults = Value::object();
    defaults[SAVE_KEY.str()] = Value::object();
    defaults[DIFFICULTY_KEY.str()] = 0;
    return defaults;
}

// Has to come before _ready, which decides once whether the game runs with a shell. The pointer is
// only borrowed, so the shell must outlive its use here.
void BenchScreen::configure_shell(AppShell& shell) { _shell = &shell; }

// ---------------------------------------------------------------- the tree

void BenchScreen::_build() {
    _theme = GameTheme::build();

    auto* backdrop = make_child<ColorRect>("Backdrop", GamePalette::BACKDROP);
    backdrop->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    backdrop->set_mouse_filter(MouseFilter::Ignore);
    _backdrop = backdrop;

    _play_root = full_rect_layer(*this, "Game");
    _play_root->set_theme(_theme);
    _safe = _play_root->make_child<MarginContainer>("Safe");
    _safe->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    _safe->set_mouse_filter(MouseFilter::Ignore);
    auto* layout = _safe->add(std::make_unique<PlayAreaLayout>("Layout"));
    layout->set_separation(ROW_SEPARATION);
    layout->set_mouse_filter(MouseFilter::Ignore);

    auto* hud = layout->make_child<MarginContainer>("Hud");
    hud->set_mouse_filter(MouseFilter::Ignore);
    auto* hud_row = hud->make_child<HBoxContainer>("Row");
    hud_row->set_alignment(BoxAlignment::Center);
    hud_row->set_separation(22);
    hud_row->set_mouse_filter(MouseFilter::Ignore);
    _energy = hud_row->add(std::make_unique<ReadoutRow>("Energy", ENERGY_ICON));
    _coins = hud_row->add(std::make_unique<ReadoutRow>("Coins", COIN_ICON));
    _stars = hud_row->add(std::make_unique<ReadoutRow>("Stars", STAR_ICON));
    for (ReadoutRow* r : {_energy, _coins, _stars}) r->set_h_size_flags(SIZE_EXPAND_FILL);

    auto* restore = layout->make_child<PanelContainer>("Restore");
    restore->set_theme_role(Name("RestorePanel"));
    restore->set_mouse_filter(MouseFilter::Ignore);
    _restore = restore->add(std::make_unique<RestoreRow>("Row"));
    _restore->button()->pressed.connect(sigc::mem_fun(*this, &BenchScreen::_on_restore_pressed));

    _orders = layout->make_child<HBoxContainer>("Orders");
    _orders->set_separation(ORDER_SEPARATION);
    _orders->set_mouse_filter(MouseFilter::Ignore);

    _board = layout->add(std::make_unique<BoardView>("Board"));
    _board->set_v_size_flags(SIZE_EXPAND_FILL);

    _status = layout->add(std::make_unique<StatusPanel>("Status"));

    // These two buttons hang from _play_root and not from the layout, so _place_bottom_buttons
    // positions them by hand.
    _collection_button = _play_root->make_child<Button>("CollectionButton", "COLLECTION_BUTTON", TextKind::Key);
    _map_button = _play_root->make_child<Button>("MapButton", "MAP_BUTTON", TextKind::Key);
    _collection_button->set_icon(Picture::load(COLLECTION_ICON));
    _map_button->set_icon(Picture::load(MAP_ICON));
    for (Button* b : {_collection_button, _map_button}) {
        b->set_theme_role(Name("GameNavButton"));
        b->set_icon_max_width(BUTTON_ICON_WIDTH);
        // A longer translated text can widen a button, and both share one width, so a change in
        // either places the pair again.
        b->minimum_size_changed.connect(sigc::mem_fun(*this, &BenchScreen::_place_bottom_buttons));
    }

    auto* overlay = full_rect_layer(*this, "Overlay");
    _collection = overlay->add(std::make_unique<CollectionPanel>());
    _collection->set_name("Collection");
    _map = overlay->add(std::make_unique<IsleMap>());
    _map->set_name("IsleMap");
    // Closed from the start: the covering rule may run before they are configured.
    _collection->hide();
    _map->hide();

    auto* tutorial_layer = full_rect_layer(*this, "TutorialLayer");
    tutorial_layer->set_theme(_theme);
    std::unique_ptr<Node> guide = SceneRegistry::instance().instantiate(KWGuidedGestureOverlay::SCENE_PATH);
    // The registry may give nothing or a node of another type; a plain overlay then takes its
    // place. This check is also what makes the static_cast below valid.
    if (!dynamic_cast<KWGuidedGestureOverlay*>(guide.get())) guide = std::make_unique<KWGuidedGestureOverlay>();
    guide->set_name("Tutorial");
    _tutorial = static_cast<KWGuidedGestureOverlay*>(tutorial_layer->add_child(std::move(guide)));
    _tutorial->set_action_text_keys(Name("TUTORIAL_SKIP"), Name("TUTORIAL_NEXT"));

    _main_tune = make_child<AudioStreamPlayer>("MainTune");
    _main_tune->set_bus(MUSIC_BUS);
    _main_tune->set_volume_db(MAIN_TUNE_DB);
    _main_tune->set_process_mode(ProcessMode::Pausable);
    _main_tune->set_stream(ResourceLoader::instance().load_sound(MAIN_TUNE));
    _build_icon = Picture::load(BUILD_ICON);
    _travel_icon = Picture::load(TRAVEL_ICON);
    _merge_sound = ResourceLoader::instance().load_sound(MERGE_SOUND);
    _order_sound = ResourceLoader::instance().load_sound(ORDER_SOUND);

    // Zero margins stand in until the shell reports its own. The call reaches _safe, both overlays
    // and the bottom buttons, so it comes after they have been made.
    _on_safe_margins_changed({0, 0, 0, 0});
}

// ---------------------------------------------------------------- start-up

void BenchScreen::_ready() {
    // A second _ready would make a new model and connect the signals twice, so one tap would be
    // handled two times.
    if (_started) return;
    _started = true;
    RecordLoader& records = RecordLoader::instance();
    // The world set can be missing; the model is then built on an empty list of worlds.
    _worlds = records.load<WorldSet>(WORLDS);
    // Each record keeps the index of its path, even when it fails to load, because the saved
    // difficulty and the picker's answer are both such indexes.
    for (std::size_t i = 0; i < DIFFICULTIES.size(); ++i) _difficulties[i] = records.load<Difficulty>(DIFFICULTIES[i]);

    // 1. The model, on the first world's first isle.
    _game = MergeGame::in_worlds(_worlds ? _worlds->playable() : MergeGame::Worlds{}, 0);
    // 2. The debug unlock.
    _apply_test_unlock();
    // 3. The model's ten signals.
    _connect_model();
    // 4. The board's gestures; the restore button was connected when it was made.
    _board->time_source = _game->time_source;
    _board->cell_tapped.connect(sigc::mem_fun(*this, &BenchScreen::_on_cell_tapped));
    _board->drag_started.connect(sigc::mem_fun(*this, &BenchScreen::_on_drag_started));
    _board->drag_moved.connect(sigc::mem_fun(*this, &BenchScreen::_on_drag_moved));
    _board->drag_finished.connect(sigc::mem_fun(*this, &BenchScreen::_on_drag_finished));
    _collection->close_requested.connect(sigc::mem_fun(*this, &BenchScreen::_on_collection_dismissed));
    _collection->world_choice_requested.connect(sigc::mem_fun(*this, &BenchScreen::_on_world_choice_requested));
    // 5. The overlays and the bottom row.
    _configure_overlays();
    // 6. Covered controls, the guide and the tour.
    _collection->visibility_changed.connect(sigc::mem_fun(*this, &BenchScreen::_refresh_covered_controls));
    _map->visibility_changed.connect(sigc::mem_fun(*this, &BenchScreen::_refresh_covered_controls));
    _status->guide()->pressed.connect(sigc::mem_fun(*this, &BenchScreen::_on_guide_requested));
    _tutorial->skipped.connect(sigc::mem_fun(*this, &BenchScreen::_on_tutorial_skipped));
    _tutorial->advanced.connect(sigc::mem_fun(*this, &BenchScreen::_on_tutorial_advanced));
    UiTranslator::instance().texts_changed.connect(sigc::mem_fun(*this, &BenchScreen::_on_texts_changed));
    Theme::app_theme()->changed.connect(sigc::mem_fun(*this, &BenchScreen::_follow_app_fonts));
    // 7. The shell, or none.
    if (!_shell) {
        log_warning("Wendmoor is running without AppShell. Nothing will be saved.");
        _begin(nullptr);
    } else {
        // The shell is connected before the game begins, because that is where the stored
        // difficulty reaches the model. A new game started by _begin therefore already has it.
        _connect_shell();
        const Value stored = _shell->get_setting(SAVE_KEY, Value::object());
        _begin(&stored);
        // Only noted here; _process makes the attempt on a later frame, when _ready has finished.
        _play_asked = Device::instance().has_argument("--play");
    }
    // 8. The tune loops.
    KWAudioDirector::set_stream_looping(_main_tune->get_stream(), true);
    // 9. Hidden behind the title, with everything composed.
    _play_root->hide();
    _status->hide_sell_zone();
    _tutorial->close();
    // The model's signals are already connected while the game is loaded or started, so a handler
    // may have set a message. It is cleared, together with its time, so that play does not open
    // with it.
    _status->set_message("");
    _message_left = 0;
    _refresh_all();
    _queue_font_warmups();
    set_process(true);
}

// Collects the distinct text styles behind the roles. Two roles with the same family, weight,
// slant and size give one entry, so no face is warmed twice.
void BenchScreen::_queue_font_warmups() {
    for (const char* role : TEXT_ROLES) {
        const ThemeFont face = _theme->font(Name(role));
        TextStyle style;
        style.family = face.family;
        style.weight = face.weight;
        style.italic = face.italic;
        style.size = _theme->font_size(Name(role));
        if (std::find(_font_warmups.begin(), _font_warmups.end(), style) == _font_warmups.end())
            _font_warmups.push_back(style);
    }
}

void BenchScreen::_warm_fonts(bool all) {
    // One face a frame behind the title; whatever is left at once when play begins.
    if (_font_warmups.empty()) return;
    // Faces are warmed at the compositor's scale, or at 1 when the tree has no UI root or
    // compositor yet.
    double scale = 1.0;
    if (UiRoot* ui = UiRoot::of(tree()))
        if (Compositor* c = ui->compositor()) scale = c->viewport().scale;
    const std::string characters = TranslationServer::instance().characters_in_use();
    if (all) {
        FontSystem::instance().warm_up(_font_warmups, scale, characters);
        _font_warmups.clear();
        return;
    }
    // Taking the entry from the end keeps the removal cheap; the order in which faces are warmed
    // does not matter.
    FontSystem::instance().warm_up({_font_warmups.back()}, scale, characters);
    _font_warmups.pop_back();
}

void BenchScreen::_connect_model() {
    // Connected once, to the one MergeGame this screen keeps. Loading, starting over and changing
    // isle all work on that same object, so these connections stay good.
    MergeGame& g = *_game;
    g.produced.connect(sigc::mem_fun(*this, &BenchScreen::_on_produced));
    g.merged.connect(sigc::mem_fun(*this, &BenchScreen::_on_merged));
    g.sold.connect(sigc::mem_fun(*this, &BenchScreen::_on_sold));
    g.order_delivered.connect(sigc::mem_fun(*this, &BenchScreen::_on_order_delivered));
    g.restored.connect(sigc::mem_fun(*this, &BenchScreen::_on_restored));
    g.level_changed.connect(sigc::mem_fun(*this, &BenchScreen::_on_level_changed));
    g.discovered.connect(sigc::mem_fun(*this, &BenchScreen::_on_discovered));
    g.energy_changed.connect(sigc::mem_fun(*this, &BenchScreen::_on_energy_changed));
    g.wallet_changed.connect(sigc::mem_fun(*this, &BenchScreen::_on_wallet_changed));
    g.refused.connect(sigc::mem_fun(*this, &BenchScreen::_on_refused));
}

void BenchScreen::_configure_overlays() {
    // Without a shell there is no configuration to ask, so the app's default width is used. The
    // overlays and the bottom row share the value.
    _navigation_width = _shell ? _shell->config().get_navigation_button_width()
                               : AppConfig::DEFAULT_NAVIGATION_BUTTON_WIDTH;
    _collection->configure(_worlds, _navigation_width);
    _map->configure(_worlds, _navigation_width);
    _map->world_choice_requested.connect(sigc::mem_fun(*this, &BenchScreen::_on_map_world_choice_requested));
    _map->set_reduced_motion(_shell && _shell->is_reduced_motion());
    // The map's close request goes straight to the map, while the collection's passes through
    // _on_collection_dismissed, since that panel may have been opened from the title.
    _map->close_requested.connect(sigc::mem_fun(*_map, &IsleMap::close));
    _collection_button->pressed.connect(sigc::mem_fun(*this, &BenchScreen::_on_game_collection_requested));
    _map_button->pressed.connect(sigc::mem_fun(*this, &BenchScreen::_on_map_requested));
    _place_bottom_buttons();
}

void BenchScreen::_connect_shell() {
    AppShell& s = *_shell;
    s.play_requested.connect(sigc::mem_fun(*this, &BenchScreen::_on_play_requested));
    s.quit_to_title_requested.connect(sigc::mem_fun(*this, &BenchScreen::_on_quit_to_title_requested));
    s.pause_requested.connect(sigc::mem_fun(*this, &BenchScreen::_on_pause_requested));
    s.resumed.connect(sigc::mem_fun(*this, &BenchScreen::_on_resumed));
    s.safe_margins_changed.connect(sigc::mem_fun(*this, &BenchScreen::_on_safe_margins_changed));
    s.setting_changed.connect(sigc::mem_fun(*this, &BenchScreen::_on_setting_changed));
    // The signal tells only of later changes, so the present margins are fetched once by hand.
    _on_safe_margins_changed(s.get_safe_margins());
    // The stored index is brought into range: with three difficulties a stored 7 becomes 2, and a
    // value that cannot be read becomes 0.
    const int64_t stored = read_int_clamped(s.get_setting(DIFFICULTY_KEY, 0), 0, 0,
                                            static_cast<int64_t>(DIFFICULTIES.size()) - 1);
    _apply_difficulty(static_cast<int>(stored));
    s.settings_action_pressed.connect(sigc::mem_fun(*this, &BenchScreen::_on_difficulty_pressed));
    s.settings_action_chosen.connect(sigc::mem_fun(*this, &BenchScreen::_on_picker_chosen));
    s.set_title_action(Name("COLLECTION_TITLE_BUTTON"));
    s.title_action_pressed.connect(sigc::mem_fun(*this, &BenchScreen::_on_collection_requested));
    s.title_action_closed.connect(sigc::mem_fun(*this, &BenchScreen::_on_collection_closed));
    _register_haptics();
}

// A null record means play without a shell: a new game starts and the tour counts as complete.
// Otherwise the tour begins at its first step when from_save reports that nothing was restored, or
// goes on from the step stored with the game.
void BenchScreen::_begin(const Value* saved) {
    bool restored = false;
    if (!saved) {
        _game->start_new();
    } else {
        restored = _game->from_save(*saved);
    }
    if (!_shell) {
        _tutorial_step = COMPLETE;
    } else if (!restored) {
        _tutorial_step = TAP_SOURCE;
    } else {
        // A damaged step counts as missing, which is a tour already ended.
        const Value& field = member(*saved, TUTORIAL_SAVE_FIELD);
        // A number outside the steps is clamped to the nearest end, so the cast always yields a
        // named step.
        _tutorial_step = static_cast<TutorialStep>(read_int_clamped(field, COMPLETE, TAP_SOURCE, COMPLETE));
    }
    _point_views_at_level();
}

void BenchScreen::_point_views_at_level() {
    // The view shares the catalogue, so it never draws from one the model has let go.
    _board->setup(&_game->board, _game->catalogue);
    // Forces the next _refresh_orders to build the cards afresh, whatever its key says.
    _orders_shown = false;
}

// ---------------------------------------------------------------- per frame and leaving

void BenchScreen::_process(double delta) {
    // A message said under the map or the collection (the welcome to a new isle, said as the
    // flight starts) waits for the player to see it.
    if (_message_left > 0 && !_is_covered()) {
        _message_left -= delta;
        if (_message_left <= 0) {
            _message_left = 0;
            _status->set_message("");
        }
    }
    // _mark_dirty sets this countdown, and it runs under the overlays too. When it reaches zero
    // the game is written once.
    if (_save_due > 0) {
        _save_due -= delta;
        if (_save_due <= 0) _write_save();
    }
    // While the title hides the game, energy is not refreshed here; _on_play_requested catches up
    // when play begins. The orders row is looked at only when some energy was gained.
    if (_game && _play_root->is_visible() && _game->refresh_energy() > 0) _refresh_orders();
    // A gesture the board dropped without a release (the pointer was cancelled) sends nothing.
    if (!_board->is_dragging() && _status->is_sell_zone_shown()) _status->hide_sell_zone();
    // The two numbers are equal only while a step is waiting. Queueing sets both to the same new
    // number, cancelling raises one of them, and an ended wait sets the other to -1.
    if (_tutorial_wait_request == _tutorial_layout_request) _present_tutorial_after_layout();
    if (!_font_warmups.empty() && !_play_root->is_visible()) _warm_fonts(false);
    if (_play_asked) _press_play_if_asked();
}

void BenchScreen::_press_play_if_asked() {
    // Cleared before the attempt, so the button is tried once and not on every frame if it is
    // absent or hidden.
    _play_asked = false;
    if (!_shell) return;
    auto* play = _shell->get_node_as<Button>("UI/TitleOverlay/PlayButton");
    if (play && play->is_visible_in_tree()) play->activate();
}

void BenchScreen::_exit_tree() {
    // The shell's settings are still whole here; a destructor could no longer write.
    if (!_leaving_done) {
        _leaving_done = true;
        if (_save_due > 0) _write_save();
        if (_main_tune) _main_tune->stop();
        _cancel_tutorial_wait();
    }
    Control::_exit_tree();
}

// ---------------------------------------------------------------- saving

Value BenchScreen::save_record() const {
    // Without a model there is nothing to store, and the empty object is the same value as the
    // setting's default.
    if (!_game) return Value::object();
    Value record = _game->to_save();
    // The tour's step travels inside the game's own record, where _begin looks for it. A replay
    // keeps its step in another field and so never reaches the save.
    record[TUTORIAL_SAVE_FIELD] = static_cast<int>(_tutorial_step);
    return record;
}

// Each change starts the delay again, so a quick run of merges ends in one write after the last of
// them.
void BenchScreen::_mark_dirty() { _save_due = SAVE_DELAY; }

void BenchScreen::_write_save() {
    // Cleared before the early returns. A save that is held back then waits for the next change
    // instead of being tried on each frame.
    _save_due = 0;
    if (!_shell || !_game) return;
    // With a record of the isle damaged, the repaired game lacks what that record would have let
    // it draw: the stored game waits, whole, for a start with the install whole again. The rest
    // of the settings file is still written, with the stored game as it is.
    if (!_game->isle_loaded_whole()) {
        if (!_told_record_held)
            log_warning("Wendmoor: a record of this isle did not load, so the game is not saved while it is played; "
                        "the stored game is kept for the next start.");
        _told_record_held = true;
        return;
    }
    _shell->set_setting(SAVE_KEY, save_record());
}

// ---------------------------------------------------------------- board input

bool BenchScreen::_tour_lets_through() const { return _tutorial_step >= COMPLETE && !_tutorial_replaying; }

Vec2 BenchScreen::_board_to_screen(Vec2 where) const { return _board->to_global(where); }

// During a replay taps do nothing. In the real tour only the highlighted source may be tapped, and
// only in its own step. Afterwards a source is passed to the model, while a plain item merely has
// its name shown.
void BenchScreen::_on_cell_tapped(Cell cell) {
    if (_tutorial_replaying) return;
    if (_tutorial_step < COMPLETE) {
        if (_tutorial_step != TAP_SOURCE || cell != _tutorial_source) return;
        const bool produced = _game->tap(cell);
        _board->refresh();
        // A refused tap produces nothing, so the tour stays on this step and the player can try
        // again.
        if (produced) _advance_tutorial(MERGE, false);
        return;
    }
    const BoardItem* item = _game->board.item_at(cell);
    if (!item) return;
    if (item->is_generator) {
        _game->tap(cell);
        _board->refresh();
        return;
    }
    const std::string name = _rung_name(item->chain_id, item->level);
    if (!name.empty()) _say(name);
}

// In the tour a drag may start only in the merge step and only from one of the two shown cells;
// others are cancelled at once. The sell zone is not opened during the tour, so nothing can be
// dropped on it.
void BenchScreen::_on_drag_started(Cell cell) {
    if (_tutorial_replaying) {
        _board->cancel_drag();
        return;
    }
    if (_tutorial_step < COMPLETE) {
        const bool in_pair = std::find(_tutorial_pair.begin(), _tutorial_pair.end(), cell) != _tutorial_pair.end();
        if (_tutorial_step != MERGE || !in_pair) _board->cancel_drag();
        return;
    }
    _status->show_sell_zone(tr("SELL_HINT"));
}

void BenchScreen::_on_drag_moved(Vec2 where) {
    if (!_tour_lets_through() || !_status->is_sell_zone_shown()) return;
    // The board reports positions in its own coordinates and the sell zone is tested in screen
    // coordinates, hence the conversion.
    _status->set_sell_highlighted(_status->sell_zone_contains(_board_to_screen(where)));
}

// The release point is tried against the order cards first, then the sell zone, then the board.
// The first match settles the drag, so a card lying over a cell wins.
void BenchScreen::_on_drag_finished(Cell from, Cell to, Vec2 where) {
    // Read before hide_sell_zone below; asked afterwards, the zone would count as hidden and no
    // item could be sold.
    const bool sell_shown = _status->is_sell_zone_shown();
    const Vec2 point = _board_to_screen(where);
    const bool over_sell = sell_shown && _status->sell_zone_contains(point);
    _status->hide_sell_zone();
    if (_tutorial_replaying) {
        _board->refresh();
        return;
    }
    if (_tutorial_step < COMPLETE) {
        auto in_pair = [this](Cell c) {
            return std::find(_tutorial_pair.begin(), _tutorial_pair.end(), c) != _tutorial_pair.end();
        };
        // Only the guided merge reaches the model: nothing is sold or handed in.
        if (_tutorial_step == MERGE && from != to && in_pair(from) && in_pair(to)) {
            // Both cells belong to the pair, but only a reported merge moves the tour on. With any
            // other result the step stays as it is.
            if (_game->drop(from, to) == MergeBoard::Drop::MERGED) {
                _board->refresh();
                _advance_tutorial(DELIVER, true);
                return;
            }
        }
        _board->refresh();
        return;
    }
    if (const int slot = _order_slot_at(point); slot >= 0) {
        _deliver_by_drag(slot, from);
        _board->refresh();
        return;
    }
    if (over_sell) {
        const BoardItem* item = _game->board.item_at(from);
        // Sources cannot be sold, so the player is told why; the item stays where it was.
        if (item && item->is_generator) {
            _say(tr("SELL_REFUSED_SOURCE"));
        } else if (item && _game->sell(from) > 0) {
            _shell_haptic(PATTERN_SELL);
        }
        _board->refresh();
        // _on_sold shows the price but does not mark the game for saving, so that is done here.
        _mark_dirty();
        return;
    }
    // A release away from the board's cells leaves the model alone; the view is drawn again from
    // its unchanged state.
    if (!_game->board.is_inside(to)) {
        _board->refresh();
        return;
    }
    // A blocked drop changed nothing worth saving. The rows are refreshed after any other result
    // too, because a moved or merged item can alter which orders can be filled.
    if (_game->drop(from, to) != MergeBoard::Drop::BLOCKED) _mark_dirty();
    _board->refresh();
    _refresh_orders();
}

// Cards that are absent or hidden are passed over, so under an overlay, which hides the orders
// row, the answer is -1.
int BenchScreen::_order_slot_at(Vec2 screen_point) const {
    for (int slot = 0; slot < OrderBook::SLOTS; ++slot) {
        const OrderCard* card = _order_card(slot);
        if (card && card->is_visible_in_tree() && card->global_rect().has_point(screen_point)) return slot;
    }
    return -1;
}

// The dragged item only shows which order is meant and must be one the order wants. The model is
// given the slot and not the cell, so the items taken need not include the dragged one.
void BenchScreen::_deliver_by_drag(int slot, Cell from) {
    const MergeOrder* order = _game->orders.order_at(slot);
    const BoardItem* item = _game->board.item_at(from);
    if (!order || !item) return;
    if (item->is_generator || !order->wants_rung(item->chain_id, item->level)) {
        _say(tr("ORDER_NOT_WANTED"));
        return;
    }
    _game->deliver(slot);
}

// ---------------------------------------------------------------- reactions to the model

std::string BenchScreen::_rung_name(Name chain_id, int level) const {
    // Empty when there is no catalogue or it does not know the rung. Callers check for that and
    // then show no message.
    const MergeItem* rung = _game->catalogue ? _game->catalogue->item(chain_id, level) : nullptr;
    return rung ? tr(rung->name_key.str()) : std::string();
}

// One message shows at a time: a new one replaces the old and starts the time again.
void BenchScreen::_say(const std::string& text) {
    _status->set_message(text);
    _message_left = MESSAGE_SECONDS;
}

void BenchScreen::_on_produced(Cell, Name, int) {
    _shell_haptic(PATTERN_PRODUCE);
    _mark_dirty();
    _refresh_orders();
}

void BenchScreen::_on_merged(Cell, Name chain_id, int level, bool is_generator) {
    _shell_haptic(PATTERN_MERGE);
    _play_merge_sound();
    if (is_generator) {
        // Levels count from 0 in the model and from 1 in the text, so level 0 reads as 1.
        _say(tr_format("SOURCE_UPGRADED", {Value(level + 1)}));
    } else if (std::string name = _rung_name(chain_id, level); !name.empty()) {
        // An unnamed rung leaves the earlier message standing instead of blanking it.
        _say(name);
    }
    _mark_dirty();
    _refresh_orders();
}

void BenchScreen::_on_sold(Cell, int64_t coins) {
    _say(tr_format("SOLD_FOR", {Value(coins)}));
    _refresh_orders();
}

void BenchScreen::_on_order_delivered(int, int64_t coins, int64_t stars) {
    _shell_haptic(PATTERN_ORDER);
    _play_order_sound();
    _say(tr_format("ORDER_PAID", {Value(coins), Value(stars)}));
    _mark_dirty();
    _refresh_all();
}

// The views are pointed at the new isle before anything is refreshed. Otherwise the board view
// would still hold the catalogue of the isle just left when _refresh_all draws it.
void BenchScreen::_on_level_changed(int, int, int64_t paid) {
    _point_views_at_level();
    _say(tr_format("LEVEL_ENTERED", {Value(tr(_game->level_name_key().str())), Value(paid)}));
    _mark_dirty();
    _refresh_all();
    _refresh_restore();
}

void BenchScreen::_on_restored(int index, Name unlocked) {
    // The model may have no track, the index may have no step, and a step may have no closing
    // text. Nothing is said in those cases.
    if (const RestorationStep* step = _game->track ? _game->track->step(index) : nullptr; step && !step->done_key.empty())
        _say(tr(step->done_key.str()));
    if (!unlocked.empty() && _game->catalogue) {
        if (const MergeChain* chain = _game->catalogue->chain(unlocked))
            _say(tr_format("CHAIN_OPENED", {Value(tr(chain->name_key.str()))}));
    }
    _mark_dirty();
    _refresh_all();
}

void BenchScreen::_on_discovered(Name chain_id, int level) {
    // A chain's first item, level 0, is found without a message, but the restore row is still
    // refreshed below, since the count of found items can be part of what it shows.
    if (level > 0) {
        if (std::string name = _rung_name(chain_id, level); !name.empty()) _say(tr_format("DISCOVERED", {Value(name)}));
    }
    _refresh_restore();
}

void BenchScreen::_on_energy_changed(int current, int maximum) {
    _energy->show_value(tr_format("ENERGY_VALUE", {Value(current), Value(maximum)}),
                        tr_format("ENERGY_READOUT", {Value(current), Value(maximum)}));
}

void BenchScreen::_on_wallet_changed(int64_t coins, int64_t stars) {
    _coins->show_value(tr_format("COIN_VALUE", {Value(coins)}), tr_format("COIN_READOUT", {Value(coins)}));
    _stars->show_value(tr_format("STAR_VALUE", {Value(stars)}), tr_format("STAR_READOUT", {Value(stars)}));
    // A pulse marks a gain, so spending does not set one off. While the remembered count is below
    // zero there is nothing to compare with, and the new count is only stored.
    if (_coins_shown >= 0 && coins > _coins_shown) _coins_pulse = _pulse_readout(_coins, _coins_pulse);
    if (_stars_shown >= 0 && stars > _stars_shown) _stars_pulse = _pulse_readout(_stars, _stars_pulse);
    // Stored after the comparisons above. Refreshing again with the same numbers therefore finds
    // no gain and leaves the readout still.
    _coins_shown = coins;
    _stars_shown = stars;
    _refresh_restore();
}

void BenchScreen::_on_refused(Name reason) {
    static const std::pair<Name, const char*> texts[] = {
        {MergeGame::REFUSED_NO_ENERGY, "REFUSED_NO_ENERGY"},
        {MergeGame::REFUSED_NO_ROOM, "REFUSED_NO_ROOM"},
        {MergeGame::REFUSED_RECHARGING, "REFUSED_RECHARGING"},
        {MergeGame::REFUSED_NOT_ENOUGH_STARS, "REFUSED_NOT_ENOUGH_STARS"},
        {MergeGame::REFUSED_TRACK_COMPLETE, "REFUSED_TRACK_COMPLETE"},
        {MergeGame::REFUSED_ORDER_UNFILLED, "REFUSED_ORDER_UNFILLED"},
    };
    // A reason that is not in the table is passed over without a message.
    for (const auto& [r, key] : texts)
        if (r == reason) {
            _say(tr(key));
            return;
        }
}

std::shared_ptr<Tween> BenchScreen::_pulse_readout(ReadoutRow* readout, const std::shared_ptr<Tween>& running) {
    // Two tweens on one scale would pull against each other, so the running one is stopped first.
    // It may have stopped half grown, which is why the reduced-motion branch sets the scale back
    // to 1.
    if (running) running->kill();
    if (_shell && _shell->is_reduced_motion()) {
        readout->set_scale({1, 1});
        return nullptr;
    }
    if (!readout->is_inside_tree()) return nullptr;
    auto pulse = Tween::create(*readout);
    pulse->tween_property(*readout, "scale", Vec2{READOUT_PULSE, READOUT_PULSE}, READOUT_PULSE_UP).set_ease(Ease::SineOut);
    pulse->tween_property(*readout, "scale", Vec2{1, 1}, READOUT_PULSE_DOWN).set_ease(Ease::SineOut);
    return pulse;
}

// Readout 1 stands for the coins and 2 for the stars; other numbers, and pulses that are no longer
// valid, give null.
std::shared_ptr<Tween> BenchScreen::readout_pulse(int readout) const {
    const auto& pulse = readout == 1 ? _coins_pulse : readout == 2 ? _stars_pulse : nullptr;
    return pulse && pulse->is_valid() ? pulse : nullptr;
}

// ---------------------------------------------------------------- play, pause, quit

void BenchScreen::_on_play_requested() {
    // Faces not yet warmed are finished before the game is shown, so the first visible frame does
    // not have to prepare them.
    _warm_fonts(true);
    _play_root->show();
    _start_main_tune();
    // Energy may have grown while the title was up, when _process does not refresh it, so it is
    // brought up to date before the rows are drawn.
    _game->refresh_energy();
    _refresh_all();
    if (_tutorial_step < COMPLETE && _shell) {
        // Stored before the shell looks at it, so its first-play help card never opens over the tour.
        _shell->set_setting(AppSettings::KEY_HAS_PLAYED, true);
        _queue_tutorial_step();
    }
}

// Puts away whatever belongs to play: the tune, the tour, a running drag, the sell zone and both
// overlays. An unfinished tour keeps its step and is queued again at the next play, whereas a
// replay simply ends. The game is then written at once instead of waiting for the countdown.
void BenchScreen::_on_quit_to_title_requested() {
    _play_root->hide();
    if (_main_tune) _main_tune->stop();
    _cancel_tutorial_wait();
    _tutorial->close();
    if (_tutorial_replaying) _finish_tutorial_replay();
    _board->cancel_drag();
    _status->hide_sell_zone();
    _map->close();
    _collection->close();
    _collection_opened_from_game = false;
    _write_save();
}

void BenchScreen::_on_pause_requested(Name) {
    _board->cancel_drag();
    _status->hide_sell_zone();
    // Asked before the tour is closed below, because afterwards the answer would always be no.
    // _on_resumed uses it to bring back a replay as well as the real tour.
    _tutorial_suspended = _tutorial->is_open();
    _cancel_tutorial_wait();
    _tutorial->close();
    _write_save();
}

void BenchScreen::_on_resumed() {
    _game->refresh_energy();
    _refresh_all();
    // The second test covers a step that was still waiting for its layout when the pause came:
    // nothing was open then, but the tour is not over.
    if (_tutorial_suspended || _tutorial_step < COMPLETE) {
        _tutorial_suspended = false;
        _queue_tutorial_step();
    }
}

void BenchScreen::_on_texts_changed() {
    // A new language or a table loaded late.
    if (!_game) return;
    // The key of the orders row does not cover the language, so without this the cards would keep
    // their old words.
    _orders_shown = false;
    _refresh_all();
    if (_shell && _game->difficulty) _shell->set_settings_action_value(_difficulty_value(*_game->difficulty));
    // An open step is queued and not shown at once, because new texts can move its target and the
    // layout has to run first.
    if (_tutorial->is_open()) _queue_tutorial_step();
}

void BenchScreen::_on_setting_changed(Name key, const Value& value) {
    if (key != AppSettings::KEY_REDUCED_MOTION) return;
    _map->set_reduced_motion(read_bool(value, false));
    // The open step was presented with the old setting, so it is presented again with the new one.
    if (_tutorial->is_open()) _queue_tutorial_step();
}

// ---------------------------------------------------------------- rows

void BenchScreen::_refresh_all() {
    // Sends the model's present values through the same handlers its signals use, so a readout
    // looks the same whether it follows a change or a full refresh.
    if (!_game) return;
    _on_energy_changed(_game->energy.current(), _game->energy.maximum());
    _on_wallet_changed(_game->coins, _game->stars);
    _refresh_orders();
    _board->refresh();
}

void BenchScreen::_refresh_restore() {
    _refresh_restore_state();
    _refresh_covered_controls();
}

void BenchScreen::_refresh_restore_state() {
    if (!_game) return;
    MergeGame& g = *_game;
    const int track_size = g.track ? g.track->size() : 0;
    const std::string isle_name = tr(g.level_name_key().str());
    // Isle and step count from 1 for the player. With 2 of 5 steps done this reads step 3 of 5,
    // and with all 5 done it stays at 5 instead of showing 6.
    _restore->isle_row()->set_fitted_text(tr_format(
        "LEVEL_READOUT", {Value(isle_name), Value(g.level + 1), Value(static_cast<int>(g.levels.size())),
                          Value(std::min(g.completed_steps() + 1, track_size)), Value(track_size)}));

    // Null when there is no track, when its steps are used up, or when the entry at that place is
    // missing.
    const RestorationStep* next = g.track ? g.track->step(g.completed_steps()) : nullptr;
    const bool finished = g.is_level_complete();
    const bool has_next = g.has_next_level();
    bool travelling = false;
    if (finished && has_next) {
        _restore->step_line()->set_fitted_text(tr_format("LEVEL_COMPLETE", {Value(isle_name)}));
        _restore->show_button(true, tr("LEVEL_ADVANCE"), true);
        travelling = true;
    } else if (finished) {
        _restore->step_line()->set_fitted_text(tr("TRACK_COMPLETE"));
        _restore->show_button(false, _restore->button()->text(), std::nullopt);
    } else if (!next) {
        const std::vector<Name> unmet = g.unmet_requirements();
        if (!unmet.empty()) {
            _restore->step_line()->set_fitted_text(_what_is_missing(unmet.front()));
            _restore->show_button(true, tr("LEVEL_ADVANCE"), false);
            travelling = true;
        } else {
            _restore->step_line()->set_fitted_text(tr("TRACK_COMPLETE"));
            _restore->show_button(false, _restore->button()->text(), std::nullopt);
        }
    } else {
        _restore->step_line()->set_fitted_text(tr(next->name_key.str()));
        // The last argument tells whether the wallet covers the cost: 5 stars against a cost of 5
        // is enough, 4 is not.
        _restore->show_button(true, tr_format("RESTORE_COST", {Value(next->stars)}), g.stars >= next->stars);
    }
    // Comes after the branches above, because the dressing depends on whether they left the button
    // disabled.
    _dress_restore_button(travelling);
}

void BenchScreen::_dress_restore_button(bool travelling) {
    Button* button = _restore->button();
    const Picture& icon = travelling ? _travel_icon : _build_icon;
    // The glow is for a journey that can be started now. A travel button that is still disabled
    // gets the travel icon with no special pill.
    if (!travelling || button->is_disabled()) {
        _restore->dress_button(icon, std::nullopt);
        return;
    }
    // Built from the button's normal style the first time it is needed and then kept, so later
    // refreshes do not put the glow on top of an already changed style.
    if (!_travel_pill) {
        // The ordinary pill with a grown gold glow; nothing else differs.
        StyleBox pill = button->style_for(ButtonState::Normal);
        pill.shadow_color = {TRAVEL_GOLD.r, TRAVEL_GOLD.g, TRAVEL_GOLD.b, TRAVEL_GLOW_ALPHA};
        pill.shadow_size = TRAVEL_GLOW_SIZE;
        _travel_pill = pill;
    }
    _restore->dress_button(icon, _travel_pill);
}

std::string BenchScreen::_what_is_missing(Name reason) const {
    if (reason == MergeGame::REQUIRES_TOP_ORDERS) {
        const int required = _game->difficulty ? _game->difficulty->top_orders_required : 0;
        // With 3 top orders required and 1 delivered the text asks for 2 more. The floor of 0
        // covers a delivered count that has passed the requirement.
        return tr_format("NEEDS_TOP_ORDERS", {Value(std::max(0, required - _game->top_orders_delivered))});
    }
    if (reason == MergeGame::REQUIRES_FULL_COLLECTION) {
        const auto [found, total] = _game->isle_discovery();
        return tr_format("NEEDS_FULL_COLLECTION", {Value(found), Value(total)});
    }
    return tr("TRACK_COMPLETE");
}

// The board must hold enough for the order in any case. On top of that, a replay enables no
// button, and the real tour enables only the order it points at, in its own step.
bool BenchScreen::_deliver_enabled(int slot) const {
    const MergeOrder* order = _game->orders.order_at(slot);
    if (!order || !order->is_fillable(_game->board)) return false;
    if (_tutorial_replaying) return false;
    if (_tutorial_step < COMPLETE) return _tutorial_step == DELIVER && slot == _tutorial_order_slot;
    return true;
}

// Called after almost any change, so it first hashes what the cards depend on: the catalogue, the
// wants, the rewards and whether each order can be delivered. Cards are rebuilt only when that key
// differs from the last one or _orders_shown was cleared.
void BenchScreen::_refresh_orders() {
    if (!_game) return;
    ShownKey key;
    key.add(reinterpret_cast<uintptr_t>(_game->catalogue.get()));
    for (int slot = 0; slot < OrderBook::SLOTS; ++slot) {
        const MergeOrder* order = _game->orders.order_at(slot);
        key.add(order ? 1 : 0);
        if (order) {
            for (const MergeOrder::Want& w : order->wants) {
                key.add(std::hash<Name>{}(w.chain));
                key.add(static_cast<uint64_t>(w.level));
                // needed() and not the written count goes in, so counts of 0 and 1, which ask for
                // the same, give the same key.
                key.add(static_cast<uint64_t>(w.needed()));
            }
            key.add(static_cast<uint64_t>(order->coins));
            key.add(static_cast<uint64_t>(order->stars));
        }
        key.add(_deliver_enabled(slot) ? 1 : 0);
    }
    // The same orders, payable alike, look the same: nothing to lay out or draw again.
    if (_orders_shown && key.h == _orders_shown_key) return;
    _orders_shown = true;
    _orders_shown_key = key.h;

    // Released cards leave at the end of the frame: a press of one of their buttons may be what
    // brought us here.
    int released = 0;
    for (const auto& child : _orders->children()) {
        // An earlier rebuild in the same frame may have left cards that are still waiting to go;
        // they have already been renamed and hidden.
        if (child->is_queued_for_deletion()) continue;
        // The old cards live until the end of the frame, so they give up their names to the new
        // ones and are hidden to keep them out of sight beside them.
        child->set_name("Released" + std::to_string(released++));
        if (auto* c = dynamic_cast<Control*>(child.get())) c->hide();
        child->queue_free();
    }
    for (int slot = 0; slot < OrderBook::SLOTS; ++slot) {
        auto* card = _orders->add(std::make_unique<OrderCard>("Order" + std::to_string(slot)));
        card->set_h_size_flags(SIZE_EXPAND_FILL);
        card->show_order(_game->orders.order_at(slot), _game->catalogue.get(), _deliver_enabled(slot));
        // Tracking the screen breaks the connection when the screen is destroyed, so the lambda
        // never runs with a dead this.
        card->delivered.connect(sigc::track_object([this, slot] { _on_deliver_pressed(slot); }, *this));
        _cards[static_cast<std::size_t>(slot)] = card;
    }
    // The restore row, the navigation buttons and this row are set again by whether an overlay
    // lies over them.
    _refresh_covered_controls();
}

OrderCard* BenchScreen::_order_card(int slot) const {
    if (slot < 0 || slot >= OrderBook::SLOTS) return nullptr;
    return _cards[static_cast<std::size_t>(slot)].get();
}

void BenchScreen::_on_restore_pressed() {
    MergeGame& g = *_game;
    if (g.is_level_complete() && g.has_next_level()) {
        // Kept from before the move, because advance_level changes g.level and the map needs both
        // ends of the journey.
        const int from_level = g.level;
        if (g.advance_level()) {
            _map->open_travel(&g, from_level);
            // Registered only after a successful move, when the map has been opened for the
            // flight.
            _register_map_panel();
        }
        return;
    }
    // The model refills empty slots after it announced the paid step.
    if (g.restore()) _refresh_orders();
}

void BenchScreen::_on_deliver_pressed(int slot) {
    if (_tutorial_replaying) return;
    if (_tutorial_step < COMPLETE) {
        // The card's button is normally disabled outside this step; the test here also holds for a
        // press that arrives before the row has been rebuilt.
        if (_tutorial_step != DELIVER || slot != _tutorial_order_slot) return;
        // The tour goes on only after a paid order, so a refused delivery leaves the step where it
        // is.
        if (!_game->deliver(slot)) return;
        _board->refresh();
        _advance_tutorial(MAP, true);
        return;
    }
    if (_game->deliver(slot)) _board->refresh();
}

// ---------------------------------------------------------------- sounds and vibration

void BenchScreen::_start_main_tune() {
    // Play can be requested while the tune is already running, and it is then left to go on
    // instead of starting over. A sound that failed to load is passed over.
    if (!_main_tune || !_main_tune->get_stream() || _main_tune->is_playing()) return;
    _main_tune->play();
}

KWAudioDirector* BenchScreen::_audio() const { return _shell ? _shell->get_audio() : nullptr; }

void BenchScreen::_play_merge_sound() {
    if (KWAudioDirector* audio = _audio()) audio->play_sfx(_merge_sound, MERGE_SOUND_DB);
}

void BenchScreen::_play_order_sound() {
    KWAudioDirector* audio = _audio();
    if (!audio) return;
    audio->play_sfx(_order_sound, ORDER_SOUND_DB);
    // The music is lowered for a moment so that the order's sound stands out from it.
    audio->duck_music(ORDER_DUCK_DB, ORDER_DUCK_ATTACK, ORDER_DUCK_HOLD);
}

void BenchScreen::_shell_haptic(Name id) {
    if (_shell) _shell->play_haptic(id);
}

KWHapticPattern BenchScreen::_pattern(Name id, std::vector<int> pulses, std::vector<double> strengths,
                                      std::vector<int> gaps) {
    KWHapticPattern p;
    p.pattern_id = id;
    p.durations_ms.assign(pulses.begin(), pulses.end());
    p.amplitudes.clear();
    for (double s : strengths) p.amplitudes.push_back(static_cast<float>(s));
    // Patterns given without gaps get one zero for each pulse, so {12} gets {0} and both lists
    // have the same length.
    if (gaps.empty()) gaps.assign(pulses.size(), 0);
    p.gaps_ms.assign(gaps.begin(), gaps.end());
    return p;
}

std::vector<KWHapticPattern> BenchScreen::_haptic_patterns() {
    return {
        _pattern(PATTERN_PRODUCE, {12}, {0.4}),
        _pattern(PATTERN_MERGE, {18}, {0.55}),
        _pattern(PATTERN_SELL, {10, 10}, {0.35, 0.35}, {40, 0}),
        _pattern(PATTERN_ORDER, {20, 30}, {0.6, 0.9}, {50, 0}),
    };
}

void BenchScreen::_register_haptics() {
    for (const KWHapticPattern& p : _haptic_patterns()) _shell->register_haptic_pattern(&p);
}

// ---------------------------------------------------------------- overlays and layout

void BenchScreen::_on_map_requested() {
    if (_tutorial_replaying) return;
    if (_tutorial_step < COMPLETE) {
        if (_tutorial_step != MAP) return;
        // Pressing the button is the last thing the tour asks for. The tour is finished first,
        // which closes its guide and gives the other buttons back, and the map then opens as in
        // ordinary play.
        _finish_tutorial();
    }
    _map->open(_game.get());
    _register_map_panel();
}

void BenchScreen::_register_map_panel() {
    if (!_shell) return;
    // The shell is handed two calls, one to ask whether the map is open and one to close it, so it
    // can dismiss the panel without knowing its type.
    _shell->register_panel(sigc::mem_fun(*_map, &IsleMap::is_open), sigc::mem_fun(*_map, &IsleMap::close));
}

void BenchScreen::_on_collection_requested() {
    // Remembers that the title opened the panel, which decides how _on_collection_dismissed closes
    // it.
    _collection_opened_from_game = false;
    _collection->open(_game.get());
    _register_collection_panel();
}

void BenchScreen::_on_game_collection_requested() {
    _collection_opened_from_game = true;
    _collection->open(_game.get());
    _register_collection_panel();
}

void BenchScreen::_register_collection_panel() {
    if (!_shell) return;
    // Closing goes through _on_collection_dismissed and not straight to the panel, so the title's
    // own state is handled as well.
    _shell->register_panel(sigc::mem_fun(*_collection, &CollectionPanel::is_open),
                           sigc::mem_fun(*this, &BenchScreen::_on_collection_dismissed));
}

void BenchScreen::_on_collection_closed() {
    _collection_opened_from_game = false;
    _collection->close();
}

// Opened from the game, the panel is closed here. Opened from the title, the shell is asked to end
// its title action instead, and _on_collection_closed closes the panel when the shell announces
// it.
void BenchScreen::_on_collection_dismissed() {
    if (_collection_opened_from_game || !_shell) {
        _collection_opened_from_game = false;
        _collection->close();
        return;
    }
    _shell->close_title_action();
}

bool BenchScreen::_is_covered() const { return _collection->is_visible() || _map->is_visible(); }

// Runs whenever an overlay shows or hides, and after rows are rebuilt, so freshly made cards and
// buttons follow the same rule as those already there.
void BenchScreen::_refresh_covered_controls() {
    const bool covered = _is_covered();
    _collection_button->set_visible(!covered);
    _map_button->set_visible(!covered);
    _status->marker()->set_visible(!covered);
    _orders->set_visible(!covered);
    _restore->set_covered(covered);
}

void BenchScreen::_on_safe_margins_changed(const std::array<double, 4>& margins) {
    // Margins become whole and never negative: 47.6 turns into 47 and -3 into 0. Their order is
    // left, top, right, bottom.
    for (std::size_t i = 0; i < 4; ++i) _margins[i] = std::max(0.0, std::floor(margins[i]));
    const auto [left, top, right, bottom] = _margins;
    _safe->set_margin(SIDE_LEFT, EDGE_MARGIN + left);
    _safe->set_margin(SIDE_TOP, EDGE_MARGIN + top);
    _safe->set_margin(SIDE_RIGHT, EDGE_MARGIN + right);
    // The bottom keeps extra room for the band that holds the shell's buttons and this screen's
    // own two.
    _safe->set_margin(SIDE_BOTTOM, EDGE_MARGIN + SHELL_BUTTON_BAND + bottom);
    // The overlays do not lie inside _safe, so they are given the margins themselves.
    _map->set_safe_margins(_margins);
    _collection->set_safe_margins(_margins);
    _place_bottom_buttons();
}

void BenchScreen::_place_bottom_buttons() {
    if (!_collection_button || !_map_button) return;
    const auto [left, top, right, bottom] = _margins;
    (void)top;
    // One group centred between the shell's corner buttons, both buttons as wide as the wider
    // one needs and never narrower than the navigation width.
    const double width = std::max({_navigation_width, _collection_button->get_combined_minimum_size().x,
                                   _map_button->get_combined_minimum_size().x});
    // Measured from the middle of the screen. A left margin of 40 and a right one of 0 shift the
    // pair 20 to the right, the middle of the free width.
    const double centre = (left - right) / 2;
    const double group = 2 * width + BUTTON_GAP;
    // Both edges are anchored to the bottom, so the offsets are negative and count upwards from
    // it.
    const double top_edge = -(SHELL_BUTTON_INSET + BUTTON_HEIGHT + bottom);
    const double bottom_edge = -(SHELL_BUTTON_INSET + bottom);
    auto place = [&](Button* b, double from) {
        b->set_anchor(SIDE_LEFT, 0.5);
        b->set_anchor(SIDE_RIGHT, 0.5);
        b->set_anchor(SIDE_TOP, 1);
        b->set_anchor(SIDE_BOTTOM, 1);
        b->set_offset(SIDE_LEFT, from);
        b->set_offset(SIDE_RIGHT, from + width);
        b->set_offset(SIDE_TOP, top_edge);
        b->set_offset(SIDE_BOTTOM, bottom_edge);
    };
    // With buttons 200 wide and a gap of 20, say, the group is 420 wide: the first button starts
    // 210 left of the centre and the second 10 right of it.
    place(_collection_button, centre - group / 2);
    place(_map_button, centre - group / 2 + width + BUTTON_GAP);
}

// ---------------------------------------------------------------- difficulty and questions

void BenchScreen::_apply_difficulty(int index) {
    // An index outside the list is moved to its nearest end, so -1 picks the first difficulty.
    const int clamped = std::clamp(index, 0, static_cast<int>(_difficulties.size()) - 1);
    const auto& chosen = _difficulties[static_cast<std::size_t>(clamped)];
    _game->difficulty = chosen;
    // A difficulty whose record did not load has no name to show, so the settings row is left as
    // it was.
    if (_shell && chosen) _shell->set_settings_action(Name("DIFFICULTY_LABEL"), _difficulty_value(*chosen));
}

std::string BenchScreen::_difficulty_value(const Difficulty& chosen) const { return tr(chosen.name_key.str()); }

std::string BenchScreen::_difficulty_choice_value(const Difficulty& chosen) const {
    return tr(chosen.choice_or_name_key().str());
}

// Finds the model's difficulty by comparing pointers, which works because _apply_difficulty hands
// over the very object held in this list. Without a match the answer is 0.
int BenchScreen::_difficulty_index() const {
    for (std::size_t i = 0; i < _difficulties.size(); ++i)
        if (_game && _game->difficulty && _difficulties[i] == _game->difficulty) return static_cast<int>(i);
    return 0;
}

void BenchScreen::_on_difficulty_pressed() {
    if (!_shell) return;
    _picker_question = ASKS_DIFFICULTY;
    std::vector<std::string> options;
    // A missing record still gets an empty entry; leaving it out would shift the later ones, and
    // the chosen index would mean the wrong difficulty.
    for (const auto& d : _difficulties) options.push_back(d ? _difficulty_choice_value(*d) : std::string());
    _shell->open_settings_choice(Name("DIFFICULTY_TITLE"), options, _difficulty_index());
}

// The shell has one picker for several questions and answers with a bare index, so
// _picker_question tells what the index belongs to.
void BenchScreen::_on_picker_chosen(int index) {
    // Cleared first, so no later answer is read as one to this question.
    const Name question = _picker_question;
    _picker_question = ASKS_NOTHING;
    if (question == ASKS_WORLD) {
        _collection->show_world(index);
        return;
    }
    if (question == ASKS_MAP_WORLD) {
        _map->show_world(index);
        return;
    }
    if (question == ASKS_RESTART) {
        // Index 0 is the yes. Any other answer leaves the running game and its difficulty as they
        // are.
        if (index == 0) _start_over_on(_pending_difficulty);
        return;
    }
    if (index == _difficulty_index()) return;
    // Kept aside because the restart question below gives an answer of its own, and by then this
    // index would be lost.
    _pending_difficulty = index;
    // A game nobody has played yet has nothing to lose, so it starts over without the second
    // question.
    if (_game->is_untouched()) {
        _start_over_on(index);
        return;
    }
    _picker_question = ASKS_RESTART;
    if (_shell)
        _shell->open_settings_choice(Name("DIFFICULTY_RESTART_TITLE"),
                                     {tr("DIFFICULTY_RESTART_YES"), tr("DIFFICULTY_RESTART_NO")}, 1);
}

// The difficulty is set before start_new, so the new game begins under it. The tour is put back
// before the rows are refreshed, because the Deliver buttons depend on its step, and the save at
// the end replaces the old game at once.
void BenchScreen::_start_over_on(int index) {
    const int clamped = std::clamp(index, 0, static_cast<int>(_difficulties.size()) - 1);
    _apply_difficulty(clamped);
    if (_shell) _shell->set_setting(DIFFICULTY_KEY, clamped);
    _game->start_new();
    // The overlays showed the game that has just ended.
    _map->close();
    _collection->close();
    _collection_opened_from_game = false;
    _tutorial_replaying = false;
    _tutorial_step = _shell ? TAP_SOURCE : COMPLETE;
    _cancel_tutorial_wait();
    _tutorial->close();
    _point_views_at_level();
    _refresh_all();
    _refresh_restore();
    _write_save();
}

void BenchScreen::_on_world_choice_requested(std::vector<std::string> options, int current) {
    if (!_shell) return;
    _picker_question = ASKS_WORLD;
    _shell->open_settings_choice(Name("WORLD_TITLE"), options, current);
}

void BenchScreen::_on_map_world_choice_requested(std::vector<std::string> options, int current) {
    if (!_shell) return;
    _picker_question = ASKS_MAP_WORLD;
    _shell->open_settings_choice(Name("WORLD_TITLE"), options, current);
}

// ---------------------------------------------------------------- the guided tour

BenchScreen::TutorialStep BenchScreen::_shown_step() const {
    // A replay has its own step, so going through the tour again never moves the real one.
    return _tutorial_replaying ? _tutorial_replay_step : _tutorial_step;
}

// The step is stored before the orders are refreshed, because _deliver_enabled reads it. Showing
// the next step waits for the layout, since a rebuilt card has no place on the screen yet.
void BenchScreen::_advance_tutorial(TutorialStep to, bool rebuild_orders) {
    _tutorial_step = to;
    _mark_dirty();
    // The row's Deliver buttons follow the step.
    if (rebuild_orders) _refresh_orders();
    _queue_tutorial_step();
}

// While the real tour is running this just shows its current step again. Once it is complete, the
// same button starts a replay from the first step, in which nothing reaches the model.
void BenchScreen::_on_guide_requested() {
    if (_tutorial_step < COMPLETE) {
        _present_tutorial_step();
        return;
    }
    _tutorial_replaying = true;
    _tutorial_replay_step = TAP_SOURCE;
    _present_tutorial_step();
}

void BenchScreen::_on_tutorial_skipped() {
    if (_tutorial_replaying) _finish_tutorial_replay();
    else _finish_tutorial();
}

void BenchScreen::_on_tutorial_advanced() {
    if (!_tutorial_replaying) return;
    // Steps are used as plain numbers in playing order, so one more is the next step, and reaching
    // COMPLETE ends the replay.
    _tutorial_replay_step = static_cast<TutorialStep>(_tutorial_replay_step + 1);
    if (_tutorial_replay_step >= COMPLETE) {
        _finish_tutorial_replay();
        return;
    }
    _present_tutorial_step();
}

// Ends the real tour, whether it was played through or skipped. The result is written straight
// away, so the tour does not return at the next start.
void BenchScreen::_finish_tutorial() {
    _tutorial_step = COMPLETE;
    _cancel_tutorial_wait();
    _tutorial->close();
    _tutorial_suspended = false;
    _restore_normal_controls();
    _write_save();
}

void BenchScreen::_finish_tutorial_replay() {
    // Cleared before the controls are restored; otherwise _deliver_enabled would still keep the
    // cards' buttons disabled. The saved step is unchanged, so there is nothing to write.
    _tutorial_replaying = false;
    _cancel_tutorial_wait();
    _tutorial->close();
    _restore_normal_controls();
}

void BenchScreen::_restore_normal_controls() {
    _collection_button->set_disabled(false);
    _map_button->set_disabled(false);
    _status->guide()->set_disabled(false);
    _refresh_restore();
    // Makes sure the row is built again even when its key has not changed.
    _orders_shown = false;
    _refresh_orders();
}

// Raising one number alone breaks the match that _process looks for. With both at 5, a cancel
// gives 6 against 5 and the waiting step is not shown.
void BenchScreen::_cancel_tutorial_wait() { ++_tutorial_layout_request; }

void BenchScreen::_queue_tutorial_step() {
    // A new request takes the place of an older one: both numbers move on together, and the count
    // of looks starts again.
    _tutorial_wait_request = ++_tutorial_layout_request;
    _tutorial_wait_asked = tree() ? tree()->frame_count() : 0;
    _tutorial_wait_looks = 0;
}

void BenchScreen::_present_tutorial_after_layout() {
    // The first look falls on the frame after the request: the layout has run by then.
    if (!tree() || tree()->frame_count() <= _tutorial_wait_asked) return;
    if (_tutorial_target_is_laid_out()) {
        // Cleared before presenting, because _present_tutorial_step may queue a new wait, which
        // must not be wiped out afterwards.
        _tutorial_wait_request = -1;
        _present_tutorial_step();
        return;
    }
    // Each frame without a settled target counts as one look. At the limit the wait ends with a
    // warning instead of going on for as long as the screen lives.
    if (++_tutorial_wait_looks >= TUTORIAL_LAYOUT_ATTEMPTS) {
        _tutorial_wait_request = -1;
        log_warning("Tutorial target did not settle inside its container.");
    }
}

bool BenchScreen::_tutorial_target_is_laid_out() const {
    auto has_area = [](const Rect2& r) { return r.size.x > 0 && r.size.y > 0; };
    switch (_shown_step()) {
    case TAP_SOURCE:
    case MERGE: return _board->is_visible_in_tree() && has_area(_board->global_rect());
    case DELIVER: {
        // The slot is looked up afresh, since _tutorial_order_slot is not set until the step is
        // presented.
        const int slot = TourTargets::find_order_slot(_game->orders, _game->board, _tutorial_replaying);
        const OrderCard* card = _order_card(slot);
        if (!card || !card->is_visible_in_tree()) return false;
        const Rect2 row = _orders->global_rect(), r = card->global_rect();
        // A card just added may have no size yet or lie outside its row. The half unit on each
        // side allows for rounding in the layout.
        return has_area(row) && has_area(r) && r.position.x >= row.position.x - 0.5 &&
               r.position.y >= row.position.y - 0.5 && r.end().x <= row.end().x + 0.5 && r.end().y <= row.end().y + 0.5;
    }
    case MAP: return _map_button->is_visible_in_tree() && has_area(_map_button->global_rect());
    case COMPLETE: return false;
    }
    return false;
}

Rect2 BenchScreen::_cell_screen_rect(Cell cell) const {
    const Rect2 local = _board->rect_of(cell);
    const Vec2 a = _board->to_global(local.position), b = _board->to_global(local.end());
    // The corners are sorted after the conversion, so the size is not negative even if the
    // transform swaps them.
    const Vec2 lo{std::min(a.x, b.x), std::min(a.y, b.y)}, hi{std::max(a.x, b.x), std::max(a.y, b.y)};
    return {lo, hi - lo};
}

void BenchScreen::_present_tutorial_step() {
    // Steps are not shown behind the title; the next play request queues the tour again.
    if (!_game || !_play_root->is_visible()) return;
    const TutorialStep shown = _shown_step();
    if (shown >= COMPLETE) {
        _tutorial->close();
        return;
    }
    _restore->button()->set_disabled(true);
    _collection_button->set_disabled(true);
    _status->guide()->set_disabled(true);
    // The map button works only in the real tour's map step, where pressing it is the task. A
    // replay merely points at it.
    _map_button->set_disabled(!(shown == MAP && !_tutorial_replaying));
    const bool reduced = _shell && _shell->is_reduced_motion();
    const bool demonstration = _tutorial_replaying;
    bool presented = false;
    switch (shown) {
    case TAP_SOURCE:
        // The cell is remembered, because _on_cell_tapped accepts a tap on this one alone.
        _tutorial_source = TourTargets::find_source(_game->board, TourTargets::starter_chain(_game->catalogue.get()));
        if (_tutorial_source == NO_CELL) {
            // With no source to point at, the tour or the replay ends the same way as when the
            // player skips it.
            _on_tutorial_skipped();
            return;
        }
        presented = _tutorial->present(tr("TUTORIAL_TAP_SOURCE"), _cell_screen_rect(_tutorial_source), {}, reduced,
                                       demonstration);
        break;
    case MERGE: {
        const Name preferred = _tutorial_replaying ? Name() : TourTargets::starter_chain(_game->catalogue.get());
        // The real tour passes the starter chain as its preferred one; a replay passes an empty
        // name.
        _tutorial_pair = TourTargets::find_merge_pair(_game->board, preferred, !_tutorial_replaying);
        const bool real = _tutorial_pair.size() == 2;
        if (!real) _tutorial_pair = TourTargets::fallback_pair(_game->board, _tutorial_replaying);
        if (_tutorial_pair.size() < 2) {
            _on_tutorial_skipped();
            return;
        }
        // The text depends on whether a true pair was found or the fallback cells are used just to
        // show the movement.
        presented = _tutorial->present(tr(real ? "TUTORIAL_MERGE" : "TUTORIAL_MERGE_SHOWN"),
                                       _cell_screen_rect(_tutorial_pair[0]), _cell_screen_rect(_tutorial_pair[1]),
                                       reduced, demonstration);
        break;
    }
    case DELIVER: {
        _tutorial_order_slot = TourTargets::find_order_slot(_game->orders, _game->board, _tutorial_replaying);
        const OrderCard* card = _order_card(_tutorial_order_slot);
        if (!card) {
            // Without a card there is no rectangle to point at, so the step goes back to waiting
            // for the layout.
            _queue_tutorial_step();
            return;
        }
        presented = _tutorial->present(tr("TUTORIAL_DELIVER"), card->global_rect(), {}, reduced, demonstration);
        break;
    }
    case MAP:
        presented = _tutorial->present(tr("TUTORIAL_MAP"), _map_button->global_rect(), {}, reduced, demonstration);
        break;
    case COMPLETE: break;
    }
    // A refused step leaves nothing shown: the buttons it took away come back.
    if (!presented) {
        _collection_button->set_disabled(false);
        _map_button->set_disabled(false);
        _status->guide()->set_disabled(false);
        // The restore button is not simply enabled like the others: whether it may be pressed
        // depends on the stars and the isle, so its state is worked out again.
        _refresh_restore();
    }
}

// ---------------------------------------------------------------- debug unlock

void BenchScreen::_apply_test_unlock() {
    // Outside debug builds the isle row keeps its usual mouse filter and the command-line argument
    // is not looked at.
    if (!Device::instance().is_debug_build()) return;
    Label* isle_row = _restore->isle_row();
    isle_row->set_mouse_filter(MouseFilter::Stop);
    isle_row->gui_input.connect(sigc::mem_fun(*this, &BenchScreen::_on_isle_row_input));
    if (Device::instance().has_argument("--unlocked")) _set_test_unlock(true);
}

void BenchScreen::_on_isle_row_input(const InputEvent& event) {
    if (event.type == InputType::PointerPress) {
        // Zero means that no press is being timed, so a release without a press before it is
        // ignored.
        _unlock_held_since = _game->now();
    } else if (event.type == InputType::PointerRelease && _unlock_held_since != 0) {
        _finish_isle_row_hold();
    }
}

void BenchScreen::_finish_isle_row_hold() {
    const double held = _game->now() - _unlock_held_since;
    // Cleared before the length is judged, so a short press does not carry over into the next one.
    _unlock_held_since = 0;
    if (held < TEST_UNLOCK_HOLD) return;
    // A long press switches the state over, so holding the row again locks the isles.
    _set_test_unlock(!_game->unlocked_for_testing);
}

void BenchScreen::_set_test_unlock(bool unlocked) {
    _game->unlocked_for_testing = unlocked;
    // The flag changes which isles count as finished, so the restore row is worked out again
    // before the message is shown.
    _refresh_restore();
    if (unlocked) {
        _say(tr("UNLOCKED_ON"));
        log_info("Wendmoor: unlocked for testing -- every isle counts as finished.");
        log_warning("Wendmoor: every isle counts as finished. Not a shipping state.");
    } else {
        _say(tr("UNLOCKED_OFF"));
        log_info("Wendmoor: locked again.");
    }
}

// Changes the existing theme object in place, the one already given to the play area and the
// tutorial layer.
void BenchScreen::_follow_app_fonts() { GameTheme::follow_app_fonts(*_theme); }
