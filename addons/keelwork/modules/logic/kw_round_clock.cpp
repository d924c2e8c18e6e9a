/*
 * Passes each frame's delta to the countdown in its core.
 */
#include "addons/keelwork/modules/logic/kw_round_clock.h"

KWRoundClock::KWRoundClock() : Node("KWRoundClock") { set_process(true); }

void KWRoundClock::_process(double delta) { advance(delta); }
