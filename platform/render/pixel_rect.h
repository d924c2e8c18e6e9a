/*
 * Integer rectangle arithmetic for tracking which pixels of a surface changed. Right and bottom
 * edges are exclusive, and a width or height of zero or less means empty. The list function builds
 * on touches() and merge() to keep a small fixed array of rectangles that neither overlap nor
 * touch, so their areas can be added up without counting a pixel twice.
 */
#pragma once
// A rectangle of whole device pixels.
#include <algorithm>

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;

    constexpr bool empty() const { return w <= 0 || h <= 0; }
    // Widened before multiplying: 50000 x 50000 pixels would overflow an int.
    constexpr long long area() const { return empty() ? 0 : static_cast<long long>(w) * h; }
    constexpr int right() const { return x + w; }
    constexpr int bottom() const { return y + h; }
    constexpr bool intersects(const PixelRect& o) const {
        return !empty() && !o.empty() && o.x < right() && x < o.right() && o.y < bottom() && y < o.bottom();
    }
    // Overlapping or sharing an edge.
    constexpr bool touches(const PixelRect& o) const {
        // With <= in both directions, meeting at a corner is enough: {0, 0, 2, 2} touches {2, 2,
        // 2, 2}.
        return !empty() && !o.empty() && o.x <= right() && x <= o.right() && o.y <= bottom() && y <= o.bottom();
    }
    constexpr PixelRect intersection(const PixelRect& o) const {
        int l = std::max(x, o.x), t = std::max(y, o.y), r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
        if (r <= l || b <= t) return {};
        return {l, t, r - l, b - t};
    }
    constexpr PixelRect merge(const PixelRect& o) const {
        // An empty rectangle must not count, or a default one would stretch the bounds to (0, 0).
        if (empty()) return o;
        if (o.empty()) return *this;
        int l = std::min(x, o.x), t = std::min(y, o.y), r = std::max(right(), o.right()), b = std::max(bottom(), o.bottom());
        return {l, t, r - l, b - t};
    }
    constexpr bool contains(const PixelRect& o) const {
        return o.x >= x && o.y >= y && o.right() <= right() && o.bottom() <= bottom();
    }
    constexpr bool operator==(const PixelRect&) const = default;
};

// Adds `r` to a short list of rectangles, merging it with any it touches; a full list collapses
// into its bounds.
inline void add_merged(PixelRect* list, int& count, int capacity, PixelRect r) {
    if (r.empty()) return;
    bool merged = true;
    // Starts over after each merge, because the grown rectangle may reach one already passed. With
    // {0, 0, 2, 2} and {2, 5, 2, 2} listed, {4, 1, 2, 5} touches only the second; their bounds {2,
    // 1, 4, 6} then touch the first, leaving {0, 0, 6, 7}.
    while (merged) {
        merged = false;
        for (int i = 0; i < count; ++i) {
            if (list[i].touches(r)) {
                r = r.merge(list[i]);
                // The last entry fills the gap, so the list keeps no order.
                list[i] = list[--count];
                merged = true;
                break;
            }
        }
    }
    // Reached only when nothing more touches `r`. The bounds may take in unchanged pixels, which
    // costs extra drawing but loses no change.
    if (count == capacity) {
        for (int i = 0; i < count; ++i) r = r.merge(list[i]);
        count = 0;
    }
    list[count++] = r;
}
