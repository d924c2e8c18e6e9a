#include "platform/render/pixel_kernel.h"

#include <cairo.h>

#include <cmath>

#include "platform/core/log.h"
#include "platform/render/image.h"

const PixelKernel::Param* PixelKernel::find(Name name) const {
    for (const auto& p : _params)
        if (p.name == name) return &p;
    return nullptr;
}

void PixelKernel::declare_float(Name name, double default_value) {
    if (find(name)) return;
    _params.push_back({name, false, default_value, {}});
}

void PixelKernel::declare_color(Name name, const Color& default_value) {
    if (find(name)) return;
    _params.push_back({name, true, 0, default_value});
}

bool PixelKernel::set_param(Name name, double value) {
    auto* p = const_cast<Param*>(find(name));
    if (!p || p->is_color) {
        log_error("The %s effect has no number parameter \"%s\".", kind(), name.c_str());
        return false;
    }
    if (!std::isfinite(value)) {
        log_error("The %s effect's parameter \"%s\" needs a finite number.", kind(), name.c_str());
        return false;
    }
    if (p->value == value) return true;
    p->value = value;
    ++_revision;
    params_changed();
    return true;
}

bool PixelKernel::set_param(Name name, const Color& value) {
    auto* p = const_cast<Param*>(find(name));
    if (!p || !p->is_color) {
        log_error("The %s effect has no colour parameter \"%s\".", kind(), name.c_str());
        return false;
    }
    if (p->color == value) return true;
    p->color = value;
    ++_revision;
    params_changed();
    return true;
}

double PixelKernel::get_float(Name name) const {
    const Param* p = find(name);
    return p && !p->is_color ? p->value : 0.0;
}

Color PixelKernel::get_color(Name name) const {
    const Param* p = find(name);
    return p && p->is_color ? p->color : Color(0, 0, 0, 0);
}

bool PixelKernel::has_param(Name name) const { return find(name) != nullptr; }

std::shared_ptr<Image> PixelKernel::apply_to(const Image& src, double pixel_scale) const {
    auto out = Image::create(src.width(), src.height());
    if (!out) return nullptr;
    src.flush();
    PixelBuffer in{src.data(), src.width(), src.height(), src.stride()};
    PixelBuffer dst{out->data(), out->width(), out->height(), out->stride()};
    apply(in, dst, KernelContext{pixel_scale});
    out->mark_dirty();
    return out;
}
