#pragma once
// The process's fonts: a private fontconfig holding only the shipped font files, pinned
// rendering options and language, and the cache of text layouts. Text measures and draws the
// same on every machine, whatever fonts or fonts.conf it has.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/render/text_style.h"

typedef struct _PangoContext PangoContext;
typedef struct _PangoFontMap PangoFontMap;
class TextLayout;

class FontSystem {
public:
    static constexpr std::size_t DEFAULT_CACHE_SIZE = 2048;

    static FontSystem& instance();

    // Registers every font file in `<data_root>/fonts`. Answers false when there is none, with
    // why in `error` (or, when no `error` is asked for, logged as an error); the fonts in use
    // stay as they were. Calling it again replaces the fonts.
    bool init(const std::filesystem::path& data_root, std::string* error = nullptr);
    // Whether fonts are loaded; the first text use without init() looks for the build's data
    // tree beside the executable.
    bool is_ready();
    const std::filesystem::path& fonts_dir() const { return _fonts_dir; }
    // The families the shipped files hold, sorted.
    std::vector<std::string> families();
    bool has_family(std::string_view family);

    // The language that steers line breaking and fallback ("en", "sv"); layouts are set again.
    void set_language(std::string_view language);
    const std::string& language() const { return _language; }

    // The shared layout of a text (see TextLayout::make).
    std::shared_ptr<const TextLayout> layout(std::string_view text, const TextStyle& style, double width);
    void clear_cache();
    void set_cache_limit(std::size_t entries);
    std::size_t cache_size() const { return _entries.size(); }
    uint64_t cache_hits() const { return _hits; }
    uint64_t cache_misses() const { return _misses; }

    // Shapes and rasterises the common glyphs of these styles once, so the first frame that
    // shows text does not pay for it (call it during the loading screen, with the window's
    // pixel scale). `characters`, when given, are warmed too (the texts the app will show).
    void warm_up(const std::vector<TextStyle>& styles, double pixel_scale = 1.0, std::string_view characters = {});

    PangoContext* context();

    ~FontSystem();
    FontSystem(const FontSystem&) = delete;
    FontSystem& operator=(const FontSystem&) = delete;

private:
    FontSystem();
    bool ensure_ready();
    void release();

    struct Entry {
        std::shared_ptr<const TextLayout> layout;
        uint64_t last_used = 0;
    };
    PangoFontMap* _font_map = nullptr;
    PangoContext* _context = nullptr;
    std::filesystem::path _fonts_dir;
    std::string _language = "en";
    bool _tried_default = false;
    std::unordered_multimap<uint64_t, Entry> _entries;
    std::size_t _limit = DEFAULT_CACHE_SIZE;
    uint64_t _clock = 0, _hits = 0, _misses = 0;
};
