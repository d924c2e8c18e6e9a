/*
 * Sets up Pango with the fonts of one folder and turns text into shaped layouts that are kept in a
 * cache. Whatever needs fonts goes through ensure_ready(), which searches for the default folder
 * once unless init() has already succeeded. layout() looks up text, style and width by hash and
 * shapes only on a miss. A new init(), a change of language and clear_cache() empty the cache,
 * while layouts that callers hold live on through their shared pointers. The methods share this
 * state and take no lock, so calls from several threads must not overlap.
 */
#include "platform/render/font_system.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/log.h"
#include "platform/core/records.h"
#include "platform/core/value.h"
#include "platform/render/text_layout.h"

namespace fs = std::filesystem;

namespace {
// Mixes the text bytes, the style's hash and the bits of the width. Two inputs may share a key, so
// layout() still compares the real values. The widths 0.0 and -0.0 are equal but hash differently,
// which costs no more than a second entry.
uint64_t key_of(std::string_view text, const TextStyle& style, double width) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    h ^= style.hash() + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    uint64_t w;
    std::memcpy(&w, &width, sizeof w);
    h ^= w + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h;
}

// TextWrap::None also lands in the default; layout() only gets here with it when an ellipsis is
// set, and then keeps one line.
PangoWrapMode wrap_mode(TextWrap w) {
    switch (w) {
        case TextWrap::Char: return PANGO_WRAP_CHAR;
        case TextWrap::WordChar: return PANGO_WRAP_WORD_CHAR;
        default: return PANGO_WRAP_WORD;
    }
}

PangoEllipsizeMode ellipsize_mode(TextEllipsis e) {
    switch (e) {
        case TextEllipsis::Start: return PANGO_ELLIPSIZE_START;
        case TextEllipsis::Middle: return PANGO_ELLIPSIZE_MIDDLE;
        case TextEllipsis::End: return PANGO_ELLIPSIZE_END;
        case TextEllipsis::None: break;
    }
    return PANGO_ELLIPSIZE_NONE;
}

// The build's data tree, found from the executable: beside it, or a few folders up (tests).
fs::path find_default_fonts() {
    std::error_code ec;
    // The record loader's data root comes first. All file checks use error codes, so an unreadable
    // folder counts as absent and does not throw.
    fs::path root = RecordLoader::instance().data_root();
    if (fs::is_directory(root / "fonts", ec)) return root / "fonts";
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    fs::path dir = exe.parent_path();
    // Tries the executable's folder and three above it: for /a/b/c/d/app these are /a/b/c/d,
    // /a/b/c, /a/b and /a. The root folder is its own parent, which the break below catches.
    for (int up = 0; up < 4 && !dir.empty(); ++up, dir = dir.parent_path()) {
        if (fs::is_directory(dir / "data" / "fonts", ec)) return dir / "data" / "fonts";
        if (dir == dir.parent_path()) break;
    }
    return {};
}
}  // namespace

FontSystem& FontSystem::instance() {
    static FontSystem system;
    return system;
}

FontSystem::FontSystem() = default;

FontSystem::~FontSystem() { release(); }

// Drops the cached layouts together with the fonts they were shaped with. The pointers are reset
// so that a second call does nothing and ensure_ready() sees that no fonts are loaded.
void FontSystem::release() {
    _entries.clear();
    if (_context) g_object_unref(_context);
    if (_font_map) g_object_unref(_font_map);
    _context = nullptr;
    _font_map = nullptr;
}

// Loads into a new configuration first and releases the old fonts only once at least one file was
// added, so a failed call leaves the previous fonts in use. Subfolders are not searched. The
// message of a failure goes to error when given, else to the log.
bool FontSystem::init(const fs::path& data_root, std::string* error) {
    fs::path dir = data_root / "fonts";
    std::vector<fs::path> files;
    std::error_code ec;
    // A missing folder or a read error ends the loop without throwing; the files found so far are
    // still used.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string ext = it->path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        if (it->is_regular_file(ec) && (ext == ".ttf" || ext == ".otf")) files.push_back(it->path());
    }
    // Registration order steers fallback among equal matches: keep it the same everywhere.
    std::sort(files.begin(), files.end());

    // An empty configuration: no system fonts.conf rules and no system fonts.
    FcConfig* config = FcConfigCreate();
    int added = 0;
    for (const auto& f : files)
        if (FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(f.c_str()))) ++added;
        else log_warning("The font file %s could not be read.", f.c_str());
    if (added == 0) {
        FcConfigDestroy(config);
        const std::string why = "No fonts were found: " + dir.string() + " holds no readable .ttf or .otf file.";
        if (error) *error = why;
        else log_error("%s", why.c_str());
        return false;
    }
    release();
    _font_map = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    // The configuration has to be set before fonts are looked up, or the map would use the
    // system's fonts.
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(_font_map), config);
    FcConfigDestroy(config);  // the font map keeps its own reference
    _context = pango_font_map_create_context(_font_map);

    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_subpixel_order(options, CAIRO_SUBPIXEL_ORDER_DEFAULT);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    // Unhinted metrics lay text out identically at every pixel scale.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    // The context takes a copy, so the options can be destroyed right after.
    pango_cairo_context_set_font_options(_context, options);
    cairo_font_options_destroy(options);
    // Glyphs keep fractional positions, which goes with the unhinted metrics: rounding would shift
    // the spacing differently at each scale.
    pango_context_set_round_glyph_positions(_context, FALSE);
    // Affects sizes in points only; layout() sets absolute sizes, which do not depend on it.
    pango_cairo_context_set_resolution(_context, 96.0);
    pango_context_set_base_dir(_context, PANGO_DIRECTION_LTR);
    pango_context_set_language(_context, pango_language_from_string(_language.c_str()));
    _fonts_dir = dir;
    return true;
}

bool FontSystem::ensure_ready() {
    if (_context) return true;
    if (_tried_default) return false;
    // Set before the attempt, so a failure is searched for and logged once and not for each text
    // drawn. An explicit init() can still succeed later.
    _tried_default = true;
    fs::path dir = find_default_fonts();
    if (dir.empty()) {
        log_error("No fonts were found beside the executable; text cannot be drawn.");
        return false;
    }
    // init() appends "fonts" itself, so it gets the parent: /a/data for /a/data/fonts.
    return init(dir.parent_path());
}

bool FontSystem::is_ready() { return ensure_ready(); }

// Null when no fonts could be loaded.
PangoContext* FontSystem::context() {
    ensure_ready();
    return _context;
}

std::vector<std::string> FontSystem::families() {
    std::vector<std::string> out;
    if (!ensure_ready()) return out;
    PangoFontFamily** fams = nullptr;
    int n = 0;
    pango_font_map_list_families(_font_map, &fams, &n);
    for (int i = 0; i < n; ++i) out.emplace_back(pango_font_family_get_name(fams[i]));
    // Only the array belongs to the caller; the families stay with the font map, and their names
    // were copied above.
    g_free(fams);
    std::sort(out.begin(), out.end());
    return out;
}

// Compares the exact name, including case, and builds the whole list on each call.
bool FontSystem::has_family(std::string_view family) {
    auto all = families();
    return std::find(all.begin(), all.end(), family) != all.end();
}

// An empty language means "en". Before the fonts are loaded the value is only stored, and init()
// applies it.
void FontSystem::set_language(std::string_view language) {
    std::string lang(language.empty() ? "en" : language);
    if (lang == _language) return;
    _language = lang;
    if (_context) pango_context_set_language(_context, pango_language_from_string(_language.c_str()));
    // Held layouts re-shape themselves on next use; cached ones are dropped.
    _entries.clear();
}

void FontSystem::clear_cache() { _entries.clear(); }

// A smaller limit takes effect at the next miss, as only layout() evicts. The floor of 16 also
// ensures that eviction never runs on an empty cache, where there would be no age to pick.
void FontSystem::set_cache_limit(std::size_t entries) { _limit = std::max<std::size_t>(entries, 16); }

// Returns null only when there are no fonts. A negative, infinite or NaN width means no limit and
// becomes -1, so all of these share one entry.
std::shared_ptr<const TextLayout> FontSystem::layout(std::string_view text, const TextStyle& style, double width) {
    if (!ensure_ready()) return nullptr;
    if (!std::isfinite(width) || width < 0) width = -1;
    uint64_t key = key_of(text, style, width);
    auto [first, last] = _entries.equal_range(key);
    for (auto it = first; it != last; ++it) {
        const TextLayout& l = *it->second.layout;
        if (l.width() == width && l.style() == style && l.text() == text) {
            it->second.last_used = ++_clock;
            ++_hits;
            return it->second.layout;
        }
    }
    ++_misses;

    std::string valid(text);
    // Pango needs valid UTF-8; broken bytes are replaced by the replacement character.
    if (!is_valid_utf8(valid)) {
        gchar* fixed = g_utf8_make_valid(valid.data(), static_cast<gssize>(valid.size()));
        valid = fixed;
        g_free(fixed);
    }
    PangoLayout* pl = pango_layout_new(_context);
    pango_layout_set_text(pl, valid.data(), static_cast<int>(valid.size()));
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, style.family.empty() ? "Noto Sans" : style.family.c_str());
    // A size that is not finite becomes 32 pixels, others are held between 1 and 2000. Pango
    // counts in units of 1 / 1024, so 30 pixels are passed as 30720.
    double px = std::isfinite(style.size) ? std::clamp(style.size, 1.0, 2000.0) : 32.0;
    pango_font_description_set_absolute_size(desc, px * PANGO_SCALE);
    pango_font_description_set_weight(desc, static_cast<PangoWeight>(std::clamp(style.weight, 100, 1000)));
    pango_font_description_set_style(desc, style.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_layout_set_font_description(pl, desc);
    pango_font_description_free(desc);
    pango_layout_set_alignment(pl, style.align == TextAlign::Center  ? PANGO_ALIGN_CENTER
                                   : style.align == TextAlign::Right ? PANGO_ALIGN_RIGHT
                                                                     : PANGO_ALIGN_LEFT);
    bool shortens = style.ellipsis != TextEllipsis::None;
    // Pango is given the width only when wrapping or an ellipsis uses it.
    if (width >= 0 && (style.wrap != TextWrap::None || shortens)) {
        // The cap keeps the product within an int: 1e6 * 1024 is about 1.02e9, below the limit of
        // about 2.15e9.
        pango_layout_set_width(pl, static_cast<int>(std::lround(std::min(width, 1e6) * PANGO_SCALE)));
        pango_layout_set_wrap(pl, wrap_mode(style.wrap));
        if (shortens) {
            pango_layout_set_ellipsize(pl, ellipsize_mode(style.ellipsis));
            // Negative heights count lines; a style that does not wrap keeps one.
            int lines = style.wrap == TextWrap::None ? 1 : std::max(style.max_lines, 1);
            pango_layout_set_height(pl, -lines);
        }
    }
    if (style.line_spacing > 0 && std::isfinite(style.line_spacing))
        pango_layout_set_line_spacing(pl, static_cast<float>(style.line_spacing));

    std::shared_ptr<const TextLayout> made(new TextLayout(pl, std::move(valid), style, width));
    if (_entries.size() >= _limit) {
        // Drop the least recently used quarter at once, so eviction stays rare.
        std::vector<uint64_t> ages;
        ages.reserve(_entries.size());
        for (const auto& [k, e] : _entries) ages.push_back(e.last_used);
        // The clock gives each use its own number, so the cutoff splits the entries exactly. It is
        // itself removed: of 16 entries the 5 oldest go and 11 stay.
        auto nth = ages.begin() + static_cast<long>(ages.size() / 4);
        std::nth_element(ages.begin(), nth, ages.end());
        uint64_t cutoff = *nth;
        for (auto it = _entries.begin(); it != _entries.end();)
            it = it->second.last_used <= cutoff ? _entries.erase(it) : std::next(it);
    }
    // Added after the eviction, so the new entry cannot be dropped at once. Entries with the same
    // key stay side by side.
    _entries.emplace(key, Entry{made, ++_clock});
    return made;
}

// Shapes and rasterises the sample and the given characters in each style, so that later text
// finds its layout machinery and glyphs ready. The surfaces are thrown away; what stays is the
// glyph cache, which depends on the size drawn, hence the pixel scale.
void FontSystem::warm_up(const std::vector<TextStyle>& styles, double pixel_scale, std::string_view characters) {
    if (!ensure_ready()) return;
    static const char* SAMPLE =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZÅÄÖ abcdefghijklmnopqrstuvwxyzåäö 0123456789 .,:;!?%/+-×()…";
    double scale = std::isfinite(pixel_scale) && pixel_scale > 0 ? std::min(pixel_scale, 4.0) : 1.0;
    // Short lines: glyphs beyond the surface's width cap would not be rasterised.
    std::string text = SAMPLE;
    // Starts full, so the first extra character opens a new line after the sample.
    int in_line = 32;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(characters[i]);
        // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted, so a break
        // never splits one. With 40 characters, breaks come before the 1st and the 33rd.
        if ((c & 0xC0) != 0x80 && ++in_line > 32) {
            text += '\n';
            in_line = 1;
        }
        text += characters[i];
    }
    for (const auto& st : styles) {
        auto l = layout(text, st, -1);
        if (!l) continue;
        // Glyphs outside the surface would be skipped, so it holds the whole line.
        int w = std::clamp(static_cast<int>(std::ceil(l->size().x * scale)) + 2, 1, 8192);
        int h = std::clamp(static_cast<int>(std::ceil(l->size().y * scale)) + 2, 1, 4096);
        // Coverage alone is enough here, as no colour is needed to rasterise grey antialiased
        // glyphs.
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
        cairo_t* cr = cairo_create(s);
        cairo_scale(cr, scale, scale);
        cairo_move_to(cr, 0, 0);
        pango_cairo_show_layout(cr, l->pango_layout());
        cairo_destroy(cr);
        cairo_surface_destroy(s);
    }
}
