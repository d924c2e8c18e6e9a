#pragma once
// How a line is drawn: width, caps, joins and an optional dash pattern.
#include <span>

enum class LineCap { Butt, Round, Square };
enum class LineJoin { Miter, Round, Bevel };

struct Stroke {
    double width = 1.0;
    LineCap cap = LineCap::Butt;
    LineJoin join = LineJoin::Miter;
    // On/off lengths in the canvas's units; empty draws a solid line. The caller keeps the
    // storage alive for the draw call (a static array is the usual choice).
    std::span<const double> dashes = {};
    double dash_offset = 0.0;

    Stroke() = default;
    Stroke(double w, LineCap c = LineCap::Butt, LineJoin j = LineJoin::Miter) : width(w), cap(c), join(j) {}
};
