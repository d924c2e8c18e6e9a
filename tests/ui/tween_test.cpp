/*
 * Checks the easing curves and the life of a tween: steps in turn and side by side, delays, loops,
 * kill, and the end that comes with its owner. Tweens are created on a control in the fixture tree
 * and advance only when a frame is run, so each test sets the time that passes through the number
 * and length of its frames. Counters connected to the signals show how often a callback or an end
 * has come.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/log.h"
#include "platform/ui/color_rect.h"
#include "platform/ui/tween.h"
#include "tests/ui/ui_fixture.h"

namespace {
TEST(Tween, Easings) {
    // Expected values at a quarter and at half of the way. SineInOut at a quarter is 0.5 - 0.5 *
    // 0.7071, about 0.146, so it starts slower than Linear.
    const struct {
        Ease ease;
        double at_quarter, at_half;
    } cases[] = {
        {Ease::Linear, 0.25, 0.5},
        {Ease::SineIn, 1 - std::cos(M_PI / 8), 1 - std::cos(M_PI / 4)},
        {Ease::SineOut, std::sin(M_PI / 8), std::sin(M_PI / 4)},
        {Ease::SineInOut, 0.5 - 0.5 * std::cos(M_PI / 4), 0.5},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(apply_ease(c.ease, 0), 0);
        EXPECT_DOUBLE_EQ(apply_ease(c.ease, 1), 1);
        EXPECT_NEAR(apply_ease(c.ease, 0.25), c.at_quarter, 1e-12);
        EXPECT_NEAR(apply_ease(c.ease, 0.5), c.at_half, 1e-12);
        EXPECT_DOUBLE_EQ(apply_ease(c.ease, 2), 1) << "clamped";
    }
}

struct Counter : Trackable {
    int n = 0;
    void count() { ++n; }
};

TEST(Tween, StepsRunInTurnWithDelaysAndEndExactly) {
    UiFixture f;
    auto* box = f.scene->make_child<ColorRect>("Box");
    Counter done, called;
    auto t = Tween::create(*box);
    // The timeline is position from 0 to 0.5 s, then scale from 0.5 to 1.0 s beside modulate,
    // which waits until 0.75 s and ends at 1.0 s. The callback comes after both.
    t->tween_property(*box, "position", Vec2{100, 0}, 0.5);
    t->tween_property(*box, "modulate", Color(1, 0, 0, 1), 0.25).set_delay(0.25);
    t->parallel().tween_property(*box, "scale", Vec2{2, 2}, 0.5);
    t->tween_callback(sigc::mem_fun(called, &Counter::count));
    t->finished.connect(sigc::mem_fun(done, &Counter::count));
    // At 0.75 s the scale is half way through its step, so it stands at 1 + 0.5.
    for (int i = 0; i < 15; ++i) f.frame({}, 0.05);  // 0.75 s
    EXPECT_EQ(box->position(), Vec2(100, 0));
    EXPECT_EQ(box->modulate(), Color(1, 1, 1, 1)) << "still in its delay";
    EXPECT_NEAR(box->scale().x, 1.5, 1e-9) << "the parallel step runs beside it";
    // This takes the time to 1.25 s, past the end, so a callback or signal that repeated would
    // show in the counts.
    for (int i = 0; i < 10; ++i) f.frame({}, 0.05);
    EXPECT_EQ(box->modulate(), Color(1, 0, 0, 1));
    EXPECT_EQ(box->scale(), Vec2(2, 2));
    EXPECT_EQ(called.n, 1);
    EXPECT_EQ(done.n, 1);
    EXPECT_FALSE(t->is_valid());
}

TEST(Tween, LoopsKillAndTheOwnersEnd) {
    UiFixture f;
    auto* box = f.scene->make_child<ColorRect>("Box");
    Counter loops, done;
    double value = 0;
    auto t = Tween::create(*box);
    // Three loops need 0.3 s and the frames below give 1 s, so a fourth loop would be counted. The
    // last loop also raises loop_finished, before or beside finished.
    t->tween_float([&value](double v) { value = v; }, 0, 1, 0.1).set_loops(3);
    t->loop_finished.connect([&loops](int) { ++loops.n; });
    t->finished.connect(sigc::mem_fun(done, &Counter::count));
    for (int i = 0; i < 20; ++i) f.frame({}, 0.05);
    EXPECT_EQ(loops.n, 3);
    EXPECT_EQ(done.n, 1);
    EXPECT_DOUBLE_EQ(value, 1);

    auto forever = Tween::create(*box);
    // A loop count of 0 means without end. The frames below last 2.5 s, about 25 loops, and the
    // check asks for 20.
    forever->tween_float([&value](double v) { value = v; }, 0, 1, 0.1).set_loops(0);
    for (int i = 0; i < 50; ++i) f.frame({}, 0.05);
    EXPECT_TRUE(forever->is_running());
    EXPECT_GE(forever->loops_done(), 20);
    forever->kill();
    double frozen = value;
    // A tween still running would move the value here, as 0.03 s is only part of a loop.
    f.frame({}, 0.03);
    EXPECT_DOUBLE_EQ(value, frozen);

    Counter never;
    auto orphan = Tween::create(*box);
    orphan->tween_property(*box, "modulate:a", 0.0, 1.0);
    orphan->finished.connect(sigc::mem_fun(never, &Counter::count));
    f.frame();
    // The tween lasts 1 s and has run one frame, so it ends early and must not report itself
    // finished. The box pointer must not be used after this.
    box->queue_free();
    f.frame();
    f.frame();
    EXPECT_FALSE(orphan->is_valid()) << "it ends with its owner";
    EXPECT_EQ(never.n, 0);
}

TEST(Tween, AWrongPropertyOrValueIsLoggedAndDoesNothing) {
    UiFixture f;
    auto* box = f.scene->make_child<ColorRect>("Box");
    LogCapture log;
    auto t = Tween::create(*box);
    // The first name is no property of the box, and the second property is a colour given a Vec2.
    // Both errors are logged as the steps are added, before any frame runs.
    t->tween_property(*box, "colour", 1.0, 0.1);
    t->tween_property(*box, "modulate", Vec2{1, 1}, 0.1);
    EXPECT_EQ(log.count(LogLevel::Error), 2);
    // Fifteen frames last 0.25 s, more than the 0.2 s of the two steps together.
    for (int i = 0; i < 15; ++i) f.frame();
    EXPECT_FALSE(t->is_valid()) << "the empty steps keep their time and finish";
    EXPECT_EQ(box->modulate(), Color(1, 1, 1, 1));
}
}  // namespace
