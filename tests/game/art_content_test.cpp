// The shipped art against the shipped records: every rung has its picture and every picture a
// rung, the chain accents keep the tile and charge colour rules on both grounds, the largest
// charge badge fits its tile, and the game's icons keep the icon rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "game/scripts/merge_board.h"
#include "game/scripts/merge_chain.h"
#include "game/scripts/ui/board_view.h"
#include "game/scripts/ui/game_palette.h"
#include "game/scripts/ui/merge_tile.h"
#include "game/scripts/ui/tile_colors.h"
#include "platform/core/records.h"
#include "platform/render/image.h"
#include "platform/ui/theme.h"
#include "tests/game/shipped_data.h"
#include "tests/support/shipped_art_rules.h"
#include "tests/support/test_paths.h"
#include "tests/ui/ui_fixture.h"

namespace fs = std::filesystem;

namespace {
// Compares the chain records with the picture files on disk in both directions, then checks colour
// contrast, badge geometry and icon files. The picture tests and the badge test walk
// chain_records(), which lists the record folder itself, while the two colour tests take
// ShippedData::chains(). Paths held by the records are relative to the source tree, so
// source_dir() is put in front wherever a file is opened and stripped again wherever a found file
// is looked up.
constexpr const char* ART_FOLDER = "assets/game/art/chains";

// Every chain record shipped, playable or not.
std::vector<std::shared_ptr<const MergeChain>> chain_records() {
    ShippedData::use();
    std::vector<std::shared_ptr<const MergeChain>> out;
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(source_dir() / MergeCatalogue::CHAIN_FOLDER))
        if (e.path().extension() == ".json") files.push_back(e.path());
    // Directory iteration has no specified order; sorting makes every run visit the chains, and
    // report failures, in the same order.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        // The loader is asked for a path without its extension: a file "x.json" is loaded as the
        // chain folder followed by "/x".
        auto chain = RecordLoader::instance().load<MergeChain>(std::string(MergeCatalogue::CHAIN_FOLDER) + "/" +
                                                               f.stem().string());
        // Null results are left out, so callers may dereference every entry. Pictures belonging to
        // such a chain then turn up as unused in the folder test.
        if (chain) out.push_back(chain);
    }
    return out;
}


TEST(ShippedArt, EveryRungOfEveryChainHasItsPicture) {
    const auto chains = chain_records();
    ASSERT_FALSE(chains.empty());
    for (const auto& chain : chains) {
        EXPECT_EQ(chain->size(), MergeChain::RUNGS) << chain->id.c_str();
        // Runs to the chain's own size, not RUNGS, so a chain of the wrong length fails above and
        // still has the rungs it does hold checked.
        for (int level = 0; level < chain->size(); ++level) {
            const Picture& art = chain->rung(level)->texture;
            const std::string where = std::string(chain->id.c_str()) + " rung " + std::to_string(level);
            // Files are named by level from zero: for a chain with id "x", level 3 must point to
            // "assets/game/art/chains/x/3.png".
            EXPECT_EQ(art.path(), std::string(ART_FOLDER) + "/" + chain->id.c_str() + "/" + std::to_string(level) + ".png")
                << where;
            const auto img = StraightPicture::load_png(source_dir() / art.path());
            // The pixels are read next, so a picture that can't be loaded ends the whole test
            // here; the other checks let the loop go on.
            ASSERT_TRUE(img) << where;
            EXPECT_EQ(Vec2i(img->width(), img->height()), Vec2i(256, 256)) << where;
            // Last column, and in a square picture also the last row: 255 for a width of 256.
            const int e = img->width() - 1;
            EXPECT_TRUE(ShippedArtRules::is_clear(img->at(0, 0)) && ShippedArtRules::is_clear(img->at(e, 0)) &&
                        ShippedArtRules::is_clear(img->at(0, e)) && ShippedArtRules::is_clear(img->at(e, e)))
                << where << ": transparent outside the motif";
            // 4000 of the 65536 pixels is about 6 percent, enough to catch a blank or nearly blank
            // picture.
            EXPECT_GT(ShippedArtRules::visible_pixels(*img), 4000) << where;
        }
    }
}

TEST(ShippedArt, EveryArtFolderAndPictureBelongsToAChain) {
    // A set, so a picture shared by two rungs counts once and can be compared with the number of
    // files.
    std::set<std::string> used;
    for (const auto& chain : chain_records())
        for (const auto& rung : chain->rungs) used.insert(rung.texture.path());
    int pictures = 0;
    for (const auto& e : fs::recursive_directory_iterator(source_dir() / ART_FOLDER)) {
        if (e.is_directory()) continue;
        // The generic form uses forward slashes on every platform, as the paths in the records do.
        const std::string rel = fs::relative(e.path(), source_dir()).generic_string();
        EXPECT_TRUE(used.count(rel)) << rel << " is no rung's picture";
        ++pictures;
    }
    // Every file was looked up in the set above, so equal counts mean the two match exactly. If
    // the records name 24 pictures and 23 files exist, this line fails although each lookup
    // passed.
    EXPECT_EQ(pictures, static_cast<int>(used.size()));
}

TEST(ShippedArt, TileRimsStandOutOnTheBoardAndTheBackdrop) {
    const auto chains = ShippedData::chains();
    ASSERT_FALSE(chains.empty());
    const Color grounds[] = {BoardView::DEFAULT_PLATE_COLOR, GamePalette::BACKDROP};
    for (const Color& ground : grounds) {
        const double g = TileColors::luminance(ground);
        int fills_near_ground = 0;
        for (const MergeChain* chain : chains) {
            const double edge = TileColors::luminance(TileColors::card_edge(chain->accent));
            EXPECT_GE(std::abs(edge - g), 0.1) << chain->id.c_str() << " on ground " << g;
            // The comparison adds 0 or 1, counting the fills that lie closer to the ground than
            // the 0.1 demanded of the rims.
            fills_near_ground += std::abs(TileColors::luminance(TileColors::card_fill(chain->accent)) - g) < 0.1;
        }
        EXPECT_GE(fills_near_ground, 1) << "some fill alone would vanish on ground " << g << ": the rim carries the edge";
    }
}

TEST(ShippedArt, ChargeColoursStandOutFromThePlate) {
    UiFixture ui;
    auto* view = ui.scene->add(std::make_unique<BoardView>());
    const double plate = TileColors::luminance(view->plate_color());
    int lifted = 0;
    for (const MergeChain* chain : ShippedData::chains()) {
        const Color charge = view->charge_color(chain->accent);
        // The distance counts in both directions, but on a dark plate only a lighter colour can
        // reach it: with a plate at 0.2, the charge colour needs 0.65 or more.
        EXPECT_GE(std::abs(TileColors::luminance(charge) - plate), 0.45) << chain->id.c_str();
        // An accent may be kept or made lighter, never darker.
        EXPECT_GE(TileColors::luminance(charge), TileColors::luminance(chain->accent)) << chain->id.c_str();
        lifted += !(charge == chain->accent);
    }
    EXPECT_GE(lifted, 1) << "at least one shipped accent needs the lift";
}

TEST(ShippedArt, TheLargestChargeBadgeFitsItsTile) {
    int most = 0;
    // Chains without a generator are skipped; the others are asked at their highest generator
    // level, and the largest count over all records is kept.
    for (const auto& chain : chain_records())
        if (chain->generator) most = std::max(most, chain->generator->charges_at(chain->generator->max_generator_level));
    ASSERT_GT(most, 0);
    const ThemeFont font = Theme::app_theme()->font(Name("Label"));
    // A large view, a small one and a narrow tall one, each with a fresh board, so the badge is
    // measured on differently sized tiles.
    for (Vec2 size : {Vec2(1032, 1298), Vec2(504, 640), Vec2(320, 900)}) {
        UiFixture ui;
        MergeBoard board;
        auto* view = ui.scene->add(std::make_unique<BoardView>());
        view->set_rect({{}, size});
        view->setup(&board, nullptr);
        const Rect2 tile = view->tile_rect({0, 0});
        const auto b = MergeTile::count_badge(tile, most, font, BoardView::CHARGE_TEXT_SHARE);
        const std::string at = std::to_string(int(size.x)) + " x " + std::to_string(int(size.y));
        // Right and bottom edges are sums of position and size, so they get a tiny allowance for
        // floating-point rounding.
        EXPECT_TRUE(b.pill.left() >= tile.left() && b.pill.top() >= tile.top() &&
                    b.pill.right() <= tile.right() + 1e-9 && b.pill.bottom() <= tile.bottom() + 1e-9)
            << at << ": the badge stays inside the tile";
        EXPECT_GE(b.digit_height, 10.0) << at;
        EXPECT_LE(b.pill.size.y, 2 * b.digit_height) << at;
        EXPECT_LE(b.pill.size.x, 0.65 * tile.size.x) << at;
        // At the smallest font size the text can't shrink any further to fit, so the 40 percent
        // height limit holds only above that size. The width limit applies to both.
        if (b.font_size > MergeTile::BADGE_MIN_FONT_SIZE) {
            EXPECT_LE(b.pill.size.y, 0.4 * tile.size.y) << at;
        }
    }
}

TEST(ShippedArt, TheGameIconsKeepTheIconCanvas) {
    const char* icons[] = {"assets/game/art/icons/energy.png", "assets/game/art/icons/coin.png",
                           "assets/game/art/icons/star.png",   "assets/game/art/icons/info.png",
                           "assets/game/art/icons/build.png",  "assets/game/art/icons/travel.png",
                           "assets/game/art/icons/map.png",    "assets/game/art/icons/compass.png"};
    for (const char* path : icons) {
        const auto faults = ShippedArtRules::icon_file_faults(source_dir(), path);
        EXPECT_TRUE(faults.empty()) << ShippedArtRules::describe(faults);
    }
    auto frame = Image::load_png(source_dir() / MergeTile::FRAME_PATH);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->size(), Vec2i(256, 256));
    // Samples the single pixel at the middle of the 256 by 256 frame, which must be almost fully
    // transparent.
    EXPECT_LT(frame->color_at(128, 128).a, 0.05) << "the frame leaves the picture clear";
}
}  // namespace
