// The drawn effects and dressing headless, at moments where each shows what it is for.
#include <gtest/gtest.h>

#include <numbers>

#include "addons/keelwork/modules/effects/kw_confetti_burst_component.h"
#include "addons/keelwork/modules/effects/kw_contact_shadow.h"
#include "addons/keelwork/modules/effects/kw_count_up_label.h"
#include "addons/keelwork/modules/effects/kw_crowned_badge.h"
#include "addons/keelwork/modules/effects/kw_dust_puff_component.h"
#include "addons/keelwork/modules/effects/kw_effects_layer.h"
#include "addons/keelwork/modules/effects/kw_glass_sphere_kernel.h"
#include "addons/keelwork/modules/effects/kw_gloss_overlay.h"
#include "addons/keelwork/modules/effects/kw_level_intro.h"
#include "addons/keelwork/modules/effects/kw_score_popup_component.h"
#include "addons/keelwork/modules/effects/kw_screen_flash.h"
#include "platform/render/canvas.h"
#include "platform/render/frame_stats.h"
#include "platform/render/image.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "tests/fxmods/screens_fixture.h"
#include "tests/support/golden.h"

namespace {
constexpr double PI = std::numbers::pi;

// A host's glass sphere: a disc in its tier's colour, lit by the glass look, throwing a shadow.
class Marble : public KWDrawnNode2D {
public:
    // The draw area is the square around the disc and has to grow with the radius, or the circle
    // would be cut off. The material is shared between the node, which draws with it, and the
    // member, through which its parameters are changed later.
    Marble(double radius, Color colour, double swirl) : KWDrawnNode2D("Marble"), _radius(radius), _colour(colour) {
        set_draw_area({-radius, -radius, 2 * radius, 2 * radius});
        material = std::make_shared<KWGlassSphereKernel>();
        material->set_param("swirl_tilt", swirl);
        set_kernel(material);
        // The shadow belongs to the node tree, so the member is a plain pointer that stays valid
        // as long as the child does.
        shadow = make_child<KWContactShadow>();
        shadow->set_radius(radius);
    }
    // Both values must change together. The rotation turns the finished picture, and the material
    // uses the same angle to move its highlight back. With the rotation alone, the highlight would
    // travel round with the body.
    void turn_to(double radians) {
        set_rotation(radians);
        material->set_param("body_rotation", radians);
    }
    std::shared_ptr<KWGlassSphereKernel> material;
    KWContactShadow* shadow = nullptr;

protected:
    // Draws a flat disc. The shading is added by the kernel set in the constructor.
    void _draw(Canvas& canvas) override { canvas.fill_circle({}, _radius, _colour); }

private:
    double _radius;
    Color _colour;
};

std::shared_ptr<Image> crown_art() {
    // An atlas: the crown in its top-left 146 x 117, something else beside it.
    auto img = Image::create(240, 140);
    Canvas c(*img);
    // This red strip starts at x = 150, right of the crown's 146 wide region, so it would appear
    // in the screenshot if the cropping failed.
    c.fill_rect({150, 0, 90, 140}, Color(0.9, 0.2, 0.3));
    Vec2 crown[] = {{10, 105}, {6, 30}, {40, 62}, {73, 12}, {106, 62}, {140, 30}, {136, 105}};
    c.fill_polygon(crown, Color(1.0, 0.78, 0.22));
    c.fill_rect({10, 92, 126, 18}, Color(0.93, 0.62, 0.12));
    for (Vec2 j : {Vec2(40, 100), Vec2(73, 100), Vec2(106, 100)}) c.fill_circle(j, 7, Color(0.85, 0.2, 0.35));
    for (Vec2 j : {Vec2(6, 30), Vec2(73, 12), Vec2(140, 30)}) c.fill_circle(j, 8, Color(1.0, 0.9, 0.5));
    return img;
}

TEST(EffectsScreens, GlassSpheresThrowShadowsOntoTheirNeighbours) {
    std::vector<Marble*> marbles;
    ModuleScreen s([&](Control& root) {
        // A pale felt, so that what the shadows multiply shows.
        auto* felt = root.make_child<ColorRect>("Felt", Color(0.86, 0.82, 0.72));
        felt->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
        auto* field = root.make_child<Node2D>("Field");
        struct Placement {
            Vec2 at;
            double radius;
            Color colour;
            double turn;
        };
        // The spheres stand nearly edge to edge so that shadows reach their neighbours: the first
        // two centres are about 238 apart with radii adding up to 230, a gap of some 8 units. The
        // turns differ, yet shadows and highlights must agree on one light.
        const Placement placements[] = {
            {{360, 640}, 120, Color(0.20, 0.45, 0.90), 0.0},  {{590, 700}, 110, Color(0.90, 0.30, 0.35), 1.2},
            {{470, 880}, 100, Color(0.25, 0.72, 0.45), PI},    {{300, 1180}, 80, Color(0.95, 0.70, 0.20), -2.5},
            {{520, 1200}, 140, Color(0.55, 0.35, 0.85), 0.4},  {{760, 1000}, 60, Color(0.20, 0.70, 0.80), 2.0},
        };
        int tier = 0;
        for (const Placement& sp : placements) {
            // The swirl tilt grows by 0.7 from sphere to sphere, starting at 0, so the patterns
            // differ.
            auto* m = field->add(std::make_unique<Marble>(sp.radius, sp.colour, 0.7 * tier++));
            m->set_position(sp.at);
            m->turn_to(sp.turn);
            marbles.push_back(m);
        }
    });
    ASSERT_TRUE(s.app.booted());
    s.app.step(2);
    auto shot = s.app.screenshot();
    ASSERT_TRUE(shot);
    EXPECT_TRUE(matches_golden(*shot, "tests/fxmods/goldens/glass_spheres.png"));
    // Still spheres draw nothing more.
    s.app.step(1);
    EXPECT_EQ(s.app.last_frame_stats().rasterised_pixels, 0);
    // Besides drawing no pixels, an unchanged picture is not even presented again.
    EXPECT_EQ(s.app.last_frame_stats().presents, 0);
}

TEST(EffectsScreens, FeelEffectsMidAir) {
    // Kept outside the builder because the flash is fired later, between two runs of frames.
    KWScreenFlash* flash = nullptr;
    ModuleScreen s([&](Control& root) {
        auto* field = root.make_child<Node2D>("Field");
        auto* dust = field->make_child<KWDustPuffComponent>();
        // The random sources are seeded before the effects are set off. Otherwise the particles
        // would fly differently in each run and the stored picture could not match.
        dust->random.seed(3);
        auto* confetti = field->make_child<KWConfettiBurstComponent>();
        confetti->random.seed(5);
        auto* marks = field->make_child<KWEffectsLayer>();
        marks->random.seed(9);
        auto* popups = root.make_child<KWScorePopupComponent>();
        flash = root.make_child<KWScreenFlash>();
        dust->puff({260, 1560}, 900);
        // The direction passed here makes this puff lean up and to the left, while the one before
        // uses the default.
        dust->puff({820, 1560}, 300, {-0.5, -0.86});
        confetti->burst({540, 1100});
        marks->add_flash({260, 420}, 90, Color(1.0, 0.85, 0.3));
        marks->add_pop({800, 420}, 110, Color(0.4, 0.8, 1.0));
        marks->set_replay_prompt(true, {540, 1700});
        popups->show_popup("+250", {540, 760});
        popups->show_popup("x2", {760, 820});
    });
    ASSERT_TRUE(s.app.booted());
    s.app.step(21);
    // Fired three frames before the screenshot. Set off together with the other effects, it would
    // be 24 frames old by then.
    flash->flash(Color(1.0, 0.95, 0.8));
    s.app.step(3);  // 0.4 s in, the flash at its height
    auto shot = s.app.screenshot();
    ASSERT_TRUE(shot);
    EXPECT_TRUE(matches_golden(*shot, "tests/fxmods/goldens/feel_effects.png"));
    // Once everything has landed the frame goes quiet, the prompt still up.
    s.app.step(200);
    s.app.step(1);
    // The replay prompt is still shown, so this also proves that a resting prompt costs no
    // drawing.
    EXPECT_EQ(s.app.last_frame_stats().rasterised_pixels, 0);
}

TEST(EffectsScreens, BadgeAndGlossThenTheLevelIntroOverThem) {
    KWCountUpLabel* count = nullptr;
    KWLevelIntro* intro = nullptr;
    ModuleScreen s([&](Control& root) {
        auto* badge = root.make_child<KWCrownedBadge>();
        badge->set_position({380, 260});
        badge->set_crown_texture(Picture::from_data(crown_art()));
        // Limits the crown to its part of the atlas. The size set next has the same 146 x 117, so
        // the art is shown without scaling.
        badge->set_crown_region({0, 0, 146, 117});
        badge->set_crown_size({146, 117});
        badge->set_value("11510");
        badge->get_value_label()->set_font_size_override(64);
        auto* badge_gloss = badge->get_panel()->make_child<KWGlossOverlay>();
        badge_gloss->set_sweep_period(4);
        badge_gloss->set_sweep_duration(1);
        // The offsets are chosen for the screenshot after 1 s: 3.3 + 1 = 4.3 s is 0.3 s into a new
        // 4 s period, and the card's 3.5 + 1 = 4.5 s is 0.5 s into it. Both fall within the 1 s
        // sweep, at different places.
        badge_gloss->set_sweep_offset(3.3);

        auto* card = root.make_child<Panel>("Card");
        card->set_rect({140, 1240, 800, 420});
        auto* card_gloss = card->make_child<KWGlossOverlay>();
        card_gloss->set_sweep_period(4);
        card_gloss->set_sweep_duration(1);
        card_gloss->set_sweep_offset(3.5);
        count = card->make_child<KWCountUpLabel>();
        count->set_suffix("%");
        count->set_rect({0, 140, 800, 140});
        count->set_horizontal_alignment(TextAlign::Center);
        count->set_font_size_override(110);
        count->count_to(87);

        intro = root.make_child<KWLevelIntro>();
    });
    ASSERT_TRUE(s.app.booted());
    s.app.step(60);  // 1 s: both bands crossing, out of step; the count has landed
    auto shot = s.app.screenshot();
    ASSERT_TRUE(shot);
    EXPECT_TRUE(matches_golden(*shot, "tests/fxmods/goldens/badge_and_gloss.png"));
    EXPECT_EQ(count->shown_text(), "87%");
    // The intro starts after the first picture is taken, because it covers the badge and the card.
    intro->play("Isle 3", "The salt marsh");
    s.app.step(60);  // the title holds
    shot = s.app.screenshot();
    ASSERT_TRUE(shot);
    EXPECT_TRUE(matches_golden(*shot, "tests/fxmods/goldens/level_intro.png"));
}

// Pixels of a screenshot region (layout units) that stand out from the dark field.
int marked_pixels(const Image& shot, const Rect2& layout) {
    // Turns layout units into pixels of the screenshot, taking the layout as 1080 wide. At half
    // scale, x = 380 becomes pixel 190.
    const double scale = shot.width() / 1080.0;
    // This has to match the background the screen is cleared to, or the empty field itself would
    // be counted.
    const Color field(0.07, 0.09, 0.14);
    int n = 0;
    // The end of the region is not included, so adjoining regions share no pixels. The callers
    // keep their rectangles within the 1080 x 1920 layout.
    for (int y = int(layout.top() * scale); y < int(layout.bottom() * scale); ++y)
        for (int x = int(layout.left() * scale); x < int(layout.right() * scale); ++x) {
            Color c = shot.color_at(x, y);
            // Adds 1 when the three channel differences together exceed 0.1: a pixel off by 0.04
            // in each channel sums to 0.12 and counts, one off by 0.03 sums to 0.09 and does not.
            n += std::abs(c.r - field.r) + std::abs(c.g - field.g) + std::abs(c.b - field.b) > 0.1;
        }
    return n;
}

TEST(EffectsScreens, MarksShowWhereverTheyStandAndOnlyTheScreenCostsPixels) {
    KWDustPuffComponent* far = nullptr;
    KWConfettiBurstComponent* confetti = nullptr;
    ModuleScreen s([&](Control& root) {
        // A field scrolled far to the left: its marks stand well past the plane's first screen.
        auto* scrolled = root.make_child<Node2D>("Scrolled");
        // Moves the field 3000 units to the left, so a mark at x = 3540 shows at 540, the flash at
        // 250 and the pop at 830. The regions measured below are centred on those places.
        scrolled->set_position({-3000, 0});
        auto* dust = scrolled->make_child<KWDustPuffComponent>();
        dust->random.seed(3);
        dust->puff({3540, 1400}, 900);
        auto* marks = scrolled->make_child<KWEffectsLayer>();
        marks->random.seed(9);
        marks->add_flash({3250, 800}, 90, Color(1.0, 0.85, 0.3));
        marks->add_pop({3830, 800}, 110, Color(0.4, 0.8, 1.0));
        far = root.make_child<KWDustPuffComponent>();
        far->puff({1e6, 1e6}, 900);
        // A burst that lives long enough to fall far below where it was fired.
        confetti = root.make_child<KWConfettiBurstComponent>();
        confetti->random.seed(5);
        // Set before the burst so that its particles are still alive at the second screenshot,
        // about 5 s later.
        confetti->set_lifetime(8);
        confetti->burst({540, 200});
    });
    ASSERT_TRUE(s.app.booted());
    s.app.step(6);
    auto shot = s.app.screenshot();
    ASSERT_TRUE(shot);
    EXPECT_GT(marked_pixels(*shot, {380, 1260, 320, 300}), 200) << "the dust";
    EXPECT_GT(marked_pixels(*shot, {110, 660, 280, 280}), 200) << "the flash";
    EXPECT_GT(marked_pixels(*shot, {670, 640, 320, 320}), 100) << "the pop";
    // A mark a million pixels away is drawn nowhere and asks for no pixels.
    EXPECT_EQ(far->get_active_count(), 14);
    // The particles still exist and are simulated, but their layer shrinks to nothing because no
    // part of them is on the screen.
    EXPECT_EQ(far->layer().pixel_size(), Vec2i(0, 0));
    s.app.step(300);  // 5 s in, still opaque, falling
    shot = s.app.screenshot();
    ASSERT_TRUE(shot);
    EXPECT_GT(confetti->get_active_particle_count(), 0);
    // The burst was fired at y = 200 and the measured region starts at 1000, so these pixels show
    // particles that have fallen well away from where they began.
    EXPECT_GT(marked_pixels(*shot, {0, 1000, 1080, 920}), 500) << "the confetti low on the screen";
}

}  // namespace
