/*
 * Compares laid-out controls with rectangles worked out by hand for a 1080 x 1920 scene. Most
 * tests build a small tree under a UiFixture, set least sizes, flags or anchors, and run frame()
 * so that containers place their children before the rects are read. Further tests follow the
 * result into the layers: their rects, modulate, clip and order. The last one needs no scene and
 * asks a TextureRect directly where its picture goes.
 */
#include <gtest/gtest.h>

#include "platform/render/image.h"
#include "platform/render/layer.h"
#include "platform/ui/center_container.h"
#include "platform/ui/color_rect.h"
#include "platform/ui/flow_container.h"
#include "platform/ui/hbox_container.h"
#include "platform/ui/margin_container.h"
#include "platform/ui/scroll_container.h"
#include "platform/ui/texture_rect.h"
#include "platform/ui/vbox_container.h"
#include "tests/ui/ui_fixture.h"

namespace {
// Makes an empty control whose size comes from its arguments alone, so expected rects can be
// computed from them. By default it fills its slot on both axes without claiming spare room; the
// ratio matters among expanding siblings.
Control* block(Control* parent, const char* name, Vec2 least, unsigned h = SIZE_FILL, unsigned v = SIZE_FILL,
               double ratio = 1) {
    auto* c = parent->make_child<Control>(name);
    c->set_custom_minimum_size(least);
    c->set_h_size_flags(h);
    c->set_v_size_flags(v);
    c->set_stretch_ratio(ratio);
    return c;
}

TEST(Layout, NestedBoxesShareSpaceByExpandFillAndLeastSizes) {
    UiFixture f;
    auto* col = f.scene->make_child<VBoxContainer>("Col");
    col->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    col->set_separation(20);
    auto* top = block(col, "Top", {0, 200});
    auto* row = col->make_child<HBoxContainer>("Row");
    row->set_separation(10);
    row->set_v_size_flags(SIZE_EXPAND_FILL);
    auto* a = block(row, "A", {100, 50}, SIZE_EXPAND_FILL, SIZE_FILL, 1);
    auto* b = block(row, "B", {100, 50}, SIZE_EXPAND_FILL, SIZE_SHRINK_CENTER, 3);
    // By ratio alone, Wide would get (1080 - 20) * 4 / 8 = 530. As that is under 600, it is
    // settled at 600 first, and only the remainder is divided between A and B.
    auto* wide = block(row, "Wide", {600, 50}, SIZE_EXPAND_FILL, SIZE_FILL, 4);  // its share is below its least
    auto* bottom = block(col, "Bottom", {0, 100}, SIZE_SHRINK_CENTER);
    f.frame();

    EXPECT_EQ(top->rect(), Rect2(0, 0, 1080, 200));
    // The row takes what the fixed children leave: 1920 - 200 - 100 - 2 * 20.
    EXPECT_EQ(row->rect(), Rect2(0, 220, 1080, 1580));
    // With no least width, a shrunk and centred child is 0 wide and sits at 1080 / 2 = 540. Its
    // top is the row's end plus one gap: 220 + 1580 + 20 = 1820.
    EXPECT_EQ(bottom->rect(), Rect2(540, 1820, 0, 100));
    // Wide keeps its 600; A and B share the rest (1080 - 20 - 600 = 460) 1 : 3.
    EXPECT_DOUBLE_EQ(wide->size().x, 600);
    EXPECT_DOUBLE_EQ(a->size().x, 115);
    EXPECT_DOUBLE_EQ(b->size().x, 345);
    // A's width of 115 plus the gap of 10.
    EXPECT_DOUBLE_EQ(b->position().x, 125);
    EXPECT_DOUBLE_EQ(a->size().y, 1580);
    EXPECT_EQ(b->rect().size.y, 50) << "shrink-centre keeps its least height";
    EXPECT_DOUBLE_EQ(b->position().y, (1580 - 50) / 2.0);

    // The column's least size adds up its children's; growing one re-lays the column next frame.
    EXPECT_EQ(col->get_combined_minimum_size(), Vec2(820, 200 + 50 + 100 + 40));
    top->set_custom_minimum_size({0, 400});
    EXPECT_TRUE(f.ui.layout_pending());
    f.frame();
    // The row gives up the 200 that Top gained: it starts at 400 + 20 and is 1580 - 200 = 1380
    // tall.
    EXPECT_EQ(row->rect(), Rect2(0, 420, 1080, 1380));
}

// A flow in a column: as wide as its widest child, as tall as its lines at the width it gets,
// and the column follows when the width changes.
TEST(Layout, AFlowWrapsOntoFurtherLinesAndAsksForTheirHeight) {
    UiFixture f;
    auto* col = f.scene->make_child<VBoxContainer>("Col");
    col->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    col->set_offset(SIDE_RIGHT, -(1080 - 340));  // 340 wide
    col->set_separation(0);
    auto* flow = col->make_child<HFlowContainer>("Flow");
    flow->set_separation(10);
    flow->set_line_separation(6);
    flow->set_alignment(BoxAlignment::Center);
    Control* items[5];
    // The second item is taller than the others, to show that a line is as tall as its tallest
    // child and that the rest fill that height.
    for (int i = 0; i < 5; ++i) items[i] = block(flow, "Item", {100.0, i == 1 ? 70.0 : 50.0});
    auto* below = block(col, "Below", {0, 40});
    // The flow's height depends on the width the column hands it, so the checks wait two frames,
    // by which time the column has taken up the new height.
    f.frame();
    f.frame();
    // 340 holds three of 100 with 10 between: lines of 3 and 2, the first 70 tall.
    EXPECT_EQ(flow->line_count(), 2);
    EXPECT_EQ(flow->get_combined_minimum_size(), Vec2(100, 70 + 6 + 50));
    // Three items and two gaps take 320 of 340, leaving 10 on either side. The second line takes
    // 210, so it starts at (340 - 210) / 2 = 65, and at 70 + 6 = 76 from the top.
    EXPECT_EQ(items[0]->rect(), Rect2(10, 0, 100, 70));
    EXPECT_EQ(items[2]->rect(), Rect2(230, 0, 100, 70));
    EXPECT_EQ(items[3]->rect(), Rect2(65, 76, 100, 50)) << "a line is centred by itself";
    EXPECT_EQ(below->rect().position.y, 126);

    // Narrower than one child: one a line, never less than its least size.
    col->set_offset(SIDE_RIGHT, -(1080 - 90));
    f.frame();
    f.frame();
    EXPECT_EQ(flow->line_count(), 5);
    // Four items and four gaps stand above the last one: 70 + 3 * 50 + 4 * 6 = 244. An item wider
    // than its line starts at 0; centring does not push it to -5.
    EXPECT_EQ(items[4]->rect(), Rect2(0, 70 + 4 * 6 + 3 * 50, 100, 50));
    EXPECT_EQ(below->rect().position.y, 70 + 4 * 6 + 4 * 50);
    // Wide again: one line; a hidden child takes no room.
    items[1]->hide();
    col->set_offset(SIDE_RIGHT, 0);
    f.frame();
    f.frame();
    EXPECT_EQ(flow->line_count(), 1);
    // Four items take 430 of 1080. With the 70 tall one hidden, the line falls back to 50.
    EXPECT_EQ(below->rect().position.y, 50);
}

TEST(Layout, AlignmentPlacesARunThatDoesNotExpand) {
    UiFixture f;
    auto* col = f.scene->make_child<VBoxContainer>("Col");
    col->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    col->set_separation(0);
    auto* a = block(col, "A", {0, 100});
    block(col, "B", {0, 100});
    // The two blocks leave 1920 - 200 = 1720 free; none, half or all of it goes above A.
    const std::pair<BoxAlignment, double> cases[] = {
        {BoxAlignment::Begin, 0}, {BoxAlignment::Center, 860}, {BoxAlignment::End, 1720}};
    for (auto [align, top] : cases) {
        col->set_alignment(align);
        f.frame();
        EXPECT_DOUBLE_EQ(a->position().y, top);
    }
}

TEST(Layout, AnchorsFollowTheParentsResize) {
    UiFixture f;
    auto* parent = f.scene->make_child<Control>("Parent");
    parent->set_rect({0, 0, 1000, 800});
    auto* pinned = parent->make_child<Control>("Pinned");
    // Both horizontal anchors lie at half the parent's width and both vertical ones at its bottom,
    // so the offsets alone give 300 x 100. In a 1000 x 800 parent the left edge is 500 - 150 = 350
    // and the top 800 - 120 = 680.
    pinned->set_anchors_preset(LayoutPreset::CenterBottom);
    pinned->set_offset(SIDE_LEFT, -150);
    pinned->set_offset(SIDE_RIGHT, 150);
    pinned->set_offset(SIDE_TOP, -120);
    pinned->set_offset(SIDE_BOTTOM, -20);
    auto* fill = parent->make_child<Control>("Fill");
    fill->set_anchors_and_offsets_preset(LayoutPreset::FullRect, 10);
    int resized = 0;
    fill->resized.connect([&resized] { ++resized; });

    EXPECT_EQ(pinned->rect(), Rect2(350, 680, 300, 100));
    EXPECT_EQ(fill->rect(), Rect2(10, 10, 980, 780));
    // No frame is run before the checks: anchored children of a plain control follow its size at
    // once.
    parent->set_size({600, 1200});
    EXPECT_EQ(pinned->rect(), Rect2(150, 1080, 300, 100));
    EXPECT_EQ(fill->rect(), Rect2(10, 10, 580, 1180));
    // Width and height both changed, yet the signal must come once, not once for each side.
    EXPECT_EQ(resized, 1);

    // A least size wider than the offsets allow grows the way the control grows.
    pinned->set_grow_direction(GrowDirection::Both, GrowDirection::End);
    pinned->set_custom_minimum_size({400, 0});
    // The least width exceeds the 300 between the offsets by 100. Growing both ways puts 50 on
    // each side, so the left edge goes from 150 to 100.
    EXPECT_EQ(pinned->rect(), Rect2(100, 1080, 400, 100));
    // A top-level control is laid out in the 1080 x 1920 layout.
    EXPECT_EQ(f.scene->rect(), Rect2(0, 0, 1080, 1920));
}

TEST(Layout, MovingAControlNeverChangesItsSize) {
    // Fractional moves under any anchors: a size read back from edge offsets would drift by a
    // rounding step now and then, and every drift redraws the whole layer.
    for (LayoutPreset preset : {LayoutPreset::TopLeft, LayoutPreset::Center, LayoutPreset::BottomRight}) {
        UiFixture f;
        auto* parent = f.scene->make_child<Control>("Parent");
        // These values have no exact binary form, so working a size out from edges would be open
        // to rounding.
        parent->set_rect({0.1, 0.3, 1000.3, 777.7});
        auto* sprite = parent->make_child<ColorRect>("Sprite", Color(1, 0, 0, 1));
        sprite->set_anchors_preset(preset);
        const Vec2 size{37.3, 19.1};
        sprite->set_size(size);
        f.frame();
        int resized = 0;
        sprite->resized.connect([&resized] { ++resized; });
        for (int i = 0; i < 2000; ++i) {
            const Vec2 at{i * 0.37 + 1.0 / 3, 900 - i * 1.13 / 7};
            sprite->set_position(at);
            // An ASSERT stops at the first move that drifts instead of reporting up to 2000 of
            // them.
            ASSERT_EQ(sprite->size(), size) << "after a move to " << at.x << ", " << at.y;
            ASSERT_EQ(sprite->position(), at);
        }
        // New anchors that keep the edges where they are keep the size too.
        for (double anchor : {0.3, 0.77, 0.1, 0.5}) {
            // One side is set at a time, so between the calls the left anchor can lie beyond the
            // right one, as 0.3 against 0 under TopLeft. The size must survive that as well.
            sprite->set_anchor(SIDE_LEFT, anchor);
            sprite->set_anchor(SIDE_RIGHT, anchor);
            ASSERT_EQ(sprite->size(), size) << "under anchors at " << anchor;
        }
        f.frame();
        // Covers all 2000 moves and the eight anchor changes, since the counter was connected
        // before them.
        EXPECT_EQ(resized, 0);
        EXPECT_EQ(sprite->layer()->rect().size, size);
        // A rect asked for is kept as asked too.
        sprite->set_rect({12.7, 3.1, 0.3, 88.9});
        EXPECT_EQ(sprite->rect(), Rect2(12.7, 3.1, 0.3, 88.9));
    }
}

TEST(Layout, MarginAndCentreContainers) {
    UiFixture f;
    auto* margin = f.scene->make_child<MarginContainer>("Margin");
    margin->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    margin->set_margin(SIDE_LEFT, 40);
    margin->set_margin(SIDE_TOP, 60);
    margin->set_margin(SIDE_RIGHT, 20);
    margin->set_margin(SIDE_BOTTOM, 100);
    auto* centre = margin->make_child<CenterContainer>("Centre");
    auto* box = block(centre, "Box", {200, 100});
    f.frame();
    // The margins come off the scene: 1080 - 40 - 20 = 1020 wide and 1920 - 60 - 100 = 1760 tall.
    EXPECT_EQ(centre->rect(), Rect2(40, 60, 1020, 1760));
    // Relative to Centre, so the margins do not appear: (1020 - 200) / 2 = 410 and (1760 - 100) /
    // 2 = 830.
    EXPECT_EQ(box->rect(), Rect2(410, 830, 200, 100));
    // The least size includes the margins: 200 + 40 + 20 across and 100 + 60 + 100 down.
    EXPECT_EQ(margin->get_combined_minimum_size(), Vec2(260, 260));
}

TEST(Layout, AHiddenChildTakesNoRoom) {
    UiFixture f;
    auto* row = f.scene->make_child<HBoxContainer>("Row");
    row->set_anchors_and_offsets_preset(LayoutPreset::TopWide);
    row->set_separation(10);
    auto* a = block(row, "A", {100, 40});
    auto* b = block(row, "B", {100, 40});
    auto* c = block(row, "C", {100, 40});
    f.frame();
    EXPECT_DOUBLE_EQ(c->position().x, 220);
    b->hide();
    f.frame();
    // B's gap must go along with B: 100 + 10 = 110. Dropping only its width would leave C at 120.
    EXPECT_DOUBLE_EQ(c->position().x, 110);
    EXPECT_DOUBLE_EQ(row->get_combined_minimum_size().x, 210);
    EXPECT_DOUBLE_EQ(a->position().x, 0);
}

TEST(Layout, ScrollAreaHoldsTallContentAndClampsItsScroll) {
    UiFixture f;
    auto* scroll = f.scene->make_child<ScrollContainer>("Scroll");
    scroll->set_rect({0, 100, 1080, 1000});
    auto* content = scroll->make_child<VBoxContainer>("Content");
    for (int i = 0; i < 10; ++i) block(content, ("Row" + std::to_string(i)).c_str(), {0, 200});
    f.frame();
    EXPECT_DOUBLE_EQ(content->size().x, 1080);
    // Ten rows with nine gaps of 12, the spacing of a column that sets none, less the visible
    // 1000: 1108.
    EXPECT_DOUBLE_EQ(scroll->max_scroll(), 10 * 200 + 9 * 12 - 1000);
    scroll->set_scroll(5000);
    EXPECT_DOUBLE_EQ(scroll->scroll(), scroll->max_scroll());
    EXPECT_DOUBLE_EQ(content->global_rect().top(), 100 - scroll->max_scroll());
    // Also returns to the top, where Row9 begins 9 * 212 = 1908 down and is out of view for the
    // next step.
    scroll->set_scroll(-5);
    EXPECT_DOUBLE_EQ(scroll->scroll(), 0);
    auto* last = content->get_node_as<Control>("Row9");
    scroll->ensure_visible(last);
    // The area ends at 100 + 1000 = 1100, and a row that was below it is brought just up to that
    // edge.
    EXPECT_DOUBLE_EQ(last->global_rect().bottom(), 1100);
}

TEST(Layout, LayersFollowRectModulateAndTransformWithoutRedrawing) {
    UiFixture f;
    auto* card = f.scene->make_child<Control>("Card");
    card->set_rect({100, 200, 400, 300});
    auto* fill = card->make_child<ColorRect>("Fill", Color(1, 0, 0, 1));
    fill->set_rect({10, 20, 100, 50});
    fill->set_self_modulate(Color(1, 1, 1, 0.5));
    card->set_modulate(Color(1, 1, 1, 0.5));
    f.frame();
    // The pointer is kept over the changes below, so the checks show this same layer following its
    // control.
    Layer* layer = fill->layer();
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->rect(), Rect2(110, 220, 100, 50));
    EXPECT_EQ(layer->modulate(), Color(1, 1, 1, 0.25)) << "the parent's modulate times its own and self";
    card->set_position({300, 400});
    card->set_scale({2, 2});
    f.frame();
    // The card's scale doubles the child's offset, 300 + 2 * 10 and 400 + 2 * 20, while the
    // layer's size stays unscaled and the factor is carried apart in scale().
    EXPECT_EQ(layer->rect(), Rect2(320, 440, 100, 50));
    EXPECT_EQ(layer->scale(), Vec2(2, 2));
    card->hide();
    f.frame();
    EXPECT_TRUE(f.ui.paint_order().empty()) << "a hidden subtree hands no layers over";
}

TEST(Layout, ReorderingAPlainNodesChildrenReordersTheirLayers) {
    UiFixture f;
    auto* group = f.scene->add(std::make_unique<Node>("Group"));
    auto* a = group->make_child<ColorRect>("A", Color(1, 0, 0, 1));
    auto* b = group->make_child<ColorRect>("B", Color(0, 0, 1, 1));
    f.frame();
    EXPECT_EQ(f.ui.paint_order(), (std::vector<Control*>{a, b}));
    group->move_child(b, 0);
    // Read before the next frame: the paint order follows the tree at once, while the layers are
    // compared after a frame.
    EXPECT_EQ(f.ui.paint_order(), (std::vector<Control*>{b, a}));
    f.frame();
    EXPECT_EQ(f.ui.frame_layers(), (std::vector<Layer*>{b->layer(), a->layer()}));
}

TEST(Layout, AScrollAreaClipsTheLayersOfItsContent) {
    UiFixture f;
    auto* scroll = f.scene->make_child<ScrollContainer>("Scroll");
    scroll->set_rect({100, 300, 800, 600});
    auto* list = scroll->make_child<VBoxContainer>("List");
    auto* row = list->make_child<ColorRect>("Row");
    // 2000 in an area of 600 leaves 1400 to scroll, so the 500 set below is not clamped.
    row->set_custom_minimum_size({0, 2000});
    f.frame();
    ASSERT_TRUE(row->layer());
    EXPECT_TRUE(row->layer()->has_clip());
    EXPECT_EQ(row->layer()->clip(), Rect2(100, 300, 800, 600));
    scroll->set_scroll(500);
    f.frame();
    EXPECT_EQ(row->layer()->rect().position, Vec2(100, -200)) << "scrolling moves the layer, drawing nothing";
    // The clip belongs to the scroll area and stays put while the content moves beneath it.
    EXPECT_EQ(row->layer()->clip(), Rect2(100, 300, 800, 600));
}
}  // namespace

TEST(TextureRectTest, ARegionIsShownAsIfItWereTheWholePicture) {
    auto image = Image::create(200, 100);
    ASSERT_TRUE(image);
    Picture picture = Picture::from_data(image);
    TextureRect rect("Art", picture);
    rect.set_size({50, 50});
    Rect2 dest, source;
    rect.set_region({20, 10, 60, 40});
    rect.placement(dest, source);
    EXPECT_EQ(source, Rect2(20, 10, 60, 40));
    // With no stretch mode set, the 60 x 40 region covers the whole 50 x 50 control without
    // keeping its shape.
    EXPECT_EQ(dest, Rect2(0, 0, 50, 50));
    // Cut to the picture; a cover fit takes the middle of the region, not of the picture.
    rect.set_region({150, 0, 100, 100});
    rect.set_stretch_mode(StretchMode::KeepAspectCovered);
    rect.placement(dest, source);
    // Only 50 of the region's 100 columns lie inside the 200 wide picture, leaving 50 x 100. A
    // square cover takes 50 x 50 from its middle, starting at (100 - 50) / 2 = 25.
    EXPECT_EQ(source, Rect2(150, 25, 50, 50));
    rect.set_keep_size(true);
    // Keeping the size asks for the region as cut, not for the 100 x 100 that was set.
    EXPECT_EQ(rect.get_minimum_size(), Vec2(50, 100));
    // An empty region stands for the whole picture again.
    rect.set_region({});
    rect.set_stretch_mode(StretchMode::Scale);
    rect.placement(dest, source);
    EXPECT_EQ(source, Rect2(0, 0, 200, 100));
    EXPECT_EQ(rect.picture(), picture);
}
