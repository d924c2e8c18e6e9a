/*
 * Runs the shared ResourceLoader against a throwaway data folder that mixes good files with
 * mislabelled and broken ones. The fixture writes the files, points RecordLoader's data root at
 * them and installs the picture loader, so relative paths such as assets/a.png resolve there.
 * Direct loads are checked through what they return and the warnings they log. Background loads go
 * from a request through poll to a take, which hands over the result and forgets the entry. The
 * loader, its settings and SceneRegistry outlive each test, so the fixture resets them between
 * tests.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/audio/audio_stream_wav.h"
#include "platform/core/log.h"
#include "platform/core/records.h"
#include "platform/render/image.h"
#include "platform/res/resource_loader.h"
#include "platform/scene/scene_registry.h"
#include "platform/audio/sound_data.h"
#include "tests/audio/sound_fixtures.h"
#include "tests/support/child_process.h"
#include "tests/support/test_paths.h"

#include <sys/stat.h>

namespace {

using Status = ResourceLoader::Status;

class Resources : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir / "data/assets");
        auto image = Image::create(4, 3);
        ASSERT_TRUE(image && image->save_png(dir / "data/assets/a.png"));
        // A valid picture beside the data root rather than in it: a refusal of ../outside.png can
        // then only come from the path check, not from a missing or undecodable file.
        ASSERT_TRUE(image->save_png(dir / "outside.png"));
        ASSERT_TRUE(write_sound(dir / "data/assets/tone.wav", wav16_format(), sine(440, 0.1, 48000, 0.5), 1, 48000));
        // Real Ogg Vorbis data under a .wav name, so the sound is sound in itself and only the
        // mismatch with its extension can be at fault.
        ASSERT_TRUE(write_sound(dir / "data/assets/vorbis.wav", ogg_vorbis_format(), sine(440, 0.1, 48000, 0.5), 1, 48000));
        std::ofstream(dir / "data/assets/text.png") << "not a picture";
        // Begins with the Ogg signature, so it matches its extension and has to fail later than
        // vorbis.wav does, with a different warning.
        std::ofstream(dir / "data/assets/garbage.ogg") << "OggS but nothing after it";
        std::filesystem::copy_file(dir / "data/assets/tone.wav", dir / "data/assets/wave.png");
        RecordLoader::instance().set_data_root(dir / "data");
        loader().reset();
        // Makes the next poll() complete whatever was requested, so most tests need exactly one
        // poll and no sleeping.
        loader().set_finish_before_next_frame(true);
        ResourceLoader::install_picture_loader();
    }
    void TearDown() override {
        loader().reset();
        loader().set_finish_before_next_frame(false);
        set_picture_loader({});
        // The registry would otherwise keep a factory whose lambda refers to local variables of a
        // finished test.
        SceneRegistry::instance().unregister_scene("test/scenes/board");
    }
    static ResourceLoader& loader() { return ResourceLoader::instance(); }
    TempDir dir;
};

TEST_F(Resources, PicturesAndSoundsLoadOnceAndAreShared) {
    Picture a = Picture::load("assets/a.png");
    ASSERT_TRUE(a.is_loaded());
    EXPECT_EQ(a.size(), (Vec2i{4, 3}));
    // Equal data pointers show that the second load returned the picture already held instead of
    // decoding the file again.
    EXPECT_EQ(Picture::load("assets/a.png").data(), a.data());
    EXPECT_TRUE(dynamic_cast<const Image*>(a.data()));

    auto tone = loader().load_sound("assets/tone.wav");
    ASSERT_TRUE(tone);
    EXPECT_EQ(loader().load_sound("assets/tone.wav"), tone);
    EXPECT_EQ(tone->get_path(), "assets/tone.wav");
    EXPECT_NEAR(tone->get_length(), 0.1, 1e-9);
    EXPECT_TRUE(dynamic_cast<AudioStreamWav*>(tone.get()));
}

TEST_F(Resources, BadPathsAndFilesOfTheWrongKindLoadAsNone) {
    struct Case {
        const char* path;
        bool picture;
        const char* warning;
    };
    // The second path steps from data/assets up two levels and reaches the same outside.png as the
    // first, so a check of the leading ".." alone would miss it.
    const Case cases[] = {
        {"../outside.png", true, "outside the data folder"},
        {"assets/../../outside.png", true, "outside the data folder"},
        {"/etc/hostname.png", true, "outside the data folder"},
        {"assets/missing.png", true, "no such file"},
        {"assets/text.png", true, "not a PNG"},
        {"assets/wave.png", true, "not a PNG"},
        {"assets/tone.wav", true, "not a picture path"},
        {"assets/a.png", false, "not a sound path"},
        {"assets/vorbis.wav", false, "does not hold what its name says"},
        {"assets/garbage.ogg", false, "could not be loaded"},
        {"assets/missing.mp3", false, "no such file"},
        {"../outside.wav", false, "outside the data folder"},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case keeps the counts below from including warnings of earlier
        // paths.
        LogCapture log;
        if (c.picture) {
            Picture p = Picture::load(c.path);
            EXPECT_FALSE(p.is_loaded()) << c.path;
            // A picture that failed to load still remembers the path it was asked for.
            EXPECT_EQ(p.path(), c.path);
        } else {
            EXPECT_FALSE(loader().load_sound(c.path)) << c.path;
        }
        // Counted twice on purpose: one warning in total, and that one has the expected text, so a
        // refusal is neither silent nor reported again by a later stage.
        EXPECT_EQ(log.count(LogLevel::Warning), 1) << c.path;
        EXPECT_EQ(log.count(LogLevel::Warning, c.warning), 1) << c.path;
    }
}

TEST_F(Resources, APipeOrAFolderWherePicturesAndSoundsShouldBeIsRefusedAtOnce) {
    const auto assets = dir / "data/assets";
    // Long enough to be streamed: its reader opens the file again when it plays.
    ASSERT_TRUE(write_sound(assets / "long.wav", wav16_format(), sine(440, 13.0, 1000, 0.5), 1, 1000));
    // Opened while the name still belongs to a regular file. The name is then removed and reused
    // for a pipe, which open_reader() meets when it opens the path again.
    auto streamed = SoundData::open_file(assets / "long.wav", nullptr);
    ASSERT_TRUE(streamed && streamed->is_streamed());
    std::filesystem::remove(assets / "long.wav");
    for (const char* name : {"pipe.png", "pipe.wav", "long.wav"}) ASSERT_EQ(::mkfifo((assets / name).c_str(), 0644), 0);
    std::filesystem::create_directory(assets / "folder.png");
    // Each opener waited for a writer before: run them where a hang can be stopped.
    auto outcome = run_in_child([&]() -> std::string {
        // Findings are gathered as text because the parent judges the child by the returned
        // string; an empty one means that nothing went wrong.
        std::string wrong;
        LogCapture log;
        for (const char* path : {"assets/pipe.png", "assets/folder.png"})
            if (Picture::load(path).is_loaded()) wrong += std::string(path) + " loaded; ";
        if (loader().load_sound("assets/pipe.wav")) wrong += "the pipe loaded as a sound; ";
        if (Image::load_png(assets / "pipe.png")) wrong += "the picture decoder read the pipe; ";
        std::string error;
        if (SoundData::open_file(assets / "pipe.wav", &error)) wrong += "the sound decoder read the pipe; ";
        if (streamed->open_reader()) wrong += "the streamed sound read the pipe; ";
        // Six reads are tried but five warnings expected: two pictures, the loaded sound, the PNG
        // decoder and the streamed reader. The direct SoundData::open_file call reports through
        // its error string, checked below.
        const int warnings = log.count(LogLevel::Warning), not_files = log.count(LogLevel::Warning, "not a regular file");
        if (warnings != 5 || not_files != 5)
            wrong += std::to_string(warnings) + " warnings, " + std::to_string(not_files) + " of them naming a file that is not one; ";
        if (error.find("is not a regular file") == std::string::npos) wrong += "the sound's error: " + error + "; ";
        return wrong;
    });
    // Checked first, since the failure text says nothing useful if the child had to be stopped.
    ASSERT_TRUE(outcome.finished) << "a load hung";
    EXPECT_EQ(outcome.failure, "");
}

TEST_F(Resources, SceneLoadsInTheBackgroundWithItsPreloadsAndIsTakenOnce) {
    int built = 0;
    const PictureData* seen = nullptr;
    SceneRegistry::instance().register_scene(
        "test/scenes/board",
        [&] {
            // Counts factory runs: it must be 1 after two requests for the same path, and 2 only
            // once the scene was taken and requested again.
            ++built;
            seen = Picture::load("assets/a.png").data();
            return std::make_unique<Node>("Board");
        },
        {"assets/a.png", "assets/tone.wav"});

    const std::string path = "test/scenes/board";
    EXPECT_EQ(loader().load_threaded_request(path), ResourceLoader::OK);
    EXPECT_EQ(loader().load_threaded_request(path), ResourceLoader::OK);  // no second load
    // Starts outside the valid range, so the check for at least 0.0 also proves that the status
    // call wrote a value.
    double progress = -1;
    EXPECT_EQ(loader().load_threaded_get_status(path, &progress), Status::InProgress);
    EXPECT_GE(progress, 0.0);
    EXPECT_LT(progress, 1.0);

    loader().poll();  // the next frame
    EXPECT_EQ(loader().load_threaded_get_status(path, &progress), Status::Loaded);
    EXPECT_EQ(progress, 1.0);
    EXPECT_EQ(built, 1);
    // The factory found the picture the worker had decoded.
    ASSERT_TRUE(seen);

    auto scene = loader().take_scene(path);
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->name(), "Board");
    // The first take moved the scene out and dropped the entry, so a second take finds nothing and
    // the status is Invalid, not Loaded.
    EXPECT_FALSE(loader().take_scene(path));
    EXPECT_EQ(loader().load_threaded_get_status(path), Status::Invalid);

    // Asked for again after the take: a new load.
    EXPECT_EQ(loader().load_threaded_request(path), ResourceLoader::OK);
    loader().poll();
    EXPECT_TRUE(loader().take_scene(path));
    EXPECT_EQ(built, 2);
}

TEST_F(Resources, WithoutWaitingTheLoadFinishesOnALaterPoll) {
    // Undoes the fixture's setting, so poll() no longer waits and the load may need several
    // frames.
    loader().set_finish_before_next_frame(false);
    ASSERT_EQ(loader().load_threaded_request("assets/tone.wav"), ResourceLoader::OK);
    double last = 0;
    Status status = Status::InProgress;
    // Up to 500 rounds of at least 2 ms give the worker a second or more before the test gives up,
    // while a quick load leaves the loop early.
    for (int i = 0; i < 500 && status == Status::InProgress; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        loader().poll();
        double progress = 0;
        status = loader().load_threaded_get_status("assets/tone.wav", &progress);
        // Progress may stand still between polls but must not go backwards.
        EXPECT_GE(progress, last);
        last = progress;
    }
    ASSERT_EQ(status, Status::Loaded);
    // Taking it as the wrong kind returns nothing yet still uses up the entry, as the Invalid
    // status that follows shows.
    EXPECT_FALSE(loader().take_scene("assets/tone.wav"));  // loaded, but not a scene
    EXPECT_EQ(loader().load_threaded_get_status("assets/tone.wav"), Status::Invalid);
}

TEST_F(Resources, RefusedAndFailedBackgroundLoads) {
    LogCapture log;
    EXPECT_EQ(loader().load_threaded_request("nothing/registered/here"), ResourceLoader::ERR_UNKNOWN_PATH);
    EXPECT_EQ(loader().load_threaded_request("../outside.png"), ResourceLoader::ERR_OUTSIDE_ROOT);
    // A refused request leaves no entry behind, so its status is Invalid; Failed is kept for loads
    // that were accepted and then went wrong.
    EXPECT_EQ(loader().load_threaded_get_status("nothing/registered/here"), Status::Invalid);
    EXPECT_EQ(loader().load_threaded_get_status("../outside.png"), Status::Invalid);

    // The path is registered, so the request is accepted; the null scene only shows as a failure
    // once poll() has run the factory.
    SceneRegistry::instance().register_scene("test/scenes/board", [] { return std::unique_ptr<Node>(); });
    ASSERT_EQ(loader().load_threaded_request("test/scenes/board"), ResourceLoader::OK);
    ASSERT_EQ(loader().load_threaded_request("assets/missing.png"), ResourceLoader::OK);
    loader().poll();
    EXPECT_EQ(loader().load_threaded_get_status("test/scenes/board"), Status::Failed);
    EXPECT_EQ(loader().load_threaded_get_status("assets/missing.png"), Status::Failed);
    EXPECT_FALSE(loader().take_scene("test/scenes/board"));
    // Taking a failed load still returns a result, whose picture is simply not loaded.
    EXPECT_FALSE(loader().take("assets/missing.png").picture.is_loaded());
}

}  // namespace
