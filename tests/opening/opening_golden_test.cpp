// The opening's cards and the guided overlay as the app shows them: headless frames at the
// reference fit, compared with pictures that were looked at and kept.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "addons/keelwork/modules/ui/kw_guided_gesture_overlay.h"
#include "addons/keelwork/opening/kw_producer_logo.h"
#include "addons/keelwork/opening/kw_splash_handoff.h"
#include "platform/core/records.h"
#include "platform/harness/app_harness.h"
#include "platform/i18n/translation_server.h"
#include "platform/render/image.h"
#include "platform/res/resource_loader.h"
#include "platform/ui/button.h"
#include "platform/ui/color_rect.h"
#include "platform/ui/theme.h"
#include "tests/support/golden.h"

namespace {
// The same numbers as the ground in the frame cost test, so both look at the same splash.
const Color LAUNCH_GROUND(0.0, 0.0745, 0.2784);
constexpr const char* LOGO = "addons/keelwork/branding/pellwick_productions_logo.png";
constexpr const char* JINGLE = "addons/keelwork/branding/pellwick_productions_jingle.mp3";

// The root fills the window and ignores the pointer, so it takes no touches away from what a scene
// puts into it.
std::unique_ptr<Control> screen() {
    auto root = std::make_unique<Control>("Main");
    root->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    root->set_mouse_filter(MouseFilter::Ignore);
    return root;
}

// The harness calls this at boot to build the scene. The ground settles to the producer card's
// default backdrop, so the splash ends on the colour that card begins with.
std::unique_ptr<Node> splash_scene(AppSession&) {
    auto root = screen();
    auto* h = root->make_child<KWSplashHandoff>();
    h->set_icon(Picture::load("assets/branding/app_icon_foreground.png"));
    h->set_ground(LAUNCH_GROUND);
    h->set_settles_to(KWProducerLogo::DEFAULT_BACKDROP);
    return root;
}

// This card gets its artwork and its jingle, while text_card_scene sets neither and so shows the
// fallback.
std::unique_ptr<Node> artwork_card_scene(AppSession&) {
    auto root = screen();
    auto* card = root->make_child<KWProducerLogo>();
    card->set_logo(Picture::load(LOGO));
    card->set_jingle(ResourceLoader::instance().load_sound(JINGLE));
    return root;
}

// The card without its artwork, dressed as the app dresses it: the app's theme and texts.
std::unique_ptr<Node> text_card_scene(AppSession&) {
    TranslationServer::instance().load_table("shell_strings", "app/localization/shell_strings.csv");
    // The loader hands out a const theme and the setter takes a mutable one, hence the cast. If
    // the record does not load, the card is drawn without the app's theme.
    if (auto theme = RecordLoader::instance().load<Theme>("app/theme/app_theme"))
        Theme::set_app_theme(std::const_pointer_cast<Theme>(theme));
    auto root = screen();
    root->make_child<KWProducerLogo>();
    return root;
}

// A host for the overlay: a board of squares under the tour's look.
std::unique_ptr<Node> tour_scene(AppSession&) {
    // The texts are loaded before the overlay is created, so its buttons find Skip and Continue.
    TranslationServer::instance().load_table_text("tour", "keys,en\nTUTORIAL_SKIP,Skip\nTUTORIAL_NEXT,Continue\n", "tour");
    // The look is built here rather than loaded, so a change to the app's theme leaves this golden
    // alone. The two GuidedTour names are the roles the overlay gives its card and its message.
    auto theme = std::make_shared<Theme>();
    StyleBox card = StyleBox::flat(Color::hex(0xFBF6EA), 36, 44);
    card.shadow_color = Color(0, 0, 0, 0.35);
    card.shadow_size = 24;
    card.shadow_offset = {0, 10};
    theme->set_style("GuidedTourCard", "panel", card);
    theme->set_font_size("GuidedTourMessage", 46);
    theme->set_color("GuidedTourMessage", "font_color", Color::hex(0x1C2438));
    theme->set_style("Button", "normal", StyleBox::flat(Color::hex(0x2F7D8C), 28, 20));
    theme->set_style("Button", "hover", StyleBox::flat(Color::hex(0x3A8FA0), 28, 20));
    theme->set_style("Button", "pressed", StyleBox::flat(Color::hex(0x246673), 28, 20));
    theme->set_color("Button", "font_color", Color(1, 1, 1, 1));
    theme->set_font_size("Button", 40);
    theme->set_style("Tile", "normal", StyleBox::flat(Color::hex(0xE9D9B4), 22, 0));
    // Hover looks the same as normal, so the pointer cannot change the board in the picture.
    theme->set_style("Tile", "hover", StyleBox::flat(Color::hex(0xE9D9B4), 22, 0));

    auto root = screen();
    root->set_theme(theme);
    auto* ground = root->make_child<ColorRect>("Ground", Color::hex(0x2B6E8F));
    ground->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 7; ++col) {
            // Numbers run along the rows: row 3, column 2 is Tile23.
            auto* tile = root->make_child<Button>("Tile" + std::to_string(row * 7 + col));
            tile->set_theme_role("Tile");
            // A pitch of 146 with tiles of 132 leaves gaps of 14. The last column ends at 36 + 6 *
            // 146 + 132 = 1044, which gives the same margin of 36 on the right of a 1080 wide
            // screen.
            tile->set_rect({36 + col * 146.0, 420 + row * 146.0, 132, 132});
        }
    auto* overlay = root->make_child<KWGuidedGestureOverlay>("Tutorial");
    // The rectangles repeat the tile formula for row 3, columns 2 and 4, so the drag runs from
    // Tile23 at (328,858) to Tile25 at (620,858). They have to change together with the grid.
    overlay->present("Drag an item onto one just like it to merge them into the next one.",
                     {36 + 2 * 146.0, 420 + 3 * 146.0, 132, 132}, {36 + 4 * 146.0, 420 + 3 * 146.0, 132, 132},
                     false, true);
    return root;
}

// Steps to a frame and compares the picture with its golden.
void expect_frame(AppHarness& app, int frames, const std::string& golden) {
    // The count is relative to where the app already stands, so successive calls in one test add
    // up.
    app.step(frames);
    auto shot = app.screenshot();
    // A failed assertion leaves only this helper; the calling test goes on to its next line.
    ASSERT_TRUE(shot);
    EXPECT_TRUE(matches_golden(*shot, "tests/opening/goldens/" + golden + ".png"));
}

TEST(OpeningGolden, SplashHandoffWholeAndBreaking) {
    AppHarness app({}, splash_scene);
    ASSERT_TRUE(app.booted());
    expect_frame(app, 1, "splash_whole");
    // 0.35 s of hold, then half the dissolve.
    expect_frame(app, 47, "splash_breaking");
}

TEST(OpeningGolden, ProducerCardAtRestAndMidShine) {
    AppHarness app({}, artwork_card_scene);
    ASSERT_TRUE(app.booted());
    expect_frame(app, 90, "producer_card_rest");   // 1.5 s: shown, before the lap
    // The 42 frames come on top of the 90 before them: 132 frames at 60 a second are 2.2 s.
    expect_frame(app, 42, "producer_card_shine");  // 2.2 s: the glint across the mark
}

TEST(OpeningGolden, ProducerCardTextFallback) {
    AppHarness app({}, text_card_scene);
    ASSERT_TRUE(app.booted());
    expect_frame(app, 90, "producer_card_text");
    // The app theme is global and would otherwise dress the scenes of later tests too.
    Theme::set_app_theme(nullptr);
}

TEST(OpeningGolden, GuidedOverlayDemonstratesADrag) {
    AppHarness app({}, tour_scene);
    ASSERT_TRUE(app.booted());
    // The overlay was presented while the scene was built, with motion on, so the frame count
    // decides where along the drag the touch is caught.
    expect_frame(app, 70, "guided_overlay_drag");
}
}  // namespace
