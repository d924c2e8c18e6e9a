/*
 * Checks a language tag in one pass from left to right, with its own ASCII tests, so the process
 * locale has no say.
 */
#include "app/scripts/app_language_tag.h"

#include <cstddef>

namespace {
bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_alnum(char c) { return is_letter(c) || (c >= '0' && c <= '9'); }
constexpr std::size_t MAX_TAG_LENGTH = 32;
}  // namespace

bool is_language_tag(std::string_view text) {
    if (text.size() > MAX_TAG_LENGTH) return false;
    std::size_t i = 0;
    while (i < text.size() && is_letter(text[i])) ++i;
    if (i < 2 || i > 3) return false;
    while (i < text.size()) {
        if (text[i] != '_' && text[i] != '-') return false;
        // Steps over the separator: in "sv_SE" start is 3 and the scan ends at 5, a length of 2. A
        // trailing separator gives length 0 and is refused.
        std::size_t start = ++i;
        while (i < text.size() && is_alnum(text[i])) ++i;
        if (i - start < 2 || i - start > 8) return false;
    }
    return true;
}
