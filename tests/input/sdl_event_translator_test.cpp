#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/device/device.h"
#include "platform/input/input_queue.h"
#include "platform/input/sdl_event_translator.h"

namespace {
class Translator : public ::testing::Test, public Trackable {
protected:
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
    static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }

    WindowMapping mapping{{800, 960}, {800, 960}};  // letterboxed: offset 130 px
    SdlEventTranslator translator;
    int backs = 0, backgrounds = 0, foregrounds = 0;
};

TEST_F(Translator, EscapeAndTheBackKeyAreTheBackRequest) {
    feed(key(SDLK_ESCAPE, true));
    feed(key(SDLK_ESCAPE, false));
    feed(key(SDLK_AC_BACK, true));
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
    feed(window(SDL_WINDOWEVENT_SHOWN));
    EXPECT_EQ(foregrounds, 1);
    feed(window(SDL_WINDOWEVENT_HIDDEN));
    EXPECT_EQ(backgrounds, 2);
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

    // The first finger drives the pointer; a second one is ignored until the first lifts.
    feed(finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f));
    feed(finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f));
    feed(finger(SDL_FINGERMOTION, 8, 0.2f, 0.2f));
    feed(finger(SDL_FINGERUP, 7, 0.5f, 0.5f));
    events = drain();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, InputType::PointerPress);
    EXPECT_NEAR(events[0].position.x, 540, 1e-6);
    EXPECT_NEAR(events[0].position.y, 960, 1e-6);
    EXPECT_EQ(events[1].type, InputType::PointerRelease);

    // Mouse events that SDL made up from touch never double a touch.
    feed(mouse(SDL_MOUSEBUTTONDOWN, 160, 420, SDL_TOUCH_MOUSEID));
    EXPECT_TRUE(drain().empty());
}

TEST_F(Translator, OtherKeysAndTextReachTheQueue) {
    feed(key(SDLK_BACKSPACE, true));
    SDL_Event t{};
    t.type = SDL_TEXTINPUT;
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
