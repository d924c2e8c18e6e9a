/*
 * Checks the way of a score from the end of a run into a stored highscore table. An offered score
 * that would place waits for a name, and submitting the name stores the run; a score that does not
 * place, or a declined name, leads straight to the table with rank -1. The fixture connects the
 * flow to a value in memory and to a listener that records its three signals, and fixes the clock
 * so that the stored date is known.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "addons/keelwork/modules/logic/kw_daily_seed.h"
#include "addons/keelwork/modules/logic/kw_highscore_flow_core.h"
#include "platform/core/time_source.h"

namespace {

// The host's settings, as the flow sees them through its reader and writer.
struct Storage {
    Value stored;
    int writes = 0;
    void attach(KWHighscoreFlowCore& flow) {
        // Both callbacks hold this object's address, so it must stay in place while the flow can
        // still load or save. The write count shows when nothing was saved, which the stored value
        // alone cannot.
        flow.configure_storage([this] { return stored; },
                               [this](const Value& rows) {
                                   stored = rows;
                                   ++writes;
                               });
    }
};

struct Heard {
    std::vector<std::pair<int, int64_t>> names;
    std::vector<std::pair<Value, int>> ready;
    std::vector<Value> changed;
    void listen(KWHighscoreFlowCore& flow) {
        flow.name_wanted.connect([this](int rank, int64_t score) { names.emplace_back(rank, score); });
        flow.table_ready.connect([this](const Value& e, int rank) { ready.emplace_back(e, rank); });
        flow.table_changed.connect([this](const Value& e) { changed.push_back(e); });
    }
};

class KWHighscoreFlowTest : public ::testing::Test {
protected:
    // 2026-03-14 at noon UTC.
    static constexpr double NOON = 1773489600.0;
    void SetUp() override {
        set_app_time_source(std::make_shared<ManualClock>(NOON));
        flow.set_places(3);
        flow.set_max_name_length(8);
        // Storage comes before load_table, which reads through it. Listening starts last, so the
        // records begin empty.
        storage.attach(flow);
        flow.load_table();
        heard.listen(flow);
    }
    void TearDown() override { set_app_time_source(nullptr); }

    // For a score that does not place, the name finds no run waiting and is ignored.
    void run(int64_t score, const char* name) {
        flow.offer(score);
        flow.submit_name(name);
    }

    KWHighscoreFlowCore flow;
    Storage storage;
    Heard heard;
};

TEST_F(KWHighscoreFlowTest, APlacingRunWaitsForItsNameBeforeAnythingIsStored) {
    flow.offer(500);
    ASSERT_EQ(heard.names.size(), 1u);
    // Ranks count from 0, so this is first place.
    EXPECT_EQ(heard.names[0], std::make_pair(0, int64_t{500}));
    EXPECT_TRUE(flow.is_awaiting_name());
    EXPECT_EQ(flow.get_awaited_score(), 500);
    EXPECT_TRUE(storage.stored.is_null());
    EXPECT_TRUE(heard.ready.empty());

    // The spaces go before the cut to 8 characters, giving "Wilhelmi"; cutting first would have
    // left only "Wilhel".
    flow.submit_name("  Wilhelmina  ");
    EXPECT_FALSE(flow.is_awaiting_name());
    ASSERT_EQ(heard.ready.size(), 1u);
    EXPECT_EQ(heard.ready[0].second, 0);
    ASSERT_EQ(storage.stored.size(), 1u);
    EXPECT_EQ(storage.stored[0][KWScoreTable::KEY_NAME], "Wilhelmi");
    EXPECT_EQ(storage.stored[0][KWScoreTable::KEY_SCORE], 500);
    // The expected day goes through the local date as well, so the check does not depend on the
    // machine's time zone.
    EXPECT_EQ(storage.stored[0][KWScoreTable::KEY_DATE], KWDailySeed::day_key(KWDate::local_date_at(NOON)));
    EXPECT_EQ(heard.ready[0].first, storage.stored);
}

TEST_F(KWHighscoreFlowTest, ARunThatDoesNotPlaceIsShownTheListAtOnce) {
    run(900, "a");
    run(800, "b");
    run(700, "c");
    // Empties the records only. The connections stay valid because they refer to this same object.
    heard = {};
    flow.offer(10);
    EXPECT_TRUE(heard.names.empty());
    ASSERT_EQ(heard.ready.size(), 1u);
    EXPECT_EQ(heard.ready[0].second, -1);
    EXPECT_EQ(heard.ready[0].first.size(), 3u);
    EXPECT_FALSE(flow.is_awaiting_name());
}

TEST_F(KWHighscoreFlowTest, DecliningRecordsNothing) {
    flow.offer(400);
    flow.decline_name();
    EXPECT_FALSE(flow.is_awaiting_name());
    EXPECT_TRUE(storage.stored.is_null());
    EXPECT_EQ(storage.writes, 0);
    ASSERT_EQ(heard.ready.size(), 1u);
    EXPECT_EQ(heard.ready[0].second, -1);
    // With no run waiting, names and refusals are ignored.
    flow.submit_name("late");
    flow.decline_name();
    EXPECT_EQ(heard.ready.size(), 1u);
    EXPECT_EQ(flow.get_table().size(), 0);
}

TEST_F(KWHighscoreFlowTest, ANewOfferReplacesTheUnnamedRun) {
    // Both runs ask for a name, but only the latest one waits: "z" goes to 600, and 300 never
    // enters the table.
    flow.offer(300);
    flow.offer(600);
    ASSERT_EQ(heard.names.size(), 2u);
    flow.submit_name("z");
    EXPECT_EQ(flow.get_best_score(), 600);
    EXPECT_EQ(flow.get_table().size(), 1);
}

TEST_F(KWHighscoreFlowTest, StoredRunsAreReadBackByANewFlowAndJunkReadsAsEmpty) {
    run(600, "keep");
    KWHighscoreFlowCore again;
    storage.attach(again);
    again.load_table();
    EXPECT_EQ(again.get_table().size(), 1);
    EXPECT_EQ(again.get_best_score(), 600);

    // The flow still holds one row when the first of these is loaded, so loading must replace the
    // table and not add to it. The third value is a single row without the list around it.
    for (Value junk : {Value("a text"), Value(), Value{{"score", 5}}, Value(12)}) {
        storage.stored = junk;
        again.load_table();
        EXPECT_EQ(again.get_table().size(), 0) << junk.dump();
    }
    again.configure_storage(nullptr, nullptr);
    again.load_table();
    EXPECT_EQ(again.get_table().size(), 0);
}

TEST_F(KWHighscoreFlowTest, SeedingFillsOnlyAnEmptyTable) {
    // A record of 0 counts as none and writes nothing. 1200 becomes a row with an empty name,
    // saved and announced once; after that the table is no longer empty, so even the higher 9999
    // is ignored.
    flow.seed_from_record(0);
    EXPECT_EQ(storage.writes, 0);
    flow.seed_from_record(1200);
    EXPECT_EQ(flow.get_best_score(), 1200);
    ASSERT_EQ(storage.stored.size(), 1u);
    EXPECT_EQ(storage.stored[0][KWScoreTable::KEY_NAME], "");
    EXPECT_EQ(heard.changed.size(), 1u);
    flow.seed_from_record(9999);
    EXPECT_EQ(flow.get_best_score(), 1200);
    EXPECT_EQ(storage.writes, 1);
}

TEST_F(KWHighscoreFlowTest, EveryWriteIsAnnounced) {
    run(250, "one");
    ASSERT_EQ(heard.changed.size(), 1u);
    EXPECT_EQ(heard.changed[0].size(), 1u);
    // Saving announces the table even though no row has changed since the last write.
    flow.save_table();
    EXPECT_EQ(heard.changed.size(), 2u);
    EXPECT_EQ(storage.stored.size(), 1u);

    flow.show_table();
    EXPECT_EQ(heard.ready.back().second, -1);
    EXPECT_EQ(flow.get_table().get_capacity(), 3);

    // With no writer a save is still announced.
    flow.configure_storage(nullptr, nullptr);
    flow.save_table();
    EXPECT_EQ(heard.changed.size(), 3u);
}

TEST_F(KWHighscoreFlowTest, ARunThatNoLongerPlacesWhenItsNameComesIsNotWritten) {
    run(300, "a");
    run(200, "b");
    flow.offer(150);  // would take place 2
    // Three better scores fill all 3 places while 150 still waits for its name. The place promised
    // at the offer no longer counts: the name leads to rank -1 and no write.
    storage.stored = Value::array({Value{{"score", 900}}, Value{{"score", 800}}, Value{{"score", 700}}});
    flow.load_table();
    int writes = storage.writes;
    flow.submit_name("c");
    EXPECT_EQ(storage.writes, writes);
    EXPECT_EQ(heard.ready.back().second, -1);
}

}  // namespace
