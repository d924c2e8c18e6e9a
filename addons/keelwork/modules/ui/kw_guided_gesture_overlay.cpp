/*
 * Lights one target by laying four dim rectangles around it, sets an instruction card clear of it
 * and repeats a tap or drag animation over it. present() stores the step's rectangles and mode,
 * and _layout() turns them into positions for the dimmers, sprites and card; follow_target() and a
 * resize run the same layout again. _process() only advances the clock that _show_gesture() turns
 * into a pose. The two buttons merely emit signals, so a step stays open until the host calls
 * close() or presents another.
 */
#include "addons/keelwork/modules/ui/kw_guided_gesture_overlay.h"

#include <algorithm>
#include <cmath>

#include "addons/keelwork/modules/ui/kw_guide_sprite.h"
#include "addons/keelwork/modules/ui/kw_guided_card_content.h"
#include "platform/scene/scene_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/color_rect.h"
#include "platform/ui/label.h"
#include "platform/ui/panel_container.h"

namespace {
constexpr Vec2 BUTTON_MIN_SIZE{200, 88};

double clamp01(double x) { return std::clamp(x, 0.0, 1.0); }
// Eases with no speed at either end, so the dragged touch starts and stops gently: 0.25 gives
// 0.15625, 0.5 gives 0.5.
double smooth(double x) {
    double t = clamp01(x);
    return t * t * (3 - 2 * t);
}
// 0 before `from`, rising to 1 at `to`.
double rise(double p, double from, double to) { return clamp01((p - from) / (to - from)); }

// Also rejects rectangles with infinite or NaN numbers, which would otherwise spread through the
// layout sums.
bool has_area(const Rect2& r) { return r.is_finite() && !r.empty(); }
}  // namespace

// The children are built here, so the other methods use their pointers without null checks, even
// before _ready().
KWGuidedGestureOverlay::KWGuidedGestureOverlay(std::string name) : Control(std::move(name)) {
    set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    // The overlay itself takes nothing: only its dimmers, the hole's blocker and the card do,
    // so a live spotlight lets input through to what lies beneath.
    set_mouse_filter(MouseFilter::Ignore);
    _build();
    set_visible(false);
}

KWGuidedGestureOverlay::~KWGuidedGestureOverlay() = default;

void KWGuidedGestureOverlay::_build() {
    auto dimmer = [this](const char* name) {
        auto* d = make_child<ColorRect>(name, DIM_COLOR);
        d->set_mouse_filter(MouseFilter::Stop);
        return d;
    };
    _top = dimmer("Top");
    _bottom = dimmer("Bottom");
    _left = dimmer("Left");
    _right = dimmer("Right");
    // Fully transparent: it stops input over the lit hole without changing how the hole looks.
    _hole_blocker = make_child<ColorRect>("HoleBlocker", Color(0, 0, 0, 0));
    _hole_blocker->set_mouse_filter(MouseFilter::Stop);
    _hole_blocker->hide();
    _halo = make_child<KWGuideSprite>("Halo", KWGuideSprite::Shape::Halo);

    // Spans the overlay, so points from the overlay's own to_local() serve its sprites unchanged.
    _gesture = make_child<Control>("Gesture");
    _gesture->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    _gesture->set_mouse_filter(MouseFilter::Ignore);
    _goal = _gesture->make_child<KWGuideSprite>("Goal", KWGuideSprite::Shape::Goal);
    _trail = _gesture->make_child<KWGuideSprite>("Trail", KWGuideSprite::Shape::Trail);
    _ripple = _gesture->make_child<KWGuideSprite>("Ripple", KWGuideSprite::Shape::Ripple);
    _touch = _gesture->make_child<KWGuideSprite>("Touch", KWGuideSprite::Shape::Touch);

    _card = make_child<PanelContainer>("Instruction");
    _card->set_theme_role("GuidedTourCard");
    _content = _card->make_child<KWGuidedCardContent>("Content");
    _message = _content->make_child<Label>("Message");
    _message->set_theme_role("GuidedTourMessage");
    _message->set_autowrap(TextWrap::Word);
    _skip = _content->make_child<Button>("Skip");
    _continue = _content->make_child<Button>("Continue");
    for (Button* b : {_skip, _continue}) b->set_custom_minimum_size(BUTTON_MIN_SIZE);
    _skip->pressed.connect(sigc::mem_fun(*this, &KWGuidedGestureOverlay::_on_skip));
    _continue->pressed.connect(sigc::mem_fun(*this, &KWGuidedGestureOverlay::_on_continue));
    // A new message or button text can change the card's height, so the card is placed again
    // whenever its minimum size changes.
    _card->minimum_size_changed.connect(sigc::mem_fun(*this, &KWGuidedGestureOverlay::_layout_card));
    set_action_text_keys(_skip_key, _next_key);
}

void KWGuidedGestureOverlay::register_scene() {
    SceneRegistry::instance().register_scene(SCENE_PATH, [] { return std::make_unique<KWGuidedGestureOverlay>(); });
}

void KWGuidedGestureOverlay::set_action_text_keys(Name skip_key, Name next_key) {
    _skip_key = skip_key;
    _next_key = next_key;
    _skip->set_text_key(skip_key.str());
    _continue->set_text_key(next_key.str());
}

bool KWGuidedGestureOverlay::present(const std::string& message, const Rect2& target, const Rect2& second,
                                     bool reduced_motion, bool demonstration) {
    if (!has_area(target)) {
        close();
        return false;
    }
    // The state is stored before the text is set and the layout runs: _layout_card() does nothing
    // while _open is false, and it reads _spotlight and _second.
    _open = true;
    _demonstration = demonstration;
    _reduced_motion = reduced_motion;
    _target = target;
    // An unusable second rectangle becomes the empty one, which the layout and the animation both
    // read as a tap.
    _second = has_area(second) ? second : Rect2();
    _spotlight = target.grow(SPOTLIGHT_MARGIN);
    _message->set_text(message);
    _hole_blocker->set_visible(demonstration);
    _continue->set_visible(demonstration);
    _clock = 0;
    show();
    _layout();
    // Under reduced motion the still pose set by _layout() is enough, so no frames are processed.
    set_process(!reduced_motion);
    return true;
}

// Leaves _clock alone, so the animation goes on from the same moment of its round at the new
// place.
bool KWGuidedGestureOverlay::follow_target(const Rect2& target, const Rect2& second) {
    if (!_open || !has_area(target)) return false;
    _target = target;
    _second = has_area(second) ? second : Rect2();
    _spotlight = target.grow(SPOTLIGHT_MARGIN);
    _layout();
    return true;
}

// The rectangles are kept, so their getters still report the last step after closing.
void KWGuidedGestureOverlay::close() {
    if (!_open && !is_visible()) return;
    _open = false;
    _demonstration = false;
    _hole_blocker->hide();
    hide();
    set_process(false);
}

// Decides processing again from the state, so a step presented before this call is animated too.
void KWGuidedGestureOverlay::_ready() { set_process(_open && !_reduced_motion); }

void KWGuidedGestureOverlay::_resized() {
    if (_open) _layout();
}

void KWGuidedGestureOverlay::_layout() {
    Vec2 s = size();
    // Screen rectangles to the overlay's own frame; the lit hole is cut to the overlay.
    Rect2 spot{to_local(_spotlight.position), _spotlight.size};
    // On a 1080 by 1920 overlay, a target at (100, 300) of 200 by 100 gives a hole from (86, 286)
    // to (314, 414). The top strip is then 286 high, the bottom one 1506, and the side strips fill
    // only the hole's 128 rows, so no strips overlap.
    Rect2 c = spot.intersection({{}, s});
    // With the spotlight wholly off the overlay, the zero rectangle makes the bottom strip cover
    // everything and the other three vanish.
    if (c.empty()) c = {};
    _top->set_rect({0, 0, s.x, c.top()});
    _bottom->set_rect({0, c.bottom(), s.x, std::max(0.0, s.y - c.bottom())});
    _left->set_rect({0, c.top(), c.left(), c.size.y});
    _right->set_rect({c.right(), c.top(), std::max(0.0, s.x - c.right()), c.size.y});
    _hole_blocker->set_rect(c);
    _halo->set_visible(!c.empty());
    // The halo gets the uncut spotlight, so its size still follows the target when part of it is
    // off the overlay.
    if (!c.empty()) _halo->set_halo(spot, DIM_COLOR);

    bool drag = !_second.empty();
    _trail->set_visible(drag);
    _goal->set_visible(drag);
    if (drag) {
        _trail->set_trail(to_local(_target.center()), to_local(_second.center()));
        _goal->set_goal({to_local(_second.position), _second.size});
    }
    _layout_card();
    // Poses the touch at once, since under reduced motion no later frame would move it to the new
    // target.
    _show_gesture(_reduced_motion ? -1 : _clock);
}

void KWGuidedGestureOverlay::_layout_card() {
    if (!_open) return;
    Vec2 s = size();
    double width = std::max(0.0, std::min(CARD_MAX_WIDTH, s.x - 2 * CARD_EDGE_MARGIN));
    const StyleBox& style = _card->style();
    // The wrap width must be set before the minimum size is read, because the message's height
    // depends on where its lines break.
    _content->set_wrap_width(std::max(0.0, width - style.content_margin[0] - style.content_margin[2]));
    double height = std::max(CARD_HEIGHT, _card->get_combined_minimum_size().y);

    Rect2 spot{to_local(_spotlight.position), _spotlight.size};
    // A demonstrated drag ends where the player must see it: the card keeps clear of both ends.
    if (_second.size.x > 0 && _second.size.y > 0)
        spot = spot.merge(Rect2{to_local(_second.position), _second.size}.grow(SPOTLIGHT_MARGIN));
    // With s.y 1920, a card 340 high and a spotlight from 1400 to 1528, below is 1564, past the
    // lowest place of 1532, while above is 1024 and fits, so the card goes above.
    double below = spot.bottom() + CARD_GAP, above = spot.top() - CARD_GAP - height;
    double lowest = s.y - CARD_EDGE_MARGIN - height;
    bool below_fits = below <= lowest, above_fits = above >= CARD_EDGE_MARGIN;
    // Opposite the target's half of the screen when both sides have room.
    bool prefer_below = spot.center().y < s.y / 2;
    // When neither side has room, the larger side is taken and the clamp pulls the card back, even
    // over the spotlight. An overlay too short for both edge margins centres it instead: at height
    // 400, a 340 card has lowest 12 and lands at y 30.
    double y;
    if (below_fits && (prefer_below || !above_fits)) y = below;
    else if (above_fits) y = above;
    else y = s.y - spot.bottom() >= spot.top() ? below : above;
    // Wholly on the overlay, wherever the target is.
    if (lowest >= CARD_EDGE_MARGIN) y = std::clamp(y, CARD_EDGE_MARGIN, lowest);
    else y = std::max(0.0, (s.y - height) / 2);
    _card->set_rect({(s.x - width) / 2, y, width, height});
}

void KWGuidedGestureOverlay::_process(double delta) {
    if (!_open || _reduced_motion) {
        set_process(false);
        return;
    }
    _clock += std::max(0.0, delta);
    _show_gesture(_clock);
}

Vec2 KWGuidedGestureOverlay::gesture_point() const { return _touch->to_global(_touch->size() * 0.5); }

// The gesture at a time into its round; a negative time shows the still hint of reduced motion.
void KWGuidedGestureOverlay::_show_gesture(double t) {
    Vec2 from = to_local(_target.center());
    bool drag = !_second.empty();
    Vec2 to = drag ? to_local(_second.center()) : from;
    // Must return before the phase is worked out, which expects a time of 0 or more. The animated
    // path shows the ripple again by itself.
    if (t < 0) {
        _touch->place_at(from);
        _touch->set_scale({1, 1});
        _touch->set_modulate(Color(1, 1, 1, 1));
        _ripple->hide();
        return;
    }
    double period = drag ? DRAG_PERIOD : TAP_PERIOD;
    // The share of the current round, from 0 up to but not including 1: 5.25 seconds into a drag
    // is 1.05 into its third round, so 0.5.
    double p = std::fmod(t, period) / period;
    double alpha, press, ripple_from, ripple_to;
    Vec2 at = from;
    if (drag) {
        // The touch is fully pressed before it travels (0.18 to 0.72) and lifts only after
        // arriving, so it reads as one held drag. At p 0.45 it is halfway.
        alpha = rise(p, 0.0, 0.08) * (1 - rise(p, 0.8, 0.94));
        press = rise(p, 0.08, 0.16) * (1 - rise(p, 0.74, 0.82));
        at = from.lerp(to, smooth(rise(p, 0.18, 0.72)));
        ripple_from = 0.08;
        ripple_to = 0.42;
    } else {
        // A tap fades in, presses from 0.2, lifts by 0.46 and has faded out by 0.9; the rest of
        // the round is a pause.
        alpha = rise(p, 0.0, 0.12) * (1 - rise(p, 0.72, 0.9));
        press = rise(p, 0.2, 0.28) * (1 - rise(p, 0.36, 0.46));
        ripple_from = 0.26;
        ripple_to = 0.8;
    }
    _touch->place_at(at);
    double sc = 1.0 - 0.16 * press;
    _touch->set_scale({sc, sc});
    _touch->set_modulate(Color(1, 1, 1, alpha));
    double u = rise(p, ripple_from, ripple_to);
    // Kept shown between presses (at no alpha), so its pixels stay drawn.
    bool rippling = p >= ripple_from && p < ripple_to;
    _ripple->show();
    _ripple->place_at(from);
    // The ripple stays at the starting point, even in a drag, growing from 0.45 to 1.3 of its size
    // while it fades.
    double rs = 0.45 + 0.85 * u;
    _ripple->set_scale({rs, rs});
    _ripple->set_modulate(Color(1, 1, 1, rippling ? 0.9 * std::pow(1 - u, 1.5) : 0.0));
}

void KWGuidedGestureOverlay::_on_skip() { skipped.emit(); }

void KWGuidedGestureOverlay::_on_continue() { advanced.emit(); }
