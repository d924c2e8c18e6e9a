/*
 * Builds its controls once, then refills them for whichever world and isle is shown. open(),
 * show_world() and a tab press all end in _show(), which clamps the indices, swaps the catalogue
 * and rebuilds the world button, tabs and rows. The shown state is _world, _isle, _isles and
 * _catalogue, and the rows must be cleared before the catalogue is let go. configure() has to come
 * first, since the other entry points do little or nothing until _frame exists. The panel asks to
 * be closed, or for a world to be chosen, through signals, and its owner answers with close() or
 * show_world().
 */
#include "game/scripts/ui/collection_panel.h"

#include <algorithm>
#include <cmath>

#include "app/scripts/ui/app_cover.h"
#include "game/scripts/level_definition.h"
#include "game/scripts/merge_catalogue.h"
#include "game/scripts/merge_chain.h"
#include "game/scripts/merge_game.h"
#include "game/scripts/ui/collection_tab.h"
#include "game/scripts/ui/fitted_button.h"
#include "game/scripts/ui/merge_tile.h"
#include "game/scripts/ui/overlay_done_button.h"
#include "game/scripts/world_definition.h"
#include "game/scripts/world_set.h"
#include "platform/core/log.h"
#include "platform/i18n/format_translated.h"
#include "platform/i18n/translation_server.h"
#include "platform/render/image.h"
#include "platform/ui/button.h"
#include "platform/ui/color_rect.h"
#include "platform/ui/hbox_container.h"
#include "platform/ui/label.h"
#include "platform/ui/margin_container.h"
#include "platform/ui/panel.h"
#include "platform/ui/panel_container.h"
#include "platform/ui/scroll_container.h"
#include "platform/ui/texture_rect.h"
#include "platform/ui/ui_translator.h"
#include "platform/ui/vbox_container.h"

namespace {
// The panel stands on a dark ground, so its texts are set light whatever the theme's colours.
constexpr Color TITLE_COLOR{0.97, 0.94, 0.86, 1};
constexpr Color HINT_COLOR{0.78, 0.81, 0.88, 1};

// A 1 x LIST_FADE picture in the list's ground, opaque at one end and clear at the other.
Picture fade_picture(bool opaque_at_top) {
    const int h = static_cast<int>(CollectionPanel::LIST_FADE);
    auto image = Image::create(1, h);
    // Without an image the picture stays empty and the panel is still built.
    if (!image) return {};
    image->flush();
    for (int y = 0; y < h; ++y) {
        // Dividing by h - 1 makes the last row reach exactly 1: with 140 rows, share runs from 0
        // at y = 0 to 1 at y = 139.
        const double share = static_cast<double>(y) / (h - 1);
        const double alpha = opaque_at_top ? 1.0 - share : share;
        const Color g = CollectionPanel::LIST_GROUND;
        // Colour is multiplied by alpha before packing, so a half-clear row holds half-strength
        // channels: at alpha 0.5, blue 0.07 becomes 9 and the alpha byte 128. At alpha 1 the three
        // colour bytes are 5, 8 and 18.
        auto channel = [&](double v) { return static_cast<uint32_t>(std::lround(v * alpha * 255)); };
        *reinterpret_cast<uint32_t*>(image->data() + static_cast<long>(y) * image->stride()) =
            (channel(1.0) << 24) | (channel(g.r) << 16) | (channel(g.g) << 8) | channel(g.b);
    }
    // The pixels were written straight through data(), so the image has to be told that they
    // changed.
    image->mark_dirty();
    return Picture::from_data(image, opaque_at_top ? "collection fade (top)" : "collection fade (bottom)");
}

// The plate behind one chain's row: the chain's accent at a tenth for the fill and three tenths
// for the border, so the dark ground shows through both.
StyleBox chain_plate(const Color& accent) {
    StyleBox s;
    s.fill = accent.with_alpha(0.1);
    s.border_width = 2;
    s.border_color = accent.with_alpha(0.3);
    s.set_corner_radius_all(18);
    s.content_margin = {16, 12, 16, 14};
    return s;
}

// One rung in its slot: the tile widens with the slot and draws its card as a square centred in it.
std::unique_ptr<Control> rung_tile(const MergeItem& rung, const Color& accent, bool discovered) {
    auto tile = std::make_unique<MergeTile>("Tile");
    tile->set_texture(rung.texture);
    tile->set_accent(accent);
    tile->set_silhouette(!discovered);
    tile->set_custom_minimum_size({CollectionPanel::TILE, CollectionPanel::TILE});
    tile->set_h_size_flags(SIZE_EXPAND_FILL);
    tile->set_mouse_filter(MouseFilter::Ignore);
    return tile;
}
}  // namespace

// Texts can change before configure() has built anything. _on_texts_changed() therefore checks
// _opened_once, which open() sets only when the frame exists.
CollectionPanel::CollectionPanel() : Control("Collection") {
    set_visible(false);
    UiTranslator::instance().texts_changed.connect(sigc::mem_fun(*this, &CollectionPanel::_on_texts_changed));
}

CollectionPanel::~CollectionPanel() = default;

// A null set of worlds leaves _playable empty, and _show() and show_world() then return early. A
// second call replaces the worlds but keeps the controls already built, along with their button
// width.
void CollectionPanel::configure(std::shared_ptr<const WorldSet> worlds, double navigation_button_width) {
    _worlds = std::move(worlds);
    // The records do not change while the game runs, and finding what is playable reads the disk.
    _playable = _worlds ? _worlds->playable() : std::vector<std::shared_ptr<const WorldDefinition>>{};
    if (!_frame) _build(navigation_button_width);
    set_visible(false);
}

void CollectionPanel::_build(double navigation_button_width) {
    set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    // Touches on the panel never reach the game beneath.
    set_mouse_filter(MouseFilter::Stop);
    _fade_down = fade_picture(true);
    _fade_up = fade_picture(false);

    auto* dim = make_child<ColorRect>("Dim", LIST_GROUND.with_alpha(DIM_OPACITY));
    dim->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    dim->set_mouse_filter(MouseFilter::Ignore);

    auto* frame = make_child<MarginContainer>("Frame");
    frame->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    frame->set_mouse_filter(MouseFilter::Ignore);
    _frame = frame;
    // Must follow the assignment to _frame, because set_safe_margins() returns at once without it.
    // Zero insets give the frame its base margins until the real ones arrive.
    set_safe_margins({0, 0, 0, 0});

    auto* column = frame->make_child<VBoxContainer>("Column");
    column->set_separation(COLUMN_SEPARATION);
    column->set_mouse_filter(MouseFilter::Ignore);

    auto* title = column->make_child<Label>("Title", "COLLECTION_TITLE", TextKind::Key);
    title->set_theme_role(Name("PanelTitle"));
    title->set_horizontal_alignment(TextAlign::Center);
    title->set_font_color_override(TITLE_COLOR);

    // Named only by the shown world, and that name from the records: however long, it never
    // widens the column past the screen.
    auto* world = column->add(std::make_unique<FittedButton>("World"));
    world->set_theme_role(Name("HelpTabActive"));
    // Hidden until _fill_world_button() finds at least two worlds to choose between.
    world->set_visible(false);
    world->pressed.connect(sigc::mem_fun(*this, &CollectionPanel::_on_world_pressed));
    _world_button = world;

    auto* tabs = column->make_child<HBoxContainer>("Tabs");
    tabs->set_separation(TAB_SEPARATION);
    tabs->set_visible(false);
    _tabs = tabs;

    auto* list = column->make_child<Control>("List");
    list->set_v_size_flags(SIZE_EXPAND_FILL);
    list->set_mouse_filter(MouseFilter::Ignore);
    auto* scroll = list->make_child<ScrollContainer>("Scroll");
    scroll->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    scroll->scrolled.connect(sigc::track_object([this](double) { _refresh_fades(); }, *this));
    // A new layout can change max_scroll() without any scrolling, so the fades are checked after
    // each sort as well.
    scroll->sort_children.connect(sigc::mem_fun(*this, &CollectionPanel::_refresh_fades));
    _scroll = scroll;
    auto* rows = scroll->make_child<VBoxContainer>("Rows");
    rows->set_separation(ROW_SEPARATION);
    rows->set_mouse_filter(MouseFilter::Ignore);
    _rows = rows;
    auto* fade_top = list->make_child<TextureRect>("FadeTop", _fade_down);
    fade_top->set_anchors_and_offsets_preset(LayoutPreset::TopWide);
    // TopWide ties both the top and bottom edges to the list's top, so this offset is the strip's
    // height: 140 px.
    fade_top->set_offset(SIDE_BOTTOM, LIST_FADE);
    // The picture is one pixel wide, so it has to be stretched across the whole list.
    fade_top->set_stretch_mode(StretchMode::Scale);
    fade_top->set_mouse_filter(MouseFilter::Ignore);
    fade_top->set_visible(false);
    _fade_top = fade_top;
    auto* fade_bottom = list->make_child<TextureRect>("FadeBottom", _fade_up);
    fade_bottom->set_anchors_and_offsets_preset(LayoutPreset::BottomWide);
    // Measured up from the list's bottom edge, hence negative.
    fade_bottom->set_offset(SIDE_TOP, -LIST_FADE);
    fade_bottom->set_stretch_mode(StretchMode::Scale);
    fade_bottom->set_mouse_filter(MouseFilter::Ignore);
    fade_bottom->set_visible(false);
    _fade_bottom = fade_bottom;
    auto* locked = list->make_child<Panel>("Locked");
    locked->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    locked->set_style(AppCover::dim_style());
    AppCover::frost(*locked);
    // The list under the cover still scrolls.
    locked->set_mouse_filter(MouseFilter::Ignore);
    locked->set_visible(false);
    _locked = locked;

    auto* footer = column->make_child<HBoxContainer>("Footer");
    footer->set_alignment(BoxAlignment::Center);
    footer->set_mouse_filter(MouseFilter::Ignore);
    auto* done = footer->add(std::make_unique<OverlayDoneButton>(
        "COLLECTION_DONE", BACK_ICON, Vec2(navigation_button_width, BACK_BUTTON_HEIGHT)));
    done->pressed.connect(sigc::mem_fun(*this, &CollectionPanel::_on_done_pressed));
}

// SIDE_LEFT to SIDE_BOTTOM index the array directly, so its order must match those constants. An
// inset of 47.8 counts as 47, giving 32 + 47 = 79 at the left and 40 + 47 = 87 at the bottom; a
// negative inset counts as 0.
void CollectionPanel::set_safe_margins(const std::array<double, 4>& margins) {
    if (!_frame) return;
    auto inset = [&](int side) { return std::max(0.0, std::trunc(margins[static_cast<std::size_t>(side)])); };
    _frame->set_margin(SIDE_LEFT, FRAME_MARGIN + inset(SIDE_LEFT));
    _frame->set_margin(SIDE_TOP, FRAME_MARGIN + inset(SIDE_TOP));
    _frame->set_margin(SIDE_RIGHT, FRAME_MARGIN + inset(SIDE_RIGHT));
    _frame->set_margin(SIDE_BOTTOM, SHELL_BUTTON_INSET + inset(SIDE_BOTTOM));
}

void CollectionPanel::open(const MergeGame* game) {
    if (_frame) _game = game;
    set_visible(true);
    if (!_frame || !_game) return;
    // Set only past the check above, so it also tells _on_texts_changed() that the controls exist.
    _opened_once = true;
    _show(_game->world, _game->level);
}

// Hiding comes first: it makes is_open() false, which turns away a tab press still waiting in the
// deferred queue, a text change or a show_world() call. _game keeps its pointer, so those checks
// matter. The null checks on _tabs and _rows let this run before configure().
void CollectionPanel::close() {
    set_visible(false);
    // The tiles hold the catalogue's pictures: they go first, then the catalogue itself.
    _clear_list();
    if (_tabs)
        while (_tabs->child_count() > 0) _tabs->remove_child(_tabs->child(0));
    _catalogue.reset();
    _isles.clear();
    // With -1 no world is shown; _on_tab_pressed() and _on_texts_changed() both test for it.
    _world = -1;
    _isle = -1;
}

void CollectionPanel::show_world(int index) {
    // A closed panel shows nothing, and must not load a catalogue while hidden.
    if (!_frame || !_game || !is_open() || _playable.empty()) return;
    // An index out of range goes to the nearest world but always to its first isle. With three
    // worlds and the player on isle 4 of world 2, index 2 opens isle 4, while index 5 opens world
    // 2 at isle 0.
    const int last = static_cast<int>(_playable.size()) - 1;
    if (index < 0 || index > last) _show(std::clamp(index, 0, last), 0);
    else _show(index, index == _game->world ? _game->level : 0);
}

// Both indices are clamped here, so callers may pass an isle number that the world does not have.
// The isles are fetched anew for each call, before the isle index is clamped against them.
void CollectionPanel::_show(int world_index, int isle_index) {
    if (!_frame || !_game || _playable.empty()) return;
    _world = std::clamp(world_index, 0, static_cast<int>(_playable.size()) - 1);
    _isles = _playable[static_cast<std::size_t>(_world)]->playable_levels();
    if (_isles.empty()) return;
    _isle = std::clamp(isle_index, 0, static_cast<int>(_isles.size()) - 1);
    // The tiles hold the catalogue's pictures, so they go before it.
    _clear_list();
    // Dropped before the load: the assignment alone would keep the old catalogue until the new one
    // was ready, with both in memory at once.
    _catalogue.reset();
    _catalogue = _isles[static_cast<std::size_t>(_isle)]->load_catalogue();
    _fill_world_button();
    _fill_tabs();
    _fill_rows();
    _scroll->set_scroll(0);
    // The new rows have not been laid out yet, so max_scroll() is only worth reading later.
    call_deferred([this] { _refresh_fades(); });
}

// Gives an empty name for an index out of range or a world without a name key; callers put it into
// their text as it is.
std::string CollectionPanel::_world_name(int index) const {
    if (index < 0 || index >= static_cast<int>(_playable.size())) return {};
    const Name key = _playable[static_cast<std::size_t>(index)]->name_key;
    return key.empty() ? std::string() : tr(key.str());
}

void CollectionPanel::_fill_world_button() {
    const int count = static_cast<int>(_playable.size());
    _world_button->set_visible(count >= 2);
    // It names only the shown world, so more worlds never make it wider.
    _world_button->set_text(tr_format("WORLD_BUTTON", {Value(_world_name(_world)), Value(_world + 1), Value(count)}));
}

void CollectionPanel::_fill_tabs() {
    while (_tabs->child_count() > 0) _tabs->remove_child(_tabs->child(0));
    for (int i = 0; i < static_cast<int>(_isles.size()); ++i) {
        const auto& isle = _isles[static_cast<std::size_t>(i)];
        const std::string name = isle && !isle->name_key.empty() ? tr(isle->name_key.str()) : std::string();
        // The active look is fixed when the tab is made, so a change of isle needs new tabs.
        auto* tab = _tabs->add(std::make_unique<CollectionTab>(
            format_text("Tab%d", i), tr_format("ISLE_MAP_ROW", {Value(i + 1), Value(name)}), i == _isle));
        // Showing an isle rebuilds the tabs, so the press is answered once the button is done with it.
        tab->pressed.connect(sigc::track_object([this, i] { call_deferred([this, i] { _on_tab_pressed(i); }); }, *this));
    }
    _tabs->set_visible(_tabs->child_count() >= 2);
}

// Only adds rows, so the caller must run _clear_list() first; leftovers would be doubled and would
// keep the empty hint from appearing.
void CollectionPanel::_fill_rows() {
    // The cover comes first: a world ahead is covered even when its isle lists nothing.
    const bool reached = _world <= _game->world;
    _locked->set_visible(!reached);
    _rows->set_modulate(Color(1, 1, 1, reached ? 1.0 : LOCKED_CONTENT));
    if (!_catalogue) return;
    for (Name id : _catalogue->ids()) {
        const MergeChain* chain = _catalogue->chain(id);
        if (!chain) continue;
        // For a world ahead, -1 turns every rung into a silhouette and the count into 0, whatever
        // the game has recorded for that chain.
        _add_chain_row(*chain, reached ? _game->highest_seen(id) : -1);
    }
    // Counting rows rather than ids also brings up the hint when none of the ids leads to a chain.
    if (_rows->child_count() == 0) {
        auto* empty = _rows->make_child<Label>("Empty", "COLLECTION_EMPTY", TextKind::Key);
        empty->set_theme_role(Name("HintLabel"));
        empty->set_font_color_override(HINT_COLOR);
        empty->set_horizontal_alignment(TextAlign::Center);
        empty->set_autowrap(TextWrap::Word);
    }
}

// `highest` is the index of the highest rung seen, or -1 for none. Every rung up to it counts as
// discovered: with 2 in a chain of 8, rungs 0 to 2 show pictures and the heading counts 3 of 8.
void CollectionPanel::_add_chain_row(const MergeChain& chain, int highest) {
    auto* row = _rows->make_child<PanelContainer>(chain.id.str());
    row->set_style(chain_plate(chain.accent));
    row->set_mouse_filter(MouseFilter::Ignore);
    auto* body = row->make_child<VBoxContainer>("Body");
    body->set_separation(8);
    body->set_mouse_filter(MouseFilter::Ignore);

    auto* heading = body->make_child<HBoxContainer>("Heading");
    heading->set_mouse_filter(MouseFilter::Ignore);
    auto* name = heading->make_child<Label>("Name", chain.name_key.str(), TextKind::Key);
    name->set_theme_role(Name("AccentLabel"));
    name->set_font_color_override(chain.accent.with_alpha(1.0));
    // Taking the spare width pushes the count to the right edge, and a name too long for it ends
    // in an ellipsis.
    name->set_h_size_flags(SIZE_EXPAND_FILL);
    name->set_ellipsis(TextEllipsis::End);
    // The clamp keeps the count within the chain: a highest of 9 in a chain of 8 still gives 8.
    const int found = std::clamp(highest + 1, 0, chain.size());
    auto* count = heading->make_child<Label>("Count", tr_format("COLLECTION_COUNT", {Value(found), Value(chain.size())}));
    count->set_theme_role(Name("HintLabel"));
    count->set_font_color_override(HINT_COLOR);
    count->set_horizontal_alignment(TextAlign::Right);
    count->set_vertical_alignment(VerticalAlign::Center);

    auto* tiles = body->make_child<HBoxContainer>("Tiles");
    tiles->set_separation(TILE_SEPARATION);
    tiles->set_mouse_filter(MouseFilter::Ignore);
    for (int i = 0; i < chain.size(); ++i) {
        const MergeItem* rung = chain.rung(i);
        if (!rung) continue;
        const bool discovered = i <= highest;
        auto* slot = tiles->make_child<VBoxContainer>(format_text("Rung%d", i));
        slot->set_separation(2);
        slot->set_h_size_flags(SIZE_EXPAND_FILL);
        slot->set_mouse_filter(MouseFilter::Ignore);
        slot->add_child(rung_tile(*rung, chain.accent, discovered));
        auto* label = slot->make_child<Label>("Name", discovered ? rung->name_key.str() : "COLLECTION_UNKNOWN",
                                              TextKind::Key);
        label->set_theme_role(Name("HintLabel"));
        label->set_font_color_override(HINT_COLOR);
        label->set_horizontal_alignment(TextAlign::Center);
        label->set_autowrap(TextWrap::WordChar);
        label->set_custom_minimum_size({TILE, 0});
        if (!discovered) label->set_modulate(Color(1, 1, 1, UNKNOWN_NAME_OPACITY));
    }
}

// close() may call this before _build() has made the rows.
void CollectionPanel::_clear_list() {
    if (!_rows) return;
    while (_rows->child_count() > 0) _rows->remove_child(_rows->child(0));
}

void CollectionPanel::_refresh_fades() {
    // _build() connects the scroll signals before it sets the fade handles, so a call can arrive
    // while these are still empty.
    if (!_scroll || !_fade_top || !_fade_bottom) return;
    const double scroll = _scroll->scroll();
    // A fade shows only when more than a pixel is hidden past its edge. With max_scroll() at 500,
    // scroll 0 shows just the bottom one and 499.5 just the top one.
    _fade_top->set_visible(scroll > 1);
    _fade_bottom->set_visible(_scroll->max_scroll() - scroll > 1);
}

void CollectionPanel::_on_world_pressed() {
    if (_playable.size() < 2) return;
    std::vector<std::string> names;
    names.reserve(_playable.size());
    for (int i = 0; i < static_cast<int>(_playable.size()); ++i) names.push_back(_world_name(i));
    // Names go out in _playable order, so a position in the list is the index show_world() takes.
    world_choice_requested.emit(names, _world);
}

void CollectionPanel::_on_tab_pressed(int index) {
    // The press was deferred, so the panel may have closed since.
    if (is_open() && _world >= 0) _show(_world, index);
}

void CollectionPanel::_on_done_pressed() { close_requested.emit(); }

void CollectionPanel::_on_texts_changed() {
    // Composed texts are composed again for what is shown; while closed nothing is shown.
    if (!_opened_once || !is_open() || _world < 0 || !_game) return;
    // Rebuilding the rows would lose the reader's place. The catalogue stays loaded, as only the
    // texts differ.
    const double scroll = _scroll->scroll();
    _fill_world_button();
    _fill_tabs();
    _clear_list();
    _fill_rows();
    _scroll->set_scroll(scroll);
    call_deferred([this] { _refresh_fades(); });
}
