#pragma once
// The round clock as a member of the scene tree: it steps itself by every frame's delta, and
// stands still while the tree is stopped unless its process mode says otherwise.
#include "addons/keelwork/modules/logic/kw_round_clock_core.h"
#include "platform/scene/node.h"

class KWRoundClock : public Node, public KWRoundClockCore {
public:
    KWRoundClock();
    const char* kind() const override { return "KWRoundClock"; }

protected:
    void _process(double delta) override;
};
