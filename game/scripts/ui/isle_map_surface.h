#pragma once
// A control that draws through its owner's painter: the isle map's painting and, over it, the
// marks that change while the map pulses or flies, each on its own cached layer.
#include <functional>

#include "platform/ui/control.h"

class IsleMapSurface : public Control {
public:
    using Painter = std::function<void(Canvas&)>;

    explicit IsleMapSurface(std::string name, Painter painter);
    const char* kind() const override { return "IsleMapSurface"; }

    void _draw(Canvas& canvas) override;

private:
    Painter _painter;
};
