/*
 * Holds the state of one piece and takes a spent generator through its recharge. Times are
 * absolute and callers pass in the present one, so a wait also runs on while the game is closed.
 * recover bounds the wait before it tests it; is_ready and recharge_progress only read.
 */
#include "game/scripts/board_item.h"

#include <algorithm>

#include "game/scripts/generator_profile.h"
#include "game/scripts/merge_values.h"

bool BoardItem::is_ready(double now) const {
    if (!is_generator) return false;
    // A generator whose time has come is ready even while charges_left is still 0; recover is what
    // fills it.
    if (charges_left > 0) return true;
    return recharge_at > 0 && now >= recharge_at;
}

double BoardItem::recharge_progress(double now, double cooldown) const {
    if (charges_left > 0 || recharge_at <= 0 || cooldown <= 0) return 1.0;
    // With cooldown 100, recharge_at 500 and now 440, 60 seconds remain and the share is 0.4.
    return std::clamp(1.0 - (recharge_at - now) / cooldown, 0.0, 1.0);
}

bool BoardItem::matches(const BoardItem* other) const {
    return other && other->chain_id == chain_id && other->level == level && other->is_generator == is_generator;
}

void BoardItem::settle_recharge(double cooldown, double now) {
    if (!is_generator || charges_left > 0) return;
    cooldown = std::max(0.0, cooldown);
    // With cooldown 150 and now 1000, a recharge_at of 5000 is pulled back to 1150, while 1100
    // stands.
    if (recharge_at <= 0 || recharge_at - now > cooldown) recharge_at = now + cooldown;
}

void BoardItem::recover(const GeneratorProfile& profile, double now) {
    if (!is_generator || charges_left > 0) return;
    settle_recharge(profile.cooldown_at(level), now);
    if (now >= recharge_at) {
        charges_left = profile.charges_at(level);
        recharge_at = 0.0;
    }
}

Value BoardItem::to_save() const {
    Value v = Value::object();
    v["chain"] = chain_id.str();
    v["level"] = level;
    if (is_generator) {
        v["gen"] = true;
        v["charges"] = charges_left;
        v["recharge_at"] = recharge_at;
    }
    return v;
}

std::shared_ptr<BoardItem> BoardItem::from_save(const Value& data) {
    if (!data.is_object()) return nullptr;
    Name chain = read_name(member(data, "chain"));
    if (chain.empty()) return nullptr;
    auto item = std::make_shared<BoardItem>(chain, read_whole(member(data, "level"), 0));
    item->is_generator = read_bool(data, "gen", false);
    if (item->is_generator) {
        item->charges_left = read_whole(member(data, "charges"), 0);
        item->recharge_at = read_real(data, "recharge_at", 0.0);
    }
    return item;
}
