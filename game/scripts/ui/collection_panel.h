#pragma once
// The collection: a full-screen overlay listing, isle by isle and world by world, every chain of an
// isle as a row of its rungs, discovered rungs as pictures and the rest as silhouettes. It only
// reads the game: looking at another world or isle never moves the player. It holds the shown
// isle's catalogue while it shows it, and none once closed.
//
// World indices count WorldSet::playable(), as MergeGame::world does.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/scripts/app_config.h"
#include "platform/core/geometry.h"
#include "platform/core/picture.h"
#include "platform/core/signal.h"
#include "platform/ui/control.h"

class Button;
class HBoxContainer;
class Label;
class LevelDefinition;
class MarginContainer;
class MergeCatalogue;
class MergeChain;
class MergeGame;
class Panel;
class ScrollContainer;
class TextureRect;
class VBoxContainer;
class WorldDefinition;
class WorldSet;

class CollectionPanel : public Control {
public:
    static constexpr double LOCKED_CONTENT = 0.3;
    static constexpr double TILE = 128;
    static constexpr double BACK_BUTTON_HEIGHT = 96.0;
    static constexpr double LIST_FADE = 140.0;
    static constexpr Color LIST_GROUND{0.02, 0.03, 0.07, 1.0};
    static constexpr double SHELL_BUTTON_INSET = 40;
    static constexpr const char* BACK_ICON = "assets/app/art/icons/back.png";

    static constexpr double DIM_OPACITY = 0.94;
    static constexpr double FRAME_MARGIN = 32;
    static constexpr double COLUMN_SEPARATION = 16;
    static constexpr double TAB_SEPARATION = 14;
    static constexpr double ROW_SEPARATION = 14;
    static constexpr double TILE_SEPARATION = 8;
    static constexpr double UNKNOWN_NAME_OPACITY = 0.45;

    CollectionPanel();
    ~CollectionPanel() override;
    const char* kind() const override { return "CollectionPanel"; }

    // Once, before anything else: keeps the worlds, fills the parent and builds the controls, hidden.
    void configure(std::shared_ptr<const WorldSet> worlds,
                   double navigation_button_width = AppConfig::DEFAULT_NAVIGATION_BUTTON_WIDTH);
    // Left, top, right, bottom insets in px; each counts by its whole part.
    void set_safe_margins(const std::array<double, 4>& margins);

    // Shows the player's world and isle. The game is only read; it must outlive the panel's use
    // of it (close() or another open()).
    void open(const MergeGame* game);
    void close();
    bool is_open() const { return is_visible(); }
    int showing_world() const { return _world; }
    int showing_isle() const { return _isle; }
    // The player's own world opens on the player's isle, any other on its first.
    void show_world(int index);

    // The catalogue of the shown isle (none while closed).
    const std::shared_ptr<const MergeCatalogue>& catalogue() const { return _catalogue; }

    Signal<> close_requested;
    Signal<std::vector<std::string>, int> world_choice_requested;

private:
    void _build(double navigation_button_width);
    void _show(int world_index, int isle_index);
    void _fill_world_button();
    void _fill_tabs();
    void _fill_rows();
    void _add_chain_row(const MergeChain& chain, int highest);
    void _clear_list();
    void _refresh_fades();
    void _on_world_pressed();
    void _on_tab_pressed(int index);
    void _on_done_pressed();
    void _on_texts_changed();
    std::string _world_name(int index) const;

    std::shared_ptr<const WorldSet> _worlds;
    std::vector<std::shared_ptr<const WorldDefinition>> _playable;
    std::vector<std::shared_ptr<const LevelDefinition>> _isles;  // the shown world's playable isles
    const MergeGame* _game = nullptr;
    int _world = -1;
    int _isle = -1;
    std::shared_ptr<const MergeCatalogue> _catalogue;
    bool _opened_once = false;
    Picture _fade_down;  // opaque at its top
    Picture _fade_up;    // opaque at its bottom

    Handle<MarginContainer> _frame;
    Handle<Button> _world_button;
    Handle<HBoxContainer> _tabs;
    Handle<ScrollContainer> _scroll;
    Handle<VBoxContainer> _rows;
    Handle<TextureRect> _fade_top;
    Handle<TextureRect> _fade_bottom;
    Handle<Panel> _locked;
};
