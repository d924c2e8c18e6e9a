/*
 * Shows a world's painting with the sockets, roads and labels of its isles over it, and plays the
 * flight from one isle to the next. configure must come first, since it builds the frame; open,
 * show_world and open_travel then go through _show, which picks the world, loads its painting and
 * composes the texts. Progress is read from the game through _current_isle and _state_of, and the
 * travel fields override it during a flight. Placements are shares of the painting, which art_rect
 * turns into canvas positions for drawing and measuring alike.
 */
#include "game/scripts/ui/isle_map.h"

#include <algorithm>
#include <cmath>

#include "app/scripts/ui/app_cover.h"
#include "game/scripts/level_definition.h"
#include "game/scripts/merge_game.h"
#include "game/scripts/restoration_track.h"
#include "game/scripts/ui/isle_map_surface.h"
#include "game/scripts/ui/overlay_done_button.h"
#include "game/scripts/world_definition.h"
#include "game/scripts/world_map.h"
#include "game/scripts/world_set.h"
#include "platform/i18n/format_translated.h"
#include "platform/i18n/text_case.h"
#include "platform/i18n/translation_server.h"
#include "platform/render/canvas.h"
#include "platform/render/text_layout.h"
#include "platform/ui/button.h"
#include "platform/ui/color_rect.h"
#include "platform/ui/hbox_container.h"
#include "platform/ui/label.h"
#include "platform/ui/margin_container.h"
#include "platform/ui/panel.h"
#include "platform/ui/panel_container.h"
#include "platform/ui/texture_rect.h"
#include "platform/ui/ui_translator.h"
#include "platform/ui/vbox_container.h"

namespace {
constexpr Color PLATE_GOLD{0.91, 0.82, 0.514, 1};
// The overlay stands on a dark ground, so its texts are set light whatever the theme's colours.
constexpr Color TITLE_COLOR{0.97, 0.94, 0.86, 1};
constexpr Color SUBTITLE_COLOR{0.72, 0.77, 0.86, 1};
constexpr Color CHIP_COLOR{0.98, 0.85, 0.45, 1};
constexpr Color NOTICE_COLOR{0.9, 0.92, 0.96, 1};

StyleBox header_plate() {
    StyleBox s;
    s.fill = Color(0.055, 0.075, 0.13, 0.92);
    s.border_width = 3;
    s.border_color = PLATE_GOLD.with_alpha(0.4);
    s.shadow_color = PLATE_GOLD.with_alpha(0.12);
    s.shadow_size = 10;
    s.set_corner_radius_all(22);
    s.content_margin = {22, 14, 22, 14};
    return s;
}

StyleBox chip_plate() {
    // Starts from the header's plate, so a change to its border, shadow or corners shows on the
    // chip as well.
    StyleBox s = header_plate();
    s.fill = Color(0.09, 0.12, 0.2, 1);
    s.content_margin = {18, 10, 18, 10};
    return s;
}

// Quadratic curve from o to d, pulled towards c without reaching it: at t = 0.5 the weights are
// 1/4, 1/2 and 1/4.
Vec2 bezier(Vec2 o, Vec2 c, Vec2 d, double t) {
    const double u = 1 - t;
    return o * (u * u) + c * (2 * u * t) + d * (t * t);
}
}  // namespace

IsleMap::IsleMap() : Control("IsleMap") {
    set_visible(false);
    // Connected before configure has built anything, so the handler has to check for a frame
    // itself.
    UiTranslator::instance().texts_changed.connect(sigc::mem_fun(*this, &IsleMap::_on_texts_changed));
}

IsleMap::~IsleMap() = default;

// --- Frame and lifecycle ---

void IsleMap::configure(std::shared_ptr<const WorldSet> worlds, double navigation_button_width) {
    _worlds = std::move(worlds);
    // The records do not change while the game runs, and finding what is playable reads the disk.
    _playable = _worlds ? _worlds->playable() : std::vector<std::shared_ptr<const WorldDefinition>>{};
    // The frame is built once. A later call replaces the worlds but keeps the controls, and with
    // them the width first given to the navigation button.
    if (!_frame) _build_frame(navigation_button_width);
    set_visible(false);
    set_process(false);
}

void IsleMap::_build_frame(double navigation_button_width) {
    set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    set_theme_role(Name("MapDisplay"));
    // Presses on the map never reach the board beneath.
    set_mouse_filter(MouseFilter::Stop);

    auto* ground = make_child<ColorRect>("Ground", GROUND);
    ground->set_anchors_and_offsets_preset(LayoutPreset::FullRect);

    auto* frame = make_child<MarginContainer>("Frame");
    frame->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    frame->set_mouse_filter(MouseFilter::Ignore);
    _frame = frame;
    // Gives the frame its base margins before the shell reports any insets. _frame must be set by
    // now, or the call returns without doing anything.
    set_safe_margins({0, 0, 0, 0});

    auto* column = frame->make_child<VBoxContainer>("Column");
    column->set_separation(COLUMN_SEPARATION);
    column->set_mouse_filter(MouseFilter::Ignore);

    auto* header = column->make_child<PanelContainer>("Header");
    header->set_style(header_plate());
    auto* row = header->make_child<HBoxContainer>("Row");
    row->set_separation(HEADER_SEPARATION);
    auto* compass = row->make_child<TextureRect>("Compass", Picture::load(COMPASS));
    compass->set_custom_minimum_size({COMPASS_SIZE, COMPASS_SIZE});
    compass->set_stretch_mode(StretchMode::KeepAspectCentered);
    compass->set_v_size_flags(SIZE_SHRINK_CENTER);
    auto* titles = row->make_child<VBoxContainer>("Titles");
    titles->set_separation(0);
    titles->set_h_size_flags(SIZE_EXPAND_FILL);
    titles->set_v_size_flags(SIZE_SHRINK_CENTER);
    auto* title = titles->make_child<Label>("Title", "MAP_TITLE", TextKind::Key);
    title->set_theme_role(Name("PanelTitle"));
    title->set_font_color_override(TITLE_COLOR);
    auto* subtitle = titles->make_child<Label>("Subtitle", "MAP_SUBTITLE", TextKind::Key);
    subtitle->set_theme_role(Name("HintLabel"));
    subtitle->set_font_color_override(SUBTITLE_COLOR);
    auto* chip = row->make_child<PanelContainer>("Progress");
    chip->set_style(chip_plate());
    chip->set_v_size_flags(SIZE_SHRINK_CENTER);
    auto* chip_label = chip->make_child<Label>("Label");
    chip_label->set_theme_role(Name("AccentLabel"));
    chip_label->set_font_color_override(CHIP_COLOR);
    chip_label->set_vertical_alignment(VerticalAlign::Center);
    _chip = chip_label;

    auto* world = column->make_child<Button>("World");
    world->set_theme_role(Name("HelpTabActive"));
    world->set_visible(false);
    world->pressed.connect(sigc::mem_fun(*this, &IsleMap::_on_world_pressed));
    _world_button = world;

    // The painting and the marks are separate surfaces, so that a pulse or a flight can redraw a
    // part of the marks without drawing the painting and its veils again.
    auto* canvas = column->add(std::make_unique<IsleMapSurface>(
        "Canvas", [this](Canvas& c) { _draw_painting(c); }));
    canvas->set_v_size_flags(SIZE_EXPAND_FILL);
    canvas->set_clip_contents(true);
    _canvas = canvas;
    auto* marks = canvas->add(std::make_unique<IsleMapSurface>("Marks", [this](Canvas& c) { _draw_marks(c); }));
    marks->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    _marks = marks;
    // Comes after the marks, so that the frost covers them, and before the notice, which has to
    // stay readable on top of it.
    auto* locked = canvas->make_child<Panel>("Locked");
    locked->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    locked->set_style(AppCover::dim_style());
    AppCover::frost(*locked);
    locked->set_mouse_filter(MouseFilter::Ignore);
    locked->set_visible(false);
    _locked = locked;
    auto* notice = canvas->make_child<Label>("Unpainted");
    notice->set_anchors_and_offsets_preset(LayoutPreset::FullRect, 48);
    notice->set_horizontal_alignment(TextAlign::Center);
    notice->set_vertical_alignment(VerticalAlign::Center);
    notice->set_autowrap(TextWrap::Word);
    notice->set_font_color_override(NOTICE_COLOR);
    notice->set_mouse_filter(MouseFilter::Ignore);
    notice->set_visible(false);
    _notice = notice;

    auto* footer = column->make_child<HBoxContainer>("Footer");
    footer->set_alignment(BoxAlignment::Center);
    footer->set_mouse_filter(MouseFilter::Ignore);
    // The row keeps its height while Done hides for a flight, so the painting does not move.
    footer->set_custom_minimum_size({0, BACK_BUTTON_HEIGHT});
    auto* done = footer->add(std::make_unique<OverlayDoneButton>(
        "ISLE_MAP_CLOSE", BACK_ICON, Vec2(navigation_button_width, BACK_BUTTON_HEIGHT)));
    done->pressed.connect(sigc::mem_fun(*this, &IsleMap::_on_done_pressed));
    _done = done;

    _plane = Picture::load(TRAVEL_ICON);
}

void IsleMap::set_safe_margins(const std::array<double, 4>& margins) {
    if (!_frame) return;
    // Insets are cut to whole units and never shrink the frame's own margin: 47.8 adds 47, and -3
    // adds 0.
    auto inset = [&](int side) { return std::max(0.0, std::trunc(margins[static_cast<std::size_t>(side)])); };
    _frame->set_margin(SIDE_LEFT, FRAME_MARGIN_SIDE + inset(SIDE_LEFT));
    _frame->set_margin(SIDE_TOP, FRAME_MARGIN_TOP + inset(SIDE_TOP));
    _frame->set_margin(SIDE_RIGHT, FRAME_MARGIN_SIDE + inset(SIDE_RIGHT));
    _frame->set_margin(SIDE_BOTTOM, SHELL_BUTTON_INSET + inset(SIDE_BOTTOM));
}

void IsleMap::open(const MergeGame* game) {
    if (!_frame) return;
    _reset_travel();
    // _game has to be set before _show, which compares the shown world with the player's and may
    // take the map from the game itself.
    _game = game;
    set_visible(true);
    _show(game ? game->world : 0);
    _update_processing();
}

void IsleMap::show_world(int index) {
    // A closed map shows nothing, and must not load a painting while hidden.
    if (!_frame || !is_open()) return;
    _reset_travel();
    _show(index);
}

void IsleMap::close() {
    if (!_frame) return;
    set_visible(false);
    // The painting is held only while the map is open; the next open loads it again. Setting
    // _shown_world to -1 also makes a change of language pass a closed map by.
    _art = {};
    _art_of.reset();
    _world.reset();
    _shown_world = -1;
    _isles.clear();
    // A map closed in mid-flight would otherwise come back with its Done button still hidden.
    _reset_travel();
    set_process(false);
}

void IsleMap::_show(int index) {
    if (_playable.empty()) {
        // With no playable worlds the game's own world stands in. _isles stays empty then, and
        // _shown_levels turns to the game's levels instead.
        _shown_world = _game ? _game->world : 0;
        _world = _game ? _game->world_map() : nullptr;
        _isles.clear();
    } else {
        // An index out of range shows the nearest world: with three worlds, 7 becomes 2 and -1
        // becomes 0.
        _shown_world = std::clamp(index, 0, static_cast<int>(_playable.size()) - 1);
        const auto& shown = _playable[static_cast<std::size_t>(_shown_world)];
        _world = shown->map;
        _isles = shown->playable_levels();
    }
    // The painting is kept when the same map is shown again and dropped when the map differs, so a
    // world never appears under another world's painting. _art_of remembers which map the painting
    // belongs to.
    if (_art_of != _world) {
        _art = {};
        _art_of.reset();
    }
    if (_art.is_null() && _world) {
        _art = _world->load_art();
        _art_of = _world;
    }
    _compose_texts();
    _redraw();
}

void IsleMap::_compose_texts() {
    const int count = static_cast<int>(_playable.size());
    const std::string name = _world_name(_shown_world);

    _world_button->set_visible(count >= 2);
    _world_button->set_text(tr_format("WORLD_BUTTON", {Value(name), Value(_shown_world + 1), Value(count)}));

    // Only worlds after the player's are locked; earlier ones stay open to view, with every isle
    // built.
    const bool ahead = _game && _shown_world > _game->world;
    _locked->set_visible(ahead);

    std::string notice;
    const std::string previous = ahead ? _world_name(_shown_world - 1) : std::string();
    // The locked notice names the world to finish first, so it needs that world's name. Without
    // one, the notice about a missing painting still gets its turn, and if the painting is there
    // too, no notice is shown.
    if (ahead && !previous.empty()) notice = tr_format("MAP_WORLD_LOCKED", {Value(name), Value(previous)});
    else if (!_world || !_art.is_loaded()) notice = tr_format("MAP_WORLD_UNPAINTED", {Value(name)});
    _notice->set_text(notice);
    _notice->set_visible(!notice.empty());

    auto [built, total] = journey_progress();
    _chip->set_text(tr_format("MAP_PROGRESS", {Value(built), Value(total)}));
}

// Gives an empty string for an index outside the list or a world without a name key, and
// _compose_texts relies on that to choose its notice. With no playable worlds, only the game's
// current world has a name.
std::string IsleMap::_world_name(int index) const {
    if (index >= 0 && index < static_cast<int>(_playable.size())) {
        const Name key = _playable[static_cast<std::size_t>(index)]->name_key;
        return key.empty() ? std::string() : tr(key.str());
    }
    if (_playable.empty() && _game && index == _game->world) {
        const Name key = _game->world_name_key();
        return key.empty() ? std::string() : tr(key.str());
    }
    return {};
}

void IsleMap::_on_world_pressed() {
    if (_playable.size() < 2) return;
    std::vector<std::string> names;
    names.reserve(_playable.size());
    for (int i = 0; i < static_cast<int>(_playable.size()); ++i) names.push_back(_world_name(i));
    // Nothing changes here: the listener gets the names in the order of _playable together with
    // the shown index, so a chosen position can go straight to show_world.
    world_choice_requested.emit(names, _shown_world);
}

void IsleMap::_on_done_pressed() { close_requested.emit(); }

void IsleMap::_on_texts_changed() {
    // A new language or a table loaded late; the labels on the painting are composed whenever it draws.
    if (!_frame || !_game || _shown_world < 0) return;
    _compose_texts();
    _redraw();
}

void IsleMap::set_reduced_motion(bool reduced) {
    _motion_reduced = reduced;
    _pulse_elapsed = 0;
    // Turning motion down in mid-flight lands the aircraft at once, which also brings the Done
    // button back. Otherwise only the pulse has to stop or start.
    if (reduced && _travelling) _finish_travel();
    else if (_frame) set_process(is_open() && !_motion_reduced);
    _redraw();
}

void IsleMap::_update_processing() { set_process(is_open() && (_travelling || !_motion_reduced)); }

void IsleMap::_process(double delta) {
    if (!is_open()) return;
    if (_travelling) {
        // Dividing by FLIGHT_SECONDS turns elapsed time into a share of the route, so the flight
        // lasts equally long whatever its length. The cap keeps a long frame from overshooting the
        // end.
        _travel_progress = std::min(1.0, _travel_progress + delta / FLIGHT_SECONDS);
        if (_travel_progress >= 1.0) _finish_travel();
        else if (_marks) _marks->queue_redraw_rect(_flight_bounds());
        // The pulse rests during a flight: _state_of gives no NEXT socket then, so there is
        // nothing to swell.
        return;
    }
    if (_motion_reduced) return;
    // Wrapping at a whole period keeps the number small without a jump, since the sine in
    // next_pulse_scale repeats there.
    _pulse_elapsed = std::fmod(_pulse_elapsed + delta, PULSE_PERIOD);
    _redraw_pulse();
}

void IsleMap::_redraw() {
    if (_canvas) _canvas->queue_redraw();
    if (_marks) _marks->queue_redraw();
}

void IsleMap::_redraw_pulse() {
    // Only the next sockets swell: redraw the area their rings and pools reach.
    if (!_marks || !_game || !_world) return;
    const int isle = _current_isle();
    const auto steps = steps_of(isle);
    const Rect2 art = art_rect();
    const double r = _socket_radius(art);
    // Matches the NEXT pool in _draw_isle, 3.0 * r at the top of the pulse, with 4 to spare for
    // soft edges. If that pool grows, this must grow too, or rings of old colour stay behind.
    const double reach = 3.0 * r * (1 + PULSE_AMOUNT) + 4;
    const WorldMapIsle* place = _placement(isle);
    for (std::size_t s = 0; s < steps.size(); ++s) {
        if (steps[s] != Step::NEXT || !place) continue;
        const Vec2 c = _to_canvas(place->steps[s], art);
        _marks->queue_redraw_rect({c.x - reach, c.y - reach, 2 * reach, 2 * reach});
    }
}

// --- Travel flight ---

void IsleMap::open_travel(const MergeGame* game, int from_level) {
    if (!_frame) return;
    // The map is open from here on, so every return below leaves a plain map without a flight.
    open(game);
    // A flight joins neighbouring isles of one world, and the game must already stand on the
    // second: from isle 2 it needs level 3. Moving on to a new world therefore opens without one.
    if (!game || !_world || from_level < 0 || game->level != from_level + 1) return;
    const WorldMapIsle* from = _placement(from_level);
    const WorldMapIsle* to = _placement(game->level);
    // A placement without sockets lends no end to fly from or to.
    if (!from || !to || from->steps.empty() || to->steps.empty()) return;
    _travel_from = from_level;
    _travel_to = game->level;
    _travelling = !_motion_reduced;
    // With motion reduced the route is shown as already flown, with the aircraft at its end, and
    // Done is there from the start.
    _travel_progress = _travelling ? 0.0 : 1.0;
    _done->set_visible(!_travelling);
    _update_processing();
    _redraw();
}

// Leaves _travel_from and _travel_to set, so the trail and the landed aircraft stay on the map
// until _reset_travel. The full redraw is needed because the veil over the destination lifts now,
// and that lies on the painting's surface.
void IsleMap::_finish_travel() {
    _travel_progress = 1.0;
    _travelling = false;
    if (_done) _done->set_visible(true);
    set_process(is_open() && !_motion_reduced);
    _redraw();
}

void IsleMap::_reset_travel() {
    // The ends at -1 are what stops _draw_flight from drawing a route.
    _travel_from = -1;
    _travel_to = -1;
    _travel_progress = 0;
    _travelling = false;
    if (_done) _done->set_visible(true);
}

Rect2 IsleMap::_flight_bounds() const {
    // Only the route, its trail and the aircraft over it change while it flies.
    const Rect2 art = art_rect();
    Vec2 lo = _flight_point(0, art), hi = lo;
    for (int k = 1; k <= FLIGHT_SEGMENTS; ++k) {
        const Vec2 p = _flight_point(static_cast<double>(k) / FLIGHT_SEGMENTS, art);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // The aircraft is at most 94 wide, and the corner of a turned square lies about 0.71 of its
    // side from the centre; 0.75 covers that, and 6 more covers the soft edge. The 94 must follow
    // the upper limit in _draw_flight.
    return Rect2(lo, hi - lo).grow(94.0 * 0.75 + 6);
}

double IsleMap::travel_trail_progress() const { return std::max(0.0, _travel_progress - TRAIL_GAP); }

Vec2 IsleMap::_flight_point(double share, const Rect2& rect) const {
    auto end_of = [&](int isle, bool last) {
        const WorldMapIsle* place = _placement(isle);
        if (!place || place->steps.empty()) return Vec2{};
        return last ? place->steps.back() : place->steps.front();
    };
    // The route leaves from the last socket of the old isle and lands on the first socket of the
    // new one.
    const Vec2 o = end_of(_travel_from, true);
    const Vec2 d = end_of(_travel_to, false);
    const Vec2 n = Vec2(-(d - o).y, (d - o).x).normalized();
    // The curve is worked out in shares of the painting, so it keeps its place when the view is
    // resized. From (0.2, 0.5) to (0.6, 0.5) the normal is (0, 1), which puts the control point at
    // (0.4, 0.5 + FLIGHT_ARC) and the middle of the route half that far off the straight line.
    const Vec2 c = (o + d) * 0.5 + n * FLIGHT_ARC;
    const Vec2 p = bezier(o, c, d, std::clamp(share, 0.0, 1.0));
    return {rect.position.x + p.x * rect.size.x, rect.position.y + p.y * rect.size.y};
}

// --- The journey ---

const std::vector<std::shared_ptr<const LevelDefinition>>& IsleMap::_shown_levels() const {
    // The function returns a reference, so the empty list has to outlive the call.
    static const std::vector<std::shared_ptr<const LevelDefinition>> none;
    if (!_playable.empty()) return _isles;
    return _game ? _game->levels : none;
}

int IsleMap::_isle_count() const { return static_cast<int>(_shown_levels().size()); }

const WorldMapIsle* IsleMap::_placement(int isle) const {
    // A placement past the world's last isle stands for no isle: it is neither drawn nor counted.
    if (!_world || isle < 0 || isle >= _isle_count()) return nullptr;
    return _world->isle(isle);
}

// Gives the player's place as seen from the shown world. An earlier world gives its isle count,
// one past the last index, so each of its isles compares as passed: with 5 isles the answer is 5.
// A later world, or no game, gives -1, which lies before every isle.
int IsleMap::_current_isle() const {
    if (!_game) return -1;
    if (_shown_world == _game->world) return _game->level;
    if (_shown_world < _game->world) return _isle_count();
    return -1;
}

// Returns -1 for an isle behind the player, 0 for the one the player is on and 1 for one ahead. In
// flight the destination already counts as the player's isle, so the isle just left has its tick.
int IsleMap::_place_of(int isle) const {
    const int here = _travelling ? _travel_to : _current_isle();
    if (here < 0) return 1;
    return isle < here ? -1 : (isle == here ? 0 : 1);
}

IsleMap::Step IsleMap::_state_of(int isle, int step) const {
    // The game already stands on the destination while the aircraft flies, so its progress is not
    // asked: everything up to the old isle is built and the rest waits for the landing.
    if (_travelling) return isle <= _travel_from ? Step::BUILT : Step::AHEAD;
    const int here = _current_isle();
    if (here < 0 || isle > here) return Step::AHEAD;
    if (isle < here) return Step::BUILT;
    switch (_game->progression.state_of(step)) {
        case KWProgressTrack::StepState::COMPLETED: return Step::BUILT;
        case KWProgressTrack::StepState::CURRENT: return Step::NEXT;
        default: return Step::AHEAD;
    }
}

std::vector<IsleMap::Step> IsleMap::steps_of(int isle) const {
    std::vector<Step> out;
    const WorldMapIsle* place = _game ? _placement(isle) : nullptr;
    if (!place) return out;
    out.reserve(place->steps.size());
    for (int s = 0; s < static_cast<int>(place->steps.size()); ++s) out.push_back(_state_of(isle, s));
    return out;
}

double IsleMap::restoration_light(int isle, int step) const {
    const WorldMapIsle* place = _game ? _placement(isle) : nullptr;
    if (!place || step < 0 || step >= static_cast<int>(place->steps.size())) return 0.0;
    switch (_state_of(isle, step)) {
        case Step::BUILT: return RESTORED_LIGHT;
        case Step::NEXT: return NEXT_LIGHT;
        case Step::AHEAD: return 0.0;
    }
    return 0.0;
}

double IsleMap::isle_veil_strength(int isle) const {
    if (!_game || !_placement(isle)) return 0.0;
    // The destination equals the current isle by now and would lose its veil too early, so it is
    // held back until the flight ends.
    if (_travelling && isle == _travel_to) return FUTURE_ISLE_VEIL;
    return isle > _current_isle() ? FUTURE_ISLE_VEIL : 0.0;
}

// The light belongs to the stretch of road that leads into a step, so step 0 has none, and both
// ends must be built. With three of five steps done on the current isle, the stretches into steps
// 1 and 2 are lit.
double IsleMap::travelled_road_light(int isle, int step) const {
    const WorldMapIsle* place = _game ? _placement(isle) : nullptr;
    if (!place || step <= 0 || step >= static_cast<int>(place->steps.size())) return 0.0;
    return _state_of(isle, step - 1) == Step::BUILT && _state_of(isle, step) == Step::BUILT ? TRAVELLED_POOL : 0.0;
}

std::pair<int, int> IsleMap::journey_progress() const {
    if (!_game || !_world) return {0, 0};
    const int here = _current_isle();
    int built = 0, total = 0;
    for (int i = 0; i < _isle_count(); ++i) {
        const WorldMapIsle* place = _placement(i);
        if (!place) continue;
        const int sockets = static_cast<int>(place->steps.size());
        total += sockets;
        // With 4, 5 and 3 sockets, and the player on isle 1 with 2 steps done, this gives 4 + 2 =
        // 6 of 12. The min below keeps an isle with fewer sockets than completed steps from
        // counting more than it has.
        if (i < here) built += sockets;
        else if (i == here) built += std::min(_game->completed_steps(), sockets);
    }
    return {built, total};
}

// --- Geometry ---

Rect2 IsleMap::visible_rect() const {
    if (!_canvas) return {};
    return {{0, 0}, _canvas->size()};
}

Rect2 IsleMap::art_rect() const {
    const Rect2 a = visible_rect();
    const Vec2i px = _art.size();
    if (px.x <= 0 || px.y <= 0 || a.empty()) return a;
    const double w = px.x, h = px.y;
    // fill covers the whole view and may crop the painting; contain shows all of it and may leave
    // bars.
    const double fill = std::max(a.size.x / w, a.size.y / h);
    const double contain = std::min(a.size.x / w, a.size.y / h);
    double scale = fill;
    if (_world && fill > contain) {
        // The socket radius is a share of the width, while the heights compared below are shares
        // of the height, hence the w / h.
        const double ry = _world->socket_radius * w / h;
        double reach = 0;
        for (int i = 0; i < _isle_count(); ++i) {
            const WorldMapIsle* place = _placement(i);
            if (!place) continue;
            // How far the outermost socket reaches from the painting's middle. A socket takes 1.6
            // radii below its centre and one above, the same shape as in socket_rect.
            for (Vec2 p : place->steps) reach = std::max({reach, (p.y - 0.5) + 1.6 * ry, (0.5 - p.y) + ry});
        }
        if (reach > 0) {
            // The scale at which that outermost socket just touches the view's edge. A 1000 by
            // 1500 painting in a 1000 by 1200 view has fill 1 and contain 0.8; a reach of 0.45
            // gives 1200 / (1500 * 0.9) = 0.89, so the painting shrinks to that and leaves narrow
            // bars at the sides.
            const double room = a.size.y / (h * std::max(2 * reach, 0.0001));
            scale = std::clamp(std::min(fill, room), 0.9 * contain, fill);
        }
    }
    const Vec2 size{w * scale, h * scale};
    return {a.position + (a.size - size) * 0.5, size};
}

double IsleMap::_socket_radius(const Rect2& art) const {
    return (_world ? _world->socket_radius : SOCKET_RADIUS) * art.size.x;
}

Vec2 IsleMap::_to_canvas(Vec2 share, const Rect2& art) const {
    return {art.position.x + share.x * art.size.x, art.position.y + share.y * art.size.y};
}

Rect2 IsleMap::socket_rect(int isle, int step) const {
    const WorldMapIsle* place = _placement(isle);
    if (!place || step < 0 || step >= static_cast<int>(place->steps.size())) return {};
    const Rect2 art = art_rect();
    const double r = _socket_radius(art);
    const Vec2 c = _to_canvas(place->steps[static_cast<std::size_t>(step)], art);
    // Taller than the ring because the tick of a built socket hangs below it: its centre lies 1.15
    // r down and its tip about 0.3 r further.
    return {c.x - r, c.y - r, 2 * r, 2.6 * r};
}

// Limits a fade at the top and bottom of `over` so that it ends before it reaches a socket. A
// socket 30 below the top edge allows at most 30, and one that crosses an edge allows none.
double IsleMap::_fade_room(const Rect2& over, const Rect2& art) const {
    double room = over.size.y * FADE;
    const double r = _socket_radius(art);
    for (int i = 0; i < _isle_count(); ++i) {
        const WorldMapIsle* place = _placement(i);
        if (!place) continue;
        for (Vec2 p : place->steps) {
            const Vec2 c = _to_canvas(p, art);
            const Rect2 area{c.x - r, c.y - r, 2 * r, 2.6 * r};
            if (area.empty()) continue;
            room = std::min({room, std::max(0.0, area.top() - over.top()), std::max(0.0, over.bottom() - area.bottom())});
        }
    }
    return room;
}

double IsleMap::fade_depth() const {
    const Rect2 art = art_rect();
    if (art.empty()) return 0.0;
    return std::max(0.0, std::min(art.size.y * FADE, _fade_room(art, art)));
}

double IsleMap::next_pulse_scale() const {
    if (_motion_reduced) return 1.0;
    // The sine is moved into 0 to 1, so the scale runs from 1 to 1 + PULSE_AMOUNT and never falls
    // below the ring's own size. At elapsed 0 it stands halfway, and a quarter of a period later
    // at its largest.
    return 1 + PULSE_AMOUNT * (std::sin(2 * std::numbers::pi * _pulse_elapsed / PULSE_PERIOD) + 1) / 2;
}

// --- Labels ---

ThemeFont IsleMap::_font_for_line(int line) const {
    return line == 0 ? theme_font() : theme().font(Name("Label"), Name("Label"));
}

// The first line is the isle's number, counted from 1, with its name in capitals; the second tells
// its state. The list is empty for an index outside the shown world, and _label_geometry then
// gives an empty box.
std::vector<std::string> IsleMap::label_of(int isle) const {
    if (!_game || isle < 0 || isle >= _isle_count()) return {};
    const auto& level = _shown_levels()[static_cast<std::size_t>(isle)];
    const std::string name = level && !level->name_key.empty() ? tr(level->name_key.str()) : std::string();
    std::vector<std::string> lines;
    lines.push_back(tr_format("ISLE_MAP_ROW", {Value(isle + 1), Value(upper_case(name))}));
    if (_travelling) {
        lines.push_back(tr(isle <= _travel_from ? "ISLE_MAP_DONE" : "ISLE_MAP_AHEAD"));
        return lines;
    }
    const int here = _current_isle();
    if (here >= 0 && isle < here) {
        lines.push_back(tr("ISLE_MAP_DONE"));
    } else if (isle == here) {
        if (_game->is_level_complete()) {
            lines.push_back(tr("ISLE_MAP_READY"));
        } else {
            const int size = _game->track ? _game->track->size() : 0;
            // Names the step being worked on, not the number finished: with 3 of 5 done it reads 4
            // of 5. The min keeps it from passing the track's length.
            lines.push_back(
                tr_format("ISLE_MAP_HERE", {Value(std::min(_game->completed_steps() + 1, size)), Value(size)}));
        }
    } else {
        lines.push_back(tr("ISLE_MAP_AHEAD"));
    }
    return lines;
}

IsleMap::LabelGeometry IsleMap::_label_geometry(int isle, const Rect2& art) const {
    LabelGeometry g;
    const WorldMapIsle* place = _placement(isle);
    if (!place) return g;
    const auto texts = label_of(isle);
    if (texts.empty()) return g;
    // The letter size follows the painting's width but not below 20: a width of 1000 gives 42, and
    // 400 gives 20. plate_rect, _draw_label and _draw_isle repeat this formula, so all four must
    // change together.
    const int s = static_cast<int>(std::floor(std::max(20.0, art.size.x * 0.042)));
    const Vec2 anchor = _to_canvas(place->label_at, art);
    const bool indented = _place_of(isle) < 0;
    double top = anchor.y, bottom = anchor.y, width = 0;
    for (int i = 0; i < static_cast<int>(texts.size()); ++i) {
        const ThemeFont font = _font_for_line(i);
        LabelLine line;
        line.text = texts[static_cast<std::size_t>(i)];
        line.style.family = font.family;
        line.style.weight = font.weight;
        line.style.italic = font.italic;
        line.style.wrap = TextWrap::None;
        const double f = i == 0 ? s : std::floor(s * 0.78);
        line.style.size = f;
        // Baselines are measured down from the anchor, which marks the top of the first line. At s
        // = 42 the second line is set in 32 and its baseline lies 48.3 + 32 = 80.3 below the
        // anchor.
        line.baseline = i * s * 1.15 + f;
        // Leaves room for the tick that _draw_label puts before the state line of a passed isle. A
        // positive indent is also what tells it to draw that tick.
        line.indent = i == 1 && indented ? 0.95 * f : 0.0;
        const double advance = TextLayout::make(line.text, line.style)->size().x;
        width = std::max(width, line.indent + advance);
        top = std::min(top, anchor.y + line.baseline - 0.8 * f);
        bottom = std::max(bottom, anchor.y + line.baseline + 0.24 * f);
        g.lines.push_back(std::move(line));
    }
    g.box = {anchor.x, top, width, bottom - top};
    return g;
}

Rect2 IsleMap::label_rect(int isle) const {
    if (!_world) return {};
    return _label_geometry(isle, art_rect()).box;
}

Rect2 IsleMap::plate_rect(int isle) const {
    const Rect2 art = art_rect();
    const Rect2 box = _world ? _label_geometry(isle, art).box : Rect2();
    if (box.empty()) return {};
    const int s = static_cast<int>(std::floor(std::max(20.0, art.size.x * 0.042)));
    return box.grow(0.45 * s);
}

double IsleMap::label_overflow(int isle) const {
    const Rect2 plate = plate_rect(isle);
    if (plate.empty()) return 0.0;
    const Rect2 v = visible_rect();
    // The furthest the plate passes any edge of the view: a right side at 1020 in a view 1000 wide
    // gives 20. A plate wholly inside gives a negative number, its gap to the nearest edge.
    return std::max({plate.right() - v.right(), v.left() - plate.left(), plate.bottom() - v.bottom(),
                     v.top() - plate.top()});
}

// --- Drawing ---

void IsleMap::_draw_painting(Canvas& canvas) {
    if (!_game || !_world || !_art.is_loaded()) return;
    const Rect2 art = art_rect();
    canvas.draw_picture(_art, art);
    _draw_edge_fade(canvas, art);
    for (int i = 0; i < _isle_count(); ++i) _draw_veil(canvas, i, art);
}

void IsleMap::_draw_marks(Canvas& canvas) {
    if (!_game || !_world || !_art.is_loaded()) return;
    const Rect2 art = art_rect();
    for (int i = 0; i < _isle_count(); ++i) _draw_isle(canvas, i, art);
    _draw_flight(canvas, art);
}

void IsleMap::_draw_edge_fade(Canvas& canvas, const Rect2& art) {
    const Rect2 v = visible_rect();
    const double band = std::min(v.size.y * FADE, _fade_room(v, art));
    // A socket at or past the edge leaves no room, and the fade is then left out altogether.
    if (band <= 0) return;
    const double strip = band / FADE_STRIPS;
    for (int k = 0; k < FADE_STRIPS; ++k) {
        const Color c = GROUND.with_alpha(1.0 - static_cast<double>(k) / FADE_STRIPS);
        // Each strip is one unit deeper than its step, so rounding opens no gaps between them. The
        // first is opaque at the edge and later ones thin out inwards.
        canvas.fill_rect({v.left(), v.top() + k * strip, v.size.x, strip + 1}, c);
        canvas.fill_rect({v.left(), v.bottom() - k * strip - (strip + 1), v.size.x, strip + 1}, c);
    }
}

void IsleMap::_draw_veil(Canvas& canvas, int isle, const Rect2& art) {
    const double strength = isle_veil_strength(isle);
    const WorldMapIsle* place = _placement(isle);
    if (strength <= 0 || !place) return;
    const Vec2 center = _to_canvas(place->veil_center, art);
    const Vec2 radii{place->veil_radius.x * art.size.x, place->veil_radius.y * art.size.y};
    std::array<Vec2, VEIL_SEGMENTS> corners;
    // The bands are nested ellipses drawn from the largest inwards. They overlap, so the ink adds
    // up towards the middle and the outer rim, at 0.07 of the strength, stays faint.
    for (int b = VEIL_BANDS; b >= 1; --b) {
        const double s = static_cast<double>(b) / VEIL_BANDS;
        for (int k = 0; k < VEIL_SEGMENTS; ++k) {
            const double a = 2 * std::numbers::pi * k / VEIL_SEGMENTS;
            corners[static_cast<std::size_t>(k)] = center + Vec2(std::cos(a) * radii.x, std::sin(a) * radii.y) * s;
        }
        canvas.fill_polygon(corners, INK.with_alpha(strength * (0.24 - 0.17 * s)));
    }
}

void IsleMap::_draw_soft_pool(Canvas& canvas, Vec2 at, double radius, const Color& color) {
    // Five stacked discs stand in for a gradient. The outermost adds 0.10 of the colour's alpha
    // and the innermost about 0.29, on top of the four beneath it.
    for (int k = 5; k >= 1; --k) {
        const double s = k / 5.0;
        canvas.fill_circle(at, radius * s, color.with_alpha(color.a * (0.34 - 0.24 * s)));
    }
}

void IsleMap::_draw_tick(Canvas& canvas, Vec2 at, double size, const Color& color) {
    const std::array<Vec2, 3> points{at + Vec2(-size, 0), at + Vec2(-0.25 * size, 0.7 * size),
                                     at + Vec2(size, -0.8 * size)};
    // The wider ink stroke goes first and leaves a dark rim around the coloured one, which keeps
    // the tick legible on a bright painting.
    canvas.draw_polyline(points, INK, Stroke(std::max(2.0, 0.45 * size), LineCap::Round, LineJoin::Round));
    canvas.draw_polyline(points, color, Stroke(std::max(1.0, 0.25 * size), LineCap::Round, LineJoin::Round));
}

void IsleMap::_draw_isle(Canvas& canvas, int isle, const Rect2& art) {
    const WorldMapIsle* place = _placement(isle);
    if (!place) return;
    const double r = _socket_radius(art);
    const int sockets = static_cast<int>(place->steps.size());
    // A pulse redraws a small area: what lies wholly outside it is not drawn again.
    const double s = std::floor(std::max(20.0, art.size.x * 0.042));
    const Vec2 anchor = _to_canvas(place->label_at, art);
    // Covers the plate's padding of 0.45 * s and its soft rim, which _draw_label grows by up to
    // 30, with 2 to spare.
    const double margin = 0.45 * s + 32;
    const Rect2 label_area{anchor.x - margin, anchor.y - margin, visible_rect().right() - anchor.x + 2 * margin,
                           2.6 * s + 2 * margin};
    if (sockets > 0) {
        Vec2 lo = _to_canvas(place->steps.front(), art), hi = lo;
        for (Vec2 p : place->steps) {
            const Vec2 c = _to_canvas(p, art);
            lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
            hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
        }
        // 3.5 r is the widest pool drawn below, the one under a built socket; a larger pool would
        // need a larger area here. The label is asked about separately because it may lie well
        // away from the sockets.
        if (!canvas.needs_redraw(Rect2(lo, hi - lo).grow(3.5 * r * (1 + PULSE_AMOUNT) + 8))) {
            if (canvas.needs_redraw(label_area)) _draw_label(canvas, isle, art);
            return;
        }
    }
    for (int step = 1; step < sockets; ++step) {
        if (travelled_road_light(isle, step) <= 0) continue;
        const Vec2 from = _to_canvas(place->steps[static_cast<std::size_t>(step - 1)], art);
        const Vec2 to = _to_canvas(place->steps[static_cast<std::size_t>(step)], art);
        // Pools lie about 0.8 r apart, near enough to merge into a road. With r = 20 and a
        // distance of 100 the count is 6, so five are drawn at the sixths between the sockets; the
        // ends are left to the sockets' own marks, and at least one pool is drawn however short
        // the road.
        const int pools = std::max(2, static_cast<int>(from.distance_to(to) / std::max(0.8 * r, 1.0)));
        for (int k = 1; k < pools; ++k)
            _draw_soft_pool(canvas, from + (to - from) * (static_cast<double>(k) / pools), 1.8 * r,
                            TRAVELLED_GOLD.with_alpha(TRAVELLED_POOL));
    }
    const double pulse = next_pulse_scale();
    for (int step = 0; step < sockets; ++step) {
        const Vec2 c = _to_canvas(place->steps[static_cast<std::size_t>(step)], art);
        switch (_state_of(isle, step)) {
            case Step::BUILT:
                _draw_soft_pool(canvas, c, 3.5 * r, BUILT_GREEN.with_alpha(0.15));
                canvas.fill_circle(c, 0.92 * r, BUILT_GREEN.with_alpha(0.14));
                canvas.stroke_circle(c, 1.16 * r, BUILT_GREEN.with_alpha(0.16), Stroke(7));
                canvas.stroke_circle(c, 1.06 * r, BUILT_GREEN.with_alpha(0.35), Stroke(4));
                canvas.stroke_circle(c, r, BUILT_GREEN, Stroke(3));
                _draw_tick(canvas, c + Vec2(0, 1.15 * r), 0.42 * r);
                break;
            case Step::NEXT:
                _draw_soft_pool(canvas, c, 3.0 * r * pulse, NEXT_GOLD.with_alpha(0.13));
                canvas.stroke_circle(c, 1.18 * r * pulse, NEXT_GOLD.with_alpha(0.5), Stroke(6));
                canvas.stroke_circle(c, r, NEXT_GOLD, Stroke(3));
                break;
            case Step::AHEAD:
                _draw_soft_pool(canvas, c, 2.6 * r, INK.with_alpha(0.18));
                canvas.fill_circle(c, 1.05 * r, AHEAD_VEIL);
                break;
        }
    }
    if (canvas.needs_redraw(label_area)) _draw_label(canvas, isle, art);
}

void IsleMap::_draw_label(Canvas& canvas, int isle, const Rect2& art) {
    const LabelGeometry g = _label_geometry(isle, art);
    if (g.lines.empty() || g.box.empty()) return;
    const int s = static_cast<int>(std::floor(std::max(20.0, art.size.x * 0.042)));
    const Rect2 plate = g.box.grow(0.45 * s);
    // Six translucent plates, each 6 wider on every side than the last, add up to a dark middle
    // with an edge that fades over 30.
    for (int k = 0; k < 6; ++k) canvas.fill_rect(plate.grow(6.0 * k), GROUND.with_alpha(PLATE_ALPHA));

    const WorldMapIsle* place = _placement(isle);
    const Vec2 anchor = _to_canvas(place->label_at, art);
    const int where = _place_of(isle);
    const Color name_tint = where > 0 ? place->tint.with_alpha(place->tint.a * 0.5) : place->tint;
    const Color state_tint = where < 0 ? BUILT_GREEN : (where == 0 ? NEXT_GOLD : LABEL_DIM);
    for (std::size_t i = 0; i < g.lines.size(); ++i) {
        const LabelLine& line = g.lines[i];
        auto layout = TextLayout::make(line.text, line.style);
        // draw_text takes the top of the layout, so its own baseline is subtracted to put the
        // letters on the computed one. This keeps lines in different fonts evenly spaced.
        const Vec2 at{anchor.x + line.indent, anchor.y + line.baseline - layout->baseline()};
        canvas.draw_text(*layout, at + Vec2(2, 2), LETTER_SHADOW);
        canvas.draw_text(*layout, at, i == 0 ? name_tint : state_tint);
        if (line.indent > 0) {
            const double f = line.style.size;
            _draw_tick(canvas, {anchor.x + 0.32 * f, anchor.y + line.baseline - 0.3 * f}, 0.3 * f);
        }
    }
}

void IsleMap::_draw_flight(Canvas& canvas, const Rect2& art) {
    if (_travel_from < 0 || _travel_to < 0 || _travel_progress <= 0) return;
    const double trail_end = travel_trail_progress();
    for (int k = 0; k < FLIGHT_SEGMENTS; ++k) {
        const double start = static_cast<double>(k) / FLIGHT_SEGMENTS;
        // The trail ends TRAIL_GAP behind the aircraft, so just after the start there are no
        // dashes yet. The last dash is cut at that end instead of appearing whole.
        if (start >= trail_end) break;
        const double end = std::min((k + TRAIL_DUTY) / FLIGHT_SEGMENTS, trail_end);
        const Vec2 a = _flight_point(start, art), b = _flight_point(end, art);
        canvas.draw_line(a, b, NEXT_GOLD.with_alpha(0.2), Stroke(9, LineCap::Round));
        canvas.draw_line(a, b, NEXT_GOLD.with_alpha(0.88), Stroke(3, LineCap::Round));
    }
    const Vec2 at = _flight_point(_travel_progress, art);
    // The heading comes from two points a little before and after the aircraft. At either end of
    // the route one of them is held at the end itself, which still leaves a direction to turn to.
    const Vec2 dir = _flight_point(std::min(1.0, _travel_progress + 0.01), art) -
                     _flight_point(std::max(0.0, _travel_progress - 0.01), art);
    const double turn = std::atan2(dir.y, dir.x) + PLANE_HEADING_OFFSET;
    const double size = std::clamp(art.size.x * PLANE_SIZE / 941.0, 64.0, 94.0);
    Canvas::Saved saved(canvas);
    canvas.translate(at);
    canvas.rotate(turn);
    canvas.fill_circle({0, 0}, 0.48 * size, NEXT_GOLD.with_alpha(0.16));
    canvas.draw_picture(_plane, {-size / 2, -size / 2, size, size});
}
