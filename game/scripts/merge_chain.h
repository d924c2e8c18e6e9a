#pragma once
// A chain: a ladder of rungs that merge upward, its accent colour and its generator's tuning.
#include <memory>
#include <optional>
#include <vector>

#include "game/scripts/generator_profile.h"
#include "game/scripts/merge_item.h"
#include "platform/core/geometry.h"
#include "platform/core/name.h"
#include "platform/core/value.h"

class MergeChain {
public:
    static constexpr const char* RECORD_TYPE = "merge_chain";
    static constexpr int RUNGS = 6;
    static constexpr Color DEFAULT_ACCENT{0.35, 0.55, 0.95, 1.0};

    Name id;
    Name name_key;
    std::vector<MergeItem> rungs;
    Color accent = DEFAULT_ACCENT;
    // None: the chain's generators are not sources.
    std::optional<GeneratorProfile> generator;

    int size() const { return static_cast<int>(rungs.size()); }
    int top_level() const { return size() - 1; }
    const MergeItem* rung(int level) const;
    bool is_top(int level) const { return level >= top_level(); }

    // Distance of two colours in OKLab; alpha plays no part.
    static double accent_distance(const Color& first, const Color& second);

    static std::shared_ptr<MergeChain> from_record(const Value& v);
};
