// Layers without a window: what a redraw costs, and that a partial redraw gives the same pixels
// as drawing everything again.
#include <gtest/gtest.h>

#include <cairo.h>

#include "platform/core/log.h"
#include "platform/render/canvas.h"
#include "platform/render/image.h"
#include "platform/render/layer.h"
#include "platform/render/layer_source.h"
#include "platform/render/pixel_kernel.h"
#include "platform/scene/node.h"
#include "platform/scene/scene_tree.h"
#include "platform/ui/color_rect.h"
#include "platform/ui/ui_root.h"

namespace {
// Draws layers into memory at a chosen window scale and checks them by the pixel count rasterise
// returns, by the pixels of a snapshot, and by how often a callback or kernel ran. Most cases
// follow one order: give the layer a rectangle, rasterise once to use up the first full draw,
// change something, then rasterise again and look at the cost. The last two tests draw nothing by
// hand and check the order in which a node tree hands over its layers. The helpers supply a
// viewport, a drawing with separate cells, two small kernels and a node that owns one layer.
Viewport at_scale(double s) {
    Viewport v;
    v.scale = s;
    v.output_size = {static_cast<int>(1080 * s), static_cast<int>(1920 * s)};
    return v;
}

// A grid of rounded cells with a ring on one of them; `lit` picks the ring's cell.
struct Board {
    // Read through a reference at draw time, so changing it redraws nothing until the old and the
    // new cell are both queued.
    int lit = 0;
    void draw(Canvas& c) const {
        c.fill_rect({0, 0, 400, 300}, Color(0.13, 0.16, 0.27, 0.9));
        for (int i = 0; i < 12; ++i) {
            Rect2 cell(10 + (i % 4) * 97.5, 10 + (i / 4) * 95, 90, 88);
            // The margin of 6 must match cell_area. Cells are 7.5 apart across and 7 down, so
            // grown areas overlap, and a dirty cell also brings its neighbours' edges back.
            if (!c.needs_redraw(cell.grow(6))) continue;
            // The fills are translucent, so a cell painted again over pixels that were not cleared
            // first would come out brighter and change the hash.
            c.fill_rounded_rect(cell, 12, Color(1, 1, 1, 0.07 + 0.05 * (i % 3)));
            c.stroke_rounded_rect(cell, 12, Color(1, 1, 1, 0.15), 2);
            if (i == lit) c.stroke_circle(cell.center(), 38, Color(0.6, 0.9, 1.0), Stroke(7));
        }
    }
    // The rectangle to queue when cell i changes. It repeats the formula in draw, so the two have
    // to be edited together. Cell 6 is column 2, row 1: its corner is at 205, 105 before the
    // margin.
    Rect2 cell_area(int i) const { return Rect2(10 + (i % 4) * 97.5, 10 + (i / 4) * 95, 90, 88).grow(6); }
};

// Counts its runs and leaves a visible mark on the pixels. The declared "gain" is not read by
// apply, so a new value can show up only as another run, not as another picture.
class CountingKernel final : public PixelKernel {
public:
    CountingKernel() { declare_float("gain", 1.0); }
    const char* kind() const override { return "counting"; }
    void apply(const PixelBuffer& src, const PixelBuffer& dst, const KernelContext&) const override {
        ++applied;
        // The mask clears bits 8 to 15 and keeps alpha, red and blue: white 0xFFFFFFFF becomes
        // 0xFFFF00FF.
        for (int y = 0; y < src.height; ++y)
            for (int x = 0; x < src.width; ++x) dst.row(y)[x] = src.row(y)[x] & 0xFFFF00FFu;  // drops green
    }
    // Mutable because apply is const and still has to count.
    mutable int applied = 0;
};

// Declares one parameter of each type the tests ask for. Its apply is empty because these checks
// concern the parameter table and not pixels.
class DeclaringKernel final : public PixelKernel {
public:
    DeclaringKernel() {
        declare_vec2("direction", Vec2(-0.5, -1.0));
        declare_float("height", 1.25);
        declare_color("tint", Color(1, 0.5, 0));
    }
    const char* kind() const override { return "declaring"; }
    void apply(const PixelBuffer&, const PixelBuffer&, const KernelContext&) const override {}
};
}  // namespace

TEST(LayerTest, PartialRedrawEqualsAFullOne) {
    // An odd position and scale put the layer's pixels off the whole-pixel grid.
    Viewport vp = at_scale(0.5);
    vp.offset = {0, 0};
    Board board;
    Layer partial([&board](Canvas& c) { board.draw(c); });
    partial.set_rect({33.3, 17.7, 400, 300});
    // The first full draw has to happen while cell 0 is lit; otherwise the later call would draw
    // the whole layer and prove nothing about partial redraws.
    partial.rasterise(vp);

    board.lit = 6;
    // The ring leaves cell 0 and arrives in cell 6, so both need queueing. Leaving out the first
    // would keep the old ring in the partial layer and the hashes would differ.
    partial.queue_redraw_rect(board.cell_area(0));
    partial.queue_redraw_rect(board.cell_area(6));
    long long drawn = partial.rasterise(vp);

    Layer fresh([&board](Canvas& c) { board.draw(c); });
    fresh.set_rect({33.3, 17.7, 400, 300});
    fresh.rasterise(vp);

    auto a = partial.snapshot(), b = fresh.snapshot();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->pixel_hash(), b->pixel_hash());
    // Two separate cells, not the box around both.
    Vec2i px = partial.pixel_size();
    // At half scale each area is about 51 by 50 pixels, some 5100 for both, under a quarter of
    // roughly 200 by 150, which is 7500. The box around both would be about 148 by 97, over 14000,
    // and fail.
    EXPECT_LT(drawn, static_cast<long long>(px.x) * px.y / 4);
}

TEST(LayerTest, RedrawCostsOnlyWhatIsDirty) {
    Viewport vp = at_scale(1.0);
    // Counts callback runs, not rectangles; the total is checked at the end.
    int calls = 0;
    Layer layer([&calls](Canvas& c) {
        ++calls;
        c.fill_rect({0, 0, 300, 200}, Color(1, 0, 0));
    });
    layer.set_rect({100, 100, 300, 200});
    EXPECT_EQ(layer.rasterise(vp), 300 * 200);
    EXPECT_EQ(layer.rasterise(vp), 0);  // nothing asked: nothing drawn

    layer.queue_redraw_rect({10, 10, 50, 40});
    EXPECT_EQ(layer.rasterise(vp), 50 * 40);

    // Touching rectangles merge; distant ones stay apart.
    layer.queue_redraw_rect({0, 0, 10, 10});
    layer.queue_redraw_rect({10, 0, 10, 10});
    layer.queue_redraw_rect({200, 150, 10, 10});
    // The first two share the edge at x = 10 and become one 20 by 10 rectangle; the third stays
    // separate, giving 200 + 100 = 300.
    EXPECT_EQ(layer.rasterise(vp), 20 * 10 + 10 * 10);

    // Past the list's room, everything asked is merged into its bounds.
    for (int i = 0; i < Layer::MAX_DIRTY_RECTS + 1; ++i) layer.queue_redraw_rect({i * 30.0, 0, 10, 10});
    // The last rectangle starts at 8 * 30 and is 10 wide, so the bounds are 250 by 10, or 2500
    // pixels, against 900 for nine separate ones. The 8 stands for MAX_DIRTY_RECTS and must change
    // with it.
    EXPECT_EQ(layer.rasterise(vp), (8 * 30 + 10) * 10);

    layer.queue_redraw_rect({-50, -50, 1000, 1000});  // more than the whole: the whole
    EXPECT_EQ(layer.rasterise(vp), 300 * 200);

    layer.set_position({500, 700});  // a move reuses the pixels
    EXPECT_EQ(layer.rasterise(vp), 0);
    for (double x : {500.3, 500.5, 500.9, 501.7}) {  // off the pixel grid too
        layer.set_position({x, 700.4});
        EXPECT_EQ(layer.rasterise(vp), 0) << x;
    }
    layer.set_rect({500, 700, 310, 200});  // a new size does not
    EXPECT_EQ(layer.rasterise(vp), 310 * 200);
    EXPECT_EQ(layer.rasterise(at_scale(0.5)), 155 * 100);  // nor does a new window scale
    // One run for each of the seven rasterise calls that returned more than 0. The call with two
    // separate rectangles still ran the callback once.
    EXPECT_EQ(calls, 7);
}

// The callback queues a redraw during draws 1 and 2 but not 3, so five rasterise calls give three
// draws. If rasterise cleared the dirty state after the callback instead of before, the request
// would be lost and the count would stop at 1.
TEST(LayerTest, ARequestMadeWhileDrawingIsKept) {
    Layer* self = nullptr;
    int frames = 0;
    Layer layer([&](Canvas&) {
        if (++frames < 3) self->queue_redraw();
    });
    // The callback needs the layer's address, which exists only after construction; it must be set
    // before the first rasterise.
    self = &layer;
    layer.set_rect({0, 0, 10, 10});
    for (int i = 0; i < 5; ++i) layer.rasterise(at_scale(1));
    EXPECT_EQ(frames, 3);
    EXPECT_FALSE(layer.needs_redraw());
}

TEST(LayerTest, ALayerTooLargeToDrawIsReportedOncePerSize) {
    Layer layer([](Canvas& c) { c.fill_rect({0, 0, 10, 10}, Color(1, 0, 0)); });
    LogCapture log;
    layer.set_rect({0, 0, 20000, 10});
    for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(layer.rasterise(at_scale(1)), 0);
    layer.set_rect({0, 0, 10, 30000});
    for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(layer.rasterise(at_scale(1)), 0);
    // Six failed frames but two sizes, so two messages: repeated frames at the same size stay
    // quiet.
    EXPECT_EQ(log.count(LogLevel::Error, "too large to draw"), 2);
    layer.set_rect({0, 0, 10, 10});
    EXPECT_GT(layer.rasterise(at_scale(1)), 0);
    layer.set_rect({0, 0, 20000, 10});
    EXPECT_EQ(layer.rasterise(at_scale(1)), 0);
    EXPECT_EQ(log.count(LogLevel::Error, "too large to draw"), 3) << "said again after it drew in between";
    EXPECT_FALSE(layer.surface()) << "the pixels of the smaller size are not shown in its place";
}

TEST(LayerTest, OpaqueLayersSitOnWholePixels) {
    Layer layer([](Canvas& c) { c.fill_rect({0, 0, 101, 51}, Color(1, 1, 1)); });
    layer.set_opaque(true);
    layer.set_rect({10.25, 20.5, 101, 51});
    layer.rasterise(at_scale(0.5));
    // 101 by 51 units at half scale are 50.5 by 25.5 pixels, rounded up to whole ones. The
    // fractional position must not add another row or column.
    EXPECT_EQ(layer.pixel_size(), (Vec2i{51, 26}));
    auto img = layer.snapshot();
    // Every pixel fully covered: no soft edge to blend over what lies beneath.
    for (int y = 0; y < img->height(); ++y)
        for (int x = 0; x < img->width(); ++x) ASSERT_EQ(img->pixel(x, y) >> 24, 255u) << x << "," << y;
}

TEST(LayerTest, KernelRunsOnlyWhenSomethingChanged) {
    auto kernel = std::make_shared<CountingKernel>();
    Layer layer([](Canvas& c) { c.fill_rect({0, 0, 20, 20}, Color(1, 1, 1)); });
    layer.set_rect({0, 0, 20, 20});
    layer.set_kernel(kernel);
    layer.rasterise(at_scale(1));
    EXPECT_EQ(kernel->applied, 1);
    // White with its green removed shows that the snapshot holds the kernel's output and not the
    // drawing before it.
    EXPECT_EQ(layer.snapshot()->pixel(5, 5), 0xFFFF00FFu);
    EXPECT_EQ(layer.rasterise(at_scale(1)), 0);
    EXPECT_TRUE(kernel->set_param("gain", 1.0));  // unchanged: no new run
    EXPECT_EQ(layer.rasterise(at_scale(1)), 0);
    EXPECT_TRUE(kernel->set_param("gain", 2.0));
    // A changed parameter costs the whole 20 by 20 layer although no redraw was queued.
    EXPECT_EQ(layer.rasterise(at_scale(1)), 400);
    EXPECT_EQ(kernel->applied, 2);
    layer.queue_redraw_rect({0, 0, 5, 5});
    layer.rasterise(at_scale(1));
    EXPECT_EQ(kernel->applied, 3);

    LogCapture log;
    EXPECT_FALSE(kernel->set_param("grain", 0.5));
    EXPECT_FALSE(kernel->set_param("gain", Color(1, 1, 1)));
    EXPECT_FALSE(kernel->set_param("gain", NAN));
    // An unknown name, a wrong type and a NaN are each refused with one error that names the
    // kernel's kind, and the stored value stays at 2.0.
    EXPECT_EQ(log.count(LogLevel::Error, "counting"), 3);
    EXPECT_EQ(kernel->get_float("gain"), 2.0);
}

TEST(LayerTest, KernelParametersLeanOnTheirDeclarationUntilGivenAValue) {
    DeclaringKernel k;
    EXPECT_FALSE(k.has_own_value("direction"));
    EXPECT_EQ(k.get_vec2("direction"), Vec2(-0.5, -1.0));
    EXPECT_EQ(k.default_vec2("direction"), Vec2(-0.5, -1.0));
    uint64_t before = k.revision();
    // Giving the declared value makes it the material's own without changing any pixel.
    EXPECT_TRUE(k.set_param("direction", Vec2(-0.5, -1.0)));
    EXPECT_TRUE(k.has_own_value("direction"));
    // The revision follows the effective value, not who set it, so a layer has no reason to run
    // its kernel again here.
    EXPECT_EQ(k.revision(), before);
    EXPECT_TRUE(k.set_param("direction", Vec2(0.25, -0.75)));
    EXPECT_EQ(k.get_vec2("direction"), Vec2(0.25, -0.75));
    EXPECT_GT(k.revision(), before);
    // The declared default stays readable while an own value hides it; clear_param below relies on
    // that to fall back.
    EXPECT_EQ(k.default_vec2("direction"), Vec2(-0.5, -1.0));
    k.clear_param("direction");
    EXPECT_FALSE(k.has_own_value("direction"));
    EXPECT_EQ(k.get_vec2("direction"), Vec2(-0.5, -1.0));
    EXPECT_EQ(k.default_float("height"), 1.25);
    EXPECT_EQ(k.default_color("tint"), Color(1, 0.5, 0));

    LogCapture log;
    EXPECT_FALSE(k.set_param("height", Vec2(1, 1)));
    EXPECT_FALSE(k.set_param("direction", 1.0));
    EXPECT_FALSE(k.set_param("direction", Vec2(NAN, 0)));
    EXPECT_EQ(log.count(LogLevel::Error, "declaring"), 3);
    // A refused value must not count as given, or the parameter would stop following its
    // declaration.
    EXPECT_FALSE(k.has_own_value("height"));
}

namespace {
// A node that hands over exactly one layer and then answers whether the walk may go on to its
// children. Tests compare the address of the layer, so its content does not matter.
struct OneLayerNode : Node, LayerSource {
    OneLayerNode(std::string name, bool is_behind) : Node(std::move(name)), behind(is_behind) {}
    bool collect_layers(std::vector<Layer*>& out) override {
        ++asked;
        out.push_back(&layer);
        return open;
    }
    bool draws_behind_parent() const override { return behind; }
    Layer layer;
    bool behind;
    bool open = true;  // whether its children are visited
    // Counts how often the node was asked, which tells a skipped node from one whose layer was
    // dropped afterwards.
    int asked = 0;
};
}  // namespace

TEST(LayerTest, SourcesBehindTheirParentAreGatheredBeforeIt) {
    Node root("Root");
    auto* before = root.make_child<OneLayerNode>("Before", false);
    auto* body = root.make_child<OneLayerNode>("Body", false);
    auto* art = body->make_child<OneLayerNode>("Art", false);
    auto* shadow = body->make_child<OneLayerNode>("Shadow", true);  // added last, drawn first
    auto* after = root.make_child<OneLayerNode>("After", false);
    // Under a plain node the shadow still goes beneath that node's other children.
    auto* holder = root.make_child<Node>("Holder");
    auto* sprite = holder->make_child<OneLayerNode>("Sprite", false);
    auto* blob = holder->make_child<OneLayerNode>("Blob", true);
    std::vector<Layer*> out;
    collect_layers(root, out);
    // Shadow moves ahead of Body, its parent, while Art follows it. Holder has no layer of its
    // own, so Blob only moves ahead of its sibling Sprite and stays after After.
    std::vector<Layer*> want{&before->layer, &shadow->layer, &body->layer, &art->layer, &after->layer,
                             &blob->layer, &sprite->layer};
    EXPECT_EQ(out, want);
}

TEST(LayerTest, ASourceThatClosesItsSubtreeHidesEverythingBelowIt) {
    // The same nodes gathered by the walk and by a UI root: a source that answers false keeps
    // its own layers, and hides its children, the shadow it throws behind itself and the
    // controls below it, which take no presses either.
    SceneTree tree;
    UiRoot ui(tree);
    auto* scene = tree.root()->add(std::make_unique<Node>("Scene"));
    auto* before = scene->make_child<OneLayerNode>("Before", false);
    auto* body = scene->make_child<OneLayerNode>("Body", false);
    auto* art = body->make_child<OneLayerNode>("Art", false);
    auto* label = body->make_child<ColorRect>("Label", Color(1, 0, 0, 1));
    label->set_rect({100, 100, 200, 50});
    auto* shadow = body->make_child<OneLayerNode>("Shadow", true);
    auto* after = scene->make_child<OneLayerNode>("After", false);
    std::vector<Layer*> walked;
    // The last pass opens the body again, to show that closing it left no lasting state in either
    // gatherer.
    for (bool open : {true, false, true}) {
        SCOPED_TRACE(open ? "open" : "closed");
        body->open = open;
        for (auto* n : {art, shadow}) n->asked = 0;
        // The vector is not emptied between passes, so the comparison also requires collect_layers
        // to replace what it held.
        collect_layers(*scene, walked);
        // The UI root gathers its own list during the frame; frame_layers and control_at below
        // read the result.
        tree.frame(1.0 / 60);
        std::vector<Layer*> want{&before->layer, &body->layer, &after->layer};
        if (open) want = {&before->layer, &shadow->layer, &body->layer, &art->layer, &after->layer};
        EXPECT_EQ(walked, want);
        // The label is a control, which the plain walk does not gather but the UI root does. Index
        // 4 puts it after Art, its earlier sibling, and before After.
        if (open) want.insert(want.begin() + 4, label->layer());
        EXPECT_EQ(ui.frame_layers(), want);
        EXPECT_EQ(art->asked, open ? 2 : 0);
        // The shadow goes before the body in the list, yet the body has to be asked first: when it
        // is closed, the shadow is not asked at all. When open, the walk and the UI root ask once
        // each.
        EXPECT_EQ(shadow->asked, open ? 2 : 0);
        EXPECT_EQ(ui.control_at({150, 120}), open ? label : nullptr);
    }
}
