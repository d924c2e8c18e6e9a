/*
 * Checks that a value set on AppSettings reaches the part it drives, its listeners and the JSON
 * file. The fixture builds those parts over a temporary user directory and records the changed and
 * problem_reported signals, so a test can compare the object, the audio buses and the disk for one
 * value. The call order under test is register_defaults, then load_and_apply, then set_value. A
 * plain test at the side covers the form of language tag that the locale key depends on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "addons/keelwork/services/kw_audio_director.h"
#include "addons/keelwork/services/kw_haptics_component.h"
#include "app/scripts/app_language_tag.h"
#include "app/scripts/app_settings.h"
#include "platform/audio/audio_server.h"
#include "platform/audio/audio_stream_player.h"
#include "platform/core/files.h"
#include "platform/core/json.h"
#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/i18n/translation_server.h"
#include "platform/scene/scene_tree.h"
#include "tests/support/test_paths.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* PATH = "app_settings.json";

// Trackable lets sigc::track_object tie the listeners below to the fixture, so their connections
// end with it.
class AppSettingsTest : public ::testing::Test, public Trackable {
protected:
    // The nodes come first because the AppSettings constructor takes them. If the audio server
    // does not start, the fatal assertion skips the test body, but TearDown still runs, with
    // settings null.
    void SetUp() override {
        Device::instance().reset();
        Device::instance().set_user_data_dir(dir.path());
        ASSERT_TRUE(server().start(AudioServer::Output::Loopback));
        server().reset_buses();
        TranslationServer::instance().reset();
        audio = tree.root()->make_child<KWAudioDirector>();
        haptics = tree.root()->make_child<KWHapticsComponent>();
        pause_music = tree.root()->make_child<AudioStreamPlayer>("PauseMusic");
        settings = std::make_unique<AppSettings>(audio, haptics, pause_music);
        // Both vectors grow together: applied_at_change[i] is what is_reduced_motion answered
        // while changes[i] was being announced.
        settings->changed.connect(sigc::track_object([this](Name k, const Value& v) {
            // What a listener sees is already applied.
            changes.emplace_back(k, v);
            applied_at_change.push_back(settings->is_reduced_motion());
        }, *this));
        settings->problem_reported.connect(
            sigc::track_object([this](const std::string& m) { problems.push_back(m); }, *this));
    }
    // The settings go first, while the audio server and the nodes they were given still exist. The
    // singletons and fault hooks outlive a test, so they are put back here.
    void TearDown() override {
        settings.reset();
        server().shutdown();
        TranslationServer::instance().reset();
        clear_file_fault_hooks();
        Device::instance().reset();
    }
    static AudioServer& server() { return AudioServer::instance(); }

    // Reads the disk, not the settings object, so a test sees what was really written. A file that
    // cannot be read or parsed gives a null Value.
    Value file_values() const {
        auto text = read_file(dir / PATH, 1 << 20);
        if (!text.ok) return Value();
        auto parsed = parse_json(text.data);
        return parsed.value ? member(*parsed.value, "values") : Value();
    }
    // The stream is a temporary, so it is flushed and closed when the statement ends, before the
    // next load. Earlier content is replaced.
    void write_file(const std::string& text) const { std::ofstream(dir / PATH, std::ios::binary) << text; }

    TempDir dir;
    SceneTree tree;
    KWAudioDirector* audio = nullptr;
    KWHapticsComponent* haptics = nullptr;
    AudioStreamPlayer* pause_music = nullptr;
    std::unique_ptr<AppSettings> settings;
    std::vector<std::pair<Name, Value>> changes;
    std::vector<bool> applied_at_change;
    std::vector<std::string> problems;
};

TEST_F(AppSettingsTest, FreshFileHoldsEveryDeclaredKeyAtItsDefault) {
    // The game's two keys join the seven built-in ones. With no file yet, the load must succeed
    // and take the defaults without announcing them.
    ASSERT_TRUE(settings->register_defaults(KWSaveStore::Values{{"game", Value::object()}, {"difficulty", 0}}));
    ASSERT_TRUE(settings->load_and_apply(PATH, 1));
    EXPECT_TRUE(changes.empty());
    settings->set_value(AppSettings::KEY_HAS_PLAYED, false);  // unchanged: written, not announced
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(file_values(), Value::parse(R"({"music_volume": 0.7, "sfx_volume": 0.9,
        "pause_music_volume": 0.55, "haptics_enabled": true, "reduced_motion": false, "locale": "",
        "has_played": false, "game": {}, "difficulty": 0})"));
    // Loading applied the defaults to the buses and the pause loop.
    EXPECT_NEAR(server().get_bus_volume_db("Music"), -9.10, 0.005);
    // Decibels are 20 log10 of the level plus an offset: -6 for Music, 0 for SFX, -8 for the pause
    // loop. So 0.7 gives -3.10 - 6 = -9.10, 0.9 gives -0.92, and 0.55 gives -5.19 - 8 = -13.19.
    EXPECT_NEAR(server().get_bus_volume_db("SFX"), -0.92, 0.005);
    EXPECT_NEAR(pause_music->get_volume_db(), -13.19, 0.005);
}

TEST_F(AppSettingsTest, GameDefaultsOnlyBeforeLoading) {
    ASSERT_TRUE(settings->register_defaults(KWSaveStore::Values{{"probe_level", 0.25}, {AppSettings::KEY_MUSIC_VOLUME, 0.4}}));
    ASSERT_TRUE(settings->load_and_apply(PATH, 1));
    EXPECT_EQ(settings->get_value("probe_level"), Value(0.25));
    EXPECT_EQ(settings->get_value(AppSettings::KEY_MUSIC_VOLUME), Value(0.4));
    settings->set_value("probe_level", 0.75);
    EXPECT_EQ(settings->get_value("probe_level"), Value(0.75));

    LogCapture log;
    // Refused once a load has succeeded, so "late" stays undeclared and the set_value below has no
    // key to store under.
    EXPECT_FALSE(settings->register_defaults(KWSaveStore::Values{{"late", 1}}));
    EXPECT_TRUE(log.contains("Save defaults cannot be registered after the settings are loaded."));
    settings->set_value("late", 2);  // undeclared: refused, not kept
    EXPECT_TRUE(settings->get_value("late").is_null());
    EXPECT_FALSE(has_member(file_values(), "late"));
}

TEST_F(AppSettingsTest, LevelsReachTheBusesAndThePauseLoop) {
    ASSERT_TRUE(settings->load_and_apply(PATH, 1));
    struct Case {
        double level;
        bool muted;
        double music_db, sfx_db, pause_db;
    };
    // A muted bus keeps the level it had; the pause loop goes to a finite silence.
    const Case cases[] = {
        {1.0, false, -6.0, 0.0, -8.0},
        {0.5, false, -12.02, -6.02, -14.02},
        {0.2, false, -19.98, -13.98, -21.98},
        {0.0051, false, -51.85, -45.85, -53.85},
        {0.005, true, -51.85, -45.85, -80.0},
        {0.0, true, -51.85, -45.85, -80.0},
        {1.5, false, -6.0, 0.0, -8.0},
        {-0.2, true, -6.0, 0.0, -80.0},
    };
    // The order of the rows matters, because a muted bus still reports the level an earlier row
    // left. At 0.005 the buses mute but read the -51.85 and -45.85 set at 0.0051; at -0.2 they
    // read the -6 and 0 left by 1.5, which is applied as 1.0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        settings->set_value(AppSettings::KEY_MUSIC_VOLUME, c.level);
        settings->set_value(AppSettings::KEY_SFX_VOLUME, c.level);
        settings->set_value(AppSettings::KEY_PAUSE_MUSIC_VOLUME, c.level);
        EXPECT_EQ(server().is_bus_mute("Music"), c.muted);
        EXPECT_EQ(server().is_bus_mute("SFX"), c.muted);
        EXPECT_NEAR(server().get_bus_volume_db("Music"), c.music_db, 0.005);
        EXPECT_NEAR(server().get_bus_volume_db("SFX"), c.sfx_db, 0.005);
        EXPECT_NEAR(pause_music->get_volume_db(), c.pause_db, 0.005);
        // Stored as given, applied clamped.
        EXPECT_EQ(read_real(member(file_values(), "music_volume"), 99), c.level);
    }
}

TEST_F(AppSettingsTest, EveryCallWritesTheFileAndOnlyRealChangesAnnounce) {
    ASSERT_TRUE(settings->load_and_apply(PATH, 1));
    int writes = 0;
    FileFaultHooks hooks;
    // Counts finished writes by their rename. Returning 0 lets the rename go through, which the
    // file check at the end of the test needs.
    hooks.rename = [&] {
        ++writes;
        return 0;
    };
    set_file_fault_hooks(hooks);
    settings->set_value(AppSettings::KEY_REDUCED_MOTION, true);
    settings->set_value(AppSettings::KEY_REDUCED_MOTION, true);
    settings->set_value(AppSettings::KEY_REDUCED_MOTION, "yes");   // wrong kind: refused
    settings->set_value("nobody_declared", 1);                     // undeclared: refused
    // The repeated value and both refused ones still write the file, but only the first call
    // altered a held value, hence one announcement.
    EXPECT_EQ(writes, 4);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].first, AppSettings::KEY_REDUCED_MOTION);
    EXPECT_TRUE(applied_at_change[0]);
    EXPECT_TRUE(settings->is_reduced_motion());
    EXPECT_EQ(member(file_values(), "reduced_motion"), Value(true));
}

TEST_F(AppSettingsTest, NumbersFollowTheFileRules) {
    ASSERT_TRUE(settings->register_defaults(KWSaveStore::Values{{"difficulty", 0}}));
    ASSERT_TRUE(settings->load_and_apply(PATH, 1));
    // Level 1 gives 20 log10(1) = 0, leaving just the -6 offset, so the tolerance below can be far
    // tighter than elsewhere.
    settings->set_value(AppSettings::KEY_MUSIC_VOLUME, 1);  // a whole number for a real key
    EXPECT_EQ(read_real(settings->get_value(AppSettings::KEY_MUSIC_VOLUME), 0), 1.0);
    EXPECT_NEAR(server().get_bus_volume_db("Music"), -6.0, 1e-9);
    settings->set_value("difficulty", 2.0);  // a whole real for an integer key
    EXPECT_EQ(settings->get_value("difficulty"), Value(2));
    settings->set_value("difficulty", 1.5);  // not whole: refused
    EXPECT_EQ(settings->get_value("difficulty"), Value(2));
    EXPECT_EQ(member(file_values(), "difficulty"), Value(2));
}

TEST_F(AppSettingsTest, RoundTripThroughTheFile) {
    ASSERT_TRUE(settings->load_and_apply(PATH, 1));
    settings->set_value(AppSettings::KEY_MUSIC_VOLUME, 0.5);
    settings->set_value(AppSettings::KEY_SFX_VOLUME, 0.8);
    settings->set_value(AppSettings::KEY_HAPTICS_ENABLED, false);
    settings->set_value(AppSettings::KEY_REDUCED_MOTION, true);
    settings->set_value(AppSettings::KEY_LOCALE, "en");
    settings->set_value(AppSettings::KEY_HAS_PLAYED, true);
    EXPECT_FALSE(haptics->is_enabled());

    KWSaveStore fresh;
    // An independent store reads the file back. Its defaults differ from the values set above, so
    // falling back to them would fail the comparisons, for example 0.7 against 0.5.
    ASSERT_TRUE(fresh.configure(PATH, 1, {{"music_volume", 0.7}, {"sfx_volume", 0.9}, {"haptics_enabled", true},
                                          {"reduced_motion", false}, {"locale", ""}, {"has_played", false}}));
    auto v = fresh.load_values();
    EXPECT_EQ(v["music_volume"], Value(0.5));
    EXPECT_EQ(v["sfx_volume"], Value(0.8));
    EXPECT_EQ(v["haptics_enabled"], Value(false));
    EXPECT_EQ(v["reduced_motion"], Value(true));
    EXPECT_EQ(v["locale"], Value("en"));
    EXPECT_EQ(v["has_played"], Value(true));

    // A second shell over the same file starts with them applied.
    auto again = std::make_unique<AppSettings>(audio, haptics, pause_music);
    // Enabled again by hand, so the false below can only come from the second load.
    haptics->set_enabled(true);
    ASSERT_TRUE(again->load_and_apply(PATH, 1));
    EXPECT_FALSE(haptics->is_enabled());
    EXPECT_TRUE(again->is_reduced_motion());
    EXPECT_NEAR(server().get_bus_volume_db("SFX"), -1.94, 0.005);
}

TEST_F(AppSettingsTest, ReducedMotionIsReadEarly) {
    EXPECT_FALSE(AppSettings::read_reduced_motion(PATH, 1));
    ASSERT_TRUE(settings->load_and_apply(PATH, 1));
    EXPECT_FALSE(settings->is_reduced_motion());
    settings->set_value(AppSettings::KEY_REDUCED_MOTION, true);
    EXPECT_TRUE(AppSettings::read_reduced_motion(PATH, 1));
    // The file now holds true, so these two false answers come from the arguments: a schema
    // version below the file's, and an absolute path outside the user directory.
    EXPECT_FALSE(AppSettings::read_reduced_motion(PATH, 0));
    EXPECT_FALSE(AppSettings::read_reduced_motion("/etc/app_settings.json", 1));

    // A damaged file reads false and is left exactly as it was.
    write_file("{ damaged");
    EXPECT_FALSE(AppSettings::read_reduced_motion(PATH, 1));
    EXPECT_EQ(read_file(dir / PATH, 100).data, "{ damaged");
    EXPECT_FALSE(fs::exists(dir / "app_settings.json.rejected"));
}

TEST_F(AppSettingsTest, StoreProblemsAreReported) {
    EXPECT_FALSE(settings->load_and_apply("/elsewhere/app_settings.json", 1));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], "The save store could not be configured.");
    // Nothing was applied and defaults are still accepted.
    EXPECT_FALSE(settings->is_reduced_motion());
    // The failed load does not count as a load; after a successful one this call would return
    // false.
    EXPECT_TRUE(settings->register_defaults(KWSaveStore::Values{{"x", 1}}));

    auto damaged = std::make_unique<AppSettings>(audio, haptics, pause_music);
    std::vector<std::string> reported;
    damaged->problem_reported.connect(
        sigc::track_object([&reported](const std::string& m) { reported.push_back(m); }, *this));
    write_file("[1, 2");
    // Unlike a bad path, a damaged file does not fail the load: one problem is reported and the
    // defaults are used.
    ASSERT_TRUE(damaged->load_and_apply(PATH, 1));
    EXPECT_EQ(reported.size(), 1u);
    EXPECT_EQ(damaged->get_value(AppSettings::KEY_MUSIC_VOLUME), Value(0.7));
}

TEST_F(AppSettingsTest, GetValueFallbacks) {
    ASSERT_TRUE(settings->load_and_apply(PATH, 1));
    EXPECT_TRUE(settings->get_value("nobody").is_null());
    EXPECT_EQ(settings->get_value("nobody", 0), Value(0));
    EXPECT_EQ(settings->get_value(AppSettings::KEY_SFX_VOLUME, 0.1), Value(0.9));  // declared: held value
}

TEST_F(AppSettingsTest, StoredLanguageIsAppliedOnlyWhenItIsATag) {
    write_file(R"({"schema_version": 1, "values": {"locale": "sv"}})");
    ASSERT_TRUE(settings->load_and_apply(PATH, 1));
    EXPECT_EQ(TranslationServer::instance().get_locale(), "sv");

    // A code the configuration does not offer is applied all the same.
    settings->set_value(AppSettings::KEY_LOCALE, "de_AT");
    EXPECT_EQ(TranslationServer::instance().get_locale(), "de_AT");

    // A code that is no tag is refused: neither held, nor written, nor announced.
    LogCapture log;
    int announced = 0;
    // Connected after the change to de_AT, so the count covers the refused codes alone. It is
    // checked before "" is set, because that value is accepted.
    settings->changed.connect(sigc::track_object([&announced](Name, const Value&) { ++announced; }, *this));
    for (const char* bad : {"../../etc/passwd", "C.UTF-8", "sv_SE.UTF-8@euro", "x", "english", "sv__SE"}) {
        SCOPED_TRACE(bad);
        settings->set_value(AppSettings::KEY_LOCALE, bad);
        EXPECT_EQ(TranslationServer::instance().get_locale(), "de_AT");
        EXPECT_EQ(settings->get_value(AppSettings::KEY_LOCALE), Value("de_AT"));
        EXPECT_EQ(member(file_values(), "locale"), Value("de_AT"));
    }
    EXPECT_EQ(announced, 0);
    EXPECT_TRUE(log.contains("not a language tag"));
    // "" keeps the language in force.
    settings->set_value(AppSettings::KEY_LOCALE, "");
    EXPECT_EQ(TranslationServer::instance().get_locale(), "de_AT");
}

// The rows mark the edges of the form: a language of two or three letters passes, one or four
// fail. A later part may be digits, as in 419, but fails when it is empty, one letter long or nine
// letters long.
TEST(AppLanguageTag, Forms) {
    for (const char* good : {"en", "sv", "fil", "sv_SE", "pt-BR", "zh-Hant-TW", "es_419", "de-CH-1996"})
        EXPECT_TRUE(is_language_tag(good)) << good;
    for (const char* bad : {"", "e", "engl", "sv_", "sv-S", "sv_SE.UTF-8", "sv SE", "1en", "en-abcdefghi",
                            "sv/../x", "en\n", "C"})
        EXPECT_FALSE(is_language_tag(bad)) << bad;
    EXPECT_FALSE(is_language_tag("en" + std::string(40, 'a')));
}

TEST_F(AppSettingsTest, WorksWithoutAnyOfItsParts) {
    // Built with no audio director, haptics or pause player. Storing, writing and announcing must
    // not depend on them.
    AppSettings bare;
    ASSERT_TRUE(bare.load_and_apply(PATH, 1));
    int announced = 0;
    bare.changed.connect(sigc::track_object([&announced](Name, const Value&) { ++announced; }, *this));
    bare.set_value(AppSettings::KEY_MUSIC_VOLUME, 0.3);
    bare.set_value(AppSettings::KEY_HAPTICS_ENABLED, false);
    EXPECT_EQ(announced, 2);
    EXPECT_EQ(member(file_values(), "music_volume"), Value(0.3));
}

}  // namespace
