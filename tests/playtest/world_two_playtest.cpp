// The debug build's unlocked journey: the restore row's travel button walks isle after isle into
// the second world, whose isle, map and collection a player then sees; and every screen a player
// rests on costs nothing once it has settled.
#include "tests/playtest/playtest_fixture.h"

#include "app/scripts/app_settings.h"

namespace {

class WorldTwo : public PlaytestFixture {
public:
    // Frames after a screen has settled draw nothing, or only the patch of an animation that
    // runs on (`budget` pixels a frame), never the whole screen again.
    void expect_idle(const std::string& where, long long budget = 0) {
        step(120);
        for (int i = 0; i < 10; ++i) {
            step();
            const FrameStats f = app->last_frame_stats();
            EXPECT_LE(f.rasterised_pixels, budget) << where << ", frame " << i;
            if (budget == 0) {
                EXPECT_EQ(f.presents, 0) << where << ", frame " << i;
            }
        }
    }
};

TEST_F(WorldTwo, TheUnlockedJourneyReachesTheSecondWorld) {
#ifdef NDEBUG
    GTEST_SKIP() << "the unlock is a debug build's";
#endif
    boot({}, {"--unlocked"});
    expect_idle("the title");
    play();
    step(2);
    ASSERT_TRUE(app->tap("GameHost/Main/TutorialLayer/Tutorial/Instruction/Content/Skip"));
    expect_idle("play");
    for (int hops = 0; game().world == 0 && hops < 12; ++hops) {
        ASSERT_TRUE(restore_button()->is_visible_in_tree() && restore_button()->is_enabled()) << "hop " << hops;
        app->tap(centre_of(restore_button()));
        step(150);
        ASSERT_TRUE(isle_map()->is_open());
        if (game().world == 0) {
            app->back();
            step();
        }
    }
    ASSERT_EQ(game().world, 1);
    EXPECT_EQ(game().level, 0);
    shot("20_world_two_map");
    // The next socket's pulse is all that moves there.
    expect_idle("the map", 256 * 256);
    shell()->set_setting(AppSettings::KEY_REDUCED_MOTION, true);
    expect_idle("the map under reduced motion");
    app->back();
    step();
    EXPECT_FALSE(isle_map()->is_open());
    EXPECT_EQ(message().find(tr(game().level_name_key().str())) == std::string::npos, false) << message();
    shot("21_world_two_isle");
    ASSERT_TRUE(app->tap("GameHost/Main/Game/CollectionButton"));
    step(10);
    shot("22_world_two_collection");
    expect_idle("the collection");
    app->back();
    step();
    app->back();
    step();
    ASSERT_TRUE(shell()->is_interrupted());
    expect_idle("the pause card");
    ASSERT_TRUE(app->tap("UI/PauseOverlay/SettingsButton"));
    expect_idle("the settings card");
    ASSERT_TRUE(app->tap("UI/SettingsOverlay/DoneButton"));
    step(2);
    ASSERT_TRUE(app->tap("UI/PauseOverlay/ResumeButton"));
    step(2);
    ASSERT_TRUE(app->tap("UI/Safe/HelpButton"));
    expect_idle("the help card");
}

}  // namespace
