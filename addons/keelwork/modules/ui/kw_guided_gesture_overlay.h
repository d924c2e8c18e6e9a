#pragma once
// The kit's full-screen guide for tutorials: it lights one target rectangle (the spotlight),
// dims everything else and stops all input there, shows an instruction card with the step's
// message and its own Skip and Continue buttons, and demonstrates the gesture, a tap on the
// target or a drag from it to a second rectangle. In a live step the lit target stays usable; in
// a demonstration it is blocked too and the player moves on with Continue. It knows nothing of
// its host, and takes its look from the host's theme ("GuidedTourCard", "GuidedTourMessage").
#include <string>

#include "platform/core/name.h"
#include "platform/ui/control.h"

class Button;
class ColorRect;
class KWGuideSprite;
class KWGuidedCardContent;
class Label;
class PanelContainer;

class KWGuidedGestureOverlay : public Control {
public:
    static constexpr const char* SCENE_PATH = "addons/keelwork/modules/ui/guided_gesture_overlay";
    static constexpr double CARD_HEIGHT = 340;
    static constexpr double SPOTLIGHT_MARGIN = 14;
    // The card keeps this far from the overlay's edges and from the spotlight.
    static constexpr double CARD_EDGE_MARGIN = 48;
    static constexpr double CARD_GAP = 36;
    static constexpr double CARD_MAX_WIDTH = 960;
    static constexpr Color DIM_COLOR{0.02, 0.03, 0.07, 0.72};
    static constexpr const char* DEFAULT_SKIP_KEY = "TUTORIAL_SKIP";
    static constexpr const char* DEFAULT_NEXT_KEY = "TUTORIAL_NEXT";
    // One round of the repeating gesture, in seconds.
    static constexpr double TAP_PERIOD = 1.3;
    static constexpr double DRAG_PERIOD = 2.1;

    explicit KWGuidedGestureOverlay(std::string name = "GuidedGestureOverlay");
    ~KWGuidedGestureOverlay() override;
    const char* kind() const override { return "KWGuidedGestureOverlay"; }

    // Opens the overlay on one step, replacing any step shown. Rectangles are in screen (layout)
    // coordinates; a `second` with area makes the gesture a drag to it. A target without area is
    // refused: false, and the overlay is closed and blocks nothing.
    bool present(const std::string& message, const Rect2& target, const Rect2& second = {},
                 bool reduced_motion = false, bool demonstration = false);
    // Moves the open step to its target's new place (the target was laid out again), keeping
    // the message, the mode and the gesture's rhythm. False when closed or for a target without
    // area (nothing changes).
    bool follow_target(const Rect2& target, const Rect2& second = {});
    // Hides the overlay and every input blocker with it. Closing a closed overlay changes nothing.
    void close();
    bool is_open() const { return _open; }
    bool is_demonstration() const { return _open && _demonstration; }
    // The lit area: the target grown by the margin on every side.
    Rect2 spotlight_rect() const { return _spotlight; }
    Rect2 target_rect() const { return _target; }
    Rect2 second_rect() const { return _second; }
    // The translation keys of the two buttons; a key with no translation shows as itself.
    void set_action_text_keys(Name skip_key, Name next_key);
    Name skip_key() const { return _skip_key; }
    Name next_key() const { return _next_key; }

    // Where the demonstrated touch is now, in screen coordinates.
    Vec2 gesture_point() const;

    Signal<> skipped;
    Signal<> advanced;

    // Registers the kit screen under SCENE_PATH.
    static void register_scene();

protected:
    void _ready() override;
    void _process(double delta) override;
    void _resized() override;

private:
    void _build();
    void _layout();
    void _layout_card();
    void _show_gesture(double phase_seconds);
    void _on_skip();
    void _on_continue();

    bool _open = false;
    bool _demonstration = false;
    bool _reduced_motion = false;
    Rect2 _target, _second, _spotlight;
    Name _skip_key = DEFAULT_SKIP_KEY;
    Name _next_key = DEFAULT_NEXT_KEY;
    double _clock = 0;

    ColorRect* _top = nullptr;
    ColorRect* _bottom = nullptr;
    ColorRect* _left = nullptr;
    ColorRect* _right = nullptr;
    ColorRect* _hole_blocker = nullptr;
    KWGuideSprite* _halo = nullptr;
    Control* _gesture = nullptr;
    KWGuideSprite* _trail = nullptr;
    KWGuideSprite* _goal = nullptr;
    KWGuideSprite* _ripple = nullptr;
    KWGuideSprite* _touch = nullptr;
    PanelContainer* _card = nullptr;
    KWGuidedCardContent* _content = nullptr;
    Label* _message = nullptr;
    Button* _skip = nullptr;
    Button* _continue = nullptr;
};
