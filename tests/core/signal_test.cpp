/*
 * Checks two signal types and interned names. Both signals must drop slots whose tracked receiver
 * has died, and must bear connecting, disconnecting and destroying receivers while they emit. The
 * FrameSignal tests are stricter about when a slot added in mid-emission runs.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/name.h"
#include "platform/core/signal.h"

namespace {

struct Receiver : Trackable {
    int hits = 0;
    void on(int v) { hits += v; }
};

TEST(Signals, ADeadReceiverIsDisconnected) {
    Signal<int> s;
    auto r = std::make_unique<Receiver>();
    s.connect(sigc::mem_fun(*r, &Receiver::on));
    int lambda_hits = 0;
    // The lambda does not use the receiver; track_object ties its connection to the receiver's
    // lifetime all the same.
    s.connect(sigc::track_object([&lambda_hits](int v) { lambda_hits += v; }, *r));
    s.emit(2);
    EXPECT_EQ(r->hits, 2);
    EXPECT_EQ(lambda_hits, 2);
    r.reset();
    s.emit(3);  // neither slot runs: the tracked object is gone
    EXPECT_EQ(lambda_hits, 2);
    EXPECT_EQ(s.size(), 0u);
}

TEST(Signals, SlotsMayDisconnectAndConnectDuringEmission) {
    Signal<> s;
    int a = 0, b = 0, late = 0;
    // Declared before connect, because the lambda captures it by reference and uses it to
    // disconnect itself.
    Connection ca;
    ca = s.connect([&] {
        ++a;
        ca.disconnect();
    });
    s.connect([&] {
        ++b;
        s.connect([&] { ++late; });
    });
    s.emit();
    s.emit();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    // The slot added by the first emission must run by the second. Whether a new slot already runs
    // in the emission that adds it is left open here.
    EXPECT_GE(late, 1);
}

TEST(Signals, AReceiverDestroyedDuringEmissionIsSkipped) {
    Signal<> s;
    auto victim = std::make_unique<Receiver>();
    // Runs first and destroys the receiver of the slot behind it, which the running emission must
    // then skip.
    s.connect([&] { victim.reset(); });
    s.connect(sigc::track_object([&] { FAIL() << "ran after its receiver died"; }, *victim));
    s.emit();
}

TEST(Names, InternedNamesCompareByIdentity) {
    Name a("music_volume"), b(std::string("music_volume")), c("sfx_volume");
    EXPECT_EQ(a, b);
    // Equal pointers show that both names share one stored text, whichever string type they were
    // made from.
    EXPECT_EQ(a.c_str(), b.c_str());
    EXPECT_NE(a, c);
    EXPECT_TRUE(Name().empty());
    EXPECT_EQ(Name(""), Name());
    EXPECT_EQ(std::hash<Name>{}(a), std::hash<Name>{}(b));
}

}  // namespace

namespace {

struct FrameReceiver : Trackable {
    int hits = 0;
    void on(double) { ++hits; }
};

TEST(FrameSignals, DeadReceiversDisconnectAndSlotsMayChangeDuringEmission) {
    FrameSignal<double> s;
    auto r = std::make_unique<FrameReceiver>();
    s.connect(sigc::mem_fun(*r, &FrameReceiver::on));
    int late = 0, once = 0;
    Connection c;
    c = s.connect([&](double) {
        ++once;
        // From here on this slot is disconnected while its own body still runs, and it then adds
        // another one.
        c.disconnect();
        s.connect([&](double) { ++late; });
    });
    s.emit(0.1);
    EXPECT_EQ(r->hits, 1);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(late, 1);  // connected during the emission, run in it
    r.reset();
    s.emit(0.1);
    EXPECT_EQ(once, 1);
    // The added slot ran once in each emission, while the one that added it stayed at 1.
    EXPECT_EQ(late, 2);
    // Of three slots connected, one lost its receiver and one disconnected itself, which leaves
    // the late one.
    EXPECT_EQ(s.size(), 1u);
}

TEST(FrameSignals, AReceiverDestroyedDuringEmissionIsSkipped) {
    FrameSignal<double> s;
    auto victim = std::make_unique<FrameReceiver>();
    s.connect([&](double) { victim.reset(); });
    s.connect(sigc::track_object([](double) { FAIL() << "ran after its receiver died"; }, *victim));
    s.emit(0);
    EXPECT_EQ(s.size(), 1u);
}

TEST(FrameSignals, BlockedSlotsDoNotRun) {
    FrameSignal<double> s;
    int hits = 0;
    Connection c = s.connect([&](double) { ++hits; });
    c.block();
    s.emit(0);
    // Blocking suspends the connection without ending it, so the same slot runs again afterwards.
    c.unblock();
    s.emit(0);
    EXPECT_EQ(hits, 1);
}

}  // namespace
