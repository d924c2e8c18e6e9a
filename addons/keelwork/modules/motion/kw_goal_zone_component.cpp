/*
 * Passes on body entries from its own area signal as goal_scored, checking enabled at each entry.
 */
#include "addons/keelwork/modules/motion/kw_goal_zone_component.h"

KWGoalZoneComponent::KWGoalZoneComponent() : Area2D("KWGoalZoneComponent") {
    body_entered.connect(sigc::mem_fun(*this, &KWGoalZoneComponent::_on_body_entered));
}

void KWGoalZoneComponent::_on_body_entered(PhysicsBody2D* body) {
    if (enabled && body) goal_scored.emit(body);
}
