/*
 * Only names the node; the flow's state starts in its core.
 */
#include "addons/keelwork/modules/logic/kw_highscore_flow.h"

KWHighscoreFlow::KWHighscoreFlow() : Node("KWHighscoreFlow") {}
