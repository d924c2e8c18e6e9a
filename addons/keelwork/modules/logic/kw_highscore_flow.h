#pragma once
// The highscore flow as a member of the scene tree; all of its work is KWHighscoreFlowCore's.
#include "addons/keelwork/modules/logic/kw_highscore_flow_core.h"
#include "platform/scene/node.h"

class KWHighscoreFlow : public Node, public KWHighscoreFlowCore {
public:
    KWHighscoreFlow();
    const char* kind() const override { return "KWHighscoreFlow"; }
};
