/*
 * Builds a playable physics range in the constructor, and starts its clock and first ball in
 * _ready. A ball goes round a loop: _next_ball takes it from the pool and sets it frozen on the
 * tee, _shoot frees it and lists it in _in_flight, and _hand_back takes it off that list and
 * releases it to the pool once the frame's contacts are over. The zones and the cup add to the
 * score on the way, and _process sends back balls that stay out too long. _on_tee and _in_flight
 * are handles, so a ball that has been freed reads as null.
 */
#include "addons/keelwork/scenes/kw_kit_demo_scene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "addons/keelwork/modules/effects/kw_confetti_burst_component.h"
#include "addons/keelwork/modules/effects/kw_contact_shadow.h"
#include "addons/keelwork/modules/effects/kw_count_up_label.h"
#include "addons/keelwork/modules/effects/kw_drawn_node_2d.h"
#include "addons/keelwork/modules/effects/kw_effects_layer.h"
#include "addons/keelwork/modules/effects/kw_glass_sphere_kernel.h"
#include "addons/keelwork/modules/effects/kw_score_popup_component.h"
#include "addons/keelwork/modules/logic/kw_object_pool.h"
#include "addons/keelwork/modules/logic/kw_round_clock.h"
#include "addons/keelwork/modules/motion/kw_bounce_component.h"
#include "addons/keelwork/modules/motion/kw_bounce_surface_component.h"
#include "addons/keelwork/modules/motion/kw_drag_shot_component.h"
#include "addons/keelwork/modules/motion/kw_goal_zone_component.h"
#include "addons/keelwork/modules/motion/kw_hit_zone_component.h"
#include "addons/keelwork/modules/motion/kw_tilt_component.h"
#include "platform/core/log.h"
#include "platform/core/records.h"
#include "platform/physics/area_2d.h"
#include "platform/physics/circle_shape_2d.h"
#include "platform/physics/collision_shape_2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rectangle_shape_2d.h"
#include "platform/physics/rigid_body_2d.h"
#include "platform/physics/static_body_2d.h"
#include "platform/render/canvas.h"
#include "platform/render/stroke.h"
#include "platform/scene/scene_registry.h"
#include "platform/ui/color_rect.h"
#include "platform/ui/label.h"

namespace {

constexpr Color GROUND(0.06, 0.08, 0.13);
constexpr Color BAND(0.10, 0.13, 0.21);
constexpr Color WALL(0.30, 0.36, 0.52);
constexpr Color LIVELY(0.98, 0.56, 0.30);
constexpr Color SOFT(0.42, 0.70, 0.62);
constexpr Color GOLD(1.0, 0.80, 0.30);
constexpr std::array<Color, 3> BALL_COLOURS{Color(0.25, 0.50, 0.95), Color(0.92, 0.32, 0.40), Color(0.28, 0.76, 0.50)};
// A ball still out after this long (stuck on a peg, say) goes back to the pool.
constexpr double LONGEST_FLIGHT = 9.0;

// A filled box or disc, with a brighter rim, where a collider (or the tee) stands.
class Slab : public KWDrawnNode2D {
public:
    Slab(Vec2 size, Color colour, bool round, Color rim = {0, 0, 0, 0})
        : KWDrawnNode2D("Look"), _size(size), _colour(colour), _rim(rim), _round(round) {
        // The area reaches 4 px past the shape on each side: a 76 px peg gets an 84 px square
        // starting at -42.
        set_draw_area({-size.x / 2 - 4, -size.y / 2 - 4, size.x + 8, size.y + 8});
    }

protected:
    void _draw(Canvas& canvas) override {
        if (_round) {
            canvas.fill_circle({}, _size.x / 2, _colour);
            // Drawn 2 px inside the edge, half the stroke's width, so the rim does not stick out
            // past the disc.
            if (_rim.a > 0) canvas.stroke_circle({}, _size.x / 2 - 2, _rim, Stroke(4));
            return;
        }
        Rect2 box{-_size / 2, _size};
        // Half the shorter side caps the corner, which matters only for boxes thinner than 20 px;
        // a 40 px wall gets the full 10.
        double corner = std::min(10.0, std::min(_size.x, _size.y) / 2);
        canvas.fill_rounded_rect(box, corner, _colour);
        if (_rim.a > 0) canvas.stroke_rounded_rect(box, corner, _rim, 4);
    }

private:
    Vec2 _size;
    Color _colour;
    Color _rim;
    bool _round;
};

// A glass ball: a disc in its colour under the glass look, throwing a soft shadow.
class BallLook : public KWDrawnNode2D {
public:
    explicit BallLook(Color colour) : KWDrawnNode2D("Look"), _colour(colour) {
        const double r = KWKitDemoScene::BALL_RADIUS;
        set_draw_area({-r, -r, 2 * r, 2 * r});
        _material = std::make_shared<KWGlassSphereKernel>();
        KWContactShadow::apply_light(_material.get());
        set_kernel(_material);
        make_child<KWContactShadow>()->set_radius(r);
    }

protected:
    void _before_draw() override {
        // The swirl turns with the ball; the light stays where it is.
        double turn = global_rotation();
        // The parameter is written only when the angle differs from the last one sent, so a ball
        // that does not turn leaves the kernel untouched.
        if (turn != _turn) _material->set_param("body_rotation", _turn = turn);
    }
    void _draw(Canvas& canvas) override { canvas.fill_circle({}, KWKitDemoScene::BALL_RADIUS, _colour); }

private:
    std::shared_ptr<KWGlassSphereKernel> _material;
    Color _colour;
    double _turn = 0;
};

// Where the tilt points, as a dot in a ring.
class TiltGauge : public KWDrawnNode2D {
public:
    static constexpr double RADIUS = 44;
    explicit TiltGauge(const KWTiltComponent& tilt) : KWDrawnNode2D("TiltGauge"), _tilt(&tilt) {
        set_draw_area({-RADIUS - 6, -RADIUS - 6, 2 * RADIUS + 12, 2 * RADIUS + 12});
    }

protected:
    void _before_draw() override {
        Vec2 now = _tilt->get_tilt();
        // The comparison is with the tilt last drawn, not the last one read, so a slow drift still
        // adds up to a redraw. Starting _shown at (-1, -1) makes a level first reading count as a
        // change.
        if (now.distance_to(_shown) < 0.01) return;
        _shown = now;
        queue_redraw();
    }
    void _draw(Canvas& canvas) override {
        canvas.stroke_circle({}, RADIUS, Color(1, 1, 1, 0.35), Stroke(3));
        // A tilt of length 1 puts the dot's centre at 34, so its 10 px radius just reaches the
        // ring at 44.
        canvas.fill_circle(_shown * (RADIUS - 10), 10, GOLD);
    }

private:
    // Borrowed, not owned: the component must live as long as the gauge is drawn.
    const KWTiltComponent* _tilt;
    Vec2 _shown{-1, -1};
};

// A record that does not load gives a default-built T instead of null, so callers can use the
// result without a check.
template <class T>
std::shared_ptr<T> record(const char* name) {
    std::string path = std::string(KWKitDemoScene::RECORDS) + name;
    std::shared_ptr<const T> loaded = RecordLoader::instance().load<T>(path);
    // Each holder gets its own copy: the modules take their tuning as something they may change.
    return loaded ? std::make_shared<T>(*loaded) : std::make_shared<T>();
}

// Shape and look are built from the same size, so what is seen is what is hit. A round collider
// reads only size.x, as its diameter: {76, 76} gives a radius of 38. The parent owns the body.
StaticBody2D* collider(Node& parent, const char* name, Vec2 at, Vec2 size, bool round, Color colour,
                       double restitution_multiplier) {
    auto* body = parent.make_child<StaticBody2D>(name);
    body->set_position(at);
    // The cast gives the conditional a common type; it could not choose between shared pointers to
    // two unrelated shape classes by itself.
    std::shared_ptr<Shape2D> shape = round ? std::shared_ptr<Shape2D>(std::make_shared<CircleShape2D>(size.x / 2))
                                           : std::make_shared<RectangleShape2D>(size);
    body->make_child<CollisionShape2D>(std::move(shape));
    auto* surface = body->make_child<KWBounceSurfaceComponent>();
    surface->restitution_multiplier = restitution_multiplier;
    body->add(std::make_unique<Slab>(size, colour, round, colour.lerp(Color(1, 1, 1), 0.35)));
    return body;
}

Label* label(Control& parent, const char* name, const Rect2& rect, double size, TextAlign align) {
    auto* l = parent.make_child<Label>(name);
    l->set_rect(rect);
    l->set_font_size_override(size);
    l->set_horizontal_alignment(align);
    l->set_mouse_filter(MouseFilter::Ignore);
    return l;
}

}  // namespace

KWKitDemoScene::KWKitDemoScene() : Control("KitDemo") {
    set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    set_mouse_filter(MouseFilter::Ignore);
    auto* ground = make_child<ColorRect>("Ground", GROUND);
    ground->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    ground->set_mouse_filter(MouseFilter::Ignore);
    // Has to exist before _build_panel runs, which dereferences _tilt to make the gauge.
    _tilt = make_child<KWTiltComponent>();
    _clock = make_child<KWRoundClock>();
    _clock->set_duration(ROUND_SECONDS);
    _clock->tick.connect(sigc::mem_fun(*this, &KWKitDemoScene::_tick));
    _clock->finished.connect(sigc::mem_fun(*this, &KWKitDemoScene::_round_over));
    _build_field(*make_child<Node2D>("Field"));
    _build_panel();
}

KWKitDemoScene::~KWKitDemoScene() = default;

void KWKitDemoScene::_build_field(Node& field) {
    _world = field.make_child<PhysicsWorld>("World");
    _world->set_gravity({0, 980});
    _world->physics_frame.connect(sigc::mem_fun(*this, &KWKitDemoScene::_push_by_tilt));

    // Walls: a lively cushion on the left, a soft one on the right, a plain ceiling.
    collider(*_world, "LeftCushion", {20, 1080}, {40, 1720}, false, LIVELY, 1.25);
    collider(*_world, "RightCushion", {1060, 1080}, {40, 1720}, false, SOFT, 0.6);
    collider(*_world, "Ceiling", {540, 220}, {1080, 40}, false, WALL, 1.0);
    for (Vec2 at : {Vec2(210, 800), Vec2(870, 800), Vec2(540, 1080)})
        collider(*_world, "Peg", at, {76, 76}, true, LIVELY, 1.3);

    // The record's name serves twice: it picks the zone's config under RECORDS and becomes the
    // name of its node.
    struct Zone {
        const char* record;
        Vec2 at;
        Color colour;
    };
    for (const Zone& z : {Zone{"bullseye", {540, 560}, GOLD}, Zone{"lane", {210, 1260}, Color(0.4, 0.8, 1.0)},
                          Zone{"ring", {870, 1260}, Color(0.75, 0.5, 1.0)}}) {
        auto* zone = _world->make_child<KWHitZoneComponent>();
        zone->set_name(z.record);
        zone->set_config(record<KWHitZoneConfig>(z.record));
        zone->set_position(z.at);
        zone->debug_color = z.colour;
        zone->set_debug_visible(true);
        // track_object ties the lambda to the scene, so the connection goes when the scene does
        // and the captured this is not called afterwards. A zone only scores: the ball flies on
        // and may enter another, whereas the cup below also hands it back.
        zone->body_entered_zone.connect(sigc::track_object(
            [this, zone](Name, int64_t points, int64_t, PhysicsBody2D* body) {
                _scored("+", points, body->global_position());
                _marks->add_flash(zone->global_position(), 80, zone->debug_color);
            },
            *this));
    }

    // The cup: a goal in the top right corner.
    auto* cup = _world->make_child<KWGoalZoneComponent>();
    cup->set_name("Cup");
    cup->set_position({880, 320});
    cup->make_child<CollisionShape2D>(std::make_shared<RectangleShape2D>(Vec2(180, 80)));
    cup->add(std::make_unique<Slab>(Vec2(180, 80), GOLD.with_alpha(0.22), false, GOLD.with_alpha(0.8)));
    cup->goal_scored.connect(sigc::track_object(
        [this](PhysicsBody2D* body) {
            Vec2 at = body->global_position();
            _confetti->burst(at);
            _marks->add_pop(at, 90, GOLD);
            _scored("GOAL +", GOAL_POINTS, at);
            _hand_back(body);
        },
        *this));

    // Below the tee every ball drains back to the pool.
    auto* drain = _world->make_child<Area2D>("Drain");
    // The drain covers y 1870 to 1930 and the floor's top lies at 1970, so a falling ball meets
    // the drain first.
    drain->set_position({540, 1900});
    drain->make_child<CollisionShape2D>(std::make_shared<RectangleShape2D>(Vec2(1080, 60)));
    drain->body_entered.connect(sigc::mem_fun(*this, &KWKitDemoScene::_hand_back));
    collider(*_world, "Floor", {540, 1990}, {1080, 40}, false, WALL, 0.0);
    // Only a look, with no collider: balls pass through it, and it is _next_ball that holds one in
    // place by freezing it.
    auto* tee = _world->add(std::make_unique<Slab>(Vec2(3 * BALL_RADIUS, 3 * BALL_RADIUS), Color(1, 1, 1, 0.06), true,
                                                  Color(1, 1, 1, 0.25)));
    tee->set_name("Tee");
    tee->set_position(TEE);

    // One profile is captured below and shared by all the balls, so a change made to it through
    // one ball's bounce component shows in the others.
    auto profile = record<KWBounceProfile>("ball_bounce");
    auto pool = std::make_unique<KWObjectPool>();
    pool->set_name("Balls");
    pool->set_initial_size(1);
    pool->set_maximum_size(MOST_BALLS);
    // The lambda is mutable because made counts the balls it has built. The colours go round by
    // that count: balls 0, 1 and 2 differ, and a ball 3 would look like ball 0 again.
    pool->set_pooled_scene([this, profile, made = 0]() mutable -> std::unique_ptr<Node> {
        auto ball = std::make_unique<RigidBody2D>("Ball");
        ball->set_mass(1.0);
        ball->set_frozen(true);
        ball->set_continuous_collision(true);
        ball->make_child<CollisionShape2D>(std::make_shared<CircleShape2D>(BALL_RADIUS));
        ball->make_child<KWBounceComponent>()->profile = profile;
        ball->add(std::make_unique<BallLook>(BALL_COLOURS[static_cast<std::size_t>(made++) % BALL_COLOURS.size()]));
        auto* shot = ball->make_child<KWDragShotComponent>();
        // The component is a child of the ball it shoots, hence the parent path. Gravity is
        // positive in y, so forward (0, -1) is up the screen.
        shot->projectile_path = "..";
        shot->forward_direction = {0, -1};
        shot->max_aim_angle = 65;
        // The ball's mass is 1, so an impulse equals the speed it adds: shots between these limits
        // leave at 500 to 1900 px/s.
        shot->min_impulse = 500;
        shot->max_impulse = 1900;
        shot->max_drag_distance = 300;
        shot->shot_requested.connect(sigc::mem_fun(*this, &KWKitDemoScene::_shoot));
        return ball;
    });
    // The world takes ownership here; _pool is a plain pointer to it for acquiring and releasing.
    _pool = _world->add(std::move(pool));

    _confetti = field.make_child<KWConfettiBurstComponent>();
    _confetti->set_particle_count(36);
    _marks = field.make_child<KWEffectsLayer>();
}

void KWKitDemoScene::_build_panel() {
    auto* band = make_child<ColorRect>("Band", BAND);
    band->set_rect({0, 0, 1080, 200});
    band->set_mouse_filter(MouseFilter::Ignore);
    label(*this, "Title", {300, 40, 480, 80}, 56, TextAlign::Center)->set_text("Kit range");
    _score_label = make_child<KWCountUpLabel>();
    _score_label->set_rect({60, 60, 300, 100});
    _score_label->set_font_size_override(72);
    _score_label->set_mouse_filter(MouseFilter::Ignore);
    _clock_label = label(*this, "Clock", {700, 60, 220, 100}, 72, TextAlign::Right);
    auto* gauge = make_child<Node2D>("Gauge");
    gauge->set_position({990, 110});
    // The gauge keeps the address of the tilt component and reads it before each draw, so nothing
    // has to push new values to it.
    gauge->add(std::make_unique<TiltGauge>(*_tilt));
    _banner = label(*this, "Banner", {0, 880, 1080, 160}, 120, TextAlign::Center);
    _banner->set_text("Time!");
    _banner->hide();
    _popups = make_child<KWScorePopupComponent>();
    _popups->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
}

void KWKitDemoScene::_ready() {
    _clock->start(ROUND_SECONDS);
    set_process(true);
    _next_ball();
}

// Called from _ready, from every _process and after each release. A refusal therefore needs no
// retry of its own: the next frame asks again. The clearance it wants around the tee is 3 * 34 =
// 102 px.
void KWKitDemoScene::_next_ball() {
    if (_over || _on_tee) return;
    // Not while a ball just shot is still leaving the tee: the new one would knock it aside.
    for (const Flight& f : _in_flight)
        if (RigidBody2D* b = f.ball.get(); b && b->global_position().distance_to(TEE) < 3 * BALL_RADIUS) return;
    auto* ball = dynamic_cast<RigidBody2D*>(_pool->acquire());
    // Without a ball from the pool the tee simply stays empty until a later call gets one.
    if (!ball) return;
    // A ball comes back as it was given back; where it stands and how it moves are ours to set.
    ball->set_frozen(true);
    ball->set_rotation(0);
    ball->set_global_position(TEE);
    // Both lookups go by the name each component has from its creation and use the result
    // unchecked, so renaming one in the pool's lambda means changing it here and in _round_over.
    ball->get_node_as<KWBounceComponent>("KWBounceComponent")->reset_sequence();
    ball->get_node_as<KWDragShotComponent>("KWDragShotComponent")->set_enabled(true);
    _on_tee = Handle<RigidBody2D>(ball);
}

// The signal does not say which ball asked, so the shot goes to the one on the tee; with the tee
// empty it is ignored.
void KWKitDemoScene::_shoot(Vec2 impulse) {
    RigidBody2D* ball = _on_tee.get();
    if (!ball) return;
    _on_tee.reset();
    ball->set_frozen(false);
    ball->apply_central_impulse(impulse);
    // The tilt push, the age limit and _hand_back look only through this list, so a ball missing
    // from it would never return to the pool.
    _in_flight.push_back({Handle<RigidBody2D>(ball), 0});
}

void KWKitDemoScene::_scored(const char* what, int64_t points, Vec2 at) {
    _score += points;
    _score_label->count_to(static_cast<double>(_score));
    // Kept clear of the screen's edges, so the whole text shows.
    Vec2 over{std::clamp(at.x, 220.0, 800.0), std::max(at.y - BALL_RADIUS - 20, 300.0)};
    // A ball at (880, 320) gets its popup at (800, 300): x is cut to 800, and 320 - 34 - 20 = 266
    // is raised to 300.
    _popups->show_popup(what + std::to_string(points), over);
}

// Leaving the list at once, before the deferred release, is what stops a double release: if the
// cup and the age limit both report a ball in one frame, the second call no longer finds it and
// returns.
void KWKitDemoScene::_hand_back(PhysicsBody2D* body) {
    auto it = std::find_if(_in_flight.begin(), _in_flight.end(), [body](const Flight& f) { return f.ball.get() == body; });
    if (it == _in_flight.end()) return;
    // Copied out first, because erasing invalidates the iterator.
    Handle<RigidBody2D> ball = it->ball;
    _in_flight.erase(it);
    // Not while the world hands out its contacts: after them, at the end of the frame.
    call_deferred([this, ball] {
        // The lambda holds a handle, not a raw pointer, so a ball freed before the deferred call
        // is skipped while the tee still gets its chance to refill.
        if (ball) _pool->release(ball.get());
        _next_ball();
    });
}

// Multiplying by the mass makes the push an acceleration that is the same for any ball: a tilt of
// 0.5 gives 450 px/s², against a gravity of 980.
void KWKitDemoScene::_push_by_tilt(double) {
    Vec2 tilt = _tilt->get_tilt();
    if (tilt == Vec2()) return;
    for (const Flight& f : _in_flight)
        if (RigidBody2D* ball = f.ball.get(); ball && !ball->is_frozen()) ball->apply_central_force(tilt * TILT_PUSH * ball->mass());
}

void KWKitDemoScene::_process(double delta) {
    // Dead handles go first, so the late ball found below is known to exist.
    std::erase_if(_in_flight, [](const Flight& f) { return !f.ball; });
    for (Flight& f : _in_flight) f.age += delta;
    // At most one late ball goes back per frame; a second is found on the next. _hand_back erases
    // from this vector, so late must not be used after the call.
    auto late = std::find_if(_in_flight.begin(), _in_flight.end(), [](const Flight& f) { return f.age > LONGEST_FLIGHT; });
    if (late != _in_flight.end()) _hand_back(late->ball.get());
    _next_ball();
}

// Rounding up keeps 0:00 for the very end: 59.2 s left shows 1:00 and 0.3 s shows 0:01. The label
// is rewritten only when the whole second changes, and the starting value of -1 lets the first
// tick through.
void KWKitDemoScene::_tick(double remaining) {
    int seconds = static_cast<int>(std::ceil(std::max(0.0, remaining)));
    if (seconds == _shown_seconds) return;
    _shown_seconds = seconds;
    _clock_label->set_text(format_text("%d:%02d", seconds / 60, seconds % 60));
}

// _over keeps _next_ball from filling the tee again, and disabling the drag closes it for a ball
// already waiting. Balls in flight are left alone and can still score.
void KWKitDemoScene::_round_over() {
    _over = true;
    _banner->show();
    if (RigidBody2D* ball = _on_tee.get())
        ball->get_node_as<KWDragShotComponent>("KWDragShotComponent")->set_enabled(false);
}

namespace {
// Linked in, the range is a scene of the registry like any other.
[[maybe_unused]] const bool registered = [] {
    // Runs while the program's statics are initialised; the bool exists only to trigger it. Just
    // the factory is stored, so no scene is built until the registry calls it.
    SceneRegistry::instance().register_scene(KWKitDemoScene::SCENE_PATH, [] { return std::make_unique<KWKitDemoScene>(); });
    return true;
}();
}  // namespace
