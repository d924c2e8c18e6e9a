/*
 * Drives a producer card along its timeline and checks how it looks at chosen moments, then checks
 * how the stored music level is read. A test calls make, sets whatever else the card needs while
 * it is still detached, and calls attach, which hands it to the fixture's scene. From there
 * _apply_frame puts the card at a stated time, while f.frame() lets it run on its own clock. The
 * outcome is read from the card's getters, its child nodes and the parameters of the shine
 * material. Data root, picture loader, theme and translations are shared by the whole process, so
 * tests that change them set them back at the end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>

#include "addons/keelwork/modules/fx/kw_shine_kernel.h"
#include "addons/keelwork/opening/kw_producer_logo.h"
#include "addons/keelwork/services/kw_save_store.h"
#include "addons/keelwork/ui/kw_translated_label.h"
#include "platform/audio/audio_stream.h"
#include "platform/audio/audio_stream_player.h"
#include "platform/audio/sound_data.h"
#include "platform/core/files.h"
#include "platform/core/records.h"
#include "platform/i18n/translation_server.h"
#include "platform/render/image.h"
#include "platform/render/layer.h"
#include "platform/res/resource_loader.h"
#include "platform/ui/texture_rect.h"
#include "platform/ui/theme.h"
#include "tests/support/test_paths.h"
#include "tests/ui/ui_fixture.h"

namespace {
// Counts how often a signal fires. The Trackable base lets sigc drop the connection when a counter
// is destroyed, so one declared inside a loop cannot be called after its pass has ended.
struct Counter : Trackable {
    int count = 0;
    void on() { ++count; }
};

// Made in memory rather than read from a file, so the card gets real artwork with no picture
// loader installed.
Picture test_logo() { return Picture::from_data(Image::create(80, 80), "logo"); }

// A quiet constant signal: 9600 values over two channels are 4800 for each, which at 48000 a
// second lasts 0.1 s.
std::shared_ptr<AudioStream> test_jingle() {
    std::vector<float> samples(4800 * 2, 0.1f);
    return make_audio_stream(SoundData::from_samples(samples, 2, 48000));
}

class ProducerLogoTest : public ::testing::Test {
protected:
    // Builds a card and parks it in pending, so that a test can still set the jingle or its level
    // before attach. Each card made is also connected to the fixture's finished counter, whose
    // count therefore adds up over all cards of a test; tests that loop over several cards count
    // with a local one instead.
    KWProducerLogo* make(bool artwork, bool reduced = false, bool pixel_exit = false) {
        auto c = std::make_unique<KWProducerLogo>();
        if (artwork) c->set_logo(test_logo());
        c->set_producer_name_key("PRODUCER_NAME");
        c->set_producer_subtitle_key("PRODUCER_SUBTITLE");
        c->set_motion_reduced(reduced);
        c->set_pixel_exit(pixel_exit);
        c->finished.connect(sigc::mem_fun(finished, &Counter::on));
        card = c.get();
        pending = std::move(c);
        return card;
    }
    // Moves the card from pending into the scene. The raw pointer in card stays the same object
    // and is good until the scene frees it. Pending is empty afterwards, so each attach needs its
    // own make.
    KWProducerLogo* attach() {
        f.scene->add(std::move(pending));
        return card;
    }
    // Reads a parameter of the shine. Use it with artwork only, since a card in text mode has no
    // material to ask.
    double param(const char* name) const { return card->get_material()->get_float(name); }
    double out_start() const { return card->get_time_fade_out_start(); }
    // Halfway through the fade-out, where a fade should stand near one half whatever the
    // configured lengths are.
    double exit_mid() const { return out_start() + card->get_time_fade_out() / 2; }
    // A moment within the lap of light: share 0 is its start, 0.5 its middle and 1 its end, which
    // is also where the fade-out starts.
    double lap_at(double share) const { return card->get_shine_times()[0] + card->get_shine_duration() * share; }

    // Declared first and so destroyed last. The counter below goes before the scene does, and its
    // connection goes with it, so a card still in the scene has no dead counter to call.
    UiFixture f;
    std::unique_ptr<KWProducerLogo> pending;
    KWProducerLogo* card = nullptr;
    Counter finished;
};

// The nodes are checked straight after attach, with no frame run: entering the scene is enough to
// build them.
TEST_F(ProducerLogoTest, ArtworkModeBuildsThePictureWithItsShineAndNoText) {
    make(true);
    attach();
    auto* logo = card->get_node_as<TextureRect>("Logo");
    ASSERT_TRUE(logo);
    ASSERT_TRUE(card->get_material());
    // The picture must be drawn with the very object that get_material returns. The other tests
    // read their values from that object, and with a separate copy they would say nothing about
    // the screen.
    EXPECT_EQ(logo->layer()->kernel(), card->get_material());
    // The switch is stored as a number, so anything above one half counts as on.
    EXPECT_GT(param(KWShineKernel::ALPHA_ONLY), 0.5);
    EXPECT_EQ(card->get_node("TextFallback"), nullptr);
    EXPECT_NE(card->get_node("Backdrop"), nullptr);
    EXPECT_EQ(card->get_node("Jingle"), nullptr) << "no jingle given, no player built";
}

// Asks for a pixel exit on purpose although there is no artwork, to see that the text rows ignore
// it.
TEST_F(ProducerLogoTest, TextModeBuildsTheTwoRowsAndNoPicture) {
    make(false, false, true);
    attach();
    auto* name = card->get_node_as<KWTranslatedLabel>("TextFallback/ProducerName");
    auto* subtitle = card->get_node_as<KWTranslatedLabel>("TextFallback/ProducerSubtitle");
    ASSERT_TRUE(name);
    ASSERT_TRUE(subtitle);
    EXPECT_EQ(name->get_translation_key(), Name("PRODUCER_NAME"));
    EXPECT_EQ(subtitle->get_translation_key(), Name("PRODUCER_SUBTITLE"));
    EXPECT_EQ(name->theme_role(), Name("ProducerLogoName"));
    EXPECT_EQ(subtitle->theme_role(), Name("ProducerLogoSubtitle"));
    EXPECT_EQ(card->get_node("Logo"), nullptr);
    EXPECT_EQ(card->get_material(), nullptr);
    EXPECT_FALSE(card->is_sweeping(1.0));
    // A pixel exit needs artwork: text mode fades.
    card->_apply_frame(exit_mid());
    // A card leaving by pixels keeps its alpha at 1.0, as the pixel exit test shows, so a value
    // near one half proves that this one fades.
    EXPECT_GT(card->get_card_alpha(), 0.3);
    EXPECT_LT(card->get_card_alpha(), 0.7);
}

TEST_F(ProducerLogoTest, ALogoWhoseFileDidNotLoadShowsTheText) {
    // A handle that only names a file (missing, or not a picture) is no artwork.
    TempDir root;
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the picture is loaded.
    std::ofstream(root / "broken.png") << "not a picture";
    RecordLoader::instance().set_data_root(root.path());
    ResourceLoader::install_picture_loader();
    for (const char* path : {"missing.png", "broken.png"}) {
        SCOPED_TRACE(path);
        // Built by hand because make offers only the picture from memory or none at all, and this
        // needs a handle with a path and no image behind it.
        auto c = std::make_unique<KWProducerLogo>();
        c->set_logo(Picture::load(path));
        EXPECT_FALSE(c->is_artwork_mode());
        card = f.scene->add(std::move(c));
        EXPECT_NE(card->get_node("TextFallback"), nullptr);
        EXPECT_EQ(card->get_node("Logo"), nullptr);
        EXPECT_EQ(card->get_material(), nullptr);
        EXPECT_FALSE(card->is_sweeping(2.5));
        // The frame after queue_free carries out the queued removal, so the next path starts
        // without the earlier card.
        card->queue_free();
        f.frame();
    }
    // Puts the shared loader and data root back for the tests that follow. The loop above uses
    // EXPECT only, so a failed check there still reaches these lines.
    set_picture_loader({});
    RecordLoader::instance().set_data_root(binary_dir() / "data");
}

// Contrast of two colours by their luminance, as text over a ground.
double contrast(const Color& a, const Color& b) {
    // The added 0.05 keeps the ratio finite when one colour is black, and dividing the larger by
    // the smaller makes the order of the arguments irrelevant. White on black gives 1.05 / 0.05 =
    // 21, and two equal colours give 1.
    const double la = a.luminance() + 0.05, lb = b.luminance() + 0.05;
    return std::max(la, lb) / std::min(la, lb);
}

TEST_F(ProducerLogoTest, TextModeWithTheAppsThemeShowsTheNameAboveTheSubtitleInEveryLanguage) {
    // Comes before the theme and the string table are loaded, since both are named by paths
    // relative to the data root.
    RecordLoader::instance().set_data_root(binary_dir() / "data");
    auto app_theme = RecordLoader::instance().load<Theme>("app/theme/app_theme");
    ASSERT_TRUE(app_theme);
    Theme::set_app_theme(std::const_pointer_cast<Theme>(app_theme));
    auto& ts = TranslationServer::instance();
    ts.reset();
    ASSERT_TRUE(ts.load_table("shell_strings", "app/localization/shell_strings.csv"));
    for (const char* locale : {"en", "sv"}) {
        ASSERT_TRUE(ts.set_locale(locale));
        make(false);
        attach();
        // The rows get their places in this frame; the rectangles compared below mean nothing
        // before it.
        f.frame();
        auto* name = card->get_node_as<KWTranslatedLabel>("TextFallback/ProducerName");
        auto* subtitle = card->get_node_as<KWTranslatedLabel>("TextFallback/ProducerSubtitle");
        EXPECT_EQ(name->shown_text(), "PELLWICK") << locale;
        EXPECT_EQ(subtitle->shown_text(), "PRODUCTIONS") << locale;
        EXPECT_LT(name->global_rect().bottom(), subtitle->global_rect().top() + 1) << locale;
        EXPECT_LE(name->get_combined_minimum_size().x, 0.86 * card->size().x) << locale;
        // 540 is the middle of a scene 1080 wide.
        EXPECT_NEAR(name->global_rect().center().x, 540, 1) << locale;
        // The theme's own roles: the card's rows stand out on its ground and the name leads.
        EXPECT_GE(contrast(name->font_color(), card->get_backdrop()), 4.5) << locale;
        EXPECT_GE(contrast(subtitle->font_color(), card->get_backdrop()), 4.5) << locale;
        EXPECT_GT(name->text_style().size, subtitle->text_style().size) << locale;
        card->queue_free();
        f.frame();
    }
    // Theme and translations outlive the test, so both are cleared for the next one.
    ts.reset();
    Theme::set_app_theme(nullptr);
}

// Walks the alpha through its ends, middles and plateau. Times come from the card's own getters,
// so a change of its lengths keeps the cases valid. The middles allow a range instead of demanding
// exactly 0.5.
TEST_F(ProducerLogoTest, FadesInHoldsAndFadesOut) {
    make(true);
    attach();
    const struct {
        double t;
        double lo, hi;  // the card's alpha
    } cases[] = {
        {0.0, 0.0, 0.0},
        {card->get_time_fade_in() / 2, 0.4, 0.6},
        {card->get_time_fade_in(), 1.0, 1.0},
        {2.5, 1.0, 1.0},
        {exit_mid(), 0.3, 0.6},
        {card->get_total_time(), 0.0, 0.0},
    };
    for (const auto& c : cases) {
        card->_apply_frame(c.t);
        EXPECT_GE(card->get_card_alpha(), c.lo) << c.t;
        EXPECT_LE(card->get_card_alpha(), c.hi) << c.t;
    }
    // The last case left the card at its end, so this steps back in time before reading the
    // ground.
    card->_apply_frame(exit_mid());
    EXPECT_GE(card->get_ground_alpha(), 0.3);
    EXPECT_LE(card->get_ground_alpha(), 0.6);
    // Without a pixel exit the shine kernel must not dissolve anything, or the mark would vanish
    // twice over.
    EXPECT_EQ(param(KWShineKernel::DISSOLVE), 0.0);
    // An earlier time brings the earlier look back.
    card->_apply_frame(1.0);
    EXPECT_EQ(card->get_card_alpha(), 1.0);
    EXPECT_EQ(card->get_ground_alpha(), 1.0);
}

// Only the mark trades its fade for the dissolve. The ground behind it still fades, so both must
// reach their ends by the total time.
TEST_F(ProducerLogoTest, PixelExitDissolvesTheMarkInsteadOfFading) {
    make(true, false, true);
    attach();
    card->_apply_frame(exit_mid());
    EXPECT_EQ(card->get_card_alpha(), 1.0);
    EXPECT_GT(param(KWShineKernel::DISSOLVE), 0.3);
    EXPECT_LT(param(KWShineKernel::DISSOLVE), 0.7);
    EXPECT_GT(card->get_ground_alpha(), 0.3);
    EXPECT_LT(card->get_ground_alpha(), 0.7);
    card->_apply_frame(card->get_total_time());
    EXPECT_EQ(param(KWShineKernel::DISSOLVE), 1.0);
    EXPECT_EQ(card->get_ground_alpha(), 0.0);
}

TEST_F(ProducerLogoTest, OneLapOfLightOnTheJinglesBeat) {
    make(true);
    attach();
    ASSERT_EQ(card->get_shine_times().size(), 1u);
    // The lap is timed to end exactly as the fade-out starts, so moving either one alone breaks
    // this.
    EXPECT_DOUBLE_EQ(card->get_shine_times()[0] + card->get_shine_duration(), out_start());
    // The setter takes a list but accepts exactly one time. Two times or none are refused, and the
    // list keeps what it had.
    EXPECT_FALSE(card->set_shine_times({1.0, 2.0}));
    EXPECT_FALSE(card->set_shine_times({}));
    EXPECT_EQ(card->get_shine_times().size(), 1u);

    card->_apply_frame(card->get_shine_times()[0] - 0.05);
    EXPECT_EQ(param(KWShineKernel::BAND_STRENGTH), 0.0);
    card->_apply_frame(2.5);
    EXPECT_GT(param(KWShineKernel::BAND_STRENGTH), 0.0);
    // Starts below any real progress, so the first share is checked as well.
    double previous = -1;
    for (double share : {0.25, 0.5, 0.75}) {
        card->_apply_frame(lap_at(share));
        EXPECT_GT(param(KWShineKernel::PROGRESS), previous);
        previous = param(KWShineKernel::PROGRESS);
    }
    card->_apply_frame(lap_at(0.5));
    // The margin of 0.1 leaves room for a lap that does not run at an even speed.
    EXPECT_NEAR(param(KWShineKernel::PROGRESS), 0.5, 0.1);
    EXPECT_TRUE(card->is_sweeping(out_start() - 0.1));
    card->_apply_frame(out_start() + 0.05);
    EXPECT_EQ(param(KWShineKernel::BAND_STRENGTH), 0.0) << "the light is switched off as the exit begins";
    // The end of the lap is exclusive: a tenth of a second earlier the sweep is on, at the start
    // of the fade-out it is off.
    EXPECT_FALSE(card->is_sweeping(out_start()));
    // The mark settles into place while the card fades in.
    card->_apply_frame(0.2);
    EXPECT_LT(card->get_mark_scale(), 1.0);
    card->_apply_frame(2.0);
    EXPECT_EQ(card->get_mark_scale(), 1.0);
}

TEST_F(ProducerLogoTest, ReducedMotionKeepsTheFadesOnly) {
    make(true, true);
    attach();
    // The early times fall where the mark could still be settling and the last in the middle of
    // the lap, so both kinds of motion would show here.
    for (double t : {0.1, 0.5, lap_at(0.5)}) {
        card->_apply_frame(t);
        EXPECT_EQ(param(KWShineKernel::BAND_STRENGTH), 0.0) << t;
        EXPECT_EQ(card->get_mark_scale(), 1.0) << t;
    }
    // The loop ended at the middle of the lap, between the two fades, so the card must be fully
    // visible there.
    EXPECT_EQ(card->get_card_alpha(), 1.0);
    EXPECT_FALSE(card->is_sweeping(lap_at(0.5)));
    card->_apply_frame(card->get_time_fade_in() / 2);
    EXPECT_NEAR(card->get_card_alpha(), 0.5, 0.1);
}

TEST_F(ProducerLogoTest, FinishedIsAnnouncedOnceHoweverFarPastTheEnd) {
    make(true);
    attach();
    card->_apply_frame(card->get_total_time() - 0.01);
    EXPECT_EQ(finished.count, 0);
    // Goes past the end, back to 0.5 and past it again. The card must remember that it has
    // announced, not merely compare the time with its end.
    for (double t : {card->get_total_time(), card->get_total_time() + 1, 99.0, 0.5, 99.0}) card->_apply_frame(t);
    EXPECT_EQ(finished.count, 1);
}

// A skip does not jump the clock; it moves the end nearer, and the card fades out from where it
// stands. That is why the total time is compared before and after, and why the first frame
// afterwards must still show most of the picture.
TEST_F(ProducerLogoTest, SkipBringsTheEndForwardAndLeavesNothingVisible) {
    for (bool reduced : {false, true}) {
        make(true, reduced);
        attach();
        Counter local;
        card->finished.connect(sigc::mem_fun(local, &Counter::on));
        while (card->get_time() < 1.0) f.frame();
        double before = card->get_total_time();
        double alpha = card->get_card_alpha();
        card->skip();
        EXPECT_LT(card->get_total_time(), before);
        f.frame();
        EXPECT_EQ(local.count, 0) << "the skip's own frame announces nothing";
        EXPECT_GT(card->get_card_alpha(), 0.5 * alpha) << "and does not cut the picture away";
        // The cap of 100 turns a card that never finishes into a failed count instead of an
        // endless loop.
        int frames = 0;
        while (local.count == 0 && frames++ < 100) f.frame();
        EXPECT_EQ(local.count, 1);
        // The clock may pass the end by the one frame that crossed it, 1/60 s, and the tiny extra
        // covers rounding.
        EXPECT_LE(card->get_time(), card->get_total_time() + 1.0 / 60 + 1e-9);
        EXPECT_EQ(card->get_card_alpha(), 0.0);
        for (int i = 0; i < 10; ++i) f.frame();
        // Skipping a card that has ended must not announce it a second time.
        card->skip();
        EXPECT_EQ(local.count, 1);
        card->queue_free();
        f.frame();
    }
}

TEST_F(ProducerLogoTest, RunsItsTimelineAndFinishesOnceUnderReducedMotionToo) {
    for (bool reduced : {false, true}) {
        make(true, reduced);
        attach();
        Counter local;
        card->finished.connect(sigc::mem_fun(local, &Counter::on));
        EXPECT_EQ(card->get_card_alpha(), 0.0) << "invisible before the first frame";
        // 300 frames are five seconds at 60 a second, which must outlast the whole card for the
        // checks below to hold.
        for (int i = 0; i < 60 * 5; ++i) f.frame();
        EXPECT_EQ(local.count, 1) << reduced;
        EXPECT_FALSE(card->is_processing());
        card->queue_free();
        f.frame();
    }
}

TEST_F(ProducerLogoTest, JingleFollowsTheStoredMusicLevel) {
    const struct {
        double level;
        bool plays;
        // Gain in decibels: a level of 1.0 leaves the base as it is, and 0.5 adds 20 * log10(0.5),
        // about -6.02. The rows that stay silent never have their value compared.
        double db;
    } cases[] = {
        {1.0, true, KWProducerLogo::JINGLE_BASE_DB},
        {0.5, true, KWProducerLogo::JINGLE_BASE_DB + 20 * std::log10(0.5)},
        {0.005, false, 0},
        {0.0, false, 0},
    };
    for (const auto& c : cases) {
        make(true);
        // Must come before attach, which builds the player only when a jingle has been given.
        card->set_jingle(test_jingle());
        card->set_jingle_volume(c.level);
        attach();
        auto* player = card->get_node_as<AudioStreamPlayer>("Jingle");
        // The player is there at silent levels as well; only whether it starts depends on the
        // level.
        ASSERT_TRUE(player);
        EXPECT_FALSE(player->is_playing()) << "nothing sounds before the first frame";
        f.frame();
        EXPECT_EQ(player->is_playing(), c.plays) << c.level;
        EXPECT_EQ(player->get_bus(), Name("Music"));
        if (c.plays) {
            EXPECT_NEAR(player->get_volume_db(), c.db, 1e-9);
        }
        card->queue_free();
        f.frame();
    }
}

TEST(ProducerLogoSettings, ReadsTheStoredMusicLevelWithoutWriting) {
    TempDir dir;  // a private name under the user data folder
    // Takes just the unique last part of the folder's name, so runs do not meet in one file. The
    // file itself is not placed in that folder.
    std::string path = "opening_test_" + dir.path().filename().string() + ".json";
    // Nothing has been saved under this name yet, so the default is what comes back.
    EXPECT_EQ(KWProducerLogo::read_stored_music_volume(path, 1), KWProducerLogo::DEFAULT_MUSIC_VOLUME);
    {
        // The store lives in its own block and is gone before the file is read. The saved 0.25
        // differs from the 0.7 given as its default, so the reader must have found the stored
        // value.
        KWSaveStore store;
        ASSERT_TRUE(store.configure(path, 1, {{"music_volume", Value(0.7)}, {"reduced_motion", Value(false)}}));
        ASSERT_TRUE(store.set_value("music_volume", 0.25));
        ASSERT_TRUE(store.save_values());
    }
    EXPECT_EQ(KWProducerLogo::read_stored_music_volume(path, 1), 0.25);
    EXPECT_EQ(KWProducerLogo::read_stored_music_volume(path, 2), KWProducerLogo::DEFAULT_MUSIC_VOLUME)
        << "another schema reads as the defaults";
    // A path that is no save name and a schema number of 0 end in the default as well, with no
    // error for the caller to handle.
    EXPECT_EQ(KWProducerLogo::read_stored_music_volume("/etc/passwd", 1), KWProducerLogo::DEFAULT_MUSIC_VOLUME);
    EXPECT_EQ(KWProducerLogo::read_stored_music_volume(path, 0), KWProducerLogo::DEFAULT_MUSIC_VOLUME);

    auto file = KWSaveStore::resolve_path(path);
    ASSERT_TRUE(file);
    ASSERT_TRUE(atomic_write_file(*file, "{ damaged").ok);
    EXPECT_EQ(KWProducerLogo::read_stored_music_volume(path, 1), KWProducerLogo::DEFAULT_MUSIC_VOLUME);
    auto after = read_file(*file, 1 << 20);
    EXPECT_EQ(after.data, "{ damaged") << "the early reader never writes or moves the file";
    std::error_code ec;
    // The temporary folder does not clean this file up, so it is removed here. The error_code form
    // keeps a failed removal from throwing.
    std::filesystem::remove(*file, ec);
}
}  // namespace
