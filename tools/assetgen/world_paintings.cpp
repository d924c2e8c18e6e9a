// The isle map's world paintings: one portrait painting per world of the shipped world set, its
// isles raised where the world's map record places their sockets, with a sky at the top where the
// first isle's name stands, a sea that deepens toward the foot, painted roads through each isle's
// sockets, villages, woods and piers, and the sea lanes the travel flight follows. The records are
// read from the source tree ($WM_SOURCE_DIR, else the tree the tool was built from), so moving a socket in a
// record moves its isle in the painting. Every world after the first is exposed like the first.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/records.h"
#include "platform/render/canvas.h"
#include "platform/render/image.h"
#include "tools/assetgen/asset_registry.h"

namespace {
// Turns the world records into finished map paintings, one PNG per world that names an art path.
// read_plans() gathers socket positions as shares of the painting, and px() turns them into
// pixels. For each plan a Painter first builds a height field, then colours each pixel from it,
// draws details that look up the same field, and finally blurs the result. The first painting is
// measured, and the later ones are shifted to its mean light and warmth before they are written.
// Noise and random placement both start from the mood's seed.
constexpr int W = 1056;
constexpr int H = 1584;
// The relief is worked out on a coarser grid and smoothed up: it is soft by nature.
constexpr int FIELD_STEP = 2;
// At this height the horizon falls at 0.105 * 1584 = 166.32 pixels from the top.
constexpr double HORIZON = 0.105;  // share of the height where the sky meets the sea
// Measured in shares, as the offset of the curve's control point. The lane itself bows half as
// far, 0.06 at its middle.
constexpr double FLIGHT_ARC = 0.12;  // the bow of the sea lanes, as the flight flies them

struct IslePlan {
    // Order matters: the first step gets the pier and the incoming sea lane, and the last one
    // sends the lane on to the next isle.
    std::vector<Vec2> steps;  // painting shares
};

struct WorldPlan {
    std::string art_path;
    std::vector<IslePlan> isles;
    // A share of the width, used when the record gives none. On this painting it comes to 28 / 941
    // * 1056, about 31.4 pixels.
    double socket_radius = 28.0 / 941.0;
};

// The palette and seed of one painting. DAWN and DUSK fill it by position, so a field added or
// moved here must be added or moved in both. Users of the seed add different offsets to it, which
// keeps coast, hills, woods and grain from following the same pattern.
struct Mood {
    uint32_t seed;
    Color sky_top, sky_horizon, sun_glow;
    Vec2 sun;  // shares
    Color sea_shallow, sea_mid, sea_deep, sea_far;
    Color foam, sand, grass_low, grass_high, wood, rock, peak;
    Color road, roof, wall, lantern;
    bool lanterns;
};

// The Driftwood Isles: a clear morning over green water.
const Mood DAWN{
    0x5eed0001u,
    Color(0.42, 0.62, 0.82), Color(0.98, 0.86, 0.70), Color(1.0, 0.93, 0.75), Vec2(0.78, 0.095),
    Color(0.30, 0.72, 0.70), Color(0.13, 0.47, 0.58), Color(0.06, 0.22, 0.38), Color(0.52, 0.70, 0.78),
    Color(0.92, 0.96, 0.94), Color(0.90, 0.80, 0.58), Color(0.38, 0.60, 0.31), Color(0.24, 0.46, 0.24),
    Color(0.20, 0.36, 0.18), Color(0.50, 0.48, 0.40), Color(0.72, 0.70, 0.64),
    Color(0.99, 0.87, 0.55), Color(0.72, 0.33, 0.22), Color(0.93, 0.88, 0.76), Color(1.0, 0.80, 0.40),
    false};

// The Lantern Reach: a rose dusk over violet water, lamps lit along the roads.
const Mood DUSK{
    0x5eed0002u,
    Color(0.36, 0.40, 0.66), Color(0.97, 0.72, 0.62), Color(1.0, 0.84, 0.66), Vec2(0.22, 0.098),
    Color(0.34, 0.66, 0.70), Color(0.18, 0.42, 0.58), Color(0.10, 0.18, 0.38), Color(0.58, 0.62, 0.78),
    Color(0.92, 0.92, 0.96), Color(0.93, 0.80, 0.56), Color(0.36, 0.57, 0.34), Color(0.23, 0.42, 0.28),
    Color(0.18, 0.30, 0.22), Color(0.48, 0.44, 0.44), Color(0.74, 0.68, 0.68),
    Color(1.0, 0.86, 0.52), Color(0.46, 0.30, 0.42), Color(0.90, 0.84, 0.80), Color(1.0, 0.78, 0.36),
    true};

// --- Noise ---

uint32_t hash2(int x, int y, uint32_t seed) {
    // The casts to unsigned make negative coordinates and overflowing products wrap in a defined
    // way, so lattice points left of or above the origin hash like the others.
    uint32_t h = seed ^ (static_cast<uint32_t>(x) * 0x27d4eb2du) ^ (static_cast<uint32_t>(y) * 0x165667b1u);
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    h *= 0x297a2d39u;
    h ^= h >> 15;
    return h;
}

// The divisor is the largest 32-bit value, so the result covers 0 to 1 with both ends included.
double lattice(int x, int y, uint32_t seed) { return hash2(x, y, seed) / 4294967295.0; }

double value_noise(double x, double y, uint32_t seed) {
    // floor, not a plain cast, which would round toward zero: x = -0.5 must land in cell -1 with a
    // fraction of 0.5, or the noise would break at the axes.
    const double fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    double tx = x - fx, ty = y - fy;
    // This easing has zero slope at 0 and 1, so neighbouring cells meet without a visible crease.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    const double a = lattice(ix, iy, seed), b = lattice(ix + 1, iy, seed);
    const double c = lattice(ix, iy + 1, seed), d = lattice(ix + 1, iy + 1, seed);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

// Fractal noise in 0..1.
double fbm(double x, double y, uint32_t seed, int octaves) {
    // Needs at least one octave, since norm would otherwise stay 0 and be divided by. Three
    // octaves weigh 0.5, 0.25 and 0.125, and dividing by their sum of 0.875 brings the result back
    // to 0..1.
    double sum = 0, amp = 0.5, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * value_noise(x, y, seed + static_cast<uint32_t>(o) * 0x9e3779b9u);
        norm += amp;
        amp *= 0.5;
        // The factor just off 2 and the shifts keep the octaves' lattice points from falling on
        // top of each other, which would show as a grid.
        x = x * 2.03 + 17.1;
        y = y * 2.03 + 5.3;
    }
    return sum / norm;
}

// An eased step from 0 at e0 to 1 at e1. The edges may be given in falling order, which several
// callers rely on for a fade: smooth(0.225, 0.105, v) is 1 at 0.105 and 0 at 0.225. They must not
// be equal, as their difference is the divisor.
double smooth(double e0, double e1, double x) {
    const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

Color mix(const Color& a, const Color& b, double t) { return a.lerp(b, std::clamp(t, 0.0, 1.0)); }

// Keeps the alpha and does not clamp. A factor above 1 may overshoot, and pack() limits the
// channels when the pixel is stored.
Color scaled(const Color& c, double k) { return Color(c.r * k, c.g * k, c.b * k, c.a); }

double segment_distance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const double len2 = ab.length_squared();
    // The clamp holds the nearest point between the two ends. When a and b coincide the length is
    // 0, so t stays 0 and the distance is the one to a.
    const double t = len2 > 0 ? std::clamp((p - a).dot(ab) / len2, 0.0, 1.0) : 0.0;
    return p.distance_to(a + ab * t);
}

// --- The records ---

std::filesystem::path source_root() {
    const char* env = std::getenv("WM_SOURCE_DIR");
    // A variable that is set but empty counts as unset, and the lookup goes on to the built-in
    // root or the working directory.
    if (env && *env) return env;
#ifdef WM_SOURCE_ROOT
    return WM_SOURCE_ROOT;
#else
    return std::filesystem::current_path();
#endif
}

// Plans keep the order of the world set, and that order has meaning later: position picks the
// mood, and the first plan is the reference for the rest. A world whose map does not load, or
// whose map has no art path, is left out, and those after it move up one place.
std::vector<WorldPlan> read_plans() {
    RecordLoader& loader = RecordLoader::instance();
    loader.set_data_root(source_root());
    std::vector<WorldPlan> plans;
    auto set = loader.load_value("game/resources/levels/worlds", "world_set");
    // An empty list is the failure signal here; make_world_paintings() logs it and gives up.
    if (!set) return plans;
    for (const Value& world : read_array(member(*set, "worlds"))) {
        auto map = loader.load_value(read_string(world, "map", ""), "world_map");
        if (!map) continue;
        WorldPlan plan;
        plan.art_path = read_string(*map, "art_path", "");
        plan.socket_radius = read_real(*map, "socket_radius", plan.socket_radius);
        for (const Value& isle : read_array(member(*map, "isles"))) {
            IslePlan ip;
            for (const Value& p : read_array(member(isle, "steps"))) ip.steps.push_back(read_vec2(p, {0.5, 0.5}));
            plan.isles.push_back(std::move(ip));
        }
        if (!plan.art_path.empty()) plans.push_back(std::move(plan));
    }
    return plans;
}

// The two axes scale differently, 1056 against 1584, so equal distances in shares are not equal in
// pixels. Radii are therefore taken from W alone.
Vec2 px(Vec2 share) { return {share.x * W, share.y * H}; }

// The sea lane from one isle's last socket to the next one's first, bowed as the flight is.
Vec2 lane_point(Vec2 o, Vec2 d, double t) {
    // The direction turned by a quarter, worked out in shares. From (0.2, 0.4) to (0.6, 0.4) it is
    // (0, 1), so the control point is (0.4, 0.52) and the lane's middle lies at (0.4, 0.46).
    // Swapping the two ends would bow the lane to the other side.
    const Vec2 n = Vec2(-(d - o).y, (d - o).x).normalized();
    const Vec2 c = (o + d) * 0.5 + n * FLIGHT_ARC;
    const double u = 1 - t;
    return o * (u * u) + c * (2 * u * t) + d * (t * t);
}

// --- The painting ---

class Painter {
public:
    Painter(const WorldPlan& plan, const Mood& mood) : _plan(plan), _mood(mood) {}

    // Meant to run once per Painter, since plan_blobs() adds to _blobs without clearing it. The
    // steps depend on their order: colour() and the details read the heights that relief() fills
    // in, and the details would be painted over if colour() came after them. Returns null if the
    // image cannot be created.
    std::shared_ptr<Image> paint() {
        _image = Image::create(W, H);
        if (!_image) return nullptr;
        relief();
        colour();
        {
            // The canvas has its own scope so that drawing has ended before soften() works on the
            // raw pixels.
            Canvas canvas(*_image);
            sky_details(canvas);
            sea_lanes(canvas);
            for (std::size_t i = 0; i < _plan.isles.size(); ++i) isle_details(canvas, _plan.isles[i], i);
            boats(canvas);
        }
        soften();
        return _image;
    }

private:
    // Each isle is a cluster of soft blobs along its chain of sockets, with lobes to either side,
    // its coast torn by warped noise; hills rise from a second noise inside the land.
    void plan_blobs() {
        Rng rng(_mood.seed + 7);
        for (const IslePlan& isle : _plan.isles) {
            if (isle.steps.empty()) continue;
            std::vector<Vec2> chain;
            for (const Vec2& s : isle.steps) chain.push_back(px(s));
            // The land reaches a little past the chain's two ends.
            const Vec2 lead = chain.size() > 1 ? (chain.front() - chain[1]).normalized() : Vec2(-1, 0);
            // An isle with a single socket has no direction of its own, so it is stretched
            // sideways, to the left by lead and to the right here. Both directions are taken
            // before the chain grows, because the added points would change its ends.
            const Vec2 tail = chain.size() > 1 ? (chain.back() - chain[chain.size() - 2]).normalized() : Vec2(1, 0);
            chain.insert(chain.begin(), chain.front() + lead * (0.05 * W));
            chain.push_back(chain.back() + tail * (0.05 * W));
            for (std::size_t k = 0; k + 1 < chain.size(); ++k) {
                const Vec2 a = chain[k], b = chain[k + 1];
                const Vec2 normal = Vec2(-(b - a).y, (b - a).x).normalized();
                for (int j = 0; j < 3; ++j) {
                    // Places the three blobs at 1/6, 1/2 and 5/6 of the stretch. With radii of
                    // about 55 to 74 pixels they overlap into one body of land unless the sockets
                    // stand far apart.
                    const Vec2 at = a.lerp(b, (j + 0.5) / 3.0);
                    _blobs.push_back({at, rng.range_real(0.052, 0.07) * W});
                }
                if (rng.chance(0.7)) {
                    const double side = rng.chance(0.5) ? 1.0 : -1.0;
                    _blobs.push_back({a.lerp(b, rng.unit()) + normal * (side * rng.range_real(0.04, 0.06) * W),
                                      rng.range_real(0.035, 0.052) * W});
                }
            }
        }
        // A few rocks and islets out at sea, clear of every isle.
        for (int placed = 0, tries = 0; placed < 6 && tries < 400; ++tries) {
            // Spots are drawn at random and thrown away if too close to land. The limit of 400
            // tries ends the search on a crowded map, which then gets fewer than six rocks.
            const Vec2 at{rng.range_real(0.05, 0.95) * W, rng.range_real(HORIZON + 0.05, 0.95) * H};
            bool clear = true;
            // Rocks already placed are in _blobs too, so they also keep apart from each other. The
            // margin is 0.09 * 1056, about 95 pixels, beyond the other blob's radius.
            for (const Blob& b : _blobs) clear &= at.distance_to(b.center) > b.radius + 0.09 * W;
            if (!clear) continue;
            _blobs.push_back({at, rng.range_real(0.012, 0.03) * W});
            ++placed;
        }
    }

    void relief() {
        plan_blobs();
        // Gives 530 by 794 samples. The two extra ones per axis leave height_at() a right and a
        // lower neighbour at the painting's far edges.
        _fw = W / FIELD_STEP + 2;
        _fh = H / FIELD_STEP + 2;
        _height.assign(static_cast<std::size_t>(_fw * _fh), -1.0);
        const uint32_t s = _mood.seed;
        for (int fy = 0; fy < _fh; ++fy) {
            for (int fx = 0; fx < _fw; ++fx) {
                const Vec2 p{static_cast<double>(fx * FIELD_STEP), static_cast<double>(fy * FIELD_STEP)};
                // Each part of the warp lies within 0.5 of zero, so the sample point moves by at
                // most 35 pixels on either axis. This bends the round blobs into irregular coasts.
                const Vec2 warp{fbm(p.x * 0.005, p.y * 0.005, s + 11, 3) - 0.5, fbm(p.x * 0.005, p.y * 0.005, s + 23, 3) - 0.5};
                const Vec2 q = p + warp * 70.0;
                double land = -1.5;
                for (const Blob& b : _blobs) {
                    const double d = q.distance_to(b.center);
                    // A blob counts 1 at its centre, 0 at its radius and -1 at two radii. Past 2.5
                    // radii it falls below the starting -1.5, so skipping the far ones changes
                    // nothing. Taking the maximum merges blobs without piling them up.
                    if (d < b.radius * 3.5) land = std::max(land, 1.0 - d / b.radius);
                }
                const double coast = fbm(p.x * 0.014, p.y * 0.014, s + 37, 4) - 0.5;
                // Zero is the waterline. A blob's centre starts at 0.5 - 0.06 = 0.44, and the
                // coast noise moves it by up to 0.16 either way, so it stays land. At the radius
                // the base is -0.06, and there the noise decides between land and water.
                double h = land * 0.5 + coast * 0.32 - 0.06;
                if (h > 0) {
                    // Inland: gentle meadows, with hills where the second noise is high.
                    const double hills = fbm(p.x * 0.009, p.y * 0.009, s + 43, 4);
                    // The first factor is 0 at the waterline, so hills swell up from the shore
                    // instead of starting as a cliff.
                    h += smooth(0.0, 0.25, h) * smooth(0.5, 0.8, hills) * 0.45;
                } else {
                    // Out at sea the floor falls away slowly, in broad soft shelves.
                    const double floor = fbm(p.x * 0.0035, p.y * 0.0035, s + 47, 3) - 0.5;
                    h = h * 0.8 + floor * 0.1;
                }
                // Nothing rises from the sky.
                h -= smooth(HORIZON * H + 30, HORIZON * H - 10, p.y) * 2.0;
                _height[static_cast<std::size_t>(fy * _fw + fx)] = h;
            }
        }
    }

    double height_at(double x, double y) const {
        // The clamp lets callers ask for points outside the painting, as the slope lookups and
        // scattered trees may. Stopping at 1.001 below the size keeps ix + 1 and iy + 1 inside the
        // field: at a width of 530 the largest ix is 528.
        const double gx = std::clamp(x / FIELD_STEP, 0.0, _fw - 1.001), gy = std::clamp(y / FIELD_STEP, 0.0, _fh - 1.001);
        const int ix = static_cast<int>(gx), iy = static_cast<int>(gy);
        const double tx = gx - ix, ty = gy - iy;
        auto at = [&](int X, int Y) { return _height[static_cast<std::size_t>(Y * _fw + X)]; };
        const double a = at(ix, iy), b = at(ix + 1, iy), c = at(ix, iy + 1), d = at(ix + 1, iy + 1);
        return (a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty;
    }

    Color sky(double x, double y) const {
        const double t = y / (HORIZON * H);
        Color c = mix(_mood.sky_top, _mood.sky_horizon, std::pow(std::clamp(t, 0.0, 1.0), 1.6));
        const Vec2 sun = px(_mood.sun);
        // Stretching y by 2.2 before measuring makes the glow wider than it is tall. It drops to
        // about 37% at 296 pixels to the side, but already at 134 pixels up or down.
        const double glow = std::exp(-std::pow(Vec2(x, y * 2.2).distance_to(Vec2(sun.x, sun.y * 2.2)) / (0.28 * W), 2));
        return mix(c, _mood.sun_glow, glow * 0.75);
    }

    Color sea(double x, double y, double h) const {
        // Depth is full at h = -0.5 and deeper water looks the same. The middle colour is reached
        // at h = -0.175, where both branches agree, so no seam shows.
        const double depth = std::clamp(-h / 0.5, 0.0, 1.0);
        Color c = depth < 0.35 ? mix(_mood.sea_shallow, _mood.sea_mid, depth / 0.35)
                               : mix(_mood.sea_mid, _mood.sea_deep, (depth - 0.35) / 0.65);
        // Haze toward the horizon; the far foot darkens into the ground it fades to.
        const double v = y / H;
        // The edges are in falling order: the haze is strongest at the horizon, at 0.7, and gone
        // by 0.225 of the height.
        c = mix(c, _mood.sea_far, smooth(HORIZON + 0.12, HORIZON, v) * 0.7);
        c = scaled(c, 1.0 - 0.22 * smooth(0.55, 1.0, v));
        // Long swells, broken by noise, and the sun's path on the water.
        const double swell = std::sin(y * 0.115 + fbm(x * 0.01, y * 0.03, _mood.seed + 51, 3) * 9.0);
        c = mix(c, _mood.sea_far, std::max(0.0, swell) * 0.06 * (1 - depth * 0.5));
        const Vec2 sun = px(_mood.sun);
        // The sun's path is about 74 pixels wide at the sun's own height and widens by 0.12 per
        // row below it, fading out at 70% of the height.
        const double path = std::exp(-std::pow((x - sun.x) / (0.07 * W + (y - sun.y) * 0.12), 2)) *
                            smooth(0.7, HORIZON, v);
        // Noise below 0.75 gives nothing, which leaves scattered glints. Sampling y more densely
        // than x makes them flat and wide.
        const double sparkle = smooth(0.75, 0.95, value_noise(x * 0.11 + std::sin(y * 0.05) * 3, y * 0.3, _mood.seed + 77));
        c = mix(c, _mood.sun_glow, path * (0.16 + sparkle * 0.4));
        return c;
    }

    Color ground(double x, double y, double h, double shade) const {
        const uint32_t s = _mood.seed;
        const double meadow = fbm(x * 0.02, y * 0.02, s + 61, 3);
        // The layers go on from low to high, and each later one covers those before it: grass,
        // sand at the shore, woods, rock, then peaks. Below a height of 0.025 the ground is pure
        // sand.
        Color c = mix(_mood.grass_low, _mood.grass_high, smooth(0.04, 0.55, h) * 0.7 + (meadow - 0.5) * 0.6);
        c = mix(_mood.sand, c, smooth(0.025, 0.06, h));
        const double wood = fbm(x * 0.026, y * 0.026, s + 71, 4);
        c = mix(c, _mood.wood, smooth(0.56, 0.66, wood) * smooth(0.08, 0.15, h) * 0.85);
        c = mix(c, _mood.rock, smooth(0.62, 0.76, h));
        c = mix(c, _mood.peak, smooth(0.84, 0.95, h));
        // Level ground has a shade of 0.5 and comes out at 0.97 of its colour; the full range is
        // 0.72 to 1.22.
        return scaled(c, 0.72 + 0.5 * shade);
    }

    void colour() {
        // Direct pixel access is framed by flush() before and mark_dirty() after, here as in
        // soften() and calibrate(). Keep the pair around any new loop of this kind.
        _image->flush();
        unsigned char* data = _image->data();
        const int stride = _image->stride();
        for (int y = 0; y < H; ++y) {
            // Rows are stepped by the stride in bytes, which need not equal the width times four.
            auto* row = reinterpret_cast<uint32_t*>(data + static_cast<long>(y) * stride);
            for (int x = 0; x < W; ++x) {
                const double h = height_at(x, y);
                Color c;
                if (y < HORIZON * H + 2) {
                    c = sky(x, y);
                    // Blends sky into sea over the four rows around the horizon, so the line is
                    // not jagged. The fixed height of -1 stands for deep water there, whatever the
                    // field holds.
                    c = mix(c, sea(x, y, -1.0), smooth(HORIZON * H - 2, HORIZON * H + 2, y));
                } else if (h < 0) {
                    c = sea(x, y, h);
                    // Shoals glow around the coasts, and foam breaks on them.
                    c = mix(c, _mood.sea_shallow.lightened(0.25), smooth(-0.09, 0.0, h) * 0.5);
                    c = mix(c, _mood.foam, smooth(-0.03, 0.0, h) * 0.75);
                } else {
                    const double dx = height_at(x + 3, y) - height_at(x - 3, y);
                    const double dy = height_at(x, y + 3) - height_at(x, y - 3);
                    // Slopes that rise to the right or downward turn darker, so the light seems to
                    // come from the lower right. A combined rise of 0.1 over the six pixels gives
                    // a shade of 0.18.
                    const double shade = std::clamp(0.5 - (dx + dy) * 3.2, 0.0, 1.0);
                    c = ground(x, y, h, shade);
                }
                row[x] = pack(c);
            }
        }
        _image->mark_dirty();
    }

    static uint32_t pack(const Color& c) {
        auto channel = [](double v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
        // Packs alpha, red, green and blue from the high byte down. The alpha is full, so colours
        // need no premultiplying.
        return 0xff000000u | (channel(c.r) << 16) | (channel(c.g) << 8) | channel(c.b);
    }

    void sky_details(Canvas& canvas) {
        // Clouds, far isles and gulls share this one sequence. An extra draw in an earlier loop
        // moves everything drawn after it.
        Rng rng(_mood.seed);
        const double horizon = HORIZON * H;
        for (int i = 0; i < 7; ++i) {
            const Vec2 at{rng.range_real(0, W), rng.range_real(horizon * 0.18, horizon * 0.8)};
            const double w = rng.range_real(90, 190);
            for (int k = 0; k < 5; ++k) {
                const Vec2 puff = at + Vec2(rng.range_real(-w * 0.5, w * 0.5), rng.range_real(-6, 6));
                // Each puff is faint, but where all five overlap they cover 1 - 0.78^5, about 71%.
                canvas.fill_ellipse(puff, {w * rng.range_real(0.25, 0.45), rng.range_real(9, 17)},
                                    Color(1, 0.97, 0.93, 0.22));
            }
        }
        // Far isles on the horizon.
        for (int i = 0; i < 3; ++i) {
            const double x = rng.range_real(0.05, 0.95) * W, w = rng.range_real(50, 120);
            canvas.fill_ellipse({x, horizon + 1}, {w, rng.range_real(7, 12)}, mix(_mood.sea_far, _mood.wood, 0.35).with_alpha(0.7));
        }
        // Gulls.
        for (int i = 0; i < 5; ++i) {
            const Vec2 at{rng.range_real(0.1, 0.9) * W, rng.range_real(0.25, 0.85) * horizon};
            const double s = rng.range_real(5, 9);
            const std::array<Vec2, 3> wing{at + Vec2(-s, -s * 0.4), at, at + Vec2(s, -s * 0.4)};
            canvas.draw_polyline(wing, Color(0.25, 0.24, 0.3, 0.55), Stroke(1.6, LineCap::Round, LineJoin::Round));
        }
    }

    void sea_lanes(Canvas& canvas) {
        static constexpr double DASH[] = {10, 14};
        for (std::size_t i = 0; i + 1 < _plan.isles.size(); ++i) {
            const auto& from = _plan.isles[i].steps;
            const auto& to = _plan.isles[i + 1].steps;
            // An isle without sockets breaks the chain on both sides; its neighbours are not
            // joined across it.
            if (from.empty() || to.empty()) continue;
            canvas.begin_path();
            for (int k = 0; k <= 40; ++k) {
                // The curve is worked out in shares and converted afterwards. Bowing it in pixels
                // would give a different line, because the axes scale differently.
                const Vec2 p = px(lane_point(from.back(), to.front(), k / 40.0));
                k ? canvas.line_to(p) : canvas.move_to(p);
            }
            Stroke stroke(3.0, LineCap::Round);
            stroke.dashes = DASH;
            canvas.stroke_path(Color(0.92, 0.95, 1.0, 0.32), stroke);
        }
    }

    void isle_details(Canvas& canvas, const IslePlan& isle, std::size_t index) {
        if (isle.steps.empty()) return;
        // The index gives each isle its own sequence, so a change to one isle's sockets leaves the
        // random choices on the others as they were.
        Rng rng(_mood.seed + 101 + index);
        const double r = _plan.socket_radius * W;
        // Woods on the higher ground.
        const Vec2 a = px(isle.steps.front()), b = px(isle.steps.back());
        for (int i = 0; i < 170; ++i) {
            const Vec2 at = a.lerp(b, rng.unit()) + Vec2(rng.range_real(-1, 1) * 0.09 * W, rng.range_real(-1, 1) * 0.07 * W);
            const double h = height_at(at.x, at.y);
            // Keeps trees off beach and water below, and off the rocky heights above. The 170 is a
            // number of tries, so a small isle ends up with fewer trees.
            if (h < 0.1 || h > 0.75) continue;
            bool near_road = false;
            for (std::size_t k = 0; k + 1 < isle.steps.size(); ++k)
                near_road |= segment_distance(at, px(isle.steps[k]), px(isle.steps[k + 1])) < r * 1.2;
            // Clearings around sockets are wider than the strip along the road: 2.2 radii against
            // 1.2, or about 69 and 38 pixels at the default radius. That leaves room for the
            // marker and cottages.
            for (const Vec2& s : isle.steps) near_road |= at.distance_to(px(s)) < r * 2.2;
            if (near_road) continue;
            const double size = rng.range_real(6, 11);
            canvas.fill_circle(at + Vec2(2, 3), size, Color(0.05, 0.1, 0.08, 0.35));
            canvas.fill_circle(at, size, _mood.wood);
            canvas.fill_circle(at + Vec2(-size * 0.3, -size * 0.35), size * 0.5, _mood.grass_high.lightened(0.15).with_alpha(0.8));
        }
        // The road through the sockets: a soft glow, then the bright way itself.
        if (isle.steps.size() > 1) {
            // The wide glow has to be laid first, as it would otherwise veil the bright road.
            for (int pass = 0; pass < 2; ++pass) {
                canvas.begin_path();
                canvas.move_to(px(isle.steps.front()));
                for (std::size_t k = 1; k + 1 < isle.steps.size(); ++k) {
                    // Inner sockets act as control points, and the pieces join halfway between
                    // sockets. At a join both pieces run along the same straight line, so the road
                    // bends without corners. With two sockets the loop is skipped and the road is
                    // straight.
                    const Vec2 mid = (px(isle.steps[k]) + px(isle.steps[k + 1])) * 0.5;
                    canvas.quad_to(px(isle.steps[k]), mid);
                }
                canvas.line_to(px(isle.steps.back()));
                const Color glow = _mood.road.with_alpha(0.28);
                canvas.stroke_path(pass == 0 ? glow : _mood.road,
                                   Stroke(pass == 0 ? 24.0 : 9.0, LineCap::Round, LineJoin::Round));
            }
        }
        // A cottage beside every socket, and a pier from the isle's first one.
        for (std::size_t k = 0; k < isle.steps.size(); ++k) {
            const Vec2 c = px(isle.steps[k]);
            // Cottages change sides from one socket to the next. The optional second cottage and
            // the lantern stand on the opposite side.
            const double side = (k % 2 ? 1.0 : -1.0);
            cottage(canvas, c + Vec2(side * 1.9 * r, -1.5 * r), r * 0.62);
            if (rng.chance(0.6)) cottage(canvas, c + Vec2(-side * 2.2 * r, 1.9 * r), r * 0.55);
            if (_mood.lanterns) lantern(canvas, c + Vec2(-side * 1.5 * r, 0.9 * r));
        }
        const Vec2 first = px(isle.steps.front());
        // The pier heads for the nearer side edge, sloping a little downward.
        Vec2 pier_dir{first.x < W / 2.0 ? -1.0 : 1.0, 0.55};
        Vec2 start = first;
        // Walks out from the first socket in steps of 6 pixels until the ground is just under
        // water. After 40 steps, 240 pixels, it stops and the pier starts wherever it has got to.
        for (int i = 0; i < 40 && height_at(start.x, start.y) > -0.02; ++i) start += pier_dir.normalized() * 6.0;
        const Vec2 end = start + pier_dir.normalized() * 46.0;
        // Starts 8 pixels back so the pier touches the shore. The narrower, lighter stroke that
        // follows leaves a dark edge of 2 pixels on each side.
        canvas.draw_line(start - pier_dir.normalized() * 8.0, end, Color(0.36, 0.25, 0.16, 0.95), Stroke(7, LineCap::Butt));
        canvas.draw_line(start - pier_dir.normalized() * 8.0, end, Color(0.55, 0.41, 0.27, 0.9), Stroke(3, LineCap::Butt));
        if (_mood.lanterns) lantern(canvas, end);
    }

    void cottage(Canvas& canvas, Vec2 at, double size) {
        // Callers place cottages by offset alone, so this check is what drops those that would
        // stand in water or at the very edge of the beach.
        if (height_at(at.x, at.y) < 0.02) return;
        const Rect2 wall{at.x - size * 0.6, at.y - size * 0.2, size * 1.2, size * 0.8};
        canvas.fill_rect({wall.position + Vec2(3, 3), wall.size}, Color(0, 0, 0, 0.25));
        canvas.fill_rect(wall, _mood.wall);
        const std::array<Vec2, 3> roof{Vec2(wall.left() - size * 0.15, wall.top()), Vec2(at.x, at.y - size * 0.75),
                                       Vec2(wall.right() + size * 0.15, wall.top())};
        canvas.fill_polygon(roof, _mood.roof);
        canvas.fill_rect({at.x - size * 0.12, wall.top() + size * 0.3, size * 0.24, size * 0.3},
                         _mood.lanterns ? _mood.lantern : Color(0.3, 0.22, 0.16));
    }

    void lantern(Canvas& canvas, Vec2 at) {
        // The discs go from large to small so that their faint layers add up toward the middle.
        // Just outside the core they cover 1 - 0.92 * 0.82 * 0.55, about 59%.
        canvas.fill_circle(at, 22, _mood.lantern.with_alpha(0.08));
        canvas.fill_circle(at, 12, _mood.lantern.with_alpha(0.18));
        canvas.fill_circle(at, 6, _mood.lantern.with_alpha(0.45));
        canvas.fill_circle(at, 3, Color(1, 0.96, 0.84));
    }

    void boats(Canvas& canvas) {
        Rng rng(_mood.seed + 900);
        for (int placed = 0, tries = 0; placed < 4 && tries < 200; ++tries) {
            const Vec2 at{rng.range_real(0.06, 0.94) * W, rng.range_real(HORIZON + 0.06, 0.93) * H};
            // Asks for properly deep water, which keeps boats off shoals and rocks. The socket
            // test below adds a distance of about 127 pixels. If 200 tries do not find four
            // places, fewer boats are drawn.
            if (height_at(at.x, at.y) > -0.2) continue;
            bool clear = true;
            for (const auto& isle : _plan.isles)
                for (const Vec2& s : isle.steps) clear &= at.distance_to(px(s)) > 0.12 * W;
            if (!clear) continue;
            ++placed;
            const double s = rng.range_real(10, 15);
            canvas.fill_ellipse(at + Vec2(0, s * 0.2), {s * 1.2, s * 0.3}, Color(0.9, 0.95, 1, 0.18));
            const std::array<Vec2, 4> hull{at + Vec2(-s, 0), at + Vec2(s, 0), at + Vec2(s * 0.6, s * 0.35),
                                           at + Vec2(-s * 0.6, s * 0.35)};
            canvas.fill_polygon(hull, Color(0.35, 0.22, 0.15));
            const std::array<Vec2, 3> sail{at + Vec2(-s * 0.1, -0.05 * s), at + Vec2(-s * 0.1, -s * 1.5),
                                           at + Vec2(s * 0.75, -0.05 * s)};
            canvas.fill_polygon(sail, Color(0.96, 0.93, 0.86));
        }
    }

    // A light blur keeps the painting soft, and a fine grain keeps it from looking flat.
    void soften() {
        _image->flush();
        unsigned char* data = _image->data();
        const int stride = _image->stride();
        // The blur reads from this copy because the loop overwrites the image as it goes; reading
        // in place would mix in pixels already blurred.
        std::vector<uint32_t> copy(static_cast<std::size_t>(W) * H);
        for (int y = 0; y < H; ++y)
            std::copy_n(reinterpret_cast<uint32_t*>(data + static_cast<long>(y) * stride), W, &copy[static_cast<std::size_t>(y) * W]);
        auto channel = [](uint32_t p, int shift) { return static_cast<int>((p >> shift) & 0xff); };
        for (int y = 0; y < H; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(data + static_cast<long>(y) * stride);
            for (int x = 0; x < W; ++x) {
                int sum[3] = {0, 0, 0}, weight = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int xx = std::clamp(x + dx, 0, W - 1), yy = std::clamp(y + dy, 0, H - 1);
                        // The centre weighs 4, its sides 2 and the corners 1, 16 in all. The
                        // clamped coordinates repeat border pixels, so the sum is 16 at the edges
                        // too.
                        const int w = (dx == 0 ? 2 : 1) * (dy == 0 ? 2 : 1);
                        const uint32_t p = copy[static_cast<std::size_t>(yy) * W + xx];
                        sum[0] += channel(p, 16) * w;
                        sum[1] += channel(p, 8) * w;
                        sum[2] += channel(p, 0) * w;
                        weight += w;
                    }
                }
                // A value from -2 to 2 that depends on position and seed. All three channels get
                // the same amount, so the grain changes brightness and not hue.
                const int grain = static_cast<int>(hash2(x, y, _mood.seed + 5) % 5) - 2;
                auto out = [&](int v) { return static_cast<uint32_t>(std::clamp((v + weight / 2) / weight + grain, 0, 255)); };
                row[x] = 0xff000000u | (out(sum[0]) << 16) | (out(sum[1]) << 8) | out(sum[2]);
            }
        }
        _image->mark_dirty();
    }

    // Plan and mood are held by reference, so both must outlive the Painter.
    // make_world_paintings() keeps its plans in a vector for the whole run.
    const WorldPlan& _plan;
    const Mood& _mood;
    std::shared_ptr<Image> _image;
    // Row by row, _fw samples to a row. Above 0 is land, below is sea.
    std::vector<double> _height;
    // Centre and radius are in painting pixels, not shares.
    struct Blob {
        Vec2 center;
        double radius;
    };
    std::vector<Blob> _blobs;
    int _fw = 0, _fh = 0;
};

// The painting measures that every world is held to against the first.
struct Exposure {
    // Light, warmth, edges and road light are on a 0..255 scale, though warmth, being red minus
    // blue, can be negative. The road share is a percentage. Calibration uses light and warmth;
    // the other three go to the log.
    double light = 0, warmth = 0, edges = 0, road_light = 0, road_share = 0;
};

Exposure measure(const Image& image) {
    Exposure e;
    const int w = image.width(), h = image.height();
    double road_sum = 0;
    long road = 0, edge_count = 0;
    double edge_sum = 0;
    for (int y = 0; y < h; ++y) {
        double previous = 0;
        for (int x = 0; x < w; ++x) {
            const uint32_t p = image.pixel(x, y);
            const double r = ((p >> 16) & 0xff) / 255.0, g = ((p >> 8) & 0xff) / 255.0, b = (p & 0xff) / 255.0;
            const double bright = (r + g + b) / 3;
            e.light += bright;
            e.warmth += r - b;
            // This is a test of colour, not of place. DAWN's sand at (0.90, 0.80, 0.58) passes as
            // well, so the road figures include beaches and other bright, warm areas.
            if (bright > 110 / 255.0 && r - b > 30 / 255.0 && g - b > 20 / 255.0) {
                ++road;
                road_sum += bright;
            }
            // Edges are sampled on every fourth row. The first pixel of a row is skipped because
            // it has no left neighbour to compare with.
            if (y % 4 == 0 && x > 0) {
                edge_sum += std::fabs(bright - previous);
                ++edge_count;
            }
            previous = bright;
        }
    }
    const double n = static_cast<double>(w) * h;
    e.light = e.light / n * 255;
    e.warmth = e.warmth / n * 255;
    e.edges = edge_count ? edge_sum / edge_count * 255 : 0;
    e.road_light = road ? road_sum / road * 255 : 0;
    e.road_share = road / n * 100;
    return e;
}

// Moves a painting's mean light and warmth onto the reference's, keeping its contrast and edges.
void calibrate(Image& image, const Exposure& reference) {
    // One pass may miss the target, as shifts are whole levels and channels stop at 0 and 255. So
    // it measures again, for up to three rounds, and returns early once both means are within 0.3.
    for (int round = 0; round < 3; ++round) {
        const Exposure e = measure(image);
        const double dl = reference.light - e.light, dw = reference.warmth - e.warmth;
        if (std::fabs(dl) < 0.3 && std::fabs(dw) < 0.3) return;
        image.flush();
        unsigned char* data = image.data();
        // Half the warmth goes onto red and half comes off blue, which leaves the mean light
        // alone. With dl = 4 and dw = 6 the shifts are 7, 4 and 1: their mean is 4 and red gains 6
        // on blue.
        const int dr = static_cast<int>(std::lround(dl + dw / 2)), dg = static_cast<int>(std::lround(dl)),
                  db = static_cast<int>(std::lround(dl - dw / 2));
        for (int y = 0; y < image.height(); ++y) {
            auto* row = reinterpret_cast<uint32_t*>(data + static_cast<long>(y) * image.stride());
            for (int x = 0; x < image.width(); ++x) {
                const uint32_t p = row[x];
                auto move = [](uint32_t v, int by) { return static_cast<uint32_t>(std::clamp(static_cast<int>(v) + by, 0, 255)); };
                row[x] = 0xff000000u | (move((p >> 16) & 0xff, dr) << 16) | (move((p >> 8) & 0xff, dg) << 8) |
                         move(p & 0xff, db);
            }
        }
        image.mark_dirty();
    }
}

bool make_world_paintings(AssetOutput& out) {
    const auto plans = read_plans();
    if (plans.empty()) {
        log_error("assetgen: the world set names no painted world map.");
        return false;
    }
    bool ok = true;
    Exposure reference;
    for (std::size_t i = 0; i < plans.size(); ++i) {
        // Moods alternate by position. Worlds that share a mood also share its seed and so its
        // noise, and their sockets are what sets them apart.
        Painter painter(plans[i], i % 2 == 0 ? DAWN : DUSK);
        auto image = painter.paint();
        if (!image) return false;
        // The reference must be taken in the first round, before any calibrate() call needs it.
        // The first painting itself is left as painted.
        if (i == 0) reference = measure(*image);
        else calibrate(*image, reference);
        // Measured again so that the log shows the figures after calibration.
        const Exposure e = measure(*image);
        std::fprintf(stderr, "assetgen: %s light %.2f warmth %.2f edges %.2f road light %.2f road share %.2f%%\n",
                     plans[i].art_path.c_str(), e.light, e.warmth, e.edges, e.road_light, e.road_share);
        // A failed write is remembered but does not stop the remaining worlds, whereas a painting
        // that cannot be created ends the run at once.
        ok &= out.write_png(plans[i].art_path, *image);
    }
    return ok;
}
}  // namespace

// The path in this text is a description; the files go wherever each map record's art_path says.
ASSETGEN_FAMILY(world_paintings, "the isle map's world paintings (assets/game/art/maps/world_N.png)",
                make_world_paintings);
