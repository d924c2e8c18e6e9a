/*
 * Keeps a pixel effect's named, typed parameters and runs the effect on whole images. Subclasses
 * declare parameters with a default, and callers then set, read or clear them by name. Each change
 * of a stored value raises the revision, by which a layer knows that it must apply the kernel
 * again, and then calls params_changed(). Lookups are linear through one list, and a name keeps
 * the type it was first declared with.
 */
#include "platform/render/pixel_kernel.h"

#include <cairo.h>

#include <cmath>

#include "platform/core/log.h"
#include "platform/render/image.h"

namespace {
// These three turn a missing parameter, passed as null, into zero, transparent black or a zero
// vector.
double float_of(const Color* v) { return v ? v->r : 0.0; }
Color color_of(const Color* v) { return v ? *v : Color(0, 0, 0, 0); }
Vec2 vec2_of(const Color* v) { return v ? Vec2(v->r, v->g) : Vec2(); }
}  // namespace

const PixelKernel::Param* PixelKernel::find(Name name) const {
    for (const auto& p : _params)
        if (p.name == name) return &p;
    return nullptr;
}

void PixelKernel::declare_float(Name name, double default_value) {
    // The first declaration of a name wins: a second one is ignored, whatever its type or default.
    // Declaring neither raises the revision nor calls params_changed().
    if (find(name)) return;
    Color v(default_value, 0, 0, 0);
    _params.push_back({name, Type::Float, v, v, false});
}

void PixelKernel::declare_color(Name name, const Color& default_value) {
    if (find(name)) return;
    _params.push_back({name, Type::Color, default_value, default_value, false});
}

void PixelKernel::declare_vec2(Name name, Vec2 default_value) {
    if (find(name)) return;
    Color v(default_value.x, default_value.y, 0, 0);
    _params.push_back({name, Type::Vec2, v, v, false});
}

// Finds a parameter for writing and logs when the name is unknown or has another type, so the
// setters only have to return false.
PixelKernel::Param* PixelKernel::find_of(Name name, Type type, const char* what) {
    auto* p = const_cast<Param*>(find(name));
    if (!p || p->type != type) {
        log_error("The %s effect has no %s parameter \"%s\".", kind(), what, name.c_str());
        return nullptr;
    }
    return p;
}

void PixelKernel::store(Param& p, const Color& value) {
    // Marked before the comparison: setting a value equal to the default still makes it the
    // parameter's own, though the revision stays as it is.
    p.own = true;
    if (p.value == value) return;
    p.value = value;
    // The value and the revision are both in place before the hook runs, so a subclass that reads
    // its parameters there gets the new ones.
    ++_revision;
    params_changed();
}

bool PixelKernel::set_param(Name name, double value) {
    Param* p = find_of(name, Type::Float, "number");
    if (!p) return false;
    if (!std::isfinite(value)) {
        log_error("The %s effect's parameter \"%s\" needs a finite number.", kind(), name.c_str());
        return false;
    }
    store(*p, Color(value, 0, 0, 0));
    return true;
}

bool PixelKernel::set_param(Name name, const Color& value) {
    Param* p = find_of(name, Type::Color, "colour");
    if (!p) return false;
    store(*p, value);
    return true;
}

bool PixelKernel::set_param(Name name, Vec2 value) {
    Param* p = find_of(name, Type::Vec2, "vector");
    if (!p) return false;
    if (!std::isfinite(value.x) || !std::isfinite(value.y)) {
        log_error("The %s effect's parameter \"%s\" needs a finite vector.", kind(), name.c_str());
        return false;
    }
    store(*p, Color(value.x, value.y, 0, 0));
    return true;
}

// Reading is quiet where setting logs: a wrong name or type gives null, which the getters turn
// into zero. The pointer leads into _params and holds only until another parameter is declared.
const Color* PixelKernel::stored(Name name, Type type, bool fallback) const {
    const Param* p = find(name);
    if (!p || p->type != type) return nullptr;
    return fallback ? &p->fallback : &p->value;
}

// Every parameter is kept as a colour: a float in r, a vector in r and g.
double PixelKernel::get_float(Name name) const { return float_of(stored(name, Type::Float, false)); }
Color PixelKernel::get_color(Name name) const { return color_of(stored(name, Type::Color, false)); }
Vec2 PixelKernel::get_vec2(Name name) const { return vec2_of(stored(name, Type::Vec2, false)); }

bool PixelKernel::has_param(Name name) const { return find(name) != nullptr; }

bool PixelKernel::has_own_value(Name name) const {
    const Param* p = find(name);
    return p && p->own;
}

void PixelKernel::clear_param(Name name) {
    auto* p = const_cast<Param*>(find(name));
    if (!p) return;
    p->own = false;
    // A value already equal to the default loses its own mark but causes no new revision, so
    // nothing is applied again.
    if (p->value == p->fallback) return;
    p->value = p->fallback;
    ++_revision;
    params_changed();
}

double PixelKernel::default_float(Name name) const { return float_of(stored(name, Type::Float, true)); }
Color PixelKernel::default_color(Name name) const { return color_of(stored(name, Type::Color, true)); }
Vec2 PixelKernel::default_vec2(Name name) const { return vec2_of(stored(name, Type::Vec2, true)); }

std::shared_ptr<Image> PixelKernel::apply_to(const Image& src, double pixel_scale) const {
    auto out = Image::create(src.width(), src.height());
    if (!out) return nullptr;
    // Pending drawing must reach the source's memory before the kernel reads it directly;
    // mark_dirty() below announces the direct writes to the result.
    src.flush();
    PixelBuffer in{src.data(), src.width(), src.height(), src.stride()};
    PixelBuffer dst{out->data(), out->width(), out->height(), out->stride()};
    apply(in, dst, KernelContext{pixel_scale});
    out->mark_dirty();
    return out;
}
