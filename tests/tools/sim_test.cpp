// The simulator's own measures, on a journey of one isle whose sources decide what the player waits for.
#include <gtest/gtest.h>

#include "game/scripts/difficulty.h"
#include "game/scripts/world_set.h"
#include "tests/merge/record_files.h"
#include "tools/sim/simulation.h"

namespace {
// One isle with chains a and b open, their sources holding `charges` and recharging in `cooldown`
// seconds, and one step of `stars` stars.
std::shared_ptr<const WorldSet> one_isle(const RecordFiles& files, int charges, double cooldown, int stars) {
    // Both chains get the same six rungs, valued 1 to 6, and the same generator, so the arguments
    // alone set the cases apart.
    for (const char* id : {"a", "b"}) {
        std::string rungs;
        for (int r = 0; r < 6; ++r)
            rungs += (r ? "," : "") + std::string(R"({"name_key": "R", "value": )") + std::to_string(r + 1) + "}";
        files.write(std::string("game/resources/chains/") + id,
                    std::string(R"({"type": "merge_chain", "id": ")") + id + R"(", "rungs": [)" + rungs +
                        R"(], "generator": {"charges": )" + std::to_string(charges) + R"(, "cooldown": )" +
                        std::to_string(cooldown) + "}}");
    }
    files.write("isle_catalogue", R"({"type": "merge_catalogue", "chains": ["a", "b"], "starting_chains": ["a", "b"]})");
    files.write("isle_track", R"({"type": "restoration_track", "steps": [{"name_key": "S", "stars": )" +
                                  std::to_string(stars) + "}]}");
    // The records refer to each other by these strings: worlds names levels and map, and levels
    // names isle_catalogue and isle_track. Renaming one means changing both places.
    files.write("levels", R"({"type": "level_set", "levels": [{"name_key": "ISLE", "catalogue_path": "isle_catalogue",
                               "track_path": "isle_track", "chain_ids": ["a", "b"]}]})");
    files.write("map", R"({"type": "world_map", "isles": [{}]})");
    files.write("worlds", R"({"type": "world_set", "worlds": [{"name_key": "W", "levels": "levels", "map": "map"}]})");
    return RecordLoader::instance().load<WorldSet>("worlds");
}
}  // namespace

TEST(Simulation, SplitsEveryWaitIntoTheEmptyPoolAndTheSourcesRecharge) {
    struct Case {
        const char* what;
        int charges;
        double cooldown;
        int stars;
        bool waits_for_energy, waits_for_sources;
    };
    // The set-ups are opposites, so each kind of wait shows up without the other: 1000 charges
    // against 80 stars, then a single charge per 600 seconds against 5 stars.
    const Case cases[] = {
        {"tireless sources drain the pool", 1000, 30, 80, true, false},
        {"sources spent at once, the pool hardly touched", 1, 600, 5, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each case, since both write the same record names with different contents.
        RecordFiles files;
        auto set = one_isle(files, c.charges, c.cooldown, c.stars);
        ASSERT_TRUE(set);
        // The pace of the player may change how long the waits are, but not which kind occurs.
        for (const PlayerTimes& player : {FAST_PLAYER, RELAXED_PLAYER}) {
            SCOPED_TRACE(player.name);
            Simulation sim(set->playable(), std::make_shared<Difficulty>(), 3, 1, player);
            ASSERT_TRUE(sim.run()) << sim.error();
            ASSERT_EQ(sim.isles().size(), 1u);
            const Simulation::IsleStats& s = sim.isles().front();
            // No wait may be missing from the split or counted twice; the tolerance only absorbs
            // rounding.
            EXPECT_NEAR(s.wait_seconds, s.energy_wait_seconds + s.recharge_wait_seconds, 1e-6);
            // Checked in both directions: the expected wait must exceed one second, and the other
            // may not.
            EXPECT_EQ(s.energy_wait_seconds > 1, c.waits_for_energy) << s.energy_wait_seconds;
            EXPECT_EQ(s.recharge_wait_seconds > 1, c.waits_for_sources) << s.recharge_wait_seconds;
        }
    }
}
