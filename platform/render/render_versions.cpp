/*
 * Builds one line of text naming the versions of the graphics and text libraries in use, asking
 * each library itself at run time.
 */
#include "platform/render/render_versions.h"

#include <SDL.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>
#include <pango/pango.h>
#include <pixman.h>

#include "platform/core/log.h"

std::string render_library_versions() {
    SDL_version sdl;
    SDL_GetVersion(&sdl);
    int fc = FcGetVersion();
    FT_Library ft = nullptr;
    // The header's version stands in if FreeType cannot be started, since its library call needs
    // an initialised handle.
    FT_Int ft_major = FREETYPE_MAJOR, ft_minor = FREETYPE_MINOR, ft_patch = FREETYPE_PATCH;
    if (FT_Init_FreeType(&ft) == 0) {
        FT_Library_Version(ft, &ft_major, &ft_minor, &ft_patch);
        FT_Done_FreeType(ft);
    }
    // Fontconfig packs its version into one number, two decimal digits each for minor and
    // revision: 10203 reads as 1.2.3.
    return format_text("cairo %s, pixman %s, pango %s, harfbuzz %s, freetype %d.%d.%d, fontconfig %d.%d.%d, SDL %d.%d.%d",
                       cairo_version_string(), pixman_version_string(), pango_version_string(), hb_version_string(),
                       ft_major, ft_minor, ft_patch, fc / 10000, (fc / 100) % 100, fc % 100, sdl.major, sdl.minor,
                       sdl.patch);
}
