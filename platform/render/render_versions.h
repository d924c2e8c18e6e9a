#pragma once
// The versions of the drawing libraries in use, for golden-image failures and bug reports.
#include <string>

// "cairo 1.16.0, pixman 0.42.2, pango 1.50.12, harfbuzz 6.0.0, freetype 2.12.1, fontconfig
// 2.14.1, SDL 2.26.5" (run-time versions where the library reports them).
std::string render_library_versions();
