#pragma once
// A game screen for testing the shell: it behaves as the shell expects of a mounted game (a
// full-screen root `Main` whose `Game` stays hidden behind the title, the two hooks, the shell's
// signals connected at its start) and records every hook call and every signal it receives.
#include <functional>
#include <string>
#include <vector>

#include "app/scripts/app_game_screen.h"
#include "platform/ui/control.h"

class AppShell;
class AppOverlayCard;

class ProbeGame : public Control, public AppGameScreen {
public:
    static constexpr const char* SCENE_PATH = "tests/app/probe_game";

    struct Options {
        Value save_defaults = Value::parse(R"({"game": {}, "difficulty": 0, "probe_level": 0.25})");
        // Stores "has_played" itself while answering play_requested, as a game with a guide does.
        bool guide_sets_has_played = false;
        // Anything more to do at the game's start, with the shell.
        std::function<void(ProbeGame&, AppShell&)> on_start;
    };
    // What the next probe made by the registry is given.
    static Options& next_options();
    static void register_scene();

    ProbeGame();
    explicit ProbeGame(Options options);
    ~ProbeGame() override;

    Value get_save_defaults() override;
    void configure_shell(AppShell& shell) override;

    AppShell* shell() const { return _shell; }
    // Everything in order: "hook:NAME", "attached", "signal:NAME[:ARGS]".
    const std::vector<std::string>& events() const { return _events; }
    std::vector<std::string> signals() const;
    void clear_events() { _events.clear(); }
    // What the game saw of the shell when it was attached.
    struct StartState {
        Value probe_level;
        Value stored_game;
        bool title_visible = false;
        bool safe_visible = true;
        bool interrupted = true;
        bool tree_paused = true;
    };
    const StartState& start_state() const { return _start; }

    // The game's own card (a back-stack panel), and a second one.
    AppOverlayCard* panel(int index) const;
    void open_panel(int index);
    bool is_panel_open(int index) const;
    void close_panel(int index);
    int panel_closes(int index) const { return _closes[index]; }

protected:
    void _ready() override;
    void _exit_tree() override;

private:
    void _record(std::string event) { _events.push_back(std::move(event)); }

    Options _options;
    AppShell* _shell = nullptr;
    std::vector<std::string> _events;
    StartState _start;
    int _closes[2] = {0, 0};
};
