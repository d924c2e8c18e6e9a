#pragma once
// One piece on the board: a plain item at a rung of its chain, or a generator of a chain.
#include <memory>

#include "platform/core/name.h"
#include "platform/core/value.h"

struct GeneratorProfile;

struct BoardItem {
    Name chain_id;
    int level = 0;  // a plain item's rung, or a generator's own level
    bool is_generator = false;
    int charges_left = 0;
    double recharge_at = 0.0;  // wall-clock seconds; 0 when not recharging

    BoardItem() = default;
    explicit BoardItem(Name item_chain_id, int item_level = 0, bool generator = false, int charges = 0)
        : chain_id(item_chain_id), level(item_level), is_generator(generator), charges_left(charges) {}

    bool is_ready(double now) const;
    // Share of a spent generator's cooldown already served, 0..1.
    double recharge_progress(double now, double cooldown) const;
    // Same chain, level and kind; charges and recharge time play no part.
    bool matches(const BoardItem* other) const;

    // Keeps a spent generator's wait within one cooldown from `now` (the clock moved back, or the
    // time was edited) and starts a wait for one left with neither charges nor a recharge time.
    void settle_recharge(double cooldown, double now);
    // settle_recharge, then full charges once the recharge time has come.
    void recover(const GeneratorProfile& profile, double now);

    Value to_save() const;
    // None for anything but a map with a non-empty chain.
    static std::shared_ptr<BoardItem> from_save(const Value& data);
};
