#pragma once
// The measures every shipped picture keeps: icons are glyphs on one transparent canvas, the
// wordmark keeps the title card's canvas with no pale half-transparent rim, and every world's
// painting is exposed like the first world's. Pixels are read as the files store them.
#include <array>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/straight_picture.h"

class ShippedArtRules {
public:
    // Every icon the shell's and the game's screens show, relative to the source tree.
    static constexpr std::array<const char*, 13> ICONS = {
        "assets/app/art/icons/back.png",    "assets/game/art/icons/build.png", "assets/app/art/icons/collections.png",
        "assets/game/art/icons/coin.png",   "assets/game/art/icons/compass.png", "assets/game/art/icons/energy.png",
        "assets/app/art/icons/gear.png",    "assets/app/art/icons/help.png",   "assets/game/art/icons/info.png",
        "assets/game/art/icons/map.png",    "assets/app/art/icons/play.png",   "assets/game/art/icons/star.png",
        "assets/game/art/icons/travel.png"};
    // Where icons live: a picture added there later is held to the icon rules too.
    static constexpr std::array<const char*, 2> ICON_FOLDERS = {"assets/app/art/icons", "assets/game/art/icons"};
    static constexpr const char* TRAVEL_ICON = "assets/game/art/icons/travel.png";
    static constexpr const char* WORDMARK = "assets/branding/wordmark.png";

    static constexpr int ICON_SIDE = 128;
    static constexpr int WORDMARK_WIDTH = 1200;
    static constexpr int WORDMARK_HEIGHT = 520;
    // 8-bit forms of the limits: alpha below 0.05, alpha at least 0.5, alpha above 0 and below
    // 0.98 with the smallest channel above 0.65.
    static constexpr int CLEAR_CORNER_MAX_ALPHA = 12;
    static constexpr int VISIBLE_MIN_ALPHA = 128;
    static constexpr int PALE_MIN_ALPHA = 1;
    static constexpr int PALE_MAX_ALPHA = 249;
    static constexpr int PALE_MIN_CHANNEL = 166;
    // A mark needs more visible pixels than these.
    static constexpr int ICON_MARK = 100;
    static constexpr int WORDMARK_MARK = 20000;

    static constexpr double LIGHT_MARGIN = 8.0;
    static constexpr double WARMTH_MARGIN = 6.0;
    static constexpr double EDGE_MARGIN = 1.2;
    static constexpr double ROAD_LIGHT_MARGIN = 25.0;
    static constexpr double ROAD_SHARE_MARGIN = 1.6;  // percentage points
    static constexpr double ROAD_LIT = 110.0 / 255;
    static constexpr double ROAD_RED_OVER_BLUE = 30.0 / 255;
    static constexpr double ROAD_GREEN_OVER_BLUE = 20.0 / 255;
    static constexpr int EDGE_STRIDE = 4;

    // The travel aircraft's nose points up and to the right, in degrees above the rightward
    // horizontal, and how far the measured direction may stray from it.
    static constexpr double TRAVEL_NOSE_ANGLE = 45.0;
    static constexpr double TRAVEL_NOSE_TOLERANCE = 5.0;
    // A glyph seen from above is its own mirror image about its length: at least this share of
    // its visible pixels mirror onto visible pixels. Its nose end is the narrow one: the outer
    // NOSE_END_SHARE of that end holds at most NOSE_AREA_RATIO of the other end's pixels.
    static constexpr double MIRROR_MIN_SHARE = 0.85;
    static constexpr double NOSE_END_SHARE = 0.25;
    static constexpr double NOSE_AREA_RATIO = 0.8;

    enum class Rule {
        PRESENT,
        CANVAS,
        CLEAR_CORNERS,
        MARK,
        NO_PALE_FRINGE,
        LIGHT,
        WARMTH,
        EDGES,
        ROAD_LIGHT,
        ROAD_SHARE,
        NOSE,
    };
    struct Fault {
        Rule rule;
        std::string message;  // names the picture and what it holds against the limit
    };
    using Faults = std::vector<Fault>;

    // Means over all pixels, alpha ignored, in 0 ... 255 terms (`road_share` in percent).
    struct Exposure {
        double light = 0, warmth = 0, edges = 0, road_light = 0, road_share = 0;
    };

    // A painting of the journey; no pixels when the world has none or it does not load.
    struct Painting {
        std::string name;
        std::optional<StraightPicture> pixels;
    };

    static bool is_clear(StraightPicture::Pixel p) { return p.a <= CLEAR_CORNER_MAX_ALPHA; }
    static bool is_visible(StraightPicture::Pixel p) { return p.a >= VISIBLE_MIN_ALPHA; }
    static bool is_pale_translucent(StraightPicture::Pixel p);
    static bool is_lit_road(StraightPicture::Pixel p);

    static int visible_pixels(const StraightPicture& picture);
    static int pale_translucent_pixels(const StraightPicture& picture);
    static Exposure exposure(const StraightPicture& picture);
    // Where a glyph's nose points, in degrees above the rightward horizontal (counter-clockwise as
    // seen, -180 ... 180): along its mirror axis through the centroid of its visible pixels,
    // toward the narrower end. None when it has no clear mirror axis or no narrower end.
    static std::optional<double> nose_angle(const StraightPicture& picture);

    // Every rule a picture breaks, none when it obeys; `name` heads each message. A null picture
    // is one that is missing or does not load.
    static Faults icon_faults(const StraightPicture* picture, std::string_view name);
    static Faults travel_icon_faults(const StraightPicture* picture, std::string_view name);
    static Faults wordmark_faults(const StraightPicture* picture, std::string_view name);
    static Faults exposure_faults(const Exposure& reference, const Exposure& painting, std::string_view name);
    // The first painting is the reference and free; every other is measured against it.
    static Faults painting_faults(std::span<const Painting> journey);

    // The same, read from a file below `root` named by `relative`; the travel icon is held to its
    // nose direction as well.
    static Faults icon_file_faults(const std::filesystem::path& root, std::string_view relative);
    static Faults wordmark_file_faults(const std::filesystem::path& root, std::string_view relative = WORDMARK);
    static Painting load_painting(const std::filesystem::path& root, std::string_view relative, std::string name);

    static std::vector<Rule> rules_of(const Faults& faults);
    // One message a line, for a failing test's output.
    static std::string describe(const Faults& faults);
};
