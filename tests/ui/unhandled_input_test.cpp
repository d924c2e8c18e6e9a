/*
 * Feeds synthetic input through a whole UI fixture and checks which events reach nodes that are
 * not controls. A test builds controls and Receiver nodes, sends a list of events through f.frame
 * and compares the strings a Receiver recorded in seen. For pointer and key presses, the answer
 * from _unhandled_input decides whether the next receiver is offered the event too, and for a
 * pointer press also who gets the rest of the gesture. Because seen keeps growing, later
 * expectations include what earlier frames added, unless the test clears it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/line_edit.h"
#include "platform/ui/unhandled_input_receiver.h"
#include "tests/ui/ui_fixture.h"

namespace {
// Records what it is offered, as "press 0 @100,100"; takes presses (and then the gesture's
// other events) when told to, and keys when told to.
class Receiver : public Node, public UnhandledInputReceiver {
public:
    // takes_presses is the answer for everything except keys, so wheel and text events follow it
    // too.
    explicit Receiver(std::string name, bool takes_presses = true, bool takes_keys = false)
        : Node(std::move(name)), _takes_presses(takes_presses), _takes_keys(takes_keys) {}
    std::vector<std::string> seen;

    bool _unhandled_input(const InputEvent& e) override {
        std::string what;
        switch (e.type) {
        case InputType::PointerPress: what = "press"; break;
        // Both arrive as PointerMove; the pressed flag tells a drag from a hover.
        case InputType::PointerMove: what = e.pressed ? "drag" : "hover"; break;
        case InputType::PointerRelease: what = "release"; break;
        case InputType::PointerCancel: what = "cancel"; break;
        case InputType::Wheel: what = "wheel"; break;
        case InputType::Key: what = std::string(e.pressed ? "key " : "key-up ") + key_name(e.key); break;
        case InputType::Text: what = "text " + e.text; break;
        }
        // The wheel is left out by name, so its entry stays plain "wheel" with no index.
        if (e.is_pointer() && e.type != InputType::Wheel) what += " " + std::to_string(e.pointer_index);
        seen.push_back(what);
        // The event is recorded before the answer is given, so a receiver that declines still
        // shows what it was offered.
        if (e.type == InputType::Key) return _takes_keys;
        return _takes_presses;
    }

protected:
    // The receiver list has to be refreshed when a receiver enters or leaves the tree, so both
    // hooks tell the UI root. A mere change of order among siblings is not announced from here.
    void _enter_tree() override { UiRoot::sources_changed(tree()); }
    void _exit_tree() override { UiRoot::sources_changed(tree()); }

private:
    bool _takes_presses, _takes_keys;
};

InputEvent finger(InputType type, Vec2 at, int index, bool primary) { return InputEvent::finger(type, at, index, primary); }
InputEvent key(Key k, bool down) {
    InputEvent e;
    e.type = InputType::Key;
    e.key = k;
    e.pressed = down;
    return e;
}
using Seen = std::vector<std::string>;

TEST(UnhandledInput, WhatNoControlTakesGoesOnAndAGestureStaysWhereItsPressWent) {
    UiFixture f;
    auto* button = f.scene->make_child<Button>("Button", "Go");  // stops what it is offered
    button->set_rect({0, 0, 400, 400});
    auto* pass = f.scene->make_child<Control>("Pass");  // offered, takes nothing
    pass->set_rect({600, 0, 400, 400});
    pass->set_mouse_filter(MouseFilter::Pass);
    auto* r = f.scene->make_child<Receiver>("R");
    const Vec2 bare{500, 1000}, on_button{200, 200}, on_pass{800, 200};

    // A press beside every control, its drag across the button and its release on it.
    f.frame({UiFixture::press(bare), UiFixture::move(on_button), UiFixture::release(on_button)});
    // The fixture's own pointer helpers carry the index -1, unlike the fingers below, which are
    // numbered from 0.
    EXPECT_EQ(r->seen, (Seen{"press -1", "drag -1", "release -1"}));
    // A press on the button keeps its whole gesture, even the part beside it.
    r->seen.clear();
    f.frame({UiFixture::press(on_button), UiFixture::move(bare), UiFixture::release(bare)});
    EXPECT_TRUE(r->seen.empty());
    // A control that lets the press pass does not hide it; hovering counts only beside controls.
    f.frame({UiFixture::press(on_pass), UiFixture::release(on_pass), UiFixture::move(on_button), UiFixture::move(bare)});
    // Of the two moves without a press, the one over the button leaves no entry; only the one at
    // the bare spot shows as "hover -1".
    EXPECT_EQ(r->seen, (Seen{"press -1", "release -1", "hover -1"}));
}

TEST(UnhandledInput, ReceiversAreOfferedInTreeOrderAndTheTakerOwnsTheGesture) {
    UiFixture f;
    auto* world = f.tree.root()->make_child<Node>("World");
    auto* second = world->make_child<Receiver>("Second");
    auto* first = world->make_child<Receiver>("First", false);  // looks but never takes
    // Second was made first, so this puts First ahead of it in tree order. The receivers' hooks do
    // not report a reorder, hence the explicit sources_changed before the list is compared.
    world->move_child(first, 0);
    f.ui.sources_changed();
    ASSERT_EQ(f.ui.unhandled_receivers(), (std::vector<Node*>{first, second}));

    f.frame({UiFixture::press({500, 1000}), UiFixture::move({500, 1100}), UiFixture::release({500, 1100})});
    EXPECT_EQ(first->seen, (Seen{"press -1"})) << "the gesture went to the one that took its press";
    EXPECT_EQ(second->seen, (Seen{"press -1", "drag -1", "release -1"}));

    // Nothing is offered under a hidden control; a receiver that leaves is forgotten.
    auto* panel = f.scene->make_child<Control>("Panel");
    panel->set_mouse_filter(MouseFilter::Ignore);
    auto* hidden = panel->make_child<Receiver>("Hidden");
    panel->hide();
    // Holding the returned pointer keeps the removed node alive, so second->seen can still be read
    // below.
    auto gone = world->remove_child(second);
    f.frame({UiFixture::press({500, 1000})});
    EXPECT_TRUE(hidden->seen.empty());
    // Second keeps its three entries from the first gesture, while First goes from one to two: it
    // is still in the tree and is offered the new press.
    EXPECT_EQ(second->seen.size(), 3u);
    EXPECT_EQ(first->seen.size(), 2u);
}

TEST(UnhandledInput, EveryFingerButThePrimaryBypassesTheControls) {
    UiFixture f;
    auto* button = f.scene->make_child<Button>("Button", "Go");
    button->set_rect({0, 0, 400, 400});
    int pressed = 0;
    button->pressed.connect([&pressed] { ++pressed; });
    auto* r = f.scene->make_child<Receiver>("R");

    f.frame({finger(InputType::PointerPress, {200, 200}, 0, true),
             finger(InputType::PointerPress, {300, 300}, 1, false),  // a second finger, also on the button
             finger(InputType::PointerMove, {600, 900}, 1, false),
             finger(InputType::PointerRelease, {600, 900}, 1, false),
             finger(InputType::PointerRelease, {200, 200}, 0, true)});
    // Finger 0 presses and releases on the button, which makes the one click. Finger 1 lands on
    // the same button but goes to the receiver, all three of its events included.
    EXPECT_EQ(pressed, 1) << "the second finger neither presses nor cancels the button";
    EXPECT_EQ(r->seen, (Seen{"press 1", "drag 1", "release 1"}));
}

TEST(UnhandledInput, KeysTheFocusedControlLeavesGoOnAndReleasesReachEveryone) {
    UiFixture f;
    auto* edit = f.scene->make_child<LineEdit>("Edit");
    edit->set_rect({0, 0, 600, 100});
    auto* taker = f.scene->make_child<Receiver>("Taker", true, true);
    auto* later = f.scene->make_child<Receiver>("Later");
    // Pausable lets the pause further down stop this receiver while the taker, set to Always, goes
    // on.
    later->set_process_mode(ProcessMode::Pausable);

    f.frame({key(Key::Left, true)});
    EXPECT_EQ(taker->seen, (Seen{"key Left"}));
    EXPECT_TRUE(later->seen.empty()) << "taken by the first";
    edit->grab_focus();
    f.frame({key(Key::Left, true), key(Key::Up, true)});  // the field moves its caret with Left only
    // Left went to the focused field, so the taker gains just Up. Its first "key Left" dates from
    // before the field had the focus.
    EXPECT_EQ(taker->seen, (Seen{"key Left", "key Up"}));

    f.tree.set_paused(true);
    taker->set_process_mode(ProcessMode::Always);
    f.frame({key(Key::Up, true), key(Key::Up, false)});
    // The taker answers true to the release as well, yet Later hears it: a key release is not
    // ended by being taken. The press of Up before it did not reach Later.
    EXPECT_EQ(later->seen, (Seen{"key-up Up"})) << "stopped, it still hears the key let go";
    EXPECT_EQ(taker->seen.back(), "key-up Up");
}

TEST(UnhandledInput, AStopMidGestureCancelsItForItsOwner) {
    UiFixture f;
    auto* r = f.scene->make_child<Receiver>("R");
    r->set_process_mode(ProcessMode::Pausable);
    f.frame({UiFixture::press({500, 1000})});
    f.tree.set_paused(true);
    // The cancel is already there before another frame runs, so set_paused itself delivers it.
    EXPECT_EQ(r->seen, (Seen{"press -1", "cancel -1"}));
    f.frame({UiFixture::move({500, 1200}), UiFixture::release({500, 1200})});
    f.tree.set_paused(false);
    // The move and release were sent during the pause. They are not kept for later, so the count
    // stays at two after the pause ends.
    EXPECT_EQ(r->seen.size(), 2u) << "the rest of a cancelled gesture goes nowhere";
    f.frame({UiFixture::press({500, 1000})});
    EXPECT_EQ(r->seen.back(), "press -1");
}

TEST(UnhandledInput, AReceiverMayLeaveWhileItHandlesAnEvent) {
    UiFixture f;
    std::unique_ptr<Node> kept;
    struct Leaver : Receiver {
        Leaver(std::unique_ptr<Node>& keep) : Receiver("Leaver"), _keep(keep) {}
        bool _unhandled_input(const InputEvent& e) override {
            Receiver::_unhandled_input(e);
            // remove_child hands over ownership of this very object. Storing it in the test's
            // variable keeps the object alive until the method has returned; dropping the result
            // would destroy it in the middle of its own call.
            _keep = parent()->remove_child(this);
            return false;
        }
        std::unique_ptr<Node>& _keep;
    };
    auto* leaver = f.scene->make_child<Leaver>(kept);
    auto* next = f.scene->make_child<Receiver>("Next");
    f.frame({UiFixture::press({500, 1000}), UiFixture::release({500, 1000})});
    EXPECT_EQ(leaver->seen, (Seen{"press -1"}));
    // The leaver answered false, so the press went on to Next although the tree changed during the
    // offer. Next took it and therefore gets the release.
    EXPECT_EQ(next->seen, (Seen{"press -1", "release -1"}));
}

}  // namespace
