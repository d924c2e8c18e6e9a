// The frosted cover: what the material does to the cover's pixels, the theme records it is read
// from, and the cards that wear it.
#include <gtest/gtest.h>

#include "app/scripts/ui/app_cover.h"
#include "app/scripts/ui/app_frosted_dim_kernel.h"
#include "app/scripts/ui/app_overlay_card.h"
#include "platform/core/records.h"
#include "platform/render/image.h"
#include "platform/render/layer.h"
#include "platform/scene/scene_tree.h"
#include "platform/ui/button.h"
#include "platform/ui/theme.h"
#include "platform/ui/ui_root.h"
#include "tests/support/test_paths.h"

namespace {

std::shared_ptr<Image> flat(int w, int h, const Color& c) {
    auto image = Image::create(w, h);
    image->fill(c);
    return image;
}

TEST(FrostedDim, FrostsTheTopMostDarkensTheCornersAndKeepsClearPixelsClear) {
    AppFrostedDimKernel kernel;
    const Color dim(0.02, 0.07, 0.12, 0.66);
    auto out = kernel.apply_to(*flat(200, 400, dim));
    ASSERT_TRUE(out);
    auto brightness = [&](int x, int y) {
        Color c = out->color_at(x, y);
        return (c.r + c.g + c.b) * c.a;
    };
    // Averages over a band, so the grain does not decide.
    auto band = [&](int y0) {
        double sum = 0;
        for (int y = y0; y < y0 + 10; ++y)
            for (int x = 80; x < 120; ++x) sum += brightness(x, y);
        return sum;
    };
    EXPECT_GT(band(20), band(370)) << "the frost thins towards the foot";
    const double plain_band = 400 * (dim.r + dim.g + dim.b) * dim.a;
    EXPECT_GT(band(200), 1.2 * plain_band) << "paler than the plain dim";
    EXPECT_GT(out->color_at(0, 0).a, out->color_at(100, 200).a + 0.1) << "corners darker";
    // A clear pixel stays clear; the same input gives the same pixels.
    auto clear = kernel.apply_to(*flat(8, 8, Color(0, 0, 0, 0)));
    EXPECT_EQ(clear->color_at(3, 3).a, 0.0);
    EXPECT_EQ(kernel.apply_to(*flat(200, 400, dim))->pixel_hash(), out->pixel_hash());

    // With every strength at 0 the cover is its plain self.
    auto plain = AppFrostedDimKernel::from_values(Value::parse(R"({"frost": 0, "grain": 0, "vignette": 0})"));
    auto same = plain->apply_to(*flat(20, 20, dim));
    EXPECT_NEAR(same->color_at(10, 10).a, dim.a, 0.005);
    EXPECT_NEAR(same->color_at(0, 19).b, dim.b, 0.01);
}

TEST(FrostedDim, ReadFromTheThemeRecords) {
    RecordLoader::instance().set_data_root(source_dir());
    auto material = AppCover::frosted_material();
    EXPECT_DOUBLE_EQ(material->get_float(AppFrostedDimKernel::FROST), 0.16);
    EXPECT_TRUE(material->has_own_value(AppFrostedDimKernel::GRAIN));
    // The theme's dim roles draw the record's style.
    const StyleBox style = AppCover::dim_style();
    auto theme = Theme::from_record(*RecordLoader::instance().load_value("app/theme/app_theme", Theme::RECORD_TYPE));
    for (const char* role : {"Dim", "DimPanel"}) {
        const StyleBox* own = theme->style(role, {}, role == std::string("Dim") ? "normal" : "panel");
        ASSERT_TRUE(own) << role;
        EXPECT_EQ(own->fill, style.fill) << role;
    }
    // Without records: the defaults, quietly.
    RecordLoader::instance().set_data_root({});
    EXPECT_DOUBLE_EQ(AppCover::frosted_material()->get_float(AppFrostedDimKernel::FROST), 0.16);
}

TEST(FrostedDim, EveryCardWearsItOnItsDim) {
    SceneTree tree;
    UiRoot ui(tree);
    auto card = std::make_unique<AppOverlayCard>("Card");
    AppOverlayCard* raw = card.get();
    tree.set_current_scene(std::move(card));
    auto* dim = raw->get_node_as<Button>("Dim");
    ASSERT_TRUE(dim->layer());
    EXPECT_TRUE(dynamic_cast<AppFrostedDimKernel*>(dim->layer()->kernel().get()));
}

}  // namespace
