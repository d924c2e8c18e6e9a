#pragma once
// Glyphs of the colour emoji font as pictures at the font's own bitmap strike (about 136 px), for
// art that is composed from them. Downscaling a strike is fine; art never scales one up.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>

class Image;

class EmojiStrike {
public:
    static constexpr const char* DEFAULT_FONT = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";

    explicit EmojiStrike(const std::filesystem::path& font = DEFAULT_FONT);
    ~EmojiStrike();
    EmojiStrike(const EmojiStrike&) = delete;
    EmojiStrike& operator=(const EmojiStrike&) = delete;

    bool ok() const { return _face != nullptr; }
    // The glyph of a code point cropped to its inked pixels; null (logged) when the font lacks it.
    std::shared_ptr<const Image> glyph(char32_t code_point);

private:
    struct Library;
    std::unique_ptr<Library> _library;
    void* _face = nullptr;
    std::map<char32_t, std::shared_ptr<const Image>> _cache;
};
