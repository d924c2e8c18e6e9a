#pragma once
// A picture in a rect: stretched, tiled, kept at its size, or kept in aspect (fitted, centred or
// covering), tinted by a colour.
#include "platform/core/picture.h"
#include "platform/ui/control.h"

enum class StretchMode { Scale, Tile, Keep, KeepCentered, KeepAspect, KeepAspectCentered, KeepAspectCovered };

class TextureRect : public Control {
public:
    explicit TextureRect(std::string name = "TextureRect", Picture picture = {});
    const char* kind() const override { return "TextureRect"; }

    void set_picture(Picture picture);
    const Picture& picture() const { return _picture; }
    void set_stretch_mode(StretchMode mode);
    StretchMode stretch_mode() const { return _stretch; }
    void set_tint(const Color& tint);
    const Color& tint() const { return _tint; }
    // Whether the picture's size is the least size (off: any size will do).
    void set_keep_size(bool keep);
    // Shows only this part of the picture (picture pixels, cut to it), as if it were the whole;
    // an empty region shows the whole picture.
    void set_region(const Rect2& region);
    const Rect2& region() const { return _region; }

    // Where the picture lands in local units, and the part of it shown (picture pixels).
    void placement(Rect2& dest, Rect2& source) const;

    Vec2 get_minimum_size() const override;
    void _draw(Canvas& canvas) override;
    void describe(Value& out) const override;

private:
    Picture _picture;
    StretchMode _stretch = StretchMode::Scale;
    Color _tint{1, 1, 1, 1};
    bool _keep_size = false;
    Rect2 _region;
};
