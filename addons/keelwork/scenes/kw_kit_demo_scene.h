#pragma once
// A small range that puts the kit's game modules to use together, for a game author to try and
// for the harness to photograph: glass balls handed out by an object pool wait on a tee, are
// shot by dragging back from them, bounce off cushioned walls and pegs, are nudged by the tilt
// (the sensor, or the arrow keys), score in hit zones and a goal cup with popups, flashes and a
// confetti burst, and go back to the pool when they drain or score. The score counts up and a
// round clock runs down; at the end the tee closes.
//
// It registers itself in the scene registry under SCENE_PATH when its target is linked in, so
// `--scene addons/keelwork/scenes/kit_demo` shows it. Its tuning is the records under
// RECORDS.
#include <memory>
#include <vector>

#include "platform/ui/control.h"

class KWConfettiBurstComponent;
class KWCountUpLabel;
class KWEffectsLayer;
class KWObjectPool;
class KWRoundClock;
class KWScorePopupComponent;
class KWTiltComponent;
class Label;
class PhysicsBody2D;
class PhysicsWorld;
class RigidBody2D;

class KWKitDemoScene : public Control {
public:
    static constexpr const char* SCENE_PATH = "addons/keelwork/scenes/kit_demo";
    static constexpr const char* RECORDS = "addons/keelwork/scenes/kit_demo/";
    static constexpr double ROUND_SECONDS = 60;
    static constexpr int MOST_BALLS = 3;
    static constexpr double BALL_RADIUS = 34;
    static constexpr Vec2 TEE{540, 1640};
    // px/s² a full tilt pushes a ball in flight with.
    static constexpr double TILT_PUSH = 900;
    static constexpr int GOAL_POINTS = 500;

    KWKitDemoScene();
    ~KWKitDemoScene() override;
    const char* kind() const override { return "KWKitDemoScene"; }

    // The ball waiting on the tee (none while every ball is out, or once the round is over).
    RigidBody2D* get_ball_on_tee() const { return _on_tee.get(); }
    KWObjectPool* get_pool() const { return _pool; }
    int64_t get_score() const { return _score; }

protected:
    void _ready() override;
    void _process(double delta) override;

private:
    struct Flight {
        Handle<RigidBody2D> ball;
        double age = 0;  // seconds since the shot
    };

    void _build_field(Node& field);
    void _build_panel();
    void _next_ball();
    void _shoot(Vec2 impulse);
    void _scored(const char* what, int64_t points, Vec2 at);
    void _hand_back(PhysicsBody2D* body);
    void _push_by_tilt(double step);
    void _tick(double remaining);
    void _round_over();

    PhysicsWorld* _world = nullptr;
    KWObjectPool* _pool = nullptr;
    KWTiltComponent* _tilt = nullptr;
    KWRoundClock* _clock = nullptr;
    KWConfettiBurstComponent* _confetti = nullptr;
    KWEffectsLayer* _marks = nullptr;
    KWScorePopupComponent* _popups = nullptr;
    KWCountUpLabel* _score_label = nullptr;
    Label* _clock_label = nullptr;
    Label* _banner = nullptr;
    Handle<RigidBody2D> _on_tee;
    std::vector<Flight> _in_flight;
    int64_t _score = 0;
    int _shown_seconds = -1;
    bool _over = false;
};
