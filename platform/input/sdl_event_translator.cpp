/*
 * Takes one SDL event at a time, keeps a record of which pointers are held, and queues the
 * matching input event or passes a notice to the device or tilt sensor. The mouse and the fingers
 * share that record: the left button and a primary finger are never held at once, as each is
 * refused that role while the other has it. A release is matched against the press before it, so
 * events must arrive in SDL's order. Quit and resize go back to the caller as flags.
 */
#include "platform/input/sdl_event_translator.h"

#include <SDL.h>

#include "platform/device/device.h"
#include "platform/input/input_queue.h"
#include "platform/physics/tilt_sensor.h"

namespace {
// Both Enter keys give Key::Return. A key outside this list gives Key::Unknown, which translate()
// does not queue.
Key key_of(SDL_Keycode sym) {
    switch (sym) {
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_AC_BACK: return Key::Back;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Return;
    case SDLK_TAB: return Key::Tab;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_HOME: return Key::Home;
    case SDLK_END: return Key::End;
    case SDLK_SPACE: return Key::Space;
    case SDLK_a: return Key::A;
    case SDLK_c: return Key::C;
    case SDLK_q: return Key::Q;
    case SDLK_v: return Key::V;
    case SDLK_x: return Key::X;
    default: return Key::Unknown;
    }
}

// SDL has separate bits for the left and right keys; each KMOD mask covers both, so either Shift
// sets MOD_SHIFT. Other bits, such as Num Lock, are dropped.
unsigned modifiers_of(Uint16 mod) {
    unsigned m = MOD_NONE;
    if (mod & KMOD_SHIFT) m |= MOD_SHIFT;
    if (mod & KMOD_CTRL) m |= MOD_CTRL;
    if (mod & KMOD_ALT) m |= MOD_ALT;
    return m;
}
}  // namespace

void SdlEventTranslator::pointer(InputType type, Vec2 window_point, const WindowMapping& mapping) {
    InputQueue::instance().push(InputEvent::pointer(type, mapping.window_to_layout(window_point)));
}

// Follows a finger from press to release in one slot of _fingers. The slot number is the index
// sent with its events, so it stays the same while the finger is down and is free for another
// afterwards.
void SdlEventTranslator::finger(const SDL_Event& e, const WindowMapping& mapping) {
    int64_t id = static_cast<int64_t>(e.tfinger.fingerId);
    // SDL gives touch positions as fractions of the window, so they become window points first:
    // 0.5 across a window 540 points wide is 270.
    Vec2 at = mapping.window_to_layout({e.tfinger.x * mapping.window_points().x, e.tfinger.y * mapping.window_points().y});
    int index = -1;
    // The down check matters because a lifted finger leaves its old id in the slot, and that must
    // not match a new touch.
    for (int i = 0; i < MAX_FINGERS; ++i)
        if (_fingers[i].down && _fingers[i].id == id) index = i;
    if (e.type == SDL_FINGERDOWN) {
        if (index >= 0) return;  // a second down without an up: keep the first
        // Takes the lowest free slot: with 0 and 2 held, a new finger gets 1. With all ten held,
        // index stays -1.
        for (int i = 0; i < MAX_FINGERS && index < 0; ++i)
            if (!_fingers[i].down) index = i;
        if (index < 0) return;
        _fingers[index] = {id, true, at};
        // The UI follows one pointer: the first finger, unless the mouse holds it already.
        if (_primary_finger < 0 && !_mouse_down) _primary_finger = index;
        InputQueue::instance().push(InputEvent::finger(InputType::PointerPress, at, index, index == _primary_finger));
        return;
    }
    // A move or release without a recorded press is dropped: the finger found no free slot, or
    // cancel_pointers() has already ended it.
    if (index < 0) return;
    // Read before the release below clears _primary_finger, or the primary finger's own release
    // would be queued as non-primary.
    bool primary = index == _primary_finger;
    _fingers[index].at = at;
    if (e.type == SDL_FINGERUP) {
        _fingers[index].down = false;
        // A finger still held is not promoted: with 0 and 1 down, lifting 0 leaves 1 non-primary
        // until it is pressed again.
        if (primary) _primary_finger = -1;
    }
    InputType type = e.type == SDL_FINGERUP ? InputType::PointerRelease : InputType::PointerMove;
    InputQueue::instance().push(InputEvent::finger(type, at, index, primary));
}

// Ends every held pointer with a cancel at its last known place. The down flags are cleared too,
// so a release that does arrive later finds nothing held and is not queued.
void SdlEventTranslator::cancel_pointers() {
    InputQueue& queue = InputQueue::instance();
    if (_mouse_down) {
        _mouse_down = false;
        queue.push(InputEvent::pointer(InputType::PointerCancel, queue.pointer_position()));
    }
    for (int i = 0; i < MAX_FINGERS; ++i) {
        if (!_fingers[i].down) continue;
        _fingers[i].down = false;
        queue.push(InputEvent::finger(InputType::PointerCancel, _fingers[i].at, i, i == _primary_finger));
    }
    // Reset after the loop, which still needs the old value to mark the primary finger's cancel.
    _primary_finger = -1;
}

SdlEventTranslator::Outcome SdlEventTranslator::translate(const SDL_Event& e, const WindowMapping& mapping) {
    Outcome out;
    Device& device = Device::instance();
    switch (e.type) {
    case SDL_QUIT: out.quit = true; break;
    case SDL_MOUSEBUTTONDOWN:
        // Touch synthesis is off, but a driver may still tag events as coming from touch.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || _primary_finger >= 0) break;
        _mouse_down = true;
        pointer(InputType::PointerPress, {double(e.button.x), double(e.button.y)}, mapping);
        break;
    case SDL_MOUSEBUTTONUP:
        // A release counts if its press was accepted, so a press ignored during a touch leaves no
        // stray release.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !_mouse_down) break;
        _mouse_down = false;
        pointer(InputType::PointerRelease, {double(e.button.x), double(e.button.y)}, mapping);
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || _primary_finger >= 0) break;
        pointer(InputType::PointerMove, {double(e.motion.x), double(e.motion.y)}, mapping);
        break;
    case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
        InputEvent w = InputEvent::pointer(InputType::Wheel, InputQueue::instance().pointer_position());
        // SDL reverses the values when the system scrolls in the flipped direction; the sign
        // undoes that, so a flipped 1.5 becomes -1.5.
        double dir = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0 : 1.0;
        w.wheel = {e.wheel.preciseX * dir, e.wheel.preciseY * dir};
        InputQueue::instance().push(std::move(w));
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        // Touch events SDL made up from the mouse would double it.
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
        finger(e, mapping);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        SDL_Keycode sym = e.key.keysym.sym;
        bool down = e.type == SDL_KEYDOWN;
        if (down && sym == SDLK_q && (e.key.keysym.mod & KMOD_CTRL)) {
            out.quit = true;
            break;
        }
        if (sym == SDLK_ESCAPE || sym == SDLK_AC_BACK) {
            // Holding the key down sends one request, not one per repeat. The key's release is
            // swallowed as well.
            if (down && !e.key.repeat) device.notify_back_request();
            break;
        }
        InputEvent k;
        k.type = InputType::Key;
        k.key = key_of(sym);
        k.pressed = down;
        k.repeat = e.key.repeat != 0;
        k.modifiers = modifiers_of(e.key.keysym.mod);
        k.position = InputQueue::instance().pointer_position();
        if (k.key != Key::Unknown) InputQueue::instance().push(std::move(k));
        break;
    }
    case SDL_TEXTINPUT: {
        InputEvent t;
        t.type = InputType::Text;
        t.text = e.text.text;
        InputQueue::instance().push(std::move(t));
        break;
    }
    case SDL_SENSORUPDATE:
    case SDL_CONTROLLERSENSORUPDATE:
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED: TiltSensor::instance().sdl_event(e); break;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND: device.notify_background(); break;
    case SDL_APP_DIDENTERFOREGROUND: device.notify_foreground(); break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED: device.notify_background(); break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: device.notify_foreground(); break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            cancel_pointers();
            device.notify_focus_lost();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: device.notify_focus_gained(); break;
        case SDL_WINDOWEVENT_CLOSE: out.quit = true; break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        // One resize can raise both events; setting a flag twice does no harm.
        case SDL_WINDOWEVENT_RESIZED: out.resized = true; break;
        default: break;
        }
        break;
    default: break;
    }
    return out;
}
