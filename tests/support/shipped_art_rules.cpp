/*
 * Measures shipped pictures pixel by pixel and answers a list of faults, each a rule with a
 * readable message; an empty list is a pass. The file functions load a picture below a root and
 * hand it, or null, to checks that need only pixels. The checks append to one list and go on after
 * a fault, except that a picture that is not there yields just the PRESENT fault. Paintings are
 * judged against each other: exposure() measures them, and the first of the journey is the
 * reference.
 */
#include "tests/support/shipped_art_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "platform/core/files.h"
#include "platform/core/log.h"

namespace {
using Pixel = StraightPicture::Pixel;

// The road limits in 8-bit sums, so that a pixel on a limit is judged exactly.
constexpr int ROAD_LIT_SUM = 3 * 110;
constexpr int ROAD_RED_OVER_BLUE_8 = 30;
constexpr int ROAD_GREEN_OVER_BLUE_8 = 20;
// Products such as a 0-1 limit times 255 seldom come out whole in binary, hence the tolerance. Two
// subtractions stand in for std::fabs, which is not usable in constant expressions before C++23.
constexpr bool near(double a, double b) { return a - b < 1e-9 && b - a < 1e-9; }
static_assert(near(ShippedArtRules::ROAD_LIT * 255 * 3, ROAD_LIT_SUM));
static_assert(near(ShippedArtRules::ROAD_RED_OVER_BLUE * 255, ROAD_RED_OVER_BLUE_8));
static_assert(near(ShippedArtRules::ROAD_GREEN_OVER_BLUE * 255, ROAD_GREEN_OVER_BLUE_8));
// The 8-bit forms sit on the right side of the 0-1 limits.
static_assert(ShippedArtRules::CLEAR_CORNER_MAX_ALPHA / 255.0 < 0.05 &&
              (ShippedArtRules::CLEAR_CORNER_MAX_ALPHA + 1) / 255.0 >= 0.05);
// Each pair of conditions pins one 8-bit value. Here 128 / 255 is 0.502 and 127 / 255 is 0.498, so
// only 128 compiles; in the same way the others admit only 12, 249 and 166.
static_assert(ShippedArtRules::VISIBLE_MIN_ALPHA / 255.0 >= 0.5 &&
              (ShippedArtRules::VISIBLE_MIN_ALPHA - 1) / 255.0 < 0.5);
static_assert(ShippedArtRules::PALE_MAX_ALPHA / 255.0 < 0.98 && (ShippedArtRules::PALE_MAX_ALPHA + 1) / 255.0 >= 0.98);
static_assert(ShippedArtRules::PALE_MIN_CHANNEL / 255.0 > 0.65 &&
              (ShippedArtRules::PALE_MIN_CHANNEL - 1) / 255.0 <= 0.65);

// The channels are promoted to int before adding, so the sum runs from 0 to 765 without wrapping.
int channel_sum(Pixel p) { return p.r + p.g + p.b; }

std::string size_text(const StraightPicture& p) { return format_text("%d x %d px", p.width(), p.height()); }

// Names are printed with %.*s and a length throughout, because a string_view need not end in a
// null byte.
void check_canvas(const StraightPicture& p, int width, int height, std::string_view name,
                  ShippedArtRules::Faults& out) {
    if (p.width() == width && p.height() == height) return;
    out.push_back({ShippedArtRules::Rule::CANVAS, format_text("%.*s: %s, not the canvas of %d x %d px",
                                                              int(name.size()), name.data(), size_text(p).c_str(),
                                                              width, height)});
}

void check_corners(const StraightPicture& p, std::string_view name, ShippedArtRules::Faults& out) {
    // The corners come from the picture's real size, not the wanted canvas, so a picture of the
    // wrong size still gets its own corners judged. All corners that fail share one fault.
    const int r = p.width() - 1, b = p.height() - 1;
    std::string held;
    for (auto [x, y] : {std::pair{0, 0}, {r, 0}, {0, b}, {r, b}}) {
        const Pixel c = p.at(x, y);
        if (!ShippedArtRules::is_clear(c)) held += format_text(" (%d, %d) alpha %d", x, y, c.a);
    }
    if (held.empty()) return;
    out.push_back({ShippedArtRules::Rule::CLEAR_CORNERS,
                   format_text("%.*s: corners not clear (alpha at most %d):%s", int(name.size()), name.data(),
                               ShippedArtRules::CLEAR_CORNER_MAX_ALPHA, held.c_str())});
}

void check_mark(const StraightPicture& p, int more_than, std::string_view name, ShippedArtRules::Faults& out) {
    const int visible = ShippedArtRules::visible_pixels(p);
    // Strictly more is needed: a picture with exactly more_than visible pixels is a fault.
    if (visible > more_than) return;
    out.push_back({ShippedArtRules::Rule::MARK, format_text("%.*s: %d visible pixels, a mark needs more than %d",
                                                            int(name.size()), name.data(), visible, more_than)});
}

ShippedArtRules::Faults missing(std::string_view name) {
    return {{ShippedArtRules::Rule::PRESENT,
             format_text("%.*s: missing or not a readable picture", int(name.size()), name.data())}};
}

void check_margin(ShippedArtRules::Rule rule, const char* what, double reference, double value, double margin,
                  const char* margin_name, std::string_view name, ShippedArtRules::Faults& out) {
    // Off by exactly the margin still passes, in either direction. With a reference of 120 and a
    // margin of 10, 130 is accepted and 131 is not.
    const double off = std::fabs(value - reference);
    if (off <= margin) return;
    out.push_back({rule, format_text("%.*s: %s %.3f is %.3f from the first world's %.3f, more than %s %.1f",
                                     int(name.size()), name.data(), what, value, off, reference, margin_name,
                                     margin)});
}

std::optional<StraightPicture> load_under(const std::filesystem::path& root, std::string_view relative) {
    // A path that contained_path turns down and a file that does not load both come back empty, so
    // callers report them alike.
    const auto file = contained_path(root, relative);
    if (!file) return std::nullopt;
    return StraightPicture::load_png(*file);
}
}  // namespace

bool ShippedArtRules::is_pale_translucent(Pixel p) {
    // Taking the smallest channel means all three must be bright; a strong single colour is not
    // pale.
    return p.a >= PALE_MIN_ALPHA && p.a <= PALE_MAX_ALPHA && std::min({p.r, p.g, p.b}) >= PALE_MIN_CHANNEL;
}

bool ShippedArtRules::is_lit_road(Pixel p) {
    // All three limits are strict. (140, 120, 90) passes with a sum of 350 and differences of 50
    // and 30; the grey (110, 110, 110) fails with a sum of exactly 330.
    return channel_sum(p) > ROAD_LIT_SUM && p.r - p.b > ROAD_RED_OVER_BLUE_8 && p.g - p.b > ROAD_GREEN_OVER_BLUE_8;
}

int ShippedArtRules::visible_pixels(const StraightPicture& picture) {
    int n = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) n += is_visible(picture.at(x, y));
    return n;
}

int ShippedArtRules::pale_translucent_pixels(const StraightPicture& picture) {
    int n = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) n += is_pale_translucent(picture.at(x, y));
    return n;
}

// One pass gathers five figures. Light, edges and road light are on the 0-255 scale of a channel,
// warmth is the mean of red less blue and may be negative, and the road share is a percentage. A
// picture without pixels answers a default Exposure.
ShippedArtRules::Exposure ShippedArtRules::exposure(const StraightPicture& picture) {
    // Whole sums of 8-bit values keep large paintings exact.
    uint64_t light = 0, road_light = 0, edge_sum = 0, edge_count = 0, road = 0;
    int64_t warmth = 0;
    for (int y = 0; y < picture.height(); ++y) {
        // Edges are sampled on every EDGE_STRIDE-th row only, starting with row 0, and compare
        // each pixel with its left neighbour. The first pixel of a row has none, so a picture one
        // pixel wide has no samples.
        const bool edge_row = y % EDGE_STRIDE == 0;
        int left = 0;
        for (int x = 0; x < picture.width(); ++x) {
            const Pixel p = picture.at(x, y);
            const int sum = channel_sum(p);
            light += static_cast<uint64_t>(sum);
            warmth += p.r - p.b;
            if (is_lit_road(p)) {
                ++road;
                road_light += static_cast<uint64_t>(sum);
            }
            if (edge_row && x > 0) {
                edge_sum += static_cast<uint64_t>(std::abs(sum - left));
                ++edge_count;
            }
            left = sum;
        }
    }
    Exposure e;
    const double n = static_cast<double>(picture.width()) * picture.height();
    if (n <= 0) return e;
    // The sums hold three channels, so they are divided by 3 as well: pure white gives 765 / 3 =
    // 255.
    e.light = static_cast<double>(light) / 3.0 / n;
    e.warmth = static_cast<double>(warmth) / n;
    e.edges = edge_count ? static_cast<double>(edge_sum) / 3.0 / static_cast<double>(edge_count) : 0.0;
    // Without a lit road pixel the mean would divide by zero; it is set to 0 instead.
    e.road_light = road ? static_cast<double>(road_light) / 3.0 / static_cast<double>(road) : 0.0;
    e.road_share = static_cast<double>(road) / n * 100.0;
    return e;
}

// Finds the axis about which the visible shape mirrors itself best, then takes the narrower of its
// two ends as the nose. The answer is in degrees counterclockwise from pointing right, between
// -180 and 180. There is none for fewer than two visible pixels, a shape without a clear mirror
// axis, or ends of similar size.
std::optional<double> ShippedArtRules::nose_angle(const StraightPicture& picture) {
    std::vector<std::pair<double, double>> points;  // visible pixel centres
    double cx = 0, cy = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (is_visible(picture.at(x, y))) {
                points.emplace_back(x + 0.5, y + 0.5);
                cx += x + 0.5;
                cy += y + 0.5;
            }
    if (points.size() < 2) return std::nullopt;
    cx /= static_cast<double>(points.size());
    cy /= static_cast<double>(points.size());
    auto direction = [](double degrees) {
        const double a = degrees * std::numbers::pi / 180;
        return std::pair{std::cos(a), -std::sin(a)};  // screen y points down
    };
    // The share of visible pixels whose mirror image about the axis is visible too.
    auto mirror_share = [&](double degrees) {
        const auto [ux, uy] = direction(degrees);
        long hits = 0;
        for (const auto& [px, py] : points) {
            // The part along the axis is kept and the part across it is flipped. For a horizontal
            // axis, along equals dx, so the mirror point is (cx + dx, cy - dy).
            const double dx = px - cx, dy = py - cy, along = dx * ux + dy * uy;
            const double mx = cx + 2 * along * ux - dx, my = cy + 2 * along * uy - dy;
            // floor, not a plain cast: a mirror point at -0.3 belongs to column -1, outside the
            // picture, while a cast would move it into column 0. at() is therefore asked about
            // places beyond the edges too.
            hits += is_visible(picture.at(static_cast<int>(std::floor(mx)), static_cast<int>(std::floor(my))));
        }
        return static_cast<double>(hits) / static_cast<double>(points.size());
    };
    double axis = 0, best = -1;
    // Half a turn is enough, since an axis and its opposite are the same line; which end is the
    // nose is settled later. On a tie the smaller angle stays.
    for (int d = 0; d < 180; ++d)
        if (const double share = mirror_share(d); share > best) {
            best = share;
            axis = d;
        }
    // A copy, because axis changes inside the loop while the tenths must be counted from the whole
    // degree. The search covers one degree to either side.
    const double coarse = axis;
    for (int tenth = -10; tenth <= 10; ++tenth)
        if (const double share = mirror_share(coarse + tenth / 10.0); share > best) {
            best = share;
            axis = coarse + tenth / 10.0;
        }
    if (best < MIRROR_MIN_SHARE) return std::nullopt;

    const auto [ux, uy] = direction(axis);
    // How far the shape reaches from its centre in each direction along the axis; the end zones
    // below are measured from these.
    double ahead = 0, behind = 0;
    for (const auto& [px, py] : points) {
        const double along = (px - cx) * ux + (py - cy) * uy;
        ahead = std::max(ahead, along);
        behind = std::max(behind, -along);
    }
    long ahead_end = 0, behind_end = 0;
    for (const auto& [px, py] : points) {
        const double along = (px - cx) * ux + (py - cy) * uy;
        // Counts the pixels in the outermost NOSE_END_SHARE of each side. With a share of 0.25 and
        // a reach of 40, those at 30 or more count.
        ahead_end += along >= (1 - NOSE_END_SHARE) * ahead;
        behind_end += -along >= (1 - NOSE_END_SHARE) * behind;
    }
    // An end is the nose only if it is smaller than the other by the set ratio; if neither is, the
    // direction stays open. remainder brings angles into range: an axis of 170 with its nose
    // behind gives 350, answered as -10.
    if (ahead_end <= NOSE_AREA_RATIO * static_cast<double>(behind_end)) return std::remainder(axis, 360.0);
    if (behind_end <= NOSE_AREA_RATIO * static_cast<double>(ahead_end)) return std::remainder(axis + 180, 360.0);
    return std::nullopt;
}

ShippedArtRules::Faults ShippedArtRules::icon_faults(const StraightPicture* picture, std::string_view name) {
    if (!picture) return missing(name);
    Faults out;
    check_canvas(*picture, ICON_SIDE, ICON_SIDE, name, out);
    check_corners(*picture, name, out);
    check_mark(*picture, ICON_MARK, name, out);
    return out;
}

ShippedArtRules::Faults ShippedArtRules::travel_icon_faults(const StraightPicture* picture, std::string_view name) {
    Faults out = icon_faults(picture, name);
    // icon_faults has already reported the missing picture, and there are no pixels to measure.
    if (!picture) return out;
    const auto angle = nose_angle(*picture);
    // The comparison in the second branch goes round the circle, so 179 and -179 count as 2
    // degrees apart, not 358.
    if (!angle) {
        out.push_back({Rule::NOSE, format_text("%.*s: no nose can be read (no clear mirror axis or narrower end)",
                                               int(name.size()), name.data())});
    } else if (std::fabs(std::remainder(*angle - TRAVEL_NOSE_ANGLE, 360.0)) > TRAVEL_NOSE_TOLERANCE) {
        out.push_back({Rule::NOSE, format_text("%.*s: the nose points %.1f degrees above the rightward horizontal, not "
                                               "%.0f within %.0f",
                                               int(name.size()), name.data(), *angle, TRAVEL_NOSE_ANGLE,
                                               TRAVEL_NOSE_TOLERANCE)});
    }
    return out;
}

ShippedArtRules::Faults ShippedArtRules::wordmark_faults(const StraightPicture* picture, std::string_view name) {
    if (!picture) return missing(name);
    Faults out;
    check_canvas(*picture, WORDMARK_WIDTH, WORDMARK_HEIGHT, name, out);
    check_corners(*picture, name, out);
    check_mark(*picture, WORDMARK_MARK, name, out);
    // pale doubles as the sign of a first hit: pale++ == 0 holds once, so the place kept is the
    // first in reading order, the top row first.
    int pale = 0, first_x = 0, first_y = 0;
    for (int y = 0; y < picture->height(); ++y)
        for (int x = 0; x < picture->width(); ++x)
            if (is_pale_translucent(picture->at(x, y)) && pale++ == 0) {
                first_x = x;
                first_y = y;
            }
    if (pale > 0) {
        const Pixel p = picture->at(first_x, first_y);
        out.push_back({Rule::NO_PALE_FRINGE,
                       format_text("%.*s: %d pale translucent pixels, the first at (%d, %d) = (%d, %d, %d, alpha %d)",
                                   int(name.size()), name.data(), pale, first_x, first_y, p.r, p.g, p.b, p.a)});
    }
    return out;
}

// Argument order matters for the messages: the first exposure is named there as the first world's,
// the second as the one at fault.
ShippedArtRules::Faults ShippedArtRules::exposure_faults(const Exposure& reference, const Exposure& painting,
                                                         std::string_view name) {
    Faults out;
    check_margin(Rule::LIGHT, "light", reference.light, painting.light, LIGHT_MARGIN, "LIGHT_MARGIN", name, out);
    check_margin(Rule::WARMTH, "warmth", reference.warmth, painting.warmth, WARMTH_MARGIN, "WARMTH_MARGIN", name,
                 out);
    check_margin(Rule::EDGES, "edges", reference.edges, painting.edges, EDGE_MARGIN, "EDGE_MARGIN", name, out);
    check_margin(Rule::ROAD_LIGHT, "road_light", reference.road_light, painting.road_light, ROAD_LIGHT_MARGIN,
                 "ROAD_LIGHT_MARGIN", name, out);
    check_margin(Rule::ROAD_SHARE, "road_share", reference.road_share, painting.road_share, ROAD_SHARE_MARGIN,
                 "ROAD_SHARE_MARGIN", name, out);
    return out;
}

ShippedArtRules::Faults ShippedArtRules::painting_faults(std::span<const Painting> journey) {
    // An empty journey is a fault, or a run that measured nothing would pass.
    if (journey.empty()) return {{Rule::PRESENT, "The journey has no playable world, so no painting to measure"}};
    Faults out;
    std::optional<Exposure> reference;
    for (std::size_t i = 0; i < journey.size(); ++i) {
        const Painting& p = journey[i];
        if (!p.pixels) {
            out.push_back({Rule::PRESENT, format_text("%s: no painting that loads", p.name.c_str())});
            continue;
        }
        if (i == 0) {
            // Only the painting at index 0 can become the reference. If it does not load, the
            // others are checked for loading alone and get no exposure faults.
            reference = exposure(*p.pixels);
        } else if (reference) {
            for (Fault& f : exposure_faults(*reference, exposure(*p.pixels), p.name)) out.push_back(std::move(f));
        }
    }
    return out;
}

ShippedArtRules::Faults ShippedArtRules::icon_file_faults(const std::filesystem::path& root,
                                                         std::string_view relative) {
    const auto picture = load_under(root, relative);
    // An exact match of the relative path decides whether the nose is checked as well; any other
    // icon gets the common rules.
    const bool travel = relative == TRAVEL_ICON;
    // Points into the local optional, so it holds only within this call; the faults carry text of
    // their own and outlive it.
    const StraightPicture* p = picture ? &*picture : nullptr;
    return travel ? travel_icon_faults(p, relative) : icon_faults(p, relative);
}

ShippedArtRules::Faults ShippedArtRules::wordmark_file_faults(const std::filesystem::path& root,
                                                             std::string_view relative) {
    const auto picture = load_under(root, relative);
    return wordmark_faults(picture ? &*picture : nullptr, relative);
}

ShippedArtRules::Painting ShippedArtRules::load_painting(const std::filesystem::path& root, std::string_view relative,
                                                         std::string name) {
    Painting p{std::move(name), std::nullopt};
    // An empty path leaves pixels unset, which painting_faults reports as a painting that does not
    // load.
    if (!relative.empty()) p.pixels = load_under(root, relative);
    return p;
}

// Keeps order and repeats, so a rule broken by two paintings appears twice.
std::vector<ShippedArtRules::Rule> ShippedArtRules::rules_of(const Faults& faults) {
    std::vector<Rule> out;
    for (const Fault& f : faults) out.push_back(f.rule);
    return out;
}

// One message to a line, each ending in a newline; no faults give an empty string.
std::string ShippedArtRules::describe(const Faults& faults) {
    std::string out;
    for (const Fault& f : faults) out += f.message + "\n";
    return out;
}
