#pragma once
// A node that takes the input no control took: presses beside every control, the drags and
// releases that follow them, every finger other than the one the UI follows, and the keys and
// text the focused control left alone.
//
// The UI root offers each such event to the receivers of its tree in tree order until one takes
// it. A receiver under a hidden control or under the tree-wide stop is offered nothing, except a
// key's release, which reaches every receiver so that no key stays held. The receiver that takes
// a press owns that pointer's gesture: its moves, release and cancel go to it alone, and it gets
// a cancel if the tree stops it mid-gesture.
//
// A node that implements it tells the UI root when it enters and leaves the tree
// (UiRoot::sources_changed), as nodes that bring their own layers do.
#include "platform/input/input_event.h"

class UnhandledInputReceiver {
public:
    virtual ~UnhandledInputReceiver() = default;
    // Answers whether it took the event. Positions are in layout units, the 2D world's units.
    virtual bool _unhandled_input(const InputEvent& event) = 0;
};
