#pragma once
// How far two pictures differ, channel by channel, with a picture of where.
#include <memory>

class Image;

struct ImageDiff {
    bool same_size = false;
    long long pixels = 0;            // pixels compared
    long long differing_pixels = 0;  // pixels with a channel off by more than the tolerance
    int max_channel_difference = 0;
    // Differing pixels in red over a faded copy of `expected`; null when the sizes differ.
    std::shared_ptr<Image> picture;

    // Compares premultiplied channels; a channel within `tolerance` counts as equal.
    static ImageDiff compare(const Image& actual, const Image& expected, int tolerance);
    // At most this share of the pixels differ (0.001 is 0.1%).
    bool within(double share) const {
        return same_size && static_cast<double>(differing_pixels) <= share * static_cast<double>(pixels);
    }
};
