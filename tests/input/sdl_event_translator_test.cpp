/*
 * Feeds hand-made SDL events to an SdlEventTranslator and checks where each one comes out.
 * Pointer, key and text input lands in the shared InputQueue; back requests, background and focus
 * changes are signals of the shared Device; quitting and resizing are told in the returned
 * Outcome. The translator remembers held pointers between events, so the order of the calls within
 * a test matters.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/device/device.h"
#include "platform/input/input_queue.h"
#include "platform/input/sdl_event_translator.h"

namespace {
class Translator : public ::testing::Test, public Trackable {
protected:
    // Both shared instances are cleared first, so no queued event or device state from an earlier
    // test reaches the counters connected here.
    void SetUp() override {
        Device::instance().reset();
        InputQueue::instance().clear();
        Device::instance().back_requested.connect(sigc::track_object([this] { ++backs; }, *this));
        Device::instance().went_to_background.connect(sigc::track_object([this] { ++backgrounds; }, *this));
        Device::instance().came_to_foreground.connect(sigc::track_object([this] { ++foregrounds; }, *this));
    }
    void TearDown() override {
        InputQueue::instance().clear();
        Device::instance().reset();
    }
    SdlEventTranslator::Outcome feed(const SDL_Event& e) { return translator.translate(e, mapping); }
    // Empties the queue as it reads, so each check sees just the events fed since the last drain.
    std::vector<InputEvent> drain() {
        std::vector<InputEvent> out;
        InputQueue::instance().drain([&](const InputEvent& e) { out.push_back(e); });
        return out;
    }
    static SDL_Event key(SDL_Keycode sym, bool down, Uint16 mod = 0, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        e.key.repeat = repeat ? 1 : 0;
        return e;
    }
    static SDL_Event window(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        return e;
    }
    // Motion and button events use different members of the SDL_Event union, so the fields must be
    // filled through the member that fits the type.
    static SDL_Event mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.which = which;
        }
        return e;
    }
    // SDL gives touch positions as fractions of the window from 0 to 1, unlike the mouse, which
    // comes in window coordinates.
    static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }

    // The 1080x1920 layout is scaled by the smaller of 800/1080 and 960/1920, which is 0.5. It is
    // then 540 wide, and half of the remaining 260 goes on each side.
    WindowMapping mapping{{800, 960}, {800, 960}};  // letterboxed: offset 130 px
    SdlEventTranslator translator;
    int backs = 0, backgrounds = 0, foregrounds = 0;
};

TEST_F(Translator, EscapeAndTheBackKeyAreTheBackRequest) {
    feed(key(SDLK_ESCAPE, true));
    feed(key(SDLK_ESCAPE, false));
    feed(key(SDLK_AC_BACK, true));
    // Of the four events just the two fresh key presses count; the release and the repeat add no
    // request.
    feed(key(SDLK_ESCAPE, true, 0, true));  // held: no second request
    EXPECT_EQ(backs, 2);
    EXPECT_TRUE(drain().empty()) << "the back keys reach no control";
}

TEST_F(Translator, HiddenOrMinimisedIsTheBackgroundAndShownTheForeground) {
    feed(window(SDL_WINDOWEVENT_MINIMIZED));
    feed(window(SDL_WINDOWEVENT_HIDDEN));  // still away: one notice
    EXPECT_EQ(backgrounds, 1);
    EXPECT_TRUE(Device::instance().in_background());
    feed(window(SDL_WINDOWEVENT_RESTORED));
    // RESTORED has already brought the app back, so SHOWN announces nothing more.
    feed(window(SDL_WINDOWEVENT_SHOWN));
    EXPECT_EQ(foregrounds, 1);
    feed(window(SDL_WINDOWEVENT_HIDDEN));
    EXPECT_EQ(backgrounds, 2);
    // The application event ends the background just as the window events do, since both lead to
    // the same Device state.
    SDL_Event app{};
    app.type = SDL_APP_DIDENTERFOREGROUND;
    feed(app);
    EXPECT_EQ(foregrounds, 2);
}

TEST_F(Translator, ClosingTheWindowOrCtrlQQuits) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_TRUE(feed(quit).quit);
    EXPECT_TRUE(feed(window(SDL_WINDOWEVENT_CLOSE)).quit);
    EXPECT_TRUE(feed(key(SDLK_q, true, KMOD_LCTRL)).quit);
    EXPECT_FALSE(feed(key(SDLK_q, true)).quit);
    EXPECT_TRUE(feed(window(SDL_WINDOWEVENT_SIZE_CHANGED)).resized);
}

TEST_F(Translator, MouseAndFingerAreOnePointerInLayoutUnits) {
    // With the offset of 130 and the scale of 0.5, x becomes (160 - 130) / 0.5 = 60 and y becomes
    // 420 / 0.5 = 840. The move to 400, 600 gives 540, 1200 in the same way.
    feed(mouse(SDL_MOUSEBUTTONDOWN, 160, 420));
    feed(mouse(SDL_MOUSEMOTION, 400, 600));
    feed(mouse(SDL_MOUSEBUTTONUP, 400, 600));
    auto events = drain();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].type, InputType::PointerPress);
    EXPECT_EQ(events[0].position, Vec2(60, 840));
    EXPECT_EQ(events[1].type, InputType::PointerMove);
    EXPECT_TRUE(events[1].pressed);
    EXPECT_EQ(events[1].position, Vec2(540, 1200));
    EXPECT_EQ(events[2].type, InputType::PointerRelease);

    // The first finger drives the UI's pointer; every other finger comes with its own index.
    feed(finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f));
    feed(finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f));
    feed(mouse(SDL_MOUSEMOTION, 10, 10));  // the mouse waits while a finger leads
    feed(finger(SDL_FINGERMOTION, 8, 0.2f, 0.2f));
    feed(finger(SDL_FINGERUP, 7, 0.5f, 0.5f));
    feed(finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f));  // the lowest free index, and the UI's pointer again
    events = drain();
    struct Expected {
        InputType type;
        int index;
        bool primary;
    } expected[] = {{InputType::PointerPress, 0, true},   {InputType::PointerPress, 1, false},
                    {InputType::PointerMove, 1, false},   {InputType::PointerRelease, 0, true},
                    {InputType::PointerPress, 0, true}};
    // Stops the test on a wrong count, since the loop below indexes the expected table by the
    // number of events received.
    ASSERT_EQ(events.size(), std::size(expected));
    for (size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(events[i].type, expected[i].type);
        EXPECT_EQ(events[i].pointer_index, expected[i].index);
        EXPECT_EQ(events[i].primary, expected[i].primary);
    }
    // Half of 800 is 400, and (400 - 130) / 0.5 = 540; half of 960 is 480, which gives 960. The
    // tolerance allows for the float coordinates of touch.
    EXPECT_NEAR(events[0].position.x, 540, 1e-6);
    EXPECT_NEAR(events[0].position.y, 960, 1e-6);
    EXPECT_TRUE(events[2].pressed);
    EXPECT_TRUE(InputQueue::instance().pointer_down()) << "the second finger leaves the UI's pointer alone";
    // Both fingers are lifted and the queue emptied, so the empty queue expected below speaks of
    // the mouse press alone.
    feed(finger(SDL_FINGERUP, 9, 0.5f, 0.5f));
    feed(finger(SDL_FINGERUP, 8, 0.2f, 0.2f));
    drain();

    // Mouse events that SDL made up from touch never double a touch.
    feed(mouse(SDL_MOUSEBUTTONDOWN, 160, 420, SDL_TOUCH_MOUSEID));
    EXPECT_TRUE(drain().empty());
}

TEST_F(Translator, LosingFocusCancelsEveryHeldPointerAndFocusIsNoticedOncePerChange) {
    // The counters are themselves Trackable, so the slots that refer to them are disconnected when
    // this local object is destroyed at the end of the test.
    struct Counts : Trackable {
        int lost = 0, gained = 0;
    } counts;
    int& lost = counts.lost;
    int& gained = counts.gained;
    Device::instance().focus_lost.connect(sigc::track_object([&counts] { ++counts.lost; }, counts));
    Device::instance().focus_gained.connect(sigc::track_object([&counts] { ++counts.gained; }, counts));
    feed(window(SDL_WINDOWEVENT_FOCUS_GAINED));  // the app starts focused: nothing to announce
    feed(mouse(SDL_MOUSEBUTTONDOWN, 160, 420));
    // The mouse is already down and leads, so this finger gets index 0 without being primary, as
    // its cancel shows below.
    feed(finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f));
    drain();
    feed(window(SDL_WINDOWEVENT_FOCUS_LOST));
    // The second loss finds nothing held and focus already gone, so it adds neither a cancel nor a
    // notice.
    feed(window(SDL_WINDOWEVENT_FOCUS_LOST));
    auto events = drain();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, InputType::PointerCancel);
    EXPECT_EQ(events[0].pointer_index, InputEvent::MOUSE_POINTER);
    EXPECT_EQ(events[1].type, InputType::PointerCancel);
    EXPECT_EQ(events[1].pointer_index, 0);
    EXPECT_FALSE(events[1].primary);
    EXPECT_EQ(lost, 1);
    EXPECT_FALSE(Device::instance().has_focus());
    // The releases that come late belong to nothing any more.
    feed(mouse(SDL_MOUSEBUTTONUP, 160, 420));
    feed(finger(SDL_FINGERUP, 3, 0.5f, 0.5f));
    EXPECT_TRUE(drain().empty());
    feed(window(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_EQ(gained, 1);
    EXPECT_EQ(backgrounds + foregrounds, 0) << "focus alone is not the background";
}

TEST_F(Translator, OtherKeysAndTextReachTheQueue) {
    feed(key(SDLK_BACKSPACE, true));
    SDL_Event t{};
    t.type = SDL_TEXTINPUT;
    // The text field is a fixed array inside the event; SDL_strlcpy copies within its size and
    // always ends it with a zero.
    SDL_strlcpy(t.text.text, "åä", sizeof(t.text.text));
    feed(t);
    auto events = drain();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, InputType::Key);
    EXPECT_EQ(events[0].key, Key::Backspace);
    EXPECT_EQ(events[1].type, InputType::Text);
    EXPECT_EQ(events[1].text, "åä");
}
}  // namespace
