/*
 * Draws a tile as three layers, card, picture and shared frame, with a count badge where one is
 * wanted. measures() turns a rectangle into the geometry paint() draws with, and paint_cached()
 * puts paint() behind a key mixed from its inputs. count_badge() lays the badge out and
 * paint_count() draws that layout. The setters ask for a redraw only when a value really changes,
 * and _draw() passes the stored values to the same static functions.
 */
#include "game/scripts/ui/merge_tile.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "game/scripts/ui/tile_colors.h"
#include "platform/core/records.h"
#include "platform/render/box_style.h"
#include "platform/render/canvas.h"
#include "platform/render/image.h"
#include "platform/render/text_layout.h"
#include "platform/res/resource_loader.h"
#include "platform/ui/theme.h"

namespace {
// Halves away from zero, as the measures are stated.
double whole(double v) { return std::round(v); }

TextStyle badge_style(const ThemeFont& font, double size) {
    TextStyle style;
    style.family = font.family;
    style.weight = font.weight;
    style.italic = font.italic;
    style.size = size;
    style.wrap = TextWrap::None;
    return style;
}

// Digits of a whole number without going through the heap.
struct Digits {
    char text[24];
    int length = 0;
    explicit Digits(int64_t value) {
        char reversed[24];
        int n = 0;
        bool negative = value < 0;
        // Negating in unsigned arithmetic keeps the smallest int64_t defined, where -value would
        // overflow. Its 19 digits, sign and terminator take 21 of the 24 bytes.
        uint64_t v = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
        // The body runs at least once, so 0 yields "0" and not an empty text.
        do {
            reversed[n++] = static_cast<char>('0' + v % 10);
            v /= 10;
        } while (v > 0);
        if (negative) reversed[n++] = '-';
        for (int i = 0; i < n; ++i) text[i] = reversed[n - 1 - i];
        length = n;
        text[n] = '\0';
    }
    // The view points into this object's own buffer, so the Digits must outlive it.
    std::string_view view() const { return {text, static_cast<size_t>(length)}; }
};
}  // namespace

MergeTile::MergeTile(std::string name) : Control(std::move(name)) {
    set_draws(true);
    set_mouse_filter(MouseFilter::Ignore);
}

void MergeTile::set_texture(Picture texture) {
    if (texture == _texture) return;
    _texture = std::move(texture);
    queue_redraw();
}

void MergeTile::set_accent(const Color& accent) {
    if (accent == _accent) return;
    _accent = accent;
    queue_redraw();
}

void MergeTile::set_silhouette(bool silhouette) {
    if (silhouette == _silhouette) return;
    _silhouette = silhouette;
    queue_redraw();
}

void MergeTile::set_count(int64_t count) {
    if (count == _count) return;
    _count = count;
    queue_redraw();
}

Rect2 MergeTile::square_rect(const Rect2& rect) {
    const double side = std::min(rect.size.x, rect.size.y);
    if (!(side > 0)) return {rect.center(), {0, 0}};
    return {rect.center() - Vec2(side, side) * 0.5, {side, side}};
}

Rect2 MergeTile::art_rect(const Rect2& rect) {
    const Rect2 sq = square_rect(rect);
    // Half of the leftover share comes off each edge: a 256 px square loses 16 px per side and
    // leaves 224 px for the picture.
    return sq.grow(-sq.size.x * (1.0 - ART_SHARE) / 2.0);
}

MergeTile::Measures MergeTile::measures(const Rect2& rect) {
    Measures m;
    m.square = square_rect(rect);
    const double s = m.square.size.x;
    m.card = m.square.grow(-s * CARD_INSET_SHARE);
    // Corner, border and shadow are rounded to whole pixels, while the card inset stays
    // fractional. At a side of 128 the corner is 12.5, so 13, the border 1 and the shadow 2.5, so
    // 3.
    m.corner = whole(s * CORNER_SHARE);
    m.border = std::max(1.0, whole(s * CARD_RIM_SHARE));
    m.shadow = std::max(1.0, whole(s * CARD_SHADOW_SHARE));
    m.art = art_rect(rect);
    return m;
}

void MergeTile::paint(Canvas& canvas, const Rect2& rect, const Picture& art, const Color& tint, double alpha,
                      bool as_silhouette) {
    const Measures m = measures(rect);
    if (!(m.square.size.x > 0) || !(alpha > 0)) return;
    BoxStyle card;
    card.fill = TileColors::darkened(tint, CARD_DARKEN).with_alpha(alpha);
    card.corners = CornerRadii(m.corner);
    card.border = BorderWidths(m.border);
    card.border_color = CARD_RIM.with_alpha(CARD_RIM.a * alpha);
    card.shadow_size = m.shadow;
    card.shadow_color = CARD_SHADOW.with_alpha(CARD_SHADOW.a * alpha);
    canvas.draw_box(m.card, card);
    if (!art.is_null()) {
        // A silhouette keeps the picture's shape but multiplies its colour to black, at 0.62 of
        // the tile's alpha.
        const Color modulate = as_silhouette ? Color(0, 0, 0, SILHOUETTE_ALPHA * alpha) : Color(1, 1, 1, alpha);
        canvas.draw_picture(art, m.art, modulate);
    }
    if (auto f = frame())
        canvas.draw_image(*f, m.square, Color(1, 1, 1, alpha * (as_silhouette ? SILHOUETTE_FRAME : 1.0)));
}

void MergeTile::paint_cached(Canvas& canvas, const Rect2& rect, const Picture& art, const Color& tint, double alpha,
                             bool as_silhouette) {
    const Measures m = measures(rect);
    if (!(m.square.size.x > 0) || !(alpha > 0)) return;
    // Keyed by the pictures' serials, never their addresses: a freed picture's address may come
    // back for another.
    const auto* art_image = dynamic_cast<const Image*>(art.data());
    const auto f = frame();
    uint64_t key = 0xCBF29CE484222325ULL;
    auto mix = [&key](uint64_t v) {
        uint64_t x = key ^ (v + 0x9E3779B97F4A7C15ULL + (key << 6) + (key >> 2));
        x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
        x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
        key = x ^ (x >> 31);
    };
    mix(art_image ? art_image->serial() : 0);
    mix(art_image ? art_image->revision() : 0);
    // A missing frame mixes in 0, so a tile cached without the frame gets a different key once the
    // frame loads.
    mix(f ? f->serial() : 0);
    // Channels are keyed in steps of 1/65535, so tints closer than that can share a key: 0.5
    // becomes 32768. Size and place are not mixed in here; they reach draw_cached through the
    // area.
    for (double v : {tint.r, tint.g, tint.b, alpha}) mix(static_cast<uint64_t>(std::llround(v * 65535.0)));
    mix(as_silhouette ? 1 : 2);
    // Room for the shadow beyond the square.
    const Rect2 area = m.square.grow(m.shadow + 1);
    canvas.draw_cached(key, area, [&](Canvas& c) { paint(c, rect, art, tint, alpha, as_silhouette); });
}

MergeTile::Badge MergeTile::count_badge(const Rect2& box, int64_t value, const ThemeFont& font, double size_share) {
    Badge b;
    const double s = std::max(0.0, std::min(box.size.x, box.size.y));
    // The floor of 14 px keeps small badges legible: a 60 px box at the default share asks for 12
    // and gets 14, a 100 px box gets 20.
    b.font_size = std::floor(std::max(BADGE_MIN_FONT_SIZE, s * size_share));
    const Digits digits(value);
    auto layout = TextLayout::make(digits.view(), badge_style(font, b.font_size));
    b.text_width = layout ? layout->size().x : 0.0;
    b.digit_height = b.font_size * DIGIT_CAP_SHARE;
    b.padding = b.digit_height * BADGE_PAD_SHARE;
    const Vec2 size(b.text_width + 2 * b.padding, b.digit_height + 2 * b.padding);
    const Vec2 corner = box.end() - Vec2(BADGE_INSET_SHARE * s, BADGE_INSET_SHARE * s);
    // The bottom right corner is fixed, so a longer number widens the pill to the left. For the
    // 100 px box the digits are 14.4 px high, the padding about 4.9 and the pill about 24.2 high,
    // ending 7 px inside the box.
    b.pill = {corner - size, size};
    b.baseline = b.pill.position + Vec2(b.padding, b.padding + b.digit_height);
    return b;
}

Rect2 MergeTile::paint_count(Canvas& canvas, const Rect2& box, int64_t value, const ThemeFont* font, double alpha,
                             double size_share) {
    if (!font) return {};
    const Badge b = count_badge(box, value, *font, size_share);
    const Digits digits(value);
    // Badge keeps only the measured width, so the text is laid out again with the same size and
    // style; a different style here would no longer fit the pill.
    auto layout = TextLayout::make(digits.view(), badge_style(*font, b.font_size));
    canvas.fill_rounded_rect(b.pill, CornerRadii(std::floor(b.pill.size.y / 2)),
                             BADGE_FILL.with_alpha(BADGE_FILL.a * alpha));
    // The layout is placed by its top, so its own baseline offset is subtracted to land the digits
    // on the badge's baseline.
    if (layout) canvas.draw_text(*layout, {b.baseline.x, b.baseline.y - layout->baseline()},
                                 BADGE_TEXT.with_alpha(BADGE_TEXT.a * alpha));
    return b.pill;
}

std::shared_ptr<const Image> MergeTile::frame() {
    // Loaded once; a failed load is tried again only under another data root, so a missing frame
    // does not warn on every tile.
    static std::shared_ptr<const Image> loaded;
    static std::filesystem::path failed_under;
    static bool failed = false;
    if (loaded) return loaded;
    std::filesystem::path root = RecordLoader::instance().data_root();
    // Both tests are needed: the flag lets the first call through even if the root equals the
    // still empty failed_under.
    if (failed && root == failed_under) return nullptr;
    loaded = ResourceLoader::instance().load_picture(FRAME_PATH);
    failed = !loaded;
    failed_under = std::move(root);
    return loaded;
}

Rect2 MergeTile::draw_rect() const {
    const Rect2 sq = square_rect({{}, size()});
    // Rounding up here, where measures() rounds to nearest, keeps the reach at least as large as
    // the painted shadow: at a side of 64 the shadow is 1 px and the reach 3.
    const double reach = std::ceil(std::max(1.0, sq.size.x * CARD_SHADOW_SHARE)) + 1;
    return Rect2({}, size()).merge(sq.grow(reach));
}

void MergeTile::_draw(Canvas& canvas) {
    const Rect2 box{{}, size()};
    paint(canvas, box, _texture, _accent, 1.0, _silhouette);
    if (_count > 1) {
        const ThemeFont font = theme().font(Name("Label"));
        // The badge goes on the centred square and not the whole control; otherwise, in a wide
        // control, it would sit away from the tile.
        paint_count(canvas, square_rect(box), _count, &font);
    }
}

// The accent is not reported, so tiles that differ only in colour describe alike.
void MergeTile::describe(Value& out) const {
    out["texture"] = _texture.path();
    out["silhouette"] = _silhouette;
    out["count"] = _count;
}
