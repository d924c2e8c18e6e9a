/*
 * Turns a combo count into a multiplier and builds the tuning from a record; the limits are
 * guarded again at use because the fields are public.
 */
#include "addons/keelwork/modules/logic/kw_score_combo_config.h"

#include <algorithm>
#include <limits>

int64_t KWScoreComboConfig::multiplier_for(int64_t combo) const {
    if (combo <= 0) return 1;
    int64_t hits = std::max(hits_per_multiplier, 1);
    int64_t ceiling = std::max(maximum_multiplier, 1);
    // Rounds up without forming combo + hits - 1, which could overflow near the top of int64_t:
    // with 5 hits, combo 5 gives 1 and combo 6 gives 1 + 1 = 2.
    int64_t band = combo / hits + (combo % hits != 0 ? 1 : 0);
    return std::clamp<int64_t>(band, 1, ceiling);
}

std::shared_ptr<KWScoreComboConfig> KWScoreComboConfig::from_record(const Value& record) {
    auto config = std::make_shared<KWScoreComboConfig>();
    constexpr int64_t MOST_INT = std::numeric_limits<int>::max();
    config->hits_per_multiplier =
        static_cast<int>(read_int(record, "hits_per_multiplier", DEFAULT_HITS_PER_MULTIPLIER, 1, MOST_INT));
    config->maximum_multiplier =
        static_cast<int>(read_int(record, "maximum_multiplier", DEFAULT_MAXIMUM_MULTIPLIER, 1, MOST_INT));
    config->reset_combo_on_miss = read_bool(record, "reset_combo_on_miss", true);
    return config;
}
