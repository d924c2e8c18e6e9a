// Every picture of the shipped set against the art rules, one row per picture: the icon set and
// any picture added to the icon folders, the title wordmark, and each playable world's painting
// in journey order, the first being the reference.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "app/scripts/app_config.h"
#include "game/scripts/ui/isle_map.h"
#include "game/scripts/world_set.h"
#include "platform/core/records.h"
#include "platform/res/resource_loader.h"
#include "tests/support/shipped_art_rules.h"
#include "tests/support/test_paths.h"

namespace fs = std::filesystem;

namespace {
using Rules = ShippedArtRules;

struct Row {
    std::string what;
    Rules::Faults faults;
};

std::vector<std::string> icon_paths() {
    std::set<std::string> paths(Rules::ICONS.begin(), Rules::ICONS.end());
    for (const char* folder : Rules::ICON_FOLDERS)
        for (const auto& e : fs::directory_iterator(source_dir() / folder))
            if (e.path().extension() == ".png") paths.insert(fs::relative(e.path(), source_dir()).generic_string());
    return {paths.begin(), paths.end()};
}

TEST(ShippedArt, EveryShippedPictureKeepsTheArtRules) {
    RecordLoader::instance().set_data_root(source_dir());
    ResourceLoader::install_picture_loader();
    std::vector<Row> rows;

    const auto icons = icon_paths();
    EXPECT_EQ(icons.size(), Rules::ICONS.size()) << "a picture in an icon folder that is not in the icon set";
    for (const std::string& path : icons) rows.push_back({path, Rules::icon_file_faults(source_dir(), path)});

    const auto config = load_app_config(APP_CONFIG_RECORD);
    ASSERT_TRUE(config);
    EXPECT_EQ(config->title_image.path(), Rules::WORDMARK) << "the title card shows the measured wordmark";
    rows.push_back({"the wordmark", Rules::wordmark_file_faults(source_dir(), config->title_image.path())});

    const auto worlds = RecordLoader::instance().load<WorldSet>(WorldSet::SHIPPED_PATH);
    ASSERT_TRUE(worlds);
    const auto playable = worlds->playable();
    ASSERT_GE(playable.size(), 2u) << "a journey of one world leaves the exposure rules nothing to compare";
    std::vector<Rules::Painting> journey;
    for (std::size_t i = 0; i < playable.size(); ++i) {
        const auto& map = playable[i]->map;
        const std::string name = "world " + std::to_string(i + 1) + (map ? " (" + map->art_path + ")" : "");
        journey.push_back(map ? Rules::load_painting(source_dir(), map->art_path, name) : Rules::Painting{name, {}});
        // What the isle map shows is what was measured.
        if (map && journey.back().pixels) {
            const Picture art = map->load_art();
            EXPECT_TRUE(art.is_loaded()) << name;
            EXPECT_EQ(art.size(), Vec2i(journey.back().pixels->width(), journey.back().pixels->height())) << name;
        }
    }
    rows.push_back({"the world paintings", Rules::painting_faults(journey)});

    for (const Row& row : rows) EXPECT_TRUE(row.faults.empty()) << row.what << ":\n" << Rules::describe(row.faults);
}

// The nose measure reads the shipped aircraft itself, not only clean arrows: mirrored or turned,
// the picture reads the turned direction and breaks the rule; as shipped, the travel flight's
// turn carries its nose along the flight path.
TEST(ShippedArt, TheTravelAircraftReadsItsNoseWhicheverWayItIsTurned) {
    const auto plane = StraightPicture::load_png(source_dir() / Rules::TRAVEL_ICON);
    ASSERT_TRUE(plane);
    const int w = plane->width(), h = plane->height();
    auto remap = [&](auto from) {
        StraightPicture out(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const auto [fx, fy] = from(x, y);
                out.set(x, y, plane->at(fx, fy));
            }
        return out;
    };
    struct Case {
        const char* what;
        StraightPicture picture;
        double nose;
    };
    const Case cases[] = {
        {"as shipped", *plane, 45},
        {"mirrored left to right", remap([&](int x, int y) { return std::pair{w - 1 - x, y}; }), 135},
        {"turned a quarter clockwise", remap([&](int x, int y) { return std::pair{y, h - 1 - x}; }), -45},
        {"turned half round", remap([&](int x, int y) { return std::pair{w - 1 - x, h - 1 - y}; }), -135},
    };
    // The flight turns the picture by its heading plus this offset, so the nose leads the way.
    const auto shipped_nose = Rules::nose_angle(*plane);
    ASSERT_TRUE(shipped_nose);
    EXPECT_NEAR(IsleMap::PLANE_HEADING_OFFSET * 180 / std::numbers::pi, *shipped_nose, Rules::TRAVEL_NOSE_TOLERANCE);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto nose = Rules::nose_angle(c.picture);
        ASSERT_TRUE(nose);
        EXPECT_NEAR(std::remainder(*nose - c.nose, 360.0), 0, Rules::TRAVEL_NOSE_TOLERANCE);
        const bool shipped = c.nose == 45;
        EXPECT_EQ(Rules::travel_icon_faults(&c.picture, c.what).empty(), shipped);
    }
}
}  // namespace
