/*
 * Keeps the totals of a run and announces changes to them. Each path updates its fields first and
 * emits afterwards, so a listener that queries the model from a signal reads the new totals.
 */
#include "addons/keelwork/modules/logic/kw_score_combo_model.h"

#include <algorithm>
#include <limits>

namespace {
constexpr int64_t MOST = std::numeric_limits<int64_t>::max();
}

KWScoreComboModel::KWScoreComboModel(std::shared_ptr<KWScoreComboConfig> config)
    : _config(config ? std::move(config) : std::make_shared<KWScoreComboConfig>()) {}

int64_t KWScoreComboModel::register_score(int64_t points) {
    if (_combo < MOST) ++_combo;
    _multiplier = _config->multiplier_for(_combo);
    int64_t awarded = 0;
    // On overflow the builtin returns true and leaves a wrapped product behind, so MOST replaces
    // it.
    if (points > 0 && __builtin_mul_overflow(points, _multiplier, &awarded)) awarded = MOST;
    if (__builtin_add_overflow(_score, awarded, &_score)) _score = MOST;
    _best_combo = std::max(_best_combo, _combo);
    _best_multiplier = std::max(_best_multiplier, _multiplier);
    combo_changed.emit(_combo, _multiplier);
    score_changed.emit(_score, awarded);
    return awarded;
}

void KWScoreComboModel::register_miss() {
    // With the combo already at 0, repeated misses emit nothing.
    if (!_config->reset_combo_on_miss || _combo == 0) return;
    _combo = 0;
    _multiplier = 1;
    combo_changed.emit(0, 1);
}

void KWScoreComboModel::reset() {
    // Noted before the fields are cleared, when the old values can still be compared.
    bool combo_moved = _combo != 0;
    bool score_moved = _score != 0;
    _score = 0;
    _combo = 0;
    _multiplier = 1;
    _best_combo = 0;
    _best_multiplier = 1;
    if (combo_moved) combo_changed.emit(0, 1);
    if (score_moved) score_changed.emit(0, 0);
}
