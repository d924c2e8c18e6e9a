#pragma once
// A run's score with a combo: each hit in a row raises the combo, the combo sets the multiplier,
// a hit pays its points times the multiplier, and a miss breaks the combo but takes no score.
#include <cstdint>
#include <memory>

#include "addons/keelwork/modules/logic/kw_score_combo_config.h"
#include "platform/core/signal.h"

class KWScoreComboModel {
public:
    // Without a config the model makes a default one of its own. The config is read on every
    // hit, so a change to it applies from the next hit on.
    explicit KWScoreComboModel(std::shared_ptr<KWScoreComboConfig> config = nullptr);
    KWScoreComboModel(const KWScoreComboModel&) = delete;
    KWScoreComboModel& operator=(const KWScoreComboModel&) = delete;

    // Counts a hit and answers what it was awarded. A hit of fewer than 0 points counts as 0:
    // the score never falls. Totals saturate rather than overflow.
    int64_t register_score(int64_t points);
    // Breaks the combo when the config says so; announces only a combo that really broke.
    void register_miss();
    // A new run: everything back to its start; announced when the score or combo changes.
    void reset();

    int64_t get_score() const { return _score; }
    int64_t get_combo() const { return _combo; }
    int64_t get_multiplier() const { return _multiplier; }
    int64_t get_best_combo() const { return _best_combo; }
    int64_t get_best_multiplier() const { return _best_multiplier; }
    const std::shared_ptr<KWScoreComboConfig>& get_config() const { return _config; }

    // On a hit combo_changed comes first, then score_changed.
    Signal<int64_t, int64_t> score_changed;  // (total, awarded)
    Signal<int64_t, int64_t> combo_changed;  // (combo, multiplier)

private:
    std::shared_ptr<KWScoreComboConfig> _config;
    int64_t _score = 0;
    int64_t _combo = 0;
    int64_t _multiplier = 1;
    int64_t _best_combo = 0;
    int64_t _best_multiplier = 1;
};
