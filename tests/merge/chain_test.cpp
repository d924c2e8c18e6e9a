/*
 * Checks the data behind merging: how a generator's tuning turns into charges, cooldowns and
 * random output, how a chain answers for its rungs, and how a catalogue finds chains and compares
 * their accent colours. Profiles and chains are built in memory by defaults, parsed values or
 * fixtures, so no content files are read. The random tests use fixed seeds and therefore repeat
 * exactly.
 */
#include <gtest/gtest.h>

#include <array>

#include "game/scripts/generator_profile.h"
#include "game/scripts/merge_board.h"
#include "tests/merge/merge_fixtures.h"
#include "platform/core/random.h"

TEST(GeneratorProfile, ChargesCooldownsAndOutputCeilingByLevel) {
    GeneratorProfile p;
    struct Case { int level, charges; double cooldown; int top; };
    // Charges grow by 5 a level from 10, so level 9 has 10 + 45 = 55. The cooldown falls by 35 a
    // level from 150 but not below 30: level 4 would reach 10 and gets 30. The output ceiling
    // follows the level up to rung 2, and negative levels count as 0.
    const Case cases[] = {{-2, 10, 150, 0}, {0, 10, 150, 0}, {1, 15, 115, 1}, {2, 20, 80, 2},
                          {3, 25, 45, 2},   {4, 30, 30, 2},  {9, 55, 30, 2}};
    for (const Case& c : cases) {
        EXPECT_EQ(p.charges_at(c.level), c.charges) << c.level;
        EXPECT_DOUBLE_EQ(p.cooldown_at(c.level), c.cooldown) << c.level;
        EXPECT_EQ(p.top_output_at(c.level), c.top) << c.level;
    }
    EXPECT_EQ(p.top_output_at(-4), 0);
}

TEST(GeneratorProfile, RollsDrawOneValueAndFavourLowRungs) {
    GeneratorProfile p;
    // Both generators start from one seed. The twin is advanced once for each roll, so equal
    // states prove that a roll draws exactly one value whatever its result.
    Rng random(7), twin(7);
    EXPECT_EQ(p.roll_output(0, random), 0);
    twin.next_u64();
    EXPECT_EQ(random.get_state(), twin.get_state());  // one draw even at level 0

    std::array<int, 3> seen{};
    const int n = 70000;
    for (int i = 0; i < n; ++i) {
        // The range is asserted before r is used as an index, since a rung outside 0 to 2 would
        // write past the array.
        int r = p.roll_output(9, random);
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 2);
        ++seen[static_cast<std::size_t>(r)];
        twin.next_u64();
    }
    EXPECT_EQ(random.get_state(), twin.get_state());
    // Each rung is half as likely as the one below: weights 4, 2 and 1 out of 7.
    EXPECT_NEAR(seen[0] / double(n), 4.0 / 7, 0.01);
    EXPECT_NEAR(seen[1] / double(n), 2.0 / 7, 0.01);
    EXPECT_NEAR(seen[2] / double(n), 1.0 / 7, 0.01);

    int level_one_high = 0;
    // At level 1 a roll is 0 or 1, so the sum counts the ones. The weights 2 and 1 give a share of
    // one third.
    for (int i = 0; i < 30000; ++i) level_one_high += p.roll_output(1, random);
    EXPECT_NEAR(level_one_high / 30000.0, 1.0 / 3, 0.015);
}

TEST(GeneratorProfile, DamagedFieldsTakeDefaultsAndHugeOnesClamp) {
    // A field of the wrong type or null takes its default, a huge number is held at MAX_TUNING, a
    // negative cooldown becomes 0 and 3.7 is cut to 3.
    auto p = GeneratorProfile::from_value(Value::parse(R"({"energy_cost": "two", "charges": 1e30,
        "cooldown": -5, "max_output_level": 3.7, "max_generator_level": null})"));
    EXPECT_EQ(p.energy_cost, 1);
    EXPECT_EQ(p.charges, GeneratorProfile::MAX_TUNING);
    EXPECT_DOUBLE_EQ(p.cooldown, 0.0);
    EXPECT_EQ(p.max_output_level, 3);
    EXPECT_EQ(p.max_generator_level, 3);
}

TEST(MergeChain, RungsAndTop) {
    auto chain = make_chain("a");
    EXPECT_EQ(chain->top_level(), 5);
    // Being on top means at or above the last rung, so a level past the end is also top. In an
    // empty chain the top is -1 and even rung 0 counts as top.
    EXPECT_TRUE(chain->is_top(5));
    EXPECT_TRUE(chain->is_top(6));
    EXPECT_FALSE(chain->is_top(4));
    EXPECT_EQ(chain->rung(-1), nullptr);
    EXPECT_EQ(chain->rung(chain->size()), nullptr);
    EXPECT_EQ(chain->rung(2), &chain->rungs[2]);
    MergeChain empty;
    EXPECT_EQ(empty.top_level(), -1);
    EXPECT_TRUE(empty.is_top(0));

    // The profile is a pointer into the chain itself, valid only while the chain lives and keeps
    // its generator.
    EXPECT_EQ(MergeBoard::generator_profile_for(chain.get()), &*chain->generator);
    EXPECT_EQ(MergeBoard::generator_profile_for(nullptr), nullptr);
    EXPECT_EQ(MergeBoard::generator_profile_for(make_chain("b", 6, false).get()), nullptr);
}

TEST(MergeChain, AccentDistanceInOklab) {
    const Color lilac(0.878, 0.845, 0.975), cream(0.975, 0.878, 0.845);
    EXPECT_LT(MergeChain::accent_distance(lilac, lilac), 0.001);
    EXPECT_NEAR(MergeChain::accent_distance(Color(0, 0, 0), Color(1, 1, 1)), 1.0, 1e-4);
    EXPECT_NEAR(MergeChain::accent_distance(lilac, cream), 0.065, 0.003);
    // Alpha plays no part.
    EXPECT_LT(MergeChain::accent_distance(Color(0.2, 0.4, 0.6, 1), Color(0.2, 0.4, 0.6, 0)), 1e-9);
}

TEST(MergeCatalogue, LookupsAndIds) {
    auto catalogue = make_catalogue({make_chain("a"), nullptr, make_chain(""), make_chain("b", 3)});
    EXPECT_EQ(catalogue->ids(), (std::vector<Name>{"a", "b"}));
    EXPECT_TRUE(catalogue->has_chain("a"));
    EXPECT_FALSE(catalogue->has_chain("zzz"));
    EXPECT_FALSE(catalogue->has_chain(""));
    EXPECT_EQ(catalogue->item("zzz", 0), nullptr);
    // Chain b has three rungs, 0 to 2, so 3 is the first level without an item.
    EXPECT_EQ(catalogue->item("b", 3), nullptr);
    ASSERT_NE(catalogue->item("b", 2), nullptr);
    EXPECT_EQ(catalogue->item("b", 2)->value, 2);

    // Chains added after a lookup are found, and of two equal ids the later stays.
    auto later = make_chain("a", 2);
    catalogue->add_chain(later);
    EXPECT_EQ(catalogue->chain("a"), later.get());
}

TEST(MergeCatalogue, IndistinctAndClosestAccents) {
    const Color same(0.5, 0.3, 0.2);
    auto twins = make_catalogue({make_chain("a", 6, true, same), make_chain("b", 6, true, same)});
    auto pairs = twins->indistinct_accents();
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs[0].first, Name("a"));
    EXPECT_EQ(pairs[0].second, Name("b"));
    ASSERT_TRUE(twins->closest_accents());
    EXPECT_LT(twins->closest_accents()->distance, 0.001);

    auto three = make_catalogue({make_chain("red", 6, true, Color(0.9, 0.2, 0.2)),
                                 make_chain("near_red", 6, true, Color(0.88, 0.24, 0.22)),
                                 make_chain("blue", 6, true, Color(0.2, 0.3, 0.9)),
                                 make_chain("red_too", 6, true, Color(0.9, 0.2, 0.2))});
    pairs = three->indistinct_accents();
    // Of the six possible pairs, the three among the reds are too alike, and blue pairs with none.
    // The list is sorted by distance, so the two identical reds come first.
    ASSERT_EQ(pairs.size(), 3u);
    EXPECT_EQ(pairs[0].first, Name("red"));
    EXPECT_EQ(pairs[0].second, Name("red_too"));
    for (std::size_t i = 1; i < pairs.size(); ++i) EXPECT_LE(pairs[i - 1].distance, pairs[i].distance);
    EXPECT_EQ(three->closest_accents()->second, Name("red_too"));

    // With fewer than two chains there is no pair, and the result is empty.
    EXPECT_FALSE(make_catalogue({})->closest_accents());
    EXPECT_FALSE(make_catalogue({make_chain("a")})->closest_accents());
}
