/*
 * Checks vibration patterns and the component that plays them. A pattern holds parallel lists of
 * pulse lengths, strengths and gaps; the component takes one directly or by its registered id,
 * sends the first pulse inside the call and the later ones as its clock moves. Tests move that
 * clock with advance() or through tree frames, then compare the signals with the vibrations
 * recorded by Device. Device is shared by the whole process, so the fixture resets it before and
 * after each test.
 */
#include <gtest/gtest.h>

#include <array>

#include "addons/keelwork/services/kw_haptics_component.h"
#include "platform/core/time_source.h"
#include "platform/device/device.h"
#include "platform/scene/scene_tree.h"

namespace {

// Fills the fields without checking them, so that broken patterns can be built too. Entry i of
// each list belongs to pulse i, and g[i] is the pause after that pulse.
KWHapticPattern make(Name id, std::vector<int32_t> d, std::vector<float> a, std::vector<int32_t> g) {
    KWHapticPattern p;
    p.pattern_id = id;
    p.durations_ms = std::move(d);
    p.amplitudes = std::move(a);
    p.gaps_ms = std::move(g);
    return p;
}

// On for 40 ms, silent for 30, on for 60: the second pulse is due at 70 ms and the pattern ends at
// 130 ms.
const KWHapticPattern TWO = make("two", {40, 60}, {0.5f, 1.0f}, {30, 0});

TEST(HapticPattern, Validity) {
    // A default pattern is already playable: it is valid and has at least one pulse.
    KWHapticPattern fresh;
    EXPECT_TRUE(fresh.is_valid());
    EXPECT_GT(fresh.pulse_count(), 0);
    // Validity asks for at least one pulse, lists of matching length, positive durations, gaps
    // that are not negative and strengths that are numbers. Values that are merely too large pass,
    // because the getters clip them.
    struct Case {
        const char* name;
        KWHapticPattern p;
        bool valid;
    } cases[] = {
        {"empty id", make("", {40}, {0.5f}, {0}), false},
        {"no strengths", make("p", {40, 60}, {}, {}), false},
        {"no gaps", make("p", {40, 60}, {0.5f, 1.0f}, {}), false},
        {"complete", make("p", {40, 60}, {0.5f, 1.0f}, {30, 0}), true},
        {"a zero length", make("p", {0, 60}, {0.5f, 1.0f}, {30, 0}), false},
        {"a negative gap", make("p", {40, 60}, {0.5f, 1.0f}, {-5, 0}), false},
        {"no pulses", make("p", {}, {}, {}), false},
        {"a strength that is not a number", make("p", {40}, {std::nanf("")}, {0}), false},
        {"over-long values are clipped, not refused", make("p", {999999}, {44.0f}, {999999}), true},
    };
    for (const auto& c : cases) EXPECT_EQ(c.p.is_valid(), c.valid) << c.name;
}

TEST(HapticPattern, ReadsAreClippedAndOutsideIndexesReadZero) {
    // 40 + 30 + 60 ms.
    EXPECT_DOUBLE_EQ(TWO.get_total_seconds(), 0.13);
    auto big = make("p", {999999, 10}, {44.0f, -9.0f}, {999999, 0});
    EXPECT_EQ(big.get_duration_ms(0), KWHapticPattern::MAX_PULSE_MS);
    EXPECT_EQ(big.get_gap_ms(0), KWHapticPattern::MAX_GAP_MS);
    EXPECT_EQ(big.get_amplitude(0), 1.0f);
    // Strengths are clipped to the range -1 to 1, so a negative one keeps its sign instead of
    // becoming 0.
    EXPECT_EQ(big.get_amplitude(1), -1.0f);
    EXPECT_EQ(big.get_duration_ms(7), 0);
    EXPECT_EQ(big.get_gap_ms(-1), 0);
    EXPECT_EQ(big.get_gap_ms(99), 0);
    EXPECT_EQ(big.get_amplitude(2), 0.0f);
    auto three = make("p", {20, 30, 40}, {1, 1, 1}, {10, 20, 0});
    EXPECT_EQ(three.pulse_count(), 3);
    EXPECT_EQ(three.get_gap_ms(0), 10);
    EXPECT_EQ(three.get_gap_ms(2), 0);
    // The gap after the last pulse ends nothing.
    EXPECT_DOUBLE_EQ(make("p", {20}, {1}, {500}).get_total_seconds(), 0.02);
}

TEST(HapticPattern, FromRecord) {
    auto p = KWHapticPattern::from_record(
        Value{{"type", "kw_haptic_pattern"}, {"pattern_id", "sell"}, {"durations_ms", {10, 10}}, {"amplitudes", {0.35, 0.35}}, {"gaps_ms", {40, 0}}});
    ASSERT_TRUE(p);
    EXPECT_EQ(p->pattern_id, Name("sell"));
    EXPECT_EQ(p->gaps_ms, (std::vector<int32_t>{40, 0}));
    // A record without gaps gets a zero for each pulse, which keeps the lists the same length and
    // the pattern valid.
    auto no_gaps = KWHapticPattern::from_record(Value{{"pattern_id", "merge"}, {"durations_ms", {18}}, {"amplitudes", {0.55}}});
    ASSERT_TRUE(no_gaps);
    EXPECT_EQ(no_gaps->gaps_ms, (std::vector<int32_t>{0}));
    // One duration that is not a number refuses the whole record rather than dropping that pulse.
    EXPECT_FALSE(KWHapticPattern::from_record(Value{{"pattern_id", "x"}, {"durations_ms", {"long"}}, {"amplitudes", {1}}}));
}

// Start and finish notices share one log, so their order can be checked, while pulses are gathered
// separately with length and strength. Trackable ties the connected handlers to the fixture's
// lifetime.
class HapticsTest : public ::testing::Test, public Trackable {
protected:
    void SetUp() override {
        Device::instance().reset();
        h = tree.root()->make_child<KWHapticsComponent>();
        h->pattern_started.connect(sigc::track_object([this](Name id) { log.push_back("start " + id.str()); }, *this));
        h->pattern_finished.connect(sigc::track_object([this](Name id) { log.push_back("finish " + id.str()); }, *this));
        h->pulse_emitted.connect(sigc::track_object([this](int ms, double s) { pulses.emplace_back(ms, s); }, *this));
    }
    void TearDown() override { Device::instance().reset(); }
    // rfind with position 0 can match at the start alone, so this counts the entries that begin
    // with "finish".
    int finishes() const { return static_cast<int>(std::count_if(log.begin(), log.end(), [](auto& s) { return s.rfind("finish", 0) == 0; })); }

    SceneTree tree;
    KWHapticsComponent* h = nullptr;
    std::vector<std::string> log;
    std::vector<std::pair<int, double>> pulses;
};

TEST_F(HapticsTest, APatternPlaysPulseByPulseOnItsClock) {
    ASSERT_TRUE(h->play_pattern(TWO));
    // Started and first pulse inside the call.
    EXPECT_EQ(log, (std::vector<std::string>{"start two"}));
    ASSERT_EQ(pulses.size(), 1u);
    EXPECT_TRUE(h->is_playing());
    EXPECT_EQ(h->get_pattern_id(), Name("two"));
    struct Step {
        double advance;
        size_t pulses;
        bool playing;
    } steps[] = {{0.039, 1, true}, {0.002, 1, true}, {0.030, 2, true}, {0.058, 2, true}};
    for (const auto& s : steps) {
        h->advance(s.advance);
        EXPECT_EQ(pulses.size(), s.pulses);
        EXPECT_EQ(h->is_playing(), s.playing);
    }
    EXPECT_EQ(finishes(), 0);  // 129 ms: the last pulse still runs
    // 131 ms in total, just past the end at 130 ms.
    h->advance(0.002);
    EXPECT_EQ(finishes(), 1);
    EXPECT_FALSE(h->is_playing());
    EXPECT_EQ(h->get_pattern_id(), Name());
    EXPECT_EQ(pulses, (std::vector<std::pair<int, double>>{{40, 0.5}, {60, 1.0}}));
    // The device got the same pulses.
    const auto& v = Device::instance().vibrations();
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].duration_ms, 40);
    EXPECT_DOUBLE_EQ(v[1].amplitude, 1.0);
    // Time that passes after the end must not announce the finish again.
    h->advance(1.0);
    EXPECT_EQ(finishes(), 1);
}

TEST_F(HapticsTest, TheFrameStepDrivesItAndALongFrameCatchesUpOnce) {
    auto order = make("order", {20, 30}, {0.6f, 0.9f}, {50, 0});
    ASSERT_TRUE(h->register_pattern(order));
    ASSERT_TRUE(h->play("order"));
    // 60 frames a second: the second pulse is due at 70 ms, i.e. within the fifth frame.
    for (int i = 0; i < 4; ++i) tree.frame(1.0 / 60);
    EXPECT_EQ(pulses.size(), 1u);
    tree.frame(1.0 / 60);
    ASSERT_EQ(pulses.size(), 2u);
    EXPECT_EQ(pulses[1].first, 30);
    // Compared as float because 0.9f widened to double is not equal to the double 0.9.
    EXPECT_FLOAT_EQ(static_cast<float>(pulses[1].second), 0.9f);
    // Runs during the tree-wide stop too.
    tree.set_paused(true);
    // Nine frames are 150 ms, and the pattern ends at 20 + 50 + 30 = 100 ms.
    for (int i = 0; i < 4; ++i) tree.frame(1.0 / 60);
    EXPECT_EQ(finishes(), 1);

    pulses.clear();
    log.clear();
    ASSERT_TRUE(h->play_pattern(TWO));
    // A single step far past the end still sends the second pulse before finishing, and finishes
    // once.
    h->advance(10.0);
    EXPECT_EQ(pulses.size(), 2u);
    EXPECT_EQ(finishes(), 1);
}

TEST_F(HapticsTest, TheDeviceFeelsEachPulseAfterThePreviousOneAndItsGap) {
    auto clock = std::make_shared<ManualClock>(100.0);
    // The device stamps vibrations with the app's time, so the test drives that clock along with
    // the frames.
    set_app_time_source(clock);
    ASSERT_TRUE(h->register_pattern(make("sell", {10, 10}, {0.35f, 0.35f}, {40, 0})));
    ASSERT_TRUE(h->register_pattern(make("order", {20, 30}, {0.6f, 0.9f}, {50, 0})));
    for (Name id : {Name("sell"), Name("order")}) {
        Device::instance().clear_vibrations();
        ASSERT_TRUE(h->play(id));
        while (h->is_playing()) {
            // The clock moves before the frame, so a pulse sent during the frame is stamped with
            // the time that frame has reached.
            clock->advance(0.001);
            tree.frame(0.001);
        }
        const auto& v = Device::instance().vibrations();
        ASSERT_EQ(v.size(), 2u) << id;
        const std::array<int, 3> p = id == Name("sell") ? std::array{10, 10, 40} : std::array{20, 30, 50};
        EXPECT_EQ(v[0].duration_ms, p[0]) << id;
        EXPECT_EQ(v[1].duration_ms, p[1]) << id;
        // A pulse starts one duration and one gap after the previous start: 10 + 40 = 50 ms for
        // "sell", 20 + 50 = 70 ms for "order".
        EXPECT_NEAR(v[1].at_time - v[0].at_time, (p[0] + p[2]) / 1000.0, 1e-6) << id;
    }
    // The time source is app-wide, so the manual clock must not stay in place for later tests.
    set_app_time_source(nullptr);
}

TEST_F(HapticsTest, RestartsAndStops) {
    ASSERT_TRUE(h->play_pattern(TWO));
    ASSERT_TRUE(h->play_pattern(TWO));
    EXPECT_EQ(pulses.size(), 2u);  // each start sends its first pulse
    EXPECT_TRUE(h->is_playing());
    // Stopping drops the pulses still to come and does not count as finishing.
    h->stop();
    EXPECT_FALSE(h->is_playing());
    h->advance(1.0);
    EXPECT_EQ(pulses.size(), 2u);
    EXPECT_EQ(finishes(), 0);

    // A handler may start another pattern while one is announced.
    auto one = make("one", {15}, {0.3f}, {0});
    ASSERT_TRUE(h->register_pattern(one));
    h->pattern_finished.connect(sigc::track_object([this](Name id) { if (id == Name("two")) h->play("one"); }, *this));
    pulses.clear();
    ASSERT_TRUE(h->play_pattern(TWO));
    // 200 ms runs past the end of "two" at 130 ms, and its finish handler starts "one" inside this
    // very call. The remaining 70 ms are not charged to "one": it lasts 15 ms and would otherwise
    // be over already.
    h->advance(0.2);
    EXPECT_EQ(h->get_pattern_id(), Name("one"));
    // Two pulses of "two" and the first of "one".
    EXPECT_EQ(pulses.size(), 3u);
}

TEST_F(HapticsTest, TheLibraryKeepsFirstValidPatterns) {
    auto one = make("tick", {30}, {0.5f}, {0});
    EXPECT_TRUE(h->register_pattern(one));
    EXPECT_TRUE(h->has_pattern("tick"));
    auto other = make("tick", {99}, {1.0f}, {0});
    // An id that is taken keeps its first pattern; the later one is refused, not swapped in.
    EXPECT_FALSE(h->register_pattern(other));
    EXPECT_FALSE(h->register_pattern(nullptr));
    auto invalid = make("bad", {30, 30}, {}, {});
    EXPECT_FALSE(h->register_pattern(invalid));
    EXPECT_FALSE(h->has_pattern("bad"));
    // An invalid pattern is refused here as well, so skipping registration does not skip the
    // validity check.
    EXPECT_FALSE(h->play_pattern(invalid));
    EXPECT_FALSE(h->play("never"));
    EXPECT_TRUE(pulses.empty());

    one.durations_ms[0] = -1;  // the library kept a copy
    ASSERT_TRUE(h->play("tick"));
    EXPECT_EQ(log, (std::vector<std::string>{"start tick"}));
    EXPECT_EQ(pulses, (std::vector<std::pair<int, double>>{{30, 0.5}}));
}

TEST_F(HapticsTest, SwitchedOffNothingIsSent) {
    ASSERT_TRUE(h->register_pattern(make("tick", {30}, {0.5f}, {0})));
    ASSERT_TRUE(h->play_pattern(TWO));
    // Switching off in mid-pattern ends it at once. Its first pulse had already gone out, which is
    // why the records are cleared before the checks that follow.
    h->set_enabled(false);
    EXPECT_FALSE(h->is_playing());
    pulses.clear();
    Device::instance().clear_vibrations();
    EXPECT_FALSE(h->play("tick"));
    EXPECT_FALSE(h->play_pattern(TWO));
    EXPECT_FALSE(h->pulse(30));
    h->advance(1.0);
    EXPECT_TRUE(pulses.empty());
    EXPECT_TRUE(Device::instance().vibrations().empty());

    h->set_enabled(true);
    EXPECT_TRUE(h->pulse(25, 0.8));
    EXPECT_FALSE(h->pulse(0));
    EXPECT_FALSE(h->pulse(-5));
    // A single pulse is clipped like a pattern's: the length to MAX_PULSE_MS and the strength to
    // 1. Lengths of zero or less are refused instead.
    EXPECT_TRUE(h->pulse(999999, 7.0));
    EXPECT_EQ(pulses, (std::vector<std::pair<int, double>>{{25, 0.8}, {KWHapticPattern::MAX_PULSE_MS, 1.0}}));
    EXPECT_EQ(Device::instance().vibrations().size(), 2u);
    // Pulses above answered true and were recorded even though vibration is unsupported here, so a
    // true result does not mean that anything was felt.
    EXPECT_FALSE(KWHapticsComponent::is_supported());
}

}  // namespace
