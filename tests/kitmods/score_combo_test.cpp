/*
 * Checks the config, which turns a combo into a multiplier, and the model, which pays hits with
 * it. A hit first lengthens the combo, then takes the multiplier for the new length, adds the
 * award to the score and emits both signals. A miss touches the combo and leaves the score alone.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "addons/keelwork/modules/logic/kw_score_combo_model.h"

namespace {

// The pointer is shared with the model, so a test that keeps it can change the rules under a live
// model.
std::shared_ptr<KWScoreComboConfig> config(int hits, int maximum, bool reset_on_miss = true) {
    auto c = std::make_shared<KWScoreComboConfig>();
    c->hits_per_multiplier = hits;
    c->maximum_multiplier = maximum;
    c->reset_combo_on_miss = reset_on_miss;
    return c;
}

TEST(KWScoreComboConfig, MultiplierBands) {
    struct Case {
        int hits, maximum;
        int64_t combo, multiplier;
    };
    // The rows follow (combo - 1) / hits + 1, held between 1 and the maximum. With 3 hits per
    // band, combo 3 still gives 1, combo 4 gives 2 and combo 7 gives 3. A maximum of 0 reads as 1.
    // The last row uses the largest combo, where adding before dividing would overflow.
    const Case cases[] = {
        {3, 4, -5, 1}, {3, 4, 0, 1}, {3, 4, 1, 1}, {3, 4, 3, 1}, {3, 4, 4, 2}, {3, 4, 7, 3}, {3, 4, 1000, 4},
        {2, 3, 1, 1},  {2, 3, 2, 1}, {2, 3, 3, 2}, {2, 3, 5, 3}, {2, 3, 9, 3},
        {0, 0, 10, 1}, {-4, 5, 3, 3},  // fewer than one hit per band reads as one
        {1, 1000, std::numeric_limits<int64_t>::max(), 1000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(config(c.hits, c.maximum)->multiplier_for(c.combo), c.multiplier)
            << c.hits << "/" << c.maximum << " combo " << c.combo;
}

TEST(KWScoreComboConfig, ReadsItsRecordWithDefaults) {
    auto c = KWScoreComboConfig::from_record(
        Value{{"hits_per_multiplier", 2}, {"maximum_multiplier", "lots"}, {"reset_combo_on_miss", false}});
    EXPECT_EQ(c->hits_per_multiplier, 2);
    // Text is no number, so this field alone falls back to its default while its neighbours are
    // read.
    EXPECT_EQ(c->maximum_multiplier, KWScoreComboConfig::DEFAULT_MAXIMUM_MULTIPLIER);
    EXPECT_FALSE(c->reset_combo_on_miss);
}

TEST(KWScoreComboModel, ADefaultModelPaysAFirstHitAtFaceValue) {
    KWScoreComboModel m;
    EXPECT_EQ(m.register_score(10), 10);
    EXPECT_EQ(m.get_score(), 10);
    ASSERT_TRUE(m.get_config());
}

TEST(KWScoreComboModel, ComboRaisesTheAwardAndAMissBreaksItOnly) {
    KWScoreComboModel m(config(2, 3));
    std::vector<std::pair<int64_t, int64_t>> scores, combos;
    m.score_changed.connect([&](int64_t total, int64_t awarded) { scores.emplace_back(total, awarded); });
    m.combo_changed.connect([&](int64_t combo, int64_t mult) { combos.emplace_back(combo, mult); });

    EXPECT_EQ(m.register_score(100), 100);
    ASSERT_EQ(scores.size(), 1u);
    ASSERT_EQ(combos.size(), 1u);
    EXPECT_EQ(scores[0], std::make_pair(m.get_score(), int64_t{100}));
    EXPECT_EQ(m.register_score(100), 100);
    // The third hit makes the combo 3 and the multiplier (3 - 1) / 2 + 1 = 2, so it already pays
    // double itself.
    EXPECT_EQ(m.register_score(100), 200);
    EXPECT_EQ(combos.back(), std::make_pair(int64_t{3}, int64_t{2}));
    EXPECT_EQ(m.get_score(), 400);
    EXPECT_EQ(m.get_best_combo(), 3);

    m.register_miss();
    EXPECT_EQ(combos.size(), 4u);
    EXPECT_EQ(combos.back(), std::make_pair(int64_t{0}, int64_t{1}));
    EXPECT_EQ(m.get_combo(), 0);
    EXPECT_EQ(m.get_multiplier(), 1);
    EXPECT_EQ(m.get_score(), 400);
    EXPECT_EQ(m.get_best_combo(), 3);
    EXPECT_EQ(m.get_best_multiplier(), 2);
    m.register_miss();  // nothing left to break
    EXPECT_EQ(combos.size(), 4u);

    m.register_score(100);
    // The combo is back at 1 here; the bests come from before the miss.
    EXPECT_EQ(m.get_best_combo(), 3);
    EXPECT_EQ(m.get_best_multiplier(), 2);

    m.reset();
    EXPECT_EQ(m.get_score(), 0);
    EXPECT_EQ(m.get_combo(), 0);
    EXPECT_EQ(m.get_best_combo(), 0);
    EXPECT_EQ(m.get_best_multiplier(), 1);
    EXPECT_EQ(scores.back(), std::make_pair(int64_t{0}, int64_t{0}));
}

TEST(KWScoreComboModel, AMissKeepsTheComboWhenTheConfigSaysSo) {
    auto c = config(2, 3, false);
    KWScoreComboModel m(c);
    int combos = 0;
    m.combo_changed.connect([&](int64_t, int64_t) { ++combos; });
    m.register_score(1);
    m.register_score(1);
    m.register_miss();
    EXPECT_EQ(m.get_combo(), 2);
    EXPECT_EQ(combos, 2);
    // The config is read on every hit.
    c->hits_per_multiplier = 1;
    // The combo is now 3 with one hit per band, so the multiplier is 3 and 10 pays 30; the old
    // setting of 2 would have paid 20.
    EXPECT_EQ(m.register_score(10), 30);
}

TEST(KWScoreComboModel, TheScoreNeverFallsNorOverflows) {
    KWScoreComboModel m(config(1, 10));
    // Negative points pay nothing, yet the call still counts as a hit.
    EXPECT_EQ(m.register_score(-50), 0);
    EXPECT_EQ(m.get_combo(), 1);
    EXPECT_EQ(m.get_score(), 0);
    constexpr int64_t MOST = std::numeric_limits<int64_t>::max();
    // The second hit doubles: (MOST / 2 + 1) * 2 is one more than MOST, so the award stops at the
    // limit. The next hit does the same to the total.
    EXPECT_EQ(m.register_score(MOST / 2 + 1), MOST);
    m.register_score(5);
    EXPECT_EQ(m.get_score(), MOST);
}

}  // namespace
