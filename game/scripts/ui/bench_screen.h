#pragma once
// The game screen, the one screen of the game, mounted by the app shell through its contract. It
// owns one MergeGame for its whole life and turns it into a playable board: the readouts, the
// restore row, the orders row, the board, the status line and the sell zone, the isle map and
// the collection, the guided tour, music, cues and vibration, and the game record that it keeps
// in the shell's settings. It never keeps a copy of the game's state: every reaction to the
// model composes what it shows again from the model.
//
// Without a shell it still builds and begins a game, which stays hidden: nothing asks for Play.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/scripts/app_game_screen.h"
#include "game/scripts/cell.h"
#include "platform/core/name.h"
#include "platform/core/picture.h"
#include "platform/core/signal.h"
#include "platform/core/value.h"
#include "platform/render/text_style.h"
#include "platform/ui/control.h"
#include "platform/ui/style_box.h"

class AppShell;
class AudioStream;
class AudioStreamPlayer;
class BoardView;
class Button;
class CollectionPanel;
class Difficulty;
class HBoxContainer;
class IsleMap;
class KWAudioDirector;
class KWGuidedGestureOverlay;
class KWHapticPattern;
class Label;
class MarginContainer;
class MergeGame;
class OrderCard;
class ReadoutRow;
class RestoreRow;
class StatusPanel;
class Theme;
class Tween;
class WorldSet;

class BenchScreen : public Control, public AppGameScreen {
public:
    enum TutorialStep { TAP_SOURCE = 0, MERGE = 1, DELIVER = 2, MAP = 3, COMPLETE = 4 };

    static constexpr const char* WORLDS = "game/resources/levels/worlds";
    static inline const Name SAVE_KEY{"game"};
    static inline const Name DIFFICULTY_KEY{"difficulty"};
    static constexpr std::array<const char*, 3> DIFFICULTIES{
        "game/resources/difficulty/easy", "game/resources/difficulty/medium", "game/resources/difficulty/hard"};
    static constexpr const char* TUTORIAL_SAVE_FIELD = "tutorial_step";
    static constexpr int TUTORIAL_LAYOUT_ATTEMPTS = 8;
    static constexpr double MESSAGE_SECONDS = 2.2;
    static constexpr double SAVE_DELAY = 1.5;
    static constexpr double READOUT_PULSE = 1.1;
    static constexpr double READOUT_PULSE_UP = 0.09;
    static constexpr double READOUT_PULSE_DOWN = 0.13;
    static constexpr double EDGE_MARGIN = 24;
    static constexpr double SHELL_BUTTON_BAND = 152;
    static constexpr double SHELL_BUTTON_INSET = 40;
    static constexpr double BUTTON_HEIGHT = 96;
    // The shell's corner buttons: their outer margin and width, inside its safe layer.
    static constexpr double CORNER_BUTTON_MARGIN = 40;
    static constexpr double CORNER_BUTTON_WIDTH = 124;
    static constexpr double BUTTON_GAP = 24;
    static constexpr double BUTTON_ICON_WIDTH = 52;
    static constexpr double ROW_SEPARATION = 14;
    static constexpr double ORDER_SEPARATION = 12;
    static constexpr const char* BUILD_ICON = "assets/game/art/icons/build.png";
    static constexpr const char* TRAVEL_ICON = "assets/game/art/icons/travel.png";
    static constexpr const char* ENERGY_ICON = "assets/game/art/icons/energy.png";
    static constexpr const char* COIN_ICON = "assets/game/art/icons/coin.png";
    static constexpr const char* STAR_ICON = "assets/game/art/icons/star.png";
    static constexpr const char* MAP_ICON = "assets/game/art/icons/map.png";
    static constexpr const char* COLLECTION_ICON = "assets/app/art/icons/collections.png";
    static constexpr Color TRAVEL_GOLD{0.91, 0.82, 0.514, 1.0};
    static constexpr double TRAVEL_GLOW_ALPHA = 0.34;
    static constexpr double TRAVEL_GLOW_SIZE = 22;
    static constexpr double TEST_UNLOCK_HOLD = 1.2;
    static constexpr const char* MAIN_TUNE = "assets/game/audio/music/main_tune.mp3";
    // Inside the window the mix with the shell's pause loop allows (-10.09 to -8.92 dB).
    static constexpr double MAIN_TUNE_DB = -9.5;
    static constexpr const char* MERGE_SOUND = "assets/game/audio/sfx/merge.mp3";
    static constexpr double MERGE_SOUND_DB = -14.0;
    static constexpr const char* ORDER_SOUND = "assets/game/audio/sfx/order_delivered.mp3";
    static constexpr double ORDER_SOUND_DB = -18.0;
    static constexpr double ORDER_DUCK_DB = -3.0;
    static constexpr double ORDER_DUCK_ATTACK = 0.1;
    static constexpr double ORDER_DUCK_HOLD = 0.6;

    static inline const Name PATTERN_PRODUCE{"produce"};
    static inline const Name PATTERN_MERGE{"merge"};
    static inline const Name PATTERN_SELL{"sell"};
    static inline const Name PATTERN_ORDER{"order"};

    // The pending shell questions.
    static inline const Name ASKS_NOTHING{""};
    static inline const Name ASKS_DIFFICULTY{"difficulty"};
    static inline const Name ASKS_RESTART{"restart"};
    static inline const Name ASKS_WORLD{"world"};
    static inline const Name ASKS_MAP_WORLD{"map_world"};

    BenchScreen();
    ~BenchScreen() override;
    const char* kind() const override { return "BenchScreen"; }

    // --- The contract's hooks ---
    // Exactly "game" (an empty map: no game yet) and "difficulty" (0, easy).
    Value get_save_defaults() override;
    void configure_shell(AppShell& shell) override;

    // --- What tests and tools read ---
    MergeGame* game() const { return _game.get(); }
    AppShell* shell() const { return _shell; }
    TutorialStep tutorial_step() const { return _tutorial_step; }
    bool is_tutorial_replaying() const { return _tutorial_replaying; }
    TutorialStep tutorial_replay_step() const { return _tutorial_replay_step; }
    // The cells and slot the tour's steps were last shown on.
    Cell tutorial_source() const { return _tutorial_source; }
    const std::vector<Cell>& tutorial_pair() const { return _tutorial_pair; }
    int tutorial_order_slot() const { return _tutorial_order_slot; }
    KWGuidedGestureOverlay* tutorial_overlay() const { return _tutorial; }
    // Seconds until the pending write of the record; 0 when none is pending.
    double save_due() const { return _save_due; }
    double message_left() const { return _message_left; }
    Name pending_question() const { return _picker_question; }
    // The card showing a slot now (the newest of the row), or none.
    OrderCard* order_card(int slot) const { return _order_card(slot); }
    // The record as it would be written now.
    Value save_record() const;
    // What the restore row says an isle still lacks for a requirement the model names.
    std::string what_is_missing(Name reason) const { return _what_is_missing(reason); }
    // The running pulse of a readout (0 energy, 1 coins, 2 stars), or none.
    std::shared_ptr<Tween> readout_pulse(int readout) const;
    // Faces of the screen's own texts not yet warmed (shaped and rasterised once, behind the title).
    int cold_text_faces() const { return static_cast<int>(_font_warmups.size()); }
    // The three difficulties in order; a missing record is none.
    const std::array<std::shared_ptr<const Difficulty>, 3>& difficulties() const { return _difficulties; }

protected:
    void _ready() override;
    void _exit_tree() override;
    void _process(double delta) override;

private:
    // Start-up and beginning a game.
    void _build();
    void _begin(const Value* saved);
    void _point_views_at_level();
    void _connect_model();
    void _connect_shell();
    void _configure_overlays();
    void _register_haptics();

    // Board input.
    void _on_cell_tapped(Cell cell);
    void _on_drag_started(Cell cell);
    void _on_drag_moved(Vec2 where);
    void _on_drag_finished(Cell from, Cell to, Vec2 where);
    int _order_slot_at(Vec2 screen_point) const;
    void _deliver_by_drag(int slot, Cell from);
    Vec2 _board_to_screen(Vec2 where) const;

    // Reactions to the model.
    void _on_produced(Cell cell, Name chain_id, int level);
    void _on_merged(Cell cell, Name chain_id, int level, bool is_generator);
    void _on_sold(Cell cell, int64_t coins);
    void _on_order_delivered(int slot, int64_t coins, int64_t stars);
    void _on_restored(int index, Name unlocked);
    void _on_level_changed(int from_level, int to_level, int64_t paid);
    void _on_discovered(Name chain_id, int level);
    void _on_energy_changed(int current, int maximum);
    void _on_wallet_changed(int64_t coins, int64_t stars);
    void _on_refused(Name reason);
    void _say(const std::string& text);
    std::shared_ptr<Tween> _pulse_readout(ReadoutRow* readout, const std::shared_ptr<Tween>& running);
    std::string _rung_name(Name chain_id, int level) const;

    // Play, pause, quit and saving.
    void _on_play_requested();
    void _on_quit_to_title_requested();
    void _on_pause_requested(Name reason);
    void _on_resumed();
    void _on_setting_changed(Name key, const Value& value);
    void _on_texts_changed();
    void _mark_dirty();
    void _write_save();
    void _press_play_if_asked();

    // Rows.
    void _refresh_all();
    void _refresh_restore();
    void _refresh_restore_state();
    void _dress_restore_button(bool travelling);
    std::string _what_is_missing(Name reason) const;
    void _refresh_orders();
    OrderCard* _order_card(int slot) const;
    bool _deliver_enabled(int slot) const;
    void _on_restore_pressed();
    void _on_deliver_pressed(int slot);

    // Sounds and vibration.
    void _start_main_tune();
    void _play_merge_sound();
    void _play_order_sound();
    KWAudioDirector* _audio() const;
    void _shell_haptic(Name id);
    static std::vector<KWHapticPattern> _haptic_patterns();
    static KWHapticPattern _pattern(Name id, std::vector<int> pulses, std::vector<double> strengths,
                                    std::vector<int> gaps = {});

    // Overlays, covered controls and layout.
    void _on_map_requested();
    void _register_map_panel();
    void _on_collection_requested();
    void _on_game_collection_requested();
    void _register_collection_panel();
    void _on_collection_closed();
    void _on_collection_dismissed();
    void _refresh_covered_controls();
    void _on_safe_margins_changed(const std::array<double, 4>& margins);
    void _place_bottom_buttons();
    bool _is_covered() const;

    // Difficulty and world questions.
    void _apply_difficulty(int index);
    std::string _difficulty_value(const Difficulty& chosen) const;
    std::string _difficulty_choice_value(const Difficulty& chosen) const;
    int _difficulty_index() const;
    void _on_difficulty_pressed();
    void _on_picker_chosen(int index);
    void _start_over_on(int index);
    void _on_world_choice_requested(std::vector<std::string> options, int current);
    void _on_map_world_choice_requested(std::vector<std::string> options, int current);

    // The guided tour.
    // Whether a gesture takes the ordinary road: no step pending and no replay.
    bool _tour_lets_through() const;
    TutorialStep _shown_step() const;
    void _on_guide_requested();
    void _on_tutorial_skipped();
    void _on_tutorial_advanced();
    void _finish_tutorial();
    void _finish_tutorial_replay();
    void _restore_normal_controls();
    void _queue_tutorial_step();
    void _cancel_tutorial_wait();
    void _present_tutorial_after_layout();
    bool _tutorial_target_is_laid_out() const;
    void _present_tutorial_step();
    Rect2 _cell_screen_rect(Cell cell) const;
    void _advance_tutorial(TutorialStep to, bool rebuild_orders);

    // Debug unlock.
    void _apply_test_unlock();
    void _on_isle_row_input(const InputEvent& event);
    void _finish_isle_row_hold();
    void _set_test_unlock(bool unlocked);

    void _follow_app_fonts();
    void _queue_font_warmups();
    void _warm_fonts(bool all);

    AppShell* _shell = nullptr;
    std::unique_ptr<MergeGame> _game;
    std::shared_ptr<const WorldSet> _worlds;
    std::array<std::shared_ptr<const Difficulty>, 3> _difficulties;
    std::shared_ptr<Theme> _theme;
    std::vector<TextStyle> _font_warmups;
    bool _started = false;
    bool _leaving_done = false;
    bool _told_record_held = false;
    bool _play_asked = false;

    // Tour.
    TutorialStep _tutorial_step = COMPLETE;
    bool _tutorial_replaying = false;
    TutorialStep _tutorial_replay_step = TAP_SOURCE;
    Cell _tutorial_source = NO_CELL;
    std::vector<Cell> _tutorial_pair;
    int _tutorial_order_slot = 0;
    bool _tutorial_suspended = false;
    int _tutorial_layout_request = 0;
    // The layout wait under way: its request number, the frame it was asked in and the frames
    // it has looked; no wait while the number is not the newest request.
    int _tutorial_wait_request = -1;
    uint64_t _tutorial_wait_asked = 0;
    int _tutorial_wait_looks = 0;

    // Saving and the status line.
    double _save_due = 0;
    double _message_left = 0;

    // Readouts.
    int64_t _coins_shown = -1;
    int64_t _stars_shown = -1;
    std::shared_ptr<Tween> _coins_pulse;
    std::shared_ptr<Tween> _stars_pulse;

    // Rows.
    std::optional<StyleBox> _travel_pill;
    std::array<Handle<OrderCard>, 3> _cards;
    uint64_t _orders_shown_key = 0;
    bool _orders_shown = false;

    // Overlays and questions.
    bool _collection_opened_from_game = false;
    Name _picker_question = ASKS_NOTHING;
    int _pending_difficulty = 0;
    std::array<double, 4> _margins{0, 0, 0, 0};
    double _navigation_width = 300;

    // Debug unlock.
    double _unlock_held_since = 0;

    // Pictures and sounds.
    Picture _build_icon;
    Picture _travel_icon;
    std::shared_ptr<AudioStream> _merge_sound;
    std::shared_ptr<AudioStream> _order_sound;

    // Nodes.
    Control* _backdrop = nullptr;
    Control* _play_root = nullptr;  // `Game`
    MarginContainer* _safe = nullptr;
    ReadoutRow* _energy = nullptr;
    ReadoutRow* _coins = nullptr;
    ReadoutRow* _stars = nullptr;
    RestoreRow* _restore = nullptr;
    HBoxContainer* _orders = nullptr;
    BoardView* _board = nullptr;
    StatusPanel* _status = nullptr;
    Button* _collection_button = nullptr;
    Button* _map_button = nullptr;
    CollectionPanel* _collection = nullptr;
    IsleMap* _map = nullptr;
    KWGuidedGestureOverlay* _tutorial = nullptr;
    AudioStreamPlayer* _main_tune = nullptr;
};
