/*
 * Maps case through GLib, whose functions need valid UTF-8, so both check the text first. Each
 * copies GLib's result into a string and frees the buffer it was given.
 */
#include "platform/i18n/text_case.h"

#include <glib.h>

std::string lower_case(std::string_view text) {
    if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) return std::string(text);
    gchar* down = g_utf8_strdown(text.data(), static_cast<gssize>(text.size()));
    std::string out = down ? down : "";
    g_free(down);
    return out;
}

std::string upper_case(std::string_view text) {
    if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) return std::string(text);
    gchar* up = g_utf8_strup(text.data(), static_cast<gssize>(text.size()));
    std::string out = up ? up : "";
    g_free(up);
    return out;
}
