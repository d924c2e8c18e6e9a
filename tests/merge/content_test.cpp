// Walks every shipped record and holds it to the rules the game relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "game/scripts/difficulty.h"
#include "game/scripts/merge_catalogue.h"
#include "game/scripts/merge_game.h"
#include "game/scripts/order_book.h"
#include "game/scripts/restoration_track.h"
#include "game/scripts/world_set.h"
#include "platform/core/csv.h"
#include "platform/core/files.h"
#include "platform/core/json.h"
#include "platform/core/records.h"
#include "tests/support/test_paths.h"

namespace fs = std::filesystem;

namespace {
// One playable level with its records loaded. The catalogue or track may be null here; the test
// that loads every isle reports it.
struct Isle {
    std::string where;  // for messages
    std::shared_ptr<const LevelDefinition> definition;
    std::shared_ptr<const MergeCatalogue> catalogue;
    std::shared_ptr<const RestorationTrack> track;
};

struct Texts {
    std::string en, sv;
};

// Loads the shipped records and the string table afresh for each test. If a fatal assertion fails
// in SetUp, googletest skips the test body but still runs TearDown.
class ShippedContent : public ::testing::Test {
protected:
    void SetUp() override {
        // The data root has to be set before the first load, since the record paths are relative
        // to it.
        RecordLoader::instance().set_data_root(source_dir());
        set = RecordLoader::instance().load<WorldSet>(WorldSet::SHIPPED_PATH);
        ASSERT_TRUE(set);
        for (std::size_t w = 0; w < set->worlds.size(); ++w) {
            const auto& world = set->worlds[w];
            // Null worlds and levels are passed over, so isles can be shorter than the declared
            // content. The names keep the declared positions, counted from 1.
            if (!world || !world->levels) continue;
            for (std::size_t i = 0; i < world->levels->levels.size(); ++i) {
                const auto& def = world->levels->levels[i];
                if (!def) continue;
                isles.push_back({"world " + std::to_string(w + 1) + " isle " + std::to_string(i + 1), def,
                                 def->load_catalogue(), def->load_track()});
            }
        }
        // The order matters: tests pick easy, medium and hard by the indices 0, 1 and 2.
        for (const char* name : {"easy", "medium", "hard"})
            difficulties.push_back(RecordLoader::instance().load<Difficulty>(std::string("game/resources/difficulty/") + name));
        auto file = read_file(source_dir() / "game/localization/strings.csv", 4 << 20);
        ASSERT_TRUE(file.ok);
        auto csv = parse_csv(file.data);
        EXPECT_TRUE(csv.bad_lines.empty());
        ASSERT_FALSE(csv.rows.empty());
        header = csv.rows.front().fields;
        // Row 0 is the header. The field count is asserted first because f[1] and f[2] are read
        // right after it, and emplace refuses a repeated key, which exposes duplicates that a
        // plain assignment would hide.
        for (std::size_t r = 1; r < csv.rows.size(); ++r) {
            const auto& f = csv.rows[r].fields;
            ASSERT_EQ(f.size(), 3u) << "line " << csv.rows[r].line;
            EXPECT_TRUE(strings.emplace(f[0], Texts{f[1], f[2]}).second) << "the key " << f[0] << " is listed twice";
        }
    }
    // The loader is shared between tests, so the root is put back for whatever runs next.
    void TearDown() override { RecordLoader::instance().set_data_root("."); }

    // Reports a missing row without stopping the test, so one run lists every gap. The early
    // return keeps the end iterator from being read.
    void expect_translated(Name key, const std::string& what) const {
        auto it = strings.find(key.str());
        if (key.empty() || it == strings.end()) {
            ADD_FAILURE() << what << " has no row in the string table (" << key << ")";
            return;
        }
        EXPECT_FALSE(it->second.en.empty()) << key << " lacks English";
        EXPECT_FALSE(it->second.sv.empty()) << key << " lacks Swedish";
    }

    std::shared_ptr<const WorldSet> set;
    std::vector<Isle> isles;
    std::vector<std::shared_ptr<const Difficulty>> difficulties;
    std::vector<std::string> header;
    std::map<std::string, Texts> strings;
};

// The weights add up to 1, so white gives 1 and black 0. They are applied to the colour components
// as stored, and the thresholds in the accent test belong to this scale.
double luminance(const Color& c) { return 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b; }
}  // namespace

// The counts are lower bounds: a third world or a fifth isle passes, as long as all of it is
// playable, translated and placed on a map.
TEST_F(ShippedContent, TheJourneyHasTwoWorldsOfFourPlayableIsles) {
    ASSERT_GE(set->worlds.size(), 2u);
    EXPECT_EQ(set->playable().size(), set->worlds.size()) << "every declared world is playable";
    // Sharing is looked for in the raw record, where the paths are still text. A second world that
    // names the same path fails the insert.
    auto raw = RecordLoader::instance().load_value(WorldSet::SHIPPED_PATH, WorldSet::RECORD_TYPE);
    std::set<std::string> level_paths, map_paths;
    for (const Value& w : read_array(member(*raw, "worlds"))) {
        EXPECT_TRUE(level_paths.insert(read_string(w, "levels", "")).second) << "a level set serves two worlds";
        EXPECT_TRUE(map_paths.insert(read_string(w, "map", "")).second) << "a map serves two worlds";
    }
    for (std::size_t w = 0; w < set->worlds.size(); ++w) {
        const auto& world = set->worlds[w];
        ASSERT_TRUE(world && world->levels && world->map) << "world " << w + 1;
        expect_translated(world->name_key, "world " + std::to_string(w + 1));
        EXPECT_GE(world->levels->levels.size(), 4u);
        EXPECT_EQ(world->playable_levels().size(), world->levels->levels.size()) << "every declared isle is playable";
        // The first world's map has exactly one placement per isle, the others at least one.
        if (w == 0)
            EXPECT_EQ(world->map->isles.size(), world->levels->levels.size());
        else
            EXPECT_GE(world->map->isles.size(), world->levels->levels.size());
    }
}

// Follows each isle from its definition to its catalogue and its track, since the three records
// refer to each other by chain id and must agree.
TEST_F(ShippedContent, EveryIsleLoadsAndKeepsItsCatalogueRules) {
    ASSERT_GE(isles.size(), 8u);
    // Taken from the second slot that SetUp fills, and asserted before the loop reads through it.
    const auto medium = difficulties[1];
    ASSERT_TRUE(medium);
    for (const Isle& isle : isles) {
        SCOPED_TRACE(isle.where);
        ASSERT_TRUE(isle.catalogue);
        ASSERT_TRUE(isle.track);
        expect_translated(isle.definition->name_key, isle.where);
        // This compares order as well as content, so reordering chains in only one of the two
        // places fails.
        EXPECT_EQ(isle.definition->chain_ids, isle.catalogue->ids());
        // Six rungs for each chain: an isle with five chains must total 30.
        EXPECT_EQ(isle.definition->rung_total(), 6 * static_cast<int>(isle.catalogue->chains().size()));

        std::set<Name> ids;
        for (const auto& chain : isle.catalogue->chains()) {
            ASSERT_TRUE(chain) << "an empty slot in the catalogue";
            EXPECT_TRUE(ids.insert(chain->id).second) << chain->id << " is listed twice";
        }
        EXPECT_FALSE(isle.catalogue->starting_chains().empty());
        // Collects the chains open so far, first those the isle starts with, then those its steps
        // unlock. A failed insert means a chain was opened twice, and the comparison with ids
        // afterwards finds chains that never open.
        std::set<Name> open;
        for (Name id : isle.catalogue->starting_chains()) {
            EXPECT_TRUE(isle.catalogue->has_chain(id)) << id;
            EXPECT_TRUE(open.insert(id).second) << id << " starts twice";
        }
        ASSERT_GE(isle.track->size(), 1) << "an isle without steps never finishes";
        for (int s = 0; s < isle.track->size(); ++s) {
            const RestorationStep* step = isle.track->step(s);
            ASSERT_TRUE(step) << "step " << s;
            EXPECT_GT(step->stars, 0);
            expect_translated(step->name_key, "step " + std::to_string(s + 1));
            expect_translated(step->done_key, "step " + std::to_string(s + 1) + " done");
            // A step may open nothing; only the first isle has to open a chain with each step.
            if (step->unlocks_chain.empty()) continue;
            EXPECT_TRUE(isle.catalogue->has_chain(step->unlocks_chain)) << step->unlocks_chain;
            EXPECT_TRUE(open.insert(step->unlocks_chain).second) << step->unlocks_chain << " is opened while open";
        }
        EXPECT_EQ(open, ids) << "every chain starts or is opened by exactly one step";

        // Medium's top orders must be drawable once the track is paid.
        for (const auto& chain : isle.catalogue->chains()) {
            // The highest rung that orders reach is REACH_BASE plus one for each step of the
            // track, capped by the chain's last rung, which is 5 for six rungs. A shorter track
            // lowers this ceiling and can put medium's top orders out of reach.
            const int ceiling = std::min(chain->top_level(), OrderBook::REACH_BASE + isle.track->size());
            EXPECT_TRUE(medium->counts_as_top(ceiling, chain->size())) << chain->id;
        }
        // Googletest evaluates the streamed message only on failure, so front() is not called on
        // an empty list.
        EXPECT_TRUE(isle.catalogue->indistinct_accents().empty())
            << isle.catalogue->indistinct_accents().front().first << " and "
            << isle.catalogue->indistinct_accents().front().second;
    }
}

TEST_F(ShippedContent, TheFirstIsleOpensAChainWithEveryStep) {
    const Isle& first = isles.front();
    ASSERT_EQ(first.catalogue->starting_chains().size(), 2u);
    // The expected order is the starting chains followed by each step's unlock. The catalogue must
    // list its chains in just that order, so moving a step means moving its chain as well.
    std::vector<Name> order = first.catalogue->starting_chains();
    for (int s = 0; s < first.track->size(); ++s) {
        ASSERT_FALSE(first.track->step(s)->unlocks_chain.empty()) << "step " << s;
        order.push_back(first.track->step(s)->unlocks_chain);
    }
    EXPECT_EQ(first.catalogue->ids(), order);
}

TEST_F(ShippedContent, EveryChainHasSixRisingRungsAndASoundSource) {
    // A set, because isles may share a chain: the limits of 12 and 16 count distinct chains, not
    // uses.
    std::set<Name> used;
    for (const Isle& isle : isles)
        for (Name id : isle.catalogue->ids()) used.insert(id);
    EXPECT_GE(used.size(), 12u);
    EXPECT_LE(used.size(), 16u);

    std::set<Name> files;
    // Every entry in the folder is taken for a chain record, with its id read from the file name
    // without the extension. A stray file there fails to load or belongs to no isle.
    for (const auto& entry : fs::directory_iterator(source_dir() / MergeCatalogue::CHAIN_FOLDER)) {
        const std::string id = entry.path().stem().string();
        files.insert(Name(id));
        SCOPED_TRACE(id);
        auto chain = RecordLoader::instance().load<MergeChain>(std::string(MergeCatalogue::CHAIN_FOLDER) + "/" + id);
        ASSERT_TRUE(chain);
        EXPECT_EQ(chain->id, Name(id)) << "a chain file is named by its id";
        EXPECT_TRUE(used.count(chain->id)) << "belongs to no isle";
        expect_translated(chain->name_key, "the chain");
        ASSERT_EQ(chain->size(), MergeChain::RUNGS);
        // Starting from 0 makes the lowest rung worth at least 1, and each later rung must be
        // worth strictly more than the one before.
        int64_t below = 0;
        for (int r = 0; r < chain->size(); ++r) {
            const MergeItem& rung = chain->rungs[static_cast<std::size_t>(r)];
            expect_translated(rung.name_key, "rung " + std::to_string(r));
            EXPECT_GT(rung.value, below) << "rung " << r << " is worth no more than the one below";
            below = rung.value;
            EXPECT_EQ(rung.texture.path(), "assets/game/art/chains/" + id + "/" + std::to_string(r) + ".png");
        }
        ASSERT_TRUE(chain->generator);
        const GeneratorProfile& p = *chain->generator;
        expect_translated(p.name_key, "the source");
        EXPECT_GE(p.energy_cost, 0);
        EXPECT_LE(p.energy_cost, MergeGame::ENERGY_MAXIMUM);
        EXPECT_GE(p.max_generator_level, 0);
        // The highest level is included because merging can bring a source that far. The check
        // before the loop matters: a negative maximum would skip the loop, and nothing about
        // charges or cooldowns would be tested.
        for (int level = 0; level <= p.max_generator_level; ++level) {
            EXPECT_GE(p.charges_at(level), 1) << "level " << level;
            EXPECT_GT(p.cooldown_at(level), 0) << "level " << level;
        }
        EXPECT_GE(p.max_output_level, 0);
        EXPECT_LE(p.max_output_level, chain->top_level()) << "a tap could drop a rung the chain lacks";
    }
    // Compares both ways: a file that no isle uses fails, and so does an id without a file.
    EXPECT_EQ(files, used);
}

TEST_F(ShippedContent, EveryRungPictureIsPresentAndEveryArtFolderUsed) {
    const fs::path art = source_dir() / "assets/game/art/chains";
    ASSERT_TRUE(fs::is_directory(art)) << art;
    // The used folders come from the picture paths themselves: a path ending in chains/x/0.png
    // adds x. The loop at the end then rejects any other entry in the art folder.
    std::set<std::string> folders;
    for (const Isle& isle : isles)
        for (const auto& chain : isle.catalogue->chains())
            for (const MergeItem& rung : chain->rungs) {
                EXPECT_TRUE(fs::is_regular_file(source_dir() / rung.texture.path())) << rung.texture.path();
                folders.insert(fs::path(rung.texture.path()).parent_path().filename().string());
            }
    for (const auto& entry : fs::directory_iterator(art))
        EXPECT_TRUE(folders.count(entry.path().filename().string())) << "unused art " << entry.path();
}

TEST_F(ShippedContent, AccentsStandOutOnTheBoardPlate) {
    // The plate's luminance comes to about 0.163, and the contrasts below are measured as
    // distances from it.
    const Color plate(0.1333, 0.1608, 0.2667);
    const double ground = luminance(plate);
    bool fill_near_plate = false, some_lift = false;
    std::set<Name> seen;
    for (const Isle& isle : isles) {
        for (const auto& chain : isle.catalogue->chains()) {
            // A chain used on several isles is judged once.
            if (!seen.insert(chain->id).second) continue;
            SCOPED_TRACE(chain->id.str());
            // The tile's fill is the accent at 34 percent, and its rim is that fill moved 30
            // percent toward white. An accent of luminance 0.5 gives a fill of 0.17, almost the
            // plate's own, and a rim of about 0.42, which stands clear of it.
            const Color fill(chain->accent.r * 0.34, chain->accent.g * 0.34, chain->accent.b * 0.34);
            const Color edge = fill.lerp(Color(1, 1, 1), 0.3);
            EXPECT_GE(std::abs(luminance(edge) - ground), 0.1) << "the tile's rim melts into the plate";
            fill_near_plate |= std::abs(luminance(fill) - ground) < 0.1;
            Color ring = chain->accent;
            int steps = 0;
            // Moves the ring 15 percent toward white at a time until it lies 0.45 from the plate,
            // with a limit of 12 steps. From luminance 0.5 it passes 0.575 and stops at about
            // 0.64, after two steps.
            for (; steps < 12 && std::abs(luminance(ring) - ground) < 0.45; ++steps) ring = ring.lerp(Color(1, 1, 1), 0.15);
            EXPECT_GE(std::abs(luminance(ring) - ground), 0.45) << "the charge ring stays too dark";
            some_lift |= steps > 0;
        }
    }
    // The two flags require that some shipped accent really needs the rim and some other or the
    // same one needs the lift. Recolouring the chains can fail here even when each chain passes on
    // its own.
    EXPECT_TRUE(fill_near_plate) << "no chain's card needs its rim on the plate";
    EXPECT_TRUE(some_lift) << "no accent needs lifting for its charge ring";
}

TEST_F(ShippedContent, MapsPlaceEveryIsleAndASocketPerStep) {
    // Runs on across the worlds to match the flat list isles. With four isles in the first world,
    // the second world begins at isles[4]. The two stay in step only if SetUp skipped no level.
    std::size_t next = 0;
    for (std::size_t w = 0; w < set->worlds.size(); ++w) {
        const auto& world = set->worlds[w];
        const WorldMap& map = *world->map;
        EXPECT_FALSE(map.art_path.empty());
        EXPECT_GE(map.socket_radius, WorldMap::MIN_SOCKET_RADIUS);
        EXPECT_LE(map.socket_radius, WorldMap::MAX_SOCKET_RADIUS);
        // Map positions are fractions of the painting, with both edges allowed.
        auto inside = [](Vec2 p) { return p.x >= 0 && p.x <= 1 && p.y >= 0 && p.y <= 1; };
        for (std::size_t i = 0; i < world->levels->levels.size(); ++i, ++next) {
            SCOPED_TRACE("world " + std::to_string(w + 1) + " isle " + std::to_string(i + 1));
            const WorldMapIsle* place = map.isle(static_cast<int>(i));
            ASSERT_TRUE(place);
            ASSERT_LT(next, isles.size());
            // One socket for each step of the track: adding a step to an isle also means placing a
            // socket on its map.
            EXPECT_EQ(static_cast<int>(place->steps.size()), isles[next].track->size());
            EXPECT_TRUE(inside(place->label_at));
            EXPECT_TRUE(inside(place->veil_center));
            EXPECT_GT(place->veil_radius.x, 0);
            EXPECT_GT(place->veil_radius.y, 0);
            // Each socket is compared with those before it, so every pair is tested once. Two
            // radii apart means just touching, which is allowed.
            for (std::size_t s = 0; s < place->steps.size(); ++s) {
                EXPECT_TRUE(inside(place->steps[s]));
                // Sockets never overlap; a portrait painting only spreads them further apart.
                for (std::size_t t = 0; t < s; ++t)
                    EXPECT_GE(place->steps[s].distance_to(place->steps[t]), 2 * map.socket_radius);
            }
        }
    }
}

TEST_F(ShippedContent, DifficultiesAskWhatTheGameExpects) {
    // Asserted before the references below are bound, since a record that failed to load is a null
    // pointer.
    ASSERT_TRUE(difficulties[0] && difficulties[1] && difficulties[2]);
    const Difficulty& easy = *difficulties[0];
    const Difficulty& medium = *difficulties[1];
    const Difficulty& hard = *difficulties[2];
    // Each difficulty asks for one kind of goal at most: easy for nothing extra, medium for one
    // top order, hard for the full collection and no top orders.
    EXPECT_EQ(easy.top_orders_required, 0);
    EXPECT_FALSE(easy.requires_full_collection);
    EXPECT_EQ(medium.top_orders_required, 1);
    EXPECT_EQ(medium.top_order_depth, 1);
    EXPECT_FALSE(medium.requires_full_collection);
    EXPECT_EQ(hard.top_orders_required, 0);
    EXPECT_TRUE(hard.requires_full_collection);
    for (const auto& d : difficulties) {
        expect_translated(d->name_key, "a difficulty");
        expect_translated(d->choice_key, "a difficulty's choice");
        // expect_translated has already reported missing rows, so absent keys are simply passed
        // over here. The name and the choice must differ in both languages.
        auto name = strings.find(d->name_key.str()), choice = strings.find(d->choice_key.str());
        if (name != strings.end() && choice != strings.end()) {
            EXPECT_NE(name->second.en, choice->second.en);
            EXPECT_NE(name->second.sv, choice->second.sv);
        }
    }
}

// Games saved mid-isle before the content was last tuned read back whole: every piece as it stood,
// the wallet, the steps paid and the discoveries. Content is tuned within each isle's chains and
// steps so that this holds.
TEST_F(ShippedContent, GamesSavedBeforeTheLastTuningReadBackWhole) {
    for (const char* name : {"record_world_1_isle_1", "record_world_1_isle_4", "record_world_2_isle_3"}) {
        SCOPED_TRACE(name);
        auto file = read_file(source_dir() / "tests/merge/data" / (std::string(name) + ".json"), 1 << 20);
        ASSERT_TRUE(file.ok);
        auto saved = parse_json(file.data);
        ASSERT_TRUE(saved.value) << saved.error;
        auto game = MergeGame::in_worlds(set->playable(), 1);
        // The clock stands at the moment the record's energy was last settled, so the outcome does
        // not depend on when the test runs. It is set before from_save so that loading already
        // sees that time.
        game->time_source = std::make_shared<ManualClock>(read_real(member(*saved.value, "energy"), "settled_at", 0));
        ASSERT_TRUE(game->from_save(*saved.value));
        const Value again = game->to_save();
        // Only these keys have to come back unchanged. They are compared as JSON text, so a
        // failure prints both versions.
        for (const char* key : {"board", "coins", "stars", "world", "level", "steps", "top_orders", "seen"})
            EXPECT_EQ(dump_json(member(again, key)), dump_json(member(*saved.value, key))) << key;
    }
}

TEST_F(ShippedContent, TheStringTableIsEnglishThenSwedish) {
    // SetUp stores the second column as English and the third as Swedish without looking at the
    // header, so this check is what ties the columns to the languages.
    EXPECT_EQ(header, (std::vector<std::string>{"keys", "en", "sv"}));
    for (const auto& [key, texts] : strings) {
        EXPECT_FALSE(key.empty());
        // Keys hold only capital letters, digits and underscores. all_of is true for an empty
        // range, which is why the empty key has its own check.
        EXPECT_TRUE(std::all_of(key.begin(), key.end(), [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; }))
            << key;
        EXPECT_TRUE(is_valid_utf8(texts.en) && is_valid_utf8(texts.sv)) << key;
    }
}
