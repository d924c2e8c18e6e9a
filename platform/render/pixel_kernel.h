#pragma once
// A CPU pixel effect with named parameters, the stand-in for shader materials: applied to a
// layer's drawn pixels, and applied again only when a parameter changes or the layer redraws.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/geometry.h"
#include "platform/core/name.h"

class Image;

// Premultiplied ARGB32 pixels (Cairo's layout), rows `stride` bytes apart.
struct PixelBuffer {
    unsigned char* data = nullptr;
    int width = 0, height = 0, stride = 0;

    uint32_t* row(int y) const { return reinterpret_cast<uint32_t*>(data + static_cast<long>(y) * stride); }
};

struct KernelContext {
    double pixel_scale = 1.0;  // pixels per layout unit of the buffers
};

class PixelKernel {
public:
    virtual ~PixelKernel() = default;
    // For logs ("disintegrate").
    virtual const char* kind() const = 0;

    // False (with an error naming the kernel and the parameter) when it has no such parameter or
    // the value is of another kind; a value equal to the present one changes nothing.
    bool set_param(Name name, double value);
    bool set_param(Name name, const Color& value);
    bool set_param(Name name, Vec2 value);
    double get_float(Name name) const;
    Color get_color(Name name) const;
    Vec2 get_vec2(Name name) const;
    bool has_param(Name name) const;
    // Whether the parameter holds a value given through set_param, rather than leaning on the
    // default it was declared with (a material never given a value follows the declaration).
    bool has_own_value(Name name) const;
    // Back to the declared default.
    void clear_param(Name name);
    double default_float(Name name) const;
    Color default_color(Name name) const;
    Vec2 default_vec2(Name name) const;
    // Grows whenever a parameter changes.
    uint64_t revision() const { return _revision; }

    // Writes `dst` from `src` (same size, distinct memory) for the present parameters.
    virtual void apply(const PixelBuffer& src, const PixelBuffer& dst, const KernelContext& context) const = 0;
    // Applies to a whole image: a new image of the same size, or null when `src` is unusable.
    std::shared_ptr<Image> apply_to(const Image& src, double pixel_scale = 1.0) const;

protected:
    void declare_float(Name name, double default_value);
    void declare_color(Name name, const Color& default_value);
    void declare_vec2(Name name, Vec2 default_value);
    // Lets a subclass precompute when parameters change (noise tables).
    virtual void params_changed() {}

private:
    enum class Type { Float, Color, Vec2 };
    struct Param {
        Name name;
        Type type = Type::Float;
        Color value;     // a number in r, a vector in r and g
        Color fallback;  // the declared default, in the same form
        bool own = false;
    };
    const Param* find(Name name) const;
    // The value (or the default) of a parameter of that type; null for none.
    const Color* stored(Name name, Type type, bool fallback) const;
    Param* find_of(Name name, Type type, const char* what);
    void store(Param& p, const Color& value);
    std::vector<Param> _params;
    uint64_t _revision = 1;
};
