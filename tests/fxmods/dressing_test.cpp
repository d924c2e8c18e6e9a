// The kit's dressing: contact shadows and the glass look that share one light, the crowned badge
// and the gloss overlay.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "addons/keelwork/modules/effects/kw_contact_shadow.h"
#include "addons/keelwork/modules/effects/kw_crowned_badge.h"
#include "addons/keelwork/modules/effects/kw_glass_sphere_kernel.h"
#include "addons/keelwork/modules/effects/kw_gloss_kernel.h"
#include "addons/keelwork/modules/effects/kw_gloss_overlay.h"
#include "platform/physics/node_2d.h"
#include "platform/render/image.h"
#include "platform/ui/label.h"
#include "platform/ui/margin_container.h"
#include "platform/ui/panel.h"
#include "platform/ui/panel_container.h"
#include "platform/ui/texture_rect.h"
#include "tests/ui/ui_fixture.h"

namespace {
constexpr double PI = std::numbers::pi;

// Compares directions and ignores length. The zero check comes first because a zero vector has no
// direction to normalise. A failed ASSERT leaves this helper but not the calling test, so the
// caller goes on with its later checks.
void expect_along(Vec2 v, Vec2 direction, const char* what) {
    ASSERT_GT(v.length(), 0) << what;
    Vec2 u = v.normalized();
    EXPECT_NEAR(u.x, direction.x, 1e-9) << what;
    EXPECT_NEAR(u.y, direction.y, 1e-9) << what;
}

// ---- Contact shadow ----

TEST(ContactShadow, TheLightAndItsFall) {
    using S = KWContactShadow;
    // The y axis points down the screen, so a light from above has a negative y and its shadow
    // falls with a positive one.
    EXPECT_LT(S::LIGHT_DIRECTION.y, 0);
    EXPECT_GE(S::LIGHT_HEIGHT, 0.1);
    EXPECT_LE(S::LIGHT_HEIGHT, 2.0);
    Vec2 fall = S::fall_direction();
    EXPECT_GT(fall.y, 0);
    expect_along(-S::LIGHT_DIRECTION, fall, "opposite the light");
    EXPECT_NEAR(fall.length(), 1, 1e-12);
    // A light from the right and above falls to the left and down; mirrored lights, mirrored falls.
    Vec2 right = S::fall_direction_of({0.6, -0.8}), left = S::fall_direction_of({-0.6, -0.8});
    EXPECT_LT(right.x, 0);
    EXPECT_GT(right.y, 0);
    EXPECT_DOUBLE_EQ(left.x, -right.x);
    EXPECT_DOUBLE_EQ(left.y, right.y);
    // A light without direction gives a zero vector instead of the NaN that dividing by its length
    // would produce.
    EXPECT_EQ(S::fall_direction_of({0, 0}), Vec2());

    // The shadow's distance is radius times slide times this ratio: a lower light, meaning a
    // smaller height, throws it further.
    double reach = S::LIGHT_DIRECTION.length() / S::LIGHT_HEIGHT;
    EXPECT_NEAR(S::offset_for(100, 1).length(), reach * 100, 1e-9);
    expect_along(S::offset_for(100, 1), fall, "offset");
    // The distance grows in proportion to the radius, so 120 reaches four times as far as 30.
    EXPECT_NEAR(S::offset_for(120, 1).length(), 4 * S::offset_for(30, 1).length(), 1e-9);
    EXPECT_EQ(S::offset_for(0, 1).length(), 0);
    // Straight up the screen: a high light reaches 50 px, a low one 500.
    EXPECT_NEAR(S::offset_of({0, -1}, 2, 100, 1).length(), 50, 1e-9);
    // The length is 1 / 0.2 * 100 = 500, where the height of 2 above gives 1 / 2 * 100 = 50.
    EXPECT_NEAR(S::offset_of({0, -1}, 0.2, 100, 1).length(), 500, 1e-9);
    // A height of 0 would divide by zero, so it yields no offset.
    EXPECT_EQ(S::offset_of({0, -1}, 0, 100, 1), Vec2());
}

TEST(ContactShadow, KeepsPointingAwayFromTheLightWhileItsSphereTurns) {
    UiFixture f;
    auto* sphere = f.scene->make_child<Node2D>("Sphere");
    sphere->set_position({400, 700});
    auto* shadow = sphere->make_child<KWContactShadow>();
    shadow->set_radius(60);
    for (double turn : {0.0, 0.4, 1.2, PI, -2.5}) {
        sphere->set_rotation(turn);
        // The shadow corrects itself during a frame, so one has to run after the sphere's rotation
        // changes and before anything is read.
        f.frame();
        // The shadow is a child and would turn with the sphere. Its own rotation cancels the
        // parent's: a turn of -2.5 needs 2.5.
        EXPECT_NEAR(shadow->rotation(), -turn, 1e-12) << turn;
        // Taking the sphere's centre away from the global point leaves the offset as seen on
        // screen, independent of where the sphere stands.
        Vec2 on_screen = shadow->to_global(shadow->get_offset()) - sphere->global_position();
        expect_along(on_screen, KWContactShadow::fall_direction(), "shadow on screen");
        EXPECT_NEAR(on_screen.length(), KWContactShadow::offset_for(60, shadow->get_slide()).length(), 1e-9);
    }
    // It multiplies what lies beneath and is gathered before its sphere.
    EXPECT_EQ(shadow->get_blend(), LayerBlend::Multiply);
    EXPECT_TRUE(shadow->draws_behind_parent());
}

TEST(ContactShadow, RadiusAndTheSharedBlob) {
    KWContactShadow shadow;
    EXPECT_EQ(shadow.get_radius(), 30);
    shadow.set_radius(93);
    EXPECT_EQ(shadow.get_radius(), 93);
    // A negative radius is clamped to 0, not ignored: the earlier 93 does not survive.
    shadow.set_radius(-40);
    EXPECT_EQ(shadow.get_radius(), 0);

    Picture blob = KWContactShadow::blob_texture(0.28);
    auto* image = dynamic_cast<const Image*>(blob.data());
    ASSERT_TRUE(image);
    // The blob is multiplied onto the picture, so its corners must be practically white. A darker
    // corner would show the square edge of the texture.
    Color corner = image->color_at(0, 0);
    EXPECT_GT(corner.r, 0.99);
    EXPECT_GT(corner.g, 0.99);
    EXPECT_GT(corner.b, 0.99);
    int mid = image->width() / 2;
    EXPECT_LT(image->color_at(mid, mid).r, 0.99);
    // The strength is what the centre takes away: 1 - 0.28 = 0.72.
    EXPECT_NEAR(image->color_at(mid, mid).r, 0.72, 0.01);
    EXPECT_EQ(KWContactShadow::blob_texture(0.28), blob);
    // Equal strengths share one image, compared here by address, so many shadows do not need a
    // texture each. Another strength gets an image of its own.
    EXPECT_EQ(KWContactShadow::blob_texture(0.28).data(), blob.data());
    EXPECT_NE(KWContactShadow::blob_texture(0.5).data(), blob.data());
}

// ---- Glass-sphere look ----

TEST(GlassSphere, AFreshMaterialLeansOnTheSharedLight) {
    KWGlassSphereKernel material;
    EXPECT_FALSE(material.has_own_value("light_direction"));
    // The material's built-in defaults hold the shared light rounded to two decimals, so the
    // constants are rounded the same way before comparing. apply_light() below then sets the exact
    // values as the material's own.
    auto two_decimals = [](double v) { return std::round(v * 100) / 100; };
    EXPECT_EQ(material.default_vec2("light_direction").x, two_decimals(KWContactShadow::LIGHT_DIRECTION.x));
    EXPECT_EQ(material.default_vec2("light_direction").y, two_decimals(KWContactShadow::LIGHT_DIRECTION.y));
    EXPECT_EQ(material.default_float("light_height"), two_decimals(KWContactShadow::LIGHT_HEIGHT));
    KWContactShadow::apply_light(&material);
    EXPECT_TRUE(material.has_own_value("light_direction"));
    EXPECT_EQ(material.get_vec2("light_direction"), KWContactShadow::LIGHT_DIRECTION);
    EXPECT_EQ(material.get_float("light_height"), KWContactShadow::LIGHT_HEIGHT);
    // A null material is accepted and nothing happens.
    KWContactShadow::apply_light(nullptr);
    EXPECT_TRUE(material.set_param("body_rotation", 1.0));
    EXPECT_EQ(material.get_float("body_rotation"), 1.0);
    EXPECT_TRUE(material.has_param("swirl_tilt"));
}

// Where on the screen (relative to the centre, unit radius) the highlight peaks for a turn.
Vec2 highlight_on_screen(double turn) {
    KWGlassSphereKernel material;
    material.set_param("body_rotation", turn);
    // Starting below 0 lets the first sampled point become the best even where the highlight is 0.
    double best = -1;
    Vec2 at;
    // Searches a grid of 81 x 81 points, 0.025 apart, over the square around the unit disc. Points
    // in the corners lie outside the sphere and are skipped.
    for (int y = -40; y <= 40; ++y)
        for (int x = -40; x <= 40; ++x) {
            Vec2 body{x / 40.0, y / 40.0};
            if (body.length() > 1) continue;
            double h = material.highlight_at(body);
            if (h > best) best = h, at = body;
        }
    // The drawing turns the picture with the body: the body point shows at R(turn) * point.
    return {std::cos(turn) * at.x - std::sin(turn) * at.y, std::sin(turn) * at.x + std::cos(turn) * at.y};
}

TEST(GlassSphere, TheHighlightStaysPutOnScreenWhileTheBodyRolls) {
    Vec2 rest = highlight_on_screen(0);
    // Toward the light: up and to the left.
    EXPECT_LT(rest.x, 0);
    EXPECT_LT(rest.y, 0);
    // The tolerance of 0.06 is a little over two grid steps of 0.025, which leaves room for the
    // peak landing on a neighbouring sample once the body is turned.
    for (double turn : {0.4, 1.2, PI, -2.5}) EXPECT_LT((highlight_on_screen(turn) - rest).length(), 0.06) << turn;
}

TEST(GlassSphere, LightsTheDiscAndLeavesTheRestAlone) {
    auto art = Image::create(40, 40);
    art->fill(Color(0.2, 0.4, 0.8));
    KWGlassSphereKernel material;
    auto lit = material.apply_to(*art);
    ASSERT_TRUE(lit);
    // A corner lies outside the sphere: untouched. Toward the light the glass is brighter than
    // away from it.
    EXPECT_EQ(lit->pixel(0, 0), art->pixel(0, 0));
    // The two points lie on the diagonal about equally far from the centre of the 40 x 40 picture,
    // one toward the light and one away. The art is a flat colour, so the difference in brightness
    // comes from the glass look.
    EXPECT_GT(lit->color_at(13, 13).luminance(), lit->color_at(27, 27).luminance());
}

// ---- Crowned badge ----

TEST(CrownedBadge, TheCrownSitsOnTheTopEdge) {
    UiFixture f;
    auto* badge = f.scene->make_child<KWCrownedBadge>();
    badge->set_rect({200, 300, 400, 140});
    ASSERT_TRUE(badge->get_crown());
    ASSERT_TRUE(badge->get_panel());
    // Without a picture the crown exists but stays hidden.
    EXPECT_FALSE(badge->get_crown()->is_visible());
    EXPECT_NE(badge->get_crown()->parent(), badge->get_panel());
    badge->set_crown_size({100, 80});
    badge->set_crown_overlap(0.4);
    // The overlap is the share of the crown's height that lies below the badge's top edge: 0.4 *
    // 80 = 32 below and 48 above, so the crown runs from -48 to 32 in the badge's own coordinates.
    Rect2 crown = badge->get_crown()->rect();
    EXPECT_DOUBLE_EQ(crown.top(), -48);
    EXPECT_DOUBLE_EQ(crown.bottom(), 32);
    // The badge is 400 wide, so equal distances from 200 mean that the crown is centred.
    EXPECT_DOUBLE_EQ(200 - crown.left(), crown.right() - 200);
    EXPECT_DOUBLE_EQ(badge->get_crown_reach(), 32);
    badge->set_crown_overlap(0.9);
    // Now 0.9 * 80 = 72 lies below the edge, which leaves 8 above it.
    EXPECT_NEAR(badge->get_crown()->rect().top(), -8, 1e-9);
}

TEST(CrownedBadge, ACrownPictureWholeOrCropped) {
    auto art = Image::create(300, 200);
    Picture picture = Picture::from_data(art);
    KWCrownedBadge badge;
    badge.set_crown_texture(picture);
    EXPECT_TRUE(badge.get_crown()->is_visible());
    EXPECT_EQ(badge.get_crown()->picture(), picture);
    // Cropping changes the region that is drawn, while the picture itself stays the same object.
    badge.set_crown_region({0, 0, 146, 117});
    EXPECT_EQ(badge.get_crown()->picture(), picture);
    EXPECT_EQ(badge.get_crown()->region().size.y, 117);
    Rect2 dest, source;
    // placement() fills both rectangles. Only the source is checked, as it tells which part of the
    // picture is used.
    badge.get_crown()->placement(dest, source);
    EXPECT_EQ(source, Rect2(0, 0, 146, 117));
    // An empty region means the whole picture, here 300 x 200.
    badge.set_crown_region({});
    badge.get_crown()->placement(dest, source);
    EXPECT_EQ(source, Rect2(0, 0, 300, 200));
    badge.set_crown_texture({});
    EXPECT_FALSE(badge.get_crown()->is_visible());
}

TEST(CrownedBadge, TheValueAndAHostsControlInItsPlace) {
    UiFixture f;
    auto* badge = f.scene->make_child<KWCrownedBadge>();
    badge->set_badge_min_size({320, 120});
    badge->set_content_margin({34, 16});
    badge->set_position({100, 400});
    badge->set_value("11510");
    EXPECT_EQ(badge->get_value(), "11510");
    EXPECT_EQ(badge->get_value_control(), badge->get_value_label());
    // Checks that a control keeps the content margins, 34 at the sides and 16 above and below,
    // with a tiny slack for rounding. The width check keeps an empty control from passing. Global
    // rectangles are compared, so it does not matter how deep in the panel the control sits.
    auto inside_by_margins = [&](Control* c) {
        Rect2 panel = badge->get_panel()->global_rect(), value = c->global_rect();
        EXPECT_GE(value.left() - panel.left(), 34 - 1e-9);
        EXPECT_GE(panel.right() - value.right(), 34 - 1e-9);
        EXPECT_GE(value.top() - panel.top(), 16 - 1e-9);
        EXPECT_GE(panel.bottom() - value.bottom(), 16 - 1e-9);
        EXPECT_GT(value.size.x, 0);
    };
    // No frame has been run by this test yet, so the layout must already be up to date when the
    // rectangles are read.
    inside_by_margins(badge->get_value_label());

    badge->set_value("1130");
    auto digits = std::make_unique<Label>("Digits");
    // The raw pointer is taken before ownership moves to the badge, and is used afterwards to
    // recognise the control.
    Label* host = digits.get();
    badge->set_value_control(std::move(digits));
    EXPECT_EQ(badge->get_value_control(), host);
    EXPECT_TRUE(badge->get_panel()->is_ancestor_of(host));
    // The replacement receives the current value at once, without another set_value(). The badge's
    // own label is hidden but remains reachable.
    EXPECT_EQ(host->text(), "1130");
    EXPECT_FALSE(badge->get_value_label()->is_visible());
    inside_by_margins(host);
    badge->set_value("--");
    EXPECT_EQ(host->text(), "--");
    EXPECT_EQ(badge->get_value(), "--");
    // Passing null does not bring the label back: the control already in place stays.
    badge->set_value_control(nullptr);
    EXPECT_EQ(badge->get_value_control(), host);
    f.frame();
    inside_by_margins(host);

    // A control without a text of its own gets the value through the host's writer.
    std::string written;
    // A plain Control has no text to set, so the value goes to this callback. It is called during
    // the exchange itself with the current value "--".
    badge->set_value_control(std::make_unique<Control>("Display"),
                             [&](Control&, const std::string& v) { written = v; });
    EXPECT_EQ(written, "--");
    f.frame();
    EXPECT_EQ(badge->get_value_control()->name(), "Display");
}

TEST(CrownedBadge, DefaultCrownStaysClearOfTheValue) {
    UiFixture f;
    auto* badge = f.scene->make_child<KWCrownedBadge>();
    badge->set_crown_size({104, 78});
    badge->set_crown_texture(Picture::from_data(Image::create(104, 78)));
    badge->set_badge_min_size({320, 120});
    badge->set_content_margin({34, 16});
    badge->set_position({300, 500});
    // The overlap is left at its default here. With a crown 78 high, that default must let it dip
    // into the badge by less than 20, so it ends above the value's label.
    EXPECT_GT(badge->get_crown_reach(), 0);
    EXPECT_LT(badge->get_crown_reach(), 20);
    // Crown and label have different parents, so their edges can be compared only in global
    // coordinates.
    EXPECT_LE(badge->get_crown()->global_rect().bottom(), badge->get_value_label()->global_rect().top());
    EXPECT_EQ(badge->get_panel()->theme_role(), Name(KWCrownedBadge::PANEL_VARIATION));
    EXPECT_EQ(badge->get_value_label()->theme_role(), Name(KWCrownedBadge::VALUE_VARIATION));
    badge->set_badge_min_size({300, 120});
    EXPECT_EQ(badge->get_panel()->get_combined_minimum_size(), Vec2(300, 120));
}

// ---- Gloss overlay ----

TEST(GlossOverlay, CoversItsPanelAndLetsEveryPressThrough) {
    UiFixture f;
    auto* panel = f.scene->make_child<Panel>("Card");
    panel->set_rect({100, 100, 400, 200});
    auto* gloss = panel->make_child<KWGlossOverlay>();
    EXPECT_EQ(gloss->mouse_filter(), MouseFilter::Ignore);
    // The overlay takes its size from the parent during layout, so a frame has to run before its
    // rectangle is read.
    f.frame();
    EXPECT_EQ(gloss->rect(), Rect2(0, 0, 400, 200));
    // The point lies inside the card, which spans 100 to 500 by 100 to 300, and under the gloss as
    // well. The press must still find the panel.
    EXPECT_EQ(f.ui.control_at({300, 200}), panel);
    // Inside a container that keeps its children off its edges, it still covers the whole.
    auto* box = f.scene->make_child<PanelContainer>("Box");
    box->set_rect({100, 500, 400, 200});
    auto* boxed = box->make_child<KWGlossOverlay>();
    f.frame();
    EXPECT_EQ(boxed->rect(), Rect2(0, 0, 400, 200));
}

TEST(GlossOverlay, LookSettingsReachTheMaterialBeforeAndAfterAttaching) {
    UiFixture f;
    auto gloss = std::make_unique<KWGlossOverlay>();
    gloss->set_gloss_color(Color(0.2, 0.4, 0.6, 0.8));
    gloss->set_band_width(0.31);
    gloss->set_band_strength(0.42);
    gloss->set_band_lean(-0.7);
    gloss->set_top_sheen(0.53);
    gloss->set_top_falloff(0.64);
    gloss->set_edge_fade(0.19);
    auto* panel = f.scene->make_child<Panel>("Card");
    // Ownership passes to the panel here and gloss is empty afterwards, so the rest of the test
    // uses the returned pointer.
    auto* on = panel->add(std::move(gloss));
    f.frame();
    // This is a reference to the live material, so the later change of band strength shows through
    // it without fetching it again.
    const KWGlossKernel& m = on->get_material();
    EXPECT_EQ(m.get_color("gloss_color"), Color(0.2, 0.4, 0.6, 0.8));
    EXPECT_EQ(m.get_float("band_width"), 0.31);
    EXPECT_EQ(m.get_float("band_strength"), 0.42);
    EXPECT_EQ(m.get_float("band_lean"), -0.7);
    EXPECT_EQ(m.get_float("top_sheen"), 0.53);
    EXPECT_EQ(m.get_float("top_falloff"), 0.64);
    EXPECT_EQ(m.get_float("edge_fade"), 0.19);
    on->set_band_strength(0.9);
    EXPECT_EQ(m.get_float("band_strength"), 0.9);
    // The layer must draw with this very material. With a copy, later settings would never reach
    // the screen.
    EXPECT_EQ(on->layer()->kernel().get(), &m);
}

TEST(GlossOverlay, TheBandSweepsOncePerPeriodAndWaitsOffThePanel) {
    KWGlossOverlay gloss;
    gloss.set_sweep_period(6);
    gloss.set_sweep_duration(0.9);
    // With a period of 6 s and a sweep of 0.9 s, the band has finished and waits at 3 s. A
    // progress outside 0 to 1 means that it is off the panel.
    gloss._advance(3);
    EXPECT_TRUE(gloss.get_progress() < 0 || gloss.get_progress() > 1);

    KWGlossOverlay cycle;
    cycle.set_sweep_period(4);
    cycle.set_sweep_duration(1);
    cycle.set_sweep_offset(0);
    cycle._advance(0.25);
    double early = cycle.get_progress();
    EXPECT_LT(early, 1);
    // Steps add up: 0.25 + 0.5 = 0.75 s is still inside the 1 s sweep, and the next step to 1.75 s
    // is past it.
    cycle._advance(0.5);
    double later = cycle.get_progress();
    EXPECT_GT(later, -0.5);
    EXPECT_GT(later, early);
    cycle._advance(1.0);
    EXPECT_TRUE(cycle.get_progress() < 0 || cycle.get_progress() > 1);
    cycle._advance(2.5);  // 4.25 s: where it stood at 0.25 s
    EXPECT_LT(cycle.get_progress(), later);
    EXPECT_NEAR(cycle.get_progress(), early, 1e-9);
    // While it waits the material does not change, so nothing is drawn again.
    KWGlossOverlay parked;
    parked.set_sweep_period(4);
    parked.set_sweep_duration(1);
    // Both 1.5 s and the 2 s reached next lie after the 1 s sweep and before the 4 s period ends,
    // so the revision must stand still between them.
    parked._advance(1.5);
    uint64_t revision = parked.get_material().revision();
    parked._advance(0.5);
    EXPECT_EQ(parked.get_material().revision(), revision);
}

TEST(GlossOverlay, NothingOfAParkedBandShowsHoweverWideOrSlanted) {
    // A very wide or strongly slanted band could reach back over the panel from a place just
    // outside it, so these pairs stretch width and lean in both directions.
    struct Case {
        double width, lean;
    } cases[] = {{0.18, -0.35}, {0.18, -6}, {0.18, 6}, {5, 0}, {3, 2}, {0.05, -9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " " << c.lean);
        KWGlossOverlay gloss;
        gloss.set_top_sheen(0);  // only the band
        gloss.set_sweep_period(6);
        gloss.set_sweep_duration(0.9);
        gloss.set_band_width(c.width);
        gloss.set_band_lean(c.lean);
        gloss._advance(3);
        double most = 0;
        // Samples 41 x 41 points across the panel, edges included. The greatest coverage must be
        // exactly 0, as even a faint rest would show.
        for (int i = 0; i <= 40; ++i)
            for (int j = 0; j <= 40; ++j) most = std::max(most, gloss.get_material().coverage_at(i / 40.0, j / 40.0));
        EXPECT_EQ(most, 0);
        // It still crosses the whole panel when it sweeps.
        gloss._advance(3.45);
        // The clock stands at 3 + 3.45 = 6.45 s, which is 0.45 s into the second period and
        // halfway through the 0.9 s sweep, so the band is at the middle.
        EXPECT_GT(gloss.get_material().coverage_at(0.5, 0.5), 0);
    }
}

TEST(GlossOverlay, OffsetsPutEqualPanelsOutOfStep) {
    UiFixture f;
    auto* a = f.scene->make_child<KWGlossOverlay>();
    auto* b = f.scene->make_child<KWGlossOverlay>();
    for (auto* g : {a, b}) {
        g->set_sweep_period(4);
        g->set_sweep_duration(1);
    }
    a->set_sweep_offset(0);
    b->set_sweep_offset(0.5);
    // The offset already counts in the elapsed time before the first step, which is what sets
    // equal panels apart.
    EXPECT_NE(a->get_elapsed(), b->get_elapsed());
    a->_advance(0.3);
    b->_advance(0.3);
    EXPECT_NE(a->get_progress(), b->get_progress());
    f.frame({}, 0.1);  // attached overlays run by themselves
    // The first overlay started at 0, was moved 0.3 s by hand and then 0.1 s by the frame.
    EXPECT_NEAR(a->get_elapsed(), 0.4, 1e-9);
}

TEST(GlossOverlay, APeriodOfZeroIsRefused) {
    KWGlossOverlay gloss;
    // NaN fails every ordered comparison, so a plain test for zero or less would let it through.
    // Infinity comes last because it also passes the check for a positive period; the finite
    // progress after the loop is what catches it.
    for (double bad : {0.0, -1.0, double(NAN), double(INFINITY)}) {
        gloss.set_sweep_period(bad);
        EXPECT_GT(gloss.get_sweep_period(), 0) << bad;
    }
    gloss._advance(0.016);
    EXPECT_TRUE(std::isfinite(gloss.get_progress()));
}

TEST(GlossOverlay, TheLookItDraws) {
    KWGlossKernel k;
    k.set_param("progress", 0.5);
    k.set_param("band_lean", 0.0);
    // The band shows where progress says and nowhere far from it; the top sheen fades downward;
    // the edges fade out.
    EXPECT_GT(k.coverage_at(0.5, 0.6), k.coverage_at(0.1, 0.6));
    // At x = 0.2 the upright band at 0.5 is far off, so the difference between the two heights
    // comes from the top sheen. In the comparison before, both points share a height, which leaves
    // the band as the difference.
    EXPECT_GT(k.coverage_at(0.2, 0.05), k.coverage_at(0.2, 0.6));
    EXPECT_EQ(k.coverage_at(0.0, 0.5), 0.0);
    k.set_param("progress", KWGlossOverlay::PARKED_PROGRESS);
    // A coverage of exactly 0 also shows that the top sheen has ended by this height, since it is
    // still switched on here.
    EXPECT_EQ(k.coverage_at(0.5, 0.6), 0.0);
}

}  // namespace
