#pragma once
// The tuning of a combo score: hits per multiplier band, the highest multiplier, and whether a
// miss breaks the combo. Shareable between models; loadable as a "kw_score_combo_config" record.
#include <cstdint>
#include <memory>

#include "platform/core/value.h"

class KWScoreComboConfig {
public:
    static constexpr const char* RECORD_TYPE = "kw_score_combo_config";
    static constexpr int DEFAULT_HITS_PER_MULTIPLIER = 5;
    static constexpr int DEFAULT_MAXIMUM_MULTIPLIER = 4;

    // Values below 1 are read as 1: a band of no hits cannot be divided by.
    int hits_per_multiplier = DEFAULT_HITS_PER_MULTIPLIER;
    int maximum_multiplier = DEFAULT_MAXIMUM_MULTIPLIER;
    bool reset_combo_on_miss = true;

    // The band the combo's latest hit falls in, ceil(combo / hits), held to 1 ... maximum.
    int64_t multiplier_for(int64_t combo) const;

    // Missing or ill-typed members keep their defaults.
    static std::shared_ptr<KWScoreComboConfig> from_record(const Value& record);
};
