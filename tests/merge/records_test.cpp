#include <gtest/gtest.h>

#include "game/scripts/difficulty.h"
#include "game/scripts/level_set.h"
#include "game/scripts/merge_catalogue.h"
#include "game/scripts/restoration_track.h"
#include "game/scripts/world_set.h"
#include "platform/core/log.h"
#include "tests/merge/record_files.h"

namespace {
// An isle of chains a and b with a two-step track.
void write_isle(const RecordFiles& files, const std::string& name) {
    files.chain("a");
    files.chain("b");
    files.write("isles/" + name + "_catalogue",
                R"({"type": "merge_catalogue", "chains": ["a", "b"], "starting_chains": ["a"]})");
    files.write("isles/" + name + "_track", R"({"type": "restoration_track", "steps": [
        {"name_key": "S1", "stars": 4, "unlocks_chain": "b"}, {"name_key": "S2"}]})");
}

std::string isle_entry(const std::string& name) {
    return R"({"name_key": "ISLE", "catalogue_path": "isles/)" + name + R"(_catalogue", "track_path": "isles/)" + name +
           R"(_track", "chain_ids": ["a", "b"]})";
}
}  // namespace

TEST(JourneyRecords, CatalogueLoadsItsChainsByIdAndKeepsSlotsOfMissingOnes) {
    RecordFiles files;
    files.chain("a");
    files.write("game/resources/chains/wrong_kind", R"({"type": "merge_catalogue"})");
    files.write("cat", R"({"type": "merge_catalogue", "chains": ["a", "missing", "wrong_kind", 4, "a"],
                          "starting_chains": ["a", "", 3]})");
    LogCapture log;
    auto catalogue = RecordLoader::instance().load<MergeCatalogue>("cat");
    ASSERT_TRUE(catalogue);
    ASSERT_EQ(catalogue->chains().size(), 5u);
    EXPECT_TRUE(catalogue->chains()[0]);
    EXPECT_FALSE(catalogue->chains()[1]);
    EXPECT_FALSE(catalogue->chains()[2]);
    EXPECT_FALSE(catalogue->chains()[3]);
    EXPECT_EQ(catalogue->chains()[0], catalogue->chains()[4]);  // one record, shared
    EXPECT_EQ(catalogue->ids(), (std::vector<Name>{"a", "a"}));
    EXPECT_EQ(catalogue->starting_chains(), (std::vector<Name>{"a"}));
    const MergeChain* a = catalogue->chain("a");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->size(), 6);
    EXPECT_EQ(catalogue->item("a", 5)->value, 6);
    ASSERT_TRUE(a->generator);
    EXPECT_EQ(a->generator->charges, 10);
    EXPECT_GE(log.count(LogLevel::Warning), 2);
}

TEST(JourneyRecords, ChainFieldsReadWithDefaults) {
    RecordFiles files;
    files.write("game/resources/chains/c", R"({"type": "merge_chain", "id": "c", "accent": "blue",
        "rungs": [{"name_key": "C0", "texture": "assets/game/art/chains/c/0.png", "value": 2}, "junk", {"value": -9}]})");
    auto chain = RecordLoader::instance().load<MergeChain>("game/resources/chains/c");
    ASSERT_TRUE(chain);
    EXPECT_EQ(chain->accent, MergeChain::DEFAULT_ACCENT);
    EXPECT_FALSE(chain->generator);
    ASSERT_EQ(chain->size(), 3);
    EXPECT_EQ(chain->rungs[0].texture.path(), "assets/game/art/chains/c/0.png");
    EXPECT_EQ(chain->rungs[0].value, 2);
    EXPECT_EQ(chain->rungs[1].value, 1);
    EXPECT_TRUE(chain->rungs[1].texture.is_null());
    EXPECT_EQ(chain->rungs[2].value, 0);
    LogCapture log;
    EXPECT_FALSE(RecordLoader::instance().load<MergeChain>("game/resources/chains/none"));
    EXPECT_FALSE(RecordLoader::instance().load<RestorationTrack>("game/resources/chains/c"));
}

TEST(JourneyRecords, WorldSetKeepsOnlyPlayableWorldsAndIsles) {
    RecordFiles files;
    write_isle(files, "one");
    files.write("levels_full", R"({"type": "level_set", "levels": [)" + isle_entry("one") + R"(, null,
        {"name_key": "GONE", "catalogue_path": "isles/none", "track_path": "isles/one_track"},
        {"catalogue_path": "isles/one_catalogue", "track_path": "isles/one_track"}, )" + isle_entry("one") + "]}");
    files.write("levels_empty", R"({"type": "level_set", "levels": []})");
    files.write("map", R"({"type": "world_map", "isles": [{}]})");
    files.write("worlds", R"({"type": "world_set", "worlds": [
        {"name_key": "W1", "levels": "levels_full", "map": "map"},
        {"name_key": "W2", "levels": "levels_empty", "map": "map"},
        null,
        {"name_key": "W4", "levels": "levels_full"},
        {"name_key": "W5", "map": "map"},
        {"name_key": "W6"}]})");
    LogCapture log;
    auto set = RecordLoader::instance().load<WorldSet>("worlds");
    ASSERT_TRUE(set);
    ASSERT_EQ(set->worlds.size(), 6u);
    auto playable = set->playable();
    ASSERT_EQ(playable.size(), 1u);
    EXPECT_EQ(playable[0]->name_key, Name("W1"));
    EXPECT_EQ(playable[0]->playable_levels().size(), 2u);
    EXPECT_EQ(playable[0]->playable_levels(), playable[0]->levels->playable());
    EXPECT_FALSE(set->worlds[3]->is_playable());  // isles, no map
    EXPECT_FALSE(set->worlds[4]->is_playable());  // a map, no level set
    EXPECT_TRUE(set->worlds[4]->playable_levels().empty());
    EXPECT_FALSE(set->worlds[5]->is_playable());
    EXPECT_FALSE(LevelDefinition().is_playable());

    const auto& levels = playable[0]->levels->levels;
    ASSERT_EQ(levels.size(), 5u);
    EXPECT_FALSE(levels[1]);
    EXPECT_FALSE(levels[2]->is_playable());
    EXPECT_FALSE(levels[3]->is_playable());
    EXPECT_EQ(levels[0]->rung_total(), 12);
    EXPECT_TRUE(levels[0]->load_catalogue());
    EXPECT_TRUE(levels[0]->load_track());
    EXPECT_FALSE(levels[2]->load_catalogue());

    // Playability was settled when the set was read: asking again (the game asks per redraw)
    // looks at no file, so an isle removed since still counts until the set is read again.
    std::filesystem::remove(files.root() / "isles/one_track.json");
    EXPECT_TRUE(levels[0]->is_playable());
    EXPECT_TRUE(playable[0]->is_playable());
    EXPECT_EQ(playable[0]->playable_levels().size(), 2u);
}

TEST(JourneyRecords, TrackAnswers) {
    RecordFiles files;
    files.write("t", R"({"type": "restoration_track", "steps": [
        {"name_key": "S1", "done_key": "D1", "stars": 5, "unlocks_chain": "x"},
        "broken",
        {"name_key": "S3", "stars": -2},
        {"name_key": "S4", "unlocks_chain": "y"}]})");
    auto track = RecordLoader::instance().load<RestorationTrack>("t");
    ASSERT_TRUE(track);
    const int n = track->size();
    ASSERT_EQ(n, 4);
    EXPECT_FALSE(track->is_complete(n - 1));
    EXPECT_TRUE(track->is_complete(n));
    EXPECT_TRUE(track->chains_unlocked_by(0).empty());
    EXPECT_EQ(track->chains_unlocked_by(1), (std::vector<Name>{"x"}));
    EXPECT_EQ(track->chains_unlocked_by(99), (std::vector<Name>{"x", "y"}));
    EXPECT_EQ(track->step(0)->stars, 5);
    EXPECT_EQ(track->step(0)->done_key, Name("D1"));
    EXPECT_EQ(track->step(1), nullptr);
    EXPECT_EQ(track->step(2)->stars, 0);
    EXPECT_EQ(track->step(3)->stars, 3);
    EXPECT_EQ(track->step(4), nullptr);
    EXPECT_EQ(track->step(-1), nullptr);
}

TEST(JourneyRecords, MapsAndTheirPaintings) {
    RecordFiles files;
    files.write("plain", R"({"type": "world_map"})");
    files.write("painted", R"({"type": "world_map", "art_path": "assets/game/art/maps/world_1.png",
        "socket_radius": 0.5, "isles": [{"label_at": [0.1, 0.2], "tint": [1, 0, 0], "steps": [[0.3, 0.4], "x"]}]})");
    auto plain = RecordLoader::instance().load<WorldMap>("plain");
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->load_art().is_null());
    EXPECT_NEAR(plain->socket_radius, 28.0 / 941.0, 1e-12);
    EXPECT_EQ(plain->isle(0), nullptr);

    auto painted = RecordLoader::instance().load<WorldMap>("painted");
    ASSERT_TRUE(painted);
    EXPECT_EQ(painted->load_art().path(), "assets/game/art/maps/world_1.png");
    EXPECT_DOUBLE_EQ(painted->socket_radius, WorldMap::MAX_SOCKET_RADIUS);
    const WorldMapIsle* isle = painted->isle(0);
    ASSERT_TRUE(isle);
    EXPECT_EQ(isle->label_at, Vec2(0.1, 0.2));
    EXPECT_EQ(isle->tint, Color(1, 0, 0));
    EXPECT_EQ(isle->veil_center, Vec2(0.5, 0.5));
    EXPECT_EQ(isle->veil_radius, Vec2(0.3, 0.25));
    ASSERT_EQ(isle->steps.size(), 2u);
    EXPECT_EQ(isle->steps[0], Vec2(0.3, 0.4));
    EXPECT_EQ(painted->isle(1), nullptr);

    // Every point is a share of the painting: one far outside it is read as the nearest edge.
    files.write("far", R"({"type": "world_map", "isles": [{"label_at": [1e10, -1e308],
        "veil_center": [-1e308, 1e10], "veil_radius": [1e10, -2], "steps": [[1e10, 0.5], [-1e308, 1e308], [0.5, -1e10]]}]})");
    auto far = RecordLoader::instance().load<WorldMap>("far");
    ASSERT_TRUE(far && far->isle(0));
    EXPECT_EQ(far->isle(0)->steps, (std::vector<Vec2>{{1, 0.5}, {0, 1}, {0.5, 0}}));
    EXPECT_EQ(far->isle(0)->label_at, Vec2(1, 0));
    EXPECT_EQ(far->isle(0)->veil_center, Vec2(0, 1));
    EXPECT_EQ(far->isle(0)->veil_radius, Vec2(1, 0));
}

TEST(JourneyRecords, DifficultyAndTopOrders) {
    RecordFiles files;
    files.write("d", R"({"type": "difficulty", "name_key": "EASY", "top_orders_required": -3, "top_order_depth": 9})");
    auto d = RecordLoader::instance().load<Difficulty>("d");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->top_orders_required, 0);
    EXPECT_EQ(d->top_order_depth, 5);
    EXPECT_EQ(d->choice_or_name_key(), Name("EASY"));

    Difficulty depth;
    for (int rung = 0; rung < 6; ++rung) {
        depth.top_order_depth = 0;
        EXPECT_EQ(depth.counts_as_top(rung, 6), rung == 5) << rung;
        depth.top_order_depth = 1;
        EXPECT_EQ(depth.counts_as_top(rung, 6), rung >= 4) << rung;
    }
}
