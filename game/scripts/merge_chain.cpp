/*
 * Reads a chain from its record, gives bounds-checked access to its rungs and measures how
 * different two accent colours look. For the measure, each colour is made linear, converted to
 * OKLab and compared by straight-line distance.
 */
#include "game/scripts/merge_chain.h"

#include <cmath>

namespace {
struct Lab {
    double l, a, b;
};

// Undoes the sRGB curve for one channel in 0 to 1: 0.5 becomes about 0.214. The matrices below
// expect linear light.
double to_linear(double c) { return c < 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

Lab to_oklab(const Color& c) {
    const double r = to_linear(c.r), g = to_linear(c.g), b = to_linear(c.b);
    const double l = std::cbrt(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b);
    const double m = std::cbrt(0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b);
    const double s = std::cbrt(0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b);
    return {0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s,
            1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
            0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s};
}
}  // namespace

const MergeItem* MergeChain::rung(int level) const {
    // An empty ladder has size 0, so each level gives null. The pointer returned below points into
    // `rungs` and dies if that vector reallocates.
    if (level < 0 || level >= size()) return nullptr;
    return &rungs[static_cast<std::size_t>(level)];
}

double MergeChain::accent_distance(const Color& first, const Color& second) {
    const Lab p = to_oklab(first), q = to_oklab(second);
    // Black to white measures about 1, which gives thresholds such as 0.1 their scale.
    return std::sqrt((p.l - q.l) * (p.l - q.l) + (p.a - q.a) * (p.a - q.a) + (p.b - q.b) * (p.b - q.b));
}

std::shared_ptr<MergeChain> MergeChain::from_record(const Value& v) {
    auto chain = std::make_shared<MergeChain>();
    chain->id = read_name(member(v, "id"));
    chain->name_key = read_name(member(v, "name_key"));
    // A rung entry that cannot be read keeps its place, so rung numbers stay list indexes.
    for (const Value& rung : read_array(member(v, "rungs"))) chain->rungs.push_back(MergeItem::from_value(rung));
    chain->accent = read_color(member(v, "accent"), DEFAULT_ACCENT);
    const Value& generator = member(v, "generator");
    if (generator.is_object()) chain->generator = GeneratorProfile::from_value(generator);
    return chain;
}
